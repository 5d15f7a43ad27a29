// The random UV utility over 10^3 and 10^4 volumes of 100 polygons (10 x 10 quads apart from each
// other, map "UV" read from the host): ModifyUV's time per volume must stay flat, 10^4 volumes at
// most 11x the time of 10^3. Checked before timing: the edit finds every volume, each volume's
// UVs move rigidly by its one draw (a shift of "PosU" 0.5), and every quad is written back (two
// triangles each).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/edit/RandDraw.h"
#include "core/edit/RandUVOpt.h"
#include "core/edit/RandUVUtil.h"
#include "core/edit/bench/EditBenches.h"
#include "core/mesh/CVolumes.h"
#include "core/mesh/QuadElem.h"
#include "core/mesh/UVMap.h"
#include "core/scene/EditMesh.h"
#include "core/scene/GObj.h"
#include "testing/host/TestMain.h"
#include "testing/host/TestSysIO.h"
#include "testing/scene/RecScene.h"
#include "testing/scene/SceneFixtures.h"

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;

constexpr int kSide = 10;  // quads per side of a volume

// Draws of a fixed cycle over [0, 2^31 - 1]: each volume's four of its own.
unsigned g_draw = 0;
RandDraw CycleDraw()
{
    g_draw = g_draw * 1103515245u + 12345u;
    return RandDraw{static_cast<long long>(g_draw & 0x7fffffffu), 2147483647};
}

struct World {
    OptionsReset opts;
    RecScene scene;
    std::unique_ptr<RandUVUtil> util;
    RecWrap* wrap = nullptr;
    int volumes;
    std::uint64_t hash = 0;  // of the checked pass

    explicit World(int n) : volumes(n)
    {
        TheTestSysIO().hostBuild = SysIO::HostBuild_Cinema4D;
        util = std::make_unique<RandUVUtil>();
        dynamic_cast<DblCell*>(util->Data()->TagValueAt(RandUVOpt::kPosU)->Value())->ValueM() = 0.5;
        wrap = scene.AddMeshNode("pieces");
        for (int v = 0; v < n; ++v) {
            const V3 at(2.0 * kSide * (v % 100), 2.0 * kSide * (v / 100), 0);
            int p[kSide + 1][kSide + 1];
            for (int i = 0; i <= kSide; ++i)
                for (int j = 0; j <= kSide; ++j) p[i][j] = wrap->m_mesh.AddPnt(at + V3(i, j, 0));
            for (int i = 0; i < kSide; ++i)
                for (int j = 0; j < kSide; ++j)
                    wrap->m_mesh.AddElem({p[i][j], p[i + 1][j], p[i + 1][j + 1], p[i][j + 1]}, FakeElements::Face);
        }
        // Map "UV": each corner its (x, y).
        QuadElem* in = dynamic_cast<QuadElem*>(wrap->EditMeshM().ElemInDefer());
        if (!in) return;
        auto* map = new QuadMap<double>(DynamicString<char>("UV"));
        for (int f = 0; f < in->inQuads.m_count; ++f) {
            UvQuad<double> q;
            for (int k = 0; k < 4; ++k) {
                const V3& a = in->inPnts[in->inQuads[f].pnt[k]];
                q.uv[k] = V2(a.x, a.y);
            }
            map->uvQuads.Add(q, 4);
        }
        in->inMaps.Move(map, 4);
    }

    // One ModifyUV on the edited object (the edit opened and closed outside the timing); ok tells
    // whether every volume was found, moved rigidly and written.
    double Pass(bool check, bool& ok)
    {
        ok = false;
        SSlave<GObj> obj = wrap->EditMeshM().Begin(ObjAllocFlag(RandUVUtil::kFlagVolumesUv));
        GObj* o = obj.Obj();
        double us = -1;
        if (o && o->m_volumes && o->m_volumes->objs.Count() == volumes) {
            const RandDrawSource prev = SetRandDrawSource(&CycleDraw);
            g_draw = 0;
            std::vector<V2> before;
            if (check) before = FirstUVs(*o);
            const auto t0 = std::chrono::steady_clock::now();
            util->ModifyUV(obj, *wrap, "UV");
            us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            SetRandDrawSource(prev);
            const QuadElem* out = dynamic_cast<const QuadElem*>(&o->m_elem);
            ok = out && out->outQuads.m_count == 2 * kSide * kSide * volumes;
            if (check) ok = ok && Rigid(*o, before);
            if (check) hash = OutputHash(*o);
        }
        wrap->EditMeshM().End();
        return us;
    }

