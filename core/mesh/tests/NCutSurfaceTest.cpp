// Cuts filed on the edges of a NURBS surface and its division between them.
#include <gtest/gtest.h>

#include "core/mesh/surfaces/NCutSurface.h"

namespace {

using V3 = Vec3<double>;

// A flat net of R x C pool points over [0, R-1] x [0, C-1], degree 1 both ways.
struct Cuts : ::testing::Test {
    Points<double> pnts;
    // Declared after pnts because members are initialised in declaration order and the surface is
    // built on that pool.
    NurbsSurface<double> surf{pnts};
    // An ASSERT in here returns from Make only, so the calling test would still run on after a
    // failed allocation.
    void Make(int R, int C)
    {
        ASSERT_TRUE(surf.Pw.Alloc(R, C));
        ASSERT_TRUE(surf.pntIdx.Alloc(R, C));
        for (int i = 0; i < R; ++i)
            for (int j = 0; j < C; ++j) {
                // The two grids run in parallel: pntIdx names the pool point and Pw holds the same
                // position with weight 1, so row 1, column 0 is the point (1, 0, 0) in both.
                surf.pntIdx.rows[i][j] = pnts.AddPoint(V3(i, j, 0), 8);
                surf.Pw.rows[i][j] = Vec4<double>(i, j, 0, 1);
            }
        // Each knot vector is sized by the count of control points in its direction, rows for u
        // and columns for v.
        surf.knotU.AllocDefKnot(1, KNOT_CLAMPED, R);
        surf.knotV.AllocDefKnot(1, KNOT_CLAMPED, C);
        surf.RefreshBox();
    }
};

TEST_F(Cuts, FilingRefusesCornersRepeatsAndBadEdges)
{
    Make(2, 2);
    NCutSurface<double> cs(surf);
    const double s = surf.knotU.StartT(), e = surf.knotU.EndT();
    // The raw pointer is handed over in each call and the test keeps no copy to delete, even where
    // the answer is false.
    EXPECT_FALSE(cs.MoveEdgSegUCutUnique(new UniCut<double>(s + 5e-11), 0, 1e-6));
    EXPECT_FALSE(cs.MoveEdgSegUCutUnique(new UniCut<double>(e - 5e-11), 2, 1e-6));
    // Edges are numbered 0 to 3, so 4 names none.
    EXPECT_FALSE(cs.MoveEdgSegUCutUnique(new UniCut<double>(0.5), 4, 1e-6));
    // Accepted at 2e-10 from the corner with a tolerance of 1e-12, while 5e-11 with 1e-6 was
    // refused above.
    EXPECT_TRUE(cs.MoveEdgSegUCutUnique(new UniCut<double>(s + 2e-10), 0, 1e-12));
    // The midpoint is its own mirror image, e - (t - s) = t, which is why the repeat from edge 2
    // lands on the same stored value.
    EXPECT_TRUE(cs.MoveEdgSegUCutUnique(new UniCut<double>(s + 0.5 * (e - s)), 0, 1e-6));
    // The same place seen from edge 2 is already there.
    EXPECT_FALSE(cs.MoveEdgSegUCutUnique(new UniCut<double>(s + 0.5 * (e - s)), 2, 1e-6));
    EXPECT_EQ(cs.cutsU.Count(), 2);
    EXPECT_EQ(cs.cutsV.Count(), 0);
}

TEST_F(Cuts, EdgeTwoCutIsMirroredAndGivenBack)
{
    Make(2, 2);
    NCutSurface<double> cs(surf);
    const double s = surf.knotU.StartT(), e = surf.knotU.EndT();
    // A quarter, not the middle, so that a missing reversal shows: over a range of 0 to 1 the cut
    // filed at 0.25 from edge 2 is stored at 0.75 and must come back as 0.25.
    const double t = s + 0.25 * (e - s);
    ASSERT_TRUE(cs.MoveEdgSegUCutUnique(new UniCut<double>(t), 2, 1e-6));
    EXPECT_DOUBLE_EQ(cs.cutsU[0]->value, e - (t - s));
    SObject<UniCut<double>> back(cs.ExportEdgUCut(2, 0));
    ASSERT_TRUE(back);
    EXPECT_DOUBLE_EQ(back->value, t);
    // One cut is filed, so index 1 is past the end. That and an edge number out of range both
    // answer null.
    EXPECT_EQ(cs.ExportEdgUCut(2, 1), nullptr);
    EXPECT_EQ(cs.ExportEdgUCut(7, 0), nullptr);
    ASSERT_TRUE(cs.MoveEdgSegUCutUnique(new UniCut<double>(surf.knotV.StartT() + 0.5), 3, 1e-6));
    SObject<UniCut<double>> v(cs.ExportEdgUCut(3, 0));
    EXPECT_DOUBLE_EQ(v->value, surf.knotV.StartT() + 0.5);
}

TEST_F(Cuts, DivideWithoutAndWithCuts)
{
    Make(2, 2);
    NCutSurface<double> cs(surf);
    Points<double> out;
    GridArray<SObject<NurbsSurface<double>>> grid;
    // With no cut filed the whole surface still comes back, as the single piece of a 1 x 1 grid
    // with its pool indices kept.
    cs.Divide(out, grid);
    ASSERT_EQ(grid.nRows, 1);
    ASSERT_EQ(grid.nCols, 1);
    ASSERT_TRUE(grid.rows[0][0].Obj());
    EXPECT_EQ(grid.rows[0][0]->pntIdx.rows[1][1], surf.pntIdx.rows[1][1]);

    const double s = surf.knotU.StartT(), e = surf.knotU.EndT();
    const double t = s + 0.25 * (e - s);
    ASSERT_TRUE(cs.MoveEdgSegUCutUnique(new UniCut<double>(t), 0, 1e-6));
    // The same grid is passed again, so Divide has to resize it and replace the earlier piece.
    // Rows of the grid follow the u pieces, columns the v pieces.
    cs.Divide(out, grid);
    ASSERT_EQ(grid.nRows, 2);
    ASSERT_EQ(grid.nCols, 1);
    const NurbsSurface<double>& a = *grid.rows[0][0];
    const NurbsSurface<double>& b = *grid.rows[1][0];
    EXPECT_DOUBLE_EQ(a.UMax(), t);
    EXPECT_DOUBLE_EQ(b.UMin(), t);
    V3 pa, pb;
    // Both pieces are evaluated on their common border, where the end of one range is the start of
    // the other, so a gap between them would show here.
    a.CalcPnt(pa, t, 0.5);
    b.CalcPnt(pb, t, 0.5);
    EXPECT_NEAR((pa - pb).Length(), 0, 1e-12);
    // Corners that existed before the cut keep their pool index; just the points made by the cut
    // lack one.
    EXPECT_EQ(a.pntIdx.rows[0][0], surf.pntIdx.rows[0][0]);
    EXPECT_EQ(a.pntIdx.rows[a.pntIdx.nRows - 1][0], -1);  // the new row at the cut

    // And a v cut on top: a 2 x 2 grid.
    ASSERT_TRUE(cs.MoveEdgSegUCutUnique(new UniCut<double>(surf.knotV.StartT() + 0.5), 1, 1e-6));
    // The u cut from the earlier call is still filed, as Divide does not use cuts up, so one cut
    // each way gives two by two pieces.
    cs.Divide(out, grid);
    ASSERT_EQ(grid.nRows, 2);
    ASSERT_EQ(grid.nCols, 2);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) EXPECT_TRUE(grid.rows[i][j].Obj());
}

