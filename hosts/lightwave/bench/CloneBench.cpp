// The clone-to-array tool's build: a selected box of 12 triangles laid 10 x 10 x 10 and
// 10 x 10 x 100 times by BuildArray in an lwhost tool run, against the reference, the clone
// object's own AllocClone and Write on the same elements and option cells in the same run. Both
// meshes are compared face by face before the timing; each timed edit is rolled back outside the
// timing. The summary gives the times, the tool over the direct calls and the growth from 1,000 to
// 10,000 copies.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/edit/ArrayTool.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/CloneToArray.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

namespace {
constexpr double kStep = 2.0;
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

// The module started in a temporary HOME, a host with the box, the tool's grid dragged in the Top
// view and its counts and sizes set through the form: every build writes the copies.
struct Session {
    explicit Session(int countZ)
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
        SelectedBox(*host);
        run = std::make_unique<LwToolRun>(*host);
        ok = run->Activate(&Activate_CloneToArray) == 0;
        if (!ok) return;
        run->Drag(1, {0, 0, 0}, {{18, 0, 0}});
        const auto setInt = [this](std::uint32_t id, int v) { ok = ok && run->Set(id, &v) == 2; };
        const auto setDbl = [this](std::uint32_t id, double v) { ok = ok && run->Set(id, &v) == 2; };
        setInt(0x8020, 0);
        setInt(0x8023, 10);
        setInt(0x8024, 10);
        setInt(0x8025, countZ);
        setDbl(0x8013, kStep * 9);
        setDbl(0x8014, kStep * 9);
        setDbl(0x8015, kStep * (countZ - 1));
        run->Build();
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
    st_CloneToArrayData& Rec() { return *static_cast<st_CloneToArrayData*>(run->Tool().instance); }
    // The clone object's calls of the build on the tool's own members, in one edit.
    void Direct()
    {
        st_CloneToArrayData& d = Rec();
        LwMeshEditOp* op = host->BeginEdit();
        d.out->Bind(op);
        d.in->Bind(op);
        if (Wrap* wrap = lw_wrap.Obj()) d.out->BuildBegin(*wrap);
        d.clone->ResetGeom();
        d.clone->Refresh();
        d.clone->AllocClone(d.snap.Obj(), LwFrame::PickTolerance());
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

bool Compare(Session& s, int countZ, std::string& why)
{
    s.run->Build();
    const std::vector<double> tool = Fingerprint(s.host->polygons);
    const std::size_t faces = s.host->polygons.Live().size();
    s.host->AbortEdit();
    s.Direct();
    const std::vector<double> direct = Fingerprint(s.host->polygons);
    s.host->AbortEdit();
    const std::size_t copies = std::size_t(100 * countZ);
    if (faces != 12 * (copies + 1)) why = "BuildArray wrote another face count";
    else if (tool != direct) why = "BuildArray and the direct calls differ";
    return why.empty();
}

void CloneArray(benchmark::State& state, bool direct)
{
    const int countZ = int(state.range(0));
    Session s(countZ);
    std::string why;
    if (!s.ok || !Compare(s, countZ, why)) {
        g_failed = true;
        state.SkipWithError(why.empty() ? "the tool did not start" : why.c_str());
        return;
    }
    s.host->MakeCurrent();
    for (auto _ : state) {
        if (direct) s.Direct();
        else s.run->Build();
        state.PauseTiming();
        benchmark::DoNotOptimize(s.host->polygons.Live().size());
        s.host->AbortEdit();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 100 * countZ);
}

BENCHMARK_CAPTURE(CloneArray, build_array, false)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CloneArray, direct_calls, true)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
}  // namespace

bool PrintCloneSummary(const BestTimeReporter& reporter)
{
    std::printf(
        "\nClone to array's BuildArray against AllocClone and Write called directly (goal: at most 1.3; 10x the copies "
        "at most 11x)\n");
    std::printf("%-8s %14s %14s %10s\n", "copies", "build_array", "direct_calls", "ratio");
    double t[2][2] = {{-1, -1}, {-1, -1}};
    for (int k = 0; k < 2; ++k) {
        const int cz = k == 0 ? 10 : 100;
        t[k][0] = BestTime(reporter, "CloneArray/build_array/" + std::to_string(cz));
        t[k][1] = BestTime(reporter, "CloneArray/direct_calls/" + std::to_string(cz));
        if (t[k][0] > 0 && t[k][1] > 0)
            std::printf("%-8d %14.3f %14.3f %10.3f\n", 100 * cz, t[k][0] * 1e-6, t[k][1] * 1e-6, t[k][0] / t[k][1]);
    }
    if (t[0][0] > 0 && t[1][0] > 0)
        std::printf("build_array: 1,000 -> 10,000 copies takes %.2f times the time\n", t[1][0] / t[0][0]);
    if (t[0][1] > 0 && t[1][1] > 0)
        std::printf("direct_calls: 1,000 -> 10,000 copies takes %.2f times the time\n", t[1][1] / t[0][1]);
    if (g_failed) std::printf("clone to array: a result failed its check\n");
    return !g_failed;
}
