// The boundary edge that patching and lofting of NURBS surfaces works with: one side of a surface to
// be built, taken from a curve, a surface edge or a polygon edge. It owns the result segment that the
// surface builders fill with the surface's own edge.
#pragma once

#include "core/curves/BaseSegment.h"
#include "core/curves/LineSegment.h"
#include "core/curves/NurbsSegment.h"
#include "core/foundation/Container.h"
#include "core/foundation/Points.h"
#include "core/foundation/Ray.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VectorArray.h"
#include "core/mesh/SurfTopo.h"

class Curs;
class Pol;
class Polys;

// What the refinement of one build has done, shared by every edge of every chain: the source polygons
// and surfaces already refined and, at the same positions, the target surfaces made from them. Entries
// are appended in pairs, pols with polSurfs and surfs with surfCopies.
struct RefPolSurfI {
    static constexpr int kGrow = 16;
    DynamicArray<int> pols;        // source polygons refined
    DynamicArray<int> surfs;       // source surfaces refined
    DynamicArray<int> polSurfs;    // the target's flat surface made from each of pols
    DynamicArray<int> surfCopies;  // the target's refined copy of each of surfs

    void AddPol(int pol, int surf);
    void AddSurf(int src, int copy);
    // The pairs agree in count and no source appears twice.
    bool IsValid() const;
};

class BEdge {
public:
    SObject<BaseSegment<double>> seg;  // result segment

    BEdge() = default;
    BEdge(const BEdge&) = delete;
    BEdge& operator=(const BEdge&) = delete;
    virtual ~BEdge() = default;

    // Edge point at parameter t of the edge segment and the outward direction across the edge.
    virtual void CalculateEdgOutRay(BRay<double>& ray, double t) const = 0;
    // Gives seg the pool points of the old edge where they coincide.
    virtual void RemapNewSegOldPnt(BaseSegment<double>& seg, Points<double>& pnts) = 0;
    virtual void RefinePolSurf(Container<BEdge>& edges, RefPolSurfI& ref) = 0;
    virtual bool IsCurEdge() const { return false; }
    virtual bool IsRevPick() const = 0;
    virtual const BaseSegment<double>& EdgSeg() const = 0;
    virtual BaseSegment<double>& EdgSegM() = 0;

    // One cross-boundary derivative per control point of sec: the outward direction at the matching
    // edge parameter times the distance to opposite there, all scaled so that the distance at sec's
    // middle parameter becomes len. d's previous contents are replaced.
    void CalculateD(VectorArray<Vec3<double>, double>& d, const BaseSegment<double>& sec,
                    const BaseSegment<double>& opposite, double len) const;
};

// A curve segment as boundary: a clone of the picked segment over the curve set's points.
class CurEdge : public BEdge {
public:
    int curI = -1;
    int rev = 0;  // the pick's reversed flag
    SObject<BaseSegment<double>> own;
    Curs* curs = nullptr;  // not owned

    // Null when the pick names no segment of curves. A pick whose edge point is set and not the
    // first is reversed.
    static CurEdge* Make(Curs& curves, const GeomPick<double>& pick);

    void CalculateEdgOutRay(BRay<double>&, double) const override {}
    void RemapNewSegOldPnt(BaseSegment<double>& s, Points<double>& pnts) override;
    void RefinePolSurf(Container<BEdge>&, RefPolSurfI&) override {}
    bool IsCurEdge() const override { return true; }
    bool IsRevPick() const override { return rev != 0; }
    const BaseSegment<double>& EdgSeg() const override { return *own; }
    BaseSegment<double>& EdgSegM() override { return *own; }
};

// An edge of a surface of source as boundary; its refinement writes the surface's refined copy into
// target and follows the strip of four-sided NURBS surfaces across the opposite edge.
class SurfEdge : public BEdge {
public:
    int surfI = -1;
    int ih = -1;
    int edg = -1;
    unsigned char rev = 0;
    Polys* source = nullptr;  // not owned
    SObject<NurbsSegment<double>> own;
    Polys* target = nullptr;  // not owned

    // Null when the pick or the record names no edge of source's surfaces. A pick's reversed flag
    // is as for CurEdge, a record's its order ORDER_REV.
    static SurfEdge* Make(Polys& target, Polys& source, const GeomPick<double>& pick);
    static SurfEdge* Make(Polys& target, Polys& source, const SurfEdgI& rec);

    void CalculateEdgOutRay(BRay<double>& ray, double t) const override;
    void RemapNewSegOldPnt(BaseSegment<double>& s, Points<double>& pnts) override;
    void RefinePolSurf(Container<BEdge>& edges, RefPolSurfI& ref) override;
    bool IsRevPick() const override { return rev == 1; }
    const BaseSegment<double>& EdgSeg() const override;
    BaseSegment<double>& EdgSegM() override;

private:
    static SurfEdge* Make(Polys& target, Polys& source, int s, int ih, int e, bool reversed);
};

// A polygon edge as boundary: the line from the polygon's point at edge to the next one.
class PolEdge : public BEdge {
public:
    int polI = -1;
    int edg = -1;
    Container<DynamicArray<int>> loops;  // the polygon's point loops, outer first (set by the refinement)
    const Pol* pol = nullptr;            // not owned
    SObject<LineSegment<double>> own;
    Polys* target = nullptr;  // not owned

    // Null when the pick names no edge of source's polygons.
    static PolEdge* Make(Polys& target, const Polys& source, const GeomPick<double>& pick);

    // Origin the edge's centre, direction N x T (T x N when the polygon winds clockwise about N).
    void CalculateEdgOutRay(BRay<double>& ray, double t) const override;
    void RemapNewSegOldPnt(BaseSegment<double>& s, Points<double>& pnts) override;
    void RefinePolSurf(Container<BEdge>& edges, RefPolSurfI& ref) override;
    bool IsRevPick() const override { return false; }
    const BaseSegment<double>& EdgSeg() const override;
    BaseSegment<double>& EdgSegM() override;
};
