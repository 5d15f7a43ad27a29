// The Wall tool's rebuild, the one a drag asks for: BuildWall in an lwhost tool run over a chain
// of 10, 100 and 1000 points clicked in the Top view (a zigzag of unit steps, centred, width 0.2,
// height 2.5, side surfaces), against the plain form of the same work, Wall::AllocWallUV and
// _PrimObj::Draw into the test scene's elements on the same chain. Each result's volume is checked
// first (the band's length times width times height); a failed check makes the run fail. Goals:
// the tool at most 4 times the plain form, 10 times the points at most 11 times the time; the
// summary says whether each is met, with the plain form's own growth beside the tool's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/Language.h"
#include "core/objects/Wall.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/scene/Ucs.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/WallTool.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"
#include "testing/scene/MeshChecks.h"
#include "testing/scene/SceneFixtures.h"

namespace {
using V3 = Vec3<double>;
constexpr double kWidth = 0.2, kHeight = 2.5, kTol = 1e-4;
bool g_checkFailed = false;

// Point k of the zigzag: x = k, z alternating 0 and 1; every step is sqrt(2) long.
V3 ChainPoint(int k) { return V3(k, 0, k % 2); }
double Expected(int n) { return (n - 1) * std::sqrt(2.0) * kWidth * kHeight; }

// Whether the faces make one closed shell, and its volume (the test elements' triangles turn the
// other way round: their volume is taken as its size).
bool Solid(const std::vector<std::vector<V3>>& loops, double& volume)
{
    const MeshReport r = CheckMesh(FacesOf(loops));
    volume = std::fabs(r.volume);
    return r.Closed() && r.shells == 1;
}

// The module started in a temporary HOME, the tool active with the chain clicked.
struct Session {
    explicit Session(int n)
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
        run = std::make_unique<LwToolRun>(*host);
        ok = run->Activate(&Activate_q_WallTool) == 0 && run->Panel();
        if (!ok) return;
        int on = 1, centred = 2;
        double width = kWidth, height = kHeight;
        ok = run->Set(kWallSideSurfaces, &on) == 2 && run->Set(kWallSide, &centred) == 2 &&
             run->Set(kWallWidth, &width) == 2 && run->Set(kWallDepthType, &on) == 2 &&
             run->Set(kWallHeight, &height) == 2;
        for (int k = 0; ok && k < n; ++k) {
            const V3 p = ChainPoint(k);
            run->Down(LwEventBuilder::Top({p.x, p.y, p.z}, 0.01));
        }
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
    std::vector<std::vector<V3>> Loops() const
    {
        std::vector<std::vector<V3>> out;
        for (const LwCorePolygon* p : host->polygons.Live()) {
            std::vector<V3> loop;
            for (LwPntID id : p->ids) {
                const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
                loop.emplace_back(q->xyz[0], q->xyz[1], q->xyz[2]);
            }
            out.push_back(loop);
        }
        return out;
    }
    TempHome home;
    void* value = nullptr;
    std::unique_ptr<LwHost> host;
    std::unique_ptr<LwToolRun> run;
    bool ok = false;
};

// The plain form: the builder and its write into the test scene's elements; their output faces.
alignas(16) unsigned char g_wrapStorage[64];
Wrap& AnyWrap() { return *reinterpret_cast<Wrap*>(g_wrapStorage); }

int PlainOnce(TestQuadElements& elements, const VectorArray<V3, double>& path, st_UV_OPTIONS& uv)
{
    elements.BuildBegin(AnyWrap());
    Wall wall(elements);
    VectorArray<V3, double> ends;
    const CSys<double> plane = Ucs::GroundCSys();
    wall.AllocWallUV(path, ends, 2, kWidth, kHeight, 0, "Left Wall", "Right Wall", plane, kTol, "Texture", uv);
    wall.Draw(true, RTBOOL_OFF, 1.0, 1, nullptr, plane, false, kTol, nullptr);
    elements.BuildEnd();
    return elements.outQuads.m_count;
}

std::vector<std::vector<V3>> PlainLoops(const TestQuadElements& e)
{
    std::vector<std::vector<V3>> out;
    for (int f = 0; f < e.outQuads.m_count; ++f) {
        const Quad& q = e.outQuads[f];
        std::vector<V3> loop;
        for (int k = 0; k < q.Corners(); ++k) loop.push_back(e.outPnts[q.pnt[k]]);
        out.push_back(loop);
    }
    return out;
}

VectorArray<V3, double> Path(int n)
{
    VectorArray<V3, double> p;
    for (int k = 0; k < n; ++k) p.Add(ChainPoint(k), n);
    return p;
}

void Rebuild(benchmark::State& state, bool plain)
{
    const int n = int(state.range(0));
    Session s(n);
    if (!s.ok) {
        g_checkFailed = true;
        state.SkipWithError("the tool did not start");
        return;
    }
    const VectorArray<V3, double> path = Path(n);
    st_UV_OPTIONS uv = options.Obj()->wallUV;
    TestQuadElements elements;
    double volume = 0;
    // Both results first: closed, of the band's volume.
    s.run->Build();
    if (!Solid(s.Loops(), volume) || std::fabs(volume - Expected(n)) > 1e-9 * Expected(n)) {
        g_checkFailed = true;
        state.SkipWithError("the tool's wall is not the closed band of its volume");
        return;
    }
    PlainOnce(elements, path, uv);
    if (!Solid(PlainLoops(elements), volume) || std::fabs(volume - Expected(n)) > 1e-9 * Expected(n)) {
        g_checkFailed = true;
        state.SkipWithError("the plain form's wall is not the closed band of its volume");
        return;
    }
    for (auto _ : state) {
        if (plain) benchmark::DoNotOptimize(PlainOnce(elements, path, uv));
        else benchmark::DoNotOptimize(s.run->Build());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK_CAPTURE(Rebuild, wall_tool, false)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Rebuild, plain_wall, true)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
}  // namespace

bool PrintWallToolSummary(const BestTimeReporter& reporter)
{
    std::printf(
        "\nThe Wall tool's rebuild against AllocWallUV and Draw into the test elements (reference; goal: at "
        "most 4; 10x the points at most 11x)\n");
    std::printf("%-8s %14s %14s %10s\n", "points", "wall_tool", "plain_wall", "ratio");
    double previous[2] = {-1, -1};
    for (int n : {10, 100, 1000}) {
        const double a = BestTime(reporter, "Rebuild/wall_tool/" + std::to_string(n));
        const double b = BestTime(reporter, "Rebuild/plain_wall/" + std::to_string(n));
        if (a < 0 || b < 0) {
            previous[0] = previous[1] = -1;
            continue;
        }
        std::printf("%-8d %14.3f %14.3f %10.3f  %s\n", n, a * 1e-6, b * 1e-6, a / b,
                    a <= 4 * b ? "within" : "beyond the goal");
        if (previous[0] > 0)
            std::printf("%d -> %d points: wall_tool %.2f times the time (%s), plain_wall %.2f times\n", n / 10, n,
                        a / previous[0], a <= 11 * previous[0] ? "within" : "beyond the goal", b / previous[1]);
        previous[0] = a;
        previous[1] = b;
    }
    return !g_checkFailed;
}
