// The window and door tool's rebuild, the one a drag asks for: BuildWinDoor in an lwhost tool run
// over a selected wall box (4 x 2.5 x 0.3) whose front face is a grid of 10^2 or 10^3 quads, a
// window of the test library dragged over it, against WinDoor::CreateWinDoor and BooleanRT_UV
// called on the same wall volumes, shape, corner and frame in the same run. Each result is checked
// first (the wall closed with the opening's volume taken out: 2.64); a failed check makes the run
// fail. Goals: the tool at most 3 times the reference, 10 times the faces at most 12 times the
// time; the summary says whether each is met.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/Language.h"
#include "core/library/Shape3D.h"
#include "core/library/WinDoor.h"
#include "core/mesh/CVolumes.h"
#include "core/objects/PipeObjOpt.h"
#include "core/options/Opt.h"
#include "core/options/OptionsFile.h"
#include "core/scene/Scene.h"
#include "core/scene/Ucs.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"
#include "hosts/lightwave/classic/q_WinDoorTool.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/startup.h"
#include "hosts/lightwave/tests/InstanceLibrary.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"
#include "testing/scene/MeshChecks.h"

namespace {
using V3 = Vec3<double>;
constexpr double kTol = 1e-4, kVolume = 2.64;
bool g_checkFailed = false;

// The wall x in [0, 4], y in [0, 2.5], z in [0, 0.3], its front face (z = 0.3) nx by ny quads,
// the back one quad, each side one face over the front's edge points; every face selected.
void GridWall(LwHost& host, int nx, int ny)
{
    LwMeshBuilder b(host.polygons);
    std::vector<int> front((nx + 1) * (ny + 1));
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) front[j * (nx + 1) + i] = b.Point({4.0 * i / nx, 2.5 * j / ny, 0.3});
    const auto at = [&](int i, int j) { return front[j * (nx + 1) + i]; };
    const int b00 = b.Point({0, 0, 0}), b10 = b.Point({4, 0, 0}), b11 = b.Point({4, 2.5, 0}),
              b01 = b.Point({0, 2.5, 0});
    std::vector<LwPolygonHandle> faces;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            faces.push_back(b.Polygon(LwMeshBuilder::kFace, {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)}));
    faces.push_back(b.Polygon(LwMeshBuilder::kFace, {b00, b01, b11, b10}));
    std::vector<int> bottom{b00, b10}, top{b01}, left{b00}, right{b10, b11};
    for (int i = nx; i >= 0; --i) bottom.push_back(at(i, 0));
    for (int i = 0; i <= nx; ++i) top.push_back(at(i, ny));
    top.push_back(b11);
    for (int j = 0; j <= ny; ++j) left.push_back(at(0, j));
    left.push_back(b01);
    for (int j = ny; j >= 0; --j) right.push_back(at(nx, j));
    for (const std::vector<int>* side : {&bottom, &top, &left, &right})
        faces.push_back(b.Polygon(LwMeshBuilder::kFace, *side));
    for (LwPolygonHandle f : faces) b.SelectPolygon(f);
}

std::vector<std::vector<V3>> WallLoops(const LwHost& host)
{
    std::vector<std::vector<V3>> out;
    for (const LwCorePolygon* p : host.polygons.Live()) {
        if (p->type != LwMeshBuilder::kFace || (p->surface && p->surface->name == "Window Frame")) continue;
        std::vector<V3> loop;
        for (LwPntID id : p->ids) {
            const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
            loop.emplace_back(q->xyz[0], q->xyz[1], q->xyz[2]);
        }
        out.push_back(loop);
    }
    return out;
}

bool WallCut(const std::vector<std::vector<V3>>& loops)
{
    const MeshReport r = CheckMesh(FacesOf(loops));
    return r.Solid() && r.genus == 1 && std::fabs(r.volume - kVolume) < 1e-9;
}

// The module started in a temporary HOME over the library, the tool active with the window
// dragged on the grid wall's front face.
struct Session {
    explicit Session(int nx, int ny)
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
        InstanceLibrary library(home.Dir());
        if (!library.AddWinDoorShapes()) return;
        GridWall(*host, nx, ny);
        run = std::make_unique<LwToolRun>(*host);
        if (run->Activate(&Activate_q_WinDoorTool) != 0 || !run->Panel()) return;
        // The bench's HOME keeps no options files: the folder and the corner mode are set in the
        // running tool, its libraries listing that folder.
        st_WinDoorData* d = Record();
        if (!d || !options->SetLibraryFolder(library.Root().c_str())) return;
        RefreshClassicLibraryRoot();
        for (int j = 0; j < d->libraries.Count(); ++j) d->libraries[j]->ChangeLibIndex_LOCK(0, true);
        d->tool->ChangeMode(RectTool::kModeCorner);
        run->Step();
        for (int i = 0, n = PopCnt_preset_F(nullptr); i < n; ++i)
            if (const char* name = PopFnc_preset_F(nullptr, i); name && std::string(name).rfind("Front Wall", 0) == 0)
                options->windowLayer0.file = i;
        // The Front view's work plane laid on the face z = 0.3.
        run->Down("Front", {0, 0, 0.3});
        LwScene* scene = lw_scene.Obj();
        Ucs* prev = scene ? scene->PrevUcsDefer() : nullptr;
        if (!d || !d->tool->WorkUcsC() || !prev) return;
        prev->Copy(*d->tool->WorkUcsC());
        prev->m_csys.origin = V3(0, 0, 0.3);
        run->Event(1);
        run->Drag(kLwAxisFront, {1.53, 0.67, 0.3}, {{2.53, 1.87, 0.3}});
        run->Step();
        ok = true;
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
    st_WinDoorData* Record() { return run ? static_cast<st_WinDoorData*>(run->Tool().instance) : nullptr; }
    TempHome home;
    void* value = nullptr;
    std::unique_ptr<LwHost> host;
    std::unique_ptr<LwToolRun> run;
    bool ok = false;
};

