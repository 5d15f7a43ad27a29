// The segment's knot insertion, degree elevation, cropping and exact division against
// OpenCASCADE's InsertKnot, IncreaseDegree and Segment on the same knots, poles and weights.
#include <gtest/gtest.h>

#include <Geom_BSplineCurve.hxx>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/curves/NurbsSegment.h"
#include "core/curves/reftests/OcctBridge.h"

namespace {

using V3 = Vec3<double>;

using occt_bridge::Knots;

// Builds a repeatable test segment on the knots U. The pole count follows from the knots: 8 flat
// knots of degree 3 give 8 - 3 - 1 = 4 poles. The seed shifts the sine arguments, so cases with
// different seeds get different poles and weights.
NurbsSegment<double> Segment(const BKnot<double>& U, int seed)
{
    VectorArray<Vec4<double>, double> pw;
    const int n = U.Count() - U.degree - 1;
    DynamicArray<int> idx;
    for (int i = 0; i < n; ++i) {
        const double a = 0.9 * i + seed;
        // Stays between 0.5 and 1.9, so no weight is zero when the bridge divides the poles by it.
        const double w = 1.2 + 0.7 * std::sin(1.7 * i + seed);
        // Coordinates are stored already multiplied by w, the form that occt_bridge::Curve divides
        // back into Cartesian poles.
        pw.Add(Vec4<double>((i + std::cos(a)) * w, 2 * std::sin(a) * w, (0.3 * i - std::cos(2 * a)) * w, w), 16);
        idx.Add(i, 16);
    }
    return NurbsSegment<double>(pw, U, &idx);
}

struct Case {
    const char* name;
    // Flat knots: a multiple knot is written out repeatedly, and both ends degree + 1 times.
    BKnot<double> U;
};

// The domains differ, such as [0, 1], [2, 5] and [0, 6], so the tests scale their parameters from
// StartT and EndT.
std::vector<Case> Table()
{
    return {
        {"line polyline", Knots(1, {0, 0, 0.3, 0.7, 1, 1})},
        {"quadratic", Knots(2, {0, 0, 0, 0.4, 0.4, 1, 1, 1})},
        {"quadratic on [2, 5]", Knots(2, {2, 2, 2, 3, 4, 5, 5, 5})},
        {"cubic bezier", Knots(3, {0, 0, 0, 0, 1, 1, 1, 1})},
        {"cubic double knot", Knots(3, {0, 0, 0, 0, 1, 2, 2, 3, 3, 3, 3})},
        {"cubic 6 spans", Knots(3, {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 6, 6, 6})},
    };
}

// Same knots (flat), poles and weights.
void ExpectSameCurve(const NurbsSegment<double>& s, const Geom_BSplineCurve& ref)
{
    // A failed ASSERT leaves only this helper, before the loops could index past the shorter
    // curve; the calling test goes on.
    ASSERT_EQ(s.Degree(), ref.Degree());
    ASSERT_EQ(s.Count(), ref.NbPoles());
    DynamicArray<double> flat;
    occt_bridge::FlatKnots(ref, flat);
    ASSERT_EQ(flat.Count(), s.knot.Count());
    for (int i = 0; i < flat.Count(); ++i) EXPECT_NEAR(s.knot[i], flat[i], 1e-12) << "knot " << i;
    for (int i = 0; i < s.Count(); ++i) {
        V3 p;
        s.CalcCP(p, i);
        // Pole and Weight count from 1 in OpenCASCADE, hence i + 1.
        const gp_Pnt q = ref.Pole(i + 1);
        EXPECT_NEAR(p.x, q.X(), 1e-12);
        EXPECT_NEAR(p.y, q.Y(), 1e-12);
        EXPECT_NEAR(p.z, q.Z(), 1e-12);
        EXPECT_NEAR(s.Weight(i), ref.Weight(i + 1), 1e-12);
    }
}

}  // namespace

