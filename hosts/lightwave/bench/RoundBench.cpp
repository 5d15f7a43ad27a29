// The round tool's adjust and build of the corners of a selected zigzag polyline, 10 and 100 of
// them, in an lwhost tool run (the typed radius on every corner, the reread, the rounding, the
// removal and the write) against the reference, Curs::RoundCorn called directly on the same curve
// and radii. The written and the direct segment counts are checked before the timing; each timed
// edit is rolled back outside it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/cell/values/EnumCells.h"
#include "core/curves/Curs.h"
#include "core/foundation/Language.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/q_RoundTool.h"
#include "hosts/lightwave/startup.h"
#include "hosts/lightwave/tests/LwCurveFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

namespace {
using V3 = Vec3<double>;

// n corners zigzagging along X in the Top plane.
std::vector<V3> Zigzag(int n)
{
    std::vector<V3> out;
    for (int k = 0; k <= n + 1; ++k) out.push_back(V3(k, 0, k % 2 ? 1.0 : 0.0));
    return out;
}

long Segments(const Curs& c)
{
    long segs = 0;
    for (int k = 0; k < c.curs.Count(); ++k) segs += c.curs[k]->segs.Count();
    return segs;
}

// The module in a temporary HOME, the zigzag written and selected beside an unselected line, the
// tool active in "fillet" mode with every corner a zone.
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
        form_cells::StoreDirt(RoundOptTag(RoundObjOpt::kMode), 0);
        form_cells::StoreDirt(RoundOptTag(RoundObjOpt::kShowHnd), 0);
        SaveOptions(options, g_opt);
        const std::vector<V3> line = Zigzag(n);
        lw_curves::Write(*host, [&](Points<double>& p, Container<Cur>& c) { lw_curves::Polyline(p, c, line); });
        lw_curves::Write(
            *host,
            [](Points<double>& p, Container<Cur>& c) {
                lw_curves::Polyline(p, c, {{0, 0, -5}, {1, 0, -5}});
            },
            false);
        run = std::make_unique<LwToolRun>(*host);
        if (run->Activate(&Activate_q_RoundTool) != 0) return;
        run->Build();
        host->AbortEdit();
        d = static_cast<st_FilletData*>(run->Tool().instance);
        ok = d->tool->m_zones.Count() >= n;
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
    void Once(double v)
    {
        d->tool->SetValues(v);
        run->Build();
    }
    // The written segments other than the unselected line's.
    long Written()
    {
        LwElements e;
        e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, host->BeginEdit());
        Curs back(&e);
        back.AllocCurs();
        host->AbortEdit();
        return Segments(back) - 1;
    }
    TempHome home;
    void* value = nullptr;
    std::unique_ptr<LwHost> host;
    std::unique_ptr<LwToolRun> run;
    st_FilletData* d = nullptr;
    bool ok = false;
};

// The reference: the same curve's corners rounded by the same radius.
struct Direct {
    explicit Direct(int n) : src(nullptr), mode(0) { lw_curves::Polyline(src.pnts, src.curs, Zigzag(n)); }
    long Once(double v)
    {
        Container<DynamicArray<double>> radii;
        auto* r = new DynamicArray<double>();
        const int segs = src.curs[0]->segs.Count();
        for (int s = 0; s < segs; ++s) r->Add(s + 1 < segs ? v : 0.0, segs);
        radii.Move(r, 1);
        Curs out(nullptr);
        DynamicArray<int> rounded;
        src.RoundCorn(out, &rounded, radii, mode, 1.5873015873015873e-6);
        return Segments(out);
    }
    Curs src;
    ec_RoundMode mode;
};

bool g_failed = false;

void Round(benchmark::State& state, bool direct)
{
    const int n = int(state.range(0));
    long tool = -1, ref = -1;
    bool ok = false;
    {
        // The check commits its build, so the timing has a session of its own.
        Session c(n);
        if (c.ok) {
            c.Once(0.1);
            c.host->EndEdit();
            tool = c.Written();
            Direct d(n);
            ref = d.Once(0.1);
            ok = true;
        }
    }
    Session s(n);
    ok = ok && s.ok;
    // Every corner an arc between two lines.
    const long want = 2L * n + 1;
    if (!ok || tool != ref || ref != want) {
        g_failed = true;
        const std::string why = "segments: tool " + std::to_string(tool) + ", direct " + std::to_string(ref) +
                                ", want " + std::to_string(want);
        state.SkipWithError(why.c_str());
        return;
    }
    s.host->MakeCurrent();
    double v = 0.1;
    if (direct) {
        Direct d(n);
        for (auto _ : state) benchmark::DoNotOptimize(d.Once(v));
    } else {
        for (auto _ : state) {
            v = v == 0.1 ? 0.2 : 0.1;
            s.Once(v);
            state.PauseTiming();
            s.host->AbortEdit();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK_CAPTURE(Round, tool, false)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Round, direct, true)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
}  // namespace

bool PrintRoundSummary(const BestTimeReporter& reporter)
{
    std::printf("\nRound adjust and build of corners against Curs::RoundCorn (reference), best times\n");
    std::printf("%-10s %14s %14s %10s\n", "corners", "tool us", "direct us", "ratio");
    double t[2][2] = {{-1, -1}, {-1, -1}};
    for (int k = 0; k < 2; ++k) {
        const int n = k == 0 ? 10 : 100;
        t[k][0] = BestTime(reporter, "Round/tool/" + std::to_string(n));
        t[k][1] = BestTime(reporter, "Round/direct/" + std::to_string(n));
        if (t[k][0] > 0 && t[k][1] > 0)
            std::printf("%-10d %14.1f %14.1f %10.3f\n", n, t[k][0] * 1e-3, t[k][1] * 1e-3, t[k][0] / t[k][1]);
    }
    if (t[0][0] > 0 && t[1][0] > 0)
        std::printf("tool: 10 -> 100 corners takes %.2f times the time\n", t[1][0] / t[0][0]);
    return !g_failed;
}
