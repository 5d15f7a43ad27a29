// Quad cells (edge walks, edge frames, running lengths, the upper search) and the raw grid family.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "core/mesh/Container2D.h"
#include "core/mesh/QuadGrid.h"
#include "core/mesh/QuadPolygon.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using mesh_test::Ints;
using V3 = Vec3<double>;
using QP = QuadPolygon<double>;
using Pnts = VectorArray<V3, double>;

std::vector<int> Vec(const DynamicArray<int>& a) { return std::vector<int>(a.m_array, a.m_array + a.m_count); }
std::vector<double> Vec(const DynamicArray<double>& a) { return std::vector<double>(a.m_array, a.m_array + a.m_count); }

QP Cell(int pol, std::initializer_list<int> corners, std::initializer_list<int> loop)
{
    QP q;
    q.pol = pol;
    int i = 0;
    for (int c : corners) q.corn[i++] = c;
    q.loopPnts = Ints(loop);
    q.loopPolPos = Ints(loop);
    return q;
}

Pnts Points(std::initializer_list<V3> ps)
{
    Pnts out;
    for (const V3& p : ps) out.Add(p, 8);
    return out;
}

// A cell marked by its polygon index, for following cells through the grid helpers.
QP* Marked(int pol)
{
    QP* q = new QP();
    q->pol = pol;
    return q;
}

}  // namespace

TEST(QuadCell, EdgeWalksByCornersLoopAndReversal)
{
    struct Case {
        const char* name;
        QP cell;
        int edge;
        bool reverse;
        std::vector<int> points;
    };
    const Case cases[] = {
        {"edge 3 wraps round", Cell(0, {0, 1, 2, 3}, {10, 11, 12, 13}), 3, false, {13, 10}},
        {"edge 3 reversed", Cell(0, {0, 1, 2, 3}, {10, 11, 12, 13}), 3, true, {10, 13}},
        {"edge 1 is never reversed", Cell(0, {0, 1, 2, 3}, {10, 11, 12, 13}), 1, true, {11, 12}},
        {"an extra point on edge 0", Cell(0, {0, 2, 3, 4}, {10, 11, 12, 13, 14}), 0, false, {10, 11, 12}},
        {"an extra point on edge 2, reversed", Cell(0, {0, 1, 2, 4}, {10, 11, 12, 13, 14}), 2, true, {14, 13, 12}},
        // Bounded walks: an empty cell and corners outside the loop give nothing.
        {"an empty cell", QP(), 0, false, {}},
        {"a corner past the loop", Cell(0, {0, 1, 2, 7}, {10, 11, 12, 13}), 2, false, {}},
        {"a negative corner", Cell(0, {-1, 1, 2, 3}, {10, 11, 12, 13}), 3, false, {}},
        {"an edge outside 0 to 3", Cell(0, {0, 1, 2, 3}, {10, 11, 12, 13}), 4, false, {}},
    };
    for (const Case& c : cases) {
        DynamicArray<int> out;
        out.Add(99, 4);  // appended to, earlier entries kept and never reversed
        c.cell.CalcEdgPnts(out, c.edge, c.reverse);
        std::vector<int> want{99};
        want.insert(want.end(), c.points.begin(), c.points.end());
        EXPECT_EQ(Vec(out), want) << c.name;
    }
}

