#include "core/cell/values/ValueCells.h"
#include "core/curves/tests/FakeElements.h"
#include "core/mesh/CVolumes.h"
#include "core/mesh/Pol.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/ShpInst.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/options/Options.h"
#include "core/scene/CSnap.h"
#include "core/scene/Constr.h"
#include "core/scene/Scene.h"
#include "core/scene/Ucs.h"
#include "core/scene/tests/SnapTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using snaptest::OptGuard;
using snaptest::TestEvent;
using snaptest::V3;
using snaptest::ViewBox;

constexpr double kPix = 0.01;  // radius 0.1 with the default 10 pixels

// An engine over the default options record with, in the plane z = 0: curve 0 the line
// (0,0,0)-(4,0,0), curve 1 the quarter arc of radius 2 about (10,0,0) from (12,0,0) to
// (10,2,0) (its corner control point (12,2,0)), and polygon 0 the unit square (3.5,-0.5)-(4.5,0.5), whose left edge the line crosses
// at (3.5,0,0). Views: Front (type 2, looking down -Z) or perspective with the eye 10 above the
// cursor; a UCS on the XY plane.
struct CSnapFixture : ::testing::Test {
    OptGuard guard;
    OPTIONS rec;
    st_SNAP_OPTIONS& o = rec.snapOptions;
    FakeElements elem;
    CSnap snap{elem, o};
    RecViewport vpt;
    TestEvent ev;
    Ucs ucs;
    SSlave<Hnd> noHnd;

    CSnapFixture()
    {
        snap.m_curs.AddLine(V3(0, 0, 0), V3(4, 0, 0), -1, 4);
        snap.m_curs.AddArc(V3(12, 0, 0), V3(12, 2, 0), V3(10, 2, 0), -1, 4);
        AddPolygon({V3(3.5, -0.5, 0), V3(4.5, -0.5, 0), V3(4.5, 0.5, 0), V3(3.5, 0.5, 0)});
        ucs.m_csys.I = V3(1, 0, 0);
        ucs.m_csys.J = V3(0, 1, 0);
        ucs.m_csys.K = V3(0, 0, 1);
        ucs.m_csys.origin = V3(0, 0, 0);
        AllModesOff();
    }
    int AddPolygon(const std::vector<V3>& pts)
    {
        Points<double>& p = snap.m_polys.pnts;
        std::vector<int> chain;
        for (const V3& v : pts) chain.push_back(p.AddPoint(v, 4));
        snap.m_polys.AddPol(chain.data(), int(chain.size()), 4);
        return snap.m_polys.pols.Count() - 1;
    }
    void AllModesOff()
    {
        o.snapNear = o.snapEnd = o.snapPoint = o.snapPerpendicular = o.snapTangent = 0;
        o.snapIntersection = o.snapCenter = o.snapAxis = o.snapInstance = o.snapProjection = 0;
    }
    // The cursor at p in the Front view.
    void Front(const V3& p)
    {
        vpt.SetOrtho(2, kPix, ViewBox());
        ev.viewport = vpt.m_self;
        ev.ray = BRay<double>(V3(p.x, p.y, 0), V3(0, 0, -1));
        ev.outPnt = ev.ray.origin;
    }
    // The cursor at p (on z = 0) seen from an eye 10 above it.
    void Persp(const V3& p)
    {
        vpt.SetPersp(V3(p.x, p.y, 10), kPix, ViewBox());
        ev.viewport = vpt.m_self;
        ev.ray = BRay<double>(V3(p.x, p.y, 0), V3(0, 0, -1));
        ev.outPnt = ev.ray.origin;
    }
    bool Run(Ucs* u = nullptr) { return snap.SnapPoint(ev, noHnd, u); }
    std::string Comment() const { return snap.res.comment; }
    const SnapPnt& Cur() const { return *snap.res.Current(); }
};

// ---- the options record ----

TEST_F(CSnapFixture, ReadsTheRecordByItsNames)
{
    // snapThresholdPix: 0.07 from the line is within 10 pixels, not within 5.
    o.snapNear = 1;
    Front(V3(2, 0.07, 0));
    EXPECT_TRUE(Run());
    EXPECT_EQ(Comment(), "near");
    o.snapThresholdPix = 5;
    EXPECT_FALSE(Run());

    // snapAngleOn and snapAngle go into the options tree for the constraints.
    o.snapAngleOn = 1;
    o.snapAngle = 0.5;
    Run();
    EXPECT_TRUE(static_cast<BoolCell*>(OptGuard::Item("AngleCtrl")->Value())->Value());
    EXPECT_EQ(static_cast<DblCell*>(OptGuard::Item("AngleVal")->Value())->Value(), 0.5);
    o.snapAngleOn = 0;
    Run();
    EXPECT_FALSE(static_cast<BoolCell*>(OptGuard::Item("AngleCtrl")->Value())->Value());

    // snapGridMode: the UCS grid only in mode 2.
    ucs.m_csys.origin = V3(0, 0, 1);
    Front(V3(20.123, 20.456, 0));
    o.snapGridMode = 1;
    EXPECT_FALSE(Run(&ucs));
    EXPECT_EQ(ev.outPnt, V3(20.123, 20.456, 1));
    o.snapGridMode = 2;
    EXPECT_TRUE(Run(&ucs));
    EXPECT_NEAR(ev.outPnt.x, 20.1, 1e-12);
    EXPECT_NEAR(ev.outPnt.y, 20.45, 1e-12);
    EXPECT_EQ(ev.outPnt.z, 1.0);
}

