// The Engraver's build over 100 and 1,000 plates of 10 quads (every depth 0.5, the triangle profile,
// caps, the base turned over) in an lwhost tool run against the reference, extrudePat1DwithPLATE
// called directly for the same plates and profile; and the Furniture tool's build of a preset of
// 10^4 quads into a dragged box against Shape3D::_TransfShape alone with the same frame and size.
// The face counts of both sides are checked before the timing; each timed edit is rolled back
// outside it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "core/foundation/Language.h"
#include "core/library/Shape3D.h"
#include "core/mesh/Polys.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/FurnitureTool.h"
#include "hosts/lightwave/classic/LineTool.h"
#include "hosts/lightwave/classic/q_EngraverTool.h"
#include "hosts/lightwave/startup.h"
#include "hosts/lightwave/tests/EngraverLibrary.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

namespace {
using V3 = Vec3<double>;

// Counts only live polygons of the face type, so polygons of other types in the mesh do not
// disturb the comparison with the reference.
int Faces(LwHost& host)
{
    int n = 0;
    for (const LwCorePolygon* p : host.polygons.Live()) n += p->type == kLwTypeFACE ? 1 : 0;
    return n;
}

// The module in a temporary HOME with the test library, one tool run.
struct Module {
    // The global function is cleared before Startup, and the host is made current before the
    // library and the tool run are built, since the run works on that host.
    Module()
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
        lib = std::make_unique<EngraverLibrary>(home.Dir());
        run = std::make_unique<LwToolRun>(*host);
    }
    // Tears down in the reverse order of the constructor: the run is ended and released while its
    // host still exists, and the module is shut down last, with the value Startup returned.
    ~Module()
    {
        if (run) {
            run->End(false);
            run->Done();
        }
        run.reset();
        lib.reset();
        host.reset();
        Shutdown(value);
        SetGlobalFunc(nullptr);
    }
    // Declared first, so the temporary home exists before the constructor body calls Startup and
    // goes away only after the destructor body has called Shutdown.
    TempHome home;
    void* value = nullptr;
    std::unique_ptr<LwHost> host;
    std::unique_ptr<EngraverLibrary> lib;
    std::unique_ptr<LwToolRun> run;
};

// n selected strips of 10 by 1 quads, 3 apart, the Engraver active on the triangle with every
// depth 0.5 (a down and a drag with all plates).
struct EngraverSession : Module {
    explicit EngraverSession(int n)
    {
        LwMeshBuilder b(host->polygons);
        // Strip s lies at z from 3s to 3s + 1, so strip 2 covers 6 to 7. Each strip has its own 22
        // points and shares none with the next, which is what lets the constructor expect one
        // plate per strip at its end.
        for (int s = 0; s < n; ++s) {
            int p[2][11];
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i <= 10; ++i) p[j][i] = b.Point({double(i), 0, 3.0 * s + j});
            for (int i = 0; i < 10; ++i)
                b.SelectPolygon(b.Polygon(LwMeshBuilder::kFace, {p[0][i], p[1][i], p[1][i + 1], p[0][i + 1]}));
        }
        // The tool is activated only if the library came up. Everything below depends on both, and
        // d stays null when either fails.
        ok = lib->Ok() && run->Activate(&Activate_q_EngraverTool) == 0;
        if (!ok) return;
        OPTIONS& o = *options.Obj();
        o.engraverClosedEnds = 1;
        o.engraverBasePolygons = 0;
        o.engraverShowHelpers = 0;
        o.engraverMaxFreezeError = 0.001;
        d = static_cast<st_EngraverData*>(run->Tool().instance);
        // The profile is found by name, because its index depends on what else the library folder
        // lists; -1 means it is absent and ends the setup with ok false.
        int file = -1;
        for (int i = 0; i < d->library->m_files.Count(); ++i)
            if (std::string(d->library->m_files[i]->name) == "a-triangle.s1d") file = i;
        ok = file >= 0 && d->library->m_current;
        if (!ok) return;
        d->library->m_current->file = file;
        // The drag starts inside the first strip (x 0 to 10, z 0 to 1) and moves 0.5 along x, from
        // 1 to 1.5, which is the depth the next line expects.
        run->DragMove(kLwAxisTop, {1, 0, 0.5}, {{1.5, 0, 0.5}});
        // The count and the pointer are tested before element 0 is read. Only the first plate's
        // depth is looked at here; the face counts compared later cover the rest.
        ok = d->plateCount == n && d->plateOffset && d->plateOffset[0] == 0.5;
    }
    st_EngraverData* d = nullptr;
    bool ok = false;
};

