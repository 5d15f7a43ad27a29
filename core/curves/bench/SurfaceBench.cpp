// NURBS surfaces against OpenCASCADE: the span sample grid with normals against D1 at the same
// parameters, the nearest point to a point and to a line against Extrema, and global surface
// interpolation against two passes of BSplCLib::Interpolate on the same parameters and knots.
#include <cmath>
#include <vector>

#include "core/curves/NurbsSurface.h"
#include "core/curves/bench/BenchRegistry.h"

#ifdef KALDO_BENCH_OCCT
#include <BSplCLib.hxx>
#include <Extrema_ExtCS.hxx>
#include <Extrema_ExtPS.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_Line.hxx>
#include <gp_Vec.hxx>

#include "core/curves/reftests/OcctBridge.h"
#endif

namespace {

using curves_bench::Name;
using curves_bench::Register;

// A rational bicubic net of spans × spans spans on its own pool.
template <class T>
struct Net {
    // The pool is declared before the surface because members are built in declaration order and s
    // takes a reference to the pool.
    Points<T> pool;
    NurbsSurface<T> s{pool};
    Net(int spans, double bend)
    {
        // A clamped cubic with spans + 3 poles has exactly spans spans in each direction, so 10
        // spans need 13 poles, and the net holds 13 × 13 = 169 of them.
        s.knotU.AllocDefKnot(3, KNOT_CLAMPED, spans + 3);
        s.knotV.AllocDefKnot(3, KNOT_CLAMPED, spans + 3);
        const int n = spans + 3;
        s.Pw.Alloc(n, n);
        s.pntIdx.Alloc(n, n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // The weight stays within 0.6 and 1.4, so it varies enough to make the surface
                // truly rational and never comes near zero, where dividing by it would fail.
                const double w = 1.0 + 0.4 * std::sin(1.3 * i + 0.7 * j);
                const double x = i + 0.2 * std::cos(0.9 * j), y = j + 0.15 * std::sin(1.1 * i);
                const double z = bend * 0.4 * std::sin(0.8 * i) * std::cos(0.6 * j);
                // Each pole is stored twice and both forms must agree: the pool gets the plain
                // position, while Pw gets the same position multiplied by the weight, with the
                // weight as its fourth component.
                s.pntIdx(i, j) = pool.AddPoint(Vec3<T>(T(x), T(y), T(z)), n * n);
                s.Pw(i, j) = Vec4<T>(T(x * w), T(y * w), T(z * w), T(w));
            }
    }
};

constexpr int kSpans = 10, kDiv = 8;
// Neighbouring spans share their boundary sample, so a direction has 10 * 8 + 1 = 81 parameters
// rather than 88, and the whole grid has 81 * 81 = 6561 points.
constexpr int kGrid = (kSpans * kDiv + 1) * (kSpans * kDiv + 1);
constexpr int kQueries = 64;

// Point (i, j) of the span grid is the surface's at the span parameters, its normal unit.
template <class T>
bool SpanGridHolds(const Net<T>& net, const VectorArray<Vec3<T>, T>& pts, const VectorArray<Vec3<T>, T>& nrms,
                   double tol)
{
    DynamicArray<T> tu, tv;
    net.s.knotU.CalcSpanDivT(tu, kDiv, false);
    net.s.knotV.CalcSpanDivT(tv, kDiv, false);
    const int nu = tu.m_count, nv = tv.m_count;
    // The sizes are compared before anything is indexed, so a grid of another size is refused here
    // and the loops below stay inside both arrays.
    if (nu * nv != kGrid || pts.m_count != kGrid || nrms.m_count != kGrid) return false;
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            Vec3<T> S;
            net.s.CalcPnt(S, tu[i], tv[j]);
            // The grid is stored with u running fastest: the sample at u index i and v index j
            // sits at j * nu + i, so with nu = 81 the sample (2, 1) is entry 83.
            const Vec3<T>& p = pts.m_array[j * nu + i];
            // The error is the sum of the three coordinate differences, which is never smaller
            // than the true distance, so tol also bounds the distance.
            if (std::fabs(double(S.x - p.x)) + std::fabs(double(S.y - p.y)) + std::fabs(double(S.z - p.z)) > tol)
                return false;
            if (std::fabs(double(nrms.m_array[j * nu + i].Length()) - 1) > tol) return false;
        }
    return true;
}

