// Offsets of closed polylines against CGAL's straight-skeleton offsets: with no vanishing edge,
// both give the polygon whose corners are the mitre points.
#include <gtest/gtest.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_2.h>
#include <CGAL/create_offset_polygons_2.h>

#include <cmath>
#include <vector>

#include "core/curves/Cur.h"
#include "core/curves/tests/WorldCSys.h"

namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using V3 = Vec3<double>;

// Our offset corners: the start of every segment of the single offset curve.
std::vector<V3> OursCorners(const std::vector<V3>& poly, double d, bool outwards)
{
    Points<double> pool;
    const int n = static_cast<int>(poly.size());
    for (const V3& p : poly) pool.AddPoint(p, n);
    Cur c(pool);
    // The modulo closes the polyline: with six points the last segment runs from 5 back to 0.
    for (int k = 0; k < n; ++k) c.AddLineSeg(k, (k + 1) % n, n);
    Container<Cur> out;
    std::vector<V3> corners;
    // The orientation flags assume a counter-clockwise polygon, as both tests supply. Any result
    // other than exactly one curve returns no corners, which then fails the count comparison in
    // ExpectSameCorners.
    if (c.OffsetCurve(out, pool, d, nullptr, outwards ? ORIENT_CW : ORIENT_ACW, WorldCSys(), 0, 1e-9) != 1)
        return corners;
    EXPECT_TRUE(out[0]->IsClosed());
    for (int j = 0; j < out[0]->segs.Count(); ++j) {
        const BaseSegment<double>& s = *out[0]->segs[j];
        V3 p;
        // On a closed curve each segment ends where the next begins, so taking the starts lists
        // every corner once.
        s.CalcPnt(p, s.StartT());
        corners.push_back(p);
    }
    return corners;
}

// CGAL's offset polygon: outwards the exterior form also returns its frame (the largest), which
// is dropped.
std::vector<V3> CgalCorners(const std::vector<V3>& poly, double d, bool outwards)
{
    CGAL::Polygon_2<K> p;
    for (const V3& q : poly) p.push_back(K::Point_2(q.x, q.y));
    auto r = outwards ? CGAL::create_exterior_skeleton_and_offset_polygons_2(d, p)
                      : CGAL::create_interior_skeleton_and_offset_polygons_2(d, p);
    std::vector<V3> corners;
    double frame = -1;
    // The absolute value is needed because the area is signed by the direction in which a polygon
    // runs.
    for (const auto& poly2 : r) frame = std::fmax(frame, std::fabs(CGAL::to_double(poly2->area())));
    for (const auto& poly2 : r) {
        // Exact equality is enough, since frame came from the same computation on the same
        // polygons. A lone polygon is kept.
        if (outwards && r.size() > 1 && std::fabs(CGAL::to_double(poly2->area())) == frame) continue;
        for (auto v = poly2->vertices_begin(); v != poly2->vertices_end(); ++v)
            corners.push_back(V3(CGAL::to_double(v->x()), CGAL::to_double(v->y()), 0));
    }
    return corners;
}

// The two sides may start at different corners, so each reference corner looks for the nearest of
// ours; the equal count is checked first.
void ExpectSameCorners(const std::vector<V3>& poly, double d, bool outwards)
{
    const std::vector<V3> ours = OursCorners(poly, d, outwards), ref = CgalCorners(poly, d, outwards);
    ASSERT_EQ(ours.size(), ref.size()) << (outwards ? "out" : "in");
    for (const V3& q : ref) {
        double best = 1e300;
        for (const V3& p : ours) best = std::fmin(best, std::hypot(p.x - q.x, p.y - q.y));
        EXPECT_LE(best, 1e-9) << q.x << " " << q.y << (outwards ? " out" : " in");
    }
}

TEST(OffsetCgalTest, ConvexPolygon)
{
    std::vector<V3> poly;
    for (int k = 0; k < 12; ++k) {
        // The corners lie on an ellipse with half axes 2 and 1. Its shortest edges are about 0.57
        // long and survive an offset of 0.1.
        const double a = 2 * 3.141592653589793 * k / 12;
        poly.push_back(V3(2 * std::cos(a), std::sin(a), 0));
    }
    for (bool outwards : {true, false}) ExpectSameCorners(poly, 0.1, outwards);
}

TEST(OffsetCgalTest, LShape)
{
    // The corner at (1, 1) is reflex: it moves to (0.8, 0.8) inwards and to (1.2, 1.2) outwards.
    // Both arms are 1 wide, so 0.6 remains after the inward offset.
    const std::vector<V3> poly = {{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}};
    for (bool outwards : {true, false}) ExpectSameCorners(poly, 0.2, outwards);
}

}  // namespace
