// The quad UV utility's mapping of a 1,000 x 1,000 grid of flat, unevenly spaced quads (both
// stretches on) against MapQuadGrid plus InterpolateQuadGrid alone on the same grid in the same
// run (the reference: the utility's own work is those two calls). The mapping timed is
// QuadUVUtil::MapGrid (the emptied map, the tool's cells in a turned and flipped layout, the point
// grid, the lengths, the two calls, the polygon list), which reads the object's polygons in place;
// the reference works on a copy of the polygons with their incidences and projections, the emptied
// map, a copy of the grid, the point grid and the lengths, all made before its timing. The
// write-back after the mapping (a copy of the polygons carrying the map, handed to the host's mesh,
// here the test host's face list, which triangulates them) is host work and is timed on its own,
// outside the ratio. CGAL's mean-value parameterisation of the same patch (square arc-length
// border) is timed beside them once. Every result is checked before timing: the utility's UVs
// equal the reference's, CGAL's equal them within 1e-9, and the write-back gives every quad two
// faces. Before the timings the outputs over a seeded grid are hashed and printed, for every
// setting of the stretches, "Align UV" and the flips.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/edit/QuadUVUtil.h"
#include "core/edit/bench/EditBenches.h"
#include "core/foundation/GridArray.h"
#include "core/mesh/Container2D.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/QuadElem.h"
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
    int rows, cols;
    std::vector<double> xs, ys;

    // seed 0: the flat, unevenly spaced grid of the timings; another seed moves every point a
    // little in all three directions and gives the cells of row 0 a fifth point on their outer side
    // (the hashed outputs).
    explicit World(int nRows = kCells, int nCols = kCells, unsigned seed = 0)
        : rows(nRows), cols(nCols), xs(Coords(nRows)), ys(Coords(nCols))
    {
        TheTestSysIO().hostBuild = SysIO::HostBuild_Cinema4D;
        SetOptions(1, 1, 0, 0, 0);
        util = std::make_unique<QuadUVUtil>();
        wrap = scene.AddMeshNode("grid");
        std::mt19937 rng(seed);
        const auto jitter = [&] { return seed == 0 ? 0.0 : 0.001 * (int(rng() % 2001) - 1000) / 1000; };
        const int nk = int(ys.size());
        std::vector<int> at;
        at.reserve(xs.size() * ys.size());
        for (double x : xs)
            for (double y : ys) {
                V3 p(x, y, 0);
                p.x += jitter();
                p.y += jitter();
                p.z += jitter();
                at.push_back(wrap->m_mesh.AddPnt(p));
            }
        QuadTool& tool = *util->ToolP();
        tool.grid.Alloc(rows, cols);
        for (int j = 0; j < rows; ++j)
            for (int k = 0; k < cols; ++k) {
                const int c[] = {at[j * nk + k], at[(j + 1) * nk + k], at[(j + 1) * nk + k + 1], at[j * nk + k + 1]};
                const bool five = seed != 0 && j == 0;
                if (five) {
                    const double y = 0.5 * (ys[k] + ys[k + 1]) + jitter();
                    const int mid = wrap->m_mesh.AddPnt(V3(xs[0] - 0.002, y, 0));
                    wrap->m_mesh.AddElem({c[0], c[1], c[2], c[3], mid}, FakeElements::Face);
                } else {
                    wrap->m_mesh.AddElem({c[0], c[1], c[2], c[3]}, FakeElements::Face);
                }
                auto* q = new QuadPolygon<double>();
                q->pol = j * cols + k;
                for (int i = 0; i < (five ? 5 : 4); ++i) {
                    if (i < 4) q->corn[i] = i;
                    q->loopPolPos.Add(i, 5);
                }
                tool.grid.Set(j, k, q);
            }
        *opts.Snap("Mode")->IntM() = 1;
        tool.WorkUcsM()->m_pick.SetObj(new WrapPick(PolPick<double>(0, -1, -1, PolPick<double>::kNoT), wrap->Handle()));
    }

    // The quad UV options: stretches, "Align UV" and the flips.
    static void SetOptions(int stretchU, int stretchV, int orientHV, int flipU, int flipV)
    {
        auto* quad = dynamic_cast<HCell*>(g_opt->Item(Opt::kQuadUV));
        *quad->TagValueAt(QuadUVOpt::kStretchU)->IntM() = stretchU;
        *quad->TagValueAt(QuadUVOpt::kStretchV)->IntM() = stretchV;
        *quad->TagValueAt(QuadUVOpt::kOrientHV)->IntM() = orientHV;
        *quad->TagValueAt(QuadUVOpt::kFlipU)->IntM() = flipU;
        *quad->TagValueAt(QuadUVOpt::kFlipV)->IntM() = flipV;
    }

    // The edited object, its polygons' chains bound to the grid's cells as the quad tool reads them.
    GObj* Begin(SSlave<GObj>& obj)
    {
        obj = wrap->EditMeshM().Begin(ObjAllocFlag(QuadUVUtil::kFlagPolysUv));
        GObj* o = obj.Obj();
        if (!o) return nullptr;
        Container2D<QuadPolygon<double>>& grid = util->ToolP()->grid;
        for (int p = 0; p < rows * cols; ++p) grid(p / cols, p % cols)->loopPnts = o->m_polys.pols[p]->chain;
        return o;
    }

    // Per polygon its four UVs in chain order (empty when a chain is missing).
    std::vector<V2> UVs(const Polys& mesh) const { return UVs(mesh.uvMaps.MapAt(mesh.uvMaps.FindMap("UV"))); }
    std::vector<V2> UVs(const PolysUVMap* m) const
    {
        std::vector<V2> out;
        for (int p = 0; m && p < rows * cols; ++p) {
            const UVChainC c = m->Chain(p);
            if (!c || c.m_count != 4) return {};
            for (int k = 0; k < 4; ++k) out.push_back(c[k] >= 0 ? m->uv[c[k]] : V2(-99, -99));
        }
        return out;
    }

    // The utility's mapping; uvs (when given) gets its result, writeUs (when given) the time of the
    // write-back after it (then done: the host's faces checked one per quad, else writeUs -1).
    double UtilPass(std::vector<V2>* uvs = nullptr, double* writeUs = nullptr)
    {
        SSlave<GObj> obj;
        GObj* o = Begin(obj);
        double us = -1;
        if (o) {
            PolysUVMap map;
            DynamicArray<int> list;
            int applyI = -1;
            const auto t0 = std::chrono::steady_clock::now();
            const bool mapped = util->MapGrid(*o, *wrap, "UV", map, list, applyI);
            us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            if (!mapped || list.m_count != rows * cols) us = -1;
            if (uvs) *uvs = UVs(&map);
            if (writeUs && mapped) {
                const auto t1 = std::chrono::steady_clock::now();
                QuadUVUtil::WriteGrid(*o, map, list, applyI);
                *writeUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t1).count();
                const QuadElem* q = dynamic_cast<const QuadElem*>(&o->m_elem);
                if (!q || q->outQuads.m_count != 2 * rows * cols) *writeUs = -1;
            }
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

    // FNV-1a over the mapping's output (the list, the applied material, every UV of map "UV" and its
    // chains, as MapGrid leaves them in the copy) and over what ModifyUV then writes to the host
    // (points, faces, UV faces); -1 parts hash as such.
    static void HashBytes(std::uint64_t& h, const void* data, std::size_t size)
    {
        const unsigned char* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) h = (h ^ b[i]) * 0x100000001b3ull;
    }
    // mapped and written (when given) add up the UVs made and the faces written.
    std::uint64_t OutputHash(std::uint64_t h, int* mapped = nullptr, int* written = nullptr)
    {
        SSlave<GObj> obj;
        if (GObj* o = Begin(obj)) {
            Polys copy(o->m_polys);
            DynamicArray<int> list;
            int applyI = -1;
            const int head[] = {util->MapGrid(*o, *wrap, "UV", copy, list, applyI) ? 1 : 0, applyI, list.m_count};
            HashBytes(h, head, sizeof head);
            HashBytes(h, list.m_array, sizeof(int) * std::size_t(list.m_count));
            if (const PolysUVMap* m = copy.uvMaps.MapAt(copy.uvMaps.FindMap("UV"))) {
                if (mapped) *mapped += m->uv.m_count;
                for (int i = 0; i < m->uv.m_count; ++i) {
                    HashBytes(h, &m->uv[i].x, sizeof(double));
                    HashBytes(h, &m->uv[i].y, sizeof(double));
                }
                for (int p = 0; p < m->polUV.Count(); ++p)
                    if (const UVChainC c = m->Chain(p)) HashBytes(h, c.m_array, sizeof(int) * std::size_t(c.m_count));
            }
            util->ModifyUV(obj, *wrap, "UV");
            if (const QuadElem* q = dynamic_cast<const QuadElem*>(&o->m_elem)) {
                if (written) *written += q->outQuads.m_count;
                for (int i = 0; i < q->outPnts.m_count; ++i) HashBytes(h, &q->outPnts[i], sizeof q->outPnts[i]);
                HashBytes(h, q->outQuads.m_array, sizeof(Quad) * std::size_t(q->outQuads.m_count));
                for (int k = 0; k < q->outMaps.Count(); ++k)
                    if (const QuadMap<double>* qm = q->outMaps[k])
                        HashBytes(h, qm->uvQuads.m_array, sizeof(UvQuad<double>) * std::size_t(qm->uvQuads.m_count));
            }
        }
        util->ResetDrawBuff();
        wrap->EditMeshM().End();
        return h;
    }
};

