/*
 * Checks how an event collects snap candidates, ranks them, turns the best into its output and
 * draws it. The tests share a fixture with an event ev and a recording viewport vpt: they choose a
 * view, offer candidates through Add or AddSnapPnt, and then call CalcBestEPick or RefreshSnapOut.
 * ResetSnap must come between two rounds, as candidates otherwise pile up in snapPnts. Further
 * tests cover length snapping per host, projection, culling and labels; those that change the
 * global host or options put them back through guards.
 */
#include "core/foundation/SysIO.h"
#include "core/options/Options.h"
#include "core/scene/tests/SnapTestUtil.h"
#include "testing/host/TestSysIO.h"

#include <cmath>
#include <limits>

using namespace snaptest;

namespace {

using Snap = SnapFixture;

TEST_F(Snap, RadiusIsInclusive)
{
    Ortho();
    // The radius is 0.1 in these views. std::nextafter gives the next larger double, so the limit
    // is tested to the last bit: r itself is accepted, and its neighbour is not.
    const double r = ev.SnapRadius();
    EXPECT_EQ(r, 10 * 0.01);
    EXPECT_TRUE(Add(PICK_PNT, V3(r, 0, 0)));
    EXPECT_FALSE(Add(PICK_PNT, V3(std::nextafter(r, 1.0), 0, 0)));
    EXPECT_FALSE(Add(PICK_PNT, V3(0, -std::nextafter(r, 1.0), 0)));
    ASSERT_EQ(ev.snapPnts.Count(), 1);
    EXPECT_EQ(ev.snapPnts[0]->pixDist, r);
    // A rejected candidate's pick is deleted (the sanitizer build sees a leak otherwise).
    EXPECT_FALSE(ev.AddSnapPnt({}, PICK_EDG, EdgePick(0, 0), V3(1, 1, 0), V3(0, 0, 1)));
}

TEST_F(Snap, CandidateRecordsAngleAndDepth)
{
    Persp();
    // The eye is at z = 10, so a point at z = 1 has depth 9. It lies on the cursor's ray, hence
    // distance 0, and its normal stands at right angles to that ray, hence the angle acos(0).
    ASSERT_TRUE(ev.AddSnapPnt({}, PICK_POL, nullptr, V3(0, 0, 1), V3(1, 0, 0)));
    const EventPick& p = *ev.snapPnts[0];
    EXPECT_EQ(p.depth, 9.0);
    EXPECT_DOUBLE_EQ(p.angle, std::acos(0.0));
    EXPECT_EQ(p.pixDist, 0.0);
    // Orthographic views have no depth.
    Ortho();
    // Empties the list, so that index 0 below is the orthographic candidate and not the earlier
    // one.
    ev.ResetSnap();
    ASSERT_TRUE(Add(PICK_POL, V3(0, 0, 3)));
    EXPECT_EQ(ev.snapPnts[0]->depth, 0.0);
    EXPECT_EQ(ev.snapPnts[0]->angle, 0.0);
}

// Two edge candidates equally far from the cursor on opposite sides: the later one does not
// displace the earlier. With no candidates the best is null, so callers must test for it.
TEST_F(Snap, TiesKeepTheFirst)
{
    Ortho();
    ASSERT_TRUE(Add(PICK_EDG, V3(0.05, 0, 0)));
    ASSERT_TRUE(Add(PICK_EDG, V3(-0.05, 0, 0)));
    EXPECT_EQ(ev.CalcBestEPick(), ev.snapPnts[0]);
    ev.ResetSnap();
    EXPECT_EQ(ev.CalcBestEPick(), nullptr);
}

// Polygon at depth 9, point at depth 10, both under the cursor.
TEST_F(Snap, RankingByViewAndHandle)
{
    HeldHnd plain(new Hnd());
    // In perspective a coordinate-system handle rejects points off its plane, so the plane has to
    // contain both candidates or the second Add would fail.
    TestPlane wall;  // the plane x = 0 holds both candidates
    wall.cs.I = V3(0, 1, 0);
    wall.cs.J = V3(0, 0, 1);
    wall.cs.K = V3(1, 0, 0);
    CsHnd* cs = new CsHnd();
    cs->plane = &wall;
    HeldHnd csHnd(cs);
    // In perspective depth decides, and the polygon at 9 beats the point at 10. In orthographic
    // views and for coordinate-system handles the depth is 0 for both, so the greater mask wins,
    // which is the point's.
    struct Row {
        bool persp;
        const SSlave<Hnd>* hnd;
        f_PickMask best;
    } rows[] = {
        {true, nullptr, PICK_POL},  {true, &plain, PICK_POL},  {true, &csHnd, PICK_PNT},
        {false, nullptr, PICK_PNT}, {false, &plain, PICK_PNT}, {false, &csHnd, PICK_PNT},
    };
    for (const Row& row : rows) {
        row.persp ? Persp() : Ortho();
        ev.ResetSnap();
        // A null entry stands for no handle at all, which is a case of its own beside the plain
        // handle.
        const SSlave<Hnd> h = row.hnd ? *row.hnd : SSlave<Hnd>();
        ASSERT_TRUE(Add(PICK_PNT, V3(0, 0, 0), h));
        ASSERT_TRUE(Add(PICK_POL, V3(0, 0, 1), h));
        EXPECT_EQ(ev.CalcBestEPick()->mask, row.best) << row.persp << " " << (row.hnd ? 1 : 0);
    }
}

// The order of adding matters here, because the current best decides which rule applies to the
// next candidate.
TEST_F(Snap, ConstraintBestIgnoresDepth)
{
    Persp();
    ASSERT_TRUE(Add(PICK_CONSTR_RAY, V3(0, 0, 0)));  // depth 10
    ASSERT_TRUE(Add(PICK_POL, V3(0, 0, 1)));         // depth 9
    EXPECT_EQ(ev.CalcBestEPick()->mask, PICK_CONSTR_RAY);
    // Only the current best's mask is tested: a nearer polygon that is already best keeps its
    // place against a farther constraint candidate.
    ev.ResetSnap();
    ASSERT_TRUE(Add(PICK_POL, V3(0, 0, 1)));
    ASSERT_TRUE(Add(PICK_CONSTR_RAY, V3(0, 0, 0)));
    EXPECT_EQ(ev.CalcBestEPick()->mask, PICK_POL);
    // Against a constraint best: a greater mask, or the same mask nearer the cursor.
    ev.ResetSnap();
    ASSERT_TRUE(Add(PICK_CONSTR_RAY, V3(0, 0, 1)));
    ASSERT_TRUE(Add(PICK_CONSTR_RAY, V3(0.01, 0, 0)));
    // The second ray candidate has the same mask but lies 0.01 from the cursor instead of 0, so
    // the first keeps its place.
    EXPECT_EQ(ev.CalcBestEPick(), ev.snapPnts[0]);
    // Far deeper than the current best, but its mask is greater, and that is enough against a
    // constraint.
    ASSERT_TRUE(Add(PICK_CONSTR_PNT, V3(0, 0, -5)));
    EXPECT_EQ(ev.CalcBestEPick(), ev.snapPnts[2]);
}

// Here a < b means that a is the better pick. Depth is compared first, then the mask, then the
// distance to the cursor; when b is a constraint, the depth step is skipped.
TEST(EventPickOrder, TableOfPairs)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The rows give mask, depth and distance for a and for b. A combined mask counts as one
    // number, so EDG with CENT beats PIVOT. In the last row PNT has the greater mask and still
    // does not win, since a NaN depth ends the comparison instead of passing it on to the mask.
    struct Row {
        f_PickMask am;
        double ad, apix;
        f_PickMask bm;
        double bd, bpix;
        bool less;
    } rows[] = {
        {PICK_POL, 1, 0, PICK_PNT, 2, 0, true},  // depth first
        {PICK_PNT, 2, 0, PICK_POL, 1, 0, false},
        {PICK_POL, 1, 0, PICK_POL, 1, 0, false},  // equal: not better
        {PICK_PNT, 1, 0, PICK_POL, 1, 0, true},   // greater mask
        {PICK_EDG | PICK_CENT, 1, 0, PICK_PIVOT, 1, 0, true},
        {PICK_POL, 1, 0.1, PICK_POL, 1, 0.2, true},            // nearer the cursor
        {PICK_CONSTR_PNT, 5, 0, PICK_CONSTR_RAY, 1, 0, true},  // b a constraint: depth ignored
        {PICK_POL, nan, 0, PICK_PNT, 1, 0, false},             // NaN depth compares false
        {PICK_PNT, 1, 0, PICK_POL, nan, 0, false},
    };
    for (const Row& r : rows) {
        // Point and normal are the same in both picks, so a difference can come from mask,
        // distance or depth alone.
        EventPick a(r.am, nullptr, V3(0, 0, 0), V3(0, 0, 1), r.apix, 0, r.ad);
        EventPick b(r.bm, nullptr, V3(0, 0, 0), V3(0, 0, 1), r.bpix, 0, r.bd);
        EXPECT_EQ(a < b, r.less) << std::hex << r.am << " " << r.bm;
    }
}

