// Mesh extrusion, offset and placement: walls on open edges with their orientation rules, closed
// results of positive volume, mitre offsets that move every face plane by d, wall UV grids, the
// moves of the last items, orientation, triangles and convex pieces, hole loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/curves/tests/FakeElements.h"
#include "core/mesh/CornerTable.h"
#include "core/mesh/Polys.h"
#include "core/mesh/PolysExtrude.h"
#include "core/mesh/geometry_common.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using mesh_test::Ints;
using mesh_test::Vec;
using V2 = Vec2<double>;
using V3 = Vec3<double>;

void AddPoints(Polys& m, std::initializer_list<V3> pts)
{
    for (const V3& p : pts) m.pnts.AddPoint(p, 8);
}

// The incidence table lists the polygon corners at each point and describes the mesh as it was
// when built. Call this again after adding points or changing chains by hand, before anything that
// reads the table.
void Topo(Polys& m)
{
    m.polTopo.Reset();
    m.polTopo.AllocPntPolI();
}

// The slot must hold a polygon. The thresholds and plane distances in the tests treat the result
// as a unit normal.
V3 Normal(const Polys& m, int p)
{
    V3 n(0, 0, 0);
    CalculatePolNormTempl(m.pnts.pos, m.pols[p]->chain, n);
    return n;
}

// Signed volume of the closed mesh (outward faces positive), each polygon fanned from corner 0.
double Volume(const Polys& m)
{
    // The terms are tetrahedra with the origin, whose outside parts cancel only on a closed mesh.
    // Empty slots are skipped, since some operations here leave them behind.
    double v = 0;
    for (int p = 0; p < m.pols.Count(); ++p) {
        if (!m.pols[p]) continue;
        const DynamicArray<int>& c = m.pols[p]->chain;
        const V3& o = m.pnts.pos[c[0]];
        for (int k = 1; k + 1 < c.m_count; ++k) v += o.Dot(m.pnts.pos[c[k]].Cross(m.pnts.pos[c[k + 1]])) / 6;
    }
    return v;
}

// The unit cube, faces outward: point x + 2y + 4z.
void AddCube(Polys& m)
{
    // The bits of k are the coordinates: point 5 is binary 101, so x = 1, y = 0, z = 1.
    for (int k = 0; k < 8; ++k) m.pnts.AddPoint(V3(k & 1, (k >> 1) & 1, (k >> 2) & 1), 8);
    // Opposite faces come in pairs: z = 0 and z = 1, then y, then x. Face 0 runs 0 2 3 1,
    // clockwise seen from +Z, so its normal is -Z and points out of the cube.
    const int f[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : f) m.AddPol(Ints({q[0], q[1], q[2], q[3]}), 8);
}

// Unit square (0 1 2 3), anticlockwise about +Z.
void Square(Polys& m)
{
    AddPoints(m, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)});
    m.AddPol(Ints({0, 1, 2, 3}), 4);
}

// The shared edge runs 1 to 4 in the first square and 4 to 1 in the second, so both face +Z and
// the other 6 edges are open.
void TwoSquares(Polys& m)
{
    AddPoints(m, {V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(0, 1, 0), V3(1, 1, 0), V3(2, 1, 0)});
    m.AddPol(Ints({0, 1, 4, 3}), 4);
    m.AddPol(Ints({1, 2, 5, 4}), 4);
}

// A 4 x 4 square with a 2 x 2 hole, bridged into one chain.
void Holed(Polys& m)
{
    AddPoints(m,
              {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0), V3(1, 1, 0), V3(1, 3, 0), V3(3, 3, 0), V3(3, 1, 0)});
    // The outer loop is anticlockwise and the hole clockwise. The bridge is run once each way, so
    // it is no open edge and gets no wall: 4 outer and 4 hole edges make 8 walls, and the area is
    // 16 - 4 = 12.
    Container<DynamicArray<int>> loops;
    loops.Move(new DynamicArray<int>(Ints({0, 1, 2, 3})), 2);
    loops.Move(new DynamicArray<int>(Ints({4, 5, 6, 7})), 2);
    Pol p(m.pnts, loops, 1e-9);
    m.AddPol(p, 1);
}

std::vector<int> Flipped(std::vector<int> c)
{
    // Corner 0 stays in place and the rest are reversed: {0, 1, 2, 3} becomes {0, 3, 2, 1}. The
    // chain must not be empty, because size() - 1 is unsigned and would wrap round.
    for (size_t j = 1; j <= (c.size() - 1) / 2; ++j) std::swap(c[j], c[c.size() - j]);
    return c;
}

}  // namespace

// ---- extrusion ---------------------------------------------------------------------------

