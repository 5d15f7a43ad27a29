#include "core/curves/tests/FakeElements.h"
#include "core/mesh/Pol.h"
#include "core/mesh/PolPick.h"
#include "core/options/Options.h"
#include "core/scene/GObj.h"
#include "core/scene/PntPick.h"
#include "core/scene/SnapRes.h"
#include "core/scene/Ucs.h"
#include "core/scene/tests/SnapTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

namespace {

using snaptest::TestEvent;
using snaptest::V3;
using snaptest::ViewBox;

constexpr double kPix = 0.01;
constexpr double kNoT = GeomPick<double>::kNoT;

// The recording viewport, also logging the text written above a point (size: the offset).
struct TextUpViewport : RecViewport {
    void DRAW_TEXT_UP(const Vec3<double>& p, int pix, const char* text, e_Brush brush) override
    {
        RecCall c(RecCall::Text);
        c.a = p;
        c.size = pix;
        c.text = text ? text : "";
        c.brush = brush;
        m_calls.push_back(c);
    }
};

// A snap result over the default options, an event in Top (depth Y) or perspective (eye at z 10,
// looking down -Z) with pixel size 0.01, so the reach is 0.1; a snap object with the unit square
// (0,0,0) (1,0,0) (1,0,1) (0,0,1), edge 0 along X; a UCS on the XY plane.
struct SnapResFixture : ::testing::Test {
    OPTIONS rec;
    st_SNAP_OPTIONS& o = rec.snapOptions;
    SnapRes res{o};
    TextUpViewport vpt;
    TestEvent ev;
    FakeElements elem;
    GObj obj{elem};
    Ucs ucs;
    SSlave<Ucs> ucsSl;

    SnapResFixture()
    {
        Points<double>& p = obj.m_polys.pnts;
        for (const V3& v : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 1), V3(0, 0, 1)}) p.AddPoint(v, 4);
        const int chain[4] = {0, 1, 2, 3};
        obj.m_polys.AddPol(chain, 4, 4);
        ucs.m_csys.I = V3(1, 0, 0);
        ucs.m_csys.J = V3(0, 1, 0);
        ucs.m_csys.K = V3(0, 0, 1);
        ucs.m_csys.origin = V3(0, 0, 0);
        ucsSl = &ucs;
        Top(V3(0, 0, 0));
    }
    double Reach() const { return double(o.snapThresholdPix) * kPix; }
    // The mouse over p in Top (the ray straight down the Y axis).
    void Top(const V3& p)
    {
        vpt.SetOrtho(1, kPix, ViewBox());
        ev.viewport = vpt.m_self;
        ev.ray = BRay<double>(p, V3(0, -1, 0));
    }
    // The mouse ray from the origin of the view plane z = 0 along -Z.
    void Persp()
    {
        vpt.SetPersp(V3(0, 0, 10), kPix, ViewBox());
        ev.viewport = vpt.m_self;
        ev.ray = BRay<double>(V3(0, 0, 0), V3(0, 0, -1));
    }
    // A point on edge 0 of the square at parameter t, under the mouse, as the current point.
    int EdgePoint(double t)
    {
        res.Reset();
        Top(V3(t, 0, 0));
        const int i = res.AddSnapPoint(ev, V3(t, 0, 0), SNAP_ADD, nullptr);
        EXPECT_TRUE(res.SetGeomSnapPol(i, 0, 0, t));
        return i;
    }
    // A current point at p with a point pick.
    void PickedAt(const V3& p)
    {
        res.Reset();
        Top(p);
        ASSERT_TRUE(res.SetGeomSnapPnt(res.AddSnapPoint(ev, p, SNAP_ADD, nullptr), 0));
    }
};

TEST_F(SnapResFixture, AxisViewRanksByInPlaneDistanceLaterWinsTies)
{
    EXPECT_EQ(res.AddSnapPoint(ev, V3(0.05, 0, 0), SNAP_ADD, nullptr), 0);
    // Same in-plane distance, another depth: the later one becomes current.
    EXPECT_EQ(res.AddSnapPoint(ev, V3(-0.05, 3, 0), SNAP_ADD, nullptr), 1);
    EXPECT_EQ(res.cur, 1);
    EXPECT_EQ(res.pnts[1]->weight, 0.05 * 0.05);
    EXPECT_EQ(res.AddSnapPoint(ev, V3(0.06, 0, 0), SNAP_ADD, nullptr), 2);
    EXPECT_EQ(res.cur, 1);
    // Exactly at the reach is out; within it, store 0 only tests and store 2 adds nothing.
    EXPECT_EQ(res.AddSnapPoint(ev, V3(Reach(), 0, 0), SNAP_ADD, nullptr), -1);
    EXPECT_EQ(res.AddSnapPoint(ev, V3(0, 0, 0.01), SNAP_TEST, nullptr), -2);
    EXPECT_EQ(res.AddSnapPoint(ev, V3(0, 0, 0.0), SNAP_HIDE, nullptr), -1);
    EXPECT_EQ(res.pnts.Count(), 3);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(res.pnts[k]->flags, 0);
}