// ---- radius and candidates ----

TEST_F(CSnapFixture, PerspectiveRadiusScalesWithDepthAndFallsBackWithoutAnEye)
{
    Persp(V3(0, 0, 0));
    EXPECT_DOUBLE_EQ(ev.CalculateSnapThresholdPERSP(V3(0, 0, 0), 10), 0.1);
    EXPECT_DOUBLE_EQ(ev.CalculateSnapThresholdPERSP(V3(0, 0, -10), 10), 0.2);
    // The ray's origin at the eye, or no viewport: the pixels unscaled.
    ev.ray.origin = vpt.m_eye.origin;
    EXPECT_DOUBLE_EQ(ev.CalculateSnapThresholdPERSP(V3(0, 0, -10), 10), 0.1);
    ev.viewport = SSlave<Viewport>();
    EXPECT_DOUBLE_EQ(ev.CalculateSnapThresholdPERSP(V3(0, 0, -10), 10), 10 * 0.00015873015873015873);
}

TEST_F(CSnapFixture, AxisViewOffersEdgesNeverFaces)
{
    // The cursor inside the square, 0.05 from its left edge.
    Front(V3(3.55, 0.2, 0));
    snap.AllocBH(ev, false, true, false);
    ASSERT_EQ(snap.nearPol.m_count, 1);
    EXPECT_FALSE(snap.IsPolNear(ev, 0, SNAP_SKIP, SNAP_ADD));
    EXPECT_EQ(snap.res.pnts.Count(), 0);
    EXPECT_TRUE(snap.IsPolNear(ev, 0, SNAP_ADD, SNAP_ADD));
    EXPECT_TRUE(snap.res.IsPolEdgSnap());
    EXPECT_EQ(snap.res.Current()->pick->EdgI(), 3);

    // In perspective the face is offered where the ray pierces it.
    snap.res.Reset();
    Persp(V3(4, 0.2, 0));
    snap.AllocBH(ev, false, true, false);
    ASSERT_EQ(snap.nearPol.m_count, 1);
    EXPECT_TRUE(snap.IsPolNear(ev, 0, SNAP_SKIP, SNAP_ADD));
    EXPECT_TRUE(snap.res.IsPolSnap());
    EXPECT_FALSE(snap.res.IsPolEdgSnap());
    EXPECT_EQ(Cur().pos, V3(4, 0.2, 0));
}

TEST_F(CSnapFixture, BoxUpToTwiceTheRadiusAwayIsACandidateOnly)
{
    struct Case {
        double x;
        bool candidate;
    };
    // The square's left side at x 3.5; the radius is 0.1 and the box margin 0.2.
    for (const Case& c : {Case{3.35, true}, Case{3.3, true}, Case{3.29, false}}) {
        Front(V3(c.x, 0.2, 0));
        snap.res.Reset();
        snap.AllocBH(ev, false, true, false);
        EXPECT_EQ(snap.nearPol.m_count, c.candidate ? 1 : 0) << c.x;
        if (snap.nearPol.m_count == 1) {
            EXPECT_FALSE(snap.IsPolNear(ev, 0, SNAP_ADD, SNAP_SKIP)) << c.x;
        }
    }
    // Kinds not asked for stay empty; the candidate lists follow the object's order.
    Front(V3(3.9, 0.0, 0));
    snap.AllocBH(ev, true, false, false);
    EXPECT_EQ(snap.nearPol.m_count, 0);
    ASSERT_EQ(snap.nearCur.m_count, 1);
    EXPECT_EQ(snap.nearCur[0], 0);
    const char* why = nullptr;
    EXPECT_TRUE(snap.CheckCandidates(&why)) << why;
}

