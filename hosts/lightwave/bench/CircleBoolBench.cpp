// The Circle tool's rebuild of the curve boolean "SUB", the one a drag asks for: BuildCircle in an
// lwhost tool run over 10 and 100 selected closed unit squares set round a ring, each crossed by
// the tool's circle (the ring's radius, centred on its centre), against the plain form of the same
// work, GObj::AddCurs on the same read of the same host (the selection read once, the outlines
// regrouped; per round the circle made and the boolean written into an edit that is then dropped).
// Each result's curve count is checked first: each square's outer piece and the circle's arc
// inside it, 2 curves a square. Goals: the tool at most 3 times the plain form, 10 times the curves
// at most 11 times the time; the summary says whether each is met.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "core/curves/Curs.h"
#include "core/foundation/Language.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "core/scene/Ucs.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/CircleLwTool.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/startup.h"
#include "hosts/lightwave/tests/LwCurveFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

namespace {
using V3 = Vec3<double>;
bool g_checkFailed = false;
constexpr double kTol = 1e-4;  // the pick tolerance of a Top view of pixel 0.01
const double kPi = std::acos(-1.0);

// The ring's radius: the squares' centres 2 apart along it, at least 3.
double RingRadius(int n) { return std::max(3.0, n / kPi); }

// The module started in a temporary HOME, a host holding n selected squares round the ring.
struct Session {
    explicit Session(int n)
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
        const double r = RingRadius(n);
        lw_curves::Write(*host, [&](Points<double>& p, Container<Cur>& c) {
            for (int k = 0; k < n; ++k) {
                // Half a step off: no square holds the circle's seam at angle 0.
                const double a = kPi * (2 * k + 1) / n;
                const V3 o(r * std::cos(a) - 0.5, 0, r * std::sin(a) - 0.5);
                lw_curves::Polyline(p, c, {o, o + V3(1, 0, 0), o + V3(1, 0, 1), o + V3(0, 0, 1), o});
            }
        });
    }
    ~Session()
    {
        if (run && active) {
            run->End(false);
            run->Done();
        }
        run.reset();
        host.reset();
        Shutdown(value);
        SetGlobalFunc(nullptr);
    }
    std::size_t Curves() const
    {
        std::size_t count = 0;
        for (const LwCorePolygon* p : host->polygons.Live()) count += p->type == kLwTypeCUR2;
        return count;
    }
    TempHome home;
    void* value = nullptr;
    std::unique_ptr<LwHost> host;
    std::unique_ptr<LwToolRun> run;
    bool active = false;
};

bool SetInt(Tag* t, int v)
{
    int* cell = t ? t->IntDirt() : nullptr;
    if (!cell) return false;
    *cell = v;
    return true;
}

// The tool: radius mode, curves "SUB", the circle clicked; one rebuild.
void Tool(benchmark::State& state)
{
    const int n = int(state.range(0));
    Session s(n);
    s.run = std::make_unique<LwToolRun>(*s.host);
    s.active = s.run->Activate(&Activate_q_CircleTool) == 0;
    if (!s.active || !SetInt(CircOptTag(CircObjOpt::kMode), 0) || !SetInt(PrimOptTag(PrimOpt::kCurBoolean), 2) ||
        !SetInt(PrimOptTag(PrimOpt::kCurPolBoolean), 0)) {
        g_checkFailed = true;
        state.SkipWithError("the tool did not start");
        return;
    }
    s.run->Down(LwEventBuilder::Top({0, 0, 0}, 0.01));
    s.run->Down(LwEventBuilder::Top({RingRadius(n), 0, 0}, 0.01));
    s.run->Build();
    if (s.Curves() != std::size_t(2 * n)) {
        g_checkFailed = true;
        state.SkipWithError("the tool's result is not 2 curves a square");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(s.run->Build());
    if (s.Curves() != std::size_t(2 * n)) {
        g_checkFailed = true;
        state.SkipWithError("a rebuild changed the tool's result");
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// The plain form on the same host: the read and regroup once, then per round the circle and
// GObj::AddCurs into a fresh edit, dropped after; the curves the edit holds.
void Plain(benchmark::State& state)
{
    const int n = int(state.range(0));
    Session s(n);
    OPTIONS* o = options.Obj();
    if (!o) {
        g_checkFailed = true;
        state.SkipWithError("no options");
        return;
    }
    LwElements out, in;
    GObj gobj(out);
    CSnap snap(in, o->snapOptions);
    Curs loops(&out);
    LwFrame::Reread(out, in, gobj, snap, s.host->BeginEdit(), 0, true, true);
    LwFrame::RegroupCurves(gobj, loops);
    s.host->AbortEdit();
    const CSys<double> cs = Ucs::GroundCSys();
    VectorArray<V3, double> cuts;
    const auto once = [&]() {
        LwMeshEditOp* op = s.host->BeginEdit();
        out.Bind(op);
        in.Bind(op);
        if (Wrap* wrap = lw_wrap.Obj()) out.BuildBegin(*wrap);
        Curs cutter(&out);
        const int c = cutter.AddCircle(RingRadius(n), -1, 1);
        if (c >= 0) cutter.TransfCurve(cs, c);
        gobj.AddCurs(loops, cutter, RTBOOL_SUB, cs, 0.05, kTol, &cuts);
        const std::size_t written = s.Curves();
        s.host->AbortEdit();
        out.Bind(nullptr);
        in.Bind(nullptr);
        return written;
    };
    const std::size_t first = once();
    if (first != std::size_t(2 * n)) {
        g_checkFailed = true;
        state.SkipWithError("the plain form's result is not 2 curves a square");
        return;
    }
    std::size_t last = std::size_t(2 * n);
    for (auto _ : state) {
        last = once();
        benchmark::DoNotOptimize(last);
    }
    if (last != std::size_t(2 * n)) {
        g_checkFailed = true;
        state.SkipWithError("a round changed the plain form's result");
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(Tool)->Name("CircleBool/tool")->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(Plain)->Name("CircleBool/AddCurs")->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
}  // namespace

bool PrintCircleBoolSummary(const BestTimeReporter& reporter)
{
    std::printf(
        "\nThe Circle tool's \"SUB\" rebuild against GObj::AddCurs on the same read (reference; goal: at most 3; "
        "10x the curves at most 11x)\n");
    std::printf("%-8s %14s %14s %10s\n", "curves", "tool", "AddCurs", "ratio");
    double previous[2] = {-1, -1};
    for (int n : {10, 100}) {
        const double a = BestTime(reporter, "CircleBool/tool/" + std::to_string(n));
        const double b = BestTime(reporter, "CircleBool/AddCurs/" + std::to_string(n));
        if (a < 0 || b < 0) {
            previous[0] = previous[1] = -1;
            continue;
        }
        std::printf("%-8d %14.3f %14.3f %10.3f  %s\n", n, a * 1e-6, b * 1e-6, a / b,
                    a <= 3 * b ? "within" : "beyond the goal");
        if (previous[0] > 0)
            std::printf("10 -> 100 curves: tool %.2f times the time (%s), AddCurs %.2f times\n", a / previous[0],
                        a <= 11 * previous[0] ? "within" : "beyond the goal", b / previous[1]);
        previous[0] = a;
        previous[1] = b;
    }
    return !g_checkFailed;
}