TEST_F(SnapResFixture, AxisViewStoreOnTheWorkplaneTakesTheEventsDepth)
{
    ev.outPnt = V3(9, 0.7, 9);
    res.InitializeWorkplane(ev, ucsSl, true, nullptr);
    const DynamicArray<int>* none = nullptr;
    ASSERT_EQ(res.AddSnapPoint(ev, V3(0.01, 5, 0.02), SNAP_ADD, none), 0);
    EXPECT_EQ(res.pnts[0]->pos, V3(0.01, 0.7, 0.02));
}

TEST_F(SnapResFixture, PerspectiveRanksByEyeDistanceEarlierKeepsTies)
{
    Persp();
    DynamicArray<int> refs;
    refs.Add(3);
    EXPECT_EQ(res.AddSnapPoint(ev, V3(0.05, 0, 0), SNAP_ADD, &refs), 0);
    EXPECT_EQ(res.AddSnapPoint(ev, V3(-0.05, 0, 0), SNAP_ADD, nullptr), 1);
    EXPECT_EQ(res.cur, 0);
    EXPECT_EQ(res.pnts[0]->weight, 0.05 * 0.05 + 100.0);
    ASSERT_EQ(res.pnts[0]->refs.m_count, 1);
    EXPECT_EQ(res.pnts[0]->refs.m_array[0], 3);
    // Carried along the mouse ray into the view plane: depth does not count for the reach.
    EXPECT_EQ(res.AddSnapPoint(ev, V3(0, 0.05, -5), SNAP_ADD, nullptr), 2);
    EXPECT_EQ(res.cur, 0);
    EXPECT_EQ(res.AddSnapPoint(ev, V3(Reach(), 0, -5), SNAP_TEST, nullptr), -1);
    EXPECT_EQ(res.AddSnapPoint(ev, V3(0, 0, 0), SNAP_TEST, nullptr), -2);
    // Hiding from a point at eye distance 10: only points farther than 100 + r² are marked.
    EXPECT_EQ(res.AddSnapPoint(ev, V3(0, 0, 0), SNAP_HIDE, nullptr), -2);
    EXPECT_EQ(res.pnts.Count(), 3);
    EXPECT_EQ(res.pnts[0]->flags, 0);
    EXPECT_EQ(res.pnts[1]->flags, 0);
    EXPECT_EQ(res.pnts[2]->flags, SnapPnt::kHidden);
}

TEST_F(SnapResFixture, PerspectiveWorkplaneTakesPointsWithinAHundredthOfAPixel)
{
    Persp();
    res.InitializeWorkplane(ev, ucsSl, true, nullptr);
    EXPECT_EQ(res.AddSnapPoint(ev, V3(0, 0, 0.02 * kPix), SNAP_TEST, nullptr), -1);
    EXPECT_EQ(res.AddSnapPoint(ev, V3(0, 0, -0.02 * kPix), SNAP_TEST, nullptr), -1);
    EXPECT_EQ(res.AddSnapPoint(ev, V3(0, 0, 0.005 * kPix), SNAP_TEST, nullptr), -2);
}

TEST_F(SnapResFixture, WithoutAViewportTheMouseRayStandsInForTheView)
{
    ev.viewport = SSlave<Viewport>();
    ev.ray = BRay<double>(V3(0, 0, 0), V3(0, 0, -1));
    const double r = double(o.snapThresholdPix) * SnapRes::kPixNoViewport;
    EXPECT_EQ(res.AddSnapPoint(ev, V3(0.5 * r, 0, -3), SNAP_ADD, nullptr), 0);
    EXPECT_EQ(res.pnts[0]->weight, 0.25 * r * r + 9.0);
    EXPECT_EQ(res.AddSnapPoint(ev, V3(r, 0, -3), SNAP_ADD, nullptr), -1);
}

