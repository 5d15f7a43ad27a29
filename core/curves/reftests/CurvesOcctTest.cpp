// The NURBS numerics against OpenCASCADE on the same knots, poles and weights: points, first
// derivatives, knot refinement, degree elevation, interpolation and arc length.
#include <gtest/gtest.h>

#include <BSplCLib.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/curves/BKnot.h"
#include "core/curves/CurveFit.h"
#include "core/curves/NurbsSegment.h"
#include "core/curves/SurfacePoint.h"
#include "core/curves/reftests/OcctBridge.h"

namespace {

using V3 = Vec3<double>;

using occt_bridge::Knots;
using occt_bridge::Uniform;

// A wavy control polygon with weights in [0.5, 2] (all 1 when not rational).
VectorArray<Vec4<double>, double> Poles(int n, bool rational, int seed)
{
    VectorArray<Vec4<double>, double> pw;
    for (int i = 0; i < n; ++i) {
        const double a = 0.7 * i + seed;
        const double w = rational ? 1.25 + 0.75 * std::sin(1.3 * i + seed) : 1.0;
        // Coordinates are multiplied by the weight, giving homogeneous poles. The seed only shifts
        // the phase of the waves, so each case gets a different curve that is the same on every
        // run.
        pw.Add(Vec4<double>((i + std::cos(a)) * w, 2 * std::sin(a) * w, (0.5 * i - std::cos(2 * a)) * w, w), 16);
    }
    return pw;
}

// The number of poles is not stored, because it follows from the knots as count - degree - 1: the
// nine knots of "quadratic repeated" with degree 2 call for six poles.
struct CurveCase {
    const char* name;
    BKnot<double> U;
    bool rational;
};

// Covers degrees 1 to 3, clamped and unclamped ends, and interior knots repeated up to the degree,
// where a curve may have a corner. The tests take their seeds from the position in this table, so
// inserting or moving a row changes the poles of the rows after it.
std::vector<CurveCase> CurveTable()
{
    return {
        {"line clamped", Knots(1, {0, 0, 0.5, 1, 1}), false},
        {"line unclamped", Knots(1, {-1, 0, 1, 2, 3}), true},
        {"quadratic repeated", Knots(2, {0, 0, 0, 0.3, 0.3, 0.7, 1, 1, 1}), true},
        {"quadratic unclamped", Uniform(2, 3, false), true},
        {"quadratic 10 spans", Uniform(2, 10, true), false},
        {"cubic bezier", Knots(3, {0, 0, 0, 0, 1, 1, 1, 1}), true},
        {"cubic 10 spans", Uniform(3, 10, true), true},
        {"cubic double knot", Knots(3, {0, 0, 0, 0, 1, 2, 2, 3, 3, 3, 3}), true},
        {"cubic triple knot", Knots(3, {0, 0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1}), false},
        {"cubic unclamped", Uniform(3, 4, false), true},
    };
}

// Parameters across the range: every knot in it and points between.
std::vector<double> Samples(const BKnot<double>& U, int n)
{
    std::vector<double> t;
    const double a = U.StartT(), b = U.EndT();
    for (int k = 0; k <= n; ++k) t.push_back(a + (b - a) * k / n);
    // Indices from degree to count - degree - 1 are the knots that bound the valid range. For the
    // unclamped line {-1, 0, 1, 2, 3} they are 0, 1 and 2. Repeated knots and knots that match an
    // even step appear more than once, which only repeats a check.
    for (int i = U.degree; i < U.Count() - U.degree; ++i) t.push_back(U[i]);
    return t;
}
// Off the knots, where the derivative is single-valued at any continuity.
bool AtKnot(const BKnot<double>& U, double t)
{
    // Exact comparison works because Samples copies the knots unchanged. Even steps can hit one as
    // well: step 12 of 40 over 0 to 1 gives 0.3.
    for (int i = 0; i < U.Count(); ++i)
        if (U[i] == t) return true;
    return false;
}

void ExpectPoint(const V3& ours, const gp_Pnt& ref, double tol)
{
    EXPECT_NEAR(ours.x, ref.X(), tol);
    EXPECT_NEAR(ours.y, ref.Y(), tol);
    EXPECT_NEAR(ours.z, ref.Z(), tol);
}
void ExpectVector(const V3& ours, const gp_Vec& ref, double rel)
{
    // The tolerance grows with the reference vector but never drops below rel itself. With rel =
    // 1e-10, a derivative of length 40 is allowed 4e-9 and one of length 0.2 is allowed 1e-10.
    const double tol = rel * std::max(1.0, ref.Magnitude());
    EXPECT_NEAR(ours.x, ref.X(), tol);
    EXPECT_NEAR(ours.y, ref.Y(), tol);
    EXPECT_NEAR(ours.z, ref.Z(), tol);
}

}  // namespace

