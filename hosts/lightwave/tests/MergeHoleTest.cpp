// Hole merging over the element arrays of meshes in the headless Modeler: the rim of a grid's
// hole with "Merge Hole" off, welding, sticking, refusals and planned allocation failures, read
// back from the host mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/foundation/ArrayFunction.h"
#include "core/options/Options.h"
#include "hosts/lightwave/classic/legacy/elementsApi.h"
#include "hosts/lightwave/classic/legacy/mergehole.h"
#include "hosts/lightwave/classic/legacy/polygons.h"
#include "hosts/lightwave/tests/LwMeshHash.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"

namespace {
using V3 = Vec3<double>;
using Ints = std::vector<int>;

class MergeHole : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_host.MakeCurrent();
        if (!options.Obj()) options.Alloc();
        options.Obj()->DefaultOptions();
    }
    void TearDown() override
    {
        freeMH(&m_mh);
        freeElements();
        if (editm) m_host.AbortEdit();
        editm = nullptr;
        options.Obj()->DefaultOptions();
    }
    void MergeOn(bool on, double d)
    {
        options.Obj()->capMergeHole = on ? 1 : 0;
        m_mh.mergeDistance = d;
    }
    // Reads the mesh and merges the rim; the answer. The edit stays open.
    int Merge(Ints rim)
    {
        m_rim = rim;
        editm = m_host.BeginEdit();
        EXPECT_EQ(allocElements(0, 0, 0, 1, 0), 1);
        m_mh.holeCount = int(m_rim.size());
        m_mh.holePnts = m_rim.data();
        return mergehole(&m_mh, 123.0);
    }
    // Reads the mesh and merges the rim with the k-th array allocation from now failing; the
    // answer, and in failed whether a planned failure happened. The edit stays open.
    int MergeFailingAt(Ints rim, int k, bool& failed)
    {
        m_rim = rim;
        editm = m_host.BeginEdit();
        EXPECT_EQ(allocElements(0, 0, 0, 1, 0), 1);
        m_mh.holeCount = int(m_rim.size());
        m_mh.holePnts = m_rim.data();
        const unsigned failures = ArrayAllocFailures();
        SetAllocFailAfter(k);
        const int answer = mergehole(&m_mh, 0);
        SetAllocFailAfter(-1);
        failed = ArrayAllocFailures() != failures;
        return answer;
    }
    // Drops the merge, the read and the open edit.
    void Abandon()
    {
        freeMH(&m_mh);
        freeElements();
        m_host.AbortEdit();
        editm = nullptr;
    }
    void Commit()
    {
        freeElements();
        m_host.EndEdit();
        editm = nullptr;
        std::string why;
        EXPECT_TRUE(m_host.polygons.Check(&why)) << why;
    }
    // The 3 x 3 grid of unit quads in the plane y 0 (point j 4 + i at (i, 0, j)) without its centre.
    void Grid()
    {
        LwMeshBuilder b(m_host.polygons);
        b.WithSurface("Wall");
        for (int j = 0; j <= 3; ++j)
            for (int i = 0; i <= 3; ++i) b.Point({double(i), 0, double(j)});
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (i != 1 || j != 1)
                    b.Polygon(LwMeshBuilder::kFace, {j * 4 + i, j * 4 + i + 1, j * 4 + i + 5, j * 4 + i + 4});
    }
    static V3 NormalOf(const LwCorePolygon* p)
    {
        std::vector<V3> c;
        for (LwPntID id : p->ids) {
            const auto* pt = static_cast<const LwCorePoint*>(id);
            c.emplace_back(pt->xyz[0], pt->xyz[1], pt->xyz[2]);
        }
        V3 n(0, 0, 0);
        checkPolygonNormal(c.back(), c[0], c[1], &n);
        return n;
    }
    const std::vector<LwCorePolygon*>& Live() { return m_host.polygons.Live(); }

    LwHost m_host;
    st_MH m_mh{};
    Ints m_rim;
};
}  // namespace

