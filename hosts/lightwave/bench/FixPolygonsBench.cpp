// The fix polygons command in an lwhost run over grids of 10^4 and 10^5 selected quads with a UV
// map, every tenth quad damaged (in turn a corner doubled within the tolerance, a spike, two
// corners only, a first corner on its neighbours' line), against the plain form: Polys::FixPolysUV
// on the same faces already read. Before the timing each result's counters are checked against
// the damage (the command's through its report) and the command's mesh is checked by the
// validator and by its face count; each timed run's mesh is built again outside the timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/DynamicString.h"
#include "core/foundation/Language.h"
#include "core/mesh/Polys.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

int Activate_q_FixPolygons(int version, LwGlobalFunc global, void* local, void* serverData);

namespace {
bool g_checkFailed = false;
constexpr int kColumns = 100;
constexpr int kKinds = 4;

// The grid of quads / kColumns rows, one quad in ten damaged, all selected, a per-point UV map, in
// an empty mesh.
void BuildGrid(LwHost& host, int quads)
{
    LwPolygonMesh& mesh = host.polygons;
    LwMeshBuilder b(mesh);
    const int rows = quads / kColumns;
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= kColumns; ++i) b.Point({double(i), double(j), 0.0});
    LwVertexMap* uv = b.Map(kLwMapTXUV, "UV", 2);
    for (int k = 0; k < mesh.PointCount(); ++k) {
        const LwCorePoint* p = mesh.Point(k);
        b.Value(uv, k, {float(p->xyz[0] / kColumns), float(p->xyz[1] / rows)});
    }
    const auto at = [&](int i, int j) { return j * (kColumns + 1) + i; };
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < kColumns; ++i) {
            const int q = j * kColumns + i;
            const int a = at(i, j), c1 = at(i + 1, j), c2 = at(i + 1, j + 1), d = at(i, j + 1);
            std::vector<int> corners{a, c1, c2, d};
            if (q % 10 == 9) switch ((q / 10) % kKinds) {
                    case 0:  // a corner doubled within the tolerance
                        corners = {a, c1, b.Point({i + 1 + 1e-7, double(j), 1e-7}), c2, d};
                        break;
                    case 1:  // out to a spike point and straight back
                        corners = {a, c1, b.Point({i + 1.5, j - 0.5, 0.0}), c1, c2, d};
                        break;
                    case 2:
                        corners = {a, c1};
                        break;
                    default:  // the first corner halfway along the first edge
                        corners = {b.Point({i + 0.5, double(j), 0.0}), c1, c2, d, a};
                        break;
                }
            b.SelectPolygon(b.Polygon(kLwTypeFACE, corners));
        }
}

Polys::st_FIXPOLYS Expected(int quads)
{
    const int damaged = quads / 10;
    Polys::st_FIXPOLYS c;
    c.mergedPointPolys = (damaged + 3) / 4;
    c.crackPolys = (damaged + 2) / 4;
    c.twoPointPolys = (damaged + 1) / 4;
    c.degenerateFixedPolys = damaged / 4;
    return c;
}

bool Same(const Polys::st_FIXPOLYS& a, const Polys::st_FIXPOLYS& b)
{
    return a.zeroPointPolys == b.zeroPointPolys && a.onePointPolys == b.onePointPolys &&
           a.twoPointPolys == b.twoPointPolys && a.mergedPointPolys == b.mergedPointPolys &&
           a.crackPolys == b.crackPolys && a.degenerateFixedPolys == b.degenerateFixedPolys &&
           a.degenerateDeletedPolys == b.degenerateDeletedPolys;
}

// The module started in a temporary HOME over a host of one foreground layer.
struct Session {
    Session()
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        NewHost();
    }
    // A host of its own for each grid (the stand-in's mesh clears in quadratic time).
    void NewHost()
    {
        host.reset();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
        host->layerListScripted = true;
        host->layerListText = "1";
    }
    ~Session()
    {
        host.reset();
        Shutdown(value);
        SetGlobalFunc(nullptr);
    }
    // The command's run: its answer 0 and one info message, its text in report.
    bool Command(std::string& report)
    {
        host->ClearLogs();
        {
            LwToolRun run(*host);
            if (run.Command(&Activate_q_FixPolygons) != 0) return false;
        }
        if (host->Messages().size() != 1 || host->Messages()[0].kind != LwHost::Info) return false;
        report = host->Messages()[0].text;
        return true;
    }
    TempHome home;
    void* value = nullptr;
    std::unique_ptr<LwHost> host;
};

