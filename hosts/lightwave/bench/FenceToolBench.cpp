// The fence tool's rebuild with "Project to terrain": BuildFence in an lwhost tool run for chains
// of 10 and 100 points over a terrain of 10^4 quads at y = -1, against FenceObj::AllocFence plus
// one CRay::CutAxis per point on the same chain, shapes and snapping mesh in the same run. Each
// result is checked first (the fence dropped onto the terrain, its lowest corner the reference's);
// a failed check makes the run fail. Goals: the tool at most 1.5 times the reference, 10 times the
// points at most 11 times the time; the summary says whether each is met.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/library/Shape3D.h"
#include "core/library/host/FenceObj.h"
#include "core/mesh/CVolumes.h"
#include "core/objects/PipeObjOpt.h"
#include "core/options/Opt.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_FenceTool.h"
#include "hosts/lightwave/startup.h"
#include "hosts/lightwave/tests/InstanceLibrary.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

namespace {
using V3 = Vec3<double>;
constexpr int kTerrainSide = 100;
constexpr double kGround = -1.0, kStep = 0.5;
bool g_checkFailed = false;

// 100 x 100 quads at y = -1 over x in [-1, 51], z in [-26, 26], sharing their points.
void Terrain(LwHost& host)
{
    LwMeshBuilder b(host.polygons);
    const int n = kTerrainSide;
    std::vector<int> at((n + 1) * (n + 1));
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) at[j * (n + 1) + i] = b.Point({-1 + 52.0 * i / n, kGround, -26 + 52.0 * j / n});
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            b.Polygon(LwMeshBuilder::kFace, {at[j * (n + 1) + i], at[(j + 1) * (n + 1) + i],
                                             at[(j + 1) * (n + 1) + i + 1], at[j * (n + 1) + i + 1]});
}

// The lowest corner of the host's faces that are not the terrain's (y above the ground by less
// than 1e-9 counts as on it), and the number of fence faces.
struct Written {
    double lowest = 1e300;
    int faces = 0;
};
Written FenceFaces(const LwHost& host)
{
    Written w;
    const std::vector<LwCorePolygon*>& live = host.polygons.Live();
    for (std::size_t k = std::size_t(kTerrainSide) * kTerrainSide; k < live.size(); ++k) {
        if (live[k]->type != LwMeshBuilder::kFace) continue;
        ++w.faces;
        for (LwPntID id : live[k]->ids) w.lowest = std::min(w.lowest, static_cast<const LwCorePoint*>(id)->xyz[1]);
    }
    return w;
}

struct Session {
    explicit Session(int points)
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
        InstanceLibrary library(home.Dir());
        if (!library.AddBox("f", "Panel.s3d", V3(1, 1, 0.05), {}, "ShapeLibFence") ||
            !library.AddBox("c", "Column.s3d", V3(0.1, 1.2, 0.1), {}, "ShapeLibColumn"))
            return;
        Terrain(*host);
        run = std::make_unique<LwToolRun>(*host);
        if (run->Activate(&Activate_q_FenceTool) != 0) return;
        st_FenceData* d = Record();
        if (!d || !options->SetLibraryFolder(library.Root().c_str())) return;
        RefreshClassicLibraryRoot();
        d->fenceLibrary->ChangeLibIndex_LOCK(0, true);
        d->columnLibrary->ChangeLibIndex_LOCK(0, true);
        OPTIONS& o = *options.Obj();
        o.fenceUseFence = o.fenceUseColumn = 1;
        o.fenceDepth = 1.0;
        o.fenceColumnDepth = 1.2;
        o.fenceProjectToTerrain = 1;
        run->Step();
        for (int k = 0; k < points; ++k) {
            run->Down("Top", {0.01 + kStep * k, 0, 0.01});
            run->Step();
        }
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
    st_FenceData* Record() { return run ? static_cast<st_FenceData*>(run->Tool().instance) : nullptr; }
    TempHome home;
    void* value = nullptr;
    std::unique_ptr<LwHost> host;
    std::unique_ptr<LwToolRun> run;
    bool ok = false;
};