// Each setter at index 0 (true) and at -1 (false, nothing stored); then the fields of its pick.
TEST_F(SnapResFixture, PickSettersStoreTheirPickKinds)
{
    using Setter = bool (*)(SnapRes&, int);
    struct Row {
        const char* name;
        Setter set;
        bool (GeomPick<double>::*kind)() const;
        int item, ih, edg, edgPnt;
        double t;
    };
    const V3 p(1, 2, 3);
    static V3 at;
    at = p;
    const Row rows[] = {
        {"Pnt", [](SnapRes& r, int i) { return r.SetGeomSnapPnt(i, 4); }, &GeomPick<double>::IsPntPick, 4, -1, -1, -1,
         kNoT},
        {"Cur t", [](SnapRes& r, int i) { return r.SetGeomSnapCur(i, 1, 2, 0.5); }, &GeomPick<double>::IsCurPick, 1, -1,
         2, -1, 0.5},
        {"Cur pnt", [](SnapRes& r, int i) { return r.SetGeomSnapCur(i, 1, 2, 3); }, &GeomPick<double>::IsCurPick, 1, -1,
         2, 3, kNoT},
        {"Pol t", [](SnapRes& r, int i) { return r.SetGeomSnapPol(i, 5, 1, 0.25); }, &GeomPick<double>::IsPolPick, 5, 0,
         1, -1, 0.25},
        {"Pol no t", [](SnapRes& r, int i) { return r.SetGeomSnapPol(i, 5, 1, 1.7976931348623157e308); },
         &GeomPick<double>::IsPolPick, 5, 0, 1, 0, kNoT},
        {"Pol pos", [](SnapRes& r, int i) { return r.SetGeomSnapPol(i, 5, at); }, &GeomPick<double>::IsPolPick, 5, 0,
         -1, -1, kNoT},
        {"Obj t", [](SnapRes& r, int i) { return r.SetGeomSnapObj(i, 5, 1, 0.25, 7); }, &GeomPick<double>::IsPolObjPick,
         5, 0, 1, -1, 0.25},
        {"Obj pos", [](SnapRes& r, int i) { return r.SetGeomSnapObj(i, 5, at, 7); }, &GeomPick<double>::IsPolObjPick, 5,
         0, -1, -1, kNoT},
        {"Surf", [](SnapRes& r, int i) { return r.SetGeomSnapSurf(i, 6); }, &GeomPick<double>::IsSurfPick, 6, -1, -1,
         -1, kNoT},
        {"Surf t", [](SnapRes& r, int i) { return r.SetGeomSnapSurf(i, 6, 1, 2, 0.75); }, &GeomPick<double>::IsSurfPick,
         6, 1, 2, -1, 0.75},
        {"Surf pnt", [](SnapRes& r, int i) { return r.SetGeomSnapSurf(i, 6, 1, 2, 3); }, &GeomPick<double>::IsSurfPick,
         6, 1, 2, 3, kNoT},
        {"IsoU", [](SnapRes& r, int i) { return r.SetGeomSnapSurfIsoU(i, 6, 2, 0.1, 0.2); },
         &GeomPick<double>::IsSurfIsoPick, 6, -1, -1, -1, kNoT},
        {"IsoV", [](SnapRes& r, int i) { return r.SetGeomSnapSurfIsoV(i, 6, 2, 0.1, 0.2); },
         &GeomPick<double>::IsSurfIsoPick, 6, -1, -1, -1, kNoT},
        {"CP", [](SnapRes& r, int i) { return r.SetGeomSnapSurfCP(i, 6, 3, 4); }, &GeomPick<double>::IsSurfIsoPick, 6,
         -1, -1, -1, kNoT},
    };
    ASSERT_EQ(res.AddSnapPoint(ev, V3(0, 0, 0), SNAP_ADD, nullptr), 0);
    for (const Row& r : rows) {
        EXPECT_FALSE(r.set(res, -1)) << r.name;
        EXPECT_FALSE(r.set(res, 1)) << r.name;
        ASSERT_TRUE(r.set(res, 0)) << r.name;
        const GeomPick<double>& g = *res.pnts[0]->pick;
        EXPECT_TRUE((g.*r.kind)()) << r.name;
        EXPECT_EQ(g.ItemI(), r.item) << r.name;
        EXPECT_EQ(g.Ih(), r.ih) << r.name;
        EXPECT_EQ(g.EdgI(), r.edg) << r.name;
        EXPECT_EQ(g.EdgPntI(), r.edgPnt) << r.name;
        EXPECT_EQ(g.EdgT(), r.t) << r.name;
    }
    ASSERT_TRUE(res.SetGeomSnapObj(0, 5, p, 7));
    const auto* obj7 = dynamic_cast<const PolObjPick<double>*>(res.pnts[0]->pick.Obj());
    ASSERT_TRUE(obj7);
    EXPECT_EQ(obj7->obj, 7);
    EXPECT_EQ(obj7->pos, p);
    ASSERT_TRUE(res.SetGeomSnapSurfIsoV(0, 6, 2, 0.1, 0.2));
    const auto* iso = dynamic_cast<const IsoSurfPick<double>*>(res.pnts[0]->pick.Obj());
    ASSERT_TRUE(iso);
    EXPECT_EQ(iso->isoU, -1);
    EXPECT_EQ(iso->isoV, 2);
    EXPECT_EQ(iso->u, 0.1);
    EXPECT_EQ(iso->v, 0.2);
    ASSERT_TRUE(res.SetGeomSnapSurfCP(0, 6, 3, 4));
    iso = dynamic_cast<const IsoSurfPick<double>*>(res.pnts[0]->pick.Obj());
    ASSERT_TRUE(iso);
    EXPECT_EQ(iso->cpU, 3);
    EXPECT_EQ(iso->cpV, 4);
}