TEST_F(Cuts, FullMultiplicityKnotDividesWithinTheGrid)
{
    Make(4, 2);
    // Emptying the count keeps the degree at 1. Four rows at degree 1 need 4 + 1 + 1 = 6 knots,
    // the number added next. The double 0.5 is full multiplicity, so the surface breaks there:
    // rows 0 and 1 carry the first half, rows 2 and 3 the second.
    surf.knotU.m_count = 0;
    for (double u : {0.0, 0.0, 0.5, 0.5, 1.0, 1.0}) surf.knotU.Add(u, 6);
    NCutSurface<double> cs(surf);
    ASSERT_TRUE(cs.MoveEdgSegUCutUnique(new UniCut<double>(0.25), 0, 1e-6));
    Points<double> out;
    GridArray<SObject<NurbsSurface<double>>> grid;
    // Counting the filed cuts alone would give two rows; the break at 0.5 adds a piece without any
    // cut being filed there.
    cs.Divide(out, grid);
    // Pieces at 0..0.25, 0.25..0.5 and 0.5..1: the grid holds all three.
    ASSERT_EQ(grid.nRows, 3);
    ASSERT_EQ(grid.nCols, 1);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(grid.rows[i][0].Obj());
    EXPECT_DOUBLE_EQ(grid.rows[2][0]->UMin(), 0.5);
}

}  // namespace

#include "core/mesh/surfaces/NSurf.h"

namespace {

TEST(NSurfIncludePicks, SplitsAtAPickedEdgePointAndSharesIt)
{
    Points<double> pnts;
    NSurf body(pnts);
    // The body comes with a surface of its own, so the net is filled through this reference
    // instead of by the fixture above.
    NurbsSurface<double>& s = *body.surface;
    ASSERT_TRUE(s.Pw.Alloc(2, 2));
    ASSERT_TRUE(s.pntIdx.Alloc(2, 2));
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            s.pntIdx.rows[i][j] = pnts.AddPoint(V3(i, j, 0), 8);
            s.Pw.rows[i][j] = Vec4<double>(i, j, 0, 1);
        }
    s.knotU.AllocDefKnot(1, KNOT_CLAMPED, 2);
    s.knotV.AllocDefKnot(1, KNOT_CLAMPED, 2);
    const double t = s.knotU.StartT() + 0.5 * (s.knotU.EndT() - s.knotU.StartT());
    // This pool point must agree with t: the net runs from x = 0 to x = 1 along u, so the middle
    // of the range on edge 0 is (0.5, 0, 0).
    const int k = pnts.AddPoint(V3(0.5, 0, 0), 1);
    Container<ItemObj<int, ItemObj<int, SurfPick<double>>>> picks;
    // The inner key is the pool index that the split has to reuse at the pick, and the pick itself
    // gives edge 0 and the parameter t.
    picks.Move(new ItemObj<int, ItemObj<int, SurfPick<double>>>(
                   0, new ItemObj<int, SurfPick<double>>(k, new SurfPick<double>(0, 0, t))),
               1);
    Container<NurbsSurface<double>> out;
    body.IncludePicks(out, picks, 1e-6);
    ASSERT_EQ(out.Count(), 2);
    // The first row of the second piece and the last row of the first are the same border, so both
    // must hold k and not a fresh copy of the point.
    EXPECT_EQ(out[1]->pntIdx.rows[0][0], k);
    EXPECT_EQ(out[0]->pntIdx.rows[out[0]->pntIdx.nRows - 1][0], k);
    // The other side's new point is made once and shared.
    const int other = out[0]->pntIdx.rows[out[0]->pntIdx.nRows - 1][1];
    // The index is not known in advance, so it is read from one piece, checked to be a real pool
    // index and not -1, and then compared with the other piece.
    EXPECT_GE(other, 0);
    EXPECT_EQ(out[1]->pntIdx.rows[0][1], other);
    EXPECT_EQ(body.surface->pntIdx.nRows, 2);  // the body is unchanged
}

}  // namespace
