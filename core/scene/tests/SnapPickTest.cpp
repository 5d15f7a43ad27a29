#include "core/curves/NurbsCurve.h"
#include "core/curves/SurfPick.h"
#include "core/curves/tests/FakeElements.h"
#include "core/mesh/Pol.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/surfaces/FSurf.h"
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
// Front view (the XY plane) or in perspective (eye on +Z, rays along -Z from the plane z = 2).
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
    }
    void Persp(double x, double y)
    {
        vpt.SetPersp(V3(x, y, 10), kPix, ViewBox());
        ev.viewport = vpt.m_self;
        ev.ray = BRay<double>(V3(x, y, 2), V3(0, 0, -1));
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