TEST(DivisionOcctTest, InsertedKnotsEqualInsertKnot)
{
    int seed = 1;
    for (const Case& c : Table()) {
        SCOPED_TRACE(c.name);
        NurbsSegment<double> s = Segment(c.U, seed++);
        // Made before InsertKnots changes s in place; the bridge copies the poles, so both sides
        // start from the same curve.
        const auto ref = occt_bridge::Curve(s.knot, s.pw);
        const double a = s.StartT(), b = s.EndT();
        // New values, one twice, and an interior knot the segment has (interior multiplicities
        // stay at most the degree, as the reference keeps them).
        std::vector<double> x = {a + 0.21 * (b - a), a + 0.55 * (b - a), a + 0.8 * (b - a)};
        // A degree 1 segment would get an interior knot of multiplicity 2, above its degree.
        if (c.U.degree > 1) x.push_back(a + 0.55 * (b - a));
        // First knot after the start. In the bezier case it is U[4] = 1, the end itself, which old
        // < b rejects.
        const double old = c.U[c.U.degree + 1];
        if (old < b && c.U.CalcKinkTOrder(old) < c.U.degree) x.push_back(old);
        std::sort(x.begin(), x.end());
        KnotInsert<double> ins;
        for (double v : x) {
            ins.Add(v, 8);
            // The last argument adds to the multiplicity of a knot already there. With false, the
            // second insertion of the repeated value would change nothing.
            ref->InsertKnot(v, 1, 0.0, true);
        }
        ASSERT_TRUE(s.InsertKnots(ins));
        ExpectSameCurve(s, *ref);
        // Blended points have no pool index; the two ends keep theirs.
        EXPECT_EQ(s[0], 0);
        // The index of the original last pole: 13 knots of degree 3 give 13 - 3 - 2 = 8, however
        // many poles the insertion adds.
        EXPECT_EQ(s[s.Count() - 1], c.U.Count() - c.U.degree - 2);
    }
}

TEST(DivisionOcctTest, ElevatedSegmentsEqualIncreaseDegree)
{
    int seed = 5;
    // Cubics skip the inner loop; degree 1 is raised to 2 and to 3, degree 2 only to 3.
    for (const Case& c : Table())
        for (int ph = c.U.degree + 1; ph <= 3; ++ph) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(ph);
            NurbsSegment<double> s = Segment(c.U, seed++);
            const auto ref = occt_bridge::Curve(s.knot, s.pw);
            std::unique_ptr<NurbsSegment<double>> e(s.DegreeElevateClone(ph, false));
            ASSERT_NE(e, nullptr);
            // Multiplicities rise with the degree: the polyline's knot 0.3 becomes triple at
            // degree 3, so the flat knots are tested too.
            ref->IncreaseDegree(ph);
            ExpectSameCurve(*e, *ref);
            // The clone left s at its old degree, so the in-place variant can be held against the
            // same reference.
            ASSERT_TRUE(s.DegreeElevate(ph));
            ExpectSameCurve(s, *ref);
        }
}

TEST(DivisionOcctTest, CropAndExactPiecesEqualSegment)
{
    int seed = 9;
    for (const Case& c : Table()) {
        SCOPED_TRACE(c.name);
        const NurbsSegment<double> s = Segment(c.U, seed++);
        if (!s.IsCurve()) continue;
        const double a = s.StartT(), b = s.EndT();
        // Fractions of the domain. The last two pairs touch an end, and on [0, 6] the fraction 0.5
        // falls exactly on the knot 3.
        const double cuts[][2] = {{0.1, 0.6}, {0.35, 0.95}, {0, 0.5}, {0.5, 1}};
        for (const auto& f : cuts) {
            const double t0 = a + f[0] * (b - a), t1 = a + f[1] * (b - a);
            SCOPED_TRACE(t0);
            std::unique_ptr<BaseSegment<double>> cr(s.Crop(t0, t1));
            ASSERT_NE(cr, nullptr);
            // Rebuilt for each cut because Segment trims the curve in place.
            const auto ref = occt_bridge::Curve(s.knot, s.pw);
            ref->Segment(t0, t1);
            ExpectSameCurve(*static_cast<NurbsSegment<double>*>(cr.get()), *ref);
        }
        // Exact division at two cuts: each piece is the Segment of its interval.
        Container<DistCut<double>> cutList;
        // On [0, 6] the cuts are 1.8 and 4.2, which part the domain into [0, 1.8], [1.8, 4.2] and
        // [4.2, 6].
        const double ts[2] = {a + 0.3 * (b - a), a + 0.7 * (b - a)};
        for (double t : ts) {
            DistCut<double>* d = new DistCut<double>();
            d->t = t;
            cutList.Move(d, 2);
        }
        Container<BaseSegment<double>> out;
        s.Divide(out, cutList, SEGDIV_EXACT);
        int checked = 0;
        for (int i = 0; i < out.Count(); ++i) {
            const auto ref = occt_bridge::Curve(s.knot, s.pw);
            ref->Segment(out[i]->StartT(), out[i]->EndT());
            ExpectSameCurve(*static_cast<NurbsSegment<double>*>(out[i]), *ref);
            ++checked;
        }
        // Two interior cuts make three pieces; without this count an empty result would pass,
        // since the loop would compare nothing.
        EXPECT_GE(checked, 3);
    }
}