TEST_F(MergeHole, TheRimOfAGridWithMergeHoleOff)
{
    Grid();
    std::vector<V3> before;
    for (const LwCorePolygon* p : Live()) before.push_back(NormalOf(p));
    MergeOn(false, 0.5);
    EXPECT_EQ(Merge({5, 6, 10, 9}), 0);
    EXPECT_EQ(m_mh.remaining, 0);
    EXPECT_EQ(m_mh.longestEdge, 1.0);
    ASSERT_EQ(m_mh.outlineCount, 1);
    ASSERT_EQ(m_mh.outlineSizes[0], 4);
    ASSERT_EQ(m_mh.pointCount, 4);
    std::set<LwPntID> rimIds, outlineIds;
    for (int p : {5, 6, 10, 9}) rimIds.insert(elements.pntIDs[p]);
    for (int k = 0; k < 4; ++k) outlineIds.insert(m_mh.pointIds[m_mh.outlines[0][k]]);
    EXPECT_EQ(outlineIds, rimIds);
    EXPECT_STREQ(m_mh.capSurface, "Wall");
    // Each edge's normal is the normal of the quad across it (all quads face one way).
    for (int k = 0; k < 4; ++k) EXPECT_EQ(m_mh.normals[0][k], before[0]) << k;
    // The outline runs each rim edge against the quad across it, as a cap facing their way must.
    const int* o = m_mh.outlines[0];
    Commit();
    ASSERT_EQ(Live().size(), 8u);
    for (int k = 0; k < 4; ++k) {
        const LwPntID a = m_mh.pointIds[o[k]], b = m_mh.pointIds[o[(k + 1) % 4]];
        int against = 0;
        for (const LwCorePolygon* p : Live())
            for (std::size_t j = 0; j < p->ids.size(); ++j)
                if (p->ids[j] == b && p->ids[(j + 1) % p->ids.size()] == a) ++against;
        EXPECT_EQ(against, 1) << k;
    }
    for (const LwCorePolygon* p : Live()) {
        EXPECT_EQ(p->surface->name, "Wall");
        EXPECT_TRUE(p->flags & kLwFlagSelected);
        EXPECT_EQ(NormalOf(p), before[0]);
    }
    for (int i = 0; i < 16; ++i) EXPECT_FALSE(m_host.polygons.Point(i)->removed) << i;
    EXPECT_EQ(freeMH(&m_mh), 1);
    EXPECT_EQ(m_mh.outlineCount, 0);
    EXPECT_EQ(m_mh.pointCount, 0);
    EXPECT_EQ(m_mh.remaining, 0);
    EXPECT_EQ(m_mh.outlines, nullptr);
    EXPECT_EQ(m_mh.holePnts, m_rim.data());  // the rim stays the caller's
}

TEST_F(MergeHole, WeldingGroupsByTheFirstPointOnly)
{
    LwMeshBuilder b(m_host.polygons);
    b.WithSurface("Fan");
    // The rim points, and a fan of triangles from an apex above.
    const std::vector<V3> rim = {{0, 0, 0}, {0.05, 0, 0}, {0, 0, 0.05}, {0.12, 0, 0}, {0.1, 0, 1}};
    for (const V3& p : rim) b.Point({p.x, p.y, p.z});
    const int apex = b.Point({0, 1, 0});
    for (int k = 0; k < 5; ++k) b.Polygon(LwMeshBuilder::kFace, {k, (k + 1) % 5, apex});
    MergeOn(true, 0.1);
    Merge({0, 1, 2, 3, 4});
    // Three new points: the group at (0, 0, 0), the point at 0.12 and the far one.
    ASSERT_EQ(m_mh.pointCount, 3);
    EXPECT_EQ(m_mh.points[0], V3(0, 0, 0));
    EXPECT_EQ(m_mh.points[1], V3(0.12, 0, 0));
    const LwPntID group = m_mh.pointIds[0];
    Commit();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(m_host.polygons.Point(i)->removed) << i;
    for (int i = 3; i < 6; ++i) EXPECT_FALSE(m_host.polygons.Point(i)->removed) << i;
    int withGroup = 0;
    for (const LwCorePolygon* p : Live()) {
        for (std::size_t j = 0; j < p->ids.size(); ++j) {
            EXPECT_NE(p->ids[j], p->ids[(j + 1) % p->ids.size()]);
            EXPECT_TRUE(p->ids[j] == group || static_cast<const LwCorePoint*>(p->ids[j])->index >= 3);
        }
        withGroup += std::count(p->ids.begin(), p->ids.end(), group) > 0;
    }
    // The triangles 0-1 and 1-2 collapse; 2-3 and 4-0 keep the group's point.
    EXPECT_EQ(Live().size(), 3u);
    EXPECT_EQ(withGroup, 2);
}

