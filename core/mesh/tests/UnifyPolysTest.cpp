// The outline merge of a group of faces, over every topology that carries it: the mesh's
// incidence table, the quad topology (general and exact-sides forms) and the quad read-back,
// which merges each group of faces joined by hidden sides into one element chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "core/mesh/FaceQuadElem.h"
#include "core/mesh/Pol.h"
#include "core/mesh/PolTopo.h"
#include "core/mesh/Quad.h"
#include "core/mesh/geometry_common.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using mesh_test::Vec;
using V3 = Vec3<double>;
using Chains = std::vector<std::vector<int>>;

// A 4 x 4 point grid, p(i, j) = i + 4j at (i, j, 0).
V3 GridPnt(int p) { return V3(p % 4, p / 4, 0); }

struct Case {
    const char* what;
    Chains faces;
    std::vector<int> list;  // the group, first face first
    std::vector<int> outline;
    Chains elements;  // the read-back's element chains when every side is hidden
};

// Outlines as the merge gave them before it was shared with the read-back.
const Case kCases[] = {
    {"two quads", {{0, 1, 5, 4}, {1, 2, 6, 5}}, {0, 1}, {5, 4, 0, 1, 2, 6}, {{6, 5, 4, 0, 1, 2}}},
    {"two quads, the second running the shared side the same way",
     {{0, 1, 5, 4}, {5, 6, 2, 1}},
     {0, 1},
     {5, 4, 0, 1, 2, 6},
     {{6, 5, 4, 0, 1, 2}}},
    {"an L of three",
     {{0, 1, 5, 4}, {1, 2, 6, 5}, {4, 5, 9, 8}},
     {0, 1, 2},
     {4, 0, 1, 2, 6, 5, 9, 8},
     {{8, 4, 0, 1, 2, 6, 5, 9}}},
    {"an L of three from its far end",
     {{0, 1, 5, 4}, {1, 2, 6, 5}, {4, 5, 9, 8}},
     {2, 1, 0},
     {5, 9, 8, 4, 0, 1, 2, 6},
     {{8, 4, 0, 1, 2, 6, 5, 9}}},
    // Its element starts at a corner of the hole, reflex in the outline: it still runs against
    // its faces.
    {"a ring of four around a hole",
     {{0, 3, 6, 5}, {3, 15, 10, 6}, {15, 12, 9, 10}, {12, 0, 5, 9}},
     {0, 1, 2, 3},
     {10, 6, 5, 9, 12, 0, 3, 15, 12, 9},
     {{10, 6, 5, 9, 12, 0, 3, 15, 12, 9}}},
    {"a ring of eight around a hole",
     {{0, 1, 5, 4},
      {1, 2, 6, 5},
      {2, 3, 7, 6},
      {4, 5, 9, 8},
      {6, 7, 11, 10},
      {8, 9, 13, 12},
      {9, 10, 14, 13},
      {10, 11, 15, 14}},
     {0, 1, 2, 3, 4, 5, 6, 7},
     {10, 6, 5, 9, 10, 14, 13, 12, 8, 4, 0, 1, 2, 3, 7, 11, 15, 14},
     {{14, 10, 6, 5, 9, 10, 14, 13, 12, 8, 4, 0, 1, 2, 3, 7, 11, 15}}},
    {"nine quads of a grid, listed from the centre",
     {{0, 1, 5, 4},
      {1, 2, 6, 5},
      {2, 3, 7, 6},
      {4, 5, 9, 8},
      {5, 6, 10, 9},
      {6, 7, 11, 10},
      {8, 9, 13, 12},
      {9, 10, 14, 13},
      {10, 11, 15, 14}},
     {4, 1, 3, 5, 7, 0, 2, 6, 8},
     {8, 4, 0, 1, 2, 3, 7, 11, 15, 14, 13, 12},
     {{15, 14, 13, 12, 8, 4, 0, 1, 2, 3, 7, 11}}},
    // The side 1-5 has two open faces: the lower numbered one is merged, the other stays out.
    {"three faces on one side",
     {{0, 1, 5, 4}, {1, 2, 6, 5}, {5, 1, 8, 12}},
     {0, 2, 1},
     {5, 4, 0, 1, 2, 6},
     {{6, 5, 4, 0, 1, 2}}},
    {"a face with a repeated corner", {{0, 1, 5, 4}, {1, 2, 2, 5}}, {0, 1}, {5, 4, 0, 1, 2}, {{5, 4, 0, 1, 2}}},
    {"two faces touching at a corner",
     {{0, 1, 5, 4}, {5, 6, 10, 9}},
     {0, 1},
     {0, 1, 5, 4},
     {{0, 1, 5, 4}, {5, 6, 10, 9}}},
};

