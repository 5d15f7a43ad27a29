/*
 * Checks the passes that turn a cursor position into snap candidates on an event: edge and polygon
 * snaps, constraint rays and points, guide crossings, and the UCS fallback. A test sets options,
 * places the cursor, seeds a candidate where the pass needs one, runs the pass and then reads the
 * candidates, help points, help rays and grid indices left on the event. These results stay on the
 * event between calls, so tests reset it before starting another situation. Passes that work in
 * the work plane need SnapConstrain to run first, or the plane to be set by hand.
 */
#include "core/scene/tests/SnapTestUtil.h"

#include <cmath>

using namespace snaptest;

namespace {

// A constraint with scripted answers. It ignores the cursor ray it is given and records the
// control flag and work plane of the latest call, so a test can check what the pass handed over.
struct TestConstr : Constr {
    bool pivot = false;
    bool hasPnt = false, hasRay = false;
    V3 pnt{0, 0, 0};
    BRay<double> ray{{0, 0, 0}, {1, 0, 0}};
    SSlave<Hnd> prev, next, pivotHnd;
    // Mutable because the const CalcPoint and CalcRay write them.
    mutable bool lastCtrl = false;
    mutable CSys<double> lastCs;
    const Vec3<double>* CalcPoint(const BRay<double>&, bool ctrl, const CSys<double>& cs) const override
    {
        lastCtrl = ctrl;
        lastCs = cs;
        // The address of a member is handed out, so the result is valid only while this object
        // lives; null means the constraint offers no point.
        return hasPnt ? &pnt : nullptr;
    }
    const BRay<double>* CalcRay(const BRay<double>&, bool ctrl, const CSys<double>& cs) const override
    {
        lastCtrl = ctrl;
        lastCs = cs;
        return hasRay ? &ray : nullptr;
    }
    bool IsPivot() const override { return pivot; }
    SSlave<Hnd> PivotHnd() const override { return pivotHnd; }
    SSlave<Hnd> Prev() const override { return prev; }
    SSlave<Hnd> Next() const override { return next; }
    // Sets the flag along with the position, because IsPivot answers from the flag alone; a
    // position without it would not count as a pivot.
    void SetPivot(const V3& p)
    {
        pivot = true;
        m_pivot = p;
    }
};

// An orthographic front view (screen x = X, y = Y), pixel size 0.01 (snap radius 0.1), over a
// polygon whose edges every pick reaches: 0 (0,0,0)-(4,0,0), 1 (4,0,0)-(4,2,0), 2 (4,2,0)-(0,0,0).
struct Passes : SnapFixture {
    OptGuard opt;
    Points<double> pnts;
    Pol* tri = nullptr;
    PolOfPicks* reach = nullptr;
    TestPlane ground;
    HeldHnd plain{new Hnd()};
    void SetUp() override
    {
        for (const V3& p : {V3(0, 0, 0), V3(4, 0, 0), V3(4, 2, 0)}) pnts.AddPoint(p, 4);
        const int idx[] = {0, 1, 2};
        // Built only after the three points are in, since the polygon refers to them by index.
        tri = new Pol(pnts, idx, 3);
        reach = new PolOfPicks(*tri);
        Ortho();
    }
    void TearDown() override
    {
        // Deleted before the polygon it was built over.
        delete reach;
        delete tri;
    }
    // The ray starts at z = 5 and runs straight down, so it meets the plane z = 0 exactly at (x,
    // y).
    void At(double x, double y) { Hover(V3(x, y, 5), V3(0, 0, -1)); }
    // An edge candidate of the polygon at the cursor.
    void EdgeAt(int edg, const V3& p, const SSlave<Hnd>& h)
    {
        // A failed ASSERT leaves only this helper; the calling test runs on without the candidate.
        ASSERT_TRUE(ev.AddSnapPnt(h, PICK_EDG, EdgePick(0, edg), p, V3(0, 0, 1)));
    }
    // Compares the whole mask, not single bits: a ruler candidate PICK_EDG | PICK_RUL is not
    // counted as PICK_EDG.
    int Count(f_PickMask mask) const
    {
        int n = 0;
        for (int i = 0; i < ev.snapPnts.Count(); ++i) n += ev.snapPnts[i]->mask == mask;
        return n;
    }
    // Gives the first candidate with exactly this mask, or null. The pointer refers to an entry of
    // the event's list, so look it up again after a reset.
    const EventPick* Find(f_PickMask mask) const
    {
        for (int i = 0; i < ev.snapPnts.Count(); ++i)
            if (ev.snapPnts[i]->mask == mask) return ev.snapPnts[i];
        return nullptr;
    }
};

TEST_F(Passes, RulerGuidesUnlessTheCursorIsAtAnEnd)
{
    OptGuard::SetBool("Rul", true);
    OptGuard::SetInt("RulDiv", 4);
    At(2, 0);
    EdgeAt(0, V3(2, 0, 0), plain);
    ev.SnapGeomEdg(plain, ground);
    // Four divisions of an edge of length 4 give five marks, at x = 0, 1, 2, 3 and 4.
    ASSERT_EQ(ev.helpPnts.m_count, 5);
    for (int k = 0; k <= 4; ++k) EXPECT_EQ(ev.helpPnts.m_array[k], V3(k, 0, 0));
    const EventPick* rul = Find(PICK_EDG | PICK_RUL);
    ASSERT_TRUE(rul);
    EXPECT_EQ(rul->pnt, V3(2, 0, 0));
    ASSERT_TRUE(rul->wrapPick);
    EXPECT_EQ(rul->wrapPick->m_pick->EdgT(), -1.0);  // derived picks carry no parameter
    // The seeded candidate keeps its own parameter: x = 2 on an edge of length 4 is 0.5.
    EXPECT_EQ(ev.snapPnts[0]->wrapPick->m_pick->EdgT(), 0.5);

    ev.ResetSnap();
    At(4, 0);
    EdgeAt(0, V3(4, 0, 0), plain);
    ev.SnapGeomEdg(plain, ground);
    // At an end the marks are left out, yet the end itself is still offered as a ruler candidate.
    EXPECT_EQ(ev.helpPnts.m_count, 0);
    EXPECT_EQ(Count(PICK_EDG | PICK_RUL), 1);

    // No division count below 1: the two ends only.
    OptGuard::SetInt("RulDiv", 0);
    ev.ResetSnap();
    At(2, 0);
    EdgeAt(0, V3(2, 0, 0), plain);
    ev.SnapGeomEdg(plain, ground);
    ASSERT_EQ(ev.helpPnts.m_count, 2);
    EXPECT_EQ(ev.helpPnts.m_array[1], V3(4, 0, 0));
    // Both ends are 2 away from the cursor, far beyond the snap radius of 0.1.
    EXPECT_EQ(Count(PICK_EDG | PICK_RUL), 0);
}

TEST_F(Passes, MidpointAndNothingWithoutAHandle)
{
    OptGuard::SetBool("Cent", true);
    // 0.05 off the midpoint, so within the snap radius of 0.1.
    At(2, 0.05);
    EdgeAt(0, V3(2, 0, 0), plain);
    ev.SnapGeomEdg({}, ground);
    // With an empty handle the pass adds nothing; the one candidate is the seeded edge.
    EXPECT_EQ(ev.snapPnts.Count(), 1);
    EXPECT_EQ(ev.helpPnts.m_count, 0);
    ev.SnapGeomEdg(plain, ground);
    ASSERT_EQ(ev.helpPnts.m_count, 1);
    EXPECT_EQ(ev.helpPnts.m_array[0], V3(2, 0, 0));
    const EventPick* m = Find(PICK_EDG | PICK_CENT);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->pnt, V3(2, 0, 0));
    ev.RefreshSnapOut();
    // The edge and its midpoint lie at the same place here; the midpoint wins as the more specific
    // snap.
    EXPECT_EQ(ev.snapOut->mask, PICK_EDG | PICK_CENT);
}

