// Shared harness of the benchmark executables (header only; they link Google Benchmark): a console
// reporter that keeps the best time per benchmark for a summary, and the run itself.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

// Keeps the best time per benchmark (over repetitions) for the summary, and the runs whose check
// failed: a run stopped by SkipWithError, unless its message starts with "skipped" (a reference
// that is not there). The runs are shown by the display the command line chooses (console, unless
// --benchmark_format says json or csv; colour and tables as --benchmark_color and
// --benchmark_counters_tabular say), as the library's own runner shows them.
class BestTimeReporter : public benchmark::BenchmarkReporter {
public:
    std::map<std::string, double> best;  // nanoseconds per iteration
    std::vector<std::string> failed;     // "<benchmark>: <message>"

    // The display for these arguments (read before the library takes its flags out of them).
    void ChooseDisplay(int argc, char** argv)
    {
        std::string format = "console", color = "auto", tabular = "false";
        for (int i = 1; i < argc; ++i) {
            const char* a = argv[i];
            for (auto [flag, value] :
                 {std::pair{"--benchmark_format=", &format}, std::pair{"--benchmark_color=", &color},
                  std::pair{"--benchmark_counters_tabular=", &tabular}})
                if (std::strncmp(a, flag, std::strlen(flag)) == 0) *value = a + std::strlen(flag);
            if (std::strcmp(a, "--benchmark_color") == 0) color = "true";
            if (std::strcmp(a, "--benchmark_counters_tabular") == 0) tabular = "true";
        }
        if (format == "json") {
            m_display = std::make_unique<benchmark::JSONReporter>();
        } else if (format == "csv") {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
            m_display = std::make_unique<benchmark::CSVReporter>();
#pragma GCC diagnostic pop
        } else {
            const auto on = [](const std::string& v) { return v == "true" || v == "yes" || v == "1"; };
            const char* term = std::getenv("TERM");
            const bool colour =
                on(color) || (color == "auto" && isatty(STDOUT_FILENO) && term && std::strcmp(term, "dumb") != 0);
            int options = benchmark::ConsoleReporter::OO_None;
            if (colour) options |= benchmark::ConsoleReporter::OO_Color;
            if (on(tabular)) options |= benchmark::ConsoleReporter::OO_Tabular;
            m_display = std::make_unique<benchmark::ConsoleReporter>(
                static_cast<benchmark::ConsoleReporter::OutputOptions>(options));
        }
    }

    bool ReportContext(const Context& context) override
    {
        if (!m_display) ChooseDisplay(0, nullptr);
        m_display->SetOutputStream(&GetOutputStream());
        m_display->SetErrorStream(&GetErrorStream());
        return m_display->ReportContext(context);
    }

    void Finalize() override
    {
        if (m_display) m_display->Finalize();
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        if (m_display) m_display->ReportRuns(runs);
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

private:
    std::unique_ptr<benchmark::BenchmarkReporter> m_display;
};

// Runs the registered benchmarks the command line selects through reporter; false (after
// reporting it) on an argument the library does not know.
inline bool RunBenchmarks(int argc, char** argv, BestTimeReporter& reporter)
{
    reporter.ChooseDisplay(argc, argv);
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
