// The clone-to-line tool's adjust and build: a selected box of 12 triangles laid 10 and 100 times
// along a drawn line by the tool's adjust and build callbacks in an lwhost tool run, against the
// reference, the line clone object's own ResetGeom, Refresh, AllocClone and Write on the same
// elements and chain in the same run. Both meshes are compared face by face before the timing;
// each timed edit is rolled back outside the timing. The summary gives the times, the tool over
// the direct calls and the growth from 10 to 100 copies.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/CloneToLine.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

namespace {
constexpr double kLength = 40.0;
bool g_failed = false;

void SelectedBox(LwHost& host)
{
    static const std::array<LwMeshBuilder::P3, 8> corners = {
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}};
    static const int triangles[12][3] = {{0, 3, 2}, {0, 2, 1}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                         {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    LwMeshBuilder b(host.polygons);
    std::vector<int> p;
    for (const auto& c : corners) p.push_back(b.Point(c));
    for (const auto& t : triangles) b.SelectPolygon(b.Polygon(LwMeshBuilder::kFace, {p[t[0]], p[t[1]], p[t[2]]}));
}

LwToolEvent At(double x) { return LwEventBuilder::Top({x, 0, 0}, 0.01); }

// The module started in a temporary HOME, a host with the box, the line clicked in the Top view,
// "Count" set through the form, the line's end pressed for the drags: every build writes the copies.
struct Session {
    explicit Session(int count)
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
        SelectedBox(*host);
        run = std::make_unique<LwToolRun>(*host);
        ok = run->Activate(&Activate_CloneToLine) == 0;
        if (!ok) return;
        const auto setInt = [this](std::uint32_t id, int v) { ok = ok && run->Set(id, &v) == 2; };
        setInt(0x8010, 0);
        setInt(0x8011, 0);
        setInt(0x8014, count);
        for (double x : {0.0, kLength}) {
            run->Down(At(x));
            run->Up(At(x));
        }
        run->Down(At(kLength));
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
    st_CloneToLineData& Rec() { return *static_cast<st_CloneToLineData*>(run->Tool().instance); }
    // The tool's callbacks: the line's end dragged onto itself, then the build.
    void Tool()
    {
        LwToolEvent ev = At(kLength);
        run->Tool().tool->adjust(run->Tool().instance, &ev, 1);
        run->Build();
    }
    // The clone object's calls of the build on the tool's own members, in one edit.
    void Direct()
    {
        st_CloneToLineData& d = Rec();
        LwMeshEditOp* op = host->BeginEdit();
        d.elements->Bind(op);
        d.snapElements->Bind(op);
        if (Wrap* wrap = lw_wrap.Obj()) d.elements->BuildBegin(*wrap);
        d.clone->DirtyRecur();
        d.clone->ResetGeom();
        d.clone->Refresh();
        d.clone->AllocClone(d.snap, LwFrame::PickTolerance());
        CSys<double> cs;
        if (d.clone->CalcObjCSys(cs)) {
            d.clone->m_curs.TransfPointsCsToWorld(cs);
            d.clone->m_polys.TransfRightCStoPlatfCS(cs);
            d.clone->m_refs.TransfCStoWORLD(cs);
        }
        d.clone->Write();
    }
    TempHome home;
    void* value = nullptr;
    std::unique_ptr<LwHost> host;
    std::unique_ptr<LwToolRun> run;
    bool ok = false;
};

// Every face's corners, in order.
std::vector<double> Fingerprint(const LwPolygonMesh& mesh)
{
    std::vector<double> out;
    for (const LwCorePolygon* f : mesh.Live())
        for (LwPntID id : f->ids) {
            const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
            out.insert(out.end(), q->xyz, q->xyz + 3);
        }
    return out;
}

bool Compare(Session& s, int count, std::string& why)
{
    s.Tool();
    const std::vector<double> tool = Fingerprint(s.host->polygons);
    const std::size_t faces = s.host->polygons.Live().size();
    s.host->AbortEdit();
    s.Direct();
    const std::vector<double> direct = Fingerprint(s.host->polygons);
    s.host->AbortEdit();
    if (faces != std::size_t(12 * (count + 1))) why = "the tool wrote another face count";
    else if (tool != direct) why = "the tool and the direct calls differ";
    return why.empty();
}

void CloneLine(benchmark::State& state, bool direct)
{
    const int count = int(state.range(0));
    Session s(count);
    std::string why;
    if (!s.ok || !Compare(s, count, why)) {
        g_failed = true;
        state.SkipWithError(why.empty() ? "the tool did not start" : why.c_str());
        return;
    }
    s.host->MakeCurrent();
    for (auto _ : state) {
        if (direct) s.Direct();
        else s.Tool();
        state.PauseTiming();
        benchmark::DoNotOptimize(s.host->polygons.Live().size());
        s.host->AbortEdit();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK_CAPTURE(CloneLine, adjust_build, false)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CloneLine, direct_calls, true)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
}  // namespace

bool PrintCloneToLineSummary(const BestTimeReporter& reporter)
{
    std::printf(
        "\nClone to line's adjust and build against the line clone's calls made directly (goal: at most 1.5; 10x "
        "the copies at most 11x)\n");
    std::printf("%-8s %14s %14s %10s\n", "copies", "adjust_build", "direct_calls", "ratio");
    double t[2][2] = {{-1, -1}, {-1, -1}};
    for (int k = 0; k < 2; ++k) {
        const int n = k == 0 ? 10 : 100;
        t[k][0] = BestTime(reporter, "CloneLine/adjust_build/" + std::to_string(n));
        t[k][1] = BestTime(reporter, "CloneLine/direct_calls/" + std::to_string(n));
        if (t[k][0] > 0 && t[k][1] > 0)
            std::printf("%-8d %14.3f %14.3f %10.3f\n", n, t[k][0] * 1e-6, t[k][1] * 1e-6, t[k][0] / t[k][1]);
    }
    if (t[0][0] > 0 && t[1][0] > 0)
        std::printf("adjust_build: 10 -> 100 copies takes %.2f times the time\n", t[1][0] / t[0][0]);
    if (t[0][1] > 0 && t[1][1] > 0)
        std::printf("direct_calls: 10 -> 100 copies takes %.2f times the time\n", t[1][1] / t[0][1]);
    if (g_failed) std::printf("clone to line: a result failed its check\n");
    return !g_failed;
}
