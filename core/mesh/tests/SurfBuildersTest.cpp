// The surface builders: walls between two segments, four-sided patches and rail lofts; and the
// shared points of frozen neighbours of both kinds.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/curves/LineSegment.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using mesh_test::Ints;
using mesh_test::Vec;
using V3 = Vec3<double>;

// Segments, surfaces and grids name points by their index in the one pool pnts. Curve and Line
// hand back bare heap objects and keep no pointer to them, so each result has to go straight into
// an owner: an SObject, or a container through Move or MoveSegBB.
struct Builders : ::testing::Test {
    Points<double> pnts;
    int Add(const V3& p) { return pnts.AddPoint(p, 8); }
    NurbsSegment<double>* Curve(std::initializer_list<int> idx)
    {
        return new NurbsSegment<double>(pnts.pos, Ints(idx), DynamicArray<double>(), 2, false);
    }
    LineSegment<double>* Line(int a, int b) { return new LineSegment<double>(pnts.pos, a, b); }
};

TEST_F(Builders, Extrude2Seg)
{
    // The b points are the a points raised by 1 in z, index for index, so both pairs of segments
    // run the same way and the wall between them does not cross itself.
    const int a0 = Add({0, 0, 0}), a1 = Add({1, 0, 0}), b0 = Add({0, 0, 1}), b1 = Add({1, 0, 1});
    const int am = Add({0.5, 0.5, 0}), bm = Add({0.5, 0.5, 1});
    Container<Surf> out;
    DynamicArray<int> unused;
    SObject<BaseSegment<double>> la(Line(a0, a1)), lb(Line(b0, b1));
    // The loop expected below goes a0, b0, b1, a1: up at the start, along the second segment, then
    // down and back along the first.
    Surf::CreateExtrude2Seg(out, pnts, unused, *la, *lb);
    ASSERT_EQ(out.Count(), 1);
    ASSERT_TRUE(out[0]->IsFSurf());
    DynamicArray<int> loop;
    out[0]->ExportPnt(loop, 0);
    EXPECT_EQ(Vec(loop), (std::vector<int>{a0, b0, b1, a1}));
    EXPECT_EQ(out[0]->elem, -1);

    SObject<BaseSegment<double>> ca(Curve({a0, am, a1})), cb(Curve({b0, bm, b1}));
    // The builder appends: the flat wall stays at out[0] and this one lands at out[1]. Rows follow
    // the three points of a curve and columns the two curves, so rows[1][1] is the middle point of
    // the second curve, bm.
    Surf::CreateExtrude2Seg(out, pnts, unused, *ca, *cb);
    ASSERT_EQ(out.Count(), 2);
    ASSERT_TRUE(out[1]->IsNSurf());
    const NSurf& n = static_cast<const NSurf&>(*out[1]);
    EXPECT_EQ(n.surface->pntIdx.nRows, 3);
    EXPECT_EQ(n.surface->pntIdx.nCols, 2);
    EXPECT_EQ(n.surface->pntIdx.rows[1][1], bm);

    Surf::CreateExtrude2Seg(out, pnts, unused, *la, *cb);  // mixed: nothing
    // Two points against the three of ca. A refused pair leaves out as it was, which is why the
    // count is still 2 after both calls.
    SObject<BaseSegment<double>> shorter(Curve({b0, b1}));
    Surf::CreateExtrude2Seg(out, pnts, unused, *ca, *shorter);  // unequal structure: nothing
    EXPECT_EQ(out.Count(), 2);
}

TEST_F(Builders, PatchFlatDropsPointSegments)
{
    // m bulges the first side outwards to y = -0.5 but keeps z = 0, so the outline has a curved
    // edge and still lies in one plane; that makes a single FSurf the expected answer.
    const int c0 = Add({0, 0, 0}), c1 = Add({2, 0, 0}), c2 = Add({2, 2, 0}), c3 = Add({0, 2, 0}), m = Add({1, -0.5, 0});
    Edg4<Container<BaseSegment<double>>> sides;
    sides[0].Move(Curve({c0, m, c1}), 1);
    // Side 1 holds two segments, and the second starts and ends at c2. The outline thus has five
    // segments, of which the four with some length become edges of the patch.
    sides[1].Move(Line(c1, c2), 2);
    sides[1].Move(Line(c2, c2), 2);
    sides[2].Move(Line(c2, c3), 1);
    sides[3].Move(Line(c3, c0), 1);
    Container<Surf> out;
    DynamicArray<int> made;
    Surf::CreatePatch(out, pnts, made, sides, 1e-9);
    ASSERT_EQ(out.Count(), 1);
    ASSERT_EQ(made.m_count, 1);
    EXPECT_EQ(made[0], 0);
    ASSERT_TRUE(out[0]->IsFSurf());
    EXPECT_EQ(out[0]->EdgCount(0), 4);
}

