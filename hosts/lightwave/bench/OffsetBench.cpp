// The offset tool's adjust and build over a selected zigzag polyline of 100 and of 1000 segments
// in an lwhost tool run (the typed distance on every handle, the reread, the offset, the removal
// and the write) against the reference, CGroups::AllocOffset and MassOffset called directly on the
// same curve. The written and the direct curve and segment counts are checked before the timing;
// each timed edit is rolled back outside it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/curves/CGroups.h"
#include "core/curves/Curs.h"
#include "core/foundation/Language.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/q_OffsetTool.h"
#include "hosts/lightwave/startup.h"
#include "hosts/lightwave/tests/LwCurveFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

namespace {
using V3 = Vec3<double>;

// n segments zigzagging along X in the Top plane.
std::vector<V3> Zigzag(int n)
{
    std::vector<V3> out;
    for (int k = 0; k <= n; ++k) out.push_back(V3(k, 0, k % 2 ? 0.5 : 0.0));
    return out;
}

// Curve and segment counts of a set: curves * 1000000 + segments.
long Counts(const Curs& c)
{
    long segs = 0;
    for (int k = 0; k < c.curs.Count(); ++k) segs += c.curs[k]->segs.Count();
    return c.curs.Count() * 1000000L + segs;
}

// The module in a temporary HOME, the zigzag written and selected beside an unselected line, the
// tool active in "single" mode with every segment picked.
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
        o->offsetMode = 0;
        o->offsetApproximation = 0;
        o->offsetShowHandles = 0;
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
        if (run->Activate(&Activate_q_OffsetTool) != 0) return;
        run->Build();
        host->AbortEdit();
        d = static_cast<st_OffsetData*>(run->Tool().instance);
        ok = d->tool->m_zones.Count() == n;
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
    // The typed distance and the build.
    void Once(double v)
    {
        d->tool->SetValues(v);
        run->Build();
    }
    // The written curves other than the unselected line (the zigzag stays in "single" mode).
    long Written()
    {
        LwElements e;
        e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, host->BeginEdit());
        Curs back(&e);
        back.AllocCurs();
        host->AbortEdit();
        return Counts(back) - 1000001L;
    }
    TempHome home;
    void* value = nullptr;
    std::unique_ptr<LwHost> host;
    std::unique_ptr<LwToolRun> run;
    st_OffsetData* d = nullptr;
    bool ok = false;
};

// The reference: the same curve grouped and offset.
struct Direct {
    explicit Direct(int n) : src(nullptr)
    {
        lw_curves::Polyline(src.pnts, src.curs, Zigzag(n));
        src.SetUniqueSegID(ids);
    }
    long Once(double v)
    {
        DynamicArray<double> dists;
        for (int k = 0; k < ids.Count(); ++k) dists.Add(v, ids.Count());
        CGroups groups(src);
        groups.AllocOffset(dists, PAXIS_NONE, 1.5873015873015873e-6);
        Curs out(nullptr);
        DynamicArray<int> replaced;
        groups.MassOffset(out, &replaced, OFFSET_SIGNED, true, dists, 0.0, 1.5873015873015873e-6);
        return Counts(out);
    }
    Curs src;
    DynamicArray<int> ids;
};

bool g_failed = false;

void Offset(benchmark::State& state, bool direct)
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
            tool = c.Written() - (1000000L + n);
            Direct d(n);
            ref = d.Once(0.1);
            ok = true;
        }
    }
    Session s(n);
    ok = ok && s.ok;
    if (!ok || tool != ref || ref <= 0) {
        g_failed = true;
        const std::string why =
            "curves*10^6+segments: tool " + std::to_string(tool) + ", direct " + std::to_string(ref);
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

BENCHMARK_CAPTURE(Offset, tool, false)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Offset, direct, true)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
}  // namespace

bool PrintOffsetSummary(const BestTimeReporter& reporter)
{
    std::printf("\nOffset adjust and build against CGroups::MassOffset (reference), best times\n");
    std::printf("%-10s %14s %14s %10s\n", "segments", "tool us", "direct us", "ratio");
    double t[2][2] = {{-1, -1}, {-1, -1}};
    for (int k = 0; k < 2; ++k) {
        const int n = k == 0 ? 100 : 1000;
        t[k][0] = BestTime(reporter, "Offset/tool/" + std::to_string(n));
        t[k][1] = BestTime(reporter, "Offset/direct/" + std::to_string(n));
        if (t[k][0] > 0 && t[k][1] > 0)
            std::printf("%-10d %14.1f %14.1f %10.3f\n", n, t[k][0] * 1e-3, t[k][1] * 1e-3, t[k][0] / t[k][1]);
    }
    if (t[0][0] > 0 && t[1][0] > 0)
        std::printf("tool: 100 -> 1000 segments takes %.2f times the time\n", t[1][0] / t[0][0]);
    return !g_failed;
}
