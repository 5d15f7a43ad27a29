// The roof of one outline loop (AllocRoofLoop with the floor's conversions) against CGAL's interior
// straight skeleton, in the same run: convex polygons and regular n-gons of 10, 100 and 1000
// corners, jittered stars, and regular and jittered polygons of edges about 1 m of 100 to 10,000
// corners (CGAL up to 3,000 corners), and the growth of ours from 1,000 to 10,000 corners. Every
// result is checked first;
// the eliminations and dropped faces of each input and a hash of all exported faces are printed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/cell/model/Cell.h"
#include "core/objects/bench/ObjectsBench.h"
#include "core/objects/tests/RoofFamilies.h"
#include "core/objects/tests/RoofFixtures.h"
#include "testing/host/BestTimeReporter.h"
#include "testing/host/TestMain.h"

#ifdef KALDO_BENCH_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_2.h>
#include <CGAL/create_straight_skeleton_2.h>
#include <CGAL/version.h>
#endif

namespace {

using namespace roof_test;

constexpr double kSlope = 0.25 * VEC_PI;
// CGAL's skeleton of a jittered outline of 5,000 corners takes 15 s and 3.0 GB, of 10,000 more
// than 5.6 GB (it gave up after 39 s at that limit): beyond this many corners ours runs alone.
constexpr size_t kCgalMaxCorners = 3000;

struct Input {
    std::string name;
    Outline outline;
};

std::vector<Input>& Inputs()
{
    static std::vector<Input> inputs;
    return inputs;
}

struct Checked {
    RoofLoopReport report;
    bool closed = false;
    uint64_t hash = 0;
    int cgalFaces = -1;
};
std::map<std::string, Checked>& Checks()
{
    static std::map<std::string, Checked> c;
    return c;
}

// A millionth of the object's tolerance (1e-4 of the diagonal): the one of the CGAL comparison,
// at which the roofs equal the skeleton.
double TolFor(const Outline& o) { return std::fmax(1e-10, 1e-5 * TolOf(o)); }

// The object's default limit of eliminations, or more for outlines that need more.
int MaxIterFor(const Outline& o) { return std::max(10000, 4 * int(o.size())); }

void Ours(benchmark::State& state, const Outline* o)
{
    const double tol = TolFor(*o);
    for (auto _ : state) {
        RoofResult r;
        RunRoof(r, *o, 0, Frame(true), kSlope, tol, MaxIterFor(*o));
        benchmark::DoNotOptimize(r.mesh.pols.Count());
    }
}

#ifdef KALDO_BENCH_CGAL
using K = CGAL::Exact_predicates_inexact_constructions_kernel;

int CgalSkeleton(const Outline& o)
{
    CGAL::Polygon_2<K> poly;
    for (const auto& p : o) poly.push_back(K::Point_2(p.x, p.y));
    auto ss = CGAL::create_interior_straight_skeleton_2(poly.vertices_begin(), poly.vertices_end());
    return ss ? int(ss->size_of_faces()) : -1;
}

void Cgal(benchmark::State& state, const Outline* o)
{
    for (auto _ : state) benchmark::DoNotOptimize(CgalSkeleton(*o));
}
#endif

void AddInput(const std::string& name, Outline o) { Inputs().push_back({name, std::move(o)}); }

// Every roof first: closed, its report, its hash; CGAL's skeleton made, with one face per edge.
bool CheckLoops()
{
    bool ok = true;
    for (const Input& in : Inputs()) {
        RoofResult r;
        RunRoof(r, in.outline, 0, Frame(true), kSlope, TolFor(in.outline), MaxIterFor(in.outline));
        Checked c;
        c.report = r.report;
        std::string why;
        c.closed = IsClosed(r.mesh, &why);
        c.hash = HashFaces(r.mesh);
#ifdef KALDO_BENCH_CGAL
        if (in.outline.size() <= kCgalMaxCorners) c.cgalFaces = CgalSkeleton(in.outline);
#endif
        if (!c.closed || !r.ok) {
            std::printf("%s: roof not closed (%s)\n", in.name.c_str(), why.c_str());
            ok = false;
        }
#ifdef KALDO_BENCH_CGAL
        // The skeleton of a simple polygon has one face per edge, and so has the roof (its faces
        // exported or dropped).
        const int edges = int(in.outline.size());
        const int ours = c.report.facesExported + c.report.facesDropped;
        if (in.outline.size() <= kCgalMaxCorners && (c.cgalFaces != edges || ours != edges)) {
            std::printf("%s: CGAL's skeleton has %d faces, our roof %d (want %d)\n", in.name.c_str(), c.cgalFaces, ours,
                        edges);
            ok = false;
        }
#endif
        Checks()[in.name] = c;
    }
    return ok;
}
objects_bench::Checks g_checks(&CheckLoops);

void PrintLoops(const BestTimeReporter& reporter)
{
    std::printf("\nRoof of one loop against CGAL's straight skeleton (ratio = ours / CGAL)\n");
    std::printf("%-16s %12s %12s %8s %6s %6s %8s %18s\n", "input", "ours ms", "cgal ms", "ratio", "elim", "drop",
                "faces", "hash");
    uint64_t all = 1469598103934665603ull;
    for (const Input& in : Inputs()) {
        const Checked& c = Checks()[in.name];
        all = (all ^ c.hash) * 1099511628211ull;
        const auto get = [&](const char* kind) {
            auto it = reporter.best.find(in.name + "/" + kind);
            return it == reporter.best.end() ? -1.0 : it->second * 1e-6;
        };
        const double ours = get("ours"), ref = get("cgal");
        std::printf("%-16s %12.3f %12.3f %8.2f %6d %6d %8d %18llx\n", in.name.c_str(), ours, ref,
                    ref > 0 ? ours / ref : -1.0, c.report.eliminations, c.report.facesDropped, c.report.facesExported,
                    static_cast<unsigned long long>(c.hash));
    }
    std::printf("hash of all exported faces: %llx\n", static_cast<unsigned long long>(all));
    // Ten times the corners should take at most fifteen times as long.
    for (const char* kind : {"regular", "jittered"}) {
        const auto ms = [&](int n) {
            auto it = reporter.best.find(std::string("1 m ") + kind + " " + std::to_string(n) + "/ours");
            return it == reporter.best.end() ? -1.0 : it->second * 1e-6;
        };
        const double a = ms(1000), b = ms(10000);
        if (a > 0 && b > 0)
            std::printf("1 m %s: 10,000 corners take %.1f x the time of 1,000%s\n", kind, b / a,
                        b / a > 15 ? "  EXCEEDED (at most 15 x)" : "");
    }
#ifdef KALDO_BENCH_CGAL
    std::printf("reference: CGAL %s\n", CGAL_VERSION_STR);
#else
    std::printf("reference: CGAL not built (it was not found)\n");
#endif
}

}  // namespace

