// The Cylinder, Spiral Stair and Rectangle Stair tools' adjust-and-build in an lwhost tool run: a cylinder of 8
// and 80 sides per segment and a stair of about 20 and 200 steps (step depth 0.3 and 0.03 over a
// quarter turn) and a rectangle stair of 10 and 100 steps (its depth handle dragged), against the reference, the builders called directly in the tool's frame and
// written through the same kind of element set. Both meshes are compared point for point and
// face by face before the timing; each timed edit is rolled back outside the timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/edit/PrimObj.h"
#include "core/objects/Stair.h"
#include "core/objects/StepsOpt.h"
#include "core/options/Opt.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/CylinderTool.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/RectangleStairTool.h"
#include "hosts/lightwave/classic/SpiralStairTool.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

namespace {
// Drives three interactive tools through scripted mouse events and panel values, and times their
// rebuild against direct calls to the geometry builders. A Session holds the started module, the
// host and the active tool; a set-up function brings the tool to the point where one more Adjust
// rebuilds the shape. The direct functions take their input from constants or from that same tool,
// so the set-up must succeed first. Each benchmark runs both ways once and compares fingerprints,
// then times the way its direct argument picks, with AbortEdit undoing each write. Failed
// comparisons set this flag, which both summaries return inverted.
bool g_checkFailed = false;
// A quarter turn of outer radius 5.1, the inner one half of it: about 20 steps of 0.3 along
// the middle radius.
constexpr double kRadius = 5.1;

// The module started in a temporary HOME, a host, the tool active with its form.
struct Session {
    // The host must be current before the tool run is made on it. ok stays false if activation
    // fails or the tool shows no panel, and the set-up functions then do nothing further.
    explicit Session(LwActivateFunc activate)
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
        run = std::make_unique<LwToolRun>(*host);
        ok = run->Activate(activate) == 0 && run->Panel() != nullptr;
    }
    // Undoes the constructor in reverse: the tool is ended and released while its host still
    // exists, and the host goes before the module is shut down.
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
    // The argument's type picks the overload, and with it the kind of value the tool is pointed
    // to: a double setting needs 2.0, since 2 would pass an int. The pointer is to the parameter
    // and is valid only during the call.
    int Set(std::uint32_t id, int v) { return run->Set(id, &v); }
    int Set(std::uint32_t id, double v) { return run->Set(id, &v); }
    TempHome home;
    void* value = nullptr;
    std::unique_ptr<LwHost> host;
    std::unique_ptr<LwToolRun> run;
    bool ok = false;
};

// The point count, then every face's corners, in order.
std::vector<double> Fingerprint(const LwPolygonMesh& mesh)
{
    // The braces make a vector with one element, the point count, not one of that length. A mesh
    // without face corners therefore gives size 1, which the callers reject with size() < 2;
    // otherwise two empty meshes would pass as equal.
    std::vector<double> out{double(mesh.LivePoints().size())};
    for (const LwCorePolygon* f : mesh.Live())
        for (LwPntID id : f->ids) {
            const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
            out.insert(out.end(), q->xyz, q->xyz + 3);
        }
    return out;
}

// ---- cylinder ----
void CylinderSetUp(Session& s, int sides)
{
    // The chain stops at the first setting that does not answer 2, and ok then stays false for the
    // caller to see.
    s.ok = s.ok && s.Set(kCylGeometry, 0) == 2 && s.Set(kCylBaseMode, 0) == 2 && s.Set(kCylSides, sides) == 2 &&
           s.Set(kCylBoolMode, 0) == 2 && s.Set(kCylPrim, 0) == 2 && s.Set(kCylDepthType, 1) == 2;
    if (!s.ok) return;
    s.run->Down(LwEventBuilder::Top({0, 0, 0}, 0.01));
    s.run->Adjust(LwEventBuilder::Top({1, 0, 0}, 0.01));
    // The drag from the origin to x = 1 and this depth of 2 must match the 1 and the 2 that
    // CylinderDirect hands to AllocCylinder; changing one side alone makes the meshes differ.
    s.ok = s.Set(kCylDepth, 2.0) == 2;
}

