#include "core/curves/NurbsCurve.h"
#include "core/curves/NurbsSurface.h"
#include "core/curves/SurfPick.h"
#include "core/curves/tests/FakeElements.h"
#include "core/mesh/CVolumes.h"
#include "core/mesh/Pol.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/mesh/tests/MeshTestUtil.h"
#include "core/options/Options.h"
#include "core/scene/CSnap.h"
#include "core/scene/EventPick.h"
#include "core/scene/Scene.h"
#include "core/scene/Ucs.h"
#include "core/scene/tests/GObjEditHost.h"
#include "core/scene/tests/SnapTestUtil.h"
#include "testing/host/TestSysIO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

namespace {

using snaptest::TestEvent;
using snaptest::V3;
using snaptest::ViewBox;
using Pick = GeomPick<double>;

constexpr double kPix = 0.01;
constexpr double kNoT = Pick::kNoT;

// (surface pick?, item, loop or -1, edge, edge point, has a parameter?) of every pick, in order.
using Row = std::tuple<bool, int, int, int, int, bool>;
std::vector<Row> Rows(const Container<Pick>& picks)
{
    std::vector<Row> out;
    for (int k = 0; k < picks.Count(); ++k) {
        const Pick& p = *picks[k];
        out.emplace_back(p.IsSurfPick(), p.ItemI(), p.IsSurfPick() ? p.Ih() : -1, p.EdgI(), p.EdgPntI(),
                         p.EdgT() != kNoT);
    }
    return out;
}
Row SurfRow(int s, int e = -1) { return Row(true, s, e < 0 ? -1 : 0, e, -1, false); }
Row CurRow(int c, int seg, int pnt) { return Row(false, c, -1, seg, pnt, false); }

// An engine over the default snap options (radius 10 pixels of 0.01: 0.1) and an event in the
// Front view (the XY plane) or in perspective (eye on +Z, rays along -Z from the plane z = 2),
// its current point at the cursor, as before snapping.
struct SnapPick : ::testing::Test {
    OPTIONS rec;
    FakeElements elem;
    CSnap snap{elem, rec.snapOptions};
    RecViewport vpt;
    TestEvent ev;

    void Front(double x, double y)
    {
        vpt.SetOrtho(2, kPix, ViewBox());
        ev.viewport = vpt.m_self;
        ev.ray = BRay<double>(V3(x, y, 0), V3(0, 0, -1));
        ev.outPnt = ev.ray.origin;
    }
    void Persp(double x, double y)
    {
        vpt.SetPersp(V3(x, y, 10), kPix, ViewBox());
        ev.viewport = vpt.m_self;
        ev.ray = BRay<double>(V3(x, y, 2), V3(0, 0, -1));
        ev.outPnt = ev.ray.origin;
    }
    int Pnt(const V3& p) { return snap.m_polys.pnts.AddPoint(p, 16); }
    void AddPol(std::initializer_list<V3> corners)
    {
        DynamicArray<int> c;
        for (const V3& p : corners) c.Add(Pnt(p), 4);
        snap.m_polys.AddPol(c.m_array, c.m_count, 4);
    }
    void AddSurf(DynamicArray<int> chain)
    {
        FSurf* s = new FSurf(snap.m_polys.pnts);
        s->AllocPolygon(chain);
        snap.m_polys.surfs.Move(s, 4);
    }
    // A row of n flat clamped NURBS patches of degree 2 over 3 x 3 control points at z = -1,
    // patch k over x in [k, k + 1] along U and y in [0, 1] along V; neighbours share the control
    // points of their common edge, so the topology joins them.
    void NurbsRow(int n)
    {
        std::vector<std::vector<int>> g(2 * n + 1, std::vector<int>(3));
        for (int i = 0; i <= 2 * n; ++i)
            for (int j = 0; j < 3; ++j) g[i][j] = Pnt(V3(0.5 * i, 0.5 * j, -1));
        for (int k = 0; k < n; ++k) {
            NSurf* b = new NSurf(snap.m_polys.pnts);
            NurbsSurface<double>& s = *b->surface;
            ASSERT_TRUE(s.Pw.Alloc(3, 3));
            ASSERT_TRUE(s.pntIdx.Alloc(3, 3));
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    const int id = g[2 * k + i][j];
                    const V3& P = snap.m_polys.pnts.pos[id];
                    s.Pw.rows[i][j] = Vec4<double>(P.x, P.y, P.z, 1);
                    s.pntIdx.rows[i][j] = id;
                }
            s.knotU.AllocDefKnot(2, KNOT_CLAMPED, 3);
            s.knotV.AllocDefKnot(2, KNOT_CLAMPED, 3);
            s.AllocEdgSeg();
            s.RefreshBox();
            snap.m_polys.surfs.Move(b, 4);
        }
        Topo();
    }
    void Topo()
    {
        snap.m_polys.surfTopo.Reset();
        snap.m_polys.surfTopo.AllocPntSurfI();
        snap.m_polys.surfTopo.AllocEdges();
    }
    // Four patches in two rows along a middle line M0 (0,0), M1 (1,0), M2 = M1 + (cos a, sin a),
    // the rows' outer lines one below and one above: 0 [L0 L1 M1 M0], 1 [L1 L2 M2 M1],
    // 2 [M0 M1 U1 U0], 3 [M1 M2 U2 U1]; edge k of a patch runs from its corner k to k + 1.
    void Block(double a)
    {
        const V3 m[3] = {V3(0, 0, 0), V3(1, 0, 0), V3(1 + std::cos(a), std::sin(a), 0)};
        int L[3], M[3], U[3];
        for (int k = 0; k < 3; ++k) {
            L[k] = Pnt(m[k] + V3(0, -1, 0));
            M[k] = Pnt(m[k]);
            U[k] = Pnt(m[k] + V3(0, 1, 0));
        }
        using mesh_test::Ints;
        AddSurf(Ints({L[0], L[1], M[1], M[0]}));
        AddSurf(Ints({L[1], L[2], M[2], M[1]}));
        AddSurf(Ints({M[0], M[1], U[1], U[0]}));
        AddSurf(Ints({M[1], M[2], U[2], U[1]}));
        Topo();
    }
};

}  // namespace

