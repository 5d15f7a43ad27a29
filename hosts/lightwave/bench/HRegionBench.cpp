// The helper-region pick per mouse event: isSnapHREGION over 10^3 and 10^4 quads in the Top view
// and in a perspective view looking down -Y, against a plain crossing-number loop written here
// (each quad projected the same way, the horizontal-ray parity test, the same depth or distance
// rule). Every event's answer is compared with the loop's before anything is timed; the summary
// gives the ratio and the growth from 10^3 to 10^4 quads. The quads spread over a square that
// grows with their count, so that a cursor lies in about as many of them at both counts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/mesh/geometry_common.h"
#include "hosts/lightwave/LwScene.h"
#include "hosts/lightwave/LwViewport.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwToolHost.h"

namespace {
using V2 = Vec2<double>;
using V3 = Vec3<double>;
constexpr int kEvents = 64;

// n convex quads (turned squares of side 1 to 4) over 0 .. 100 sqrt(n / 1000) in x and z at
// heights 0 .. 20, and kEvents cursors over the same square, from one seed; the perspective eye
// looks down -Y from 200 above the square's centre.
struct Scene {
    std::vector<V3> points;
    std::vector<st_HREGION> regions;
    std::vector<LwToolEvent> events;
    LwViewport viewport;

    Scene(int n, bool perspective)
    {
        std::mt19937_64 rng(0x5eed + std::uint64_t(n) * 2 + (perspective ? 1 : 0));
        const double span = 100.0 * std::sqrt(n / 1000.0);
        const LwVec3 eye = {span / 2, 200, span / 2};
        std::uniform_real_distribution<double> pos(0, span), side(1, 4), turn(0, 2 * M_PI), height(0, 20);
        points.reserve(std::size_t(n) * 4);
        for (int r = 0; r < n; ++r) {
            const double cx = pos(rng), cz = pos(rng), s = side(rng) / 2, a = turn(rng), y = height(rng);
            for (int k = 0; k < 4; ++k) {
                const double t = a + k * M_PI / 2;
                points.push_back(V3(cx + s * std::cos(t) * std::sqrt(2.0), y, cz + s * std::sin(t) * std::sqrt(2.0)));
            }
        }
        for (int r = 0; r < n; ++r) regions.push_back(st_HREGION{&points[std::size_t(r) * 4], 4});
        viewport.m_eye = BRay<double>(V3(eye[0], eye[1], eye[2]), V3(0, -1, 0));
        for (int e = 0; e < kEvents; ++e) {
            const LwVec3 at = {pos(rng), 0, pos(rng)};
            if (!perspective) {
                events.push_back(LwEventBuilder::Top(at, 0.01));
                continue;
            }
            LwVec3 dir = {at[0] - eye[0], at[1] - eye[1], at[2] - eye[2]};
            const double l = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
            for (double& c : dir) c /= l;
            events.push_back(LwEventBuilder::Perspective(eye, {0, -1, 0}, {0, 0, 1}, 0.001, 100, dir));
        }
    }
};

// The plain loop: the outline projected as isSnapHREGION projects it, the parity of a
// horizontal ray's crossings, the same winner.
int PlainPick(const Scene& s, const LwToolEvent& ev, std::vector<V2>& outline)
{
    const bool ortho = ev.axis >= 0 && ev.axis <= 2;
    const V3 cursor(ev.rawPos[0], ev.rawPos[1], ev.rawPos[2]),
        normal(ev.viewPlane[0], ev.viewPlane[1], ev.viewPlane[2]);
    V3 ux(ev.pixelX[0], ev.pixelX[1], ev.pixelX[2]), uy(ev.pixelY[0], ev.pixelY[1], ev.pixelY[2]);
    ux = ux * (1.0 / ux.Length());
    uy = uy * (1.0 / uy.Length());
    const V3 eye = s.viewport.m_eye.origin;
    const double planeDist = (cursor - eye).Dot(normal);
    const int a = ortho ? ev.axis : 1;
    const V2 c = ortho ? V2(cursor[xaxis[a]], cursor[yaxis[a]]) : V2(0, 0);
    int best = -1;
    double bestKey = 0;
    for (std::size_t r = 0; r < s.regions.size(); ++r) {
        const st_HREGION& reg = s.regions[r];
        outline.resize(std::size_t(reg.count));
        for (int k = 0; k < reg.count; ++k) {
            const V3& p = reg.pnts[k];
            if (ortho) {
                outline[std::size_t(k)] = V2(p[xaxis[a]], p[yaxis[a]]);
            } else {
                const V3 d = p - eye;
                const V3 q = eye + d * (planeDist / d.Dot(normal)) - cursor;
                outline[std::size_t(k)] = V2(q.Dot(ux), q.Dot(uy));
            }
        }
        bool inside = false;
        for (int i = 0, j = reg.count - 1; i < reg.count; j = i++) {
            const V2 &pi = outline[std::size_t(i)], &pj = outline[std::size_t(j)];
            if ((pi.y > c.y) != (pj.y > c.y) && c.x < (pj.x - pi.x) * (c.y - pi.y) / (pj.y - pi.y) + pi.x)
                inside = !inside;
        }
        if (!inside) continue;
        V3 sum(0, 0, 0);
        for (int k = 0; k < reg.count; ++k) sum = sum + reg.pnts[k];
        const V3 centroid = sum * (1.0 / reg.count);
        const double key = ortho ? (ev.viewAxis[a] > 0 ? -centroid[a] : centroid[a]) : (centroid - eye).Length();
        if (best < 0 || key < bestKey) {
            best = int(r);
            bestKey = key;
        }
    }
    return best;
}

void Pick(benchmark::State& state, bool perspective, bool plain)
{
    if (!lw_scene.Obj()) lw_scene.SetObj(new LwScene());
    Scene s(int(state.range(0)), perspective);
    lw_scene.Obj()->m_lwEvent.viewport = s.viewport.m_self;
    std::vector<V2> outline;
    int hits = 0;
    for (LwToolEvent ev : s.events) {
        const int ours = isSnapHREGION(s.regions.data(), int(s.regions.size()), &ev);
        const int ref = PlainPick(s, ev, outline);
        if (ours != ref) {
            state.SkipWithError(
                ("event answers " + std::to_string(ours) + ", the plain loop " + std::to_string(ref)).c_str());
            return;
        }
        hits += ours >= 0 ? 1 : 0;
    }
    if (hits == 0) {
        state.SkipWithError("no event picks a region");
        return;
    }
    for (auto _ : state) {
        for (LwToolEvent& ev : s.events) {
            const int pick =
                plain ? PlainPick(s, ev, outline) : isSnapHREGION(s.regions.data(), int(s.regions.size()), &ev);
            benchmark::DoNotOptimize(pick);
        }
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
    state.counters["hits"] = hits;
}

BENCHMARK_CAPTURE(Pick, top_ours, false, false)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Pick, top_plain, false, true)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Pick, persp_ours, true, false)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Pick, persp_plain, true, true)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