TEST_F(CSnapFixture, AControlPointInReachEndsTheCurve)
{
    // A two-segment polyline whose first segment starts at (0,1); the cursor is 0.06 from that
    // control point and 0.01 from the segment's middle... of the first segment only.
    Curs& c = snap.m_curs;
    VectorArray<V3, double> pts;
    pts.Add(V3(0, 1, 0), 4);
    pts.Add(V3(0.1, 1, 0), 4);
    pts.Add(V3(0.2, 1, 0), 4);
    const int ci = c.AddPolyLine(pts, false, -1, 4);
    Front(V3(0.05, 1.01, 0));
    snap.AllocBH(ev, true, false, false);
    int k = -1;
    for (int i = 0; i < snap.nearCur.m_count; ++i)
        if (snap.nearCur[i] == ci) k = i;
    ASSERT_GE(k, 0);
    EXPECT_TRUE(snap.IsCurveNear(ev, k, SNAP_ADD, SNAP_ADD));
    // The first segment's two control points, nothing of the nearest-point search.
    ASSERT_EQ(snap.res.pnts.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const GeomPick<double>& p = *snap.res.pnts[i]->pick;
        EXPECT_TRUE(p.IsCurI());
        EXPECT_EQ(p.EdgI(), 0);
        EXPECT_EQ(p.EdgPntI(), i);
    }
    // Nearest points alone: the point on the segment under the cursor.
    snap.res.Reset();
    EXPECT_TRUE(snap.IsCurveNear(ev, k, SNAP_SKIP, SNAP_ADD));
    EXPECT_NEAR(Cur().pos.x, 0.05, 1e-9);
    EXPECT_TRUE(snap.res.IsCurSegSnap());
}

TEST_F(CSnapFixture, NoViewportCountsAsPerspective)
{
    Persp(V3(2, 0.05, 0));
    ev.viewport = SSlave<Viewport>();
    EXPECT_EQ(ev.NewPAxis(), PAXIS_NONE);
    snap.AllocBH(ev, true, true, true);
    // The line's bubble (centre (2,0,0), radius 2) passes; the perspective search finds its point
    // under the ray, with the radius 10/6300.
    ASSERT_GE(snap.nearCur.m_count, 1);
    EXPECT_EQ(snap.nearCur[0], 0);
    EXPECT_FALSE(snap.IsCurveNear(ev, 0, SNAP_SKIP, SNAP_ADD));
    ev.ray.origin = V3(2, 0.001, 0);
    ev.outPnt = ev.ray.origin;
    EXPECT_TRUE(snap.IsCurveNear(ev, 0, SNAP_SKIP, SNAP_ADD));
}

TEST_F(CSnapFixture, PerspectiveEdgeTestAcrossTheViewOffersNothing)
{
    Persp(V3(3.52, 0.2, 0));
    snap.AllocBH(ev, false, true, false);
    ASSERT_EQ(snap.nearPol.m_count, 1);
    ev.ray.direction = V3(1, 0, 0);
    EXPECT_FALSE(snap.IsPolNear(ev, 0, SNAP_ADD, SNAP_ADD));
    EXPECT_EQ(snap.res.pnts.Count(), 0);
}

TEST(ProjectionPntToEdgAxisTest, InThePlaneOfTheViewClamped)
{
    struct Case {
        V3 p;
        int axis;
        double t;
    };
    // a-b runs 2 along X and 4 along Z.
    const V3 a(0, 0, 0), b(2, 0, 4);
    const Case cases[] = {
        {V3(1, 9, 0), 1, 0.1},   // Top: X and Z count (2 / 20), Y is ignored
        {V3(1, 9, 2), 1, 0.5},   // (2 + 8) / 20
        {V3(-5, 0, 0), 1, 0.0},  // clamped at a
        {V3(9, 0, 9), 1, 1.0},   // 54 / 20 clamped at b
        {V3(1, 1, 0), 2, 0.5},   // Front: X and Y, 2 / 4
        {V3(5, 5, 5), 0, 1.0},   // Right: Z and Y, 20 / 16 clamped
    };
    for (const Case& c : cases) {
        V3 out(0, 0, 0);
        EXPECT_EQ(ProjectionPntToEdgAxis(out, c.p, a, b, e_PAxis(c.axis)), c.t);
        EXPECT_EQ(out, a + (b - a) * c.t);
    }
    // No extent in the plane: 0, the start point.
    V3 out(1, 1, 1);
    EXPECT_EQ(ProjectionPntToEdgAxis(out, V3(3, 3, 3), V3(1, 0, 5), V3(1, 7, 5), PAXIS_Y), 0.0);
    EXPECT_EQ(out, V3(1, 0, 5));
}

// ---- surfaces ----

// A flat clamped patch of R x C control points over the XY plane at z, x and y from 0 to 1.
int AddPatch(CSnap& snap, int R, int C, int pu, int pv, double z)
{
    Points<double>& pool = snap.m_polys.pnts;
    NSurf* b = new NSurf(pool);
    NurbsSurface<double>& s = *b->surface;
    EXPECT_TRUE(s.Pw.Alloc(R, C));
    EXPECT_TRUE(s.pntIdx.Alloc(R, C));
    for (int i = 0; i < R; ++i)
        for (int j = 0; j < C; ++j) {
            const V3 P(double(i) / (R - 1), double(j) / (C - 1), z);
            s.Pw.rows[i][j] = Vec4<double>(P.x, P.y, P.z, 1);
            s.pntIdx.rows[i][j] = pool.AddPoint(P, 4);
        }
    s.knotU.AllocDefKnot(pu, KNOT_CLAMPED, R);
    s.knotV.AllocDefKnot(pv, KNOT_CLAMPED, C);
    s.AllocEdgSeg();
    s.RefreshBox();
    snap.m_polys.surfs.Move(b, 4);
    return snap.m_polys.surfs.Count() - 1;
}

