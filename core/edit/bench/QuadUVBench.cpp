// The quad UV utility's mapping of a 1,000 x 1,000 grid of flat, unevenly spaced quads (both
// stretches on) against MapQuadGrid plus InterpolateQuadGrid alone on the same grid in the same
// run (the reference: the utility's own work is those two calls on its copies). The mapping timed
// is QuadUVUtil::MapGrid (the copy of the polygons and of the grid, the point grid, the lengths,
// the two calls); the reference gets the point grid and the lengths made before its timing. CGAL's
// mean-value parameterisation of the same patch (square arc-length border) is timed beside them
// once. Every result is checked before timing: the utility's UVs equal the reference's, and
// CGAL's equal them within 1e-9.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/edit/QuadUVUtil.h"
#include "core/edit/bench/EditBenches.h"
#include "core/foundation/GridArray.h"
#include "core/mesh/Container2D.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/QuadGrid.h"
#include "core/mesh/QuadPolygon.h"
#include "core/mesh/UVMap.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/options/Options.h"
#include "core/scene/EditMesh.h"
#include "core/scene/EventPick.h"
#include "core/scene/GObj.h"
#include "core/scene/Ucs.h"
#include "core/tools/QuadTool.h"
#include "testing/host/TestMain.h"
#include "testing/host/TestSysIO.h"
#include "testing/scene/RecScene.h"
#include "testing/scene/SceneFixtures.h"

#ifdef KALDO_BENCH_CGAL
#include "core/edit/reftests/cgal/QuadPatchCgal.h"
#endif

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;

constexpr int kCells = 1000;

// n + 1 increasing coordinates from 0 in uneven steps of 0.005 to 0.015.
std::vector<double> Coords(int n)
{
    std::vector<double> c = {0};
    for (int i = 0; i < n; ++i) c.push_back(c.back() + 0.005 + 0.0025 * ((i * 7 + 3) % 5));
    return c;
}

struct World {
    OptionsReset opts;
    RecScene scene;
    std::unique_ptr<QuadUVUtil> util;
    RecWrap* wrap = nullptr;
    std::vector<double> xs, ys;

    World() : xs(Coords(kCells)), ys(Coords(kCells))
    {
        TheTestSysIO().hostBuild = SysIO::HostBuild_Cinema4D;
        auto* quad = dynamic_cast<HCell*>(g_opt->Item(Opt::kQuadUV));
        *quad->TagValueAt(QuadUVOpt::kStretchU)->IntM() = 1;
        *quad->TagValueAt(QuadUVOpt::kStretchV)->IntM() = 1;
        util = std::make_unique<QuadUVUtil>();
        wrap = scene.AddMeshNode("grid");
        const int nk = int(ys.size());
        std::vector<int> at;
        at.reserve(xs.size() * ys.size());
        for (double x : xs)
            for (double y : ys) at.push_back(wrap->m_mesh.AddPnt(V3(x, y, 0)));
        QuadTool& tool = *util->ToolP();
        tool.grid.Alloc(kCells, kCells);
        for (int j = 0; j < kCells; ++j)
            for (int k = 0; k < kCells; ++k) {
                wrap->m_mesh.AddElem(
                    {at[j * nk + k], at[(j + 1) * nk + k], at[(j + 1) * nk + k + 1], at[j * nk + k + 1]},
                    FakeElements::Face);
                auto* q = new QuadPolygon<double>();
                q->pol = j * kCells + k;
                for (int c = 0; c < 4; ++c) {
                    q->corn[c] = c;
                    q->loopPolPos.Add(c, 4);
                }
                tool.grid.Set(j, k, q);
            }
        *opts.Snap("Mode")->IntM() = 1;
        tool.WorkUcsM()->m_pick.SetObj(new WrapPick(PolPick<double>(0, -1, -1, PolPick<double>::kNoT), wrap->Handle()));
    }