// One untimed call fills the grid and is compared point by point with CalcPnt, so a wrong result
// is reported as an error instead of a time. That call also leaves the arrays allocated before the
// timed rounds begin. The tolerance follows the scalar type, 1e-4 for float and 1e-12 for double.
template <class T>
void SpanGrid(benchmark::State& state)
{
    Net<T> net(kSpans, 1.0);
    VectorArray<Vec3<T>, T> pts, nrms;
    net.s.CalcSpanPntDiv(pts, &nrms, kDiv);
    if (!SpanGridHolds(net, pts, nrms, sizeof(T) == sizeof(float) ? 1e-4 : 1e-12)) {
        state.SkipWithError("a grid point is not the surface's");
        return;
    }
    for (auto _ : state) {
        // Setting the counts to zero makes every round start from empty arrays while m_array
        // itself is left in place.
        pts.m_count = nrms.m_count = 0;
        benchmark::DoNotOptimize(net.s.CalcSpanPntDiv(pts, &nrms, kDiv));
        // Entry 3280 is the middle of the grid, as 40 * 81 + 40 = 3280. Reading one point and one
        // normal keeps the compiler from dropping the work that filled them.
        benchmark::DoNotOptimize(pts.m_array[kGrid / 2]);
        benchmark::DoNotOptimize(nrms.m_array[kGrid / 2]);
    }
}

// Query points above a gently curved patch, each with one nearest point.
std::vector<Vec3<double>> Queries(const NurbsSurface<double>& s)
{
    std::vector<Vec3<double>> q;
    for (int a = 0; a < 8; ++a)
        for (int b = 0; b < 8; ++b) {
            // Queries start from the centres of an 8 × 8 division of the parameter range, from
            // 0.0625 to 0.9375 of it, so no foot point lies on the surface's boundary.
            const double u = s.UMin() + (s.UMax() - s.UMin()) * (a + 0.5) / 8;
            const double v = s.VMin() + (s.VMax() - s.VMin()) * (b + 0.5) / 8;
            Vec3<double> S, Su, Sv;
            s.CalcDer(S, Su, Sv, u, v);
            Vec3<double> n = Sv.Cross(Su);
            n.Normalize();
            // The normal must have unit length here, since QueryDistanceHolds takes the factor as
            // the expected distance. It runs from 0.1 in row 0 to 0.24 in row 7.
            q.push_back(S + n * (0.1 + 0.02 * a));
        }
    return q;
}

// The queries stand 0.1 + 0.02 a over the surface along its normal (a their row).
bool QueryDistanceHolds(int k, double dist) { return std::fabs(dist - (0.1 + 0.02 * (k / 8))) < 1e-6; }

// Every query is solved once and its distance checked before timing, so a search that settles on a
// wrong point stops the benchmark. One timed round then solves all 64 queries, which is the count
// given at registration as kQueries.
void NearestPoint(benchmark::State& state)
{
    Net<double> net(3, 0.5);
    const auto q = Queries(net.s);
    const Vec2<double> lo(net.s.UMin(), net.s.VMin()), hi(net.s.UMax(), net.s.VMax());
    // The queries are at most 0.24 from the surface, so an upper bound of 1e30 leaves the search
    // practically unrestricted.
    const Range<double> any{0, 1e30};
    for (std::size_t k = 0; k < q.size(); ++k) {
        DistCut2<double> cut;
        if (!net.s.IteratePnt(cut, q[k], lo, hi, any) || !QueryDistanceHolds(int(k), (cut.point - q[k]).Length())) {
            state.SkipWithError("a nearest point is not the foot of the query");
            return;
        }
    }
    for (auto _ : state)
        for (const Vec3<double>& p : q) {
            DistCut2<double> cut;
            benchmark::DoNotOptimize(net.s.IteratePnt(cut, p, lo, hi, any));
            benchmark::DoNotOptimize(cut.dist);
        }
}