// The tolerance is 0.0001 here. Points 0.0002 above or below the handle's plane are refused, and
// one 0.00005 above it is accepted.
TEST_F(Snap, PlaneLimitForCsHandleInPerspective)
{
    Persp();
    TestPlane ground;
    CsHnd* cs = new CsHnd();
    cs->plane = &ground;
    HeldHnd h(cs);
    const double tol = ev.PlaneTol();
    EXPECT_EQ(tol, 0.01 * 0.01);
    EXPECT_FALSE(Add(PICK_PNT, V3(0, 0, 0.02 * 0.01), h));
    EXPECT_FALSE(Add(PICK_PNT, V3(0, 0, -0.02 * 0.01), h));
    EXPECT_TRUE(Add(PICK_PNT, V3(0, 0, 0.005 * 0.01), h));
    EXPECT_EQ(ev.snapPnts[0]->depth, 0.0);  // coordinate-system handles rank without depth
    EXPECT_TRUE(ev.IsSPntUcsLimited(h));
    // No limit in an orthographic view.
    Ortho();
    // A whole unit off the plane, far beyond the tolerance, yet accepted because the orthographic
    // view sets no limit.
    EXPECT_TRUE(Add(PICK_PNT, V3(0, 0, 1), h));
    EXPECT_FALSE(ev.IsSPntUcsLimited(h));
    // An event that was never given a viewport still has a small fixed tolerance and no axis.
    TestEvent bare;
    EXPECT_EQ(bare.PlaneTol(), 1.5873015873015873e-06);
    EXPECT_EQ(bare.NewPAxis(), PAXIS_NONE);
}

