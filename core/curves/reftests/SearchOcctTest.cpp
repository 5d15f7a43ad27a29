// Nearest points and plane intersections against OpenCASCADE on the same knots, poles and weights:
// our nearest point is never farther than Extrema_ExtPC's, and transversal cubic pairs cross where
// Geom2dAPI_InterCurveCurve says.
#include <gtest/gtest.h>

#include <Extrema_ExtPC.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <gp_Vec2d.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "core/curves/CutSegment.h"
#include "core/curves/NurbsSegment.h"
#include "core/curves/reftests/OcctSearchBridge.h"

namespace {

using V3 = Vec3<double>;

NurbsSegment<double> RandomCubic(std::mt19937& rng, int spans, bool rational, double size)
{
    std::uniform_real_distribution<double> c(0, size), w(0.5, 2);
    const int n = spans + 3;
    VectorArray<Vec4<double>, double> pw;
    for (int j = 0; j < n; ++j) {
        const double ww = rational ? w(rng) : 1.0;
        // Along x with random offsets, so that long segments stay open wiggles.
        const double x = size * j / (n - 1) + 0.3 * c(rng);
        pw.Add(Vec4<double>(x * ww, c(rng) * ww, 0.2 * c(rng) * ww, ww), n);
    }
    BKnot<double> k;
    k.AllocDefKnot(3, KNOT_CLAMPED, n);
    return NurbsSegment<double>(pw, k, nullptr);
}

// The nearest distance of OpenCASCADE: the smallest of the interior minima and the two ends.
double ExtremaNearest(const NurbsSegment<double>& s, const V3& p, bool& done)
{
    GeomAdaptor_Curve ad(occt_bridge::Curve(s));
    Extrema_ExtPC ext(gp_Pnt(p.x, p.y, p.z), ad);
    done = ext.IsDone();
    V3 a, b;
    s.CalcPnt(a, s.StartT());
    s.CalcPnt(b, s.EndT());
    double best = std::min((a - p).Length2(), (b - p).Length2());
    if (done)
        for (int i = 1; i <= ext.NbExt(); ++i)
            if (ext.IsMin(i)) best = std::min(best, ext.SquareDistance(i));
    return std::sqrt(best);
}

}  // namespace

TEST(SearchOcctTest, NearestPointNeverFartherThanExtrema)
{
    std::mt19937 rng(6140);
    std::uniform_real_distribution<double> t(-2, 6);
    int compared = 0, nearer = 0;
    for (int spans : {1, 3, 10})
        for (int trial = 0; trial < 60; ++trial) {
            const NurbsSegment<double> s = RandomCubic(rng, spans, trial % 2 == 1, 4);
            const V3 p(t(rng), t(rng), t(rng) * 0.3);
            DistCut<double> cut;
            ASSERT_TRUE(s.IteratePnt(cut, p, 1e3, 1e-12));
            bool done = false;
            const double ref = ExtremaNearest(s, p, done);
            if (!done) continue;
            ++compared;
            EXPECT_LE(cut.dist, ref + 1e-9) << spans << " spans, trial " << trial;
            if (cut.dist < ref - 1e-9) ++nearer;
        }
    EXPECT_GT(compared, 150);
    std::printf("nearest point: %d compared, %d strictly nearer than Extrema_ExtPC\n", compared, nearer);
}

TEST(SearchOcctTest, TransversalCubicPairsCrossWhereInterCurveCurveSays)
{
    std::mt19937 rng(6141);
    int pairs = 0, crossings = 0;
    for (int trial = 0; trial < 80; ++trial) {
        const int spans = 1 + trial % 2;
        NurbsSegment<double> a = RandomCubic(rng, spans, trial % 3 == 0, 3);
        NurbsSegment<double> b = RandomCubic(rng, spans, trial % 3 == 1, 3);
        // b runs across a: swap its x and y.
        for (int j = 0; j < b.pw.Count(); ++j) std::swap(b.pw.m_array[j].x, b.pw.m_array[j].y);
        b.RefreshBox();
        const auto ca = occt_bridge::Curve2d(a, PAXIS_Z), cb = occt_bridge::Curve2d(b, PAXIS_Z);
        Geom2dAPI_InterCurveCurve inter(ca, cb, 1e-10);
        if (inter.NbSegments() > 0) continue;
        // Transversal only: crossings away from the ends, at an angle, apart from each other.
        std::vector<gp_Pnt2d> ref;
        bool clear = true;
        for (int i = 1; i <= inter.NbPoints() && clear; ++i) {
            const IntRes2d_IntersectionPoint& ip = inter.Intersector().Point(i);
            const double u = ip.ParamOnFirst(), v = ip.ParamOnSecond();
            gp_Pnt2d q;
            gp_Vec2d da, db;
            ca->D1(u, q, da);
            cb->D1(v, q, db);
            const double angle =
                std::fabs(std::asin(std::min(1.0, std::fabs(da.Crossed(db)) / (da.Magnitude() * db.Magnitude()))));
            if (angle < 0.05 || std::min(u, spans - u) < 1e-3 || std::min(v, spans - v) < 1e-3) clear = false;
            for (const gp_Pnt2d& r : ref)
                if (r.Distance(ip.Value()) < 1e-3) clear = false;
            ref.push_back(ip.Value());
        }
        if (!clear) continue;
        CutSegment<double> xa(a), xb(b);
        Container<Index> out;
        const int n = xa.IntersectSeg2D(out, xb, false, PAXIS_Z, 1e-9);
        ++pairs;
        crossings += n;
        ASSERT_EQ(n, static_cast<int>(ref.size())) << "trial " << trial;
        for (const gp_Pnt2d& r : ref) {
            double best = 1e300;
            for (int j = 0; j < xa.cuts.Count(); ++j) {
                const V3& p = *xa.cuts[j]->point;
                best = std::min(best, std::hypot(p.x - r.X(), p.y - r.Y()));
            }
            EXPECT_LT(best, 1e-7) << "trial " << trial;
        }
    }
    EXPECT_GT(pairs, 30);
    std::printf("intersection: %d transversal pairs, %d crossings\n", pairs, crossings);
}
