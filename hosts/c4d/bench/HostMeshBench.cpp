// Reading a host polygon object with two UVW tags into C4dElements and building it back, against a
// plain copy of the same point and polygon arrays, for grids of 10^4 and 10^5 quads. Every built
// object passes CheckBuilt before it is timed; the summary gives the ratios to the copy and of the
// two sizes (budget: 20x the copy, 11x from 10^4 to 10^5). A second line repeats them from cold
// caches: the copy of 10^4 quads (400 KB) stays in the caches between warm runs while the read and
// the build move about 40 times as many bytes, so the warm ratios measure the cache sizes as well.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "hosts/c4d/C4dElements.h"
#include "hosts/c4d/C4dScene.h"
#include "hosts/c4d/C4dWrap.h"
#include "hosts/c4d/bench/BenchBest.h"
#include "hosts/c4d/tests/HostMeshHash.h"
#include "standins/c4d/C4dHost.h"
#include "testing/c4d/C4dTestFace.h"
#include "testing/host/EvictCaches.h"

namespace {

struct Fixture {
    C4dHost host;
    BaseDocument* doc = nullptr;
    C4dScene* scene = nullptr;
    C4dWrap* wrap = nullptr;
    PolygonObject* mesh = nullptr;

    explicit Fixture(int rows, int cols)
    {
        doc = GetActiveDocument();
        scene = C4dScene::FindSceneDefer(doc);
        BaseObject* anchor = BaseObject::Alloc(Onull);
        doc->InsertObject(anchor, nullptr, nullptr);
        wrap = static_cast<C4dWrap*>(scene->MoveWrap(new C4dWrap(*scene, doc, anchor), 16).Obj());
        mesh = host_mesh_hash::GridMesh(rows, cols);
    }
    ~Fixture()
    {
        BaseObject* m = mesh;
        BaseObject::Free(m);
        C4dScene::DeleteScenes();
        host.End();
    }

    // Read and build; the built object's polygon count (checked).
    int ReadAndBuild() const
    {
        C4dElements e;
        e.AddMeshC4d(doc, mesh, mesh);
        e.BuildBegin(*wrap);
        e.BuildEnd();
        const char* why = "";
        if (!e.Built() || !C4dElements::CheckBuilt(e, &why) ||
            e.Built()->GetPolygonCount() != mesh->GetPolygonCount() || e.Built()->GetTag(Tuvw) == nullptr) {
            std::fprintf(stderr, "built object refused: %s\n", why);
            std::abort();
        }
        return e.Built()->GetPolygonCount();
    }
    // The reference: the same arrays copied.
    std::size_t Copy() const
    {
        std::vector<Vector> p(std::size_t(mesh->GetPointCount()));
        std::vector<CPolygon> q(std::size_t(mesh->GetPolygonCount()));
        std::memcpy(p.data(), mesh->GetPointR(), sizeof(Vector) * p.size());
        std::memcpy(q.data(), mesh->GetPolygonR(), sizeof(CPolygon) * q.size());
        benchmark::DoNotOptimize(p.data());
        benchmark::DoNotOptimize(q.data());
        if (q.back().d != mesh->GetPolygonR()[q.size() - 1].d) std::abort();
        return q.size();
    }
};

const int kCols[2] = {100, 1000};

// The fastest of a few runs, each from cold caches.
template <class F>
double BestCold(F&& f, int runs)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        EvictCaches();
        best = std::min(best, Best(f, 1));
    }
    return best;
}

// Splits the fixture's grid into triangle pairs (see host_mesh_hash::SplitIntoTriangles).
void SplitIntoTriangles(Fixture& f, int rows, int cols, unsigned long long& seed)
{
    f.mesh = host_mesh_hash::SplitIntoTriangles(f.mesh, rows, cols, seed);
}