// Follows one press, drag, hover, release and new press. Hover and release leave candidates and
// output in place so they can still be used after the drag; the next press clears them.
TEST_F(Snap, HoverAfterDragKeepsTheSnapDownClearsIt)
{
    Ortho();
    Event(MOUSE_DOWN, V3(0.3, 0.4, 5), V3(0, 0, -1));
    ASSERT_TRUE(ev.downRay);
    EXPECT_EQ(ev.downRay->origin.z, 0.0);  // orthographic rays start on the world plane
    EXPECT_EQ(ev.vptDownPnt.x, 0.3);
    EXPECT_EQ(ev.vptDownPnt.y, 0.4);
    Event(MOUSE_DRAG, V3(0.5, 0.4, 5), V3(0, 0, -1));
    EXPECT_EQ(ev.vptPnt.x, 0.5);
    EXPECT_EQ(ev.vptDownPnt.x, 0.3);
    ASSERT_TRUE(Add(PICK_PNT, V3(0.5, 0.4, 0)));
    ev.RefreshSnapOut();
    ASSERT_TRUE(ev.snapOut);
    Event(MOUSE_HOVER, V3(0.9, 0.9, 5), V3(0, 0, -1));
    EXPECT_EQ(ev.snapPnts.Count(), 1);
    EXPECT_TRUE(ev.snapOut);
    // Hover does reset the pressed point, although it keeps the snap.
    EXPECT_EQ(ev.vptDownPnt.x, 0.0);
    Event(MOUSE_UP, V3(0.9, 0.9, 5), V3(0, 0, -1));
    EXPECT_EQ(ev.snapPnts.Count(), 1);
    // Release drops the ray of the press and sets the current plane point back to zero, so neither
    // may be read after a MOUSE_UP.
    EXPECT_FALSE(ev.downRay);
    EXPECT_EQ(ev.vptPnt.x, 0.0);
    EXPECT_EQ(ev.vptPnt.y, 0.0);
    Event(MOUSE_DOWN, V3(0.9, 0.9, 5), V3(0, 0, -1));
    EXPECT_EQ(ev.snapPnts.Count(), 0);
    EXPECT_FALSE(ev.snapOut);
}