bool DistinctCorners(const Chains& faces)
{
    for (const std::vector<int>& f : faces)
        for (size_t a = 0; a < f.size(); ++a)
            for (size_t b = a + 1; b < f.size(); ++b)
                if (f[a] == f[b]) return false;
    return true;
}

DynamicArray<int> Ints(const std::vector<int>& v)
{
    DynamicArray<int> a;
    for (int x : v) a.Add(x, 8);
    return a;
}

Quad FaceOf(const std::vector<int>& pnts, bool hidden)
{
    Quad q;
    q.n = int(pnts.size());
    for (int k = 0; k < q.n; ++k) {
        q.pnt[k] = pnts[size_t(k)];
        q.edgVis[k] = hidden ? 0 : 1;
    }
    return q;
}

std::vector<int> MeshOutline(const Case& c)
{
    Points<double> pnts;
    for (int p = 0; p < 16; ++p) pnts.AddPoint(GridPnt(p), 16);
    Container<Pol> pols;
    for (const std::vector<int>& f : c.faces) pols.Move(new Pol(pnts, Ints(f)), 4);
    PolTopo<double, Pol> topo(pols, pnts.pos);
    topo.AllocPntPolI();
    DynamicArray<int> out, list = Ints(c.list);
    topo.UnifyPolys(out, list, nullptr);
    return Vec(out);
}

struct Faces {
    DynamicArray<Quad> quads;
    TriTopo<Quad> topo{quads};
    explicit Faces(const Case& c)
    {
        for (const std::vector<int>& f : c.faces) quads.Add(FaceOf(f, false), 4);
        topo.RefreshPntTri(0, 16);
    }
};

TEST(UnifyPolys, OutlinesOfGroupsOverEveryTopology)
{
    UnifyScratch kept;  // one for every case, as the read-back keeps it
    for (const Case& c : kCases) {
        EXPECT_EQ(MeshOutline(c), c.outline) << c.what << ": mesh topology";
        Faces f(c);
        DynamicArray<int> out, list = Ints(c.list);
        f.topo.UnifyPolys(out, list, nullptr);
        EXPECT_EQ(Vec(out), c.outline) << c.what << ": quad topology";
        if (!DistinctCorners(c.faces)) continue;
        out.m_count = 0;
        f.topo.UnifyPolys(out, list, nullptr, kept, true);
        EXPECT_EQ(Vec(out), c.outline) << c.what << ": exact sides";
    }
}

TEST(UnifyPolys, ReadBackElementsOfGroups)
{
    for (const Case& c : kCases) {
        FaceQuadElem q;
        for (int p = 0; p < 16; ++p) q.inPnts.Add(GridPnt(p), 16);
        for (const std::vector<int>& f : c.faces) q.inQuads.Add(FaceOf(f, true), 4);
        q.AddMeshPlatf_GroupQuads_Step3(0, q.inQuads.m_count, 0, 16);
        Chains got;
        for (int e = 0; e < q.elemPnts.Rows(); ++e)
            got.emplace_back(q.elemPnts.Row(e), q.elemPnts.Row(e) + q.elemPnts.Count(e));
        // The faces wind the host's way, so each element runs against the merge of its faces.
        Chains want = c.elements;
        for (std::vector<int>& w : want) FlipPolNorm(w.data(), int(w.size()));
        EXPECT_EQ(got, want) << c.what;
    }
}