TEST_F(SnapPick, PolygonMaskTakesEdgesInAnAxisViewAndFacesInPerspective)
{
    AddPol({V3(0, 0, -1), V3(1, 0, -1), V3(1, 1, -1), V3(0, 1, -1)});
    struct Case {
        bool persp;
        f_PickMask mask;
        double x, y;
        int count;
        bool edge;
    };
    const Case cases[] = {
        {false, PICK_POL, 0.5, 0.02, 1, true},  // the edge near the mouse
        {false, PICK_POL, 0.5, 0.5, 0, false},  // inside: an axis view offers no face
        {true, PICK_POL, 0.5, 0.5, 1, false},   // the face
        {true, PICK_POL, 0.5, 0.02, 1, false},  // the face, even near an edge
        {true, PICK_EDG, 0.5, 0.02, 1, true},   // edges asked for
        {true, PICK_PNT, 0.5, 0.02, 0, false},  // taken, offers nothing alone
        {false, PICK_GEOM_SEG, 0.5, 0.02, 0, false},
    };
    for (const Case& c : cases) {
        c.persp ? Persp(c.x, c.y) : Front(c.x, c.y);
        Container<Pick> picks;
        EXPECT_EQ(snap.PickGeom(picks, c.mask, ev), c.count > 0) << c.persp << " " << c.mask << " " << c.y;
        ASSERT_EQ(picks.Count(), c.count) << c.persp << " " << c.mask << " " << c.y;
        if (c.count == 0) continue;
        EXPECT_TRUE(picks[0]->IsPolPick());
        EXPECT_EQ(picks[0]->ItemI(), 0);
        EXPECT_EQ(picks[0]->IsPolEdg(), c.edge) << c.persp << " " << c.mask;
        if (c.edge) {
            EXPECT_EQ(picks[0]->EdgI(), 0);
            EXPECT_DOUBLE_EQ(picks[0]->EdgT(), 0.5);
        }
        EXPECT_STREQ(snap.res.comment, "");
    }
}

TEST_F(SnapPick, APointBehindASurfaceIsNotPickedButTheAnswerIsTrue)
{
    // A surface on z = 0 over [-1, 1]², a line below it at z = -1 running on to x = 3.
    using mesh_test::Ints;
    AddSurf(Ints({Pnt(V3(-1, -1, 0)), Pnt(V3(1, -1, 0)), Pnt(V3(1, 1, 0)), Pnt(V3(-1, 1, 0))}));
    Topo();
    gobj_test::AddOpen(snap.m_curs, {V3(-3, 0, -1), V3(3, 0, -1)});
    struct Case {
        double x;
        f_PickMask mask;
        std::vector<bool> surfPicks;
    };
    const Case cases[] = {
        {0.0, PICK_GEOM_SEG, {}},                       // hidden: nothing, yet true
        {0.0, PICK_GEOM_SEG | PICK_GEOM_SURF, {true}},  // the surface alone
        {2.0, PICK_GEOM_SEG, {false}},                  // beside the surface: the curve
        {2.0, PICK_GEOM_SEG | PICK_GEOM_SURF, {false}},
    };
    for (const Case& c : cases) {
        Persp(c.x, 0);
        Container<Pick> picks;
        EXPECT_TRUE(snap.PickGeom(picks, c.mask, ev)) << c.x << " " << c.mask;
        std::vector<bool> got;
        for (int k = 0; k < picks.Count(); ++k) got.push_back(picks[k]->IsSurfPick());
        EXPECT_EQ(got, c.surfPicks) << c.x << " " << c.mask;
    }
    // Behind the surface the curve's point is held, marked hidden.
    Persp(0, 0);
    Container<Pick> picks;
    snap.PickGeom(picks, PICK_GEOM_SEG, ev);
    ASSERT_EQ(snap.res.pnts.Count(), 1);
    EXPECT_EQ(snap.res.pnts[0]->flags & SnapPnt::kHidden, SnapPnt::kHidden);
}