void NearestToRay(benchmark::State& state)
{
    Net<double> net(3, 0.5);
    const auto q = Queries(net.s);
    const Vec2<double> lo(net.s.UMin(), net.s.VMin()), hi(net.s.UMax(), net.s.VMax());
    const Vec3<double> dir(0.1, -0.05, -1);
    // Every line meets the surface: its point lies on the line.
    for (const Vec3<double>& p : q) {
        DistCut2<double> cut;
        // The direction is normalised for the check only; the search itself is given dir as it
        // stands. Without unit length, d * off.Dot(d) would not be the projection of off onto the
        // line.
        const Vec3<double> d = dir * (1.0 / dir.Length());
        if (!net.s.IterateRay(cut, BRay<double>(p, dir), lo, hi, 1e-3)) {
            state.SkipWithError("a line misses the surface");
            return;
        }
        const Vec3<double> off = cut.point - p;
        // Removing the part of off that runs along the line leaves its perpendicular offset, whose
        // length is the distance of the found point from the line. The limit equals the 1e-3
        // passed to IterateRay.
        if ((off - d * off.Dot(d)).Length() > 1e-3) {
            state.SkipWithError("a line's point is off the line");
            return;
        }
    }
    for (auto _ : state)
        for (const Vec3<double>& p : q) {
            DistCut2<double> cut;
            benchmark::DoNotOptimize(net.s.IterateRay(cut, BRay<double>(p, dir), lo, hi, 1e-3));
            benchmark::DoNotOptimize(cut.dist);
        }
}

// Builds n × n data points for interpolation, where n must be at least 2 because the step divides
// by n - 1. Both parameters run from 0 to 6 whatever n is, so a larger n samples the same wavy
// sheet more densely. The sideways shifts of 0.1 make the spacing uneven without folding the sheet
// over itself.
GridArray<Vec3<double>> InterpGrid(int n)
{
    GridArray<Vec3<double>> Q;
    Q.Alloc(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double a = 6.0 * i / (n - 1), b = 6.0 * j / (n - 1);
            Q(i, j) = Vec3<double>(a + 0.1 * std::sin(b), b + 0.1 * std::cos(a), 0.5 * std::sin(a) * std::cos(b));
        }
    return Q;
}

// The surface of U, V, Pw passes through Q at the averaged parameters.
bool PassesThrough(const GridArray<Vec3<double>>& Q, const BKnot<double>& U, const BKnot<double>& V,
                   const GridArray<Vec4<double>>& Pw)
{
    // GlobalSurfInterp hands back knots and poles but no parameters, so they are computed again
    // from Q. The knots u0 and v0 are by-products here; the surface under test uses U and V.
    BKnot<double> u0, v0;
    DynamicArray<double> uk, vl;
    if (!u0.CalculateAveragedUKnot(uk, 3, false, 0, 0, Q) || !v0.CalculateAveragedVKnot(vl, 3, false, 0, 0, Q))
        return false;
    Points<double> pool;
    NurbsSurface<double> s(pool);
    s.knotU = U;
    s.knotV = V;
    s.Pw = Pw;
    if (!s.pntIdx.Alloc(Pw.nRows, Pw.nCols)) return false;
    for (int i = 0; i < Pw.nRows; ++i)
        for (int j = 0; j < Pw.nCols; ++j) {
            const Vec4<double>& h = Pw(i, j);
            // Poles come in homogeneous form, so the coordinates are divided by the weight before
            // they enter the pool, the reverse of what Net does when it fills Pw.
            s.pntIdx(i, j) = pool.AddPoint(Vec3<double>(h.x / h.w, h.y / h.w, h.z / h.w), Pw.nRows * Pw.nCols);
        }
    for (int i = 0; i < Q.nRows; ++i)
        for (int j = 0; j < Q.nCols; ++j) {
            Vec3<double> S;
            // Data row i belongs to uk[i] and column j to vl[j], so an exact interpolation must
            // return Q(i, j) at that pair, here to within 1e-9.
            s.CalcPnt(S, uk[i], vl[j]);
            if ((S - Q(i, j)).Length() > 1e-9) return false;
        }
    return true;
}

void SurfInterp(benchmark::State& state, int n)
{
    GridArray<Vec3<double>> Q = InterpGrid(n);
    {
        BKnot<double> U, V;
        GridArray<Vec4<double>> Pw;
        if (!GlobalSurfInterp(Q, 3, 3, false, false, U, V, Pw) || !PassesThrough(Q, U, V, Pw)) {
            state.SkipWithError("the interpolated surface misses a data point");
            return;
        }
    }
    for (auto _ : state) {
        // The outputs are declared inside the loop, so each round starts with empty knots and
        // poles, and the cost of allocating and freeing them is part of the measured time.
        BKnot<double> U, V;
        GridArray<Vec4<double>> Pw;
        if (!GlobalSurfInterp(Q, 3, 3, false, false, U, V, Pw)) state.SkipWithError("interpolation failed");
        benchmark::DoNotOptimize(Pw.rows[n / 2][n / 2]);
    }
}

