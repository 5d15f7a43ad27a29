// The scene's snap of one mouse event (Scene::CalcSceneSnap: the wraps culled by their world boxes,
// then the kept ones' snap objects asked) against offering every wrap's object to
// GObj::CalcNearSnap between the same passes, in the same run. The scene holds 1000 object wraps,
// each a floor of 1000 unit quads placed by its node's system on a grid, in the top view, with the
// cursor by a corner in the middle of one of them. Both results are compared (every candidate and
// the output) before anything is timed. Counters: us_per_event (best run), candidates, and on the
// scene's snap vs_every_wrap (over the reference's best).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/options/Opt.h"
#include "core/options/SnapOpt.h"
#include "core/scene/BEvent.h"
#include "core/scene/EventPick.h"
#include "core/scene/GObj.h"
#include "core/scene/Scene.h"
#include "core/scene/Ucs.h"
#include "core/scene/bench/GridFloor.h"
#include "testing/host/TestMain.h"
#include "testing/host/TestSysIO.h"
#include "testing/scene/RecScene.h"
#include "testing/scene/SceneFixtures.h"

void PrintSceneSnapSummary();

namespace {

using V3 = Vec3<double>;

constexpr int kWraps = 1000;
constexpr int kPolys = 1000;
constexpr int kSide = 32;        // quads per row of a floor
constexpr double kPitch = 40.0;  // between the floors' origins
constexpr int kCursorWrap = 500;

// A floor of n unit quads in the plane z = 0, its polygons' boxes and spheres set.
void AddFloor(Polys& m, int n) { AddGridFloor(m, n, kSide); }

struct World {
    OptionsReset opts;
    std::vector<std::unique_ptr<TestQuadElements>> elems;  // outlive the scene's objects
    std::unique_ptr<RecScene> scene;
    std::vector<RecWrap*> wraps;
    Ucs ucs;
    f_PickMask mask = 0;

    World()
    {
        TheTestSysIO().hostBuild = SysIO::HostBuild_Cinema4D;
        scene = std::make_unique<RecScene>();
        const double extent = double(kSide);
        for (int w = 0; w < kWraps; ++w) {
            elems.push_back(std::make_unique<TestQuadElements>());
            GObj* g = new GObj(*elems.back());
            AddFloor(g->m_polys, kPolys);
            RecWrap* node = scene->AddObjNode(("floor " + std::to_string(w)).c_str(), g);
            node->m_cs.origin = V3((w % 32) * kPitch, (w / 32) * kPitch, 0);
            node->m_box.Set2Pnt(node->m_cs.origin, node->m_cs.origin + V3(extent, extent, 0));
            wraps.push_back(node);
        }
        // The cursor by the middle corner of one floor, from above: pixel size 0.01, reach 0.1.
        const V3 o = wraps[kCursorWrap]->m_cs.origin;
        BBox2D<double, false> box;
        box.min = Vec2<double>(-1e6, -1e6);
        box.max = Vec2<double>(1e6, 1e6);
        scene->viewport.SetOrtho(5, 0.01, box);
        BEvent& ev = scene->event;
        ev.viewport = scene->viewport.m_self;
        ev.type = MOUSE_HOVER;
        ev.ray = BRay<double>(V3(o.x + 16.02, o.y + 16.01, 5.0), V3(0, 0, -1));
        ev.RefreshSystem();
        const Opt* opt = g_opt.Obj();
        const SnapOpt* s = opt ? dynamic_cast<const SnapOpt*>(opt->Item(Opt::kSnapData)) : nullptr;
        mask = s ? s->CalcSnapMask() : 0;
    }