struct CSnapSurfFixture : CSnapFixture {
    int surf = -1;
    CSnapSurfFixture()
    {
        snap.m_curs.curs.Reset();
        snap.m_polys.pols.Reset();
    }
    int SurfCandidate()
    {
        snap.AllocBH(ev, false, false, true);
        for (int i = 0; i < snap.nearSurf.m_count; ++i)
            if (snap.nearSurf[i] == surf) return i;
        return -1;
    }
};

TEST_F(CSnapSurfFixture, NurbsInteriorOnlyWhereTheRayMeetsIt)
{
    surf = AddPatch(snap, 2, 2, 1, 1, -1.0);
    // Face-on: the ray pierces the patch.
    Persp(V3(0.4, 0.3, 0));
    int k = SurfCandidate();
    ASSERT_GE(k, 0);
    EXPECT_TRUE(snap.IsSurfNear(ev, k, SNAP_SKIP, SNAP_SKIP, SNAP_SKIP, SNAP_ADD));
    EXPECT_TRUE(snap.res.IsSurfSnap());
    EXPECT_NEAR(Cur().pos.x, 0.4, 1e-9);
    EXPECT_NEAR(Cur().pos.y, 0.3, 1e-9);
    // An axis view never offers the interior.
    snap.res.Reset();
    Front(V3(0.4, 0.3, 0));
    k = SurfCandidate();
    ASSERT_GE(k, 0);
    EXPECT_FALSE(snap.IsSurfNear(ev, k, SNAP_SKIP, SNAP_SKIP, SNAP_SKIP, SNAP_ADD));

    // Edge-on (the patch turned into the plane x = 0.5... seen along its plane): a ray 1e-8 off
    // the plane is well within the radius yet offers no interior point.
    snap.m_polys.surfs.Reset();
    NSurf* b = new NSurf(snap.m_polys.pnts);
    NurbsSurface<double>& s = *b->surface;
    ASSERT_TRUE(s.Pw.Alloc(2, 2));
    ASSERT_TRUE(s.pntIdx.Alloc(2, 2));
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const V3 P(0.5, double(i), -1.0 - double(j));
            s.Pw.rows[i][j] = Vec4<double>(P.x, P.y, P.z, 1);
            s.pntIdx.rows[i][j] = snap.m_polys.pnts.AddPoint(P, 4);
        }
    s.knotU.AllocDefKnot(1, KNOT_CLAMPED, 2);
    s.knotV.AllocDefKnot(1, KNOT_CLAMPED, 2);
    s.AllocEdgSeg();
    s.RefreshBox();
    snap.m_polys.surfs.Move(b, 4);
    surf = 0;
    snap.res.Reset();
    Persp(V3(0.5 + 1e-8, 0.5, 0));
    k = SurfCandidate();
    ASSERT_GE(k, 0);
    EXPECT_FALSE(snap.IsSurfNear(ev, k, SNAP_SKIP, SNAP_SKIP, SNAP_SKIP, SNAP_ADD));
    EXPECT_EQ(snap.res.pnts.Count(), 0);
}

TEST_F(CSnapSurfFixture, TrimmedSurfaceControlPointsEdgesAndInterior)
{
    // A planar square surface (2,0)-(3,0)-(3,1)-(2,1) over pool points.
    Points<double>& pool = snap.m_polys.pnts;
    DynamicArray<int> idx;
    for (const V3& v : {V3(2, 0, 0), V3(3, 0, 0), V3(3, 1, 0), V3(2, 1, 0)}) idx.Add(pool.AddPoint(v, 4), 4);
    FSurf* f = new FSurf(pool);
    f->AllocPolygon(idx);
    snap.m_polys.surfs.Move(f, 4);
    surf = snap.m_polys.surfs.Count() - 1;

    // Control points come first: the corner (3,1) in reach, then nothing else is tried.
    Front(V3(2.96, 0.97, 0));
    int k = SurfCandidate();
    ASSERT_GE(k, 0);
    EXPECT_TRUE(snap.IsSurfNear(ev, k, SNAP_ADD, SNAP_ADD, SNAP_ADD, SNAP_ADD));
    for (int i = 0; i < snap.res.pnts.Count(); ++i) EXPECT_TRUE(snap.res.pnts[i]->pick->IsEdgPntI());
    EXPECT_EQ(Cur().pos, V3(3, 1, 0));
    // Edges: the point on the right edge under the cursor.
    snap.res.Reset();
    Front(V3(2.97, 0.5, 0));
    k = SurfCandidate();
    ASSERT_GE(k, 0);
    EXPECT_TRUE(snap.IsSurfNear(ev, k, SNAP_SKIP, SNAP_ADD, SNAP_SKIP, SNAP_ADD));
    EXPECT_TRUE(snap.res.IsSurfEdgSnap());
    EXPECT_NEAR(Cur().pos.x, 3, 1e-12);
    EXPECT_NEAR(Cur().pos.y, 0.5, 1e-12);
    // The interior, in perspective only, inside the outline only.
    snap.res.Reset();
    Persp(V3(2.5, 0.5, 0));
    k = SurfCandidate();
    ASSERT_GE(k, 0);
    EXPECT_TRUE(snap.IsSurfNear(ev, k, SNAP_SKIP, SNAP_SKIP, SNAP_SKIP, SNAP_ADD));
    EXPECT_TRUE(snap.res.IsSurfSnap());
    EXPECT_EQ(Cur().pos, V3(2.5, 0.5, 0));
    snap.res.Reset();
    Persp(V3(3.05, 0.5, 0));
    k = SurfCandidate();
    ASSERT_GE(k, 0);
    EXPECT_FALSE(snap.IsSurfNear(ev, k, SNAP_SKIP, SNAP_SKIP, SNAP_SKIP, SNAP_ADD));
}

