// The DXF import's reading of librecad-data's 1272 library files: pre-scan, dxflib, the receiver
// and Build into layer objects (ours) against dxflib alone with a receiver that only counts
// (reference), both over one DL_Dxf as the import command keeps it; and the 10 largest files read
// once against 10 times in a row. Both sides' totals are checked against the library's known
// counts before anything is timed. Skipped without librecad-data.
#include <benchmark/benchmark.h>

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/dxf/CdxfObject.h"
#include "hosts/lightwave/classic/dxf/DxfPreScan.h"
#include "testing/host/BestTimeReporter.h"

namespace {
namespace fs = std::filesystem;

// layers, lines, arcs, circles, ellipses, polylines, splines, inserts of the whole library.
struct Totals {
    // The index is the kind, in the order listed above. Counting, ImportOne and kLibraryTotals all
    // depend on that order, so a new kind has to be added to each of them.
    long long n[8] = {};
    bool operator==(const Totals& o) const { return std::equal(n, n + 8, o.n); }
};
constexpr Totals kLibraryTotals{{1574, 55348, 1497, 1068, 254, 344, 19, 62}};

// Lists the library on the first call and hands out the same vector afterwards. The separate flag
// means a missing library, which leaves the list empty, is not searched for again.
const std::vector<std::string>& Files()
{
    static std::vector<std::string> files;
    static bool listed = false;
    if (!listed) {
        listed = true;
        const char* root = "/usr/share/librecad/library";
        if (fs::is_directory(root))
            for (const auto& f : fs::recursive_directory_iterator(root))
                if (f.is_regular_file() && f.path().extension() == ".dxf") files.push_back(f.path().string());
        // Directory iteration has no specified order; sorting gives both sides the same sequence
        // on every run.
        std::sort(files.begin(), files.end());
    }
    return files;
}

// Works on a copy, since sorting by size would otherwise reorder the list shared through Files.
// With n or fewer files, all of them are returned.
std::vector<std::string> Largest(int n)
{
    std::vector<std::string> files = Files();
    std::sort(files.begin(), files.end(),
              [](const std::string& a, const std::string& b) { return fs::file_size(a) > fs::file_size(b); });
    if (int(files.size()) > n) files.resize(std::size_t(n));
    return files;
}

// Overrides just the eight callbacks that are counted; everything else falls to the empty methods
// of DL_CreationAdapter. A polyline counts once, however many vertices follow it.
class Counting : public DL_CreationAdapter {
public:
    Totals t;
    void addLayer(const DL_LayerData&) override { ++t.n[0]; }
    void addLine(const DL_LineData&) override { ++t.n[1]; }
    void addArc(const DL_ArcData&) override { ++t.n[2]; }
    void addCircle(const DL_CircleData&) override { ++t.n[3]; }
    void addEllipse(const DL_EllipseData&) override { ++t.n[4]; }
    void addPolyline(const DL_PolylineData&) override { ++t.n[5]; }
    void addSpline(const DL_SplineData&) override { ++t.n[6]; }
    void addInsert(const DL_InsertData&) override { ++t.n[7]; }
};

// One import as the command makes it; false when the file does not read or builds nothing.
bool ImportOne(DL_Dxf& dxf, const std::string& path, Totals& t, long long& built)
{
    // Elements and reader are new for each file, so nothing but the caller's DL_Dxf carries over
    // from one import to the next.
    LwElements elem;
    CdxfBObj reader(elem);
    // The totals are added after both the read and the build have succeeded, so a file that fails
    // leaves t and built as they were.
    if (DxfReadFile(dxf, path, reader) != DxfRead::kOk || reader.IsEmpty()) return false;
    Container<GObj> objects;
    if (!reader.BuildLayers(elem, objects)) return false;
    using S = DxfImportStats;
    const DxfImportStats& s = reader.stats;
    // Puts the received counts into the order of Totals. Layers have their own field and take
    // index 0, hence the k + 1 below: kLine (k = 0) goes to n[1] and kInsert (k = 6) to n[7].
    const int kinds[7] = {S::kLine, S::kArc, S::kCircle, S::kEllipse, S::kPolyline, S::kSpline, S::kInsert};
    t.n[0] += s.layers;
    for (int k = 0; k < 7; ++k) t.n[k + 1] += s.received[kinds[k]];
    built += s.BuiltTotal();
    return true;
}

bool g_checkFailed = false;

// Imports every file once untimed and stops at the first failure, then times repeat passes over
// the list as one iteration.
void Ours(benchmark::State& state, const std::vector<std::string>& files, int repeat, bool checkTotals)
{
    // An absent library skips the case without setting g_checkFailed, so a machine without the
    // data does not fail the run.
    if (files.empty()) {
        state.SkipWithError("librecad-data is not installed");
        return;
    }
    DL_Dxf dxf;
    Totals t;
    long long built = 0;
    for (const std::string& f : files)
        if (!ImportOne(dxf, f, t, built)) {
            g_checkFailed = true;
            state.SkipWithError(("a file did not import: " + f).c_str());
            return;
        }
    // Only a pass over the whole library can match the known totals; for the largest files it is
    // enough that each one imports.
    if (checkTotals && !(t == kLibraryTotals)) {
        g_checkFailed = true;
        state.SkipWithError("the totals differ from the library's");
        return;
    }
    for (auto _ : state) {
        Totals u;
        long long b = 0;
        // With 10 files and repeat = 10 one iteration makes 100 imports, which the summary divides
        // by the time of 10.
        for (int r = 0; r < repeat; ++r)
            for (const std::string& f : files) ImportOne(dxf, f, u, b);
        benchmark::DoNotOptimize(b);
    }
    // Comes from the untimed pass, so it counts one pass over the files whatever repeat is.
    state.counters["built"] = double(built);
}

// Gives the time of dxflib's parsing alone, after one untimed pass has shown that the receiver
// counts the same entities as the library's totals.
void Reference(benchmark::State& state)
{
    const std::vector<std::string>& files = Files();
    if (files.empty()) {
        state.SkipWithError("librecad-data is not installed");
        return;
    }
    DL_Dxf dxf;
    Totals t;
    for (const std::string& f : files) {
        // A new receiver per file starts at zero; its counts are then summed over the files. The
        // result of in() is not used, so a file that does not read shows up as a difference in the
        // totals.
        Counting c;
        dxf.in(f, &c);
        for (int k = 0; k < 8; ++k) t.n[k] += c.t.n[k];
    }
    if (!(t == kLibraryTotals)) {
        g_checkFailed = true;
        state.SkipWithError("the counting receiver's totals differ from the library's");
        return;
    }
    for (auto _ : state) {
        long long n = 0;
        for (const std::string& f : files) {
            Counting c;
            dxf.in(f, &c);
            // The line count is enough to give the loop a result that depends on the parsing.
            n += c.t.n[1];
        }
        benchmark::DoNotOptimize(n);
    }
}

void Library(benchmark::State& state) { Ours(state, Files(), 1, true); }
// The temporary list from Largest lives until Ours returns, so the reference parameter stays valid
// through the timing.
void LargestOnce(benchmark::State& state) { Ours(state, Largest(10), 1, false); }
void LargestTenTimes(benchmark::State& state) { Ours(state, Largest(10), 10, false); }

// PrintDxfSummary looks these names up as text; change them in both places.
BENCHMARK(Library)->Name("DxfLibrary/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Reference)->Name("DxfLibrary/dxflib_counting")->Unit(benchmark::kMillisecond);
BENCHMARK(LargestOnce)->Name("DxfLargest10/once")->Unit(benchmark::kMillisecond);
BENCHMARK(LargestTenTimes)->Name("DxfLargest10/ten_times")->Unit(benchmark::kMillisecond);

}  // namespace

// Prints just the comparisons whose two times are present. Skipped cases print nothing and still
// return true, because only a failed check sets the flag.
bool PrintDxfSummary(const BestTimeReporter& reporter)
{
    const double ours = BestTime(reporter, "DxfLibrary/ours"), ref = BestTime(reporter, "DxfLibrary/dxflib_counting");
    const double once = BestTime(reporter, "DxfLargest10/once"), ten = BestTime(reporter, "DxfLargest10/ten_times");
    if (ours > 0 && ref > 0) {
        std::printf("\nDXF import of librecad-data's %zu library files against dxflib with a counting receiver\n",
                    Files().size());
        std::printf("%-10s %12s %12s %8s\n", "", "ours ms", "dxflib ms", "ratio");
        std::printf("%-10s %12.2f %12.2f %8.3f (goal at most 1.2)\n", "library", ours * 1e-6, ref * 1e-6, ours / ref);
    }
    if (once > 0 && ten > 0)
        std::printf("the 10 largest files 10 times: %.2f times one pass (goal at most 11)\n", ten / once);
    return !g_checkFailed;
}
