// The closed volumes against CGAL on the same inputs in the same run.
// - The real-time boolean against corefinement (Epick; the copies it consumes are made before
//   timing): a wall minus 10, 100 and 1000 openings, a cube minus an n-gon prism (16 to 1024), two
//   UV spheres united (32 x 16 to 256 x 128). Our volumes are read before timing. Counters: ms
//   (best run), on our runs ratio = ours over CGAL's, and cut, split and classify (ms of the best
//   run's share).
// - The point-inside test (one parity ray through the box tree) against Side_of_triangle_mesh (AABB
//   tree) on a triangulated UV sphere, 10^4 seeded points per run; trees built before timing.
//   Counters: us_per_query (best run), inside (share answered inside), on our runs ratio and agree
//   (the share of answers equal to CGAL's).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include "core/curves/tests/FakeElements.h"
#include "core/mesh/CVolumes.h"
#include "core/mesh/tests/VolumeFixtures.h"

#ifdef KALDO_BENCH_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Side_of_triangle_mesh.h>
#include <CGAL/Surface_mesh.h>
#endif

namespace {

using V3 = Vec3<double>;
constexpr double kTol = 1e-9;
constexpr int kQueries = 10000;

// A UV sphere of radius 1 as triangles: 2 nu (nv - 1) of them.
struct Sphere {
    std::vector<V3> pnts;
    std::vector<std::array<int, 3>> tris;
    std::vector<V3> queries;
    Sphere(int nu, int nv)
    {
        const double pi = 3.141592653589793;
        pnts.push_back({0, 0, 1});
        for (int j = 1; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                const double u = 2 * pi * i / nu, v = pi * j / nv;
                pnts.push_back({std::sin(v) * std::cos(u), std::sin(v) * std::sin(u), std::cos(v)});
            }
        pnts.push_back({0, 0, -1});
        auto at = [nu](int i, int j) { return 1 + (j - 1) * nu + i % nu; };
        const int south = int(pnts.size()) - 1;
        for (int i = 0; i < nu; ++i) {
            tris.push_back({0, at(i, 1), at(i + 1, 1)});
            tris.push_back({south, at(i + 1, nv - 1), at(i, nv - 1)});
            for (int j = 1; j + 1 < nv; ++j) {
                tris.push_back({at(i, j), at(i, j + 1), at(i + 1, j + 1)});
                tris.push_back({at(i, j), at(i + 1, j + 1), at(i + 1, j)});
            }
        }
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> d(-1.2, 1.2);
        for (int q = 0; q < kQueries; ++q) queries.push_back({d(rng), d(rng), d(rng)});
    }
};

// Our side: one closed object in the volumes.
struct Ours {
    FakeElements host;
    CVolumes vol{host, false, false};
    explicit Ours(const Sphere& s)
    {
        Polys m(host);
        for (const V3& p : s.pnts) m.pnts.AddPoint(p, int(s.pnts.size()));
        for (const auto& t : s.tris) m.AddPol(t.data(), 3, int(s.tris.size()));
        vol.AddObject(m, false, 1, nullptr);
    }
};

const Sphere& SphereOf(int n)
{
    static std::map<int, std::unique_ptr<Sphere>> all;
    std::unique_ptr<Sphere>& s = all[n];
    if (!s) s = std::make_unique<Sphere>(n, (n * 4) / 5);
    return *s;
}

struct Answers {
    double best = 0;
    std::vector<char> inside;
};
std::map<int, Answers>& CgalAnswers()
{
    static std::map<int, Answers> a;
    return a;
}

template <class F>
void RunQueries(benchmark::State& st, const Sphere& s, F inside, std::vector<char>& out, double& best)
{
    best = 1e300;
    out.assign(s.queries.size(), 0);
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        for (size_t q = 0; q < s.queries.size(); ++q) out[q] = inside(s.queries[q]) ? 1 : 0;
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(out.data());
        best = std::min(best, std::chrono::duration<double, std::micro>(t1 - t0).count() / double(s.queries.size()));
    }
    int in = 0;
    for (char c : out) in += c;
    st.counters["us_per_query"] = best;
    st.counters["inside"] = double(in) / double(out.size());
    st.counters["polygons"] = double(s.tris.size());
}

