/*
 * Pins down the edge cases of the vector, matrix and colour templates next to ordinary values
 * worked out by hand: zero vectors, coincident points, tolerance limits and NaN. Angles are in
 * radians. Several functions report a degenerate input through a special return value, and the
 * tests also check what happens to the output arguments then. The last tests write vectors to a
 * memory block and read them back in the same order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/foundation/ColorVec.h"
#include "core/foundation/Mat4.h"
#include "core/foundation/VEC.h"

namespace {
constexpr double kPi = 3.141592653589793;
using V2 = Vec2<double>;
using V3 = Vec3<double>;
}  // namespace

TEST(VecTest, AnglesOfZeroVectorsAndCoincidentPoints)
{
    // A real angle between two vectors lies in 0 to pi, so -1 can stand for "no direction".
    EXPECT_EQ(V3(1, 0, 0).Angle(V3(0, 0, 0)), -1.0);
    EXPECT_EQ(V3(0, 0, 0).Angle2D(V3(1, 2, 3), 0, 1), -1.0);
    // Here -1 is also a true cosine, that of opposite vectors, so the value alone does not tell a
    // caller that a vector was zero.
    EXPECT_EQ(V3::AngleCos(V3(0, 0, 0), V3(1, 0, 0)), -1.0);
    // One arm has no length, and the answer is pi, the arccos of -1, rather than the -1 that Angle
    // gives.
    EXPECT_DOUBLE_EQ(V3::Angle3pnt(V3(1, 0, 0), V3(1, 0, 0), V3(0, 1, 0)), kPi);
    EXPECT_DOUBLE_EQ(V3(1, 0, 0).Angle(V3(0, 3, 0)), kPi / 2);
    // Nearly parallel vectors must not leave the arccos domain.
    double same = V3(0.1, 0.1, 0.1).Angle(V3(0.1, 0.1, 0.1) * 3.0);
    EXPECT_FALSE(std::isnan(same));
    // The arccos is very steep near 1: a rounding error of 1e-16 in the cosine already makes an
    // angle of about 1.5e-8, so zero cannot be demanded.
    EXPECT_LT(same, 1e-7);
    EXPECT_EQ(Vec3<float>(1, 0, 0).Angle(Vec3<float>(0, 0, 0)), -1.0f);
    EXPECT_FLOAT_EQ(Vec3<float>(1, 0, 0).Angle(Vec3<float>(-2, 0, 0)), float(kPi));
}

TEST(VecTest, AnticlockwiseAngles)
{
    EXPECT_DOUBLE_EQ(V2(-1, 0).AngleAcw(), kPi);
    EXPECT_DOUBLE_EQ(V2(0, -1).AngleAcw(), 3 * kPi / 2);
    EXPECT_EQ(V2(0, 0).AngleAcw(), 0.0);
    EXPECT_EQ(V2(0, 0).Angle(), -1.0);
    // Equal directions count as a full turn, not as 0, unlike the single-vector form, which
    // measures from the x axis and gives 0 for a zero vector.
    EXPECT_DOUBLE_EQ(V2::AngleAcw(V2(1, 1), V2(1, 1)), 2 * kPi);
    EXPECT_DOUBLE_EQ(V2::AngleAcw(V2(0, 1), V2(1, 0)), 3 * kPi / 2);
    EXPECT_DOUBLE_EQ(V2::AngleAcw(V2(1, 0), V2(0, 1)), kPi / 2);
}

TEST(VecTest, IntSlopeToleranceEdge)
{
    double t1 = 42, t2 = 43;
    // den = d1.y * d2.x - d1.x * d2.y, exactly 1e-10: still a crossing.
    EXPECT_TRUE(V2::IntSlope(t1, V2(0, 0), V2(0, 1e-10), t2, V2(0, 1), V2(1, 0)));
    // The point (0, t1 * 1e-10) has to meet (t2, 1), so t1 is 1 / 1e-10 and t2 is 0.
    EXPECT_DOUBLE_EQ(t1, 1e10);
    EXPECT_DOUBLE_EQ(t2, 0.0);
    t1 = 42, t2 = 43;
    // Half the tolerance counts as parallel. The odd start values 42 and 43 show that a refused
    // call writes neither parameter.
    EXPECT_FALSE(V2::IntSlope(t1, V2(0, 0), V2(0, 0.5e-10), t2, V2(0, 1), V2(1, 0)));
    EXPECT_EQ(t1, 42);
    EXPECT_EQ(t2, 43);
    // A general crossing lands on both lines.
    EXPECT_TRUE(V2::IntSlope(t1, V2(0, 0), V2(1, 1), t2, V2(4, 0), V2(0, 1)));
    EXPECT_DOUBLE_EQ(t1, 4);
    EXPECT_DOUBLE_EQ(t2, 4);
}

TEST(VecTest, RecognizePAxisAndAxisTables)
{
    EXPECT_EQ(V3(0, 0, -1).RecognizePAxis(1e-10), PAXIS_NZ);
    EXPECT_EQ(V3(0.6, 0.8, 0).RecognizePAxis(1e-10), PAXIS_NONE);
    EXPECT_EQ(V3(-1, 0, 0).RecognizePAxis(1e-10), PAXIS_NX);
    EXPECT_EQ(V3(0, 1, 0).RecognizePAxis(1e-10), PAXIS_Y);
    EXPECT_EQ(V3(1 + 1e-10, 0, 0).RecognizePAxis(1e-10), PAXIS_NONE);  // open bound
    EXPECT_EQ(xpaxis[6], 0);
    EXPECT_EQ(ypaxis[6], 0);
    V3 a(1, 2, 3);
    a.Copy(V3(7, 8, 9), PAXIS_Y);  // x and z
    // The coordinate along the given axis is left out, so y keeps its 2; IsEqualAxis below ignores
    // x in the same way. PAXIS_NONE leaves nothing out.
    EXPECT_EQ(a, V3(7, 2, 9));
    a.Copy(V3(4, 5, 6), PAXIS_NONE);
    EXPECT_EQ(a, V3(4, 5, 6));
    EXPECT_TRUE(V3(1, 2, 3).IsEqualAxis(V3(9, 2, 3), PAXIS_X));
    EXPECT_FALSE(V3(1, 2, 3).IsEqualAxis(V3(9, 2, 3), PAXIS_NONE));
}

TEST(VecTest, ProjectionsAndDistances)
{
    V3 a(0, 0, 0), b(2, 0, 0), p;
    // The foot of the perpendicular would be at x = -1, before a, so the result is held to the end
    // of the edge.
    V3(-1, 5, 0).ProjEdge(p, a, b);
    EXPECT_EQ(p, a);
    V3(0, 5, 0).ProjEdge(p, a, b);  // exactly at a
    EXPECT_EQ(p, a);
    V3(2, 5, 0).ProjEdge(p, a, b);  // exactly at b
    EXPECT_EQ(p, b);
    V3(1.5, 5, 0).ProjEdge(p, a, b);
    EXPECT_EQ(p, V3(1.5, 0, 0));
    // The point lies past b, so the edge distance is measured to b, sqrt(1 + 16), while the
    // endless line is 4 away.
    EXPECT_DOUBLE_EQ(V3(3, 4, 0).DistEdg(a, b), std::sqrt(17.0));
    EXPECT_DOUBLE_EQ(V3(3, 4, 0).DistLine(a, b), 4.0);
    V3 d;
    // The result is the position along a to b as a fraction, 1 / 2 here, and d receives b - a,
    // which equals b only because a is the origin.
    EXPECT_DOUBLE_EQ(V3(1, 1, 0).ProjSlope(d, a, b), 0.5);
    EXPECT_EQ(d, b);
    Vec2<double> p2;
    V2(3, 1).ProjEdge(p2, V2(0, 0), V2(2, 0));
    EXPECT_EQ(p2, V2(2, 0));
    EXPECT_EQ(ProjectionPntToLineNorm(V3(1, 2, 3), V3(0, 0, 0), V3(0, 0, 0)), 0.0);
    // The factor is dot(p - a, d) / dot(d, d) = 6 / 4 = 1.5, in units of the direction's length,
    // so the foot is 1.5 * (0, 0, 2).
    EXPECT_DOUBLE_EQ(ProjectionPntToLineNorm(p, V3(1, 2, 3), V3(0, 0, 0), V3(0, 0, 2)), 1.5);
    EXPECT_EQ(p, V3(0, 0, 3));
}

TEST(VecTest, DistPntLineNorm)
{
    const struct {
        V3 p, a, d;
        double dist;
    } cases[] = {
        {V3(3, 4, 0), V3(0, 0, 0), V3(1, 0, 0), 4.0},
        {V3(3, 4, 0), V3(0, 0, 0), V3(-7, 0, 0), 4.0},  // the direction's length and sign do not count
        {V3(1, 1, 5), V3(1, 1, -2), V3(0, 0, 3), 0.0},  // on the line
        {V3(0, 3, 4), V3(9, 0, 0), V3(2, 0, 0), 5.0},
        {V3(3, 4, 0), V3(0, 0, 0), V3(0, 0, 0), 5.0},  // no direction: the distance to a
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(DistPntLineNorm(c.p, c.a, c.d), c.dist) << c.dist;
    EXPECT_FLOAT_EQ(DistPntLineNorm(Vec3<float>(0, 2, 0), Vec3<float>(0, 0, 0), Vec3<float>(1, 1, 0)), std::sqrt(2.0f));
}

TEST(VecTest, NormalizeMitreMoveAndSubNorm)
{
    V3 z(0, 0, 0);
    EXPECT_FALSE(z.Normalize());
    EXPECT_EQ(z, V3(0, 0, 0));
    V3 n(std::nan(""), 1, 1);
    // Comparisons with NaN are false, so a check of the form "length < limit" would let this
    // vector through; it has to fail and be cleared like a zero one.
    EXPECT_FALSE(n.Normalize());
    EXPECT_EQ(n, V3(0, 0, 0));
    V3 v(3, 0, 4);
    EXPECT_TRUE(v.Normalize());
    EXPECT_EQ(v, V3(0.6, 0, 0.8));

    V3 m;
    // The mean direction is stretched until its projection on each input is 1: for a right angle
    // that is (1, 1, 0), of length sqrt(2). Opposite inputs have no such vector and give zero.
    m.MeanVecScale(V3(1, 0, 0), V3(0, 1, 0));
    EXPECT_NEAR(m.x, 1.0, 1e-15);
    EXPECT_NEAR(m.y, 1.0, 1e-15);
    m.MeanVecScale(V3(1, 0, 0), V3(-1, 0, 0));
    EXPECT_EQ(m, V3(0, 0, 0));

    V3 q(1, 1, 1);
    // The points only supply a direction: q shifts by 2 along it from where it is and is not put
    // on the line. Coincident points leave it unmoved.
    q.MoveOnLine(V3(0, 0, 0), V3(0, 0, 10), 2);
    EXPECT_EQ(q, V3(1, 1, 3));
    q.MoveOnLine(V3(5, 5, 5), V3(5, 5, 5), 2);
    EXPECT_EQ(q, V3(1, 1, 3));

    V2 s(9, 9);
    // Only x and y of the difference are used, (3, 4) / 5, whatever z holds. A difference as short
    // as 1e-11 gives zero instead of a blown-up direction.
    s.SubNorm(V3(3, 4, 100), V3(0, 0, 0));
    EXPECT_EQ(s, V2(0.6, 0.8));
    s.SubNorm(V3(1e-11, 0, 5), V3(0, 0, 0));
    EXPECT_EQ(s, V2(0, 0));
}

// Fixes the exact bits, so any change to the mixing shows up. The last two rows differ only in
// swapped x and y, which proves that component order counts.
TEST(VecTest, WangSumF32IsBitExact)
{
    EXPECT_EQ(Vec4<float>::WangMix32(0), 0x4636B9C9u);
    struct Case {
        Vec4<float> v;
        uint32_t h;
    } cases[] = {
        {{0, 0, 0, 0}, 0x1D34E2CAu},
        {{1, 2, 3, 4}, 0x7A65D094u},
        {{2, 1, 3, 4}, 0x34C1703Bu},
    };
    for (const Case& c : cases) {
        uint32_t h = 0;
        c.v.WangSumF32(h);
        EXPECT_EQ(h, c.h);
    }
    // A running hash continues from the value passed in.
    uint32_t h = 0;
    cases[1].v.WangSumF32(h);
    cases[2].v.WangSumF32(h);
    uint32_t h2 = 0x7A65D094u;
    cases[2].v.WangSumF32(h2);
    EXPECT_EQ(h, h2);
}

TEST(Mat4Test, ColumnByColumnLayoutAndProduct)
{
    Mat4<float> t;
    t.SetIdentity();
    t(0, 3) = 5;
    t(1, 3) = 6;
    t(2, 3) = 7;
    // Element (row, column) is stored at m[column * 4 + row], so the translation in column 3 fills
    // 12 to 14, as OpenGL expects.
    EXPECT_EQ(t.m[12], 5);
    EXPECT_EQ(t.m[13], 6);
    EXPECT_EQ(t.m[14], 7);
    EXPECT_EQ(t.m[0], 1);
    EXPECT_EQ(t.m[5], 1);
    EXPECT_EQ(t.m[15], 1);

    Mat4<float> s;
    s.SetIdentity();
    s(0, 0) = 2;  // scale x
    // Translation after scale: x' = 2x + 5.
    Mat4<float> p = t * s;
    EXPECT_EQ(p(0, 0), 2);
    EXPECT_EQ(p(0, 3), 5);
    // Scale after translation: x' = 2(x + 5).
    Mat4<float> q = s * t;
    EXPECT_EQ(q(0, 3), 10);
    EXPECT_EQ(q(1, 3), 6);
}

TEST(Mat4Test, LookAt)
{
    Mat4<float> m;
    // The target comes first and the eye second, the reverse of gluLookAt. From (0, 0, 5) the
    // rotation is the identity and only the shift of -5 remains.
    m.SetGLViewLookAt(Vec3<float>(0, 0, 0), Vec3<float>(0, 0, 5), Vec3<float>(0, 1, 0));
    const float expect[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -0.0f, -0.0f, -5, 1};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], expect[i]) << i;
    // An eye off the axis: the target maps onto the negative view axis at the eye's distance.
    m.SetGLViewLookAt(Vec3<float>(1, 2, 3), Vec3<float>(4, 6, 3), Vec3<float>(0, 0, 1));
    // Multiplies the target (1, 2, 3, 1) by hand. The eye is (3, 4, 0) away from it, a distance of
    // 5, hence z = -5.
    float x = m(0, 0) * 1 + m(0, 1) * 2 + m(0, 2) * 3 + m(0, 3);
    float y = m(1, 0) * 1 + m(1, 1) * 2 + m(1, 2) * 3 + m(1, 3);
    float z = m(2, 0) * 1 + m(2, 1) * 2 + m(2, 2) * 3 + m(2, 3);
    EXPECT_NEAR(x, 0, 1e-6);
    EXPECT_NEAR(y, 0, 1e-6);
    EXPECT_NEAR(z, -5, 1e-6);
}

TEST(ColorVecTest, PackedChannels)
{
    // The bytes from the top are alpha 0x80, red 0xFF, green 0x40 and blue 0x00, each divided by
    // 255.
    ColorVec<float> c(0x80FF4000u);
    EXPECT_EQ(c.R(), 1.0f);
    EXPECT_EQ(c.G(), 64.0f / 255.0f);
    EXPECT_EQ(c.B(), 0.0f);
    EXPECT_EQ(c.A(), 128.0f / 255.0f);
}

#include "core/foundation/MemBlock.h"

TEST(VecStreamTest, SizesAndRoundTrip)
{
    MemBlock block;
    MemBlockWriter w(block);
    ASSERT_TRUE(V2(1.5, -2).Export(w));
    // Two doubles of 8 bytes and nothing else: no type tag or length is stored, so the later
    // totals grow by the bare component sizes.
    EXPECT_EQ(block.ContentSize(), 16u);
    ASSERT_TRUE(V3(1, 2, 3).Export(w));
    EXPECT_EQ(block.ContentSize(), 40u);
    ASSERT_TRUE(Vec4<double>(1, 2, 3, 4).Export(w));
    EXPECT_EQ(block.ContentSize(), 72u);
    ASSERT_TRUE(Vec2<int>(-1, 7).Export(w));
    EXPECT_EQ(block.ContentSize(), 80u);
    ASSERT_TRUE(Vec2<float>(0.5f, 3).Export(w));
    EXPECT_EQ(block.ContentSize(), 88u);

    // Little-endian IEEE bytes: 1.5 is 0x3FF8000000000000.
    MemBlockReader raw(block);
    unsigned char b[8];
    ASSERT_TRUE(raw.ReadNextRaw(b, 8));
    const unsigned char expect[8] = {0, 0, 0, 0, 0, 0, 0xF8, 0x3F};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(b[i], expect[i]);

    MemBlockReader r(block);
    V2 a;
    V3 c;
    Vec4<double> d;
    Vec2<int> e;
    Vec2<float> f;
    // The reads must follow the order of the writes, because nothing in the bytes tells one type
    // from another.
    ASSERT_TRUE(a.Import(r) && c.Import(r) && d.Import(r) && e.Import(r) && f.Import(r));
    EXPECT_EQ(a, V2(1.5, -2));
    EXPECT_EQ(c, V3(1, 2, 3));
    EXPECT_EQ(d, Vec4<double>(1, 2, 3, 4));
    EXPECT_EQ(e, Vec2<int>(-1, 7));
    EXPECT_EQ(f, Vec2<float>(0.5f, 3));
    EXPECT_EQ(r.RemainingBytes(), 0u);
}

TEST(VecStreamTest, ShortImportStopsAtTheFailingComponent)
{
    MemBlock block;
    MemBlockWriter w(block);
    double x = 5, y = 6;
    w.Add(x);
    w.Add(y);
    w.Add(static_cast<unsigned char>(1));  // a partial third component
    MemBlockReader r(block);
    V3 v(-1, -2, -3);
    EXPECT_FALSE(v.Import(r));
    // Components are stored as they are read, so a failed Import leaves x and y already replaced.
    // A caller that needs the old vector has to keep a copy.
    EXPECT_EQ(v.x, 5);
    EXPECT_EQ(v.y, 6);
}
