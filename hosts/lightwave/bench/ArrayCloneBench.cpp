// The array clone's build: a selected box of 12 triangles copied 999 (counts 9, 9, 9) and 9,999
// times (9, 9, 99) by BuildArray in an lwhost tool run, against the reference, a plain loop
// writing the same moved points and triangles (their sources as templates) through the same table. Both meshes are compared
// point for point and face by face before the timing; each timed edit is rolled back outside the
// timing. The summary gives the times, BuildArray over the plain loop and the growth from 999 to
// 9,999 copies, and a hash of each BuildArray output.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/edit/ToolTags.h"
#include "core/foundation/Language.h"
#include "core/options/Opt.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/ArrayClone.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

namespace {
constexpr double kStep = 2.0;
const std::array<LwMeshBuilder::P3, 8> kCorners = {
    {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}};
const std::array<std::array<int, 3>, 12> kTriangles = {{{0, 3, 2},
                                                        {0, 2, 1},
                                                        {4, 5, 6},
                                                        {4, 6, 7},
                                                        {0, 1, 5},
                                                        {0, 5, 4},
                                                        {1, 2, 6},
                                                        {1, 6, 5},
                                                        {2, 3, 7},
                                                        {2, 7, 6},
                                                        {3, 0, 4},
                                                        {3, 4, 7}}};

void SelectedBox(LwHost& host)
{
    LwMeshBuilder b(host.polygons);
    std::vector<int> p;
    for (const auto& c : kCorners) p.push_back(b.Point(c));
    for (const auto& t : kTriangles) b.SelectPolygon(b.Polygon(LwMeshBuilder::kFace, {p[t[0]], p[t[1]], p[t[2]]}));
}

// The module started in a temporary HOME, a host with the box, the tool active with its grid
// placed at the Top view's origin: every Build writes the copies.
struct Session {
    explicit Session(int cz)
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
        SelectedBox(*host);
        run = std::make_unique<LwToolRun>(*host);
        ok = run->Activate(&Activate_ArrayClone) == 0;
        if (!ok) return;
        auto* d = static_cast<st_ArrayCloneData*>(run->Tool().instance);
        *g_opt->TagValueAt(Opt::kArrayCloneCountX)->IntDirt() = 9;
        *g_opt->TagValueAt(Opt::kArrayCloneCountY)->IntDirt() = 9;
        *g_opt->TagValueAt(Opt::kArrayCloneCountZ)->IntDirt() = cz;
        *g_opt->TagValueAt(Opt::kModifySegFull)->IntDirt() = 0;
        for (int at : {ArrayTool::kSizeX, ArrayTool::kSizeY, ArrayTool::kSizeZ}) SetTagDblAt(*d->tool, at, kStep, true);
        run->Build();
        run->Down(LwEventBuilder::Top({0, 0, 0}, 0.01));
        ok = d->tool->CalcToolCSys(cs);
    }
    ~Session()
    {
        if (run) {
            run->End(false);
            run->Done();
        }
        run.reset();
        host.reset();
        Shutdown(value);
        SetGlobalFunc(nullptr);
    }
    TempHome home;
    void* value = nullptr;
    std::unique_ptr<LwHost> host;
    std::unique_ptr<LwToolRun> run;
    CSys<double> cs;
    bool ok = false;
};

// The plain loop: each copy's eight moved points, then its twelve triangles with their sources as
// templates (surface and tags as the copies carry them), in BuildArray's order.
void PlainOnce(LwHost& host, const CSys<double>& cs, int cz)
{
    std::vector<LwPolID> sources;
    for (int t = 0; t < 12; ++t) sources.push_back(host.polygons.Live()[std::size_t(t)]);
    LwMeshEditOp* op = host.BeginEdit();
    for (int i = 0; i <= 9; ++i)
        for (int j = 0; j <= 9; ++j)
            for (int k = 0; k <= cz; ++k) {
                if (i == 0 && j == 0 && k == 0) continue;
                const Vec3<double> move = cs.I * (i * kStep) + cs.J * (j * kStep) + cs.K * (k * kStep);
                LwPntID ids[8];
                for (int c = 0; c < 8; ++c) {
                    double xyz[3] = {kCorners[c][0] + move.x, kCorners[c][1] + move.y, kCorners[c][2] + move.z};
                    ids[c] = op->addPoint(op->state, xyz);
                }
                for (std::size_t t = 0; t < kTriangles.size(); ++t) {
                    const auto& c = kTriangles[t];
                    const LwPntID face[3] = {ids[c[0]], ids[c[1]], ids[c[2]]};
                    op->addPoly(op->state, LwMeshBuilder::kFace, sources[t], nullptr, 3, face);
                }
            }
}

