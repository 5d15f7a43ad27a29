// Corner patches: the cases by the number of edges at a vertex and how many of them are rounded.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "core/cell/values/EnumCells.h"
#include "core/mesh/RoundCorn.h"
#include "core/mesh/RoundEdg.h"
#include "core/mesh/tests/SMeshFixtures.h"

namespace {

using namespace smesh_test;

TEST(RoundCorn, FindsTheFirstCyclicRun)
{
    struct Case {
        std::vector<bool> flags;
        int n;
        int expected;
    };
    const Case cases[] = {
        {{}, 1, -1},
        {{true}, 2, -1},
        {{false, true, true}, 2, 1},
        {{true, false, true}, 2, 2},  // wraps round from the last entry
        {{true, true, true}, 1, -1},  // no entry before a run differs
        {{false, true, false, true}, 1, 1},
        {{true, false, false, false}, 2, -1},
    };
    for (const Case& c : cases) {
        DynamicArray<bool> f;
        for (bool b : c.flags) f.Add(b, 4);
        EXPECT_EQ(ArrayFindItemsSequenceLoop(f, true, c.n), c.expected);
    }
}

// Two of the three edges at vertex 4 (0, 0, 1) of the cube, on the top face.
constexpr std::array<int, 3> kTop45{Cube::kTop, 4, 5}, kTop74{Cube::kTop, 7, 4};

TEST(RoundCorn, BoxCornerCases)
{
    struct Case {
        const char* what;
        std::vector<std::array<int, 3>> edges;
        int mode;
        int flat, nurbs;
    };
    const std::array<int, 3> left04{Cube::kLeft, 0, 4};
    const Case cases[] = {
        // Three fillets: three edge patches and one corner patch; the far ends are closed by the
        // trimmed neighbours themselves.
        {"three fillets", {kTop45, kTop74, left04}, 0, 6, 4},
        // Three chamfers: three flat faces and a flat triangle.
        {"three chamfers", {kTop45, kTop74, left04}, 1, 10, 0},
        // Two fillets at a vertex of three: their end patches are welded, nothing added.
        {"two fillets", {kTop45, kTop74}, 0, 6, 2},
        // One fillet: both ends are closed by the far faces.
        {"one fillet", {kTop45}, 0, 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cube cube;
        Container<HndParam> params;
        for (const auto& e : c.edges) params.Move(cube.Pick(e[0], e[1], e[2], 0.25), 4);
        SMesh m(cube.polys);
        FakeElements host;
        Polys out(host);
        RoundPicked(m, out, params, c.mode);
        int flat = 0, nurbs = 0;
        for (int i = 0; i < out.surfs.Count(); ++i) {
            (out.surfs[i]->IsFSurf() ? flat : nurbs)++;
            EXPECT_EQ(out.surfs[i]->mat, -1);
        }
        EXPECT_EQ(flat, c.flat);
        EXPECT_EQ(nurbs, c.nurbs);
        for (int i = 0; i < out.pnts.pos.m_count; ++i) {
            const Vec3<double>& p = out.pnts.pos.m_array[i];
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        }
    }
}

void RoundPicks(Cube& cube, const std::vector<std::array<int, 3>>& edges, const std::vector<double>& sizes, int mode,
                Polys& out)
{
    Container<HndParam> params;
    for (size_t k = 0; k < edges.size(); ++k)
        params.Move(cube.Pick(edges[k][0], edges[k][1], edges[k][2], sizes[k]), 4);
    SMesh m(cube.polys);
    DynamicArray<int> used;
    m.AllocFromEdges(used, params);
    Container<NurbsSegment<double>> segs;
    m.Round(out, ec_RoundMode(mode), segs, 1e-6);
}

// Every control point of the segment has coordinate axis equal to value.
bool OnPlane(const BaseSegment<double>& s, int axis, double value)
{
    for (int j = 0; j < s.Count(); ++j) {
        Vec3<double> p;
        s.CalcCP(p, j);
        const double c = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
        if (std::fabs(c - value) > 1e-9) return false;
    }
    return true;
}

// The corner patch at vertex 4 of the cube (0, 0, 1): the four-sided patch collapsed on side 2,
// its side 0 (a) the first edge's cross-section from the corner's ring, its side 1 (b) the next
// edge's. Each cross-section lies in a plane: edge 4-5 in x = 0.25, edge 7-4 in y = 0.25, edge 0-4
// in z = 0.75; the smallest size wins side a, the first of equal ones.
TEST(RoundCorn, ThreeFilletsPutSideAOnTheFirstEdgeAnticlockwise)
{
    const std::array<int, 3> left04{Cube::kLeft, 0, 4};
    struct Plane {
        int axis;
        double value;
    };
    const Plane x25{0, 0.25}, y25{1, 0.25}, z75{2, 0.75};
    struct Case {
        const char* what;
        std::vector<std::array<int, 3>> edges;
        std::vector<double> sizes;
        Plane a, b;
        bool checkB;
    };
    const Case cases[] = {
        {"4-5 first", {kTop45, kTop74, left04}, {0.25, 0.25, 0.25}, x25, z75, true},
        {"7-4 first", {kTop74, left04, kTop45}, {0.25, 0.25, 0.25}, y25, x25, true},
        {"0-4 first", {left04, kTop45, kTop74}, {0.25, 0.25, 0.25}, z75, y25, true},
        {"0-4 smallest", {kTop45, kTop74, left04}, {0.25, 0.25, 0.2}, z75, z75, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cube cube;
        FakeElements host;
        Polys out(host);
        RoundPicks(cube, c.edges, c.sizes, 0, out);
        const NurbsSurface<double>* corner = nullptr;
        int collapsed = 0;
        for (int i = 0; i < out.surfs.Count(); ++i) {
            if (!out.surfs[i]->IsNSurf()) continue;
            const NurbsSurface<double>& n = *static_cast<const NSurf*>(out.surfs[i])->surface;
            if (n.edges.Count() == 4 && n.edges[2] && n.edges[2]->IsSingularPnt()) {
                corner = &n;
                ++collapsed;
            }
        }
        ASSERT_EQ(collapsed, 1);
        ASSERT_TRUE(corner->edges[0] && corner->edges[1]);
        EXPECT_TRUE(OnPlane(*corner->edges[0], c.a.axis, c.a.value));
        if (c.checkB) {
            EXPECT_TRUE(OnPlane(*corner->edges[1], c.b.axis, c.b.value));
        }
        // Side a ends where side b starts: the two cross-sections meet on their shared face.
        EXPECT_EQ((*corner->edges[0])[corner->edges[0]->Count() - 1], (*corner->edges[1])[0]);
    }
}

// The unit cube with point 8 (0, 0, 0.9) on its edge 0-4, in the front and left faces.
struct SplitCube : FlatMesh {
    SplitCube()
    {
        for (const V3& q : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(0, 0, 1), V3(1, 0, 1), V3(1, 1, 1),
                            V3(0, 1, 1), V3(0, 0, 0.9)})
            Point(q);
        Face({0, 3, 2, 1});
        Face({4, 5, 6, 7});
        Face({0, 1, 5, 4, 8});
        Face({2, 3, 7, 6});
        Face({0, 8, 4, 7, 3});
        Face({1, 2, 6, 5});
        Topo();
    }
};

// Edge 4-5 rounded alone. At vertex 5 the right face takes the rounding's end into its own outline.
// At vertex 4 the front face's strip reaches below point 8, so the left face has no outline corner
// between the cross-section's ends and declines: the end gets a flat cap, the cross-section closed
// by two lines through the vertex, facing along the edge (+x) in the plane x = 0.
TEST(RoundCorn, EndTheFarFaceDeclinesGetsAFlatCap)
{
    SplitCube cube;
    Container<HndParam> params;
    params.Move(cube.Pick(1, 4, 5, 0.25), 4);
    SMesh m(cube.polys);
    FakeElements host;
    Polys out(host);
    RoundPicked(m, out, params, 0);
    const int v = out.pnts.FindPntPos(V3(0, 0, 1), 1e-9);
    const int top = out.pnts.FindPntPos(V3(0, 0.25, 1), 1e-9), front = out.pnts.FindPntPos(V3(0, 0, 0.75), 1e-9);
    ASSERT_GE(v, 0);
    ASSERT_GE(top, 0);
    ASSERT_GE(front, 0);
    int flat = 0, nurbs = 0, caps = 0;
    for (int i = 0; i < out.surfs.Count(); ++i) {
        const Surf* sf = out.surfs[i];
        (sf->IsFSurf() ? flat : nurbs)++;
        if (!sf->IsFSurf()) continue;
        const FSurf& f = *static_cast<const FSurf*>(sf);
        const Container<BaseSegment<double>>& l = f.loops[0]->segs;
        if (l.Count() != 3) continue;
        ++caps;
        std::set<int> ends;
        int curved = 0;
        for (int k = 0; k < 3; ++k) {
            ends.insert((*l[k])[0]);
            curved += l[k]->IsLine() ? 0 : 1;
        }
        EXPECT_EQ(ends, (std::set<int>{v, top, front}));
        EXPECT_EQ(curved, 1) << "the cross-section";
        V3 n;
        ASSERT_TRUE(f.CalcNorm(n));
        EXPECT_NEAR(n.x, 1.0, 1e-9);
    }
    EXPECT_EQ(caps, 1);
    // Six trimmed faces and the cap; one fillet patch.
    EXPECT_EQ(flat, 7);
    EXPECT_EQ(nurbs, 1);
}

// Every edge of the cube, each once, with a face that runs it.
std::vector<std::array<int, 3>> AllCubeEdges()
{
    return {{Cube::kTop, 4, 5},    {Cube::kTop, 5, 6},    {Cube::kTop, 6, 7},    {Cube::kTop, 7, 4},
            {Cube::kBottom, 0, 3}, {Cube::kBottom, 3, 2}, {Cube::kBottom, 2, 1}, {Cube::kBottom, 1, 0},
            {Cube::kFront, 1, 5},  {Cube::kFront, 4, 0},  {Cube::kBack, 3, 7},   {Cube::kBack, 6, 2}};
}

TEST(RoundCorn, WholeCubeRounded)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        Cube cube;
        Container<HndParam> params;
        for (const auto& e : AllCubeEdges()) params.Move(cube.Pick(e[0], e[1], e[2], 0.25), 4);
        SMesh m(cube.polys);
        FakeElements host;
        Polys out(host);
        RoundPicked(m, out, params, mode);
        int flat = 0, nurbs = 0;
        for (int i = 0; i < out.surfs.Count(); ++i) (out.surfs[i]->IsFSurf() ? flat : nurbs)++;
        if (mode == 0) {
            // 6 trimmed faces, 12 edge patches, 8 corner patches.
            EXPECT_EQ(flat, 6);
            EXPECT_EQ(nurbs, 20);
        } else {
            // 6 trimmed faces, 12 flat chamfers, 8 flat triangles.
            EXPECT_EQ(flat, 26);
            EXPECT_EQ(nurbs, 0);
        }
        // Shared point indices: how many surfaces use each output point.
        std::vector<int> users(static_cast<size_t>(out.pnts.pos.m_count), 0);
        for (int i = 0; i < out.surfs.Count(); ++i) {
            std::set<int> mine;
            const Surf* sf = out.surfs[i];
            if (sf->IsFSurf()) {
                const FSurf& f = *static_cast<const FSurf*>(sf);
                for (int l = 0; l < f.loops.Count(); ++l)
                    for (int k = 0; k < f.loops[l]->segs.Count(); ++k) {
                        const BaseSegment<double>& g = *f.loops[l]->segs[k];
                        for (int j = 0; j < g.Count(); ++j) mine.insert(g[j]);
                    }
            } else {
                const NurbsSurface<double>& n = *static_cast<const NSurf*>(sf)->surface;
                for (int r = 0; r < n.pntIdx.nRows; ++r)
                    for (int q = 0; q < n.pntIdx.nCols; ++q) mine.insert(n.pntIdx.rows[r][q]);
            }
            for (int k : mine) {
                ASSERT_GE(k, 0);
                ASSERT_LT(k, out.pnts.pos.m_count);
                ++users[static_cast<size_t>(k)];
            }
        }
        // Every corner of a trimmed face is shared by the trimmed face, the two roundings along it
        // and the corner piece.
        for (int i = 0; i < out.surfs.Count(); ++i) {
            if (!out.surfs[i]->IsFSurf()) continue;
            const FSurf& f = *static_cast<const FSurf*>(out.surfs[i]);
            if (f.loops.Count() != 1 || f.loops[0]->segs.Count() != 4) continue;
            for (int k = 0; k < 4; ++k) {
                const int c = (*f.loops[0]->segs[k])[0];
                EXPECT_GE(users[static_cast<size_t>(c)], 4) << c;
            }
        }
    }
}
// A pyramid over a regular n-gon: side faces 0 .. n-1 (i, i + 1, apex), base face n, apex point n.
struct Pyramid : FlatMesh {
    explicit Pyramid(int n)
    {
        for (int i = 0; i < n; ++i) {
            const double a = 2 * 3.14159265358979323846 * i / n;
            Point(V3(std::cos(a), std::sin(a), 0));
        }
        Point(V3(0, 0, 1));
        for (int i = 0; i < n; ++i) Face({i, (i + 1) % n, n});
        DynamicArray<int> base;
        for (int i = n - 1; i >= 0; --i) base.Add(i, 8);
        FSurf* b = new FSurf(polys.pnts);
        b->AllocPolygon(base);
        polys.surfs.Move(b, 8);
        Topo();
    }
};

