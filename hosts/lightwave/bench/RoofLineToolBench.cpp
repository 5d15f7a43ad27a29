// The Line Roof tool's rebuild, the one a drag asks for: BuildRoofLine in an lwhost tool run over a
// line of 10, 100 and 1000 points clicked in the Top view (unit steps along x, centred, width 2,
// gabled at 45 degrees, written alone), against the plain form of the same work,
// Roof::AllocLineRoofUV and _PrimObj::Draw into the test scene's elements on the same line. Each
// result's volume is checked first (the unit ridge's cross-section times the line's length); a
// failed check makes the run fail. Goals: the tool at most 4 times the plain form, 10 times the
// points at most 11 times the time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/Language.h"
#include "core/objects/Roof.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/scene/Ucs.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/RoofLineTool.h"
#include "hosts/lightwave/classic/RoofRectangleTool.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"
#include "testing/scene/MeshChecks.h"
#include "testing/scene/SceneFixtures.h"

namespace {
using V3 = Vec3<double>;
constexpr double kWidth = 2.0;
bool g_checkFailed = false;

V3 LinePoint(int k) { return V3(k, 0, 0); }
// Cross-section 0.5 x 2 x 1 along n - 1 unit steps.
double Expected(int n) { return n - 1.0; }

// One closed shell of the expected volume (its size: the test elements turn the other way round).
bool Checked(const std::vector<std::vector<V3>>& loops, int n)
{
    const MeshReport r = CheckMesh(FacesOf(loops));
    return r.Closed() && r.shells == 1 && std::fabs(std::fabs(r.volume) - Expected(n)) <= 1e-9 * Expected(n);
}

struct Session {
    explicit Session(int n)
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
        run = std::make_unique<LwToolRun>(*host);
        ok = run->Activate(&Activate_q_RoofLineTool) == 0 && run->Panel();
        if (!ok) return;
        int off = 0, centred = 2;
        double width = kWidth;
        ok = run->Set(kRoofLineSide, &centred) == 2 && run->Set(kRoofLineWidth, &width) == 2 &&
             run->Set(kRoofLineType, &off) == 2 && RoofOptTag(RoofOpt::kUnify);
        if (!ok) return;
        *RoofOptTag(RoofOpt::kUnify)->IntM() = 0;
        for (int k = 0; k < n; ++k) {
            const V3 p = LinePoint(k);
            run->Down(LwEventBuilder::Top({p.x, p.y, p.z}, 0.01));
        }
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
    std::vector<std::vector<V3>> Loops() const
    {
        std::vector<std::vector<V3>> out;
        for (const LwCorePolygon* p : host->polygons.Live()) {
            std::vector<V3> loop;
            for (LwPntID id : p->ids) {
                const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
                loop.emplace_back(q->xyz[0], q->xyz[1], q->xyz[2]);
            }
            out.push_back(loop);
        }
        return out;
    }
    TempHome home;
    void* value = nullptr;
    std::unique_ptr<LwHost> host;
    std::unique_ptr<LwToolRun> run;
    bool ok = false;
};

alignas(16) unsigned char g_wrapStorage[64];
Wrap& AnyWrap() { return *reinterpret_cast<Wrap*>(g_wrapStorage); }

int PlainOnce(TestQuadElements& elements, VectorArray<V3, double>& line, RoofOpt& opt, st_UV_OPTIONS& uv)
{
    elements.BuildBegin(AnyWrap());
    Roof roof(elements);
    CSys<double> plane = Ucs::GroundCSys();
    roof.AllocLineRoofUV(opt, line, 2, kWidth, 0, plane, "Texture", uv);
    roof.Draw(true, RTBOOL_OFF, 1.0, 1, nullptr, plane, false, 1e-4, nullptr);
    elements.BuildEnd();
    return elements.outQuads.m_count;
}

std::vector<std::vector<V3>> PlainLoops(const TestQuadElements& e)
{
    std::vector<std::vector<V3>> out;
    for (int f = 0; f < e.outQuads.m_count; ++f) {
        const Quad& q = e.outQuads[f];
        std::vector<V3> loop;
        for (int k = 0; k < q.Corners(); ++k) loop.push_back(e.outPnts[q.pnt[k]]);
        out.push_back(loop);
    }
    return out;
}

void RoofRebuild(benchmark::State& state, bool plain)
{
    const int n = int(state.range(0));
    Session s(n);
    RoofOpt* opt = RoofOptP();
    if (!s.ok || !opt) {
        g_checkFailed = true;
        state.SkipWithError("the tool did not start");
        return;
    }
    VectorArray<V3, double> line;
    for (int k = 0; k < n; ++k) line.Add(LinePoint(k), n);
    st_UV_OPTIONS uv = options.Obj()->roofUV;
    TestQuadElements elements;
    s.run->Build();
    if (!Checked(s.Loops(), n)) {
        g_checkFailed = true;
        state.SkipWithError("the tool's roof is not the closed ridge of its volume");
        return;
    }
    PlainOnce(elements, line, *opt, uv);
    if (!Checked(PlainLoops(elements), n)) {
        g_checkFailed = true;
        state.SkipWithError("the plain form's roof is not the closed ridge of its volume");
        return;
    }
    for (auto _ : state) {
        if (plain) benchmark::DoNotOptimize(PlainOnce(elements, line, *opt, uv));
        else benchmark::DoNotOptimize(s.run->Build());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK_CAPTURE(RoofRebuild, roof_line_tool, false)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RoofRebuild, plain_line_roof, true)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
}  // namespace

bool PrintRoofLineToolSummary(const BestTimeReporter& reporter)
{
    std::printf(
        "\nThe Line Roof tool's rebuild against AllocLineRoofUV and Draw into the test elements (reference; goal: "
        "at most 4; 10x the points at most 11x)\n");
    std::printf("%-8s %16s %16s %10s\n", "points", "roof_line_tool", "plain_line_roof", "ratio");
    double previous = -1;
    for (int n : {10, 100, 1000}) {
        const double a = BestTime(reporter, "RoofRebuild/roof_line_tool/" + std::to_string(n));
        const double b = BestTime(reporter, "RoofRebuild/plain_line_roof/" + std::to_string(n));
        if (a < 0 || b < 0) {
            previous = -1;
            continue;
        }
        std::printf("%-8d %16.3f %16.3f %10.3f  %s\n", n, a * 1e-6, b * 1e-6, a / b,
                    a <= 4 * b ? "within" : "beyond the goal");
        if (previous > 0)
            std::printf("%d -> %d points: roof_line_tool %.2f times the time (%s)\n", n / 10, n, a / previous,
                        a <= 11 * previous ? "within" : "beyond the goal");
        previous = a;
    }
    return !g_checkFailed;
}
