// Adaptive freezing of S-shaped rational cubics against OpenCASCADE's quasi-uniform deflection at
// the same tolerance, in time per polyline point produced. Ours rebuilds every curve of a set as
// a polyline (segments, pool points); the reference only lists its points. Both point counts are
// printed when the cases are registered.
#include "core/curves/bench/BenchRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "core/curves/Curs.h"

#ifdef KALDO_BENCH_OCCT
#include <GCPnts_QuasiUniformDeflection.hxx>
#include <GeomAdaptor_Curve.hxx>

#include "core/curves/reftests/OcctBridge.h"
#endif

namespace {

using curves_bench::Name;
using curves_bench::Register;
using V3 = Vec3<double>;

// Also printed in the case names, as the number after S.
constexpr int kCurves = 8;
constexpr int kPoles = 9;  // six spans, each turning the other way

// kCurves clamped rational cubics whose poles zigzag, so every span bends against the last.
std::unique_ptr<Curs> SCurves()
{
    auto s = std::make_unique<Curs>();
    for (int c = 0; c < kCurves; ++c) {
        VectorArray<V3, double> cps;
        DynamicArray<double> w;
        for (int i = 0; i < kPoles; ++i) {
            // The height alternates in sign and grows with the curve: 1 for the first, 1.7 for the
            // last. The 0.5 * c in z sets the curves apart, so the set is not one curve repeated.
            cps.Add(V3(i, (i % 2 == 0 ? 1.0 : -1.0) * (1 + 0.1 * c), 0.5 * c + 0.05 * i), kPoles);
            // Weights lie between 1 and 1.5. The poles here are plain points with the weights in a
            // list of their own, not multiplied in.
            w.Add(1.0 + 0.5 * std::fabs(std::sin(1.3 * i + c)), kPoles);
        }
        s->AddNCur2(cps, &w, 3, false, -1, kCurves);
    }
    return s;
}

int PointCount(const Curs& s)
{
    int n = 0;
    // An open polyline of n segments has n + 1 points, so 8 curves of 10 segments each count 88.
    for (int i = 0; i < s.curs.Count(); ++i) n += s.curs[i]->segs.Count() + 1;
    return n;
}

// The largest distance from the source curves, sampled densely, to their frozen polylines.
double FreezeDeviation(const Curs& src, const Curs& frozen)
{
    double worst = 0.0;
    // Stops at the shorter of the two sets, so a missing curve would go unnoticed here; the caller
    // compares the counts first.
    for (int i = 0; i < src.curs.Count() && i < frozen.curs.Count(); ++i) {
        // Each frozen segment is taken as the straight chord between its two ends.
        std::vector<std::pair<V3, V3>> chords;
        for (int k = 0; k < frozen.curs[i]->segs.Count(); ++k) {
            const BaseSegment<double>& g = *frozen.curs[i]->segs[k];
            V3 a, b;
            g.CalcPnt(a, g.StartT());
            g.CalcPnt(b, g.EndT());
            chords.emplace_back(a, b);
        }
        for (int k = 0; k < src.curs[i]->segs.Count(); ++k) {
            const BaseSegment<double>& g = *src.curs[i]->segs[k];
            // 4001 samples per source segment, each tried against every chord. This is slow, but
            // it runs once, before the timing.
            for (int m = 0; m <= 4000; ++m) {
                V3 p;
                g.CalcPnt(p, g.StartT() + (g.EndT() - g.StartT()) * m / 4000.0);
                // Stays this large if the frozen curve has no segments, so an empty result fails
                // any tolerance.
                double best = 1e300;
                for (const auto& [a, b] : chords) {
                    const V3 e = b - a;
                    const double len2 = e.Dot(e);
                    // The foot of p along the chord, as a fraction of its length. A chord of zero
                    // length gives 0, which measures to its single point instead of dividing by
                    // zero.
                    double t = len2 > 0 ? (p - a).Dot(e) / len2 : 0.0;
                    // Clamped so the distance is to the chord and not to its endless line: on a
                    // chord from x = 0 to 2, a point at x = 3 gives 1.5, cut to 1, the chord's
                    // end.
                    t = t < 0 ? 0 : (t > 1 ? 1 : t);
                    best = std::min(best, (p - (a + e * t)).Length());
                }
                worst = std::max(worst, best);
            }
        }
    }
    return worst;
}

void Ours(benchmark::State& state, double tol)
{
    const std::unique_ptr<Curs> src = SCurves();
    {
        // Freezing replaces the curves it works on, so it gets a copy and src remains to measure
        // against.
        Curs frozen(*src);
        frozen.FreezeCurs(tol);
        if (frozen.curs.Count() != src->curs.Count() || !(FreezeDeviation(*src, frozen) <= tol)) {
            state.SkipWithError("a frozen curve leaves its tolerance");
            return;
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass needs an unfrozen set. It is held by a raw pointer so that both the copy and
        // the delete fall in paused time; a local object would be destroyed after the timer
        // resumes.
        auto* work = new Curs(*src);
        state.ResumeTiming();
        work->FreezeCurs(tol);
        benchmark::DoNotOptimize(work->curs.Count());
        state.PauseTiming();
        delete work;
        state.ResumeTiming();
    }
}

// An untimed run on a fresh set, made only to learn how many points the tolerance yields.
int OursPoints(double tol)
{
    std::unique_ptr<Curs> s = SCurves();
    s->FreezeCurs(tol);
    return PointCount(*s);
}

#ifdef KALDO_BENCH_OCCT
std::vector<GeomAdaptor_Curve> OcctCurves()
{
    const std::unique_ptr<Curs> s = SCurves();
    std::vector<GeomAdaptor_Curve> out;
    for (int i = 0; i < s->curs.Count(); ++i) {
        // Takes the first segment of each curve as the whole curve, read out as knots and
        // homogeneous poles, so the reference gets the same numbers as our side.
        const BaseSegment<double>& g = *s->curs[i]->segs[0];
        BKnot<double> U;
        g.CalcKnot(U);
        VectorArray<Vec4<double>, double> Pw;
        for (int k = 0; k < g.Count(); ++k) {
            Vec4<double> h;
            g.CalcPw(h, k);
            Pw.Add(h, g.Count());
        }
        out.emplace_back(occt_bridge::Curve(U, Pw));
    }
    return out;
}

int OcctPoints(const std::vector<GeomAdaptor_Curve>& curves, double tol)
{
    int n = 0;
    for (const GeomAdaptor_Curve& c : curves) {
        GCPnts_QuasiUniformDeflection q(c, tol);
        // A curve whose sampling fails adds no points, which lowers the count rather than
        // reporting an error.
        if (q.IsDone()) n += q.NbPoints();
    }
    return n;
}

void Occt(benchmark::State& state, double tol)
{
    const std::vector<GeomAdaptor_Curve> curves = OcctCurves();
    // Every listed point is the curve's own at its parameter.
    const std::unique_ptr<Curs> src = SCurves();
    // Checks that the points lie on our curves at their parameters, not that the chords between
    // them keep the deflection. The points count from 1, and the loop ends at the first mismatch.
    for (std::size_t i = 0; i < curves.size(); ++i) {
        GCPnts_QuasiUniformDeflection q(curves[i], tol);
        const BaseSegment<double>& g = *src->curs[int(i)]->segs[0];
        bool ok = q.IsDone() && q.NbPoints() >= 2;
        for (int k = 1; ok && k <= q.NbPoints(); ++k) {
            V3 p;
            g.CalcPnt(p, q.Parameter(k));
            const gp_Pnt r = q.Value(k);
            ok = (p - V3(r.X(), r.Y(), r.Z())).Length() < 1e-9;
        }
        if (!ok) {
            state.SkipWithError("OpenCASCADE's points are not the curve's");
            return;
        }
    }
    // The sampler only reads the curves, so no copy or pause is needed.
    for (auto _ : state) benchmark::DoNotOptimize(OcctPoints(curves, tol));
}
#endif

void RegisterFreeze()
{
    for (int e : {2, 3, 4}) {
        const double tol = std::pow(10.0, -e);
        // Counted now because the registration needs the number: it is what turns a run's time
        // into time per point. The two sides may produce different counts, so each is given its
        // own.
        const int ours = OursPoints(tol);
        Register(Name("FreezeCurs/S%d/tol1e-%d", kCurves, e, "ours"), ours, [=](benchmark::State& s) { Ours(s, tol); });
#ifdef KALDO_BENCH_OCCT
        const int ref = OcctPoints(OcctCurves(), tol);
        Register(Name("FreezeCurs/S%d/tol1e-%d", kCurves, e, "occt"), ref, [=](benchmark::State& s) { Occt(s, tol); });
        std::printf("FreezeCurs/S%d/tol1e-%d points: ours %d, occt %d\n", kCurves, e, ours, ref);
#else
        std::printf("FreezeCurs/S%d/tol1e-%d points: ours %d\n", kCurves, e, ours);
#endif
    }
}

}  // namespace

KALDO_BENCH_GROUP(RegisterFreeze);
