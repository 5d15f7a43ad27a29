// Box tree over polygons against a linear box scan, as cutting two meshes asks it: for each of 1000
// polygons of the set, the polygons whose boxes overlap its box within tol. Uniform small triangles
// in a cube. Counters: us_per_query (best run), hits per query, and on the tree runs speedup = the
// scan's best time over the tree's for the same set.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <random>

#include "core/mesh/BBtree.h"
#include "core/mesh/Pol.h"

namespace {

using V3 = Vec3<double>;
constexpr int kQueries = 1000;
constexpr double kTol = 1e-6;

struct Set {
    Points<double> pnts;
    Container<Pol> pols;
    explicit Set(int n)
    {
        std::mt19937 rng(7);
        const double size = 1.5 / std::cbrt(double(n));  // about the mean spacing
        std::uniform_real_distribution<double> at(0.0, 1.0), d(-size, size);
        for (int k = 0; k < n; ++k) {
            const V3 c{at(rng), at(rng), at(rng)};
            VectorArray<V3, double> pos;
            for (int j = 0; j < 3; ++j) pos.Add(c + V3{d(rng), d(rng), d(rng)}, 3);
            pols.Move(new Pol(pnts, pos), n);
        }
    }
};

Set& SetOf(int n)
{
    static std::map<int, std::unique_ptr<Set>> sets;
    std::unique_ptr<Set>& s = sets[n];
    if (!s) s = std::make_unique<Set>(n);
    return *s;
}

std::map<int, double>& ScanBest()
{
    static std::map<int, double> best;
    return best;
}

template <class F>
void Run(benchmark::State& st, F query, std::map<int, double>* keep)
{
    const int n = int(st.range(0));
    Set& s = SetOf(n);
    const int step = std::max(1, n / kQueries);
    DynamicArray<int> out;
    double best = 1e300;
    long long hits = 0;
    for (auto _ : st) {
        hits = 0;
        const auto t0 = std::chrono::steady_clock::now();
        for (int q = 0; q < kQueries; ++q) {
            out.m_count = 0;
            query(out, s, s.pols[(q * step) % n]->box);
            hits += out.m_count;
        }
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(out.m_array);
        best = std::min(best, std::chrono::duration<double, std::micro>(t1 - t0).count() / kQueries);
    }
    st.counters["us_per_query"] = best;
    st.counters["hits"] = double(hits) / kQueries;
    if (keep != nullptr) (*keep)[n] = best;
    else if (ScanBest().count(n)) st.counters["speedup"] = ScanBest()[n] / best;
}

void BM_PolBoxScan(benchmark::State& st)
{
    Run(
        st,
        [](DynamicArray<int>& out, Set& s, const BBox<double, false>& box) {
            for (int k = 0; k < s.pols.Count(); ++k)
                if (s.pols[k]->box.IsBoxOverlap(box, kTol)) out.Add(k, 16);
        },
        &ScanBest());
}

void BM_PolBBtreeQuery(benchmark::State& st)
{
    Set& s = SetOf(int(st.range(0)));
    const auto t0 = std::chrono::steady_clock::now();
    BBtree<Pol> tree(s.pols);
    const auto t1 = std::chrono::steady_clock::now();
    st.counters["build_ms"] = std::chrono::duration<double, std::milli>(t1 - t0).count();
    st.counters["depth"] = tree.Depth();
    Run(
        st,
        [&tree](DynamicArray<int>& out, Set&, const BBox<double, false>& box) {
            tree.CalculateOverlapedBBox(out, box, kTol);
        },
        nullptr);
}

BENCHMARK(BM_PolBoxScan)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolBBtreeQuery)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