TEST_F(SnapPick, BoundaryChainsGoRoundAnyCornerInnerOnesStopAtAQuarterRightAngle)
{
    struct Case {
        double bend;
        double x, y;
        std::vector<Row> want;
    };
    const Case cases[] = {
        // The open edge L0 L1: the whole boundary, round every corner, back to where it began.
        {0.0,
         0.5,
         -1.0,
         {SurfRow(0, 0), SurfRow(1, 0), SurfRow(1, 1), SurfRow(3, 1), SurfRow(3, 2), SurfRow(2, 2), SurfRow(2, 3),
          SurfRow(0, 3)}},
        // The inner edge M0 M1: on along M1 M2 while it turns by less than pi/4, never onto the
        // boundary or across the rows.
        {0.78, 0.5, 0.0, {SurfRow(0, 2), SurfRow(1, 2)}},
        {0.79, 0.5, 0.0, {SurfRow(0, 2)}},
    };
    for (const Case& c : cases) {
        snap.m_polys.Reset();
        Block(c.bend);
        Front(c.x, c.y);
        Container<Pick> picks;
        EXPECT_TRUE(snap.PickGeomAll(picks, PICK_GEOM_SURF_EDG | PICK_GEOM_SEG, ev)) << c.bend;
        EXPECT_EQ(Rows(picks), c.want) << c.bend;
    }
}

TEST_F(SnapPick, APatchEdgeTakesTheRowAcrossItsOppositeEdges)
{
    Block(0.0);
    struct Case {
        double x, y;
        std::vector<Row> want;
    };
    const Case cases[] = {
        {0.0, -0.5, {SurfRow(0), SurfRow(1)}},  // edge 3 of patch 0: across edge 1 into patch 1, then the boundary
        {0.5, -1.0, {SurfRow(0), SurfRow(2)}},  // edge 0 of patch 0: across edge 2 into patch 2
        {5.0, 5.0, {SurfRow(0), SurfRow(1), SurfRow(2), SurfRow(3)}},  // nothing under the mouse: every surface
    };
    for (const Case& c : cases) {
        Front(c.x, c.y);
        Container<Pick> picks;
        EXPECT_TRUE(snap.PickGeomAll(picks, PICK_GEOM_SURF, ev)) << c.x << " " << c.y;
        EXPECT_EQ(Rows(picks), c.want) << c.x << " " << c.y;
    }
}

TEST_F(SnapPick, CurveEndsTakeBothEndsOfEverySegmentOfThePickedCurveOnly)
{
    gobj_test::AddOpen(snap.m_curs, {V3(0, 3, 0), V3(1, 3, 0), V3(2, 3, 0), V3(3, 3, 0)});
    gobj_test::AddOpen(snap.m_curs, {V3(0, 5, 0), V3(1, 5, 0)});
    Block(0.0);
    Front(1.5, 3.02);
    Container<Pick> picks;
    EXPECT_TRUE(snap.PickGeomAll(picks, PICK_GEOM_SURF_EDG | PICK_GEOM_SEG_END | PICK_GEOM_SEG, ev));
    EXPECT_EQ(Rows(picks), (std::vector<Row>{CurRow(0, 0, 0), CurRow(0, 0, 1), CurRow(0, 1, 0), CurRow(0, 1, 1),
                                             CurRow(0, 2, 0), CurRow(0, 2, 1)}));
    // Segments without their ends; nothing under the mouse: every curve.
    Front(1.5, 7.0);
    Container<Pick> all;
    EXPECT_TRUE(snap.PickGeomAll(all, PICK_GEOM_SEG, ev));
    EXPECT_EQ(Rows(all), (std::vector<Row>{CurRow(0, 0, -1), CurRow(0, 1, -1), CurRow(0, 2, -1), CurRow(1, 0, -1)}));
    // Whole curves.
    Container<Pick> whole;
    EXPECT_TRUE(snap.PickGeomAll(whole, PICK_GEOM_CUR, ev));
    EXPECT_EQ(Rows(whole), (std::vector<Row>{CurRow(0, -1, -1), CurRow(1, -1, -1)}));
}

namespace {

// A perspective event whose ray runs from the eye through p, starting on the plane z = 2.
void RayThrough(SnapPick& f, const V3& eye, const V3& p)
{
    f.vpt.SetPersp(eye, kPix, ViewBox());
    f.ev.viewport = f.vpt.m_self;
    V3 d = p - eye;
    d.Normalize();
    f.ev.ray = BRay<double>(eye + d * ((2.0 - eye.z) / d.z), d);
    f.ev.outPnt = f.ev.ray.origin;
}

void ExpectFrame(const CSys<double>& cs, const V3& i, const V3& j, const V3& k, const V3& o, const char* what)
{
    SCOPED_TRACE(what);
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(cs.I[a], i[a], 1e-12) << "X " << a;
        EXPECT_NEAR(cs.J[a], j[a], 1e-12) << "Y " << a;
        EXPECT_NEAR(cs.K[a], k[a], 1e-12) << "Z " << a;
        EXPECT_NEAR(cs.origin[a], o[a], 1e-12) << "origin " << a;
    }
}

// A scene whose snapping engine is the test's.
struct EngineScene : Scene {
    GObj* engine = nullptr;
    GObj* SnapEngine() const override { return engine; }
};

}  // namespace