// The drag's adjust; its update answer makes the host build.
void CylinderTool(Session& s) { s.run->Adjust(LwEventBuilder::Top({1, 0, 0}, 0.01)); }

// AllocCylinder moved by the tool's frame (its z negated) and written as the build writes it.
void CylinderDirect(LwHost& host, const CSys<double>& frame, const CSys<double>& work, int sides)
{
    // The edit is left open on return; the caller reads the mesh and then ends it with AbortEdit.
    LwMeshEditOp* op = host.BeginEdit();
    LwElements e;
    e.Bind(op);
    if (Wrap* wrap = lw_wrap.Obj()) e.BuildBegin(*wrap);
    _PrimObj prim(e);
    prim.AllocCylinder(0, 0, 0, 1, nullptr, 2, 0, sides, LineOptInt(OptItemTag(Opt::kSketchColor), -1),
                       get_active_UVmap_name(), options->primitiveUV);
    // The cylinder is built about the origin, so it has to be moved into the tool's frame before
    // it is written.
    prim.m_polys.TransfAuto(frame);
    prim.WriteLegacy(e_RTBOOL(0), false, 1.0, 0, nullptr, work, false, LwFrame::PickTolerance(), &options->primitiveUV);
    e.Bind(nullptr);
}

void Cylinder(benchmark::State& state, bool direct)
{
    const int sides = int(state.range(0));
    Session s(&Activate_q_CylinderTool);
    CylinderSetUp(s, sides);
    CSys<double> frame;
    // d stays null if the set-up failed, and the test below then stops before using the tool. That
    // same test fills frame as a side effect.
    const st_CylinderData* d = s.ok ? static_cast<st_CylinderData*>(s.run->Tool().instance) : nullptr;
    if (!d || !d->tool->CalcToolCSys(frame)) {
        state.SkipWithError("the tool did not start");
        return;
    }
    frame.K = frame.K * -1.0;
    const CSys<double> work = Ucs::GroundCSys();
    CylinderTool(s);
    const std::vector<double> ours = Fingerprint(s.host->polygons);
    // Rolled back before the direct build, so that both start from the same mesh and theirs does
    // not hold the tool's faces as well.
    s.host->AbortEdit();
    CylinderDirect(*s.host, frame, work, sides);
    const std::vector<double> theirs = Fingerprint(s.host->polygons);
    s.host->AbortEdit();
    if (ours != theirs || ours.size() < 2) {
        g_checkFailed = true;
        state.SkipWithError("the tool and the builder wrote different meshes");
        return;
    }
    for (auto _ : state) {
        if (direct) CylinderDirect(*s.host, frame, work, sides);
        else CylinderTool(s);
        // Reading the mesh and rolling it back are kept off the clock. Without the rollback the
        // mesh would grow with each iteration.
        state.PauseTiming();
        benchmark::DoNotOptimize(s.host->polygons.Live().size());
        s.host->AbortEdit();
        state.ResumeTiming();
    }
}

// ---- spiral stair ----
int g_stairSteps[2] = {0, 0};

void StairSetUp(Session& s, double stepDepth)
{
    StepsOpt* steps = StairStepsOpt();
    // The arc along the middle radius is 5.1 * 0.75 * pi / 2, about 6.01, so a depth of 0.3 gives
    // about 20 steps and 0.03 about 200.
    s.ok = s.ok && steps && steps->SetDistAt(StepsOpt::kStepDepth, stepDepth) && s.Set(kSpiralDepthType, 1) == 2;
    if (!s.ok) return;
    // Three clicks draw the plan: the centre, the start of the arc on x and its end on z, a
    // quarter turn later.
    s.run->Down(LwEventBuilder::Top({0, 0, 0}, 0.01));
    s.run->Down(LwEventBuilder::Top({kRadius, 0, 0}, 0.01));
    s.run->Down(LwEventBuilder::Top({0, 0, kRadius}, 0.01));
    s.ok = s.Set(kSpiralInnerRadius, 0.5) == 2;
    s.run->Build();
}

