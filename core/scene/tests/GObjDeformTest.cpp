#include "core/foundation/RandClass.h"
#include "core/mesh/tests/VolumeFixtures.h"
#include "core/scene/tests/GObjEditHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace gobj_test;

namespace {

const std::vector<V3> kPts = {V3(1, 2, 3), V3(-2, 0.5, -1), V3(0, 0, 0), V3(4, -3, 2)};

void FillPoints(RecElements& host)
{
    for (const V3& p : kPts) host.AddPnt(p);
}

}  // namespace

TEST(GObjDeform, ScaleKinds)
{
    const V3 a(1, 1, 1);
    CSys<double> cs = PlaneXY();
    {
        // In space with -1: x and y about a negated, the height kept.
        RecElements host;
        FillPoints(host);
        GObj obj(host);
        obj.Scale(a, V3(0, 0, 0), 2, -1.0, cs);
        ASSERT_EQ(host.movedTo.size(), kPts.size());
        for (size_t k = 0; k < kPts.size(); ++k) {
            EXPECT_EQ(host.movedI[k], int(k));
            EXPECT_NEAR(host.movedTo[k].x, 2 * a.x - kPts[k].x, 1e-12);
            EXPECT_NEAR(host.movedTo[k].y, 2 * a.y - kPts[k].y, 1e-12);
            EXPECT_NEAR(host.movedTo[k].z, kPts[k].z, 1e-12);
        }
    }
    {
        // In the plane by 2: x and y doubled about a, z kept.
        RecElements host;
        FillPoints(host);
        GObj obj(host);
        obj.Scale(a, V3(0, 0, 0), 1, 2.0, cs);
        ASSERT_EQ(host.movedTo.size(), kPts.size());
        EXPECT_NEAR(host.movedTo[0].x, 1.0, 1e-12);
        EXPECT_NEAR(host.movedTo[0].y, 3.0, 1e-12);
        EXPECT_NEAR(host.movedTo[0].z, 3.0, 1e-12);
    }
    {
        // Along the X line through a by 3: only x, measured from a, scales.
        RecElements host;
        FillPoints(host);
        GObj obj(host);
        obj.Scale(a, V3(3, 1, 1), 0, 3.0, cs);
        ASSERT_EQ(host.movedTo.size(), kPts.size());
        for (size_t k = 0; k < kPts.size(); ++k) {
            EXPECT_NEAR(host.movedTo[k].x, a.x + 3 * (kPts[k].x - a.x), 1e-12);
            EXPECT_NEAR(host.movedTo[k].y, kPts[k].y, 1e-12);
            EXPECT_NEAR(host.movedTo[k].z, kPts[k].z, 1e-12);
        }
    }
    for (int kind : {0, 3, -1}) {
        // kind 0 with a = b, or an unknown kind: nothing moves.
        RecElements host;
        FillPoints(host);
        GObj obj(host);
        obj.Scale(a, a, kind, 2.0, cs);
        EXPECT_TRUE(host.movedTo.empty()) << kind;
    }
}

TEST(GObjDeform, JitterOnPoints)
{
    CSys<double> cs = PlaneXY();
    cs.I = V3(0, 1, 0);
    cs.J = V3(-1, 0, 0);
    V3 mx(0.5, -0.25, 2), mn(-1, -1, -1), rmx(0, 0, 0), rmn(0, 0, 0);
    VectorArray<V3, double> centres;
    centres.Add(V3(9, 9, 9), 2);
    {
        // fixed: exactly moveMax along the axes of cs, no draw.
        RecElements host;
        FillPoints(host);
        GObj obj(host);
        obj.Jitter(0, 1, mx, mn, rmx, rmn, 1, 1, 0, 0, 0, -5, cs, centres);
        EXPECT_EQ(centres.m_count, 0);
        EXPECT_EQ(Rand::m_lcr_value, uint64_t(int64_t(-5)));
        ASSERT_EQ(host.movedTo.size(), kPts.size());
        for (size_t k = 0; k < kPts.size(); ++k) {
            EXPECT_NEAR(host.movedTo[k].x, kPts[k].x + 0.25, 1e-12);
            EXPECT_NEAR(host.movedTo[k].y, kPts[k].y + 0.5, 1e-12);
            EXPECT_NEAR(host.movedTo[k].z, kPts[k].z + 2, 1e-12);
        }
    }
    // Drawn: the same seed repeats, another seed differs; a range of zero width draws nothing.
    auto run = [&](int seed, V3 lo, V3 hi) {
        RecElements host;
        FillPoints(host);
        GObj obj(host);
        obj.Jitter(0, 0, hi, lo, rmx, rmn, 1, 1, 0, 0, 0, seed, cs, centres);
        return host.movedTo;
    };
    const std::vector<V3> a = run(7, mn, mx), b = run(7, mn, mx), c = run(8, mn, mx);
    ASSERT_EQ(a.size(), kPts.size());
    bool differs = false;
    for (size_t k = 0; k < a.size(); ++k) {
        EXPECT_EQ(a[k].x, b[k].x);
        EXPECT_EQ(a[k].y, b[k].y);
        EXPECT_EQ(a[k].z, b[k].z);
        differs = differs || a[k].x != c[k].x;
    }
    EXPECT_TRUE(differs);
    // The draws come in the order x, y, z per point: with only z open, z takes the first draw.
    uint64_t state = uint64_t(int64_t(7));
    const double u0 = double(Rand::Step(state)) / 4294967295.0;
    const std::vector<V3> z = run(7, V3(1, 1, 0), V3(1, 1, 4));
    EXPECT_NEAR(z[0].z, kPts[0].z + 4 * u0, 1e-12);
    EXPECT_NEAR(z[0].x, kPts[0].x - 1, 1e-12);
    EXPECT_EQ(Rand::m_lcr_value == uint64_t(int64_t(7)), false);

    // An unknown target moves nothing; volumes without volumes neither.
    for (int target : {1, 2}) {
        RecElements host;
        FillPoints(host);
        GObj obj(host);
        obj.Jitter(target, 1, mx, mn, rmx, rmn, 1, 1, 0, 0, 0, 1, cs, centres);
        EXPECT_TRUE(host.movedTo.empty());
        EXPECT_EQ(centres.m_count, 0);
    }
}