TEST_F(Passes, PolygonCentreAndGridOnThePickedPolygon)
{
    OptGuard::SetBool("Cent", true);
    // The mean of the three corners: x = (0 + 4 + 4) / 3, y = (0 + 0 + 2) / 3.
    At(8.0 / 3, 2.0 / 3);
    ASSERT_TRUE(ev.AddSnapPnt(plain, PICK_POL, FacePick(0), V3(8.0 / 3, 2.0 / 3, 0), V3(0, 0, 1)));
    ev.SnapGeomEdg(plain, ground);
    const EventPick* c = Find(PICK_POL | PICK_CENT);
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->pnt.x, 8.0 / 3, 1e-12);
    EXPECT_NEAR(c->pnt.y, 2.0 / 3, 1e-12);
    // On the polygon the UCS stands on, the candidate moves onto the grid.
    OptGuard::SetBool("Cent", false);
    OptGuard::SetBool("Grid", true);
    ev.ResetSnap();
    ASSERT_TRUE(ev.AddSnapPnt(plain, PICK_POL, FacePick(0), V3(8.0 / 3, 2.0 / 3, 0), V3(0, 0, 1)));
    // Must follow the seeding, because it points at the candidate just added after the reset.
    ground.standsOn = ev.snapPnts[0];
    ev.SnapGeomEdg(plain, ground);
    // Still one candidate: the seeded one is changed in place instead of a second being added.
    ASSERT_EQ(ev.snapPnts.Count(), 1);
    EXPECT_EQ(ev.snapPnts[0]->mask, PICK_POL | PICK_GRID);
    EXPECT_NEAR(ev.snapPnts[0]->pnt.x, 2.6, 1e-12);
    EXPECT_NEAR(ev.snapPnts[0]->pnt.y, 0.6, 1e-12);
    // With a grid step of 0.2, 2.667 / 0.2 = 13.3 gives column 13 at x = 2.6, and 0.667 / 0.2 =
    // 3.3 gives row 3 at y = 0.6.
    EXPECT_EQ(ev.gridI, 13);
    EXPECT_EQ(ev.gridJ, 3);
}