// The outputs over a seeded 40 x 30 grid for every stretch, "Align UV" and flip setting, printed so
// that a change of the mapping can show them unchanged: one hash per "Align UV" setting.
void PrintOutputHashes()
{
    for (int orient : {0, 1}) {
        std::uint64_t h = 0xcbf29ce484222325ull;
        int uvs = 0, faces = 0;
        for (int combo = 0; combo < 16; ++combo) {
            InstallTestHost();
            World w(40, 30, 11);
            World::SetOptions(combo & 1, (combo >> 1) & 1, orient, (combo >> 2) & 1, (combo >> 3) & 1);
            h = w.OutputHash(h, &uvs, &faces);
        }
        std::printf("quad UV output hash (%s, 16 settings): %016llx (%d UVs made, %d faces written)\n",
                    orient ? "vertical" : "horizontal", static_cast<unsigned long long>(h), uvs, faces);
    }
}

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
    double reference = 0, util = 0, write = 0, cgal = 0;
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
    double best = 1e300, bestWrite = 1e300;
    for (auto _ : st) {
        double writeUs = -1;
        best = std::min(best, TheWorld().UtilPass(nullptr, &writeUs));
        if (writeUs < 0) {
            st.SkipWithError("the write-back did not give every quad two faces");
            return;
        }
        bestWrite = std::min(bestWrite, writeUs);
    }
    g_row.util = best;
    g_row.write = bestWrite;
    st.counters["us_per_pass"] = best;
    st.counters["write_us"] = bestWrite;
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
    PrintOutputHashes();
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
    std::printf(
        "reference %.1f ms, utility %.1f ms, ratio %.2f (limit 1.5); the write-back to the host apart %.1f ms\n",
        g_row.reference / 1000, g_row.util / 1000, g_row.util / g_row.reference, g_row.write / 1000);
    if (g_row.cgal > 0)
        std::printf("CGAL mean-value parameterisation %.1f ms: %.1fx the utility's time\n", g_row.cgal / 1000,
                    g_row.cgal / g_row.util);
}