// ResetSnap sets the counts to zero and leaves the capacity, so the guides of the next round can
// be added without a new allocation.
TEST_F(Snap, ResetKeepsGuideStorage)
{
    Ortho();
    ev.helpPnts.Add(V3(1, 2, 3), BEvent::kGrow);
    ev.helpRays.Add(BRay<double>(V3(0, 0, 0), V3(1, 0, 0)), BEvent::kGrow);
    ev.gridI = 3;
    ev.gridJ = -2;
    ev.ResetSnap();
    EXPECT_EQ(ev.helpPnts.m_count, 0);
    EXPECT_EQ(ev.helpPnts.m_capacity, BEvent::kGrow);
    EXPECT_EQ(ev.helpRays.m_count, 0);
    EXPECT_EQ(ev.gridI, 0);
    EXPECT_EQ(ev.gridJ, 0);
}

// A grid index is cleared when its grid ray passes through the snapped point and kept otherwise.
// The point (0.05, 0, 0) lies on the first ray, so gridI drops to 0; the second ray runs at x =
// 0.2, so gridJ stays 4.
TEST_F(Snap, SnapOutGridIndicesFollowTheGridRays)
{
    Ortho();
    ASSERT_TRUE(Add(PICK_UCS | PICK_GRID, V3(0.05, 0, 0)));
    ev.gridRayX.SetObj(new BRay<double>(V3(0, 0, 0), V3(1, 0, 0)));  // holds the point
    ev.gridRayY.SetObj(new BRay<double>(V3(0.2, 0, 0), V3(0, 1, 0)));
    ev.gridI = 1;
    ev.gridJ = 4;
    ev.RefreshSnapOut();
    EXPECT_EQ(ev.gridI, 0);
    EXPECT_EQ(ev.gridJ, 4);
    // Without the grid bit both go.
    ev.ResetSnap();
    ASSERT_TRUE(Add(PICK_UCS, V3(0, 0, 0)));
    ev.gridI = 1;
    ev.gridJ = 4;
    ev.RefreshSnapOut();
    EXPECT_EQ(ev.gridI, 0);
    EXPECT_EQ(ev.gridJ, 0);
    // No candidate: no output, the indices stay.
    ev.ResetSnap();
    // ResetSnap has just set this to 0, so a 2 after the refresh shows that RefreshSnapOut left it
    // alone.
    ev.gridI = 2;
    ev.RefreshSnapOut();
    EXPECT_FALSE(ev.snapOut);
    EXPECT_EQ(ev.gridI, 2);
}

