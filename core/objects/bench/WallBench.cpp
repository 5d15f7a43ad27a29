// The wall in 3D on closed rings of 10^3 and 10^4 corners (regular, about 1 m a side, "Center",
// 0.2 m wide, 2.2 m high) through GObj::Build (the band, its extrusion and the write into a quad
// host) against the same band from CSys::Offset extruded by Polys::ExtrudeSolidUV, in the same
// run. Both results are checked first (closed, outward, the same volume) and a hash of the wall's
// mesh and written faces is printed. Then a wall with 10, 100 and 1000 openings (below).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/curves/tests/FakeElements.h"
#include "core/foundation/CSys.h"
#include "core/mesh/Polys.h"
#include "core/mesh/tests/VolumeFixtures.h"
#include "core/objects/bench/CutReferences.h"
#include "core/objects/bench/ObjectsBench.h"
#include "core/objects/host/WallObj.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/scene/tests/GObjEditHost.h"
#include "testing/objects/ObjectBench.h"
#include "testing/objects/WallDraw.h"

namespace {

using objects_bench::BestMs;
using objects_bench::HashOf;
using V3 = Vec3<double>;

constexpr double kWidth = 0.2;
constexpr double kHeight = 2.2;
constexpr int kCenter = 2;

struct Ring {
    int n = 0;
    std::vector<V3> chain;
    std::unique_ptr<ObjectBench> bench;
    WallObj* wall = nullptr;
    MeshReport ours, reference;
    uint64_t hash = 0;
};

std::vector<std::unique_ptr<Ring>>& Rings()
{
    static std::vector<std::unique_ptr<Ring>> r;
    return r;
}

// The reference: the band's two edges from CSys::Offset, one quadrangle per segment, extruded.
void ReferenceWall(Polys& out, const std::vector<V3>& chain)
{
    VectorArray<V3, double> pts;
    for (const V3& p : chain) pts.Add(p, int(chain.size()) + 1);
    pts.Add(chain[0], 1);  // closed: the last point repeats the first
    VectorArray<V3, double> a, b;
    CSys<double>::World().Offset(a, b, pts, kCenter, kWidth);
    const int n = int(chain.size());
    for (int j = 0; j < n; ++j) {
        out.pnts.AddPoint(a[j], 2 * n);
        out.pnts.AddPoint(b[j], 2 * n);
    }
    for (int j = 0; j < n; ++j) {
        const int k = (j + 1) % n;
        const int quad[4] = {2 * j, 2 * j + 1, 2 * k + 1, 2 * k};
        out.AddPol(quad, 4, n);
    }
    st_UV_OPTIONS uv;
    out.ExtrudeSolidUV(nullptr, V3(0, 0, kHeight), 0, 1e-10, &uv);
}

void Ours(benchmark::State& state, Ring* r)
{
    for (auto _ : state) {
        r->wall->Dirty();
        benchmark::DoNotOptimize(r->bench->Build(*r->wall));
    }
}

void Reference(benchmark::State& state, Ring* r)
{
    for (auto _ : state) {
        FakeElements host;
        Polys m(host);
        ReferenceWall(m, r->chain);
        benchmark::DoNotOptimize(m.pols.Count());
    }
}

std::string Name(int n, const char* kind) { return "wall ring " + std::to_string(n) + "/" + kind; }

bool CheckRings();
objects_bench::Checks g_ringChecks(&CheckRings);

void RegisterRings()
{
    for (int n : {1000, 10000}) {
        auto r = std::make_unique<Ring>();
        r->n = n;
        objects_bench::Timed(Name(n, "ours"), g_ringChecks, Ours, r.get())->Unit(benchmark::kMillisecond);
        objects_bench::Timed(Name(n, "offset"), g_ringChecks, Reference, r.get())->Unit(benchmark::kMillisecond);
        Rings().push_back(std::move(r));
    }
}

bool CheckRings()
{
    bool ok = true;
    for (const auto& rp : Rings()) {
        Ring* r = rp.get();
        const int n = r->n;
        const double radius = n / (2 * VEC_PI);
        for (int k = 0; k < n; ++k)
            r->chain.push_back(V3(radius * std::cos(2 * VEC_PI * k / n), radius * std::sin(2 * VEC_PI * k / n), 0));
        r->bench = std::make_unique<ObjectBench>();
        r->wall = new WallObj();
        r->bench->Place(r->wall);
        DrawWall(*r->wall, {r->chain, true}, kCenter, kWidth, true, kHeight);
        r->wall->Dirty();
        const bool built = r->bench->Build(*r->wall);
        const MeshFaces mesh = ObjectBench::Mesh(*r->wall), written = ObjectBench::Output(*r->wall);
        r->ours = CheckMesh(written);
        r->hash = HashOf(written, HashOf(mesh, 1469598103934665603ull));
        FakeElements host;
        Polys ref(host);
        ReferenceWall(ref, r->chain);
        r->reference = CheckMesh(FacesOf(ref));
        const double rel = std::fabs(r->ours.volume - r->reference.volume) / r->reference.volume;
        if (!built || !r->ours.Solid() || !r->reference.Solid() || !(rel < 1e-9)) {
            std::printf("wall ring %d: not as the reference (built %d)\n  ours %s\n  reference %s\n", n, int(built),
                        r->ours.Text().c_str(), r->reference.Text().c_str());
            ok = false;
        }
    }
    return ok;
}

void PrintRings(const BestTimeReporter& reporter)
{
    const auto get = [&](const std::string& name) { return BestMs(reporter, name); };
    std::printf(
        "\nWall on a closed ring through GObj::Build against CSys::Offset + Polys::ExtrudeSolidUV"
        " (ratio = ours / reference)\n");
    std::printf("%-8s %12s %12s %8s %10s %14s %18s\n", "corners", "ours ms", "offset ms", "ratio", "faces", "volume m3",
                "hash");
    double first = -1;
    for (const auto& r : Rings()) {
        const double ours = get(Name(r->n, "ours")), ref = get(Name(r->n, "offset"));
        if (first < 0) first = ours;
        std::printf("%-8d %12.3f %12.3f %8.2f %10d %14.6f %18llx\n", r->n, ours, ref, ref > 0 ? ours / ref : -1.0,
                    r->ours.faces, r->ours.volume, static_cast<unsigned long long>(r->hash));
    }
    if (Rings().size() == 2 && first > 0)
        std::printf("growth from 10^3 to 10^4 corners: %.2f x\n", get(Name(Rings()[1]->n, "ours")) / first);
}

// ---- openings ----
// A straight wall 2n m long ("Left", 0.2 m thick, 2.2 m high) with n openings of 1 x 1.2 m, each a
// "Sub" wall across it (1 m wide, 1.2 m high, 0.8 m up): in Cinema 4D as n "Sub" child walls of the
// wall, built through GObj::Build (each child a modifier cutting its parent's output in turn),
// against the same openings cut one by one through GObj::WriteLegacy (the host's faces read again
// after each cut), all openings in one object through one WriteLegacy (one
// CVolumes::BooleanRT_UV) and, with CGAL, its corefined difference.

constexpr double kOpeningCut = 1.0 * 0.2 * 1.2;

constexpr double kOpeningWidth = 1.0;
constexpr double kOpeningHeight = 1.2;
constexpr double kOpeningUp = 0.8;

// The chain of opening i: across the wall, centred on x = 2i + 1.
WallChain OpeningChain(int i) { return {{V3(2.0 * i + 1, -0.5, 0), V3(2.0 * i + 1, 0.7, 0)}, false}; }
WallChain OpenedWallChain(int n) { return {{V3(0, 0, 0), V3(2.0 * n, 0, 0)}, false}; }

struct Openings {
    int n = 0;
    std::vector<volume_test::Loop> wall;
    std::vector<std::vector<volume_test::Loop>> holes;  // per opening, its solid's faces
    std::unique_ptr<ObjectBench> scene;                 // Cinema 4D: the wall and its child walls
    WallObj* parent = nullptr;
    MeshReport modifiers, oneByOne, oneShot;
    bool modifiersOk = false;
    double cgal = -1;
    double want = 0;    // the wall's volume less the openings
    uint64_t hash = 0;  // of the modifiers' written faces
};

// The three sizes, each its own group: a run selecting one size waits for that size's checks only.
constexpr int kOpeningCounts[] = {10, 100, 1000};

Openings& OpeningsOf(int size)
{
    static Openings o[std::size(kOpeningCounts)];
    return o[size];
}

std::vector<volume_test::Loop> WallLoops(const WallChain& chain, int side, double width, double height, double up)
{
    WallObj w;
    DrawWall(w, chain, side, width, true, height);
    std::vector<volume_test::Loop> loops;
    if (!w.AllocWall()) return loops;
    volume_test::CollectLoops(loops, w.m_polys);
    for (volume_test::Loop& l : loops)
        for (V3& p : l) p.z += up;
    return loops;
}

// The tree's wall settings, then a wall made by key on a new node under parent (when given), its
// chain clicked on the work plane at height up.
WallObj* MakeWall(ObjectBench& bench, const WallChain& chain, int side, double width, double height, double up,
                  const char* name, RecWrap* parent)
{
    if (!ObjectBench::SetInt(*g_opt.Obj(), "Wall/Side", side) ||
        !ObjectBench::SetDouble(*g_opt.Obj(), "Wall/Width", width) ||
        !ObjectBench::SetDouble(*g_opt.Obj(), "Wall/Height", height) ||
        !ObjectBench::SetInt(*g_opt.Obj(), "Prim/DepthType", 1))
        return nullptr;
    WallObj* w = dynamic_cast<WallObj*>(bench.Make(WallObj::kShortKey, name, parent));
    if (w && !DrawWallChain(*w, chain.points, chain.closed, up)) return nullptr;
    return w;
}

// The wall and its n "Sub" child walls in a Cinema 4D scene, each child's own geometry built (as
// the host builds a child before its parent); false when one could not be made.
bool MakeModifierScene(Openings& o)
{
    o.scene = std::make_unique<ObjectBench>(ToolBranch::Cinema4D);
    o.parent = MakeWall(*o.scene, OpenedWallChain(o.n), 0, 0.2, kHeight, 0, "wall", nullptr);
    RecWrap* node = o.parent ? dynamic_cast<RecWrap*>(o.parent->m_wrap.Obj()) : nullptr;
    if (!node) return false;
    for (int i = 0; i < o.n; ++i) {
        WallObj* child =
            MakeWall(*o.scene, OpeningChain(i), kCenter, kOpeningWidth, kOpeningHeight, kOpeningUp, "Sub", node);
        Tag* mode = child ? child->BoolModeTag() : nullptr;
        if (!mode) return false;
        *mode->IntM() = RTBOOL_SUB;
        child->Refresh();
        if (child->IsEmpty()) return false;
    }
    return true;
}

bool BuildWithModifiers(Openings& o)
{
    o.parent->Dirty();
    return o.scene->Build(*o.parent);
}

constexpr objects_bench::CutWrite kWrite{0.01, 1};

std::vector<volume_test::Loop> OneByOne(const Openings& o) { return objects_bench::CutInTurn(o.wall, o.holes, kWrite); }
std::vector<volume_test::Loop> OneShot(const Openings& o) { return objects_bench::CutAtOnce(o.wall, o.holes, kWrite); }

void BenchModifiers(benchmark::State& state, Openings* o)
{
    if (!o->modifiersOk) {
        state.SkipWithError("not timed: its check failed");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(BuildWithModifiers(*o));
}

void BenchOneByOne(benchmark::State& state, Openings* o)
{
    for (auto _ : state) benchmark::DoNotOptimize(OneByOne(*o).size());
}

void BenchOneShot(benchmark::State& state, Openings* o)
{
    for (auto _ : state) benchmark::DoNotOptimize(OneShot(*o).size());
}

#ifdef KALDO_BENCH_CGAL
double CgalDifference(const Openings& o) { return objects_bench::CgalDifferenceVolume(o.wall, o.holes); }

void BenchCgal(benchmark::State& state, Openings* o)
{
    if (!objects_bench::VolumeIs(o->cgal, o->want)) {
        state.SkipWithError("CGAL's difference is not the wall less the openings");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(CgalDifference(*o));
}
#endif

std::string OpeningsName(int n, const char* kind) { return "wall openings " + std::to_string(n) + "/" + kind; }

bool CheckOpenings(Openings& o)
{
    bool ok = true;
    const int n = o.n;
    o.wall = WallLoops(OpenedWallChain(n), 0, 0.2, kHeight, 0);
    for (int i = 0; i < n; ++i)
        o.holes.push_back(WallLoops(OpeningChain(i), kCenter, kOpeningWidth, kOpeningHeight, kOpeningUp));
    const double want = o.want = 2.0 * n * 0.2 * kHeight - n * kOpeningCut;
    const bool made = MakeModifierScene(o);
    const bool built = made && BuildWithModifiers(o);
    if (built) {
        const MeshFaces written = ObjectBench::Output(*o.parent);
        o.modifiers = CheckMesh(written);
        o.hash = HashOf(written);
    }
    // A failed modifier result is reported and not timed; the other columns still run.
    o.modifiersOk = built && o.modifiers.Closed() && o.modifiers.Outward() &&
                    std::fabs(o.modifiers.volume - want) < 1e-9 * want && o.modifiers.genus == n;
    if (!o.modifiersOk)
        std::printf("wall openings %d, modifiers: not timed, %s\n", n,
                    !made    ? "the scene could not be made"
                    : !built ? "the build failed"
                             : (o.modifiers.Text() + " (want genus " + std::to_string(n) + ", volume " +
                                std::to_string(want) + ")")
                                   .c_str());
    o.oneByOne = CheckMesh(FacesOf(OneByOne(o)));
    o.oneShot = CheckMesh(FacesOf(OneShot(o)));
#ifdef KALDO_BENCH_CGAL
    o.cgal = CgalDifference(o);
    if (!objects_bench::VolumeIs(o.cgal, want))
        std::printf("wall openings %d, cgal: not timed, volume %.9g (want %.9g)\n", n, o.cgal, want);
#endif
    for (const MeshReport* r : {&o.oneByOne, &o.oneShot})
        if (!r->Closed() || !r->Outward() || !(std::fabs(r->volume - want) < 1e-9 * want)) {
            std::printf("wall openings %d: %s (want volume %.9g)\n", n, r->Text().c_str(), want);
            ok = false;
        }
    return ok;
}

template <int kSize>
bool CheckOpeningsOf()
{
    return CheckOpenings(OpeningsOf(kSize));
}

objects_bench::Checks g_openingChecks[] = {objects_bench::Checks(&CheckOpeningsOf<0>),
                                           objects_bench::Checks(&CheckOpeningsOf<1>),
                                           objects_bench::Checks(&CheckOpeningsOf<2>)};

template <int kSize>
void RegisterOpeningsOf()
{
    Openings* o = &OpeningsOf(kSize);
    objects_bench::Checks& checks = g_openingChecks[kSize];
    const int n = o->n = kOpeningCounts[kSize];
    objects_bench::Timed(OpeningsName(n, "modifiers"), checks, BenchModifiers, o)->Unit(benchmark::kMillisecond);
    objects_bench::Timed(OpeningsName(n, "one by one"), checks, BenchOneByOne, o)->Unit(benchmark::kMillisecond);
    objects_bench::Timed(OpeningsName(n, "one shot"), checks, BenchOneShot, o)->Unit(benchmark::kMillisecond);
#ifdef KALDO_BENCH_CGAL
    objects_bench::Timed(OpeningsName(n, "cgal"), checks, BenchCgal, o)->Unit(benchmark::kMillisecond);
#endif
}

bool g_openingsHeader = false;

template <int kSize>
void PrintOpeningsOf(const BestTimeReporter& reporter)
{
    const auto get = [&](const std::string& name) { return BestMs(reporter, name); };
    // One header over the sizes that ran.
    if (!g_openingsHeader) {
        std::printf(
            "\nA wall with n openings of 1 x 1.2 m: n \"Sub\" child walls through GObj::Build (Cinema 4D), cut one"
            " by one (GObj::WriteLegacy), in one boolean, and CGAL's corefined difference (ratio = modifiers / one"
            " shot, the same openings in one boolean; hash of the modifiers' written faces)\n");
        std::printf("%-6s %14s %14s %8s %12s %12s %10s %14s %14s %18s\n", "n", "modifiers ms", "one by one ms", "ratio",
                    "one shot ms", "cgal ms", "faces", "volume m3", "cgal m3", "hash");
        g_openingsHeader = true;
    }
    const Openings& o = OpeningsOf(kSize);
    const double mods = get(OpeningsName(o.n, "modifiers")), shot = get(OpeningsName(o.n, "one shot"));
    std::printf("%-6d %14.3f %14.3f %8.2f %12.3f %12.3f %10d %14.6f %14.6f %18llx\n", o.n, mods,
                get(OpeningsName(o.n, "one by one")), shot > 0 && mods > 0 ? mods / shot : -1.0, shot,
                get(OpeningsName(o.n, "cgal")), o.oneByOne.faces, o.oneByOne.volume, o.cgal,
                static_cast<unsigned long long>(o.hash));
}

}  // namespace

KALDO_OBJECTS_BENCH_GROUP(rings, RegisterRings, g_ringChecks, PrintRings);
KALDO_OBJECTS_BENCH_GROUP(openings10, RegisterOpeningsOf<0>, g_openingChecks[0], PrintOpeningsOf<0>);
KALDO_OBJECTS_BENCH_GROUP(openings100, RegisterOpeningsOf<1>, g_openingChecks[1], PrintOpeningsOf<1>);
KALDO_OBJECTS_BENCH_GROUP(openings1000, RegisterOpeningsOf<2>, g_openingChecks[2], PrintOpeningsOf<2>);