// The reference over the session's own plates, mesh and profile (frozen as the tool freezes it,
// once): the sweeps alone.
struct SweepDirect {
    // Prepares the profile once, so that Once times the sweeps without the freezing. With no
    // current shape, or one without curves, the profile stays empty and Once answers -1.
    explicit SweepDirect(EngraverSession& s) : session(s), profile(&elements)
    {
        const Curs* shape = s.d->library->CurShapeCurs();
        if (!shape || shape->curs.Count() == 0) return;
        profile.AddCurs(*shape);
        for (int k = 0; k < profile.curs.Count(); ++k)
            for (int g = 0; g < profile.curs[k]->segs.Count(); ++g) profile.curs[k]->segs[g]->ClearPnt();
        profile.RefreshNewPnt(false);
        // The tolerance has to equal the engraverMaxFreezeError set by the session. A different
        // value could cut the curve into another number of segments, and the face counts would no
        // longer agree.
        profile.FreezeCurs(0.001);
    }
    // Sweeps the first curve of the profile along each plate and returns the total of faces. It
    // reads the plates, depths and mesh straight from the tool's record, so the session's drag
    // must have succeeded first.
    int Once()
    {
        if (profile.curs.Count() == 0) return -1;
        const st_EngraverData& d = *session.d;
        int faces = 0;
        for (int j = 0; j < d.plateCount; ++j) {
            // A fresh mesh per plate keeps the count per sweep; creating and freeing it is part of
            // the measured time.
            Polys out(elements);
            extrudePat1DwithPLATE(out, d.gobj->m_polys, d.plates[j], *profile.curs[0], d.plateOffset[j],
                                  d.plateAlongV[j], 1);
            faces += out.pols.Count();
        }
        return faces;
    }
    // Held by reference: the session must outlive this object.
    EngraverSession& session;
    LwElements elements;
    Curs profile;
};

// Set by either benchmark when its check fails and returned, negated, by the summary, so a skipped
// benchmark still makes the result a failure.
bool g_failed = false;

