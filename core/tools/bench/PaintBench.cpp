// One painting move of the surface tool over 1,000 separate unit surfaces held by 10, 100 or 1,000
// zones, against the engine's PickGeom of the same event in the same run (the reference: the
// move itself starts with that pick). The move passes over the one free surface in add mode, so
// the tool tests it against every zone's every pick (no surface touches another: the worst case)
// and appends a zone; that zone is dropped again outside the timing. Every result is checked
// before timing: the reference picks exactly the free surface and the move adds exactly one zone.
// Counters: us_per_event (best run) and, for the move, vs_pick_geom (its best over the pick's).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <random>

#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/options/Options.h"
#include "core/scene/ValType.h"
#include "core/tools/SurfTool.h"
#include "testing/host/TestMain.h"
#include "testing/host/TestSysIO.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolScripts.h"

namespace {

using V3 = Vec3<double>;

constexpr int kSurfaces = 1001;  // 1,000 held by the zones and the free one
constexpr int kPerRow = 40;

// Surface i: the unit square at (2 (i mod 40), 2 (i div 40)) on z = 0, one unit from its neighbours.
V3 Corner(int i) { return V3(2.0 * (i % kPerRow), 2.0 * (i / kPerRow), 0.0); }

struct World {
    int zones;
    OPTIONS rec;
    std::unique_ptr<ToolTestScene> scene;
    std::unique_ptr<SurfTool> tool;
    bool ok = false;

    explicit World(int zoneCount) : zones(zoneCount)
    {
        scene = std::make_unique<ToolTestScene>(ToolBranch::LightWave, rec.snapOptions);
        CSnap& snap = *scene->Engine();
        Polys& m = snap.m_polys;
        for (int i = 0; i < kSurfaces; ++i) {
            const V3 c = Corner(i);
            DynamicArray<int> chain;
            for (const V3& d : {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)})
                chain.Add(m.pnts.AddPoint(c + d, 4 * kSurfaces), 4);
            FSurf* s = new FSurf(m.pnts);
            s->AllocPolygon(chain);
            m.surfs.Move(s, kSurfaces);
        }
        m.surfTopo.Reset();
        m.surfTopo.AllocPntSurfI();
        m.surfTopo.AllocEdges();
        tool = std::make_unique<SurfTool>(snap, ValType::kDistance);
        // The first surfaces make the zones, the rest but the last go round them.
        for (int i = 0; i < zones; ++i)
            if (tool->AddPick(SurfPick<double>(i), 1) != i) return;
        for (int i = zones; i < kSurfaces - 1; ++i) {
            SurfZone* z = static_cast<SurfZone*>(tool->m_zones[i % zones]);
            z->m_picks.Move(new SurfPick<double>(i), 16);
        }
        ok = tool->m_zones.Count() == zones;
    }

    // The event over the middle of the free surface, in perspective with the eye 10 above it (an
    // axis view offers surface edges only).
    void Cursor()
    {
        const V3 p = Corner(kSurfaces - 1) + V3(0.5, 0.5, 0);
        BBox2D<double, false> box;
        box.min = Vec2<double>(-1e7, -1e7);
        box.max = Vec2<double>(1e7, 1e7);
        scene->viewport.SetPersp(V3(p.x, p.y, 10), 0.01, box);
        BEvent& ev = scene->event;
        ev.type = MOUSE_DRAG;
        ev.keys = 0;
        ev.viewport = scene->viewport.m_self;
        ev.ray = BRay<double>(V3(p.x, p.y, 2), V3(0, 0, -1));
        ev.outPnt = ev.ray.origin;
    }
    bool PickOnce(int& count)
    {
        Cursor();
        Container<GeomPick<double>> picks;
        scene->Engine()->PickGeom(picks, SurfTool::kPickMask, scene->event);
        count = picks.Count();
        return count == 1 && picks[0]->IsSurfPick() && picks[0]->ItemI() == kSurfaces - 1;
    }
    void Move()
    {
        Cursor();
        tool->m_pickMode = EDIT_PICK_ADD;
        tool->MouseMove(scene->event, *scene);
    }
    // Drops the zone the move appended and the dead handle entry; false when the move did not add
    // exactly that zone.
    bool Undo()
    {
        const int n = tool->m_zones.Count();
        const bool added = n == zones + 1 &&
                           static_cast<SurfZone*>(tool->m_zones[n - 1])->PickedI(SurfPick<double>(kSurfaces - 1)) == 0;
        while (tool->m_zones.Count() > zones) tool->m_zones.Delete(tool->m_zones.Count() - 1);
        tool->BTool::Reset();
        return added;
    }
};

World& TheWorld(int zones)
{
    static std::unique_ptr<World> w;
    if (!w || w->zones != zones) {
        InstallTestHost();
        w.reset();
        w = std::make_unique<World>(zones);
    }
    return *w;
}

double Us(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double, std::micro>(b - a).count();
}

struct Row {
    double pick = 0, move = 0;
};
std::map<int, Row>& Rows()
{
    static std::map<int, Row> rows;
    return rows;
}