// The merge as first written: a lock per polygon, every side asked again after each merge.
std::vector<int> Reference(const BTopo<int>& t, const std::vector<int>& list, const std::vector<int>* groups)
{
    const int np = t.PolCount();
    if (list.empty() || np <= 0 || list[0] < 0 || list[0] >= np) return {};
    const int first = list[0];
    const bool grouped = groups && int(groups->size()) >= np;
    std::vector<char> locked(size_t(np), 1);
    for (int p : list)
        if (p >= 0 && p < np) locked[size_t(p)] = 0;
    const auto chain = [&t](int p) {
        const int* c = t.PolPntArray(p);
        return c ? std::vector<int>(c, c + t.PolPntCount(p)) : std::vector<int>();
    };
    std::vector<int> out = chain(first);
    locked[size_t(first)] = 1;
    DynamicArray<PolEdgPntI> found;
    for (size_t j = 0; j < out.size();) {
        const size_t n = out.size();
        const int c = out[j], d = out[(j + 1) % n];
        found.m_count = 0;
        t.TwoPntIncidPolys(c, d, found, false);
        int q = -1, e = -1;
        for (int f = 0; f < found.m_count && q < 0; ++f) {
            const int p = found[f].pol;
            if (p < 0 || p >= np || locked[size_t(p)]) continue;
            if (grouped && (*groups)[size_t(p)] != (*groups)[size_t(first)]) continue;
            q = p;
            e = found[f].edg;
        }
        if (q < 0) {
            ++j;
            continue;
        }
        std::rotate(out.begin(), out.begin() + long((j + 1) % n), out.end());
        out.pop_back();
        std::vector<int> piece = chain(q);
        const bool reverse = piece[size_t(e)] == c;
        std::rotate(piece.begin(), piece.begin() + long((size_t(e) + 1) % piece.size()), piece.end());
        if (reverse) std::reverse(piece.begin(), piece.end());
        out.insert(out.end(), piece.begin(), piece.end() - 1);
        locked[size_t(q)] = 1;
        DynamicArray<int> a = Ints(out);
        FixPolygonCrack<int>(nullptr, a);
        out = Vec(a);
        j = 0;
    }
    return out;
}

// Seeded groups on a 6 x 6 point grid: cells as quads or as two triangles (either diagonal), some
// left out, some covered twice (three faces on a side); random members, order and group values.
TEST(UnifyPolys, RandomGroupsMatchTheFirstMerge)
{
    std::mt19937 rng(41);
    UnifyScratch kept;
    for (int round = 0; round < 300; ++round) {
        Case c{"random", {}, {}, {}, {}};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                const int a = x + 4 * y, b = a + 1, d = a + 4, e = a + 5;
                for (int copies = rng() % 8 == 0 ? 2 : 1; copies > 0; --copies) switch (rng() % 5) {
                        case 0:
                            break;
                        case 1:
                            c.faces.push_back({a, b, e, d});
                            break;
                        case 2:
                            c.faces.push_back({d, e, b, a});
                            break;
                        case 3:
                            c.faces.push_back({a, b, e});
                            c.faces.push_back({a, e, d});
                            break;
                        default:
                            c.faces.push_back({a, b, d});
                            c.faces.push_back({b, e, d});
                            break;
                    }
            }
        if (c.faces.empty()) continue;
        std::shuffle(c.faces.begin(), c.faces.end(), rng);
        for (int f = 0; f < int(c.faces.size()); ++f)
            if (rng() % 4 != 0) c.list.push_back(f);
        if (c.list.empty()) continue;
        std::shuffle(c.list.begin(), c.list.end(), rng);
        std::vector<int> groups;
        for (size_t f = 0; f < c.faces.size(); ++f) groups.push_back(int(rng() % 3 == 0));
        DynamicArray<int> groupTable = Ints(groups);
        Faces f(c);
        for (bool withGroups : {false, true}) {
            const std::vector<int>* g = withGroups ? &groups : nullptr;
            const std::vector<int> want = Reference(f.topo, c.list, g);
            DynamicArray<int> out, list = Ints(c.list);
            f.topo.UnifyPolys(out, list, withGroups ? &groupTable : nullptr);
            EXPECT_EQ(Vec(out), want) << "round " << round << ", general";
            out.m_count = 0;
            f.topo.UnifyPolys(out, list, withGroups ? &groupTable : nullptr, kept, true);
            EXPECT_EQ(Vec(out), want) << "round " << round << ", exact sides";
            if (!withGroups) {
                EXPECT_EQ(MeshOutline(c), want) << "round " << round << ", mesh";
            }
        }
    }
}

// A grid of cells, long outlines with holes: the cracks that merges leave, closing slits and
// holes far from the outline's start, are repaired where the merge joins the outline.
struct Grid {
    int cells;
    Chains faces;
    std::vector<int> list;
    int Pnt(int x, int y) const { return x + (cells + 1) * y; }
};