TEST_F(CSnapSurfFixture, IsoLinesAtTheGrevilleAbscissae)
{
    // Degree 2 along U with 4 control points (knots 0 0 0 1 2 2 2): U lines at the Greville
    // abscissae 0, 0.5, 1.5, 2, one per control point; the cursor on the line u = 0.5.
    surf = AddPatch(snap, 4, 2, 2, 1, 0.0);
    NurbsSurface<double>& S = *static_cast<NSurf*>(snap.m_polys.surfs[surf])->surface;
    V3 p(0, 0, 0);
    S.CalcPnt(p, 0.5, 0.5);
    Front(V3(p.x + 0.001, p.y, 0));
    const int k = SurfCandidate();
    ASSERT_GE(k, 0);
    EXPECT_TRUE(snap.IsSurfNear(ev, k, SNAP_SKIP, SNAP_SKIP, SNAP_ADD, SNAP_SKIP));
    bool onU1 = false;
    for (int i = 0; i < snap.res.pnts.Count(); ++i) {
        const auto* iso = dynamic_cast<const IsoSurfPick<double>*>(snap.res.pnts[i]->pick.Obj());
        ASSERT_NE(iso, nullptr);
        if (iso->isoU == 1) {
            onU1 = true;
            EXPECT_EQ(iso->u, 0.5);
        }
        EXPECT_LT(iso->isoU, 4);
    }
    EXPECT_TRUE(onU1);
}

TEST(IsoLineCountTest, ClampedAndPeriodicKnots)
{
    struct Case {
        int p, nCP;
        e_KnotType type;
        int lines;
    };
    // m knots = nCP + p + 1; clamped m - 1 - p (one per control point), periodic m - 1 - 2p.
    const Case cases[] = {
        {1, 2, KNOT_CLAMPED, 2},    // one span: its two boundary lines
        {2, 3, KNOT_CLAMPED, 3},    // one span of degree 2
        {2, 4, KNOT_CLAMPED, 4},    // m = 7
        {2, 4, KNOT_UNCLAMPED, 2},  // the same m = 7: p (here 2) fewer
        {3, 7, KNOT_CLAMPED, 7},    // m = 11
        {3, 7, KNOT_UNCLAMPED, 4},  // m = 11: 3 fewer
    };
    for (const Case& c : cases) {
        BKnot<double> k;
        ASSERT_TRUE(k.AllocDefKnot(c.p, c.type, c.nCP));
        EXPECT_EQ(CSnap::IsoLineCount(k), c.lines) << c.p << " " << c.nCP << " " << int(c.type);
    }
    // Too short for its degree: none.
    BKnot<double> k;
    k.degree = 2;
    k.Add(0.0, 4);
    k.Add(1.0, 4);
    EXPECT_EQ(CSnap::IsoLineCount(k), 0);
}

// ---- SnapPoint and its modes ----

TEST_F(CSnapFixture, EndBeforeNear)
{
    o.snapEnd = o.snapNear = 1;
    Front(V3(3.97, 0.02, 0));
    ASSERT_TRUE(Run());
    EXPECT_EQ(Comment(), "end");
    EXPECT_EQ(ev.outPnt, V3(4, 0, 0));
    Front(V3(2, 0.02, 0));
    ASSERT_TRUE(Run());
    EXPECT_EQ(Comment(), "near");
    EXPECT_NEAR(ev.outPnt.x, 2, 1e-9);
    EXPECT_NEAR(ev.outPnt.y, 0, 1e-9);
}

