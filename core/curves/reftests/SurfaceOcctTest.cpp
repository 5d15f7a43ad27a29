// NURBS surfaces against OpenCASCADE on the same knots, poles and weights: points and first
// derivatives of the members (closed directions included), knot insertion and degree elevation,
// and the nearest point.
#include <gtest/gtest.h>

#include <Extrema_ExtPS.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/curves/NurbsSurface.h"
#include "core/curves/reftests/OcctBridge.h"

namespace {

using V3 = Vec3<double>;

using occt_bridge::Knots;
using occt_bridge::Uniform;

// Builds one surface with its own point pool, so every case works on a net nothing else changes.
struct Fixture {
    // Declared before s because members are initialised in declaration order and s is constructed
    // from pool.
    Points<double> pool;
    NurbsSurface<double> s{pool};

    // A wavy net, rational or not; a closed direction repeats its first rows (columns).
    Fixture(const BKnot<double>& U, const BKnot<double>& V, bool rational, double bend = 1.0)
    {
        s.knotU = U;
        s.knotV = V;
        // A direction has as many poles as knots minus degree minus one: the eight knots 0, 0, 0,
        // 0.4, 0.4, 1, 1, 1 of degree 2 give five rows.
        const int nr = U.Count() - U.degree - 1, nc = V.Count() - V.degree - 1;
        // An unclamped vector stands for a closed direction here, in which the last degree rows
        // (columns) repeat the first ones; a clamped direction repeats none.
        const int wu = U.IsClamped() ? 0 : U.degree, wv = V.IsClamped() ? 0 : V.degree;
        s.Pw.Alloc(nr, nc);
        s.pntIdx.Alloc(nr, nc);
        for (int i = 0; i < nr; ++i)
            for (int j = 0; j < nc; ++j) {
                // With seven rows of a closed cubic, nr - wu is 4, so rows 4, 5 and 6 map to 0, 1
                // and 2. The source cell comes earlier in the loop order and is already filled.
                const int si = i % (nr - wu), sj = j % (nc - wv);
                if (si != i || sj != j) {
                    s.Pw(i, j) = s.Pw(si, sj);
                    // Sharing the pool index as well keeps one pool point for each distinct pole,
                    // instead of adding a coincident second one.
                    s.pntIdx(i, j) = s.pntIdx(si, sj);
                    continue;
                }
                // The weight stays between 0.6 and 1.4, so it can never reach zero or turn
                // negative.
                const double w = rational ? 1.0 + 0.4 * std::sin(1.3 * i + 0.7 * j) : 1.0;
                const V3 P(i + 0.2 * std::cos(0.9 * j), j + 0.15 * std::sin(1.1 * i),
                           bend * 0.4 * std::sin(0.8 * i) * std::cos(0.6 * j));
                s.pntIdx(i, j) = pool.AddPoint(P, i * 100 + j, 16);
                // The net is homogeneous, with coordinates multiplied by the weight, while the
                // pool receives the plain Cartesian point.
                s.Pw(i, j) = Vec4<double>(P.x * w, P.y * w, P.z * w, w);
            }
    }
};

// Returns n + 1 evenly spaced parameters strictly inside the range. For n = 13 the first lies at
// 0.013 / 13.026, about 0.001 of the range, and the last equally far before the end, so the ends
// themselves are not sampled.
std::vector<double> Samples(const BKnot<double>& K, int n)
{
    std::vector<double> t;
    for (int k = 0; k <= n; ++k) t.push_back(K.StartT() + (K.EndT() - K.StartT()) * (k + 0.013) / (n + 0.026));
    return t;
}

// The error is relative for reference vectors longer than 1 and absolute for shorter ones, so a
// derivative near zero does not blow up the quotient. A difference of 5e-9 on a length of 50
// counts as 1e-10.
double RelErr(const V3& a, const gp_Vec& b)
{
    const double d =
        std::sqrt((a.x - b.X()) * (a.x - b.X()) + (a.y - b.Y()) * (a.y - b.Y()) + (a.z - b.Z()) * (a.z - b.Z()));
    return d / std::max(1.0, b.Magnitude());
}
double PntErr(const V3& a, const gp_Pnt& b) { return std::sqrt(V3(a.x - b.X(), a.y - b.Y(), a.z - b.Z()).Length2()); }

// Our net and knots against the poles, weights and flat knots of an OpenCASCADE surface.
void ExpectSameNet(const NurbsSurface<double>& s, const Geom_BSplineSurface& r, double tol)
{
    // The loops below index both nets by our counts, so the sizes must agree first. A failed
    // ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(s.Pw.nRows, r.NbUPoles());
    ASSERT_EQ(s.Pw.nCols, r.NbVPoles());
    double worst = 0;
    for (int i = 0; i < s.Pw.nRows; ++i)
        for (int j = 0; j < s.Pw.nCols; ++j) {
            // OpenCASCADE counts poles from 1 and returns them in Cartesian form, so ours are
            // divided by their weight here and the weights are compared separately.
            worst = std::max(worst, PntErr(s.Pw(i, j).Cartesian(), r.Pole(i + 1, j + 1)));
            worst = std::max(worst, std::fabs(s.Pw(i, j).w - r.Weight(i + 1, j + 1)));
        }
    EXPECT_LT(worst, tol);
    // The arrays passed to the knot sequence calls must have the exact flat length, poles plus
    // degree plus one.
    TColStd_Array1OfReal fu(1, r.NbUPoles() + r.UDegree() + 1), fv(1, r.NbVPoles() + r.VDegree() + 1);
    r.UKnotSequence(fu);
    r.VKnotSequence(fv);
    ASSERT_EQ(s.knotU.Count(), fu.Length());
    ASSERT_EQ(s.knotV.Count(), fv.Length());
    // Knots are held to a fixed 1e-14, whatever tolerance the caller allows for the net.
    for (int k = 0; k < fu.Length(); ++k) EXPECT_NEAR(s.knotU[k], fu(k + 1), 1e-14);
    for (int k = 0; k < fv.Length(); ++k) EXPECT_NEAR(s.knotV[k], fv(k + 1), 1e-14);
    std::printf("  net deviation %.3g\n", worst);
}

TEST(SurfaceOcctTest, MemberEvaluationEqualsD0D1)
{
    struct Case {
        const char* name;
        BKnot<double> U, V;
        bool rational;
    } const cases[] = {
        {"bilinear", Uniform(1, 3, true), Uniform(1, 2, true), true},
        {"biquadratic repeated knots", Knots(2, {0, 0, 0, 0.4, 0.4, 1, 1, 1}), Uniform(2, 3, true), true},
        {"cubic closed u by quadratic", Uniform(3, 4, false), Knots(2, {0, 0, 0, 1, 2, 2, 2}), true},
        {"linear by cubic closed v", Knots(1, {0, 0, 0.5, 1, 1}), Uniform(3, 5, false), true},
        {"bicubic 10 x 10", Uniform(3, 10, true), Uniform(3, 10, true), true},
        {"cubic by linear, double knot", Knots(3, {0, 0, 0, 0, 0.3, 0.6, 0.6, 1, 1, 1, 1}), Uniform(1, 2, true), false},
    };
    double worstP = 0, worstD = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(c.U, c.V, c.rational);
        // The reference takes its poles from the fixture's own net, so any deviation comes from
        // the evaluation and not from the input.
        const auto ref = occt_bridge::Surface(c.U, c.V, f.s.Pw);
        for (double u : Samples(c.U, 13))
            for (double v : Samples(c.V, 11)) {
                V3 P, S, Su, Sv;
                f.s.CalcPnt(P, u, v);
                f.s.CalcDer(S, Su, Sv, u, v);
                gp_Pnt rp;
                gp_Vec ru, rv;
                ref->D1(u, v, rp, ru, rv);
                // CalcPnt and CalcDer each deliver a point, and both are held against the one from
                // D1.
                worstP = std::max({worstP, PntErr(P, rp), PntErr(S, rp)});
                worstD = std::max({worstD, RelErr(Su, ru), RelErr(Sv, rv)});
            }
        // The span grid evaluates the same points.
        VectorArray<V3, double> pts;
        const Vec2<int> d = f.s.CalcSpanPntDiv(pts, nullptr, 3);
        DynamicArray<double> tu, tv;
        // A direction of degree 1 gets a single division per span although 3 are requested, and a
        // closed direction leaves out its end value. The lists must follow the same rules as the
        // grid, or the counts below differ.
        f.s.knotU.CalcSpanDivT(tu, c.U.degree < 2 ? 1 : 3, f.s.IsClosedU());
        f.s.knotV.CalcSpanDivT(tv, c.V.degree < 2 ? 1 : 3, f.s.IsClosedV());
        ASSERT_EQ(d.x, tu.Count());
        ASSERT_EQ(d.y, tv.Count());
        // In the grid u runs fastest: with d.x = 4, the point for i = 1, j = 2 is entry 9.
        for (int j = 0; j < d.y; ++j)
            for (int i = 0; i < d.x; ++i) worstP = std::max(worstP, PntErr(pts[j * d.x + i], ref->Value(tu[i], tv[j])));
    }
    std::printf("  points %.3g, first derivatives %.3g (relative)\n", worstP, worstD);
    EXPECT_LT(worstP, 1e-12);
    EXPECT_LT(worstD, 1e-10);
}

