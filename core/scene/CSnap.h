// The LightWave snapping engine. A tool fills the engine, as a geometry object, with copies of the
// geometry it may snap to and hands it every mouse event: each query first collects the items
// whose bounds can reach the cursor (AllocBH), then offers points of them to the snap result
// (SnapRes) through the proximity tests; the snap modes (SnapPoint) and the picks are built from
// those tests. Only the LightWave build makes an engine (held in its scene's SnapEngine slot);
// the code itself is host-neutral.
//
// Candidate lists: nearCur, nearPol and nearSurf index the object's curves, polygons and
// surfaces in their order; entry k of nearSeg (of nearEdg) belongs to entry k of nearCur (of
// nearSurf) and lists the candidate segments (per boundary loop, the candidate edges). Entries of
// nearSeg and nearEdg past the current candidates are spare: they are emptied, never freed, so a
// query allocates only when it meets more candidates than any before. The lists are valid until
// the next AllocBH; the i of the proximity tests indexes them, not the object's lists.
//
// The snap radius is the options' snapThresholdPix pixels: in an axis view times the pixel size,
// in perspective scaled by depth (BEvent::CalculateSnapThresholdPERSP). An event without a
// viewport counts as perspective; a pixel is then 1/6300 and the mouse ray stands in for the view.
// The event's current point (outPnt) is the point the proximity tests measure from; SnapPoint
// starts it at the cursor (the mouse ray's origin).
#pragma once

#include "core/curves/CurBoxes.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/VEC.h"
#include "core/options/SnapOpt.h"
#include "core/scene/GObj.h"
#include "core/scene/SnapRes.h"

class BEvent;
class EventPick;
class Hnd;
class Scene;
class Ucs;
struct st_SNAP_OPTIONS;

// The snapping interface of a tool: the geometry object's slots, then these eleven. The engine
// has no frame of its own. The picking slots answer nothing here; the engine gives them bodies.
class Snap : public GObj {
public:
    explicit Snap(Elements& elem) : GObj(elem) {}
    Snap(const Snap&) = delete;
    Snap& operator=(const Snap&) = delete;
    ~Snap() override = default;

    // False, cs untouched.
    bool CalcObjCSys(CSys<double>& cs) override;

    virtual void ClearSnapResult() = 0;
    virtual bool PickCurve(const BEvent&) { return false; }
    virtual bool PickSurf(const BEvent&) { return false; }
    virtual bool PickPolygon(const BEvent&) { return false; }
    virtual bool PickUcs(Ucs&, const BEvent&) { return false; }
    virtual bool PickGeom(Container<GeomPick<double>>&, f_PickMask, const BEvent&) { return false; }
    virtual bool PickGeomAll(Container<GeomPick<double>>&, f_PickMask, BEvent&) { return false; }
    virtual bool SnapPoint(BEvent& event, SSlave<Hnd>& hnd, Ucs* ucs) = 0;
    virtual bool SnapLength(double& out, double len) = 0;
    virtual const SnapRes& SnapResult() const = 0;
    virtual SnapRes& SnapResultM() = 0;
};

class CSnap : public Snap {
public:
    // A NURBS interior point counts only where the mouse ray passes closer than this.
    static constexpr double kRayHit = 1e-10;

    // The object over elements (the tool's input), no candidates, the result over options (kept,
    // not owned: the snap panel edits it while a tool runs).
    CSnap(Elements& elements, st_SNAP_OPTIONS& options);
    CSnap(const CSnap&) = delete;
    CSnap& operator=(const CSnap&) = delete;
    ~CSnap() override;

    // The snap result's projection points emptied, the result reset, the geometry cleared; the
    // tools call it before they refill the engine.
    void FreeSnapObj();
    // Drops the curve boxes with the geometry.
    void ResetGeom() override;

    // A snapshot of the curves' boxes that the curve candidates of axis views are then read from
    // (false when memory ran short). For a tool that fills the engine and then only queries it:
    // whoever changes the curves afterwards calls it again (ResetGeom and FreeSnapObj drop it).
    bool IndexCurves() { return m_curBoxes.Build(m_curs); }
    // The snapshot while it covers the curves, else null.
    const CurBoxes* CurveBoxes() const
    {
        return m_curBoxes.Built() && m_curBoxes.Count() == m_curs.curs.Count() ? &m_curBoxes : nullptr;
    }

    // ---- the slots ----
    void ClearSnapResult() override { res.Reset(); }
    const SnapRes& SnapResult() const override { return res; }
    SnapRes& SnapResultM() override { return res; }
    // The modes in their order, then the constraint or grid fallback (CSnapModes.cpp).
    bool SnapPoint(BEvent& event, SSlave<Hnd>& hnd, Ucs* ucs) override;
    // out = len rounded to the UCS grid step (nearest multiple, a tie away from zero) with a
    // workplane and the UCS grid on (snapGridMode 2): true. Otherwise out = len: false.
    bool SnapLength(double& out, double len) override;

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
    // its start corner back from the next); false, dir untouched, for any other current point (a
    // polygon's corner among them).
    bool GetGeomSnapNorm(Vec3<double>& dir);
    // ==== end of geometry picking ====

    // ---- the scene's event ----
    // The scene whose engine slot should hold this engine; EventC and EventM read its event while
    // it does (null otherwise).
    void SetScene(Scene* scene) { m_scene = scene; }
    const BEvent* EventC() const;
    BEvent* EventM();

