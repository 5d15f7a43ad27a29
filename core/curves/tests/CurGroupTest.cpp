// Planar curve groups: gathering, the open, single closed and analysed forms, the outline and the
// inner loops of squares, split rectangles and trees, and the anticlockwise order at a vertex.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "core/curves/CurGroup.h"

namespace {

using V3 = Vec3<double>;
using Pos = VectorArray<V3, double>;
constexpr double kTol = 1e-6;
constexpr double kDeg = 0.017453292519943295;

Pos P(std::initializer_list<V3> v)
{
    Pos out;
    for (const V3& p : v) out.Add(p, 8);
    return out;
}

int Poly(Curs& s, std::initializer_list<V3> v, bool closed = false) { return s.AddPolyLine(P(v), closed, 1, 4); }

// One NURBS segment through the listed control points (weights 1).
int Nurbs(Curs& s, std::initializer_list<V3> v, int degree, bool closed = false)
{
    return s.AddNCur2(P(v), nullptr, degree, closed, 1, 4);
}

// Twice the signed area of a curve's control polygon in the (x, y) plane: positive anticlockwise.
double Area2(const Cur& c, int ax = 0, int ay = 1)
{
    double a = 0;
    for (int j = 0; j < c.segs.Count(); ++j) {
        const BaseSegment<double>& s = *c.segs[j];
        for (int i = 0; i + 1 < s.Count(); ++i) {
            V3 p, q;
            s.CalcCP(p, i);
            s.CalcCP(q, i + 1);
            a += p[ax] * q[ay] - q[ax] * p[ay];
        }
    }
    return a;
}

void ExpectNear(const V3& a, const V3& b) { EXPECT_LT((a - b).Length(), 1e-12) << a.x << " " << a.y << " " << a.z; }

V3 Centre(const Cur& c) { return (c.box.min + c.box.max) * 0.5; }

// Every segment starts where the previous one ends, the last ends where the first starts.
void ExpectClosedChain(const Cur& c)
{
    const int n = c.segs.Count();
    ASSERT_GT(n, 0);
    for (int j = 0; j < n; ++j) {
        const BaseSegment<double>& a = *c.segs[j];
        const BaseSegment<double>& b = *c.segs[(j + 1) % n];
        V3 e, s;
        a.CalcCP(e, a.Count() - 1);
        b.CalcCP(s, 0);
        EXPECT_LT((e - s).Length(), 1e-9) << "joint " << j;
    }
    EXPECT_TRUE(c.IsClosed());
}

// Groups every curve of the set, in view axis, into one group (the first seed's).
void GroupAll(CurGroup& g, Curs& s, e_PAxis axis = PAXIS_Z)
{
    DynamicArray<int> curIs;
    for (int i = 0; i < s.curs.Count(); ++i) curIs.Add(i, 8);
    g.Alloc(curIs, s.curs, axis, kTol);
}

// A 2 x 1 rectangle split by a middle wall at x = 1: left half, right half, middle wall.
void SplitRectangle(Curs& s)
{
    Poly(s, {V3(1, 0, 0), V3(0, 0, 0), V3(0, 1, 0), V3(1, 1, 0)});
    Poly(s, {V3(1, 0, 0), V3(2, 0, 0), V3(2, 1, 0), V3(1, 1, 0)});
    Poly(s, {V3(1, 0, 0), V3(1, 1, 0)});
}

void ExpectSplitRectangleLoops(const CurGroup& g)
{
    EXPECT_EQ(g.opens.curs.Count(), 0);
    ASSERT_EQ(g.outlines.curs.Count(), 1);
    const Cur& o = *g.outlines.curs[0];
    EXPECT_EQ(o.segs.Count(), 6);
    EXPECT_NEAR(Area2(o), 4.0, 1e-9);  // the whole rectangle, anticlockwise
    ExpectClosedChain(o);
    ASSERT_EQ(g.inlines.curs.Count(), 2);
    double xs[2];
    for (int k = 0; k < 2; ++k) {
        const Cur& h = *g.inlines.curs[k];
        EXPECT_EQ(h.segs.Count(), 4);
        EXPECT_NEAR(Area2(h), 2.0, 1e-9);  // one half, anticlockwise
        ExpectClosedChain(h);
        xs[k] = Centre(h).x;
    }
    EXPECT_NEAR(xs[0] + xs[1], 2.0, 1e-9);
    EXPECT_NEAR(std::fabs(xs[0] - xs[1]), 1.0, 1e-9);
}

TEST(CurGroup, OpenPolylineIsKeptWholeInOpens)
{
    Curs s;
    Poly(s, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(2, 1, 0)});
    CurGroup g(nullptr);
    EXPECT_EQ(g.allocated, 0);
    EXPECT_EQ(g.axis, -1);
    GroupAll(g, s);
    EXPECT_EQ(g.allocated, 1);
    EXPECT_EQ(g.axis, PAXIS_Z);
    ASSERT_EQ(g.opens.curs.Count(), 1);
    EXPECT_EQ(g.opens.curs[0]->segs.Count(), 3);
    EXPECT_TRUE(g.opens.curs[0]->IsCurveEqual(*s.curs[0], 1e-12));
    EXPECT_EQ(g.outlines.curs.Count(), 0);
    EXPECT_EQ(g.inlines.curs.Count(), 0);
    EXPECT_EQ(g.records.Count(), 0);
}

