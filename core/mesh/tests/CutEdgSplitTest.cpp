// Splitting cut polygons into faces, grouping faces into pieces, classifying pieces against the
// other mesh, collecting uncut polygons and renumbering across the pairing. The cut records are
// filled by hand on small fixtures; the end-to-end cases cut with CUT_A_B.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/curves/tests/FakeElements.h"
#include "core/mesh/BBtree.h"
#include "core/mesh/CutEdg.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using mesh_test::Ints;
using mesh_test::Vec;
using V2 = Vec2<double>;
using V3 = Vec3<double>;

// The fixture's map: u = 2x, v = 3y + z.
V2 MapOf(const V3& p) { return V2(2 * p.x, 3 * p.y + p.z); }

// One map over every polygon, each corner mapped from its point.
void MapAll(Polys& m)
{
    PolysUVMap* map = m.uvMaps.MapAt(m.uvMaps.AddEmptyMap("UV", 0));
    ASSERT_NE(map, nullptr);
    for (int p = 0; p < m.pols.Count(); ++p) {
        DynamicArray<int> c;
        for (int k = 0; k < m.pols[p]->Count(); ++k) c.Add(map->AddUV(MapOf(m.pnts.pos[m.pols[p]->chain[k]])), 4);
        map->polUV.AddArray(c, 4);
    }
}

void AddPnts(Polys& m, std::initializer_list<V3> pts)
{
    for (const V3& p : pts) m.pnts.AddPoint(p, 100 + m.pnts.Count(), 8);
}

// Empty cut records for the mesh as it is: edgPnts its points, no polygon cut.
void ClearCuts(CutEdg& ce)
{
    ce.edgPnts = ce.pnts.pos;
    ce.polCut.m_count = 0;
    ce.polCut.m_array =
        AddArrayItemToArray(ce.polCut.m_array, ce.polCut.m_count, ce.polCut.m_capacity, false, ce.pols.Count());
}

// A new cut point of polygon pol, on its edge e at t, or inside it (e = -1).
int AddCutPnt(CutEdg& ce, const V3& pos, int pol, int e, double t)
{
    const int p = ce.edgPnts.m_count;
    ce.edgPnts.Add(pos, 8);
    if (e < 0) {
        ce.polInPnts.Add(pol, p);
        ce.pntPolEdgT.Add(p, st_POLEDGPARAM{pol, -1, -1});
    } else {
        ce.polEdgPnts.Add(pol, p);
        ce.pntPolEdgT.Add(p, st_POLEDGPARAM{pol, e, t});
    }
    ce.polCut[pol] = true;
    return p;
}

int AddCutEdge(CutEdg& ce, int pol, int a, int b)
{
    const int k = ce.edgPnt0.m_count;
    ce.edgPnt0.Add(a, 8);
    ce.edgPnt1.Add(b, 8);
    ce.pntEdgPntI.Add(a, EDGPNTI{k, 0});
    ce.pntEdgPntI.Add(b, EDGPNTI{k, 1});
    ce.polCut[pol] = true;
    return k;
}

// Newell normal (area-weighted) of a chain; bridge edges cancel.
V3 Newell(const Polys& m, const DynamicArray<int>& c)
{
    V3 n(0, 0, 0);
    for (int k = 0; k < c.m_count; ++k) {
        const V3& a = m.pnts.pos[c[k]];
        const V3& b = m.pnts.pos[c[(k + 1) % c.m_count]];
        n += V3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    }
    return n * 0.5;
}

// ---- splitting ----

struct CutPnt {
    V3 pos;
    int edge;  // -1 inside
    double t;
};

struct SplitRow {
    const char* name;
    std::vector<V3> outline;  // the polygon, anticlockwise about +Z
    std::vector<CutPnt> cuts;
    std::vector<std::pair<int, int>> edges;  // cut edges: mesh points 0.., cut points from outline.size()
    bool fixUV;
    std::vector<int> corners;  // corner counts of the faces, ascending
};