TEST_F(CSnapFixture, CurveEndHidesPolygonVertices)
{
    o.snapEnd = 1;
    // A triangle whose corner lies nearer the cursor than the line's start.
    AddPolygon({V3(0.03, 0, 0), V3(1, 1, 0), V3(0, 1, 0)});
    Front(V3(0.025, 0.0, 0));
    ASSERT_TRUE(Run());
    EXPECT_EQ(Comment(), "end");
    EXPECT_EQ(ev.outPnt, V3(0, 0, 0));
    EXPECT_TRUE(snap.res.IsCurSnap());
    // Without the line the corner is taken.
    snap.m_curs.curs.Reset();
    ASSERT_TRUE(Run());
    EXPECT_EQ(ev.outPnt, V3(0.03, 0, 0));
    EXPECT_TRUE(snap.res.IsPolSnap());
}

TEST_F(CSnapFixture, PerpAndTanNeedAPivot)
{
    o.snapPerpendicular = o.snapTangent = o.snapNear = 1;
    Front(V3(2, 0.02, 0));
    ASSERT_TRUE(Run());
    EXPECT_FALSE(snap.res.pivot);
    EXPECT_EQ(Comment(), "near");
}

TEST_F(CSnapFixture, PerpLandsOnAShortEdgesExtension)
{
    const int tri = AddPolygon({V3(30, 0, 0), V3(30.05, 0, 0), V3(30.05, 0.05, 0)});
    Front(V3(30.12, 0.01, 0));
    snap.res.Reset();
    snap.AllocBH(ev, true, true, true);
    snap.res.pivot.SetObj(new V3(30.12, 1, 0));
    ASSERT_TRUE(snap.SnapToPERP(ev));
    EXPECT_NEAR(Cur().pos.x, 30.12, 1e-12);
    EXPECT_EQ(Cur().pos.y, 0.0);
    const GeomPick<double>& p = *Cur().pick;
    EXPECT_EQ(p.ItemI(), tri);
    EXPECT_EQ(p.EdgI(), 0);
    EXPECT_NEAR(p.EdgT(), 2.4, 1e-9);
}

TEST_F(CSnapFixture, IntersectionsNeedAnAxisViewOrAUcs)
{
    o.snapIntersection = 1;
    Front(V3(3.52, 0.01, 0));
    ASSERT_TRUE(Run());
    EXPECT_EQ(Comment(), "int");
    EXPECT_NEAR(ev.outPnt.x, 3.5, 1e-9);
    EXPECT_NEAR(ev.outPnt.y, 0.0, 1e-9);
    EXPECT_TRUE(Cur().flags & SnapPnt::kIntersection);
    // Perspective without a UCS: never.
    Persp(V3(3.52, 0.01, 0));
    EXPECT_FALSE(Run());
    EXPECT_EQ(Comment(), "");
    // With one, the cut runs along its Z axis.
    ASSERT_TRUE(Run(&ucs));
    EXPECT_EQ(Comment(), "int");
}

TEST_F(CSnapFixture, IntersectionOfProjectionRaysRefersToBoth)
{
    // Two projection rays crossing at (20, 20), with the cursor next to the crossing.
    Front(V3(20.01, 20.02, 0));
    snap.res.Reset();
    snap.AllocBH(ev, true, true, true);
    snap.res.projRays.Move(new BRay<double>(V3(19, 20, 0), V3(1, 0, 0)), 4);
    snap.res.projRays.Move(new BRay<double>(V3(20, 19, 0), V3(0, 1, 0)), 4);
    ASSERT_TRUE(snap.SnapToINT(ev));
    const SnapPnt& c = Cur();
    EXPECT_NEAR(c.pos.x, 20, 1e-9);
    EXPECT_NEAR(c.pos.y, 20, 1e-9);
    EXPECT_TRUE(c.flags & SnapPnt::kIntersection);
    ASSERT_EQ(c.refs.m_count, 2);
    EXPECT_EQ(c.refs.m_array[0] + c.refs.m_array[1], 1);  // rays 0 and 1, whichever line came first
    EXPECT_NE(c.refs.m_array[0], c.refs.m_array[1]);
}

TEST_F(CSnapFixture, InstanceSnapPointsWithoutPicks)
{
    CSys<double> frame;
    frame.I = V3(1, 0, 0);
    frame.J = V3(0, 1, 0);
    frame.K = V3(0, 0, 1);
    frame.origin = V3(50, 50, 0);
    snap.m_polys.insts.Move(new ShpInst(frame, V3(2, 3, 1), nullptr, nullptr, LIB_FURNITURE, "", ""), 4);
    o.snapInstance = 1;
    Front(V3(52.03, 53.02, 0));
    ASSERT_TRUE(Run());
    EXPECT_EQ(Comment(), "inst");
    EXPECT_EQ(ev.outPnt, V3(52, 53, 0));
    EXPECT_FALSE(Cur().pick);
}