TEST(SurfaceOcctTest, InsertKnotAndDegreeElevationEqualOcct)
{
    struct Case {
        const char* name;
        BKnot<double> U, V;
    } const cases[] = {
        {"bicubic", Uniform(3, 4, true), Uniform(2, 3, true)},
        {"quadratic repeated", Knots(2, {0, 0, 0, 0.4, 0.4, 1, 1, 1}), Uniform(3, 2, true)},
        {"bilinear", Uniform(1, 3, true), Uniform(1, 1, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Fixture f(c.U, c.V, true);
            // Built before the insertion, because InsertKnotU changes the net that the reference
            // is made from.
            auto ref = occt_bridge::Surface(c.U, c.V, f.s.Pw);
            const double a = c.U.StartT(), b = c.U.EndT();
            // The second knot twice, where the degree allows.
            std::vector<double> x = {a + 0.17 * (b - a), a + 0.55 * (b - a)};
            // In degree 1 a second copy would raise the multiplicity above the degree, so the
            // value is inserted once there.
            if (c.U.degree > 1) x.push_back(x[1]);
            KnotInsert<double> ins;
            for (double t : x) ins.Add(t, 4);
            ASSERT_TRUE(f.s.InsertKnotU(ins));
            // OpenCASCADE takes distinct values with multiplicities, whereas our list repeats the
            // value: on the range 0 to 1, the list 0.17, 0.55, 0.55 becomes the values 0.17 and
            // 0.55 with multiplicities 1 and 2.
            TColStd_Array1OfReal k(1, 2);
            TColStd_Array1OfInteger m(1, 2);
            k(1) = x[0];
            m(1) = 1;
            k(2) = x[1];
            m(2) = c.U.degree > 1 ? 2 : 1;
            ref->InsertUKnots(k, m, 0.0, true);
            ExpectSameNet(f.s, *ref, 1e-12);
        }
        // The target degree is fixed at 3, so the quadratic rises by one and the bilinear surface
        // by two in a single call; a cubic has nothing to gain.
        if (c.U.degree < 3) {
            Fixture f(c.U, c.V, true);
            auto ref = occt_bridge::Surface(c.U, c.V, f.s.Pw);
            ASSERT_TRUE(f.s.DegreeElevateU(3));
            // IncreaseDegree sets both degrees at once; passing the present v degree leaves that
            // direction as it is.
            ref->IncreaseDegree(3, c.V.degree);
            ExpectSameNet(f.s, *ref, 1e-12);
        }
        if (c.V.degree < 3) {
            Fixture f(c.U, c.V, true);
            auto ref = occt_bridge::Surface(c.U, c.V, f.s.Pw);
            ASSERT_TRUE(f.s.DegreeElevateV(c.V.degree + 1));
            ref->IncreaseDegree(c.U.degree, c.V.degree + 1);
            ExpectSameNet(f.s, *ref, 1e-12);
        }
    }
}

TEST(SurfaceOcctTest, NearestPointEqualsExtremaExtPS)
{
    Fixture f(Uniform(3, 3, true), Uniform(3, 3, true), true, 0.5);
    const auto ref = occt_bridge::Surface(f.s.knotU, f.s.knotV, f.s.Pw);
    GeomAdaptor_Surface adaptor(ref);
    const Vec2<double> lo(f.s.UMin(), f.s.VMin()), hi(f.s.UMax(), f.s.VMax());
    double worstD = 0, worstP = 0;
    int compared = 0;
    for (int a = 1; a <= 5; ++a)
        for (int b = 1; b <= 5; ++b) {
            // The fractions run from 1/6 to 5/6, which keeps all 25 base points away from the
            // boundary.
            const double u = f.s.UMin() + (f.s.UMax() - f.s.UMin()) * a / 6.0;
            const double v = f.s.VMin() + (f.s.VMax() - f.s.VMin()) * b / 6.0;
            V3 S, Su, Sv;
            f.s.CalcDer(S, Su, Sv, u, v);
            V3 n = Sv.Cross(Su);
            n.Normalize();
            // The query point sits on the surface normal, 0.15 to 0.35 away. The reference is
            // still the searched minimum and not this offset, since another part of the surface
            // could lie nearer.
            const V3 q = S + n * (0.1 + 0.05 * a);
            DistCut2<double> cut;
            ASSERT_TRUE(f.s.IteratePnt(cut, q, lo, hi, Range<double>{0, 1e30}));
            Extrema_ExtPS ext(gp_Pnt(q.x, q.y, q.z), adaptor, 1e-12, 1e-12, Extrema_ExtFlag_MIN);
            ASSERT_TRUE(ext.IsDone());
            ASSERT_GT(ext.NbExt(), 0);
            // Several minima may be reported, in no order to rely on, so the smallest is picked;
            // the results count from 1.
            int best = 1;
            for (int k = 2; k <= ext.NbExt(); ++k)
                if (ext.SquareDistance(k) < ext.SquareDistance(best)) best = k;
            worstD = std::max(worstD, std::fabs(cut.dist - std::sqrt(ext.SquareDistance(best))));
            // The point gets a looser limit than the distance, because the distance is flat around
            // its minimum: above a plane at height 0.15, a foot point off by 1e-6 changes it by
            // only about 3e-12.
            worstP = std::max(worstP, PntErr(cut.point, ext.Point(best).Value()));
            ++compared;
        }
    std::printf("  %d searches: distance %.3g, point %.3g\n", compared, worstD, worstP);
    EXPECT_LT(worstD, 1e-9);
    EXPECT_LT(worstP, 1e-6);
}

}  // namespace