void BM_ReadAndBuild(benchmark::State& state)
{
    Fixture f(100, kCols[state.range(0)]);
    for (auto _ : state) benchmark::DoNotOptimize(f.ReadAndBuild());
}
void BM_PlainCopy(benchmark::State& state)
{
    Fixture f(100, kCols[state.range(0)]);
    for (auto _ : state) benchmark::DoNotOptimize(f.Copy());
}
BENCHMARK(BM_ReadAndBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The drawing budgets of ViewDrawBench.cpp.
bool ViewDrawBudgets();
// The cache budgets of ObjectCacheBench.cpp.
bool ObjectCacheBudgets();
// The main tool's hover budgets of ToolHoverBench.cpp.
bool ToolHoverBudgets();
// The description budgets of PanelDescBench.cpp.
bool PanelDescBudgets();
// The hidden-data budgets of HiddenDataBench.cpp.
bool HiddenDataBudgets();
// The move utility's drag budgets of UtilityDragBench.cpp.
bool UtilityDragBudgets();
// The library row's description budgets of LibViewDescBench.cpp.
bool LibViewDescBudgets();
// The parameter table's budgets of ParamTableBench.cpp.
bool ParamTableBudgets();

int main(int argc, char** argv)
{
    // The allocator keeps what a run frees: otherwise every run of 10^5 quads hands its arrays
    // back to the system and faults every page in again (about 60 % of its time), which measures
    // the kernel rather than the read and the build. The reference runs under the same rule.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    if (!InstallToolkitClipMapFace()) return 1;
    benchmark::RunSpecifiedBenchmarks();
    {
        const auto t0 = std::chrono::steady_clock::now();
        unsigned long long h = 0;
        {
            Fixture f(1, 1);
            h = host_mesh_hash::SeededBuildsHash(f.doc, *f.wrap);
        }
        std::printf("built objects' hash %016llx (%.0f ms)\n", h,
                    1e3 * std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        unsigned long long seed = 11;
        Fixture strip(1, 50000);
        SplitIntoTriangles(strip, 1, 50000, seed);
        int elements = 0;
        const double t = Best(
            [&] {
                C4dElements e;
                host_mesh_hash::Build(strip.doc, *strip.wrap, strip.mesh, e);
                elements = e.elemQuads.Rows();
            },
            3);
        std::printf("a strip of 10^5 triangles: %.1f ms (%d element)\n", 1e3 * t, elements);
    }
    double build[2], copy[2], coldBuild[2], coldCopy[2];
    for (int s = 0; s < 2; ++s) {
        Fixture f(100, kCols[s]);
        build[s] = Best([&] { f.ReadAndBuild(); }, 5);
        copy[s] = Best([&] { f.Copy(); }, 20);
        coldBuild[s] = BestCold([&] { f.ReadAndBuild(); }, 5);
        coldCopy[s] = BestCold([&] { f.Copy(); }, 10);
    }
    const double r4 = build[0] / copy[0], r5 = build[1] / copy[1], grow = build[1] / build[0];
    std::printf(
        "read+build / copy: 10^4 %.1fx (%.2f / %.4f ms), 10^5 %.1fx (%.2f / %.4f ms) (budget 20x); "
        "10^5 / 10^4: %.2fx (budget 11x)\n",
        r4, 1e3 * build[0], 1e3 * copy[0], r5, 1e3 * build[1], 1e3 * copy[1], grow);
    std::printf(
        "read+build / copy from cold caches: 10^4 %.1fx (%.2f / %.4f ms), 10^5 %.1fx (%.2f / %.4f ms); 10^5 / 10^4: "
        "%.2fx (the copy %.2fx)\n",
        coldBuild[0] / coldCopy[0], 1e3 * coldBuild[0], 1e3 * coldCopy[0], coldBuild[1] / coldCopy[1],
        1e3 * coldBuild[1], 1e3 * coldCopy[1], coldBuild[1] / coldBuild[0], coldCopy[1] / coldCopy[0]);
    const bool lib = LibViewDescBudgets();
    const bool draw = ViewDrawBudgets();
    const bool cache = ObjectCacheBudgets();
    const bool hover = ToolHoverBudgets();
    const bool desc = PanelDescBudgets();
    const bool hidden = HiddenDataBudgets();
    const bool drag = UtilityDragBudgets();
    const bool params = ParamTableBudgets();
    benchmark::Shutdown();
    return r4 <= 20 && r5 <= 20 && grow <= 11 && draw && cache && hover && desc && hidden && drag && lib && params ? 0
                                                                                                                   : 1;
}