TEST(CurvesOcctTest, CurvePointsAndFirstDerivatives)
{
    int seed = 0;
    for (const CurveCase& c : CurveTable()) {
        SCOPED_TRACE(c.name);
        const auto Pw = Poles(c.U.Count() - c.U.degree - 1, c.rational, seed++);
        const auto ref = occt_bridge::Curve(c.U, Pw);
        for (double t : Samples(c.U, 40)) {
            V3 p;
            CurvePoint(Pw, c.U, t, p);
            gp_Pnt rp;
            gp_Vec rd;
            ref->D1(t, rp, rd);
            ExpectPoint(p, rp, 1e-12);
            V3 A[2], ck[2];
            double w[2];
            // The second route first differentiates the weighted coordinates and the weight
            // separately into A and w, and RatCurveDerivs then applies the quotient rule. Its
            // zeroth entry is the point itself, so it must agree with the reference just as
            // CurvePoint does.
            CurveDerivsAlg1(c.U, Pw.m_array, t, 1, A, w);
            RatCurveDerivs(A, w, 1, ck);
            ExpectPoint(ck[0], rp, 1e-12);
            // At an interior knot the derivative can differ from side to side, and the two
            // libraries need not choose the same one. The start of the range is kept because the
            // curve is evaluated there only from the right.
            if (!AtKnot(c.U, t) || t == c.U.StartT()) ExpectVector(ck[1], rd, 1e-10);
        }
    }
}