TEST_F(SnapPick, AUcsOnAFaceAlongTheViewsUpAxisTakesTheTurnedDirection)
{
    // A face on y = 0 (normal -Y, the up axis of the view) and one on z = -1 (normal +Z), both
    // seen from an eye above and in front.
    AddPol({V3(-1, 0, -1), V3(1, 0, -1), V3(1, 0, 1), V3(-1, 0, 1)});
    AddPol({V3(5, -1, -1), V3(7, -1, -1), V3(7, 1, -1), V3(5, 1, -1)});
    struct Case {
        V3 at;
        V3 i, j, k, o;
        const char* what;
    };
    const Case cases[] = {
        // Up (0, 1, 0) lies along the normal: turned to (0, 0, 1), X = Z x (0, 0, 1).
        {V3(0.2, 0, -0.5), V3(-1, 0, 0), V3(0, 0, 1), V3(0, -1, 0), V3(-1, 0, -1), "normal along up"},
        // Face-on: up as it is, X = Z x (0, 1, 0); the origin the corner lowest along X + Y.
        {V3(6, 0.5, -1), V3(-1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(5, -1, -1), "face-on"},
    };
    for (const Case& c : cases) {
        RayThrough(*this, V3(c.at.x, 5, 10), c.at);
        Ucs u;
        ASSERT_TRUE(snap.PickUcs(u, ev)) << c.what;
        ExpectFrame(u.m_csys, c.i, c.j, c.k, c.o, c.what);
        EXPECT_EQ(u.m_axis, 6);
        ASSERT_TRUE(u.IsPickPol()) << c.what;
        EXPECT_EQ(u.m_pick->SnapObjP(), &snap);
        EXPECT_STREQ(snap.res.comment, "");
    }
    // Nothing under the mouse: the pick is gone and the view type taken, the system kept.
    Ucs u;
    u.m_csys.origin = V3(1, 2, 3);
    RayThrough(*this, V3(0, 5, 10), V3(0.2, 0, -0.5));
    ASSERT_TRUE(snap.PickUcs(u, ev));
    Front(20, 20);
    EXPECT_FALSE(snap.PickUcs(u, ev));
    EXPECT_EQ(u.m_pick.Obj(), nullptr);
    EXPECT_EQ(u.m_axis, 2);
    ExpectFrame(u.m_csys, V3(-1, 0, 0), V3(0, 0, 1), V3(0, -1, 0), V3(-1, 0, -1), "kept");
}

TEST_F(SnapPick, LightWaveAutoUcsLaysOnTheFaceThroughTheScenesEngine)
{
    ASSERT_EQ(TheTestSysIO().hostBuild, SysIO::HostBuild_LightWave);
    AddPol({V3(5, -1, -1), V3(7, -1, -1), V3(7, 1, -1), V3(5, 1, -1)});
    EngineScene scene;
    RayThrough(*this, V3(6, 5, 10), V3(6, 0.5, -1));
    Ucs u;
    u.Alloc(ev, scene, 0);
    // No engine: the ground.
    ExpectFrame(u.m_csys, V3(1, 0, 0), V3(0, 0, 1), V3(0, 1, 0), V3(0, 0, 0), "no engine");
    EXPECT_EQ(u.m_pick.Obj(), nullptr);

    scene.engine = &snap;
    u.Alloc(ev, scene, 0);
    EXPECT_TRUE(u.m_defined);
    EXPECT_TRUE(u.IsPickPol());
    ExpectFrame(u.m_csys, V3(-1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(5, -1, -1), "on the face");

    // The engine finds nothing: the ground again, standing on nothing.
    RayThrough(*this, V3(20, 5, 10), V3(20, 0, -1));
    u.Alloc(ev, scene, 0);
    ExpectFrame(u.m_csys, V3(1, 0, 0), V3(0, 0, 1), V3(0, 1, 0), V3(0, 0, 0), "nothing");
    EXPECT_EQ(u.m_pick.Obj(), nullptr);
}

TEST_F(SnapPick, TheScenePickOfTheCurrentPoint)
{
    AddPol({V3(0, 0, -1), V3(1, 0, -1), V3(1, 1, -1), V3(0, 1, -1)});
    gobj_test::AddOpen(snap.m_curs, {V3(3, 0, -1), V3(3, 1, -1)});
    Persp(0.5, 0.5);
    Container<Pick> picks;
    ASSERT_TRUE(snap.PickGeom(picks, PICK_POL, ev));
    EventPick* e = snap.CloneBestEPick();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->mask, 0u);
    EXPECT_TRUE(e->pnt == V3(0.5, 0.5, -1));
    EXPECT_TRUE(e->norm == V3(0, 0, 1));
    EXPECT_EQ(e->pixDist, 0.0);
    EXPECT_EQ(e->angle, 0.0);
    EXPECT_EQ(e->depth, 0.0);
    ASSERT_TRUE(e->wrapPick && e->wrapPick->m_pick);
    EXPECT_TRUE(e->wrapPick->m_pick->IsPol());
    EXPECT_EQ(e->wrapPick->m_pick->ItemI(), 0);
    delete e;
    // A curve pick has no normal.
    Persp(3, 0.5);
    ASSERT_TRUE(snap.PickCurve(ev));
    e = snap.CloneBestEPick();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->norm == V3(0, 0, 0));
    EXPECT_TRUE(e->wrapPick->m_pick->IsCurSegT());
    delete e;
    // No current point, or one without a pick: none.
    snap.res.Reset();
    EXPECT_EQ(snap.CloneBestEPick(), nullptr);
    snap.res.AddSnapPoint(ev, V3(3, 0.5, -1), SNAP_ADD, nullptr);
    ASSERT_NE(snap.res.Current(), nullptr);
    EXPECT_EQ(snap.CloneBestEPick(), nullptr);
}