std::vector<objects_bench::Group>& objects_bench::Groups()
{
    static std::vector<Group> g;
    return g;
}

void RegisterAllCells();

int main(int argc, char** argv)
{
    Cell::StartCellTable();
    RegisterAllCells();
    InstallTestHost();
    for (int n : {10, 100, 1000}) {
        AddInput("convex " + std::to_string(n), ConvexPolygon(n, 1000 * uint64_t(n) + 1));
        AddInput("regular " + std::to_string(n), RegularPolygon(n));
    }
    for (int n : {10, 40}) AddInput("star 10% " + std::to_string(n), JitteredStar(n, 0.1, 31 + uint64_t(n)));
    // Edges of about 1 m: regular, and with radii jittered by +-0.05 m.
    for (int n : {100, 1000, 2819, 10000}) {
        const double radius = n / VEC_2PI;
        Outline regular, jittered;
        for (const Vec2<double>& p : RegularPolygon(n)) regular.push_back(p * radius);
        for (const Vec2<double>& p : JitteredStar(n, 0.05 / radius, 7 + uint64_t(n))) jittered.push_back(p * radius);
        AddInput("1 m regular " + std::to_string(n), regular);
        AddInput("1 m jittered " + std::to_string(n), jittered);
    }
    // KALDO_ROOF_INPUT names the one input of the table to check and time (a profile of one input).
    if (const char* only = std::getenv("KALDO_ROOF_INPUT")) {
        std::vector<Input> keep;
        for (Input& in : Inputs())
            if (in.name == only) keep.push_back(in);
        Inputs() = keep;
    }
    for (const Input& in : Inputs()) {
        objects_bench::Timed(in.name + "/ours", g_checks, Ours, &in.outline)->Unit(benchmark::kMillisecond);
#ifdef KALDO_BENCH_CGAL
        if (in.outline.size() <= kCgalMaxCorners)
            objects_bench::Timed(in.name + "/cgal", g_checks, Cgal, &in.outline)->Unit(benchmark::kMillisecond);
#endif
    }
    for (const objects_bench::Group& g : objects_bench::Groups()) g.registerCases();
    BestTimeReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) return 1;

    // The tables of the groups that ran, each case checked before its timing.
    bool ok = !g_checks.Failed();
    if (g_checks.Ran()) PrintLoops(reporter);
    if (g_checks.Failed()) std::printf("roof loops: not timed, a check failed (above)\n");
    for (const objects_bench::Group& g : objects_bench::Groups()) {
        if (!g.checks->Ran()) continue;
        g.printTable(reporter);
        if (g.checks->Failed()) std::printf("%s: a check failed (above), its case not timed\n", g.name);
        ok = ok && !g.checks->Failed();
    }
    return BenchExitStatus(reporter) == 0 && ok ? 0 : 1;
}
