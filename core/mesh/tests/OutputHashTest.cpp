// Hashes of the boolean's results over the corpus, the seeded random scenes and the benchmark's
// inputs (FNV-1a over every face's corner coordinates and the refusal flag), and of the hole
// bridging and ear clipping of the triangulation benchmark's polygons, walls and seeded polygons
// with holes (the bridged chain, the triangles in their order, the counts left over), and of what
// the quad host's WritePolys makes of a mixed mesh in each host build; printed per case and in
// total. Run before and after a change to the cut, the split, the classification, the
// triangulation or the host write to show which results it changes. A few of the triangulation
// hashes are also asserted.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/curves/tests/FakeElements.h"
#include "core/mesh/FaceQuadElem.h"
#include "core/mesh/Polys.h"
#include "core/mesh/tests/BooleanCorpus.h"
#include "core/mesh/tests/RandomScene.h"
#include "core/mesh/tests/TriangulationShapes.h"
#include "testing/host/TestSysIO.h"

namespace {

std::uint64_t Mix(std::uint64_t h, const void* p, size_t n)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

constexpr std::uint64_t kSeed = 1469598103934665603ull;

std::uint64_t HashFaces(const std::vector<volume_test::Loop>& faces, bool refused)
{
    std::uint64_t h = kSeed;
    for (const volume_test::Loop& f : faces) {
        const size_t n = f.size();
        h = Mix(h, &n, sizeof n);
        for (const Vec3<double>& p : f) h = Mix(h, &p, sizeof p);
    }
    return Mix(h, &refused, sizeof refused);
}

// The benchmark's boolean inputs (BooleanBench.cpp): 0 a wall minus n openings, 1 a cube minus an
// n-gon prism, 2 two spheres of n x n/2 united.
std::vector<volume_test::Loop> BenchFaces(int kind, int n, std::vector<volume_test::Loop>& b, e_RTBOOL& mode)
{
    std::vector<volume_test::Loop> a;
    b.clear();
    if (kind == 0) {
        const int cols = int(std::ceil(std::sqrt(n / 3.0)));
        const int rows = (n + cols - 1) / cols;
        a = volume_test::BoxFaces({0, 0, 0}, {1.5 * cols + 1, 0.3, 1.5 * rows + 1});
        for (int k = 0; k < n; ++k) {
            const double x = 0.6 + 1.5 * (k % cols), z = 0.6 + 1.5 * (k / cols);
            for (const volume_test::Loop& f : volume_test::BoxFaces({x, -0.05, z}, {x + 0.7, 0.35, z + 0.9}))
                b.push_back(f);
        }
        mode = RTBOOL_SUB;
    } else if (kind == 1) {
        a = volume_test::BoxFaces({0, 0, 0}, {1, 1, 1});
        b = volume_test::PrismFaces(0.5, 0.5, 0.3, -0.5, 1.5, n, 0.1);
        mode = RTBOOL_SUB;
    } else {
        a = volume_test::SphereFaces({0, 0, 0}, 1, n, n / 2);
        b = volume_test::SphereFaces({0.5, 0.3, 0.2}, 1, n, n / 2);
        mode = RTBOOL_ADD;
    }
    return a;
}

// The bridged chain and the triangles of one polygon with holes, with what each leaves over.
std::uint64_t HashTriangulation(const tri_shapes::Shape& s, double tol)
{
    tri_shapes::OurInput in(s);
    DynamicArray<int> chain;
    const int unbridged = AddPolHolesTemplate(chain, *in.outer, in.holes, tol);
    VectorArray<Vec2<double>, double> pts;
    pts.ReAlloc(chain.m_count);
    for (int k = 0; k < chain.m_count; ++k)
        in.outer->cs.CalcPntWorldToCs(pts.m_array[k], in.pnts.m_array[chain.m_array[k]]);
    DynamicArray<Vec3<int>> tris, triPos;
    const int left = TriplePolygon(&tris, &triPos, pts, chain, in.outer->acw);
    std::uint64_t h = kSeed;
    h = Mix(h, &unbridged, sizeof unbridged);
    h = Mix(h, &chain.m_count, sizeof chain.m_count);
    h = Mix(h, chain.m_array, sizeof(int) * size_t(chain.m_count));
    h = Mix(h, &left, sizeof left);
    h = Mix(h, &tris.m_count, sizeof tris.m_count);
    h = Mix(h, tris.m_array, sizeof(Vec3<int>) * size_t(tris.m_count));
    h = Mix(h, triPos.m_array, sizeof(Vec3<int>) * size_t(triPos.m_count));
    return h;
}

template <class T>
std::uint64_t MixValue(std::uint64_t h, const T& v)
{
    return Mix(h, &v, sizeof v);
}

// Polygons for a quad host: a grid of quads with a concave hexagon every eighth cell, the seeded
// shapes' outer rings and their bridged chains tilted out of the plane, rings of the benchmark and
// small polygons (some without a projection); materials, groups and a UV map on every corner.
void AddWriteInput(Polys& m)
{
    auto add = [&m](const std::vector<Vec3<double>>& ring, bool project) {
        DynamicArray<int> chain;
        for (const Vec3<double>& p : ring) chain.Add(m.pnts.AddPoint(p, 1024), int(ring.size()));
        m.AddPol(chain, 64);
        Pol& pol = *m.pols[m.pols.Count() - 1];
        pol.matI = m.pols.Count() % 5 - 1;
        pol.polGroup = m.pols.Count() % 7 - 1;
        if (project) pol.Alloc2d();
    };
    const int g = 24;
    for (int r = 0; r < g; ++r)
        for (int c = 0; c < g;) {
            auto at = [&](int i, int j) { return Vec3<double>(i, j + 0.2 * (i % 2), 0.01 * i * j); };
            if (c % 8 == 0 && c + 1 < g) {
                add({at(c, r), at(c + 1, r), at(c + 2, r), at(c + 2, r + 1), at(c + 1, r + 1), at(c, r + 1)}, true);
                c += 2;
            } else {
                add({at(c, r), at(c + 1, r), at(c + 1, r + 1), at(c, r + 1)}, c % 3 != 0);
                ++c;
            }
        }
    for (std::uint64_t seed = 0; seed < 120; ++seed) {
        const tri_shapes::Shape s = tri_shapes::SeededShape(seed);
        std::vector<Vec3<double>> ring;
        for (const Vec2<double>& p : s.loops[0]) ring.push_back({p.x, p.y, 0.3 * p.x + 0.1 * p.y});
        add(ring, seed % 2 == 0);
        tri_shapes::OurInput in(s);
        DynamicArray<int> chain;
        if (AddPolHolesTemplate(chain, *in.outer, in.holes, 1e-10) != 0) continue;
        ring.clear();
        for (int k = 0; k < chain.m_count; ++k) {
            const Vec3<double>& p = in.pnts.m_array[chain.m_array[k]];
            ring.push_back({p.x, 0.2 * p.x - 0.4 * p.y, p.y});
        }
        add(ring, true);
    }
    for (int n : {5, 16, 64, 256, 4096}) {
        const tri_shapes::Shape s = tri_shapes::MakeShape(n, 0);
        std::vector<Vec3<double>> ring;
        for (const Vec2<double>& p : s.loops[0]) ring.push_back({p.x, p.y, 0});
        add(ring, true);
    }
    for (int k = 0; k < 40; ++k) {
        const double a = 0.37 * k, s = std::sin(a), c = std::cos(a);
        add({{0, 0, 0}, {c, s, 0}, {c - s, s + c, 0.1 * k}}, k % 2 == 0);
        add({{0, 0, 0}, {2 * c, 2 * s, 0}, {c, s, 0}, {-s, c, 0}}, k % 3 == 0);
    }
    PolysUVMap* map = m.uvMaps.MapAt(m.uvMaps.AddEmptyMap("UV", m.pols.Count()));
    if (!map) return;
    for (int p = 0; p < m.pols.Count(); ++p) {
        const Pol& pol = *m.pols[p];
        const UVChain chain = map->polUV.Refill(p, pol.chain.m_count, -1);
        for (int k = 0; chain && k < pol.chain.m_count; ++k) {
            const Vec3<double>& q = m.pnts.pos[pol.chain[k]];
            chain[k] = map->AddUV(Vec2<double>(q.x * 0.1 + p, q.y * 0.1 - k));
        }
    }
}

// What WritePolys made: the points, the placement table, the faces and every map's UVs.
std::uint64_t HashWritten(const QuadElem& q)
{
    std::uint64_t h = kSeed;
    h = MixValue(h, q.outPnts.m_count);
    h = Mix(h, q.outPnts.m_array, sizeof(Vec3<double>) * size_t(q.outPnts.m_count));
    h = MixValue(h, q.pntRemap.m_count);
    h = Mix(h, q.pntRemap.m_array, sizeof(int) * size_t(q.pntRemap.m_count));
    h = MixValue(h, q.outQuads.m_count);
    for (int f = 0; f < q.outQuads.m_count; ++f) {
        const Quad& x = q.outQuads[f];
        h = MixValue(h, x.n);
        h = Mix(h, x.pnt, sizeof x.pnt);
        h = Mix(h, x.edgVis, sizeof x.edgVis);
        h = MixValue(h, x.matI);
        h = MixValue(h, x.polGroup);
    }
    for (int j = 0; j < q.outMaps.Count(); ++j) {
        const QuadMap<double>* m = q.outMaps[j];
        if (!m) continue;
        h = MixValue(h, m->uvQuads.m_count);
        for (int f = 0; f < m->uvQuads.m_count; ++f) h = Mix(h, m->uvQuads[f].uv, sizeof m->uvQuads[f].uv);
    }
    return h;
}

// The wrap is only handed on to the hook, none is installed here: any address serves.
alignas(16) unsigned char g_wrapStorage[64];
Wrap& AnyWrap() { return *reinterpret_cast<Wrap*>(g_wrapStorage); }

}  // namespace