// Repeats the last click's position, so the shape stays the same and each call rebuilds an
// identical stair.
void StairTool(Session& s) { s.run->Adjust(LwEventBuilder::Top({0, 0, kRadius}, 0.01)); }

// The stair builder in the tool's frame, converted and written as the build does; its steps.
int StairDirect(LwHost& host, const AngleTool& tool)
{
    CSys<double> cs;
    Tag* steps = g_opt->TagValueAt(Opt::kSteps);
    Tag* height = StairsOptTag(StairsOpt::kHeight);
    // Leaves before an edit is opened; the 0 makes the caller's check fail.
    if (!tool.CalcToolCSys(cs) || !steps || !height) return 0;
    LwMeshEditOp* op = host.BeginEdit();
    LwElements e;
    e.Bind(op);
    if (Wrap* wrap = lw_wrap.Obj()) e.BuildBegin(*wrap);
    int count = 0;
    {
        // The stair is built on e, and the inner scope destroys it before e is unbound from the
        // edit.
        Stair stair(e, *steps);
        const double t = LwFrame::PickTolerance(), r = tool.RadiusValue(), a = tool.AngleValue();
        const DblCell* h = dynamic_cast<const DblCell*>(height->Value());
        stair.AllocSpiral(r, r * tool.ScaleValue(), a, h ? h->Value() : 0.0, &cs, t);
        // The sign of the angle sets the turning direction. A height cell that is not a DblCell
        // has already been taken as 0 above.
        stair.BuildStair(false, *height, a > 0 ? ORIENT_CW : ORIENT_ACW, t);
        Curs& curs = stair.CursM();
        if (curs.curs.Count() > 0) e.WriteCurs(curs.curs, curs.pnts, "Nurbs Curve", nullptr);
        Polys& p = stair.PolysM();
        p.FSurfToPolys();
        // The topology is allocated before SurfToPolys meshes the surfaces. Surfaces and topology
        // are then emptied together, so that no topology is left for surfaces that are gone.
        p.surfTopo.AllocPntSurfI();
        p.surfTopo.AllocEdges();
        p.SurfToPolys(options->sidesPerSegment);
        p.surfs.Reset();
        p.surfTopo.Reset();
        p.ReducePolysUV(true, true, 9.999999747378752e-06);
        if (p.pols.Count() > 0) e.WritePolys(p.pols, p.uvMaps, nullptr);
        // Read inside the scope, while the stair still exists.
        count = stair.Steps().Count();
    }
    e.Bind(nullptr);
    return count;
}

void SpiralStair(benchmark::State& state, bool direct)
{
    // Also the index into g_stairSteps, so the registered arguments must stay 0 and 1.
    const int fine = int(state.range(0));
    Session s(&Activate_q_SpiralStairTool);
    options->sidesPerSegment = 8;
    StairSetUp(s, fine ? 0.03 : 0.3);
    const st_SpiralStairData* d = s.ok ? static_cast<st_SpiralStairData*>(s.run->Tool().instance) : nullptr;
    if (!d) {
        state.SkipWithError("the tool did not start");
        return;
    }
    // Discards what the set-up's Build wrote, so that the comparison starts from a clean mesh.
    s.host->AbortEdit();
    StairTool(s);
    const std::vector<double> ours = Fingerprint(s.host->polygons);
    s.host->AbortEdit();
    g_stairSteps[fine] = StairDirect(*s.host, *d->tool);
    const std::vector<double> theirs = Fingerprint(s.host->polygons);
    s.host->AbortEdit();
    // The meshes must match exactly, coordinate by coordinate, without a tolerance. Zero steps
    // also fails, as StairDirect returns 0 when it could not start.
    if (ours != theirs || ours.size() < 2 || g_stairSteps[fine] == 0) {
        g_checkFailed = true;
        state.SkipWithError("the tool and the builder wrote different stairs");
        return;
    }
    for (auto _ : state) {
        if (direct) StairDirect(*s.host, *d->tool);
        else StairTool(s);
        state.PauseTiming();
        benchmark::DoNotOptimize(s.host->polygons.Live().size());
        s.host->AbortEdit();
        state.ResumeTiming();
    }
}

