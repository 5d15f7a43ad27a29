// The volume tool's click in an lwhost run over closed tori of 10^4 and 10^5 triangles against
// the plain form: the same triangles as a Polys built directly, cut with TriplePolygonUV, checked
// with IsPolVolumeObj and their point ids gathered. Both id counts are checked first. A second
// click over the kept dimension, refused, against the first click.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/Language.h"
#include "core/mesh/Polys.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/q_VolumeTool.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

namespace {
bool g_checkFailed = false;
constexpr int kTube = 50;

struct Session {
    Session()
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
    }
    ~Session()
    {
        host.reset();
        Shutdown(value);
        SetGlobalFunc(nullptr);
    }
    TempHome home;
    void* value = nullptr;
    std::unique_ptr<LwHost> host;
};

// A torus of rings × kTube quads, each cut in two: its points and triangles.
Vec3<double> TorusPoint(int i, int j, int rings)
{
    const double u = 2 * M_PI * i / rings, v = 2 * M_PI * j / kTube, r = 3 + std::cos(v);
    return Vec3<double>(r * std::cos(u), r * std::sin(u), std::sin(v));
}
template <class F>
void TorusTriangles(int rings, F&& tri)
{
    const auto at = [&](int i, int j) { return (i % rings) * kTube + (j % kTube); };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < kTube; ++j) {
            tri(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            tri(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
}

void BuildTorus(LwHost& host, int rings)
{
    LwMeshBuilder b(host.polygons);
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < kTube; ++j) {
            const Vec3<double> p = TorusPoint(i, j, rings);
            b.Point({p.x, p.y, p.z});
        }
    TorusTriangles(rings, [&](int a, int c, int d) { b.SelectPolygon(b.Polygon(kLwTypeFACE, {a, c, d})); });
}

// The middle of a triangle on the top of the tube (j = kTube / 4 faces up).
LwVec3 ClickPoint(int rings)
{
    const Vec3<double> a = TorusPoint(0, kTube / 4, rings), b = TorusPoint(1, kTube / 4, rings),
                       c = TorusPoint(1, kTube / 4 + 1, rings);
    return {(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3};
}

// One click: the dimension's id count (0 for none); the build rolled back so the next click
// measures again. In a timed click the count is not timed: it lists every polygon of the host.
int Click(LwHost& host, const LwVec3& at, benchmark::State* timed = nullptr)
{
    LwToolRun run(host);
    if (run.Activate(&Activate_q_VolumeTool) != 0) return 0;
    options->volumeSketchColorMode = 0;
    run.Down("Perspective", at);
    if (timed) timed->PauseTiming();
    const auto dims = host.polygons.Polygons(kLwTypeWDIM);
    const int ids = dims.size() == 1 ? int(dims[0]->points.size()) : 0;
    if (timed) timed->ResumeTiming();
    run.End(false);
    run.Done();
    return ids;
}

// The plain form: the torus as a Polys, triangulated, checked closed, its ids gathered.
int Plain(int rings)
{
    LwElements none;
    Polys mesh(none);
    const int triangles = 2 * rings * kTube;
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < kTube; ++j) mesh.pnts.AddPoint(TorusPoint(i, j, rings), rings * kTube);
    TorusTriangles(rings, [&](int a, int c, int d) {
        const int chain[3] = {a, c, d};
        mesh.AddPol(chain, 3, triangles);
    });
    mesh.polTopo.AllocPntPolI();
    for (int k = 0; k < triangles; ++k) mesh.TriplePolygonUV(k, 1e-4);
    mesh.ShrinkPolNull();
    mesh.polTopo.Reset();
    mesh.polTopo.AllocPntPolI();
    if (!mesh.IsPolVolumeObj()) return 0;
    std::vector<int> ids;
    ids.reserve(3 * mesh.pols.Count());
    for (int k = 0; k < mesh.pols.Count(); ++k)
        for (int i = 0; i < 3; ++i) ids.push_back(mesh.pols[k]->chain.m_array[i]);
    return int(ids.size());
}

void VolumeToolClick(benchmark::State& state)
{
    const int triangles = int(state.range(0)), rings = triangles / 2 / kTube;
    Session s;
    BuildTorus(*s.host, rings);
    const LwVec3 at = ClickPoint(rings);
    if (Click(*s.host, at) != 3 * triangles) {
        g_checkFailed = true;
        state.SkipWithError("the dimension's id count is not 3 per triangle");
        return;
    }
    for (auto _ : state)
        if (Click(*s.host, at, &state) != 3 * triangles) {
            g_checkFailed = true;
            state.SkipWithError("a timed click's id count differs");
            return;
        }
    state.SetItemsProcessed(state.iterations() * triangles);
}

// A second click over the dimension the first one kept: true when it was refused with the
// warning and wrote nothing.
bool SecondClick(LwHost& host, const LwVec3& at)
{
    host.ClearLogs();
    LwToolRun run(host);
    if (run.Activate(&Activate_q_VolumeTool) != 0) return false;
    run.Down("Perspective", at);
    run.Help();
    const bool refused = host.polygons.Polygons(kLwTypeWDIM).size() == 1 && host.Messages().size() == 1 &&
                         host.Messages()[0].text == "Volume dimension is already assigned!";
    run.End(false);
    run.Done();
    return refused;
}

void VolumeToolSecondClick(benchmark::State& state)
{
    const int triangles = int(state.range(0)), rings = triangles / 2 / kTube;
    Session s;
    BuildTorus(*s.host, rings);
    const LwVec3 at = ClickPoint(rings);
    {
        LwToolRun run(*s.host);
        if (run.Activate(&Activate_q_VolumeTool) == 0) {
            options->volumeSketchColorMode = 0;
            run.Down("Perspective", at);
            run.End(true);
            run.Done();
        }
    }
    if (!SecondClick(*s.host, at)) {
        g_checkFailed = true;
        state.SkipWithError("the second click was not refused as already assigned");
        return;
    }
    for (auto _ : state)
        if (!SecondClick(*s.host, at)) {
            g_checkFailed = true;
            state.SkipWithError("a timed second click was not refused");
            return;
        }
    state.SetItemsProcessed(state.iterations() * triangles);
}

void VolumeToolPlain(benchmark::State& state)
{
    const int triangles = int(state.range(0)), rings = triangles / 2 / kTube;
    if (Plain(rings) != 3 * triangles) {
        g_checkFailed = true;
        state.SkipWithError("the plain form's id count is not 3 per triangle");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(Plain(rings));
    state.SetItemsProcessed(state.iterations() * triangles);
}
}  // namespace

BENCHMARK(VolumeToolClick)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(VolumeToolPlain)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(VolumeToolSecondClick)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

bool PrintVolumeToolSummary(const BestTimeReporter& reporter)
{
    std::printf(
        "\nVolume tool: one click in lwhost against the plain triangulation and check (goal: at most 3; "
        "10x at most 11x)\n%-9s %12s %12s %8s\n",
        "n", "click", "plain", "ratio");
    PrintRatioRows(reporter, "VolumeToolClick", "VolumeToolPlain", 10000, 100000);
    std::printf(
        "\nVolume tool: a second click, refused over the kept dimension, against the first click\n%-9s %12s %12s %8s\n",
        "n", "second", "first", "ratio");
    PrintRatioRows(reporter, "VolumeToolSecondClick", "VolumeToolClick", 10000, 100000);
    for (const char* kind : {"VolumeToolClick", "VolumeToolPlain"}) {
        const double s = BestTime(reporter, std::string(kind) + "/10000");
        const double l = BestTime(reporter, std::string(kind) + "/100000");
        if (s > 0 && l > 0) std::printf("%s: 10x the faces takes %.2f times the time\n", kind, l / s);
    }
    return !g_checkFailed;
}
