// The clone algorithms over a recording host and a fake library (one 3D shape, one 2D shape): the
// vector, grid and radial placements with their gaps, the turned library copy and the mirror.
#include "core/curves/Curs.h"
#include "core/edit/Clone.h"
#include "core/mesh/Polys.h"
#include "core/scene/Hnd.h"
#include "core/scene/Ucs.h"
#include "core/scene/tests/GObjEditHost.h"
#include "testing/scene/TestShapeLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using V3 = Vec3<double>;
using gobj_test::RecElements;

constexpr double kPi = 3.14159265358979323846;

void ExpectNear(const V3& a, const V3& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

bool Contains(const std::vector<V3>& pts, const V3& p)
{
    for (const V3& q : pts)
        if ((q - p).Length() < 1e-9) return true;
    return false;
}

// The corners sorted, so that a copy compares whatever the host did to the polygon's order.
std::vector<V3> Sorted(std::vector<V3> pts)
{
    std::sort(pts.begin(), pts.end(), [](const V3& a, const V3& b) {
        if (std::fabs(a.x - b.x) > 1e-9) return a.x < b.x;
        if (std::fabs(a.y - b.y) > 1e-9) return a.y < b.y;
        return a.z < b.z - 1e-9;
    });
    return pts;
}

// A library of 7 presets whose current shape is a 3D triangle in its unit frame (asymmetric, size
// 2 x 1 x 0.5) or a 2D L-shaped polyline; its type chosen (7) or not (-1).
struct FakeLibrary {
    FakeElements meshHost;
    Polys mesh{meshHost};
    Curs curs;
    TestShapeLibrary lib;

    FakeLibrary()
    {
        VectorArray<V3, double> pos;
        pos.Add(V3(0, 0, 0), 4);
        pos.Add(V3(1, 0, 0), 4);
        pos.Add(V3(0.2, 1, 1), 4);
        DynamicArray<int> idx;
        for (int k = 0; k < 3; ++k) idx.Add(k, 4);
        mesh.AddPol(pos, idx, 4);
        VectorArray<V3, double> l;
        l.Add(V3(0, 1, 0), 4);
        l.Add(V3(0, 0, 0), 4);
        l.Add(V3(1, 0, 0), 4);
        curs.AddPolyLine(l, false, 1, 4);
        lib.count = 7;
        lib.current = 9;  // reduced to 2 by the first use
        lib.size = V3(2.0, 1.0, 0.5);
        Use3D();
    }
    void Use3D()
    {
        lib.type = 7;
        lib.kind = 2;
        lib.mesh = &mesh;
        lib.curs = nullptr;
    }
    void Use2D()
    {
        lib.type = 1;
        lib.kind = 1;
        lib.mesh = nullptr;
        lib.curs = &curs;
    }
};

// A host holding one triangle face (its points as given) and a clone over it.
struct SceneClone {
    RecElements host;
    Clone clone{host};
    explicit SceneClone(const std::vector<V3>& tri = {V3(0, 0, 0), V3(2, 0, 0), V3(0, 1, 0)})
    {
        for (const V3& p : tri) host.AddPnt(p);
        host.AddElem({0, 1, 2}, FakeElements::Face);
    }
    // The first point of each written copy.
    std::vector<V3> CopyStarts() const
    {
        std::vector<V3> out;
        for (size_t k = 0; k < host.drawnPnts.size(); k += 3) out.push_back(host.drawnPnts[k]);
        return out;
    }
};

struct Handles {
    SObject<Hnd> a, b;
    Handles(const V3& A, const V3& B)
    {
        a.SetObj(new Hnd(A, 1));
        b.SetObj(new Hnd(B, 2));
    }
};

const CSys<double> kWorld = CSys<double>::World();

}  // namespace