// The point count, then every face's corners, in order.
std::vector<double> Fingerprint(const LwPolygonMesh& mesh)
{
    std::vector<double> out{double(mesh.LivePoints().size())};
    for (const LwCorePolygon* f : mesh.Live())
        for (LwPntID id : f->ids) {
            const LwCorePoint* q = static_cast<const LwCorePoint*>(id);
            out.insert(out.end(), q->xyz, q->xyz + 3);
        }
    return out;
}

// FNV-1a over the live points' positions, then every face's type, point indices, surface and
// tags: BuildArray's output, printed so a change of its code can show it unchanged.
std::uint64_t MeshHash(const LwPolygonMesh& mesh)
{
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
        const unsigned char* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    for (const LwCorePoint* p : mesh.LivePoints()) mix(p->xyz, sizeof p->xyz);
    for (const LwCorePolygon* f : mesh.Live()) {
        mix(&f->type, sizeof f->type);
        mix(f->points.data(), f->points.size() * sizeof(int));
        if (f->surface) mix(f->surface->name.data(), f->surface->name.size() + 1);
        for (const auto& [key, text] : f->tags) {
            mix(&key, sizeof key);
            mix(text.data(), text.size() + 1);
        }
    }
    return h;
}
std::uint64_t g_hash[2] = {0, 0};  // 999 and 9,999 copies

bool Compare(Session& s, int cz, std::string& why)
{
    LwHost plain;
    SelectedBox(plain);
    PlainOnce(plain, s.cs, cz);
    plain.EndEdit();
    s.host->AbortEdit();
    s.run->Build();
    const std::vector<double> a = Fingerprint(s.host->polygons), b = Fingerprint(plain.polygons);
    const std::size_t copies = std::size_t(100 * (cz + 1) - 1);
    if (s.host->polygons.Live().size() != 12 * (copies + 1)) why = "BuildArray wrote another face count";
    else if (a != b) why = "BuildArray and the plain loop differ";
    g_hash[cz == 9 ? 0 : 1] = MeshHash(s.host->polygons);
    s.host->AbortEdit();
    return why.empty();
}

void Array(benchmark::State& state, bool plain)
{
    const int cz = int(state.range(0));
    Session s(cz);
    std::string why;
    if (!s.ok || !Compare(s, cz, why)) {
        state.SkipWithError(why.empty() ? "the tool did not start" : why.c_str());
        return;
    }
    s.host->MakeCurrent();
    for (auto _ : state) {
        if (plain) PlainOnce(*s.host, s.cs, cz);
        else s.run->Build();
        state.PauseTiming();
        benchmark::DoNotOptimize(s.host->polygons.Live().size());
        s.host->AbortEdit();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (100 * (cz + 1) - 1));
}

BENCHMARK_CAPTURE(Array, build_array, false)->Arg(9)->Arg(99)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Array, plain_loop, true)->Arg(9)->Arg(99)->Unit(benchmark::kMillisecond);
}  // namespace

void PrintArrayCloneSummary(const BestTimeReporter& reporter)
{
    std::printf("\nBuildArray against the plain addPoint and addFace loop (reference), best times\n");
    std::printf("%-8s %14s %14s %10s\n", "copies", "build_array", "plain_loop", "ratio");
    double t[2][2] = {{-1, -1}, {-1, -1}};
    for (int k = 0; k < 2; ++k) {
        const int cz = k == 0 ? 9 : 99;
        t[k][0] = BestTime(reporter, "Array/build_array/" + std::to_string(cz));
        t[k][1] = BestTime(reporter, "Array/plain_loop/" + std::to_string(cz));
        if (t[k][0] > 0 && t[k][1] > 0)
            std::printf("%-8d %14.3f %14.3f %10.3f\n", 100 * (cz + 1) - 1, t[k][0] * 1e-6, t[k][1] * 1e-6,
                        t[k][0] / t[k][1]);
    }
    if (g_hash[0] || g_hash[1])
        std::printf("build_array outputs: 999 copies %016llx, 9,999 copies %016llx\n",
                    static_cast<unsigned long long>(g_hash[0]), static_cast<unsigned long long>(g_hash[1]));
    if (t[0][0] > 0 && t[1][0] > 0)
        std::printf("build_array: 999 -> 9,999 copies takes %.2f times the time\n", t[1][0] / t[0][0]);
    if (t[0][1] > 0 && t[1][1] > 0)
        std::printf("plain_loop: 999 -> 9,999 copies takes %.2f times the time\n", t[1][1] / t[0][1]);
}