TEST(CurGroup, SingleClosedSegmentGoesToBothResultsUnanalysed)
{
    Curs s;
    Nurbs(
        s,
        {V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(-1, 1, 0), V3(-1, 0, 0), V3(-1, -1, 0), V3(0, -1, 0), V3(1, -1, 0)},
        3, true);
    ASSERT_EQ(s.curs[0]->segs.Count(), 1);
    ASSERT_TRUE(s.curs[0]->IsClosed());
    CurGroup g(nullptr);
    GroupAll(g, s);
    ASSERT_EQ(g.outlines.curs.Count(), 1);
    ASSERT_EQ(g.inlines.curs.Count(), 1);
    EXPECT_TRUE(g.outlines.curs[0]->IsCurveEqual(*s.curs[0], 1e-12));  // its own direction
    EXPECT_TRUE(g.inlines.curs[0]->IsCurveEqual(*s.curs[0], 1e-12));
    EXPECT_EQ(g.opens.curs.Count(), 0);
    EXPECT_EQ(g.records.Count(), 0);
}

TEST(CurGroup, ClockwiseSquareGivesAnticlockwiseOutlineAndOneInnerLoop)
{
    Curs s;
    Poly(s, {V3(0, 0, 0), V3(0, 1, 0), V3(1, 1, 0), V3(1, 0, 0)}, true);
    ASSERT_LT(Area2(*s.curs[0]), 0);
    CurGroup g(nullptr);
    GroupAll(g, s);
    ASSERT_EQ(g.outlines.curs.Count(), 1);
    ASSERT_EQ(g.inlines.curs.Count(), 1);
    for (const Cur* c : {g.outlines.curs[0], g.inlines.curs[0]}) {
        EXPECT_EQ(c->segs.Count(), 4);
        EXPECT_NEAR(Area2(*c), 2.0, 1e-9);
        ExpectClosedChain(*c);
    }
    // The outline starts at the first corner of largest x met (the top one: the square's second
    // segment ends there) and leaves along the top edge, the first turning up from the x axis.
    V3 p0, p1;
    g.outlines.curs[0]->segs[0]->CalcCP(p0, 0);
    g.outlines.curs[0]->segs[0]->CalcCP(p1, 1);
    ExpectNear(p0, V3(1, 1, 0));
    ExpectNear(p1, V3(0, 1, 0));
    EXPECT_EQ(g.records.Count(), 4);
}

TEST(CurGroup, SplitRectangleGivesSixSegmentOutlineAndTwoInnerLoops)
{
    Curs s;
    SplitRectangle(s);
    CurGroup g(nullptr);
    GroupAll(g, s);
    EXPECT_EQ(g.records.Count(), 7);
    ExpectSplitRectangleLoops(g);
    // Every curve lies on the outline once or in an inner loop; none was walked twice.
    for (int k = 0; k < g.records.Count(); ++k) EXPECT_EQ(g.records[k]->flags & st_CGCUR::kOutlineTwice, 0);
}

