// The DXF export's file of 10^4 and 10^5 triangles and of 10^3 cubic splines: our writer (its
// own number formatting, the safe save with its sync and rename) against dxflib's own
// DL_WriterA writing the same calls to a file. The entity counts are checked before timing.
#include <benchmark/benchmark.h>

#include <dl_dxf.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "core/curves/Curs.h"
#include "core/mesh/Polys.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/dxf/DxfFileWriter.h"
#include "testing/host/BestTimeReporter.h"

namespace {
// Set by either side when its check fails and never reset, so one bad case makes
// PrintDxfExportSummary return false even if the others were timed.
bool g_checkFailed = false;

// GObj is built over elem, so elem must be declared before g: construction needs it first, and
// destruction then removes g while elem still exists.
struct Scene {
    LwElements elem;
    std::unique_ptr<GObj> g;
    long long triangles = 0, splines = 0;

    Scene(int nTriangles, int nSplines) : g(new GObj(elem))
    {
        Polys& polys = g->m_polys;
        for (int i = 0; i < nTriangles; ++i) {
            // The integer division puts 1000 triangles in a row: i = 2500 gives x = 500 * 0.37 =
            // 185 and y = 2 * 0.53 = 1.06.
            const double x = (i % 1000) * 0.37, y = (i / 1000) * 0.53;
            DynamicArray<int> idx;
            // The z values mix short decimals (0.125 * i) with 1/3 and the root of 2, which have
            // no finite decimal form, so number formatting meets both kinds.
            idx.Add(polys.pnts.AddPoint(Vec3<double>(x, y, 0.125 * i), 1024), 3);
            idx.Add(polys.pnts.AddPoint(Vec3<double>(x + 0.3, y, 1.0 / 3.0), 1024), 3);
            idx.Add(polys.pnts.AddPoint(Vec3<double>(x, y + 0.3, std::sqrt(2.0)), 1024), 3);
            polys.AddPol(idx, 1024);
            // AddPol has just appended this polygon, so it is the last one. The colours cycle
            // through 0 to 12; triangle 14 gets 1.
            polys.pols[polys.pols.Count() - 1]->sketchColor = i % 13;
        }
        Curs& curs = g->m_curs;
        for (int c = 0; c < nSplines; ++c) {
            VectorArray<Vec4<double>, double> pw;
            DynamicArray<int> ids;
            BKnot<double> k;
            // The 8 has to agree with the number of control points the loop below adds, or the
            // knots would not fit the curve.
            k.AllocDefKnot(3, KNOT_CLAMPED, 8);
            for (int j = 0; j < 8; ++j) {
                const Vec3<double> p(c + j * 0.1, std::sin(j + c), 0.5 * j);
                // Weight 1 keeps the curve non-rational. The same position also goes into the
                // curve points, and its id into ids, which ties each control point of the segment
                // to a shared point.
                pw.Add(Vec4<double>(p.x, p.y, p.z, 1.0), 8);
                ids.Add(curs.pnts.AddPoint(p, 1024), 8);
            }
            Cur* cur = new Cur(curs.pnts, c % 13, -1);
            curs.curs.Move(cur, 64);
            cur->MoveSegBB(new NurbsSegment<double>(pw, k, &ids), false, false, 1);
        }
        // The requested sizes are kept as the expected counts for Counted.
        triangles = nTriangles;
        splines = nSplines;
    }
};

std::string OutPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / (std::string("dxf_export_bench_") + name + ".dxf")).string();
}

// Both kinds are compared, so a scene of triangles alone also fails if a spline is reported.
bool Counted(const Scene& s, const DxfExportStats& st)
{
    return st.triangles == s.triangles && st.splines == s.splines;
}