TEST_F(CSnapFixture, VolumeEdgesInAnAxisViewFacesInPerspective)
{
    Polys box(elem, true, false, false);
    for (const V3& v : {V3(60, 0, 0), V3(61, 0, 0), V3(61, 1, 0), V3(60, 1, 0)}) box.pnts.AddPoint(v, 4);
    const int chain[4] = {0, 1, 2, 3};
    box.AddPol(chain, 4, 4);
    snap.m_volumes = new CVolumes(elem, false, false);
    ASSERT_TRUE(snap.m_volumes->AddObject(box, false, 4, nullptr));
    Front(V3(60.5, 0.03, 0));
    ASSERT_TRUE(snap.IsVolObjNear(ev));
    const GeomPick<double>& p = *Cur().pick;
    EXPECT_EQ(p.ItemI(), 0);
    EXPECT_EQ(p.EdgI(), 0);
    EXPECT_EQ(p.EdgT(), 0.5);
    EXPECT_EQ(Cur().pos, V3(60.5, 0, 0));
    snap.res.Reset();
    Persp(V3(60.5, 0.5, 0));
    ASSERT_TRUE(snap.IsVolObjNear(ev));
    EXPECT_EQ(Cur().pos, V3(60.5, 0.5, 0));
    EXPECT_FALSE(Cur().pick->IsEdgT());
    // Away from it: nothing.
    snap.res.Reset();
    Front(V3(70, 0, 0));
    EXPECT_FALSE(snap.IsVolObjNear(ev));
}

TEST_F(CSnapFixture, CentreOfAnArcInTheUcsPlane)
{
    o.snapCenter = 1;
    Front(V3(10 + std::sqrt(2.0) + 0.01, std::sqrt(2.0) + 0.01, 0));
    ASSERT_TRUE(Run(&ucs));
    EXPECT_EQ(Comment(), "cent");
    EXPECT_NEAR(ev.outPnt.x, 10, 1e-9);
    EXPECT_NEAR(ev.outPnt.y, 0, 1e-9);
    EXPECT_TRUE(snap.res.IsCurSegSnap());
    EXPECT_EQ(Cur().pick->ItemI(), 1);
    // The UCS one above the arc: the arc takes no part.
    ucs.m_csys.origin = V3(0, 0, 1);
    EXPECT_FALSE(Run(&ucs));
    EXPECT_EQ(Comment(), "");
}

TEST_F(CSnapFixture, AxisProjectionAndTangentModes)
{
    // AXIS: the UCS's X axis by the cursor, away from the geometry.
    o.snapAxis = 1;
    Front(V3(30, 0.03, 0));
    ASSERT_TRUE(Run(&ucs));
    EXPECT_EQ(Comment(), "axis");
    EXPECT_EQ(ev.outPnt, V3(30, 0, 0));
    // Without a UCS there is no workplane, and no axis.
    EXPECT_FALSE(Run());
    o.snapAxis = 0;

    // PROJ: an end stored as a projection point gives rays through it along the UCS axes; a later
    // cursor above the end, far from everything, lands on the ray along Y.
    o.snapEnd = 1;
    o.snapProjection = 1;
    o.snapProjectionMode = 1;
    Front(V3(3.98, 0.01, 0));
    ASSERT_TRUE(Run(&ucs));
    ASSERT_EQ(snap.res.projPnts.Count(), 1);
    Front(V3(4.02, 7, 0));
    ASSERT_TRUE(Run(&ucs));
    EXPECT_EQ(Comment(), "proj");
    EXPECT_NEAR(ev.outPnt.x, 4, 1e-12);
    EXPECT_NEAR(ev.outPnt.y, 7, 1e-12);
    ASSERT_EQ(Cur().refs.m_count, 1);
    o.snapProjection = 0;
    o.snapEnd = 0;

    // TAN: from a pivot at (14, 0) to the arc about (10, 0) of radius 2, seen in Front: the
    // tangent point lies on the arc at 60 degrees, its radius at right angles to the pivot.
    snap.res.Reset();
    const double a = std::acos(2.0 / 4.0);
    const V3 t(10 + 2 * std::cos(a), 2 * std::sin(a), 0);
    Front(V3(t.x + 0.02, t.y + 0.01, 0));
    snap.AllocBH(ev, true, true, true);
    snap.res.pivot.SetObj(new V3(14, 0, 0));
    ASSERT_TRUE(snap.SnapToTAN(ev));
    // The tangent search converges to the curves' iteration precision.
    EXPECT_NEAR(Cur().pos.x, t.x, 1e-5);
    EXPECT_NEAR(Cur().pos.y, t.y, 1e-5);
    EXPECT_EQ(Cur().pick->ItemI(), 1);
}