TEST(Clone, VectorCopiesStepAlongTheHandlesAndFitTheirGap)
{
    const Vec2<double> none(0, 0);
    {
        // Mode 0, count 3: the scene copies at B - A and 2 (B - A), each with its point maps.
        SceneClone s;
        Handles h(V3(1, 1, 0), V3(4, 5, 0));
        s.clone.CloneVector(h.a, h.b, 0, 3, 0, none, kWorld);
        ASSERT_EQ(s.host.drawnPnts.size(), 6u);
        const std::vector<V3> starts = s.CopyStarts();
        ExpectNear(starts[0], V3(3, 4, 0));
        ExpectNear(starts[1], V3(6, 8, 0));
        ASSERT_EQ(s.host.drawnElems.size(), 2u);
        EXPECT_EQ(s.host.drawnElems[1].source, 0);
        EXPECT_EQ(s.host.drawnElems[1].pnts, (std::vector<int>{3, 4, 5}));
        EXPECT_EQ(s.host.oldPntMaps, (std::vector<std::pair<int, int>>{{3, 1}, {3, 1}}));
    }
    {
        // The library source: three shapes, the frame's origin at A, B and 2B - A.
        SceneClone s;
        FakeLibrary f;
        s.clone.m_library = &f.lib;
        Handles h(V3(1, 1, 0), V3(4, 5, 0));
        s.clone.CloneVector(h.a, h.b, 0, 3, 0, none, kWorld);
        EXPECT_TRUE(s.host.drawnPnts.empty());
        ASSERT_EQ(s.host.polCorners.size(), 3u);
        EXPECT_TRUE(Contains(s.host.polCorners[0], V3(1, 1, 0)));
        EXPECT_TRUE(Contains(s.host.polCorners[1], V3(4, 5, 0)));
        EXPECT_TRUE(Contains(s.host.polCorners[2], V3(7, 9, 0)));
        EXPECT_EQ(f.lib.current, 2);
    }
    {
        // Mode 1, |B - A| 10, the triangle 2 wide: step 4, gap 2, and gap 2 asks for 10.
        SceneClone s;
        Handles h(V3(0, 0, 0), V3(10, 0, 0));
        s.clone.CloneVector(h.a, h.b, 0, 3, 1, none, kWorld);
        const std::vector<V3> starts = s.CopyStarts();
        ASSERT_EQ(starts.size(), 2u);
        ExpectNear(starts[0], V3(4, 0, 0));
        ExpectNear(starts[1], V3(8, 0, 0));
        const double* gap = s.clone.GetVectorGap(h.a, h.b, 0, 3, 1, kWorld);
        ASSERT_NE(gap, nullptr);
        EXPECT_DOUBLE_EQ(*gap, 2.0);
        const V3* v = s.clone.SetVectorGap(h.a, h.b, 0, 2.0, 3, 1, kWorld);
        ASSERT_NE(v, nullptr);
        ExpectNear(*v, V3(10, 0, 0));
        // Mode 0: the gap beside one copy; dim by the selector (1: the height 1).
        EXPECT_DOUBLE_EQ(*s.clone.GetVectorGap(h.a, h.b, 1, 3, 0, kWorld), 9.0);
        // No step to divide by, no direction, no handle, no mode: null.
        EXPECT_EQ(s.clone.GetVectorGap(h.a, h.b, 0, 1, 1, kWorld), nullptr);
        Handles same(V3(1, 1, 1), V3(1, 1, 1));
        EXPECT_EQ(s.clone.SetVectorGap(same.a, same.b, 0, 2.0, 3, 1, kWorld), nullptr);
        SObject<Hnd> empty;
        EXPECT_EQ(s.clone.GetVectorGap(h.a, empty, 0, 3, 1, kWorld), nullptr);
        EXPECT_EQ(s.clone.SetVectorGap(h.a, h.b, 0, 2.0, 3, 2, kWorld), nullptr);
        // Count 1 with A = B writes nothing and nothing NaN.
        s.host.drawnPnts.clear();
        s.clone.CloneVector(same.a, same.b, 0, 1, 1, none, kWorld);
        s.clone.CloneVector(h.a, h.b, 0, 0, 0, none, kWorld);
        s.clone.CloneVector(h.a, h.b, 0, 3, 2, none, kWorld);
        EXPECT_TRUE(s.host.drawnPnts.empty());
    }
}