TEST_F(Passes, PerpendicularFootOnTheEdgeOnly)
{
    OptGuard::SetBool("Perp", true);
    TestConstr constr;
    // Declared after the constraint, so it is destroyed first and never outlives what it refers
    // to.
    const ConstrLent lent(*plain.Obj(), constr);
    constr.SetPivot(V3(2, 1, 3));  // off the plane: the foot in space
    At(2, 0);
    EdgeAt(0, V3(2, 0.05, 0), plain);
    ev.SnapGeomEdg(plain, ground);
    const EventPick* f = Find(PICK_EDG | PICK_PERP);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->pnt, V3(2, 0, 0));

    // A foot beyond the end (s > 1) gives nothing.
    constr.SetPivot(V3(5, 1, 0));
    ev.ResetSnap();
    At(4, 0);
    EdgeAt(0, V3(4, 0, 0), plain);
    ev.SnapGeomEdg(plain, ground);
    EXPECT_EQ(Count(PICK_EDG | PICK_PERP), 0);
}

TEST_F(Passes, EdgeCrossingsInTheWorkPlane)
{
    OptGuard::SetBool("Int", true);
    CsHnd* cs = new CsHnd();
    cs->plane = &ground;
    HeldHnd h(cs);
    // Edges 0 and 2 cross only at their shared corner (0, 0): no crossing there.
    At(0, 0);
    // Comes before the edge pass because it sets up the work plane in which the crossings are
    // sought.
    ev.SnapConstrain(h, ground);
    ASSERT_TRUE(ev.snapCSys);
    EdgeAt(0, V3(0, 0, 0), h);
    EdgeAt(2, V3(0, 0, 0), h);
    ev.SnapGeomEdg(h, ground);
    EXPECT_EQ(Count(PICK_INT), 0);

    // A polygon whose edges 0 and 2 cross at (1, 1).
    Points<double> x;
    for (const V3& p : {V3(0, 0, 0), V3(2, 2, 0), V3(0, 2, 0), V3(2, 0, 0)}) x.AddPoint(p, 4);
    const int idx[] = {0, 1, 2, 3};
    Pol bow(x, idx, 4);
    PolOfPicks bowReach(bow);
    ev.ResetSnap();
    At(1, 1);
    // The reset calls for the work plane to be set up again before the edges are seeded.
    ev.SnapConstrain(h, ground);
    EdgeAt(0, V3(1, 1, 0), h);
    EdgeAt(2, V3(1, 1, 0), h);
    ev.SnapGeomEdg(h, ground);
    const EventPick* i = Find(PICK_INT);
    ASSERT_TRUE(i);
    EXPECT_NEAR(i->pnt.x, 1.0, 1e-12);
    EXPECT_NEAR(i->pnt.y, 1.0, 1e-12);
    // Unlike a ruler mark, a crossing carries no pick.
    EXPECT_FALSE(i->wrapPick);
    ev.RefreshSnapOut();
    EXPECT_EQ(ev.snapOut->mask, PICK_INT);
}

