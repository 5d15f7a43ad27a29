// The Road Lines tool's build and the Bool tool's click in an lwhost tool run, each against the
// core call it forwards to, in the same run:
// - road lines over 10^3 and 10^4 selected straight 'CUR2' curves of length 10 (the defaults: one
//   dashed line, 16 outline curves per curve) against GObj::buildRoadLines on the same lines in a
//   plain curve set written into test elements. Checked first: 16 curves per line on both sides,
//   the tool's sources gone. Goals: the tool at most 1.3 times the reference; 10 times the curves
//   at most 11 times the time.
// - one Bool click ("add") in the Top view on the second of two cubes of 10^4 faces each
//   (41 x 41 quads a side; the second moved by (0.5, 0.31, 0.17)) against GObj::BoolVolumes on
//   the same cubes as test host faces, volumes read outside the timing. Checked first: both
//   results of the union's volume. Goal: the click at most 1.3 times the reference.
// Each timed edit is rolled back outside the timing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/curves/tests/FakeElements.h"
#include "core/foundation/Language.h"
#include "core/mesh/tests/VolumeFixtures.h"
#include "core/options/Options.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/BoolTool.h"
#include "hosts/lightwave/classic/RoadLines.h"
#include "hosts/lightwave/startup.h"
#include "hosts/lightwave/tests/ChunkTextEncoder.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

namespace {
using V3 = Vec3<double>;
bool g_checkFailed = false;
constexpr double kLength = 10.0;
constexpr int kSide = 41;  // quads along a cube's edge: 6 * 41 * 41 = 10086 faces

// The module started in a temporary HOME and a host.
struct Session {
    Session()
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
        run = std::make_unique<LwToolRun>(*host);
    }
    ~Session()
    {
        if (run && active) {
            run->End(false);
            run->Done();
        }
        run.reset();
        host.reset();
        Shutdown(value);
        SetGlobalFunc(nullptr);
    }
    std::size_t Count(std::uint32_t type) const
    {
        std::size_t n = 0;
        for (const LwCorePolygon* p : host->polygons.Live()) n += p->type == type;
        return n;
    }
    TempHome home;
    void* value = nullptr;
    std::unique_ptr<LwHost> host;
    std::unique_ptr<LwToolRun> run;
    bool active = false;
};

// ---- road lines ----

V3 LineStart(int k) { return V3(0, 0, 2.0 * k); }

// A host that counts the curves written as road lines.
class CountingElements : public FakeElements {
public:
    int roadCurves = 0;
    void WriteCurs(Container<Cur>& cs, Points<double>&, const char* kind, DynamicArray<int>*) override
    {
        if (kind && std::string(kind) == "Road Lines")
            for (int i = 0; i < cs.Count(); ++i) roadCurves += cs[i] != nullptr;
    }
};

int RoadLinesDirect(const OPTIONS& o, int n)
{
    CountingElements elements;
    GObj obj(elements);
    Curs curs(&elements);
    for (int k = 0; k < n; ++k) curs.AddLine(LineStart(k), LineStart(k) + V3(kLength, 0, 0), -1, n);
    obj.buildRoadLines(curs, o.roadLinesMode, o.offsetTolerance, o.roadLinesSpace, o.roadLinesLine1, o.roadLinesLine2,
                       o.roadLinesWidth, o.roadLinesLength, o.roadLinesDashSpace, o.roadLinesDotSpace,
                       o.roadLinesDashDotSpace, PAXIS_Y, 1e-4);
    return elements.roadCurves;
}