TEST(QuadCell, RunningLengthsAndUpperSearch)
{
    const Pnts p = Points({V3(0, 0, 0), V3(3, 0, 0), V3(3, 4, 0)});
    DynamicArray<double> d;
    DistPolyLine(d, p, Ints({0, 1, 2}));
    EXPECT_EQ(Vec(d), (std::vector<double>{0, 3, 7}));
    d.m_count = 0;
    DistPolyLine(d, p, DynamicArray<int>());
    EXPECT_EQ(Vec(d), (std::vector<double>{0}));
    d.m_count = 0;
    DistPolyLine(d, p, Ints({0, 9, 1}));  // an index outside the points adds no length
    EXPECT_EQ(Vec(d), (std::vector<double>{0, 0, 0}));

    const double a[] = {0, 1, 2};
    struct Case {
        int n;
        double x;
        int want;
    };
    const Case cases[] = {
        {3, 0.5, 1}, {3, 2, 2}, {3, -1, 0}, {3, 1, 2}, {3, 5, 2}, {2, 0, 1}, {1, -1, 0}, {1, 0, -1}, {0, -1, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(findBinTreeFloatHigh(a, c.n, c.x), c.want) << "n " << c.n << ", x " << c.x;
}

TEST(QuadCell, EdgeFrameSitsHalfWayAlongTheEdge)
{
    // Square 0-1-2-3 of side 2 in the XY plane, with an extra point (2, 0.5) on edge 1.
    const Pnts p = Points({V3(0, 0, 0), V3(2, 0, 0), V3(2, 0.5, 0), V3(2, 2, 0), V3(0, 2, 0)});
    const QP q = Cell(0, {0, 1, 3, 4}, {0, 1, 2, 3, 4});
    const V3 n(0, 0, 1);
    struct Case {
        int edge;
        V3 origin;
        V3 along;  // X for edges 0 and 2, Y for 1 and 3
    };
    const Case cases[] = {
        {0, V3(1, 0, 0), V3(1, 0, 0)},
        {1, V3(2, 1, 0), V3(0, 1, 0)},
        {2, V3(1, 2, 0), V3(1, 0, 0)},
        {3, V3(0, 1, 0), V3(0, 1, 0)},
    };
    for (const Case& c : cases) {
        CSys<double> f = CSys<double>::World();
        ASSERT_TRUE(q.CalculateEdgButtonCSYS(f, p, n, c.edge)) << "edge " << c.edge;
        EXPECT_NEAR((f.origin - c.origin).Length(), 0, 1e-12) << "edge " << c.edge;
        const V3 along = c.edge % 2 == 0 ? f.I : f.J;
        EXPECT_NEAR((along - c.along).Length(), 0, 1e-12) << "edge " << c.edge;
    }

    // No length, a normal along the edge, an empty cell: the frame is left as it was.
    const Pnts flat = Points({V3(0, 0, 0), V3(0, 0, 0), V3(0, 0, 0), V3(0, 0, 0)});
    CSys<double> f = CSys<double>::World();
    EXPECT_FALSE(Cell(0, {0, 1, 2, 3}, {0, 1, 2, 3}).CalculateEdgButtonCSYS(f, flat, n, 0));
    EXPECT_FALSE(q.CalculateEdgButtonCSYS(f, p, V3(1, 0, 0), 0));
    EXPECT_FALSE(QP().CalculateEdgButtonCSYS(f, p, n, 0));
    EXPECT_EQ(f.origin, V3(0, 0, 0));
    EXPECT_EQ(f.I, V3(1, 0, 0));
}

TEST(Container2DFamily, AllocatorsGiveTheShapeAndFreeTheirCells)
{
    int nm = -5, ns = -5;
    QP*** g = AllocNULLContainer2D<QP>(nm, ns, 2, 3);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(nm, 2);
    EXPECT_EQ(ns, 3);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(g[r][c], nullptr);
    g[1][2] = Marked(7);  // a stored cell is deleted with the grid (LSan checks)
    FreeContainer2D(g, nm, ns);
    EXPECT_EQ(nm, 0);
    EXPECT_EQ(ns, 0);

    g = AllocContainer2D<QP>(nm, ns, 2, 2);
    ASSERT_NE(g, nullptr);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            ASSERT_NE(g[r][c], nullptr);
            EXPECT_EQ(g[r][c]->pol, -1);
            EXPECT_EQ(g[r][c]->loopPnts.m_count, 0);
        }
    // The raw free keeps the cells: the caller still owns them.
    QP* kept = g[0][1];
    QP* rest[] = {g[0][0], g[1][0], g[1][1]};
    FreeRAWContainer2D(g, nm);
    delete kept;
    for (QP* q : rest) delete q;

    EXPECT_EQ(AllocRAWContainer2D<QP>(nm, ns, -1, 2), nullptr);
    EXPECT_EQ(nm, 0);
    EXPECT_EQ(ns, 0);
    EXPECT_EQ(AllocContainer2D<QP>(nm, ns, 0, 4), nullptr);
    EXPECT_EQ(nm, 0);
    EXPECT_EQ(ns, 4);
}

TEST(Container2DFamily, InsertsTakeTheCellsOverAtTheirPlace)
{
    // Grid 2 x 2 of cells marked 10 * master + slave; each insertion checked cell by cell.
    struct Case {
        const char* name;
        bool slave;  // InsertContainer2D_V_row, else ..._U_column
        int at;
        std::vector<std::vector<int>> want;  // marks by master, then slave; 100 + i the new cell i
    };
    const Case cases[] = {
        {"row at 0", true, 0, {{100, 0, 1}, {101, 10, 11}}},
        {"row at 1", true, 1, {{0, 100, 1}, {10, 101, 11}}},
        {"row at the end", true, 2, {{0, 1, 100}, {10, 11, 101}}},
        {"column at 0", false, 0, {{100, 101}, {0, 1}, {10, 11}}},
        {"column at the end", false, 2, {{0, 1}, {10, 11}, {100, 101}}},
    };
    for (const Case& c : cases) {
        Container2D<QP> g;
        ASSERT_TRUE(g.Alloc(2, 2));
        for (int r = 0; r < 2; ++r)
            for (int s = 0; s < 2; ++s) g.Set(r, s, Marked(10 * r + s));
        QP* cells[2] = {Marked(100), Marked(101)};
        g.rows = c.slave ? InsertContainer2D_V_row(g.rows, g.nRows, g.nCols, cells, c.at)
                         : InsertContainer2D_U_column(g.rows, g.nRows, g.nCols, cells, c.at);
        EXPECT_EQ(cells[0], nullptr) << c.name;
        EXPECT_EQ(cells[1], nullptr) << c.name;
        ASSERT_TRUE(g.IsValid()) << c.name;
        ASSERT_EQ(g.Rows(), int(c.want.size())) << c.name;
        ASSERT_EQ(g.Cols(), int(c.want[0].size())) << c.name;
        for (int r = 0; r < g.Rows(); ++r)
            for (int s = 0; s < g.Cols(); ++s) EXPECT_EQ(g(r, s)->pol, c.want[r][s]) << c.name << " " << r << ", " << s;
    }

    // 1 x 1: a row at 0 moves the old cell to (0, 1).
    Container2D<QP> one;
    ASSERT_TRUE(one.Alloc(1, 1));
    one.Set(0, 0, Marked(5));
    QP* cell[1] = {Marked(6)};
    one.rows = InsertContainer2D_V_row(one.rows, one.nRows, one.nCols, cell, 0);
    ASSERT_EQ(one.Rows(), 1);
    ASSERT_EQ(one.Cols(), 2);
    EXPECT_EQ(one(0, 1)->pol, 5);
    EXPECT_EQ(one(0, 0)->pol, 6);

    // A place outside the grid changes nothing and takes no cell.
    QP* stray[2] = {Marked(8), Marked(9)};
    QP*** before = one.rows;
    one.rows = InsertContainer2D_V_row(one.rows, one.nRows, one.nCols, stray, 3);
    one.rows = InsertContainer2D_U_column(one.rows, one.nRows, one.nCols, stray, -1);
    EXPECT_EQ(one.rows, before);
    EXPECT_EQ(one.Rows(), 1);
    EXPECT_EQ(one.Cols(), 2);
    ASSERT_NE(stray[0], nullptr);
    delete stray[0];
    delete stray[1];
}

// The position list walked: it differs from the point list here, so each walk shows which it reads.
TEST(QuadCell, PositionWalksOfFourAndSixPointCells)
{
    struct Case {
        std::vector<int> corners;
        int edge;
        bool reverse;
        std::vector<int> positions;
    };
    const Case cases[] = {
        {{0, 1, 2, 3}, 2, true, {3, 2}},  {{0, 1, 2, 3}, 2, false, {2, 3}}, {{0, 2, 3, 5}, 0, false, {0, 1, 2}},
        {{0, 2, 3, 5}, 3, false, {5, 0}}, {{0, 2, 3, 5}, 3, true, {0, 5}},  {{-1, 2, 3, 5}, 3, false, {}},
        {{0, 2, 3, 7}, 3, false, {}},
    };
    for (const Case& c : cases) {
        const int n = c.corners[3] == 3 ? 4 : 6;
        QP q;
        for (int k = 0; k < 4; ++k) q.corn[k] = c.corners[k];
        for (int i = 0; i < n; ++i) {
            q.loopPnts.Add(40 + i, n);
            q.loopPolPos.Add(i, n);
        }
        DynamicArray<int> out;
        q.CalcEdgPolPntI(out, c.edge, c.reverse);
        EXPECT_EQ(Vec(out), c.positions) << n << " points, edge " << c.edge << (c.reverse ? " reversed" : "");
    }
}

// A copied grid owns clones of the cells: equal content, other objects, alive after the source.
TEST(Container2DFamily, CopyClonesEveryCell)
{
    auto* src = new Container2D<QP>();
    ASSERT_TRUE(src->Alloc(2, 2));
    src->Set(0, 0, new QP(Cell(7, {0, 1, 2, 3}, {10, 11, 12, 13})));
    src->Set(1, 1, Marked(9));
    const Container2D<QP> copy(*src);
    const QP* kept = (*src)(0, 0);
    ASSERT_TRUE(copy.IsValid());
    ASSERT_EQ(copy.Rows(), 2);
    ASSERT_EQ(copy.Cols(), 2);
    ASSERT_NE(copy(0, 0), nullptr);
    EXPECT_NE(copy(0, 0), kept);
    EXPECT_EQ(copy(0, 1), nullptr);
    EXPECT_EQ(copy(1, 0), nullptr);
    delete src;
    EXPECT_EQ(copy(0, 0)->pol, 7);
    EXPECT_EQ(Vec(copy(0, 0)->loopPnts), (std::vector<int>{10, 11, 12, 13}));
    EXPECT_EQ(copy(0, 0)->corn[3], 3);
    EXPECT_EQ(copy(1, 1)->pol, 9);
}

// Quarter turns and reversals move the cells (marked 10 * row + column) without copying them.
TEST(Container2DFamily, TurnsAndReversalsMoveTheCells)
{
    auto grid = [](int rows, int cols) {
        auto* g = new Container2D<QP>();
        EXPECT_TRUE(g->Alloc(rows, cols));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) g->Set(r, c, Marked(10 * r + c));
        return g;
    };
    auto marks = [](const Container2D<QP>& g) {
        std::vector<std::vector<int>> out(g.Rows());
        for (int r = 0; r < g.Rows(); ++r)
            for (int c = 0; c < g.Cols(); ++c) out[r].push_back(g(r, c)->pol);
        return out;
    };
    struct Case {
        const char* name;
        int rows, cols;
        int op;  // 0 clockwise, 1 anticlockwise, 2 rows reversed, 3 row entries reversed
        std::vector<std::vector<int>> want;
    };
    const Case cases[] = {
        {"2 x 3 clockwise", 2, 3, 0, {{10, 0}, {11, 1}, {12, 2}}},
        {"2 x 3 anticlockwise", 2, 3, 1, {{2, 12}, {1, 11}, {0, 10}}},
        {"3 rows reversed", 3, 2, 2, {{20, 21}, {10, 11}, {0, 1}}},
        {"4 rows reversed", 4, 1, 2, {{30}, {20}, {10}, {0}}},
        {"3 entries reversed", 2, 3, 3, {{2, 1, 0}, {12, 11, 10}}},
    };
    for (const Case& c : cases) {
        Container2D<QP>* g = grid(c.rows, c.cols);
        const QP* first = (*g)(0, 0);
        if (c.op <= 1) g->rows = rotateContainer2D_90(g->rows, g->nRows, g->nCols, c.op == 0);
        else if (c.op == 2) ReverseMasterArray2D(g->rows, g->nRows);
        else ReverseSlaveArray2D(g->rows, g->nRows, g->nCols);
        ASSERT_TRUE(g->IsValid()) << c.name;
        EXPECT_EQ(marks(*g), c.want) << c.name;
        int found = 0;  // the first cell moved, not copied
        for (int r = 0; r < g->Rows(); ++r)
            for (int k = 0; k < g->Cols(); ++k) found += (*g)(r, k) == first;
        EXPECT_EQ(found, 1) << c.name;
        delete g;
    }
    // A grid without rows keeps none.
    int nm = 0, ns = 0;
    ReverseSlaveArray2D<QP>(nullptr, nm, ns);
    QP*** none = rotateContainer2D_90<QP>(nullptr, nm, ns, true);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(nm, 0);
    EXPECT_EQ(ns, 0);
}