TEST_F(Passes, GridLineCrossingsOfAnEdge)
{
    OptGuard::SetBool("Grid", true);
    // 0.98 / 0.2 = 4.9 rounds to column 5, the line x = 1, about 0.02 from the cursor.
    At(0.98, 0.01);
    ev.SnapConstrain(plain, ground);  // no constraint: grid rays only
    ASSERT_TRUE(ev.gridRayY);
    EXPECT_EQ(ev.snapPnts.Count(), 0);
    EdgeAt(0, V3(0.98, 0, 0), plain);
    ev.SnapGeomEdg(plain, ground);
    // The column line x = 1 crosses edge 0 at (1, 0).
    const EventPick* g = Find(PICK_EDG | PICK_GRID);
    ASSERT_TRUE(g);
    EXPECT_NEAR(g->pnt.x, 1.0, 1e-12);
    EXPECT_EQ(g->pnt.y, 0.0);
}

TEST_F(Passes, GridRaysFollowTheSnappedNode)
{
    OptGuard::SetBool("Grid", true);
    // Cursor, expected node, then origin and direction of the row ray (xo, xd) and of the column
    // ray (yo, yd). Each ray starts on its axis and runs towards the node's side: -0.31 / 0.2 =
    // -1.55 rounds to column -2, so the column ray starts at x = -0.4.
    struct Row {
        double x, y;
        int i, j;
        V3 xo, xd, yo, yd;
    } rows[] = {
        {-0.31, -0.29, -2, -1, V3(0, -0.2, 0), V3(-1, 0, 0), V3(-0.4, 0, 0), V3(0, -1, 0)},
        // 0.3 / 0.2 evaluates just below 1.5; at column 0 the row ray runs along -X.
        {0.05, 0.3, 0, 1, V3(0, 0.2, 0), V3(-1, 0, 0), V3(0, 0, 0), V3(0, 1, 0)},
        {0.31, 0.29, 2, 1, V3(0, 0.2, 0), V3(1, 0, 0), V3(0.4, 0, 0), V3(0, 1, 0)},
    };
    for (const Row& r : rows) {
        ev.ResetSnap();
        At(r.x, r.y);
        ev.SnapConstrain(plain, ground);
        EXPECT_EQ(ev.gridI, r.i);
        EXPECT_EQ(ev.gridJ, r.j);
        ASSERT_TRUE(ev.gridRayX && ev.gridRayY);
        EXPECT_NEAR(ev.gridRayX->origin.y, r.xo.y, 1e-12);
        EXPECT_EQ(ev.gridRayX->direction, r.xd);
        EXPECT_NEAR(ev.gridRayY->origin.x, r.yo.x, 1e-12);
        EXPECT_EQ(ev.gridRayY->direction, r.yd);
    }
}

