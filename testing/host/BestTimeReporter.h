// Shared harness of the benchmark executables (header only; they link Google Benchmark): a console
// reporter that keeps the best time per benchmark for a summary, and the run itself.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Keeps the best time per benchmark (over repetitions) for the summary, and the runs whose check
// failed: a run stopped by SkipWithError, unless its message starts with "skipped" (a reference
// that is not there).
class BestTimeReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> best;  // nanoseconds per iteration
    std::vector<std::string> failed;     // "<benchmark>: <message>"

    void ReportRuns(const std::vector<Run>& runs) override
    {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred && r.error_message.rfind("skipped", 0) != 0)
                failed.push_back(r.benchmark_name() + ": " + r.error_message);
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            const double ns = r.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(r.time_unit);
            const std::string name = r.benchmark_name();
            auto it = best.find(name);
            if (it == best.end() || ns < it->second) best[name] = ns;
        }
    }
};

// Runs the registered benchmarks the command line selects through reporter; false (after
// reporting it) on an argument the library does not know.
inline bool RunBenchmarks(int argc, char** argv, BestTimeReporter& reporter)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

// The exit status of a benchmark program: 1 (after listing them) when a check failed.
inline int BenchExitStatus(const BestTimeReporter& reporter)
{
    if (reporter.failed.empty()) return 0;
    std::fprintf(stderr, "\n%zu benchmark(s) failed their check:\n", reporter.failed.size());
    for (const std::string& f : reporter.failed) std::fprintf(stderr, "  %s\n", f.c_str());
    return 1;
}

// BENCHMARK_MAIN with a failing exit when a check failed.
#define KALDO_BENCHMARK_MAIN()                              \
    int main(int argc, char** argv)                         \
    {                                                       \
        BestTimeReporter reporter;                          \
        if (!RunBenchmarks(argc, argv, reporter)) return 1; \
        return BenchExitStatus(reporter);                   \
    }                                                       \
    static_assert(true, "")