TEST_F(CSnapFixture, ConstraintRayWithTheRecordsAngleSnapping)
{
    // The active handle's constraint: a ray from a pivot handle at (40,0,0).
    snaptest::HeldHnd active(new Hnd());
    snaptest::HeldHnd pivot(new Hnd());
    pivot->m_pos = V3(40, 0, 0);
    RayUcsConstr ray(pivot);
    snaptest::ConstrLent lent(*active.hnd, ray);
    o.snapAngle = 0.7853981633974483;
    Front(V3(41, 0.9, 0));
    // snapAngleOn: the direction snaps to 45 degrees and the point onto that ray.
    o.snapAngleOn = 1;
    ASSERT_TRUE(snap.SnapPoint(ev, active, &ucs));
    ASSERT_TRUE(snap.res.pivot);
    EXPECT_EQ(*snap.res.pivot, V3(40, 0, 0));
    EXPECT_NEAR(ev.outPnt.x, 40.95, 1e-12);
    EXPECT_NEAR(ev.outPnt.y, 0.95, 1e-12);
    // Off (and no Ctrl): no constraint this time, only the UCS projection.
    o.snapAngleOn = 0;
    EXPECT_FALSE(snap.SnapPoint(ev, active, &ucs));
    EXPECT_EQ(ev.outPnt, V3(41, 0.9, 0));
}

TEST_F(CSnapFixture, NoModeOnlyProjectsOntoTheUcs)
{
    // A UCS tilted about X; the Front ray meets it along -Z.
    ucs.m_csys.J = V3(0, std::sqrt(0.5), std::sqrt(0.5));
    ucs.m_csys.K = V3(0, -std::sqrt(0.5), std::sqrt(0.5));
    Front(V3(2, 0.0123, 0));  // right over the line
    o.snapGridMode = 1;
    EXPECT_FALSE(Run(&ucs));
    EXPECT_NEAR(ev.outPnt.x, 2, 1e-12);
    EXPECT_NEAR(ev.outPnt.y, 0.0123, 1e-12);
    EXPECT_NEAR(ev.outPnt.z, 0.0123, 1e-12);
    o.snapGridMode = 2;
    EXPECT_TRUE(Run(&ucs));
    // In UCS coordinates (2, 0.0174) rounds to (2, 0) with the step 0.05.
    EXPECT_NEAR(ev.outPnt.x, 2, 1e-12);
    EXPECT_NEAR(ev.outPnt.y, 0, 1e-12);
    EXPECT_NEAR(ev.outPnt.z, 0, 1e-12);
}

TEST_F(CSnapFixture, SnapLengthToTheUcsGrid)
{
    struct Case {
        double len, out;
    };
    snap.res.workplane = true;
    o.snapGridMode = 2;
    for (const Case& c : {Case{0.025, 0.05}, Case{-0.025, -0.05}, Case{0.07, 0.05}, Case{0.0, 0.0}}) {
        double out = 7;
        EXPECT_TRUE(snap.SnapLength(out, c.len)) << c.len;
        EXPECT_NEAR(out, c.out, 1e-15) << c.len;
    }
    o.snapGridMode = 1;
    double out = 7;
    EXPECT_FALSE(snap.SnapLength(out, 0.07));
    EXPECT_EQ(out, 0.07);
    // Without a workplane nothing is rounded either.
    o.snapGridMode = 2;
    snap.res.workplane = false;
    EXPECT_FALSE(snap.SnapLength(out, 0.07));
    EXPECT_EQ(out, 0.07);
}

// ---- the engine in its scene ----

struct EngineScene : Scene {
    GObj* engine = nullptr;
    GObj* SnapEngine() const override { return engine; }
};

TEST_F(CSnapFixture, EventOfTheSceneWhoseSlotHoldsIt)
{
    EngineScene scene;
    scene.SetHostIO(&ev, nullptr);
    snap.SetScene(&scene);
    EXPECT_EQ(snap.EventC(), nullptr);
    scene.engine = &snap;
    EXPECT_EQ(snap.EventC(), &ev);
    EXPECT_EQ(snap.EventM(), &ev);
    // The slot's interface: no frame of its own, the result reachable.
    CSys<double> cs;
    cs.origin = V3(1, 2, 3);
    EXPECT_FALSE(snap.CalcObjCSys(cs));
    EXPECT_EQ(cs.origin, V3(1, 2, 3));
    EXPECT_EQ(&static_cast<::Snap&>(snap).SnapResultM(), &snap.res);
}

TEST_F(CSnapFixture, FreeSnapObjEmptiesGeometryAndProjectionPoints)
{
    o.snapEnd = 1;
    o.snapProjection = 1;
    Front(V3(3.97, 0.02, 0));
    ASSERT_TRUE(Run(&ucs));
    EXPECT_EQ(snap.res.projPnts.Count(), 1);
    snap.FreeSnapObj();
    EXPECT_EQ(snap.res.projPnts.Count(), 0);
    EXPECT_EQ(snap.res.pnts.Count(), 0);
    EXPECT_TRUE(snap.IsEmpty());
    // An empty engine finds nothing.
    EXPECT_FALSE(Run(&ucs));
}

}  // namespace