// Vertices of degree 4 and a wall dangling into a room: the outline goes round the figure, each
// room is one anticlockwise loop, and a dangling wall is walked out and back inside its room.
TEST(CurGroup, LoopsOfGridsAndDanglingWalls)
{
    struct Case {
        const char* name;
        void (*build)(Curs&);
        int outlineSegs;
        std::vector<int> roomSegs;  // ascending
    } cases[] = {
        {"four rooms",
         [](Curs& s) {
             // Open corners: a closed curve would form a group of its own.
             Poly(s, {V3(1, 0, 0), V3(2, 0, 0), V3(2, 1, 0)});
             Poly(s, {V3(2, 1, 0), V3(2, 2, 0), V3(1, 2, 0)});
             Poly(s, {V3(1, 2, 0), V3(0, 2, 0), V3(0, 1, 0)});
             Poly(s, {V3(0, 1, 0), V3(0, 0, 0), V3(1, 0, 0)});
             Poly(s, {V3(1, 0, 0), V3(1, 1, 0), V3(1, 2, 0)});
             Poly(s, {V3(0, 1, 0), V3(1, 1, 0), V3(2, 1, 0)});
         },
         8,
         {4, 4, 4, 4}},
        {"dangling wall",
         [](Curs& s) {
             Poly(s, {V3(1, 0, 0), V3(0, 0, 0), V3(0, 0.5, 0), V3(0, 1, 0), V3(1, 1, 0)});
             Poly(s, {V3(1, 0, 0), V3(2, 0, 0), V3(2, 1, 0), V3(1, 1, 0)});
             Poly(s, {V3(1, 0, 0), V3(1, 1, 0)});
             Poly(s, {V3(0, 0.5, 0), V3(0.5, 0.5, 0)});
         },
         7,
         {4, 7}},
    };
    for (const Case& c : cases) {
        Curs s;
        c.build(s);
        CurGroup g(nullptr);
        GroupAll(g, s);
        ASSERT_EQ(g.outlines.curs.Count(), 1) << c.name;
        EXPECT_EQ(g.outlines.curs[0]->segs.Count(), c.outlineSegs) << c.name;
        EXPECT_GT(Area2(*g.outlines.curs[0]), 0) << c.name;
        std::vector<int> rooms;
        for (int k = 0; k < g.inlines.curs.Count(); ++k) {
            rooms.push_back(g.inlines.curs[k]->segs.Count());
            EXPECT_NEAR(Area2(*g.inlines.curs[k]), 2.0, 1e-9) << c.name;  // every room is 1 x 1
            ExpectClosedChain(*g.inlines.curs[k]);
        }
        std::sort(rooms.begin(), rooms.end());
        EXPECT_EQ(rooms, c.roomSegs) << c.name;
    }
}

// A doubled end control point leaves a zero-length leg: the right half's bottom wall at the
// middle vertex and the middle wall at the top. Their ends still leave along the walls.
TEST(CurGroup, DoubledEndControlPointChangesNoLoop)
{
    Curs s;
    Poly(s, {V3(1, 0, 0), V3(0, 0, 0), V3(0, 1, 0), V3(1, 1, 0)});
    Nurbs(s, {V3(1, 0, 0), V3(1, 0, 0), V3(2, 0, 0)}, 2);
    Poly(s, {V3(2, 0, 0), V3(2, 1, 0), V3(1, 1, 0)});
    Nurbs(s, {V3(1, 0, 0), V3(1, 1, 0), V3(1, 1, 0)}, 2);
    CurGroup g(nullptr);
    GroupAll(g, s);
    ExpectSplitRectangleLoops(g);
    for (int k = 0; k < g.records.Count(); ++k)
        for (int e = 0; e < 2; ++e) EXPECT_NEAR(g.EndDir(st_CURPNT{k, e}).Length(), 1.0, 1e-12);
}

TEST(CurGroup, TreeIsWalkedOutAndBackWithoutInnerLoops)
{
    Curs s;
    Poly(s, {V3(0, 0, 0), V3(1, 0, 0)});
    Poly(s, {V3(0, 0, 0), V3(-1, 1, 0)});
    Poly(s, {V3(0, 0, 0), V3(-1, -1, 0), V3(-2, -1, 0)});
    CurGroup g(nullptr);
    GroupAll(g, s);
    ASSERT_EQ(g.outlines.curs.Count(), 1);
    EXPECT_EQ(g.outlines.curs[0]->segs.Count(), 8);
    EXPECT_EQ(g.inlines.curs.Count(), 0);
    for (int k = 0; k < g.records.Count(); ++k) EXPECT_NE(g.records[k]->flags & st_CGCUR::kOutlineTwice, 0);
}