TEST(Clone, ArrayFillsTheGridShearedByTheStaggerAndItsGapsRoundTrip)
{
    {
        // One cell: nothing from the scene, one library shape at the origin of cs.
        SceneClone s;
        CSys<double> cs = kWorld;
        cs.origin = V3(5, 0, 0);
        s.clone.Array(V3(3, 4, 0), Vec2<double>(0, 0), 1, 1, 1, 0, cs);
        EXPECT_TRUE(s.host.drawnPnts.empty());
        FakeLibrary f;
        s.clone.m_library = &f.lib;
        s.clone.Array(V3(3, 4, 0), Vec2<double>(0, 0), 1, 1, 1, 0, cs);
        ASSERT_EQ(s.host.polCorners.size(), 1u);
        EXPECT_TRUE(Contains(s.host.polCorners[0], V3(5, 0, 0)));
    }
    {
        // Stagger 0.5 along X on 2 x 2 x 1: the second row shifted by half a step, i outermost.
        SceneClone s;
        s.clone.Array(V3(3, 4, 0), Vec2<double>(0.5, 0), 2, 2, 1, 0, kWorld);
        const std::vector<V3> starts = s.CopyStarts();
        ASSERT_EQ(starts.size(), 3u);
        ExpectNear(starts[0], V3(1.5, 4, 0));
        ExpectNear(starts[1], V3(3, 0, 0));
        ExpectNear(starts[2], V3(4.5, 4, 0));
    }
    {
        // Fit on (3, 2, 4) with the triangle's size (2, 1, 0).
        SceneClone s;
        const double g = 0.5;
        V3 size;
        s.clone.SetArrayGap(size, V3(g, g, g), 3, 2, 4, 1, kWorld);
        ExpectNear(size, V3(2 * g + 3 * 2.0, g + 2 * 1.0, 3 * g + 4 * 0.0));
        const V3* back = s.clone.GetArrayGap(size, 3, 2, 4, 1, kWorld);
        ASSERT_NE(back, nullptr);
        ExpectNear(*back, V3(g, g, g));
        // A single copy along an axis has no gap there; another mode gives none and keeps size.
        ExpectNear(*s.clone.GetArrayGap(size, 1, 2, 4, 1, kWorld), V3(0, g, g));
        EXPECT_EQ(s.clone.GetArrayGap(size, 3, 2, 4, 2, kWorld), nullptr);
        const V3 kept = size;
        s.clone.SetArrayGap(size, V3(9, 9, 9), 3, 2, 4, 2, kWorld);
        ExpectNear(size, kept);
        // The fitted grid's last copy ends where the size ends.
        s.clone.Array(size, Vec2<double>(0, 0), 3, 1, 1, 1, kWorld);
        ASSERT_EQ(s.host.drawnPnts.size(), 6u);
        EXPECT_NEAR(s.host.drawnPnts[4].x, size.x, 1e-9);
    }
}

TEST(Clone, RadialCopiesAQuarterTurnApartWithoutTheFullTurn)
{
    const Vec2<double> none(0, 0);
    const double angles[] = {0, 90, 180, 270};
    {
        FakeLibrary f;
        SceneClone s;
        s.clone.m_library = &f.lib;
        s.clone.RadialClone(2.0, 2 * kPi, 0.0, false, 0.0, 1.0, 4, 1, none, kWorld);
        ASSERT_EQ(s.host.polCorners.size(), 4u);
        for (int j = 0; j < 4; ++j) {
            const double a = angles[j] * kPi / 180;
            EXPECT_TRUE(Contains(s.host.polCorners[j], V3(2 * std::cos(a), 2 * std::sin(a), 0))) << j;
        }
    }
    {
        // The scene copy of a point 1 beyond the start radius, at 90, 180 and 270 degrees.
        SceneClone s({V3(3, 0, 0), V3(4, 0, 0), V3(3, 1, 0)});
        s.clone.RadialClone(2.0, 2 * kPi, 0.0, false, 0.0, 1.0, 4, 1, none, kWorld);
        const std::vector<V3> starts = s.CopyStarts();
        ASSERT_EQ(starts.size(), 3u);
        for (int j = 0; j < 3; ++j) {
            const double a = angles[j + 1] * kPi / 180;
            ExpectNear(starts[j], V3(3 * std::cos(a), 3 * std::sin(a), 0));
        }
        // With a rise the full turn lands higher and stays; the spiral reaches the end radius,
        // scale and rise at the last position.
        s.host.drawnPnts.clear();
        s.clone.RadialClone(2.0, kPi / 2, 4.0, true, 4.0, 2.0, 4, 0, none, kWorld);
        ASSERT_EQ(s.host.drawnPnts.size(), 12u);
        ExpectNear(s.host.drawnPnts[9], V3(4 + 2, 0, 4));
        s.host.drawnPnts.clear();
        s.clone.RadialClone(2.0, 0.0, 0.0, false, 0.0, 1.0, 4, 1, none, kWorld);
        s.clone.RadialClone(2.0, 1.0, 0.0, false, 0.0, 1.0, 0, 1, none, kWorld);
        s.clone.RadialClone(2.0, 1.0, 0.0, false, 0.0, 1.0, 4, 2, none, kWorld);
        EXPECT_TRUE(s.host.drawnPnts.empty());
    }
}