double Best(const BestTimeReporter& r, const std::string& kind, int n)
{
    return BestTime(r, "Pick/" + kind + "/" + std::to_string(n));
}
}  // namespace

void PrintHRegionSummary(const BestTimeReporter& reporter)
{
    std::printf("\nisSnapHREGION per mouse event against a plain crossing-number loop (reference), best times\n");
    std::printf("%-12s %8s %12s %12s %10s\n", "view", "quads", "ours us", "plain us", "ratio");
    for (const char* view : {"top", "persp"})
        for (int n : {1000, 10000}) {
            const double ours = Best(reporter, std::string(view) + "_ours", n);
            const double ref = Best(reporter, std::string(view) + "_plain", n);
            if (ours < 0 || ref < 0) continue;
            std::printf("%-12s %8d %12.3f %12.3f %10.3f\n", view, n, ours * 1e-3 / kEvents, ref * 1e-3 / kEvents,
                        ours / ref);
        }
    for (const char* view : {"top", "persp"})
        for (const char* kind : {"_ours", "_plain"}) {
            const std::string k = std::string(view) + kind;
            const double small = Best(reporter, k, 1000), large = Best(reporter, k, 10000);
            if (small > 0 && large > 0)
                std::printf("%s: 10^3 -> 10^4 quads takes %.2f times the time\n", k.c_str(), large / small);
        }
}
