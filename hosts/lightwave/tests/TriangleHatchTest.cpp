// The triangle hatchings: which planes cut, the segments drawn inside the triangle, the two line
// styles, and spacings or boxes that draw nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "hosts/lightwave/TriangleHatch.h"

namespace {
struct Rec {
    bool lineTo;
    float x, y, z;
    int style;
};
void MoveTo(void* d, const float p[3], int style)
{
    static_cast<std::vector<Rec>*>(d)->push_back({false, p[0], p[1], p[2], style});
}
void LineTo(void* d, const float p[3], int, int)
{
    static_cast<std::vector<Rec>*>(d)->push_back({true, p[0], p[1], p[2], 0});
}

BBox<double, false> BoxOf(const Vec3<double>& a, const Vec3<double>& b, const Vec3<double>& c)
{
    BBox<double, false> box;
    box.Set2Pnt(a, a);
    box.AddPnt(b);
    box.AddPnt(c);
    return box;
}
}  // namespace

TEST(TriangleHatch, SegmentsBetweenTheCutEdgesInsideTheTriangle)
{
    const Vec3<double> a(0, 0, 0), b(4, 0, 0), c(0, 4, 0);
    std::vector<Rec> rec;
    const LwPtypeWireDrawAccess w{&rec, &MoveTo, &LineTo};
    DRAW_TRIANGLEHATCH_DASH(&w, a, b, c, BoxOf(a, b, c), 2, 0.25, 0xFF0000u);
    // Planes m = 0, 0.5, ..., 4: m = 0 touches a (a zero-length cut), m = 4 holds the edge bc.
    ASSERT_FALSE(rec.empty());
    std::vector<double> ms;
    for (std::size_t i = 0; i < rec.size(); ++i) {
        const Rec& r = rec[i];
        EXPECT_GE(r.x, -1e-6f);
        EXPECT_GE(r.y, -1e-6f);
        EXPECT_LE(r.x + r.y, 4.0f + 1e-6f);
        EXPECT_EQ(r.z, 0.0f);
        if (!r.lineTo) {
            EXPECT_EQ(r.style, 1);
            ms.push_back(double(r.x) + r.y);
        }
    }
    ASSERT_EQ(ms.size(), 9u);
    for (std::size_t k = 0; k < ms.size(); ++k) EXPECT_NEAR(ms[k], 0.5 * double(k), 1e-6);
    // An interior plane: one segment from the cut of ab to the cut of ca.
    std::size_t at = 0;
    while (at < rec.size() && !(!rec[at].lineTo && std::fabs(rec[at].x + rec[at].y - 1.5f) < 1e-6f)) ++at;
    ASSERT_LT(at + 1, rec.size());
    EXPECT_FLOAT_EQ(rec[at].x, 1.5f);
    EXPECT_FLOAT_EQ(rec[at].y, 0.0f);
    EXPECT_TRUE(rec[at + 1].lineTo);
    EXPECT_FLOAT_EQ(rec[at + 1].x, 0.0f);
    EXPECT_FLOAT_EQ(rec[at + 1].y, 1.5f);

    // The solid form: the same segments, style 0.
    std::vector<Rec> solid;
    const LwPtypeWireDrawAccess s{&solid, &MoveTo, &LineTo};
    DRAW_TRIANGLEHATCH_SOLID(&s, a, b, c, BoxOf(a, b, c), 2, 0.25, 0xFF0000u);
    ASSERT_EQ(solid.size(), rec.size());
    for (const Rec& r : solid) {
        if (!r.lineTo) {
            EXPECT_EQ(r.style, 0);
        }
    }
}

TEST(TriangleHatch, TheFirstPlaneIsTheFirstMultipleAtOrAboveTheBox)
{
    const Vec3<double> a(0.3, 0, 0), b(2.3, 0, 0), c(0.3, 2, 0);
    std::vector<Rec> rec;
    const LwPtypeWireDrawAccess w{&rec, &MoveTo, &LineTo};
    DRAW_TRIANGLEHATCH_SOLID(&w, a, b, c, BoxOf(a, b, c), 1, 1.0, 0);
    // The box runs from 0.3 to 4.6 in x + y + z: planes 1, 2, 3, 4.
    std::vector<double> ms;
    for (const Rec& r : rec)
        if (!r.lineTo) ms.push_back(double(r.x) + r.y);
    ASSERT_EQ(ms.size(), 2u);  // the triangle itself only reaches x + y = 2.3
    EXPECT_NEAR(ms[0], 1.0, 1e-6);
    EXPECT_NEAR(ms[1], 2.0, 1e-6);
}

TEST(TriangleHatch, SpacingsAndBoxesThatDrawNothing)
{
    const Vec3<double> a(0, 0, 0), b(4, 0, 0), c(0, 4, 0);
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        int count;
        double unit;
        BBox<double, false> box;
    };
    BBox<double, false> unset;
    BBox<double, false> huge = BoxOf(a, b, c);
    huge.AddPnt(Vec3<double>(1e300, 0, 0));
    const Case cases[] = {
        {"zero spacing", 0, 1.0, BoxOf(a, b, c)},
        {"negative spacing", 1, -1.0, BoxOf(a, b, c)},
        {"NaN unit", 1, std::nan(""), BoxOf(a, b, c)},
        {"infinite unit", 1, inf, BoxOf(a, b, c)},
        {"no box", 1, 1.0, unset},
        {"too many planes", 1, 1e-9, BoxOf(a, b, c)},
        {"a box far out", 1, 1.0, huge},
    };
    for (const Case& k : cases) {
        std::vector<Rec> rec;
        const LwPtypeWireDrawAccess w{&rec, &MoveTo, &LineTo};
        DRAW_TRIANGLEHATCH_DASH(&w, a, b, c, k.box, k.count, k.unit, 0);
        EXPECT_TRUE(rec.empty()) << k.name;
    }
    DRAW_TRIANGLEHATCH_DASH(nullptr, a, b, c, BoxOf(a, b, c), 1, 1.0, 0);
}
