// The rectangle UV utility's mapping of 1,000 and 100,000 quads in the UCS plane, in "Plane" and
// "Project" mode, against MapPlanar alone on the same polygons with the same frame in the same
// run (the reference: the utility's own work per polygon is that call). The mapping is what is
// timed against it: ModifyUV's steps up to MapPlanar (RectUVUtil::MapUV). The write-back after it
// hands the mapped polygons to the host's mesh (here the test host's face list, which
// triangulates them), so it is host work and is timed on its own, outside the ratio. Every result
// is checked before timing: each mode and the reference give every quad four UVs, each mode's
// UVs are MapPlanar's, and each mode writes every quad back (two triangles each). Each timed pass opens the wrap's mesh edit outside
// the timing, as the utility's base does.
// Each mode runs twice: on a mesh that carries map "UV" already (a mesh mapped before: the map's
// chains are emptied in place) and on one without it (the pass makes a chain per polygon).
// Counters: us_per_pass (best run), for the modes also vs_map_planar (its best over the
// reference's) and write_us (the best write-back).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumICell.h"
#include "core/edit/RectUVUtil.h"
#include "core/edit/bench/EditBenches.h"
#include "core/mesh/PlanarUVCS.h"
#include "core/mesh/Polys.h"
#include "core/mesh/QuadElem.h"
#include "core/mesh/UVMap.h"
#include "core/options/Opt.h"
#include "core/options/OptionCells.h"
#include "core/options/Options.h"
#include "core/scene/EditMesh.h"
#include "core/scene/GObj.h"
#include "core/scene/Ucs.h"
#include "core/tools/RectTool.h"
#include "testing/host/BestTimeReporter.h"
#include "testing/host/TestMain.h"
#include "testing/host/TestSysIO.h"
#include "testing/scene/RecScene.h"
#include "testing/scene/SceneFixtures.h"

// The class table of the executable's modules (generated).
void RegisterAllCells();

namespace {

using V3 = Vec3<double>;

constexpr int kPerRow = 500;

struct World {
    OptionsReset opts;
    RecScene scene;
    std::unique_ptr<RectUVUtil> util;
    RecWrap* wrap = nullptr;
    int quads;

    // seed 0: the flat grid of the timings; another seed lifts or tilts some quads so that the
    // modes choose differently (the hashed outputs).
    explicit World(int n, unsigned seed = 0) : quads(n)
    {
        TheTestSysIO().hostBuild = SysIO::HostBuild_Cinema4D;
        util = std::make_unique<RectUVUtil>();
        RectTool& tool = *util->ToolP();
        Ucs& u = *tool.WorkUcsM();
        u.m_csys.I = V3(1, 0, 0);
        u.m_csys.J = V3(0, -1, 0);
        u.m_csys.K = V3(0, 0, -1);
        u.m_defined = true;
        V3 pivot;
        u.m_csys.CalcPntWorldToCs(pivot, V3(1, 0.5, 0));
        tool.SetToolRayDirt(BRay<double>(pivot, V3(1, 0, 0)));
        tool.SetSizeXDirt(2);
        tool.SetSizeYDirt(1);
        tool.SetSignXDirt(1);
        tool.SetSignYDirt(1);
        if (int* m = tool.TagValueAt(RectTool::kMode)->IntDirt()) *m = RectTool::kModeCorner;
        if (int* p = tool.TagValueAt(CsTool::kPhase)->IntDirt()) *p = 1;
        tool.Refresh();
        // Quads of 0.01 m, clockwise seen from +Z (facing the UCS normal -Z), in rows.
        wrap = scene.AddMeshNode("mesh");
        std::mt19937 rng(seed);
        const double lifts[] = {0, 0, 0, 1e-12, -1e-12, 1e-4, -2e-4, 0.003};
        for (int i = 0; i < n; ++i) {
            const V3 c(0.01 * (i % kPerRow), 0.01 * (i / kPerRow), 0);
            int p[4];
            V3 d[] = {V3(0, 0, 0), V3(0, 0.01, 0), V3(0.01, 0.01, 0), V3(0.01, 0, 0)};
            if (seed != 0) {
                for (V3& q : d) q.z = lifts[rng() % 8];
                if (rng() % 5 == 0) std::swap(d[1], d[3]);  // facing away
            }
            for (int k = 0; k < 4; ++k) p[k] = wrap->m_mesh.AddPnt(c + d[k]);
            wrap->m_mesh.AddElem({p[0], p[1], p[2], p[3]}, FakeElements::Face);
        }
    }

