// The closed volumes against CGAL on the same inputs in the same run.
// - The real-time boolean against corefinement (Epick; the copies it consumes are made before
//   timing): a wall minus 10, 100 and 1000 openings, a cube minus an n-gon prism (16 to 1024), two
//   UV spheres united (32 x 16 to 256 x 128). Each side's result is checked once before timing:
//   closed (every welded edge used once each way), positive volume, and ours of CGAL's volume
//   within kBoolRel (without CGAL: of the analytic volume of walls and cubes; the spheres' volume
//   is then not compared, with a printed line). A failed check is the case's error instead of a
//   time. Counters: ms (best run), rel_err (ours against the reference volume), on our runs ratio
//   = ours over CGAL's, and cut, split and classify (ms of the best run's share).
// - The point-inside test (one parity ray through the box tree) against Side_of_triangle_mesh (AABB
//   tree) on a triangulated UV sphere, 10^4 seeded points per run; trees built before timing. The
//   answers are checked once before timing: inside the inscribed ball inside, beyond the sphere
//   outside, and ours equal to CGAL's. Counters: us_per_query (best run), inside (share answered
//   inside), on our runs ratio.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/curves/tests/FakeElements.h"
#include "core/mesh/CVolumes.h"
#include "core/mesh/tests/CgalFanMesh.h"
#include "core/mesh/tests/SolidCheck.h"
#include "core/mesh/tests/VolumeFixtures.h"

#ifdef KALDO_BENCH_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Side_of_triangle_mesh.h>
#include <CGAL/Surface_mesh.h>
#endif