const SplitRow kSplitRows[] = {
    {"mid-side to mid-side",
     {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
     {{{0.5, 0, 0}, 0, 0.5}, {{0.5, 1, 0}, 2, 0.5}},
     {{4, 5}},
     false,
     {4, 4}},
    {"side to side off the middle",
     {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
     {{{0.3, 0, 0}, 0, 0.3}, {{0.3, 1, 0}, 2, 0.7}},
     {{5, 4}},
     true,
     {4, 4}},
    {"corner to corner", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {}, {{0, 2}}, false, {3, 3}},
    {"along a side", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {}, {{1, 0}}, false, {4}},
    {"side to an inner point and on to a corner",
     {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
     {{{0.5, 0, 0}, 0, 0.5}, {{0.5, 0.5, 0}, -1, -1}},
     {{4, 5}, {5, 2}},
     false,
     {4, 5}},
    {"closed loop inside",
     {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}},
     {{{1, 1, 0}, -1, -1}, {{2, 1, 0}, -1, -1}, {{2, 2, 0}, -1, -1}, {{1, 2, 0}, -1, -1}},
     {{4, 5}, {5, 6}, {6, 7}, {7, 4}},
     true,
     {4, 10}},
    // The chain starts at the reflex corner, so the projection reads anticlockwise.
    {"L from its reflex corner",
     {{1, 1, 0}, {1, 2, 0}, {0, 2, 0}, {0, 0, 0}, {2, 0, 0}, {2, 1, 0}},
     {{{1, 0, 0}, 3, 0.5}},
     {{0, 6}},
     true,
     {4, 5}},
    {"L across its foot, the reflex corner kept first",
     {{1, 1, 0}, {1, 2, 0}, {0, 2, 0}, {0, 0, 0}, {2, 0, 0}, {2, 1, 0}},
     {{{0.5, 0, 0}, 3, 0.25}, {{0.5, 2, 0}, 1, 0.5}},
     {{6, 7}},
     true,
     {4, 6}},
    // The right face starts at a sliver corner (1e-5 rad) with a reflex corner behind it.
    {"sliver first corner, reflex corner behind",
     {{0, 0, 0}, {4, 0, 0}, {4, 0.25, 0}, {0, 0.25, 0}},
     {{{1.5, 0, 0}, 0, 0.375}, {{3, 0.25, 0}, 2, 0.25}, {{3.000001, 1.5e-5, 0}, -1, -1}},
     {{4, 6}, {6, 5}},
     true,
     {5, 5}},
    // The cut line crosses both arms of a U and its notch: the stretch across the notch is a
    // neighbour's cut edge ending on this face's boundary, no chord of it.
    {"U cut across both arms and its notch",
     {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {2, 3, 0}, {2, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}},
     {{{0, 2, 0}, 7, 1.0 / 3}, {{1, 2, 0}, 5, 0.5}, {{2, 2, 0}, 3, 0.5}, {{3, 2, 0}, 1, 2.0 / 3}},
     {{8, 9}, {9, 10}, {10, 11}},
     false,
     {4, 4, 8}},
    {"tilted square, mid-side to mid-side",
     {{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {0, 1, 0}},
     {{{0.5, 0, 0.5}, 0, 0.5}, {{0.5, 1, 0.5}, 2, 0.5}},
     {{4, 5}},
     true,
     {4, 4}},
};

TEST(CutEdgSplit, SplitsCutPolygonsIntoFaces)
{
    for (const SplitRow& row : kSplitRows) {
        SCOPED_TRACE(row.name);
        FakeElements host;
        Polys m(host);
        const int n = static_cast<int>(row.outline.size());
        for (const V3& p : row.outline) m.pnts.AddPoint(p, 100 + m.pnts.Count(), 8);
        DynamicArray<int> chain;
        for (int k = 0; k < n; ++k) chain.Add(k, 8);
        ASSERT_TRUE(m.AddPol(chain, 4));
        m.pols[0]->SetElemSketchMat(7, 3, 5, 8);
        m.AddPol(Ints({0, 1, 2}), 4);  // an uncut neighbour stays out of the split
        MapAll(m);
        CutEdg ce(m, false, nullptr);
        ClearCuts(ce);
        for (const CutPnt& c : row.cuts) AddCutPnt(ce, c.pos, 0, c.edge, c.t);
        for (const auto& e : row.edges) AddCutEdge(ce, 0, e.first, e.second);

        DynamicArray<int> list;
        Polys split(host);
        ce.splitPolysUV(list, split, row.fixUV, 1e-9);
        EXPECT_EQ(Vec(list), std::vector<int>{0});
        // The mesh's points with their host indices, then the cut points without.
        ASSERT_EQ(split.pnts.Count(), n + static_cast<int>(row.cuts.size()));
        for (int k = 0; k < n; ++k) EXPECT_EQ(split.pnts.elemI[k], 100 + k);
        for (int k = n; k < split.pnts.Count(); ++k) EXPECT_EQ(split.pnts.elemI[k], -1);

        std::vector<int> corners;
        const V3 n0 = Newell(m, m.pols[0]->chain);
        V3 sum(0, 0, 0);
        ASSERT_EQ(split.uvMaps.Count(), 1);
        const PolysUVMap& map = *split.uvMaps.MapAt(0);
        ASSERT_EQ(map.polUV.Count(), split.pols.Count());
        for (int p = 0; p < split.pols.Count(); ++p) {
            const Pol& f = *split.pols[p];
            corners.push_back(f.Count());
            EXPECT_EQ(f.elemI, 7);
            EXPECT_EQ(f.sketchColor, 3);
            EXPECT_EQ(f.matI, 5);
            EXPECT_EQ(f.polGroup, 8);
            const V3 nf = Newell(split, f.chain);
            EXPECT_GT(nf.Dot(n0), 0) << "face " << p << " reversed";
            sum += nf;
            // Corners and inner points carry the map of their point, edge points the value at the
            // single-precision parameter.
            const UVChainC uc = map.Chain(p);
            ASSERT_EQ(uc.m_count, f.Count());
            for (int k = 0; k < f.Count(); ++k) {
                const int pt = f.chain[k];
                ASSERT_GE(uc[k], 0);
                V2 want = MapOf(split.pnts.pos[pt]);
                if (pt >= n && row.cuts[pt - n].edge >= 0) {
                    const CutPnt& c = row.cuts[pt - n];
                    const double tf = double(float(c.t));
                    const V2 a = MapOf(row.outline[c.edge]), b = MapOf(row.outline[(c.edge + 1) % n]);
                    want = a + (b - a) * tf;
                    EXPECT_EQ(map.uv[uc[k]].x, want.x);
                    EXPECT_EQ(map.uv[uc[k]].y, want.y);
                } else {
                    EXPECT_NEAR(map.uv[uc[k]].x, want.x, 1e-12);
                    EXPECT_NEAR(map.uv[uc[k]].y, want.y, 1e-12);
                }
            }
        }
        std::sort(corners.begin(), corners.end());
        EXPECT_EQ(corners, row.corners);
        // The faces cover the polygon.
        EXPECT_NEAR(sum.x, n0.x, 1e-12);
        EXPECT_NEAR(sum.y, n0.y, 1e-12);
        EXPECT_NEAR(sum.z, n0.z, 1e-12);
    }
}

TEST(CutEdgSplit, EdgeParameterIsRoundedToSinglePrecision)
{
    // 0.3 is not a float: the UV comes from 0.30000001192092896, not from the position.
    FakeElements host;
    Polys m(host);
    AddPnts(m, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    m.AddPol(Ints({0, 1, 2, 3}), 4);
    MapAll(m);
    CutEdg ce(m, false, nullptr);
    ClearCuts(ce);
    const int a = AddCutPnt(ce, V3(0.3, 0, 0), 0, 0, 0.3);
    const int b = AddCutPnt(ce, V3(0.3, 1, 0), 0, 2, 0.7);
    AddCutEdge(ce, 0, a, b);
    DynamicArray<int> list;
    Polys split(host);
    ce.splitPolysUV(list, split, false, 1e-9);
    const PolysUVMap& map = *split.uvMaps.MapAt(0);
    bool seen = false;
    for (int p = 0; p < split.pols.Count(); ++p)
        for (int k = 0; k < split.pols[p]->Count(); ++k)
            if (split.pols[p]->chain[k] == a) {
                seen = true;
                EXPECT_EQ(map.uv[map.Chain(p)[k]].x, 2 * double(float(0.3)));
                EXPECT_NE(map.uv[map.Chain(p)[k]].x, 0.6);
            }
    EXPECT_TRUE(seen);
}

TEST(CutEdgSplit, JumperVertexTakesNoCutEdgeAlongEitherNeighbour)
{
    // A square with a square hole, bridged 0-4: the jumper vertices 0 and 4 occur twice in the
    // ring. Cut edges along the bridge and along a side add no arc; the mesh is not divided.
    FakeElements host;
    Polys m(host);
    AddPnts(m, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0}, {1, 3, 0}, {3, 3, 0}, {3, 1, 0}});
    m.AddPol(Ints({0, 1, 2, 3, 0, 4, 5, 6, 7, 4}), 4);
    MapAll(m);
    CutEdg ce(m, false, nullptr);
    ClearCuts(ce);
    AddCutEdge(ce, 0, 0, 4);
    AddCutEdge(ce, 0, 4, 5);
    AddCutEdge(ce, 0, 3, 0);
    DynamicArray<int> list;
    Polys split(host);
    ce.splitPolysUV(list, split, false, 1e-9);
    ASSERT_EQ(split.pols.Count(), 1);
    EXPECT_EQ(split.pols[0]->Count(), 10);
    EXPECT_NEAR(Newell(split, split.pols[0]->chain).z, 12, 1e-12);
}

// ---- classification ----

// A cut edge along Z from (0, 0, 0) to (0, 0, 1); the other mesh's faces around it, y = 0 (x > 0)
// and x = 0 (y > 0), face out of the quadrant x > 0, y > 0; the piece is a face from the edge in
// direction angle, with its chain one way or the other.
struct Wedge {
    FakeElements host;
    CutEdg X{host}, Y{host};
    Polys piece{host}, splitY{host};

    Wedge(double angle, bool reversed)
    {
        for (Polys* m : {static_cast<Polys*>(&X), static_cast<Polys*>(&Y)}) {
            m->pnts.AddPoint(V3(0, 0, 0), 1);
            m->pnts.AddPoint(V3(0, 0, 1), 1);
        }
        for (CutEdg* c : {&X, &Y}) {
            c->edgPnt0.Add(0, 1);
            c->edgPnt1.Add(1, 1);
        }
        AddPnts(splitY, {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}, {0, 1, 1}, {0, 1, 0}});
        splitY.AddPol(Ints({0, 2, 3, 1}), 4);  // normal -y
        splitY.AddPol(Ints({0, 1, 4, 5}), 4);  // normal -x
        const V3 u(std::cos(angle), std::sin(angle), 0);
        AddPnts(piece, {{0, 0, 0}, {0, 0, 1}, u, u + V3(0, 0, 1)});
        piece.AddPol(reversed ? Ints({0, 1, 3, 2}) : Ints({0, 2, 3, 1}), 4);
    }
};

TEST(CutEdgSplit, BooleanABOrdersThePieceAroundTheCutEdge)
{
    const double q = VEC_PI / 2;
    struct Row {
        double angle;
        bool reversed;
        int code;
    } rows[] = {
        {0.3, false, CutEdg::BOOL_IN},
        {0.3, true, CutEdg::BOOL_IN},
        {q - 0.01, false, CutEdg::BOOL_IN},
        {q + 0.01, false, CutEdg::BOOL_OUT},
        {VEC_PI, false, CutEdg::BOOL_OUT},
        {4.0, true, CutEdg::BOOL_OUT},
        {2 * VEC_PI - 0.01, false, CutEdg::BOOL_OUT},
        {0.0005, false, CutEdg::BOOL_ON_SAME},  // within 0.001 of the face y = 0, facing -y
        {0, true, CutEdg::BOOL_ON_OPPOSITE},
        {q, true, CutEdg::BOOL_ON_SAME},  // on x = 0, facing -x
        {q, false, CutEdg::BOOL_ON_OPPOSITE},
        {0.0015, false, CutEdg::BOOL_IN},
    };
    for (const Row& r : rows) {
        Wedge w(r.angle, r.reversed);
        EXPECT_EQ(CutEdg::booleanAB(w.piece, w.splitY, Ints({0}), w.X, w.Y), r.code)
            << "angle " << r.angle << (r.reversed ? " reversed" : "");
    }
}

TEST(CutEdgSplit, BooleanABWithoutDecisiveEdgeIsOutside)
{
    Wedge w(0.3, false);
    EXPECT_EQ(CutEdg::booleanAB(w.piece, w.splitY, DynamicArray<int>(), w.X, w.Y), CutEdg::BOOL_OUT);
    // The second cut edge has no polygon of the split mesh; the first decides after it.
    w.X.edgPnt0.Add(0, 1);
    w.X.edgPnt1.Add(1, 1);
    w.Y.edgPnt0.Add(2, 1);
    w.Y.edgPnt1.Add(4, 1);
    EXPECT_EQ(CutEdg::booleanAB(w.piece, w.splitY, Ints({1}), w.X, w.Y), CutEdg::BOOL_OUT);
    EXPECT_EQ(CutEdg::booleanAB(w.piece, w.splitY, Ints({1, 0}), w.X, w.Y), CutEdg::BOOL_IN);
}

// ---- pieces ----

// Three squares in a row, A | B C, with a cut edge between A and B, and a triangle D touching A
// and B only at the cut edge's top point.
struct Strip {
    FakeElements host;
    CutEdg ce{host};
    Polys split{host};

    Strip()
    {
        for (Polys* m : {static_cast<Polys*>(&ce), &split}) {
            AddPnts(*m, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}});
            AddPnts(*m, {{1, 2, 0}, {0.5, 2, 0}});
            m->AddPol(Ints({0, 1, 5, 4}), 4);
            m->AddPol(Ints({1, 2, 6, 5}), 4);
            m->AddPol(Ints({2, 3, 7, 6}), 4);
            m->AddPol(Ints({5, 8, 9}), 4);
        }
        MapAll(split);
        ClearCuts(ce);
        AddCutEdge(ce, 0, 1, 5);
        split.polTopo.Reset();
        split.polTopo.AllocPntPolI();
    }
};

