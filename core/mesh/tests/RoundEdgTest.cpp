// Edge rounding rails: arcs, cross-section corners and the rails, patches and flat faces of
// rounded cube edges.

#include <gtest/gtest.h>

#include <cmath>

#include "core/cell/values/EnumCells.h"
#include "core/mesh/OPol.h"
#include "core/mesh/RoundEdg.h"
#include "core/mesh/tests/SMeshFixtures.h"

namespace {

using namespace smesh_test;

constexpr double kPi = 3.14159265358979323846;

void ExpectNear(const V3& a, const V3& b, double eps = 1e-12)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

bool Finite(const V3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(ArcBezier, QuarterArcHandlesAndTheZeroAngle)
{
    const V3 p0(1, 0, 0), corner(1, 1, 0), p3(0, 1, 0);
    const ArcBezier<double> a(p0, corner, p3, 1.0, kPi / 2);
    const double k = 4.0 / 3.0 * (1 - std::cos(kPi / 4)) / std::sin(kPi / 4);
    EXPECT_NEAR(k, 0.5522847498307936, 1e-15);
    ExpectNear(a.P0, p0);
    ExpectNear(a.P1, V3(1, k, 0));
    ExpectNear(a.P2, V3(k, 1, 0));
    ExpectNear(a.P3, p3);
    // As rounding calls it: a negative angle with a negative radius gives the same handles.
    const ArcBezier<double> n(p0, corner, p3, -1.0, -kPi / 2);
    ExpectNear(n.P1, a.P1);
    ExpectNear(n.P2, a.P2);
    // No arc: the handles stay on the end points, nothing infinite.
    const ArcBezier<double> z(p0, corner, p3, 1.0, 0.0);
    ExpectNear(z.P1, p0);
    ExpectNear(z.P2, p3);
    // A corner on an end point contributes no direction there.
    const ArcBezier<double> c(p0, p0, p3, 1.0, kPi / 2);
    ExpectNear(c.P1, p0);
}

// Two spots on the faces of a box edge along x: a on the floor (z = 0) at y = 1 looking towards
// -y, b on the wall (y = 0) at z = 1 looking down.
EdgSpot<double> Spot(const V3& pos, const V3& side, const V3& norm)
{
    EdgSpot<double> s;
    s.pos = pos;
    s.side = side;
    s.norm = norm;
    s.tan = V3(1, 0, 0);
    return s;
}

TEST(EdgSpot, CrossSectionCornerByFixedSpots)
{
    struct Case {
        const char* what;
        bool aFixed, bFixed;
        double aPos, bPos;
        bool aDir;  // a looks along dir (ignored when a is fixed)
        V3 outA, outB;
    };
    // a's ray meets b's plane (y = 0) at (0, 0, 0); b's ray meets a's plane (z = 0) at (0, 0, 0)
    // too; a's override direction slants it to (0, 0, 0.5) on b's plane.
    const V3 o(0, 0, 0), slant(0, 0, 0.5);
    const Case cases[] = {
        {"neither", false, false, 0, 0, false, o, o},
        {"neither, a along dir", false, false, 0, 0, true, slant, o},
        {"only b fixed", false, true, 0, 0, true, slant, slant},
        {"only a fixed", true, false, 0, 0, true, o, o},
        {"both, a negative", true, true, -1, 2, true, o, o},
        {"both, b negative", true, true, 1, -2, true, o, o},
        {"both, a greater", true, true, 2, 1, true, o, o},
        {"both equal", true, true, 1, 1, true, o, o},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EdgSpot<double> a = Spot(V3(0, 1, 0), V3(0, -1, 0), V3(0, 0, 1));
        EdgSpot<double> b = Spot(V3(0, 0, 1), V3(0, 0, -1), V3(0, 1, 0));
        a.fixed = c.aFixed;
        b.fixed = c.bFixed;
        a.fixedPos = c.aPos;
        b.fixedPos = c.bPos;
        a.hasDir = c.aDir;
        a.dir = V3(0, -1, 0.5);
        V3 outA, outB;
        EdgSpot<double>::CalcProjPoints(outA, outB, a, b);
        ExpectNear(outA, c.outA);
        ExpectNear(outB, c.outB);
    }
    // Both spots fixed, b the greater: as when only b is fixed, so a's ray decides.
    EdgSpot<double> a = Spot(V3(0, 1, 0), V3(0, -1, 0), V3(0, 0, 1));
    EdgSpot<double> b = Spot(V3(0, 0, 1), V3(0, 0, -1), V3(0, 1, 0));
    a.fixed = b.fixed = true;
    a.fixedPos = 1;
    b.fixedPos = 2;
    a.hasDir = true;  // ignored: a is fixed
    a.dir = V3(0, -1, 0.5);
    V3 outA, outB;
    EdgSpot<double>::CalcProjPoints(outA, outB, a, b);
    ExpectNear(outA, V3(0, 0, 0));
    ExpectNear(outB, outA);
    // Spots in one plane looking along each other: nothing infinite.
    const EdgSpot<double> p = Spot(V3(0, 1, 0), V3(0, -1, 0), V3(0, 0, 1));
    const EdgSpot<double> q = Spot(V3(0, -1, 0), V3(0, 1, 0), V3(0, 0, 1));
    EdgSpot<double>::CalcProjPoints(outA, outB, p, q);
    EXPECT_TRUE(Finite(outA) && Finite(outB));
}

// A cube with the given edges (point pairs, each with its face anticlockwise) rounded by size.
struct RoundedCube {
    Cube c;
    SMesh m{c.polys};
    FakeElements host;
    Polys out{host};

    RoundedCube(std::initializer_list<std::array<int, 3>> edges, double size, int mode)
    {
        Container<HndParam> params;
        for (const auto& e : edges) params.Move(c.Pick(e[0], e[1], e[2], size), 4);
        DynamicArray<int> used;
        m.AllocFromEdges(used, params);
        Container<NurbsSegment<double>> segs;
        m.Round(out, ec_RoundMode(mode), segs, 1e-6);
    }
    int Count(bool flat) const
    {
        int n = 0;
        for (int i = 0; i < out.surfs.Count(); ++i)
            if (out.surfs[i] && out.surfs[i]->IsFSurf() == flat) ++n;
        return n;
    }
    bool AllFinite() const
    {
        for (int i = 0; i < out.pnts.pos.m_count; ++i)
            if (!Finite(out.pnts.pos.m_array[i])) return false;
        return true;
    }
};

TEST(RoundEdg, StraightChamferGivesOneFlatFaceFromTheRails)
{
    RoundedCube r({{Cube::kTop, 4, 5}}, 0.25, 1);
    SEdg* e = EdgeAt(r.m, 4, 5);
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->roundEdg);
    const RoundEdg& re = *e->roundEdg;
    EXPECT_EQ(re.railFirst.Count(), 1);
    EXPECT_EQ(re.railSecond.Count(), 1);
    // Drawn: the outlines went to the output mesh.
    EXPECT_EQ(re.flatFaces.Count(), 0);
    EXPECT_EQ(re.patches.Count(), 0);
    // Five trimmed or whole faces and the one chamfer face, all flat.
    EXPECT_EQ(r.Count(true), 7);
    EXPECT_EQ(r.Count(false), 0);
    EXPECT_TRUE(r.AllFinite());
}
TEST(RoundEdg, FilletGivesOneCubicPatchWithArcHandles)
{
    RoundedCube r({{Cube::kTop, 4, 5}}, 0.25, 0);
    SEdg* e = EdgeAt(r.m, 4, 5);
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->roundEdg);
    const RoundEdg& re = *e->roundEdg;
    ASSERT_EQ(re.spotsSecond.Count(), 1);
    ASSERT_EQ(re.spotsFirst.Count(), 1);
    // Both rails run from the edge's start vertex; the second one was reversed.
    const V3 start = r.c.polys.pnts.pos[(*e->segment)[0]];
    EXPECT_NEAR((*re.spotsSecond[0])[0]->pos.x, start.x, 1e-12);
    EXPECT_NEAR((*re.spotsFirst[0])[0]->pos.x, start.x, 1e-12);
    EXPECT_EQ(r.Count(false), 1);
    EXPECT_EQ(r.Count(true), 6);
    const NSurf* b = nullptr;
    for (int i = 0; i < r.out.surfs.Count(); ++i)
        if (!r.out.surfs[i]->IsFSurf()) b = static_cast<const NSurf*>(r.out.surfs[i]);
    ASSERT_NE(b, nullptr);
    const NurbsSurface<double>& s = *b->surface;
    ASSERT_EQ(s.Pw.nCols, 4);
    EXPECT_EQ(s.knotV.degree, 3);
    // Rails at the fillet distance r / tan(pi/4) on both faces; the arc's centre is (0.25, 0.75)
    // in (y, z), its handles 4/3 (1 - cos(pi/4)) / sin(pi/4) r long.
    const double k = 4.0 / 3.0 * (1 - std::cos(kPi / 4)) / std::sin(kPi / 4) * 0.25;
    for (int i = 0; i < s.Pw.nRows; ++i) {
        const V3 p0 = s.Pw.rows[i][0].Cartesian(), p1 = s.Pw.rows[i][1].Cartesian();
        const V3 p2 = s.Pw.rows[i][2].Cartesian(), p3 = s.Pw.rows[i][3].Cartesian();
        for (const V3& p : {p0, p3}) EXPECT_NEAR(std::hypot(p.y - 0.25, p.z - 0.75), 0.25, 1e-9);
        EXPECT_NEAR((p1 - p0).Length(), k, 1e-9);
        EXPECT_NEAR((p2 - p3).Length(), k, 1e-9);
    }
    // The patch's rail rows sit on the trimmed faces' points.
    EXPECT_GE(s.pntIdx.rows[0][0], 0);
    EXPECT_GE(s.pntIdx.rows[0][3], 0);
    EXPECT_EQ(b->mat, -1);
    EXPECT_TRUE(r.AllFinite());
}

TEST(RoundEdg, FacesInOnePlaneGetNoPatch)
{
    FlatMesh w;
    for (const V3& q : {V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(2, 1, 0), V3(1, 1, 0), V3(0, 1, 0)}) w.Point(q);
    const int a = w.Face({0, 1, 4, 5});
    w.Face({1, 2, 3, 4});
    w.Topo();
    Container<HndParam> params;
    params.Move(w.Pick(a, 1, 4, 0.25), 1);
    SMesh m(w.polys);
    FakeElements host;
    Polys out(host);
    RoundPicked(m, out, params, 0);
    for (int i = 0; i < out.surfs.Count(); ++i) EXPECT_TRUE(out.surfs[i]->IsFSurf());
    for (int i = 0; i < out.pnts.pos.m_count; ++i) EXPECT_TRUE(Finite(out.pnts.pos.m_array[i]));
}
}  // namespace