TEST_F(SnapResFixture, KindTestsReadTheCurrentPointsPick)
{
    EXPECT_FALSE(res.IsPolEdgSnap());
    EXPECT_FALSE(res.IsPolEdgSnap(0));
    ASSERT_EQ(res.AddSnapPoint(ev, V3(0.05, 0, 0), SNAP_ADD, nullptr), 0);
    ASSERT_EQ(res.AddSnapPoint(ev, V3(0.01, 0, 0), SNAP_ADD, nullptr), 1);
    EXPECT_FALSE(res.IsPolSnap());  // no pick yet
    ASSERT_TRUE(res.SetGeomSnapCur(0, 1, 2, 0.5));
    ASSERT_TRUE(res.SetGeomSnapPol(1, 3, 1, 0.5));
    EXPECT_TRUE(res.IsPolSnap());
    EXPECT_TRUE(res.IsPolEdgSnap());
    EXPECT_FALSE(res.IsCurSnap());
    EXPECT_FALSE(res.IsSurfSnap());
    EXPECT_FALSE(res.IsRulerSnap());
    EXPECT_TRUE(res.IsCurSnap(0));
    EXPECT_TRUE(res.IsCurSegSnap(0));
    EXPECT_FALSE(res.IsPolEdgSnap(0));
    EXPECT_FALSE(res.IsCurSnap(2));
    EXPECT_FALSE(res.IsCurSnap(-1));
}

// Relative divisions on a polygon edge: the nearest division, clamped to the edge; fewer than one
// division counts as one.
TEST_F(SnapResFixture, RelativeRulerOnAPolygonEdge)
{
    o.snapRuler = 1;
    o.snapRulerMode = 1;
    const struct {
        int n;
        double t, expect;
    } rows[] = {{10, 0.04, 0.0}, {10, 0.96, 1.0}, {10, 0.25, 3 * 0.1}, {0, 0.4, 0.0}, {-3, 0.6, 1.0}};
    for (const auto& r : rows) {
        o.snapRulerDivision = r.n;
        const int i = EdgePoint(r.t);
        res.SetNearRulerSnap(obj, ev);
        EXPECT_EQ(res.pnts[i]->pick->EdgT(), r.expect) << r.n << " " << r.t;
        EXPECT_EQ(res.pnts[i]->pos, V3(r.expect, 0, 0)) << r.n << " " << r.t;
        EXPECT_TRUE(res.IsRulerSnap());
    }
}

TEST_F(SnapResFixture, AbsoluteRulerMeasuresFromTheBaseEnd)
{
    o.snapRuler = 1;
    o.snapRulerMode = 0;
    o.snapRulerValue = 0.1;
    // From the start of the edge: 0.26 goes to 0.3.
    res.rulerBase = V3(0, 0, 0);
    int i = EdgePoint(0.26);
    res.SetNearRulerSnap(obj, ev);
    EXPECT_EQ(res.pnts[i]->pick->EdgT(), 3 * 0.1);
    EXPECT_EQ(res.pnts[i]->pos, V3(3 * 0.1, 0, 0));
    EXPECT_TRUE(res.IsRulerSnap());
    EXPECT_EQ(res.rulerBase, V3(0, 0, 0));
    // From its end: 0.74 from it goes to 0.7, the parameter mirrored back.
    res.rulerBase = V3(1, 0, 0);
    i = EdgePoint(0.26);
    res.SetNearRulerSnap(obj, ev);
    EXPECT_EQ(res.pnts[i]->pick->EdgT(), 1.0 - 7 * 0.1);
    EXPECT_DOUBLE_EQ(res.pnts[i]->pos.x, 1.0 - 7 * 0.1);
    EXPECT_EQ(res.rulerBase, V3(1, 0, 0));
    // A zero step leaves the point where it was (still a ruler point).
    o.snapRulerValue = 0.0;
    res.rulerBase = V3(0, 0, 0);
    i = EdgePoint(0.26);
    res.SetNearRulerSnap(obj, ev);
    EXPECT_EQ(res.pnts[i]->pick->EdgT(), 0.26);
    EXPECT_EQ(res.pnts[i]->pos, V3(0.26, 0, 0));
}

