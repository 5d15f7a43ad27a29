// Runs every registered curves benchmark and prints the comparison summary.
#include <cstdio>

#include "core/curves/bench/BenchRegistry.h"
#include "testing/host/BestTimeReporter.h"

#ifdef KALDO_BENCH_OCCT
#include <Standard_Version.hxx>
#endif
#ifdef KALDO_BENCH_CGAL
#include <CGAL/version.h>
#endif

namespace curves_bench {

// The map lives inside the function, so it is built on the first call and can be used at any time,
// even before main starts, whatever order the sources' static objects are set up in.
std::map<std::string, int>& ItemsPerIteration()
{
    static std::map<std::string, int> m;
    return m;
}

// Filled by the static GroupRegistrar objects before main. As a plain global it might not exist
// yet when a registrar in another source appends to it.
std::vector<void (*)()>& Groups()
{
    static std::vector<void (*)()> g;
    return g;
}

// A format with one %d simply ignores b: "CutCurs/lines%d" with 100, 0 and "ours" gives
// "CutCurs/lines100/ours". The formatted part is cut at 127 characters; kind is appended
// afterwards and is not cut.
std::string Name(const char* fmt, int a, int b, const char* kind)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    std::string s(buf);
    s.append("/").append(kind);
    return s;
}

}  // namespace curves_bench

namespace {

using curves_bench::ItemsPerIteration;

void PrintSummary(const std::map<std::string, double>& best)
{
    std::printf("\nOurs against the reference (time per point or data point; ratio = ours / reference)\n");
    std::printf("%-44s %12s %12s %12s %5s %8s %8s\n", "case", "ours ns", "float ns", "ref ns", "ref", "ratio", "float");
    std::map<std::string, bool> seen;
    for (const auto& [name, ns] : best) {
        // The case is the name up to its last slash, so "CurveD0/p1/spans10/rational/ours" and its
        // "/float" and "/occt" runs share one row.
        const std::string base(name, 0, name.rfind('/'));
        if (seen[base]) continue;
        seen[base] = true;
        auto get = [&](const char* kind) {
            std::string key(base);
            key.append("/").append(kind);
            auto it = best.find(key);
            // The time is divided by the items of the same full name, so a run must be registered
            // through Register. -1 stands for a kind that was not run.
            return it == best.end() ? -1.0 : it->second / ItemsPerIteration()[key];
        };
        // The reference is OpenCASCADE ("occt") or CGAL ("cgal").
        const char* refName = get("occt") > 0 ? "occt" : "cgal";
        const double ours = get("ours"), flt = get("float"), ref = get(refName);
        if (ref > 0)
            std::printf("%-44s %12.2f %12.2f %12.2f %5s %8.3f %8.3f\n", base.c_str(), ours, flt, ref, refName,
                        ours / ref, flt / ref);
        else std::printf("%-44s %12.2f %12.2f %12s %5s %8s %8s\n", base.c_str(), ours, flt, "-", "-", "-", "-");
    }
#ifdef KALDO_BENCH_OCCT
    std::printf("reference: OpenCASCADE %s\n", OCC_VERSION_COMPLETE);
#else
    std::printf("reference: OpenCASCADE not built (it was not found)\n");
#endif
#ifdef KALDO_BENCH_CGAL
    std::printf("reference: CGAL %s\n", CGAL_VERSION_STR);
#endif
}

}  // namespace

int main(int argc, char** argv)
{
    // The groups must run first: they register the benchmarks and their item counts, which
    // RunBenchmarks and the summary then use.
    for (auto fn : curves_bench::Groups()) fn();
    BestTimeReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) return 1;
    PrintSummary(reporter.best);
    return BenchExitStatus(reporter);
}