void RoadLines(benchmark::State& state, bool direct)
{
    const int n = int(state.range(0));
    Session s;
    {
        LwMeshBuilder m(s.host->polygons);
        for (int k = 0; k < n; ++k) {
            const V3 a = LineStart(k);
            const LwPolygonHandle p = m.PolygonAt(kLwTypeCUR2, {{a.x, a.y, a.z}, {a.x + kLength, a.y, a.z}});
            s.host->polygons.SetTag(p, kLwTagNURB, ChunkText().Ints({1, 2}).Text());
            s.host->polygons.SetTag(p, kLwTagNKNT, ChunkText().Int(1).Doubles({0, 0, 1, 1}).Text());
            s.host->polygons.SetTag(p, kLwTagNWGT, ChunkText().Doubles({1, 1}).Text());
            m.SelectPolygon(p);
        }
    }
    OPTIONS* o = options.Obj();
    s.active = o && s.run->Activate(&Activate_q_RoadLines) == 0;
    if (!s.active) {
        g_checkFailed = true;
        state.SkipWithError("the tool did not start");
        return;
    }
    o->DefaultOptions();
    // Both results first: four dashes of four outline curves per line.
    s.run->Build();
    const std::size_t written = s.Count(kLwTypeCUR2);
    s.host->AbortEdit();
    if (written != std::size_t(16 * n) || RoadLinesDirect(*o, n) != 16 * n) {
        g_checkFailed = true;
        state.SkipWithError("the tool or the reference did not write 16 curves per line");
        return;
    }
    for (auto _ : state) {
        if (direct) {
            benchmark::DoNotOptimize(RoadLinesDirect(*o, n));
            continue;
        }
        s.run->Build();
        state.PauseTiming();
        benchmark::DoNotOptimize(s.host->polygons.Live().size());
        s.host->AbortEdit();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK_CAPTURE(RoadLines, tool, false)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RoadLines, buildRoadLines, true)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// ---- bool ----

const V3 kShift(0.5, 0.31, 0.17);

// The outward faces of the unit cube at lo, kSide quads a side; corners on an exact grid so that
// neighbouring faces share their points by position.
std::vector<volume_test::Loop> GridCube(const V3& lo)
{
    const int c[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    const int f[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}};
    auto at = [&](const int g[3]) {
        return V3(lo.x + double(g[0]) / kSide, lo.y + double(g[1]) / kSide, lo.z + double(g[2]) / kSide);
    };
    std::vector<volume_test::Loop> out;
    for (const auto& q : f) {
        int o[3], a[3], b[3];
        for (int k = 0; k < 3; ++k) {
            o[k] = c[q[0]][k] * kSide;
            a[k] = c[q[1]][k] - c[q[0]][k];
            b[k] = c[q[3]][k] - c[q[0]][k];
        }
        for (int i = 0; i < kSide; ++i)
            for (int j = 0; j < kSide; ++j) {
                volume_test::Loop l;
                const int di[4] = {0, 1, 1, 0}, dj[4] = {0, 0, 1, 1};
                for (int k = 0; k < 4; ++k) {
                    int g[3];
                    for (int x = 0; x < 3; ++x) g[x] = o[x] + a[x] * (i + di[k]) + b[x] * (j + dj[k]);
                    l.push_back(at(g));
                }
                out.push_back(l);
            }
    }
    return out;
}

double UnionVolume() { return 2.0 - (1.0 - kShift.x) * (1.0 - kShift.y) * (1.0 - kShift.z); }

// A host that keeps the faces written.
class FaceElements : public FakeElements {
public:
    std::vector<volume_test::Loop> written;
    void WritePolys(Container<Pol>& pols, const MeshUVMaps&, const DynamicArray<int>*) override
    {
        for (int i = 0; i < pols.Count(); ++i) {
            if (pols[i] == nullptr) continue;
            volume_test::Loop l;
            for (int k = 0; k < pols[i]->Count(); ++k)
                l.push_back(pols[i]->pnts->pos.m_array[pols[i]->chain.m_array[k]]);
            written.push_back(l);
        }
    }
};

struct Direct {
    FaceElements host;
    std::unique_ptr<GObj> obj;
    explicit Direct(const std::vector<volume_test::Loop>& a, const std::vector<volume_test::Loop>& b)
    {
        volume_test::AddHostFaces(host, a);
        volume_test::AddHostFaces(host, b);
        obj = std::make_unique<GObj>(host);
        obj->AllocVolumesUV(true, true);
    }
    double Volume()
    {
        std::vector<volume_test::Loop> loops;
        volume_test::CollectHostLoops(loops, host, host.removed);
        for (const auto& l : host.written) loops.push_back(l);
        return volume_test::Check(loops, 1e-6, false).volume;
    }
};

double HostVolume(const LwHost& host)
{
    std::vector<volume_test::Loop> loops;
    for (const LwCorePolygon* p : host.polygons.Live()) {
        if (p->type != kLwTypeFACE) continue;
        volume_test::Loop l;
        for (LwPntID id : p->ids) {
            const double* x = static_cast<const LwCorePoint*>(id)->xyz;
            l.emplace_back(x[0], x[1], x[2]);
        }
        loops.push_back(l);
    }
    return std::fabs(volume_test::Check(loops, 1e-6, false).volume);
}

void BoolClick(benchmark::State& state, bool direct)
{
    const std::vector<volume_test::Loop> a = GridCube(V3(0, 0, 0)), b = GridCube(kShift);
    Session s;
    {
        LwMeshBuilder m(s.host->polygons);
        for (const auto* cube : {&a, &b}) {
            std::map<std::tuple<double, double, double>, int> index;
            for (const volume_test::Loop& l : *cube) {
                std::vector<int> chain;
                for (const V3& p : l) {
                    auto it = index.find({p.x, p.y, p.z});
                    if (it == index.end())
                        it = index.emplace(std::make_tuple(p.x, p.y, p.z), m.Point({p.x, p.y, p.z})).first;
                    chain.push_back(it->second);
                }
                m.SelectPolygon(m.Polygon(kLwTypeFACE, chain));
            }
        }
    }
    // The tool started afresh, the mesh read by its first build: a click then picks and combines.
    auto start = [&s] {
        if (s.active) {
            s.run->End(false);
            s.run->Done();
        }
        OPTIONS* o = options.Obj();
        s.active = o && s.run->Activate(&Activate_q_BoolTool) == 0;
        if (!s.active) return false;
        o->boolOperation = 0;
        o->boolCurves = 1;
        o->boolPolygons = 1;
        o->boolKeepCutObject = 0;
        s.run->Step();
        return true;
    };
    if (!start()) {
        g_checkFailed = true;
        state.SkipWithError("the tool did not start");
        return;
    }
    // On the second cube's side x = 1.5, seen edge-on from the top.
    const LwVec3 at = {kShift.x + 1.0, 0, kShift.z + 0.5};
    // Both results first: the union's volume.
    s.run->Down("Top", at);
    const double ours = HostVolume(*s.host);
    s.host->AbortEdit();
    if (!start()) {
        g_checkFailed = true;
        state.SkipWithError("the tool did not start again");
        return;
    }
    Direct check(a, b);
    check.obj->BoolVolumes(1, RTBOOL_ADD, 0, 1e-6);
    const double theirs = check.Volume();
    if (std::fabs(ours - UnionVolume()) > 1e-9 || std::fabs(theirs - UnionVolume()) > 1e-9) {
        std::printf("bool: tool %.12g, reference %.12g, union %.12g\n", ours, theirs, UnionVolume());
        g_checkFailed = true;
        state.SkipWithError("the tool or the reference missed the union's volume");
        return;
    }
    for (auto _ : state) {
        if (direct) {
            state.PauseTiming();
            Direct d(a, b);
            state.ResumeTiming();
            d.obj->BoolVolumes(1, RTBOOL_ADD, 0, 1e-6);
            state.PauseTiming();
            benchmark::DoNotOptimize(d.host.written.size());
            state.ResumeTiming();
            continue;
        }
        state.PauseTiming();
        start();
        state.ResumeTiming();
        s.run->Down("Top", at);
        state.PauseTiming();
        benchmark::DoNotOptimize(s.host->polygons.Live().size());
        s.host->AbortEdit();
        state.ResumeTiming();
    }
}

BENCHMARK_CAPTURE(BoolClick, tool, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BoolClick, BoolVolumes, true)->Unit(benchmark::kMillisecond);
}  // namespace