    // "RectUV" / "UvMode" set to mode; false when the options tree lacks it.
    static bool SetMode(int mode)
    {
        HCell* rectUV = dynamic_cast<HCell*>(g_opt->Item(Opt::kRectUV));
        Tag* tag = rectUV ? rectUV->TagValueAt(RectUVOpt::kUvMode) : nullptr;
        EnumICell* e = tag ? dynamic_cast<EnumICell*>(tag->Value()) : nullptr;
        if (!e) return false;
        e->IntM() = mode;
        return true;
    }

    // The number of quads of the edited object with four UVs in map "UV".
    static int MappedCount(const GObj& o)
    {
        const PolysUVMap* m = o.m_polys.uvMaps.MapAt(o.m_polys.uvMaps.FindMap("UV"));
        int n = 0;
        for (int p = 0; m && p < m->polUV.Count(); ++p) {
            const UVChainC c = m->Chain(p);
            bool all = c && c.m_count == 4;
            for (int k = 0; all && k < 4; ++k) all = c[k] >= 0;
            n += all;
        }
        return n;
    }

    // Every quad's four UVs in map "UV", in chain order (empty without the map).
    static std::vector<double> QuadUVs(const GObj& o)
    {
        std::vector<double> out;
        const PolysUVMap* m = o.m_polys.uvMaps.MapAt(o.m_polys.uvMaps.FindMap("UV"));
        for (int p = 0; m && p < m->polUV.Count(); ++p) {
            const UVChainC c = m->Chain(p);
            for (int k = 0; c && k < c.m_count; ++k) {
                out.push_back(c[k] >= 0 ? m->uv[c[k]].x : 1e300);
                out.push_back(c[k] >= 0 ? m->uv[c[k]].y : 1e300);
            }
        }
        return out;
    }

    // FNV-1a over the object's polygons (materials, sources, chains), map "UV" (points and
    // chains) and the faces, points and UV maps written to the host.
    static std::uint64_t OutputHash(const GObj& o)
    {
        std::uint64_t h = 0xcbf29ce484222325ull;
        const Polys& mesh = o.m_polys;
        for (int j = 0; j < mesh.pols.Count(); ++j) {
            const Pol* pol = mesh.pols[j];
            if (!pol) continue;
            const int head[] = {j, pol->matI, pol->elemI, pol->chain.m_count};
            HashBytes(h, head, sizeof head);
            HashBytes(h, pol->chain.m_array, sizeof(int) * std::size_t(pol->chain.m_count));
        }
        if (const PolysUVMap* m = mesh.uvMaps.MapAt(mesh.uvMaps.FindMap("UV"))) {
            for (int i = 0; i < m->uv.m_count; ++i) HashBytes(h, &m->uv[i], sizeof m->uv[i]);
            for (int p = 0; p < m->polUV.Count(); ++p)
                if (const UVChainC c = m->Chain(p)) HashBytes(h, c.m_array, sizeof(int) * std::size_t(c.m_count));
        }
        if (const QuadElem* q = dynamic_cast<const QuadElem*>(&o.m_elem)) HashQuadHostOut(h, *q);
        return h;
    }

    static int WrittenFaces(const GObj& o)
    {
        const QuadElem* q = dynamic_cast<const QuadElem*>(&o.m_elem);
        return q ? q->outQuads.m_count : -1;
    }

    // Map "UV" with an empty chain per polygon, as the edit reads it from a host mesh that has it.
    static void GiveMap(GObj& o)
    {
        if (PolysUVMap* m = o.m_polys.uvMaps.AddEmptyMapDefer("UV", 0)) m->AddEmptyUVPolys(o.m_polys);
    }

    // One pass of the utility on the edited object, ModifyUV's two parts timed apart; the edit is
    // opened before and closed after them. Answers the mapping's microseconds, writeUs the
    // write-back's; mapped the quads with UVs, written the faces written to the host (-1 none).
    // present: the edited object has map "UV" already, as it has when the host's mesh carries it
    // (a mesh mapped before); else the pass makes the map.
    double UtilPass(int& mapped, int& written, double& writeUs, bool present, std::vector<double>* uvs = nullptr)
    {
        SSlave<GObj> obj = wrap->EditMeshM().Begin(ObjAllocFlag(RectUVUtil::kFlagPolysUv));
        GObj* o = obj.Obj();
        mapped = written = -1;
        writeUs = 0;
        double us = 0;
        if (o) {
            if (present) GiveMap(*o);
            RectUVUtil::Mapped pols;
            const auto t0 = std::chrono::steady_clock::now();
            const bool write = util->MapUV(*o, *wrap, "UV", pols);
            const auto t1 = std::chrono::steady_clock::now();
            if (write) RectUVUtil::WriteMapped(*o, pols);
            const auto t2 = std::chrono::steady_clock::now();
            us = std::chrono::duration<double, std::micro>(t1 - t0).count();
            writeUs = std::chrono::duration<double, std::micro>(t2 - t1).count();
            mapped = MappedCount(*o);
            written = write ? WrittenFaces(*o) : -1;
            if (uvs) *uvs = QuadUVs(*o);
        }
        util->ResetDrawBuff();
        wrap->EditMeshM().End();
        return us;
    }

