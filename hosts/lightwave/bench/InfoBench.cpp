// The mesh info tool's build over one zone of 10^3 and 10^4 picked quads of a grid in an lwhost
// tool run, against the reference: a plain count of the same quads and their distinct points with
// a flag array over the tool's own read. The polygon and point counts of both are compared first;
// each timed edit is rolled back outside the timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/Language.h"
#include "core/mesh/surfaces/Surf.h"
#include "core/options/OptionCells.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/Info.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

namespace {
// Set when a session or its count check fails. PrintInfoSummary turns it into the return value.
bool g_checkFailed = false;

// A grid of about n quads of pitch 0.01 in y = 0 on "Concrete".
void Quads(LwHost& host, int n)
{
    LwMeshBuilder b(host.polygons);
    b.WithSurface("Concrete");
    // Finds the fewest points per side whose grid holds n quads: 1,000 needs 33, as 31 * 31 = 961
    // is too few and 32 * 32 = 1,024 is enough.
    int side = 2;
    while ((side - 1) * (side - 1) < n) ++side;
    // Points go in row by row, so point (i, j) has index j * side + i, which the polygons below
    // rely on. The host's mesh must be empty at this point.
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) b.Point({0.01 * i, 0, 0.01 * j});
    // The counter stops the grid at exactly n. For 1,000 that is 31 full rows of 32 and 8 quads of
    // the next, which leaves 24 of the 1,089 points in no quad.
    int made = 0;
    for (int j = 0; j + 1 < side; ++j)
        for (int i = 0; i + 1 < side && made < n; ++i, ++made)
            b.Polygon(LwMeshBuilder::kFace,
                      {j * side + i, j * side + i + 1, (j + 1) * side + i + 1, (j + 1) * side + i});
}

// Holds the running tool with the whole grid picked into one zone. The constructor leaves ok false
// at the first step that fails, and the counts may be used only when ok is true.
struct Session {
    explicit Session(int n)
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
        Quads(*host, n);
        run = std::make_unique<LwToolRun>(*host);
        ok = run->Activate(&Activate_q_Info) == 0;
        if (!ok) return;
        // Points into the tool's own instance and owns nothing, so d may be used only while run is
        // alive.
        d = static_cast<st_InfoData*>(run->Tool().instance);
        // This build fills d->snap, from which the surfaces are picked below. The snapshot is
        // still read after the edit is rolled back.
        run->Build();  // the first read
        host->AbortEdit();
        // Every face surface picked into one zone.
        const Container<Surf>& surfs = d->snap->m_polys.surfs;
        // With a null type the loop below makes no zone, and ok ends up false.
        Tag* type = d->tool->TagValueAt(SurfTool::kHndValType);
        SurfZone* zone = nullptr;
        for (int s = 0; s < surfs.Count() && type; ++s) {
            const SurfPick<double> pick(s);
            if (!zone) zone = new SurfZone(*d->tool, pick, *type);
            else zone->AddPick(pick);
        }
        // One pick per quad is required. Any other count means that the read surfaces do not match
        // the grid.
        ok = zone && zone->m_picks.Count() == n;
        if (zone) d->tool->m_zones.Move(zone, 1);
    }
    // The tool is ended before run is released, run before the host it was built on, and the
    // module is shut down last.
    ~Session()
    {
        if (run) {
            run->End(false);
            run->Done();
        }
        run.reset();
        host.reset();
        Shutdown(value);
        SetGlobalFunc(nullptr);
    }
    // The reference: the zone's surfaces and their distinct points, flagged over the same read.
    void Reference(int& polygons, int& points)
    {
        const Polys& mesh = d->snap->m_polys;
        Container<GeomPick<double>> picks;
        d->tool->m_zones[0]->ExportPicks(picks);
        // Clears one byte per mesh point on each call. The vector belongs to the session, so later
        // calls reuse its memory and the timing covers the clearing, not a new allocation.
        flags.assign(std::size_t(mesh.pnts.Count()), 0);
        polygons = points = 0;
        DynamicArray<int> loop;
        for (int k = 0; k < picks.Count(); ++k) {
            const Surf* s = mesh.surfs[picks[k]->ItemI()];
            ++polygons;
            for (int ih = 0; ih < s->IhCount(); ++ih) {
                loop.ReAlloc(0);
                s->ExportPnt(loop, ih);
                for (int i = 0; i < loop.m_count; ++i)
                    if (!flags[std::size_t(loop.m_array[i])]) flags[std::size_t(loop.m_array[i])] = 1, ++points;
            }
        }
    }
    TempHome home;
    void* value = nullptr;
    std::unique_ptr<LwHost> host;
    std::unique_ptr<LwToolRun> run;
    st_InfoData* d = nullptr;
    std::vector<unsigned char> flags;
    bool ok = false;
};

