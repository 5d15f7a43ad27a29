// The area and volume command in an lwhost run over 10^5 and 10^6 selected triangles (an open
// strip grid of unit squares, each cut in two) against the same sums over a Polys built directly
// from the grid; both texts are checked first. The analyze tool's draw in mode 1 over 10^4 and
// 10^5 open curves (pairs whose ends touch) against Curs::CalculateUnconnectedEnds alone on the
// curve set the tool read; the ray count is checked first.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/curves/Curs.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/Units.h"
#include "core/mesh/Polys.h"
#include "core/options/Options.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/frame/LwToolFrame.h"
#include "hosts/lightwave/classic/q_AnalyzeTool.h"
#include "hosts/lightwave/startup.h"
#include "hosts/lightwave/tests/LwCurveFixture.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolHost.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

// Declared outside the unnamed namespace so that it names the command's external function; inside,
// it would declare a separate function local to this file.
int Activate_q_AreaVolume(int version, LwGlobalFunc global, void* local, void* serverData);

namespace {
// The unnamed namespace keeps this flag and Session apart from those of the same names in other
// benchmark files.
bool g_checkFailed = false;
constexpr int kColumns = 100;

struct Session {
    Session()
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
    }
    ~Session()
    {
        // The host goes before Shutdown; left to the member's own destructor it would outlive it.
        host.reset();
        Shutdown(value);
        SetGlobalFunc(nullptr);
    }
    TempHome home;
    void* value = nullptr;
    std::unique_ptr<LwHost> host;
};

// The grid's corner (i, j) and its triangles, two per unit square, kColumns squares a row.
Vec3<double> Corner(int i, int j) { return Vec3<double>(i, j, 0.1 * ((i + j) % 3)); }
// A row has kColumns + 1 = 101 points, so At(2, 3) is 3 * 101 + 2 = 305. BuildGrid and Reference
// must both add their points row by row for this index to hold.
int At(int i, int j) { return j * (kColumns + 1) + i; }
// Calls tri with three point indices per triangle. The host's grid and the reference both take
// their triangles from here, so corner order and winding agree. The count should be a multiple of
// 200, since a partial row is dropped: 100000 gives 500 rows of 100 squares.
template <class F>
void Triangles(int triangles, F&& tri)
{
    const int rows = triangles / 2 / kColumns;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < kColumns; ++i) {
            // Both triangles share the diagonal from (i, j) to (i + 1, j + 1) and wind the same
            // way seen along z, so their signed volume terms don't cancel by orientation.
            tri(At(i, j), At(i + 1, j), At(i + 1, j + 1));
            tri(At(i, j), At(i + 1, j + 1), At(i, j + 1));
        }
}

void BuildGrid(LwHost& host, int triangles)
{
    LwMeshBuilder b(host.polygons);
    const int rows = triangles / 2 / kColumns;
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= kColumns; ++i) {
            const Vec3<double> p = Corner(i, j);
            b.Point({p.x, p.y, p.z});
        }
    Triangles(triangles, [&](int a, int c, int d) { b.SelectPolygon(b.Polygon(kLwTypeFACE, {a, c, d})); });
}