TEST_F(MergeHole, TheWeldGroupsThemselves)
{
    LwMeshBuilder b(m_host.polygons);
    for (const V3& p : std::vector<V3>{{0, 0, 0}, {0.05, 0, 0}, {0, 0, 0.05}, {0.12, 0, 0}}) b.Point({p.x, p.y, p.z});
    editm = m_host.BeginEdit();
    ASSERT_EQ(allocElements(0, 0, 0, 1, 0), 1);
    st_PBUFFER rim[4] = {{0, -1, -1}, {1, -1, -1}, {2, -1, -1}, {3, -1, -1}};
    st_MBUFFER groups[4] = {};
    st_MHWORK w{};
    w.rimCount = 4;
    w.rim = rim;
    w.groups = groups;
    findMergePnts(&w, 0.1);
    EXPECT_EQ(w.groupCount, 1);
    ASSERT_EQ(groups[0].count, 3);
    EXPECT_EQ(Ints(groups[0].members, groups[0].members + 3), (Ints{0, 1, 2}));
    EXPECT_EQ(groups[0].pos, V3(0, 0, 0));
    EXPECT_EQ(rim[3].group, -1);  // 0.07 from the second point, 0.12 from the first
    std::free(groups[0].members);
}

TEST_F(MergeHole, SticksAPointJustUnderHalfTheDistanceFromAnEdge)
{
    for (double z : {0.2499, 0.25}) {
        LwHost host;
        host.MakeCurrent();
        LwMeshBuilder b(host.polygons);
        // The rim A B C P D: P reaches down to the edge A-B; a quad below A-B, a triangle on C-P-D.
        const std::vector<V3> pts = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {2, 0, z}, {0, 0, 4}, {0, 0, -1}, {4, 0, -1}};
        for (const V3& p : pts) b.Point({p.x, p.y, p.z});
        b.WithSurface("Below").Polygon(LwMeshBuilder::kFace, {5, 6, 1, 0});
        b.WithSurface("Top").Polygon(LwMeshBuilder::kFace, {2, 4, 3});
        options.Obj()->capMergeHole = 1;
        st_MH mh{};
        mh.mergeDistance = 0.5;
        Ints rim = {0, 1, 2, 3, 4};
        editm = host.BeginEdit();
        ASSERT_EQ(allocElements(0, 0, 0, 1, 0), 1);
        mh.holeCount = 5;
        mh.holePnts = rim.data();
        const int remaining = mergehole(&mh, 0);
        int total = 0;
        for (int o = 0; o < mh.outlineCount; ++o) total += mh.outlineSizes[o];
        EXPECT_EQ(remaining, 5 - total) << z;
        EXPECT_EQ(mh.remaining, remaining);
        const LwPntID p = elements.pntIDs[3];
        freeElements();
        host.EndEdit();
        editm = nullptr;
        const LwCorePolygon* below = nullptr;
        for (const LwCorePolygon* q : host.polygons.Live())
            if (q->surface->name == "Below") below = q;
        ASSERT_NE(below, nullptr);
        const bool stuck = std::count(below->ids.begin(), below->ids.end(), p) == 1;
        EXPECT_EQ(stuck, z < 0.25) << z;
        EXPECT_EQ(below->ids.size(), z < 0.25 ? 5u : 4u);
        // Stuck, P pinches the rim into two outlines.
        EXPECT_EQ(mh.outlineCount, z < 0.25 ? 2 : 1) << z;
        freeMH(&mh);
        m_host.MakeCurrent();
    }
}

