// DrawToScreen of random edge segments into a 1024 x 1024 target: the software device against the
// OpenGL backend drawing the same mesh on Mesa (its own Xvfb), in the same run. Before timing,
// each target's lit pixel count is checked: ours against a plain per-pixel walk of the same rule,
// the OpenGL one within 10 % of ours (its line rule differs). The summary gives ours / OpenGL at
// 10^4 segments (limit 5) and ours at 10^5 / 10^4 (limit 11).
#include "core/gx/ViewportGx.h"
#include "hosts/c4d/gx/SfDrawGx.h"
#include "hosts/c4d/gx/SfResourcesGx.h"
#include "platform/opengl/GlCameraGx.h"
#include "platform/opengl/GlDrawGx.h"
#include "platform/opengl/GlHeaders.h"
#include "platform/opengl/GlMeshGx.h"
#include "platform/opengl/GlRenderTargetGx.h"
#include "testing/host/BestTimeReporter.h"
#include "testing/opengl/GlContext.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr int kSize = 1024;

// The seed depends on n alone, so repeated calls with the same n return the same segments; the
// checks and both backends rely on that. Opaque white makes the lit count independent of blending.
std::vector<s_GxVert_PosCol> Segments(int n)
{
    std::mt19937 rng(20270101u + unsigned(n));
    std::uniform_real_distribution<float> at(0.0f, float(kSize));
    std::vector<s_GxVert_PosCol> v(size_t(n) * 2);
    for (s_GxVert_PosCol& p : v) p = s_GxVert_PosCol{at(rng), at(rng), 0.0f, 0xFFFFFFFFu};
    return v;
}

// The rule walked pixel by pixel, ends truncated, no skipping.
long PlainLitCount(const std::vector<s_GxVert_PosCol>& v)
{
    std::vector<unsigned char> lit(size_t(kSize) * kSize, 0);
    // The same mapping as the device's screen space for a square viewport: h and c are both 511.5,
    // so 0 goes to 0 and 1024 would go to 1023.
    const float scale = 2.0f / kSize, h = 0.5f * float(kSize - 1), c = float(kSize - 1) / 2;
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        int x0 = int((v[i].x * scale - 1) * h + c), y0 = int((v[i].y * scale - 1) * h + c);
        int x1 = int((v[i + 1].x * scale - 1) * h + c), y1 = int((v[i + 1].y * scale - 1) * h + c);
        const bool alongX = std::abs(x1 - x0) > std::abs(y1 - y0);
        // From here x stands for the longer axis; px and py below swap the two back.
        if (!alongX) {
            std::swap(x0, y0);
            std::swap(x1, y1);
        }
        if (x0 > x1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        // A level segment gets step -1, but it is not used: err stays at dx / 2, below dx.
        const int dx = x1 - x0, dy = std::abs(y1 - y0), step = y1 > y0 ? 1 : -1;
        int err = dx / 2, y = y0;
        for (int x = x0; x < x1; ++x) {
            const int px = alongX ? x : y, py = alongX ? y : x;
            if (px >= 0 && px < kSize && py >= 0 && py < kSize) lit[size_t(py) * kSize + size_t(px)] = 1;
            err += dy;
            if (err >= dx) {
                err -= dx;
                y += step;
            }
        }
    }
    long n = 0;
    // The flags are 0 or 1, so a pixel crossed by several segments counts once.
    for (unsigned char b : lit) n += b;
    return n;
}

// Counts pixels with a colour channel that is not 0, or gives -1 when the read fails, a value no
// real count can take.
long LitCount(DrawGx& draw)
{
    std::vector<unsigned char> rgb(size_t(kSize) * kSize * 3);
    if (!draw.ReadPixels(0, 0, kSize, kSize, rgb.data(), ColorChannels_RGB)) return -1;
    long n = 0;
    for (size_t i = 0; i < rgb.size(); i += 3) n += (rgb[i] | rgb[i + 1] | rgb[i + 2]) != 0;
    return n;
}

struct SoftwareCase {
    explicit SoftwareCase(int n)
    {
        target.Init(kSize, kSize, false);
        viewport.m_size = Vec2<int>(kSize, kSize);
        const std::vector<s_GxVert_PosCol> v = Segments(n);
        // The mesh copies the vertices, so v may end with the constructor.
        mesh.SetEdges(v.data(), int(v.size()));
        SSlave<RenderTargetGx> handle;
        handle = &target;
        draw.SetTarget(handle);
        // Queued once; drawing does not empty the list, so each Frame draws the same mesh again.
        draw.AddToList(&mesh, 1);
    }
    void Frame()
    {
        draw.ClearTarget(true, true, false);
        draw.DrawToScreen(viewport, nullptr);
    }
    SfRenderTargetGx target;
    SfViewportGx viewport;
    SfMeshGx mesh;
    // Declared last and therefore destroyed first, while the mesh and target it points to still
    // exist.
    SfDrawGx draw;
};

