// The floor end to end on the object bench: a wall parent built first, the floor made by key as
// its child with the options tree's "Floor" settings, built by the scene and read back (each slab
// closed by point index, outward, finite, of its volume); the section plane, the outer outlines,
// the flat form, the UV map and the inputs that build nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/curves/Curs.h"
#include "core/curves/tests/FakeElements.h"
#include "core/foundation/Crc.h"
#include "core/foundation/SObject.h"
#include "core/mesh/FaceQuadElem.h"
#include "core/objects/host/FloorObj.h"
#include "core/options/Opt.h"
#include "testing/objects/ObjectBench.h"
#include "testing/objects/PickParents.h"

namespace {

using V3 = Vec3<double>;

// The box parent or the ring parent.
RecWrap* BuiltWall(ObjectBench& bench, bool ring) { return ring ? BuildRingParent(bench) : BuildBoxParent(bench); }

FloorObj* MakeFloor(ObjectBench& bench, const FloorSettings& s, RecWrap* parent)
{
    return MakeFloorUnder(bench, s, parent);
}

std::set<double> Heights(const Polys& m)
{
    std::set<double> z;
    for (int p = 0; p < m.pols.Count(); ++p)
        if (const Pol* pol = m.pols[p])
            for (int k = 0; k < pol->chain.m_count; ++k) z.insert(m.pnts.pos[pol->chain[k]].z);
    return z;
}

}  // namespace

// The stacked slabs under a box, the ceiling on it, and the ring whose inner loop is left out.
TEST(FloorObj, SlabsUnderWallsEndToEnd)
{
    struct Case {
        const char* name;
        bool ring;
        FloorSettings s;
        int shells;
        double volume;
        std::set<double> heights;
        V3 min, max;
    } const cases[] = {
        {"three floors under the box",
         false,
         {0, 3, 1, 0.2},
         3,
         2.4,
         {-0.2, 0, 0.8, 1, 1.8, 2},
         V3(0, 0, -0.2),
         V3(2, 2, 2)},
        {"a ceiling on the box", false, {1, 1, 1, 0.2}, 1, 0.8, {3, 3.2}, V3(0, 0, 3), V3(2, 2, 3.2)},
        {"two ceilings on the box", false, {1, 2, 1, 0.2}, 2, 1.6, {1.5, 1.7, 3, 3.2}, V3(0, 0, 1.5), V3(2, 2, 3.2)},
        {"a floor under the ring", true, {0, 1, 1, 0.2}, 1, 3.528, {-0.2, 0}, V3(-0.1, -0.1, -0.2), V3(4.1, 4.1, 0)},
    };
    for (const Case& c : cases) {
        ObjectBench bench;
        RecWrap* parent = BuiltWall(bench, c.ring);
        ASSERT_NE(parent, nullptr) << c.name;
        FloorObj* floor = MakeFloor(bench, c.s, parent);
        ASSERT_NE(floor, nullptr) << c.name;
        ASSERT_TRUE(bench.Build(*floor)) << c.name;
        for (const MeshFaces& faces : {ObjectBench::Mesh(*floor), ObjectBench::Output(*floor)}) {
            const MeshReport r = CheckMesh(faces);
            EXPECT_TRUE(r.Solid()) << c.name << ": " << r.Text();
            EXPECT_EQ(r.shells, c.shells) << c.name;
            EXPECT_EQ(r.genus, 0) << c.name;
            EXPECT_NEAR(r.volume, c.volume, 1e-9) << c.name;
            V3 lo, hi;
            FacePointBox(faces, lo, hi);
            for (int a = 0; a < 3; ++a) {
                EXPECT_NEAR(lo[a], c.min[a], 1e-12) << c.name << " axis " << a;
                EXPECT_NEAR(hi[a], c.max[a], 1e-12) << c.name << " axis " << a;
            }
        }
        std::set<double> rounded;
        for (double z : Heights(floor->m_polys)) rounded.insert(std::round(z * 1e9) / 1e9);
        EXPECT_EQ(rounded, c.heights) << c.name;
    }
}