TEST_F(Passes, ConstraintRayTakesTheRowCrossingOnATie)
{
    OptGuard::SetBool("Grid", true);
    TestConstr constr;
    constr.hasRay = true;
    const double h = std::sqrt(0.5);
    // The diagonal meets the column x = 0.2 and the row y = 0.2 at one point, (0.2, 0.2), which
    // makes the tie.
    constr.ray = BRay<double>(V3(0, 0, 0), V3(h, h, 0));
    const ConstrLent lent(*plain.Obj(), constr);
    ev.keys = BEvent::kKeyCtrl;
    At(0.21, 0.19);
    ev.SnapConstrain(plain, ground);
    EXPECT_TRUE(constr.lastCtrl);
    ASSERT_TRUE(ev.constrRay);
    ASSERT_EQ(ev.helpRays.m_count, 1);
    const EventPick* onRay = Find(PICK_CONSTR_RAY);
    ASSERT_TRUE(onRay);
    // The foot of the cursor on the diagonal: (0.21 + 0.19) / 2 = 0.2 in both coordinates.
    EXPECT_NEAR(onRay->pnt.x, 0.2, 1e-12);
    EXPECT_NEAR(onRay->pnt.y, 0.2, 1e-12);
    const EventPick* node = Find(PICK_CONSTR_RAY | PICK_GRID);
    ASSERT_TRUE(node);
    EXPECT_NEAR(node->pnt.x, 0.2, 1e-12);
    // Shows that the row crossing was taken: only the row index is set to 1, while a column
    // crossing would have given column 1.
    EXPECT_EQ(ev.gridI, 0);
    EXPECT_EQ(ev.gridJ, 1);
}

TEST_F(Passes, ChainPointOnThePolygonOfTheNeighbours)
{
    OptGuard::SetInt("Mode", 0);  // "Off": no work plane from the UCS
    TestConstr constr;
    constr.hasPnt = true;
    constr.pnt = V3(3, 0.5, 0);
    HeldHnd prev(new Hnd()), next(new Hnd());
    prev->m_pos = V3(0, 0, 0);
    next->m_pos = V3(3, 0.5, 0);
    // All three handles carry a pick of the same polygon, which supplies the work plane now that
    // the UCS does not.
    for (Hnd* x : {prev.Obj(), next.Obj(), plain.Obj()})
        x->m_pick.SetObj(new EventPick(PICK_POL, FacePick(0), V3(0, 0, 0), V3(0, 0, 1), 0, 0, 0));
    constr.prev = prev;
    constr.next = next;
    const ConstrLent lent(*plain.Obj(), constr);
    At(3, 0.5);
    ev.SnapConstrain(plain, ground);
    ASSERT_TRUE(ev.snapCSys);
    EXPECT_EQ(ev.snapCSys->origin, V3(0, 0, 0));
    EXPECT_EQ(ev.snapCSys->I, V3(1, 0, 0));
    const EventPick* p = Find(PICK_CONSTR_PNT | PICK_POL);
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->wrapPick);
    EXPECT_EQ(p->wrapPick->m_pick->ItemI(), 0);
    // Guides from both neighbours, the point itself once.
    ASSERT_EQ(ev.helpRays.m_count, 2);
    EXPECT_NEAR(ev.helpRays.m_array[0].direction.Length(), 1.0, 1e-12);
    // The next neighbour sits exactly on the point, so its guide has no direction and stays zero
    // instead of being normalised.
    EXPECT_EQ(ev.helpRays.m_array[1].direction, V3(0, 0, 0));
    ASSERT_EQ(ev.helpPnts.m_count, 1);
    EXPECT_EQ(ev.helpPnts.m_array[0], V3(3, 0.5, 0));
}