    // The reference: MapPlanar of every polygon on the same emptied map with the same frame.
    double ReferencePass(int& mapped, std::vector<double>* uvs = nullptr)
    {
        SSlave<GObj> obj = wrap->EditMeshM().Begin(ObjAllocFlag(RectUVUtil::kFlagPolysUv));
        GObj* o = obj.Obj();
        mapped = -1;
        double us = 0;
        if (o) {
            Polys& mesh = o->m_polys;
            PolysUVMap* map = mesh.uvMaps.AddEmptyMapDefer("UV", 0);
            map->uv.m_count = 0;
            map->polUV.Reset();
            map->AddEmptyUVPolys(mesh);
            st_UV_OPTIONS options;
            options.Active = 1;
            options.StretchMode.SetValue(1);
            options.SizeU = 2;
            options.SizeV = 1;
            PlanarUVCS<double> frame;
            const CSys<double> w = wrap->CalcWrapCSys();
            util->ToolP()->CalcUvCSys(frame, options, &w);
            const auto t0 = std::chrono::steady_clock::now();
            for (int j = 0; j < mesh.pols.Count(); ++j) {
                frame.pol = j;
                map->MapPlanar(frame, mesh, options);
            }
            us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            mapped = MappedCount(*o);
            if (uvs) *uvs = QuadUVs(*o);
        }
        wrap->EditMeshM().End();
        return us;
    }
};

World& TheWorld(int n)
{
    static std::unique_ptr<World> w;
    if (!w || w->quads != n) {
        w.reset();
        InstallTestHost();
        w = std::make_unique<World>(n);
    }
    return *w;
}

struct Row {
    double reference = 0, plane = 0, project = 0, planeWrite = 0, projectWrite = 0, planeNew = 0, projectNew = 0;
};
std::map<int, Row>& Rows()
{
    static std::map<int, Row> rows;
    return rows;
}

void BM_MapPlanar(benchmark::State& st)
{
    const int n = int(st.range(0));
    World& w = TheWorld(n);
    int mapped = 0;
    std::vector<double> uvs;
    w.ReferencePass(mapped, &uvs);
    if (mapped != n || uvs.size() != size_t(8 * n)) {
        st.SkipWithError("the reference did not map every quad");
        return;
    }
    double best = 1e300;
    for (auto _ : st) best = std::min(best, w.ReferencePass(mapped));
    Rows()[n].reference = best;
    st.counters["us_per_pass"] = best;
}

void ModeBench(benchmark::State& st, int mode, bool present, double Row::*slot, double Row::*writeSlot)
{
    const int n = int(st.range(0));
    World& w = TheWorld(n);
    if (!World::SetMode(mode)) {
        st.SkipWithError("the options tree has no mapping type");
        return;
    }
    int mapped = 0;
    int written = 0;
    double writeUs = 0;
    std::vector<double> uvs, want;
    w.UtilPass(mapped, written, writeUs, present, &uvs);
    if (mapped != n || written != 2 * n) {
        st.SkipWithError("the utility did not map and write every quad");
        return;
    }
    int refMapped = 0;
    w.ReferencePass(refMapped, &want);
    bool same = uvs.size() == want.size();
    for (size_t i = 0; same && i < uvs.size(); ++i) same = std::fabs(uvs[i] - want[i]) <= 1e-12;
    if (!same) {
        st.SkipWithError("the utility's UVs are not MapPlanar's");
        return;
    }
    double best = 1e300;
    double bestWrite = 1e300;
    for (auto _ : st) {
        best = std::min(best, w.UtilPass(mapped, written, writeUs, present));
        bestWrite = std::min(bestWrite, writeUs);
    }
    Row& r = Rows()[n];
    r.*slot = best;
    if (writeSlot) r.*writeSlot = bestWrite;
    st.counters["us_per_pass"] = best;
    st.counters["write_us"] = bestWrite;
    if (r.reference > 0) st.counters["vs_map_planar"] = best / r.reference;
}

void BM_RectUVPlane(benchmark::State& st)
{
    ModeBench(st, RectUVUtil::kModePlane, true, &Row::plane, &Row::planeWrite);
}
void BM_RectUVProject(benchmark::State& st)
{
    ModeBench(st, RectUVUtil::kModeProject, true, &Row::project, &Row::projectWrite);
}
void BM_RectUVPlaneNewMap(benchmark::State& st)
{
    ModeBench(st, RectUVUtil::kModePlane, false, &Row::planeNew, nullptr);
}
void BM_RectUVProjectNewMap(benchmark::State& st)
{
    ModeBench(st, RectUVUtil::kModeProject, false, &Row::projectNew, nullptr);
}

}  // namespace