TEST(Clone, ATurnedLibraryCopyIsTheUnturnedOneTurnedAQuarter)
{
    FakeLibrary f;
    CSys<double> cs = kWorld;
    cs.origin = V3(1, 2, 3);
    const Vec2<double> none(0, 0);
    SceneClone plain, turned;
    plain.clone.m_library = turned.clone.m_library = &f.lib;
    plain.clone._CloneLibObj(cs, 0, none);
    turned.clone._CloneLibObj(cs, 1, none);
    ASSERT_EQ(plain.host.polCorners.size(), 1u);
    ASSERT_EQ(turned.host.polCorners.size(), 1u);
    // The unturned shape scaled by (2, 1, 0.5) in cs.
    ExpectNear(Sorted(plain.host.polCorners[0])[2], V3(1 + 2, 2, 3));
    // Turned 90 degrees about Z at cs's origin, then moved by the depth 1 along X: no mirror image.
    std::vector<V3> expect;
    for (const V3& p : plain.host.polCorners[0]) {
        const V3 l = p - cs.origin;
        expect.push_back(cs.origin + V3(-l.y + 1.0, l.x, l.z));
    }
    const std::vector<V3> got = Sorted(turned.host.polCorners[0]), want = Sorted(expect);
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < got.size(); ++k) ExpectNear(got[k], want[k]);

    // A 2D shape: its curves as "Nurbs Curve", moved by -offset in the shape's frame.
    f.Use2D();
    SceneClone c;
    c.clone.m_library = &f.lib;
    c.clone._CloneLibObj(kWorld, 0, Vec2<double>(0.5, 0));
    ASSERT_EQ(c.host.kinds, (std::vector<std::string>{"Nurbs Curve"}));
    ASSERT_FALSE(c.host.curves[0].empty());
    ExpectNear(c.host.curves[0].front().a, V3(-1, 1, 0));
    ExpectNear(c.host.curves[0].back().b, V3(1, 0, 0));
    // An invalid preset writes nothing.
    f.lib.invalid = 2;
    c.clone._CloneLibObj(kWorld, 0, Vec2<double>(0.5, 0));
    EXPECT_EQ(c.host.curves.size(), 1u);
}

TEST(Clone, MirrorKeepsThePointOrderAndReversesFacesAfterTheirFirstVertex)
{
    SceneClone s({V3(1, 0, 0), V3(2, 0, 0), V3(1, 1, 0)});
    s.host.AddElem({0, 1}, FakeElements::NurbsCurve);
    Ucs ucs;
    ucs.m_csys = kWorld;
    s.clone.Mirror(V3(0, 0, 0), V3(0, 1, 0), ucs);
    ASSERT_EQ(s.host.drawnPnts.size(), 3u);
    ExpectNear(s.host.drawnPnts[0], V3(-1, 0, 0));
    ExpectNear(s.host.drawnPnts[1], V3(-2, 0, 0));
    ExpectNear(s.host.drawnPnts[2], V3(-1, 1, 0));
    ASSERT_EQ(s.host.drawnElems.size(), 2u);
    EXPECT_EQ(s.host.drawnElems[0].pnts, (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(s.host.drawnElems[1].pnts, (std::vector<int>{0, 1}));
    EXPECT_EQ(s.host.oldPntMaps, (std::vector<std::pair<int, int>>{{3, 2}}));
    // B - A along the UCS's Z spans no plane: nothing is written (no NaN point).
    s.clone.Mirror(V3(0, 0, 0), V3(0, 0, 5), ucs);
    s.clone.Mirror(V3(0, 0, 0), V3(0, 0, 0), ucs);
    EXPECT_EQ(s.host.drawnPnts.size(), 3u);
    EXPECT_EQ(s.host.oldPntMaps.size(), 1u);
}