// ---- rectangle stair ----
// The run 3 and 30 long (default orientation: along the typed width), 1 across, the depth handle
// dragged in the Front view to 2.8: 10 and 100 steps; the volumes h d w n (n + 1) / 2.
constexpr double kStairTop = 2.8;
// Indexed by the benchmark argument, 0 for the short run and 1 for the long one; filled by
// RectangleStair and printed by PrintStairToolsSummary.
int g_rectSteps[2] = {0, 0};
double g_rectVolume[2] = {0, 0};
// The faces the builder makes before the conversions: the time follows them.
int g_rectFaces[2] = {0, 0};
// A side channel out of RectStairDirect, whose return value is already the step count. It holds
// the count of the latest direct build.
int g_lastRectFaces = 0;

// Adds the signed volumes of tetrahedra from the origin to each triangle, a quad being split into
// 0-1-2 and 0-2-3. The sum is the enclosed volume only for a closed mesh with consistent winding,
// since the sign of each term follows the winding.
double HostVolume(const LwPolygonMesh& mesh)
{
    double v = 0;
    for (const LwCorePolygon* f : mesh.Live()) {
        if (f->ids.size() < 3) continue;
        const double* p0 = static_cast<const LwCorePoint*>(f->ids[0])->xyz;
        for (std::size_t k = 1; k + 1 < f->ids.size(); ++k) {
            const double* p1 = static_cast<const LwCorePoint*>(f->ids[k])->xyz;
            const double* p2 = static_cast<const LwCorePoint*>(f->ids[k + 1])->xyz;
            v += (p0[0] * (p1[1] * p2[2] - p1[2] * p2[1]) - p0[1] * (p1[0] * p2[2] - p1[2] * p2[0]) +
                  p0[2] * (p1[0] * p2[1] - p1[1] * p2[0])) /
                 6.0;
        }
    }
    return v;
}

// The plan, 3D, the depth handle taken in the Front view.
Vec3<double> RectStairSetUp(Session& s, double run)
{
    s.ok = s.ok && s.Set(kRectStairDepthType, 1) == 2;
    if (!s.ok) return {};
    s.run->Down(LwEventBuilder::Top({0, 0, 0}, 0.01));
    s.run->Down(LwEventBuilder::Top({0.5, 0, 1}, 0.01));
    // The typed sizes replace those of the clicked plan, which only had to exist.
    s.ok = s.Set(kRectStairWidth, run) == 2 && s.Set(kRectStairLength, 1.0) == 2;
    s.run->Build();
    const st_RectangleStairData* d = static_cast<st_RectangleStairData*>(s.run->Tool().instance);
    // Looks for the handle after Build and fails the set-up if there is none, so the position
    // below is not read through a null pointer.
    if (!s.ok || !d->tool->m_depthHnd.Obj()) {
        s.ok = false;
        return {};
    }
    const Vec3<double> at = d->tool->m_depthHnd->m_pos;
    // Pressing exactly on the handle's position takes hold of it; the later Adjust calls then drag
    // it. The position is returned so that they can keep its x and z.
    s.run->Down(LwEventBuilder::Front({at.x, at.y, at.z}, 0.01));
    return at;
}

void RectStairTool(Session& s, const Vec3<double>& at)
{
    // Only y changes, to the full height of 2.8, so repeated calls ask for the same stair.
    s.run->Adjust(LwEventBuilder::Front({at.x, kStairTop, at.z}, 0.01));
}

