// The element tool's build of a two-point (kind 2) shape stretched between two downs, the one a
// drag of its end asks for: BuildElement in an lwhost tool run over a strip shape of 10^3 and 10^4
// quads, against Shape3D::_TransfElement2P alone into the test elements with the same points and
// work plane. Each side's polygon count is checked first; a failed check makes the run fail. Each
// timed edit is rolled back outside the timing. Goals: the tool at most 3 times the reference, 10
// times the polygons at most 11 times the time; the summary says whether each is met.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "core/curves/tests/FakeElements.h"
#include "core/library/Shape3D.h"
#include "core/mesh/Polys.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/PrimToolCallbacks.h"
#include "hosts/lightwave/classic/frame/ClassicLibraryRoot.h"
#include "hosts/lightwave/classic/q_ElementTool.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

namespace {
using V3 = Vec3<double>;
bool g_failed = false;

int Faces(LwHost& host)
{
    int n = 0;
    for (const LwCorePolygon* p : host.polygons.Live()) n += p->type == kLwTypeFACE ? 1 : 0;
    return n;
}

// A strip of nx by 10 quads over the unit square at z 0.5, a pivot at the middle of each end, kind
// 2, written as ShapeLibElement/f/strip.s3d below root.
bool AddStrip(const std::string& root, int nx)
{
    const std::string dir = root + "/ShapeLibElement/f";
    std::filesystem::create_directories(dir);
    LwElements elements;
    Shape3D shape(elements, LIB_ELEMENT);
    const int ny = 10;
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) shape.m_mesh.pnts.AddPoint(V3(double(i) / nx, double(j) / ny, 0.5), 1 << 14);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const int a = j * (nx + 1) + i;
            const int q[4] = {a, a + nx + 1, a + nx + 2, a + 1};
            if (!shape.m_mesh.AddPol(q, 4, 1 << 14)) return false;
        }
    shape.m_pivots.Add(V3(0, 0.5, 0), 2);
    shape.m_pivots.Add(V3(1, 0.5, 0), 2);
    shape.m_size = V3(1, 0.2, 0.2);
    shape.m_kind = 2;
    return shape.SaveFile((dir + "/strip.s3d").c_str());
}

// The module in a temporary HOME over the strip, the tool active with the strip stretched from
// (0, 0, 0) to (3, 0, 1) in the Top view.
struct Session {
    explicit Session(int nx)
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
        const std::string root = home.Dir() + "/presets";
        run = std::make_unique<LwToolRun>(*host);
        if (!AddStrip(root, nx) || !options->SetLibraryFolder(root.c_str())) return;
        if (run->Activate(&Activate_q_ElementTool) != 0) return;
        d = static_cast<st_ElementData*>(run->Tool().instance);
        // The bench's HOME keeps no options files: the folder is set in the running tool.
        RefreshClassicLibraryRoot();
        d->library->ChangeLibIndex_LOCK(0, true);
        if (d->library->PresetCount() != 1 || !d->library->m_current) return;
        d->library->m_current->file = 0;
        options->shapeInstances = 0;
        run->Down(LwEventBuilder::Top({0, 0, 0}, 0.01));
        run->Step();
        run->Down(LwEventBuilder::Top({3, 0, 1}, 0.01));
        run->Step();
        ok = d->tool->IsPhased() && d->tool->m_dirHnd.Obj() != nullptr;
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
    // The reference: the shape stretched between the tool's handles in its work plane.
    int Direct(FakeElements& elements)
    {
        Shape3D* shape = d->library->ShapeM();
        if (!shape) return -1;
        Polys out(elements);
        shape->_TransfElement2P(out, d->tool->m_pivotHnd->m_pos, d->tool->m_dirHnd->m_pos,
                                PrimTool::WorkPlane(*d->tool), 0);
        return out.pols.Count();
    }
    TempHome home;
    void* value = nullptr;
    std::unique_ptr<LwHost> host;
    std::unique_ptr<LwToolRun> run;
    st_ElementData* d = nullptr;
    bool ok = false;
};

void Element(benchmark::State& state, bool direct)
{
    const int nx = int(state.range(0)), quads = nx * 10;
    Session s(nx);
    FakeElements elements;
    int tool = -1, ref = -1;
    if (s.ok) {
        s.run->Build();
        tool = Faces(*s.host);
        s.host->AbortEdit();
        ref = s.Direct(elements);
    }
    if (!s.ok || ref != quads || tool != ref) {
        g_failed = true;
        const std::string why = "polygon counts: tool " + std::to_string(tool) + ", direct " + std::to_string(ref);
        state.SkipWithError(why.c_str());
        return;
    }
    s.host->MakeCurrent();
    if (direct) {
        for (auto _ : state) benchmark::DoNotOptimize(s.Direct(elements));
    } else {
        for (auto _ : state) {
            s.run->Build();
            state.PauseTiming();
            s.host->AbortEdit();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * quads);
}

BENCHMARK_CAPTURE(Element, tool, false)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Element, direct, true)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
}  // namespace

bool PrintElementToolSummary(const BestTimeReporter& reporter)
{
    std::printf(
        "\nThe element tool's two-point build against Shape3D::_TransfElement2P (reference; goal: at most 3; "
        "10x the polygons at most 11x)\n");
    std::printf("%-8s %14s %14s %10s\n", "quads", "element_tool", "reference", "ratio");
    double previous[2] = {-1, -1};
    for (int nx : {100, 1000}) {
        const double a = BestTime(reporter, "Element/tool/" + std::to_string(nx));
        const double b = BestTime(reporter, "Element/direct/" + std::to_string(nx));
        if (a < 0 || b < 0) {
            previous[0] = previous[1] = -1;
            continue;
        }
        std::printf("%-8d %14.3f %14.3f %10.3f  %s\n", nx * 10, a * 1e-6, b * 1e-6, a / b,
                    a <= 3 * b ? "within" : "beyond the goal");
        if (previous[0] > 0)
            std::printf("1000 -> 10000 quads: element_tool %.2f times the time (%s), reference %.2f times\n",
                        a / previous[0], a <= 11 * previous[0] ? "within" : "beyond the goal", b / previous[1]);
        previous[0] = a;
        previous[1] = b;
    }
    return !g_failed;
}