TEST(CurvesOcctTest, SurfacePointsAndFirstDerivatives)
{
    struct SurfaceCase {
        const char* name;
        BKnot<double> U, V;
        bool rational;
    } const cases[] = {
        {"bicubic 10 x 10 spans", Uniform(3, 10, true), Uniform(3, 10, true), true},
        {"biquadratic repeated", Knots(2, {0, 0, 0, 0.4, 0.4, 1, 1, 1}), Uniform(2, 2, true), true},
        {"linear by cubic", Knots(1, {0, 0, 0.5, 1, 1}), Knots(3, {0, 0, 0, 0, 0.3, 1, 1, 1, 1}), false},
        {"cubic unclamped by quadratic", Uniform(3, 3, false), Knots(2, {0, 0, 0, 1, 2, 2, 2}), true},
    };
    int seed = 0;
    for (const SurfaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows follow U and columns follow V. "linear by cubic" gives 5 - 1 - 1 = 3 rows and 9 - 3
        // - 1 = 5 columns, so swapping the two directions would not go unnoticed.
        const int nr = c.U.Count() - c.U.degree - 1, nc = c.V.Count() - c.V.degree - 1;
        GridArray<Vec4<double>> Pw;
        ASSERT_TRUE(Pw.Alloc(nr, nc));
        for (int i = 0; i < nr; ++i) {
            const auto row = Poles(nc, c.rational, seed + i);
            for (int j = 0; j < nc; ++j) {
                Pw(i, j) = row[j];
                // Pw is homogeneous, so a shift of 3 * i in space has to be multiplied by the
                // weight. It spreads the rows apart along x.
                Pw(i, j).x += 3 * i * row[j].w;
            }
        }
        ++seed;
        const auto ref = occt_bridge::Surface(c.U, c.V, Pw);
        for (double u : Samples(c.U, 12))
            for (double v : Samples(c.V, 12)) {
                V3 s;
                // The evaluators take the highest pole index in each direction rather than the
                // number of poles, hence nr - 1 and nc - 1.
                SurfacePoint(nr - 1, c.U, nc - 1, c.V, Pw.rows, u, v, s);
                gp_Pnt rp;
                gp_Vec ru, rv;
                ref->D1(u, v, rp, ru, rv);
                ExpectPoint(s, rp, 1e-12);
                V3 A[2][2], S[2][2];
                double w[2][2];
                // The functions expect arrays of row pointers, which a built-in two-dimensional
                // array does not convert to, so each row's address is listed by hand.
                V3* Ar[2] = {A[0], A[1]};
                V3* Sr[2] = {S[0], S[1]};
                double* wr[2] = {w[0], w[1]};
                SurfaceDerivsAlg1(nr - 1, c.U, nc - 1, c.V, Pw.rows, u, v, 1, Ar, wr);
                RatSurfaceDerivs(Ar, wr, 1, Sr);
                ExpectPoint(S[0][0], rp, 1e-12);
                // Both parameters must be off their knots, since a crease along either direction
                // can make a partial derivative ambiguous.
                if (!AtKnot(c.U, u) && !AtKnot(c.V, v)) {
                    ExpectVector(S[1][0], ru, 1e-10);
                    ExpectVector(S[0][1], rv, 1e-10);
                }
            }
    }
}

TEST(CurvesOcctTest, RefinementEqualsInsertKnots)
{
    int seed = 3;
    for (const CurveCase& c : CurveTable()) {
        SCOPED_TRACE(c.name);
        const auto Pw = Poles(c.U.Count() - c.U.degree - 1, c.rational, seed++);
        // New knots, an existing interior knot, a repeated new one (multiplicities up to p).
        const double a = c.U.StartT(), b = c.U.EndT();
        std::vector<double> x = {a + 0.13 * (b - a), a + 0.61 * (b - a), a + 0.9 * (b - a)};
        // A line can take a knot only once without breaking apart, so the repeated value is left
        // out for degree 1. The expression is the same as the one above, so the two values are bit
        // for bit equal and are counted as one knot below.
        if (c.U.degree > 1) x.push_back(a + 0.61 * (b - a));
        for (int i = c.U.degree + 1; i < c.U.Count() - c.U.degree - 1; ++i)
            if (c.U.CalcKinkTOrder(c.U[i]) < c.U.degree) {
                x.push_back(c.U[i]);
                break;
            }
        // Sorting brings equal values together, which the grouping further down relies on, as it
        // compares each value only with the last distinct one.
        std::sort(x.begin(), x.end());
        DynamicArray<double> X;
        for (double v : x) X.Add(v, 8);
        BKnot<double> Ub;
        VectorArray<Vec4<double>, double> Qw;
        DynamicArray<int> idx;
        ASSERT_TRUE(RefineKnotCurvSeg(c.U, Pw, DynamicArray<int>(), X, Ub, Qw, idx));

        const auto ref = occt_bridge::Curve(c.U, Pw);
        std::vector<double> distinct;
        std::vector<int> count;
        for (double v : x) {
            // OpenCASCADE wants distinct knots with multiplicities, so runs are folded: 0.13,
            // 0.61, 0.61, 0.9 become three knots with the counts 1, 2 and 1.
            if (distinct.empty() || distinct.back() != v) {
                distinct.push_back(v);
                count.push_back(0);
            }
            ++count.back();
        }
        TColStd_Array1OfReal kn(1, int(distinct.size()));
        TColStd_Array1OfInteger mu(1, int(distinct.size()));
        for (size_t i = 0; i < distinct.size(); ++i) {
            kn(int(i) + 1) = distinct[i];
            mu(int(i) + 1) = count[i];
        }
        // The last argument makes the multiplicities add to those already present. Without it, the
        // existing interior knot in the list would count as satisfied and would not be inserted
        // again, leaving the reference with fewer poles.
        ref->InsertKnots(kn, mu, 0.0, true);
        ASSERT_EQ(ref->NbPoles(), Qw.Count());
        DynamicArray<double> flat;
        // The reference's distinct knots are expanded into a flat vector with repeats, so it can
        // be compared with Ub index by index.
        occt_bridge::FlatKnots(*ref, flat);
        ASSERT_EQ(flat.Count(), Ub.Count());
        for (int i = 0; i < Ub.Count(); ++i) EXPECT_NEAR(Ub[i], flat[i], 1e-12);
        for (int i = 0; i < Qw.Count(); ++i) {
            ExpectPoint(Qw[i].Cartesian(), ref->Pole(i + 1), 1e-12);
            EXPECT_NEAR(Qw[i].w, ref->Weight(i + 1), 1e-12);
        }
    }
}

