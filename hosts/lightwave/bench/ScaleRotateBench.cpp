// The scale and rotate tools' drag step (one adjust of the second handle and the build it asks
// for: the mesh check, the scale or the turn) over 10^4 and 10^5 selected points in an lwhost tool run, against the references, GObj::Scale
// and Elements::Rotate called on the tool's own elements with the tool's frame through the same
// table. The positions of both are compared first; each timed edit is rolled back outside the
// timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/Language.h"
#include "core/options/Opt.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/ModifyTools.h"
#include "hosts/lightwave/classic/q_RotTool.h"
#include "hosts/lightwave/classic/q_ScaleTool.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

namespace {
using V3 = Vec3<double>;
// Set when a session fails to start or Compare finds a difference. It is not cleared again, so one
// bad run makes the summary return false.
bool g_checkFailed = false;
constexpr double kAngle = 1.0471975511965976;  // 60 degrees

// n selected points on a square grid of pitch 0.01 in y = 1, away from the clicks.
void SelectedPoints(LwHost& host, int n)
{
    LwMeshBuilder b(host.polygons);
    // The smallest side whose square holds n: 100 for 10,000 points. For 100,000 it is 317, since
    // 316 * 316 = 99,856 is too few, which gives 315 full rows and a last one of 145.
    int side = 1;
    while (side * side < n) ++side;
    for (int k = 0; k < n; ++k) b.SelectPoint(b.Point({5 + 0.01 * (k % side), 1, 5 + 0.01 * (k / side)}));
}

// The members' order matters: home is declared first, so it exists before the constructor's
// Startup and goes away only after the destructor's Shutdown.
struct Session {
    Session(int n, bool rotate) : rotate(rotate)
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
        SelectedPoints(*host, n);
        run = std::make_unique<LwToolRun>(*host);
        // On a failed activation rot and scale stay null, so Reference must not be called unless
        // ok is true.
        ok = run->Activate(rotate ? &Activate_q_RotTool : &Activate_q_ScaleTool) == 0;
        if (!ok) return;
        run->Down(LwEventBuilder::Top({0, 0, 0}, 0.01));
        run->Down(LwEventBuilder::Top({3, 0, 0}, 0.01));
        drag = LwEventBuilder::Top({3, 0, 0}, 0.01);
        handle = run->HandleAt(drag);
        if (rotate) {
            rot = static_cast<st_RotData*>(run->Tool().instance);
            ModifyTool::SetClone(*rot->tool, CsCloned::kCloned, 0);
            double angle = kAngle;
            // The frame is read after the angle is set, and the && leaves cs unfilled when the set
            // is refused.
            ok = run->Set(kRotAngle, &angle) == 2 && rot->tool->CalcToolCSys(cs);
        } else {
            scale = static_cast<st_ScaleData*>(run->Tool().instance);
            double factor = 2;
            // The direction handle is tested last because its position is read just below.
            ok = run->Set(kScaleFactor, &factor) == 2 && scale->tool->CalcToolCSys(cs) && scale->tool->m_dirHnd.Obj();
            if (ok) {
                a = scale->tool->m_pivotHnd->m_pos;
                b = scale->tool->m_dirHnd->m_pos;
            }
        }
    }
    ~Session()
    {
        if (run) {
            // Teardown runs opposite to setup: the tool ends while its host still lives, and the
            // host goes before the module shuts down.
            run->End(false);
            run->Done();
        }
        run.reset();
        host.reset();
        Shutdown(value);
        SetGlobalFunc(nullptr);
    }
    // The reference on the tool's elements, bound to a fresh edit.
    void Reference()
    {
        // The edit is left open on return. The caller must roll it back with AbortEdit before the
        // next one is measured or compared.
        LwMeshEditOp* op = host->BeginEdit();
        if (rotate) {
            rot->elements->Bind(op);
            rot->elements->Rotate(cs, kAngle, 0, 0, 1);
        } else {
            scale->elements->Bind(op);
            // The 2.0 must stay equal to the factor given to the tool in the constructor, or
            // Compare reports a difference.
            scale->gobj->Scale(a, b, LineOptInt(g_opt.Obj()->TagValueAt(Opt::kScaleType), 2), 2.0, cs);
        }
    }
    TempHome home;
    void* value = nullptr;
    bool rotate;
    std::unique_ptr<LwHost> host;
    std::unique_ptr<LwToolRun> run;
    st_RotData* rot = nullptr;
    st_ScaleData* scale = nullptr;
    CSys<double> cs;
    V3 a, b;
    // The drag of the second handle onto its own place: the adjust, then the build it asks for.
    LwToolEvent drag{};
    int handle = 0;
    void AdjustAndBuild()
    {
        // The adjust may already have built. Comparing the counter makes sure that a step holds a
        // build without adding a second one to the time.
        const int before = run->builds;
        run->Adjust(drag, handle);
        if (run->builds == before) run->Build();
    }
    bool ok = false;
};