TEST_F(SnapResFixture, ProjectionRulerStepsTheDistanceFromTheRayOrigin)
{
    o.snapRuler = 1;
    o.snapRulerValue = 0.1;
    PickedAt(V3(0.27, 0, 0.0));
    ASSERT_TRUE(res.SetProjRulerSnap(BRay<double>(V3(0, 5, 0), V3(1, 0, 0)), ev));
    EXPECT_EQ(res.pnts[0]->pos, V3(3 * 0.1, 5, 0));
    EXPECT_TRUE(res.IsRulerSnap());
    o.snapRulerMode = 1;
    EXPECT_FALSE(res.SetProjRulerSnap(BRay<double>(V3(0, 5, 0), V3(1, 0, 0)), ev));
}

TEST_F(SnapResFixture, ResetAndStoreProjPntCarryPointsAndRulerBase)
{
    o.snapProjection = 1;
    o.snapRuler = 1;
    PickedAt(V3(0.02, 0, 0));
    res.StoreProjPnt();
    ASSERT_EQ(res.projPnts.Count(), 1);
    EXPECT_EQ(res.rulerBase, V3(0.02, 0, 0));
    res.SetSnapComment("END");
    res.Reset();
    EXPECT_EQ(res.projPnts.Count(), 1);
    EXPECT_EQ(res.rulerBase, V3(0.02, 0, 0));
    EXPECT_EQ(res.pnts.Count(), 0);
    EXPECT_EQ(res.cur, -1);
    EXPECT_STREQ(res.comment, "");

    // A current point equal to a stored one stores nothing and keeps the ruler base.
    res.rulerBase = V3(5, 5, 5);
    PickedAt(V3(0.02, 0, 0));
    res.StoreProjPnt();
    EXPECT_EQ(res.projPnts.Count(), 1);
    EXPECT_EQ(res.rulerBase, V3(5, 5, 5));
    // Without a pick or an intersection flag nothing is stored, the base stays too.
    res.Reset();
    res.AddSnapPoint(ev, V3(0.03, 0, 0), SNAP_ADD, nullptr);
    res.StoreProjPnt();
    EXPECT_EQ(res.projPnts.Count(), 1);
    EXPECT_EQ(res.rulerBase, V3(5, 5, 5));
    res.pnts[0]->flags = SnapPnt::kIntersection;
    res.StoreProjPnt();
    EXPECT_EQ(res.projPnts.Count(), 2);
    EXPECT_EQ(res.rulerBase, V3(0.03, 0, 0));

    // 17 distinct points keep the latest 16.
    for (int k = 0; k < 17; ++k) {
        PickedAt(V3(0.001 * k, 0, 0.05));
        res.StoreProjPnt();
    }
    ASSERT_EQ(res.projPnts.Count(), SnapRes::kMaxProjPnts);
    EXPECT_TRUE(res.IsConsistent());
    EXPECT_EQ(res.projPnts[0]->pos, V3(0.001, 0, 0.05));
    EXPECT_EQ(res.projPnts[15]->pos, V3(0.001 * 16, 0, 0.05));
    ASSERT_TRUE(res.projPnts[15]->pick);
    EXPECT_TRUE(res.projPnts[15]->pick->IsPntPick());

    // Projection off empties them and still moves the base; a ruler point does not move it.
    o.snapProjection = 0;
    PickedAt(V3(0.04, 0, 0));
    res.StoreProjPnt();
    EXPECT_EQ(res.projPnts.Count(), 0);
    EXPECT_EQ(res.rulerBase, V3(0.04, 0, 0));
    res.pnts[0]->pos = V3(0.06, 0, 0);
    res.pnts[0]->flags = SnapPnt::kRuler;
    res.StoreProjPnt();
    EXPECT_EQ(res.rulerBase, V3(0.04, 0, 0));
}

TEST_F(SnapResFixture, CommentKeepsSevenBytesEndingOnACharacter)
{
    const struct {
        const char* in;
        const char* out;
    } rows[] = {
        {"123456789", "1234567"},
        {"123456\xC3\xA9", "123456"},          // the two-byte character would cross byte 7
        {"12345\xC3\xA9xy", "12345\xC3\xA9"},  // it ends on byte 7
        {"1234\xE2\x82\xAC", "1234\xE2\x82\xAC"},
        {"12345\xE2\x82\xAC", "12345"},
        {"", ""},
        {nullptr, ""},
    };
    for (const auto& r : rows) {
        res.SetSnapComment("previous");
        res.SetSnapComment(r.in);
        EXPECT_STREQ(res.comment, r.out) << (r.in ? r.in : "null");
    }
}

