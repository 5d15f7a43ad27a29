// The closed volumes against CGAL, and the boolean also against Manifold, on the same inputs in
// the same run.
// - The real-time boolean against corefinement (Epick; the copies it consumes are made before
//   timing) and Manifold's WASM build (through node, below): a wall minus 10, 100, 1000 and 3000
//   openings, a cube minus an n-gon prism (16 to 1024), two UV spheres united (32 x 16 to
//   256 x 128). Each side's result is checked once before timing: closed (every welded edge used
//   once each way), of the analytic volume within tol x its area (walls and cubes; the spheres'
//   against CGAL's volume), and ours of CGAL's volume within kBoolRel. A failed check is the case's
//   error instead of a time. Counters: ms (best run), rel_err (against the reference volume), on
//   our runs ratio = ours over CGAL's, and cut, split and classify (ms of the best run's share).
//   PrintBooleanSummary prints ours, CGAL, Manifold and the ratios per input.
// - Manifold: the inputs as indexed triangle meshes in a file, read by manifold_boolean.mjs under
//   node with the manifold-3d package that run_benchmarks.sh installs into the build folder; the
//   script checks both inputs and the result (status, genus, volume) and prints the best time. The
//   column is skipped with a printed reason when node or the package is missing.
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
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <unistd.h>

#include "core/curves/tests/FakeElements.h"
#include "core/mesh/CVolumes.h"
#include "core/mesh/bench/MeshBench.h"
#include "core/mesh/tests/CgalFanMesh.h"
#include "core/mesh/tests/SolidCheck.h"
#include "core/mesh/tests/VolumeFixtures.h"

#ifdef KALDO_BENCH_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Side_of_triangle_mesh.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/version.h>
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
        st.SkipWithError(KeptText(why));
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
    int genus = 0;         // of the result
};

const char* const kKindNames[] = {"wall", "cube-prism", "spheres"};

// The inputs in the order of the summary: kind and size.
const std::vector<std::pair<int, int>>& BoolCases()
{
    static const std::vector<std::pair<int, int>> cases = {{0, 10}, {0, 100}, {0, 1000}, {0, 3000},
                                                           {1, 16}, {1, 64},  {1, 256},  {1, 1024},
                                                           {2, 32}, {2, 64},  {2, 128},  {2, 256}};
    return cases;
}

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
        in->genus = n;
    } else if (kind == 1) {
        in->a = volume_test::BoxFaces({0, 0, 0}, {1, 1, 1});
        in->b = volume_test::PrismFaces(0.5, 0.5, 0.3, -0.5, 1.5, n, 0.1);
        in->mode = RTBOOL_SUB;
        in->analytic = 1 - 0.5 * n * 0.3 * 0.3 * std::sin(2 * 3.141592653589793 / n);  // through, inside
        in->genus = 1;
    } else {
        in->a = volume_test::SphereFaces({0, 0, 0}, 1, n, n / 2);
        in->b = volume_test::SphereFaces({0.5, 0.3, 0.2}, 1, n, n / 2);
        in->mode = RTBOOL_ADD;
    }
    return *in;
}

// The summed face areas of closed loops (bridges cancel in each loop's vector area).
double LoopsArea(const std::vector<Loop>& loops)
{
    double area = 0;
    for (const Loop& l : loops) {
        V3 v(0, 0, 0);
        for (size_t k = 0; k < l.size(); ++k) v = v + l[k].Cross(l[(k + 1) % l.size()]);
        area += 0.5 * v.Length();
    }
    return area;
}

// A result's volume against the one wanted (skipped when want < 0): within tol x area, else a fault.
std::string VolumeFault(double volume, double area, double want, const char* of, double tol)
{
    if (want < 0 || std::fabs(volume - want) <= tol * area) return std::string();
    char t[200];
    std::snprintf(t, sizeof t, "volume %.15g, %s %.15g beyond %.3g (tol x area)", volume, of, want, tol * area);
    return t;
}

