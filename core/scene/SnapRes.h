// The snap result of one mouse event of the snapping engine: the candidate points found near the
// cursor (SnapPnt), the current (best) one, its refinements by the snap options (ruler steps along
// an edge, the UCS grid, the tool's constraint ray, projection rays from earlier snapped points)
// and the drawing of the snap feedback.
//
// Per request the engine runs Reset, InitializeWorkplane, CalculateProjRays, then the snap modes
// (AddSnapPoint, a pick setter, StoreProjPnt, SetSnapComment) and the refinements. Only projPnts
// and rulerBase carry over from one request to the next; the owner empties projPnts when it frees
// its snap objects. The result never owns the UCS, the constraint or the options.
//
// Weights: in an axis view the squared in-plane distance to the cursor (a later point wins a tie),
// otherwise the squared distance to the eye (an earlier point keeps a tie). Without a viewport a
// pixel is 1/6300 m, and the mouse ray stands in for the view: its direction as the view normal,
// its origin as the eye.
#pragma once

#include "core/curves/GeomPick.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/Ray.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VEC.h"

#include <cstdint>

class BEvent;
class Constr;
class GObj;
class Ucs;
class Viewport;
template <class T>
class BaseSegment;
struct st_SNAP_OPTIONS;

// -1 skip that kind of point (the proximity tests offer nothing of it), 0 test the reach only, 1
// add the point, 2 hide the stored points behind it.
enum e_SnapStore : int32_t { SNAP_SKIP = -1, SNAP_TEST = 0, SNAP_ADD = 1, SNAP_HIDE = 2 };

// One candidate point with the pick it lies on (owned) and the indices its snap mode attached.
class SnapPnt {
public:
    static constexpr int32_t kRuler = 1;
    static constexpr int32_t kHidden = 2;
    static constexpr int32_t kIntersection = 4;

    // flags 0, no pick; refs copied when given.
    SnapPnt(const Vec3<double>& p, double w, const DynamicArray<int>* r);
    // Position, weight, flags and refs; the pick cloned.
    SnapPnt(const SnapPnt& o);
    SnapPnt& operator=(const SnapPnt&) = delete;
    ~SnapPnt() = default;

    // Positions exactly equal and, when both have a pick, picks of equal type (this one's test).
    bool operator==(const SnapPnt& o) const;

    Vec3<double> pos;
    double weight;
    int32_t flags = 0;
    SObject<GeomPick<double>> pick;
    DynamicArray<int> refs;
};

class SnapRes {
public:
    // Comment bytes, the terminator included.
    static constexpr int kCommentBytes = 8;
    // The latest projection points kept.
    static constexpr int kMaxProjPnts = 16;
    // Points the grid ruler draws at most per axis.
    static constexpr int kMaxGridRulerPnts = 10000;
    static constexpr double kPixNoViewport = 0.00015873015873015873;
    static constexpr double kPlaneTolPix = 0.01;

    // Keeps opts (not owned), then Reset.
    explicit SnapRes(st_SNAP_OPTIONS& o);
    SnapRes(const SnapRes&) = delete;
    SnapRes& operator=(const SnapRes&) = delete;
    ~SnapRes();

    // Drops the UCS, the workplane flag, the constraint, pivot and constraint ray, every point and
    // the comment; projRays, projPnts and rulerBase stay.
    void Reset();
    // comment = text cut to at most 7 bytes, at a character boundary (UTF-8).
    void SetSnapComment(const char* text);

    // Shares ucs, keeps workplane and constr; pivot and constraint ray from constr (the ray only
    // with a UCS and either the constrain key or the angle snap switch).
    void InitializeWorkplane(const BEvent& ev, const SSlave<Ucs>& u, bool onWorkplane, const Constr* c);

    // The index of the new point (store 1), -2 within reach but nothing added, -1 out of reach or
    // off the workplane (also when memory is short).
    int AddSnapPoint(const BEvent& ev, const Vec3<double>& p, e_SnapStore store, const DynamicArray<int>* r);