TEST(PolysExtrude, OneSquareUpwards)
{
    FakeElements host;
    Polys m(host);
    Square(m);
    // The incidence table has to exist before this call, which gets neither normals nor a corner
    // table to work from.
    Topo(m);
    DynamicArray<int> caps, walls;
    m.ExtrudePolysUV(&caps, &walls, 1, nullptr, nullptr, false, nullptr, 0);
    EXPECT_EQ(m.pnts.Count(), 8);
    ASSERT_EQ(caps.m_count, 1);
    ASSERT_EQ(walls.m_count, 4);
    // For a positive distance the base must face away from its cap, so the base is the one that
    // turns.
    EXPECT_EQ(Vec(m.pols[0]->chain), Flipped({0, 1, 2, 3})) << "the base is reversed";
    EXPECT_EQ(Vec(m.pols[caps[0]]->chain), (std::vector<int>{4, 5, 6, 7})) << "the cap is not";
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(m.pnts.pos[4 + k].z, 1);
        EXPECT_EQ(m.pnts.pos[4 + k].x, m.pnts.pos[k].x);
    }
    // Walls face out of the box: away from its centre.
    for (int i = 0; i < walls.m_count; ++i) {
        V3 c(0, 0, 0);
        m.pols[walls[i]]->CalculatePolCenter(c);
        // A wall centre lies 0.5 from the box centre along the wall's outward normal, so a correct
        // wall gives 0.5 and an inward one -0.5.
        EXPECT_GT(Normal(m, walls[i]).Dot(c - V3(0.5, 0.5, 0.5)), 0.4) << "wall " << i;
    }
    Topo(m);
    EXPECT_TRUE(m.IsPolVolumeObj());
    EXPECT_NEAR(Volume(m), 1, 1e-12);
}

TEST(PolysExtrude, OrientationRulesAndClosedResults)
{
    // The walls column counts open edges only: the edge between the two squares and the bridge to
    // the hole are each run in both directions and get none.
    struct Case {
        const char* name;
        void (*build)(Polys&);
        int walls;
        double area;
    } cases[] = {
        {"square", Square, 4, 1},
        {"two squares on one edge", TwoSquares, 6, 2},
        {"square with a hole", Holed, 8, 12},
    };
    for (const Case& c : cases)
        for (double d : {1.5, -1.5}) {
            FakeElements host;
            Polys m(host);
            c.build(m);
            const int bases = m.pols.Count();
            std::vector<std::vector<int>> before;
            // The chains are copied first, because the extrusion may reverse the base polygons in
            // place.
            for (int p = 0; p < bases; ++p) before.push_back(Vec(m.pols[p]->chain));
            Topo(m);
            DynamicArray<int> caps, walls;
            m.ExtrudePolysUV(&caps, &walls, d, nullptr, nullptr, false, nullptr, 0);
            ASSERT_EQ(walls.m_count, c.walls) << c.name << " d " << d;
            ASSERT_EQ(caps.m_count, bases) << c.name;
            // Each base point gets exactly one moved copy, so half the final count is the shift
            // from a base point to its copy: with 4 points, 1 becomes 5.
            const int n = m.pnts.Count() / 2;
            for (int p = 0; p < bases; ++p) {
                std::vector<int> cap = before[p];
                for (int& e : cap) e += n;
                // The polygon that would face into the solid is the one that flips: the base when
                // the cap moves along the normal, the cap when it moves against it.
                if (d > 0) {
                    EXPECT_EQ(Vec(m.pols[p]->chain), Flipped(before[p])) << c.name;
                    EXPECT_EQ(Vec(m.pols[caps[p]]->chain), cap) << c.name;
                } else {
                    EXPECT_EQ(Vec(m.pols[p]->chain), before[p]) << c.name << ": only the caps flip";
                    EXPECT_EQ(Vec(m.pols[caps[p]]->chain), Flipped(cap)) << c.name;
                }
            }
            Topo(m);
            EXPECT_TRUE(m.IsPolVolumeObj()) << c.name << " d " << d;
            // The result must be positive for both signs of d. The holed square at d = -1.5 gives
            // 12 * 1.5 = 18.
            EXPECT_NEAR(Volume(m), c.area * std::fabs(d), 1e-9) << c.name << " d " << d;
        }
}