TEST(CutEdgSplit, PiecesFloodAcrossEdgesThatAreNotCut)
{
    Strip s;
    Container<Polys> pieces;
    DynamicArray2D<int, 1, 1> freePnts;
    Container<DynamicArray<int>> edges;
    s.ce.explodeSplitPolys(pieces, freePnts, edges, s.split);
    ASSERT_EQ(pieces.Count(), 3);
    ASSERT_EQ(edges.Count(), 3);
    EXPECT_EQ(freePnts.Rows(), 3);
    // Chains in split numbers, through the piece's table of its points' split numbers.
    const auto chains = [](const Polys& p) {
        std::vector<std::vector<int>> out;
        for (int i = 0; i < p.pols.Count(); ++i) {
            std::vector<int> c;
            for (int k : Vec(p.pols[i]->chain)) c.push_back(k >= 0 && k < p.pnts.remap.m_count ? p.pnts.remap[k] : -1);
            out.push_back(c);
        }
        return out;
    };
    EXPECT_EQ(chains(*pieces[0]), (std::vector<std::vector<int>>{{0, 1, 5, 4}}));
    EXPECT_EQ(chains(*pieces[1]), (std::vector<std::vector<int>>{{1, 2, 6, 5}, {2, 3, 7, 6}}));
    EXPECT_EQ(chains(*pieces[2]), (std::vector<std::vector<int>>{{5, 8, 9}}));
    EXPECT_EQ(Vec(*edges[0]), std::vector<int>{0});
    EXPECT_EQ(Vec(*edges[1]), std::vector<int>{0});
    EXPECT_TRUE(edges[2]->m_count == 0);
    const auto row = [&](int r) { return std::vector<int>(freePnts.Row(r), freePnts.Row(r) + freePnts.Count(r)); };
    EXPECT_EQ(row(0), (std::vector<int>{0, 4}));
    EXPECT_EQ(row(1), (std::vector<int>{2, 6, 2, 3, 7, 6}));
    EXPECT_EQ(row(2), (std::vector<int>{8, 9}));
    // Each piece holds the points its polygons use, once each in order of first use, with the split's
    // positions and host indices; the first piece's copies keep the host indices of the cut edge's
    // points, which the split mesh then loses.
    const std::vector<std::vector<int>> used = {{0, 1, 5, 4}, {1, 2, 6, 5, 3, 7}, {5, 8, 9}};
    for (int k = 0; k < 3; ++k) {
        const Points<double>& q = pieces[k]->pnts;
        EXPECT_EQ(Vec(q.remap), used[k]) << "piece " << k;
        ASSERT_EQ(q.Count(), q.remap.m_count);
        for (int i = 0; i < q.Count(); ++i) {
            const int j = q.remap[i];
            EXPECT_EQ(q.pos[i], s.split.pnts.pos[j]) << "piece " << k << " point " << i;
            EXPECT_EQ(q.elemI[i], k > 0 && (j == 1 || j == 5) ? -1 : 100 + j) << "piece " << k << " point " << i;
        }
    }
    ASSERT_EQ(pieces[1]->uvMaps.Count(), 1);
    EXPECT_EQ(pieces[1]->uvMaps.MapAt(0)->polUV.Count(), 2);
    for (int k = 0; k < s.split.pnts.Count(); ++k) EXPECT_EQ(s.split.pnts.elemI[k], k == 1 || k == 5 ? -1 : 100 + k);

    EXPECT_FALSE(s.ce.isExplodedPolys_SinglePiece(pieces, Ints({0, -1, -1})));
    EXPECT_TRUE(s.ce.isExplodedPolys_SinglePiece(pieces, Ints({-1, 0, -1})));
    Container<Polys> one;
    one.Move(new Polys(s.host), 1);
    EXPECT_TRUE(s.ce.isExplodedPolys_SinglePiece(one, Ints({0})));
}