// The reference: the grid as a Polys, its closedness and the per-triangle sums, and the texts.
std::string Reference(int triangles)
{
    LwElements none;
    Polys mesh(none);
    const int rows = triangles / 2 / kColumns;
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= kColumns; ++i) mesh.pnts.AddPoint(Corner(i, j), (rows + 1) * (kColumns + 1));
    Triangles(triangles, [&](int a, int c, int d) {
        const int chain[3] = {a, c, d};
        mesh.AddPol(chain, 3, triangles);
    });
    mesh.polTopo.AllocPntPolI();
    // The grid has open borders, so this is expected to be false here; the volume is still summed
    // below, but its number is not printed.
    const bool closed = mesh.IsPolVolumeObj();
    double area = 0, volume = 0;
    const auto& pos = mesh.pnts.pos;
    for (int k = 0; k < mesh.pols.Count(); ++k) {
        const DynamicArray<int>& ch = mesh.pols[k]->chain;
        const Vec3<double>&a = pos.m_array[ch.m_array[0]], &b = pos.m_array[ch.m_array[1]],
              &c = pos.m_array[ch.m_array[2]];
        // Half the length of the cross product of the two edges at b. For (0,0,0), (1,0,0),
        // (1,1,0) the product is (0,0,-1), so the area is 0.5.
        area += ((a - b).Cross(c - b)).Length() / 2;
        // The signed volume between the triangle and the plane z = 0: twice the projected area
        // times the sum of the heights, over 6. For (0,0,1), (1,0,1), (1,1,1) that is 1 * 3 / 6 =
        // 0.5. Reversed winding flips the sign, which is why the sum gives the enclosed volume
        // only on a closed mesh.
        volume += ((a.x * b.y - a.y * b.x) + (b.x * c.y - b.y * c.x) + (c.x * a.y - c.y * a.x)) * (a.z + b.z + c.z) / 6;
    }
    DynamicString<char> at, vt;
    Units::PrintfArea(at, area, 0, 2);
    if (closed) Units::PrintfVolume(vt, volume, 0, 2);
    else vt.SetString("Volume Error!");
    // Joined with a bar just as Command joins the message's two texts, so one string comparison
    // covers area and volume.
    return std::string(at.Text()) + "|" + vt.Text();
}

// Runs the command once and returns its message. The logs are cleared first because exactly one
// message is required; on failure the returned text has no bar and so can't equal a reference.
std::string Command(LwHost& host)
{
    host.ClearLogs();
    LwToolRun run(host);
    if (run.Command(&Activate_q_AreaVolume) != 0 || host.Messages().size() != 1) return "<none>";
    return host.Messages()[0].text + "|" + host.Messages()[0].text2;
}

void AreaVolumeCommand(benchmark::State& state)
{
    const int triangles = int(state.range(0));
    Session s;
    BuildGrid(*s.host, triangles);
    const std::string expected = Reference(triangles);
    // Equal texts are not enough: the second test also demands an area in m2 next to the volume
    // error, so the two sides can't pass by agreeing on some other outcome.
    if (Command(*s.host) != expected || expected.find("[m2]|Volume Error!") == std::string::npos) {
        g_checkFailed = true;
        state.SkipWithError("the command's texts differ from the reference's");
        return;
    }
    // The comparison is inside the timing, but it covers two short strings, whatever the triangle
    // count. Each pass also makes a new LwToolRun.
    for (auto _ : state)
        if (Command(*s.host) != expected) {
            g_checkFailed = true;
            state.SkipWithError("a timed run's texts differ");
            return;
        }
    state.SetItemsProcessed(state.iterations() * triangles);
}