void Engraver(benchmark::State& state, bool direct)
{
    const int n = int(state.range(0));
    EngraverSession s(n);
    std::unique_ptr<SweepDirect> sweep;
    int tool = -1, ref = -1;
    if (s.ok) {
        // One untimed build gives the tool's count, and the rollback restores the mesh before the
        // reference is prepared. For 100 plates the tool must show 1,000 faces more than the
        // reference. A count left at -1 in the error text means that side never ran.
        s.run->Build();
        tool = Faces(*s.host);
        s.host->AbortEdit();
        sweep = std::make_unique<SweepDirect>(s);
        ref = sweep->Once();
    }
    // The tool writes the reference's sweeps and the n * 10 base quads turned over.
    if (!s.ok || ref <= 0 || tool != ref + 10 * n) {
        g_failed = true;
        const std::string why = "face counts: tool " + std::to_string(tool) + ", direct " + std::to_string(ref);
        state.SkipWithError(why.c_str());
        return;
    }
    s.host->MakeCurrent();
    if (direct) {
        // The returned face count is handed to DoNotOptimize so that the compiler cannot drop the
        // sweeps as unused work.
        for (auto _ : state) benchmark::DoNotOptimize(sweep->Once());
    } else {
        for (auto _ : state) {
            s.run->Build();
            // Without the rollback the next Build would not start from the same mesh; pausing the
            // clock keeps its cost out of the result.
            state.PauseTiming();
            s.host->AbortEdit();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// A furniture preset of 100 by 100 quads over the unit square, written once below the library.
bool AddGridPreset(const std::string& root)
{
    const std::string dir = root + "/ShapeLibFurniture/test";
    std::filesystem::create_directories(dir);
    LwElements elements;
    Shape3D shape(elements, LIB_FURNITURE);
    const int m = 100;
    // Appends 101 by 101 points row by row into the new mesh, so point (i, j) has index j * 101 +
    // i, which the loop below relies on.
    for (int j = 0; j <= m; ++j)
        for (int i = 0; i <= m; ++i) shape.m_mesh.pnts.AddPoint(V3(double(i) / m, double(j) / m, 0.5), 1 << 14);
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < m; ++i) {
            // For i = 2, j = 1 the first corner is 103 and the quad is 103, 204, 205, 104: up one
            // row, one to the right, and back down.
            const int a = j * (m + 1) + i;
            const int q[4] = {a, a + m + 1, a + m + 2, a + 1};
            if (!shape.m_mesh.AddPol(q, 4, 1 << 14)) return false;
        }
    // The mesh is flat at z = 0.5 and has no depth of its own, so the size is given as a full unit
    // cube.
    shape.m_size = V3(1, 1, 1);
    return shape.SaveFile((dir + "/d-grid.s3d").c_str());
}

struct FurnitureSession : Module {
    FurnitureSession()
    {
        // The preset is saved before the tool is activated and the library index chosen, so the
        // file is already there when the list is searched below.
        ok = lib->Ok() && AddGridPreset(lib->Root()) && run->Activate(&Activate_q_FurnitureTool) == 0;
        if (!ok) return;
        d = static_cast<st_FurnitureData*>(run->Tool().instance);
        d->library->ChangeLibIndex_LOCK(0, true);
        int file = -1;
        for (int i = 0; i < d->library->m_files.Count(); ++i)
            if (std::string(d->library->m_files[i]->name) == "d-grid.s3d") file = i;
        ok = file >= 0 && d->library->m_current;
        if (!ok) return;
        d->library->m_current->file = file;
        options->shapeInstances = 0;
        if (int* mode = OptItemTag(Opt::kFurnitureMode)->IntDirt()) *mode = 1;
        if (int* fix = OptItemTag(Opt::kFix)->IntDirt()) *fix = 0;
        if (int* type = d->tool->TagValueAt(CsTool::kDepthType)->IntDirt()) *type = 1;
        Tag* depth = d->tool->TagValueAt(RectTool::kSizeZ);
        if (DblCell* c = depth ? dynamic_cast<DblCell*>(depth->Value()) : nullptr) {
            // The tag is marked dirty before its cell is written directly, as ValueM bypasses the
            // IntDirt style of access used for the integers above.
            depth->Dirty();
            c->ValueM() = 4;
        }
        // Drags a footprint of 2 by 3 in the top view; together with the depth of 4 set above it
        // gives a box with three different, nonzero sides.
        run->Drag(kLwAxisTop, {0, 0, 0}, {{2, 0, 3}});
        ok = d->tool->IsPhased();
    }
    // The reference: the preset fitted with the tool's frame and size.
    int Direct(LwElements& elements)
    {
        CSys<double> frame;
        if (!d->tool->CalcTransfCS(frame, false)) return -1;
        // The frame's axes carry the box's lengths. They are moved into size and the axes scaled
        // to unit length, so an axis of length 4 becomes a unit axis with size 4 and the scale is
        // not applied twice. The axes must not be zero.
        V3 size(frame.I.Length(), frame.J.Length(), frame.K.Length());
        frame.I = frame.I * (1.0 / size.x);
        frame.J = frame.J * (1.0 / size.y);
        frame.K = frame.K * (1.0 / size.z);
        // A missing preset, or one that is not a Shape3D, gives -1, which the caller's check
        // against 10,000 turns into a failure.
        Shape3D* shape = dynamic_cast<Shape3D*>(d->library->GetPresetMP());
        if (!shape) return -1;
        Polys out(elements);
        shape->_TransfShape(out, frame, size, 0);
        return out.pols.Count();
    }
    st_FurnitureData* d = nullptr;
    bool ok = false;
};

void Furniture(benchmark::State& state, bool direct)
{
    FurnitureSession s;
    LwElements elements;
    int tool = -1, ref = -1;
    if (s.ok) {
        s.run->Build();
        tool = Faces(*s.host);
        s.host->AbortEdit();
        ref = s.Direct(elements);
    }
    // The reference is held to the preset's 100 * 100 quads as well, so two equal but wrong counts
    // do not pass.
    if (!s.ok || ref != 10000 || tool != ref) {
        g_failed = true;
        const std::string why = "face counts: tool " + std::to_string(tool) + ", direct " + std::to_string(ref);
        state.SkipWithError(why.c_str());
        return;
    }
    s.host->MakeCurrent();
    if (direct) {
        // Each pass computes the frame and looks up the preset again, so both are part of the
        // reference time.
        for (auto _ : state) benchmark::DoNotOptimize(s.Direct(elements));
    } else {
        for (auto _ : state) {
            s.run->Build();
            state.PauseTiming();
            s.host->AbortEdit();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}

// The function, capture name and argument form the name, such as Engraver/tool/100, by which the
// summary finds the time; renaming one means changing the other.
BENCHMARK_CAPTURE(Engraver, tool, false)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Engraver, direct, true)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Furniture, tool, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Furniture, direct, true)->Unit(benchmark::kMillisecond);
}  // namespace

// Prints a ratio only where both times are positive, so a benchmark that was filtered out or
// skipped leaves its line away. The result depends on the face checks alone, not on the ratios.
bool PrintEngraverFurnitureSummary(const BestTimeReporter& reporter)
{
    std::printf("\nEngraver build against extrudePat1DwithPLATE (reference), best times\n");
    std::printf("%-8s %14s %14s %10s\n", "plates", "tool", "direct", "ratio");
    double tool[2] = {-1, -1};
    for (int k = 0; k < 2; ++k) {
        const int n = k == 0 ? 100 : 1000;
        tool[k] = BestTime(reporter, "Engraver/tool/" + std::to_string(n));
        const double ref = BestTime(reporter, "Engraver/direct/" + std::to_string(n));
        // The factor 1e-6 turns nanoseconds into milliseconds: 2,500,000 prints as 2.500.
        if (tool[k] > 0 && ref > 0)
            std::printf("%-8d %13.3f %14.3f %10.3f\n", n, tool[k] * 1e-6, ref * 1e-6, tool[k] / ref);
    }
    if (tool[0] > 0 && tool[1] > 0)
        std::printf("tool: 100 -> 1000 plates takes %.2f times the time\n", tool[1] / tool[0]);
    const double f = BestTime(reporter, "Furniture/tool"), fr = BestTime(reporter, "Furniture/direct");
    if (f > 0 && fr > 0)
        std::printf("Furniture build of 10^4 quads against Shape3D::_TransfShape: %.3f ms, %.3f ms, ratio %.3f\n",
                    f * 1e-6, fr * 1e-6, f / fr);
    return !g_failed;
}