TEST_F(Passes, EdgeOnUcsStopsACsHandle)
{
    Ortho(1);  // looking along Y: a plane x = const stands edge-on
    TestPlane wall;
    wall.cs.I = V3(1, 0, 0);
    wall.cs.J = V3(0, 0, 1);
    wall.cs.K = V3(0, -1, 0);
    TestPlane side;
    side.cs.I = V3(0, 1, 0);
    side.cs.J = V3(0, 0, 1);
    side.cs.K = V3(1, 0, 0);
    ASSERT_EQ(vpt.CalcAlignment(side.cs), 0);
    CsHnd* cs = new CsHnd();
    // The handle keeps the address of this plane, which is declared earlier and therefore outlives
    // it.
    cs->plane = &side;
    HeldHnd h(cs);
    ev.SnapConstrain(h, side);
    EXPECT_FALSE(ev.snapCSys);
    ev.SnapUcs(h, side);
    EXPECT_EQ(ev.snapPnts.Count(), 0);
    // The handle still refers to the edge-on plane; the plane passed in, which faces the view, is
    // enough to give a work plane.
    ev.SnapConstrain(h, wall);
    EXPECT_TRUE(ev.snapCSys);
}

TEST_F(Passes, UcsPointOnlyWithoutOtherCandidates)
{
    At(0.31, 0.29);
    ev.SnapUcs(plain, ground);
    ASSERT_EQ(ev.snapPnts.Count(), 1);
    EXPECT_EQ(ev.snapPnts[0]->mask, PICK_UCS);
    EXPECT_EQ(ev.snapPnts[0]->pnt, V3(0.31, 0.29, 0));
    EXPECT_EQ(ev.snapPnts[0]->norm, V3(0, 0, 1));
    ev.SnapUcs(plain, ground);
    // A second call adds nothing, because the first call's point is already a candidate.
    EXPECT_EQ(ev.snapPnts.Count(), 1);
    // Far from everything, on the grid.
    OptGuard::SetBool("Grid", true);
    ev.ResetSnap();
    At(50.31, -0.29);
    ev.SnapUcs(plain, ground);
    ASSERT_EQ(ev.snapPnts.Count(), 1);
    EXPECT_EQ(ev.snapPnts[0]->mask, PICK_UCS | PICK_GRID);
    // 50.31 / 0.2 = 251.55 rounds to 252, and -0.29 / 0.2 = -1.45 rounds to -1.
    EXPECT_EQ(ev.gridI, 252);
    EXPECT_EQ(ev.gridJ, -1);
    // UCS mode "Off" with a plain handle: nothing.
    OptGuard::SetInt("Mode", 0);
    ev.ResetSnap();
    ev.SnapUcs(plain, ground);
    EXPECT_EQ(ev.snapPnts.Count(), 0);
}

TEST_F(Passes, GuideCrossingOfAnEdge)
{
    At(1, 0.5);
    // Set by hand because SnapConstrain is not run here.
    ev.snapCSys.SetObj(new CSys<double>(ground.cs));
    EdgeAt(0, V3(1, 0.45, 0), plain);
    // Refers to an entry of the event's list, so the event must not be reset while it is in use.
    const EventPick& edge = *ev.snapPnts[0];
    const V2 a(0, 0), b(4, 0);
    struct Row {
        BRay<double> guide;
        bool offered;
    } rows[] = {
        {BRay<double>(V3(1, -5, 0), V3(0, 1, 0)), true},    // crosses at (1, 0), 0.5 off the cursor
        {BRay<double>(V3(1, 0, 0), V3(0, 0, -1)), false},   // seen end-on
        {BRay<double>(V3(0, 1, 0), V3(1, 0, 0)), false},    // parallel to the edge
        {BRay<double>(V3(5, -5, 0), V3(0, 1, 0)), false},   // beyond the end
        {BRay<double>(V3(-1, -5, 0), V3(0, 1, 0)), false},  // before the start
    };
    // The result says whether the guide crosses the edge within its ends, not whether a candidate
    // was added: the first row is true although its crossing is too far from the cursor.
    for (const Row& r : rows) EXPECT_EQ(ev.SnapGeomEdgRay(r.guide, PICK_GRID, edge, a, b, plain), r.offered);
    EXPECT_EQ(ev.snapPnts.Count(), 1);  // the one crossing lies beyond the snap radius
    At(1, 0.05);
    EXPECT_TRUE(ev.SnapGeomEdgRay(rows[0].guide, PICK_GRID, edge, a, b, plain));
    const EventPick* g = Find(PICK_EDG | PICK_GRID);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->pnt, V3(1, 0, 0));
    EXPECT_EQ(g->wrapPick->m_pick->EdgT(), -1.0);
}