TEST_F(SnapPick, TheDirectionUnderTheSnapPoint)
{
    AddPol({V3(0, 0, -1), V3(1, 0, -1), V3(1, 1, -1), V3(0, 1, -1)});
    gobj_test::AddOpen(snap.m_curs, {V3(0, 3, 0), V3(2, 5, 0)});
    Container<Pick> picks;
    V3 dir(9, 9, 9);
    // A polygon edge: from its start corner back from the next one.
    Front(0.5, 1.02);
    ASSERT_TRUE(snap.PickGeom(picks, PICK_EDG, ev));
    ASSERT_TRUE(snap.res.IsPolEdgSnap());
    ASSERT_TRUE(snap.GetGeomSnapNorm(dir));
    EXPECT_TRUE(dir == V3(1, 0, 0));
    // A curve segment: its tangent.
    Front(1, 4);
    ASSERT_TRUE(snap.PickCurve(ev));
    ASSERT_TRUE(snap.GetGeomSnapNorm(dir));
    dir.Normalize();
    EXPECT_NEAR(dir.x, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(dir.y, std::sqrt(0.5), 1e-12);
    EXPECT_EQ(dir.z, 0.0);
    // A corner of the face (edge 1's start point) and a curve's point: point snaps, dir untouched.
    snap.res.Reset();
    Front(1, 0);
    const int at = snap.res.AddSnapPoint(ev, V3(1, 0, -1), SNAP_ADD, nullptr);
    ASSERT_GE(at, 0);
    snap.res.cur = at;
    ASSERT_TRUE(snap.res.SetGeomSnapPol(at, 0, 1, std::numeric_limits<double>::max()));
    ASSERT_TRUE(snap.res.IsPolEdgSnap());
    dir = V3(9, 9, 9);
    EXPECT_FALSE(snap.GetGeomSnapNorm(dir));
    EXPECT_TRUE(dir == V3(9, 9, 9));
    ASSERT_TRUE(snap.res.SetGeomSnapCur(at, 0, 0, 1));
    EXPECT_FALSE(snap.GetGeomSnapNorm(dir));
    EXPECT_TRUE(dir == V3(9, 9, 9));
    // A face: nothing, dir untouched.
    Persp(0.5, 0.5);
    ASSERT_TRUE(snap.PickPolygon(ev));
    dir = V3(9, 9, 9);
    EXPECT_FALSE(snap.GetGeomSnapNorm(dir));
    EXPECT_TRUE(dir == V3(9, 9, 9));
}

TEST_F(SnapPick, EachNearestPickAnswersForItsOwnKind)
{
    // A face at z = -1 over [0, 1]², a surface at z = -2 over [3, 4]², a curve along y = 3.
    AddPol({V3(0, 0, -1), V3(1, 0, -1), V3(1, 1, -1), V3(0, 1, -1)});
    using mesh_test::Ints;
    AddSurf(Ints({Pnt(V3(3, 0, -2)), Pnt(V3(4, 0, -2)), Pnt(V3(4, 1, -2)), Pnt(V3(3, 1, -2))}));
    Topo();
    gobj_test::AddOpen(snap.m_curs, {V3(0, 3, -1), V3(4, 3, -1)});
    struct Case {
        bool persp;
        double x, y;
        bool cur, surf, pol;
    };
    const Case cases[] = {
        {true, 0.5, 0.5, false, false, true},   {true, 3.5, 0.5, false, true, false},
        {true, 2.0, 3.0, true, false, false},   {false, 2.0, 3.0, true, false, false},
        {false, 0.5, 0.5, false, false, false},  // no faces in an axis view
        {false, 3.5, 0.0, false, false, false},  // nor surface interiors, nor their edges
    };
    for (const Case& c : cases) {
        c.persp ? Persp(c.x, c.y) : Front(c.x, c.y);
        EXPECT_EQ(snap.PickCurve(ev), c.cur) << c.x << " " << c.y << " " << c.persp;
        EXPECT_EQ(snap.PickSurf(ev), c.surf) << c.x << " " << c.y << " " << c.persp;
        EXPECT_EQ(snap.PickPolygon(ev), c.pol) << c.x << " " << c.y << " " << c.persp;
        EXPECT_FALSE(snap.PickObject(ev));
    }
}

TEST_F(SnapPick, TheUcsDirectionTakesXOnATieWithYAndZOnlyWhenStrictlyLarger)
{
    AddPol({V3(5, -1, -1), V3(7, -1, -1), V3(7, 1, -1), V3(5, 1, -1)});
    const double h = std::sqrt(0.5);
    struct Case {
        V3 up;
        V3 i, j;
    };
    const Case cases[] = {
        {V3(h, h, 0), V3(0, 1, 0), V3(1, 0, 0)},         // X over Y on a tie
        {V3(h, 0, h), V3(0, 1, 0), V3(1, 0, 0)},         // X over Z on a tie
        {V3(-h, h, 0), V3(0, -1, 0), V3(-1, 0, 0)},      // the sign of the axis taken
        {V3(0.6, 0, -0.8), V3(0, -1, 0), V3(-1, 0, 0)},  // Z: against the normal, so turned
    };
    for (const Case& c : cases) {
        RayThrough(*this, V3(6, 5, 10), V3(6, 0.5, -1));
        vpt.m_view.J = c.up;
        Ucs u;
        ASSERT_TRUE(snap.PickUcs(u, ev));
        ExpectFrame(u.m_csys, c.i, c.j, V3(0, 0, 1), V3(5, -1, -1), "up");
    }
}

TEST_F(SnapPick, EachMaskBitPicksItsKind)
{
    gobj_test::AddOpen(snap.m_curs, {V3(0, 3, 0), V3(1, 3, 0), V3(2, 3, 0)});
    Block(0.0);
    struct Case {
        f_PickMask mask;
        double x, y;
        std::vector<Row> want;
    };
    const Case cases[] = {
        // The shared control point, once, on the first segment reaching it.
        {PICK_GEOM_CUR_CP, 1.0, 3.02, {Row(false, 0, -1, 0, 1, false)}},
        {PICK_GEOM_SEG, 1.5, 3.02, {Row(false, 0, -1, 1, -1, true)}},
        {PICK_GEOM_CUR, 1.5, 3.02, {Row(false, 0, -1, 1, -1, true)}},
        // A corner on two edges of patch 0 (its edge points 0 and 1).
        {PICK_GEOM_SURF_CP, 0.0, -0.98, {Row(true, 0, 0, 0, 0, false), Row(true, 0, 0, 3, 1, false)}},
        {PICK_GEOM_SURF_EDG, 0.5, -0.98, {Row(true, 0, 0, 0, -1, true)}},
        // Interiors in an axis view: their edges.
        {PICK_GEOM_SURF, 0.5, -0.98, {Row(true, 0, 0, 0, -1, true)}},
        {PICK_GEOM_SURF_ISO, 0.5, -0.98, {}},
        {PICK_POL | PICK_EDG, 0.5, -0.98, {}},
    };
    for (const Case& c : cases) {
        Front(c.x, c.y);
        Container<Pick> picks;
        EXPECT_EQ(snap.PickGeom(picks, c.mask, ev), !c.want.empty()) << c.mask;
        EXPECT_EQ(Rows(picks), c.want) << c.mask;
    }
}

TEST_F(SnapPick, WithNothingUnderTheMouseEveryEdgeOnceAPickedFaceTakesItsEdgesAndWhatIsConnected)
{
    Block(0.0);
    using mesh_test::Ints;
    AddSurf(Ints({Pnt(V3(5, 0, 0)), Pnt(V3(6, 0, 0)), Pnt(V3(6, 1, 0)), Pnt(V3(5, 1, 0))}));
    Topo();
    // Every boundary and inner edge of the surfaces once, under the first surface holding it.
    Front(9, 9);
    Container<Pick> edges;
    EXPECT_TRUE(snap.PickGeomAll(edges, PICK_GEOM_SURF_EDG, ev));
    EXPECT_EQ(Rows(edges), (std::vector<Row>{SurfRow(0, 0), SurfRow(0, 1), SurfRow(0, 2), SurfRow(0, 3), SurfRow(1, 0),
                                             SurfRow(1, 1), SurfRow(1, 2), SurfRow(2, 1), SurfRow(2, 2), SurfRow(2, 3),
                                             SurfRow(3, 1), SurfRow(3, 2), SurfRow(4, 0), SurfRow(4, 1), SurfRow(4, 2),
                                             SurfRow(4, 3)}));
    // Inside patch 0 in perspective: its four edges, then every surface connected to it.
    Persp(0.5, -0.5);
    Container<Pick> picks;
    EXPECT_TRUE(snap.PickGeomAll(picks, PICK_GEOM_SURF_EDG | PICK_GEOM_SURF, ev));
    EXPECT_EQ(Rows(picks), (std::vector<Row>{SurfRow(0, 0), SurfRow(0, 1), SurfRow(0, 2), SurfRow(0, 3), SurfRow(0),
                                             SurfRow(1), SurfRow(2), SurfRow(3)}));
}

TEST_F(SnapPick, APatchRowEndsWhereItBranchesAndWhereItComesRoundToItsStart)
{
    using mesh_test::Ints;
    // A fin on the edge L1 M1 that patches 0 and 1 share: the row from patch 0 branches there.
    Block(0.0);
    AddSurf(Ints({3, 4, Pnt(V3(1, 0, 1)), Pnt(V3(1, -1, 1))}));
    Topo();
    Front(0.0, -0.5);
    Container<Pick> branch;
    EXPECT_TRUE(snap.PickGeomAll(branch, PICK_GEOM_SURF, ev));
    EXPECT_EQ(Rows(branch), (std::vector<Row>{SurfRow(0)}));

    // The four sides of a unit tube along Z, side k from base corner k to k + 1: seen from the
    // top, the mouse on the edge at x = 0 meets sides 0, 2 and 3; the row goes round once.
    snap.m_polys.Reset();
    int b[4], t[4];
    const V3 corners[4] = {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)};
    for (int k = 0; k < 4; ++k) {
        b[k] = Pnt(corners[k]);
        t[k] = Pnt(corners[k] + V3(0, 0, 1));
    }
    for (int k = 0; k < 4; ++k) AddSurf(Ints({b[k], b[(k + 1) % 4], t[(k + 1) % 4], t[k]}));
    Topo();
    vpt.SetOrtho(1, kPix, ViewBox());
    ev.viewport = vpt.m_self;
    ev.ray = BRay<double>(V3(0.0, 5, 0.5), V3(0, -1, 0));
    ev.outPnt = ev.ray.origin;
    Container<Pick> ring;
    EXPECT_TRUE(snap.PickGeomAll(ring, PICK_GEOM_SURF, ev));
    EXPECT_EQ(Rows(ring), (std::vector<Row>{SurfRow(0), SurfRow(1), SurfRow(2), SurfRow(3)}));
}