void Command(benchmark::State& state)
{
    const int quads = int(state.range(0));
    Session s;
    BuildGrid(*s.host, quads);
    std::string report;
    DynamicString<char> expected;
    Polys::FixPolysReport(expected, Expected(quads));
    std::string why;
    const bool ran = s.Command(report);
    const int faces = int(s.host->polygons.Polygons(kLwTypeFACE).size());
    bool shortFace = false;
    for (const LwCorePolygon* p : s.host->polygons.Live()) shortFace = shortFace || p->ids.size() < 3;
    if (!ran || report != expected.Text() || !s.host->polygons.Check(&why) ||
        faces != quads - Expected(quads).twoPointPolys || shortFace) {
        g_checkFailed = true;
        state.SkipWithError("the command's report or mesh is not what the damage gives");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        s.NewHost();
        BuildGrid(*s.host, quads);
        state.ResumeTiming();
        if (!s.Command(report) || report != expected.Text()) {
            g_checkFailed = true;
            state.SkipWithError("a timed run's report is not what the damage gives");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * quads);
}

// FixPolysUV on the command's faces read as the command reads them, copied afresh for each run.
void Plain(benchmark::State& state)
{
    const int quads = int(state.range(0));
    Session s;
    BuildGrid(*s.host, quads);
    LwElements elements;
    LwMeshEditOp* op = s.host->BeginEdit();
    elements.AddLwMesh(LwElements::kReadSelected, kLwTypeFACE, kLwLayerPrimary, op);
    GObj gobj(elements);
    gobj.m_polys.AddFromElem(true, true, false, false);
    const Polys& read = gobj.m_polys;
    DynamicArray<int> toDelete, changed;
    Polys::st_FIXPOLYS counters;
    {
        Polys work(read);
        work.FixPolysUV(toDelete, changed, counters, Polys::kFixPolysTol);
    }
    if (read.pols.Count() != quads || !Same(counters, Expected(quads)) ||
        toDelete.m_count != Expected(quads).twoPointPolys || changed.m_count != quads / 10 - toDelete.m_count) {
        g_checkFailed = true;
        state.SkipWithError("the plain form's counters are not what the damage gives");
        s.host->AbortEdit();
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto work = std::make_unique<Polys>(read);
        state.ResumeTiming();
        work->FixPolysUV(toDelete, changed, counters, Polys::kFixPolysTol);
        state.PauseTiming();
        work.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * quads);
    elements.Bind(nullptr);
    s.host->AbortEdit();
}

BENCHMARK(Command)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Plain)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}  // namespace

bool PrintFixPolygonsSummary(const BestTimeReporter& reporter)
{
    std::printf(
        "\nFix polygons: the command in lwhost against FixPolysUV on the faces read (goal: at most 4; 10x the "
        "faces at most 11x the time)\n");
    std::printf("%-8s %12s %12s %8s\n", "quads", "command ms", "plain ms", "ratio");
    for (int quads : {10000, 100000}) {
        const double a = BestTime(reporter, "Command/" + std::to_string(quads));
        const double b = BestTime(reporter, "Plain/" + std::to_string(quads));
        if (a > 0 && b > 0) std::printf("%-8d %12.3f %12.3f %8.3f\n", quads, a * 1e-6, b * 1e-6, a / b);
    }
    for (const char* kind : {"Command", "Plain"}) {
        const double small = BestTime(reporter, std::string(kind) + "/10000");
        const double large = BestTime(reporter, std::string(kind) + "/100000");
        if (small > 0 && large > 0)
            std::printf("%s: 10^4 -> 10^5 quads takes %.2f times the time\n", kind, large / small);
    }
    return !g_checkFailed;
}