// The copy keeps type, keys, viewport and pressed point, but starts without candidates or output.
TEST_F(Snap, CopyTakesTheEventNotTheSnap)
{
    Ortho();
    Event(MOUSE_DOWN, V3(0.1, 0.2, 5), V3(0, 0, -1));
    ev.keys = BEvent::kKeyCtrl;
    ASSERT_TRUE(Add(PICK_PNT, V3(0.1, 0.2, 0)));
    ev.RefreshSnapOut();
    const TestEvent c(ev);
    EXPECT_EQ(c.type, MOUSE_DOWN);
    EXPECT_EQ(c.keys, BEvent::kKeyCtrl);
    EXPECT_EQ(c.viewport.Obj(), &vpt);
    ASSERT_TRUE(c.downRay);
    // The ray is duplicated, so the two events do not share one object.
    EXPECT_NE(c.downRay.Obj(), ev.downRay.Obj());
    EXPECT_EQ(c.vptDownPnt.y, 0.2);
    EXPECT_EQ(c.snapPnts.Count(), 0);
    EXPECT_FALSE(c.snapOut);
    // The copy's reference to itself must lead to the copy; taken over from the source, it would
    // lead to the wrong event.
    EXPECT_EQ(c.ThisSMC()->Obj(), &c);
}

TEST_F(Snap, HostCandidate)
{
    Ortho(2);
    // The pick is not entered in snapPnts; it belongs to the caller, which is why the test deletes
    // it at the end.
    EventPick* p = ev.CalcPlatfEPick();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->mask, PICK_HOST);
    EXPECT_EQ(p->pnt, V3(7, 8, 9));
    EXPECT_EQ(p->norm, vpt.m_view.K);
    EXPECT_FALSE(p->wrapPick);
    delete p;
}

// Puts the host and the options back when a test ends. As a destructor it also runs when an ASSERT
// leaves the test early, so later tests do not inherit the wrong host.
struct HostGuard {
    ~HostGuard()
    {
        TheTestSysIO().hostBuild = SysIO::HostBuild_LightWave;
        options.ResetObj();
    }
};

TEST(SnapLenght, LightWaveLegacyStep)
{
    HostGuard guard;
    TheTestSysIO().hostBuild = SysIO::HostBuild_LightWave;
    options.SetObj(new OPTIONS());
    EXPECT_EQ(options->snapOptions.snapGridMode, 1);
    EXPECT_EQ(options->snapOptions.snapGridValue, 0.05);
    TestEvent ev;
    double len = 0.126;
    ev.SnapLenght(len);
    EXPECT_EQ(len, 0.126);  // mode 1: unchanged
    options->snapOptions.snapGridMode = 2;
    // Mode 2 rounds to the nearest multiple of 0.05: 0.124 is 2.48 steps and becomes 2, 0.126 is
    // 2.52 steps and becomes 3. Halves go away from zero, so 0.025 gives one step and -0.025 minus
    // one.
    struct Row {
        double in, out;
    } rows[] = {{0.124, 2 * 0.05}, {0.126, 3 * 0.05}, {-0.126, -3 * 0.05}, {0.025, 1 * 0.05}, {-0.025, -1 * 0.05}};
    for (const Row& r : rows) {
        double v = r.in;
        ev.SnapLenght(v);
        EXPECT_EQ(v, r.out) << r.in;
    }
    double v = 0.126;
    ev.SnapLenght(v);
    // The result is the step count times the step, and 3 * 0.05 in doubles is not the literal
    // 0.15. Comparing with 0.15 would fail.
    EXPECT_EQ(v, 0.15000000000000002);
    EXPECT_NE(v, 0.15);
    // A step not above 1e-10 and a count beyond 32 bits leave the length.
    options->snapOptions.snapGridValue = 1e-10;
    // The step equals the limit of 1e-10 and does not exceed it, so it counts as no step.
    v = 0.126;
    ev.SnapLenght(v);
    EXPECT_EQ(v, 0.126);
    options->snapOptions.snapGridValue = 1e-9;
    // 1e10 divided by 1e-9 is 1e19 steps, far more than a 32-bit count can hold.
    v = 1e10;
    ev.SnapLenght(v);
    EXPECT_EQ(v, 1e10);
    // An infinite step leaves it too (it gave NaN).
    options->snapOptions.snapGridValue = std::numeric_limits<double>::infinity();
    // Dividing by an infinite step gives 0, and 0 times infinity is NaN, so the step has to be
    // caught before the multiplication.
    v = 0.126;
    ev.SnapLenght(v);
    EXPECT_EQ(v, 0.126);
    // Under this host no length is handed to the host's own snapping, which platfLens would have
    // recorded.
    EXPECT_TRUE(ev.platfLens.empty());
}