std::vector<int> MeshOutline(const Grid& g, const std::vector<int>& list)
{
    Points<double> pnts;
    const int n = (g.cells + 1) * (g.cells + 1);
    for (int p = 0; p < n; ++p) pnts.AddPoint(V3(p % (g.cells + 1), p / (g.cells + 1), 0), n);
    Container<Pol> pols;
    for (const std::vector<int>& f : g.faces) pols.Move(new Pol(pnts, Ints(f)), 4);
    PolTopo<double, Pol> topo(pols, pnts.pos);
    topo.AllocPntPolI();
    DynamicArray<int> out, members = Ints(list);
    topo.UnifyPolys(out, members, nullptr);
    return Vec(out);
}

// The table of sides a kept scratch carries to the next merge: every slot it may use unfilled.
bool SideKeysEmpty(const UnifyScratch& s)
{
    if (s.sideZeroed > s.sideKeys.m_capacity) return false;
    for (int i = 0; i < s.sideZeroed; ++i)
        if (s.sideKeys.m_array[i] != 0) return false;
    return true;
}

// Seeded groups on grids of 6 to 14 cells a side: quads either way round or triangle pairs, holes,
// cells covered twice; members in random order, in rows, or a comb whose teeth close last.
TEST(UnifyPolys, LongOutlinesMatchTheFirstMerge)
{
    std::mt19937 rng(89);
    UnifyScratch kept;
    for (int round = 0; round < 240; ++round) {
        Grid g{6 + int(rng() % 9), {}, {}};
        const int order = round % 3, holes = int(rng() % 4);
        std::vector<int> row;  // per face: its cell's row, for the orders by row
        for (int y = 0; y < g.cells; ++y)
            for (int x = 0; x < g.cells; ++x) {
                const int a = g.Pnt(x, y), b = g.Pnt(x + 1, y), d = g.Pnt(x, y + 1), e = g.Pnt(x + 1, y + 1);
                // The comb's gaps: every other column open but along the top row.
                if (order == 2 && x % 2 == 1 && y + 1 < g.cells) continue;
                if (holes > 0 && int(rng() % 16) < holes) continue;
                for (int copies = rng() % 24 == 0 ? 2 : 1; copies > 0; --copies) switch (rng() % 6) {
                        case 0:
                        case 1:
                            g.faces.push_back({a, b, e, d});
                            row.push_back(y);
                            break;
                        case 2:
                            g.faces.push_back({d, e, b, a});
                            row.push_back(y);
                            break;
                        case 3:
                            g.faces.push_back({a, b, e});
                            g.faces.push_back({a, e, d});
                            row.insert(row.end(), 2, y);
                            break;
                        default:
                            g.faces.push_back({a, b, d});
                            g.faces.push_back({b, e, d});
                            row.insert(row.end(), 2, y);
                            break;
                    }
            }
        if (g.faces.empty()) continue;
        for (int f = 0; f < int(g.faces.size()); ++f)
            if (rng() % 16 != 0) g.list.push_back(f);
        if (g.list.empty()) continue;
        std::shuffle(g.list.begin(), g.list.end(), rng);
        // By rows the outline grows along its side; the comb starts at a tooth's tip and ends
        // with the top row, which closes every gap at once.
        if (order != 0)
            std::stable_sort(g.list.begin(), g.list.end(),
                             [&row](int p, int q) { return row[size_t(p)] < row[size_t(q)]; });
        std::vector<int> groups;
        for (size_t f = 0; f < g.faces.size(); ++f) groups.push_back(int(rng() % 8 == 0));
        DynamicArray<int> groupTable = Ints(groups);
        DynamicArray<Quad> quads;
        for (const std::vector<int>& f : g.faces) quads.Add(FaceOf(f, false), 4);
        TriTopo<Quad> topo{quads};
        topo.RefreshPntTri(0, (g.cells + 1) * (g.cells + 1));
        for (bool withGroups : {false, true}) {
            const std::vector<int>* gr = withGroups ? &groups : nullptr;
            const std::vector<int> want = Reference(topo, g.list, gr);
            DynamicArray<int> out, list = Ints(g.list);
            topo.UnifyPolys(out, list, withGroups ? &groupTable : nullptr);
            EXPECT_EQ(Vec(out), want) << "round " << round << ", general";
            out.m_count = 0;
            topo.UnifyPolys(out, list, withGroups ? &groupTable : nullptr, kept, true);
            EXPECT_EQ(Vec(out), want) << "round " << round << ", exact sides";
            EXPECT_TRUE(SideKeysEmpty(kept)) << "round " << round;
            if (!withGroups) {
                EXPECT_EQ(MeshOutline(g, g.list), want) << "round " << round << ", mesh";
            }
        }
    }
}

}  // namespace