// The section plane lies on the box's bottom (or top) faces: their outline is the section, one
// closed loop; a parent with neither polygons nor curves gives the empty box and nothing else.
TEST(FloorObj, TheSectionPlaneOnTheParentsFaces)
{
    ObjectBench bench;
    RecWrap* parent = BuiltWall(bench, false);
    ASSERT_NE(parent, nullptr);
    FloorObj* floor = MakeFloor(bench, {}, parent);
    ASSERT_NE(floor, nullptr);
    // Built once, its node stands in its parent's frame.
    ASSERT_TRUE(bench.Build(*floor));
    SObject<GObj> src;
    double tol = -1;
    dynamic_cast<Wrap*>(floor->m_wrap.Obj())->CalcParentGObjCs_npol(src, false, tol);
    ASSERT_TRUE(src);
    for (int mode : {0, 1}) {
        CSys<double> cs;
        GObj out(floor->m_elem);
        const BBox<double, false> box = FloorObj::CalcFloorCurs(cs, out, *src, mode, PAXIS_Z, tol);
        ASSERT_TRUE(box.IsValid());
        EXPECT_EQ(box.min, V3(0, 0, 0));
        EXPECT_EQ(box.max, V3(2, 2, 3));
        EXPECT_EQ(cs.origin.z, mode == 0 ? 0.0 : 3.0);
        EXPECT_EQ(cs.K, V3(0, 0, 1));
        ASSERT_EQ(out.m_curs.curs.Count(), 1) << mode;
        EXPECT_TRUE(out.m_curs.curs[0]->IsClosed());
        EXPECT_EQ(out.m_polys.pols.Count(), 0);
        BBox<double, false> loop;
        out.m_curs.CalcBox(loop);
        EXPECT_EQ(loop.min, V3(0, 0, cs.origin.z));
        EXPECT_EQ(loop.max, V3(2, 2, cs.origin.z));
    }

    FaceQuadElem elements;
    GObj empty(elements), out(elements);
    CSys<double> cs;
    EXPECT_FALSE(FloorObj::CalcFloorCurs(cs, out, empty, 0, PAXIS_Z, 1e-10).IsValid());
    EXPECT_EQ(out.m_curs.curs.Count(), 0);
}

// 2D: flat polygons only, facing up, on the section plane; UVs active without a map name make
// the map "1"; with "Reduce" the slab keeps one polygon per face.
TEST(FloorObj, FlatFormsMapsAndReduction)
{
    struct Case {
        const char* name;
        bool ring;
        int threeD, reduce, uv;
        int polygons;  // -1: not checked
    } const cases[] = {
        {"2D under the box", false, 0, 1, 0, 1},
        {"2D under the ring", true, 0, 1, 0, -1},
        {"3D with UVs", false, 1, 1, 1, 6},
    };
    for (const Case& c : cases) {
        ObjectBench bench;
        RecWrap* parent = BuiltWall(bench, c.ring);
        ASSERT_TRUE(ObjectBench::SetInt(*g_opt.Obj(), "FloorUV/Active", c.uv));
        FloorSettings s;
        s.threeD = c.threeD;
        s.reduce = c.reduce;
        FloorObj* floor = MakeFloor(bench, s, parent);
        ASSERT_TRUE(bench.Build(*floor)) << c.name;
        const Polys& m = floor->m_polys;
        ASSERT_GT(m.pols.Count(), 0) << c.name;
        if (c.polygons >= 0) {
            EXPECT_EQ(m.pols.Count(), c.polygons) << c.name;
        }
        if (c.threeD == 0) {
            EXPECT_EQ(Heights(m), std::set<double>{0.0}) << c.name;
            VectorArray<V3, double> normals;
            DynamicArray<int> all;
            for (int p = 0; p < m.pols.Count(); ++p) all.Add(p, 4);
            m.CalculatePolysNormals(normals, all);
            for (int i = 0; i < normals.m_count; ++i) EXPECT_GT(normals[i].z, 0.999) << c.name << " " << i;
            double area = 0;
            for (int p = 0; p < m.pols.Count(); ++p) area += m.CalculatePolygonArea(p);
            EXPECT_NEAR(area, c.ring ? 4.2 * 4.2 : 4.0, 1e-9) << c.name;
        }
        ASSERT_EQ(m.uvMaps.Count(), c.uv) << c.name;
        if (c.uv) {
            EXPECT_STREQ(m.uvMaps.MapAt(0)->name.Text(), "1");
        }
    }
}

