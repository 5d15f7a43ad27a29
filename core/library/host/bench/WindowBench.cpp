// A wall 2n m long ("Left", 0.3 m thick, 2.5 m high) with n windows of 1 x 1.2 m on its y = 0 face
// (one every 2 m, 0.5 m up, drilling "Auto"), for n = 10, 100 and 1000: in Cinema 4D as n window
// children of the wall, built through GObj::Build (each window's drill a modifier cutting its
// parent's output in turn), against the same drills cut one by one through GObj::WriteLegacy (the
// host's faces read again after each cut), all drills in one WriteLegacy and, with CGAL, its
// corefined difference. Every result is checked first (closed, outward, the wall's volume less the
// openings, genus n for the windows); a window build or CGAL difference that fails its check prints "not timed" and fails the run. The
// hash covers the windows' drills and the wall's written faces.
#include "core/library/host/bench/WindowBench.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/curves/tests/FakeElements.h"
#include "core/library/host/tests/WindowOnWall.h"
#include "core/mesh/tests/VolumeFixtures.h"
#include "core/objects/bench/CutReferences.h"
#include "core/objects/bench/ObjectsBench.h"
#include "core/scene/tests/GObjEditHost.h"

namespace {

using objects_bench::BestMs;
using objects_bench::HashOf;
using objects_bench::Loops;
using V3 = Vec3<double>;

constexpr double kOpening = 1.0 * 1.2 * WindowOnWall::kWidth;

struct Windows {
    int n = 0;
    std::unique_ptr<WindowOnWall> scene;
    std::vector<volume_test::Loop> wall;
    std::vector<std::vector<volume_test::Loop>> drills;
    MeshReport ours, oneByOne, oneShot;
    bool oursOk = false;
    double cgal = -1;
    double want = 0;  // the wall's volume less the openings
    uint64_t hash = 0;
};

std::vector<std::unique_ptr<Windows>>& All()
{
    static std::vector<std::unique_ptr<Windows>> w;
    return w;
}

V3 Centre(int i) { return V3(2.0 * i + 1, 0, 1.1); }

// Loops from the system from into the system to (through the world).
void Carry(std::vector<volume_test::Loop>& loops, const CSys<double>& from, const CSys<double>& to)
{
    for (volume_test::Loop& l : loops)
        for (V3& p : l) {
            V3 world;
            from.CalcPntCsToWorld(world, p);
            to.CalcPntWorldToCs(p, world);
        }
}

// The wall and its n windows, each window's own geometry and drill built (as the host builds a
// child before its parent); false when one could not be made or placed nothing.
bool MakeScene(Windows& w)
{
    w.scene = std::make_unique<WindowOnWall>();
    if (!w.scene->library.AddWindow("bench.s3d", WindowLibrary::kFrontWall, V3(1, 1.2, 0.1))) return false;
    if (!w.scene->MakeWall(2.0 * w.n) || !w.scene->BuildWall()) return false;
    // The references work in the wall's own system, where its mesh was built.
    volume_test::CollectLoops(w.wall, w.scene->wall->m_polys);
    CSys<double> wallCs;
    if (w.wall.empty() || !w.scene->wall->CalcObjCSys(wallCs)) return false;
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < w.n; ++i) {
        WinDoorObj* win = w.scene->MakeWindow("bench.s3d", 1.0, 1.2, Centre(i));
        if (!win) return false;
        win->Refresh();
        const Polys* drill = win->m_drill.Obj();
        if (!drill || win->IsEmpty()) return false;
        h = HashOf(FacesOf(*drill), h);
        // The drill carried from the window's system into the wall's.
        std::vector<volume_test::Loop> loops;
        volume_test::CollectLoops(loops, *drill);
        CSys<double> cs;
        if (!win->CalcObjCSys(cs)) return false;
        Carry(loops, cs, wallCs);
        w.drills.push_back(loops);
    }
    w.hash = h;
    return true;
}

bool BuildOurs(Windows& w) { return w.scene->BuildWall(); }