TEST(RoundCorn, ApexCasesByEdgeCount)
{
    struct Case {
        const char* what;
        int n;
        std::vector<int> rounded;  // apex edges, by base point
        int mode;
        int flat, nurbs;
    };
    const Case cases[] = {
        // Opposite edges at a vertex of four: welded, no corner patch.
        {"four, two opposite", 4, {0, 2}, 0, 5, 2},
        {"four, all", 4, {0, 1, 2, 3}, 0, 5, 5},
        {"four chamfers", 4, {0, 1, 2, 3}, 1, 10, 0},
        // Five edges: nothing at the apex.
        {"five, all", 5, {0, 1, 2, 3, 4}, 0, 6, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pyramid p(c.n);
        Container<HndParam> params;
        for (int i : c.rounded) params.Move(p.Pick(i, c.n, i, 0.1), 4);
        SMesh m(p.polys);
        FakeElements host;
        Polys out(host);
        RoundPicked(m, out, params, c.mode);
        int flat = 0, nurbs = 0;
        for (int i = 0; i < out.surfs.Count(); ++i) (out.surfs[i]->IsFSurf() ? flat : nurbs)++;
        EXPECT_EQ(flat, c.flat);
        EXPECT_EQ(nurbs, c.nurbs);
        for (int i = 0; i < out.pnts.pos.m_count; ++i) {
            const Vec3<double>& q = out.pnts.pos.m_array[i];
            EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
        }
    }
}
}  // namespace
