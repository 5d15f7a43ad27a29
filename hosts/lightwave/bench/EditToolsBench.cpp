// The Extrude (surfaces) and Knife tools' rebuild of one drag in an lwhost run against the core
// calls they are made of, on the same read, in the same run: extrude 10 and 100 selected separate
// quads by 0.5 against Polys::ExtrudeNurbs over the read surfaces; cut 10 and 100 selected cubes
// along z = 0.5 against GObj::Knife over the read volumes. Each result's volume is checked first;
// a failed check fails the run. Goals: at most 3 times the plain form, 10x the input at most 11x
// the time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/Language.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "core/scene/CSnap.h"
#include "core/scene/Ucs.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/Extrude.h"
#include "hosts/lightwave/classic/q_KnifeTool.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

namespace {
using V3 = Vec3<double>;
// Shared by the Extrude and Knife cases and never cleared; PrintEditToolsSummary returns its
// inverse.
bool g_checkFailed = false;

// Holds the started module, the host and the tool run for one benchmark case. The constructor body
// runs after home exists, so Startup and the options already work in the temporary HOME.
struct Session {
    Session()
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
        LoadOptions(options, g_opt);
        // Defaults are loaded and saved back so that each case starts from the same options,
        // whatever an earlier case left.
        options.Obj()->DefaultOptions();
        SaveOptions(options, g_opt);
    }
    // Takes down in reverse: the run is ended while its host still exists, the host goes before
    // Shutdown, and home, declared first, is destroyed last.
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
};

// The signed volume of faces seen from a point of the plane z = cut.
double VolumeOf(const std::vector<std::vector<V3>>& faces, double cut)
{
    // Fans each face into triangles from its first corner and sums the tetrahedra they form with
    // the point (0, 0, cut). A face in the plane z = cut adds zero, so a part cut there has the
    // same volume with or without its cap. Faces turned inward count negative, so the check covers
    // orientation too.
    double v = 0.0;
    for (const auto& f : faces)
        for (std::size_t k = 1; k + 1 < f.size(); ++k) {
            const V3 a = f[0] - V3(0, 0, cut), b = f[k] - V3(0, 0, cut), c = f[k + 1] - V3(0, 0, cut);
            v += a.Dot(b.Cross(c));
        }
    return v / 6.0;
}
// Collects the faces whose mean corner height is below cut, or the others if below is false.
// Sorting by the mean is right only for faces that do not cross the plane, so the cut must have
// been made before.
std::vector<std::vector<V3>> HostFaces(const LwHost& host, bool below, double cut)
{
    std::vector<std::vector<V3>> out;
    for (const LwCorePolygon* p : host.polygons.Live()) {
        if (p->type != kLwTypeFACE) continue;
        std::vector<V3> f;
        double z = 0.0;
        for (LwPntID id : p->ids) {
            const double* xyz = static_cast<const LwCorePoint*>(id)->xyz;
            f.emplace_back(xyz[0], xyz[1], xyz[2]);
            z += xyz[2];
        }
        if ((z / double(f.size()) < cut) == below) out.push_back(f);
    }
    return out;
}
// Gives a mesh the same form as HostFaces, so VolumeOf can measure both sides. Empty slots in the
// polygon list are skipped.
std::vector<std::vector<V3>> MeshFaces(const Polys& mesh)
{
    std::vector<std::vector<V3>> out;
    for (int i = 0; i < mesh.pols.Count(); ++i) {
        const Pol* p = mesh.pols[i];
        if (!p) continue;
        std::vector<V3> f;
        for (int k = 0; k < p->chain.m_count; ++k) f.push_back(mesh.pnts.pos[p->chain[k]]);
        out.push_back(f);
    }
    return out;
}

// n selected unit quads two apart in y = 0 facing +y, and one unselected beyond them.
void Quads(LwHost& host, int n)
{
    LwMeshBuilder m(host.polygons);
    // The loop runs to n inclusive and the last quad stays unselected: for n = 10 the quads start
    // at x = 0 to 20 and the one at 20 is not extruded. It lies in y = 0 together with the
    // reference point, so it adds nothing to the volume.
    for (int k = 0; k <= n; ++k) {
        const double x = 2.0 * k;
        const LwPolygonHandle q = m.PolygonAt(kLwTypeFACE, {{x, 0, 0}, {x, 0, 1}, {x + 1, 0, 1}, {x + 1, 0, 0}});
        if (k < n) m.SelectPolygon(q);
    }
}