    // ---- picks of the point at index i (false, nothing changed, for an index outside pnts) ----
    bool SetGeomSnapPnt(int i, int pnt);
    bool SetGeomSnapCur(int i, int cur, int seg, double t);
    bool SetGeomSnapCur(int i, int cur, int seg, int segPnt);
    // t the largest finite double: no parameter, edge point 0.
    bool SetGeomSnapPol(int i, int pol, int edg, double t);
    bool SetGeomSnapPol(int i, int pol, const Vec3<double>& p);
    bool SetGeomSnapObj(int i, int pol, int edg, double t, int obj);
    bool SetGeomSnapObj(int i, int pol, const Vec3<double>& p, int obj);
    bool SetGeomSnapSurf(int i, int surf);
    bool SetGeomSnapSurf(int i, int surf, int ih, int edg, double t);
    bool SetGeomSnapSurf(int i, int surf, int ih, int edg, int edgPnt);
    bool SetGeomSnapSurfIsoU(int i, int surf, int iso, double u, double v);
    bool SetGeomSnapSurfIsoV(int i, int surf, int iso, double u, double v);
    bool SetGeomSnapSurfCP(int i, int surf, int cpU, int cpV);

    // ---- kinds of the current point (false without one or without its pick) ----
    bool IsCurSnap() const;
    bool IsCurSegSnap() const;
    bool IsPolSnap() const;
    bool IsPolEdgSnap() const;
    bool IsSurfSnap() const;
    bool IsSurfEdgSnap() const;
    bool IsRulerSnap() const;
    // The same of the point at index i (also false without a current point).
    bool IsCurSnap(int i) const;
    bool IsCurSegSnap(int i) const;
    bool IsPolEdgSnap(int i) const;
    bool IsSurfEdgSnap(int i) const;

    // ---- refinements ----
    // p step-snapped in UCS coordinates with the grid step; unchanged without a UCS.
    void CalculateGridEvent(Vec3<double>& p) const;
    // The event's current point onto the constraint line, then onto its crossing with the UCS grid
    // lines through the grid-snapped point.
    void CalculateConstraintEvent(BEvent& ev) const;
    // The projection rays of this event from the stored projection points.
    void CalculateProjRays(const BEvent& ev, GObj& obj);
    // Stores the current point as a projection point (the latest kMaxProjPnts kept) and moves the
    // ruler base.
    void StoreProjPnt();
    // Ruler steps of every candidate on an edge.
    void SetNearRulerSnap(GObj& obj, const BEvent& ev);
    bool SetProjRulerSnap(const BRay<double>& ray, const BEvent& ev);
    // The current point onto the crossing of the constraint line with the item under it, else
    // onto the constraint line's crossing with the UCS grid lines (or the grid point).
    bool SetNearConstGridSnap(GObj& obj, const BEvent& ev);
    bool SetProjConstGridSnap(const BRay<double>& ray, const BEvent& ev);

    // Projection crosses, the constraint half axis, the ruler, the grid ruler, then the current
    // point with its comment and its projection rays.
    void Draw(Viewport& v, GObj& obj) const;

    // The validator: the current index -1 or naming a point, no empty slot in the lists, at most
    // kMaxProjPnts projection points. Asserted after each stored projection point and drawing.
    bool IsConsistent() const;

    // The current point; null without one.
    SnapPnt* Current() { return cur >= 0 && cur < pnts.Count() ? pnts[cur] : nullptr; }
    const SnapPnt* Current() const { return cur >= 0 && cur < pnts.Count() ? pnts[cur] : nullptr; }

    st_SNAP_OPTIONS* opts;
    SSlave<Ucs> ucs;
    bool workplane = false;
    const Constr* constr = nullptr;
    SObject<Vec3<double>> pivot;
    SObject<BRay<double>> constrRay;
    Container<BRay<double>> projRays;
    int32_t cur = -1;
    Container<SnapPnt> pnts;
    char comment[kCommentBytes] = {};
    Vec3<double> rulerBase{0.0, 0.0, 0.0};
    Container<SnapPnt> projPnts;

private:
    bool SetPick(int i, GeomPick<double>* p);
    const GeomPick<double>* PickAt(int i) const;
    // The relative division count (below 1 counts as 1).
    int RulerDivisions() const;
    // The edge under a pick as a new segment owned by the caller: the curve segment, the polygon
    // edge as a straight segment, or the surface boundary segment; null for none.
    static BaseSegment<double>* EdgeCopy(const GObj& obj, const GeomPick<double>& pick);
};