// Six rim points along one long edge, each stuck into the edge part before it: the polygon below
// the edge takes all six in rim order (more than its first room); a failure anywhere, the growth
// included, changes nothing.
TEST_F(MergeHole, ManyPointsStuckIntoOnePolygon)
{
    LwMeshBuilder b(m_host.polygons);
    // A B C, P1..P6 at z 0.2 from x 8.6 down to 1.6, D; A' B' below A B.
    std::vector<V3> pts = {{0, 0, 0}, {10, 0, 0}, {10, 0, 4}};
    for (int i = 1; i <= 6; ++i) pts.push_back({10 - 1.4 * i, 0, 0.2});
    pts.insert(pts.end(), {{0, 0, 4}, {0, 0, -1}, {10, 0, -1}});
    for (const V3& p : pts) b.Point({p.x, p.y, p.z});
    b.WithSurface("Below").Polygon(LwMeshBuilder::kFace, {10, 11, 1, 0});
    b.WithSurface("Top").Polygon(LwMeshBuilder::kFace, {2, 9, 8, 7, 6, 5, 4, 3});
    MergeOn(true, 0.5);
    bool merged = false;
    int refused = 0;
    for (int k = 0; k < 400 && !merged; ++k) {
        bool failed = false;
        const int answer = MergeFailingAt({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, k, failed);
        merged = !failed;
        if (merged) break;
        if (m_mh.pointCount == 0) {
            ++refused;
            EXPECT_EQ(answer, 0) << k;
            EXPECT_EQ(Live().size(), 2u) << k;
            EXPECT_EQ(Live()[0]->ids.size() + Live()[1]->ids.size(), 12u) << k;
        }
        Abandon();
    }
    ASSERT_TRUE(merged);
    EXPECT_GE(refused, 20);
    int total = 0;
    for (int o = 0; o < m_mh.outlineCount; ++o) total += m_mh.outlineSizes[o];
    EXPECT_EQ(m_mh.remaining, 10 - total);
    Commit();
    const LwCorePolygon* below = nullptr;
    for (const LwCorePolygon* q : Live())
        if (q->surface->name == "Below") below = q;
    ASSERT_NE(below, nullptr);
    std::vector<int> at;
    for (LwPntID id : below->ids) at.push_back(static_cast<const LwCorePoint*>(id)->index);
    EXPECT_EQ(at, (Ints{10, 11, 1, 3, 4, 5, 6, 7, 8, 0}));
}

TEST_F(MergeHole, RefusalsAndAllocationFailuresChangeNothing)
{
    Grid();
    MergeOn(true, 0.5);
    const std::size_t polygons = Live().size();
    struct Bad {
        Ints rim;
    };
    for (const Bad& bad : {Bad{{5, 6, 99, 9}}, Bad{{5, -1}}, Bad{{}}}) {
        EXPECT_EQ(Merge(bad.rim), 0);
        EXPECT_EQ(m_mh.outlineCount, 0);
        Commit();
        EXPECT_EQ(Live().size(), polygons);
        EXPECT_EQ(m_host.polygons.PointCount(), 16);
    }
    // A rim of two points gives no outline and still rebuilds its polygons.
    EXPECT_EQ(Merge({5, 6}), 2);
    EXPECT_EQ(m_mh.outlineCount, 0);
    Commit();
    EXPECT_EQ(Live().size(), polygons);
    int selected = 0;
    for (const LwCorePolygon* p : Live()) selected += (p->flags & kLwFlagSelected) ? 1 : 0;
    EXPECT_EQ(selected, 5);  // the quads at points 5 and 6

    // Each planned failure in a work buffer leaves the mesh as it was. (A failure after the
    // changes began, inside the rebuilding adder, is not a work buffer's.)
    bool merged = false;
    int refused = 0;
    for (int k = 0; k < 200 && !merged; ++k) {
        bool failed = false;
        const int answer = MergeFailingAt({5, 6, 10, 9}, k, failed);
        merged = !failed;
        if (!merged && m_mh.pointCount == 0) {
            ++refused;
            EXPECT_EQ(answer, 0) << k;
            EXPECT_EQ(m_mh.outlineCount, 0) << k;
            EXPECT_EQ(m_host.polygons.Live().size(), polygons) << k;
        }
        Abandon();
    }
    EXPECT_TRUE(merged);
    EXPECT_GE(refused, 20);
}

TEST_F(MergeHole, AWeldedRimTooShortForAnOutline)
{
    // Two rim points 0.05 apart weld into one: no outline, the polygons rebuilt on the new point.
    LwMeshBuilder b(m_host.polygons);
    b.WithSurface("Pair");
    for (const V3& p : std::vector<V3>{{0, 0, 0}, {0.05, 0, 0}, {1, 0, 1}, {0, 0, 1}}) b.Point({p.x, p.y, p.z});
    b.Polygon(LwMeshBuilder::kFace, {0, 1, 2, 3});
    MergeOn(true, 0.1);
    EXPECT_EQ(Merge({0, 1}), 2);
    EXPECT_EQ(m_mh.outlineCount, 0);
    EXPECT_EQ(m_mh.pointCount, 0);
    Commit();
    ASSERT_EQ(Live().size(), 1u);
    EXPECT_EQ(Live()[0]->ids.size(), 3u);
    EXPECT_TRUE(m_host.polygons.Point(0)->removed);
    EXPECT_TRUE(m_host.polygons.Point(1)->removed);
}

namespace {
// FNV-1a over 64-bit values.
struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void Add(std::uint64_t v)
    {
        for (int k = 0; k < 8; ++k) {
            h ^= (v >> (8 * k)) & 0xFF;
            h *= 1099511628211ull;
        }
    }
    void Add(double v)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Add(bits);
    }
    void Add(const char* s)
    {
        for (; *s; ++s) Add(std::uint64_t(static_cast<unsigned char>(*s)));
        Add(std::uint64_t(0));
    }
};
}  // namespace