TEST(SnapLenght, OtherHostsGridUnit)
{
    HostGuard guard;
    OptGuard opt;
    TheTestSysIO().hostBuild = SysIO::HostBuild_Cinema4D;
    TestEvent ev;
    double v = 0.31;
    ev.SnapLenght(v);  // "Grid" off: the host snaps
    // The -1 is the test host's answer; platfLens shows that it was asked with the unchanged 0.31.
    EXPECT_EQ(v, -1.0);
    ASSERT_EQ(ev.platfLens.size(), 1u);
    EXPECT_EQ(ev.platfLens[0], 0.31);
    OptGuard::SetBool("Grid", true);
    v = 0.31;
    ev.SnapLenght(v);
    // The grid unit is 0.2 here: 0.31 is 1.55 units, which rounds to 2.
    EXPECT_EQ(v, 2 * 0.2);
    OptGuard::SetDbl("GridUnit", 0.0);
    v = 0.31;
    ev.SnapLenght(v);
    // A unit of 0 leaves the length as it is. The host is not asked as a substitute, so platfLens
    // still has its one entry.
    EXPECT_EQ(v, 0.31);
    EXPECT_EQ(ev.platfLens.size(), 1u);
}

TEST_F(Snap, UcsTakesPartByHandleAndMode)
{
    OptGuard opt;
    Ortho();
    HeldHnd plain(new Hnd());
    HeldHnd cs(new CsHnd());
    struct Row {
        // Mode 0 excludes the Ucs for a plain handle alone; without a handle, or with a
        // coordinate-system handle, it takes part in all three modes.
        int mode;
        bool none, plain, cs;
    } rows[] = {{0, true, false, true}, {1, true, true, true}, {2, true, true, true}};
    for (const Row& r : rows) {
        OptGuard::SetInt("Mode", r.mode);
        EXPECT_EQ(ev.IsUcsHit({}), r.none);
        EXPECT_EQ(ev.IsUcsHit(plain), r.plain) << r.mode;
        EXPECT_EQ(ev.IsUcsHit(cs), r.cs);
    }
}

TEST_F(Snap, PlanePointsInEveryView)
{
    // Orthographic: the screen components with their signs, relative to the view origin.
    vpt.SetOrtho(2, 0.01, ViewBox(), V3(1, 2, 3));
    ev.viewport = vpt.m_self;
    V2 q(0, 0);
    // The point lies (3, 4, 5) from the view origin. View 2 takes minus X and plus Y, giving (-3,
    // 4); view 4 below takes plus X and minus Z, giving (3, -5).
    ev.CalcPntVpt(q, V3(4, 6, 8));
    EXPECT_EQ(q.x, -3.0);
    EXPECT_EQ(q.y, 4.0);
    vpt.SetOrtho(4, 0.01, ViewBox(), V3(1, 2, 3));
    ev.CalcPntVpt(q, V3(4, 6, 8));
    EXPECT_EQ(q.x, 3.0);
    EXPECT_EQ(q.y, -5.0);
    // Perspective: through the eye onto the view plane.
    vpt.SetPersp(V3(0, 0, 10), 0.01, ViewBox());
    // The point is 5 below the eye and the view plane is 10 below it, so X and Y double on the way
    // there, from (1, 2) to (2, 4).
    ev.CalcPntVpt(q, V3(1, 2, 5));
    EXPECT_DOUBLE_EQ(q.x, 2.0);
    EXPECT_DOUBLE_EQ(q.y, 4.0);
    EXPECT_TRUE(ev.IsPntSnapVpt(V2(0.1, 0)));
    // The length of (0.1, 0.01) is about 0.1005, just over the radius of 0.1, although each
    // component alone is within it.
    EXPECT_FALSE(ev.IsPntSnapVpt(V2(0.1, 0.01)));
}