TEST(GObjDeform, Magnets)
{
    CSys<double> cs = PlaneXY();
    {
        // To the plane z = 0 within 2: the point at exactly 2 stays.
        RecElements host;
        for (const V3& p : {V3(1, 1, 1.5), V3(0, 0, 2), V3(3, 3, -1.999), V3(5, 5, -3)}) host.AddPnt(p);
        GObj obj(host);
        VectorArray<V3, double> moved;
        obj.Magnet(moved, 2.0, cs);
        EXPECT_EQ(host.movedI, (std::vector<int>{0, 2}));
        ASSERT_EQ(moved.m_count, 2);
        EXPECT_EQ(moved.m_array[0].z, 0.0);
        EXPECT_EQ(moved.m_array[1].x, 3.0);
        EXPECT_EQ(moved.m_array[1].z, 0.0);
    }
    {
        // To the vertical plane through the X line: y moves to 0; moved holds the old positions.
        RecElements host;
        for (const V3& p : {V3(1, 0.5, 7), V3(2, 1, 0), V3(-4, -0.75, 3)}) host.AddPnt(p);
        GObj obj(host);
        VectorArray<V3, double> moved;
        obj.Magnet(moved, V3(0, 0, 0), V3(1, 0, 0), 1.0, cs);
        EXPECT_EQ(host.movedI, (std::vector<int>{0, 2}));
        ASSERT_EQ(moved.m_count, 2);
        EXPECT_EQ(moved.m_array[0].y, 0.5);
        EXPECT_NEAR(host.movedTo[1].y, 0.0, 1e-15);
        EXPECT_EQ(host.movedTo[1].z, 3.0);
        // No plane: a = b, or a line along Z.
        moved.Add(V3(1, 1, 1), 2);
        obj.Magnet(moved, V3(0, 0, 0), V3(0, 0, 0), 1.0, cs);
        EXPECT_EQ(moved.m_count, 0);
        obj.Magnet(moved, V3(0, 0, 0), V3(0, 0, 5), 1.0, cs);
        EXPECT_EQ(moved.m_count, 0);
        EXPECT_EQ(host.movedI.size(), 2u);
    }
}

TEST(GObjDeform, JitterOnVolumes)
{
    // One cube, fixed: moved by (1, 0, 0), turned a quarter about Z round its bottom middle, scaled 2 in Z.
    RecElements host;
    volume_test::AddHostFaces(host, volume_test::BoxFaces(V3(0, 0, 0), V3(1, 1, 1)));
    GObj obj(host);
    obj.AllocVolumesUV(false, false);
    ASSERT_EQ(obj.VolumeCount(), 1);
    V3 mx(1, 0, 0), mn(0, 0, 0), rmx(0, 0, std::numbers::pi / 2), rmn(0, 0, 0);
    VectorArray<V3, double> centres;
    obj.Jitter(1, 1, mx, mn, rmx, rmn, 2, 2, 0, 1, 2, 3, PlaneXY(), centres);
    ASSERT_EQ(centres.m_count, 1);
    EXPECT_NEAR(centres.m_array[0].x, 1.5, 1e-12);
    EXPECT_NEAR(centres.m_array[0].y, 0.5, 1e-12);
    EXPECT_NEAR(centres.m_array[0].z, 0.0, 1e-12);
    ASSERT_EQ(host.movedTo.size(), 8u);
    for (size_t k = 0; k < host.movedTo.size(); ++k) {
        const V3 p = host.inPnts.m_array[host.movedI[k]];
        const V3& q = host.movedTo[k];
        // The new height is twice the old one; in the plane the point keeps its distance to the pivot.
        EXPECT_NEAR(q.z, 2 * p.z, 1e-9);
        EXPECT_NEAR((V3(q.x, q.y, 0) - V3(1.5, 0.5, 0)).Length(), (V3(p.x, p.y, 0) - V3(0.5, 0.5, 0)).Length(), 1e-9);
    }
}
