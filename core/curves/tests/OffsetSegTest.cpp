// Segment offsets: lines and arcs in closed form, free-form segments exactly or by fitting, with the
// folded parameter ranges left out.
#include <gtest/gtest.h>

#include <cmath>

#include "core/curves/LineSegment.h"
#include "core/curves/OffsetSeg.h"
#include "core/curves/tests/CurveTestUtil.h"

namespace {

using Piece = OffsetSegCS<double>;
using Pieces = Container<Piece>;

// The tolerance picks the method for free-form segments: the default 0 asks for the exact offset,
// a positive value for a fit.
NOffsetParam<double> Param(double dist, e_Orient side, double tol = 0)
{
    NOffsetParam<double> p;
    p.dist = dist;
    p.orient = side;
    p.tol = tol;
    return p;
}

// A quarter circle of radius r about the origin, anticlockwise from (r, 0, 0) to (0, r, 0).
NurbsSegment<double> QuarterArc(double r)
{
    // The middle weight is the cosine of half the arc's angle, cos 45°, which makes the rational
    // quadratic an exact circle and not just a close curve.
    const double w = std::sqrt(0.5);
    return NurbsSegment<double>(Net<double>({{r, 0, 0}, {r, r, 0}, {0, r, 0}}, {1, w, 1}),
                                Knots<double>(2, {0, 0, 0, 1, 1, 1}), nullptr);
}

// y = x² for x in [-1, 1] as a cubic, x = 2t - 1; its radius of curvature is 0.5 at the vertex.
NurbsSegment<double> Parabola()
{
    // In t the height is 1 - 4t + 4t², whose cubic Bézier ordinates are 1, 1 - 4/3 = -1/3, 1 - 8/3
    // + 4/3 = -1/3 and 1.
    return NurbsSegment<double>(Net<double>({{-1, 1, 0}, {-1.0 / 3, -1.0 / 3, 0}, {1.0 / 3, -1.0 / 3, 0}, {1, 1, 0}}),
                                Knots<double>(3, {0, 0, 0, 0, 1, 1, 1, 1}), nullptr);
}

// Distance from p to the base (its nearest point).
double DistToSeg(const BaseSegment<double>& s, const Vec3<double>& p)
{
    // If no nearest point is found the result is -1, which would pass an upper bound such as a
    // tolerance. The EXPECT_TRUE on the search is what reports that case.
    DistCut<double> cut;
    EXPECT_TRUE(s.IteratePnt(cut, p, 1e9, 1e-12));
    return cut.point ? (*cut.point.Obj() - p).Length() : -1;
}

TEST(NOffsetParamTest, EffectiveSide)
{
    struct Case {
        double dist;
        e_Orient orient, side;
    };
    // A negative distance swaps left and right, a zero distance has no side whatever orient says,
    // and without an orientation the sign of the distance makes no difference.
    const Case cases[] = {
        {1, ORIENT_ACW, ORIENT_ACW},    {1, ORIENT_CW, ORIENT_CW},    {-1, ORIENT_ACW, ORIENT_CW},
        {-1, ORIENT_CW, ORIENT_ACW},    {0, ORIENT_ACW, ORIENT_NONE}, {2, ORIENT_NONE, ORIENT_NONE},
        {-2, ORIENT_NONE, ORIENT_NONE},
    };
    for (const Case& c : cases) EXPECT_EQ(Param(c.dist, c.orient).EffectiveSide(), c.side) << c.dist;
    const NOffsetParam<double> def;
    EXPECT_EQ(def.dist, 0);
    EXPECT_EQ(def.tol, 0);
    EXPECT_EQ(def.orient, ORIENT_NONE);
    EXPECT_EQ(def.user, 0u);
}

// Offsets in a local system are turned back into world coordinates before the checks, so the same
// expectations serve for the null system and for one that is both moved and rotated.
TEST(OffsetSegTest, LineOffsetKeepsDirectionAndLengthAtTheDistance)
{
    const LineSegment<double> line(Vec3<double>(1, 1, 0), Vec3<double>(4, 5, 0), -1);
    CSys<double> cs;
    cs.origin = Vec3<double>(1, 2, 3);
    cs.I = Vec3<double>(0, 1, 0);
    cs.J = Vec3<double>(-1, 0, 0);
    cs.K = Vec3<double>(0, 0, 1);
    // Both entries are cast to one pointer type because the element type of a braced list cannot
    // be deduced from a nullptr next to a pointer.
    for (const CSys<double>* sys : {static_cast<const CSys<double>*>(nullptr), static_cast<const CSys<double>*>(&cs)})
        for (double d : {0.5, -2.0, 7.0})
            for (e_Orient side : {ORIENT_ACW, ORIENT_CW}) {
                Pieces out;
                Piece::OffsetLineSegCS(out, line, Param(d, side), sys, 4);
                ASSERT_EQ(out.Count(), 1);
                const Piece& p = *out[0];
                EXPECT_EQ(p.kind, Piece::KIND_OFFSET);
                // The piece points at the very segment it was made from, so that segment has to
                // outlive any use of base.
                EXPECT_EQ(p.base, &line);
                ExpectValues<double>(p.baseT, {0, 1}, 0);
                Vec3<double> a = p.StartCP(), b = p.EndCP();
                if (sys != nullptr) {
                    // The input is a temporary copy because the result is written to the same
                    // variable.
                    sys->CalcPntCsToWorld(a, Vec3<double>(a));
                    sys->CalcPntCsToWorld(b, Vec3<double>(b));
                }
                ExpectNear3(b - a, {3, 4, 0}, 1e-12);
                for (double t : {0.0, 0.3, 1.0}) {
                    Vec3<double> q;
                    p.CalcPnt(q, t);
                    if (sys != nullptr) sys->CalcPntCsToWorld(q, Vec3<double>(q));
                    // The foot of the perpendicular from each point falls within the line, so the
                    // distance to the finite segment is the full offset distance.
                    EXPECT_NEAR(DistToSeg(line, q), std::fabs(d), 1e-12);
                    // The side: left of (3, 4) is (-4, 3).
                    const double s = (q - Vec3<double>(1, 1, 0)).Dot(Vec3<double>(-4, 3, 0)) / 5;
                    // The projection is signed, so the sign of d is tested along with the side: d
                    // = -2 to the left must give -2, which is 2 to the right.
                    EXPECT_NEAR(s, side == ORIENT_ACW ? d : -d, 1e-12);
                }
            }
}

// The distances in the table are positive, as the checks compare d directly with a measured
// distance. The value pieces is 0 when the offset towards the centre uses up the whole radius.
struct ArcCase {
    double d;
    e_Orient side;
    int pieces;
};

class ArcOffset : public ::testing::TestWithParam<ArcCase> {};

TEST_P(ArcOffset, TowardsTheCentreScalesTheChordAndStopsAtTheRadius)
{
    const double R = 2;
    const NurbsSegment<double> arc = QuarterArc(R);
    const ArcCase c = GetParam();
    Pieces out;
    Piece::OffsetArcSegCS(out, arc, Param(c.d, c.side), nullptr, 1);
    // With R = 2, a left offset of 1.5 leaves a radius of 0.5 and one piece, while 2 leaves a
    // radius of 0 and 3 would turn the arc inside out, so both give no piece.
    ASSERT_EQ(out.Count(), c.pieces);
    if (c.pieces == 0) return;
    const Piece& p = *out[0];
    // Left of an anticlockwise arc is towards its centre.
    const double r = c.side == ORIENT_ACW ? R - c.d : R + c.d;
    // The chord shrinks or grows with the radius: for d = 0.5 to the left the factor is 1.5 / 2,
    // which takes the chord from about 2.83 to 2.12.
    EXPECT_NEAR((p.EndCP() - p.StartCP()).Length(), (arc.EndCP() - arc.StartCP()).Length() * r / R, 1e-12);
    EXPECT_EQ(p.Count(), 3);
    // The angle of the arc does not change, so the middle weight must stay the same; only the
    // control points move.
    EXPECT_NEAR(p.Weight(1), std::sqrt(0.5), 1e-15);
    for (int k = 0; k <= 16; ++k) {
        Vec3<double> q;
        p.CalcPnt(q, k / 16.0);
        // The arc is centred on the origin, so the length of a point is its radius.
        EXPECT_NEAR(q.Length(), r, 1e-12);
        EXPECT_NEAR(DistToSeg(arc, q), c.d, 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(OffsetSegTest, ArcOffset,
                         ::testing::Values(ArcCase{0.5, ORIENT_ACW, 1}, ArcCase{1.5, ORIENT_ACW, 1},
                                           ArcCase{2.0, ORIENT_ACW, 0}, ArcCase{3.0, ORIENT_ACW, 0},
                                           ArcCase{0.5, ORIENT_CW, 1}, ArcCase{5.0, ORIENT_CW, 1}));

TEST(OffsetSegTest, VelocityVanishesWithTheDerivativeAndCountsAsValid)
{
    // The first two control points coincide: no derivative at the start.
    const NurbsSegment<double> s(Net<double>({{0, 0, 0}, {0, 0, 0}, {1, 1, 0}}), Knots<double>(2, {0, 0, 0, 1, 1, 1}),
                                 nullptr);
    // The vector starts with values other than zero, so the zeros expected below must have been
    // written by the call.
    Vec2<double> v(5, 5);
    EXPECT_EQ(s.CalcOffsetPntVelocityAcwCS(v, 0, 0.5, ORIENT_ACW, nullptr), 0);
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, 0);
    // A vanishing velocity gives no direction to compare with the base, and it is accepted so that
    // a doubled control point does not cut a range out of the offset.
    EXPECT_TRUE(s.IsOffsetParamValid(0, 0.5, ORIENT_ACW, nullptr));

    // On a line the offset moves with the base whatever the distance.
    const NurbsSegment<double> line(Vec3<double>(0, 0, 0), Vec3<double>(2, 0, 0));
    // The base has the speed 2 over its unit range, and with no curvature the factor 1 - d·κ stays
    // 1 even at the distance 9.
    EXPECT_NEAR(line.CalcOffsetPntVelocityAcwCS(v, 0.5, 9, ORIENT_CW, nullptr), 2, 1e-15);
    EXPECT_TRUE(line.IsOffsetParamValid(0.5, 9, ORIENT_CW, nullptr));
}

TEST(OffsetSegTest, ValidityFollowsTheRadiusOfCurvature)
{
    const NurbsSegment<double> s = Parabola();
    // Towards the centre of curvature (left, upwards at the vertex) beyond the radius 0.5.
    EXPECT_FALSE(s.IsOffsetParamValid(0.5, 1, ORIENT_ACW, nullptr));
    // The curvature at the vertex is 2, so the factor 1 - d·κ is -1 for a left offset of 1 and 0.2
    // for 0.4. To the right, or with a negative distance to the left, the curvature adds and the
    // factor is 3.
    EXPECT_TRUE(s.IsOffsetParamValid(0.5, 0.4, ORIENT_ACW, nullptr));
    EXPECT_TRUE(s.IsOffsetParamValid(0.5, 1, ORIENT_CW, nullptr));
    EXPECT_TRUE(s.IsOffsetParamValid(0.5, -1, ORIENT_ACW, nullptr));
    DynamicArray<double> ts = Values<double>({0, 1.0 / 3, 2.0 / 3, 1});
    DynamicArray<bool> flags;
    // The return value is true only if every sample is valid. At t = 1/3, where x = -1/3, the
    // curvature is about 1.15 and the factor for d = 1 is negative; at the ends it is about 0.18,
    // so they stay valid.
    EXPECT_FALSE(s.IsOffsetSubSegValid(flags, ts, 1, ORIENT_ACW, nullptr));
    ExpectValues<bool>(flags, {1, 0, 0, 1}, 0);
    // At the distance 0.2 even the vertex keeps a factor of 1 - 0.4 = 0.6.
    EXPECT_TRUE(s.IsOffsetSubSegValid(flags, ts, 0.2, ORIENT_ACW, nullptr));
    ExpectValues<bool>(flags, {1, 1, 1, 1}, 0);
}

// The runs of s valid for the offset 1 to the left, sampled at 0, 1/3, 2/3 and 1; returns whether
// all four samples are valid.
template <class T>
bool ValidRunsAtThirds(const NurbsSegment<T>& s, Container<DynamicArray<T>>& runs)
{
    DynamicArray<T> ts = Values<T>({0, 1.0 / 3, 2.0 / 3, 1});
    DynamicArray<bool> flags;
    const bool all = s.IsOffsetSubSegValid(flags, ts, T(1), ORIENT_ACW, nullptr);
    // The flags must come from the call above with the same parameters, distance and side, because
    // they tell between which samples a border has to be searched.
    s.CalculateValidOffsetSubIntervals(runs, ts, flags, T(1), ORIENT_ACW, nullptr);
    return all;
}

// Where 1 - d·κ = 0 for d = 1: (1 + 4x²)^1.5 = 2.
double FoldX() { return std::sqrt((std::cbrt(4.0) - 1) / 4); }

TEST(OffsetSegTest, FoldIsLeftOutWithBordersOnTheValidSide)
{
    const NurbsSegment<double> s = Parabola();
    // As x = 2t - 1, the fold at x = ±0.383 lies at t = 0.308 and 0.692. Each border falls between
    // a valid sample and an invalid one: 0 and 1/3, or 2/3 and 1.
    const double t1 = 0.5 - FoldX() / 2, t2 = 0.5 + FoldX() / 2;
    Container<DynamicArray<double>> runs;
    ValidRunsAtThirds(s, runs);
    ASSERT_EQ(runs.Count(), 2);
    ASSERT_EQ(runs[0]->Count(), 2);
    ASSERT_EQ(runs[1]->Count(), 2);
    EXPECT_EQ((*runs[0])[0], 0);
    EXPECT_EQ((*runs[1])[1], 1);
    EXPECT_NEAR((*runs[0])[1], t1, 1e-10);
    EXPECT_NEAR((*runs[1])[0], t2, 1e-10);
    // Being close to the fold is not enough. A border even slightly inside it would give a piece
    // that starts or ends by running backwards, so the border itself has to pass the validity
    // test.
    EXPECT_TRUE(s.IsOffsetParamValid((*runs[0])[1], 1, ORIENT_ACW, nullptr));
    EXPECT_TRUE(s.IsOffsetParamValid((*runs[1])[0], 1, ORIENT_ACW, nullptr));

    // The whole road: two fitted pieces over the valid runs, each within tol of the offset points.
    const double tol = 1e-4;
    Pieces out;
    Piece::OffsetCurSegCS(out, s, Param(1, ORIENT_ACW, tol), nullptr, 1e-10, 4);
    ASSERT_EQ(out.Count(), 2);
    const double ends[2][2] = {{0, t1}, {t2, 1}};
    for (int k = 0; k < 2; ++k) {
        const Piece& p = *out[k];
        ASSERT_GE(p.Count(), 2);
        EXPECT_EQ(p.kind, Piece::KIND_OFFSET);
        // The ends of baseT are the borders of the run the piece was made from, so the parameters
        // in the gap from 0.308 to 0.692 belong to no piece.
        EXPECT_NEAR(p.baseT[0], ends[k][0], 1e-10);
        EXPECT_NEAR(p.baseT[p.baseT.Count() - 1], ends[k][1], 1e-10);
        const double a = p.baseT[0], b = p.baseT[p.baseT.Count() - 1];
        for (int j = 0; j <= 20; ++j) {
            BRay<double> r;
            // The origin of the ray is the true offset point at that base parameter, which is then
            // measured against the fitted curve.
            s.CalcPerpOffsetCS(r, a + (b - a) * j / 20.0, 1, ORIENT_ACW, nullptr);
            EXPECT_LE(DistToSeg(p, r.origin), tol) << k << " " << j;
        }
    }
}

template <class T>
class FoldPrecision : public ::testing::Test {
};
TYPED_TEST_SUITE(FoldPrecision, Precisions);

TYPED_TEST(FoldPrecision, BisectionEndsNearTheFoldInBothPrecisions)
{
    using T = TypeParam;
    // The curve is the same as in Parabola, built again here because that helper is for double
    // only.
    const NurbsSegment<T> s(Net<T>({{-1, 1, 0}, {-1.0 / 3, -1.0 / 3, 0}, {1.0 / 3, -1.0 / 3, 0}, {1, 1, 0}}),
                            Knots<T>(3, {0, 0, 0, 0, 1, 1, 1, 1}), nullptr);
    Container<DynamicArray<T>> runs;
    EXPECT_FALSE(ValidRunsAtThirds(s, runs));
    ASSERT_EQ(runs.Count(), 2);
    // In float a velocity below 1e-5 counts as none, which widens the valid side a little.
    const double tol = std::is_same_v<T, float> ? 1e-4 : 1e-10;
    EXPECT_NEAR(double((*runs[0])[1]), 0.5 - FoldX() / 2, tol);
    EXPECT_NEAR(double((*runs[1])[0]), 0.5 + FoldX() / 2, tol);
}

// Valid only exactly at one iso parameter: the run there covers nothing.
class IsolatedValid : public NurbsSegment<double> {
public:
    IsolatedValid() : NurbsSegment<double>(Parabola(), false) {}
    // The exact comparison works because the samples use the same expression 1.0 / 3. The
    // parameters on either side of it are refused, so the run cannot grow in either direction.
    bool IsOffsetParamValid(double t, double, e_Orient, const CSys<double>*) const override { return t == 1.0 / 3; }
};

// The run itself is still reported, with one parameter instead of two borders. A caller that
// builds pieces from runs must therefore be ready for a run of length zero.
TEST(OffsetSegTest, ASingleParameterRunMakesNoPiece)
{
    const IsolatedValid s;
    Container<DynamicArray<double>> runs;
    ValidRunsAtThirds(s, runs);
    ASSERT_EQ(runs.Count(), 1);
    ExpectValues<double>(*runs[0], {1.0 / 3}, 0);
    // Both ways of building a piece are tried, the exact one with 0 and the fit with 1e-3, since
    // each has to skip the run by itself.
    for (double tol : {0.0, 1e-3}) {
        Pieces out;
        Piece::OffsetCurSegCS(out, s, Param(1, ORIENT_ACW, tol), nullptr, 1e-10, 4);
        EXPECT_EQ(out.Count(), 0) << tol;
    }
}

// Fitted offsets of free-form segments, both sides and several distances: every piece has control
// points, lies in the base's range, and the offset points at its samples lie within tol of it.
TEST(OffsetSegTest, FittedOffsetsStayWithinTheTolerance)
{
    // The set covers a single span with a tight vertex, a cubic with an inner knot at 0.5 that
    // bends both ways, and a rational quadratic whose middle weight is 2.
    const NurbsSegment<double> segs[] = {
        Parabola(),
        NurbsSegment<double>(Net<double>({{0, 0, 0}, {1, 2, 0}, {2, -2, 0}, {3, 1, 0}, {4, 0, 0}}),
                             Knots<double>(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1}), nullptr),
        NurbsSegment<double>(Net<double>({{0, 0, 0}, {1, 1, 0}, {3, 0, 0}}, {1, 2, 1}),
                             Knots<double>(2, {0, 0, 0, 1, 1, 1}), nullptr),
    };
    const double tol = 1e-4;
    for (int k = 0; k < 3; ++k)
        for (double d : {0.1, 0.6, -0.3})
            for (e_Orient side : {ORIENT_ACW, ORIENT_CW}) {
                const NurbsSegment<double>& s = segs[k];
                Pieces out;
                Piece::OffsetCurSegCS(out, s, Param(d, side, tol), nullptr, 1e-10, 4);
                // Some distances fold part of a curve away, so there may be more than one piece,
                // but a part of each curve must survive.
                ASSERT_GE(out.Count(), 1) << k << " " << d << " " << side;
                for (int j = 0; j < out.Count(); ++j) {
                    const Piece& p = *out[j];
                    ASSERT_GE(p.Count(), 2);
                    const double a = p.baseT[0], b = p.baseT[p.baseT.Count() - 1];
                    EXPECT_LT(a, b);
                    EXPECT_GE(a, s.StartT());
                    EXPECT_LE(b, s.EndT());
                    // The fit's samples within tol; between them it may stray a little more.
                    for (int i = 1; i < p.baseT.Count(); ++i) {
                        const double t0 = p.baseT[i - 1], dt = p.baseT[i] - t0;
                        // The points are taken at about one and two thirds of each interval
                        // between neighbouring fit parameters, not at the parameters themselves.
                        for (double f : {0.33, 0.66}) {
                            BRay<double> r;
                            s.CalcPerpOffsetCS(r, t0 + f * dt, d, side, nullptr);
                            EXPECT_LE(DistToSeg(p, r.origin), tol) << k << " " << d << " " << side << " " << i;
                        }
                    }
                    for (int i = 0; i <= 40; ++i) {
                        BRay<double> r;
                        s.CalcPerpOffsetCS(r, a + (b - a) * i / 40.0, d, side, nullptr);
                        // These 41 points are spread evenly over the piece without regard to the
                        // fit parameters, so they can fall where the fit strays furthest; hence
                        // the doubled bound.
                        EXPECT_LE(DistToSeg(p, r.origin), 2 * tol) << k << " " << d << " " << side << " " << i;
                    }
                }
            }
}

TEST(OffsetSegTest, FailedFitRefinesFourParametersToSix)
{
    const NurbsSegment<double> s = Parabola();
    // Four samples cannot bring a fit of this curve down to 1e-12, so the call has to fail and
    // offer a finer set of parameters.
    Piece p(s, Param(0.3, ORIENT_CW, 1e-12));
    DynamicArray<double> refined;
    EXPECT_FALSE(p.AllocOffsetSegAproxCS(refined, Values<double>({0.1, 0.2, 0.5, 0.7}), nullptr));
    // Only the two ends of the uneven input are kept. The six new parameters are spread evenly
    // between them, in steps of (0.7 - 0.1) / 5 = 0.12.
    ExpectValues<double>(refined, {0.1, 0.22, 0.34, 0.46, 0.58, 0.7}, 1e-15);
    // The last parameter must be the given end itself and not a sum of rounded steps, or the piece
    // would stop short of its range or pass it.
    EXPECT_EQ(refined[5], 0.7);

    // A loose tolerance is met at once.
    Piece q(s, Param(0.3, ORIENT_CW, 0.1));
    DynamicArray<double> none;
    EXPECT_TRUE(q.AllocOffsetSegAproxCS(none, Values<double>({0, 1.0 / 3, 2.0 / 3, 1}), nullptr));
    // On success the array for refined parameters stays empty, and the piece holds the curve
    // through the four samples.
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(q.Count(), 4);
}

TEST(OffsetSegTest, UnattainableToleranceStopsAtTheCap)
{
    const NurbsSegment<double> s = Parabola();
    Pieces out;
    // No distance is as small as -1, so each fit fails and is refined until the number of
    // parameters reaches the limit. The last fit is kept even so, since a missing piece would
    // leave a hole in the chain.
    Piece::OffsetCurSegCS(out, s, Param(0.3, ORIENT_CW, -1), nullptr, 1e-10, 4);
    ASSERT_EQ(out.Count(), 1);
    EXPECT_EQ(out[0]->baseT.Count(), Piece::kMaxRefined);
    EXPECT_EQ(out[0]->Count(), Piece::kMaxRefined);
}

TEST(OffsetSegTest, ExactOffsetOfAWholeOpenSegment)
{
    const NurbsSegment<double> s = Parabola();
    Pieces out;
    Piece::OffsetCurSegCS(out, s, Param(0.2, ORIENT_CW, 0), nullptr, 1e-10, 4);
    ASSERT_EQ(out.Count(), 1);
    const Piece& p = *out[0];
    EXPECT_EQ(p.Count(), 4);
    EXPECT_FALSE(p.IsClosed());
    // A whole open cubic gets one base parameter for each of its four control points, evenly
    // spaced from 0 to 1.
    ExpectValues<double>(p.baseT, {0, 1.0 / 3, 2.0 / 3, 1}, 1e-15);
    // The control points are held by the piece itself, so none of them refers to a point of a
    // pool.
    for (int j = 0; j < 4; ++j) EXPECT_EQ(p.pnt[j], -1);
    // The ends lie exactly at the distance, along the base's normals.
    for (double t : {0.0, 1.0}) {
        BRay<double> r;
        s.CalcPerpOffsetCS(r, t, 0.2, ORIENT_CW, nullptr);
        Vec3<double> q;
        // The base parameter can be used on the piece directly because both curves run from 0 to
        // 1.
        p.CalcPnt(q, t);
        ExpectNear3(q, {r.origin.x, r.origin.y, r.origin.z}, 1e-12);
    }
}

TEST(OffsetSegTest, ClosedSegmentIsOffsetWholeAndStaysUnclamped)
{
    Points<double> pool;
    DynamicArray<int> ids;
    for (int k = 0; k < 6; ++k) {
        const double a = k * 6.283185307179586 / 6;
        // The six points lie 60° apart on a circle of radius 2 and run anticlockwise, so ORIENT_CW
        // moves the curve outwards.
        ids.Add(pool.AddPoint(Vec3<double>(2 * std::cos(a), 2 * std::sin(a), 0), 6), 6);
    }
    const NurbsSegment<double> s(pool.pos, ids, DynamicArray<double>(), 3, true);
    ASSERT_TRUE(s.IsClosed());
    const double d = 0.25;
    Pieces out;
    Piece::OffsetCurSegCS(out, s, Param(d, ORIENT_CW, 0), nullptr, 1e-10, 4);
    ASSERT_EQ(out.Count(), 1);
    const Piece& p = *out[0];
    EXPECT_TRUE(p.IsClosed());
    EXPECT_EQ(p.Count(), s.Count());
    ASSERT_EQ(p.knot.Count(), s.knot.Count());
    for (int j = 0; j < s.knot.Count(); ++j) EXPECT_EQ(p.knot[j], s.knot[j]);
    // A clamped cubic would have its first four knots equal. Different values show that the offset
    // kept the periodic form and was not cut open at the start.
    EXPECT_NE(p.knot[0], p.knot[3]);
    ExpectValues<double>(p.baseT, {s.StartT(), s.EndT()}, 0);
    // The last control points repeat the first.
    for (int j = 0; j < 3; ++j) {
        Vec3<double> head, tail;
        p.CalcCP(head, j);
        p.CalcCP(tail, p.Count() - 3 + j);
        // A closed curve of degree 3 wraps three control points. If they were moved apart, even
        // slightly, the curve would no longer join up at its seam.
        ExpectNear3(tail, {head.x, head.y, head.z}, 1e-15);
    }
    // At the iso parameters the curve moved by d along the base's normal.
    DynamicArray<IdxItem<double>> at;
    s.knot.CalcIsoIdxT(at, true, true);
    ASSERT_EQ(at.Count(), 6);
    for (int j = 0; j < at.Count(); ++j) {
        const double t = at[j].value;
        BRay<double> r;
        // The direction starts at zero, so if the call left it unset the projection below would be
        // 0 and not 0.25.
        r.direction = Vec3<double>(0, 0, 0);
        Vec3<double> tan, a, b;
        s.CalcPerpTanCS(r, tan, t, ORIENT_CW, nullptr);
        s.CalcPnt(a, t);
        p.CalcPnt(b, t);
        // Only the movement along the normal is compared; a shift along the tangent would not show
        // here.
        EXPECT_NEAR((b - a).Dot(r.direction), d, 1e-12);
    }
}

TEST(OffsetSegTest, BaseCopyIsKindOneWithoutPoolPoints)
{
    Points<double> pool;
    pool.AddPoint(Vec3<double>(1, 0, 0), 2);
    pool.AddPoint(Vec3<double>(3, 0, 0), 2);
    const LineSegment<double> line(pool.pos, 0, 1);
    CSys<double> cs;
    cs.origin = Vec3<double>(1, 0, 0);
    cs.I = Vec3<double>(1, 0, 0);
    cs.J = Vec3<double>(0, 1, 0);
    cs.K = Vec3<double>(0, 0, 1);
    // Constructing a piece from a segment only ties it to its base. The kind stays KIND_NONE until
    // AllocBaseSegCS fills in the curve.
    Piece p(line);
    EXPECT_EQ(p.kind, Piece::KIND_NONE);
    p.AllocBaseSegCS(&cs);
    EXPECT_EQ(p.kind, Piece::KIND_COPY);
    ExpectValues<double>(p.baseT, {0, 1}, 0);
    // The line refers to the pool points 0 and 1, but the copy is expressed in cs, where those
    // positions no longer hold, so it keeps its own points.
    EXPECT_EQ(p.pnt[0], -1);
    EXPECT_EQ(p.pnt[1], -1);
    ExpectNear3(p.StartCP(), {0, 0, 0}, 0);
    // The origin of cs is at x = 1, so the world points 1 and 3 become 0 and 2.
    ExpectNear3(p.EndCP(), {2, 0, 0}, 0);

    // Copies of a container copy the pieces.
    Pieces out;
    Piece::OffsetLineSegCS(out, line, Param(1, ORIENT_ACW), nullptr, 1);
    const Pieces copy(out);
    ASSERT_EQ(copy.Count(), 1);
    // The copied piece has its own curve but shares the pointer to the base, so both pieces depend
    // on the same line staying alive.
    EXPECT_EQ(copy[0]->base, &line);
    ExpectNear3(copy[0]->StartCP(), {1, 1, 0}, 1e-15);
}

}  // namespace
