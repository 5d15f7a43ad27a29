// Nearest points and plane intersections against OpenCASCADE on the same curves: IteratePnt on a
// rational cubic of 1 and 10 spans against Extrema_ExtPC on a GeomAdaptor_Curve, and
// IntersectSeg2D on transversal, tangential and overlapping cubic pairs against
// Geom2dAPI_InterCurveCurve on Geom2d_BSplineCurve copies in the view plane. The counters give
// the crossings (ours) and points and segments (OpenCASCADE) found. Every answer is checked before
// the timing: the nearest points against a dense sampling of the curve, the transversal crossings
// of both against each other, the overlap as our two crossings at its ends and OpenCASCADE's
// segments. A tangential touch is no crossing of ours (only crossings are cut), so that case is
// checked but not timed.
#include "core/curves/bench/BenchRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/curves/CutSegment.h"
#include "core/curves/NurbsSegment.h"

#ifdef KALDO_BENCH_OCCT
#include <Extrema_ExtPC.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <GeomAdaptor_Curve.hxx>

#include "core/curves/reftests/OcctSearchBridge.h"
#endif

namespace {

using curves_bench::Name;
using curves_bench::Register;

constexpr int kTargets = 64;

template <class T>
NurbsSegment<T> Wave(int spans)
{
    const int n = spans + 3;
    VectorArray<Vec4<T>, T> pw;
    for (int i = 0; i < n; ++i) {
        const double a = 0.7 * i;
        const double w = 1.25 + 0.75 * std::sin(1.3 * i);
        pw.Add(Vec4<T>(T((i + std::cos(a)) * w), T(2 * std::sin(a) * w), T((0.5 * i - std::cos(2 * a)) * w), T(w)), n);
    }
    BKnot<T> k;
    k.AllocDefKnot(3, KNOT_CLAMPED, n);
    return NurbsSegment<T>(pw, k, nullptr);
}

// Targets around the curve, off it in every direction.
template <class T>
std::vector<Vec3<T>> Targets(const NurbsSegment<T>& s)
{
    std::vector<Vec3<T>> out;
    for (int k = 0; k < kTargets; ++k) {
        Vec3<T> p;
        s.CalcPnt(p, T(s.StartT() + (s.EndT() - s.StartT()) * (k + 0.5) / kTargets));
        out.push_back(p + Vec3<T>(T(0.8 * std::cos(1.7 * k)), T(0.8 * std::sin(2.3 * k)), T(0.5 * std::cos(0.9 * k))));
    }
    return out;
}

// The distance from p to the nearest of 2000 samples per span of s.
template <class T>
double SampledDistance(const NurbsSegment<T>& s, const Vec3<T>& p, int spans)
{
    const int n = 2000 * spans;
    double best = 1e300;
    for (int i = 0; i <= n; ++i) {
        Vec3<T> q;
        s.CalcPnt(q, T(s.StartT() + (s.EndT() - s.StartT()) * i / n));
        best = std::min(best, std::sqrt(double((q - p).Length2())));
    }
    return best;
}

// Our nearest distances to every target, -1 for a target not found.
template <class T>
std::vector<double> OurDistances(const NurbsSegment<T>& s, const std::vector<Vec3<T>>& targets)
{
    std::vector<double> out;
    for (const Vec3<T>& p : targets) {
        DistCut<T> cut;
        Vec3<T> q;
        if (!s.IteratePnt(cut, p, T(1e3), T(1e-10))) {
            out.push_back(-1);
            continue;
        }
        s.CalcPnt(q, cut.t);
        out.push_back(std::sqrt(double((q - p).Length2())));
    }
    return out;
}

// Each distance found and no farther than the sampled one (nor nearer by more than the sampling's
// step can hide).
template <class T>
bool NearestAnswers(const NurbsSegment<T>& s, const std::vector<Vec3<T>>& targets, const std::vector<double>& got,
                    int spans)
{
    const double tol = sizeof(T) == 4 ? 1e-4 : 1e-8;
    for (size_t i = 0; i < targets.size(); ++i) {
        const double want = SampledDistance(s, targets[i], spans);
        if (got[i] < 0 || got[i] > want + tol || got[i] < want - 1e-4) return false;
    }
    return true;
}

template <class T>
void NearestPoint(benchmark::State& state, int spans)
{
    const NurbsSegment<T> s = Wave<T>(spans);
    const std::vector<Vec3<T>> targets = Targets(s);
    if (!NearestAnswers(s, targets, OurDistances(s, targets), spans)) {
        state.SkipWithError("a nearest point is not the sampled nearest");
        return;
    }
    for (auto _ : state)
        for (const Vec3<T>& p : targets) {
            DistCut<T> cut;
            const bool found = s.IteratePnt(cut, p, T(1e3), T(1e-10));
            benchmark::DoNotOptimize(found);
            benchmark::DoNotOptimize(cut.t);
        }
}

Vec3<double> P(double x, double y) { return {x, y, 0}; }

NurbsSegment<double> Bezier(const Vec3<double> (&pts)[4])
{
    VectorArray<Vec4<double>, double> pw;
    for (const Vec3<double>& p : pts) pw.Add(Vec4<double>(p.x, p.y, p.z, 1), 4);
    BKnot<double> k;
    k.AllocDefKnot(3, KNOT_CLAMPED, 4);
    return NurbsSegment<double>(pw, k, nullptr);
}

struct Pair2 {
    NurbsSegment<double> a, b;
};

// 0: transversal (three crossings); 1: tangential contact; 2: b is the first half of a.
enum { kTransversal, kTangential, kOverlapping };
Pair2 MakePair(int kind)
{
    const Vec3<double> s[4] = {P(0, 0), P(1, 3), P(2, -3), P(3, 0)};
    if (kind == 0) {
        const double d = 0.1 / 3;
        return {Bezier(s),
                Bezier({P(-0.5, 0.05), P(0.5 + 1 / 3.0, 0.05 - d), P(2.5 - 1 / 3.0, -0.05 + d), P(3.5, -0.05)})};
    }
    if (kind == 1)
        return {Bezier({P(0, 0), P(1, 1), P(2, 1), P(3, 0)}),
                Bezier({P(-1, 0.75), P(1, 0.75), P(2, 0.75), P(4, 0.75)})};
    // De Casteljau at one half.
    const Vec3<double> m01 = (s[0] + s[1]) * 0.5, m12 = (s[1] + s[2]) * 0.5, m23 = (s[2] + s[3]) * 0.5;
    const Vec3<double> m012 = (m01 + m12) * 0.5, m123 = (m12 + m23) * 0.5, mid = (m012 + m123) * 0.5;
    return {Bezier(s), Bezier({s[0], m01, m012, mid})};
}

// Our crossings' points on a (in the order of a's parameter).
std::vector<Vec3<double>> OurCrossings(const Pair2& pr)
{
    CutSegment<double> a(pr.a), b(pr.b);
    Container<Index> out;
    a.IntersectSeg2D(out, b, false, PAXIS_Z, 1e-7);
    std::vector<Vec3<double>> pts;
    for (int i = 0; i < a.cuts.Count(); ++i)
        pts.push_back(a.cuts[i]->point ? *a.cuts[i]->point : Vec3<double>(1e300, 1e300, 0));
    return pts;
}

bool Near(const Vec3<double>& p, double x, double y) { return std::hypot(p.x - x, p.y - y) < 1e-6; }

// The answers both sides must give: three crossings where the curves cross, and the overlap's
// ends (b's ends) where b runs along a.
bool OurAnswer(int kind, const std::vector<Vec3<double>>& pts)
{
    const Pair2 pr = MakePair(kind);
    Vec3<double> e0, e1;
    pr.b.CalcPnt(e0, pr.b.StartT());
    pr.b.CalcPnt(e1, pr.b.EndT());
    if (kind == kOverlapping) return pts.size() == 2 && Near(pts[0], e0.x, e0.y) && Near(pts[1], e1.x, e1.y);
    return kind == kTransversal ? pts.size() == 3 : pts.empty();
}

void Intersect(benchmark::State& state, int kind)
{
    const Pair2 pr = MakePair(kind);
    if (!OurAnswer(kind, OurCrossings(pr))) {
        state.SkipWithError("the crossings are not the pair's");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        CutSegment<double> a(pr.a), b(pr.b);
        Container<Index> out;
        n = a.IntersectSeg2D(out, b, false, PAXIS_Z, 1e-7);
        benchmark::DoNotOptimize(n);
    }
    state.counters["crossings"] = n;
}

#ifdef KALDO_BENCH_OCCT
void OcctNearestPoint(benchmark::State& state, int spans)
{
    const NurbsSegment<double> s = Wave<double>(spans);
    const std::vector<Vec3<double>> targets = Targets(s);
    GeomAdaptor_Curve ad(occt_bridge::Curve(s));
    Extrema_ExtPC ext;
    ext.Initialize(ad, ad.FirstParameter(), ad.LastParameter());
    std::vector<double> got;
    for (const Vec3<double>& p : targets) {
        ext.Perform(gp_Pnt(p.x, p.y, p.z));
        double best = -1;
        if (ext.IsDone())
            for (int i = 1; i <= ext.NbExt(); ++i)
                if (ext.IsMin(i) && (best < 0 || ext.SquareDistance(i) < best * best))
                    best = std::sqrt(ext.SquareDistance(i));
        // The ends are no extrema of the search: a caller compares them.
        for (double t : {ad.FirstParameter(), ad.LastParameter()}) {
            const double d = ad.Value(t).Distance(gp_Pnt(p.x, p.y, p.z));
            if (best < 0 || d < best) best = d;
        }
        got.push_back(best);
    }
    if (!NearestAnswers(s, targets, got, spans)) {
        state.SkipWithError("OpenCASCADE's nearest point is not the sampled nearest");
        return;
    }
    for (auto _ : state)
        for (const Vec3<double>& p : targets) {
            ext.Perform(gp_Pnt(p.x, p.y, p.z));
            // The nearest of the minima, as a caller takes it.
            double best = 1e300;
            if (ext.IsDone())
                for (int i = 1; i <= ext.NbExt(); ++i)
                    if (ext.IsMin(i) && ext.SquareDistance(i) < best) best = ext.SquareDistance(i);
            benchmark::DoNotOptimize(best);
        }
}

// OpenCASCADE's answer as ours: the same three points, the touch as one point, the overlap as
// segments only.
bool OcctAnswer(int kind, const Geom2dAPI_InterCurveCurve& inter, const std::vector<Vec3<double>>& ours)
{
    if (kind == kTangential) return inter.NbPoints() == 1 && inter.NbSegments() == 0;
    if (kind == kOverlapping) return inter.NbPoints() == 0 && inter.NbSegments() > 0;
    if (inter.NbSegments() != 0 || inter.NbPoints() != int(ours.size())) return false;
    for (const Vec3<double>& p : ours) {
        bool found = false;
        for (int i = 1; i <= inter.NbPoints(); ++i) found = found || Near(p, inter.Point(i).X(), inter.Point(i).Y());
        if (!found) return false;
    }
    return true;
}

void OcctIntersect(benchmark::State& state, int kind)
{
    const Pair2 pr = MakePair(kind);
    const auto a = occt_bridge::Curve2d(pr.a, PAXIS_Z), b = occt_bridge::Curve2d(pr.b, PAXIS_Z);
    if (!OcctAnswer(kind, Geom2dAPI_InterCurveCurve(a, b, 1e-7), OurCrossings(pr))) {
        state.SkipWithError("OpenCASCADE's intersection is not the pair's");
        return;
    }
    int points = 0, segments = 0;
    for (auto _ : state) {
        Geom2dAPI_InterCurveCurve inter(a, b, 1e-7);
        points = inter.NbPoints();
        segments = inter.NbSegments();
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = points;
    state.counters["segments"] = segments;
}
#endif

void RegisterSearches()
{
    for (int spans : {1, 10}) {
        const char* f = "IteratePnt p%d %d spans";
        Register(Name(f, 3, spans, "ours"), kTargets, [=](benchmark::State& s) { NearestPoint<double>(s, spans); });
        Register(Name(f, 3, spans, "float"), kTargets, [=](benchmark::State& s) { NearestPoint<float>(s, spans); });
#ifdef KALDO_BENCH_OCCT
        Register(Name(f, 3, spans, "occt"), kTargets, [=](benchmark::State& s) { OcctNearestPoint(s, spans); });
#endif
    }
    const char* names[3] = {"IntersectSeg2D transversal p%d x%d", "IntersectSeg2D tangential p%d x%d",
                            "IntersectSeg2D overlapping p%d x%d"};
    const int counts[3] = {3, 1, 0};
    for (int kind = 0; kind < 3; ++kind) {
        if (kind == kTangential) {
            // Checked, not timed: only one side answers.
            const Pair2 pr = MakePair(kind);
            const bool ours = OurAnswer(kind, OurCrossings(pr));
            std::printf("IntersectSeg2D tangential: not timed, a touch is no crossing of ours (%s)\n",
                        ours ? "none found, as designed" : "MISMATCH: we found one");
            if (!ours)
                Register(Name(names[kind], 3, counts[kind], "ours"), 1,
                         [=](benchmark::State& s) { Intersect(s, kind); });
            continue;
        }
        Register(Name(names[kind], 3, counts[kind], "ours"), 1, [=](benchmark::State& s) { Intersect(s, kind); });
#ifdef KALDO_BENCH_OCCT
        Register(Name(names[kind], 3, counts[kind], "occt"), 1, [=](benchmark::State& s) { OcctIntersect(s, kind); });
#endif
    }
}

}  // namespace

KALDO_BENCH_GROUP(RegisterSearches);