TEST_F(Builders, PatchThreeCells)
{
    // p1 and p2 are lifted to z = 1 while all else stays at 0. The middle cell p1 p2 q1 q2 then
    // fits the plane z = 1 - y/2, but the first cell has p0, q2 and q3 at z = 0 and p1 alone above
    // them, so no plane holds it.
    const int p0 = Add({0, 0, 0}), p1 = Add({1, 0, 1}), p2 = Add({2, 0, 1}), p3 = Add({3, 0, 0});
    // The q points run back in x, so that the four sides make one closed loop. Hence p1 faces q2,
    // not q1: point k of the p row lies opposite point 3 - k of the q row.
    const int q0 = Add({3, 2, 0}), q1 = Add({2, 2, 0}), q2 = Add({1, 2, 0}), q3 = Add({0, 2, 0});
    for (bool withQ : {true, false}) {
        Edg4<Container<BaseSegment<double>>> sides;
        sides[0].Move(Line(p0, p1), 3);
        sides[0].Move(Line(p1, p2), 3);
        sides[0].Move(Line(p2, p3), 3);
        sides[1].Move(Line(p3, q0), 1);
        if (withQ) {
            sides[2].Move(Line(q0, q1), 3);
            sides[2].Move(Line(q1, q2), 3);
            sides[2].Move(Line(q2, q3), 3);
        }
        sides[3].Move(Line(q3, p0), 1);
        Container<Surf> out;
        DynamicArray<int> made;
        Surf::CreatePatch(out, pnts, made, sides, 1e-9);
        // With side 2 left empty the number of surfaces is not pinned; what must hold is that
        // something is made and that made lists each new surface once, in order.
        if (withQ) {
            // Cells 0 and 2 are twisted, cell 1 lies in a plane.
            ASSERT_EQ(out.Count(), 3);
            EXPECT_TRUE(out[0]->IsNSurf());
            EXPECT_TRUE(out[1]->IsFSurf());
            EXPECT_TRUE(out[2]->IsNSurf());
            // Neighbouring cells share their cross boundary's points.
            const NSurf& c0 = static_cast<const NSurf&>(*out[0]);
            // p1 and q2 are the ends of the boundary at x = 1 between cells 0 and 1. Looking for
            // their pool indices, not their positions, shows that the cell uses the given points
            // and no copies of them.
            std::set<int> pts;
            for (int i : {c0.surface->pntIdx.rows[0][0], c0.surface->pntIdx.rows[1][0], c0.surface->pntIdx.rows[0][1],
                          c0.surface->pntIdx.rows[1][1]})
                pts.insert(i);
            EXPECT_TRUE(pts.count(p1));
            EXPECT_TRUE(pts.count(q2));
        } else {
            EXPECT_EQ(out.Count(), made.m_count);
            EXPECT_GE(out.Count(), 1);
        }
        for (int k = 0; k < made.m_count; ++k) EXPECT_EQ(made[k], k);
    }
    // No single opposite sides: nothing for a curved region.
    Edg4<Container<BaseSegment<double>>> sides;
    // Each side now has two segments, so neither pair of opposite sides offers a single one, and
    // p1 and p2 at z = 1 keep the loop out of any plane.
    sides[0].Move(Line(p0, p1), 2);
    sides[0].Move(Line(p1, p3), 2);
    sides[1].Move(Line(p3, q0), 2);
    sides[1].Move(Line(q0, q1), 2);
    sides[2].Move(Line(q1, q3), 2);
    sides[2].Move(Line(q3, q2), 2);
    sides[3].Move(Line(q2, p2), 2);
    sides[3].Move(Line(p2, p0), 2);
    Container<Surf> out;
    DynamicArray<int> made;
    Surf::CreatePatch(out, pnts, made, sides, 1e-9);
    EXPECT_EQ(out.Count(), 0);
}

