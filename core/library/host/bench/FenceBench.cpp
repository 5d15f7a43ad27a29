// The fence along open zigzag paths of 10^3 and 10^4 segments (0.9 to 1.1 m, seeded), columns
// and panels of box shapes, through FenceObj::AllocFence against the same pieces placed by the
// shape fitting alone (_TransfShape and _TransfFence in precomputed frames), in the same run. Both
// results are checked first (every column and panel a closed, outward shell by the mesh checks, the
// same polygon count and volume) and a
// hash of the fence's mesh is printed; the summary gives the ratio to the reference and the growth
// from 10^3 to 10^4 segments. The window benchmark (WindowBench.cpp) and the clone benchmark
// (CloneBench.cpp) run in the same executable.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/library/host/FenceObj.h"
#include "core/library/host/bench/CloneBench.h"
#include "core/library/host/bench/WindowBench.h"
#include "core/mesh/Polys.h"
#include "core/objects/PipeObjOpt.h"
#include "testing/host/BestTimeReporter.h"
#include "testing/host/TestMain.h"
#include "testing/library/LibraryFixtures.h"
#include "testing/objects/ObjectBench.h"

namespace {

using V3 = Vec3<double>;

struct Case {
    int n = 0;
    VectorArray<Vec4<double>, double> path;
    std::vector<CSys<double>> columns, panels;
    std::vector<V3> panelSizes;
    uint64_t hash = 0;
};

struct Fixture {
    ObjectBench bench;
    TestLibElements shapes;
    Shape3D column{shapes, LIB_COLUMN};
    Shape3D fence{shapes, LIB_FENCE};
    FenceObj* obj = nullptr;
    std::vector<std::unique_ptr<Case>> cases;
};

Fixture& TheFixture()
{
    static Fixture* f = new Fixture();
    return *f;
}

uint64_t Mix(uint64_t h, const void* p, size_t n)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

uint64_t HashOf(const Polys& m)
{
    uint64_t h = Mix(1469598103934665603ull, m.pnts.pos.m_array, sizeof(V3) * size_t(m.pnts.pos.m_count));
    for (int p = 0; p < m.pols.Count(); ++p)
        h = Mix(h, m.pols[p]->chain.m_array, sizeof(int) * size_t(m.pols[p]->chain.m_count));
    return h;
}

// A seeded zigzag: segments of 0.9 to 1.1 m turning up to 30 degrees either way.
void MakePath(Case& c)
{
    uint64_t s = 88172645463325252ull + uint64_t(c.n);
    auto next = [&] {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return double(s % 1000000) / 1000000.0;
    };
    V3 p(0, 0, 0);
    double heading = 0;
    for (int k = 0; k <= c.n; ++k) {
        c.path.Add(Vec4<double>(p.x, p.y, p.z, 0), 4);
        heading += (next() - 0.5) * (VEC_PI / 3);
        const double length = 0.9 + 0.2 * next();
        p = p + V3(std::cos(heading), std::sin(heading), 0) * length;
    }
}

void Run(Fixture& f, Case& c)
{
    f.obj->m_polys.Reset();
    SObject<VectorArray<Vec3<double>, double>> tangents;
    HCell* data = f.obj->DataP();
    f.obj->AllocFence(*data->TagValueAt(FenceObjOpt::kFenceStepDist), *data->TagValueAt(FenceObjOpt::kFenceStepOffset),
                      c.path, tangents, &f.column, &f.fence, 1.2, 1.0, true, true, false, 0);
}

// The frames the layout gives, from a first run's mesh: each piece's first point and axes.
void Reference(Fixture& f, const Case& c, Polys& out)
{
    for (const CSys<double>& cs : c.columns) f.column._TransfShape(out, cs, V3(0.1, 1.2, 0.1), 0);
    for (size_t k = 0; k < c.panels.size(); ++k) f.fence._TransfFence(out, c.panels[k], c.panelSizes[k], 0);
}

void Frames(Case& c)
{
    const V3 up(0, 0, 1);
    auto at = [&](int k) { return V3(c.path.m_array[k].x, c.path.m_array[k].y, c.path.m_array[k].z); };
    for (int k = 0; k <= c.n; ++k) {
        V3 d = k < c.n ? at(k + 1) - at(k) : at(k) - at(k - 1);
        d.Normalize();
        CSys<double> cs = CSys<double>::World();
        cs.SetIJ(d, up);
        cs.origin = at(k) - d * 0.05;
        c.columns.push_back(cs);
        if (k == c.n) break;
        cs.origin = at(k) + d * 0.05;
        c.panels.push_back(cs);
        c.panelSizes.push_back(V3((at(k + 1) - at(k)).Length() - 0.1, 1.0, 0.05));
    }
}

// The mesh's shells (faces joined through shared points), each checked by the mesh checks (closed,
// outward, no crossing): the check of the whole mesh is quadratic in its faces. Answers the count
// of shells, -1 when one is not a solid.
int SolidShells(const MeshFaces& mesh)
{
    std::vector<int> root(mesh.points.size());
    for (size_t i = 0; i < root.size(); ++i) root[i] = int(i);
    const auto find = [&](int i) {
        while (root[i] != i) i = root[i] = root[root[i]];
        return i;
    };
    for (const std::vector<int>& f : mesh.faces)
        for (int p : f) root[find(p)] = find(f[0]);
    std::map<int, MeshFaces> shells;
    std::map<int, std::map<int, int>> index;  // per shell, the mesh's point to the shell's
    for (const std::vector<int>& f : mesh.faces) {
        const int r = find(f[0]);
        MeshFaces& m = shells[r];
        std::vector<int> face;
        for (int p : f) {
            auto [it, added] = index[r].emplace(p, int(m.points.size()));
            if (added) m.points.push_back(mesh.points[size_t(p)]);
            face.push_back(it->second);
        }
        m.faces.push_back(face);
    }
    for (const auto& [r, m] : shells)
        if (!CheckMesh(m).Solid()) return -1;
    return int(shells.size());
}

void Ours(benchmark::State& state, Case* c)
{
    for (auto _ : state) {
        Run(TheFixture(), *c);
        benchmark::DoNotOptimize(TheFixture().obj->m_polys.pols.Count());
    }
}

void Ref(benchmark::State& state, Case* c)
{
    for (auto _ : state) {
        Polys out(TheFixture().shapes);
        Reference(TheFixture(), *c, out);
        benchmark::DoNotOptimize(out.pols.Count());
    }
}

}  // namespace