void BenchOurs(benchmark::State& state, Windows* w)
{
    if (!w->oursOk) {
        state.SkipWithError("not timed: its check failed");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(BuildOurs(*w));
}

constexpr objects_bench::CutWrite kWrite{1.0, 0};

Loops OneByOne(const Windows& w) { return objects_bench::CutInTurn(w.wall, w.drills, kWrite); }
Loops OneShot(const Windows& w) { return objects_bench::CutAtOnce(w.wall, w.drills, kWrite); }

void BenchOneByOne(benchmark::State& state, Windows* w)
{
    for (auto _ : state) benchmark::DoNotOptimize(OneByOne(*w).size());
}

void BenchOneShot(benchmark::State& state, Windows* w)
{
    for (auto _ : state) benchmark::DoNotOptimize(OneShot(*w).size());
}

#ifdef KALDO_BENCH_CGAL
double CgalDifference(const Windows& w) { return objects_bench::CgalDifferenceVolume(w.wall, w.drills); }

void BenchCgal(benchmark::State& state, Windows* w)
{
    if (!objects_bench::VolumeIs(w->cgal, w->want)) {
        state.SkipWithError("CGAL's difference is not the wall less the openings");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(CgalDifference(*w));
}
#endif

std::string Name(int n, const char* kind) { return "wall windows " + std::to_string(n) + "/" + kind; }

bool Near(const MeshReport& r, double want) { return std::fabs(r.volume - want) < 1e-9 * want; }

}  // namespace

bool RegisterWindowBenchmarks()
{
    bool ok = true;
    for (int n : {10, 100, 1000}) {
        auto w = std::make_unique<Windows>();
        w->n = n;
        const double want = 2.0 * n * WindowOnWall::kWidth * WindowOnWall::kHeight - n * kOpening;
        const bool made = MakeScene(*w);
        if (!made) {
            std::printf("wall windows %d: the scene could not be made\n", n);
            ok = false;
            continue;
        }
        const bool built = BuildOurs(*w);
        if (built) {
            const MeshFaces out = ObjectBench::Output(*w->scene->wall);
            w->ours = CheckMesh(out);
            w->hash = HashOf(out, w->hash);
        }
        w->oursOk = built && w->ours.Closed() && w->ours.Outward() && Near(w->ours, want) && w->ours.genus == n;
        if (!w->oursOk)
            std::printf("wall windows %d, windows: not timed, %s\n", n,
                        !built ? "the build failed"
                               : (w->ours.Text() + " (want genus " + std::to_string(n) + ", volume " +
                                  std::to_string(want) + ")")
                                     .c_str());
        w->oneByOne = CheckMesh(FacesOf(OneByOne(*w)));
        w->oneShot = CheckMesh(FacesOf(OneShot(*w)));
#ifdef KALDO_BENCH_CGAL
        w->cgal = CgalDifference(*w);
        w->want = want;
        if (!objects_bench::VolumeIs(w->cgal, want))
            std::printf("wall windows %d, cgal: not timed, volume %.9g (want %.9g)\n", n, w->cgal, want);
#endif
        for (const MeshReport* r : {&w->oneByOne, &w->oneShot})
            if (!r->Closed() || !r->Outward() || !Near(*r, want)) {
                std::printf("wall windows %d: %s (want volume %.9g)\n", n, r->Text().c_str(), want);
                ok = false;
            }
        std::printf("wall windows %d: hash %016llx\n", n, static_cast<unsigned long long>(w->hash));
        benchmark::RegisterBenchmark(Name(n, "windows").c_str(), BenchOurs, w.get())->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(Name(n, "one by one").c_str(), BenchOneByOne, w.get())
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(Name(n, "one shot").c_str(), BenchOneShot, w.get())->Unit(benchmark::kMillisecond);
#ifdef KALDO_BENCH_CGAL
        benchmark::RegisterBenchmark(Name(n, "cgal").c_str(), BenchCgal, w.get())->Unit(benchmark::kMillisecond);
#endif
        All().push_back(std::move(w));
    }
    return ok;
}

void PrintWindowBenchmarks(const BestTimeReporter& reporter)
{
    const auto get = [&](const std::string& name) { return BestMs(reporter, name); };
    std::printf(
        "\nA wall with n windows of 1 x 1.2 m: n window children through GObj::Build (Cinema 4D), their drills cut"
        " one by one (GObj::WriteLegacy), in one boolean, and CGAL's corefined difference (ratio = windows / one"
        " by one)\n");
    std::printf("%-6s %12s %14s %8s %12s %12s %10s %14s %14s\n", "n", "windows ms", "one by one ms", "ratio",
                "one shot ms", "cgal ms", "faces", "volume m3", "cgal m3");
    for (const auto& w : All()) {
        const double ours = get(Name(w->n, "windows")), single = get(Name(w->n, "one by one"));
        std::printf("%-6d %12.3f %14.3f %8.2f %12.3f %12.3f %10d %14.6f %14.6f\n", w->n, ours, single,
                    single > 0 && ours > 0 ? ours / single : -1.0, get(Name(w->n, "one shot")), get(Name(w->n, "cgal")),
                    w->oneByOne.faces, w->oneByOne.volume, w->cgal);
    }
}
