/*
 * Exercises VectorArray over 2D and 3D double points, mostly with small hand-built sets whose
 * answers can be worked out on paper. M3 and M2 turn braced lists into arrays, and Ints builds the
 * index lists that some methods take. Index results are positions in those lists, so reordering
 * the points changes the expected values. The last test instead generates polygons and compares
 * IntersectPntInPol with RefInside, leaving out the points for which OnBoundary returns true.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/foundation/VectorArray.h"

namespace {
using V2 = Vec2<double>;
using V3 = Vec3<double>;
using A2 = VectorArray<V2, double>;
using A3 = VectorArray<V3, double>;

template <class A, class V>
A Make(std::initializer_list<V> pts)
{
    A a;
    for (const V& p : pts) a.Add(p, 4);
    return a;
}
// The array type appears only as Make's return type, so it cannot be deduced and is named here.
// The typed parameter is also what lets a nested {0, 0, 0} become a point.
A3 M3(std::initializer_list<V3> p) { return Make<A3, V3>(p); }
A2 M2(std::initializer_list<V2> p) { return Make<A2, V2>(p); }

DynamicArray<int> Ints(std::initializer_list<int> v)
{
    DynamicArray<int> a;
    for (int i : v) a.Add(i, 4);
    return a;
}
}  // namespace

TEST(VectorArrayTest, ClosedCollinearFlat)
{
    // Equal ends are not enough: two coincident points are expected to be open, and the same start
    // and end with a third point between them closed.
    EXPECT_FALSE(M3({{0, 0, 0}, {0, 0, 0}}).IsClosed());
    EXPECT_TRUE(M3({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}).IsClosed());

    // All three points are on the x axis, yet the second and third lie on opposite sides of the
    // first and the answer is false. On the next line the points stay on one side and return to
    // the start, which is accepted.
    EXPECT_FALSE(M3({{0, 0, 0}, {1, 0, 0}, {-1, 0, 0}}).IsCollinear(0.001));
    EXPECT_TRUE(M3({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 0}}).IsCollinear(0.001));
    EXPECT_TRUE(M3({{0, 0, 0}, {1, 0, 0}}).IsCollinear(0.001));
    // The last point is 0.01 off the line, ten times the tolerance.
    EXPECT_FALSE(M3({{0, 0, 0}, {1, 0, 0}, {1, 0.01, 0}}).IsCollinear(0.001));
    // A repeated first point does not make a bent set collinear.
    EXPECT_FALSE(M3({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}}).IsCollinear(0.001));
    EXPECT_TRUE(M3({{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}}).IsCollinear(0.001));
    EXPECT_TRUE(M3({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}).IsCollinear(0.001));

    // Three results are told apart: 0 for points in one plane, 1 for points out of it, and -1
    // where the points fix no plane because they are collinear, coincident or fewer than three.
    EXPECT_EQ(M3({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}).IsFlatness(1e-6), 0);
    EXPECT_EQ(M3({{0, 0, 0}, {1, 0, 0}, {1, 1, 0.1}, {0, 1, 0}}).IsFlatness(1e-6), 1);
    EXPECT_EQ(M3({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}).IsFlatness(1e-6), -1);
    EXPECT_EQ(M3({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}).IsFlatness(1e-6), -1);
    EXPECT_EQ(M3({{0, 0, 0}, {1, 0, 0}}).IsFlatness(1e-6), -1);
    // A tilted plane is found whatever its orientation.
    EXPECT_EQ(M3({{0, 0, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 2}, {0.5, 0.5, 1}}).IsFlatness(1e-9), 0);
}

TEST(VectorArrayTest, NearestAndCornerPoints)
{
    EXPECT_EQ(A3().FindNearestPnt(V3(0, 0, 0)), -1);
    EXPECT_EQ(M3({{1, 0, 0}, {-1, 0, 0}, {0, 3, 0}}).FindNearestPnt(V3(0, 0, 0)), 0);  // tie: lowest index
    // The distances are 5, 1 and 3, so index 1 wins.
    EXPECT_EQ(M3({{5, 0, 0}, {-1, 0, 0}, {0, 3, 0}}).FindNearestPnt(V3(0, 0, 0)), 1);
    EXPECT_EQ(M2({{5, 0}, {0, 2}}).FindNearestPnt(V2(0, 0)), 1);

    A2 rect = M2({{0, 0}, {2, 0}, {2, 1}, {0, 1}});
    EXPECT_EQ(rect.FindCornerPoint2D(CORN4_RT), 2);
    EXPECT_EQ(rect.FindCornerPoint2D(CORN4_LB), 0);
    EXPECT_EQ(rect.FindCornerPoint2D(CORN4_RB), 1);
    EXPECT_EQ(rect.FindCornerPoint2D(CORN4_LT), 3);
    EXPECT_EQ(rect.FindCornerPoint2D(9), 0);
    // A single point is every corner at once and gives index 0; an empty array gives -1.
    EXPECT_EQ(M2({{4, 4}}).FindCornerPoint2D(CORN4_RT), 0);
    EXPECT_EQ(A2().FindCornerPoint2D(CORN4_RT), -1);
}

TEST(VectorArrayTest, ThreeDifferentNormals)
{
    DynamicArray<int> out;
    // The result holds the index of the first vector of each direction: 1 repeats 0 and 3 repeats
    // 2, which leaves 0, 2 and 4.
    EXPECT_EQ(M3({{0, 0, 1}, {0, 0, 1}, {0, 1, 0}, {0, 1, 0}, {1, 0, 0}}).Find3DifferentNormals(out), 3);
    ASSERT_EQ(out.Count(), 3);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(out[2], 4);
    // Length does not count, so (0, 0, 2) is the same normal as (0, 0, 1). Passing the filled list
    // again also shows that old entries are dropped: the count falls from 3 to 1.
    EXPECT_EQ(M3({{0, 0, 1}, {0, 0, 2}}).Find3DifferentNormals(out), 1);
    ASSERT_EQ(out.Count(), 1);
    EXPECT_EQ(out[0], 0);
    // The zero vector at index 1 has no direction and is passed over, and index 3 repeats index 0.
    EXPECT_EQ(M3({{0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 0, 3}}).Find3DifferentNormals(out), 2);
    ASSERT_EQ(out.Count(), 2);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(M3({{0, 0, 1}}).Find3DifferentNormals(out), 1);
}

TEST(VectorArrayTest, ShortestEdge)
{
    A3 sq = M3({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0.5, 3, 0}});   // edge 3 (back to 0) is 3.04, edge 1 is 3
    A3 pts = M3({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {1, 0.5, 0}});  // edge 3 is the shortest
    DynamicArray<int> list = Ints({0, 1, 2, 3});
    EXPECT_EQ(sq.FindShortestEdg(list, true), 1);
    // With true the edge from the last point back to the first takes part: its length is about
    // 1.12, against 4, 3 and about 3.91 for the others. With false it is left out, so index 3
    // cannot be the answer.
    EXPECT_EQ(pts.FindShortestEdg(list, true), 3);
    EXPECT_NE(pts.FindShortestEdg(list, false), 3);
    EXPECT_EQ(pts.FindShortestEdg(Ints({0, 1}), false), 0);
    EXPECT_EQ(M3({{0, 0, 0}}).FindShortestEdg(list, true), -1);
}

TEST(VectorArrayTest, FixScratchDoesNotRetestTheSlidPoint)
{
    // Point 1 is a spike, since the path runs to x = 1 and turns back to 0.5. Once it is gone, 0.5
    // is itself a turning point before 0.1, but it has moved into the slot just handled and is
    // expected to stay.
    A3 a = M3({{0, 0, 0}, {1, 0, 0}, {0.5, 0, 0}, {0.1, 0.0001, 0}});
    a.FixScratch(0.1);
    ASSERT_EQ(a.Count(), 3);
    EXPECT_EQ(a[0], V3(0, 0, 0));
    EXPECT_EQ(a[1], V3(0.5, 0, 0));
    EXPECT_EQ(a[2], V3(0.1, 0.0001, 0));
    A3 b = M3({{0, 0, 0}, {1, 0, 0}});
    b.FixScratch(3);
    EXPECT_EQ(b.Count(), 2);
}

TEST(VectorArrayTest, Arithmetic)
{
    A3 a = M3({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    // Both ends of the interval are included: a[2] becomes (14, 0, -9) here, and only then do the
    // later steps give (26, -2, -20).
    a.AritmeticMul(V3(2, 0, -1), Interval1D{1, 2});
    EXPECT_EQ(a[0], V3(1, 2, 3));
    EXPECT_EQ(a[1], V3(8, 0, -6));
    a.AritmeticSub(V3(1, 1, 1));
    EXPECT_EQ(a[0], V3(0, 1, 2));
    // An interval with equal ends changes nothing, so a[0] keeps its value.
    a.AritmeticSub(V3(1, 1, 1), Interval1D{0, 0});
    EXPECT_EQ(a[0], V3(0, 1, 2));
    a.AritmeticMul(V3(2, 2, 2));
    EXPECT_EQ(a[2], V3(26, -2, -20));

    A2 b = M2({{1, 0}, {0, 1}, {2, 2}});
    // Index 0 is listed twice and is therefore added to twice: (1, 0) + 2 * (1, 1) = (3, 2).
    DynamicArray<int> twice = Ints({0, 0, 2});
    b.AritmeticAdd(V2(1, 1), twice);
    EXPECT_EQ(b[0], V2(3, 2));
    EXPECT_EQ(b[1], V2(0, 1));
    b.AritmeticMul(V2(2, 3), Ints({1}));
    EXPECT_EQ(b[1], V2(0, 3));
    // A quarter turn anticlockwise takes (0, 3) to (-3, 0); the cosine of the rounded angle is not
    // exactly zero, hence the tolerance.
    b.AritmeticRotAcw(1.5707963267948966, Ints({1}));
    EXPECT_NEAR(b[1].x, -3, 1e-15);
    EXPECT_NEAR(b[1].y, 0, 1e-15);
}

namespace {
// Reference crossing test with the half-open rule: exact for integer coordinates off the boundary.
bool RefInside(const std::vector<V2>& pol, V2 p)
{
    bool in = false;
    const size_t n = pol.size();
    // j trails i by one and starts at the last vertex, so the closing edge is tested too.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const V2 &a = pol[i], &b = pol[j];
        // A vertex level with p counts as below it, so a ray through a vertex is not counted twice
        // where the outline passes through. Horizontal edges never pass this test, which also
        // keeps the division below from having a zero divisor.
        if ((a.y > p.y) != (b.y > p.y)) {
            double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x) in = !in;
        }
    }
    return in;
}
bool OnBoundary(const std::vector<V2>& pol, V2 p)
{
    const size_t n = pol.size();
    for (size_t i = 0; i < n; ++i) {
        const V2 &a = pol[i], &b = pol[(i + 1) % n];
        // Coordinates are small multiples of 0.5, so the product is exact and can be compared with
        // zero. The range test then limits the line to the edge.
        double cr = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cr == 0 && p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) && p.y >= std::min(a.y, b.y) &&
            p.y <= std::max(a.y, b.y))
            return true;
    }
    return false;
}
A2 FromVec(const std::vector<V2>& v)
{
    A2 a;
    for (const V2& p : v) a.Add(p, 8);
    return a;
}
}  // namespace

TEST(VectorArrayTest, PointInPolygonExamples)
{
    A2 sq = M2({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    EXPECT_EQ(sq.IntersectPntInPol(V2(1, 1), 1e-10), 1);
    EXPECT_EQ(sq.IntersectPntInPol(V2(3, 1), 1e-10), 0);
    EXPECT_EQ(A2().IntersectPntInPol(V2(0, 0), 1e-10), 0);
    // The ray passes through the vertex (2, 1).
    EXPECT_EQ(M2({{1, 0}, {2, 1}, {1, 2}, {0, 1}}).IntersectPntInPol(V2(1, 1), 1e-10) % 2, 1);
    // Horizontal edges lying on the ray.
    EXPECT_EQ(M2({{0, 0}, {3, 0}, {3, 1}, {4, 1}, {4, 2}, {0, 2}}).IntersectPntInPol(V2(1, 1), 1e-10) % 2, 1);
    // The mirror case: the outline narrows above the ray instead of widening.
    EXPECT_EQ(M2({{0, 0}, {4, 0}, {4, 1}, {3, 1}, {3, 2}, {0, 2}}).IntersectPntInPol(V2(1, 1), 1e-10) % 2, 1);
    // A spike touching the ray from one side does not cross it.
    EXPECT_EQ(M2({{0, 0}, {4, 0}, {5, 1}, {6, 0}, {8, 0}, {8, 3}, {0, 3}}).IntersectPntInPol(V2(1, 1), 1e-10) % 2, 1);
    // Here the spike reaches the ray from above.
    EXPECT_EQ(M2({{0, 0}, {8, 0}, {8, 3}, {6, 3}, {5, 1}, {4, 3}, {0, 3}}).IntersectPntInPol(V2(1, 1), 1e-10) % 2, 1);
}

TEST(VectorArrayTest, PointInPolygonMatchesAReferenceOnVerticesAndHorizontalEdges)
{
    // Random orthogonal-ish polygons on a small integer grid (so rays run through vertices and along
    // edges), tested at every grid point and half-step off the boundary.
    uint64_t s = 12345;
    // The fixed seed gives the same number sequence on every run, and the upper bits are used
    // because the low bits of such a generator repeat quickly.
    auto rnd = [&s](int n) {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((s >> 33) % uint64_t(n));
    };
    int checked = 0;
    for (int iter = 0; iter < 300; ++iter) {
        std::vector<V2> pol;
        const int n = 3 + rnd(8);
        for (int k = 0; k < n; ++k) {
            V2 p(rnd(7), rnd(7));
            if (k > 0 && rnd(2) == 0) p.y = pol.back().y;  // many horizontal edges
            pol.push_back(p);
        }
        A2 a = FromVec(pol);
        for (int yi = 0; yi <= 12; ++yi)
            for (int xi = -1; xi <= 13; ++xi) {
                V2 p(xi * 0.5, yi * 0.5);
                if (OnBoundary(pol, p)) continue;
                ++checked;
                // Only the parity of the result is compared: odd means inside.
                ASSERT_EQ(a.IntersectPntInPol(p, 1e-10) % 2 == 1, RefInside(pol, p))
                    << "iter " << iter << " p " << p.x << "," << p.y;
            }
    }
    // At most 300 * 13 * 15 = 58500 points are visited; this makes sure the boundary filter has
    // not left the test nearly empty.
    EXPECT_GT(checked, 10000);
}