// The check of one result: closed with every welded edge used once each way, positive volume.
std::string SolidFault(const std::vector<Loop>& loops, double& volume)
{
    // Crossings are not counted: their triangulation of the bridged wall faces would cost more than
    // the boolean itself.
    const volume_test::SolidReport r = volume_test::CheckSolid(loops, kBoolTol, false);
    volume = r.base.volume;
    if (!r.base.finite || r.base.openEdges > 0 || r.badEdges > 0 || !(r.base.volume > 0) || r.negativeShells > 0)
        return r.Text();
    return std::string();
}

// One side's figure of an input: the best run in ms, or the fault that kept it from being timed.
struct Figure {
    double ms = -1;
    std::string fault;
};
enum Side { kOurs, kCgal, kManifold, kSides };
std::map<std::pair<int, int>, Figure>& Figures(Side side)
{
    static std::map<std::pair<int, int>, Figure> all[kSides];
    return all[side];
}

void Fail(benchmark::State& st, Side side, int kind, int n, const std::string& why)
{
    Figures(side)[{kind, n}].fault = why;
    st.SkipWithError(KeptText(why));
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
// closed result of the analytic volume within tol x area, where it is known, else positive.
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
        else {
            const std::string why = VolumeFault(r.volume, PMP::area(out), in.analytic, "analytic", kBoolTol);
            if (!why.empty()) r.fault = "CGAL: " + why;
        }
    }
    return r;
}

void BM_BooleanCgal(benchmark::State& st, int kind, int n)
{
    const BoolInput& in = InputOf(kind, n);
    const CgalResult& ref = CgalResultOf(kind, n);
    if (!ref.fault.empty()) return Fail(st, kCgal, kind, n, ref.fault);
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
        if (!ok) return Fail(st, kCgal, kind, n, "CGAL: corefinement failed in a timed run");
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
        st.counters["faces"] = double(out.number_of_faces());
    }
    st.counters["ms"] = best;
    Figures(kCgal)[{kind, n}].ms = best;
}
#endif

// ---- Manifold, its WASM build under node ----

// Why the Manifold column is skipped, or "".
const std::string& ManifoldMissing()
{
    static const std::string why = [] {
#if defined(KALDO_MANIFOLD_DIR) && defined(KALDO_MANIFOLD_SCRIPT)
        if (std::system("node --version > /dev/null 2>&1") != 0) return std::string("node is not installed");
        if (!std::ifstream(KALDO_MANIFOLD_DIR "/node_modules/manifold-3d/package.json"))
            return std::string("manifold-3d is not installed in " KALDO_MANIFOLD_DIR
                               " (run_benchmarks.sh installs it)");
        return std::string();
#else
        return std::string("this build names no folder for manifold-3d");
#endif
    }();
    return why;
}

// The first line a command prints that starts with prefix (else its first line), or "".
std::string FirstLine(const char* command, const char* prefix = "")
{
    std::string first, found;
    if (FILE* f = popen(command, "r")) {
        char buf[512];
        while (found.empty() && std::fgets(buf, sizeof buf, f) != nullptr) {
            std::string line(buf);
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
            if (first.empty()) first = line;
            if (line.rfind(prefix, 0) == 0) found = line;
        }
        while (std::fgets(buf, sizeof buf, f) != nullptr) {}
        pclose(f);
    }
    return found.empty() ? first : found;
}

// The faces as an indexed triangle mesh (fans, points shared by position) in the script's format.
void WriteMesh(std::FILE* f, const std::vector<Loop>& faces)
{
    std::map<std::tuple<double, double, double>, int> index;
    std::vector<V3> pnts;
    std::vector<std::array<int, 3>> tris;
    auto vertex = [&](const V3& p) {
        auto it = index.emplace(std::make_tuple(p.x, p.y, p.z), int(pnts.size())).first;
        if (it->second == int(pnts.size())) pnts.push_back(p);
        return it->second;
    };
    for (const Loop& l : faces)
        for (size_t k = 1; k + 1 < l.size(); ++k) tris.push_back({vertex(l[0]), vertex(l[k]), vertex(l[k + 1])});
    std::fprintf(f, "mesh %zu %zu\n", pnts.size(), tris.size());
    for (const V3& p : pnts) std::fprintf(f, "%.17g %.17g %.17g\n", p.x, p.y, p.z);
    for (const auto& t : tris) std::fprintf(f, "%d %d %d\n", t[0], t[1], t[2]);
}

