// Cross-boundary derivatives of a boundary edge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "core/curves/LineSegment.h"
#include "core/mesh/BEdge.h"
#include "core/mesh/tests/MeshTestUtil.h"

namespace {

using V3 = Vec3<double>;

// A straight edge along x whose outward direction is +y.
class LineEdge : public BEdge {
public:
    LineSegment<double> line;
    LineEdge(const V3& a, const V3& b) : line(a, b, -1) {}
    void CalculateEdgOutRay(BRay<double>& ray, double t) const override
    {
        line.CalcPnt(ray.origin, t);
        ray.direction = V3(0, 1, 0);
    }
    void RemapNewSegOldPnt(BaseSegment<double>&, Points<double>&) override {}
    void RefinePolSurf(Container<BEdge>&, RefPolSurfI&) override {}
    bool IsRevPick() const override { return false; }
    const BaseSegment<double>& EdgSeg() const override { return line; }
    BaseSegment<double>& EdgSegM() override { return line; }
};

TEST(BEdge, CalculateDScalesToTheMiddleDistance)
{
    LineEdge e(V3(0, 0, 0), V3(2, 0, 0));
    EXPECT_FALSE(e.IsCurEdge());
    // The opposite boundary rises from y = 1 to y = 3 along the edge.
    LineSegment<double> opp(V3(0, 1, 0), V3(2, 3, 0), -1);
    LineSegment<double> sec(V3(0, 0, 0), V3(2, 0, 0), -1);
    VectorArray<V3, double> d;
    d.Add(V3(9, 9, 9), 1);
    e.CalculateD(d, sec, opp, 4);
    ASSERT_EQ(d.m_count, 2);
    // Distances 1 and 3, middle 2: scaled by 4 / 2.
    EXPECT_DOUBLE_EQ(d[0].y, 2);
    EXPECT_DOUBLE_EQ(d[1].y, 6);
    EXPECT_EQ(d[0].x, 0);

    // Against the edge: the edge parameters mirror, the opposite ones do not.
    LineSegment<double> rev(V3(2, 0, 0), V3(0, 0, 0), -1);
    e.CalculateD(d, rev, opp, 4);
    ASSERT_EQ(d.m_count, 2);
    // Point 0 of rev takes the edge point at x = 2 and the opposite's start (0, 1): distance sqrt(5);
    // point 1 the edge point at x = 0 and the opposite's end (2, 3): sqrt(13).
    const double d0 = std::sqrt(5.0), d1 = std::sqrt(13.0), k = 4 / (0.5 * (d0 + d1));
    EXPECT_NEAR(d[0].y, d0 * k, 1e-12);
    EXPECT_NEAR(d[1].y, d1 * k, 1e-12);
}

// A line whose control-point count and middle parameter are given: the edge cases of the scale.
class ShapedLine : public LineSegment<double> {
public:
    int count = 2;
    double mid = 0.5;
    ShapedLine(const V3& a, const V3& b) : LineSegment<double>(a, b, -1) {}
    int Count() const override { return count; }
    double MidT() const override { return mid; }
};

TEST(BEdge, CalculateDFallsBackToScaleOneAndStaysFinite)
{
    LineEdge e(V3(0, 0, 0), V3(2, 0, 0));
    LineSegment<double> opp(V3(0, 1, 0), V3(2, 3, 0), -1);
    struct Case {
        const char* name;
        int count;
        double mid;
        bool onEdge;             // the opposite boundary lies on the edge: every distance 0
        std::vector<double> ys;  // expected y of each vector
    };
    const Case cases[] = {
        // One control point: its distance (1) times the direction, unscaled.
        {"one control point", 1, 0.5, false, {1}},
        // The middle parameter at the end: no interval holds it, distances 1 and 3 unscaled.
        {"middle outside", 2, 1.0, false, {1, 3}},
        {"middle before", 2, -0.5, false, {1, 3}},
        // A zero middle distance would divide by zero: scale 1, zero vectors.
        {"zero distance", 2, 0.5, true, {0, 0}},
    };
    LineSegment<double> onEdge(V3(0, 0, 0), V3(2, 0, 0), -1);
    for (const Case& c : cases) {
        ShapedLine sec(V3(0, 0, 0), V3(2, 0, 0));
        sec.count = c.count;
        sec.mid = c.mid;
        VectorArray<V3, double> d;
        e.CalculateD(d, sec, c.onEdge ? static_cast<const BaseSegment<double>&>(onEdge) : opp, 4);
        ASSERT_EQ(d.m_count, int(c.ys.size())) << c.name;
        for (int j = 0; j < d.m_count; ++j) {
            EXPECT_TRUE(std::isfinite(d[j].x) && std::isfinite(d[j].y) && std::isfinite(d[j].z)) << c.name;
            EXPECT_DOUBLE_EQ(d[j].y, c.ys[size_t(j)]) << c.name << " " << j;
            EXPECT_EQ(d[j].x, 0) << c.name;
        }
    }
}

#if defined(__GNUC__)
using mesh_test::Slot;

TEST(BEdge, SevenOperationsInOrderAfterTheDestructors)
{
    const std::ptrdiff_t slots[] = {
        Slot(&BEdge::CalculateEdgOutRay),
        Slot(&BEdge::RemapNewSegOldPnt),
        Slot(&BEdge::RefinePolSurf),
        Slot(&BEdge::IsCurEdge),
        Slot(&BEdge::IsRevPick),
        Slot(&BEdge::EdgSeg),
        Slot(&BEdge::EdgSegM),
    };
    for (std::ptrdiff_t i = 0; i < 7; ++i) EXPECT_EQ(slots[i], i + 2) << "operation " << i;
}
#endif

}  // namespace