namespace {

using V3 = Vec3<double>;
constexpr double kTol = 1e-9;
constexpr int kQueries = 10000;
// The boolean's tolerance, and the welding of its results for the closedness check.
constexpr double kBoolTol = 1e-6;
// Our result volume against the reference's, relative. Both sides see the same polyhedra (boxes,
// prisms, and the spheres' planar faces), so it is tight for all kinds.
constexpr double kBoolRel = 1e-9;

// A check's fault as text that outlives the benchmark run (SkipWithError keeps a pointer).
const char* Kept(const std::string& why)
{
    static std::map<std::string, int> all;
    return all.emplace(why, 0).first->first.c_str();
}

// A UV sphere of radius 1 as triangles: 2 nu (nv - 1) of them.
struct Sphere {
    std::vector<V3> pnts;
    std::vector<std::array<int, 3>> tris;
    std::vector<V3> queries;
    double inner = 1;  // the radius of the inscribed ball (least distance of a face plane)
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
        for (const auto& t : tris) {
            const V3 &a = pnts[size_t(t[0])], &b = pnts[size_t(t[1])], &c = pnts[size_t(t[2])];
            const V3 n = (b - a).Cross(c - a);
            inner = std::fmin(inner, std::fabs(n.Dot(a)) / n.Length());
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

// The first answer that the sphere itself decides wrongly (inside the inscribed ball, or beyond
// the sphere), or "".
std::string BallFault(const Sphere& s, const std::vector<char>& inside)
{
    for (size_t q = 0; q < s.queries.size(); ++q) {
        const double r = s.queries[q].Length();
        const bool want = r < s.inner * (1 - 1e-9);
        if ((want || r > 1 + 1e-9) && (inside[q] != 0) != want) {
            char b[160];
            std::snprintf(b, sizeof b, "point %zu at radius %.12g answered %s", q, r, inside[q] ? "inside" : "outside");
            return b;
        }
    }
    return std::string();
}

std::vector<char> Answer(const Sphere& s, const std::function<bool(const V3&)>& inside)
{
    std::vector<char> out(s.queries.size(), 0);
    for (size_t q = 0; q < s.queries.size(); ++q) out[q] = inside(s.queries[q]) ? 1 : 0;
    return out;
}

std::map<int, double>& CgalQueryBest()
{
    static std::map<int, double> best;
    return best;
}

// The answers checked once (fault: SkipWithError, no time), then the timed runs; the best run.
double RunQueries(benchmark::State& st, const Sphere& s, const std::function<bool(const V3&)>& inside,
                  const std::function<std::string(const std::vector<char>&)>& fault)
{
    const std::vector<char> first = Answer(s, inside);
    const std::string why = fault(first);
    if (!why.empty()) {
        st.SkipWithError(Kept(why));
        return 0;
    }
    double best = 1e300;
    std::vector<char> out(s.queries.size(), 0);
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        for (size_t q = 0; q < s.queries.size(); ++q) out[q] = inside(s.queries[q]) ? 1 : 0;
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(out.data());
        best = std::min(best, std::chrono::duration<double, std::micro>(t1 - t0).count() / double(s.queries.size()));
    }
    int in = 0;
    for (char c : first) in += c;
    st.counters["us_per_query"] = best;
    st.counters["inside"] = double(in) / double(first.size());
    st.counters["polygons"] = double(s.tris.size());
    return best;
}

#ifdef KALDO_BENCH_CGAL
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<K::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

Mesh SphereMesh(const Sphere& s)
{
    Mesh mesh;
    std::vector<Mesh::Vertex_index> v;
    for (const V3& p : s.pnts) v.push_back(mesh.add_vertex(K::Point_3(p.x, p.y, p.z)));
    for (const auto& t : s.tris) mesh.add_face(v[size_t(t[0])], v[size_t(t[1])], v[size_t(t[2])]);
    return mesh;
}

bool CgalInside(const CGAL::Side_of_triangle_mesh<Mesh, K>& side, const V3& p)
{
    return side(K::Point_3(p.x, p.y, p.z)) == CGAL::ON_BOUNDED_SIDE;
}

// CGAL's answers, made once untimed: the reference of ours.
const std::vector<char>& CgalAnswersOf(int n)
{
    static std::map<int, std::vector<char>> all;
    auto it = all.find(n);
    if (it != all.end()) return it->second;
    const Mesh mesh = SphereMesh(SphereOf(n));
    const CGAL::Side_of_triangle_mesh<Mesh, K> side(mesh);
    return all[n] = Answer(SphereOf(n), [&side](const V3& p) { return CgalInside(side, p); });
}

void BM_PointInsideCgal(benchmark::State& st)
{
    const Sphere& s = SphereOf(int(st.range(0)));
    const Mesh mesh = SphereMesh(s);
    CGAL::Side_of_triangle_mesh<Mesh, K> side(mesh);
    side(K::Point_3(0, 0, 0));  // builds the tree
    const double best = RunQueries(
        st, s, [&side](const V3& p) { return CgalInside(side, p); },
        [&s](const std::vector<char>& in) { return BallFault(s, in); });
    if (!st.error_occurred()) CgalQueryBest()[int(st.range(0))] = best;
}
BENCHMARK(BM_PointInsideCgal)->Arg(64)->Arg(250)->Unit(benchmark::kMillisecond);
#endif

void BM_PointInside(benchmark::State& st)
{
    const int n = int(st.range(0));
    const Sphere& s = SphereOf(n);
    Ours ours(s);
    auto fault = [&s, n](const std::vector<char>& in) {
        std::string why = BallFault(s, in);
#ifdef KALDO_BENCH_CGAL
        const std::vector<char>& ref = CgalAnswersOf(n);
        int differ = 0;
        for (size_t q = 0; q < in.size(); ++q) differ += in[q] != ref[q];
        if (why.empty() && differ > 0) why = std::to_string(differ) + " answers differ from CGAL's";
#else
        (void)n;
#endif
        return why;
    };
    const double best = RunQueries(
        st, s, [&ours](const V3& p) { return ours.vol.CalcPointInside(0, p, kTol); }, fault);
    auto it = CgalQueryBest().find(n);
    if (!st.error_occurred() && it != CgalQueryBest().end()) st.counters["ratio"] = best / it->second;
}
BENCHMARK(BM_PointInside)->Arg(64)->Arg(250)->Unit(benchmark::kMillisecond);

// ---- the boolean ----

using volume_test::Loop;
struct BoolInput {
    std::vector<Loop> a, b;
    e_RTBOOL mode;
    double analytic = -1;  // the result's volume where it is known, else -1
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
        in->analytic = L * 0.3 * H - n * 0.7 * 0.3 * 0.9;  // the openings run through, apart
    } else if (kind == 1) {
        in->a = volume_test::BoxFaces({0, 0, 0}, {1, 1, 1});
        in->b = volume_test::PrismFaces(0.5, 0.5, 0.3, -0.5, 1.5, n, 0.1);
        in->mode = RTBOOL_SUB;
        in->analytic = 1 - 0.5 * n * 0.3 * 0.3 * std::sin(2 * 3.141592653589793 / n);  // through, inside
    } else {
        in->a = volume_test::SphereFaces({0, 0, 0}, 1, n, n / 2);
        in->b = volume_test::SphereFaces({0.5, 0.3, 0.2}, 1, n, n / 2);
        in->mode = RTBOOL_ADD;
    }
    return *in;
}

// The check of one result: closed with every welded edge used once each way, positive volume.
std::string SolidFault(const std::vector<Loop>& loops, double& volume)
{
    const volume_test::SolidReport r = volume_test::CheckSolid(loops, kBoolTol);
    volume = r.base.volume;
    if (!r.base.finite || r.base.openEdges > 0 || r.badEdges > 0 || !(r.base.volume > 0) || r.negativeShells > 0)
        return r.Text();
    return std::string();
}

std::map<std::pair<int, int>, double>& CgalBoolBest()
{
    static std::map<std::pair<int, int>, double> best;
    return best;
}

#ifdef KALDO_BENCH_CGAL
Mesh TriMesh(const std::vector<Loop>& faces) { return volume_test::CgalFanMesh<Mesh>(faces); }

bool Corefine(e_RTBOOL mode, Mesh& a, Mesh& b, Mesh& out)
{
    return mode == RTBOOL_ADD ? PMP::corefine_and_compute_union(a, b, out)
                              : PMP::corefine_and_compute_difference(a, b, out);
}

struct CgalResult {
    std::string fault;
    double volume = 0;
};

// CGAL's result of an input, made once untimed and checked: closed inputs, corefinement done,
// closed result of positive volume.
const CgalResult& CgalResultOf(int kind, int n)
{
    static std::map<std::pair<int, int>, CgalResult> all;
    auto it = all.find({kind, n});
    if (it != all.end()) return it->second;
    CgalResult& r = all[{kind, n}];
    const BoolInput& in = InputOf(kind, n);
    Mesh a = TriMesh(in.a), b = TriMesh(in.b), out;
    if (!CGAL::is_closed(a) || !CGAL::is_closed(b)) r.fault = "CGAL: an input is not closed";
    else if (!Corefine(in.mode, a, b, out)) r.fault = "CGAL: corefinement failed";
    else if (!CGAL::is_closed(out)) r.fault = "CGAL: result not closed";
    else {
        r.volume = PMP::volume(out);
        if (!(r.volume > 0)) r.fault = "CGAL: result volume " + std::to_string(r.volume);
    }
    return r;
}

void BM_BooleanCgal(benchmark::State& st)
{
    const int kind = int(st.range(0)), n = int(st.range(1));
    const BoolInput& in = InputOf(kind, n);
    const CgalResult& ref = CgalResultOf(kind, n);
    if (!ref.fault.empty()) {
        st.SkipWithError(Kept(ref.fault));
        return;
    }
    if (in.analytic >= 0) st.counters["rel_err"] = std::fabs(ref.volume - in.analytic) / in.analytic;
    const Mesh a0 = TriMesh(in.a), b0 = TriMesh(in.b);
    double best = 1e300;
    for (auto _ : st) {
        st.PauseTiming();
        Mesh a = a0, b = b0, out;
        st.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = Corefine(in.mode, a, b, out);
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ok);
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
        st.counters["faces"] = double(out.number_of_faces());
    }
    st.counters["ms"] = best;
    CgalBoolBest()[{kind, n}] = best;
}
#endif