namespace {

// (surface, iso line of U, iso line of V, u, v, control point row, column) of an iso pick.
using IsoRow = std::tuple<int, int, int, double, double, int, int>;
std::vector<IsoRow> IsoRows(const Container<Pick>& picks)
{
    std::vector<IsoRow> out;
    for (int k = 0; k < picks.Count(); ++k) {
        const auto* p = dynamic_cast<const IsoSurfPick<double>*>(picks[k]);
        if (!p) {
            out.emplace_back(-9, -9, -9, 0.0, 0.0, -9, -9);
            continue;
        }
        // Parameters to a millionth: the foot point searches converge to 1e-10.
        const auto r = [](double t) { return t < 0.0 ? t : std::round(t * 1e6) / 1e6; };
        out.emplace_back(p->ItemI(), p->isoU, p->isoV, r(p->u), r(p->v), p->cpU, p->cpV);
    }
    return out;
}
IsoRow OnU(int s, int line, double u, double v) { return IsoRow(s, line, -1, u, v, -1, -1); }
IsoRow OnV(int s, int line, double u, double v) { return IsoRow(s, -1, line, u, v, -1, -1); }
IsoRow OnCP(int s, int row, int col) { return IsoRow(s, -1, -1, -1.0, -1.0, row, col); }

}  // namespace

