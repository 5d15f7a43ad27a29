// The Rectangle Roof tool's update build per adjust with "add" on, over a scene of 10^4 and 10^5
// selected faces (a 4 x 6 x 3 box under the roof and unit cubes beside it), against the
// reference: the roof builder and its write called directly on the same faces' volumes. Both
// meshes are compared point for point and face by face before the timing; each timed edit is
// rolled back outside the timing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/Roof.h"
#include "core/options/Opt.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/PrimToolCallbacks.h"
#include "hosts/lightwave/classic/RoofRectangleTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

namespace {
bool g_checkFailed = false;

// The module started in a temporary HOME, a host holding the selected faces, the tool active.
struct Session {
    explicit Session(int faces)
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
        LwMeshBuilder b(host->polygons);
        for (LwPolygonHandle f : b.Box({0, -3, 0}, {4, 0, 6})) b.SelectPolygon(f);
        const int cubes = (faces - 6) / 6, side = int(std::ceil(std::sqrt(double(cubes))));
        for (int k = 0; k < cubes; ++k) {
            const double x = 10 + 2 * (k % side), z = 2 * (k / side);
            for (LwPolygonHandle f : b.Box({x, -1, z}, {x + 1, 0, z + 1})) b.SelectPolygon(f);
        }
        run = std::make_unique<LwToolRun>(*host);
        ok = run->Activate(&Activate_q_RoofRectangleTool) == 0;
        if (!ok) return;
        RoofOpt* roof = RoofOptP();
        int* unify = roof ? roof->TagValueAt(RoofOpt::kUnify)->IntDirt() : nullptr;
        ok = unify != nullptr;
        if (!ok) return;
        *unify = 1;
        run->Down(LwEventBuilder::Top({0, 0, 0}, 0.01));
        run->Adjust(LwEventBuilder::Top({4, 0, 6}, 0.01));
        run->Up(LwEventBuilder::Top({4, 0, 6}, 0.01));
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
    TempHome home;
    void* value = nullptr;
    std::unique_ptr<LwHost> host;
    std::unique_ptr<LwToolRun> run;
    bool ok = false;
};

// The point count, then every face's corners, in order.
std::vector<double> Fingerprint(const LwPolygonMesh& mesh)
{
    std::vector<double> out{double(mesh.LivePoints().size())};
    for (const LwCorePolygon* f : mesh.Live())
        for (LwPntID id : f->ids) {
            const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
            out.insert(out.end(), q->xyz, q->xyz + 3);
        }
    return out;
}

// The drag's adjust; its update answer makes the host build.
void RoofTool(Session& s) { s.run->Adjust(LwEventBuilder::Top({4, 0, 6}, 0.01)); }

// The reference's selected faces and their volumes, read once as the tool reads them.
struct Direct {
    LwElements elements, snapElements;
    GObj gobj{elements};
};

// The roof builder and its write on the faces read, in the tool's frame.
void RoofDirect(LwHost& host, Direct& d, const RectTool& tool)
{
    CSys<double> cs;
    if (!tool.CalcToolCSys(cs)) return;
    LwMeshEditOp* op = host.BeginEdit();
    d.elements.Bind(op);
    if (Wrap* wrap = lw_wrap.Obj()) d.elements.BuildBegin(*wrap);
    Roof roof(d.elements);
    roof.AllocRectRoofUV(*RoofOptP(), tool.ModeValue(), tool.SizeXValue() * tool.SignXValue(),
                         tool.SizeYValue() * tool.SignYValue(), LineOptInt(OptItemTag(Opt::kSketchColor), -1),
                         get_active_UVmap_name(), options->roofUV);
    roof.m_polys.TransfRightCStoPlatfCS(cs);
    roof.m_polys.FlipPolysUV();
    roof.Draw(true, RTBOOL_ADD, 1.0, 1, &d.gobj, PrimTool::WorkPlane(tool), false, LwFrame::PickTolerance(), nullptr);
    d.elements.Bind(nullptr);
}

void RectRoof(benchmark::State& state, bool direct)
{
    Session s(int(state.range(0)));
    const st_RoofRectangleData* rec = s.ok ? static_cast<st_RoofRectangleData*>(s.run->Tool().instance) : nullptr;
    if (!rec || !rec->tool) {
        state.SkipWithError("the tool did not start");
        return;
    }
    Direct d;
    {
        LwMeshEditOp* op = s.host->BeginEdit();
        CSnap snap(d.snapElements, options->snapOptions);
        LwFrame::Reread(d.elements, d.snapElements, d.gobj, snap, op, kLwTypeFACE, true, false);
        d.snapElements.Bind(nullptr);
        d.elements.Bind(nullptr);
        s.host->AbortEdit();
    }
    RoofTool(s);
    const std::vector<double> ours = Fingerprint(s.host->polygons);
    s.host->AbortEdit();
    RoofDirect(*s.host, d, *rec->tool);
    const std::vector<double> theirs = Fingerprint(s.host->polygons);
    s.host->AbortEdit();
    if (ours != theirs || ours.size() < 2) {
        g_checkFailed = true;
        state.SkipWithError("the tool and the builder wrote different meshes");
        return;
    }
    for (auto _ : state) {
        if (direct) RoofDirect(*s.host, d, *rec->tool);
        else RoofTool(s);
        state.PauseTiming();
        benchmark::DoNotOptimize(s.host->polygons.Live().size());
        s.host->AbortEdit();
        state.ResumeTiming();
    }
}

BENCHMARK_CAPTURE(RectRoof, tool, false)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RectRoof, direct, true)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}  // namespace

bool PrintRoofToolSummary(const BestTimeReporter& reporter)
{
    std::printf(
        "\nRectangle Roof update build with \"add\" against the direct builder calls (goal: at most 1.3; "
        "10^5 faces at most 11x 10^4)\n");
    std::printf("%-10s %12s %12s %8s\n", "faces", "tool ms", "direct ms", "ratio");
    for (int faces : {10000, 100000}) {
        const double a = BestTime(reporter, "RectRoof/tool/" + std::to_string(faces));
        const double b = BestTime(reporter, "RectRoof/direct/" + std::to_string(faces));
        if (a > 0 && b > 0) std::printf("%-10d %12.3f %12.3f %8.3f\n", faces, a * 1e-6, b * 1e-6, a / b);
    }
    const double small = BestTime(reporter, "RectRoof/tool/10000"), large = BestTime(reporter, "RectRoof/tool/100000");
    if (small > 0 && large > 0) std::printf("tool: 10^4 -> 10^5 faces takes %.2f times the time\n", large / small);
    return !g_checkFailed;
}
