// Structural segment operations against OpenCASCADE on the same knots, poles and weights: knot
// insertion, degree elevation and cropping, each making a new curve per iteration (the
// reference copies its curve and edits the copy). Each result is checked first to keep the curve's
// points at their parameters.
#include "core/curves/bench/BenchRegistry.h"

#include <cmath>
#include <memory>

#include "core/curves/NurbsSegment.h"

#ifdef KALDO_BENCH_OCCT
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>

#include "core/curves/reftests/OcctBridge.h"
#endif

namespace {

using curves_bench::Name;
using curves_bench::Register;

// Shared by both sides: the insertions add this many knots, and the crops run from the first to
// the last of the same values, so changing it also changes the cropped range.
constexpr int kInserted = 4;

// The source curve both sides start from. It is computed from p and spans alone, so two instances
// with the same arguments hold the same curve and the timings compare like with like. The member
// order matters: a and b are read from seg, which must be built before them.
struct SegData {
    NurbsSegment<double> seg;
    double a, b;
    SegData(int p, int spans) : seg(Poles(spans + p), Knots(p, spans), nullptr), a(seg.StartT()), b(seg.EndT()) {}
    static BKnot<double> Knots(int p, int spans)
    {
        BKnot<double> U;
        // A clamped curve of degree p with s spans has s + p poles, so this count must match the
        // one given to Poles: 10 spans of degree 3 need 13.
        U.AllocDefKnot(p, KNOT_CLAMPED, spans + p);
        return U;
    }
    static VectorArray<Vec4<double>, double> Poles(int n)
    {
        VectorArray<Vec4<double>, double> pw;
        for (int i = 0; i < n; ++i) {
            // The weight stays between 0.5 and 2, so it is positive and the curve is truly
            // rational. The poles are stored in homogeneous form, each coordinate already
            // multiplied by w.
            const double t = 0.7 * i, w = 1.25 + 0.75 * std::sin(1.3 * i);
            pw.Add(Vec4<double>((i + std::cos(t)) * w, 2 * std::sin(t) * w, (0.5 * i - std::cos(2 * t)) * w, w), 16);
        }
        return pw;
    }
    // Values off the knots, spread over the range.
    double X(int k) const { return a + (b - a) * (k + 0.37) / kInserted; }
};

// The edited curve at 32 parameters of [t0, t1] against the original's points there: a structural
// edit keeps the shape and the parameters.
template <class F>
bool KeepsShapeAt(const SegData& d, double t0, double t1, F&& at)
{
    // 33 samples, both ends included. Old and new curve are compared at the same t, so a result of
    // the right shape but with shifted parameters fails too.
    for (int k = 0; k <= 32; ++k) {
        const double t = t0 + (t1 - t0) * k / 32;
        Vec3<double> want;
        d.seg.CalcPnt(want, t);
        // The tolerance grows with the distance from the origin: 1e-9 at the origin, 1e-8 for a
        // point 9 away. The negated comparison also rejects NaN, which a plain "greater than"
        // would let through.
        if (!(std::sqrt((at(t) - want).Length2()) <= 1e-9 * (1 + std::sqrt(want.Length2())))) return false;
    }
    return true;
}

// Borrows c and fails on null. The callers pass the pointer of a temporary unique_ptr, which lives
// until the end of the whole condition, so the curve outlasts the check and is freed right after
// it.
bool KeepsShape(const SegData& d, double t0, double t1, const BaseSegment<double>* c)
{
    return c && KeepsShapeAt(d, t0, t1, [&](double t) {
               Vec3<double> v;
               c->CalcPnt(v, t);
               return v;
           });
}

void InsertKnots(benchmark::State& state, int p, int spans)
{
    const SegData d(p, spans);
    KnotInsert<double> ins;
    // The list is filled once, before the timing, so the loop measures only the insertion and the
    // new curve.
    for (int k = 0; k < kInserted; ++k) ins.Add(d.X(k), kInserted);
    if (!KeepsShape(d, d.a, d.b, std::unique_ptr<NurbsSegment<double>>(d.seg.InsertKnotsClone(ins, true)).get())) {
        state.SkipWithError("the insertion changed the curve");
        return;
    }
    for (auto _ : state) {
        // The result is owned inside the loop body, so freeing it is part of each timed iteration.
        std::unique_ptr<NurbsSegment<double>> c(d.seg.InsertKnotsClone(ins, true));
        benchmark::DoNotOptimize(c.get());
    }
}

// Registered with degree 2, so the elevation to 3 is a single step.
void Elevate(benchmark::State& state, int p, int spans)
{
    const SegData d(p, spans);
    if (!KeepsShape(d, d.a, d.b, std::unique_ptr<NurbsSegment<double>>(d.seg.DegreeElevateClone(3, true)).get())) {
        state.SkipWithError("the elevation changed the curve");
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<NurbsSegment<double>> c(d.seg.DegreeElevateClone(3, true));
        benchmark::DoNotOptimize(c.get());
    }
}

void Crop(benchmark::State& state, int p, int spans)
{
    const SegData d(p, spans);
    // The outer two inserted values, 0.0925 and 0.8425 of the range, so the piece starts and ends
    // inside the curve.
    const double t0 = d.X(0), t1 = d.X(kInserted - 1);
    // Sampled over [t0, t1] only. The piece must keep the source's own parameters there and not
    // restart at 0.
    if (!KeepsShape(d, t0, t1, std::unique_ptr<BaseSegment<double>>(d.seg.Crop(t0, t1)).get())) {
        state.SkipWithError("the crop is not the curve's piece");
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<BaseSegment<double>> c(d.seg.Crop(t0, t1));
        benchmark::DoNotOptimize(c.get());
    }
}

#ifdef KALDO_BENCH_OCCT
// Copying the handle would only share the curve, and the edits below work in place, so a real copy
// is taken. Copy returns the general geometry type, hence the cast back.
opencascade::handle<Geom_BSplineCurve> CopyOf(const opencascade::handle<Geom_BSplineCurve>& c)
{
    return opencascade::handle<Geom_BSplineCurve>::DownCast(c->Copy());
}

bool KeepsShape(const SegData& d, double t0, double t1, const opencascade::handle<Geom_BSplineCurve>& c)
{
    return KeepsShapeAt(d, t0, t1, [&](double t) {
        const gp_Pnt P = c->Value(t);
        return Vec3<double>(P.X(), P.Y(), P.Z());
    });
}

void OcctInsertKnots(benchmark::State& state, int p, int spans)
{
    const SegData d(p, spans);
    const auto ref = occt_bridge::Curve(d.seg.knot, d.seg.pw);
    // These arrays count from 1, so entry k + 1 takes value k.
    TColStd_Array1OfReal kn(1, kInserted);
    TColStd_Array1OfInteger mu(1, kInserted);
    for (int k = 0; k < kInserted; ++k) {
        kn(k + 1) = d.X(k);
        mu(k + 1) = 1;
    }
    {
        auto c = CopyOf(ref);
        // Tolerance 0 matches an existing knot only if it is equal, and true adds the multiplicity
        // to such a knot instead of raising it up to that number.
        c->InsertKnots(kn, mu, 0.0, true);
        if (!KeepsShape(d, d.a, d.b, c)) {
            state.SkipWithError("OpenCASCADE's insertion changed the curve");
            return;
        }
    }
    for (auto _ : state) {
        // The copy belongs inside the loop: without it each pass would insert into the curve
        // already refined by the last one. It also mirrors the new curve that our side makes per
        // iteration.
        auto c = CopyOf(ref);
        c->InsertKnots(kn, mu, 0.0, true);
        benchmark::DoNotOptimize(c.get());
    }
}

void OcctElevate(benchmark::State& state, int p, int spans)
{
    const SegData d(p, spans);
    const auto ref = occt_bridge::Curve(d.seg.knot, d.seg.pw);
    {
        auto c = CopyOf(ref);
        // The argument is the degree to reach, not the number of steps. On a curve already of
        // degree 3 the call does nothing, so every timed pass needs a fresh copy of the quadratic.
        c->IncreaseDegree(3);
        if (!KeepsShape(d, d.a, d.b, c)) {
            state.SkipWithError("OpenCASCADE's elevation changed the curve");
            return;
        }
    }
    for (auto _ : state) {
        auto c = CopyOf(ref);
        c->IncreaseDegree(3);
        benchmark::DoNotOptimize(c.get());
    }
}

void OcctCrop(benchmark::State& state, int p, int spans)
{
    const SegData d(p, spans);
    const auto ref = occt_bridge::Curve(d.seg.knot, d.seg.pw);
    const double t0 = d.X(0), t1 = d.X(kInserted - 1);
    {
        auto c = CopyOf(ref);
        // Trims the curve in place and keeps its parameters, so the check can sample the piece at
        // the source's own t.
        c->Segment(t0, t1);
        if (!KeepsShape(d, t0, t1, c)) {
            state.SkipWithError("OpenCASCADE's piece is not the curve's");
            return;
        }
    }
    for (auto _ : state) {
        auto c = CopyOf(ref);
        c->Segment(t0, t1);
        benchmark::DoNotOptimize(c.get());
    }
}
#endif

// Pairs each of our cases with its reference under the same name pattern and arguments, so the two
// differ only in the side's label.
void RegisterDivision()
{
    for (int spans : {1, 10, 100}) {
        const char* ins = "InsertKnotsClone/p%d/spans%d/4knots";
        const char* ele = "DegreeElevateClone/p%d/spans%d/to3";
        const char* crop = "Crop/p%d/spans%d";
        // Captured by value, since the case may run after this loop variable is gone.
        Register(Name(ins, 3, spans, "ours"), 1, [=](benchmark::State& s) { InsertKnots(s, 3, spans); });
        Register(Name(ele, 2, spans, "ours"), 1, [=](benchmark::State& s) { Elevate(s, 2, spans); });
        Register(Name(crop, 3, spans, "ours"), 1, [=](benchmark::State& s) { Crop(s, 3, spans); });
#ifdef KALDO_BENCH_OCCT
        Register(Name(ins, 3, spans, "occt"), 1, [=](benchmark::State& s) { OcctInsertKnots(s, 3, spans); });
        Register(Name(ele, 2, spans, "occt"), 1, [=](benchmark::State& s) { OcctElevate(s, 2, spans); });
        Register(Name(crop, 3, spans, "occt"), 1, [=](benchmark::State& s) { OcctCrop(s, 3, spans); });
#endif
    }
}

}  // namespace

KALDO_BENCH_GROUP(RegisterDivision);
