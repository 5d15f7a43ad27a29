// The freeze instance command over 100 and 1,000 selected instances of one unit-cube shape in an
// lwhost command run against the reference: one Shape3D::LoadFile of that shape and a loop of
// _TransfShpInstPolysOut over the same instances. The face counts of both sides are checked
// before the timing; the instances are written again outside the timed command.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/Language.h"
#include "core/library/Shape3D.h"
#include "core/mesh/Polys.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/servmain.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

namespace {
using V3 = Vec3<double>;

// Counts only live polygons of the face type, so instance polygons that are still live add nothing
// to the sum.
int Faces(LwHost& host)
{
    int n = 0;
    for (const LwCorePolygon* p : host.polygons.Live()) n += p->type == kLwTypeFACE ? 1 : 0;
    return n;
}

// The unit cube of six quads as ShapeLib3D/test/cube.s3d below root.
bool AddCube(const std::string& root)
{
    const std::string dir = root + "/ShapeLib3D/test";
    std::filesystem::create_directories(dir);
    LwElements elements;
    Shape3D shape(elements, LIB_3D);
    int p[8];
    // The bits of k are the corner's coordinates, bit 0 for x, bit 1 for y and bit 2 for z: k = 5
    // gives (1, 0, 1).
    for (int k = 0; k < 8; ++k) p[k] = shape.m_mesh.pnts.AddPoint(V3(k & 1, (k >> 1) & 1, (k >> 2) & 1), 8);
    // Each row lists corners by those bit numbers, ordered so that the right-hand normal points
    // out of the cube. {0, 2, 3, 1} runs (0,0,0), (0,1,0), (1,1,0), (1,0,0), the side z = 0 with
    // its normal along -z.
    static const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        const int chain[4] = {p[f[0]], p[f[1]], p[f[2]], p[f[3]]};
        if (!shape.m_mesh.AddPol(chain, 4, 8)) return false;
    }
    shape.m_size = V3(1, 1, 1);
    return shape.SaveFile((dir + "/cube.s3d").c_str());
}

// The module in a temporary HOME whose library holds the cube; n instances of it along x.
struct FreezeSession {
    // The member home is built before this body runs, so the temporary directory exists by the
    // time Startup() is called.
    explicit FreezeSession(int count) : n(count)
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        root = home.Dir() + "/presets";
        // The chain stops at the first failure, and options.Obj() is tested before options is
        // dereferenced. A false ok turns both face counts in Freeze into -1.
        ok = AddCube(root) && options.Obj() && options->SetLibraryFolder(root.c_str());
        // The cubes are stretched to 2 x 3 x 1 and set 3 apart, so they never touch: instance 1
        // spans x = 3 to 5 and instance 2 starts at 6.
        for (int i = 0; i < n; ++i) {
            CSys<double> at = CSys<double>::World();
            at.origin = V3(3.0 * i, 0, 0);
            insts.emplace_back(at, V3(2, 3, 1), nullptr, nullptr, LIB_3D, "test", "cube.s3d");
        }
        Instances();
    }
    // The host goes before the module is shut down. The member home is destroyed after this body,
    // so its directory outlasts Shutdown().
    ~FreezeSession()
    {
        host.reset();
        Shutdown(value);
        SetGlobalFunc(nullptr);
    }
    // A fresh host (an emptied mesh keeps its removed points listed) with the instances, selected.
    void Instances()
    {
        // Without this reset the new host would be built while the old one still lived, since the
        // assignment below destroys the old one last.
        host.reset();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
        host->layerListScripted = true;
        host->layerListText = "1";
        LwMeshBuilder b(host->polygons);
        for (const ShpInst& inst : insts) {
            const V3 o = inst.cs.origin;
            // An instance is written as four points, its origin and the ends of its three sized
            // axes. Instance 1 gives (3,0,0), (5,0,0), (3,3,0) and (3,0,1).
            const V3 ends[4] = {o, o + V3(inst.size.x, 0, 0), o + V3(0, inst.size.y, 0), o + V3(0, 0, inst.size.z)};
            std::vector<int> ids;
            for (const V3& e : ends) ids.push_back(b.Point({e.x, e.y, e.z}));
            LwPolygonHandle pol = b.Polygon(kLwTypeSHP3, ids);
            // The folder and file tags must name the file AddCube saved, the same pair that insts
            // and Direct() use.
            host->polygons.SetTag(pol, kLwTagSDIR, "test");
            host->polygons.SetTag(pol, kLwTagPART, "cube.s3d");
            host->polygons.SetTag(pol, kLwTagSLIB, "2");
            b.SelectPolygon(pol);
        }
    }
    // Runs the command once on the current host and returns the faces it finds afterwards, or -1
    // when the command reports an error. The count is a walk over the live polygons and falls
    // inside the timed part.
    int Command()
    {
        LwToolRun run(*host);
        return run.Command(&Activate_FreezeInst) == 0 ? Faces(*host) : -1;
    }
    // The reference: one load, every instance fitted.
    int Direct()
    {
        // Declared first so that it is destroyed after shape and out, which are both built on it.
        LwElements elements;
        Shape3D shape(elements, LIB_3D);
        // The load is repeated on every call, so the reference time includes one file read,
        // whatever the number of instances.
        if (!shape.LoadFile(root.c_str(), "test", "cube.s3d")) return -1;
        Polys out(elements);
        for (const ShpInst& inst : insts) shape._TransfShpInstPolysOut(out, inst, 2);
        return out.pols.Count();
    }
    int n;
    TempHome home;
    void* value = nullptr;
    std::unique_ptr<LwHost> host;
    std::string root;
    std::vector<ShpInst> insts;
    bool ok = false;
};