// The host's grid serves only the check before the loop. Each timed pass builds the Polys from
// scratch, sums over it and formats the texts, so the ratio compares whole jobs and not just the
// sums.
void AreaVolumeReference(benchmark::State& state)
{
    const int triangles = int(state.range(0));
    Session s;
    BuildGrid(*s.host, triangles);
    const std::string expected = Reference(triangles);
    if (Command(*s.host) != expected) {
        g_checkFailed = true;
        state.SkipWithError("the reference's texts differ from the command's");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(Reference(triangles));
    state.SetItemsProcessed(state.iterations() * triangles);
}

// Pairs of open unit segments whose ends touch, one pair a row: 2 unconnected ends a pair.
void BuildCurves(LwHost& host, int curves)
{
    lw_curves::Write(
        host,
        [&](Points<double>& p, Container<Cur>& c) {
            for (int k = 0; k < curves / 2; ++k) {
                // Rows lie 3 apart, so ends of different pairs never meet. In a pair the ends at x
                // = 1 touch and those at x = 0 and x = 2 stay free: 10000 curves make 5000 pairs
                // and 10000 free ends, which is why the checks compare with the curve count
                // itself.
                const double y = 3.0 * k;
                lw_curves::Polyline(p, c, {lw_curves::V3(0, y, 0), lw_curves::V3(1, y, 0)});
                lw_curves::Polyline(p, c, {lw_curves::V3(1, y, 0), lw_curves::V3(2, y, 0)});
            }
        },
        false);
}

// The analyze tool activated and built once on the host's curves; draws can then be repeated
// without another build. ok is false when any step failed.
struct AnalyzeRun {
    explicit AnalyzeRun(LwHost& host) : run(host)
    {
        ok = run.Activate(&Activate_q_AnalyzeTool) == 0 && options.Obj();
        // Chosen after activation but before Build, so the build already runs in mode 1.
        if (ok) options->analyzeShowProblem = 1;
        ok = ok && run.Build() == nullptr;
    }
    // One recording kept for every draw, emptied before each: the row times the tool's draw, not
    // the recording's growth into fresh memory.
    int Rays()
    {
        draw.calls.clear();
        run.Draw(draw);
        // Counts only the circles among the recorded calls, which the benchmark expects to be one
        // for each unconnected end.
        return draw.Count(LwRecWireDraw::Circle);
    }
    // Points into the tool's own data, so it must not be kept beyond this run. Null when the tool
    // has no instance or no snap data.
    const Curs* Curves()
    {
        const st_AnalyzeData* d = static_cast<const st_AnalyzeData*>(run.Tool().instance);
        return d && d->snap ? &d->snap->m_curs : nullptr;
    }
    LwToolRun run;
    LwRecWireDraw draw;
    bool ok = false;
};

void AnalyzeDraw(benchmark::State& state)
{
    const int curves = int(state.range(0));
    Session s;
    BuildCurves(*s.host, curves);
    AnalyzeRun a(*s.host);
    // This first draw also grows the recording to its full size before the timed loop starts.
    if (!a.ok || a.Rays() != curves) {
        g_checkFailed = true;
        state.SkipWithError("the draw's rays are not two a pair");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(a.Rays());
    state.SetItemsProcessed(state.iterations() * curves);
}

// Times the end search on the curve set the tool itself read, so both rows work on the same input.
// Activation and build stay outside the timing.
void AnalyzeEnds(benchmark::State& state)
{
    const int curves = int(state.range(0));
    Session s;
    BuildCurves(*s.host, curves);
    AnalyzeRun a(*s.host);
    const Curs* c = a.Curves();
    if (!a.ok || !c || c->curs.Count() != curves) {
        g_checkFailed = true;
        state.SkipWithError("the tool read another curve set");
        return;
    }
    const double tol = LwFrame::PickTolerance();
    for (auto _ : state) {
        // A new vector each pass, so its growth is part of the reference's time, whereas the draw
        // reuses its recording.
        std::vector<CurEnd> ends;
        c->CalculateUnconnectedEnds(ends, tol);
        if (ends.size() != size_t(curves)) {
            g_checkFailed = true;
            state.SkipWithError("the ends are not two a pair");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * curves);
}

// These names and arguments form the keys, such as AreaVolumeCommand/100000, under which
// PrintMeasureSummary finds the times.
BENCHMARK(AreaVolumeCommand)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(AreaVolumeReference)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(AnalyzeDraw)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(AnalyzeEnds)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}  // namespace

bool PrintMeasureSummary(const BestTimeReporter& reporter)
{
    // Prints one table and each side's growth. The growth line says 10x, so large must be ten
    // times small. A benchmark that did not run has time -1, and its lines are skipped.
    const auto pair = [&](const char* title, const char* ours, const char* ref, int small, int large) {
        std::printf("\n%s\n%-9s %12s %12s %8s\n", title, "n", ours, ref, "ratio");
        PrintRatioRows(reporter, ours, ref, small, large);
        for (const char* kind : {ours, ref}) {
            const double s = BestTime(reporter, std::string(kind) + "/" + std::to_string(small));
            const double l = BestTime(reporter, std::string(kind) + "/" + std::to_string(large));
            if (s > 0 && l > 0) std::printf("%s: 10x the items takes %.2f times the time\n", kind, l / s);
        }
    };
    pair(
        "Area and volume: the command in lwhost against the sums over a Polys built directly (goal: at most 1.5; "
        "10x at most 11x)",
        "AreaVolumeCommand", "AreaVolumeReference", 100000, 1000000);
    pair("Analyze: the draw in mode 1 against CalculateUnconnectedEnds alone (goal: at most 1.3; 10x at most 11x)",
         "AnalyzeDraw", "AnalyzeEnds", 10000, 100000);
    // Only failed checks count here; missing a goal named in the titles does not.
    return !g_checkFailed;
}