TEST(CurvesOcctTest, ElevationEqualsIncreaseDegree)
{
    int seed = 7;
    for (const CurveCase& c : CurveTable()) {
        if (!c.U.IsClamped()) continue;  // refused on unclamped vectors
        // Degrees stop at 3, so lines are raised to 2 and 3, quadratics to 3, and cubics are
        // passed over. The seed advances once per elevation, not once per curve.
        for (int ph = c.U.degree + 1; ph <= 3; ++ph) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(ph);
            const auto Pw = Poles(c.U.Count() - c.U.degree - 1, c.rational, seed++);
            BKnot<double> Uh;
            VectorArray<Vec4<double>, double> Qw;
            const bool ok = DegreeElevateCurve(c.U, Pw, ph, Uh, Qw);
            bool breakInRange = false;
            for (int i = c.U.degree + 1; i < c.U.Count() - c.U.degree - 1; ++i)
                breakInRange |= c.U.CalcKinkTOrder(c.U[i]) > c.U.degree;
            // Elevation has to succeed exactly when no interior knot exceeds the degree in order,
            // so a refusal is checked as strictly as a result.
            ASSERT_EQ(ok, !breakInRange);
            if (!ok) continue;
            const auto ref = occt_bridge::Curve(c.U, Pw);
            ref->IncreaseDegree(ph);
            // Raising the degree by one adds one to the multiplicity of every distinct knot. The
            // line {0, 0, 0.5, 1, 1} becomes a quadratic on {0, 0, 0, 0.5, 0.5, 1, 1, 1} with five
            // poles instead of three.
            ASSERT_EQ(ref->NbPoles(), Qw.Count());
            DynamicArray<double> flat;
            occt_bridge::FlatKnots(*ref, flat);
            ASSERT_EQ(flat.Count(), Uh.Count());
            for (int i = 0; i < Uh.Count(); ++i) EXPECT_NEAR(Uh[i], flat[i], 1e-12);
            for (int i = 0; i < Qw.Count(); ++i) {
                ExpectPoint(Qw[i].Cartesian(), ref->Pole(i + 1), 1e-12);
                EXPECT_NEAR(Qw[i].w, ref->Weight(i + 1), 1e-12);
            }
        }
    }
}