#ifdef KALDO_BENCH_OCCT
// The reference surface is first compared with ours at every grid parameter, so both sides are
// known to evaluate the same geometry. The timed part then makes one D1 call per parameter pair,
// which yields the point and both first derivatives; no cross product is taken, so forming the
// normal is not in this time.
void OcctSpanGrid(benchmark::State& state)
{
    Net<double> net(kSpans, 1.0);
    const auto ref = occt_bridge::Surface(net.s.knotU, net.s.knotV, net.s.Pw);
    DynamicArray<double> tu, tv;
    net.s.knotU.CalcSpanDivT(tu, kDiv, false);
    net.s.knotV.CalcSpanDivT(tv, kDiv, false);
    for (int j = 0; j < tv.Count(); ++j)
        for (int i = 0; i < tu.Count(); ++i) {
            Vec3<double> S;
            net.s.CalcPnt(S, tu[i], tv[j]);
            const gp_Pnt P = ref->Value(tu[i], tv[j]);
            if ((S - Vec3<double>(P.X(), P.Y(), P.Z())).Length() > 1e-12) {
                state.SkipWithError("OpenCASCADE's surface is not ours");
                return;
            }
        }
    for (auto _ : state)
        for (int j = 0; j < tv.Count(); ++j)
            for (int i = 0; i < tu.Count(); ++i) {
                gp_Pnt P;
                gp_Vec Du, Dv;
                ref->D1(tu[i], tv[j], P, Du, Dv);
                benchmark::DoNotOptimize(P);
                benchmark::DoNotOptimize(Du);
                benchmark::DoNotOptimize(Dv);
            }
}

// Each query constructs its own Extrema_ExtPS on the surface, so the solver's set-up is paid 64
// times per round. OcctNearestPointPrepared moves that set-up out of the loop, and the two times
// together show its share.
void OcctNearestPoint(benchmark::State& state)
{
    Net<double> net(3, 0.5);
    const auto q = Queries(net.s);
    GeomAdaptor_Surface adaptor(occt_bridge::Surface(net.s.knotU, net.s.knotV, net.s.Pw));
    for (std::size_t k = 0; k < q.size(); ++k) {
        Extrema_ExtPS ext(gp_Pnt(q[k].x, q[k].y, q[k].z), adaptor, 1e-9, 1e-9, Extrema_ExtFlag_MIN);
        // Solutions are numbered from 1 and may be read only after IsDone and a count of at least
        // one. The solver reports squared distances, hence the root before the comparison.
        if (!ext.IsDone() || ext.NbExt() < 1 || !QueryDistanceHolds(int(k), std::sqrt(ext.SquareDistance(1)))) {
            state.SkipWithError("OpenCASCADE's nearest point is not the foot of the query");
            return;
        }
    }
    for (auto _ : state)
        for (const Vec3<double>& p : q) {
            Extrema_ExtPS ext(gp_Pnt(p.x, p.y, p.z), adaptor, 1e-9, 1e-9, Extrema_ExtFlag_MIN);
            benchmark::DoNotOptimize(ext.IsDone() && ext.NbExt() > 0 ? ext.SquareDistance(1) : 0.0);
        }
}

// The same with the sampling grid built once and reused for every query.
void OcctNearestPointPrepared(benchmark::State& state)
{
    Net<double> net(3, 0.5);
    const auto q = Queries(net.s);
    GeomAdaptor_Surface adaptor(occt_bridge::Surface(net.s.knotU, net.s.knotV, net.s.Pw));
    Extrema_ExtPS ext;
    ext.Initialize(adaptor, adaptor.FirstUParameter(), adaptor.LastUParameter(), adaptor.FirstVParameter(),
                   adaptor.LastVParameter(), 1e-9, 1e-9);
    // The flag is set before the first Perform so that all the searches, checked and timed alike,
    // look for minima only.
    ext.SetFlag(Extrema_ExtFlag_MIN);
    for (std::size_t k = 0; k < q.size(); ++k) {
        ext.Perform(gp_Pnt(q[k].x, q[k].y, q[k].z));
        if (!ext.IsDone() || ext.NbExt() < 1 || !QueryDistanceHolds(int(k), std::sqrt(ext.SquareDistance(1)))) {
            state.SkipWithError("OpenCASCADE's nearest point is not the foot of the query");
            return;
        }
    }
    for (auto _ : state)
        for (const Vec3<double>& p : q) {
            ext.Perform(gp_Pnt(p.x, p.y, p.z));
            benchmark::DoNotOptimize(ext.IsDone() && ext.NbExt() > 0 ? ext.SquareDistance(1) : 0.0);
        }
}