TEST_F(SnapResFixture, GridAndConstraintEvents)
{
    o.snapGridValue = 0.05;
    V3 p(0.07, -0.08, 0.026);
    res.CalculateGridEvent(p);
    EXPECT_EQ(p, V3(0.07, -0.08, 0.026));  // no UCS
    res.InitializeWorkplane(ev, ucsSl, true, nullptr);
    res.CalculateGridEvent(p);
    EXPECT_EQ(p, V3(0.05, -0.1, 0.05));

    // The constraint ray along X through (0, 0.12, 0): the mouse at (0.33, 0.4, 0) projects to
    // (0.33, 0.12, 0); on the UCS grid it takes the grid line x = 0.35.
    res.constrRay.SetObj(new BRay<double>(V3(0, 0.12, 0), V3(1, 0, 0)));
    ev.ray = BRay<double>(V3(0.33, 0.4, 0), V3(0, 0, -1));
    o.snapGridMode = 1;
    res.CalculateConstraintEvent(ev);
    EXPECT_EQ(ev.outPnt, V3(0.33, 0.12, 0));
    o.snapGridMode = 2;
    res.CalculateConstraintEvent(ev);
    EXPECT_EQ(ev.outPnt, V3(7 * 0.05, 0.12, 0));
}

// A point on the square's face near edge 0 with a constraint along Z through x = 0.5.
TEST_F(SnapResFixture, NearConstraintTakesTheItemsCrossingOrTheGrid)
{
    Top(V3(0.52, 0, 0.03));
    ev.outPnt = V3(0.52, 0, 0.03);
    ASSERT_EQ(res.AddSnapPoint(ev, V3(0.52, 0, 0.03), SNAP_ADD, nullptr), 0);
    ASSERT_TRUE(res.SetGeomSnapPol(0, 0, V3(0.52, 0, 0.03)));
    EXPECT_FALSE(res.SetNearConstGridSnap(obj, ev));  // no workplane
    res.InitializeWorkplane(ev, ucsSl, true, nullptr);
    o.snapGridMode = 1;
    EXPECT_FALSE(res.SetNearConstGridSnap(obj, ev));  // neither constraint nor UCS grid
    res.constrRay.SetObj(new BRay<double>(V3(0.5, 0, -1), V3(0, 0, 1)));
    ASSERT_TRUE(res.SetNearConstGridSnap(obj, ev));
    EXPECT_NEAR(res.pnts[0]->pos.x, 0.5, 1e-12);
    EXPECT_EQ(res.pnts[0]->pos.y, 0.0);
    EXPECT_NEAR(res.pnts[0]->pos.z, 0.0, 1e-12);
    // The grid alone: the grid point of the event's point, in the view's plane.
    res.constrRay.ResetObj();
    o.snapGridMode = 2;
    res.pnts[0]->pos = V3(0.52, 0.3, 0.03);
    ASSERT_TRUE(res.SetNearConstGridSnap(obj, ev));
    EXPECT_EQ(res.pnts[0]->pos, V3(10 * 0.05, 0.3, 1 * 0.05));
}

TEST_F(SnapResFixture, ProjectionRayMeetsTheConstraintOrTheGridLine)
{
    const BRay<double> proj(V3(0.2, 0, -1), V3(0, 0, 1));
    Top(V3(0.23, 0, 0.31));
    ev.outPnt = V3(0.23, 0, 0.31);
    ASSERT_EQ(res.AddSnapPoint(ev, V3(0.23, 0, 0.31), SNAP_ADD, nullptr), 0);
    EXPECT_FALSE(res.SetProjConstGridSnap(proj, ev));  // no workplane
    res.InitializeWorkplane(ev, ucsSl, true, nullptr);
    o.snapGridMode = 1;
    EXPECT_FALSE(res.SetProjConstGridSnap(proj, ev));
    // The constraint along X through z = 0.3.
    res.constrRay.SetObj(new BRay<double>(V3(0, 0, 0.3), V3(1, 0, 0)));
    ASSERT_TRUE(res.SetProjConstGridSnap(proj, ev));
    EXPECT_EQ(res.pnts[0]->pos, V3(0.2, 0, 0.3));
    EXPECT_FALSE(res.SetProjConstGridSnap(BRay<double>(V3(0, 0, 1), V3(1, 0, 0)), ev));  // parallel
    // The UCS grid: the event's point snaps to (0.25, 0, 0.3); only the grid line along X is seen
    // crossing in Top.
    res.constrRay.ResetObj();
    o.snapGridMode = 2;
    res.pnts[0]->pos = V3(0.23, 0.4, 0.31);
    ASSERT_TRUE(res.SetProjConstGridSnap(proj, ev));
    EXPECT_EQ(res.pnts[0]->pos, V3(0.2, 0.4, 6 * 0.05));
}

