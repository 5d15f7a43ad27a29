// The make triple command in an lwhost run over 10^4 and 10^5 selected quads with a UV map, against
// a loop of TriplePolygonUV on the same faces read. Each result is checked first: two triangles a
// quad from both. The quad mapper's rebuild in an lwhost tool run over grids of 10^3 and 10^4
// quads, against MapQuadGrid plus InterpolateQuadGrid on the same grid, made ready before timing;
// checked first: every grid corner written with the UV the reference gives its point.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/GridArray.h"
#include "core/foundation/Language.h"
#include "core/mesh/Container2D.h"
#include "core/mesh/Polys.h"
#include "core/mesh/QuadGrid.h"
#include "core/mesh/QuadPolygon.h"
#include "core/mesh/UVMap.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "core/options/SnapOpt.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/QuadUVTool.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestMain.h"
#include "testing/host/TestSysIO.h"

int Activate_q_MakeTriple(int version, LwGlobalFunc global, void* local, void* serverData);

namespace {
using V3 = Vec3<double>;
bool g_checkFailed = false;
constexpr int kColumns = 100;

// quads / kColumns rows of kColumns unit quads, all selected, with a per-point "Texture" map.
void BuildGrid(LwHost& host, int quads)
{
    LwMeshBuilder b(host.polygons);
    LwVertexMap* uv = b.Map(kLwMapTXUV, "Texture", 2);
    const int rows = quads / kColumns;
    for (LwPolygonHandle h : b.Grid(kColumns, rows)) b.SelectPolygon(h);
    for (int k = 0; k < host.polygons.PointCount(); ++k) {
        const LwCorePoint* p = host.polygons.Point(k);
        b.Value(uv, k, {float(p->xyz[0] / kColumns), float(p->xyz[1] / rows)});
    }
}

struct Session {
    // The host first, then the module started with it current (as the tool tests do).
    Session()
    {
        NewHost();
        SetGlobalFunc(nullptr);
        value = Startup();
        host->MakeCurrent();
    }
    void NewHost()
    {
        host.reset();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
    }
    ~Session()
    {
        host.reset();
        Shutdown(value);
        SetGlobalFunc(nullptr);
    }
    TempHome home;
    void* value = nullptr;
    std::unique_ptr<LwHost> host;
};

bool RunTriple(Session& s)
{
    LwToolRun run(*s.host);
    return run.Command(&Activate_q_MakeTriple) == 0;
}

bool TwoTrianglesAQuad(Session& s, int quads)
{
    return int(s.host->polygons.Polygons(kLwTypeFACE).size()) == 2 * quads;
}

void MakeTripleCommand(benchmark::State& state)
{
    const int quads = int(state.range(0));
    Session s;
    BuildGrid(*s.host, quads);
    if (!RunTriple(s) || !TwoTrianglesAQuad(s, quads)) {
        g_checkFailed = true;
        state.SkipWithError("the command does not leave two triangles a quad");
        return;
    }
    // Each timed run's result is checked outside the timing.
    for (auto _ : state) {
        state.PauseTiming();
        s.NewHost();
        BuildGrid(*s.host, quads);
        state.ResumeTiming();
        const bool ran = RunTriple(s);
        state.PauseTiming();
        const bool ok = ran && TwoTrianglesAQuad(s, quads);
        state.ResumeTiming();
        if (!ok) {
            g_checkFailed = true;
            state.SkipWithError("a timed run does not leave two triangles a quad");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * quads);
}

// TriplePolygonUV over every face read as the command reads them, copied afresh for each run.
void MakeTripleLoop(benchmark::State& state)
{
    const int quads = int(state.range(0));
    Session s;
    BuildGrid(*s.host, quads);
    LwElements elements;
    LwMeshEditOp* op = s.host->BeginEdit();
    elements.AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, op);
    GObj gobj(elements);
    gobj.m_polys.AddFromElem(true, true, true, false);
    const Polys& read = gobj.m_polys;
    // The command's room for the triangles made first here too: both split in linear time.
    const auto loop = [quads](Polys& work) {
        work.pols.ReAllocMem(work.pols.Count() + 2 * quads);
        for (int j = 0; j < work.uvMaps.Count(); ++j)
            if (PolysUVMap* map = work.uvMaps.MapAt(j))
                map->polUV.Reserve(map->polUV.Count() + 2 * quads,
                                   map->polUV.RoomEntries() + map->polUV.DeadEntries() + 6 * quads);
        for (int k = 0, n = work.pols.Count(); k < n; ++k) work.TriplePolygonUV(k, 1.5873015873015873e-6);
    };
    {
        Polys work(read);
        loop(work);
        int triangles = 0;
        for (int k = 0; k < work.pols.Count(); ++k) triangles += work.pols[k] && work.pols[k]->chain.m_count == 3;
        if (read.pols.Count() != quads || triangles != 2 * quads) {
            g_checkFailed = true;
            state.SkipWithError("the loop does not make two triangles a quad");
            s.host->AbortEdit();
            return;
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto work = std::make_unique<Polys>(read);
        state.ResumeTiming();
        loop(*work);
        state.PauseTiming();
        work.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * quads);
    elements.Bind(nullptr);
    s.host->AbortEdit();
}

BENCHMARK(MakeTripleCommand)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(MakeTripleLoop)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// ---- the quad mapper ----

// quads / kColumns rows of kColumns unit quads in the XY plane, all selected, with a "Texture" map
// of (0, 0) at every point made current.
void QuadMesh(LwHost& host, int quads)
{
    LwMeshBuilder b(host.polygons);
    LwVertexMap* uv = b.Map(kLwMapTXUV, "Texture", 2);
    for (LwPolygonHandle h : b.Grid(kColumns, quads / kColumns)) b.SelectPolygon(h);
    for (int k = 0; k < host.polygons.PointCount(); ++k) b.Value(uv, k, {0, 0});
    host.currentTextureMap = "Texture";
}

// The tool's run with the quad under (0.5, 0.5) picked in the perspective view and its grid grown
// over the whole mesh.
struct QuadSession {
    // The tool picks through the scene's snapping only in a LightWave host build: the test host's
    // system services for this run (the other runs keep the program's).
    struct TestHost {
        TestHost() : previous(SetSysIOFactory(nullptr))
        {
            sys.ResetObj();
            InstallTestHost();
            TheTestSysIO().hostBuild = SysIO::HostBuild_LightWave;
        }
        ~TestHost()
        {
            sys.ResetObj();
            SetSysIOFactory(previous);
        }
        SysIOFactory previous;
    };
    explicit QuadSession(int quads)
    {
        QuadMesh(*s.host, quads);
        run = std::make_unique<LwToolRun>(*s.host);
        if (run->Activate(&Activate_q_QuadUVTool) != 0) return;
        run->Step();
        run->Down("Perspective", {0.5, 0.5, 0});
        st_QuadUVData* d = Record();
        if (!d || !d->tool) return;
        for (e_Edg4 side : {EDG4_0, EDG4_1, EDG4_2, EDG4_3}) d->tool->_expandGrid(side, 1, true);
        ok = d->tool->grid.Rows() * d->tool->grid.Cols() == quads;
    }
    ~QuadSession()
    {
        if (!run) return;
        run->End(false);
        run->Done();
        run.reset();
    }
    st_QuadUVData* Record() { return run ? static_cast<st_QuadUVData*>(run->Tool().instance) : nullptr; }
    TestHost test;
    Session s;
    std::unique_ptr<LwToolRun> run;
    bool ok = false;
};

// The reference's inputs, made from the tool's grid and a copy of its polygons before timing.
struct QuadReference {
    explicit QuadReference(st_QuadUVData& d) : copy(d.snap->m_polys, false, nullptr), grid(d.tool->grid)
    {
        copy.polTopo.AllocPntPolI();
        int at = copy.uvMaps.FindMap("Texture");
        if (at < 0) at = copy.uvMaps.AddEmptyMap("Texture", 0);
        map = copy.uvMaps.MapAt(at);
        CalculatePntGridFromQuadGrid(pnts, grid);
        // The record the tool's build mapped with.
        if (const OPTIONS* o = ::options.Obj()) opt = o->rectangleUV;
    }
    // The two calls on an emptied map; false without the map.
    bool Map()
    {
        if (!map) return false;
        map->ResetChains(copy);
        Container<DynamicArray<double>> edgeDist;
        GridArray<Vec4<int>> quadEdges;
        CalculateDistancesFromQuadGrid(dist, edgeDist, quadEdges, copy.pnts.pos, grid, 0, 0, 0);
        map->MapQuadGrid(pnts, dist, &grid, copy, opt);
        map->InterpolateQuadGrid(edgeDist, quadEdges, grid, copy, 0);
        return true;
    }
    Polys copy;
    Container2D<QuadPolygon<double>> grid;
    PolysUVMap* map = nullptr;
    GridArray<int> pnts;
    GridArray<Vec2<double>> dist;
    st_UV_OPTIONS opt;
};

// Every corner of the host's faces in "Texture" at the UV the reference gives the same point (by
// position), and as many corners as the reference maps.
bool SameQuadUVs(const LwHost& host, QuadReference& ref)
{
    if (!ref.Map()) return false;
    const Polys& c = ref.copy;
    const auto less = [](const V3& a, const V3& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
    std::vector<std::pair<V3, Vec2<double>>> want;
    for (int p = 0; p < c.pols.Count(); ++p) {
        const Pol* pol = c.pols[p];
        const UVChainC chain = ref.map->Chain(p);
        if (!pol || !chain || chain.m_count != pol->chain.m_count) return false;
        for (int k = 0; k < chain.m_count; ++k) {
            if (chain[k] < 0) return false;
            want.emplace_back(c.pnts.pos[pol->chain[k]], ref.map->uv[chain[k]]);
        }
    }
    std::sort(want.begin(), want.end(), [&](const auto& a, const auto& b) { return less(a.first, b.first); });
    const LwVertexMap* uv = host.polygons.FindVertexMap(kLwMapTXUV, "Texture");
    if (!uv) return false;
    std::size_t corners = 0;
    for (LwPolygonHandle h : host.polygons.Polygons(kLwTypeFACE)) {
        const auto* p = static_cast<const LwCorePolygon*>(h);
        for (LwPntID id : p->ids) {
            const auto* pt = static_cast<const LwCorePoint*>(id);
            const auto f = uv->polyValues.find({pt, p});
            if (f == uv->polyValues.end() || f->second.size() != 2) return false;
            const V3 at(pt->xyz[0], pt->xyz[1], pt->xyz[2]);
            const auto w = std::lower_bound(want.begin(), want.end(), at,
                                            [&](const auto& a, const V3& b) { return less(a.first, b); });
            if (w == want.end() || !(w->first == at) || f->second[0] != float(w->second.x) ||
                f->second[1] != float(w->second.y))
                return false;
            ++corners;
        }
    }
    return corners == want.size();
}

void QuadMapper(benchmark::State& state, bool reference)
{
    const int quads = int(state.range(0));
    QuadSession q(quads);
    st_QuadUVData* d = q.Record();
    if (!q.ok || !d) {
        g_checkFailed = true;
        state.SkipWithError("the grid does not cover the mesh");
        return;
    }
    q.run->Build();
    QuadReference ref(*d);
    if (!SameQuadUVs(*q.s.host, ref)) {
        g_checkFailed = true;
        state.SkipWithError("the tool's UVs are not the reference's");
        return;
    }
    for (auto _ : state) {
        if (reference) benchmark::DoNotOptimize(ref.Map());
        else benchmark::DoNotOptimize(q.run->Build());
    }
    state.SetItemsProcessed(state.iterations() * quads);
}

BENCHMARK_CAPTURE(QuadMapper, rebuild, false)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(QuadMapper, reference, true)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void PrintPair(const BestTimeReporter& reporter, const char* ours, const char* plain, int small, int large)
{
    std::printf("%-8s %14s %14s %8s\n", "quads", ours, plain, "ratio");
    for (int n : {small, large}) {
        const double a = BestTime(reporter, std::string(ours) + "/" + std::to_string(n));
        const double b = BestTime(reporter, std::string(plain) + "/" + std::to_string(n));
        if (a > 0 && b > 0) std::printf("%-8d %14.3f %14.3f %8.3f\n", n, a * 1e-6, b * 1e-6, a / b);
    }
    for (const char* kind : {ours, plain}) {
        const double a = BestTime(reporter, std::string(kind) + "/" + std::to_string(small));
        const double b = BestTime(reporter, std::string(kind) + "/" + std::to_string(large));
        if (a > 0 && b > 0) std::printf("%s: 10x the quads takes %.2f times the time\n", kind, b / a);
    }
}
}  // namespace

bool PrintUvTripleFlipSummary(const BestTimeReporter& reporter)
{
    std::printf(
        "\nMake triple: the command in lwhost against a loop of TriplePolygonUV (goal: at most 2; 10x the "
        "quads at most 11x the time)\n");
    PrintPair(reporter, "MakeTripleCommand", "MakeTripleLoop", 10000, 100000);
    std::printf(
        "\nThe quad mapper's rebuild in lwhost against MapQuadGrid plus InterpolateQuadGrid on the same grid "
        "(goal: at most 2; 10x the quads at most 11x the time)\n");
    PrintPair(reporter, "QuadMapper/rebuild", "QuadMapper/reference", 1000, 10000);
    return !g_checkFailed;
}