bool PrintClassicToolsVSummary(const BestTimeReporter& reporter)
{
    std::printf(
        "\nThe Road Lines tool's build against GObj::buildRoadLines (reference; goal: at most 1.3; 10x the "
        "curves at most 11x)\n");
    std::printf("%-8s %14s %14s %10s\n", "curves", "tool", "buildRoadLines", "ratio");
    const double small = BestTime(reporter, "RoadLines/tool/1000");
    for (int n : {1000, 10000}) {
        const double t = BestTime(reporter, "RoadLines/tool/" + std::to_string(n));
        const double r = BestTime(reporter, "RoadLines/buildRoadLines/" + std::to_string(n));
        if (t < 0 || r < 0) continue;
        std::printf("%-8d %14.3f %14.3f %10.3f  %s\n", n, t * 1e-6, r * 1e-6, t / r,
                    t <= 1.3 * r ? "within" : "beyond the goal");
    }
    const double large = BestTime(reporter, "RoadLines/tool/10000");
    if (small > 0 && large > 0)
        std::printf("10^3 -> 10^4 curves: the tool %.2f times the time (%s)\n", large / small,
                    large <= 11 * small ? "within" : "beyond the goal");
    const double t = BestTime(reporter, "BoolClick/tool"), r = BestTime(reporter, "BoolClick/BoolVolumes");
    if (t > 0 && r > 0)
        std::printf(
            "\nOne Bool click on two cubes of 10086 faces: tool %.3f ms, GObj::BoolVolumes %.3f ms, ratio "
            "%.3f (goal at most 1.3: %s)\n",
            t * 1e-6, r * 1e-6, t / r, t <= 1.3 * r ? "within" : "beyond the goal");
    return !g_checkFailed;
}
