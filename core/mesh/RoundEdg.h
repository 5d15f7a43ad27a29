#pragma once
// Edge rounding rails: a rounded mesh edge is spanned between its two rails, the offset lines that
// the faces on both sides carry after being cut back. The rails are split into matching stretches,
// each sampled with one frame (EdgSpot) per control point; a fillet or blend lofts one cubic patch
// per stretch with end derivatives from circular arcs tangent to both faces, a chamfer gives flat
// four-sided faces (straight stretches) or ruled patches.

#include <cmath>

#include "core/curves/BaseSegment.h"
#include "core/curves/EdgSpot.h"
#include "core/curves/NurbsCurve.h"
#include "core/curves/NurbsSurface.h"
#include "core/foundation/Container.h"
#include "core/foundation/Points.h"
#include "core/foundation/Ray.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/mesh/SMesh.h"

class Polys;
class ec_RoundMode;

// The control points of a cubic Bezier circular arc from p0 to p3 whose tangents meet at corner.
// A half angle whose sine is 0 (no arc) leaves P1 at P0 and P2 at P3.
template <class T>
struct ArcBezier {
    Vec3<T> P0, P1, P2, P3;

    ArcBezier(const Vec3<T>& p0, const Vec3<T>& corner, const Vec3<T>& p3, T radius, T angle)
        : P0(p0), P1(p0), P2(p3), P3(p3)
    {
        const T s = T(std::sin(double(angle) / 2));
        if (s == T(0)) return;
        const T k = T(4) / T(3) * (T(1) - T(std::cos(double(angle) / 2))) / s * radius;
        if (!std::isfinite(double(k))) return;
        Vec3<T> a = corner - p0, b = corner - p3;
        if (a.Normalize()) P1 = p0 + a * k;
        if (b.Normalize()) P2 = p3 + b * k;
    }
};

// The rounding of one selected edge; owned by the edge.
class RoundEdg {
public:
    SEdg& edg;
    Container<BaseSegment<double>> railFirst;  // on the edge's first face: side 2 of the patches
    Container<Container<EdgSpot<double>>> spotsFirst;
    Container<BaseSegment<double>> railSecond;  // on the second face: side 0 of the patches
    Container<Container<EdgSpot<double>>> spotsSecond;
    Container<NurbsSurface<double>> patches;  // one per stretch, in rail order
    Container<NurbsCurve<double>> flatFaces;  // closed four-segment outlines

    // Builds the rails, the patches and the flat faces; new control points go to points. The
    // tolerance and count are not used.
    RoundEdg(SEdg& e, Points<double>& points, const ec_RoundMode& mode, double tolerance, int count);
    RoundEdg(const RoundEdg&) = delete;
    RoundEdg& operator=(const RoundEdg&) = delete;
    ~RoundEdg() = default;

    // Side 2: the rail of the first face from the start corner; side 0: of the second face from
    // the end corner, reversed at the end so that both run from the edge's start to its end.
    void AllocRail(Container<BaseSegment<double>>& rail, Container<Container<EdgSpot<double>>>& spots, e_Edg4 side);
    // Pads the rail that misses stretches at either end with collapsed ones (NURBS faces only).
    void AllocMissingRail(const VectorArray<Vec3<double>, double>& points);
    // The fillet or blend patch of stretch j, joined to the previous patch; its index, or -1 when
    // the stretch gets none.
    int PatchEdg(Points<double>& points, int j, int unused);
    // Moves the patches and flat faces into out's surfaces.
    void Draw(Polys& out);
    // Welds the end patches of two rounded edges meeting at corner.
    static void Join(RoundEdg& a, RoundEdg& b, const SPnt& corner);

    bool IsStartRound(const SPnt& corner) const;
    bool IsEndRound(const SPnt& corner) const;
    // The rounding has a proper cross-section at that corner.
    bool IsNSeg(const SPnt& corner) const;
    // The cross-section at that corner, or null.
    const BaseSegment<double>* Seg(const SPnt& corner) const;
    // The edge's tangent ray leaving the corner; false at a corner at neither end.
    bool CalcAlignTan(BRay<double>& ray, const SPnt& corner) const;

private:
    void AllocRailFlat(Container<BaseSegment<double>>& rail, Container<Container<EdgSpot<double>>>& spots, SPnt& corner,
                       const int cuts[6]);
    void AllocRailNurbs(Container<BaseSegment<double>>& rail, Container<Container<EdgSpot<double>>>& spots,
                        SPnt& corner, const int cuts[6]);
    void AllocRailClosed(Container<BaseSegment<double>>& rail, Container<Container<EdgSpot<double>>>& spots,
                         SPnt& corner);
    void FixSpots(Container<Container<EdgSpot<double>>>& spots, const SPnt* prev, const SPnt* next) const;
    void AddFlatFace(Points<double>& points, int j);
};

// Moves the patches (as NURBS bodies) and the flat outlines (as free-form faces) into out's surfaces,
// each with src's element index and sketch colour and no material; both lists end empty.
void MoveRoundOutput(Polys& out, Container<NurbsSurface<double>>& patches, Container<NurbsCurve<double>>& flatFaces,
                     const Surf* src);

// The first segment from index start on that has the same point indices as seg; -1 when none.
int ArrayFind(const Container<BaseSegment<double>>& segs, const BaseSegment<double>& seg, int start);
// Reverses the list order and every list's spot order.
void ReverseArrayRecursive(Container<Container<EdgSpot<double>>>& spots);
// Reverses the segment order and every segment.
void ReverseArrayRecursive(Container<BaseSegment<double>>& segs);