void OcctNearestToRay(benchmark::State& state)
{
    Net<double> net(3, 0.5);
    const auto q = Queries(net.s);
    GeomAdaptor_Surface adaptor(occt_bridge::Surface(net.s.knotU, net.s.knotV, net.s.Pw));
    const gp_Dir dir(0.1, -0.05, -1);
    for (const Vec3<double>& p : q) {
        GeomAdaptor_Curve line(new Geom_Line(gp_Pnt(p.x, p.y, p.z), dir));
        Extrema_ExtCS ext(line, adaptor, 1e-9, 1e-9);
        // The distance is squared, so 1e-6 here means 1e-3 in length, the same tolerance that
        // NearestToRay works with.
        if (!ext.IsDone() || ext.NbExt() < 1 || ext.SquareDistance(1) > 1e-6) {
            state.SkipWithError("OpenCASCADE's line misses the surface");
            return;
        }
    }
    for (auto _ : state)
        for (const Vec3<double>& p : q) {
            // The line and its adaptor are built for every query inside the timed loop, so their
            // allocation counts towards the time.
            GeomAdaptor_Curve line(new Geom_Line(gp_Pnt(p.x, p.y, p.z), dir));
            Extrema_ExtCS ext(line, adaptor, 1e-9, 1e-9);
            benchmark::DoNotOptimize(ext.IsDone() && ext.NbExt() > 0 ? ext.SquareDistance(1) : 0.0);
        }
}

// Two passes of BSplCLib::Interpolate on our parameters and knots: all columns at once along u,
// then all rows of the result along v (the data copied in each round: it solves in place).
void OcctSurfInterp(benchmark::State& state, int n)
{
    GridArray<Vec3<double>> Q = InterpGrid(n);
    BKnot<double> U, V;
    GridArray<Vec4<double>> Pw;
    DynamicArray<double> uk, vl;
    if (!U.CalculateAveragedUKnot(uk, 3, false, 0, 0, Q) || !V.CalculateAveragedVKnot(vl, 3, false, 0, 0, Q)) {
        state.SkipWithError("parameters failed");
        return;
    }
    // OpenCASCADE arrays are indexed from 1, so each copy shifts by one. The flat knot vectors
    // repeat multiple knots and have n + 4 entries for a cubic, 24 when n is 20.
    TColStd_Array1OfReal fu(1, U.Count()), fv(1, V.Count()), pu(1, n), pv(1, n);
    for (int k = 0; k < U.Count(); ++k) fu(k + 1) = U[k];
    for (int k = 0; k < V.Count(); ++k) fv(k + 1) = V[k];
    for (int k = 0; k < n; ++k) {
        pu(k + 1) = uk[k];
        pv(k + 1) = vl[k];
    }
    TColStd_Array1OfInteger contact(1, n);
    // A contact order of 0 at every parameter says that each condition is a point to pass through,
    // not a derivative.
    contact.Init(0);
    std::vector<double> a(3 * std::size_t(n) * n), b(a.size());
    bool checked = false;
    for (auto _ : state) {
        // a: row k (parameter uk[k]) holds the n points of data row k.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                double* d = &a[(std::size_t(i) * n + j) * 3];
                d[0] = Q(i, j).x;
                d[1] = Q(i, j).y;
                d[2] = Q(i, j).z;
            }
        int problem = 0;
        // Passing 3 * n as the dimension treats a whole data row as one point with 3 * n
        // coordinates, so all n columns are solved against a single matrix. The poles replace the
        // data in a.
        BSplCLib::Interpolate(3, fu, pu, contact, 3 * n, a[0], problem);
        // b: entry j along v holds column j of the first pass's result.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                for (int c = 0; c < 3; ++c) b[(std::size_t(j) * n + i) * 3 + c] = a[(std::size_t(i) * n + j) * 3 + c];
        BSplCLib::Interpolate(3, fv, pv, contact, 3 * n, b[0], problem);
        if (problem != 0) state.SkipWithError("OpenCASCADE interpolation failed");
        benchmark::DoNotOptimize(b[b.size() / 2]);
        if (checked) continue;
        // Once: the poles are ours (the same system solved), pole (i, j) at entry j * n + i.
        state.PauseTiming();
        // The comparison needs a finished b, which exists only after a round, so it runs inside
        // the loop once, with the clock stopped.
        checked = true;
        GridArray<Vec4<double>> ours;
        BKnot<double> ou, ov;
        // The size tests follow the call in the same condition, so the loops below index ours only
        // when it really is n × n.
        bool same = GlobalSurfInterp(Q, 3, 3, false, false, ou, ov, ours) && ours.nRows == n && ours.nCols == n;
        for (int i = 0; same && i < n; ++i)
            for (int j = 0; same && j < n; ++j) {
                const Vec4<double>& h = ours(i, j);
                const double* r = &b[(std::size_t(j) * n + i) * 3];
                same = std::fabs(h.x / h.w - r[0]) + std::fabs(h.y / h.w - r[1]) + std::fabs(h.z / h.w - r[2]) < 1e-9;
            }
        if (!same) state.SkipWithError("OpenCASCADE's poles are not ours");
        state.ResumeTiming();
    }
}
#endif