// Checks the tool and the direct call on the same quads first, then times the one that direct
// selects.
void Extrude(benchmark::State& state, bool direct)
{
    const int n = int(state.range(0));
    Session s;
    Quads(*s.host, n);
    s.run = std::make_unique<LwToolRun>(*s.host);
    double offset = 0.5;
    // The calls run from left to right and stop at the first unexpected result: Activate must give
    // 0, Build 0, and Set of the offset 2.
    if (s.run->Activate(&Activate_q_Extrude) != 0 || s.run->Build() || s.run->Set(kExtrudeOffset, &offset) != 2) {
        g_checkFailed = true;
        state.SkipWithError("the extrude tool did not run");
        return;
    }
    // A cut of 1e9 lies above everything, so all the host's faces are measured.
    const double tool = VolumeOf(HostFaces(*s.host, true, 1e9), 0.0) - 0.0;
    // The plain form on the same read: every selected quad a free-form surface, thickened.
    s.run->End(false);
    LwElements read;
    // This edit stays open while the plain form is used; each way out below has to abort it.
    read.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, s.host->BeginEdit());
    CSnap snap(read, options.Obj()->snapOptions);
    snap.Alloc(true, false, true, false, false, false);
    Polys& mesh = snap.m_polys;
    // The surfaces are made from the polygons before the polygon list is reset, and edges and
    // topology are then set up again for the surfaces. All this happens once, outside the timing.
    mesh.PolysToFSurf(nullptr);
    mesh.NSurfToFSurf(1e-10);
    mesh.pols.Reset();
    mesh.uvMaps.Reset();
    mesh.ReAllocEdgSeg();
    mesh.surfTopo.Reset();
    mesh.surfTopo.AllocPntSurfI();
    mesh.surfTopo.AllocEdges();
    DynamicArray<int> selected;
    // Quads builds the selected quads first, so they are 0 to n - 1, and the unselected one at
    // index n is left out.
    for (int k = 0; k < n; ++k) selected.Add(k, n);
    // Each call writes to a new mesh and copies the selection, so repeated calls start alike. The
    // volume serves as the check value and as the result the timed loop keeps.
    const auto plain = [&]() {
        Polys out(read);
        DynamicArray<int> pntMap, list;
        for (int k = 0; k < selected.m_count; ++k) list.Add(selected[k], n);
        mesh.ExtrudeNurbs(out, pntMap, list, Polys::THICKNESS_CAPS_ALWAYS, 0.5);
        out.FSurfToPolys();
        return VolumeOf(MeshFaces(out), 0.0);
    };
    // Unit quads moved by 0.5 give 0.5 each: 100 quads give 50.
    const double expected = 0.5 * n;
    if (std::fabs(plain() - expected) > 1e-9 || std::fabs(tool - expected - 0.0) > 1e-9) {
        g_checkFailed = true;
        state.SkipWithError("an extruded volume is not 0.5 per quad");
        s.host->AbortEdit();
        return;
    }
    // The first run was ended for the direct check, so the tool is activated again with the same
    // offset once the read's edit is closed. The timed loop then contains Build alone.
    if (!direct) {
        s.host->AbortEdit();
        s.run = std::make_unique<LwToolRun>(*s.host);
        s.run->Activate(&Activate_q_Extrude);
        s.run->Build();
        s.run->Set(kExtrudeOffset, &offset);
    }
    for (auto _ : state) {
        if (direct) benchmark::DoNotOptimize(plain());
        else benchmark::DoNotOptimize(s.run->Build());
    }
    if (direct) s.host->AbortEdit();
    state.SetItemsProcessed(state.iterations() * n);
}

// n selected cubes [3k - 1, 3k + 1] x [-1, 1] x [-1, 1].
void Cubes(LwHost& host, int n)
{
    // A step of 3 with cubes 2 wide leaves a gap of 1, so the cubes stay separate volumes.
    LwMeshBuilder m(host.polygons);
    for (int k = 0; k < n; ++k)
        for (LwPolygonHandle f : m.Box({3.0 * k - 1, -1, -1}, {3.0 * k + 1, 1, 1})) m.SelectPolygon(f);
}