// The reference: the chain exported, each point cut with the snapping mesh along the frame's Z and
// moved onto the topmost hit, the fence laid out on it; the lowest corner of its pieces.
double Reference(st_FenceData& d, LwElements& elements)
{
    VectorArray<Vec4<double>, double> points;
    SObject<VectorArray<Vec3<double>, double>> ends;
    CSys<double> cs;
    if (!d.tool->ExportChainCS(points, ends) || !d.tool->CalcToolCSys(cs)) return 1e300;
    V3 n = cs.K;
    n.Normalize();
    const double tol = LwFrame::PickTolerance();
    for (int k = 0; k < points.m_count; ++k) {
        Vec4<double>& p = points.m_array[k];
        V3 world;
        cs.CalcPntCsToWorld(world, p.x, p.y, p.z);
        CRay ray(world, n);
        if (ray.CutAxis(d.snap->m_polys, tol) <= 0) continue;
        double top = ray.cuts.m_array[0].t;
        for (int c = 1; c < ray.cuts.m_count; ++c) top = std::max(top, ray.cuts.m_array[c].t);
        V3 local;
        cs.CalcPntWorldToCs(local, world + n * top);
        p.x = local.x;
        p.y = local.y;
        p.z = local.z;
    }
    FenceObj fence(elements);
    Tag* opt = OptItemTag(Opt::kFence);
    HCell* data = opt ? dynamic_cast<HCell*>(opt->Value()) : nullptr;
    if (!data) return 1e300;
    const OPTIONS& o = *options.Obj();
    fence.AllocFence(*data->TagValueAt(FenceObjOpt::kFenceStepDist), *data->TagValueAt(FenceObjOpt::kFenceStepOffset),
                     points, ends, dynamic_cast<Shape3D*>(d.columnLibrary->ShapeMP()),
                     dynamic_cast<Shape3D*>(d.fenceLibrary->ShapeMP()), o.fenceColumnDepth, o.fenceDepth,
                     d.tool->TagValueAt(NetTool::kStart)->Int() != 0, d.tool->TagValueAt(NetTool::kEnd)->Int() != 0,
                     false, 0);
    fence.m_polys.TransfAuto(cs);
    double lowest = 1e300;
    for (int k = 0; k < fence.m_polys.pnts.pos.m_count; ++k) lowest = std::min(lowest, fence.m_polys.pnts.pos[k].y);
    return fence.m_polys.pols.Count() > 0 ? lowest : 1e300;
}

void Rebuild(benchmark::State& state, bool reference)
{
    const int points = int(state.range(0));
    Session s(points);
    st_FenceData* d = s.Record();
    if (!s.ok || !d) {
        g_checkFailed = true;
        state.SkipWithError("the tool did not start");
        return;
    }
    // Both results first: the fence dropped onto the terrain (nothing above the chain's old
    // height of 0 at its foot), the tool's lowest corner the reference's.
    s.run->Build();
    const Written w = FenceFaces(*s.host);
    LwElements elements;
    const double lowest = Reference(*d, elements);
    if (w.faces == 0 || !(w.lowest <= kGround + 1e-9) || std::fabs(w.lowest - lowest) > 1e-9) {
        g_checkFailed = true;
        state.SkipWithError("the fence does not stand on the terrain as the reference's does");
        return;
    }
    for (auto _ : state) {
        if (reference) {
            LwElements fresh;
            benchmark::DoNotOptimize(Reference(*d, fresh));
        } else {
            benchmark::DoNotOptimize(s.run->Build());
        }
    }
    state.SetItemsProcessed(state.iterations() * points);
}

BENCHMARK_CAPTURE(Rebuild, fence_tool, false)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rebuild, fence_reference, true)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
}  // namespace

bool PrintFenceToolSummary(const BestTimeReporter& reporter)
{
    std::printf(
        "\nThe fence tool's rebuild with projection over 10^4 quads against AllocFence and one CutAxis per point "
        "(reference; goal: at most 1.5; 10x the points at most 11x)\n");
    std::printf("%-8s %14s %14s %10s\n", "points", "fence_tool", "reference", "ratio");
    double previous[2] = {-1, -1};
    for (int points : {10, 100}) {
        const double a = BestTime(reporter, "Rebuild/fence_tool/" + std::to_string(points));
        const double b = BestTime(reporter, "Rebuild/fence_reference/" + std::to_string(points));
        if (a < 0 || b < 0) {
            previous[0] = previous[1] = -1;
            continue;
        }
        std::printf("%-8d %14.3f %14.3f %10.3f  %s\n", points, a * 1e-6, b * 1e-6, a / b,
                    a <= 1.5 * b ? "within" : "beyond the goal");
        if (previous[0] > 0)
            std::printf("10 -> 100 points: fence_tool %.2f times the time (%s), reference %.2f times\n",
                        a / previous[0], a <= 11 * previous[0] ? "within" : "beyond the goal", b / previous[1]);
        previous[0] = a;
        previous[1] = b;
    }
    return !g_checkFailed;
}
