// The curve tools' builds in an lwhost run against the core calls they are made of, in the same
// run. Conversion (mode 0, 4 divisions) of 10^3 and 10^4 selected LightWave curves of 20 points
// against LwElements::CalculateLWCurvePoints and NurbsSegment::AllocInterp over the same read
// mesh; one Extend click (Reduce off) among 10^4 and 10^5 curves against Curs::Extend on the same
// curves with the same pick, the lines beside it on one side and on both in turn. Each result is checked first (curve counts, control point counts,
// the extension's ends); a failed check fails the run. Goals: conversion at most 1.3 times the
// reference, 10x the curves at most 11x the time; extend at most 1.5 times, 10x at most 11x.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/curves/Curs.h"
#include "core/curves/NurbsSegment.h"
#include "core/foundation/Language.h"
#include "core/options/Opt.h"
#include "core/options/Options.h"
#include "core/options/OptionsFile.h"
#include "core/scene/Ucs.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/CurveConvert.h"
#include "hosts/lightwave/classic/q_ExtendTool.h"
#include "hosts/lightwave/startup.h"
#include "standins/lightwave/LwHost.h"
#include "standins/lightwave/LwMeshBuilder.h"
#include "standins/lightwave/LwToolRun.h"
#include "testing/host/TestSysIO.h"