// Nothing is built without a parent, for a count beyond the bound, or for a type other than
// polygons and NURBS.
TEST(FloorObj, InputsThatBuildNothing)
{
    ObjectBench bench;
    FloorObj* lone = MakeFloor(bench, {}, nullptr);
    ASSERT_TRUE(bench.Build(*lone));
    EXPECT_TRUE(lone->IsEmpty());

    RecWrap* parent = BuiltWall(bench, false);
    FloorSettings many;
    many.count = FloorObj::kMaxCount + 1;
    FloorObj* floor = MakeFloor(bench, many, parent);
    ASSERT_TRUE(bench.Build(*floor));
    EXPECT_TRUE(floor->IsEmpty());

    SObject<GObj> src;
    double tol = 1e-10;
    floor->m_wrap.Obj()->CalcParentGObjCs_npol(src, false, tol);
    ASSERT_TRUE(src);
    st_UV_OPTIONS uv;
    floor->ResetGeom();
    floor->AllocFloor(*src, 2, 0, 1, 1, 0, 1, 0.2, 0.05, 1, tol, PAXIS_Z, nullptr, uv);
    EXPECT_EQ(floor->m_polys.pols.Count(), 0);
    floor->ResetGeom();
    floor->AllocFloor(*src, 0, 0, 1, 1, 0, 1, 0.2, 0.05, 1, tol, PAXIS_Z, nullptr, uv);
    EXPECT_NEAR(CheckMesh(ObjectBench::Mesh(*floor)).volume, 0.8, 1e-9);
}

