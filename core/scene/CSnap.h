// The LightWave snapping engine: Snap, the interface the tools call, and CSnap, its one
// implementation, a geometry object holding copies of the geometry that may be snapped to.
//
// Every query starts afresh: it resets the snap result, rebuilds the candidate lists (AllocBH)
// and fills the result through the proximity tests. Picks handed to a caller are new objects
// owned by the caller's container; the engine keeps nothing of a query but its snap result.
#pragma once

#include "core/curves/GeomPick.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/VEC.h"
#include "core/options/SnapOpt.h"
#include "core/scene/GObj.h"
#include "core/scene/SnapRes.h"

class BEvent;
class EventPick;
class Ucs;
struct st_SNAP_OPTIONS;

class Snap : public GObj {
public:
    explicit Snap(Elements& elem) : GObj(elem) {}

    // The curve, surface or polygon face nearest the mouse becomes the current point; true when
    // the current point lies on one of that kind.
    virtual bool PickCurve(const BEvent& ev) = 0;
    virtual bool PickSurf(const BEvent& ev) = 0;
    virtual bool PickPolygon(const BEvent& ev) = 0;
    // Lays ucs onto the face under the mouse.
    virtual bool PickUcs(Ucs& ucs, const BEvent& ev) = 0;
    // Appends a pick of every visible element of the kinds in mask near the mouse.
    virtual bool PickGeom(Container<GeomPick<double>>& picks, f_PickMask mask, const BEvent& ev) = 0;
    // Appends the picks of whole groups of elements grown from what lies under the mouse.
    virtual bool PickGeomAll(Container<GeomPick<double>>& picks, f_PickMask mask, BEvent& ev) = 0;
};

class CSnap : public Snap {
public:
    CSnap(Elements& elements, st_SNAP_OPTIONS& options);
    ~CSnap() override;

    // Candidates near the mouse of the kinds asked for (the others emptied).
    void AllocBH(const BEvent& ev, bool curves, bool polygons, bool surfaces);
    // Proximity tests of candidate i (an index into nearCur, nearPol, nearSurf).
    bool IsCurveNear(const BEvent& ev, int i, e_SnapStore pnt, e_SnapStore seg);
    bool IsPolNear(const BEvent& ev, int i, e_SnapStore edge, e_SnapStore face);
    bool IsSurfNear(const BEvent& ev, int i, e_SnapStore cp, e_SnapStore edge, e_SnapStore iso, e_SnapStore face);
    bool IsVolObjNear(BEvent& ev);

    // ==== geometry picking (SnapPick.cpp) ====
    // Each resets the snap result and leaves it filled for the caller (the current point, its
    // pick, an empty comment) until the next query.
    bool PickCurve(const BEvent& ev) override;
    bool PickSurf(const BEvent& ev) override;
    bool PickPolygon(const BEvent& ev) override;
    // The volume face or edge nearest the mouse; true when a volume pick was set.
    bool PickObject(BEvent& ev);
    // Drops ucs's pick and takes the event's view type first; then, on a polygon or surface face
    // under the mouse: the face's pick, Z its normal, the origin its corner in the viewport's
    // system (a polygon) or its first edge's start (a surface). False, the system unchanged, when
    // no face lies there.
    bool PickUcs(Ucs& ucs, const BEvent& ev) override;
    // True whenever the result holds a point, hidden ones included: picks may stay empty.
    bool PickGeom(Container<GeomPick<double>>& picks, f_PickMask mask, const BEvent& ev) override;
    bool PickGeomAll(Container<GeomPick<double>>& picks, f_PickMask mask, BEvent& ev) override;
    // The scene pick of the current snap point (owned by the caller): flags 0, the point, the
    // polygon normal at a polygon pick (else zero); null without a current point or its pick.
    EventPick* CloneBestEPick() const;
    // dir = the tangent of a picked curve segment or the direction of a picked polygon edge (from
    // its start corner back from the next); false, dir untouched, for any other current point.
    bool GetGeomSnapNorm(Vec3<double>& dir);
    // ==== end of geometry picking ====

    DynamicArray<int> nearCur;
    DynamicArray<int> nearPol;
    DynamicArray<int> nearSurf;
    Container<DynamicArray<int>> nearSeg;
    Container<Container<DynamicArray<int>>> nearEdg;
    SnapRes res;
};