// Open edges read from a corner table of the mesh give the walls the incidence table gives; a table
// that is not exact (a bridged hole repeats points) or was built over other points is not read.
TEST(PolysExtrude, ACornerTableGivesTheSameWalls)
{
    struct Case {
        const char* name;
        void (*build)(Polys&);
        bool exact;
    } cases[] = {
        {"square", Square, true},
        {"two squares on one edge", TwoSquares, true},
        {"square with a hole", Holed, false},
    };
    for (const Case& c : cases)
        for (bool otherPoints : {false, true}) {
            // Index 0 collects the chains made without the corner table and index 1 those made
            // with it, each from a freshly built mesh.
            std::vector<std::vector<int>> chains[2];
            for (int with = 0; with < 2; ++with) {
                FakeElements host;
                Polys m(host);
                c.build(m);
                Topo(m);
                CornerTable table;
                // Build reports whether the table is exact. The extrusion receives the table
                // either way, so it has to decide for itself whether to read it.
                EXPECT_EQ(table.Build(m.pols, m.polTopo, m.pnts.Count()), c.exact) << c.name;
                if (otherPoints) {
                    // The extra point belongs to no polygon but changes the point count, from 4 to
                    // 5 for the square, so the table no longer matches the mesh.
                    m.pnts.AddPoint(V3(9, 9, 9), 8);
                    // The incidence table must cover the new point too, because it is what the
                    // extrusion falls back on.
                    Topo(m);
                }
                m.ExtrudePolysUV(nullptr, nullptr, 1, nullptr, nullptr, false, nullptr, 0, with ? &table : nullptr);
                for (int p = 0; p < m.pols.Count(); ++p) chains[with].push_back(Vec(m.pols[p]->chain));
            }
            EXPECT_EQ(chains[1], chains[0]) << c.name << (otherPoints ? ", built over other points" : "");
        }
}

// A fan of six triangles about point 0 and a quad on one of its sides: lists of up to seven entries.
void FanAndQuad(Polys& m)
{
    AddPoints(m, {V3(0, 0, 0)});
    // The rim points 1 to 6 lie 60 degrees apart on the unit circle, anticlockwise.
    for (int k = 0; k < 6; ++k) AddPoints(m, {V3(std::cos(k * VEC_PI / 3), std::sin(k * VEC_PI / 3), 0)});
    // The modulo closes the fan: for k = 5 the triangle is 0 6 1.
    for (int k = 0; k < 6; ++k) m.AddPol(Ints({0, 1 + k, 1 + (k + 1) % 6}), 4);
    AddPoints(m, {V3(2, 0, 0), V3(1.5, 1, 0)});
    // Triangle 0 runs the side 1 to 2 and this quad closes with 2 to 1, so both face the same way
    // and the side is not open.
    m.AddPol(Ints({1, 7, 8, 2}), 4);
}

// Read from a corner table (the normals given), the extrusion keeps no incidence table; the one
// made after it holds the entries, in order, that the extrusion keeps current when it has one.
TEST(PolysExtrude, TheIncidencesMadeAfterAreThoseKeptCurrent)
{
    for (void (*build)(Polys&) : {Square, TwoSquares, FanAndQuad})
        for (double d : {1.0, -0.5}) {
            FakeElements host[2];
            Polys kept(host[0]), made(host[1]);
            build(kept);
            build(made);
            Topo(kept);
            Topo(made);
            VectorArray<V3, double> normals;
            // The normals are computed once, before either extrusion moves anything. Both meshes
            // start equal, so the same normals serve both, and the second mesh needs no incidences
            // to find its own.
            kept.CalculatePointsNormals(normals);
            kept.ExtrudePolysUV(nullptr, nullptr, d, nullptr, &normals, false, nullptr, 0);
            CornerTable table;
            ASSERT_TRUE(table.Build(made.pols, made.polTopo, made.pnts.Count()));
            DynamicArray<int> bases, caps, walls;
            // Records which polygons were extruded while the mesh still holds only those.
            for (int p = 0; p < made.pols.Count(); ++p) bases.Add(p, 8);
            // This must come after Build, which takes the incidence table as input. Emptying it
            // leaves the extrusion with the corner table alone.
            made.polTopo.Reset();
            made.ExtrudePolysUV(&caps, &walls, d, nullptr, &normals, false, nullptr, 0, &table);
            EXPECT_EQ(made.polTopo.pntPolI.Count(), 0) << d;
            ASSERT_TRUE(IncidenceAfterExtrusion(made, table, bases, caps, walls, d));
            ASSERT_EQ(made.pols.Count(), kept.pols.Count());
            // Entries name a polygon and a corner position, so comparing them below only makes
            // sense once the chains agree.
            for (int p = 0; p < kept.pols.Count(); ++p) EXPECT_EQ(Vec(made.pols[p]->chain), Vec(kept.pols[p]->chain));
            ASSERT_EQ(made.polTopo.pntPolI.Count(), kept.polTopo.pntPolI.Count());
            EXPECT_TRUE(made.polTopo.pntPolI.IsValid());
            for (int pt = 0; pt < kept.pnts.Count(); ++pt) {
                const DynamicArray<PolPntI>&a = *kept.polTopo.pntPolI[pt], &b = *made.polTopo.pntPolI[pt];
                ASSERT_EQ(b.m_count, a.m_count) << "point " << pt << " d " << d;
                for (int k = 0; k < a.m_count; ++k) {
                    // Entries are compared place by place: the same set in another order would
                    // fail too.
                    EXPECT_EQ(b[k].pol, a[k].pol) << "point " << pt << " entry " << k << " d " << d;
                    EXPECT_EQ(b[k].pos, a[k].pos) << "point " << pt << " entry " << k << " d " << d;
                }
            }
        }
}

