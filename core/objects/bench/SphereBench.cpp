// The parametric sphere as polygons of sides 16, 64 and 256 through GObj::Build (the rebuild and
// the write into the bench's host) against the primitive builder's sphere of the same sides, in
// the same run. Both meshes are checked first (closed, outward, the same points and polygons) and
// their hash is printed, with the hash of what the host received (its output points, faces and
// UV quads) for these spheres and for a seeded set of others.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/curves/tests/FakeElements.h"
#include "core/edit/PrimObj.h"
#include "core/mesh/Polys.h"
#include "core/mesh/QuadElem.h"
#include "core/objects/UVOpt.h"
#include "core/objects/bench/ObjectsBench.h"
#include "core/objects/host/SphObj.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "testing/objects/ObjectBench.h"

namespace {

using V3 = Vec3<double>;

// RegisterSpheres sets only the sides, and CheckSpheres fills in the rest. Both timed functions
// read sph, so the check has to run before them.
struct Ball {
    int sides = 0;
    // Kept beyond the check because Ours goes on building the same sphere through this bench.
    std::unique_ptr<ObjectBench> bench;
    SphObj* sph = nullptr;
    int points = 0;
    uint64_t hash = 0;
    uint64_t written = 0;
};

// 0 means that the seeded spheres were not built: SeededWrittenHash returns it on any failure, and
// CheckSpheres reports it.
uint64_t g_seeded = 0;

// The balls are held by pointer so that the Ball* given to the benchmarks stays valid while the
// vector grows.
std::vector<std::unique_ptr<Ball>>& Balls()
{
    static std::vector<std::unique_ptr<Ball>> b;
    return b;
}

// FNV-1a over n bytes: each byte is xored in, then the product wraps modulo 2^64. The running hash
// goes in and comes out, so calls can be chained and their order counts. With n = 0 it returns h
// unchanged, so an empty array adds nothing.
uint64_t Mix(uint64_t h, const void* p, size_t n)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

uint64_t HashOf(const Polys& m)
{
    uint64_t h = Mix(1469598103934665603ull, m.pnts.pos.m_array, sizeof(V3) * size_t(m.pnts.pos.m_count));
    for (int p = 0; p < m.pols.Count(); ++p)
        h = Mix(h, m.pols[p]->chain.m_array, sizeof(int) * size_t(m.pols[p]->chain.m_count));
    for (int j = 0; j < m.uvMaps.Count(); ++j)
        h = Mix(h, m.uvMaps[j]->uv.m_array, sizeof(Vec2<double>) * size_t(m.uvMaps[j]->uv.m_count));
    return h;
}

// The host's output side as a build left it: points, faces (all their fields), each map's name
// and UV quads.
uint64_t HashOf(const QuadElem& e)
{
    uint64_t h = Mix(1469598103934665603ull, e.outPnts.m_array, sizeof(V3) * size_t(e.outPnts.m_count));
    h = Mix(h, e.outQuads.m_array, sizeof(Quad) * size_t(e.outQuads.m_count));
    for (int j = 0; j < e.outMaps.Count(); ++j) {
        const QuadMap<double>* m = e.outMaps[j];
        // A map slot may be null; it adds nothing to the hash.
        if (!m) continue;
        h = Mix(h, m->Text(), std::strlen(m->Text()));
        h = Mix(h, m->uvQuads.m_array, sizeof(UvQuad<double>) * size_t(m->uvQuads.m_count));
    }
    return h;
}

uint64_t WrittenHash(const SphObj& sph)
{
    // Gives 0 if the sphere's element is not a QuadElem, as there is then no output side to read.
    const QuadElem* q = dynamic_cast<const QuadElem*>(&sph.m_elem);
    return q ? HashOf(*q) : 0;
}

// Spheres of seeded sides (1 to 40), radii and centres, with and without UVs, each built once:
// the hash of everything the host received.
uint64_t SeededWrittenHash()
{
    uint64_t h = 1469598103934665603ull, seed = 85;
    // Steps a 64-bit linear congruential generator that wraps on overflow. Its top 53 bits times
    // 2^-53 give a double from 0 up to but not including 1, and the fixed seed repeats the same
    // sequence in each run.
    const auto next = [&seed]() {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return double(seed >> 11) * (1.0 / 9007199254740992.0);
    };
    for (int i = 0; i < 12; ++i) {
        ObjectBench bench;
        Opt& opt = *g_opt.Obj();
        // A draw of 0.5 gives 21 sides; as next() stays below 1, the result cannot reach 41.
        const int sides = 1 + int(next() * 40);
        // The options are global, so each round sets all four again before its sphere is made. Odd
        // rounds have UVs and even ones none, six of each.
        if (!ObjectBench::SetInt(opt, "PolygonsNurbs", 0) || !ObjectBench::SetInt(opt, "Sph/Mode", 0) ||
            !ObjectBench::SetInt(opt, "Sph/Sides", sides) || !ObjectBench::SetInt(opt, "PrimUV/Active", i % 2))
            return 0;
        SphObj* sph = dynamic_cast<SphObj*>(bench.Make(SphObj::kShortKey, "sphere"));
        if (!sph) return 0;
        const V3 c(next() * 4 - 2, next() * 4 - 2, 0);
        // The drag goes at least 0.1 to the right whatever the y offset, so its length is never
        // zero.
        const V3 e = c + V3(0.1 + next() * 3, next() * 2 - 1, 0);
        bench.Play(*sph, EventScript().Down(VIEW_TOP, c).Drag(VIEW_TOP, e).Up(VIEW_TOP, e));
        sph->DirtyRecur();
        if (!bench.Build(*sph)) return 0;
        const uint64_t w = WrittenHash(*sph);
        // Folds in the eight bytes of this sphere's hash, so the result depends on the order of
        // the spheres as well.
        h = Mix(h, &w, sizeof w);
    }
    return h;
}

// With the sphere's own UV options.
void BuildPrim(_PrimObj& prim, const SphObj& sph, int sides)
{
    st_UV_OPTIONS uv = UVOpt::RecordOf(sph.UVCell());
    // The 0, 0, 1 go with the drag from the origin to x = 1 in CheckSpheres. Change both together,
    // or the two hashes no longer match.
    prim.AllocSphere(0, 0, 1, nullptr, 0, sides, -1, nullptr, uv);
}

void Ours(benchmark::State& state, Ball* b)
{
    for (auto _ : state) {
        // Marks the sphere as changed in each round, so that Build has a rebuild to do and the
        // loop does not time an object that is already up to date.
        b->sph->Dirty();
        benchmark::DoNotOptimize(b->bench->Build(*b->sph));
    }
}

// Host and builder are made anew in each round, so their construction and destruction are part of
// the reference time.
void Builder(benchmark::State& state, Ball* b)
{
    for (auto _ : state) {
        FakeElements host;
        _PrimObj prim(host);
        BuildPrim(prim, *b->sph, b->sides);
        benchmark::DoNotOptimize(prim.m_polys.pols.Count());
    }
}

// Gives for example "sphere 16/SphObj". PrintSpheres looks up times by the same string, so
// registration and table must both use this function.
std::string Name(int sides, const char* kind) { return "sphere " + std::to_string(sides) + "/" + kind; }

// Declared ahead because g_checks takes its address, and RegisterSpheres needs g_checks.
bool CheckSpheres();
objects_bench::Checks g_checks(&CheckSpheres);

void RegisterSpheres()
{
    for (int sides : {16, 64, 256}) {
        auto b = std::make_unique<Ball>();
        b->sides = sides;
        objects_bench::Timed(Name(sides, "SphObj"), g_checks, Ours, b.get())->Unit(benchmark::kMillisecond);
        objects_bench::Timed(Name(sides, "_PrimObj"), g_checks, Builder, b.get())->Unit(benchmark::kMillisecond);
        // Moves the pointer and not the Ball, so the b.get() registered above still points to it.
        Balls().push_back(std::move(b));
    }
}

// Every sphere built and checked against the builder's, then the seeded ones.
bool CheckSpheres()
{
    bool ok = true;
    for (const auto& bp : Balls()) {
        Ball* b = bp.get();
        const int sides = b->sides;
        b->bench = std::make_unique<ObjectBench>();
        Opt& opt = *g_opt.Obj();
        // ok comes last so that the options are still set for this sphere after an earlier one has
        // failed.
        ok = ObjectBench::SetInt(opt, "PolygonsNurbs", 0) && ObjectBench::SetInt(opt, "Sph/Mode", 0) &&
             ObjectBench::SetInt(opt, "Sph/Sides", sides) && ObjectBench::SetInt(opt, "PrimUV/Active", 1) && ok;
        b->sph = dynamic_cast<SphObj*>(b->bench->Make(SphObj::kShortKey, "sphere"));
        if (!b->sph) return false;
        b->bench->Play(*b->sph,
                       EventScript().Down(VIEW_TOP, V3(0, 0, 0)).Drag(VIEW_TOP, V3(1, 0, 0)).Up(VIEW_TOP, V3(1, 0, 0)));
        b->sph->DirtyRecur();
        const bool built = b->bench->Build(*b->sph);
        const MeshReport r = CheckMesh(ObjectBench::Output(*b->sph));
        FakeElements host;
        _PrimObj prim(host);
        BuildPrim(prim, *b->sph, sides);
        b->points = b->sph->m_polys.pnts.Count();
        b->hash = HashOf(b->sph->m_polys);
        b->written = WrittenHash(*b->sph);
        // Two separate tests: the faces written to the host must form a solid, and the sphere's
        // own mesh must equal the builder's bit for bit, UVs included.
        if (!built || !r.Solid() || b->hash != HashOf(prim.m_polys)) {
            std::printf("sphere %d: not the builder's sphere (built %d) %s\n", sides, int(built), r.Text().c_str());
            ok = false;
        }
    }
    g_seeded = SeededWrittenHash();
    if (g_seeded == 0) {
        std::printf("seeded spheres: not built\n");
        ok = false;
    }
    return ok;
}

void PrintSpheres(const BestTimeReporter& reporter)
{
    const auto get = [&](const std::string& name) {
        auto it = reporter.best.find(name);
        // Nanoseconds to milliseconds: 2,500,000 becomes 2.5. A case without a time, such as one
        // filtered out, gives -1.
        return it == reporter.best.end() ? -1.0 : it->second * 1e-6;
    };
    std::printf("\nSphObj through GObj::Build against the builder's sphere (ratio = SphObj / _PrimObj)\n");
    std::printf("%-6s %10s %12s %12s %8s %14s %18s %18s\n", "sides", "points", "SphObj ms", "_PrimObj ms", "ratio",
                "ns per point", "hash", "written hash");
    double first = -1;
    for (const auto& b : Balls()) {
        const double ours = get(Name(b->sides, "SphObj")), ref = get(Name(b->sides, "_PrimObj"));
        // Back to nanoseconds, shared over the points: 2 ms for 1,000 points is 2,000 ns each.
        const double perPoint = ours * 1e6 / b->points;
        if (first < 0) first = perPoint;
        std::printf("%-6d %10d %12.3f %12.3f %8.2f %14.1f %18llx %18llx\n", b->sides, b->points, ours, ref,
                    ref > 0 ? ours / ref : -1.0, perPoint, static_cast<unsigned long long>(b->hash),
                    static_cast<unsigned long long>(b->written));
    }
    // Balls()[2] is the sphere of 256 sides only because RegisterSpheres adds 16, 64 and 256 in
    // that order. A ratio near 1 means that the time grows in step with the points.
    if (Balls().size() == 3 && first > 0)
        std::printf("per point at 256 sides against 16: %.2f x\n",
                    get(Name(256, "SphObj")) * 1e6 / Balls()[2]->points / first);
    std::printf("written hash of 12 seeded spheres: %llx\n", static_cast<unsigned long long>(g_seeded));
}

}  // namespace

// The main function in RoofBench.cpp goes through the groups: it registers their cases before the
// run and prints the table of each group whose checks ran.
KALDO_OBJECTS_BENCH_GROUP(spheres, RegisterSpheres, g_checks, PrintSpheres);