#ifdef KALDO_BENCH_CGAL
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<K::Point_3>;

void BM_PointInsideCgal(benchmark::State& st)
{
    const Sphere& s = SphereOf(int(st.range(0)));
    Mesh mesh;
    std::vector<Mesh::Vertex_index> v;
    for (const V3& p : s.pnts) v.push_back(mesh.add_vertex(K::Point_3(p.x, p.y, p.z)));
    for (const auto& t : s.tris) mesh.add_face(v[size_t(t[0])], v[size_t(t[1])], v[size_t(t[2])]);
    CGAL::Side_of_triangle_mesh<Mesh, K> side(mesh);
    side(K::Point_3(0, 0, 0));  // builds the tree
    Answers& a = CgalAnswers()[int(st.range(0))];
    RunQueries(
        st, s, [&side](const V3& p) { return side(K::Point_3(p.x, p.y, p.z)) == CGAL::ON_BOUNDED_SIDE; }, a.inside,
        a.best);
}
BENCHMARK(BM_PointInsideCgal)->Arg(64)->Arg(250)->Unit(benchmark::kMillisecond);
#endif

void BM_PointInside(benchmark::State& st)
{
    const int n = int(st.range(0));
    const Sphere& s = SphereOf(n);
    Ours ours(s);
    std::vector<char> answers;
    double best = 0;
    RunQueries(
        st, s, [&ours](const V3& p) { return ours.vol.CalcPointInside(0, p, kTol); }, answers, best);
    auto it = CgalAnswers().find(n);
    if (it != CgalAnswers().end() && it->second.inside.size() == answers.size()) {
        st.counters["ratio"] = best / it->second.best;
        int same = 0;
        for (size_t q = 0; q < answers.size(); ++q) same += answers[q] == it->second.inside[q];
        st.counters["agree"] = double(same) / double(answers.size());
    }
}
BENCHMARK(BM_PointInside)->Arg(64)->Arg(250)->Unit(benchmark::kMillisecond);

// ---- the boolean ----

using volume_test::Loop;
struct BoolInput {
    std::vector<Loop> a, b;
    e_RTBOOL mode;
};

// Kind 0: wall minus n openings; 1: cube minus an n-gon prism; 2: spheres of n x n/2 united.
const BoolInput& InputOf(int kind, int n)
{
    static std::map<std::pair<int, int>, std::unique_ptr<BoolInput>> all;
    std::unique_ptr<BoolInput>& in = all[{kind, n}];
    if (in) return *in;
    in = std::make_unique<BoolInput>();
    if (kind == 0) {
        const int cols = int(std::ceil(std::sqrt(n / 3.0)));
        const int rows = (n + cols - 1) / cols;
        const double L = 1.5 * cols + 1, H = 1.5 * rows + 1;
        in->a = volume_test::BoxFaces({0, 0, 0}, {L, 0.3, H});
        for (int k = 0; k < n; ++k) {
            const double x = 0.6 + 1.5 * (k % cols), z = 0.6 + 1.5 * (k / cols);
            for (const Loop& f : volume_test::BoxFaces({x, -0.05, z}, {x + 0.7, 0.35, z + 0.9})) in->b.push_back(f);
        }
        in->mode = RTBOOL_SUB;
    } else if (kind == 1) {
        in->a = volume_test::BoxFaces({0, 0, 0}, {1, 1, 1});
        in->b = volume_test::PrismFaces(0.5, 0.5, 0.3, -0.5, 1.5, n, 0.1);
        in->mode = RTBOOL_SUB;
    } else {
        in->a = volume_test::SphereFaces({0, 0, 0}, 1, n, n / 2);
        in->b = volume_test::SphereFaces({0.5, 0.3, 0.2}, 1, n, n / 2);
        in->mode = RTBOOL_ADD;
    }
    return *in;
}