// The bridged chains and triangles of a wall below the views' hole count, a wall above it (long
// outer sides beside the holes), a long ring with many holes and floor plates whose holes see far
// along their rows (some of them without views, tried by blocks) and grids of circles below the
// views' hole count stay the ones hashed before the bridge search's visibility tests changed.
TEST(OutputHashes, BridgedShapesKeepTheirTriangulation)
{
    struct Case {
        const char* name;
        tri_shapes::Shape shape;
        double tol;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {"wall 100", tri_shapes::MakeWall(100), 1e-6, 0x3d7c763023402cfeull},
        {"wall 300", tri_shapes::MakeWall(300), 1e-6, 0x71131b18e532d974ull},
        {"ring 4096/500", tri_shapes::MakeShape(4096, 500), 1e-10, 0x72318e3179f70930ull},
        {"plate 64/500", tri_shapes::MakeShape(64, 500), 1e-10, 0x5619324a8feda3efull},
        {"plate 64/1000", tri_shapes::MakeShape(64, 1000), 1e-10, 0xfeefd44bbc6c0a21ull},
        {"plate 64/4000", tri_shapes::MakeShape(64, 4000), 1e-10, 0xaac7aeab7b3c1e41ull},
        {"plate 64/10000", tri_shapes::MakeShape(64, 10000), 1e-10, 0x6dc31fb02ad16ba0ull},
        {"circles 10", tri_shapes::MakeCircles(10, 16), 1e-6, 0x1c139a7bb249cb7eull},
        {"circles 100", tri_shapes::MakeCircles(100, 16), 1e-6, 0x58ab093d1b93600aull},
        {"circles 100/32", tri_shapes::MakeCircles(100, 32), 1e-6, 0x29ab13d6f88d225dull},
        {"circles 30/64", tri_shapes::MakeCircles(30, 64), 1e-6, 0x9d1223767c0594f2ull},
    };
    for (const Case& c : cases) EXPECT_EQ(HashTriangulation(c.shape, c.tol), c.hash) << c.name;
}