struct GlCase {
    explicit GlCase(int n)
    {
        target.Init(kSize, kSize, false);
        viewport.m_size = Vec2<int>(kSize, kSize);
        const std::vector<s_GxVert_PosCol> v = Segments(n);
        mesh.SetEdges(v.data(), int(v.size()));
        SSlave<RenderTargetGx> handle;
        handle = &target;
        draw.SetTarget(handle);
        draw.AddToList(&mesh, 1);
    }
    void Frame()
    {
        draw.ClearTarget(true, true, false);
        draw.DrawToScreen(viewport, nullptr);
        // Waits until the commands have finished; without it the timing could cover little more
        // than queueing them.
        glFinish();
    }
    GlRenderTargetGx target;
    GlViewportGx viewport;
    GlMeshGx mesh;
    GlDrawGx draw;
};

bool g_gl = false;

void BM_Software(benchmark::State& state)
{
    const int n = int(state.range(0));
    SoftwareCase c(n);
    // An untimed frame supplies the pixels for the check, and a mismatch ends the run before
    // anything is measured.
    c.Frame();
    const long lit = LitCount(c.draw), plain = PlainLitCount(Segments(n));
    if (lit != plain) {
        state.SkipWithError(
            ("lit pixels " + std::to_string(lit) + ", the plain walk " + std::to_string(plain)).c_str());
        return;
    }
    for (auto _ : state) c.Frame();
    state.counters["lit"] = double(lit);
}

void BM_OpenGl(benchmark::State& state)
{
    if (!g_gl) {
        state.SkipWithError("skipped: no OpenGL context");
        return;
    }
    const int n = int(state.range(0));
    GlCase c(n);
    c.Frame();
    // The software picture of the same segments is the yardstick for the OpenGL count.
    SoftwareCase ours(n);
    ours.Frame();
    const long lit = LitCount(c.draw), expected = LitCount(ours.draw);
    // An expected count of 1000 accepts 900 to 1100. A failed read of ours, -1, makes the bound
    // negative, so it is reported as an error too.
    if (lit < 0 || std::abs(double(lit - expected)) > 0.1 * double(expected)) {
        state.SkipWithError(("lit pixels " + std::to_string(lit) + ", ours " + std::to_string(expected)).c_str());
        return;
    }
    for (auto _ : state) c.Frame();
    state.counters["lit"] = double(lit);
}

// The arguments and the repetition count become part of the benchmark names that main looks up, so
// a change here must be made there as well.
BENCHMARK(BM_Software)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_OpenGl)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(3);

// Gives -1 for a case with no recorded time, such as one filtered out; main then leaves out the
// ratios that need it.
double Best(const BestTimeReporter& r, const char* name)
{
    auto it = r.best.find(name);
    return it == r.best.end() ? -1.0 : it->second;
}

}  // namespace

int main(int argc, char** argv)
{
    // Lives until main returns, so the context outlasts the benchmarks, and g_gl is set before
    // they run.
    GlContext context(false);
    g_gl = context.Start();
    if (!g_gl) std::fprintf(stderr, "no OpenGL context: %s\n", context.Error().c_str());
    else std::printf("reference: OpenGL %s (%s)\n", glGetString(GL_VERSION), glGetString(GL_RENDERER));
    BestTimeReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) return 1;
    const double sw4 = Best(reporter, "BM_Software/10000/repeats:3"),
                 sw5 = Best(reporter, "BM_Software/100000/repeats:3"),
                 gl4 = Best(reporter, "BM_OpenGl/10000/repeats:3");
    std::printf("\n%-34s %10s %8s\n", "case", "ratio", "limit");
    if (sw4 > 0 && gl4 > 0) std::printf("%-34s %10.3f %8s\n", "ours / OpenGL, 10^4 segments", sw4 / gl4, "5");
    // Ten times the segments should take about ten times as long; 11 leaves a tenth for noise.
    if (sw4 > 0 && sw5 > 0) std::printf("%-34s %10.3f %8s\n", "ours 10^5 / ours 10^4", sw5 / sw4, "11");
    int status = BenchExitStatus(reporter);
    // A ratio over its limit fails the run even when the benchmarks themselves passed. With 12 ms
    // against 4 ms the first ratio is 3 and passes.
    if ((sw4 > 0 && gl4 > 0 && sw4 / gl4 > 5.0) || (sw4 > 0 && sw5 > 0 && sw5 / sw4 > 11.0)) status = 1;
    return status;
}
