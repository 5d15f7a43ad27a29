// Edge export of a whole mesh into one segment list, as converting polygons to curves does: the
// time per polygon must not grow with the mesh. A floor of quads sharing their grid points, every
// second one with a square hole bridged in. Counter vs_1e3: best time per polygon over the best
// time per polygon of the 10^3 mesh.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include "core/mesh/Pol.h"

namespace {

struct Floor {
    Points<double> pnts;
    Container<Pol> pols;

    explicit Floor(int n)
    {
        const int g = int(std::ceil(std::sqrt(double(n))));
        for (int r = 0; r <= g; ++r)
            for (int c = 0; c <= g; ++c) pnts.AddPoint(Vec3<double>(c, r, 0), (g + 1) * (g + 1));
        for (int i = 0; i < n; ++i) {
            const int r = i / g, c = i % g;
            const int a = r * (g + 1) + c;
            DynamicArray<int> quad;
            for (int k : {a, a + 1, a + g + 2, a + g + 1}) quad.Add(k, 4);
            if (i % 2 == 0) {
                pols.Move(new Pol(pnts, quad), n);
                continue;
            }
            DynamicArray<int> hole;
            for (const Vec3<double>& q : {Vec3<double>(c + 0.3, r + 0.3, 0), Vec3<double>(c + 0.3, r + 0.7, 0),
                                          Vec3<double>(c + 0.7, r + 0.7, 0), Vec3<double>(c + 0.7, r + 0.3, 0)})
                hole.Add(pnts.AddPoint(q, 4 * n), 4);
            Container<DynamicArray<int>> loops;
            loops.Move(new DynamicArray<int>(quad), 2);
            loops.Move(new DynamicArray<int>(hole), 2);
            pols.Move(new Pol(pnts, loops, 1e-10), n);
        }
    }
};

std::map<int, double>& BestPerPol()
{
    static std::map<int, double> best;
    return best;
}

void BM_ExportEdges(benchmark::State& st)
{
    const int n = int(st.range(0));
    const Floor mesh(n);
    double best = 1e300;
    long long segs = 0;
    for (auto _ : st) {
        Container<BaseSegment<double>> out;
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < mesh.pols.Count(); ++i) mesh.pols[i]->ExportEdges(out, false);
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(out.ArrayC());
        segs = out.Count();
        best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count() / n);
        st.PauseTiming();
        out.Reset();
        st.ResumeTiming();
    }
    BestPerPol()[n] = best;
    st.counters["ns_per_pol"] = best;
    st.counters["segments"] = double(segs);
    if (BestPerPol().count(1000)) st.counters["vs_1e3"] = best / BestPerPol()[1000];
}

BENCHMARK(BM_ExportEdges)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