TEST(PolysExtrude, RemoveBaseLeavesEmptySlotsAndFlipsTheWalls)
{
    for (double d : {1.0, -1.0}) {
        FakeElements host;
        Polys m(host);
        TwoSquares(m);
        Topo(m);
        DynamicArray<int> walls;
        m.ExtrudePolysUV(nullptr, &walls, d, nullptr, nullptr, true, nullptr, 0);
        // Removed bases become null slots instead of moving later polygons down, so the numbers in
        // walls stay valid for the check that follows.
        EXPECT_EQ(m.pols[0], nullptr);
        EXPECT_EQ(m.pols[1], nullptr);
        ASSERT_EQ(walls.m_count, 6);
        // The wall on edge 0 -> 1 of the first square, flipped from its built order (1 0 6 7).
        EXPECT_EQ(Vec(m.pols[walls[0]]->chain), (std::vector<int>{1, 7, 6, 0})) << d;
        // Dropping the 2 empty slots leaves 2 caps and 6 walls. Polygon numbers taken earlier,
        // such as those in walls, no longer fit after this.
        EXPECT_TRUE(m.ShrinkPolNull());
        EXPECT_EQ(m.pols.Count(), 8);
    }
}

TEST(PolysExtrude, WallGridsMapUVsAndTheStretchModeStaysSet)
{
    for (int transposed : {0, 1}) {
        FakeElements host;
        Polys m(host);
        Square(m);
        PolysUVMap* map = m.uvMaps.MapAt(m.uvMaps.AddEmptyMap("UV", 0));
        ASSERT_NE(map, nullptr);
        map->AddEmptyUVPolys(m);
        Topo(m);
        st_UV_OPTIONS opt;
        opt.Active = 1;
        // Starts at a value other than 1, so that reading 1 afterwards shows the call wrote it.
        opt.StretchMode.SetValue(3);
        DynamicArray<int> walls;
        // The distance is 2, yet the UVs expected below run from 0 to 1 across the wall: they are
        // grid node numbers, not lengths.
        m.ExtrudePolysUV(nullptr, &walls, 2, nullptr, nullptr, false, &opt, transposed);
        EXPECT_EQ(opt.StretchMode.Value(), 1);
        ASSERT_EQ(walls.m_count, 4);
        ASSERT_EQ(map->polUV.Count(), m.pols.Count());
        // Wall i (edge i): base corner i at grid node (i, 0), offset corner i + 1 at (i + 1, 1).
        for (int i = 0; i < 4; ++i) {
            const Pol& w = *m.pols[walls[i]];
            const UVChainC c = map->Chain(walls[i]);
            ASSERT_EQ(c.m_count, 4);
            for (int k = 0; k < 4; ++k) {
                ASSERT_GE(c[k], 0) << "wall " << i << " corner " << k;
                const V2 uv = map->uv[c[k]];
                const int pt = w.chain[k];
                // Points from 4 up are the moved copies. The strip does not wrap round: wall 3
                // ends at point 0, which is not equal to i and so gets row 4, not row 0. One point
                // can thus have different UVs in two walls.
                const int row = pt >= 4 ? (pt - 4 == i ? i : i + 1) : (pt == i ? i : i + 1);
                const int col = pt >= 4 ? 1 : 0;
                // Transposed swaps the two grid directions, so the position along the outline
                // becomes y and the step across the wall becomes x.
                const V2 want = transposed ? V2(col, row) : V2(row, col);
                EXPECT_EQ(uv.x, want.x) << transposed << " wall " << i << " corner " << k;
                EXPECT_EQ(uv.y, want.y) << transposed << " wall " << i << " corner " << k;
            }
        }
    }
}

TEST(PolysExtrude, DistancesAlongAPointGrid)
{
    VectorArray<V3, double> pts;
    for (const V3& p : {V3(0, 0, 0), V3(3, 0, 0), V3(3, 4, 0), V3(0, 0, 2), V3(3, 0, 2), V3(3, 4, 2)}) pts.Add(p, 8);
    GridArray<int> g;
    ASSERT_TRUE(g.Alloc(2, 3));
    // The -1 marks a node without a point.
    const int idx[2][3] = {{0, 1, 2}, {3, 4, -1}};
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 3; ++k) g(j, k) = idx[j][k];
    GridArray<Vec2<double>> d;
    CalculateDistancesFromPntGrid(d, pts, g);
    ASSERT_EQ(d.nRows, 2);
    ASSERT_EQ(d.nCols, 3);
    // The first number adds up lengths down a column and the second along a row: node (0, 2) has 3
    // + 4 = 7. The node without a point adds no length and keeps what its neighbours had, 0 from
    // above and 3 from the left.
    const double want[2][3][2] = {{{0, 0}, {0, 3}, {0, 7}}, {{2, 0}, {2, 3}, {0, 3}}};
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(d(j, k).x, want[j][k][0]) << j << "," << k;
            EXPECT_EQ(d(j, k).y, want[j][k][1]) << j << "," << k;
        }
    GridArray<int> empty;
    // The output still holds the 2 x 3 result, so this also shows that an empty input clears it.
    CalculateDistancesFromPntGrid(d, pts, empty);
    EXPECT_EQ(d.nRows, 0);
}