namespace {

struct Faces {
    const char* name;
    std::vector<V3> points;
    std::vector<std::vector<int>> faces;
    bool direct;  // answered straight from the faces
};

// A ring of n quads between radii 1 and 2 (jittered), anticlockwise seen from +Z unless down.
Faces Ring(const char* name, int n, bool down)
{
    Faces f{name, {}, {}, true};
    for (int k = 0; k < n; ++k) {
        const double t = 2 * VEC_PI * (k + 0.13) / n, j = 0.03 * std::sin(7.0 * k);
        f.points.push_back(V3((2 + j) * std::cos(t), (2 + j) * std::sin(t), 0));
        f.points.push_back(V3((1 - j) * std::cos(t), (1 - j) * std::sin(t), 0));
    }
    for (int k = 0; k < n; ++k) {
        const int o = 2 * k, i = 2 * k + 1, o1 = 2 * ((k + 1) % n), i1 = o1 + 1;
        f.faces.push_back(down ? std::vector<int>{o, i, i1, o1} : std::vector<int>{o, o1, i1, i});
    }
    return f;
}

const std::vector<V3> kQuad = {V3(0.1, -1, 0), V3(1, 0.05, 0), V3(-0.05, 1, 0), V3(-1, -0.1, 0)};

std::vector<V3> WithPoints(std::vector<V3> p, const std::vector<V3>& more)
{
    p.insert(p.end(), more.begin(), more.end());
    return p;
}

void Fill(Polys& m, const Faces& f)
{
    for (const V3& p : f.points) m.pnts.AddPoint(p, int(f.points.size()));
    for (const std::vector<int>& c : f.faces) m.AddPol(c.data(), int(c.size()), int(f.faces.size()));
}

bool Same(const V3& a, const V3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// The section's outline straight from its faces is the cut and grouping pass's, point for point;
// face sets that pass could cut, merge or group otherwise are left to it.
TEST(FloorObj, FaceOutlineAsTheGroupingPass)
{
    const Faces cases[] = {
        {"two triangles", kQuad, {{0, 1, 2}, {0, 2, 3}}, true},
        {"a fan", WithPoints(kQuad, {V3(0.02, 0.01, 0)}), {{4, 0, 1}, {4, 1, 2}, {4, 2, 3}, {4, 3, 0}}, true},
        Ring("a ring", 12, false),
        Ring("a ring facing down", 9, true),
        {"two corners farthest along x", {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}, {{0, 1, 2, 3}}, false},
        {"one face turned", kQuad, {{0, 1, 2}, {0, 3, 2}}, false},
        {"apart", WithPoints(kQuad, {V3(3, 0.1, 0), V3(4, 0.2, 0), V3(3.5, 1, 0)}), {{0, 1, 2, 3}, {4, 5, 6}}, false},
        {"touching at a corner", WithPoints(kQuad, {V3(2, 0.1, 0), V3(1.5, 1, 0)}), {{0, 1, 2, 3}, {1, 4, 5}}, false},
        {"a corner on an edge",
         {V3(0, 0, 0), V3(2, 0.1, 0), V3(1.9, 1, 0), V3(-0.1, 1.1, 0), V3(1, 0.05, 0), V3(1, -1, 0)},
         {{0, 1, 2, 3}, {0, 5, 4}, {4, 5, 1}},
         false},
        {"folded over a neighbour", WithPoints(kQuad, {V3(-0.8, 1.5, 0)}), {{0, 1, 2, 3}, {2, 1, 4}}, false},
        {"folded inside", WithPoints(kQuad, {V3(0.35, 0, 0)}), {{0, 1, 2}, {0, 2, 4}}, false},
        {"a corner next to another",
         WithPoints(kQuad, {V3(1 + 1e-9, 0.05, 0), V3(2, 1, 0)}),
         {{0, 1, 2, 3}, {4, 5, 2}},
         false},
        {"a bridged hole",
         {V3(0.1, -2, 0), V3(2, 0.1, 0), V3(-0.1, 2, 0), V3(-2, -0.1, 0), V3(0.5, 0, 0), V3(0, 0.5, 0), V3(-0.5, 0, 0),
          V3(0, -0.5, 0)},
         {{0, 1, 2, 3, 0, 7, 6, 5, 4, 7}},
         false},
        {"edges a degree apart",
         {V3(0, 0, 0), V3(2, 0.1, 0), V3(2, 0.1349, 0), V3(-0.1, 1, 0)},
         {{0, 1, 2}, {0, 2, 3}},
         false},
    };
    for (const Faces& c : cases) {
        SCOPED_TRACE(c.name);
        FakeElements host;
        Polys m(host);
        Fill(m, c);
        Curs direct(&host), grouped(&host);
        ASSERT_EQ(FloorObj::FaceOutline(direct, m, PAXIS_Z, 1e-10), c.direct);
        if (!c.direct) {
            EXPECT_EQ(direct.curs.Count(), 0);
            continue;
        }
        Curs section(&host);
        GObj::CONVERT_Polys_Curs(section, m);
        FloorObj::GroupedOutline(grouped, section, PAXIS_Z, 1e-10);
        ASSERT_EQ(direct.curs.Count(), 1);
        ASSERT_EQ(grouped.curs.Count(), 1);
        ASSERT_EQ(direct.pnts.Count(), grouped.pnts.Count());
        for (int i = 0; i < direct.pnts.Count(); ++i) EXPECT_TRUE(Same(direct.pnts.pos[i], grouped.pnts.pos[i])) << i;
        const Cur &a = *direct.curs[0], &b = *grouped.curs[0];
        EXPECT_EQ(a.colour, b.colour);
        EXPECT_TRUE(a.IsClosed());
        ASSERT_EQ(a.segs.Count(), b.segs.Count());
        for (int j = 0; j < a.segs.Count(); ++j) {
            ASSERT_EQ(a.segs[j]->Count(), b.segs[j]->Count());
            for (int k = 0; k < a.segs[j]->Count(); ++k) {
                EXPECT_EQ((*a.segs[j])[k], (*b.segs[j])[k]) << j;
                V3 p, q;
                a.segs[j]->CalcCP(p, k);
                b.segs[j]->CalcCP(q, k);
                EXPECT_TRUE(Same(p, q)) << j;
            }
        }
    }
}

namespace {

std::uint64_t Mix(std::uint64_t h, const void* p, size_t n)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = Fnv1a64Step(h, b[i]);
    return h;
}
template <class T>
std::uint64_t MixValue(std::uint64_t h, const T& v)
{
    return Mix(h, &v, sizeof v);
}

// A jittered grid of w x h cells, each a quad or two triangles; with a seed's cell left out,
// turned or its corner moved onto a neighbour's edge.
Faces Grid(std::uint64_t seed, int w, int h)
{
    std::uint64_t x = seed * 0x9E3779B97F4A7C15ull + 7;
    auto next = [&x]() {
        x ^= x >> 12, x ^= x << 25, x ^= x >> 27;
        return double((x * 0x2545F4914F6CDD1Dull) >> 11) / 9007199254740992.0;
    };
    Faces f{"grid", {}, {}, true};
    for (int j = 0; j <= h; ++j)
        for (int i = 0; i <= w; ++i) f.points.push_back(V3(i + 0.3 * next(), j + 0.3 * next(), 0));
    const int spoil = int(seed % 4), at = int(next() * w * h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const int a = j * (w + 1) + i, b = a + 1, c = a + w + 2, d = a + w + 1;
            const int cell = j * w + i;
            if (cell == at && spoil == 1) continue;
            std::vector<std::vector<int>> faces;
            if (next() < 0.5) faces = {{a, b, c, d}};
            else faces = {{a, b, c}, {a, c, d}};
            if (cell == at && spoil == 2) std::reverse(faces[0].begin(), faces[0].end());
            for (auto& q : faces) f.faces.push_back(q);
        }
    if (spoil == 3) f.points[size_t(w + 2)] = (f.points[1] + f.points[2]) * 0.5;
    return f;
}

}  // namespace

// Hashes of the direct outline (FNV-1a over the answer and the outline's points and segments) of
// rings and seeded grids in each plane: run before and after a change to FaceOutline.
TEST(FloorObj, DISABLED_FaceOutlineHashes)
{
    std::vector<Faces> sets;
    for (int n = 3; n < 40; ++n) sets.push_back(Ring("ring", n, n % 2 == 1));
    for (std::uint64_t seed = 0; seed < 120; ++seed) sets.push_back(Grid(seed, 1 + int(seed % 7), 1 + int(seed % 5)));
    std::uint64_t total = 1469598103934665603ull;
    int direct = 0;
    for (int axis = 0; axis < 6; ++axis) {
        const int X = xpaxis[axis], Y = ypaxis[axis];
        for (const Faces& c : sets) {
            Faces placed = c;
            for (V3& p : placed.points) {
                V3 q(0.25, 0.25, 0.25);
                q[X] = p.x;
                q[Y] = p.y;
                p = q;
            }
            FakeElements host;
            Polys m(host);
            Fill(m, placed);
            Curs out(&host);
            const bool made = FloorObj::FaceOutline(out, m, e_PAxis(axis), 1e-10);
            direct += made;
            std::uint64_t h = MixValue(1469598103934665603ull, made);
            h = MixValue(h, out.pnts.Count());
            for (int i = 0; i < out.pnts.Count(); ++i) h = MixValue(h, out.pnts.pos[i]);
            for (int i = 0; i < out.curs.Count(); ++i) {
                const Cur& cur = *out.curs[i];
                h = MixValue(h, cur.colour);
                h = MixValue(h, cur.segs.Count());
                for (int k = 0; k < cur.segs.Count(); ++k)
                    for (int j = 0; j < cur.segs[k]->Count(); ++j) h = MixValue(h, (*cur.segs[k])[j]);
            }
            total = MixValue(total, h);
        }
    }
    std::printf("face outlines %d of %d direct %016llx\n", direct, int(6 * sets.size()),
                static_cast<unsigned long long>(total));
}

namespace {

// A comb of teeth 1 wide, 1 apart and 3 long on a back 2 deep as one face in the plane of axis:
// along the plane's x, or along its y when turned; the corners jittered by a seed.
Faces Comb(int teeth, bool turned, std::uint64_t seed)
{
    std::uint64_t x = seed * 0x9E3779B97F4A7C15ull + 11;
    auto next = [&x]() {
        x ^= x >> 12, x ^= x << 25, x ^= x >> 27;
        return double((x * 0x2545F4914F6CDD1Dull) >> 11) / 9007199254740992.0;
    };
    const double width = 2.0 * teeth - 1, back = 2, tooth = 3;
    std::vector<Vec2<double>> p = {{0, 0}, {width, 0}};
    for (int i = teeth - 1; i >= 0; --i) {
        const double x0 = 2.0 * i, x1 = x0 + 1;
        if (i < teeth - 1) p.push_back({x1, back});
        p.push_back({x1, back + tooth});
        p.push_back({x0, back + tooth});
        if (i > 0) p.push_back({x0, back});
    }
    Faces f{"comb", {}, {{}}, false};
    for (const Vec2<double>& q : p) {
        const double jx = seed ? 0.2 * (next() - 0.5) : 0, jy = seed ? 0.2 * (next() - 0.5) : 0;
        f.points.push_back(turned ? V3(q.y + jy, q.x + jx, 0) : V3(q.x + jx, q.y + jy, 0));
    }
    for (int k = 0; k < int(p.size()); ++k) f.faces[0].push_back(k);
    return f;
}

// The face set moved into the plane of axis at depth 0.25.
Faces Placed(const Faces& c, int axis)
{
    Faces placed = c;
    for (V3& p : placed.points) {
        V3 q(0.25, 0.25, 0.25);
        q[xpaxis[axis]] = p.x;
        q[ypaxis[axis]] = p.y;
        p = q;
    }
    return placed;
}

std::uint64_t FloorHash(const Polys& m)
{
    std::uint64_t h = MixValue(1469598103934665603ull, m.pols.Count());
    for (int p = 0; p < m.pols.Count(); ++p) {
        const Pol* pol = m.pols[p];
        h = MixValue(h, pol != nullptr);
        if (pol == nullptr) continue;
        h = MixValue(h, pol->chain.m_count);
        for (int k = 0; k < pol->chain.m_count; ++k) h = MixValue(h, pol->pnts->pos[pol->chain[k]]);
    }
    h = MixValue(h, m.uvMaps.Count());
    for (int u = 0; u < m.uvMaps.Count(); ++u) {
        const PolysUVMap& map = *m.uvMaps.MapAt(u);
        for (int p = 0; p < m.pols.Count(); ++p) {
            const UVChainC c = map.Chain(p);
            h = MixValue(h, c.m_count);
            for (int k = 0; k < c.m_count; ++k) h = MixValue(h, c[k] >= 0 ? map.uv[c[k]] : Vec2<double>(-1, -1));
        }
    }
    return h;
}

}  // namespace

// The floors (FNV-1a over the polygons' corners and UVs) of combs, turned and jittered, rings and
// grids in each plane under a set of settings keep their hash; it was recorded with g++'s
// floating-point results, clang's differ in the last bits.
TEST(FloorObj, SeededFloorsKeepTheirHash)
{
#if defined(__clang__)
    GTEST_SKIP() << "the total was recorded with g++'s floating-point results";
#endif
    struct Settings {
        int type, mode, reduce, count;
        double offset;
        int solid;
        double thickness;
        int uv;
    } const settings[] = {
        {0, 0, 0, 1, 0, 1, 0.2, 0},   {0, 1, 1, 1, 0, 1, 0.2, 0},     {0, 0, 1, 3, 0, 0, 0.2, 1},
        {0, 0, 0, 1, 0.1, 1, 0.3, 0}, {0, 1, 1, 2, -0.05, 1, 0.2, 1}, {1, 0, 0, 1, 0, 0, 0.2, 0},
    };
    std::vector<Faces> sets;
    for (int teeth : {3, 12, 40, 100})
        for (std::uint64_t seed : {0, 5}) {
            sets.push_back(Comb(teeth, false, seed));
            sets.push_back(Comb(teeth, true, seed + 1));
        }
    sets.push_back(Ring("ring", 40, false));
    sets.push_back(Ring("ring", 9, true));
    for (std::uint64_t seed = 0; seed < 8; ++seed) sets.push_back(Grid(seed, 2 + int(seed % 5), 1 + int(seed % 3)));
    std::uint64_t total = 1469598103934665603ull;
    int built = 0;
    for (int axis = 0; axis < 6; ++axis)
        for (const Faces& c : sets)
            for (const Settings& s : settings) {
                if (c.points.size() > 100 && (axis % 2 == 1 || s.type == 1 || s.uv)) continue;
                FaceQuadElem elements;
                GObj src(elements);
                Fill(src.m_polys, Placed(c, axis));
                FloorObj floor(elements);
                st_UV_OPTIONS uv;
                uv.Active = s.uv;
                uv.SizeU = uv.SizeV = 1;
                floor.AllocFloor(src, s.type, s.mode, s.reduce, s.count, s.offset, s.solid, s.thickness, 0.05, 1.0,
                                 1e-4, e_PAxis(axis), nullptr, uv);
                built += floor.m_polys.pols.Count() > 0;
                total = MixValue(total, FloorHash(floor.m_polys));
            }
    EXPECT_EQ(built, 612);
    EXPECT_EQ(total, 0x2936bf009126b709ull) << std::hex << total;
}