// The stair builder on the tool's plan, converted and written as the build does; its steps.
int RectStairDirect(LwHost& host, RectTool& tool)
{
    CSys<double> cs;
    Tag* steps = g_opt->TagValueAt(Opt::kSteps);
    Tag* height = tool.DepthTagP();
    const DblCell* h = height ? dynamic_cast<const DblCell*>(height->Value()) : nullptr;
    int orientation = 0;
    // h is null both for a missing height tag and for one without a DblCell, so this test also
    // covers the use of *height below.
    if (!tool.CalcToolCSys(cs) || !steps || !h) return 0;
    tool.OrientValue(orientation);
    LwMeshEditOp* op = host.BeginEdit();
    LwElements e;
    e.Bind(op);
    int count = 0;
    {
        Stair stair(e, *steps);
        const double t = LwFrame::PickTolerance();
        // Size and sign are kept apart in the tool; their product restores the direction in which
        // the plan was drawn.
        stair.AllocRectangle(tool.ModeValue(), orientation, tool.SizeXValue() * tool.SignXValue(),
                             tool.SizeYValue() * tool.SignYValue(), h->Value(), &cs);
        stair.BuildStair(true, *height, ORIENT_CW, t);
        Polys& p = stair.PolysM();
        // Counted here because the conversions that follow work on these same surfaces.
        g_lastRectFaces = p.surfs.Count();
        p.NSurfToFSurf(t);
        p.FSurfToPolys();
        p.ReducePolysUV(true, true, kRectStairReduceAngle);
        if (p.pols.Count() > 0) e.WritePolys(p.pols, p.uvMaps, nullptr);
        // Surfaces still present after the conversion are written too, otherwise they would be
        // missing from the comparison.
        if (p.surfs.Count() > 0) e.DrawSurfaces(p.surfs, p.pnts);
        count = stair.Steps().Count();
    }
    e.Bind(nullptr);
    return count;
}

void RectangleStair(benchmark::State& state, bool direct)
{
    const int large = int(state.range(0));
    Session s(&Activate_q_RectangleStairTool);
    const Vec3<double> at = RectStairSetUp(s, large ? 30.0 : 3.0);
    st_RectangleStairData* d = s.ok ? static_cast<st_RectangleStairData*>(s.run->Tool().instance) : nullptr;
    if (!d) {
        state.SkipWithError("the tool did not start");
        return;
    }
    s.host->AbortEdit();
    // Must run before RectStairDirect, which takes its sizes and height from the tool as this drag
    // leaves it.
    RectStairTool(s, at);
    const std::vector<double> ours = Fingerprint(s.host->polygons);
    const double volume = HostVolume(s.host->polygons);
    s.host->AbortEdit();
    const int n = RectStairDirect(*s.host, *d->tool);
    const std::vector<double> theirs = Fingerprint(s.host->polygons);
    // For 10 steps, 0.28 * 0.3 * 55 = 4.62; for 100 steps, 0.028 * 0.3 * 5050 = 42.42. With n = 0
    // this is not a number, but the step count test below already rejects that.
    const double expected = kStairTop / n * 0.3 * 1.0 * n * (n + 1) / 2;
    s.host->AbortEdit();
    g_rectSteps[large] = n;
    g_rectVolume[large] = volume;
    g_rectFaces[large] = g_lastRectFaces;
    // The volume is a check independent of the builder: two equally wrong stairs would pass the
    // fingerprint comparison but not this one.
    if (ours != theirs || ours.size() < 2 || n != (large ? 100 : 10) || std::fabs(volume - expected) > 1e-9) {
        g_checkFailed = true;
        state.SkipWithError("the tool and the builder wrote different stairs, or not the stair's volume");
        return;
    }
    for (auto _ : state) {
        if (direct) RectStairDirect(*s.host, *d->tool);
        else RectStairTool(s, at);
        state.PauseTiming();
        benchmark::DoNotOptimize(s.host->polygons.Live().size());
        s.host->AbortEdit();
        state.ResumeTiming();
    }
}