// ---- offset ------------------------------------------------------------------------------

TEST(PolysOffset, CubeFacePlanesMoveByD)
{
    for (double d : {0.25, -0.3}) {
        FakeElements host;
        Polys m(host);
        AddCube(m);
        m.pnts.AddPoint(V3(7, 7, 7), 1);  // unused, copied too
        Topo(m);
        VectorArray<V3, double> nrm;
        m.CalculatePointsNormals(nrm);
        DynamicArray<int> out;
        m.OffsetPolysUV(&out, nullptr, d, nrm);
        // Nine points double to 18, and the copy of point k is k + 9. The unused point 8 has no
        // faces to follow, so its copy 17 stays at the same place.
        ASSERT_EQ(m.pnts.Count(), 18);
        ASSERT_EQ(out.m_count, 6);
        EXPECT_EQ(m.pnts.pos[17], V3(7, 7, 7));
        EXPECT_EQ(m.polTopo.pntPolI.Count(), 18) << "the incidence table grows with the points";
        for (int f = 0; f < 6; ++f) {
            const V3 n = Normal(m, f);
            // The dot product of the normal with a point on the face gives the plane's distance
            // from the origin along that normal.
            const double plane = n.Dot(m.pnts.pos[m.pols[f]->chain[0]]);
            const Pol& copy = *m.pols[out[f]];
            for (int k = 0; k < copy.chain.m_count; ++k) {
                EXPECT_EQ(copy.chain[k], m.pols[f]->chain[k] + 9);
                // Each corner has to satisfy three planes at once. For d = 0.25 the corner (1, 1,
                // 1) moves to (1.25, 1.25, 1.25), a step of about 0.433 and not 0.25.
                EXPECT_NEAR(n.Dot(m.pnts.pos[copy.chain[k]]) - plane, d, 1e-12) << "face " << f;
            }
        }
    }
}

// ---- moving the last items ---------------------------------------------------------------

TEST(PolysPlace, ScaleLastModes)
{
    const CSys<double> xy = mesh_test::FrameXY();
    CSys<double> zero = xy;
    // With a zero first axis there is no direction to scale along, and the row using this frame
    // expects the point to stay put.
    zero.I = V3(0, 0, 0);
    // In the uniform row the factor -2 turns x from 1 to -2, but z goes from 1 to 2: the sign is
    // not applied along the frame's Z. The y value is 0 there, so that row says nothing about y.
    struct Case {
        const char* name;
        const CSys<double>* cs;
        double f;
        int type;
        V3 in, want;
    } cases[] = {
        {"uniform, negative", &xy, -2, ScaleUniform, V3(1, 0, 1), V3(-2, 0, 2)},
        {"along X", &xy, 2, ScaleAlongAxis, V3(1, 5, 0), V3(2, 5, 0)},
        {"in plane", &xy, 2, ScaleInPlane, V3(1, 5, 3), V3(2, 10, 3)},
        {"along a zero axis", &zero, 2, ScaleAlongAxis, V3(1, 5, 0), V3(1, 5, 0)},
    };
    for (const Case& c : cases) {
        FakeElements host;
        Polys m(host);
        AddPoints(m, {V3(9, 9, 9), c.in, V3(0, 0, 0)});
        m.AddPol(Ints({0, 1, 2}), 2);
        m.AddPol(Ints({1, 2, 0}), 2);
        // The boxes are set from the old positions first, so that a box left alone would differ
        // from the expected one.
        m.RefreshBB();
        // The last two arguments are counts from the end: 1 polygon and 2 points, which leaves
        // point 0 out.
        m.ScaleLast(*c.cs, c.f, c.type, 1, 2);
        EXPECT_EQ(m.pnts.pos[0], V3(9, 9, 9)) << c.name << ": earlier points stay";
        EXPECT_NEAR(m.pnts.pos[1].x, c.want.x, 1e-15) << c.name;
        EXPECT_NEAR(m.pnts.pos[1].y, c.want.y, 1e-15) << c.name;
        EXPECT_NEAR(m.pnts.pos[1].z, c.want.z, 1e-15) << c.name;
        // The last polygon uses all three points: (9, 9, 9), the scaled one and the origin, which
        // scaling leaves in place. Its lower corner is the smallest of the three on each axis.
        const V3 lo(std::min(0.0, std::min(9.0, c.want.x)), std::min(0.0, std::min(9.0, c.want.y)),
                    std::min(0.0, std::min(9.0, c.want.z)));
        EXPECT_EQ(m.pols[1]->box.min, lo) << c.name << ": the last polygon's box is recomputed";
    }
}