namespace {
using V3 = Vec3<double>;
using Pos = VectorArray<V3, double>;
constexpr int kPoints = 20, kDivisions = 4;
bool g_checkFailed = false;

// The module started in a temporary HOME with its own host.
struct Session {
    Session()
    {
        SetGlobalFunc(nullptr);
        value = Startup();
        host = std::make_unique<LwHost>();
        host->MakeCurrent();
        LoadOptions(options, g_opt);
        options.Obj()->DefaultOptions();
    }
    ~Session()
    {
        if (run) {
            run->End(false);
            run->Done();
        }
        run.reset();
        host.reset();
        Shutdown(value);
        SetGlobalFunc(nullptr);
    }
    int Count(std::uint32_t type) const
    {
        int n = 0;
        for (const LwCorePolygon* p : host->polygons.Live()) n += p->type == type;
        return n;
    }
    TempHome home;
    void* value = nullptr;
    std::unique_ptr<LwHost> host;
    std::unique_ptr<LwToolRun> run;
};

// Curve c: 20 points along a wave, one curve a unit apart.
void Curves(LwHost& host, int n)
{
    LwMeshBuilder m(host.polygons);
    for (int c = 0; c < n; ++c) {
        std::vector<LwMeshBuilder::P3> ps;
        for (int k = 0; k < kPoints; ++k) ps.push_back({double(k), 0.0, c + 0.25 * std::sin(k)});
        m.SelectPolygon(m.PolygonAt(kLwTypeCURV, ps));
    }
}

// The reference: the samples and the interpolating segment of every curve; control points made.
int ConvertDirect(const LwElements& e)
{
    int total = 0;
    for (int i = 0; i < e.PolCount(); ++i) {
        Pos samples;
        e.CalculateLWCurvePoints(samples, i, kDivisions);
        NurbsSegment<double> seg;
        DynamicArray<double> params;
        seg.AllocInterp(params, samples, 3, false);
        total += seg.pw.m_count;
    }
    return total;
}

void Convert(benchmark::State& state, bool direct)
{
    const int n = int(state.range(0));
    Session s;
    Curves(*s.host, n);
    options.Obj()->curveConvertMode = 0;
    options.Obj()->curveConvertDivisions = kDivisions;
    SaveOptions(options, g_opt);
    s.run = std::make_unique<LwToolRun>(*s.host);
    LwElements read;
    read.AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, s.host->BeginEdit());
    const int expected = ConvertDirect(read);
    s.host->AbortEdit();
    // Both first: every curve replaced by one through its (20 - 1) * 4 + 1 samples.
    const int perCurve = (kPoints - 1) * kDivisions + 1;
    if (s.run->Activate(&Activate_q_CurveConvert) != 0 || s.run->Build() || s.Count(kLwTypeCUR2) != n ||
        s.Count(kLwTypeCURV) != 0 || expected != n * perCurve || CurveConvertDrawPoints().m_count != n * perCurve) {
        g_checkFailed = true;
        state.SkipWithError("the conversion is not one curve per curve");
        return;
    }
    if (direct) {
        // The curves as read before the conversion, in an edit of their own.
        s.run->End(false);
        read.AddLwMesh(LwElements::kReadSelected, 0, kLwLayerPrimary, s.host->BeginEdit());
    }
    for (auto _ : state) {
        if (direct) benchmark::DoNotOptimize(ConvertDirect(read));
        else benchmark::DoNotOptimize(s.run->Build());
    }
    if (direct) s.host->AbortEdit();
    else if (s.Count(kLwTypeCUR2) != n || s.Count(kLwTypeCURV) != 0) {
        g_checkFailed = true;
        state.SkipWithError("a timed conversion is not one curve per curve");
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// The line (0,0,0)-(1,0,0), the wall x = 3 and n - 2 lines beside them that the extension misses;
// with sides, those lines lie on both sides of the line in turn, so that the boxes of any run of
// them span it.
void ExtendCurves(Curs& c, int n, bool sides)
{
    c.AddLine(V3(0, 0, 0), V3(1, 0, 0), -1, n);
    c.AddLine(V3(3, 0, -1), V3(3, 0, 1), -1, n);
    for (int k = 2; k < n; ++k) {
        const double z = (sides && k % 2 ? -1 : 1) * (2 + 0.001 * k);
        c.AddLine(V3(0, 0, z), V3(1, 0, z), -1, n);
    }
}

bool Ends(const Curs& out, int curve, const V3& a, const V3& b)
{
    if (curve >= out.curs.Count() || !out.curs[curve]) return false;
    const Cur& c = *out.curs[curve];
    const BaseSegment<double>& s0 = *c.segs[0];
    const BaseSegment<double>& s1 = *c.segs[c.segs.Count() - 1];
    const V3 p = out.pnts.pos[s0[0]], q = out.pnts.pos[s1[s1.Count() - 1]];
    const auto near = [](const V3& u, const V3& v) { return (u - v).Length() < 1e-9; };
    return (near(p, a) && near(q, b)) || (near(p, b) && near(q, a));
}

void Extend(benchmark::State& state, bool direct, bool sides)
{
    const int n = int(state.range(0));
    Session s;
    {
        LwElements e;
        e.AddLwMesh(LwElements::kReadAll, 0, kLwLayerPrimary, s.host->BeginEdit());
        Curs c(&e);
        ExtendCurves(c, n, sides);
        e.WriteCurs(c.curs, c.pnts, "Nurbs Curve", nullptr);
        s.host->EndEdit();
        LwMeshBuilder m(s.host->polygons);
        for (LwCorePolygon* p : s.host->polygons.Live()) m.SelectPolygon(p);
    }
    options.Obj()->extendReduce = 0;
    SaveOptions(options, g_opt);
    Curs curs;
    ExtendCurves(curs, n, sides);
    const CurPick<double> pick(0, 0, -1, 0.9);
    const CSys<double> plane = Ucs::GroundCSys();
    Curs first;
    s.run = std::make_unique<LwToolRun>(*s.host);
    // Both first: one curve from (1,0,0) to (3,0,0) added.
    if (!curs.Extend(first, false, pick, plane, 1e-6) || first.curs.Count() != 1 ||
        !Ends(first, 0, V3(1, 0, 0), V3(3, 0, 0)) || s.run->Activate(&Activate_q_ExtendTool) != 0) {
        g_checkFailed = true;
        state.SkipWithError("Curs::Extend did not extend the line");
        return;
    }
    s.run->Down("Top", {0.9, 0, 0});
    if (s.Count(kLwTypeCUR2) != n + 1) {
        g_checkFailed = true;
        state.SkipWithError("the click did not add the extension");
        return;
    }
    for (auto _ : state) {
        if (direct) {
            Curs out;
            benchmark::DoNotOptimize(curs.Extend(out, false, pick, plane, 1e-6));
        } else {
            benchmark::DoNotOptimize(s.run->Build());
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK_CAPTURE(Convert, curve_convert, false)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, interp_direct, true)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Extend, extend_tool, false, false)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Extend, extend_direct, true, false)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Extend, sides_tool, false, true)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Extend, sides_direct, true, true)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void Summary(const BestTimeReporter& r, const char* what, const char* ours, const char* ref, int small, double goal)
{
    std::printf("\n%s (goal: at most %.1f; 10x the curves at most 11x)\n", what, goal);
    std::printf("%-8s %14s %14s %10s\n", "curves", ours, ref, "ratio");
    double previous = -1;
    for (int n : {small, small * 10}) {
        const double a =
            BestTime(r, std::string(ours[0] == 'c' ? "Convert/" : "Extend/") + ours + "/" + std::to_string(n));
        const double b =
            BestTime(r, std::string(ours[0] == 'c' ? "Convert/" : "Extend/") + ref + "/" + std::to_string(n));
        if (a < 0 || b < 0) continue;
        std::printf("%-8d %14.3f %14.3f %10.3f  %s\n", n, a * 1e-6, b * 1e-6, a / b,
                    a <= goal * b ? "within" : "beyond the goal");
        if (previous > 0)
            std::printf("%d -> %d curves: %s %.2f times the time (%s)\n", small, n, ours, a / previous,
                        a <= 11 * previous ? "within" : "beyond the goal");
        previous = a;
    }
}
}  // namespace

bool PrintCurveToolsSummary(const BestTimeReporter& reporter)
{
    Summary(reporter, "Curve conversion against CalculateLWCurvePoints and AllocInterp", "curve_convert",
            "interp_direct", 1000, 1.3);
    Summary(reporter, "One Extend click against Curs::Extend", "extend_tool", "extend_direct", 10000, 1.5);
    Summary(reporter, "The same, the lines beside it on both sides in turn", "sides_tool", "sides_direct", 10000, 1.5);
    return !g_checkFailed;
}
