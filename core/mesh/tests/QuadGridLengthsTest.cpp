// The quad UV mapping's reading of a grid: corners read through one exchange, straight lengths
// over the point grid, against the copied cells and the quad grid's node distances.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>

#include "core/mesh/Container2D.h"
#include "core/mesh/QuadGrid.h"
#include "core/mesh/QuadPolygon.h"
#include "core/mesh/UVMap.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using V3 = Vec3<double>;
using QP = QuadPolygon<double>;
using Pnts = VectorArray<V3, double>;

QP* NewCell(int pol, std::initializer_list<int> corners, std::initializer_list<int> loop)
{
    QP* q = new QP();
    q->pol = pol;
    int i = 0;
    for (int c : corners) q->corn[i++] = c;
    q->loopPnts = mesh_test::Ints(loop);
    q->loopPolPos = mesh_test::Ints(loop);
    return q;
}

}  // namespace

// The point grid read through an exchange of corners equals the point grid of copies whose corners
// were exchanged so; the straight running lengths over a point grid equal the node distances of
// CalculateDistancesFromQuadGrid (flags 0) exactly, a side's inner point not counted.
TEST(QuadGridHelpers, CornerExchangeAndStraightLengths)
{
    // 2 x 2 cells over a 3 x 3 lattice of uneven points 3 * j + k, cell (1, 1) with an inner point
    // 9 on its side c1-c2.
    Pnts pos;
    for (const V3& p : {V3(0, 0, 0), V3(0, 1, 0), V3(0, 3, 0.5), V3(2, 0, 0), V3(2.5, 1.5, 0), V3(2, 3, 0), V3(3, 0, 1),
                        V3(3, 1, 0), V3(4, 4, 0), V3(3.5, 2, 0)})
        pos.Add(p, 10);
    Container2D<QP> grid;
    ASSERT_TRUE(grid.Alloc(2, 2));
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 2; ++k) {
            const int at = 3 * j + k;
            if (j == 1 && k == 1) grid.Set(j, k, NewCell(3, {0, 1, 3, 4}, {at, at + 3, 9, at + 4, at + 1}));
            else grid.Set(j, k, NewCell(2 * j + k, {0, 1, 2, 3}, {at, at + 3, at + 4, at + 1}));
        }
    const int exchanges[][4] = {{0, 1, 2, 3}, {1, 2, 3, 0}, {1, 0, 3, 2}, {3, 2, 1, 0}, {2, 1, 0, 3}};
    for (const auto& ex : exchanges) {
        Container2D<QP> moved(grid);
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k)
                for (int c = 0; c < 4; ++c) moved(j, k)->corn[c] = grid(j, k)->corn[ex[c]];
        GridArray<int> read, want;
        CalculatePntGridFromQuadGrid(read, grid, ex);
        CalculatePntGridFromQuadGrid(want, moved);
        ASSERT_EQ(read.nRows, 3);
        ASSERT_EQ(read.nCols, 3);
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) EXPECT_EQ(read(j, k), want(j, k)) << ex[0] << ex[1] << ex[2] << ex[3];

        GridArray<Vec2<double>> straight, dist;
        Container<DynamicArray<double>> edgeDist;
        GridArray<Vec4<int>> quadEdges;
        Pnts mutablePos(pos);
        CalculateDistancesFromPntGrid(straight, read, pos);
        CalculateDistancesFromQuadGrid(dist, edgeDist, quadEdges, mutablePos, moved, 0, 0, 0);
        ASSERT_EQ(straight.nRows, dist.nRows);
        ASSERT_EQ(straight.nCols, dist.nCols);
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(straight(j, k).x, dist(j, k).x) << j << ", " << k;
                EXPECT_EQ(straight(j, k).y, dist(j, k).y) << j << ", " << k;
            }
    }
    // Along column 2 without the exchange: |(2, 3) - (0, 3, 0.5)| then |(4, 4) - (2, 3)|.
    GridArray<int> pnts;
    GridArray<Vec2<double>> straight;
    CalculatePntGridFromQuadGrid(pnts, grid);
    CalculateDistancesFromPntGrid(straight, pnts, pos);
    EXPECT_DOUBLE_EQ(straight(2, 2).x, std::sqrt(4.25) + std::sqrt(5.0));
    EXPECT_EQ(straight(0, 0).x, 0.0);
    EXPECT_EQ(straight(0, 0).y, 0.0);
    // A node outside the points adds no length; an empty point grid gives an empty result.
    pnts(0, 1) = 99;
    CalculateDistancesFromPntGrid(straight, pnts, pos);
    EXPECT_EQ(straight(0, 1).y, 0.0);
    EXPECT_EQ(straight(0, 2).y, 0.0);
    EXPECT_EQ(straight(1, 1).x, 0.0);
    GridArray<int> none;
    CalculateDistancesFromPntGrid(straight, none, pos);
    EXPECT_EQ(straight.nRows, 0);
}

TEST(QuadGridLengths, UnitGridsRunAlongRowsAndColumns)
{
    // Node (j, k) at (k, j, 0): first components count down the columns, second along the rows.
    for (const auto& [R, C] : {std::pair{2, 3}, std::pair{1, 4}, std::pair{3, 1}}) {
        Pnts pos;
        GridArray<int> pnts;
        ASSERT_TRUE(pnts.Alloc(R, C));
        for (int j = 0; j < R; ++j)
            for (int k = 0; k < C; ++k) {
                pnts(j, k) = pos.m_count;
                pos.Add(V3(k, j, 0), 8);
            }
        GridArray<Vec2<double>> dist;
        CalculateDistancesFromPntGrid(dist, pnts, pos);
        ASSERT_EQ(dist.nRows, R);
        ASSERT_EQ(dist.nCols, C);
        for (int j = 0; j < R; ++j)
            for (int k = 0; k < C; ++k) {
                EXPECT_EQ(dist(j, k).x, double(j)) << R << "x" << C << " at " << j << ", " << k;
                EXPECT_EQ(dist(j, k).y, double(k)) << R << "x" << C << " at " << j << ", " << k;
            }
    }
}
