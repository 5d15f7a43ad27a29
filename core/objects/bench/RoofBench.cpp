// The roof of one outline loop (AllocRoofLoop with the floor's conversions) against CGAL's interior
// straight skeleton, in the same run: convex polygons and regular n-gons of 10, 100 and 1000
// corners and jittered stars, a concave family the graph closes. Every result is checked first;
// the eliminations and dropped faces of each input and a hash of all exported faces are printed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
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

void Ours(benchmark::State& state, const Outline* o)
{
    const double tol = TolFor(*o);
    for (auto _ : state) {
        RoofResult r;
        RunRoof(r, *o, 0, Frame(true), kSlope, tol);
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

}  // namespace

std::vector<objects_bench::Group>& objects_bench::Groups()
{
    static std::vector<Group> g;
    return g;
}

void RegisterAllCells();

// "--groups=roof,kaldo" runs only the groups named (the roof's own cases are "roof"); it is taken
// off the command line before the benchmark library reads it.
std::vector<std::string> TakeGroups(int& argc, char** argv)
{
    std::vector<std::string> names;
    const std::string flag = "--groups=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.compare(0, flag.size(), flag) != 0) {
            argv[kept++] = argv[i];
            continue;
        }
        for (size_t at = flag.size(); at <= arg.size();) {
            const size_t end = std::min(arg.find(',', at), arg.size());
            if (end > at) names.push_back(arg.substr(at, end - at));
            at = end + 1;
        }
    }
    argc = kept;
    return names;
}

bool Chosen(const std::vector<std::string>& names, const char* group)
{
    return names.empty() || std::find(names.begin(), names.end(), group) != names.end();
}

int main(int argc, char** argv)
{
    const std::vector<std::string> groups = TakeGroups(argc, argv);
    Cell::StartCellTable();
    RegisterAllCells();
    InstallTestHost();
    const bool roof = Chosen(groups, "roof");
    for (int n : {10, 100, 1000}) {
        AddInput("convex " + std::to_string(n), ConvexPolygon(n, 1000 * uint64_t(n) + 1));
        AddInput("regular " + std::to_string(n), RegularPolygon(n));
    }
    for (int n : {10, 40}) AddInput("star 10% " + std::to_string(n), JitteredStar(n, 0.1, 31 + uint64_t(n)));

    // Every result first: closed, its report, its hash; CGAL's face count.
    uint64_t all = 1469598103934665603ull;
    bool ok = true;
    if (!roof) Inputs().clear();
    for (const Input& in : Inputs()) {
        RoofResult r;
        RunRoof(r, in.outline, 0, Frame(true), kSlope, TolFor(in.outline));
        Checked c;
        c.report = r.report;
        std::string why;
        c.closed = IsClosed(r.mesh, &why);
        c.hash = HashFaces(r.mesh);
        all = (all ^ c.hash) * 1099511628211ull;
#ifdef KALDO_BENCH_CGAL
        c.cgalFaces = CgalSkeleton(in.outline);
#endif
        if (!c.closed || !r.ok) {
            std::printf("%s: roof not closed (%s)\n", in.name.c_str(), why.c_str());
            ok = false;
        }
        if (c.cgalFaces == 0) ok = false;
        Checks()[in.name] = c;
        benchmark::RegisterBenchmark((in.name + "/ours").c_str(), Ours, &in.outline)->Unit(benchmark::kMillisecond);
#ifdef KALDO_BENCH_CGAL
        benchmark::RegisterBenchmark((in.name + "/cgal").c_str(), Cgal, &in.outline)->Unit(benchmark::kMillisecond);
#endif
    }
    for (const objects_bench::Group& g : objects_bench::Groups())
        if (Chosen(groups, g.name)) ok = g.registerCases() && ok;
    if (!ok) return 1;
    BestTimeReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) return 1;

    if (roof) {
        std::printf("\nRoof of one loop against CGAL's straight skeleton (ratio = ours / CGAL)\n");
        std::printf("%-16s %12s %12s %8s %6s %6s %8s %18s\n", "input", "ours ms", "cgal ms", "ratio", "elim", "drop",
                    "faces", "hash");
        for (const Input& in : Inputs()) {
            const Checked& c = Checks()[in.name];
            const auto get = [&](const char* kind) {
                auto it = reporter.best.find(in.name + "/" + kind);
                return it == reporter.best.end() ? -1.0 : it->second * 1e-6;
            };
            const double ours = get("ours"), ref = get("cgal");
            std::printf("%-16s %12.3f %12.3f %8.2f %6d %6d %8d %18llx\n", in.name.c_str(), ours, ref,
                        ref > 0 ? ours / ref : -1.0, c.report.eliminations, c.report.facesDropped,
                        c.report.facesExported, static_cast<unsigned long long>(c.hash));
        }
        std::printf("hash of all exported faces: %llx\n", static_cast<unsigned long long>(all));
#ifdef KALDO_BENCH_CGAL
        std::printf("reference: CGAL %s\n", CGAL_VERSION_STR);
#else
        std::printf("reference: CGAL not built (it was not found)\n");
#endif
    }
    for (const objects_bench::Group& g : objects_bench::Groups())
        if (Chosen(groups, g.name)) g.printTable(reporter);
    return 0;
}