TEST(PolysPlace, MoveAndRotateLast)
{
    FakeElements host;
    Polys m(host);
    AddPoints(m, {V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0), V3(5, 0, 0)});
    m.AddPol(Ints({0, 1, 2}), 2);
    m.AddPol(Ints({1, 3, 2}), 2);
    m.RefreshBB();
    // Box and centre are copied by value, so they keep the state from before the move.
    const Polys::Box old0 = m.pols[0]->box;
    const V3 c1 = m.pols[1]->bubble.center;
    // Points 2 and 3 move, but only polygon 1 counts as moved, although polygon 0 also uses point
    // 2.
    m.MoveLast(V3(0, 0, 2), 1, 2);
    EXPECT_EQ(m.pnts.pos[1], V3(1, 0, 0));
    EXPECT_EQ(m.pnts.pos[2], V3(0, 1, 2));
    EXPECT_EQ(m.pnts.pos[3], V3(5, 0, 2));
    // The box of polygon 0 stays as it was, even though its corner at point 2 now has z = 2. A
    // caller that moves shared points must refresh such boxes itself.
    EXPECT_EQ(m.pols[0]->box.min, old0.min);
    // Shifted, not recomputed: the box still spans z 2 .. 2 though point 1 stayed at 0.
    EXPECT_EQ(m.pols[1]->box.min.z, 2);
    EXPECT_EQ(m.pols[1]->bubble.center, c1 + V3(0, 0, 2));

    // A quarter turn of the last point alone takes (5, 0, 2) to (0, 5, 2).
    m.RotateAcwLast(mesh_test::FrameXY(), 3.14159265358979323846 / 2, 1, 1);
    EXPECT_NEAR(m.pnts.pos[3].x, 0, 1e-12);
    EXPECT_NEAR(m.pnts.pos[3].y, 5, 1e-12);
    // Unlike the move, the rotation takes the box from the corners again, so point 1 at z = 0
    // counts once more.
    EXPECT_EQ(m.pols[1]->box.min.z, 0) << "recomputed from the corners";
    EXPECT_NEAR(m.pols[1]->box.max.y, 5, 1e-12);
}

// ---- orientation -------------------------------------------------------------------------

TEST(PolysOrient, AlignPolygonAndFloodFill)
{
    FakeElements host;
    Polys m(host);
    TwoSquares(m);
    AddPoints(m, {V3(0.5, 0, 0)});       // point 6 on edge 0 -> 1
    m.AddPol(Ints({6, 1, 4, 3, 0}), 2);  // first corner straight
    Topo(m);
    m.AlignPolygonUV(0, V3(0, 0, 1));  // faces +Z already with a good first corner
    EXPECT_EQ(Vec(m.pols[0]->chain), (std::vector<int>{0, 1, 4, 3}));
    // The straight corner 6 cannot stay first: the last corner moves to the front, giving 0 6 1 4
    // 3, and reversing all but the first gives 0 3 4 1 6.
    m.AlignPolygonUV(2, V3(0, 0, -1));  // rotated once, then reversed
    EXPECT_EQ(Vec(m.pols[2]->chain), (std::vector<int>{0, 3, 4, 1, 6}));
    EXPECT_LT(Normal(m, 2).z, -0.99);

    Polys f(host);
    TwoSquares(f);
    // Now both squares run the shared edge as 1 to 4, which is how a neighbour facing the other
    // way shows.
    f.FlipPolygonUV(1);
    // The flip changed the corner positions in the chain, so the incidences are built only after
    // it.
    Topo(f);
    f.Alloc2d();
    // Only polygon 0 is listed as seed; polygon 1 has to be reached over the shared edge.
    f.AlignPolysUV(Ints({0}));
    EXPECT_GT(Normal(f, 1).z, 0.99) << "the neighbour turned to run like the seed";
    f.Align(V3(0, 0, -1));
    EXPECT_LT(Normal(f, 0).z, -0.99);
    EXPECT_LT(Normal(f, 1).z, -0.99);
}

// ---- triangles and convex pieces ---------------------------------------------------------