TEST(CurvesOcctTest, InterpolationEqualsBSplCLibWithTheSameParametersAndKnots)
{
    // The shortest data set has four points, the fewest that a cubic can interpolate.
    for (int p = 1; p <= 3; ++p)
        for (int L : {4, 7, 30}) {
            SCOPED_TRACE(p);
            SCOPED_TRACE(L);
            VectorArray<V3, double> Q;
            for (int k = 0; k < L; ++k) Q.Add(V3(k + 0.3 * std::sin(k), std::cos(0.7 * k), 0.1 * k * k), 32);
            BKnot<double> U;
            VectorArray<Vec4<double>, double> Pw;
            DynamicArray<double> uk;
            ASSERT_TRUE(GlobalCurveInterp(Q, p, false, false, U, Pw, uk));
            TColStd_Array1OfReal flat(1, U.Count()), params(1, L);
            for (int i = 0; i < U.Count(); ++i) flat(i + 1) = U[i];
            for (int i = 0; i < L; ++i) params(i + 1) = uk[i];
            TColStd_Array1OfInteger contact(1, L);
            contact.Init(0);
            TColgp_Array1OfPnt poles(1, L);
            // This array enters as the data points and is overwritten with the poles, so Q keeps
            // the only copy of the input.
            for (int i = 0; i < L; ++i) poles(i + 1) = gp_Pnt(Q[i].x, Q[i].y, Q[i].z);
            // Starting from a non-zero value means the assertion below passes only if the call
            // itself reports success.
            int problem = 1;
            BSplCLib::Interpolate(U.degree, flat, params, contact, poles, problem);
            ASSERT_EQ(problem, 0);
            // Rounding grows with the size of the linear system, so the tolerance scales with the
            // number of points: 4e-12 for 4 points and 3e-11 for 30.
            for (int i = 0; i < L; ++i) ExpectPoint(Pw[i].Cartesian(), poles(i + 1), 1e-12 * L);
        }
}

// Lengths from the arc-length table against OpenCASCADE's integration, on clamped curves of
// every degree.
TEST(CurvesOcct, ArcLengthsAgree)
{
    // The table refines up to 2·16 entries per degree and span, the most disagreeing entries
    // last; on these wavy rational curves that leaves at most about 4e-10 of the length.
    const double kRel = 1e-9;
    const BKnot<double> cases[] = {Knots(1, {0, 0, 0.5, 1, 1}), Knots(2, {0, 0, 0, 0.3, 0.3, 0.7, 1, 1, 1}),
                                   Uniform(2, 4, true), Uniform(3, 1, true), Uniform(3, 6, true)};
    int seed = 0;
    for (const BKnot<double>& U : cases) {
        SCOPED_TRACE(seed);
        const int n = U.Count() - U.degree - 1;
        const VectorArray<Vec4<double>, double> pw = Poles(n, true, seed++);
        NurbsSegment<double> seg(pw, U, nullptr);
        ASSERT_TRUE(seg.IsValid());
        // The length table must exist before CalcLength and CalcLengthT are compared. It is asked
        // for 1e-10, ten times finer than the 1e-9 that the checks allow.
        seg.AllocLength(1e-10);
        GeomAdaptor_Curve c(occt_bridge::Curve(U, pw));
        const double t0 = seg.StartT(), t1 = seg.EndT();
        const double L = GCPnts_AbscissaPoint::Length(c, t0, t1, 1e-13);
        // The seed was already advanced when the poles were made, so seed - 1 prints the number of
        // the current case.
        std::printf("case %d: %d entries, relative length error %.2e\n", seed - 1, seg.arcs.Count(),
                    std::fabs(seg.CalcLength() - L) / L);
        // The bound is a fraction of the full length. The partial lengths below use this same
        // absolute bound, so a short piece is not held to a tighter one.
        EXPECT_NEAR(seg.CalcLength(), L, kRel * L);
        for (double f : {0.13, 0.5, 0.91}) {
            const double t = t0 + f * (t1 - t0);
            const double l = GCPnts_AbscissaPoint::Length(c, t0, t, 1e-13);
            EXPECT_NEAR(seg.CalcLength(t), l, kRel * L) << f;
            // The parameter at a length, measured back by the reference.
            EXPECT_NEAR(GCPnts_AbscissaPoint::Length(c, t0, seg.CalcLengthT(l), 1e-13), l, kRel * L) << f;
        }
    }
}
