// The Floor tool's drag and rebuild in an lwhost tool run over a selected comb-shaped outline face
// of 100 and 1,000 edges (25 and 250 teeth), 3D polygons 0.2 thick, against the reference,
// FloorObj's AllocFloor called directly on the same outline with the same arguments. The tool's
// written faces and the direct floor's polygons are compared corner for corner before the timing.
// The summary gives the times, the tool over the direct call and each one's growth from 100 to
// 1,000 edges.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/host/FloorObj.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/options/Options.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/FloorTool.h"
#include "hosts/lightwave/classic/FormCells.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

namespace {
bool g_checkFailed = false;
int g_faces[2] = {0, 0};  // the floor's faces at 100 and 1,000 edges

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
// the Top view with 3D polygons, no offset and 0.2 thick.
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
        ok = run->Activate(&Activate_q_FloorTool) == 0;
        if (!ok) return;
        d = static_cast<st_FloorData*>(run->Tool().instance);
        int solid = 1;
        double offset = 0, thickness = 0.2;
        ok = d && run->Set(kFloorGeomMode, &solid) == 2 && run->Set(kFloorOffset, &offset) == 2 &&
             run->Set(kFloorThickness, &thickness) == 2;
        if (!ok) return;
        run->Step();
        run->Down(LwToolRun::At("Top", {1, 0, 1}));
        ok = d->started && d->gobj && d->floor;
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
    st_FloorData* d = nullptr;
    bool ok = false;
};

int FloorInt(int position) { return LineOptInt(FloorOptTag(position), 0); }
double FloorDbl(int position)
{
    const double* v = form_cells::DblOf(FloorOptTag(position));
    return v ? *v : 0.0;
}

// The direct call with the build's arguments on the tool's outline.
void Direct(Session& s, FloorObj& floor)
{
    OPTIONS& o = *options.Obj();
    const double* freeze = form_cells::DblOf(OptItemTag(Opt::kFreezeErr));
    floor.ResetGeom();
    floor.AllocFloor(*s.d->gobj, LineOptInt(OptItemTag(Opt::kPolygonsNurbs), 0), FloorInt(FloorObjOpt::kMode),
                     FloorInt(FloorObjOpt::kReduce), FloorInt(FloorObjOpt::kCount), FloorDbl(FloorObjOpt::kOffset),
                     FloorInt(FloorObjOpt::kMode2D3D), FloorDbl(FloorObjOpt::kThickness), freeze ? *freeze : 0.0,
                     o.offsetTolerance, LwFrame::PickTolerance(), e_PAxis(s.d->axis), get_active_UVmap_name(),
                     o.floorUV);
}

// Every written face's corners, in order, against the direct floor's polygons.
bool Compare(Session& s, FloorObj& floor, int& faces)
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
    const Container<Pol>& pols = floor.m_polys.pols;
    for (int k = 0; k < pols.Count(); ++k)
        if (const Pol* pol = pols[k])
            for (int c = 0; c < pol->Count(); ++c) {
                const Vec3<double>& p = pol->pnts->pos.m_array[pol->chain.m_array[c]];
                direct.insert(direct.end(), {p.x, p.y, p.z});
            }
    return faces == pols.Count() && faces > 0 && tool == direct;
}

void Floor(benchmark::State& state, bool tool)
{
    const int teeth = int(state.range(0));
    Session s(teeth);
    if (!s.ok) {
        state.SkipWithError("the tool did not start");
        return;
    }
    FloorObj floor(*s.d->out);
    int faces = 0;
    Direct(s, floor);
    if (!Compare(s, floor, faces)) {
        g_checkFailed = true;
        state.SkipWithError("the tool and the direct call built different floors");
        return;
    }
    g_faces[teeth == 25 ? 0 : 1] = faces;
    // A drag along the view's x with the thickness kept (the X constraint): the same slab again.
    LwToolEvent move = LwToolRun::At("Top", {1, 0, 1}, kLwToolFlagConstrainAxis1);
    move.movement[0] = move.movement[1] = move.movement[2] = 0.0;
    for (auto _ : state) {
        if (tool) s.run->Move(move);
        else Direct(s, floor);
        benchmark::DoNotOptimize(floor.m_polys.pols.Count());
        state.PauseTiming();
        s.run->calls.clear();
        s.run->returns.clear();
        state.ResumeTiming();
    }
    if (tool && s.run->builds < int(state.iterations())) {
        g_checkFailed = true;
        state.SkipWithError("a drag did not rebuild");
    }
    state.SetItemsProcessed(state.iterations() * 4 * teeth);
}

BENCHMARK_CAPTURE(Floor, tool, true)->Arg(25)->Arg(250)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Floor, direct, false)->Arg(25)->Arg(250)->Unit(benchmark::kMillisecond);
}  // namespace

bool PrintFloorToolSummary(const BestTimeReporter& reporter)
{
    std::printf(
        "\nFloor drag and build against AllocFloor called directly (goal: at most 1.5; 10 times the edges at most 12 "
        "times the time), best times\n");
    std::printf("%-8s %14s %14s %10s %8s\n", "edges", "tool ms", "direct ms", "ratio", "faces");
    double t[2][2] = {{-1, -1}, {-1, -1}};
    for (int k = 0; k < 2; ++k) {
        const int teeth = k == 0 ? 25 : 250;
        t[k][0] = BestTime(reporter, "Floor/tool/" + std::to_string(teeth));
        t[k][1] = BestTime(reporter, "Floor/direct/" + std::to_string(teeth));
        if (t[k][0] > 0 && t[k][1] > 0)
            std::printf("%-8d %14.3f %14.3f %10.3f %8d\n", 4 * teeth, t[k][0] * 1e-6, t[k][1] * 1e-6, t[k][0] / t[k][1],
                        g_faces[k]);
    }
    if (t[0][0] > 0 && t[1][0] > 0 && t[0][1] > 0 && t[1][1] > 0)
        std::printf("tool: 100 -> 1,000 edges takes %.2f times the time; direct %.2f\n", t[1][0] / t[0][0],
                    t[1][1] / t[0][1]);
    return !g_checkFailed;
}