    // The edited object, its polygons' chains bound to the grid's cells as the quad tool reads them.
    GObj* Begin(SSlave<GObj>& obj)
    {
        obj = wrap->EditMeshM().Begin(ObjAllocFlag(QuadUVUtil::kFlagPolysUv));
        GObj* o = obj.Obj();
        if (!o) return nullptr;
        Container2D<QuadPolygon<double>>& grid = util->ToolP()->grid;
        for (int p = 0; p < kCells * kCells; ++p) grid(p / kCells, p % kCells)->loopPnts = o->m_polys.pols[p]->chain;
        return o;
    }

    // Per polygon its four UVs in chain order (empty when a chain is missing).
    static std::vector<V2> UVs(const Polys& mesh)
    {
        std::vector<V2> out;
        const PolysUVMap* m = mesh.uvMaps.MapAt(mesh.uvMaps.FindMap("UV"));
        for (int p = 0; m && p < kCells * kCells; ++p) {
            const DynamicArray<int>* c = m->Chain(p);
            if (!c || c->m_count != 4) return {};
            for (int k = 0; k < 4; ++k) out.push_back((*c)[k] >= 0 ? m->uv[(*c)[k]] : V2(-99, -99));
        }
        return out;
    }

    // The utility's mapping; uvs (when given) gets its result.
    double UtilPass(std::vector<V2>* uvs = nullptr)
    {
        SSlave<GObj> obj;
        GObj* o = Begin(obj);
        double us = -1;
        if (o) {
            const auto t0 = std::chrono::steady_clock::now();
            Polys copy(o->m_polys);
            DynamicArray<int> list;
            int applyI = -1;
            const bool mapped = util->MapGrid(*o, *wrap, "UV", copy, list, applyI);
            us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            if (!mapped || list.m_count != kCells * kCells) us = -1;
            if (uvs) *uvs = UVs(copy);
        }
        wrap->EditMeshM().End();
        return us;
    }