TEST_F(SnapResFixture, DrawsTheAbsoluteRulersMeasuredPiece)
{
    o.snapRuler = 1;
    o.snapRulerValue = 0.1;
    res.rulerBase = V3(0, 0, 0);
    EdgePoint(0.26);
    res.SetNearRulerSnap(obj, ev);
    vpt.m_calls.clear();
    res.Draw(vpt, obj);
    const std::vector<RecCall> lines = vpt.Of(RecCall::Line);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().a, V3(0, 0, 0));
    EXPECT_NEAR(lines.back().b.x, 0.3, 1e-15);
    for (const RecCall& l : lines) EXPECT_EQ(l.brush, 1);
    EXPECT_EQ(vpt.Count(RecCall::TextPix), 1);  // the piece's length
    // Measured from the far end, the other piece.
    res.rulerBase = V3(1, 0, 0);
    EdgePoint(0.26);
    res.SetNearRulerSnap(obj, ev);
    vpt.m_calls.clear();
    res.Draw(vpt, obj);
    const std::vector<RecCall> far = vpt.Of(RecCall::Line);
    ASSERT_FALSE(far.empty());
    EXPECT_NEAR(far.front().a.x, 0.3, 1e-15);
    EXPECT_EQ(far.back().b, V3(1, 0, 0));
}

TEST_F(SnapResFixture, ProjectionRaysFromAStoredEdgePoint)
{
    o.snapProjection = 1;
    o.snapProjectionMode = 1;
    // A stored point at (0.5, 0, 0.5) on the square; the current point on its X line.
    PickedAt(V3(0.5, 0, 0.5));
    res.StoreProjPnt();
    res.Reset();
    res.InitializeWorkplane(ev, ucsSl, false, nullptr);
    Top(V3(0.9, 0, 0.52));
    ev.outPnt = V3(0.9, 0, 0.52);
    res.CalculateProjRays(ev, obj);
    // The X ray passes 0.02 from the cursor; the Y ray, seen from the top, runs through the point
    // itself, 0.4 away.
    ASSERT_EQ(res.projRays.Count(), 1);
    EXPECT_EQ(res.projRays[0]->origin, V3(0.5, 0, 0.5));
    EXPECT_EQ(res.projRays[0]->direction, V3(1, 0, 0));
    o.snapProjection = 0;
    res.CalculateProjRays(ev, obj);
    EXPECT_EQ(res.projRays.Count(), 0);
}

// Directions from a polygon pick at (0.5, 0, 0): on edge 0 with a parameter towards the edge's
// two ends; on edge 1 without one from corner 1 and the corners 0 and 2 joined to it. Seen from the top with the
// current point at (0.8, 0, 0.03), only the rays along X reach it.
TEST_F(SnapResFixture, ProjectionRayDirectionsFromAPolygonPick)
{
    o.snapProjection = 1;
    o.snapProjectionMode = 0;
    const struct {
        int edg;
        double t;
        V3 first, second;
    } rows[] = {{0, 0.5, V3(-1, 0, 0), V3(1, 0, 0)}, {1, kNoT, V3(1, 0, 0), V3(-1, 0, 0)}};
    for (const auto& r : rows) {
        res.projPnts.Reset();
        res.Reset();
        Top(V3(0.5, 0, 0));
        ASSERT_TRUE(res.SetGeomSnapPol(res.AddSnapPoint(ev, V3(0.5, 0, 0), SNAP_ADD, nullptr), 0, r.edg, r.t));
        res.StoreProjPnt();
        res.Reset();
        res.InitializeWorkplane(ev, ucsSl, false, nullptr);
        Top(V3(0.8, 0, 0.03));
        ev.outPnt = V3(0.8, 0, 0.03);
        res.CalculateProjRays(ev, obj);
        ASSERT_EQ(res.projRays.Count(), 2) << r.t;
        EXPECT_EQ(res.projRays[0]->direction, r.first) << r.t;
        EXPECT_EQ(res.projRays[1]->direction, r.second) << r.t;
        EXPECT_EQ(res.projRays[1]->origin, V3(0.5, 0, 0)) << r.t;
    }
}