TEST_F(Builders, RailLoft)
{
    // A unit square profile (four straight segments, no pool points yet) along a rail up z.
    const V3 sq[] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    Container<BaseSegment<double>> profile;
    // The modulo closes the square: the last segment runs from corner 3 back to corner 0.
    for (int k = 0; k < 4; ++k) profile.Move(new LineSegment<double>(sq[k], sq[(k + 1) % 4], -1), 4);
    auto frame = [](double z) {
        CSys<double> cs = mesh_test::FrameXY();
        cs.origin = V3(0, 0, z);
        return cs;
    };
    Container<DynamicArray<CSys<double>>> rail;
    for (int r = 0; r < 2; ++r) {
        DynamicArray<CSys<double>>* piece = new DynamicArray<CSys<double>>();
        // Piece 0 has its frames at z = 0, 1, 2 and piece 1 at z = 2, 3, 4. The frame at z = 2 is
        // in both, so the pieces join there.
        for (int k = 0; k < 3; ++k) piece->Add(frame(2 * r + k), 3);
        rail.Move(piece, 2);
    }
    const VectorArray<Vec2<double>, double> noShape;
    for (bool closedRail : {false, true}) {
        Points<double> pool;
        Container<Surf> out;
        Surf::CreateRailLoft(out, pool, rail, noShape, closedRail, profile, true, 1, Vec2<double>(0, 0));
        // Four segments along two pieces give 8 walls. The open rail adds a cap at either end,
        // after the walls, at indices 8 and 9; a closed rail has no ends to cap.
        ASSERT_EQ(out.Count(), closedRail ? 8 : 10);
        for (int k = 0; k < 8; ++k) EXPECT_TRUE(out[k]->IsNSurf());
        if (!closedRail) {
            EXPECT_TRUE(out[8]->IsFSurf());
            EXPECT_TRUE(out[9]->IsFSurf());
            V3 n0, n1;
            ASSERT_TRUE(out[8]->CalcNorm(n0));
            ASSERT_TRUE(out[9]->CalcNorm(n1));
            // An angle below a right angle tests only the side a cap faces: the normal of cap 8
            // has a positive z and that of cap 9 a negative one.
            EXPECT_LT(n0.Angle(V3(0, 0, 1)), 1.5707963267948966);
            EXPECT_LT(n1.Angle(V3(0, 0, -1)), 1.5707963267948966);
        }
        // Neighbouring profile segments share their seam points: 4 corners per copy, and the loft
        // through three sections adds one inner control column per piece, shared the same way.
        const int copies = closedRail ? 4 : 5;
        // That is 20 + 8 = 28 points for the open rail and 16 + 8 = 24 for the closed one, whose
        // last section is the first again. Seam points made once per segment would raise both
        // totals.
        EXPECT_EQ(pool.Count(), 4 * copies + 4 * 2);
    }
    // A piece of one frame and a shape shorter than the rail make nothing for their piece.
    rail[1]->m_count = 1;
    Points<double> pool;
    Container<Surf> out;
    Surf::CreateRailLoft(out, pool, rail, noShape, false, profile, false, 1, Vec2<double>(0, 0));
    // Only the four walls of piece 0: the caps are switched off in this call, and piece 1 with its
    // single frame spans no length.
    EXPECT_EQ(out.Count(), 4);
    VectorArray<Vec2<double>, double> shape;
    shape.Add(Vec2<double>(2, 0), 1);
    // Lowering the count left the frames in the array's storage, so raising it brings back all
    // three. Piece 1 is usable again, and what stops it now is the shape, whose one entry serves
    // piece 0.
    rail[1]->m_count = 3;
    Container<Surf> shaped;
    Surf::CreateRailLoft(shaped, pool, rail, shape, false, profile, false, 1, Vec2<double>(0, 0));
    EXPECT_EQ(shaped.Count(), 4);
    V3 c;
    ASSERT_TRUE(shaped[0]->IsNSurf());
    const NSurf& b = static_cast<const NSurf&>(*shaped[0]);
    // The profile's corners lie at x = -1 or 1, so the absolute value holds whichever corner comes
    // first.
    EXPECT_DOUBLE_EQ(std::fabs(pool.pos[b.surface->pntIdx.rows[0][0]].x), 2);  // scaled by 2
    (void)c;
}

