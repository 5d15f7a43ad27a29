// Welding a floor of quads whose shared grid points were duplicated (every quad has points of its
// own), as meshes come from builders that emit polygon by polygon, exactly or slightly off. Join
// against the plain form that tests every pair of polygons, in the same run: the results must be
// identical. Counters:
// ms (best time of the call), identical (1 when the welded chains agree with Join's), vs_join
// (the all-pairs time over Join's at the same size).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <vector>

#include "core/curves/tests/FakeElements.h"
#include "core/mesh/Polys.h"

namespace {

constexpr double kTol = 1e-6;

// With jitter every copy of a grid point lies up to 0.6 tol off along each axis, so that which
// copies weld depends on the order of the merges.
void Floor(Polys& m, int n, bool jitter)
{
    const int g = int(std::ceil(std::sqrt(double(n))));
    unsigned seed = 12345u;
    auto off = [&]() {
        seed = seed * 1664525u + 1013904223u;
        return jitter ? (double(seed >> 8) / double(1u << 24) - 0.5) * 1.2 * kTol : 0.0;
    };
    for (int i = 0; i < n; ++i) {
        const double x = i % g, y = i / g;
        DynamicArray<int> quad;
        for (const Vec3<double>& p : {Vec3<double>(x, y, 0), Vec3<double>(x + 1, y, 0), Vec3<double>(x + 1, y + 1, 0),
                                      Vec3<double>(x, y + 1, 0)})
            quad.Add(m.pnts.AddPoint(p + Vec3<double>(off(), off(), off()), 4 * n), 4);
        m.AddPol(quad, n);
    }
}

// The welding steps of Join with every pair of polygons tested in turn (a mesh without surfaces).
unsigned JoinAllPairs(Polys& m, double tol)
{
    const int np = m.pols.Count();
    std::vector<unsigned char> ch(size_t(np), 0);
    bool any = false;
    auto mark = [&](int i) {
        ch[size_t(i)] = 1;
        any = true;
    };
    auto remove = [&](int i) {
        m.uvMaps.SetPolNull(i);
        SetNullInCont(m.pols.m_array, m.pols.m_count, i);
        mark(i);
    };
    for (int i = 0; i < np; ++i)
        if (m.pols[i] && m.pnts.MergeArr(m.pols[i]->chain, tol)) mark(i);
    for (int i = 0; i < np; ++i)
        for (int j = i + 1; j < np; ++j)
            if (m.pols[i] && m.pols[j] && m.pols[j]->MergePolPointsBB(m.pols[i]->box, m.pols[i]->chain, tol)) mark(j);
    for (int i = 0; i < np; ++i) {
        if (!m.pols[i]) continue;
        if (m.FixPolygonCracksUV(i) != 0) mark(i);
        bool del = false;
        if (m.FixDegeneratePolyUV(i, del)) mark(i);
        if (del || m.pols[i]->chain.m_count <= 2) remove(i);
    }
    m.polTopo.Reset();
    m.polTopo.AllocPntPolI();
    DynamicArray<int> dup;
    for (int i = 0; i < np; ++i) {
        dup.m_count = 0;
        m.CalculateRedundantPol(dup, i);
        for (int k = 0; k < dup.m_count; ++k)
            if (m.pols[dup[k]]) remove(dup[k]);
    }
    if (!any) return 0;
    m.ShrinkPolNull();
    unsigned count = 0;
    for (unsigned char c : ch) count += c;
    return count;
}

using Chains = std::vector<std::vector<int>>;

Chains ChainsOf(const Polys& m)
{
    Chains out;
    for (int i = 0; i < m.pols.Count(); ++i)
        out.emplace_back(m.pols[i]->chain.m_array, m.pols[i]->chain.m_array + m.pols[i]->chain.m_count);
    return out;
}

struct Outcome {
    double ms = 0;
    unsigned result = 0;
    Chains chains;
};

// Join's outcome per size, negative for the jittered floor.
std::map<int, Outcome>& JoinOutcome()
{
    static std::map<int, Outcome> o;
    return o;
}

int Key(const benchmark::State& st) { return int(st.range(0)) * (st.range(1) != 0 ? -1 : 1); }

template <class F>
void Run(benchmark::State& st, F join, Outcome& o)
{
    const int n = int(st.range(0));
    const bool jitter = st.range(1) != 0;
    double best = 1e300;
    for (auto _ : st) {
        st.PauseTiming();
        FakeElements host;
        Polys m(host);
        Floor(m, n, jitter);
        st.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        o.result = join(m);
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
        st.PauseTiming();
        o.chains = ChainsOf(m);
        st.ResumeTiming();
    }
    o.ms = best;
    st.counters["ms"] = best;
    st.counters["changed"] = double(o.result);
}

void BM_Join(benchmark::State& st)
{
    Run(
        st, [](Polys& m) { return m.Join(kTol); }, JoinOutcome()[Key(st)]);
}

void BM_JoinAllPairs(benchmark::State& st)
{
    Outcome o;
    Run(
        st, [](Polys& m) { return JoinAllPairs(m, kTol); }, o);
    const auto it = JoinOutcome().find(Key(st));
    if (it == JoinOutcome().end()) return;
    st.counters["identical"] = o.result == it->second.result && o.chains == it->second.chains ? 1 : 0;
    st.counters["vs_join"] = o.ms / it->second.ms;
}

// Arguments: quads, and 1 for jittered copies of the grid points (0 exact ones).
BENCHMARK(BM_Join)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinAllPairs)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JoinAllPairs)->Args({100000, 0})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
