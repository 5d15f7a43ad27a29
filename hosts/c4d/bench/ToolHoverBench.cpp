// The main tool's hover in the stand-in host: one MouseHover at a new pixel over a document of 100
// walls (a fresh wall focus, as the wall command leaves it) against the scene's Mouse alone for the
// same event, and the hover over 1,000 walls against 100. Each answer's redraw count is checked
// first (one hover redraw, none for Mouse alone). ToolHoverBudgets prints the ratios (budgets:
// the hover at most 3x Mouse alone, 1,000 walls at most 11x the time of 100).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/objects/host/WallObj.h"
#include "hosts/c4d/C4dChoiceTool.h"
#include "hosts/c4d/C4dPluginMain.h"
#include "hosts/c4d/C4dScene.h"
#include "hosts/c4d/bench/BenchBest.h"
#include "hosts/c4d/tests/ObjectBridgeTest.h"
#include "standins/c4d/C4dHost.h"
#include "testing/host/TestSysIO.h"

namespace {

// The plug-in started in a temporary home with a document of n walls in a row, their caches
// built, and a fresh wall focus; a top view over them.
struct HoverScene {
    TempHome home;
    C4dHost host;
    BaseDocument* doc = nullptr;
    C4dScene* scene = nullptr;
    BaseDraw bd;
    double x = 100;

    explicit HoverScene(int n)
    {
        if (!PluginStart()) std::abort();
        doc = GetActiveDocument();
        for (int i = 0; i < n; ++i) {
            BaseObject* op = BaseObject::Alloc(kWallObjId);
            doc->InsertObject(op, nullptr, nullptr);
            const double y = 0.5 * i;
            if (!SetWall(op, {Vec3<double>(0, y, 0), Vec3<double>(4, y, 0)}) || !host.BuildCache(op)) std::abort();
        }
        scene = C4dScene::FindSceneDefer(doc);
        doc->SetAction(C4dChoiceTool::kId);
        scene->ReAllocFocus(WallObj::kShortKey);
        bd.camera = Matrix{{0, 10, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
        bd.projection = CAMERA_TOP;
        bd.scale = 0.05;
    }
    ~HoverScene()
    {
        PluginEnd();
        host.End();
    }
    // The next pixel along a row: every hover is at a new one.
    double Next()
    {
        x = x >= 600 ? 100 : x + 1;
        return x;
    }
    // One hover through the tool: one redraw.
    void Hover()
    {
        const std::size_t before = host.drawViews.size();
        if (!C4dChoiceTool::MouseHover(doc, &bd, Next(), 240)) std::abort();
        if (host.drawViews.size() != before + 1) std::abort();
    }
    // The same event prepared untimed, then the scene's Mouse alone: no redraw.
    void PrepareMouse()
    {
        const double px = Next();
        scene->C4dViewportM().Refresh(&bd, Vec3<double>(0, 0, 0));
        scene->C4dEventM().RefreshC4dSystem(Vector{px, 240, 0}, 0, MOUSE_HOVER, nullptr, doc, &bd,
                                            scene->C4dViewportM());
    }
    void MouseAlone()
    {
        const std::size_t before = host.drawViews.size();
        scene->Mouse();
        if (host.drawViews.size() != before) std::abort();
    }
};

void BM_ToolHover(benchmark::State& state)
{
    HoverScene s(int(state.range(0)));
    s.Hover();
    for (auto _ : state) s.Hover();
}

void BM_SceneMouseAlone(benchmark::State& state)
{
    HoverScene s(int(state.range(0)));
    s.PrepareMouse();
    s.MouseAlone();
    for (auto _ : state) {
        state.PauseTiming();
        s.PrepareMouse();
        state.ResumeTiming();
        s.MouseAlone();
    }
    s.scene->C4dViewportM().Unbind();
}

BENCHMARK(BM_ToolHover)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneMouseAlone)->Arg(100)->Unit(benchmark::kMicrosecond);

// The mean time of one hover (or one Mouse alone) over reps events, the fastest of runs.
double HoverTime(HoverScene& s, bool alone, int reps, int runs)
{
    if (alone) {
        double best = 1e300;
        for (int r = 0; r < runs; ++r) {
            double sum = 0;
            for (int i = 0; i < reps; ++i) {
                s.PrepareMouse();
                sum += Best([&] { s.MouseAlone(); }, 1);
            }
            best = std::min(best, sum / reps);
        }
        s.scene->C4dViewportM().Unbind();
        return best;
    }
    return Best(
               [&] {
                   for (int i = 0; i < reps; ++i) s.Hover();
               },
               runs) /
           reps;
}

}  // namespace

bool ToolHoverBudgets()
{
    double hover100 = 0, alone100 = 0, hover1000 = 0;
    {
        HoverScene s(100);
        s.Hover();
        s.PrepareMouse();
        s.MouseAlone();
        hover100 = HoverTime(s, false, 200, 5);
        alone100 = HoverTime(s, true, 200, 5);
    }
    {
        HoverScene s(1000);
        s.Hover();
        hover1000 = HoverTime(s, false, 50, 5);
    }
    const double ratio = hover100 / alone100, grow = hover1000 / hover100;
    std::printf(
        "hover over 100 walls / Scene::Mouse alone: %.2fx (%.1f / %.1f us, budget 3x); 1,000 / 100 walls: %.2fx "
        "(budget 11x)\n",
        ratio, 1e6 * hover100, 1e6 * alone100, grow);
    return ratio <= 3 && grow <= 11;
}
