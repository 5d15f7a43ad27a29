/*
 * Exercises placed instances through their public results: type normalisation, snap points,
 * construction from a polygon, the world box after a turn, and collision. The helpers build an
 * instance on an untilted frame, so the expected points are plain sums of origin and size.
 * Collision is asked at two levels: of whole instances, where the collision type picks the volume
 * derived from frame and size, and of the cylinder routines directly, with explicit base, axis,
 * height and radius. Tests share no state, so each one can be changed alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/mesh/ShpInst.h"

namespace {

using V3 = Vec3<double>;
using Pnts = VectorArray<V3, double>;
using Cyl = BCyl<double, false>;

CSys<double> At(const V3& o)
{
    CSys<double> cs = CSys<double>::World();
    cs.origin = o;
    return cs;
}

// The codes used for coll are 0 for no volume, 1 sphere, 2 box and 3 cylinder; 4 is also tried and
// expected to hit nothing. The code is written after construction, since the constructor call
// takes no collision type.
ShpInst Inst(const V3& o, const V3& size, int coll, e_LibType type = LIB_3D)
{
    ShpInst s(At(o), size, nullptr, nullptr, type, "f", "a.s3d");
    s.collType.IntM() = coll;
    return s;
}

// Copying into a std::vector lets the tests compare count, order and exact coordinates with one
// ==.
std::vector<V3> Snaps(const ShpInst& s)
{
    Pnts out;
    s.CalcSnapPnt(out);
    return std::vector<V3>(out.m_array, out.m_array + out.m_count);
}

// Values wrap modulo 11 into 0 to 10, negatives from the top: 14 gives 3, and -12 leaves remainder
// -1, which becomes 10.
TEST(LibType, TextValuesNormaliseIntoTheElevenTypes)
{
    EXPECT_EQ(NormalizeLibType(-1), LIB_PRESET);
    EXPECT_EQ(NormalizeLibType(3), LIB_WINDOW);
    EXPECT_EQ(NormalizeLibType(14), LIB_WINDOW);
    EXPECT_EQ(NormalizeLibType(-12), LIB_PRESET);
    EXPECT_EQ(NormalizeLibType(2147483647), e_LibType(2147483647 % 11));
    // The C++ remainder keeps the dividend's sign, so this one is -2 and adding 11 gives 9. The
    // smallest int is written as a difference because 2147483648 does not fit an int.
    EXPECT_EQ(NormalizeLibType(-2147483647 - 1), e_LibType(((-2147483647 - 1) % 11 + 11) % 11));
}

TEST(ShpInst, SnapPointsByLibraryType)
{
    const V3 o(1, 2, 3), s(2, 4, 8);
    Pnts piv;
    piv.Add(V3(5, 5, 5), 1);
    piv.Add(V3(6, 6, 6), 1);
    const V3 x(2, 0, 0), y(0, 4, 0);
    // Order matters to the comparison: y varies before x. With these numbers the corners are
    // (1,2,3), (1,6,3), (3,2,3) and (3,6,3), all at the origin's height.
    const std::vector<V3> corners = {o, o + y, o + x, o + x + y};
    struct Case {
        e_LibType type;
        std::vector<V3> want;
    };
    // A column snaps halfway along its x size, 1 + 2 / 2 = 2, with y and z left at the origin. An
    // element returns its pivots unchanged, not shifted by the frame's origin.
    const Case cases[] = {
        {LIB_1D, {}},
        {LIB_2D, {}},
        {LIB_3D, {}},
        {LIB_WINDOW, corners},
        {LIB_DOOR, corners},
        {LIB_FENCE, {o, o + x}},
        {LIB_COLUMN, {V3(2, 2, 3)}},
        {LIB_SHINGLE, corners},
        {LIB_ELEMENT, {V3(5, 5, 5), V3(6, 6, 6)}},
        {LIB_FURNITURE, corners},
        {LIB_PRESET, {}},
        {LIB_NONE, {}},
    };
    for (const Case& c : cases) {
        // Each type receives the same pivots, so this also shows that types other than LIB_ELEMENT
        // leave them out of their snap points.
        ShpInst inst(At(o), s, &piv, nullptr, c.type, "", "");
        EXPECT_EQ(Snaps(inst), c.want) << "type " << c.type;
    }
    // An element without pivots snaps at its origin.
    EXPECT_EQ(Snaps(ShpInst(At(o), s, nullptr, nullptr, LIB_ELEMENT, "", "")), std::vector<V3>{o});
}

TEST(ShpInst, FromAHostPolygon)
{
    Pnts p;
    for (const V3& v : {V3(1, 1, 0), V3(3, 1, 0), V3(1, 4, 0), V3(1, 1, 5), V3(2, 2, 2)}) p.Add(v, 5);
    DynamicArray<int> idx;
    // Three indices do not describe a volume: the fourth point is needed for the height. The
    // result is an empty instance that drops even the element index 7 passed in.
    for (int k : {0, 1, 2}) idx.Add(k, 5);
    const Vec4<double> angles(0.1, 0.2, 0.3, 0.4);
    ShpInst empty(p, idx, 7, &angles, LIB_WINDOW, "d", "n");
    EXPECT_EQ(empty.type, LIB_NONE);
    EXPECT_EQ(empty.elemI, -1);
    EXPECT_FALSE(empty.boxWorld.IsValid());
    EXPECT_TRUE(empty.name.IsEmpty());
    EXPECT_EQ(empty.collType.Int(), 0);
    EXPECT_EQ(empty.collFactor, 1.0);

    // Now point 0 is the origin and points 1 to 3 end the x, y and z sides, giving lengths 3 - 1 =
    // 2, 4 - 1 = 3 and 5. Indices after the fourth become pivots.
    idx.Add(3, 5);
    idx.Add(4, 5);
    ShpInst win(p, idx, 7, &angles, LIB_WINDOW, "d", "n");
    EXPECT_EQ(win.elemI, 7);
    EXPECT_EQ(win.size, V3(2, 3, 5));
    EXPECT_EQ(win.cs.J, V3(0, 1, 0));
    EXPECT_EQ(win.cornerAngles, angles);
    ASSERT_EQ(win.pivots.Count(), 1);
    EXPECT_EQ(win.pivots.m_array[0], V3(2, 2, 2));
    EXPECT_EQ(win.boxWorld.min, V3(1, 1, 0));
    EXPECT_EQ(win.boxWorld.max, V3(3, 4, 5));
    // Angles belong to windows and doors only.
    EXPECT_EQ(ShpInst(p, idx, 7, &angles, LIB_FENCE, "d", "n").cornerAngles, Vec4<double>(0, 0, 0, 0));

    // Copy construction and assignment both run before the comparison, so a field lost by the
    // assignment shows up here.
    ShpInst copy(win);
    copy = win;
    EXPECT_TRUE(copy.IsEqual(win));
    copy.type = LIB_DOOR;
    EXPECT_FALSE(copy.IsEqual(win)) << "only the type differs";
}

TEST(ShpInst, WorldBoxAfterHalfARightAngleTurn)
{
    ShpInst s(At(V3(0, 0, 0)), V3(2, 1, 1), nullptr, nullptr, LIB_3D, "", "");
    const double c = std::cos(std::atan(1.0)), n = std::sin(std::atan(1.0));
    CSys<double> turn = CSys<double>::World();
    turn.I = V3(c, n, 0);
    turn.J = V3(-n, c, 0);
    s.TransfCStoWorld(turn);
    EXPECT_EQ(s.cs.I, V3(c, n, 0));
    // The three bits of k select the low or high end of x, y and z, which visits all eight
    // corners. The box must contain each turned corner, up to rounding.
    for (int k = 0; k < 8; ++k) {
        const V3 l((k & 1) ? 2 : 0, (k & 2) ? 1 : 0, (k & 4) ? 1 : 0);
        V3 w;
        turn.CalcPntCsToWorld(w, l);
        for (int a = 0; a < 3; ++a) {
            EXPECT_LE(s.boxWorld.min[a], w[a] + 1e-15);
            EXPECT_GE(s.boxWorld.max[a], w[a] - 1e-15);
        }
    }
    // The extremes come from different corners: local (0,1) gives x = -n, (2,0) gives x = 2c, and
    // (2,1) gives y = 2n + c = 3n, as c and n are equal at 45 degrees.
    EXPECT_NEAR(s.boxWorld.min.x, -n, 1e-15);
    EXPECT_NEAR(s.boxWorld.max.x, 2 * c, 1e-15);
    EXPECT_NEAR(s.boxWorld.max.y, 3 * n, 1e-15);
}

TEST(ShpInstCollision, BubblesTouchingAndNoneTypes)
{
    // R = |(2, 0, 0)| / 2 = 1 each; centres 2 apart touch.
    const ShpInst a = Inst(V3(0, 0, 0), V3(2, 0, 0), 1);
    EXPECT_TRUE(a.CalcCollision(Inst(V3(2, 0, 0), V3(2, 0, 0), 1)));
    // Touching counts as a hit, so a gap of only 0.001 is enough to turn the answer.
    EXPECT_FALSE(a.CalcCollision(Inst(V3(2.001, 0, 0), V3(2, 0, 0), 1)));
    // The volumes coincide, so only type 0 on either side can explain the miss.
    for (int t = 0; t <= 4; ++t) {
        const ShpInst off = Inst(V3(0, 0, 0), V3(2, 2, 2), 0);
        const ShpInst other = Inst(V3(0, 0, 0), V3(2, 2, 2), t);
        EXPECT_FALSE(off.CalcCollision(other)) << t;
        EXPECT_FALSE(other.CalcCollision(off)) << t;
    }
    EXPECT_FALSE(Inst(V3(0, 0, 0), V3(1, 1, 1), 4).CalcCollision(Inst(V3(0, 0, 0), V3(1, 1, 1), 1)));
    // The sphere is centred on the cylinder's base point, so the zero height alone decides this.
    EXPECT_FALSE(Cyl::IsBubColl(V3(0, 0, 0), V3(0, 0, 1), 0.0, 1.0, V3(0, 0, 0), 1.0)) << "height 0";
    EXPECT_TRUE(Cyl::IsBubColl(V3(0, 0, 0), V3(0, 0, 1), 2.0, 1.0, V3(1.5, 0, 3), 0.5 + 1e-9 + std::sqrt(0.25)));
}

// Every pair of volume types, asked both ways: the answer does not depend on who asks.
TEST(ShpInstCollision, PairsOfVolumes)
{
    // Each side is given as collision type, frame origin and size; hit is the answer expected in
    // both directions.
    struct Case {
        int ta;
        V3 oa, sa;
        int tb;
        V3 ob, sb;
        bool hit;
    };
    // An instance's cylinder stands around its footprint, with radius half the diagonal. For a 1
    // by 1 footprint that is 0.707, so two of them meet up to 1.414 apart: 1.4 hits and 1.5
    // misses.
    const Case cases[] = {
        {1, {0, 0, 0}, {2, 2, 2}, 2, {2, 0, 0}, {1, 1, 1}, true},   // sphere reaches the box
        {1, {0, 0, 0}, {2, 2, 2}, 2, {3, 3, 3}, {1, 1, 1}, false},  // past the corner
        {1, {0, 0, 0}, {2, 2, 0}, 3, {2, 0, 0}, {2, 2, 2}, true},   // sphere beside the cylinder
        {1, {0, 0, 0}, {1, 1, 0}, 3, {5, 0, 0}, {1, 1, 2}, false},
        {2, {0, 0, 0}, {1, 1, 1}, 2, {1, 1, 1}, {1, 1, 1}, true},  // corners touch
        {2, {0, 0, 0}, {1, 1, 1}, 2, {1.1, 0, 0}, {1, 1, 1}, false},
        {2, {0, 0, 0}, {4, 4, 4}, 3, {1, 1, 1}, {1, 1, 1}, true},   // cylinder inside the box
        {2, {0, 0, 0}, {4, 4, 4}, 3, {1, 1, -1}, {1, 1, 3}, true},  // piercing the bottom
        {2, {0, 0, 0}, {1, 1, 1}, 3, {3, 3, 0}, {1, 1, 1}, false},
        {3, {0, 0, 0}, {0.5, 0.5, 2}, 3, {0, 0, 1}, {0.5, 0.5, 2}, true},     // stacked, overlapping
        {3, {0, 0, 0}, {0.5, 0.5, 2}, 3, {0, 0, 2.5}, {0.5, 0.5, 2}, false},  // stacked, apart
        {3, {0, 0, 0}, {1, 1, 2}, 3, {1.4, 0, 0}, {1, 1, 2}, true},           // side by side within the radii
        {3, {0, 0, 0}, {1, 1, 2}, 3, {1.5, 0, 0}, {1, 1, 2}, false},
    };
    for (const Case& c : cases) {
        const ShpInst a = Inst(c.oa, c.sa, c.ta), b = Inst(c.ob, c.sb, c.tb);
        EXPECT_EQ(a.CalcCollision(b), c.hit) << c.ta << "/" << c.tb << " at " << c.ob.x << "," << c.ob.z;
        EXPECT_EQ(b.CalcCollision(a), c.hit) << "asked the other way";
    }
}

TEST(ShpInstCollision, CylinderTests)
{
    // Wholly inside the box, its axis meeting no face plane within reach.
    EXPECT_TRUE(Cyl::IsBoxColl(V3(2, 2, 1), V3(0, 0, 1), 1.0, 0.5, V3(0, 0, 0), V3(4, 4, 4)));
    // This cylinder spans z = 3 to 5 and leaves through the box's top at 4. The next one stands 2
    // beyond the face x = 4, more than its radius of 0.5.
    EXPECT_TRUE(Cyl::IsBoxColl(V3(2, 2, 3), V3(0, 0, 1), 2.0, 0.5, V3(0, 0, 0), V3(4, 4, 4)));
    EXPECT_FALSE(Cyl::IsBoxColl(V3(6, 2, 1), V3(0, 0, 1), 1.0, 0.5, V3(0, 0, 0), V3(4, 4, 4)));
    // Parallel, one above the other: bases 1 apart (more than Rs = 0.5) and the spans overlap.
    EXPECT_TRUE(Cyl::IsCylColl(V3(0, 0, 0), V3(0, 0, 1), 2.0, 0.25, V3(0, 0, 1), V3(0, 0, 1), 2.0, 0.25));
    // The same pair swapped, so the upper cylinder comes first and the offset between bases
    // changes sign.
    EXPECT_TRUE(Cyl::IsCylColl(V3(0, 0, 1), V3(0, 0, 1), 2.0, 0.25, V3(0, 0, 0), V3(0, 0, 1), 2.0, 0.25));
    // Two separate ways to miss: here the spans 0 to 2 and 3 to 5 leave a gap along the axis; next
    // the spans overlap but the axes are 0.6 apart, over the radius sum 0.5.
    EXPECT_FALSE(Cyl::IsCylColl(V3(0, 0, 0), V3(0, 0, 1), 2.0, 0.25, V3(0, 0, 3), V3(0, 0, 1), 2.0, 0.25));
    EXPECT_FALSE(Cyl::IsCylColl(V3(0, 0, 0), V3(0, 0, 1), 2.0, 0.25, V3(0.6, 0, 1), V3(0, 0, 1), 2.0, 0.25));
    // Crossing axes.
    EXPECT_TRUE(Cyl::IsCylColl(V3(0, 0, 0), V3(0, 0, 1), 2.0, 0.1, V3(-1, 0.15, 1), V3(1, 0, 0), 2.0, 0.1));
    // The axes pass each other at distance 0.25, over the radius sum 0.2; the 0.15 above is within
    // it.
    EXPECT_FALSE(Cyl::IsCylColl(V3(0, 0, 0), V3(0, 0, 1), 2.0, 0.1, V3(-1, 0.25, 1), V3(1, 0, 0), 2.0, 0.1));
}

}  // namespace
