// The Auto Roof tool's mouse move and rebuild in an lwhost tool run over a selected comb-shaped
// plan face of 100 and 1,000 edges (25 and 250 teeth), against the reference, AutoRoofObj's
// AllocAutoRoof called directly on the same footprint with the same arguments. The tool's
// written faces and the direct roof's polygons are compared corner for corner before the timing.
// The summary gives the times, the tool over the direct call and each one's growth from 100 to
// 1,000 edges.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/host/AutoRoofObj.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/AutoRoof.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

namespace {
bool g_checkFailed = false;
int g_faces[2] = {0, 0};  // the roof's faces at 100 and 1,000 edges

// A comb of teeth 1 wide, 1 apart and 3 long on a back 2 deep, in the Top view's plane: 4 teeth
// corners per tooth, so 4 * teeth edges.
std::vector<LwMeshBuilder::P3> Comb(int teeth)
{
    const double width = 2.0 * teeth - 1, back = 2, tooth = 3;
    std::vector<LwMeshBuilder::P3> out = {{0, 0, 0}, {width, 0, 0}};
    for (int i = teeth - 1; i >= 0; --i) {
        const double x0 = 2.0 * i, x1 = x0 + 1;
        if (i < teeth - 1) out.push_back({x1, 0, back});
        out.push_back({x1, 0, back + tooth});
        out.push_back({x0, 0, back + tooth});
        if (i > 0) out.push_back({x0, 0, back});
    }
    return out;
}

// The module started in a temporary HOME, the selected comb, the tool active after one click in
// the Top view.
struct Session {
    explicit Session(int teeth)
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
        LwMeshBuilder b(host->polygons);
        b.SelectPolygon(b.PolygonAt(kLwTypeFACE, Comb(teeth)));
        run = std::make_unique<LwToolRun>(*host);
        ok = run->Activate(&Activate_q_AutoRoof) == 0;
        if (!ok) return;
        run->Step();
        run->Down(LwToolRun::At("Top", {1, 0, 1}));
        d = static_cast<st_AutoRoofData*>(run->Tool().instance);
        ok = d && d->started && d->gobj && d->roof;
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
    st_AutoRoofData* d = nullptr;
    bool ok = false;
};

// The direct call with the build's arguments on the tool's footprint.
bool Direct(Session& s, AutoRoofObj& roof)
{
    using namespace form_cells;
    Opt* opt = g_opt.Obj();
    RoofOpt* r = opt ? dynamic_cast<RoofOpt*>(opt->Item(Opt::kRoof)) : nullptr;
    const double* slope = r ? DblOf(r->TagValueAt(RoofOpt::kSideSlope)) : nullptr;
    const int* cycles = r ? IntOf(r->TagValueAt(RoofOpt::kMaxIter)) : nullptr;
    const double* freeze = opt ? DblOf(opt->TagValueAt(Opt::kFreezeErr)) : nullptr;
    if (!slope || !cycles || !freeze) return false;
    roof.ResetGeom();
    return roof.AllocAutoRoof(*s.d->gobj, 0, *slope, *cycles, *freeze, LwFrame::PickTolerance(), PAXIS_Y);
}

// Every written face's corners, in order, against the direct roof's polygons.
bool Compare(Session& s, AutoRoofObj& roof, int& faces)
{
    std::vector<double> tool, direct;
    faces = 0;
    for (const LwCorePolygon* f : s.host->polygons.Live()) {
        if (f->flags & kLwFlagSelected) continue;  // the comb
        ++faces;
        for (LwPntID id : f->ids) {
            const double* p = static_cast<const LwCorePoint*>(id)->xyz;
            tool.insert(tool.end(), p, p + 3);
        }
    }
    const Container<Pol>& pols = roof.m_polys.pols;
    for (int k = 0; k < pols.Count(); ++k)
        if (const Pol* pol = pols[k])
            for (int c = 0; c < pol->Count(); ++c) {
                const Vec3<double>& p = pol->pnts->pos.m_array[pol->chain.m_array[c]];
                direct.insert(direct.end(), {p.x, p.y, p.z});
            }
    return faces == pols.Count() && faces > 0 && tool == direct;
}

void Roof(benchmark::State& state, bool tool)
{
    const int teeth = int(state.range(0));
    Session s(teeth);
    if (!s.ok) {
        state.SkipWithError("the tool did not start");
        return;
    }
    AutoRoofObj roof(*s.d->elements);
    int faces = 0;
    if (!Direct(s, roof) || !Compare(s, roof, faces)) {
        g_checkFailed = true;
        state.SkipWithError("the tool and the direct call built different roofs");
        return;
    }
    g_faces[teeth == 25 ? 0 : 1] = faces;
    const LwToolEvent move = LwToolRun::At("Top", {2, 0, 1});
    for (auto _ : state) {
        if (tool) s.run->Move(move);
        else Direct(s, roof);
        benchmark::DoNotOptimize(roof.m_polys.pols.Count());
        state.PauseTiming();
        s.run->calls.clear();
        s.run->returns.clear();
        state.ResumeTiming();
    }
    if (tool && s.run->builds < int(state.iterations())) {
        g_checkFailed = true;
        state.SkipWithError("a move did not rebuild");
    }
    state.SetItemsProcessed(state.iterations() * 4 * teeth);
}

BENCHMARK_CAPTURE(Roof, tool, true)->Arg(25)->Arg(250)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Roof, direct, false)->Arg(25)->Arg(250)->Unit(benchmark::kMillisecond);
}  // namespace

bool PrintAutoRoofSummary(const BestTimeReporter& reporter)
{
    std::printf(
        "\nAuto Roof move and build against AllocAutoRoof called directly (goal: at most 1.5; the growth from 100 "
        "to 1,000 edges within 1.1 times the direct call's), best times\n");
    std::printf("%-8s %14s %14s %10s %8s\n", "edges", "tool ms", "direct ms", "ratio", "faces");
    double t[2][2] = {{-1, -1}, {-1, -1}};
    for (int k = 0; k < 2; ++k) {
        const int teeth = k == 0 ? 25 : 250;
        t[k][0] = BestTime(reporter, "Roof/tool/" + std::to_string(teeth));
        t[k][1] = BestTime(reporter, "Roof/direct/" + std::to_string(teeth));
        if (t[k][0] > 0 && t[k][1] > 0)
            std::printf("%-8d %14.3f %14.3f %10.3f %8d\n", 4 * teeth, t[k][0] * 1e-6, t[k][1] * 1e-6, t[k][0] / t[k][1],
                        g_faces[k]);
    }
    if (t[0][0] > 0 && t[1][0] > 0 && t[0][1] > 0 && t[1][1] > 0) {
        const double tool = t[1][0] / t[0][0], direct = t[1][1] / t[0][1];
        std::printf("tool: 100 -> 1,000 edges takes %.2f times the time; direct %.2f; their ratio %.3f\n", tool, direct,
                    tool / direct);
    }
    return !g_checkFailed;
}