TEST(PolysPieces, TrianglesAndConvexPiecesReplaceThePolygon)
{
    FakeElements host;
    Polys m(host);
    AddPoints(m, {V3(0, 0, 0), V3(2, 0, 0), V3(3, 1.5, 0), V3(1, 3, 0), V3(-1, 1.5, 0)});
    m.AddPol(Ints({0, 1, 2}), 2);
    m.AddPol(Ints({0, 1, 2, 3, 4}), 2);
    m.pols[1]->matI = 7;
    m.TriplePolygonUV(0, 0);
    EXPECT_EQ(m.pols.Count(), 2) << "a triangle is left alone";
    m.TriplePolygonUV(1, 0);
    // A pentagon makes 5 - 2 = 3 triangles. They are appended as slots 2 to 4 and the original
    // slot 1 becomes null.
    ASSERT_EQ(m.pols.Count(), 5);
    EXPECT_EQ(m.pols[1], nullptr);
    for (int p = 2; p < 5; ++p) {
        EXPECT_EQ(m.pols[p]->chain.m_count, 3);
        EXPECT_EQ(m.pols[p]->matI, 7);
        EXPECT_GT(Normal(m, p).z, 0.99);
    }

    // A straight first corner followed by a reflex one: the pieces still face the outline's way.
    Polys r(host);
    // Corner 0 lies on the line between its neighbours and corner 1 turns inwards, so neither of
    // the first two corners gives the direction of the outline. The shape is an L of area 2 + 1 =
    // 3.
    AddPoints(r, {V3(1.5, 1, 0), V3(1, 1, 0), V3(1, 2, 0), V3(0, 2, 0), V3(0, 0, 0), V3(2, 0, 0), V3(2, 1, 0)});
    r.AddPol(Ints({0, 1, 2, 3, 4, 5, 6}), 2);
    r.TriplePolygonUV(0, 0);
    ASSERT_GT(r.pols.Count(), 1);
    double tri = 0;
    for (int p = 1; p < r.pols.Count(); ++p) {
        EXPECT_GT(Normal(r, p).z, 0.99) << p;
        tri += r.CalculatePolygonArea(p);
    }
    // Pieces that all face one way and add up to the area of the outline leave no room for a lost
    // or doubled triangle.
    EXPECT_NEAR(tri, 3, 1e-12);

    // An L of six corners in pieces of at most 4: convex pieces covering it, the slot emptied.
    Polys l(host);
    AddPoints(l, {V3(0, 0, 0), V3(2, 0, 0), V3(2, 1, 0), V3(1, 1, 0), V3(1, 2, 0), V3(0, 2, 0)});
    l.AddPol(Ints({0, 1, 2, 3, 4, 5}), 2);
    DynamicArray<int> out;
    l._ConvertPolygonUV(out, 0, 4, 0, 7);  // an unknown mode makes no pieces: the polygon stays
    EXPECT_EQ(out.m_count, 0);
    // The slot must still be filled, because the next call splits this same polygon.
    ASSERT_NE(l.pols[0], nullptr);
    l._ConvertPolygonUV(out, 0, 4, 0, 0);
    // An L is not convex, so it takes at least two convex pieces.
    ASSERT_GE(out.m_count, 2);
    EXPECT_EQ(l.pols[0], nullptr);
    double area = 0;
    for (int i = 0; i < out.m_count; ++i) {
        EXPECT_LE(l.pols[out[i]]->chain.m_count, 4);
        EXPECT_GT(Normal(l, out[i]).z, 0.99);
        area += l.CalculatePolygonArea(out[i]);
    }
    EXPECT_NEAR(area, 3, 1e-12);
}

// ---- hole loops --------------------------------------------------------------------------