TEST_F(Snap, CullingTests)
{
    Ortho(1);  // screen x = X, screen y = Z
    // In this view the cursor is at screen (2, 3); the 9 along the line of sight plays no part.
    Hover(V3(2, 9, 3), V3(0, -1, 0));
    BBox<double, false> box;
    box.min = V3(0, 0, 0);
    box.max = V3(1.9, 1, 2.9);
    // The box ends 0.1 short of the cursor on both screen axes. The test works per axis: a margin
    // of 0.1 suffices, although the corner is about 0.14 away. The extra 1e-12 absorbs rounding in
    // 2 - 1.9.
    EXPECT_FALSE(ev.IsIntersectBox(box, 0.05));
    EXPECT_TRUE(ev.IsIntersectBox(box, 0.1 + 1e-12));
    box.max = V3(2, -5, 3);  // inclusive, depth ignored
    EXPECT_TRUE(ev.IsIntersectBox(box, 0.0));
    BBox2D<double, false> b2;
    b2.min = V2(2, 3);
    b2.max = V2(4, 5);
    EXPECT_TRUE(ev.IsIntersectBox2D(b2, 0.0));
    b2.min = V2(2.01, 3);
    EXPECT_FALSE(ev.IsIntersectBox2D(b2, 0.0));

    Persp();
    BBubble<double> bub;
    bub.center = V3(0.5, 0, 0);
    bub.radius = 0.5;
    // The bubble keeps its squared radius as a field of its own, so it must be set along with the
    // radius.
    bub.radius2 = 0.25;
    EXPECT_TRUE(ev.IsIntersectBubble(bub, 0.0));  // the ray touches the sphere
    bub.center = V3(0.55, 0, 0);
    EXPECT_FALSE(ev.IsIntersectBubble(bub, 0.0));
    // The nearest sphere point (0.05, 0, 0) lies 0.05 from the cursor in the view plane.
    EXPECT_TRUE(ev.IsIntersectBubble(bub, 0.1 * 0.1));
    // The second argument is a squared distance. The gap of 0.05 squares to 0.0025, which is below
    // 0.01 but above the 0.0016 given here.
    EXPECT_FALSE(ev.IsIntersectBubble(bub, 0.04 * 0.04));
}

// A mask with several bits gets a single label, chosen by a fixed precedence and not by the order
// in which the bits are written. Masks without a labelled bit give null, which callers must
// expect.
TEST(EventPickLabels, FirstBitInOrder)
{
    struct Row {
        f_PickMask mask;
        const char* label;
    } rows[] = {
        {PICK_INT | PICK_PERP, "int"},     {PICK_PERP | PICK_EDG, "perp"}, {PICK_RUL | PICK_PIVOT, "rul"},
        {PICK_PIVOT | PICK_CENT, "pivot"}, {PICK_CENT | PICK_EDG, "cent"}, {PICK_PNT | PICK_EDG, "pnt"},
        {PICK_EDG | PICK_POL, "edg"},      {PICK_POL | PICK_GRID, "pol"},  {PICK_UCS | PICK_GRID, nullptr},
        {PICK_CONSTR_RAY, nullptr},        {PICK_HOST, nullptr},
    };
    for (const Row& r : rows) {
        const char* l = EventPick::Label(r.mask);
        if (!r.label) {
            EXPECT_EQ(l, nullptr) << std::hex << r.mask;
        } else {
            ASSERT_NE(l, nullptr);
            EXPECT_STREQ(l, r.label);
        }
    }
}