// Walls of openings in rows and columns (their edges on few lines, which the bridge search reads
// as lines of corners) bridge every hole in both instances, also turned off the axes and far from
// the origin: each hole adds its corners and the two ends of its jumper to the chain. The sanitizer
// build checks each refusal found along such a line against the crossing test.
TEST(BridgeSearch, WallsOfOpeningsBridgeEveryHole)
{
    struct Case {
        int openings;
        double turn, offset;
    };
    const Case cases[] = {{300, 0, 0}, {300, 0, 1e4}, {300, 0.3, 0}, {1000, 0, 0}};
    for (const Case& c : cases) {
        tri_shapes::Shape s = tri_shapes::MakeWall(c.openings);
        const double cs = std::cos(c.turn), sn = std::sin(c.turn);
        for (auto& loop : s.loops)
            for (Vec2<double>& p : loop) p = {c.offset + p.x * cs - p.y * sn, c.offset + p.x * sn + p.y * cs};
        const std::string name =
            std::to_string(c.openings) + " turned " + std::to_string(c.turn) + " at " + std::to_string(c.offset);
        tri_shapes::OurInput in(s);
        DynamicArray<int> chain;
        EXPECT_EQ(AddPolHolesTemplate(chain, *in.outer, in.holes, 1e-6), 0) << name;
        EXPECT_EQ(chain.m_count, 4 + 6 * c.openings) << name;
        // The single-precision instance on the same points.
        VectorArray<Vec3<float>, float> pnts;
        for (int k = 0; k < in.pnts.m_count; ++k) {
            const Vec3<double>& p = in.pnts.m_array[k];
            pnts.Add(Vec3<float>(float(p.x), float(p.y), float(p.z)), 1024);
        }
        Polygon2D<float> outer(pnts, *in.chains[0], true, true, false, nullptr, false);
        Container<Polygon2D<float>> holes;
        for (size_t h = 1; h < in.chains.size(); ++h)
            holes.Move(new Polygon2D<float>(pnts, *in.chains[h], false, true, false, &outer.cs, outer.acw), 16);
        DynamicArray<int> floatChain;
        EXPECT_EQ(AddPolHolesTemplate(floatChain, outer, holes, 1e-4f), 0) << name;
        EXPECT_EQ(floatChain.m_count, 4 + 6 * c.openings) << name;
    }
}

