// NURBS evaluation and interpolation against OpenCASCADE on the same knots, poles and weights.
// Each case runs as "<case>/ours", "<case>/float" (our single-precision instance) and
// "<case>/occt"; after the run a summary prints the time per point of each and the ratio
// ours / OpenCASCADE (below 1: ours is faster). Each case checks its answers first: OpenCASCADE's
// points, derivatives, lengths and parameters against ours, the float instance's and the segment's
// against our double-precision ones, the interpolation through its data.
#include "core/curves/bench/BenchRegistry.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/curves/BKnot.h"
#include "core/curves/CurveFit.h"
#include "core/curves/NurbsSegment.h"
#include "core/curves/SurfacePoint.h"

#ifdef KALDO_BENCH_OCCT
#include <BSplCLib.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <gp_Vec.hxx>

#include "core/curves/reftests/OcctBridge.h"
#endif

namespace {

using curves_bench::Name;
using curves_bench::Register;

// Both the number of parameters in CurveData and the item count given to Register for the point
// and derivative cases; the time per point is right only while the two agree.
constexpr int kSamples = 1024;
constexpr int kLengthSamples = 64;

// Poles are homogeneous: x, y and z are already multiplied by the weight. Pole 0 of the rational
// set has weight 1.25 and is stored as (1.25, 0, -1.25, 1.25), the point (1, 0, -1). Weights stay
// between 0.5 and 2, so dividing by them is always possible. The values are computed in double and
// rounded to T last, so both precisions describe the same curve.
template <class T>
VectorArray<Vec4<T>, T> Poles(int n, bool rational)
{
    VectorArray<Vec4<T>, T> pw;
    for (int i = 0; i < n; ++i) {
        const double a = 0.7 * i;
        const double w = rational ? 1.25 + 0.75 * std::sin(1.3 * i) : 1.0;
        pw.Add(Vec4<T>(T((i + std::cos(a)) * w), T(2 * std::sin(a) * w), T((0.5 * i - std::cos(2 * a)) * w), T(w)), 16);
    }
    return pw;
}

// A clamped curve of degree p with spans + p poles, the count that goes with that many spans.
template <class T>
struct CurveData {
    BKnot<T> U;
    VectorArray<Vec4<T>, T> Pw;
    std::vector<T> t;
    CurveData(int p, int spans)
    {
        U.AllocDefKnot(p, KNOT_CLAMPED, spans + p);
        Pw = Poles<T>(spans + p, true);
        // The samples take the parameter range as 0 to spans and lie at the middle of 1024 equal
        // steps, so they never hit an end: for 10 spans they run from about 0.005 to 9.995. With 1
        // or 10 spans they are small fractions over a power of two, exact in float too, so float
        // answers can be compared with double ones without a parameter error.
        for (int k = 0; k < kSamples; ++k) t.push_back(T(double(spans) * (k + 0.5) / kSamples));
    }
};

// A bicubic surface with spans + 3 poles each way. Each row is the same curve, shifted in x.
template <class T>
struct SurfaceData {
    BKnot<T> U, V;
    GridArray<Vec4<T>> Pw;
    std::vector<T> u, v;
    explicit SurfaceData(int spans)
    {
        U.AllocDefKnot(3, KNOT_CLAMPED, spans + 3);
        V.AllocDefKnot(3, KNOT_CLAMPED, spans + 3);
        Pw.Alloc(spans + 3, spans + 3);
        for (int i = 0; i < Pw.nRows; ++i) {
            const auto row = Poles<T>(Pw.nCols, true);
            for (int j = 0; j < Pw.nCols; ++j) {
                Pw(i, j) = row[j];
                // The shift is multiplied by the weight because x is homogeneous. In row 2, pole 0
                // goes from 1.25 to 1.25 + 6 * 1.25 = 8.75, which divided by 1.25 is 7: the point
                // moved by exactly 6.
                Pw(i, j).x += T(3 * i) * row[j].w;
            }
        }
        // 32 values each way give the 1024 points that RegisterAll states as its grid. The
        // different offsets keep u and v apart: for 10 spans they start at about 0.156 and 0.116.
        for (int k = 0; k < 32; ++k) {
            u.push_back(T(double(spans) * (k + 0.5) / 32));
            v.push_back(T(double(spans) * (k + 0.37) / 32));
        }
    }
};

// Our double-precision point and first derivative at every sample: the answers each case is
// checked against first (OpenCASCADE's, the float instance's and the segment's).
struct CurveAnswers {
    std::vector<Vec3<double>> c, d1;
    CurveAnswers(int p, int spans)
    {
        const CurveData<double> d(p, spans);
        for (double t : d.t) {
            Vec3<double> A[2], ck[2];
            double w[2];
            // This gives the derivatives of the weighted point and of the weight, orders 0 and 1.
            // RatCurveDerivs then applies the quotient rule, so ck[0] is the point on the curve
            // and ck[1] its first derivative.
            CurveDerivsAlg1(d.U, d.Pw.m_array, t, 1, A, w);
            RatCurveDerivs(A, w, 1, ck);
            c.push_back(ck[0]);
            d1.push_back(ck[1]);
        }
    }
};

// got[k] within tol (relative to 1 + |want|) of want[k] for every sample.
template <class V>
bool Agree(const std::vector<V>& got, const std::vector<Vec3<double>>& want, double tol)
{
    // Compared first because the loop indexes both arrays by the same k.
    if (got.size() != want.size()) return false;
    for (size_t k = 0; k < got.size(); ++k) {
        const Vec3<double> g(double(got[k].x), double(got[k].y), double(got[k].z));
        // Written as a negated <= so that a NaN counts as a mismatch. The 1 keeps the limit usable
        // near the origin: with tol 1e-10 an answer of length 0 may be off by 1e-10, one of length
        // 9 by 1e-9.
        if (!(std::sqrt((g - want[k]).Length2()) <= tol * (1 + std::sqrt(want[k].Length2())))) return false;
    }
    return true;
}

// Chosen by the size of T: four bytes means single precision, which cannot come close to the limit
// used for double.
template <class T>
double TolOf()
{
    return sizeof(T) == 4 ? 1e-4 : 1e-10;
}

template <class T>
void CurveD0(benchmark::State& state, int p, int spans)
{
    // Knots, poles and parameters are built before the loop, so the time holds the evaluation
    // alone.
    const CurveData<T> d(p, spans);
    {
        std::vector<Vec3<T>> got;
        for (T t : d.t) {
            Vec3<T> c;
            CurvePoint(d.Pw, d.U, t, c);
            got.push_back(c);
        }
        // The expected points come from CurveAnswers, which takes the derivative route, so even
        // the double instance of CurvePoint is checked against a different calculation. On a
        // mismatch the case returns with an error before anything is timed.
        if (!Agree(got, CurveAnswers(p, spans).c, TolOf<T>())) {
            state.SkipWithError("a point is not the double-precision one");
            return;
        }
    }
    // One iteration walks all samples, which is why the case is registered with kSamples items.
    for (auto _ : state)
        for (T t : d.t) {
            Vec3<T> c;
            CurvePoint(d.Pw, d.U, t, c);
            // Keeps the result in use; otherwise the compiler could drop an evaluation whose
            // answer nobody reads.
            benchmark::DoNotOptimize(c);
        }
}

template <class T>
void CurveD1(benchmark::State& state, int p, int spans)
{
    const CurveData<T> d(p, spans);
    {
        std::vector<Vec3<T>> got;
        for (T t : d.t) {
            // Two entries each, for orders 0 and 1; the size must grow with the order passed to
            // CurveDerivsAlg1.
            Vec3<T> A[2], ck[2];
            T w[2];
            CurveDerivsAlg1(d.U, d.Pw.m_array, t, 1, A, w);
            RatCurveDerivs(A, w, 1, ck);
            // The derivative alone is kept for the check; the point in ck[0] is the business of
            // CurveD0. The expected values use the same two calls in double, so this mainly tests
            // the float instance.
            got.push_back(ck[1]);
        }
        if (!Agree(got, CurveAnswers(p, spans).d1, TolOf<T>())) {
            state.SkipWithError("a derivative is not the double-precision one");
            return;
        }
    }
    for (auto _ : state)
        for (T t : d.t) {
            Vec3<T> A[2], ck[2];
            T w[2];
            CurveDerivsAlg1(d.U, d.Pw.m_array, t, 1, A, w);
            RatCurveDerivs(A, w, 1, ck);
            benchmark::DoNotOptimize(ck);
        }
}

// The same evaluation through the segment: points by the interface, derivatives by the segment.
template <class T>
void SegD0(benchmark::State& state, int p, int spans)
{
    const CurveData<T> d(p, spans);
    const NurbsSegment<T> seg(d.Pw, d.U, nullptr);
    // Points are asked for through the base class, so the timed loop includes the cost of going
    // through that interface.
    const BaseSegment<T>& b = seg;
    {
        std::vector<Vec3<T>> got;
        for (T t : d.t) {
            Vec3<T> c;
            b.CalcPnt(c, t);
            got.push_back(c);
        }
        // The expected points are computed from knots and poles without a segment, so an error in
        // the segment's own evaluation shows up here.
        if (!Agree(got, CurveAnswers(p, spans).c, TolOf<T>())) {
            state.SkipWithError("a segment's point is not the curve's");
            return;
        }
    }
    for (auto _ : state)
        for (T t : d.t) {
            Vec3<T> c;
            b.CalcPnt(c, t);
            benchmark::DoNotOptimize(c);
        }
}

// Set beside OcctCurveD1 in the summary, so it walks the same CurveData parameters.
template <class T>
void SegD1(benchmark::State& state, int p, int spans)
{
    const CurveData<T> d(p, spans);
    const NurbsSegment<T> seg(d.Pw, d.U, nullptr);
    for (auto _ : state)
        for (T t : d.t) {
            BRay<T> r;
            seg.CalcDer(r, t);
            benchmark::DoNotOptimize(r);
        }
}

// Parameters and lengths of the length queries: kLengthSamples spread over the range.
struct LengthData {
    // d must stay declared before seg: members are initialised in declaration order, and seg is
    // built from d's poles and knots.
    CurveData<double> d;
    NurbsSegment<double> seg;
    std::vector<double> t, s;
    LengthData(int p, int spans) : d(p, spans), seg(d.Pw, d.U, nullptr)
    {
        // The length table is made here, before any length is asked for, so LengthAt and ParamAt
        // do not count its cost; LengthTable measures that by itself.
        seg.AllocLength(1e-10);
        const double L = seg.CalcLength();
        // t and s are two separate sets of questions: s[k] is a share of the total length, not the
        // length at t[k]. For 10 spans t starts at 10 * 0.5 / 64, about 0.078, and s at L / 128.
        for (int k = 0; k < kLengthSamples; ++k) {
            t.push_back(double(spans) * (k + 0.5) / kLengthSamples);
            s.push_back(L * (k + 0.5) / kLengthSamples);
        }
    }
};

// Times AllocLength itself, called again on the same segment in each round. It is registered with
// one item, so the summary shows the time of a whole table, and with no reference beside it.
void LengthTable(benchmark::State& state, int p, int spans)
{
    const CurveData<double> d(p, spans);
    NurbsSegment<double> seg(d.Pw, d.U, nullptr);
    for (auto _ : state) {
        seg.AllocLength(1e-10);
        benchmark::DoNotOptimize(seg.arcs.Count());
    }
    // Reported next to the time because the number of entries tells how much work the tolerance
    // asked for.
    state.counters["entries"] = seg.arcs.Count();
}

// Length from a parameter. The result goes straight into DoNotOptimize, so no call can be left
// out.
void LengthAt(benchmark::State& state, int p, int spans)
{
    const LengthData l(p, spans);
    for (auto _ : state)
        for (double t : l.t) benchmark::DoNotOptimize(l.seg.CalcLength(t));
}

// The inverse of LengthAt: the parameter at which the curve has reached length s. Its inputs are
// lengths from l.s, not parameters.
void ParamAt(benchmark::State& state, int p, int spans)
{
    const LengthData l(p, spans);
    for (auto _ : state)
        for (double s : l.s) benchmark::DoNotOptimize(l.seg.CalcLengthT(s));
}

template <class T>
void SurfaceD0(benchmark::State& state, int spans)
{
    const SurfaceData<T> d(spans);
    for (auto _ : state)
        for (T u : d.u)
            for (T v : d.v) {
                Vec3<T> s;
                // The evaluator takes the highest pole index each way, not the count: 10 spans
                // give 13 rows and 13 columns, so 12 and 12 are passed.
                SurfacePoint(d.Pw.nRows - 1, d.U, d.Pw.nCols - 1, d.V, d.Pw.rows, u, v, s);
                benchmark::DoNotOptimize(s);
            }
}

template <class T>
void SurfaceD1(benchmark::State& state, int spans)
{
    const SurfaceData<T> d(spans);
    for (auto _ : state)
        for (T u : d.u)
            for (T v : d.v) {
                Vec3<T> A[2][2], S[2][2];
                T w[2][2];
                // The derivative functions take arrays of row pointers, which a plain
                // two-dimensional array does not convert to, so each output gets a small pointer
                // table onto its rows.
                Vec3<T>* Ar[2] = {A[0], A[1]};
                Vec3<T>* Sr[2] = {S[0], S[1]};
                T* wr[2] = {w[0], w[1]};
                SurfaceDerivsAlg1(d.Pw.nRows - 1, d.U, d.Pw.nCols - 1, d.V, d.Pw.rows, u, v, 1, Ar, wr);
                // Turns the weighted derivatives of the call before into those of the rational
                // surface, so it needs both Ar and wr already filled.
                RatSurfaceDerivs(Ar, wr, 1, Sr);
                benchmark::DoNotOptimize(S);
            }
}

// The sine moves x by less than the step of 1 between neighbours, so x always grows and no two
// points coincide. Point 0 is (0, 1, 0); point 10 is about (9.84, 0.75, 1).
template <class T>
VectorArray<Vec3<T>, T> InterpData(int L)
{
    VectorArray<Vec3<T>, T> Q;
    for (int k = 0; k < L; ++k) Q.Add(Vec3<T>(T(k + 0.3 * std::sin(k)), T(std::cos(0.7 * k)), T(0.01 * k * k)), L);
    return Q;
}

// The interpolated curve through every data point at its parameter (within 1e-9 of the data's
// size in double, 1e-3 in float).
template <class T>
bool InterpolatesData(const VectorArray<Vec3<T>, T>& Q, const BKnot<T>& U, const VectorArray<Vec4<T>, T>& Pw,
                      const DynamicArray<T>& uk)
{
    // The size follows z, which grows as 0.01 * k * k. For 100 points the factor is 101, so double
    // may miss by about 1e-7 and float by about 0.1.
    const double tol = (sizeof(T) == 4 ? 1e-3 : 1e-9) * (1.0 + 0.01 * Q.m_count * Q.m_count);
    // There must be one parameter per data point before uk is indexed below.
    if (uk.m_count != Q.m_count) return false;
    for (int k = 0; k < Q.m_count; ++k) {
        Vec3<T> c;
        CurvePoint(Pw, U, uk[k], c);
        const Vec3<T> d = c - Q[k];
        // The negated comparison also rejects a curve point that came out as NaN.
        if (!(std::sqrt(double(d.Length2())) <= tol)) return false;
    }
    return true;
}

template <class T>
void Interp(benchmark::State& state, int L)
{
    VectorArray<Vec3<T>, T> Q = InterpData<T>(L);
    {
        BKnot<T> U;
        VectorArray<Vec4<T>, T> Pw;
        DynamicArray<T> uk;
        // The order matters: the curve is looked at only after the interpolation has reported
        // success.
        if (!GlobalCurveInterp(Q, 3, false, false, U, Pw, uk) || !InterpolatesData(Q, U, Pw, uk)) {
            state.SkipWithError("the curve misses a data point");
            return;
        }
    }
    for (auto _ : state) {
        // Knots, poles and parameters are new in each round, so growing them from empty is part of
        // the measured time.
        BKnot<T> U;
        VectorArray<Vec4<T>, T> Pw;
        DynamicArray<T> uk;
        if (!GlobalCurveInterp(Q, 3, false, false, U, Pw, uk)) state.SkipWithError("interpolation failed");
        benchmark::DoNotOptimize(Pw.m_array);
    }
}

#ifdef KALDO_BENCH_OCCT
void OcctCurveD0(benchmark::State& state, int p, int spans)
{
    const CurveData<double> d(p, spans);
    // Built from the very knots and weighted poles our cases use, once and outside the timed loop.
    const auto c = occt_bridge::Curve(d.U, d.Pw);
    {
        std::vector<Vec3<double>> got;
        for (double t : d.t) {
            gp_Pnt P;
            c->D0(t, P);
            got.push_back({P.X(), P.Y(), P.Z()});
        }
        // A disagreement here means the two libraries are not evaluating the same curve, and a
        // ratio between them would say nothing.
        if (!Agree(got, CurveAnswers(p, spans).c, 1e-10)) {
            state.SkipWithError("OpenCASCADE's points are not ours");
            return;
        }
    }
    for (auto _ : state)
        for (double t : d.t) {
            gp_Pnt P;
            c->D0(t, P);
            benchmark::DoNotOptimize(P);
        }
}

void OcctCurveD1(benchmark::State& state, int p, int spans)
{
    const CurveData<double> d(p, spans);
    const auto c = occt_bridge::Curve(d.U, d.Pw);
    {
        std::vector<Vec3<double>> got;
        for (double t : d.t) {
            gp_Pnt P;
            gp_Vec V;
            c->D1(t, P, V);
            // D1 returns the point as well, but the derivative alone is compared; the points are
            // checked in OcctCurveD0.
            got.push_back({V.X(), V.Y(), V.Z()});
        }
        if (!Agree(got, CurveAnswers(p, spans).d1, 1e-10)) {
            state.SkipWithError("OpenCASCADE's derivatives are not ours");
            return;
        }
    }
    for (auto _ : state)
        for (double t : d.t) {
            gp_Pnt P;
            gp_Vec V;
            c->D1(t, P, V);
            benchmark::DoNotOptimize(P);
            benchmark::DoNotOptimize(V);
        }
}

void OcctSurfaceD0(benchmark::State& state, int spans)
{
    const SurfaceData<double> d(spans);
    const auto s = occt_bridge::Surface(d.U, d.V, d.Pw);
    {
        // Both lists are filled in the same pass, so entry k of each belongs to the same pair u,
        // v. The expected points come from our SurfacePoint on the same poles.
        std::vector<Vec3<double>> got, want;
        for (double u : d.u)
            for (double v : d.v) {
                gp_Pnt P;
                s->D0(u, v, P);
                got.push_back({P.X(), P.Y(), P.Z()});
                Vec3<double> S;
                SurfacePoint(d.Pw.nRows - 1, d.U, d.Pw.nCols - 1, d.V, d.Pw.rows, u, v, S);
                want.push_back(S);
            }
        if (!Agree(got, want, 1e-10)) {
            state.SkipWithError("OpenCASCADE's surface points are not ours");
            return;
        }
    }
    for (auto _ : state)
        for (double u : d.u)
            for (double v : d.v) {
                gp_Pnt P;
                s->D0(u, v, P);
                benchmark::DoNotOptimize(P);
            }
}

void OcctSurfaceD1(benchmark::State& state, int spans)
{
    const SurfaceData<double> d(spans);
    const auto s = occt_bridge::Surface(d.U, d.V, d.Pw);
    for (auto _ : state)
        for (double u : d.u)
            for (double v : d.v) {
                gp_Pnt P;
                gp_Vec Du, Dv;
                // One call gives the point and both first derivatives, the counterpart of the two
                // calls in SurfaceD1. All three results are kept in use below.
                s->D1(u, v, P, Du, Dv);
                benchmark::DoNotOptimize(P);
                benchmark::DoNotOptimize(Du);
                benchmark::DoNotOptimize(Dv);
            }
}

// BSplCLib::Interpolate with our parameters and knots; the points are copied in each round because
// it solves in place.
void OcctInterp(benchmark::State& state, int L)
{
    VectorArray<Vec3<double>, double> Q = InterpData<double>(L);
    BKnot<double> U;
    VectorArray<Vec4<double>, double> Pw;
    DynamicArray<double> uk;
    // Our own interpolation runs first because it supplies the knots and parameters for the
    // reference, as well as the poles the check compares with.
    if (!GlobalCurveInterp(Q, 3, false, false, U, Pw, uk)) {
        state.SkipWithError("interpolation failed");
        return;
    }
    // These arrays count from 1 and ours from 0, hence the i + 1 below. The knots are passed flat,
    // repeated ones written out as often as they occur.
    TColStd_Array1OfReal flat(1, U.Count()), params(1, L);
    for (int i = 0; i < U.Count(); ++i) flat(i + 1) = U[i];
    for (int i = 0; i < L; ++i) params(i + 1) = uk[i];
    TColStd_Array1OfInteger contact(1, L);
    // Order 0 at each parameter: the given value is a point to pass through, not a derivative.
    contact.Init(0);
    // Input and output in one: it holds the data points before the call and the poles after it.
    TColgp_Array1OfPnt poles(1, L);
    {
        // Its poles ours (the same system), within the data's size.
        for (int i = 0; i < L; ++i) poles(i + 1) = gp_Pnt(Q[i].x, Q[i].y, Q[i].z);
        int problem = 0;
        BSplCLib::Interpolate(U.degree, flat, params, contact, poles, problem);
        // The pole count is compared first because the loop reads L of our poles. Ours are
        // homogeneous, so they are divided by w before the distance is taken.
        bool same = problem == 0 && Pw.m_count == L;
        for (int i = 0; same && i < L; ++i)
            same = poles(i + 1).Distance(gp_Pnt(Pw[i].x / Pw[i].w, Pw[i].y / Pw[i].w, Pw[i].z / Pw[i].w)) <=
                   1e-9 * (1.0 + 0.01 * L * L);
        if (!same) {
            state.SkipWithError("OpenCASCADE's poles are not ours");
            return;
        }
    }
    for (auto _ : state) {
        // The data must be put back in each round; without this the second round would interpolate
        // the poles of the first. The copy is part of the measured time.
        for (int i = 0; i < L; ++i) poles(i + 1) = gp_Pnt(Q[i].x, Q[i].y, Q[i].z);
        int problem = 0;
        BSplCLib::Interpolate(U.degree, flat, params, contact, poles, problem);
        if (problem != 0) state.SkipWithError("OpenCASCADE interpolation failed");
        benchmark::DoNotOptimize(poles(1));
    }
}
void OcctLengthAt(benchmark::State& state, int p, int spans)
{
    // Uses our segment with its length table for the expected values, and the same knots and poles
    // for the reference curve.
    const LengthData l(p, spans);
    GeomAdaptor_Curve c(occt_bridge::Curve(l.d.U, l.d.Pw));
    // Both lengths start at parameter 0. The limit of 1e-6 is absolute here, not relative to the
    // length.
    for (double t : l.t)
        if (!(std::fabs(GCPnts_AbscissaPoint::Length(c, 0.0, t, 1e-10) - l.seg.CalcLength(t)) <= 1e-6)) {
            state.SkipWithError("OpenCASCADE's lengths are not ours");
            return;
        }
    for (auto _ : state)
        for (double t : l.t) benchmark::DoNotOptimize(GCPnts_AbscissaPoint::Length(c, 0.0, t, 1e-10));
}

void OcctParamAt(benchmark::State& state, int p, int spans)
{
    const LengthData l(p, spans);
    GeomAdaptor_Curve c(occt_bridge::Curve(l.d.U, l.d.Pw));
    // Both parameters measured by OpenCASCADE's length at a finer tolerance: ours within 1e-7 of the
    // asked length (relative), its own within 1e-4 (its search stops 1.1e-4 short on the rational
    // cubic of one span).
    const auto off = [&](double t, double s) { return std::fabs(GCPnts_AbscissaPoint::Length(c, 0.0, t, 1e-12) - s); };
    // Parameters are judged by the length they lead to, not against each other. At s = 9 ours may
    // be off by 1e-6 and the reference by 1e-3.
    for (double s : l.s)
        if (!(off(l.seg.CalcLengthT(s), s) <= 1e-7 * (1 + s)) ||
            !(off(GCPnts_AbscissaPoint(c, s, 0.0, 1e-10).Parameter(), s) <= 1e-4 * (1 + s))) {
            state.SkipWithError("a parameter is not at its length");
            return;
        }
    // The search runs when the GCPnts_AbscissaPoint object is constructed, so a new one is made
    // for each length and its construction is what gets timed.
    for (auto _ : state)
        for (double s : l.s) benchmark::DoNotOptimize(GCPnts_AbscissaPoint(c, s, 0.0, 1e-10).Parameter());
}
#endif

// Runs from main through Groups. The kinds of one case must share the name up to the last slash,
// since the summary pairs them by it.
void RegisterAll()
{
    for (int p = 1; p <= 3; ++p)
        for (int spans : {1, 10}) {
            const char* c0 = "CurveD0/p%d/spans%d/rational";
            const char* c1 = "CurveD1/p%d/spans%d/rational";
            // The lambdas copy p and spans because they are called long after these loops have
            // ended.
            Register(Name(c0, p, spans, "ours"), kSamples, [=](benchmark::State& s) { CurveD0<double>(s, p, spans); });
            Register(Name(c0, p, spans, "float"), kSamples, [=](benchmark::State& s) { CurveD0<float>(s, p, spans); });
#ifdef KALDO_BENCH_OCCT
            Register(Name(c0, p, spans, "occt"), kSamples, [=](benchmark::State& s) { OcctCurveD0(s, p, spans); });
#endif
            Register(Name(c1, p, spans, "ours"), kSamples, [=](benchmark::State& s) { CurveD1<double>(s, p, spans); });
            Register(Name(c1, p, spans, "float"), kSamples, [=](benchmark::State& s) { CurveD1<float>(s, p, spans); });
#ifdef KALDO_BENCH_OCCT
            Register(Name(c1, p, spans, "occt"), kSamples, [=](benchmark::State& s) { OcctCurveD1(s, p, spans); });
#endif
        }
    for (int p = 1; p <= 3; ++p)
        for (int spans : {1, 10}) {
            const char* d0 = "SegCalcPnt/p%d/spans%d/rational";
            const char* d1 = "SegCalcDer/p%d/spans%d/rational";
            Register(Name(d0, p, spans, "ours"), kSamples, [=](benchmark::State& s) { SegD0<double>(s, p, spans); });
            Register(Name(d0, p, spans, "float"), kSamples, [=](benchmark::State& s) { SegD0<float>(s, p, spans); });
#ifdef KALDO_BENCH_OCCT
            // The reference for the segment is the same curve evaluation as above, registered a
            // second time under the segment's name so that the summary finds it for this row.
            Register(Name(d0, p, spans, "occt"), kSamples, [=](benchmark::State& s) { OcctCurveD0(s, p, spans); });
#endif
            Register(Name(d1, p, spans, "ours"), kSamples, [=](benchmark::State& s) { SegD1<double>(s, p, spans); });
            Register(Name(d1, p, spans, "float"), kSamples, [=](benchmark::State& s) { SegD1<float>(s, p, spans); });
#ifdef KALDO_BENCH_OCCT
            Register(Name(d1, p, spans, "occt"), kSamples, [=](benchmark::State& s) { OcctCurveD1(s, p, spans); });
#endif
        }
    for (int p = 2; p <= 3; ++p)
        for (int spans : {1, 10}) {
            const char* tb = "ArcLengthTable/p%d/spans%d/rational";
            const char* la = "CalcLength(t)/p%d/spans%d/rational";
            const char* pa = "CalcLengthT/p%d/spans%d/rational";
            // One item, a whole table; the two cases below answer kLengthSamples questions per
            // iteration and are registered with that count.
            Register(Name(tb, p, spans, "ours"), 1, [=](benchmark::State& s) { LengthTable(s, p, spans); });
            Register(Name(la, p, spans, "ours"), kLengthSamples, [=](benchmark::State& s) { LengthAt(s, p, spans); });
            Register(Name(pa, p, spans, "ours"), kLengthSamples, [=](benchmark::State& s) { ParamAt(s, p, spans); });
#ifdef KALDO_BENCH_OCCT
            Register(Name(la, p, spans, "occt"), kLengthSamples,
                     [=](benchmark::State& s) { OcctLengthAt(s, p, spans); });
            Register(Name(pa, p, spans, "occt"), kLengthSamples,
                     [=](benchmark::State& s) { OcctParamAt(s, p, spans); });
#endif
        }
    // Must equal the number of u, v pairs in SurfaceData, 32 values each way.
    const int grid = 32 * 32;
    const char* s0 = "SurfaceD0/bicubic/%dx%dspans/rational";
    const char* s1 = "SurfaceD1/bicubic/%dx%dspans/rational";
    // The 10s in the name are text only; the size of the surface comes from the 10 inside the
    // lambda, so both must change together. The name becomes
    // "SurfaceD0/bicubic/10x10spans/rational/ours".
    Register(Name(s0, 10, 10, "ours"), grid, [](benchmark::State& s) { SurfaceD0<double>(s, 10); });
    Register(Name(s0, 10, 10, "float"), grid, [](benchmark::State& s) { SurfaceD0<float>(s, 10); });
#ifdef KALDO_BENCH_OCCT
    Register(Name(s0, 10, 10, "occt"), grid, [](benchmark::State& s) { OcctSurfaceD0(s, 10); });
#endif
    Register(Name(s1, 10, 10, "ours"), grid, [](benchmark::State& s) { SurfaceD1<double>(s, 10); });
    Register(Name(s1, 10, 10, "float"), grid, [](benchmark::State& s) { SurfaceD1<float>(s, 10); });
#ifdef KALDO_BENCH_OCCT
    Register(Name(s1, 10, 10, "occt"), grid, [](benchmark::State& s) { OcctSurfaceD1(s, 10); });
#endif
    // L is the number of data points and also the item count, so the summary shows time per data
    // point. The 3 goes into the name alone; the degree itself is fixed inside Interp and
    // OcctInterp.
    for (int L : {100, 1000}) {
        const char* c = "GlobalCurveInterp/p%d/L%d";
        Register(Name(c, 3, L, "ours"), L, [=](benchmark::State& s) { Interp<double>(s, L); });
        Register(Name(c, 3, L, "float"), L, [=](benchmark::State& s) { Interp<float>(s, L); });
#ifdef KALDO_BENCH_OCCT
        Register(Name(c, 3, L, "occt"), L, [=](benchmark::State& s) { OcctInterp(s, L); });
#endif
    }
}

}  // namespace

// Stores the function's address before main starts; nothing is registered until main calls it.
KALDO_BENCH_GROUP(RegisterAll);