TEST_F(SnapResFixture, DrawsProjectionCrossesAndTheCurrentPointWithItsRays)
{
    o.snapProjection = 1;
    PickedAt(V3(0.02, 0, 0));
    res.StoreProjPnt();
    res.SetSnapComment("NEAR");
    res.projRays.Move(new BRay<double>(V3(0, 0, 0.5), V3(1, 0, 0)), 1);
    res.pnts[0]->refs.Add(0);
    res.pnts[0]->refs.Add(1);  // no such ray
    vpt.m_calls.clear();
    res.Draw(vpt, obj);
    const std::vector<RecCall> lines = vpt.Of(RecCall::Line);
    // The cross of size 4 in the view plane (X and, in Top, Z on screen), then the ray's axis and
    // its cross of size 8.
    ASSERT_EQ(lines.size(), 5u);
    const double c4 = 4 * kPix, c8 = 8 * kPix;
    EXPECT_EQ(lines[0].a, V3(0.02 + c4, 0, 0));
    EXPECT_EQ(lines[0].b, V3(0.02 - c4, 0, 0));
    EXPECT_EQ(lines[1].a, V3(0.02, 0, c4));
    EXPECT_EQ(lines[1].b, V3(0.02, 0, -c4));
    EXPECT_EQ(lines[0].brush, 1);
    EXPECT_EQ(lines[1].brush, 1);
    EXPECT_EQ(lines[2].brush, 0);
    EXPECT_EQ(lines[3].a, V3(c8, 0, 0.5));
    EXPECT_EQ(lines[4].b, V3(0, 0, 0.5 - c8));
    EXPECT_EQ(lines[3].brush, 1);
    const std::vector<RecCall> texts = vpt.Of(RecCall::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "NEAR");
    EXPECT_EQ(texts[0].size, 10);
    EXPECT_EQ(texts[0].brush, 1);
    EXPECT_EQ(texts[0].a, V3(0.02, 0, 0));
    const std::vector<RecCall> pts = vpt.Of(RecCall::Pnt);
    ASSERT_EQ(pts.size(), 1u);
    EXPECT_EQ(pts[0].a, V3(0.02, 0, 0));
    EXPECT_EQ(pts[0].size, 0);
    EXPECT_EQ(pts[0].brush, 1);
}

TEST_F(SnapResFixture, DrawsTheRelativeRulersDivisions)
{
    o.snapRuler = 1;
    o.snapRulerMode = 1;
    o.snapRulerDivision = 4;
    EdgePoint(0.3);
    res.SetNearRulerSnap(obj, ev);
    vpt.m_calls.clear();
    res.Draw(vpt, obj);
    const std::vector<RecCall> pts = vpt.Of(RecCall::Pnt);
    ASSERT_EQ(pts.size(), 6u);  // 0, 1/4 .. 1, then the current point
    for (int i = 0; i <= 4; ++i) {
        EXPECT_EQ(pts[i].a, V3(i / 4.0, 0, 0)) << i;
        EXPECT_EQ(pts[i].brush, 1);
    }
    EXPECT_EQ(pts[5].a, V3(0.25, 0, 0));

    // Past the cap the snap still steps, the marks are left out.
    for (const int n : {10000, 10001, 2000000000}) {
        o.snapRulerDivision = n;
        EdgePoint(0.3);
        res.SetNearRulerSnap(obj, ev);
        vpt.m_calls.clear();
        res.Draw(vpt, obj);
        EXPECT_EQ(vpt.Of(RecCall::Pnt).size(), n == 10000 ? 10002u : 1u) << n;
    }
}

TEST_F(SnapResFixture, DrawsTheUcsGridRuler)
{
    o.snapGridMode = 2;
    o.snapGridValue = 0.05;
    res.Reset();
    res.InitializeWorkplane(ev, ucsSl, true, nullptr);
    Top(V3(0.17, 0, 0));
    ASSERT_EQ(res.AddSnapPoint(ev, V3(0.17, 0, 0), SNAP_ADD, nullptr), 0);
    res.Draw(vpt, obj);
    const std::vector<RecCall> pts = vpt.Of(RecCall::Pnt);
    ASSERT_EQ(pts.size(), 5u);  // four grid points, then the current point
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pts[i].a, V3(i * 0.05, 0, 0)) << i;
        EXPECT_EQ(pts[i].brush, 2);
    }
    const std::vector<RecCall> lines = vpt.Of(RecCall::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].a, V3(3 * kPix, 0, 0));
    EXPECT_EQ(lines[0].b, V3(-3 * kPix, 0, 0));
    EXPECT_EQ(lines[0].brush, 2);
    // Negative x: floor, points towards it; a step that snaps nothing draws no grid.
    vpt.m_calls.clear();
    res.pnts[0]->pos = V3(-0.12, 0, 0);
    res.Draw(vpt, obj);
    EXPECT_EQ(vpt.Count(RecCall::Pnt), 4);
    EXPECT_EQ(vpt.Of(RecCall::Pnt)[2].a, V3(2 * -0.05, 0, 0));
    // A tiny step draws at most 10,000 points per axis.
    o.snapGridValue = 1e-9;
    res.pnts[0]->pos = V3(1, 0, 0);
    vpt.m_calls.clear();
    res.Draw(vpt, obj);
    EXPECT_EQ(vpt.Count(RecCall::Pnt), SnapRes::kMaxGridRulerPnts + 1);
    for (double step : {0.0, 1e-300, std::numeric_limits<double>::infinity()}) {
        o.snapGridValue = step;
        vpt.m_calls.clear();
        res.Draw(vpt, obj);
        EXPECT_EQ(vpt.Count(RecCall::Pnt), 1) << step;
        EXPECT_EQ(vpt.Count(RecCall::Line), 0) << step;
    }
}

}  // namespace