// Set by Freeze and returned inverted by the summary, which is how a failed count reaches the
// caller after the benchmarks have run.
bool g_failed = false;

void Freeze(benchmark::State& state, bool direct)
{
    const int n = int(state.range(0));
    FreezeSession s(n);
    const int tool = s.ok ? s.Command() : -1, ref = s.ok ? s.Direct() : -1;
    // Each cube has six quads, so 100 instances must give 600 faces on both sides. A failed
    // session gives -1 and ends here too.
    if (tool != 6 * n || ref != 6 * n) {
        g_failed = true;
        const std::string why = "face counts: command " + std::to_string(tool) + ", direct " + std::to_string(ref);
        state.SkipWithError(why.c_str());
        return;
    }
    if (direct) {
        // Direct() only reads insts and the saved file, so nothing has to be restored between
        // iterations.
        for (auto _ : state) benchmark::DoNotOptimize(s.Direct());
    } else {
        // The check above has already run the command on the first set of instances, so each
        // iteration, the first included, starts from a new host.
        for (auto _ : state) {
            state.PauseTiming();
            s.Instances();
            state.ResumeTiming();
            benchmark::DoNotOptimize(s.Command());
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// The summary looks results up by name, such as "Freeze/command/100", so a changed capture name or
// argument must be changed there too.
BENCHMARK_CAPTURE(Freeze, command, false)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Freeze, direct, true)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
}  // namespace

bool PrintFreezeInstSummary(const BestTimeReporter& reporter)
{
    std::printf("\nFreeze instance command against one LoadFile and _TransfShpInstPolysOut (reference), best times\n");
    std::printf("%-10s %14s %14s %10s\n", "instances", "command", "direct", "ratio");
    double cmd[2] = {-1, -1};
    for (int k = 0; k < 2; ++k) {
        const int n = k == 0 ? 100 : 1000;
        cmd[k] = BestTime(reporter, "Freeze/command/" + std::to_string(n));
        const double ref = BestTime(reporter, "Freeze/direct/" + std::to_string(n));
        // A row needs both times, so a run limited to one of the two cases prints no ratio.
        if (cmd[k] > 0 && ref > 0)
            std::printf("%-10d %13.3f %14.3f %10.3f\n", n, cmd[k] * 1e-6, ref * 1e-6, cmd[k] / ref);
    }
    if (cmd[0] > 0 && cmd[1] > 0)
        std::printf("command: 100 -> 1000 instances takes %.2f times the time\n", cmd[1] / cmd[0]);
    return !g_failed;
}