// Rings of quads around holes of varied rims (doubled rim points, points pulled towards the next
// edge, three surfaces), merged with the option on and off: the records and meshes keep their hash.
TEST_F(MergeHole, SeededRingsKeepTheirHash)
{
    static const char* const kSurfaces[] = {"Wall", "Roof", "Stone"};
    Fnv all;
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        LwHost host;
        host.MakeCurrent();
        LwSeeded g{seed};
        const int r = 6 + int(g.Next() * 40);
        const double radius = r / 6.0;
        LwMeshBuilder b(host.polygons);
        std::vector<int> a(std::size_t(r), 0), c(std::size_t(r), 0), out(std::size_t(r), 0);
        Ints rim;
        for (int k = 0; k < r; ++k) {
            const double t = 2 * 3.141592653589793 * k / r;
            const double pull = g.Next() < 0.2 ? 0.3 + 0.4 * g.Next() : 1.0;
            a[std::size_t(k)] = b.Point({radius * pull * std::cos(t), 0, radius * pull * std::sin(t)});
            c[std::size_t(k)] = a[std::size_t(k)];
            rim.push_back(a[std::size_t(k)]);
            if (g.Next() < 0.25) {
                const double e = 0.02 * g.Next();
                c[std::size_t(k)] = b.Point({radius * std::cos(t) + e, 0, radius * std::sin(t) - e});
                rim.push_back(c[std::size_t(k)]);
            }
            out[std::size_t(k)] = b.Point({(radius + 1) * std::cos(t), 0, (radius + 1) * std::sin(t)});
        }
        for (int k = 0; k < r; ++k) {
            const int n = (k + 1) % r;
            b.WithSurface(kSurfaces[int(g.Next() * 3)]);
            b.Polygon(LwMeshBuilder::kFace,
                      {c[std::size_t(k)], out[std::size_t(k)], out[std::size_t(n)], a[std::size_t(n)]});
        }
        options.Obj()->capMergeHole = seed % 4 != 0;
        st_MH mh{};
        mh.mergeDistance = 0.05 + 0.6 * g.Next();
        editm = host.BeginEdit();
        ASSERT_EQ(allocElements(0, 0, 0, 1, 0), 1);
        mh.holeCount = int(rim.size());
        mh.holePnts = rim.data();
        all.Add(std::uint64_t(mergehole(&mh, 0)));
        all.Add(std::uint64_t(mh.remaining));
        all.Add(mh.longestEdge);
        all.Add(mh.capSurface);
        all.Add(mh.holeSurface);
        all.Add(std::uint64_t(mh.pointCount));
        for (int i = 0; i < mh.pointCount; ++i) {
            all.Add(std::uint64_t(static_cast<const LwCorePoint*>(mh.pointIds[i])->index));
            all.Add(mh.points[i].x);
            all.Add(mh.points[i].y);
            all.Add(mh.points[i].z);
        }
        all.Add(std::uint64_t(mh.outlineCount));
        for (int o = 0; o < mh.outlineCount; ++o) {
            all.Add(std::uint64_t(mh.outlineSizes[o]));
            for (int k = 0; k < mh.outlineSizes[o]; ++k) {
                all.Add(std::uint64_t(mh.outlines[o][k]));
                all.Add(mh.normals[o][k].x);
                all.Add(mh.normals[o][k].y);
                all.Add(mh.normals[o][k].z);
            }
        }
        freeMH(&mh);
        freeElements();
        host.EndEdit();
        editm = nullptr;
        std::string why;
        EXPECT_TRUE(host.polygons.Check(&why)) << why;
        for (const LwCorePoint* p : host.polygons.LivePoints())
            for (double v : p->xyz) all.Add(v);
        for (const LwCorePolygon* p : host.polygons.Live()) {
            all.Add(std::uint64_t(p->flags & kLwFlagSelected));
            all.Add(p->surface ? p->surface->name.c_str() : "");
            for (int i : p->points) all.Add(std::uint64_t(i));
        }
        m_host.MakeCurrent();
    }
    EXPECT_EQ(all.h, 0x1ce22c4d757db5f9ull) << std::hex << all.h;
}