void Ours(benchmark::State& state, int nTriangles, int nSplines)
{
    Scene s(nTriangles, nSplines);
    const std::string path = OutPath("ours");
    // One complete export, from Open to Commit, with a new writer each time. The save is therefore
    // part of the measured time, and a failed open or commit returns false.
    const auto once = [&](DxfExportStats& st) {
        DxfFileWriter dw;
        if (!dw.Open(path.c_str())) return false;
        DL_Dxf dxf;
        DxfWriteDocument(dxf, dw, 1, &s.g->m_polys, &s.g->m_curs, st, nullptr, nullptr);
        return dw.Commit();
    };
    DxfExportStats first;
    // An untimed export comes first. The counts are looked at only if the save succeeded.
    if (!once(first) || !Counted(s, first)) {
        g_checkFailed = true;
        state.SkipWithError("the entity counts differ");
        return;
    }
    for (auto _ : state) {
        DxfExportStats st;
        benchmark::DoNotOptimize(once(st));
    }
    std::remove(path.c_str());
}

void Reference(benchmark::State& state, int nTriangles, int nSplines)
{
    Scene s(nTriangles, nSplines);
    const std::string path = OutPath("dxflib");
    // The document call takes the same arguments as in Ours, so the writers are what differs.
    // Closing inside the lambda keeps the end of the file within the measured time. Nothing is
    // returned; success is judged by the counts alone.
    const auto once = [&](DxfExportStats& st) {
        DL_WriterA dw(path.c_str(), DL_Codes::AC1015);
        DL_Dxf dxf;
        DxfWriteDocument(dxf, dw, 1, &s.g->m_polys, &s.g->m_curs, st, nullptr, nullptr);
        dw.close();
    };
    DxfExportStats first;
    once(first);
    if (!Counted(s, first)) {
        g_checkFailed = true;
        state.SkipWithError("the entity counts differ");
        return;
    }
    for (auto _ : state) {
        DxfExportStats st;
        once(st);
        benchmark::DoNotOptimize(st.triangles);
    }
    std::remove(path.c_str());
}
}  // namespace

// The two numbers are nTriangles and nSplines. The names must stay equal to those
// PrintDxfExportSummary puts together, or its rows disappear.
BENCHMARK_CAPTURE(Ours, triangles_1e4, 10000, 0)->Name("DxfExport/1e4_triangles/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reference, triangles_1e4, 10000, 0)
    ->Name("DxfExport/1e4_triangles/dxflib")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, triangles_1e5, 100000, 0)->Name("DxfExport/1e5_triangles/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reference, triangles_1e5, 100000, 0)
    ->Name("DxfExport/1e5_triangles/dxflib")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, splines_1e3, 0, 1000)->Name("DxfExport/1e3_splines/ours")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reference, splines_1e3, 0, 1000)->Name("DxfExport/1e3_splines/dxflib")->Unit(benchmark::kMillisecond);

// Returns false if a check failed on either side, whatever the times are; a missed goal does not
// change the result.
bool PrintDxfExportSummary(const BestTimeReporter& reporter)
{
    std::printf("\nDXF export against dxflib's own DL_WriterA (goal: at most 1.5; 10x the triangles at most 11x)\n");
    std::printf("%-14s %12s %12s %8s\n", "", "ours ms", "dxflib ms", "ratio");
    double small = 0, large = 0;
    for (const char* name : {"1e4_triangles", "1e5_triangles", "1e3_splines"}) {
        const std::string base = std::string("DxfExport/") + name;
        const double ours = BestTime(reporter, base + "/ours"), ref = BestTime(reporter, base + "/dxflib");
        // A row needs both times. The factor 1e-6 turns nanoseconds into milliseconds: 2500000
        // prints as 2.50.
        if (ours > 0 && ref > 0) std::printf("%-14s %12.2f %12.2f %8.3f\n", name, ours * 1e-6, ref * 1e-6, ours / ref);
        // The conversion to std::string compares the text; two const char* would compare
        // addresses.
        if (std::string(name) == "1e4_triangles") small = ours;
        if (std::string(name) == "1e5_triangles") large = ours;
    }
    if (small > 0 && large > 0) std::printf("10^5 against 10^4 triangles: %.2f times\n", large / small);
    return !g_checkFailed;
}