TEST_F(Builders, FrozenFSurfAndNSurfShareTheirEdge)
{
    // A free-form square 0 1 2 3 whose edge 1-2 is a curve through m, and a NURBS body on the other
    // side whose column 0 runs back along that curve.
    const int c0 = Add({0, 0, 0}), c1 = Add({2, 0, 0}), c2 = Add({2, 2, 0}), c3 = Add({0, 2, 0}), m = Add({2.5, 1, 0});
    Container<Surf> surfs;
    FSurf* f = new FSurf(pnts);
    NurbsCurve<double>* l = f->AddEmptyCurM(1);
    l->MoveSegBB(Line(c0, c1), false, false, 4);
    l->MoveSegBB(Curve({c1, m, c2}), false, false, 4);
    l->MoveSegBB(Line(c2, c3), false, false, 4);
    l->MoveSegBB(Line(c3, c0), false, false, 4);
    l->RefreshPwBox();
    surfs.Move(f, 2);
    NSurf* n = new NSurf(pnts);
    NurbsSurface<double>& s = *n->surface;
    const int e0 = Add({4, 2, 0}), e1 = Add({4.5, 1, 0.5}), e2 = Add({4, 0, 0});
    // Column 0 names the same pool indices as the curved edge of the square. The topology lists
    // surfaces per point index, so equal positions under other indices would not make the two
    // neighbours.
    const int grid[3][2] = {{c2, e0}, {m, e1}, {c1, e2}};
    ASSERT_TRUE(s.Pw.Alloc(3, 2));
    ASSERT_TRUE(s.pntIdx.Alloc(3, 2));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            const V3 P = pnts.pos[grid[i][j]];
            s.Pw.rows[i][j] = Vec4<double>(P.x, P.y, P.z, 1);
            s.pntIdx.rows[i][j] = grid[i][j];
        }
    // Degree 2 over three rows and degree 1 over two columns, with all weights 1, make column 0
    // the same quadratic as the curve c1, m, c2, run backwards.
    s.knotU.AllocDefKnot(2, KNOT_CLAMPED, 3);
    s.knotV.AllocDefKnot(1, KNOT_CLAMPED, 2);
    n->ReAllocEdgSeg();
    s.RefreshBox();
    surfs.Move(n, 2);
    // Built once both surfaces are complete and in the container, and used unchanged by both
    // passes below.
    SurfTopoD topo(surfs, pnts);
    topo.AllocPntSurfI();
    topo.AllocEdges();
    LineSegment<double> probe(pnts.pos, c1, c2);
    for (int order = 0; order < 2; ++order) {
        Container<Pol> pols;
        // Both Freeze calls of a pass share this container, and each pass starts with an empty
        // one, so the second pass has to make its division points anew.
        Container<DynamicArray<int>> edgePnts;
        const int before = pnts.Count();
        // Either one may freeze first.
        surfs[order]->Freeze(pols, pnts, edgePnts, topo, 3);
        surfs[1 - order]->Freeze(pols, pnts, edgePnts, topo, 3);
        ASSERT_GE(pols.Count(), 4);
        std::set<int> fs, ns;
        // The square freezes to a single polygon, so it is the first one when it goes first and
        // the last one otherwise; all the others belong to the NURBS body.
        const int fi = order == 0 ? 0 : pols.Count() - 1;
        for (int i : Vec(pols[fi]->chain)) fs.insert(i);
        for (int k = 0; k < pols.Count(); ++k)
            if (k != fi)
                for (int i : Vec(pols[k]->chain)) ns.insert(i);
        // The curve's two inner division points are new and in both.
        int shared = 0;
        // Indices from before upwards are the points made in this pass. Division into three puts
        // two points inside the curve, and both bodies must name the same two or a crack would
        // open between them.
        for (int k = before; k < pnts.Count(); ++k)
            if (fs.count(k) && ns.count(k)) ++shared;
        EXPECT_EQ(shared, 2) << "first frozen: " << order;
        EXPECT_TRUE(fs.count(c1) && ns.count(c1) && fs.count(c2) && ns.count(c2));
    }
    (void)probe;
}

}  // namespace
