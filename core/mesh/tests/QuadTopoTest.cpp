// Edge numbering and incidences over a list of quads and triangles, and the UV quad maps that
// stay aligned with such a list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "core/mesh/Quad.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using mesh_test::Ints;
using mesh_test::Vec;

Quad Face(std::initializer_list<int> pnts)
{
    Quad q;
    q.n = static_cast<int>(pnts.size());
    int k = 0;
    for (int p : pnts) q.pnt[k++] = p;
    return q;
}

struct Faces {
    DynamicArray<Quad> quads;
    TriTopo<Quad> topo{quads};

    Faces(std::initializer_list<std::initializer_list<int>> faces)
    {
        for (auto f : faces) quads.Add(Face(f), 4);
    }
    std::vector<int> PntFaces(int p) const
    {
        return std::vector<int>(topo.pntQuads.Row(p), topo.pntQuads.Row(p) + topo.pntQuads.Count(p));
    }
    std::vector<int> EdgeFaces(int e) const
    {
        return std::vector<int>(topo.edgQuads.Row(e), topo.edgQuads.Row(e) + topo.edgQuads.Count(e));
    }
    // The edge numbers of the sides of face k.
    std::vector<int> Sides(int k) const
    {
        const Vec4<int>& s = topo.quadEdgs[k];
        std::vector<int> v{s.x, s.y, s.z, s.w};
        v.resize(static_cast<size_t>(quads[k].n));
        return v;
    }
};

std::vector<std::vector<int>> Found(const TriTopo<Quad>& topo, int a, int b)
{
    DynamicArray<PolEdgPntI> out;
    out.Add(PolEdgPntI{9, 9, 9}, 1);  // emptied first
    topo.TwoPntIncidPolys(a, b, out, true);
    std::vector<std::vector<int>> v;
    for (int i = 0; i < out.m_count; ++i) v.push_back({out[i].pol, out[i].edg, out[i].dir});
    return v;
}

TEST(Quad, PlainRecordOfNineWords)
{
    EXPECT_EQ(sizeof(Quad), 9 * sizeof(int));
    EXPECT_EQ(offsetof(Quad, edgVis), 5 * sizeof(int));
    EXPECT_EQ(offsetof(Quad, elemI), 8 * sizeof(int));
}

TEST(TriTopo, InterfaceSlotsAsTheBase)
{
    using mesh_test::Slot;
    EXPECT_EQ(Slot(&TriTopo<Quad>::PolCount), Slot(&BTopo<int>::PolCount));
    EXPECT_EQ(Slot(&TriTopo<Quad>::PolPntCount), Slot(&BTopo<int>::PolPntCount));
    EXPECT_EQ(Slot(&TriTopo<Quad>::PolPntArray), Slot(&BTopo<int>::PolPntArray));
    EXPECT_EQ(Slot(&TriTopo<Quad>::TwoPntIncidPolys), Slot(&BTopo<int>::TwoPntIncidPolys));
}