// Our result of an input, checked once: the boolean done, a valid mesh, a closed solid of
// positive volume, and the volume of the reference (CGAL's, else the analytic one). Its fault or "";
// rel is the relative volume error (-1 without a reference).
struct OurCheck {
    std::string fault;
    double rel = -1;
};

OurCheck CheckOurs(int kind, int n, CVolumes& vol, FakeElements& host, const Polys& b, e_RTBOOL mode)
{
    OurCheck c;
    Polys out(host);
    DynamicArray<int> removed;
    if (!vol.BooleanRT_UV(out, &removed, b, nullptr, mode, kBoolTol)) {
        c.fault = "the boolean failed";
        return c;
    }
    c.fault = volume_test::MeshFault(out);
    if (!c.fault.empty()) return c;
    std::vector<Loop> loops;
    volume_test::CollectHostLoops(loops, host, removed);
    volume_test::CollectLoops(loops, out);
    double volume = 0;
    c.fault = SolidFault(loops, volume);
    if (!c.fault.empty()) return c;
    double want = InputOf(kind, n).analytic;
    const char* of = "analytic";
#ifdef KALDO_BENCH_CGAL
    const CgalResult& ref = CgalResultOf(kind, n);
    if (!ref.fault.empty()) {
        c.fault = "no reference volume: " + ref.fault;
        return c;
    }
    want = ref.volume;
    of = "CGAL's";
#endif
    if (want < 0) {
        std::printf("Boolean %d/%d: no reference volume without CGAL; closedness and sign checked only\n", kind, n);
        return c;
    }
    c.rel = std::fabs(volume - want) / want;
    if (!(c.rel <= kBoolRel)) {
        char t[200];
        std::snprintf(t, sizeof t, "volume %.15g, %s %.15g (relative error %.3g)", volume, of, want, c.rel);
        c.fault = t;
    }
    return c;
}

void BM_Boolean(benchmark::State& st)
{
    const int kind = int(st.range(0)), n = int(st.range(1));
    const BoolInput& in = InputOf(kind, n);
    FakeElements host, tool;
    volume_test::AddHostFaces(host, in.a);
    CVolumes vol(host, true, false);
    Polys b(tool);
    volume_test::AddMeshFaces(b, in.b);
    static std::map<std::pair<int, int>, OurCheck> checked;
    auto it = checked.find({kind, n});
    if (it == checked.end())
        it = checked.emplace(std::make_pair(kind, n), CheckOurs(kind, n, vol, host, b, in.mode)).first;
    if (!it->second.fault.empty()) {
        st.SkipWithError(Kept(it->second.fault));
        return;
    }
    if (it->second.rel >= 0) st.counters["rel_err"] = it->second.rel;
    double best = 1e300;
    CVolumes::BooleanTimes bestTimes;
    for (auto _ : st) {
        Polys out(host);
        DynamicArray<int> removed;
        CVolumes::BooleanTimes times;
        CVolumes::SetBooleanTimes(&times);
        const auto t0 = std::chrono::steady_clock::now();
        vol.BooleanRT_UV(out, &removed, b, nullptr, in.mode, kBoolTol);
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
    auto ref = CgalBoolBest().find({kind, n});
    if (ref != CgalBoolBest().end()) st.counters["ratio"] = best / ref->second;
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