TEST(QuadGridHelpers, PointGridAndPolygonList)
{
    Container2D<QP> one;
    ASSERT_TRUE(one.Alloc(1, 1));
    one.Set(0, 0, new QP(Cell(3, {0, 1, 2, 3}, {10, 11, 12, 13})));
    GridArray<int> pnts;
    CalculatePntGridFromQuadGrid(pnts, one);
    ASSERT_EQ(pnts.nRows, 2);
    ASSERT_EQ(pnts.nCols, 2);
    EXPECT_EQ((std::vector<int>{pnts(0, 0), pnts(0, 1), pnts(1, 0), pnts(1, 1)}), (std::vector<int>{10, 13, 11, 12}));

    // 2 x 2 cells over a 3 x 3 lattice of points 100 + 3 * j + k: each node from the cell that has it.
    Container2D<QP> four;
    ASSERT_TRUE(four.Alloc(2, 2));
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 2; ++k) {
            const int at = 100 + 3 * j + k;
            four.Set(j, k, new QP(Cell(4 + 2 * j + k, {0, 1, 2, 3}, {at, at + 3, at + 4, at + 1})));
        }
    CalculatePntGridFromQuadGrid(pnts, four);
    ASSERT_EQ(pnts.nRows, 3);
    ASSERT_EQ(pnts.nCols, 3);
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(pnts(j, k), 100 + 3 * j + k) << j << ", " << k;

    DynamicArray<int> pols;
    pols.Add(1, 4);  // appended to
    ExportPolIfromQuadGrid(pols, four);
    EXPECT_EQ(Vec(pols), (std::vector<int>{1, 4, 5, 6, 7}));

    Container2D<QP> empty;
    CalculatePntGridFromQuadGrid(pnts, empty);
    EXPECT_EQ(pnts.nRows, 0);
}