int main(int argc, char** argv)
{
    Cell::StartCellTable();
    RegisterAllCells();
    // The outputs over seeded quads, printed so that a change of the utility can show them
    // unchanged: with the map made by the pass, then with it present before (its chains reused).
    for (bool present : {false, true}) {
        InstallTestHost();
        World w(4000, 7);
        for (int mode : {RectUVUtil::kModePlane, RectUVUtil::kModeProject}) {
            if (!World::SetMode(mode)) continue;
            SSlave<GObj> obj = w.wrap->EditMeshM().Begin(ObjAllocFlag(RectUVUtil::kFlagPolysUv));
            if (GObj* o = obj.Obj()) {
                if (present) World::GiveMap(*o);
                w.util->ModifyUV(obj, *w.wrap, "UV");
                std::printf("output hash %s%s: %016llx (%d of %d quads mapped, %d faces written)\n",
                            mode == RectUVUtil::kModePlane ? "plane" : "project", present ? " (map present)" : "",
                            static_cast<unsigned long long>(World::OutputHash(*o)), World::MappedCount(*o), w.quads,
                            World::WrittenFaces(*o));
            }
            w.util->ResetDrawBuff();
            w.wrap->EditMeshM().End();
        }
    }
    for (int n : {1000, 100000}) {
        benchmark::RegisterBenchmark("MapPlanar", BM_MapPlanar)->Arg(n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("RectUV/Plane", BM_RectUVPlane)->Arg(n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("RectUV/Project", BM_RectUVProject)->Arg(n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("RectUV/PlaneNewMap", BM_RectUVPlaneNewMap)->Arg(n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("RectUV/ProjectNewMap", BM_RectUVProjectNewMap)
            ->Arg(n)
            ->Unit(benchmark::kMicrosecond);
    }
    RegisterQuadUVBenches();
    RegisterRandUVBenches();
    RegisterPipeBenches();
    RegisterCloneBenches();
    BestTimeReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) return 1;
    std::printf(
        "\nRectUVUtil's mapping against MapPlanar alone on the same quads (best times; ratio = mode / "
        "reference), the map present on the mesh; the write-back to the host apart; then with the map made "
        "by the pass\n");
    std::printf("%-8s %10s %10s %10s %7s %7s %12s %12s %10s %10s %7s %7s\n", "quads", "ref us", "plane us",
                "project us", "plane", "project", "plane wr us", "proj wr us", "new pl us", "new pr us", "new pl",
                "new pr");
    for (const auto& [n, r] : Rows())
        if (r.reference > 0)
            std::printf("%-8d %10.1f %10.1f %10.1f %7.2f %7.2f %12.1f %12.1f %10.1f %10.1f %7.2f %7.2f\n", n,
                        r.reference, r.plane, r.project, r.plane / r.reference, r.project / r.reference, r.planeWrite,
                        r.projectWrite, r.planeNew, r.projectNew, r.planeNew / r.reference, r.projectNew / r.reference);
    const auto small = Rows().find(1000);
    const auto large = Rows().find(100000);
    if (small != Rows().end() && large != Rows().end() && small->second.plane > 0 && small->second.project > 0 &&
        small->second.planeNew > 0 && small->second.projectNew > 0)
        std::printf("100000 against 1000 quads: plane %.1fx, project %.1fx; new map: plane %.1fx, project %.1fx\n",
                    large->second.plane / small->second.plane, large->second.project / small->second.project,
                    large->second.planeNew / small->second.planeNew,
                    large->second.projectNew / small->second.projectNew);
    PrintQuadUVRows();
    PrintRandUVRows();
    PrintPipeRows();
    PrintCloneRows();
    return BenchExitStatus(reporter);
}