TEST(CutEdgSplit, ConnectedUncutPolygonsAreTakenOnce)
{
    // Four squares in a row; the second is cut.
    FakeElements host;
    Polys m(host);
    AddPnts(m, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    AddPnts(m, {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}});
    for (int k = 0; k < 4; ++k) m.AddPol(Ints({k, k + 1, k + 6, k + 5}), 4);
    CutEdg ce(m, false, nullptr);
    ClearCuts(ce);
    ce.polCut[1] = true;
    DynamicArray<int> list;
    const int fromFirst[] = {0};
    ce.ExportConnectedPolys_cumulative(list, fromFirst, 1);
    EXPECT_EQ(Vec(list), std::vector<int>{0});
    const int fromLast[] = {4, 99};  // a cut point has no polygon of the mesh
    ce.ExportConnectedPolys_cumulative(list, fromLast, 2);
    EXPECT_EQ(Vec(list), (std::vector<int>{0, 3, 2}));
    ce.ExportConnectedPolys_cumulative(list, fromLast, 1);
    EXPECT_EQ(Vec(list), (std::vector<int>{0, 3, 2}));
}

TEST(CutEdgSplit, PointsFollowThePairingOfCutEdges)
{
    FakeElements host;
    CutEdg A(host), B(host);
    AddPnts(B, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    for (CutEdg* c : {&A, &B}) {
        c->edgPnt0.Add(c == &A ? 5 : 1, 1);
        c->edgPnt1.Add(c == &A ? 6 : 2, 1);
    }
    Polys P(host);
    AddPnts(P, {{5, 5, 5}, {0, 0, 9}, {0, 0, 9}, {0, 0, 9}, {6, 6, 6}, {1, 0, 0}, {1, 1, 0}});
    P.AddPol(Ints({0, 5, 6}), 1);
    P.AddPol(Ints({6, 4, 5}), 1);
    B.UnifyPointsAobj_withBobj(A, P);
    EXPECT_EQ(Vec(P.pols[0]->chain), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(Vec(P.pols[1]->chain), (std::vector<int>{2, 7, 1}));
    ASSERT_EQ(B.pnts.Count(), 8);
    EXPECT_EQ(B.pnts.pos[3], V3(5, 5, 5));
    EXPECT_EQ(B.pnts.elemI[3], 100);
    EXPECT_EQ(B.pnts.pos[7], V3(6, 6, 6));
    EXPECT_EQ(B.pnts.elemI[7], 104);

    DynamicArray<int> dst = Ints({-1, -1, -1, -1}), src = Ints({0, 0, 0, 0, 0, 50, 60});
    CutEdg::copySharedPntID(B, dst, A, src);
    EXPECT_EQ(Vec(dst), (std::vector<int>{-1, 50, 60, -1}));
    A.edgPnt0.Add(0, 1);
    A.edgPnt1.Add(0, 1);
    dst = Ints({-1, -1, -1, -1});
    CutEdg::copySharedPntID(B, dst, A, src);  // different edge counts: nothing
    EXPECT_EQ(Vec(dst), (std::vector<int>{-1, -1, -1, -1}));
}

// ---- end to end: cut, split, group, classify ----

// An axis-aligned box, faces facing out.
void AddBox(Polys& m, const V3& lo, const V3& hi)
{
    const int b = m.pnts.Count();
    for (int i = 0; i < 8; ++i)
        m.pnts.AddPoint(V3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z), 100 + b + i, 8);
    for (const auto& f : {Ints({0, 2, 3, 1}), Ints({4, 5, 7, 6}), Ints({0, 1, 5, 4}), Ints({2, 6, 7, 3}),
                          Ints({0, 4, 6, 2}), Ints({1, 3, 7, 5})}) {
        DynamicArray<int> c = f;
        for (int k = 0; k < c.m_count; ++k) c[k] += b;
        m.AddPol(c, 8);
    }
}

double Area(const Polys& m)
{
    double a = 0;
    for (int p = 0; p < m.pols.Count(); ++p)
        if (m.pols[p]) a += Newell(m, m.pols[p]->chain).Length();
    return a;
}

// Two meshes cut against each other, split and grouped, the way the real-time boolean runs them.
struct Cut2 {
    static constexpr double kTol = 1e-6;
    FakeElements host;
    std::unique_ptr<CutEdg> A, B;
    Polys splitA{host}, splitB{host};
    DynamicArray<int> listA, listB;
    Container<Polys> piecesA, piecesB;
    DynamicArray2D<int, 1, 1> freeA, freeB;
    Container<DynamicArray<int>> edgesA, edgesB;

    Cut2(const Polys& a, const Polys& b)
    {
        A.reset(new CutEdg(a, false, nullptr));
        B.reset(new CutEdg(b, false, nullptr));
        BBtree<Pol> treeB(B->pols);
        A->ReAllocEdgesMem();
        B->ReAllocEdgesMem();
        A->CUT_A_B(*B, treeB, kTol);
        A->splitPolysUV(listA, splitA, true, kTol);
        B->splitPolysUV(listB, splitB, true, kTol);
        for (Polys* s : {&splitA, &splitB}) {
            s->polTopo.Reset();
            s->polTopo.AllocPntPolI();
        }
        A->explodeSplitPolys(piecesA, freeA, edgesA, splitA);
        B->explodeSplitPolys(piecesB, freeB, edgesB, splitB);
    }
    // Area of the pieces of one side by classification code (index 2 to 5).
    std::vector<double> AreaByCode(bool ofA)
    {
        std::vector<double> out(6, 0.0);
        Container<Polys>& pieces = ofA ? piecesA : piecesB;
        Container<DynamicArray<int>>& edges = ofA ? edgesA : edgesB;
        for (int i = 0; i < pieces.Count(); ++i) {
            Polys& piece = *pieces[i];
            piece.polTopo.Reset();
            piece.polTopo.AllocPntPolI();
            const int code = ofA ? CutEdg::booleanAB(piece, splitB, *edges[i], *A, *B)
                                 : CutEdg::booleanAB(piece, splitA, *edges[i], *B, *A);
            out[code] += Area(piece);
        }
        return out;
    }
};

TEST(CutEdgSplit, CrossingBoxesSplitIntoPiecesInsideAndOutside)
{
    // The unit cube and a unit box moved by (0.3, 0.4, 0.5): three faces of each are cut, and the
    // parts of them inside the other box have the area 0.3 + 0.35 + 0.42.
    FakeElements host;
    Polys a(host), b(host);
    AddBox(a, V3(0, 0, 0), V3(1, 1, 1));
    AddBox(b, V3(0.3, 0.4, 0.5), V3(1.3, 1.4, 1.5));
    Cut2 c(a, b);
    EXPECT_EQ(c.listA.m_count, 3);
    EXPECT_EQ(c.listB.m_count, 3);
    EXPECT_NEAR(Area(c.splitA), 3, 1e-12);
    EXPECT_NEAR(Area(c.splitB), 3, 1e-12);
    EXPECT_EQ(c.piecesA.Count(), 2);
    EXPECT_EQ(c.piecesB.Count(), 2);
    for (bool ofA : {true, false}) {
        const std::vector<double> area = c.AreaByCode(ofA);
        EXPECT_NEAR(area[CutEdg::BOOL_IN], 1.07, 1e-12) << (ofA ? "A" : "B");
        EXPECT_NEAR(area[CutEdg::BOOL_OUT], 1.93, 1e-12) << (ofA ? "A" : "B");
        EXPECT_EQ(area[CutEdg::BOOL_ON_SAME] + area[CutEdg::BOOL_ON_OPPOSITE], 0) << (ofA ? "A" : "B");
    }
    // Every split face keeps the orientation of the face it comes from.
    for (Polys* s : {&c.splitA, &c.splitB}) {
        V3 sum(0, 0, 0);
        for (int p = 0; p < s->pols.Count(); ++p) sum += Newell(*s, s->pols[p]->chain);
        EXPECT_NEAR(sum.Length(), std::sqrt(3.0), 1e-12);
    }
}

// Boxes against the unit cube: across a corner, on a face from outside, inside against a face,
// through two faces.
const std::pair<V3, V3> kPieceBoxes[] = {
    {V3(0.3, 0.4, 0.5), V3(1.3, 1.4, 1.5)},
    {V3(1, 0.25, 0.25), V3(2, 0.75, 0.75)},
    {V3(0.5, 0.25, 0.25), V3(1, 0.75, 0.75)},
    {V3(0.2, 0.2, -0.5), V3(0.6, 0.7, 1.5)},
};

// body(box, cut) for the unit cube cut with each of the piece boxes.
template <class F>
void ForEachBoxCut(F&& body)
{
    for (const auto& box : kPieceBoxes) {
        FakeElements host;
        Polys a(host), b(host);
        AddBox(a, V3(0, 0, 0), V3(1, 1, 1));
        AddBox(b, box.first, box.second);
        Cut2 c(a, b);
        body(box, c);
    }
}

TEST(CutEdgSplit, BooleanABIsTheSameWithOrWithoutThePiecesIncidences)
{
    // Without its point-to-polygon table a piece is searched polygon by polygon; every edge order
    // (each rotation of the piece's cut edges) must decide alike both ways.
    int decided = 0;
    ForEachBoxCut([&](const std::pair<V3, V3>& box, Cut2& c) {
        for (bool ofA : {true, false}) {
            Container<Polys>& pieces = ofA ? c.piecesA : c.piecesB;
            Container<DynamicArray<int>>& edges = ofA ? c.edgesA : c.edgesB;
            for (int i = 0; i < pieces.Count(); ++i) {
                Polys& piece = *pieces[i];
                DynamicArray<int> order(*edges[i]);
                for (int r = 0; r < order.m_count; ++r) {
                    const auto code = [&] {
                        return ofA ? CutEdg::booleanAB(piece, c.splitB, order, *c.A, *c.B)
                                   : CutEdg::booleanAB(piece, c.splitA, order, *c.B, *c.A);
                    };
                    piece.polTopo.Reset();
                    const int scanned = code();
                    piece.polTopo.AllocPntPolI();
                    EXPECT_EQ(code(), scanned) << "box " << box.first.x << (ofA ? " A" : " B") << " piece " << i;
                    decided += scanned != CutEdg::BOOL_OUT;
                    ShiftArray(order.m_array, order.m_count, 1);
                }
            }
        }
    });
    EXPECT_GT(decided, 0);
}

TEST(CutEdgSplit, PieceRunsAreThePieceMeshesAndClassifyAlike)
{
    // The pieces as runs over the split mesh hold the polygons and points (in order) of the
    // pieces as meshes, the same cut edges and free points, and booleanAB decides alike on both
    // for every order of a piece's cut edges.
    int decided = 0;
    ForEachBoxCut([&](const std::pair<V3, V3>& box, Cut2& c) {
        for (bool ofA : {true, false}) {
            SCOPED_TRACE(std::string(ofA ? "A" : "B") + " against the box from x " + std::to_string(box.first.x));
            Container<Polys>& pieces = ofA ? c.piecesA : c.piecesB;
            Polys& split = ofA ? c.splitA : c.splitB;
            SplitPieces runs;
            DynamicArray2D<int, 1, 1> freePnts;
            Container<DynamicArray<int>> edges;
            (ofA ? *c.A : *c.B).explodeSplitPieces(runs, freePnts, edges, split);
            ASSERT_EQ(runs.Count(), pieces.Count());
            ASSERT_EQ(edges.Count(), pieces.Count());
            for (int i = 0; i < pieces.Count(); ++i) {
                const Polys& piece = *pieces[i];
                EXPECT_EQ(Vec(*edges[i]), Vec(*(ofA ? c.edgesA : c.edgesB)[i])) << i;
                const DynamicArray2D<int, 1, 1>& rows = ofA ? c.freeA : c.freeB;
                EXPECT_EQ(std::vector<int>(freePnts.Row(i), freePnts.Row(i) + freePnts.Count(i)),
                          std::vector<int>(rows.Row(i), rows.Row(i) + rows.Count(i)))
                    << i;
                EXPECT_EQ(std::vector<int>(runs.pnts.m_array + runs.pntAt[i], runs.pnts.m_array + runs.pntAt[i + 1]),
                          Vec(piece.pnts.remap))
                    << i;
                ASSERT_EQ(runs.polAt[i + 1] - runs.polAt[i], piece.pols.Count()) << i;
                for (int k = 0; k < piece.pols.Count(); ++k) {
                    std::vector<int> through;
                    for (int v : Vec(piece.pols[k]->chain)) through.push_back(piece.pnts.remap[v]);
                    EXPECT_EQ(Vec(split.pols[runs.pols[runs.polAt[i] + k]]->chain), through) << i << " " << k;
                }
                DynamicArray<int> order(*edges[i]);
                for (int r = 0; r < order.m_count; ++r) {
                    Polys& mesh = *pieces[i];
                    const int asMesh = ofA ? CutEdg::booleanAB(mesh, c.splitB, order, *c.A, *c.B)
                                           : CutEdg::booleanAB(mesh, c.splitA, order, *c.B, *c.A);
                    const int asRun = ofA ? CutEdg::booleanAB(runs, i, c.splitA, c.splitB, order, *c.A, *c.B)
                                          : CutEdg::booleanAB(runs, i, c.splitB, c.splitA, order, *c.B, *c.A);
                    EXPECT_EQ(asRun, asMesh) << i << " rotation " << r;
                    decided += asRun != CutEdg::BOOL_OUT;
                    ShiftArray(order.m_array, order.m_count, 1);
                }
            }
        }
    });
    EXPECT_GT(decided, 0);
}

TEST(CutEdgSplit, TouchingFacesClassifyOnTheSurface)
{
    // A box set on the unit cube's face x = 1 (facing against it) or inside the cube flush with
    // that face (facing the same way): the cube's piece under the box lies on the box's face; the
    // box's side walls lie outside or inside the cube.
    struct Row {
        const char* name;
        V3 lo, hi;
        int contact, sides;
    } rows[] = {
        {"on the face", V3(1, 0.25, 0.25), V3(2, 0.75, 0.75), CutEdg::BOOL_ON_OPPOSITE, CutEdg::BOOL_OUT},
        {"flush inside", V3(0.5, 0.25, 0.25), V3(1, 0.75, 0.75), CutEdg::BOOL_ON_SAME, CutEdg::BOOL_IN},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        FakeElements host;
        Polys a(host), b(host);
        AddBox(a, V3(0, 0, 0), V3(1, 1, 1));
        AddBox(b, r.lo, r.hi);
        Cut2 c(a, b);
        const std::vector<double> areaA = c.AreaByCode(true);
        EXPECT_NEAR(areaA[r.contact], 0.25, 1e-12);
        EXPECT_NEAR(areaA[CutEdg::BOOL_OUT], 0.75, 1e-12);
        const std::vector<double> areaB = c.AreaByCode(false);
        EXPECT_NEAR(areaB[r.contact], 0.25, 1e-12);
        EXPECT_NEAR(areaB[r.sides], 4 * 0.5 * (r.hi.x - r.lo.x), 1e-12);
    }
}

}  // namespace
