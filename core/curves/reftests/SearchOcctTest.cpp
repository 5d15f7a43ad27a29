// Nearest points and plane intersections against OpenCASCADE on the same knots, poles and weights:
// our nearest point is never farther than Extrema_ExtPC's, and transversal cubic pairs and the
// loops of one cubic cross where Geom2dAPI_InterCurveCurve says.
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
        // One draw per statement: the order of draws inside one call's arguments is left open by
        // the language, and two compilers would test different curves.
        const double x = size * j / (n - 1) + 0.3 * c(rng);
        const double y = c(rng);
        const double z = 0.2 * c(rng);
        pw.Add(Vec4<double>(x * ww, y * ww, z * ww, ww), n);
    }
    BKnot<double> k;
    k.AllocDefKnot(3, KNOT_CLAMPED, n);
    return NurbsSegment<double>(pw, k, nullptr);
}

// The crossings of two segments in the top view, found on dense polylines: each segment sampled
// at `samples` parameters, every pair of chords that cross (found through chunk boxes) gives the
// point where they cross. Independent of both our cutting and the reference's.
std::vector<V3> DenseCrossings(const NurbsSegment<double>& a, const NurbsSegment<double>& b, int samples)
{
    auto sample = [samples](const NurbsSegment<double>& s) {
        std::vector<V3> pts(samples + 1);
        for (int i = 0; i <= samples; ++i) s.CalcPnt(pts[i], s.StartT() + (s.EndT() - s.StartT()) * i / samples);
        return pts;
    };
    const std::vector<V3> pa = sample(a), pb = sample(b);
    constexpr int kChunk = 64;
    struct Box {
        double x0, y0, x1, y1;
    };
    auto boxes = [](const std::vector<V3>& p) {
        std::vector<Box> out;
        for (std::size_t i = 0; i + 1 < p.size(); i += kChunk) {
            Box bx{p[i].x, p[i].y, p[i].x, p[i].y};
            for (std::size_t j = i; j <= std::min(i + kChunk, p.size() - 1); ++j) {
                bx.x0 = std::min(bx.x0, p[j].x), bx.y0 = std::min(bx.y0, p[j].y);
                bx.x1 = std::max(bx.x1, p[j].x), bx.y1 = std::max(bx.y1, p[j].y);
            }
            out.push_back(bx);
        }
        return out;
    };
    const std::vector<Box> ba = boxes(pa), bb = boxes(pb);
    std::vector<V3> found;
    for (std::size_t ca = 0; ca < ba.size(); ++ca)
        for (std::size_t cb = 0; cb < bb.size(); ++cb) {
            if (ba[ca].x1 < bb[cb].x0 || bb[cb].x1 < ba[ca].x0 || ba[ca].y1 < bb[cb].y0 || bb[cb].y1 < ba[ca].y0)
                continue;
            const std::size_t ia1 = std::min((ca + 1) * kChunk, pa.size() - 1);
            const std::size_t ib1 = std::min((cb + 1) * kChunk, pb.size() - 1);
            for (std::size_t i = ca * kChunk; i < ia1; ++i)
                for (std::size_t j = cb * kChunk; j < ib1; ++j) {
                    const V3 &p = pa[i], &q = pa[i + 1], &r = pb[j], &s = pb[j + 1];
                    const double d = (q.x - p.x) * (s.y - r.y) - (q.y - p.y) * (s.x - r.x);
                    if (d == 0) continue;
                    const double u = ((r.x - p.x) * (s.y - r.y) - (r.y - p.y) * (s.x - r.x)) / d;
                    const double v = ((r.x - p.x) * (q.y - p.y) - (r.y - p.y) * (q.x - p.x)) / d;
                    // Half-open chords, so a crossing at a shared sample counts once.
                    if (u >= 0 && u < 1 && v >= 0 && v < 1)
                        found.push_back(V3(p.x + u * (q.x - p.x), p.y + u * (q.y - p.y), 0));
                }
        }
    return found;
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
            const V3 p{t(rng), t(rng), t(rng) * 0.3};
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
    int most = 0, disagreements = 0;
    for (int trial = 0; trial < 160; ++trial) {
        // Half the pairs cross once or twice (b runs across a: its x and y swapped), half run side
        // by side as wiggles of up to six spans crossing several times.
        const bool across = trial < 80;
        const int spans = across ? 1 + trial % 2 : 2 + trial % 5;
        NurbsSegment<double> a = RandomCubic(rng, spans, trial % 3 == 0, 3);
        NurbsSegment<double> b = RandomCubic(rng, spans, trial % 3 == 1, 3);
        if (across)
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
        most = std::max(most, n);
        auto nearestCut = [&xa](double x, double y) {
            double best = 1e300;
            for (int j = 0; j < xa.cuts.Count(); ++j) {
                const V3& p = *xa.cuts[j]->point;
                best = std::min(best, std::hypot(p.x - x, p.y - y));
            }
            return best;
        };
        if (n != static_cast<int>(ref.size())) {
            // Where the reference and ours disagree, dense sampling decides: ours must find
            // exactly the crossings of the dense polylines, each near one of ours.
            const std::vector<V3> dense = DenseCrossings(a, b, 4096 * spans);
            ASSERT_EQ(n, static_cast<int>(dense.size())) << "trial " << trial << ": reference " << ref.size();
            for (const V3& d : dense) EXPECT_LT(nearestCut(d.x, d.y), 1e-5) << "trial " << trial;
            ++disagreements;
        }
        for (const gp_Pnt2d& r : ref) EXPECT_LT(nearestCut(r.X(), r.Y()), 1e-7) << "trial " << trial;
    }
    EXPECT_GT(pairs, 60);
    EXPECT_GE(most, 4);
    std::printf(
        "intersection: %d transversal pairs, %d crossings, at most %d in a pair, %d pairs where the reference "
        "missed crossings that dense sampling confirms\n",
        pairs, crossings, most, disagreements);
}