// The second macro argument becomes part of the name, as in Cylinder/tool/8; the summaries put
// together the same strings to find the times.
BENCHMARK_CAPTURE(Cylinder, tool, false)->Arg(8)->Arg(80)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Cylinder, direct, true)->Arg(8)->Arg(80)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SpiralStair, tool, false)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SpiralStair, direct, true)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RectangleStair, tool, false)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RectangleStair, direct, true)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}  // namespace

bool PrintModelerToolsSummary(const BestTimeReporter& reporter)
{
    std::printf(
        "\nCylinder and Spiral Stair adjust-and-build against the direct builder calls (goal: at most 1.5; "
        "10x the size at most 11x)\n");
    std::printf("%-22s %12s %12s %8s\n", "", "tool us", "direct us", "ratio");
    // small and large are the registered arguments: real side counts for the cylinder, the 0 and 1
    // switch for the stair.
    const auto row = [&](const char* what, const std::string& base, int small, int large) {
        const double a0 = BestTime(reporter, base + "/tool/" + std::to_string(small));
        const double b0 = BestTime(reporter, base + "/direct/" + std::to_string(small));
        const double a1 = BestTime(reporter, base + "/tool/" + std::to_string(large));
        const double b1 = BestTime(reporter, base + "/direct/" + std::to_string(large));
        if (a0 > 0 && b0 > 0)
            std::printf("%-22s %12.1f %12.1f %8.3f\n", (std::string(what) + " small").c_str(), a0 * 1e-3, b0 * 1e-3,
                        a0 / b0);
        if (a1 > 0 && b1 > 0)
            std::printf("%-22s %12.1f %12.1f %8.3f\n", (std::string(what) + " large").c_str(), a1 * 1e-3, b1 * 1e-3,
                        a1 / b1);
        if (a0 > 0 && a1 > 0) std::printf("%s: the large one takes %.2f times the small one's time\n", what, a1 / a0);
    };
    row("cylinder 8/80 sides", "Cylinder", 8, 80);
    row("stair", "SpiralStair", 0, 1);
    // Both counts stay 0 if the stair benchmarks were not run.
    std::printf("stair steps: %d and %d\n", g_stairSteps[0], g_stairSteps[1]);
    // The flag is shared by all three tools, so a failed rectangle stair makes this summary return
    // false too.
    return !g_checkFailed;
}

bool PrintStairToolsSummary(const BestTimeReporter& reporter)
{
    std::printf(
        "\nRectangle Stair depth-handle drag's rebuild against the stair builder and the conversions (goal: at "
        "most 2; 10x the steps at most 11x)\n");
    std::printf("%-22s %12s %12s %8s %10s\n", "", "tool us", "direct us", "ratio", "volume");
    // k serves both as the benchmark argument in the name and as the index into the recorded steps
    // and volumes.
    for (int k : {0, 1}) {
        const double a = BestTime(reporter, "RectangleStair/tool/" + std::to_string(k));
        const double b = BestTime(reporter, "RectangleStair/direct/" + std::to_string(k));
        if (a > 0 && b > 0)
            std::printf("%-22s %12.1f %12.1f %8.3f %10.4f\n", (std::to_string(g_rectSteps[k]) + " steps").c_str(),
                        a * 1e-3, b * 1e-3, a / b, g_rectVolume[k]);
    }
    for (const char* kind : {"tool", "direct"}) {
        const double small = BestTime(reporter, std::string("RectangleStair/") + kind + "/0");
        const double large = BestTime(reporter, std::string("RectangleStair/") + kind + "/1");
        // The growth is shown for each way separately, so a slowdown in the tool can be told from
        // one in the builder.
        if (small > 0 && large > 0) std::printf("%s: 100 steps take %.2f times the time of 10\n", kind, large / small);
    }
    // A box stair's sides are split at every level below each step: its faces grow with the square.
    if (g_rectFaces[0] > 0)
        std::printf("faces built: %d and %d (%.2f times)\n", g_rectFaces[0], g_rectFaces[1],
                    double(g_rectFaces[1]) / g_rectFaces[0]);
    return !g_checkFailed;
}