// The reference: the builder and the boolean on the tool's wall volumes, shape, corner and frame;
// the wall's faces left (those the boolean did not remove) with its new ones.
struct Reference {
    explicit Reference(st_WinDoorData& d) : d(d)
    {
        shapes.Add(d.libraries[0]->ShapeM(), 3);
        shapes.Add(nullptr, 3);
        shapes.Add(nullptr, 3);
    }
    int Once(std::vector<std::vector<V3>>* loops)
    {
        WinDoor builder(*d.out, d.gobj, *d.tool->CornP(), shapes, offsets, turns);
        builder.m_drillMode = 1;
        CSys<double> cs;
        SObject<Polys> drill;
        if (!d.tool->CalcTransfCS(cs, false) || !builder.CreateWinDoor(drill, cs, kTol) || !drill.Obj()) return -1;
        CVolumes* walls = d.gobj->m_volumes;
        const int wall = builder.m_nearVol;
        if (!walls || wall < 0 || wall >= walls->objs.Count()) return -1;
        CVolumes volumes(*d.out, false, false);
        Polys result(*d.out);
        DynamicArray<int> removed;
        if (!volumes.AddObject(*walls->objs[wall], false, 1, nullptr) ||
            !volumes.BooleanRT_UV(result, &removed, *drill, nullptr, RTBOOL_SUB, kTol))
            return -1;
        if (loops) {
            const Polys& source = *walls->objs[wall];
            for (int p = 0; p < source.pols.Count(); ++p) {
                const Pol* pol = source.pols[p];
                bool gone = false;
                for (int k = 0; k < removed.m_count && !gone; ++k) gone = removed.m_array[k] == pol->elemI;
                if (gone) continue;
                std::vector<V3> loop;
                for (int k = 0; k < pol->chain.m_count; ++k) loop.push_back(source.pnts.pos[pol->chain[k]]);
                loops->push_back(loop);
            }
            for (int p = 0; p < result.pols.Count(); ++p) {
                std::vector<V3> loop;
                for (int k = 0; k < result.pols[p]->chain.m_count; ++k)
                    loop.push_back(result.pnts.pos[result.pols[p]->chain[k]]);
                loops->push_back(loop);
            }
        }
        return result.pols.Count();
    }
    st_WinDoorData& d;
    DynamicArray<Shape3D*> shapes;
    double offsets[3] = {0, 0, 0};
    int turns[3] = {0, 0, 0};
};

void Rebuild(benchmark::State& state, bool reference)
{
    const int nx = int(state.range(0)), ny = int(state.range(1));
    Session s(nx, ny);
    st_WinDoorData* d = s.Record();
    if (!s.ok || !d) {
        g_checkFailed = true;
        state.SkipWithError("the tool did not start");
        return;
    }
    // Both results first: the wall closed, one hole, 2.64.
    s.run->Build();
    if (!WallCut(WallLoops(*s.host))) {
        g_checkFailed = true;
        state.SkipWithError("the tool's wall is not cut through");
        return;
    }
    Reference r(*d);
    std::vector<std::vector<V3>> loops;
    if (r.Once(&loops) < 0 || !WallCut(loops)) {
        g_checkFailed = true;
        state.SkipWithError("the reference's wall is not cut through");
        return;
    }
    for (auto _ : state) {
        if (reference) benchmark::DoNotOptimize(r.Once(nullptr));
        else benchmark::DoNotOptimize(s.run->Build());
    }
    state.SetItemsProcessed(state.iterations() * nx * ny);
}

BENCHMARK_CAPTURE(Rebuild, windoor_tool, false)->Args({10, 10})->Args({40, 25})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rebuild, windoor_reference, true)->Args({10, 10})->Args({40, 25})->Unit(benchmark::kMillisecond);
}  // namespace

bool PrintWinDoorToolSummary(const BestTimeReporter& reporter)
{
    std::printf(
        "\nThe window and door tool's rebuild against CreateWinDoor and BooleanRT_UV on the same wall "
        "(reference; goal: at most 3; 10x the faces at most 12x)\n");
    std::printf("%-8s %14s %14s %10s\n", "quads", "windoor_tool", "reference", "ratio");
    double previous[2] = {-1, -1};
    for (const char* args : {"10/10", "40/25"}) {
        const double a = BestTime(reporter, std::string("Rebuild/windoor_tool/") + args);
        const double b = BestTime(reporter, std::string("Rebuild/windoor_reference/") + args);
        const int quads = std::string(args) == "10/10" ? 100 : 1000;
        if (a < 0 || b < 0) {
            previous[0] = previous[1] = -1;
            continue;
        }
        std::printf("%-8d %14.3f %14.3f %10.3f  %s\n", quads, a * 1e-6, b * 1e-6, a / b,
                    a <= 3 * b ? "within" : "beyond the goal");
        if (previous[0] > 0)
            std::printf("100 -> 1000 quads: windoor_tool %.2f times the time (%s), reference %.2f times\n",
                        a / previous[0], a <= 12 * previous[0] ? "within" : "beyond the goal", b / previous[1]);
        previous[0] = a;
        previous[1] = b;
    }
    return !g_checkFailed;
}