// Seeded booleans over a field of many separate cubes (some with a neighbour glued to a face or
// an edge, one standing inside a larger box): the tool is a box, slightly turned for some seeds, that
// meets a few of them, holds some whole or passes beside them. The results, the refusals and the
// host faces removed stay the ones hashed before the search for the objects a tool meets changed.
TEST(OutputHashes, BooleansOverManyObjects)
{
    FakeElements host;
    for (int k = 0; k < 100; ++k) {
        const double x = 1.5 * (k % 10), z = 1.5 * (k / 10);
        volume_test::AddHostFaces(host, volume_test::BoxFaces({x, 0, z}, {x + 1, 1, z + 1}));
        if (k % 9 == 0) volume_test::AddHostFaces(host, volume_test::BoxFaces({x + 1, 0, z}, {x + 1.4, 1, z + 1}));
        if (k % 9 == 4)
            volume_test::AddHostFaces(host, volume_test::BoxFaces({x + 1, 0, z + 1}, {x + 1.4, 1, z + 1.4}));
    }
    volume_test::AddHostFaces(host, volume_test::BoxFaces({20, -1, 0}, {24, 2, 4}));
    volume_test::AddHostFaces(host, volume_test::BoxFaces({21, 0, 1}, {22, 1, 2}));
    std::uint64_t state = 0x9e3779b97f4a7c15ull;
    auto next = [&state](double lo, double hi) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return lo + (hi - lo) * double(state >> 11) * (1.0 / 9007199254740992.0);
    };
    const e_RTBOOL modes[] = {RTBOOL_ADD, RTBOOL_SUB, RTBOOL_INT};
    std::uint64_t total = kSeed;
    int refusals = 0;
    for (int seed = 0; seed < 48; ++seed) {
        const bool far = seed % 8 == 7;
        // One draw a statement: the order of a call's arguments is the compiler's.
        const double lx = far ? next(19.5, 21) : next(-0.5, 13);
        const double ly = next(-0.5, 0.7);
        const double lz = far ? next(-0.5, 1) : next(-0.5, 13);
        const Vec3<double> lo(lx, ly, lz);
        const double sx = next(0.2, 3.5);
        const double sy = next(0.2, 1.5);
        const double sz = next(0.2, 3.5);
        const Vec3<double> hi = lo + Vec3<double>(sx, sy, sz);
        std::vector<volume_test::Loop> bFaces = volume_test::BoxFaces(lo, hi);
        if (seed % 5 == 2) {
            const double a = next(1e-5, 0.02), c = std::cos(a), s = std::sin(a);
            for (volume_test::Loop& f : bFaces)
                for (Vec3<double>& p : f) {
                    const double x = p.x - lo.x, z = p.z - lo.z;
                    p = Vec3<double>(lo.x + c * x - s * z, p.y, lo.z + s * x + c * z);
                }
        }
        CVolumes vol(host, true, false);
        FakeElements tool;
        Polys b(tool);
        volume_test::AddMeshFaces(b, bFaces);
        Polys out(host);
        DynamicArray<int> removed;
        const bool refused = !vol.BooleanRT_UV(out, &removed, b, nullptr, modes[seed % 3], 1e-6);
        refusals += refused;
        std::vector<volume_test::Loop> faces;
        volume_test::CollectHostLoops(faces, host, removed);
        volume_test::CollectLoops(faces, out);
        const std::uint64_t h = HashFaces(faces, refused);
        total = Mix(total, &h, sizeof h);
    }
    std::printf("booleans over many objects %016llx, %d refused\n", static_cast<unsigned long long>(total), refusals);
    EXPECT_EQ(refusals, 13);
    EXPECT_EQ(total, 0xc662357d83b86e33ull);
}

