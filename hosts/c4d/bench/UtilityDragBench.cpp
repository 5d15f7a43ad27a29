// One drag event of the move utility in the stand-in host: over 100 selected cubes, the event as
// the utility tool runs it (the scene's event refreshed, Scene::Mouse, then Scene::Modify, which
// reverts the press's earlier changes and applies the utility again) against the utility's
// Modify alone on the same state (the revert untimed); and the event over 1,000 cubes against 100.
// Every result's offsets are checked first. UtilityDragBudgets prints the ratios (budgets: the
// event at most 3x Modify alone, 1,000 cubes at most 11x the time of 100).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/tools/Util.h"
#include "hosts/c4d/C4dPluginMain.h"
#include "hosts/c4d/C4dScene.h"
#include "hosts/c4d/C4dUtilObj.h"
#include "standins/c4d/C4dHost.h"
#include "standins/c4d/C4dToolScript.h"
#include "testing/host/TestSysIO.h"

namespace {

constexpr Int32 kMoveId = 1038825;

// The plug-in started with n selected cubes in a row, the move utility the document's tool, its
// vector's pivot clicked at the origin and a press begun there (the direction handle made).
struct DragScene {
    TempHome home;
    C4dHost host;
    BaseDocument* doc = nullptr;
    C4dScene* scene = nullptr;
    C4dUtilObj* tool = nullptr;
    BaseDraw bd;
    std::vector<BaseObject*> cubes;
    double x0 = 0, y0 = 0;
    int flip = 0;

    explicit DragScene(int n)
    {
        if (!PluginStart()) std::abort();
        doc = GetActiveDocument();
        BaseObject* last = nullptr;
        for (int i = 0; i < n; ++i) {
            BaseObject* op = BaseObject::Alloc(Ocube);
            op->SetMg(Matrix{{1.5 * i, 0, 2}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
            doc->InsertObject(op, nullptr, last);
            doc->SetActiveObject(op, SELECTION_ADD);
            cubes.push_back(last = op);
        }
        scene = C4dScene::FindSceneDefer(doc);
        tool = dynamic_cast<C4dUtilObj*>(host.ToolOf(kMoveId));
        if (!tool) std::abort();
        doc->SetAction(kMoveId);
        SetScriptTopView(bd);
        const Vector p = bd.WS(Vector{0, 0, 0});
        x0 = p.x, y0 = p.y;
        ToolInputScript click(bd);
        click.Click({0, 0, 0});
        if (PlayToolInput(*tool, doc, &bd, click.steps) != std::vector<bool>{true}) std::abort();
        scene->C4dViewportM().Refresh(&bd, Vec3<double>(0, 0, 0));
        Event(x0, MOUSE_DOWN);
        scene->Modify();
    }
    ~DragScene()
    {
        scene->C4dViewportM().Unbind();
        doc->SetAction(0);
        PluginEnd();
        host.End();
    }
    void Event(double x, e_MouseEventType type)
    {
        scene->C4dEventM().RefreshC4dSystem(Vector{x, y0, 0}, 0, type, nullptr, doc, &bd, scene->C4dViewportM());
        scene->Mouse();
    }
    // The next drag position: 100 and 50 pixels to the right in turn (1 m and 0.5 m).
    double Next(double& dist)
    {
        flip ^= 1;
        dist = flip ? 1.0 : 0.5;
        return x0 + 100 * dist;
    }
    // Every cube moved by dist along x from its place at the press.
    void CheckMoved(double dist) const
    {
        for (std::size_t i = 0; i < cubes.size(); ++i) {
            const Vector off = cubes[i]->GetMg().off;
            if (std::fabs(off.x - (1.5 * double(i) + dist)) > 1e-9 || off.y != 0 || off.z != 2) std::abort();
        }
    }
    // One drag event as the tool runs it.
    double DragEvent()
    {
        double dist = 0;
        Event(Next(dist), MOUSE_DRAG);
        scene->Modify();
        return dist;
    }
    // The same event's mouse and revert untimed; then the utility's Modify alone.
    double PrepareModify()
    {
        double dist = 0;
        Event(Next(dist), MOUSE_DRAG);
        scene->UndoM()->Revert();
        return dist;
    }
    void ModifyAlone() { tool->UtilM()->Modify(); }
};

template <class F>
double Fastest(F&& f, int runs)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

void BM_MoveDragEvent(benchmark::State& state)
{
    DragScene s(int(state.range(0)));
    s.CheckMoved(s.DragEvent());
    for (auto _ : state) s.DragEvent();
}

void BM_MoveModifyAlone(benchmark::State& state)
{
    DragScene s(int(state.range(0)));
    const double dist = s.PrepareModify();
    s.ModifyAlone();
    s.CheckMoved(dist);
    for (auto _ : state) {
        state.PauseTiming();
        s.PrepareModify();
        state.ResumeTiming();
        s.ModifyAlone();
    }
}

BENCHMARK(BM_MoveDragEvent)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveModifyAlone)->Arg(100)->Unit(benchmark::kMicrosecond);

// The mean time of one drag event (or one Modify alone) over reps events, the fastest of runs.
double DragTime(DragScene& s, bool alone, int reps, int runs)
{
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        double sum = 0;
        for (int i = 0; i < reps; ++i) {
            if (alone) {
                s.PrepareModify();
                sum += Fastest([&] { s.ModifyAlone(); }, 1);
            } else {
                sum += Fastest([&] { s.DragEvent(); }, 1);
            }
        }
        best = std::min(best, sum / reps);
    }
    return best;
}

}  // namespace

bool UtilityDragBudgets()
{
    double drag100 = 0, alone100 = 0, drag1000 = 0;
    {
        DragScene s(100);
        s.CheckMoved(s.DragEvent());
        const double dist = s.PrepareModify();
        s.ModifyAlone();
        s.CheckMoved(dist);
        drag100 = DragTime(s, false, 50, 5);
        alone100 = DragTime(s, true, 50, 5);
    }
    {
        DragScene s(1000);
        s.CheckMoved(s.DragEvent());
        drag1000 = DragTime(s, false, 10, 5);
    }
    const double ratio = drag100 / alone100, grow = drag1000 / drag100;
    std::printf(
        "move drag event over 100 cubes / Modify alone: %.2fx (%.1f / %.1f us, budget 3x); 1,000 / 100 cubes: %.2fx "
        "(budget 11x)\n",
        ratio, 1e6 * drag100, 1e6 * alone100, grow);
    return ratio <= 3 && grow <= 11;
}