    // The reference: MapQuadGrid and InterpolateQuadGrid mode 0 on a copy of the polygons and the
    // grid, the point grid and the lengths made before.
    double ReferencePass(std::vector<V2>* uvs = nullptr)
    {
        SSlave<GObj> obj;
        GObj* o = Begin(obj);
        double us = -1;
        if (o) {
            Polys copy(o->m_polys);
            copy.polTopo.AllocPntPolI();
            for (int j = 0; j < copy.pols.Count(); ++j)
                if (Pol* pol = copy.pols[j]) pol->Alloc2d();
            PolysUVMap* map = copy.uvMaps.AddEmptyMapDefer("UV", 0);
            map->ResetChains(copy);
            st_UV_OPTIONS options;
            options.Active = 1;
            options.RealWorld = 1;
            options.SizeU = 1;
            options.SizeV = 1;
            options.StretchMode.SetValue(QuadUVUtil::StretchMode(true, true));
            Container2D<QuadPolygon<double>> grid(util->ToolP()->grid);
            GridArray<int> pnts;
            CalculatePntGridFromQuadGrid(pnts, grid);
            GridArray<Vec2<double>> dist;
            Container<DynamicArray<double>> edgeDist;
            GridArray<Vec4<int>> quadEdges;
            CalculateDistancesFromQuadGrid(dist, edgeDist, quadEdges, copy.pnts.pos, grid, 0, 0, 0);
            const auto t0 = std::chrono::steady_clock::now();
            map->MapQuadGrid(pnts, dist, &grid, copy, options);
            map->InterpolateQuadGrid(edgeDist, quadEdges, grid, copy, 0);
            us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            if (uvs) *uvs = UVs(copy);
        }
        wrap->EditMeshM().End();
        return us;
    }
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

struct Row {
    double reference = 0, util = 0, cgal = 0;
    bool checked = false;
};
Row g_row;

// The utility's UVs against the reference's (equal) and CGAL's (within 1e-9), once.
bool Checked(benchmark::State& st)
{
    static int verdict = 0;  // 0 not yet, 1 good, -1 bad
    if (verdict == 0) {
        World& w = TheWorld();
        std::vector<V2> ours, ref;
        verdict =
            w.UtilPass(&ours) >= 0 && w.ReferencePass(&ref) >= 0 && !ours.empty() && ours.size() == ref.size() ? 1 : -1;
        for (std::size_t i = 0; verdict == 1 && i < ours.size(); ++i)
            if (ours[i].x != ref[i].x || ours[i].y != ref[i].y) verdict = -1;
        g_row.checked = verdict == 1;
    }
    if (verdict != 1) st.SkipWithError("the utility's UVs are not the reference's");
    return verdict == 1;
}

void BM_QuadGridReference(benchmark::State& st)
{
    if (!Checked(st)) return;
    double best = 1e300;
    for (auto _ : st) best = std::min(best, TheWorld().ReferencePass());
    g_row.reference = best;
    st.counters["us_per_pass"] = best;
}

void BM_QuadUV(benchmark::State& st)
{
    if (!Checked(st)) return;
    double best = 1e300;
    for (auto _ : st) best = std::min(best, TheWorld().UtilPass());
    g_row.util = best;
    st.counters["us_per_pass"] = best;
    if (g_row.reference > 0) st.counters["vs_reference"] = best / g_row.reference;
}

#ifdef KALDO_BENCH_CGAL
void BM_QuadUVCgal(benchmark::State& st)
{
    World& w = TheWorld();
    std::vector<V2> ours;
    w.UtilPass(&ours);
    double best = 1e300;
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        const auto ref = quad_patch_cgal::MeanValueUVs(w.xs, w.ys);
        best = std::min(best, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        // Ours by cell corner against CGAL's by grid point.
        const int nk = int(w.ys.size());
        bool same = ref.size() == w.xs.size() * w.ys.size() && ours.size() == std::size_t(4) * kCells * kCells;
        for (int p = 0; same && p < kCells * kCells; ++p) {
            const int j = p / kCells, k = p % kCells;
            const int g[] = {j * nk + k, (j + 1) * nk + k, (j + 1) * nk + k + 1, j * nk + k + 1};
            for (int c = 0; c < 4; ++c)
                same = same && std::fabs(ours[4 * p + c].x - ref[g[c]].first) <= 1e-9 &&
                       std::fabs(ours[4 * p + c].y - ref[g[c]].second) <= 1e-9;
        }
        if (!same) {
            st.SkipWithError("CGAL's UVs differ from the utility's");
            return;
        }
    }
    g_row.cgal = best;
    st.counters["us_per_pass"] = best;
}
#endif

}  // namespace

void RegisterQuadUVBenches()
{
    benchmark::RegisterBenchmark("QuadGrid/MapAndInterpolate", BM_QuadGridReference)
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("QuadUV/MapGrid", BM_QuadUV)->Iterations(5)->Unit(benchmark::kMillisecond);
#ifdef KALDO_BENCH_CGAL
    benchmark::RegisterBenchmark("QuadUV/CgalMeanValue", BM_QuadUVCgal)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif
}

void PrintQuadUVRows()
{
    if (g_row.reference <= 0 || g_row.util <= 0) return;
    std::printf(
        "\nQuadUVUtil's mapping of %d x %d quads against MapQuadGrid + InterpolateQuadGrid alone (best times)%s\n",
        kCells, kCells, g_row.checked ? ", UVs checked equal" : "");
    std::printf("reference %.1f ms, utility %.1f ms, ratio %.2f (limit 1.5)\n", g_row.reference / 1000,
                g_row.util / 1000, g_row.util / g_row.reference);
    if (g_row.cgal > 0)
        std::printf("CGAL mean-value parameterisation %.1f ms: %.1fx the utility's time\n", g_row.cgal / 1000,
                    g_row.cgal / g_row.util);
}
