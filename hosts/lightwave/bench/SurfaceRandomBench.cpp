// The surface random command's form change in lwhost ("UNDO" of its last assignment and a new one)
// over 10^4 and 10^5 selected quads, against the plain form: one edit that sets the same surfaces
// face by face. Before the timing both results' counts per surface are checked against the draws.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/options/Options.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_Random.h"
#include "hosts/lightwave/classic/q_SurfaceRandom.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "testing/host/TestSysIO.h"

namespace {
bool g_checkFailed = false;
constexpr int kSeed = 1234;

// The module started in a temporary HOME over a host of one foreground layer with quads selected
// quads in rows of 100, and the command's record over them (two slots at one half each).
struct Session {
    explicit Session(int quads)
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
        host->layerListScripted = true;
        host->layerListText = "1";
        LwMeshBuilder b(host->polygons);
        for (LwPolygonHandle h : b.Grid(100, quads / 100)) b.SelectPolygon(h);
        const LwMessageFuncs* messages = nullptr;
        ok = LwFrame::BeginCommand(kLwCommandSequenceVersion, &LwHost::Global, host->Command(), messages) == 0;
        data = std::make_unique<st_SurfaceRandomData>();
        for (int k = 0; k < 5; ++k) data->slotName[k] = "new surface " + std::to_string(k + 1);
        data->surfList = {"(new surface)"};
        surfRandom = data.get();
        RefreshCount_SurfaceRandom(2);
    }
    ~Session()
    {
        surfRandom = nullptr;
        data->elems.Bind(nullptr);
        data.reset();
        host.reset();
        Shutdown(value);
        SetGlobalFunc(nullptr);
    }
    void Assign() { data->SurfaceRandom(0, kSeed, options.Obj()->surfaceRandomColors); }
    // The form's change: the command's own edits undone, the assignment redone.
    bool Change()
    {
        LwModCommand* c = host->Command();
        for (; data->dones > 0; --data->dones)
            if (c->evaluate(c->data, "UNDO") != 0) return false;
        Assign();
        return true;
    }
    std::map<std::string, int> Counts() const
    {
        std::map<std::string, int> out;
        for (const LwCorePolygon* p : host->polygons.Live()) ++out[p->surface ? p->surface->name : ""];
        return out;
    }
    TempHome home;
    void* value = nullptr;
    bool ok = false;
    std::unique_ptr<LwHost> host;
    std::unique_ptr<st_SurfaceRandomData> data;
};

// The surface of each face as the draws give it.
std::vector<std::string> Drawn(int quads)
{
    std::srand(kSeed);
    const double ratios[] = {0.5, 0.5};
    std::vector<std::string> out;
    for (int k = 0; k < quads; ++k)
        out.push_back("new surface " + std::to_string(LwRandom::PickSlot(ratios, 2, LwRandom::Draw()) + 1));
    return out;
}
std::map<std::string, int> CountsOf(const std::vector<std::string>& names)
{
    std::map<std::string, int> out;
    for (const std::string& n : names) ++out[n];
    return out;
}

void SurfaceRandomChange(benchmark::State& state)
{
    const int quads = int(state.range(0));
    Session s(quads);
    s.Assign();
    const std::map<std::string, int> expected = CountsOf(Drawn(quads));
    if (!s.ok || !s.Change() || s.Counts() != expected || s.host->polygons.UndoStepCount() != 1) {
        g_checkFailed = true;
        state.SkipWithError("the change's surfaces are not what the draws give");
        return;
    }
    for (auto _ : state)
        if (!s.Change()) {
            g_checkFailed = true;
            state.SkipWithError("an undo was refused");
            return;
        }
    if (s.Counts() != expected) g_checkFailed = true;
    state.SetItemsProcessed(state.iterations() * quads);
}

// One edit setting the drawn surfaces face by face.
void SurfaceRandomPlain(benchmark::State& state)
{
    const int quads = int(state.range(0));
    Session s(quads);
    const std::vector<std::string> names = Drawn(quads);
    const std::vector<LwCorePolygon*> faces = s.host->polygons.Live();
    const auto edit = [&] {
        LwMeshEditOp* op = s.host->BeginEdit();
        for (std::size_t k = 0; k < faces.size(); ++k) op->polSurf(op->state, faces[k], names[k].c_str());
        op->done(op->state, kLwEditOk, 0);
    };
    edit();
    if (s.Counts() != CountsOf(names)) {
        g_checkFailed = true;
        state.SkipWithError("the plain form's surfaces are not what the draws give");
        return;
    }
    for (auto _ : state) edit();
    state.SetItemsProcessed(state.iterations() * quads);
}

BENCHMARK(SurfaceRandomChange)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(SurfaceRandomPlain)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}  // namespace

bool PrintSurfaceRandomSummary(const BestTimeReporter& reporter)
{
    std::printf(
        "\nSurface random: one form change (UNDO and a new assignment) in lwhost against one edit setting the "
        "same surfaces (goal: at most 3; 10x the faces at most 11x the time)\n");
    std::printf("%-8s %12s %12s %8s\n", "quads", "change ms", "plain ms", "ratio");
    for (int quads : {10000, 100000}) {
        const double a = BestTime(reporter, "SurfaceRandomChange/" + std::to_string(quads));
        const double b = BestTime(reporter, "SurfaceRandomPlain/" + std::to_string(quads));
        if (a > 0 && b > 0) std::printf("%-8d %12.3f %12.3f %8.3f\n", quads, a * 1e-6, b * 1e-6, a / b);
    }
    for (const char* kind : {"SurfaceRandomChange", "SurfaceRandomPlain"}) {
        const double small = BestTime(reporter, std::string(kind) + "/10000");
        const double large = BestTime(reporter, std::string(kind) + "/100000");
        if (small > 0 && large > 0)
            std::printf("%s: 10^4 -> 10^5 quads takes %.2f times the time\n", kind, large / small);
    }
    return !g_checkFailed;
}