TEST_F(Passes, PerspectiveSkipsEdgesOffTheWorkPlane)
{
    OptGuard::SetBool("Rul", true);
    OptGuard::SetInt("RulDiv", 4);
    vpt.SetPersp(V3(0, 0, 10), 0.01, ViewBox());
    for (double z : {0.0, 1.0}) {
        ev.ResetSnap();
        // Aims from the eye at (2, 0, 0); dividing by sqrt(4 + 100) makes the direction a unit
        // vector.
        Hover(V3(0, 0, 10), V3(2, 0, -10) * (1.0 / std::sqrt(104.0)));
        ground.cs.origin = V3(0, 0, z);
        ev.SnapConstrain(plain, ground);
        ASSERT_TRUE(ev.snapCSys);
        EdgeAt(0, V3(2, 0, 0), plain);
        ev.SnapGeomEdg(plain, ground);
        // The edge lies at z = 0, so it is in the work plane for the first height and 1 below it
        // for the second, where neither marks nor a candidate appear.
        EXPECT_EQ(ev.helpPnts.m_count, z == 0.0 ? 5 : 0);
        EXPECT_EQ(Count(PICK_EDG | PICK_RUL), z == 0.0 ? 1 : 0);
    }
    ground.cs.origin = V3(0, 0, 0);
}

TEST_F(Passes, ConstraintPlaneFromTheUcsOrThePivotsPolygon)
{
    TestConstr constr;
    constr.hasRay = true;
    constr.ray = BRay<double>(V3(0, 0.5, 0), V3(1, 0, 0));
    const ConstrLent lent(*plain.Obj(), constr);
    // The lift tells the two possible work planes apart: an origin at z = 0.25 is the UCS, one at
    // z = 0 the polygon.
    ground.cs.origin = V3(0, 0, 0.25);
    At(1, 0.52);
    // UCS mode "Auto": the UCS is the work plane and the candidate carries no pick.
    ev.SnapConstrain(plain, ground);
    ASSERT_TRUE(ev.snapCSys);
    EXPECT_EQ(constr.lastCs, ground.cs);
    const EventPick* r = Find(PICK_CONSTR_RAY);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->wrapPick);
    EXPECT_NEAR(r->pnt.x, 1.0, 1e-12);
    EXPECT_EQ(r->norm, V3(0, 0, 1));

    // "Off": the polygon under the pivot handle and this handle; without a pivot, nothing.
    OptGuard::SetInt("Mode", 0);
    HeldHnd pivot(new Hnd());
    for (Hnd* x : {pivot.Obj(), plain.Obj()})
        x->m_pick.SetObj(new EventPick(PICK_POL, FacePick(0), V3(0, 0, 0), V3(0, 0, 1), 0, 0, 0));
    constr.pivotHnd = pivot;
    ev.ResetSnap();
    ev.SnapConstrain(plain, ground);
    // Both handles stand on the polygon, but the constraint has not been given a pivot yet.
    EXPECT_FALSE(ev.snapCSys);
    EXPECT_EQ(ev.snapPnts.Count(), 0);
    constr.SetPivot(V3(0, 0, 0));
    ev.SnapConstrain(plain, ground);
    ASSERT_TRUE(ev.snapCSys);
    // The polygon's plane at z = 0, not the lifted UCS.
    EXPECT_EQ(ev.snapCSys->origin, V3(0, 0, 0));
    r = Find(PICK_CONSTR_RAY | PICK_POL);
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->wrapPick);
    EXPECT_EQ(r->wrapPick->m_pick->ItemI(), 0);
    ASSERT_TRUE(ev.constrRay);
    EXPECT_EQ(ev.helpRays.m_count, 1);
    ground.cs.origin = V3(0, 0, 0);
}

}  // namespace