void BM_PickGeom(benchmark::State& st)
{
    World& w = TheWorld(int(st.range(0)));
    int count = 0;
    if (!w.ok || !w.PickOnce(count)) {
        st.SkipWithError("the world or the reference pick is wrong");
        return;
    }
    double best = 1e300;
    for (auto _ : st) {
        w.Cursor();
        Container<GeomPick<double>> picks;
        const auto t0 = std::chrono::steady_clock::now();
        w.scene->Engine()->PickGeom(picks, SurfTool::kPickMask, w.scene->event);
        best = std::min(best, Us(t0, std::chrono::steady_clock::now()));
        benchmark::DoNotOptimize(picks.Count());
    }
    Rows()[int(st.range(0))].pick = best;
    st.counters["us_per_event"] = best;
}

void BM_SurfToolPaintMove(benchmark::State& st)
{
    World& w = TheWorld(int(st.range(0)));
    w.Move();
    if (!w.ok || !w.Undo()) {
        st.SkipWithError("the painting move did not add the free surface");
        return;
    }
    double best = 1e300;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        w.Move();
        best = std::min(best, Us(t0, std::chrono::steady_clock::now()));
        st.PauseTiming();
        if (!w.Undo()) st.SkipWithError("a move did not add the free surface");
        st.ResumeTiming();
    }
    Row& r = Rows()[int(st.range(0))];
    r.move = best;
    st.counters["us_per_event"] = best;
    if (r.pick > 0) st.counters["vs_pick_geom"] = best / r.pick;
}

// FNV-1a over the answers and the zones (surfaces in zone and pick order) of seeded pick sequences
// on a 12 x 12 grid of unit squares that share their neighbours' points, with random holes, the
// grouping and the pick mode drawn per sequence: the outputs a speed-up of the zones must keep.
uint64_t OutputsHash(int sequences)
{
    std::mt19937 rng(20261228u);
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](int v) {
        for (int b = 0; b < 4; ++b) h = (h ^ ((unsigned(v) >> (8 * b)) & 0xffu)) * 1099511628211ull;
    };
    for (int q = 0; q < sequences; ++q) {
        OPTIONS rec;
        ToolTestScene scene(ToolBranch::LightWave, rec.snapOptions);
        Polys& m = scene.Engine()->m_polys;
        constexpr int n = 12;
        int grid[n + 1][n + 1];
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j) grid[i][j] = m.pnts.AddPoint(V3(i, j, 0), 256);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                if (rng() % 3 == 0) continue;
                DynamicArray<int> chain;
                for (int c : {grid[i][j], grid[i + 1][j], grid[i + 1][j + 1], grid[i][j + 1]}) chain.Add(c, 4);
                FSurf* s = new FSurf(m.pnts);
                s->AllocPolygon(chain);
                m.surfs.Move(s, 64);
            }
        m.surfTopo.Reset();
        m.surfTopo.AllocPntSurfI();
        m.surfTopo.AllocEdges();
        SurfTool tool(*scene.Engine(), ValType::kDistance);
        *tool.TagValueAt(SurfTool::kGroupping)->IntDirt() = rng() % 4 != 0;
        *tool.TagValueAt(SurfTool::kPickMode)->IntDirt() = rng() % 8 == 0;
        const int count = m.surfs.Count();
        for (int k = 0; k < 60 && count > 0; ++k) {
            const int s = int(rng() % unsigned(count));
            bool held = false;
            for (int z = 0; z < tool.m_zones.Count() && !held; ++z)
                held = tool.m_zones[z]->PickedI(SurfPick<double>(s)) >= 0;
            mix(held ? -2 : tool.AddPick(SurfPick<double>(s), 1));
        }
        for (int z = 0; z < tool.m_zones.Count(); ++z) {
            DynamicArray<int> surfs;
            static_cast<const SurfZone*>(tool.m_zones[z])->CalcTouchSurfI(surfs);
            mix(-1);
            for (int k = 0; k < surfs.m_count; ++k) mix(surfs.m_array[k]);
        }
    }
    return h;
}

// The reference first in each pair, so that the ratio is of the same run and the same world.
void Pairs()
{
    for (int zones : {10, 100, 1000}) {
        benchmark::RegisterBenchmark("BM_PickGeom", BM_PickGeom)->Arg(zones)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_SurfToolPaintMove", BM_SurfToolPaintMove)
            ->Arg(zones)
            ->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    Pairs();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nSurfTool zones over 200 seeded pick sequences: %016llx\n", (unsigned long long)OutputsHash(200));
    if (Rows().empty()) return 0;
    std::printf(
        "\nSurfTool painting move over %d surfaces against PickGeom of the same event (best times; "
        "ratio = move / pick)\n",
        kSurfaces);
    std::printf("%-8s %12s %12s %8s\n", "zones", "move us", "pick us", "ratio");
    for (const auto& [zones, r] : Rows())
        if (r.move > 0 && r.pick > 0) std::printf("%-8d %12.3f %12.3f %8.2f\n", zones, r.move, r.pick, r.move / r.pick);
    return 0;
}