TEST_F(Snap, DrawsGuidesLabelAndCross)
{
    Ortho();
    ev.helpPnts.Add(V3(0.5, 0.5, 0), BEvent::kGrow);
    ev.helpRays.Add(BRay<double>(V3(0, 0, 0), V3(1, 0, 0)), BEvent::kGrow);
    // The mask has two labelled bits, and cent comes before edg.
    ASSERT_TRUE(Add(PICK_EDG | PICK_CENT, V3(0.05, 0.02, 0)));
    ev.RefreshSnapOut();
    ev.Draw(vpt);
    ASSERT_EQ(vpt.Count(RecCall::Pnt), 1);
    EXPECT_EQ(vpt.Of(RecCall::Pnt)[0].brush, BRUSH_GREY);
    EXPECT_EQ(vpt.Of(RecCall::Pnt)[0].size, BRUSHSIZE_1);
    const std::vector<RecCall> text = vpt.Of(RecCall::TextPix);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].text, "cent");
    EXPECT_EQ(text[0].brush, BRUSH_RED);
    EXPECT_EQ(text[0].anchor, CAGE9_B);
    const Vec2<int> at = vpt.CalcPntWorldToPix(V3(0.05, 0.02, 0));
    EXPECT_EQ(text[0].pa.x, at.x);
    // The label is set six pixels from the snapped point, at the end of the cross's upright
    // stroke.
    EXPECT_EQ(text[0].pa.y, at.y - 6);
    // The guide ray, then the two strokes of the cross.
    const std::vector<RecCall> lines = vpt.Of(RecCall::LinePix);
    // The order is part of the check: the grey guide comes first, so the red cross is drawn over
    // it.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].brush, BRUSH_GREY);
    EXPECT_EQ(lines[1].brush, BRUSH_RED);
    EXPECT_EQ(lines[1].pa.x, at.x - 6);
    EXPECT_EQ(lines[1].pb.x, at.x + 6);
    EXPECT_EQ(lines[2].pa.y, at.y - 6);
}

TEST_F(Snap, PerpendicularDrawsItsEdgeOnly)
{
    Points<double> pnts;
    for (const V3& p : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}) pnts.AddPoint(p, 4);
    const int idx[] = {0, 1, 2};
    Pol tri(pnts, idx, 3);
    PolOfPicks reach(tri);
    Ortho();
    // Edge 1 of the triangle runs from its second to its third point, (1, 0, 0) to (1, 1, 0).
    WrapPick* pick = EdgePick(0, 1);
    pick->m_cs.SetObj(new CSys<double>(vpt.m_view));
    // The drawn edge goes through the pick's coordinate system, so this origin lifts it to z = 2,
    // as the expected end points show.
    pick->m_cs->origin = V3(0, 0, 2);
    ASSERT_TRUE(ev.AddSnapPnt({}, PICK_EDG | PICK_PERP, pick, V3(0, 0.05, 0), V3(0, 0, 1)));
    ev.RefreshSnapOut();
    ev.Draw(vpt);
    // Guides and cross are recorded as LinePix, so a count of 0 means that the edge has taken the
    // place of the cross.
    EXPECT_EQ(vpt.Count(RecCall::LinePix), 0);
    const std::vector<RecCall> lines = vpt.Of(RecCall::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].a, V3(1, 0, 2));
    EXPECT_EQ(lines[0].b, V3(1, 1, 2));
    EXPECT_EQ(lines[0].brush, BRUSH_RED);
    EXPECT_EQ(vpt.Of(RecCall::TextPix)[0].text, "perp");
    // A face candidate without a label bit draws nothing.
    vpt.m_calls.clear();
    ev.ResetSnap();
    ASSERT_TRUE(Add(PICK_UCS, V3(0, 0, 0)));
    ev.RefreshSnapOut();
    ev.Draw(vpt);
    EXPECT_TRUE(vpt.m_calls.empty());
}

}  // namespace