TEST(OutputHashes, DISABLED_BooleanCorpus)
{
    std::uint64_t total = 1469598103934665603ull;
    int cases = 0;
    for (const volume_test::Case& c : volume_test::Corpus()) {
        const volume_test::Outcome o = volume_test::RunCase(c);
        std::uint64_t h = 1469598103934665603ull;
        for (const volume_test::Loop& f : o.faces) {
            const size_t n = f.size();
            h = Mix(h, &n, sizeof n);
            for (const Vec3<double>& p : f) h = Mix(h, &p, sizeof p);
        }
        h = Mix(h, &o.refused, sizeof o.refused);
        total = Mix(total, &h, sizeof h);
        ++cases;
        std::printf("case %s %016llx\n", c.name.c_str(), static_cast<unsigned long long>(h));
    }
    std::printf("corpus %d cases %016llx\n", cases, static_cast<unsigned long long>(total));
}

TEST(OutputHashes, DISABLED_RandomLoops)
{
    std::uint64_t total = kSeed;
    for (std::uint64_t seed = 0; seed < 4000; ++seed) {
        volume_test::BoxScene s;
        volume_test::SceneVariant v;
        ASSERT_TRUE(volume_test::RandomScene(seed, s, v)) << "seed " << seed;
        const volume_test::Outcome o = volume_test::RunCase(volume_test::SceneCase(s, v, "loop", "loop"));
        const std::uint64_t h = HashFaces(o.faces, o.refused);
        total = Mix(total, &h, sizeof h);
    }
    std::printf("loop seeds 0 to 3999 %016llx\n", static_cast<unsigned long long>(total));
}