// Three ends at the origin: U straight up; A leaving at 0.3 degrees but bending down, B leaving at
// 359.5 degrees but bending up. The directions alone put B before A; the curves themselves put A
// below B, and the order follows the curves, also across 0.
TEST(CurGroup, NearEqualDirectionsAreOrderedByIsoDirectionsAcrossZero)
{
    Curs s;
    const double a = 0.3 * kDeg, b = -0.5 * kDeg;
    Poly(s, {V3(0, 0, 0), V3(0, 1, 0)});
    Nurbs(s, {V3(0, 0, 0), V3(std::cos(a), std::sin(a), 0), V3(2, -1, 0)}, 2);
    Nurbs(s, {V3(0, 0, 0), V3(std::cos(b), std::sin(b), 0), V3(2, 1, 0)}, 2);
    CurGroup g(nullptr);
    GroupAll(g, s);
    ASSERT_EQ(g.records.Count(), 3);
    // Work curves keep their ends; find each by its far end.
    int wU = -1, wA = -1, wB = -1;
    for (int k = 0; k < 3; ++k) {
        V3 e;
        const BaseSegment<double>& seg = *g.work.curs[k]->segs[0];
        seg.CalcCP(e, seg.Count() - 1);
        if (std::fabs(e.x) < 1e-9) wU = k;
        else if (e.y < 0) wA = k;
        else wB = k;
    }
    ASSERT_TRUE(wU >= 0 && wA >= 0 && wB >= 0);
    auto list = [&](int k) {
        const DynamicArray<st_CURPNT>& l = g.records[k]->incid[0];
        std::vector<int> out;
        for (int i = 0; i < l.m_count; ++i) {
            EXPECT_EQ(l.m_array[i].endI, 0);
            out.push_back(l.m_array[i].curI);
        }
        return out;
    };
    EXPECT_EQ(list(wU), (std::vector<int>{wA, wB}));
    EXPECT_EQ(list(wA), (std::vector<int>{wB, wU}));
    EXPECT_EQ(list(wB), (std::vector<int>{wU, wA}));
    // The outline leaves the extreme vertex along the curve turning up first from the x axis.
    EXPECT_EQ(g.start.endI, 1);
}

TEST(CurGroup, EveryCandidateLandsInExactlyOneGroupButInvalidSeeds)
{
    Curs s;
    s.AddEmptyCur(1, -1, 4);                                              // 0: no segment, invalid
    Poly(s, {V3(0, 0, 0), V3(1, 0, 0)});                                  // 1
    Poly(s, {V3(1, 0, 0), V3(1, 1, 0)});                                  // 2: joins 1
    Poly(s, {V3(5, 0, 0), V3(6, 0, 0), V3(6, 1, 0), V3(5, 1, 0)}, true);  // 3: closed square
    Poly(s, {V3(6, 1, 0), V3(7, 2, 0)});                                  // 4: touches the square
    Poly(s, {V3(1, 1, 0), V3(0, 1, 0)});                                  // 5: joins 2
    Poly(s, {V3(20, 0, 0), V3(21, 0, 0)});                                // 6: alone
    const int K = s.curs.Count();
    DynamicArray<int> curIs;
    for (int i = 0; i < K; ++i) curIs.Add(i, 8);
    std::vector<int> owner(K, -1);
    Container<CurGroup> groups;
    while (curIs.m_count > 0) {
        std::vector<bool> before(K, false);
        for (int k = 0; k < curIs.m_count; ++k) before[curIs.m_array[k]] = true;
        CurGroup* g = new CurGroup(nullptr);
        g->Alloc(curIs, s.curs, PAXIS_Z, kTol);
        groups.Move(g, 4);
        std::vector<bool> after(K, false);
        for (int k = 0; k < curIs.m_count; ++k) after[curIs.m_array[k]] = true;
        int taken = 0;
        for (int i = 0; i < K; ++i)
            if (before[i] && !after[i]) {
                EXPECT_EQ(owner[i], -1) << "curve " << i;
                owner[i] = groups.Count() - 1;
                ++taken;
            }
        ASSERT_GE(taken, 1);
    }
    ASSERT_EQ(groups.Count(), 5);
    // The invalid seed went first, into a group that stays empty.
    EXPECT_EQ(owner[0], 0);
    const CurGroup& dropped = *groups[0];
    EXPECT_EQ(dropped.allocated, 1);
    EXPECT_EQ(dropped.opens.curs.Count() + dropped.outlines.curs.Count() + dropped.inlines.curs.Count(), 0);
    EXPECT_EQ(dropped.work.curs.Count(), 0);
    EXPECT_EQ(owner[1], owner[2]);
    EXPECT_EQ(owner[1], owner[5]);
    EXPECT_NE(owner[3], owner[4]);  // closed curves stay alone
    for (int i : {3, 4, 6}) EXPECT_NE(owner[i], owner[1]);
    EXPECT_EQ(groups[owner[1]]->opens.curs.Count(), 1);
    EXPECT_EQ(groups[owner[1]]->opens.curs[0]->segs.Count(), 3);

    // A copy keeps the results; allocating again resets first.
    CurGroup copy(*groups[owner[3]]);
    EXPECT_EQ(copy.outlines.curs.Count(), 1);
    EXPECT_EQ(copy.inlines.curs.Count(), 1);
    EXPECT_EQ(copy.work.curs.Count(), 0);
    EXPECT_EQ(copy.allocated, 1);
    DynamicArray<int> again;
    again.Add(6, 1);
    groups[owner[3]]->Alloc(again, s.curs, PAXIS_Z, kTol);
    EXPECT_EQ(groups[owner[3]]->outlines.curs.Count(), 0);
    EXPECT_EQ(groups[owner[3]]->opens.curs.Count(), 1);
}

}  // namespace