void Knife(benchmark::State& state, bool direct)
{
    const int n = int(state.range(0));
    Session s;
    Cubes(*s.host, n);
    // The line passes both ends of the row: for n = 10 it runs from x = -2 to 30, while the cubes
    // reach from -1 to 28.
    const V3 from(-2, 0, 0.5), to(3.0 * n, 0, 0.5);
    s.run = std::make_unique<LwToolRun>(*s.host);
    if (s.run->Activate(&Activate_q_KnifeTool) != 0) {
        g_checkFailed = true;
        state.SkipWithError("the knife tool did not run");
        return;
    }
    // Two clicks in the Top view, each a Down and an Up at the same place, give the knife its two
    // points.
    s.run->Down("Top", {from.x, from.y, from.z});
    s.run->Up(LwToolRun::At("Top", {from.x, from.y, from.z}));
    s.run->Down("Top", {to.x, to.y, to.z});
    s.run->Up(LwToolRun::At("Top", {to.x, to.y, to.z}));
    // Below the cut a cube keeps 2 * 2 * 1.5 = 6. Measuring from z = 0.5 makes any cap there count
    // as zero.
    const double tool = VolumeOf(HostFaces(*s.host, true, 0.5), 0.5);
    Wrap* wrap = lw_wrap.Obj();
    LwElements read;
    LwMeshEditOp* op = nullptr;
    GObj gobj(read);
    const CSys<double> plane = Ucs::GroundCSys();
    // Rolls back the previous cut before it begins a new edit, so each call cuts whole cubes
    // again. The last edit stays open for the caller to measure and abort. Volumes are allocated
    // on each call and so belong to the measured time.
    const auto plain = [&]() {
        if (op) s.host->AbortEdit();
        op = s.host->BeginEdit();
        // The elements were read in an earlier edit; binding them to the new one directs the cut's
        // output there.
        read.Bind(op);
        gobj.AllocVolumesUV(true, true);
        Curs loops(&read);
        if (wrap) read.BuildBegin(*wrap);
        gobj.Knife(from, to, loops, 1e-4, plane);
    };
    if (direct) {
        // The tool's run is closed before the cubes are read. The read is made once, and the first
        // plain call leaves a cut in the host for the volume check.
        s.run->End(false);
        s.run->Done();
        s.run.reset();
        read.AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, s.host->BeginEdit());
        s.host->AbortEdit();
        plain();
    }
    // The tool case makes no plain cut, so it uses the expected value here and only the tool's
    // volume is tested.
    const double plainVolume = direct ? VolumeOf(HostFaces(*s.host, true, 0.5), 0.5) : 6.0 * n;
    // The tolerance grows with the sum: 100 cubes must give 600 within 1e-7.
    if (std::fabs(tool - 6.0 * n) > 1e-9 * n || std::fabs(plainVolume - 6.0 * n) > 1e-9 * n) {
        g_checkFailed = true;
        state.SkipWithError("a cut part is not 6.0 per cube");
        if (op) s.host->AbortEdit();
        return;
    }
    for (auto _ : state) {
        if (direct) plain();
        else benchmark::DoNotOptimize(s.run->Build());
    }
    if (direct && op) s.host->AbortEdit();
    state.SetItemsProcessed(state.iterations() * n);
}

// Google Benchmark names these cases function/case/argument, such as Extrude/extrude_tool/10, and
// Summary builds the same text.
BENCHMARK_CAPTURE(Extrude, extrude_tool, false)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Extrude, extrude_nurbs_direct, true)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Knife, knife_tool, false)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Knife, knife_direct, true)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// Compares the two cases of one group at each size and prints whether the goals are met. Missing a
// goal is only printed and does not fail the run.
void Summary(const BestTimeReporter& r, const char* what, const char* group, const char* ours, const char* ref)
{
    std::printf("\n%s (goal: at most 3.0; 10x the input at most 11x)\n", what);
    std::printf("%-8s %14s %14s %10s\n", "items", ours, ref, "ratio");
    // Negative means no smaller size has been measured, so the growth line appears only once both
    // sizes have times.
    double previous = -1;
    for (int n : {10, 100}) {
        const double a = BestTime(r, std::string(group) + "/" + ours + "/" + std::to_string(n));
        const double b = BestTime(r, std::string(group) + "/" + ref + "/" + std::to_string(n));
        if (a < 0 || b < 0) continue;
        std::printf("%-8d %14.3f %14.3f %10.3f  %s\n", n, a * 1e-6, b * 1e-6, a / b,
                    a <= 3.0 * b ? "within" : "beyond the goal");
        // If 10 items take 2 ms, 100 items may take up to 22 ms; 20 ms prints as 10.00 times and
        // within.
        if (previous > 0)
            std::printf("10 -> 100: %s %.2f times the time (%s)\n", ours, a / previous,
                        a <= 11 * previous ? "within" : "beyond the goal");
        previous = a;
    }
}
}  // namespace

// Prints both groups before it returns, so a failed check in one does not hide the other's times.
bool PrintEditToolsSummary(const BestTimeReporter& reporter)
{
    Summary(reporter, "One Extrude rebuild against Polys::ExtrudeNurbs", "Extrude", "extrude_tool",
            "extrude_nurbs_direct");
    Summary(reporter, "One Knife rebuild against GObj::Knife", "Knife", "knife_tool", "knife_direct");
    return !g_checkFailed;
}