TEST(PolysHoles, AHoleInAHoleStaysFree)
{
    FakeElements host;
    Polys m(host);
    // The polygon 10 x 10, an outer hole 6 x 6, an inner loop 2 x 2 inside it, and an island
    // 4 x 4 inside the outer hole.
    AddPoints(m, {V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0), V3(0, 10, 0)});
    AddPoints(m, {V3(2, 2, 0), V3(8, 2, 0), V3(8, 8, 0), V3(2, 8, 0)});
    AddPoints(m, {V3(4, 4, 0), V3(6, 4, 0), V3(6, 6, 0), V3(4, 6, 0)});
    AddPoints(m, {V3(3, 3, 0), V3(7, 3, 0), V3(7, 7, 0), V3(3, 7, 0)});
    // Points 0 to 3 are the outline, 4 to 7 the outer hole, 8 to 11 the inner loop and 12 to 15
    // the island.
    m.AddPol(Ints({0, 1, 2, 3}), 2);
    m.AddPol(Ints({12, 13, 14, 15}), 2);
    const CSys<double> cs = mesh_test::FrameXY();
    PolysUVMap* map = m.uvMaps.MapAt(m.uvMaps.AddEmptyMap("UV", 0));
    ASSERT_NE(map, nullptr);
    map->AddEmptyUVPolys(m);
    for (int k = 0; k < 4; ++k) {
        // The count before Add is the index the new UV will have. Each u equals its point number,
        // so the check below can tell which point a UV came from.
        map->Chain(0)[k] = map->uv.m_count;
        map->uv.Add(V2(k, 0), 4);
    }
    {
        Container<DynamicArray<int>> holes;
        holes.Move(new DynamicArray<int>(Ints({8, 9, 10, 11})), 2);  // inner listed first
        holes.Move(new DynamicArray<int>(Ints({4, 5, 6, 7})), 2);
        // Only polygon 0 is listed, so the island cannot take the inner loop here.
        m.AddPolysHoles(Ints({0}), holes, false, cs, 1e-9);
        const std::vector<int> c = Vec(m.pols[0]->chain);
        // The UV chain follows: outline corners keep their point's UV, hole corners have none.
        const UVChainC uc = map->Chain(0);
        // Ten corners are 4 of the outline, 4 of the hole and 2 repeated where the bridge runs
        // back.
        ASSERT_EQ(uc.m_count, 10);
        for (int k = 0; k < 10; ++k) {
            if (c[k] < 4) {
                ASSERT_GE(uc[k], 0);
                EXPECT_EQ(map->uv[uc[k]].x, c[k]);
            } else {
                EXPECT_EQ(uc[k], -1);
            }
        }
        EXPECT_EQ(c.size(), 10u) << "outer loop, the outer hole and one bridge";
        for (int pt = 4; pt < 8; ++pt) EXPECT_NE(std::find(c.begin(), c.end(), pt), c.end()) << pt;
        for (int pt = 8; pt < 12; ++pt) EXPECT_EQ(std::find(c.begin(), c.end(), pt), c.end()) << pt;
        // The bridge adds no area, so 10 * 10 - 6 * 6 = 64 remains.
        EXPECT_NEAR(m.CalculatePolygonArea(0), 64, 1e-12);
    }
    {
        // With deleteInside the island inside the outer hole (one enclosing hole) goes; the inner
        // loop is free for it otherwise.
        Polys k(host);
        // Each of the two meshes gets its own copy of the points and fresh polygons, because the
        // calls change or remove them.
        k.pnts = m.pnts;
        k.AddPol(Ints({0, 1, 2, 3}), 2);
        k.AddPol(Ints({12, 13, 14, 15}), 2);
        Container<DynamicArray<int>> holes;
        holes.Move(new DynamicArray<int>(Ints({4, 5, 6, 7})), 2);
        holes.Move(new DynamicArray<int>(Ints({8, 9, 10, 11})), 2);
        k.AddPolysHoles(Ints({0, 1}), holes, true, cs, 1e-9);
        // The removed island leaves a null slot, so polygon 0 keeps its number.
        EXPECT_EQ(k.pols[1], nullptr);
        EXPECT_EQ(k.pols[0]->chain.m_count, 10);

        Polys i(host);
        i.pnts = m.pnts;
        i.AddPol(Ints({0, 1, 2, 3}), 2);
        i.AddPol(Ints({12, 13, 14, 15}), 2);
        Container<DynamicArray<int>> again;
        again.Move(new DynamicArray<int>(Ints({4, 5, 6, 7})), 2);
        again.Move(new DynamicArray<int>(Ints({8, 9, 10, 11})), 2);
        i.AddPolysHoles(Ints({0, 1}), again, false, cs, 1e-9);
        EXPECT_EQ(i.pols[1]->chain.m_count, 10) << "the island takes the inner loop";
        // The island of 4 x 4 loses the 2 x 2 inner loop: 16 - 4 = 12.
        EXPECT_NEAR(i.CalculatePolygonArea(1), 12, 1e-12);
    }
}

TEST(PolysHoles, HolesLeftOutAreCounted)
{
    // The polygon 10 x 10 and one loop: what AddPolysHoles must report as left out, and whether
    // the polygon took the loop.
    struct Row {
        const char* what;
        std::vector<V3> loop;
        int left;
        int chain;  // the polygon's chain length afterwards
    };
    // The return value counts loops that no polygon took. The folded loop lies on one line and
    // encloses nothing, so it is dropped without being counted. A chain of 4 shows the polygon
    // untouched; 10 shows the loop bridged in.
    const Row rows[] = {
        {"inside, bridged", {V3(2, 2, 0), V3(8, 2, 0), V3(8, 8, 0), V3(2, 8, 0)}, 0, 10},
        {"outside every polygon", {V3(12, 2, 0), V3(18, 2, 0), V3(18, 8, 0), V3(12, 8, 0)}, 1, 4},
        {"folded onto itself, outside", {V3(12, 2, 0), V3(18, 2, 0), V3(15, 2, 0)}, 0, 4},
    };
    for (const Row& r : rows) {
        FakeElements host;
        Polys m(host);
        AddPoints(m, {V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0), V3(0, 10, 0)});
        for (const V3& p : r.loop) m.pnts.AddPoint(p, 8);
        m.AddPol(Ints({0, 1, 2, 3}), 2);
        DynamicArray<int> chain;
        // The outline is added before the loop, so the loop's points are numbered from 4.
        for (int k = 0; k < int(r.loop.size()); ++k) chain.Add(4 + k, 4);
        Container<DynamicArray<int>> holes;
        holes.Move(new DynamicArray<int>(chain), 1);
        EXPECT_EQ(m.AddPolysHoles(Ints({0}), holes, false, mesh_test::FrameXY(), 1e-9), r.left) << r.what;
        EXPECT_EQ(m.pols[0]->chain.m_count, r.chain) << r.what;
    }
}