TEST(OutputHashes, DISABLED_BenchBooleans)
{
    const int cases[][2] = {{0, 10},  {0, 100},  {0, 1000}, {0, 3000}, {1, 16},  {1, 64},
                            {1, 256}, {1, 1024}, {2, 32},   {2, 64},   {2, 128}, {2, 256}};
    std::uint64_t total = kSeed;
    for (const auto& c : cases) {
        std::vector<volume_test::Loop> bFaces;
        e_RTBOOL mode = RTBOOL_ADD;
        const std::vector<volume_test::Loop> aFaces = BenchFaces(c[0], c[1], bFaces, mode);
        FakeElements host, tool;
        volume_test::AddHostFaces(host, aFaces);
        CVolumes vol(host, true, false);
        Polys b(tool);
        volume_test::AddMeshFaces(b, bFaces);
        Polys out(host);
        DynamicArray<int> removed;
        const bool refused = !vol.BooleanRT_UV(out, &removed, b, nullptr, mode, 1e-6);
        std::vector<volume_test::Loop> faces;
        volume_test::CollectHostLoops(faces, host, removed);
        volume_test::CollectLoops(faces, out);
        const std::uint64_t h = HashFaces(faces, refused);
        total = Mix(total, &h, sizeof h);
        std::printf("boolean %d/%d %016llx\n", c[0], c[1], static_cast<unsigned long long>(h));
    }
    std::printf("benchmark booleans %016llx\n", static_cast<unsigned long long>(total));
}

TEST(OutputHashes, DISABLED_Triangulation)
{
    std::uint64_t total = kSeed;
    auto add = [&total](const std::string& name, const tri_shapes::Shape& s, double tol) {
        const std::uint64_t h = HashTriangulation(s, tol);
        total = Mix(total, &h, sizeof h);
        std::printf("%s %016llx\n", name.c_str(), static_cast<unsigned long long>(h));
    };
    const int rings[][2] = {{4, 0},   {16, 0},  {64, 0},   {256, 0},    {16, 1},      {32, 2},    {64, 4},    {128, 8},
                            {256, 4}, {256, 8}, {4096, 0}, {4096, 500}, {4096, 2000}, {65536, 0}, {64, 10000}};
    for (const auto& r : rings)
        add("ring " + std::to_string(r[0]) + "/" + std::to_string(r[1]), tri_shapes::MakeShape(r[0], r[1]), 1e-10);
    for (int n : {10, 100, 300, 1000, 3000}) add("wall " + std::to_string(n), tri_shapes::MakeWall(n), 1e-6);
    std::uint64_t seeded = kSeed;
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
        const std::uint64_t h = HashTriangulation(tri_shapes::SeededShape(seed), 1e-10);
        seeded = Mix(seeded, &h, sizeof h);
    }
    total = Mix(total, &seeded, sizeof seeded);
    std::printf("seeded polygons 0 to 299 %016llx\n", static_cast<unsigned long long>(seeded));
    std::printf("triangulation %016llx\n", static_cast<unsigned long long>(total));
}

TEST(OutputHashes, DISABLED_QuadHostWrite)
{
    std::uint64_t total = kSeed;
    const SysIO::e_HostBuild builds[] = {SysIO::HostBuild_LightWave, SysIO::HostBuild_Cinema4D, SysIO::HostBuild_Max};
    for (const SysIO::e_HostBuild build : builds)
        for (int listed = 0; listed < 2; ++listed) {
            TheTestSysIO().hostBuild = build;
            FakeElements host;
            Polys m(host);
            AddWriteInput(m);
            DynamicArray<int> list;
            for (int p = m.pols.Count() - 1; listed && p >= 0; p -= 2) list.Add(p, m.pols.Count());
            FaceQuadElem q;
            q.BuildBegin(AnyWrap());
            q.WritePolys(m.pols, m.uvMaps, listed ? &list : nullptr);
            const std::uint64_t h = HashWritten(q);
            total = MixValue(total, h);
            std::printf("write build %d list %d %016llx\n", int(build), listed, static_cast<unsigned long long>(h));
        }
    TheTestSysIO().hostBuild = SysIO::HostBuild_LightWave;
    std::printf("quad host writes %016llx\n", static_cast<unsigned long long>(total));
}
