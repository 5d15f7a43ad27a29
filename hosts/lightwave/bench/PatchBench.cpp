// The patch tool's NURBS build over the hole of patch_strip, whose refinement walks a strip of 10
// and of 100 surfaces, in an lwhost tool run (patch, refinement, removal of the sources, writes)
// against the reference, NSurf::Patch and RefinePolSurf called directly on the same edges. The
// surface counts of both are checked before the timing; each timed edit is rolled back outside it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/curves/SurfPick.h"
#include "core/foundation/Language.h"
#include "core/mesh/BEdge.h"
#include "core/mesh/Polys.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/q_PatchTool.h"
#include "hosts/lightwave/startup.h"
#include "hosts/lightwave/tests/PatchStrip.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

namespace {

int Patches(LwHost& host) { return int(host.polygons.Polygons(kLwTypeWSUR).size()); }

// The module in a temporary HOME, the strip written and selected, the tool active in "Nurbs" mode
// with the hole's four sides picked (the picks the clicks make, handed to the framework tool).
struct Session {
    explicit Session(int n)
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
        LoadOptions(options, g_opt);
        OPTIONS* o = options.Obj();
        if (!o) return;
        o->DefaultOptions();
        patch_strip::Write(*host, n);
        o->patchType = 1;
        o->patchDeleteCurves = 0;
        o->patchShowOpenEdges = 0;
        SaveOptions(options, g_opt);
        run = std::make_unique<LwToolRun>(*host);
        ok = run->Activate(&Activate_q_PatchTool) == 0;
        if (!ok) return;
        // Activation reads the options file; the bench's home may hold none.
        options.Obj()->patchType = 1;
        run->Build();
        // The hole's sides picked on the surfaces as read, in the order written.
        auto* d = static_cast<st_PatchData*>(run->Tool().instance);
        for (const int surf : {0, n, n + 1, n + 2}) {
            SurfPick<double> pick(surf, 0, 0.5);
            pick.m_ih = 0;
            d->tool->AddPick(pick, 4);
        }
        ok = d->tool->m_zones.Count() == 1;
        host->AbortEdit();
    }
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
    TempHome home;
    void* value = nullptr;
    std::unique_ptr<LwHost> host;
    std::unique_ptr<LwToolRun> run;
    bool ok = false;
};

// The reference: the same surfaces in a core mesh with its topology; the patch over the four
// edges facing the hole, then every edge refined as the build does.
struct Direct {
    explicit Direct(int n) : source(elements), n(n)
    {
        patch_strip::Make(source, n);
        source.surfTopo.Reset();
        source.surfTopo.AllocPntSurfI();
        source.surfTopo.AllocEdges();
    }
    // The target's surface count, -1 when the patch failed.
    int Once()
    {
        Polys target(elements);
        source.pnts.IniRemap();
        Container<BEdge> edges;
        for (const int s : {0, n, n + 1, n + 2})
            if (SurfEdge* e = SurfEdge::Make(target, source, SurfEdgI{s, 0, 0, ORDER_FWD})) edges.Move(e, 4);
        NSurf* patch = new NSurf(target.pnts);
        if (!patch->Patch(edges)) {
            delete patch;
            return -1;
        }
        patch->RefreshNewPnt();
        target.surfs.Move(patch, 16);
        RefPolSurfI ref;
        for (int k = 0; k < edges.Count(); ++k) edges[k]->RefinePolSurf(edges, ref);
        return ref.surfs.m_count == n + 3 ? target.surfs.Count() : -2;
    }
    LwElements elements;
    Polys source;
    int n;
};

bool g_failed = false;

void Patch(benchmark::State& state, bool direct)
{
    const int n = int(state.range(0));
    Session s(n);
    int tool = -1, ref = -1;
    if (s.ok) {
        s.run->Build();
        tool = Patches(*s.host);
        s.host->AbortEdit();
        Direct d(n);
        ref = d.Once();
    }
    // Each source replaced by its copy, and the patch.
    if (!s.ok || ref != n + 4 || tool != n + 4) {
        g_failed = true;
        const std::string why = "surface counts: tool " + std::to_string(tool) + ", direct " + std::to_string(ref) +
                                ", want " + std::to_string(n + 4);
        state.SkipWithError(why.c_str());
        return;
    }
    s.host->MakeCurrent();
    if (direct) {
        Direct d(n);
        for (auto _ : state) benchmark::DoNotOptimize(d.Once());
    } else {
        for (auto _ : state) {
            s.run->Build();
            state.PauseTiming();
            s.host->AbortEdit();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK_CAPTURE(Patch, tool, false)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Patch, direct, true)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
}  // namespace

bool PrintPatchSummary(const BestTimeReporter& reporter)
{
    std::printf(
        "\nPatch build with its refinement walk against NSurf::Patch and RefinePolSurf (reference), best times\n");
    std::printf("%-10s %14s %14s %10s\n", "surfaces", "tool us", "direct us", "ratio");
    double t[2][2] = {{-1, -1}, {-1, -1}};
    for (int k = 0; k < 2; ++k) {
        const int n = k == 0 ? 10 : 100;
        t[k][0] = BestTime(reporter, "Patch/tool/" + std::to_string(n));
        t[k][1] = BestTime(reporter, "Patch/direct/" + std::to_string(n));
        if (t[k][0] > 0 && t[k][1] > 0)
            std::printf("%-10d %14.1f %14.1f %10.3f\n", n, t[k][0] * 1e-3, t[k][1] * 1e-3, t[k][0] / t[k][1]);
    }
    if (t[0][0] > 0 && t[1][0] > 0)
        std::printf("tool: 10 -> 100 surfaces takes %.2f times the time\n", t[1][0] / t[0][0]);
    return !g_failed;
}