// Three doubles a point in the mesh's own order, so two results can be compared value by value.
std::vector<double> Positions(const LwPolygonMesh& mesh)
{
    std::vector<double> out;
    for (const LwCorePoint* p : mesh.LivePoints()) out.insert(out.end(), p->xyz, p->xyz + 3);
    return out;
}

bool Compare(Session& s, int n, std::string& why)
{
    // Drops what the session's setup left in an open edit, so that before holds the unedited
    // points.
    s.host->AbortEdit();
    const std::vector<double> before = Positions(s.host->polygons);
    s.AdjustAndBuild();
    const std::vector<double> built = Positions(s.host->polygons);
    s.host->AbortEdit();
    s.Reference();
    const std::vector<double> plain = Positions(s.host->polygons);
    s.host->AbortEdit();
    // The first failed test gives the reason. The test against before matters because two calls
    // that both did nothing would otherwise agree. Equality is exact, with no tolerance.
    if (built.size() != std::size_t(3 * n)) why = "the build changed the point count";
    else if (built == before) why = "the build moved nothing";
    else if (built != plain) why = "the build and the direct call differ";
    else if (Positions(s.host->polygons) != before) why = "the rollback kept the change";
    return why.empty();
}

void ScaleRotate(benchmark::State& state, bool rotate, bool reference)
{
    const int n = int(state.range(0));
    Session s(n, rotate);
    std::string why;
    // Compare is skipped when the session is not ok, so an empty why here means the start failed.
    if (!s.ok || !Compare(s, n, why)) {
        g_checkFailed = true;
        state.SkipWithError(why.empty() ? "the tool did not start" : why.c_str());
        return;
    }
    s.host->MakeCurrent();
    for (auto _ : state) {
        if (reference) s.Reference();
        else s.AdjustAndBuild();
        state.PauseTiming();
        benchmark::DoNotOptimize(s.host->polygons.LivePoints().size());
        // Without this rollback each pass would work on the points already moved by the last one.
        s.host->AbortEdit();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// The two flags are rotate and reference. The capture names must match the strings the summary
// looks up.
BENCHMARK_CAPTURE(ScaleRotate, scale_build, false, false)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScaleRotate, gobj_scale, false, true)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScaleRotate, rotate_build, true, false)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScaleRotate, elements_rotate, true, true)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}  // namespace

bool PrintScaleRotateSummary(const BestTimeReporter& reporter)
{
    std::printf(
        "\nThe scale and rotate adjust and build against GObj::Scale and Elements::Rotate on their elements "
        "(references; goal: "
        "at "
        "most 1.5, 10^5 points at most 11 times 10^4), best times\n");
    std::printf("%-8s %-8s %14s %14s %10s\n", "tool", "points", "build", "direct", "ratio");
    const char* names[2][2] = {{"scale_build", "gobj_scale"}, {"rotate_build", "elements_rotate"}};
    for (int tool = 0; tool < 2; ++tool) {
        // First index the size, second 0 for the build and 1 for the direct call. A row needs both
        // times above zero.
        double t[2][2] = {{-1, -1}, {-1, -1}};
        for (int k = 0; k < 2; ++k) {
            const int n = k == 0 ? 10000 : 100000;
            for (int r = 0; r < 2; ++r)
                t[k][r] = BestTime(reporter, std::string("ScaleRotate/") + names[tool][r] + "/" + std::to_string(n));
            if (t[k][0] > 0 && t[k][1] > 0)
                std::printf("%-8s %-8d %14.3f %14.3f %10.3f\n", tool ? "rotate" : "scale", n, t[k][0] * 1e-6,
                            t[k][1] * 1e-6, t[k][0] / t[k][1]);
        }
        if (t[0][0] > 0 && t[1][0] > 0)
            std::printf("%s: 10^4 -> 10^5 points takes %.2f times the time\n", names[tool][0], t[1][0] / t[0][0]);
    }
    // Only the position checks decide the result; a ratio beyond the printed goal still returns
    // true.
    return !g_checkFailed;
}