TEST_F(SnapPick, IsoLinesOfANurbsPatchInBothViewKindsFromEitherSide)
{
    // Patch 0's lines lie at the Greville abscissae 0, 0.5 and 1 of its one span: x = u, y = v.
    NurbsRow(1);
    struct Case {
        bool persp;
        V3 eye, at;
        std::vector<IsoRow> want;
        const char* what;
    };
    const Case cases[] = {
        {false, V3(), V3(0.52, 0.3, -1), {OnU(0, 1, 0.5, 0.3)}, "front, by u = 0.5"},
        {false, V3(), V3(0.3, 0.48, -1), {OnV(0, 1, 0.3, 0.5)}, "front, by v = 0.5"},
        {false, V3(), V3(0.3, 0.3, -1), {}, "front, between the lines"},
        {true, V3(0.52, 0.3, 10), V3(0.52, 0.3, -1), {OnU(0, 1, 0.5, 0.3)}, "from above"},
        // Seen at a slant, the line lies nearer the eye than the point the ray meets, or beyond it.
        {true, V3(0.3, 5, 10), V3(0.3, 0.48, -1), {OnV(0, 1, 0.3, 0.5)}, "slanted, line nearer"},
        {true, V3(0.3, -5, 10), V3(0.3, 0.48, -1), {OnV(0, 1, 0.3, 0.5)}, "slanted, line beyond"},
    };
    for (const Case& c : cases) {
        if (c.persp) RayThrough(*this, c.eye, c.at);
        else Front(c.at.x, c.at.y);
        Container<Pick> picks;
        EXPECT_EQ(snap.PickGeom(picks, PICK_GEOM_SURF_ISO, ev), !c.want.empty()) << c.what;
        EXPECT_EQ(IsoRows(picks), c.want) << c.what;
    }
}

TEST_F(SnapPick, ACurvedNurbsSurfaceHidesItsOwnPointsBehindIt)
{
    // Folded back under itself along U (degree 1): rows at (0, y, -1), (1, y, -1), (0, y, -2), y
    // from 0 to 1 along V; the U lines at u = 0, 1, 2 lie on those rows.
    NSurf* b = new NSurf(snap.m_polys.pnts);
    NurbsSurface<double>& s = *b->surface;
    ASSERT_TRUE(s.Pw.Alloc(3, 2));
    ASSERT_TRUE(s.pntIdx.Alloc(3, 2));
    const V3 rows[3] = {V3(0, 0, -1), V3(1, 0, -1), V3(0, 0, -2)};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            const V3 P = rows[i] + V3(0, j, 0);
            s.Pw.rows[i][j] = Vec4<double>(P.x, P.y, P.z, 1);
            s.pntIdx.rows[i][j] = Pnt(P);
        }
    s.knotU.AllocDefKnot(1, KNOT_CLAMPED, 3);
    s.knotV.AllocDefKnot(1, KNOT_CLAMPED, 2);
    s.AllocEdgSeg();
    s.RefreshBox();
    snap.m_polys.surfs.Move(b, 4);
    Topo();
    // From above by x = 0: the upper sheet's line and corner, not those of the sheet below it.
    struct Case {
        f_PickMask mask;
        V3 at;
        std::vector<IsoRow> want;
    };
    const Case cases[] = {
        {PICK_GEOM_SURF_ISO, V3(0.02, 0.5, -1), {OnU(0, 0, 0.0, 0.5)}},
        {PICK_GEOM_SURF_CP, V3(0.02, 0.02, -1), {OnCP(0, 0, 0)}},
    };
    for (const Case& c : cases) {
        RayThrough(*this, c.at + V3(0, 0, 11), c.at);
        Container<Pick> picks;
        EXPECT_TRUE(snap.PickGeom(picks, c.mask, ev)) << c.mask;
        EXPECT_EQ(IsoRows(picks), c.want) << c.mask;
        EXPECT_EQ(snap.res.pnts.Count(), 2) << c.mask;
    }
}