TEST(SearchOcctTest, SelfLoopsCrossWhereInterCurveCurveSays)
{
    // Loops of one open cubic, their crossings in ranges next to each other or farther apart.
    std::mt19937 rng(32);
    std::uniform_real_distribution<double> c(-0.6, 0.6);
    int loops = 0, inside = 0;
    for (int trial = 0; trial < 40; ++trial) {
        // The two loop shapes: crossings in the first and last range, and in neighbouring ranges.
        const bool wide = trial % 2 == 1;
        const V3 base[4] = {V3(0, 0, 0), V3(3, 2, 0), wide ? V3(-1, 2, 0) : V3(2, 0, 0),
                            wide ? V3(2, 0, 0) : V3(-2, 1, 0)};
        VectorArray<Vec4<double>, double> pw;
        for (const V3& p : base) pw.Add(Vec4<double>{p.x + c(rng), p.y + c(rng), 0, 1}, 4);
        BKnot<double> k;
        k.AllocDefKnot(3, KNOT_CLAMPED, 4);
        NurbsSegment<double> s(pw, k, nullptr);
        Geom2dAPI_InterCurveCurve inter(occt_bridge::Curve2d(s, PAXIS_Z), 1e-10);
        if (inter.NbSegments() > 0) continue;
        CutSegment<double> x(s);
        // A loop inside one iso range is not looked for.
        std::vector<gp_Pnt2d> ref;
        for (int i = 1; i <= inter.NbPoints(); ++i) {
            const IntRes2d_IntersectionPoint& ip = inter.Intersector().Point(i);
            auto range = [&x](double t) {
                for (int r = 0; r < x.ranges.m_count; ++r)
                    if (t <= x.ranges.m_array[r].end) return r;
                return x.ranges.m_count - 1;
            };
            if (range(ip.ParamOnFirst()) != range(ip.ParamOnSecond())) ref.push_back(ip.Value());
            else ++inside;
        }
        Container<Index> out;
        const int n = x.IntersectSeg2D(out, x, true, PAXIS_Z, 1e-9);
        ASSERT_EQ(n, static_cast<int>(ref.size())) << "trial " << trial;
        loops += n;
        for (const gp_Pnt2d& r : ref) {
            double best = 1e300;
            for (int j = 0; j < x.cuts.Count(); ++j) {
                const V3& p = *x.cuts[j]->point;
                best = std::min(best, std::hypot(p.x - r.X(), p.y - r.Y()));
            }
            EXPECT_LT(best, 1e-7) << "trial " << trial;
        }
    }
    EXPECT_GT(loops, 10);
    std::printf("self loops: %d crossings, %d inside one range\n", loops, inside);
}
