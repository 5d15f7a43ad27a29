/*
 * Checks rays in space and in the plane: crossings with planes, edges and other rays, nearest
 * points, distances, comparison and the stream form. A plane is passed as a ray whose direction is
 * the normal. Many results are parameters measured in lengths of the direction, so non-unit
 * directions are used on purpose. The tests preset outputs with marker values to show that a
 * failed crossing leaves them untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/foundation/Ray.h"

namespace {
using V3 = Vec3<double>;
using R = BRay<double>;
// Returned as the parameter when two lines are parallel and no single nearest point exists.
constexpr double kMax = std::numeric_limits<double>::max();
}  // namespace

TEST(RayTest, PlaneCrossingsAndTheirToleranceEdges)
{
    R ray(V3(0, 0, 5), V3(0, 0, -1));
    // The normal has length 2 but the parameter is still 5, so normals need not be unit vectors.
    EXPECT_DOUBLE_EQ(ray.IntersectRayPlane(R(V3(0, 0, 0), V3(0, 0, 2))), 5.0);
    V3 out(9, 9, 9);
    EXPECT_TRUE(ray.IntersectRayPlane(out, V3(0, 0, 0), V3(0, 0, 2)));
    EXPECT_EQ(out, V3(0, 0, 0));

    // Dot products of direction and normal: 1e-11 and exactly 1e-10 are parallel (closed bound), 2e-10 not.
    R flat(V3(0, 0, 1), V3(1, 0, 0));
    struct Case {
        double nx;
        bool crosses;
    } cases[] = {{1e-11, false}, {1e-10, false}, {-1e-10, false}, {2e-10, true}};
    for (const Case& c : cases) {
        // The ray runs along x, so its dot product with this normal is exactly nx.
        V3 n(c.nx, 0, 1);
        out = V3(9, 9, 9);
        EXPECT_EQ(flat.IntersectRayPlane(out, V3(0, 0, 0), n), c.crosses) << c.nx;
        if (!c.crosses) {
            EXPECT_EQ(out, V3(9, 9, 9));
            // Parallel still answers 0, which callers rely on.
            EXPECT_EQ(flat.IntersectRayPlane(R(V3(0, 0, 0), n)), 0.0);
        }
    }
    // The fast form has no parallel test: it divides -1 by 1e-11 and lands far out at x = -1e11.
    flat.IntersectRayPlaneFast(out, V3(0, 0, 0), V3(1e-11, 0, 1));
    EXPECT_DOUBLE_EQ(out.x, -1e11);
    EXPECT_EQ(out.z, 1.0);

    // Plane or, failing that, the nearest point to another line.
    R other(V3(3, 1, 1), V3(0, 0, 1));
    // The ray runs parallel to the plane z = 0, so the answer is its point nearest to the vertical
    // line through (3, 1).
    flat.ProjectRayToPlaneOrRay(out, R(V3(0, 0, 0), V3(0, 0, 1)), other);
    EXPECT_EQ(out, V3(3, 0, 1));
    // This plane is x = 7 and is crossed, so the other line plays no part.
    flat.ProjectRayToPlaneOrRay(out, R(V3(7, 0, 0), V3(1, 0, 0)), other);
    EXPECT_EQ(out, V3(7, 0, 1));
}

TEST(RayTest, NearestPointsOfLines)
{
    R x(V3(0, 0, 0), V3(1, 0, 0));
    EXPECT_DOUBLE_EQ(x.ProjectRayToRay(R(V3(5, 1, 1), V3(0, 0, 1))), 5.0);
    // The result is the position along the edge, 0 at a and 1 at b, and not the ray's own
    // parameter, which would be 5.
    EXPECT_DOUBLE_EQ(x.ProjectRayToEdge(V3(5, 1, -1), V3(5, 1, 1)), 0.5);
    EXPECT_EQ(x.ProjectRayToRay(R(V3(0, 1, 0), V3(-2, 0, 0))), kMax);
    EXPECT_EQ(x.ProjectRayToEdge(V3(0, 1, 0), V3(3, 1, 0)), kMax);
    // A parallel edge measures to its end b.
    EXPECT_DOUBLE_EQ(x.DistEdge(V3(0, 1, 0), V3(3, 1, 0)), 1.0);
    // The closest point of the edge's line lies before a, so the distance is taken from a: offsets
    // 1 and 2 give the root of 5.
    EXPECT_DOUBLE_EQ(x.DistEdge(V3(5, 1, 2), V3(5, 1, 4)), std::sqrt(5.0));  // nearest at a
    EXPECT_DOUBLE_EQ(x.DistEdge(V3(5, 3, -1), V3(5, 3, 1)), 3.0);            // inside the edge
    EXPECT_DOUBLE_EQ(x.Dist3D(V3(2, 3, 4)), 5.0);
    // A direction of length 2 does not change the distance; the offsets 3 and 4 give 5.
    EXPECT_FLOAT_EQ(BRay<float>(Vec3<float>(0, 0, 0), Vec3<float>(0, 2, 0)).Dist3D(Vec3<float>(3, 7, 4)), 5.0f);
    EXPECT_FLOAT_EQ(BRay<float>(Vec3<float>(0, 0, 0), Vec3<float>(1, 0, 0))
                        .ProjectRayToRay(BRay<float>(Vec3<float>(5, 1, 1), Vec3<float>(0, 0, 1))),
                    5.0f);
}

TEST(RayTest, Dist2DIsEuclideanOnlyForAUnitProjectedDirection)
{
    V3 p(1, 1, 0);
    EXPECT_DOUBLE_EQ(R(V3(0, 0, 0), V3(1, 0, 0)).Dist2D(p, 0, 1), 1.0);
    // The dot product is used as the parameter without dividing by the squared length. It is 2,
    // which leads to the point (4, 0), and from there to (1, 1) the offsets are 3 and 1.
    EXPECT_DOUBLE_EQ(R(V3(0, 0, 0), V3(2, 0, 0)).Dist2D(p, 0, 1), std::sqrt(10.0));
}

TEST(RayTest, ThreePlanes)
{
    V3 out(9, 9, 9);
    V3 o(1, 2, 3);
    EXPECT_TRUE(R::Intersect3Plane(out, R(o, V3(2, 0, 0)), R(o, V3(0, 1, 0)), R(o, V3(0, 0, 5))));
    EXPECT_EQ(out, o);
    out = V3(9, 9, 9);
    // The third normal is the sum of the other two, so the planes share a whole line and no single
    // point can be given.
    EXPECT_FALSE(R::Intersect3Plane(out, R(o, V3(1, 0, 0)), R(o, V3(0, 1, 0)), R(o, V3(1, 1, 0))));
    EXPECT_EQ(out, V3(9, 9, 9));
}

TEST(RayTest, CrossingsOnAPrincipalPlane)
{
    R a(V3(0, 0, 7), V3(1, 0, 1));
    R b(V3(2, -1, 0), V3(0, 1, 0));
    V3 out;
    EXPECT_TRUE(a.IntersectRayRayAxis(out, b, PAXIS_Z));
    // The crossing is solved in x and y only; z then comes from ray a, 7 + 2 = 9. Ray b stays at z
    // = 0, so the two do not meet in space.
    EXPECT_EQ(out, V3(2, 0, 9));  // on this ray in space
    double t1 = 0, t2 = 0;
    EXPECT_TRUE(R::IntersectRayRayAxis(t1, t2, a, b, PAXIS_Z));
    EXPECT_DOUBLE_EQ(t1, 2.0);
    EXPECT_DOUBLE_EQ(t2, 1.0);

    // den = D[Y]E[X] - D[X]E[Y] with open bounds: 1e-10 crosses, 0.5e-10 is parallel.
    R x(V3(0, 0, 0), V3(1, 0, 0));
    EXPECT_TRUE(x.IntersectRayRayAxis(out, R(V3(0, 5, 0), V3(0, -1e-10, 0)), PAXIS_Z));
    out = V3(9, 9, 9);
    EXPECT_FALSE(x.IntersectRayRayAxis(out, R(V3(0, 5, 0), V3(0, -0.5e-10, 0)), PAXIS_Z));
    EXPECT_EQ(out, V3(9, 9, 9));
    t1 = 42, t2 = 43;
    // The second ray rises in z, but in the XY projection both run along x and count as parallel.
    EXPECT_FALSE(R::IntersectRayRayAxis(t1, t2, x, R(V3(0, 5, 0), V3(3, 0, 1)), PAXIS_Z));
    EXPECT_EQ(t1, 42);
    EXPECT_EQ(t2, 43);
}

TEST(RayTest, RayAgainstEdgeLineIncludingTheEdgeStart)
{
    R x(V3(0, 0, 0), V3(1, 0, 0));
    struct Case {
        V3 a, b;
        int axis;
        double t, s;
    } cases[] = {
        {{3, -1, 0}, {3, 1, 0}, PAXIS_Z, 3, 0.5},
        {{2, 0, 0}, {2, 1, 0}, PAXIS_Z, 2, 0},    // crossing exactly at the edge's start
        {{4, -1, 0}, {4, 0, 0}, PAXIS_Z, 4, 1},   // at its end
        {{5, 0, 9}, {5, 0, 7}, PAXIS_Y, 5, 4.5},  // XZ plane: the edge's line is reached beyond b
    };
    // s is not limited to the edge. In the last row z falls from 9 by 2 per edge length and
    // reaches 0 at s = 4.5, so a caller who needs a hit on the edge itself must test s against 0
    // and 1.
    for (const Case& c : cases) {
        double t = -1, s = -1;
        EXPECT_TRUE(x.IntersectRayEdgAxis(t, s, c.a, c.b, c.axis));
        EXPECT_DOUBLE_EQ(t, c.t);
        EXPECT_DOUBLE_EQ(s, c.s);
    }
    double t = 42, s = 43;
    EXPECT_FALSE(x.IntersectRayEdgAxis(t, s, V3(0, 1, 0), V3(5, 1, 0), PAXIS_Z));
    EXPECT_EQ(t, 42);
}

TEST(RayTest, IsParallelComparesTheAbsoluteOffset)
{
    R p(V3(0, 0, 0), V3(0, 0, 1));
    EXPECT_TRUE(R::IsParallel(p, p, 0.01, 0.001));
    EXPECT_FALSE(R::IsParallel(p, R(V3(0, 0, 0.02), V3(0, 0, 1)), 0.01, 0.001));
    // The offset has to be tested on both sides: a signed comparison would accept -0.02 as below
    // 0.01.
    EXPECT_FALSE(R::IsParallel(p, R(V3(0, 0, -0.02), V3(0, 0, 1)), 0.01, 0.001));
    // Shifts within the plane do not count, only the offset of 0.005 along the normal.
    EXPECT_TRUE(R::IsParallel(p, R(V3(5, 5, -0.005), V3(0, 0, 1)), 0.01, 0.001));
    EXPECT_FALSE(R::IsParallel(p, R(V3(0, 0, 0), V3(0, 0.01, 1)), 0.01, 0.001));  // angle 0.01
    EXPECT_FALSE(R::IsParallel(p, R(V3(0, 0, 0), V3(0, 0, 0)), 0.01, 0.001));     // zero direction: pi
}

TEST(RayTest, Equality)
{
    R a(V3(1, 2, 3), V3(4, 5, 6));
    EXPECT_TRUE(a.IsEqual(a));
    EXPECT_FALSE(a.IsEqual(R(V3(1, 2, 3), V3(4, 5, 7))));
    R n(V3(std::nan(""), 0, 0), V3(0, 0, 1));
    // Comparison is by value, so a ray holding NaN is not even equal to itself.
    EXPECT_FALSE(n.IsEqual(n));
}

#include "core/foundation/MemBlock.h"

TEST(RayTest, StreamFormIs48Bytes)
{
    R a(V3(1, -2, 3.5), V3(0, 0, -1e-300));
    MemBlock block;
    MemBlockWriter w(block);
    ASSERT_TRUE(a.Export(w));
    // Six doubles of 8 bytes each, with no header or padding.
    EXPECT_EQ(block.ContentSize(), 48u);
    R b;
    MemBlockReader r(block);
    ASSERT_TRUE(b.Import(r));
    EXPECT_TRUE(a.IsEqual(b));
    // A new reader starts at the front of the block again, so the two halves can be read as
    // separate vectors.
    MemBlockReader again(block);
    V3 o, d;
    ASSERT_TRUE(o.Import(again) && d.Import(again));
    EXPECT_EQ(o, a.origin);  // origin first, then direction
    EXPECT_EQ(d, a.direction);
    MemBlockReader end(block);
    R c;
    ASSERT_TRUE(c.Import(end));
    // The first Import used up all 48 bytes, so a second one has to fail.
    EXPECT_FALSE(c.Import(end));
}

TEST(RayTest, PlanRayParametersDistancesAndCrossings)
{
    using V2 = Vec2<double>;
    using R2 = BRay2<double>;
    // The components are the root of 0.5, which makes the direction a unit vector.
    const R2 diag(V2(1, 1), V2(std::sqrt(0.5), std::sqrt(0.5)));
    // Unit direction: parameters are signed distances, before the origin negative.
    EXPECT_DOUBLE_EQ(diag.ProjectPntToLineNorm(V2(3, 3)), 2 * std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(diag.ProjectPntToLineNorm(V2(0, 0)), -std::sqrt(2.0));
    EXPECT_NEAR(diag.DistPntToLine(V2(2, 0)), std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(diag.DistPntToLine(V2(4, 4)), 0.0, 1e-15);
    // A longer direction divides by its squared length; a zero one gives 0 and the origin distance.
    EXPECT_DOUBLE_EQ(R2(V2(0, 0), V2(2, 0)).ProjectPntToLineNorm(V2(3, 7)), 1.5);
    const R2 dead(V2(1, 2), V2(0, 0));
    EXPECT_EQ(dead.ProjectPntToLineNorm(V2(5, 5)), 0.0);
    // With a zero direction the line shrinks to its origin: offsets 3 and 4 give 5.
    EXPECT_DOUBLE_EQ(dead.DistPntToLine(V2(4, 6)), 5.0);

    struct Case {
        R2 a, b;
        bool crosses;
        double t1, t2;
    } cases[] = {
        {R2(V2(0, 0), V2(1, 0)), R2(V2(2, -3), V2(0, 1)), true, 2.0, 3.0},
        {R2(V2(0, 0), V2(1, 0)), R2(V2(-1, 1), V2(0, 2)), true, -1.0, -0.5},  // behind both origins
        {R2(V2(0, 0), V2(1, 0)), R2(V2(0, 1), V2(-1, 0)), false, 0, 0},       // parallel
        {R2(V2(0, 0), V2(1, 0)), R2(V2(0, 1), V2(1, 9e-11)), false, 0, 0},    // cross below 1e-10
        {R2(V2(0, 0), V2(1, 0)), R2(V2(0, 1), V2(1, 2e-10)), true, -5e9, -5e9},
        {R2(V2(0, 0), V2(0, 0)), R2(V2(0, 1), V2(1, 1)), false, 0, 0},  // zero direction
    };
    for (const Case& c : cases) {
        // Marker values that no row expects, so a write on a failed crossing is noticed.
        double t1 = 7, t2 = 8;
        EXPECT_EQ(R2::IntersectRayRay(t1, t2, c.a, c.b), c.crosses);
        if (c.crosses) {
            // The allowance grows with the expected value because the nearly parallel row gives
            // -5e9, where a fixed bound would be too strict. The small constant keeps the bound
            // above zero when the expected value is 0.
            EXPECT_NEAR(t1, c.t1, 1e-6 * std::fabs(c.t1) + 1e-15);
            EXPECT_NEAR(t2, c.t2, 1e-6 * std::fabs(c.t2) + 1e-15);
        } else {
            EXPECT_EQ(t1, 7.0);
            EXPECT_EQ(t2, 8.0);
        }
    }
}
