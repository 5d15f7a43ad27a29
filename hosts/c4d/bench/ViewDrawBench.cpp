// DRAW_TEXT_PIX of 1,000 and 10,000 labels against Line2D of as many 4-segment boxes, in one top
// view. Each drawing is checked in the recorder before it is timed; ViewDrawBudgets prints the
// ratios (budget: 30x the boxes, 11x from 1,000 to 10,000 labels).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "hosts/c4d/C4dViewport.h"
#include "hosts/c4d/bench/BenchBest.h"
#include "hosts/c4d/tests/LabelHash.h"

namespace {

// One top view whose call recorder, bd.calls, is shared by both drawings. Labels and Boxes each
// empty it first, so a check must directly follow the drawing it verifies.
struct View {
    BaseDraw bd;
    C4dViewport vp;
    View()
    {
        bd.camera = Matrix{{0, 10, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
        bd.projection = CAMERA_TOP;
        vp.Refresh(&bd, Vec3<double>(0, 0, 0));
    }
    void Labels(int n)
    {
        // Emptied on every run, so repeated timed runs don't pile up calls; the clearing is part
        // of the measured time.
        bd.calls.clear();
        // Positions wrap to stay within 640 by 480: label 700 lands at (60, 220).
        for (int i = 0; i < n; ++i) vp.DRAW_TEXT_PIX(Vec2<int>(i % 640, i % 480), "Wall 12", BRUSH_WHITE, CAGE9_C);
    }
    void Boxes(int n)
    {
        bd.calls.clear();
        for (int i = 0; i < n; ++i) {
            const double x = i % 640, y = i % 480, w = 51, h = 14;
            // Four edges run round the box and close it: for i = 0, (0, 0), (51, 0), (51, 14), (0,
            // 14) and back.
            bd.Line2D(Vector{x, y, -1e6}, Vector{x + w, y, -1e6});
            bd.Line2D(Vector{x + w, y, -1e6}, Vector{x + w, y + h, -1e6});
            bd.Line2D(Vector{x + w, y + h, -1e6}, Vector{x, y + h, -1e6});
            bd.Line2D(Vector{x, y + h, -1e6}, Vector{x, y, -1e6});
        }
    }
    void CheckLabels(int n) const
    {
        int textures = 0;
        for (const DrawCall& c : bd.calls)
            if (c.kind == DrawCall::kTexture) {
                ++textures;
                // Four bytes per pixel: a 51 by 14 bitmap must hold 2,856 bytes.
                if (c.width <= 2 || c.height <= 2 || c.rgba.size() != std::size_t(c.width * c.height * 4)) std::abort();
            }
        if (textures != n) std::abort();
    }
    void CheckBoxes(int n) const
    {
        // Counts calls of any kind, so 1,000 boxes must leave exactly 4,000.
        if (bd.calls.size() != std::size_t(4 * n)) std::abort();
    }
};

void BM_TextLabels(benchmark::State& state)
{
    View v;
    const int n = int(state.range(0));
    v.Labels(n);
    v.CheckLabels(n);
    for (auto _ : state) v.Labels(n);
}

void BM_LineBoxes(benchmark::State& state)
{
    View v;
    const int n = int(state.range(0));
    v.Boxes(n);
    v.CheckBoxes(n);
    for (auto _ : state) v.Boxes(n);
}

BENCHMARK(BM_TextLabels)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineBoxes)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

bool ViewDrawBudgets()
{
    // The hash is only printed; it has no effect on the result.
    std::printf("label bitmaps' hash %016llx\n", LabelHash());
    View v;
    v.Labels(1000);
    v.CheckLabels(1000);
    v.Boxes(1000);
    v.CheckBoxes(1000);
    const double labels = Best([&] { v.Labels(1000); }, 10), boxes = Best([&] { v.Boxes(1000); }, 20);
    const double labels10 = Best([&] { v.Labels(10000); }, 10);
    // With 20 ms for labels, 1 ms for boxes and 210 ms for labels10, ratio is 20 and grow 10.5,
    // within both budgets.
    const double ratio = labels / boxes, grow = labels10 / labels;
    std::printf("1,000 labels / 1,000 boxes: %.1fx (budget 30x); 10,000 / 1,000 labels: %.2fx (budget 11x)\n", ratio,
                grow);
    return ratio <= 30 && grow <= 11;
}