    // Per volume the UV of each corner of each polygon, volumes one after the other.
    static std::vector<V2> FirstUVs(const GObj& o)
    {
        std::vector<V2> out;
        for (int v = 0; v < o.m_volumes->objs.Count(); ++v) {
            const CutEdg* vol = o.m_volumes->objs[v];
            const PolysUVMap* m = vol ? vol->uvMaps.MapAt(vol->uvMaps.FindMap("UV")) : nullptr;
            for (int p = 0; m && p < m->polUV.Count(); ++p)
                if (const UVChainC c = m->Chain(p))
                    for (int k = 0; k < c.m_count; ++k) out.push_back(c[k] >= 0 ? m->uv[c[k]] : V2(-99, -99));
        }
        return out;
    }

    // FNV-1a over the volumes' UVs and the faces, points and UV maps written to the host.
    static std::uint64_t OutputHash(const GObj& o)
    {
        std::uint64_t h = 0xcbf29ce484222325ull;
        for (const V2& uv : FirstUVs(o)) HashBytes(h, &uv, sizeof uv);
        if (const QuadElem* q = dynamic_cast<const QuadElem*>(&o.m_elem)) HashQuadHostOut(h, *q);
        return h;
    }

    // Each volume's UVs moved by one shift in [-0.5, 0.5] in U, none in V.
    static bool Rigid(const GObj& o, const std::vector<V2>& before)
    {
        const std::vector<V2> after = FirstUVs(o);
        if (after.size() != before.size() || after.size() != std::size_t(4) * kSide * kSide * o.m_volumes->objs.Count())
            return false;
        const std::size_t per = std::size_t(4) * kSide * kSide;
        for (std::size_t v = 0; v * per < after.size(); ++v) {
            const double du = after[v * per].x - before[v * per].x;
            if (!(std::fabs(du) <= 0.5)) return false;
            for (std::size_t i = v * per; i < (v + 1) * per; ++i)
                if (std::fabs(after[i].x - before[i].x - du) > 1e-9 || after[i].y != before[i].y) return false;
        }
        return true;
    }
};

World& TheWorld(int n)
{
    static std::unique_ptr<World> w;
    if (!w || w->volumes != n) {
        w.reset();
        InstallTestHost();
        w = std::make_unique<World>(n);
    }
    return *w;
}

std::map<int, double>& Best()
{
    static std::map<int, double> best;
    return best;
}

std::map<int, std::uint64_t>& Hashes()
{
    static std::map<int, std::uint64_t> hashes;
    return hashes;
}

void BM_RandUV(benchmark::State& st)
{
    const int n = int(st.range(0));
    World& w = TheWorld(n);
    bool ok = false;
    w.Pass(true, ok);
    if (!ok) {
        st.SkipWithError("the utility did not move and write every volume rigidly");
        return;
    }
    Hashes()[n] = w.hash;
    double best = 1e300;
    for (auto _ : st) best = std::min(best, w.Pass(false, ok));
    Best()[n] = best;
    st.counters["us_per_pass"] = best;
    st.counters["us_per_volume"] = best / n;
}

}  // namespace

void RegisterRandUVBenches()
{
    for (int n : {1000, 10000})
        benchmark::RegisterBenchmark("RandUV/ModifyUV", BM_RandUV)
            ->Arg(n)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
}

void PrintRandUVRows()
{
    for (const auto& [n, h] : Hashes())
        std::printf("\nRandUVUtil output hash, %d volumes: %016llx", n, static_cast<unsigned long long>(h));
    const auto small = Best().find(1000);
    const auto large = Best().find(10000);
    if (small == Best().end() || large == Best().end() || small->second <= 0) return;
    std::printf(
        "\nRandUVUtil over volumes of %d polygons (best times): 1000 %.1f ms, 10000 %.1f ms, ratio %.2f "
        "(limit 11)\n",
        kSide * kSide, small->second / 1000, large->second / 1000, large->second / small->second);
}