// Builds once, then holds the report's totals against Reference(). The caller passes why empty,
// and it stays empty on success. The null test comes first because the later ones read the report.
bool Compare(Session& s, std::string& why)
{
    s.run->Build();
    s.host->AbortEdit();
    const InfoOpt* report = InfoReport();
    int polygons = 0, points = 0;
    s.Reference(polygons, points);
    if (!report || report->m_polCounts.Count() != 1) why = "the build made no zone";
    else if (report->m_polTotal != polygons) why = "the build and the count differ in polygons";
    else if (report->m_pntTotal != points) why = "the build and the count differ in points";
    return why.empty();
}

void MeshInfo(benchmark::State& state, bool reference)
{
    const int n = int(state.range(0));
    Session s(n);
    std::string why;
    // Compare is skipped when ok is false, as the zone it reads may not exist. An empty why then
    // tells a failed start from a failed count.
    if (!s.ok || !Compare(s, why)) {
        g_checkFailed = true;
        state.SkipWithError(why.empty() ? "the tool did not start" : why.c_str());
        return;
    }
    s.host->MakeCurrent();
    int polygons = 0, points = 0;
    for (auto _ : state) {
        if (reference) s.Reference(polygons, points);
        else s.run->Build();
        state.PauseTiming();
        // Uses the reference's totals so that its loops cannot be optimised away. For the build
        // both stay 0.
        benchmark::DoNotOptimize(polygons + points);
        // Runs in both cases, though only the build makes an edit to roll back.
        s.host->AbortEdit();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK_CAPTURE(MeshInfo, build, false)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MeshInfo, plain_count, true)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
}  // namespace

bool PrintInfoSummary(const BestTimeReporter& reporter)
{
    std::printf(
        "\nThe mesh info build against a plain count with a flag array (reference; goal: at most 2, 10^4 quads at most "
        "11 times 10^3), best times\n");
    std::printf("%-8s %14s %14s %10s\n", "quads", "build", "plain_count", "ratio");
    // The first index is the size and the second the case, 0 for the build and 1 for the plain
    // count. The -1 entries fail the > 0 tests.
    double t[2][2] = {{-1, -1}, {-1, -1}};
    for (int k = 0; k < 2; ++k) {
        const int n = k == 0 ? 1000 : 10000;
        t[k][0] = BestTime(reporter, "MeshInfo/build/" + std::to_string(n));
        t[k][1] = BestTime(reporter, "MeshInfo/plain_count/" + std::to_string(n));
        if (t[k][0] > 0 && t[k][1] > 0)
            std::printf("%-8d %14.3f %14.3f %10.3f\n", n, t[k][0] * 1e-6, t[k][1] * 1e-6, t[k][0] / t[k][1]);
    }
    if (t[0][0] > 0 && t[1][0] > 0)
        std::printf("build: 10^3 -> 10^4 quads takes %.2f times the time\n", t[1][0] / t[0][0]);
    if (g_checkFailed) std::printf("a count check failed\n");
    // The goals in the heading are only printed. A slow build still returns true, and only a
    // failed check returns false.
    return !g_checkFailed;
}