// The case through the script, checked there: the best ms or the fault. Manifold reads single
// precision, so its volume tolerance covers the rounding of the input points too.
Figure RunManifold(int kind, int n, int runs)
{
    Figure fig;
#if defined(KALDO_MANIFOLD_DIR) && defined(KALDO_MANIFOLD_SCRIPT)
    const BoolInput& in = InputOf(kind, n);
    double want = in.analytic, extent = 0;
#ifdef KALDO_BENCH_CGAL
    if (want < 0 && CgalResultOf(kind, n).fault.empty()) want = CgalResultOf(kind, n).volume;
#endif
    for (const auto* side : {&in.a, &in.b})
        for (const Loop& l : *side)
            for (const V3& p : l) extent = std::max({extent, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    const double tol = std::max(kBoolTol, extent * 2.0 * std::numeric_limits<float>::epsilon());
    char path[] = "/tmp/kaldo_manifold_XXXXXX";
    const int fd = mkstemp(path);
    std::FILE* f = fd < 0 ? nullptr : fdopen(fd, "w");
    if (f == nullptr) {
        if (fd >= 0) close(fd);
        fig.fault = "Manifold: cannot write the case file";
        return fig;
    }
    std::fprintf(f, "case %s/%d %s %d %d %.17g %d %.17g\n", kKindNames[kind], n, in.mode == RTBOOL_ADD ? "add" : "sub",
                 runs, std::max(runs, 20), want, in.genus, tol);
    WriteMesh(f, in.a);
    WriteMesh(f, in.b);
    const bool written = std::fclose(f) == 0;
    const std::string command =
        std::string("node '" KALDO_MANIFOLD_SCRIPT "' '" KALDO_MANIFOLD_DIR "' '") + path + "' 2>&1";
    const std::string line = written ? FirstLine(command.c_str(), "result ") : std::string();
    std::remove(path);
    char status[8] = "";
    double volume = 0;
    int offset = 0;
    if (std::sscanf(line.c_str(), "result %*s %7s %n", status, &offset) == 1 && std::string(status) == "fail")
        fig.fault = "Manifold: " + line.substr(size_t(offset));
    else if (std::string(status) != "ok" || std::sscanf(line.c_str() + offset, "%lf %lf", &fig.ms, &volume) != 2) {
        fig.ms = -1;
        fig.fault = "Manifold: no result (" + (written ? line : std::string("case file not written")) + ")";
    }
#else
    (void)kind, (void)n, (void)runs;
    fig.fault = ManifoldMissing();
#endif
    return fig;
}

void BM_BooleanManifold(benchmark::State& st, int kind, int n, int runs)
{
    if (!ManifoldMissing().empty()) {  // skipped, not failed: the summary prints why
        st.SkipWithError(KeptText("skipped: " + ManifoldMissing()));
        return;
    }
    const Figure fig = RunManifold(kind, n, runs);
    if (!fig.fault.empty()) return Fail(st, kManifold, kind, n, fig.fault);
    for (auto _ : st) st.SetIterationTime(fig.ms / 1e3);
    st.counters["ms"] = fig.ms;
    Figures(kManifold)[{kind, n}].ms = fig.ms;
}

// ---- ours ----

// Our result of an input, checked once: the boolean done, a valid mesh, a closed solid of the
// analytic volume within tol x area where it is known, and of CGAL's volume within kBoolRel. Its
// fault or ""; rel is the relative volume error (-1 without a reference).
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
    const double analytic = InputOf(kind, n).analytic;
    c.fault = VolumeFault(volume, LoopsArea(loops), analytic, "analytic", kBoolTol);
    if (!c.fault.empty()) return c;
    double want = analytic;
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

void BM_Boolean(benchmark::State& st, int kind, int n)
{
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
    if (!it->second.fault.empty()) return Fail(st, kOurs, kind, n, it->second.fault);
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
    Figures(kOurs)[{kind, n}].ms = best;
    for (Side side : {kCgal, kManifold}) {
        auto ref = Figures(side).find({kind, n});
        if (ref != Figures(side).end() && ref->second.ms > 0)
            st.counters[side == kCgal ? "ratio" : "ratio_manifold"] = best / ref->second.ms;
    }
}

// The references first, so that our runs can show the ratios. The walls of 1000 openings and
// more run three times.
int RegisterBooleans()
{
    for (const char* side : {"Cgal", "Manifold", ""}) {
        for (const auto& [kind, n] : BoolCases()) {
            const int runs = kind == 0 && n >= 1000 ? 3 : 0;
            char name[64];
            std::snprintf(name, sizeof name, "BM_Boolean%s/%d/%d", side, kind, n);
            benchmark::internal::Benchmark* b = nullptr;
            const int k = kind, m = n;
            if (side[0] == 'M') {
                b = benchmark::RegisterBenchmark(
                        name, [k, m, runs](benchmark::State& st) { BM_BooleanManifold(st, k, m, runs > 0 ? runs : 3); })
                        ->UseManualTime()
                        ->Iterations(1);
            } else if (side[0] == 'C') {
#ifdef KALDO_BENCH_CGAL
                b = benchmark::RegisterBenchmark(name, [k, m](benchmark::State& st) { BM_BooleanCgal(st, k, m); });
#endif
            } else {
                b = benchmark::RegisterBenchmark(name, [k, m](benchmark::State& st) { BM_Boolean(st, k, m); });
            }
            if (b == nullptr) continue;
            b->Unit(benchmark::kMillisecond);
            if (runs > 0 && side[0] != 'M') b->Iterations(runs);
        }
    }
    return 0;
}
[[maybe_unused]] const int kBooleansRegistered = RegisterBooleans();

}  // namespace

void PrintBooleanSummary()
{
    std::printf("\nThe boolean against CGAL and Manifold (best run; ratio = ours / reference)\n");
    std::printf("%-18s %12s %12s %12s %10s %10s\n", "case", "ours ms", "cgal ms", "manifold ms", "/ cgal",
                "/ manifold");
    std::vector<std::string> faults;
    for (const auto& c : BoolCases()) {
        char name[32], cell[kSides][16], ratio[2][16];
        std::snprintf(name, sizeof name, "%s/%d", kKindNames[c.first], c.second);
        double ms[kSides];
        for (int s = 0; s < kSides; ++s) {
            const auto& all = Figures(Side(s));
            auto it = all.find(c);
            ms[s] = it == all.end() ? -1 : it->second.ms;
            if (it != all.end() && !it->second.fault.empty()) {
                std::snprintf(cell[s], sizeof cell[s], "failed");
                faults.push_back(std::string(name) + ": " + it->second.fault);
            } else if (ms[s] > 0) std::snprintf(cell[s], sizeof cell[s], "%.3f", ms[s]);
            else std::snprintf(cell[s], sizeof cell[s], "-");
        }
        for (int r = 0; r < 2; ++r) {
            const double ref = ms[r == 0 ? kCgal : kManifold];
            if (ms[kOurs] > 0 && ref > 0) std::snprintf(ratio[r], sizeof ratio[r], "%.3f", ms[kOurs] / ref);
            else std::snprintf(ratio[r], sizeof ratio[r], "-");
        }
        std::printf("%-18s %12s %12s %12s %10s %10s\n", name, cell[kOurs], cell[kCgal], cell[kManifold], ratio[0],
                    ratio[1]);
    }
    for (const std::string& f : faults) std::printf("failed %s\n", f.c_str());
#ifdef KALDO_BENCH_CGAL
    std::printf("reference: CGAL %s, corefinement (Epick)\n", CGAL_VERSION_STR);
#else
    std::printf("reference: CGAL not found at configure time\n");
#endif
    if (!ManifoldMissing().empty()) std::printf("reference: Manifold skipped: %s\n", ManifoldMissing().c_str());
#if defined(KALDO_MANIFOLD_DIR) && defined(KALDO_MANIFOLD_SCRIPT)
    else
        std::printf(
            "reference: Manifold %s (manifold-3d, WASM) under node %s\n",
            FirstLine("node -p \"require('" KALDO_MANIFOLD_DIR "/node_modules/manifold-3d/package.json').version\"")
                .c_str(),
            FirstLine("node --version").c_str());
#endif
}