void RegisterAll()
{
    const char* g = "SurfaceSpanGrid/bicubic/%dx%dspans/div8/normals";
    // The count passed with each benchmark is the work of one round: 6561 grid points here, 64
    // queries for the searches, and n * n data points for interpolation. It has to change together
    // with the loops it describes.
    Register(Name(g, kSpans, kSpans, "ours"), kGrid, [](benchmark::State& s) { SpanGrid<double>(s); });
    Register(Name(g, kSpans, kSpans, "float"), kGrid, [](benchmark::State& s) { SpanGrid<float>(s); });
#ifdef KALDO_BENCH_OCCT
    Register(Name(g, kSpans, kSpans, "occt"), kGrid, [](benchmark::State& s) { OcctSpanGrid(s); });
#endif
    const char* p = "SurfaceIteratePnt/bicubic/%dx%dspans";
    Register(Name(p, 3, 3, "ours"), kQueries, [](benchmark::State& s) { NearestPoint(s); });
#ifdef KALDO_BENCH_OCCT
    Register(Name(p, 3, 3, "occt"), kQueries, [](benchmark::State& s) { OcctNearestPoint(s); });
#endif
    const char* pp = "SurfaceIteratePnt/bicubic/%dx%dspans/prepared";
    // Our search has no separate preparation step, so the same function is registered again to
    // stand beside the prepared reference under a matching name.
    Register(Name(pp, 3, 3, "ours"), kQueries, [](benchmark::State& s) { NearestPoint(s); });
#ifdef KALDO_BENCH_OCCT
    Register(Name(pp, 3, 3, "occt"), kQueries, [](benchmark::State& s) { OcctNearestPointPrepared(s); });
#endif
    const char* r = "SurfaceIterateRay/bicubic/%dx%dspans/line";
    Register(Name(r, 3, 3, "ours"), kQueries, [](benchmark::State& s) { NearestToRay(s); });
#ifdef KALDO_BENCH_OCCT
    Register(Name(r, 3, 3, "occt"), kQueries, [](benchmark::State& s) { OcctNearestToRay(s); });
#endif
    for (int n : {20, 50, 100}) {
        const char* c = "GlobalSurfInterp/p3/%dx%d";
        // The size is captured by value because n belongs to the loop and is gone by the time a
        // stored callback runs.
        Register(Name(c, n, n, "ours"), n * n, [=](benchmark::State& s) { SurfInterp(s, n); });
#ifdef KALDO_BENCH_OCCT
        Register(Name(c, n, n, "occt"), n * n, [=](benchmark::State& s) { OcctSurfInterp(s, n); });
#endif
    }
}

}  // namespace

KALDO_BENCH_GROUP(RegisterAll);