std::map<std::pair<int, int>, double>& CgalBoolBest()
{
    static std::map<std::pair<int, int>, double> best;
    return best;
}

#ifdef KALDO_BENCH_CGAL
Mesh TriMesh(const std::vector<Loop>& faces)
{
    Mesh m;
    std::map<std::tuple<double, double, double>, Mesh::Vertex_index> index;
    auto vertex = [&](const V3& p) {
        auto key = std::make_tuple(p.x, p.y, p.z);
        auto it = index.find(key);
        if (it == index.end()) it = index.emplace(key, m.add_vertex(K::Point_3(p.x, p.y, p.z))).first;
        return it->second;
    };
    for (const Loop& l : faces)
        for (size_t k = 1; k + 1 < l.size(); ++k) m.add_face(vertex(l[0]), vertex(l[k]), vertex(l[k + 1]));
    return m;
}

void BM_BooleanCgal(benchmark::State& st)
{
    const int kind = int(st.range(0)), n = int(st.range(1));
    const BoolInput& in = InputOf(kind, n);
    const Mesh a0 = TriMesh(in.a), b0 = TriMesh(in.b);
    double best = 1e300;
    for (auto _ : st) {
        st.PauseTiming();
        Mesh a = a0, b = b0, out;
        st.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        bool ok = in.mode == RTBOOL_ADD ? CGAL::Polygon_mesh_processing::corefine_and_compute_union(a, b, out)
                                        : CGAL::Polygon_mesh_processing::corefine_and_compute_difference(a, b, out);
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ok);
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
        st.counters["faces"] = double(out.number_of_faces());
    }
    st.counters["ms"] = best;
    CgalBoolBest()[{kind, n}] = best;
}
#endif

void BM_Boolean(benchmark::State& st)
{
    const int kind = int(st.range(0)), n = int(st.range(1));
    const BoolInput& in = InputOf(kind, n);
    FakeElements host, tool;
    volume_test::AddHostFaces(host, in.a);
    CVolumes vol(host, true, false);
    Polys b(tool);
    volume_test::AddMeshFaces(b, in.b);
    double best = 1e300;
    CVolumes::BooleanTimes bestTimes;
    for (auto _ : st) {
        Polys out(host);
        DynamicArray<int> removed;
        CVolumes::BooleanTimes times;
        CVolumes::SetBooleanTimes(&times);
        const auto t0 = std::chrono::steady_clock::now();
        vol.BooleanRT_UV(out, &removed, b, nullptr, in.mode, 1e-6);
        const auto t1 = std::chrono::steady_clock::now();
        CVolumes::SetBooleanTimes(nullptr);
        const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
        if (ms < best) {
            best = ms;
            bestTimes = times;
        }
        st.counters["faces"] = double(out.pols.Count());
    }
    st.counters["ms"] = best;
    st.counters["cut"] = bestTimes.cut * 1e3;
    st.counters["split"] = bestTimes.split * 1e3;
    st.counters["classify"] = bestTimes.classify * 1e3;
    auto it = CgalBoolBest().find({kind, n});
    if (it != CgalBoolBest().end()) st.counters["ratio"] = best / it->second;
}

void BoolArgs(benchmark::internal::Benchmark* b)
{
    for (int n : {10, 100, 1000}) b->Args({0, n});
    for (int n : {16, 64, 256, 1024}) b->Args({1, n});
    for (int n : {32, 64, 128, 256}) b->Args({2, n});
}
#ifdef KALDO_BENCH_CGAL
BENCHMARK(BM_BooleanCgal)->Apply(BoolArgs)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BM_Boolean)->Apply(BoolArgs)->Unit(benchmark::kMillisecond);

}  // namespace