TEST_F(SnapPick, NurbsControlPointsOfAPatchRowFromEitherSide)
{
    NurbsRow(2);
    struct Case {
        bool persp;
        V3 eye, at;
        std::vector<IsoRow> want;
        const char* what;
    };
    const Case cases[] = {
        {false, V3(), V3(0.52, 0.48, -1), {OnCP(0, 1, 1)}, "front, the middle of patch 0"},
        // On the shared edge: the point of either patch, in the order of the surfaces.
        {false, V3(), V3(1.02, 0.5, -1), {OnCP(0, 2, 1), OnCP(1, 0, 1)}, "front, the shared edge"},
        {false, V3(), V3(0.75, 0.25, -1), {}, "front, between the points"},
        {true, V3(0.52, 0.48, 10), V3(0.52, 0.48, -1), {OnCP(0, 1, 1)}, "from above"},
        {true, V3(0.5, 5, 10), V3(0.5, 0.46, -1), {OnCP(0, 1, 1)}, "slanted, point nearer"},
        {true, V3(0.5, -5, 10), V3(0.5, 0.46, -1), {OnCP(0, 1, 1)}, "slanted, point beyond"},
    };
    for (const Case& c : cases) {
        if (c.persp) RayThrough(*this, c.eye, c.at);
        else Front(c.at.x, c.at.y);
        Container<Pick> picks;
        EXPECT_EQ(snap.PickGeom(picks, PICK_GEOM_SURF_CP, ev), !c.want.empty()) << c.what;
        EXPECT_EQ(IsoRows(picks), c.want) << c.what;
    }
    // A point below the row, hidden by the patch the ray meets on its way, is not picked.
    gobj_test::AddOpen(snap.m_curs, {V3(0.5, 0.5, -3), V3(0.5, 0.9, -3)});
    RayThrough(*this, V3(0.5, 0.5, 10), V3(0.5, 0.5, -3));
    Container<Pick> picks;
    EXPECT_TRUE(snap.PickGeom(picks, PICK_GEOM_CUR_CP, ev));
    EXPECT_EQ(picks.Count(), 0);
}

TEST_F(SnapPick, ANurbsPatchEdgeTakesTheRowAcrossIt)
{
    NurbsRow(3);
    struct Case {
        double x, y;
        std::vector<Row> want;
    };
    const Case cases[] = {
        {0.0, 0.5, {SurfRow(0), SurfRow(1), SurfRow(2)}},  // the row's end: across every patch
        {1.5, 0.0, {SurfRow(1)}},                          // a side: across to the other side, an open edge
    };
    for (const Case& c : cases) {
        Front(c.x, c.y);
        Container<Pick> picks;
        EXPECT_TRUE(snap.PickGeomAll(picks, PICK_GEOM_SURF, ev)) << c.x << " " << c.y;
        EXPECT_EQ(Rows(picks), c.want) << c.x << " " << c.y;
    }
}

TEST_F(SnapPick, TheObjectPickOfAClosedVolume)
{
    // A unit cube over [0, 1]² between z = -2 and z = -1, its faces turned outwards.
    Polys cube(elem, true, false, false);
    for (int k = 0; k < 8; ++k) cube.pnts.AddPoint(V3(k & 1, (k >> 1) & 1, (k >> 2) & 1 ? -1 : -2), 8);
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : faces) cube.AddPol(f, 4, 8);
    snap.m_volumes = new CVolumes(elem, false, false);
    ASSERT_TRUE(snap.m_volumes->AddObject(cube, false, 4, nullptr));
    snap.m_volumes->CalculateVolumes_bool();
    ASSERT_TRUE(snap.m_volumes->IsObjVolume(0));

    // Perspective: the ray meets the top and the bottom; the top, nearer the eye, is the answer.
    Persp(0.5, 0.3);
    ASSERT_TRUE(snap.PickObject(ev));
    ASSERT_NE(snap.res.Current(), nullptr);
    EXPECT_TRUE(snap.res.Current()->pos == V3(0.5, 0.3, -1));
    const auto* top = dynamic_cast<const PolObjPick<double>*>(snap.res.Current()->pick.Obj());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->ItemI(), 1);
    EXPECT_EQ(top->obj, 0);
    EXPECT_FALSE(top->IsEdgT());
    EXPECT_EQ(snap.res.pnts.Count(), 2);

    // The Front view: the faces seen edge-on give their edges; the right side's edge by the mouse.
    Front(1.03, 0.5);
    ASSERT_TRUE(snap.PickObject(ev));
    ASSERT_NE(snap.res.Current(), nullptr);
    const V3 at = snap.res.Current()->pos;
    EXPECT_EQ(at.x, 1.0);
    EXPECT_EQ(at.y, 0.5);
    const auto* edge = dynamic_cast<const PolObjPick<double>*>(snap.res.Current()->pick.Obj());
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->obj, 0);
    EXPECT_EQ(edge->EdgT(), 0.5);
    EXPECT_GE(edge->EdgI(), 0);
    // Away from the cube: nothing.
    Front(3, 3);
    EXPECT_FALSE(snap.PickObject(ev));
    Persp(3, 3);
    EXPECT_FALSE(snap.PickObject(ev));
}