// Triangles 0 (0, 1, 2) and 1 (2, 1, 3) share the side 1-2, which each runs its own way.
TEST(TriTopo, TwoTrianglesShareOneEdgeNumber)
{
    Faces f({{0, 1, 2}, {2, 1, 3}});
    f.topo.RefreshPntTri(0, 4);
    ASSERT_EQ(f.topo.pntQuads.Rows(), 4);
    EXPECT_EQ(f.PntFaces(1), (std::vector<int>{0, 1}));
    EXPECT_EQ(f.PntFaces(3), (std::vector<int>{1}));

    EXPECT_EQ(f.topo.edgQuads.Rows(), 5);
    EXPECT_EQ(f.Sides(0), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(f.Sides(1), (std::vector<int>{1, 3, 4}));   // side 0 of face 1 runs 2 -> 1
    EXPECT_EQ(f.EdgeFaces(1), (std::vector<int>{0, 1}));  // the creating face first
    EXPECT_EQ(f.EdgeFaces(3), (std::vector<int>{1}));

    // Each face with its own side and running direction.
    EXPECT_EQ(Found(f.topo, 1, 2), (std::vector<std::vector<int>>{{0, 1, 0}, {1, 0, 1}}));
    EXPECT_EQ(Found(f.topo, 2, 1), (std::vector<std::vector<int>>{{0, 1, 1}, {1, 0, 0}}));
    EXPECT_TRUE(Found(f.topo, 0, 3).empty());
}

// A quad and a triangle whose points 0 and 2 are the quad's diagonal: the diagonal is no side of
// the quad, so only the triangle reports it.
TEST(TriTopo, DiagonalOfAQuadIsNoSide)
{
    Faces f({{0, 1, 2, 3}, {0, 2, 4}});
    f.topo.RefreshPntTri(0, 5);
    EXPECT_EQ(Found(f.topo, 0, 2), (std::vector<std::vector<int>>{{1, 0, 0}}));
    EXPECT_EQ(f.Sides(0), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(f.Sides(1), (std::vector<int>{4, 5, 6}));
}

TEST(TriTopo, FindNeighbourBothWays)
{
    const int quad[4] = {5, 6, 7, 8};
    const int spike[4] = {5, 6, 7, 5};  // point 5 twice: the later corner is tried too
    struct Case {
        const int* pnt;
        int a, b, side;
    } cases[] = {
        {quad, 5, 6, 0}, {quad, 6, 5, 0},  {quad, 8, 5, 3},  {quad, 5, 8, 3},  // wraps around
        {quad, 7, 6, 1}, {quad, 5, 7, -1}, {quad, 1, 2, -1}, {spike, 5, 7, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TriTopo<Quad>::FindNeighbour(c.pnt, 4, c.a, c.b), c.side) << c.a << "-" << c.b;
}

// A second call registers only the new faces; a side shared with an earlier face keeps that face's
// number instead of a second one.
TEST(TriTopo, LaterCallReusesEarlierEdges)
{
    Faces f({{0, 1, 2}});
    f.topo.RefreshPntTri(0, 3);
    f.quads.Add(Face({2, 1, 3}), 4);
    f.topo.RefreshPntTri(1, 1);
    ASSERT_EQ(f.topo.pntQuads.Rows(), 4);
    EXPECT_EQ(f.PntFaces(2), (std::vector<int>{0, 1}));
    EXPECT_EQ(f.Sides(0), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(f.Sides(1), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(f.EdgeFaces(1), (std::vector<int>{0, 1}));
}

// A k x k grid of quads: 2k(k + 1) edges, the inner ones on two faces, every side numbered once
// from each face that has it.
TEST(TriTopo, GridEdgesAreSharedByTheirTwoFaces)
{
    const int k = 4, w = k + 1;
    Faces f({});
    for (int r = 0; r < k; ++r)
        for (int c = 0; c < k; ++c)
            f.quads.Add(Face({r * w + c, r * w + c + 1, (r + 1) * w + c + 1, (r + 1) * w + c}), 16);
    f.topo.RefreshPntTri(0, w * w);
    ASSERT_EQ(f.topo.edgQuads.Rows(), 2 * k * (k + 1));
    int inner = 0;
    for (int e = 0; e < f.topo.edgQuads.Rows(); ++e) {
        const std::vector<int> faces = f.EdgeFaces(e);
        ASSERT_TRUE(faces.size() == 1 || faces.size() == 2) << e;
        inner += faces.size() == 2;
        for (int q : faces) {
            const std::vector<int> sides = f.Sides(q);
            EXPECT_EQ(std::count(sides.begin(), sides.end(), e), 1) << "edge " << e << " face " << q;
        }
    }
    EXPECT_EQ(inner, 2 * k * (k - 1));
}

// The registration as a plain reading of its rules: per point its faces; per side not numbered yet
// a new edge listing its face, then every other face that holds both points (in the first point's
// list order), whose side between them, when it has one, takes the edge.
struct PlainTopo {
    std::vector<std::vector<int>> pntFaces, edgFaces;
    std::vector<std::vector<int>> sides;

    PlainTopo(const DynamicArray<Quad>& qs, int points) : pntFaces(size_t(points))
    {
        for (int k = 0; k < qs.m_count; ++k)
            for (int c = 0; c < qs[k].Corners(); ++c)
                if (qs[k].pnt[c] >= 0) pntFaces[size_t(qs[k].pnt[c])].push_back(k);
        for (int k = 0; k < qs.m_count; ++k) sides.push_back(std::vector<int>(size_t(qs[k].Corners()), -1));
        for (int k = 0; k < qs.m_count; ++k)
            for (int l = 0; l < qs[k].Corners(); ++l) {
                if (sides[size_t(k)][size_t(l)] != -1) continue;
                const int a = qs[k].pnt[l], b = qs[k].pnt[(l + 1) % qs[k].Corners()];
                const int e = int(edgFaces.size());
                edgFaces.push_back({k});
                sides[size_t(k)][size_t(l)] = e;
                if (a < 0 || b < 0) continue;
                for (int c : pntFaces[size_t(a)]) {
                    const std::vector<int>& lb = pntFaces[size_t(b)];
                    if (c == k || std::find(lb.begin(), lb.end(), c) == lb.end()) continue;
                    edgFaces.back().push_back(c);
                    const int s = TriTopo<Quad>::FindNeighbour(qs[c].pnt, qs[c].Corners(), a, b);
                    if (s >= 0) sides[size_t(c)][size_t(s)] = e;
                }
            }
    }
};

TEST(TriTopo, OneRegistrationNumbersAsThePlainRules)
{
    std::vector<std::vector<std::vector<int>>> meshes = {
        // a quad whose diagonal is a side of two triangles, either way round
        {{0, 1, 2, 3}, {0, 2, 4}, {5, 2, 0}, {1, 3, 6}},
        // triangles of a fan and a strip, numbered out of order
        {{7, 3, 5}, {5, 3, 1}, {1, 3, 0}, {0, 3, 7}, {5, 1, 2}, {2, 1, 4}},
        // a face with a missing corner, and a triangle on its remaining side
        {{0, 1, -1}, {1, 0, 2}},
    };
    // 20 triangles on one side (more than an edge row starts with), alternating their direction
    std::vector<std::vector<int>> fan;
    for (int i = 0; i < 20; ++i) fan.push_back(i % 2 ? std::vector<int>{1, 0, i + 2} : std::vector<int>{0, 1, i + 2});
    meshes.push_back(fan);
    // a grid of quads with a triangulated column
    std::vector<std::vector<int>> grid;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) {
            const int a = r * 6 + c;
            if (c == 2) {
                grid.push_back({a, a + 1, a + 7});
                grid.push_back({a, a + 7, a + 6});
            } else {
                grid.push_back({a, a + 1, a + 7, a + 6});
            }
        }
    meshes.push_back(grid);
    for (size_t m = 0; m < meshes.size(); ++m) {
        Faces f({});
        int points = 0;
        for (const std::vector<int>& face : meshes[m]) {
            Quad q;
            q.n = int(face.size());
            for (size_t c = 0; c < face.size(); ++c) {
                q.pnt[c] = face[c];
                points = std::max(points, face[c] + 1);
            }
            f.quads.Add(q, 8);
        }
        ASSERT_TRUE(f.topo.RefreshPntTri(0, points)) << m;
        const PlainTopo want(f.quads, points);
        ASSERT_EQ(f.topo.edgQuads.Rows(), int(want.edgFaces.size())) << m;
        for (int e = 0; e < f.topo.edgQuads.Rows(); ++e) EXPECT_EQ(f.EdgeFaces(e), want.edgFaces[size_t(e)]) << m;
        for (int k = 0; k < f.quads.m_count; ++k) EXPECT_EQ(f.Sides(k), want.sides[size_t(k)]) << m << " face " << k;
        for (int p = 0; p < points; ++p) EXPECT_EQ(f.PntFaces(p), want.pntFaces[size_t(p)]) << m;
    }
}

TEST(TriTopo, CopyResetAndBadFaces)
{
    Faces f({{0, 1, 2}, {2, 1, 3}});
    Quad bad = Face({1, 2});  // two corners: read as no corners
    f.quads.Add(bad, 4);
    f.topo.RefreshPntTri(0, 2);  // the table grows to the highest point named
    ASSERT_EQ(f.topo.pntQuads.Rows(), 4);
    EXPECT_EQ(f.topo.PolCount(), 3);
    EXPECT_EQ(f.topo.PolPntCount(2), 0);
    EXPECT_EQ(f.topo.PolPntArray(2), nullptr);
    EXPECT_EQ(f.topo.PolPntCount(7), 0);

    TriTopo<Quad> copy(f.quads);
    copy.Copy(f.topo);
    EXPECT_EQ(copy.edgQuads.Rows(), 5);
    EXPECT_EQ(Found(copy, 1, 2), Found(f.topo, 1, 2));
    f.topo.Reset();
    EXPECT_EQ(f.topo.pntQuads.Rows(), 0);
    EXPECT_EQ(f.topo.quadEdgs.m_count, 0);
    EXPECT_EQ(f.topo.edgQuads.Rows(), 0);
    EXPECT_TRUE(Found(f.topo, 1, 2).empty());
    ASSERT_EQ(copy.edgQuads.Count(1), 2);
    EXPECT_EQ(copy.edgQuads.Row(1)[1], 1);
}

// The outline merge of the base works over the faces: a square cut into two triangles.
TEST(TriTopo, UnifyPolysOfASquare)
{
    Faces f({{0, 1, 2}, {0, 2, 3}});
    f.topo.RefreshPntTri(0, 4);
    DynamicArray<int> out, list = Ints({0, 1});
    f.topo.UnifyPolys(out, list, nullptr);
    std::vector<int> chain = Vec(out);
    ASSERT_EQ(chain.size(), 4u);
    while (chain[0] != 0) std::rotate(chain.begin(), chain.begin() + 1, chain.end());
    EXPECT_EQ(chain, (std::vector<int>{0, 1, 2, 3}));
}

std::vector<int> Entries(const QMaps<double>& maps)
{
    std::vector<int> v;
    for (int j = 0; j < maps.Count(); ++j) v.push_back(maps[j]->uvQuads.m_count);
    return v;
}

TEST(QuadMap, EmptyQuadsAreZeroAndCloneCopies)
{
    QuadMap<double> m(DynamicString<char>("UV"));
    m.ReAllocMem(8);
    EXPECT_EQ(m.uvQuads.m_count, 0);
    EXPECT_GE(m.uvQuads.m_capacity, 8);
    m.uvQuads.Add(UvQuad<double>(), 1);
    m.uvQuads[0].uv[2] = Vec2<double>(0.5, 0.25);
    m.AddEmptyQuads(2);
    ASSERT_EQ(m.uvQuads.m_count, 3);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(m.uvQuads[2].uv[k], Vec2<double>(0, 0));

    QuadMap<double>* c = m.Clone();
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->Text(), "UV");
    ASSERT_EQ(c->uvQuads.m_count, 3);
    EXPECT_EQ(c->uvQuads[0].uv[2], Vec2<double>(0.5, 0.25));
    delete c;
}

TEST(QMaps, UnifyAddsAlignedMapsAndRecordsSources)
{
    QMaps<double> maps;
    DynamicArray<int> list;
    EXPECT_EQ(maps.FindMap("UV"), -1);
    maps.Unify(list, "UV", 3, 2);  // first map: no entries
    ASSERT_EQ(maps.Count(), 1);
    EXPECT_EQ(Vec(list), (std::vector<int>{3}));
    maps[0]->AddEmptyQuads(5);

    maps.Unify(list, "Seams", 7, 2);  // a new name: as many zero entries as the first map
    EXPECT_EQ(Entries(maps), (std::vector<int>{5, 5}));
    EXPECT_EQ(Vec(list), (std::vector<int>{3, 7}));

    maps.Unify(list, "UV", 1, 2);  // present: nothing added, the source recorded
    EXPECT_EQ(maps.Count(), 2);
    EXPECT_EQ(Vec(list), (std::vector<int>{1, 7}));

    DynamicArray<int> other;  // a fresh list is padded with -1 for the maps without a source
    maps.Unify(other, "Seams", 0, 2);
    EXPECT_EQ(Vec(other), (std::vector<int>{-1, 0}));
    EXPECT_EQ(maps.FindMap("Seams"), 1);
    EXPECT_EQ(maps.AddEmpty("UV", 2), 2);  // a duplicate name: FindMap keeps the first
    EXPECT_EQ(maps.FindMap("UV"), 0);

    QMaps<double> copy(maps);  // maps cloned with their entries
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_NE(copy[1], maps[1]);
    EXPECT_STREQ(copy[1]->Text(), "Seams");
    EXPECT_EQ(copy[1]->uvQuads.m_count, 5);
}

}  // namespace
