// CpyDirContent of a payload tree (over the Win32 stand-in's sandbox, as the installer's tests
// run it) against the reference, a plain recursive copy of the same tree (std::filesystem::copy
// on the sandbox's own paths), in the same run. Both copies are compared byte for byte with the
// source first. The summary prints ours / reference for 2,000 files in 40 folders and ours for
// 20,000 files / ours for 2,000.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/foundation/SysIO.h"
#include "installer/bench/InstallerBench.h"
#include "standins/win32/Win32StandIn.h"
#include "testing/setup/SetupHost.h"

namespace {

namespace fs = std::filesystem;

// Must equal the number of folders MakePayload builds, 8 * (1 + 4) = 40, because k % kFolders
// indexes that list directly.
constexpr int kFolders = 40;

// Turns a sandbox path into the host's own path, so that std::filesystem works on the same tree
// SysIO sees. A path that can't be mapped ends the program.
std::string Posix(const std::string& windowsPath)
{
    char out[4096];
    if (!win32_standin::MapPath(windowsPath.c_str(), out, sizeof out)) std::abort();
    return out;
}

// 8 folders of 4 subfolders each (40 in all), the files spread over them, 200 to 4,000 bytes of
// seeded content each.
void MakePayload(const std::string& root, int files)
{
    const fs::path base = Posix(root);
    fs::remove_all(base);
    std::vector<fs::path> folders;
    for (int i = 0; i < 8; ++i) {
        folders.push_back(base / ("plugin" + std::to_string(i)));
        // Each pass of the outer loop adds five entries, the plugin folder and then its four
        // subfolders, so plugin i sits at index 5 * i: for i = 2, folders[10].
        for (int j = 0; j < 4; ++j) folders.push_back(folders[size_t(i) * 5] / ("sub" + std::to_string(j)));
    }
    for (const fs::path& f : folders) fs::create_directories(f);
    // The fixed seed gives the same sizes and bytes on each run, which keeps timings comparable.
    unsigned state = 12345u;
    std::string bytes;
    for (int k = 0; k < files; ++k) {
        state = state * 1103515245u + 12345u;
        // The remainder is 0 to 3,799, so a file has 200 to 3,999 bytes and is never empty.
        bytes.resize(200 + (state >> 8) % 3800);
        for (char& c : bytes) {
            state = state * 1103515245u + 12345u;
            c = char(state >> 24);
        }
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Tree reads it.
        std::ofstream(folders[size_t(k % kFolders)] / ("file" + std::to_string(k) + ".bin"), std::ios::binary) << bytes;
    }
}

// Maps each relative path to the file's bytes, or to a marker for a folder, so comparing two maps
// also finds missing, extra or empty folders.
std::map<std::string, std::string> Tree(const fs::path& root)
{
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string rel = fs::relative(e.path(), root).string();
        if (e.is_directory()) {
            out[rel] = "<dir>";
        } else {
            std::ifstream in(e.path(), std::ios::binary);
            out[rel] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return out;
}

bool CopyOurs(const std::string& src, const std::string& dst)
{
    fs::remove_all(Posix(dst));
    return SysIO::MakeDir(dst.c_str()) && SysIO::CpyDirContent(src.c_str(), dst.c_str(), FileOvr_Overwrite, nullptr);
}

void CopyReference(const std::string& src, const std::string& dst)
{
    // fs::copy without an overwrite option throws on a file that already exists, so the old copy
    // has to go first.
    fs::remove_all(Posix(dst));
    fs::copy(Posix(src), Posix(dst), fs::copy_options::recursive);
}

std::string Source(int files) { return "C:\\bench\\payload" + std::to_string(files); }

void Prepare(int files)
{
    const std::string src = Source(files);
    MakePayload(src, files);
    const auto tree = Tree(Posix(src));
    if (!CopyOurs(src, "C:\\bench\\ours")) std::abort();
    CopyReference(src, "C:\\bench\\ref");
    if (Tree(Posix("C:\\bench\\ours")) != tree || Tree(Posix("C:\\bench\\ref")) != tree) {
        std::fprintf(stderr, "the copies of %d files differ from the source\n", files);
        std::exit(1);
    }
}

void BM_Ours(benchmark::State& state)
{
    const std::string src = Source(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration copies into a fresh folder; the removal stays outside the measured time.
        fs::remove_all(Posix("C:\\bench\\ours"));
        state.ResumeTiming();
        if (!SysIO::MakeDir("C:\\bench\\ours") ||
            !SysIO::CpyDirContent(src.c_str(), "C:\\bench\\ours", FileOvr_Overwrite, nullptr))
            state.SkipWithError("the copy failed");
    }
}

void BM_Reference(benchmark::State& state)
{
    const std::string src = Source(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(Posix("C:\\bench\\ref"));
        state.ResumeTiming();
        fs::copy(Posix(src), Posix("C:\\bench\\ref"), fs::copy_options::recursive);
    }
}

BENCHMARK(BM_Ours)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK(BM_Reference)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Repetitions(3);

// The best time of each case for the summary.
class Best : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> ms;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // With repetitions the library also reports aggregates such as mean and deviation;
            // those and failed runs must not count as times.
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            const double t = r.GetAdjustedRealTime();
            // The arguments are kept apart from the repetition suffix, so all three repetitions
            // share one key, such as "BM_Ours/2000".
            const std::string name = r.run_name.function_name + "/" + r.run_name.args;
            // Looked up with find, since operator[] would insert 0 and no time could then be
            // smaller.
            auto it = ms.find(name);
            if (it == ms.end() || t < it->second) ms[name] = t;
        }
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (!InstallSetupHost()) return 1;
    // Both payloads must exist before the benchmarks run, as those only read them.
    Prepare(2000);
    Prepare(20000);
    PrepareMenuBench();
    PrepareAdminBench();
    PreparePageBench();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Best best;
    benchmark::RunSpecifiedBenchmarks(&best);
    benchmark::Shutdown();
    // A case left out by a filter reads as 0 here, which the checks below use to skip its line and
    // avoid dividing by zero.
    const double ours = best.ms["BM_Ours/2000"], ref = best.ms["BM_Reference/2000"], big = best.ms["BM_Ours/20000"];
    const double refBig = best.ms["BM_Reference/20000"];
    if (ours > 0 && ref > 0)
        std::printf(
            "\nCpyDirContent, 2,000 files in 40 folders: %.1f ms, reference %.1f ms, ratio %.2f (at most 1.5)\n", ours,
            ref, ours / ref);
    // Ten times the files should take about ten times as long: 100 ms and 1,050 ms print 10.50.
    // The limit is only printed and doesn't change the exit code.
    if (ours > 0 && big > 0)
        std::printf("CpyDirContent, 20,000 files: %.1f ms, %.2f times 2,000 (at most 11); the reference %.2f times\n",
                    big, big / ours, ref > 0 ? refBig / ref : 0.0);
    SummarizeMenuBench(best.ms);
    SummarizeAdminBench(best.ms);
    SummarizePageBench(best.ms);
    // The menu benchmark's files lie below this folder too, so it is removed only after all runs.
    fs::remove_all(Posix("C:\\bench"));
    return 0;
}
