// Shared harness of the benchmark executables (header only; they link Google Benchmark): a console
// reporter that keeps the best time per benchmark for a summary, and the run itself.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Keeps the best time per benchmark (over repetitions) for the summary.
class BestTimeReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> best;  // nanoseconds per iteration

    void ReportRuns(const std::vector<Run>& runs) override
    {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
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