    // ---- candidates and proximity ----
    // Rebuilds the candidate lists of the kinds asked for; the others are left empty.
    void AllocBH(const BEvent& event, bool curves, bool polygons, bool surfaces);
    // The i-th candidate curve: its segments' control points (store pnt), else their nearest points
    // (store seg). True when a point was stored or a test-only offer was within reach.
    bool IsCurveNear(const BEvent& event, int i, e_SnapStore pnt, e_SnapStore seg);
    // The i-th candidate polygon: points on its edges (store edge), then, in perspective only,
    // where the mouse ray pierces it (store face).
    bool IsPolNear(const BEvent& event, int i, e_SnapStore edge, e_SnapStore face);
    // The i-th candidate surface: control points, edge points, iso line points, interior points,
    // each kind only when the one before gave nothing.
    bool IsSurfNear(const BEvent& event, int i, e_SnapStore cp, e_SnapStore edge, e_SnapStore iso, e_SnapStore face);
    // The volumes' polygons under the cursor (their box trees); true when a volume pick was set.
    bool IsVolObjNear(BEvent& event);

    // ---- the snap modes (CSnapModes.cpp): the candidates of the event and a prepared result ----
    bool SnapToINST(const BEvent& event);
    bool SnapToINT(const BEvent& event);
    bool SnapToENDS(const BEvent& event);
    bool SnapToPERP(const BEvent& event);
    bool SnapToTAN(const BEvent& event);
    bool SnapToCENT(const BEvent& event);
    bool SnapToPOINTS(const BEvent& event);
    bool SnapToPROJ(const BEvent& event);
    bool SnapToAXIS(const BEvent& event);
    bool SnapToNEAR(const BEvent& event);

    // The iso lines a NURBS surface offers along one knot vector: one per Greville abscissa, m - 1 -
    // p for a clamped vector of m knots of degree p, m - 1 - 2p for a periodic one (its first knot
    // differs from knot p, or its last from knot m - 1 - p); 0 for a vector too short for its
    // degree.
    static int IsoLineCount(const BKnot<double>& knots);

    // The validator: every candidate index names an item of the object, each entry of nearCur and
    // nearSurf has its segment or edge lists, and they name segments and edges of their item.
    bool CheckCandidates(const char** why) const;

    DynamicArray<int> nearCur;
    DynamicArray<int> nearPol;
    DynamicArray<int> nearSurf;
    Container<DynamicArray<int>> nearSeg;
    Container<Container<DynamicArray<int>>> nearEdg;
    SnapRes res;

private:
    // fn(curve index, segment index, segment) for every candidate segment of the candidate curves.
    template <class Fn>
    void ForCandidateSegs(Fn fn) const;
    // fn(surface index, loop, edge, segment) for every candidate edge of the candidate surfaces;
    // with nearOnly, only of the surfaces whose edges reach the cursor (IsSurfNear's edge test).
    template <class Fn>
    void ForCandidateEdges(const BEvent& event, bool nearOnly, Fn fn);
    // One of a segment's foot searches from a point (perpendicular or tangent).
    using FootSearch = bool (BaseSegment<double>::*)(Container<DistCut<double>>&, const Vec3<double>&,
                                                     const BRay<double>&, e_PAxis) const;
    // The feet from pivot on every candidate curve segment (on every candidate edge of the surfaces
    // within reach), offered to the result with their picks.
    void OfferCurveFeet(const BEvent& event, const Vec3<double>& pivot, FootSearch search);
    void OfferSurfEdgeFeet(const BEvent& event, const Vec3<double>& pivot, FootSearch search);
    // The segment list of candidate curve k, the edge list of loop ih of candidate surface k
    // (spare lists reused, new ones made); null when memory is short.
    DynamicArray<int>* SegList(int k);
    DynamicArray<int>* EdgList(int k, int ih);
    // The nearest point of segment s to the cursor (ray search in perspective, in-plane search in
    // an axis view); false when the search found none.
    bool NearestOnSeg(DistCut<double>& cut, const BEvent& event, BaseSegment<double>& s) const;
    // The iso lines of one direction of NURBS surface k; false ends the kind at once.
    bool IsoLines(const BEvent& event, int k, bool isoU, e_SnapStore iso, bool& found);

    Scene* m_scene = nullptr;
    CurBoxes m_curBoxes;
};

// The parameter t of the point of a-b nearest to p in the view plane of axis (only the two plane
// coordinates count), clamped to [0, 1]; 0 for a segment without extent in that plane. out =
// a + t (b - a) in 3D.
template <class T>
T ProjectionPntToEdgAxis(Vec3<T>& out, const Vec3<T>& p, const Vec3<T>& a, const Vec3<T>& b, e_PAxis axis)
{
    const int x = xpaxis[axis], y = ypaxis[axis];
    const T dx = b[x] - a[x], dy = b[y] - a[y];
    const T dd = dx * dx + dy * dy;
    T t = dd > T(0) ? ((p[x] - a[x]) * dx + (p[y] - a[y]) * dy) / dd : T(0);
    if (!(t > T(0))) t = T(0);
    else if (t > T(1)) t = T(1);
    out = a + (b - a) * t;
    return t;
}
extern template double ProjectionPntToEdgAxis(Vec3<double>&, const Vec3<double>&, const Vec3<double>&,
                                              const Vec3<double>&, e_PAxis);