void RegisterAllCells();

int main(int argc, char** argv)
{
    Cell::StartCellTable();
    RegisterAllCells();
    InstallTestHost();
    // A filter of the clone cases alone skips the fence and window set-up (minutes for 1000 windows).
    bool cloneOnly = false;
    for (int i = 1; i < argc; ++i) cloneOnly = cloneOnly || std::string(argv[i]) == "--benchmark_filter=clone";
    if (cloneOnly) {
        if (!RegisterCloneBenchmarks()) return 1;
        BestTimeReporter reporter;
        if (!RunBenchmarks(argc, argv, reporter)) return 1;
        PrintCloneBenchmarks(reporter);
        return BenchExitStatus(reporter);
    }
    Fixture& f = TheFixture();
    f.obj = dynamic_cast<FenceObj*>(f.bench.Make(FenceObj::kShortKey, "fence"));
    if (!f.obj) return 1;
    MakeBoxShape(f.column, V3(0.1, 1.2, 0.1));
    MakeBoxShape(f.fence, V3(1, 1, 0.05), 0.1, 0.9);
    bool ok = true;
    for (int n : {1000, 10000}) {
        auto c = std::make_unique<Case>();
        c->n = n;
        MakePath(*c);
        Frames(*c);
        Run(f, *c);
        c->hash = HashOf(f.obj->m_polys);
        const MeshFaces faces = ObjectBench::Mesh(*f.obj);
        const double ours = SignedVolume(faces);
        Polys ref(f.shapes);
        Reference(f, *c, ref);
        const double theirs = SignedVolume(FacesOf(ref));
        // Every column and panel a solid of its own.
        const int shells = SolidShells(faces);
        const bool closed = shells == 2 * n + 1;
        if (!closed || ref.pols.Count() != f.obj->m_polys.pols.Count() || std::fabs(ours - theirs) > 1e-9 * n) {
            std::printf("%d segments: %d solid shells (want %d), %d against %d polygons, volume %.9f against %.9f\n", n,
                        shells, 2 * n + 1, f.obj->m_polys.pols.Count(), ref.pols.Count(), ours, theirs);
            ok = false;
        }
        std::printf("%d segments: %d polygons, volume %.9f, hash %016llx\n", n, f.obj->m_polys.pols.Count(), ours,
                    (unsigned long long)c->hash);
        benchmark::RegisterBenchmark(("fence " + std::to_string(n) + "/ours").c_str(), Ours, c.get())
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("fence " + std::to_string(n) + "/fitting").c_str(), Ref, c.get())
            ->Unit(benchmark::kMillisecond);
        f.cases.push_back(std::move(c));
    }
    ok = RegisterWindowBenchmarks() && ok;
    ok = RegisterCloneBenchmarks() && ok;
    if (!ok) return 1;
    BestTimeReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) return 1;
    auto ms = [&](const std::string& name) {
        auto it = reporter.best.find(name);
        return it == reporter.best.end() ? -1.0 : it->second * 1e-6;
    };
    std::printf("\nFence layout against the shape fitting alone (ratio = ours / fitting)\n");
    for (int n : {1000, 10000}) {
        const std::string k = "fence " + std::to_string(n);
        std::printf("%6d segments: ours %8.3f ms, fitting %8.3f ms, ratio %.2f\n", n, ms(k + "/ours"),
                    ms(k + "/fitting"), ms(k + "/ours") / ms(k + "/fitting"));
    }
    std::printf("growth 10^3 -> 10^4 segments: %.2fx\n", ms("fence 10000/ours") / ms("fence 1000/ours"));
    PrintWindowBenchmarks(reporter);
    PrintCloneBenchmarks(reporter);
    return BenchExitStatus(reporter);
}