    // The reference: the same passes, every wrap's snap object asked.
    void EveryWrap()
    {
        BEvent& ev = scene->event;
        const SSlave<Hnd> hnd;
        ev.ResetSnap();
        ev.SnapConstrain(hnd, ucs);
        for (RecWrap* w : wraps) {
            SSlave<GObj> g = w->EditMeshM().SnapObjDefer();
            if (g.Obj()) g->CalcNearSnap(ev, hnd, w->Handle(), mask);
        }
        ev.SnapGeomEdg(hnd, ucs);
        ev.SnapUcs(hnd, ucs);
        ev.RefreshSnapOut();
    }
    void Ours() { scene->CalcSceneSnap(ucs, SSlave<Hnd>()); }
};

World& TheWorld()
{
    static std::unique_ptr<World> w;
    if (!w) {
        InstallTestHost();
        w = std::make_unique<World>();
    }
    return *w;
}

// What a snap gave: every candidate (kind, point, pixel distance, node, polygon, edge) and the output.
struct Result {
    std::vector<std::string> rows;
    bool operator==(const Result&) const = default;
};

std::string Row(const EventPick& p)
{
    const WrapPick* w = p.wrapPick.Obj();
    const GeomPick<double>* g = w ? w->m_pick.Obj() : nullptr;
    char buf[256];
    std::snprintf(buf, sizeof buf, "%x %.17g %.17g %.17g %.17g %s %d %d", unsigned(p.mask), p.pnt.x, p.pnt.y, p.pnt.z,
                  p.pixDist, w && w->m_wrap.Obj() ? RecWrap::NameOf(*w->m_wrap.Obj()) : "-", g ? g->ItemI() : -2,
                  g ? g->EdgI() : -2);
    return buf;
}

Result Take(const BEvent& ev)
{
    Result r;
    for (int i = 0; i < ev.snapPnts.Count(); ++i) r.rows.push_back(Row(*ev.snapPnts[i]));
    r.rows.push_back(ev.snapOut ? "out " + Row(*ev.snapOut) : "out none");
    return r;
}

// Checked once, before any timing: both snaps found the same candidates under the cursor.
const char* CheckOnce()
{
    static const char* verdict = [] {
        World& w = TheWorld();
        if ((w.mask & (PICK_PNT | PICK_EDG | PICK_POL)) == 0) return "the snap options ask for no geometry";
        w.EveryWrap();
        const Result ref = Take(w.scene->event);
        w.Ours();
        const Result ours = Take(w.scene->event);
        if (ref.rows.size() < 2) return "no candidate under the cursor";
        if (!(ref == ours)) return "the scene's snap differs from every wrap's";
        const EventPick* out = w.scene->event.snapOut.Obj();
        if (!out || !out->wrapPick || out->wrapPick->m_wrap.Obj() != w.wraps[kCursorWrap])
            return "the output is not on the floor under the cursor";
        return static_cast<const char*>(nullptr);
    }();
    return verdict;
}

double g_refBest = 0, g_oursBest = 0;
int g_candidates = 0;

double Us(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double, std::micro>(b - a).count();
}

template <void (World::*Snap)()>
double Run(benchmark::State& st)
{
    World& w = TheWorld();
    double best = 1e300;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        (w.*Snap)();
        best = std::min(best, Us(t0, std::chrono::steady_clock::now()));
    }
    g_candidates = w.scene->event.snapPnts.Count();
    st.counters["us_per_event"] = best;
    st.counters["candidates"] = g_candidates;
    return best;
}

void BM_EveryWrapCalcNearSnap(benchmark::State& st)
{
    if (const char* why = CheckOnce()) {
        st.SkipWithError(why);
        return;
    }
    g_refBest = Run<&World::EveryWrap>(st);
}

void BM_SceneCalcSceneSnap(benchmark::State& st)
{
    if (const char* why = CheckOnce()) {
        st.SkipWithError(why);
        return;
    }
    g_oursBest = Run<&World::Ours>(st);
    if (g_refBest > 0) st.counters["vs_every_wrap"] = g_oursBest / g_refBest;
}

// The reference first, so that the ratio is of the same run.
BENCHMARK(BM_EveryWrapCalcNearSnap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneCalcSceneSnap)->Unit(benchmark::kMicrosecond);

}  // namespace

void PrintSceneSnapSummary()
{
    if (!(g_refBest > 0) || !(g_oursBest > 0)) return;
    std::printf("\nScene snap of %d wraps of %d polygons against every wrap's CalcNearSnap (best times)\n", kWraps,
                kPolys);
    std::printf("%14s %14s %10s %11s\n", "ours us", "every wrap us", "speed-up", "candidates");
    std::printf("%14.3f %14.3f %9.1fx %11d\n", g_oursBest, g_refBest, g_refBest / g_oursBest, g_candidates);
}