// A borrowed grid lays out the cells of another in its own order: turning and reversing it moves
// no cell of the source, and neither its release nor its end deletes one.
TEST(Container2DFamily, BorrowedGridLeavesTheCellsToTheirOwner)
{
    Container2D<QP> owner;
    ASSERT_TRUE(owner.Alloc(2, 3));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) owner.Set(r, c, Marked(10 * r + c));
    {
        BorrowedContainer2D<QP> view(owner);
        ASSERT_TRUE(view.IsValid());
        ASSERT_EQ(view.Rows(), 2);
        ASSERT_EQ(view.Cols(), 3);
        EXPECT_EQ(view(1, 2), owner(1, 2));
        view.rows = rotateContainer2D_90(view.rows, view.nRows, view.nCols, true);
        ReverseMasterArray2D(view.rows, view.nRows);
        ASSERT_TRUE(view.IsValid());
        EXPECT_EQ(view.Rows(), 3);
        // Clockwise (0, 2) goes to (2, 1) and (1, 2) to (2, 0), then the rows reversed.
        EXPECT_EQ(view(0, 0)->pol, 12);
        EXPECT_EQ(view(0, 1), owner(0, 2));
        EXPECT_EQ(owner(0, 0)->pol, 0);
    }
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(owner(r, c)->pol, 10 * r + c);
    BorrowedContainer2D<QP> view(owner);
    view.Release();
    EXPECT_TRUE(view.IsEmpty());
    EXPECT_TRUE(view.IsValid());
    Container2D<QP> none;
    BorrowedContainer2D<QP> empty(none);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(empty.IsValid());
}
