// A whole mesh handed to a quad host: WritePolys, BuildEnd and QuadElemOutToIn over a floor of
// quads with some concave hexagons, against ear clipping alone (TriplePolygon on every polygon, as
// WritePolys calls it) on the same polygons, in the same run. The polygons' projections are built
// before timing, so neither side pays for them. The build runs on a new QuadElem each time (every
// table in memory fresh from the system) and on one QuadElem emptied between builds (its tables
// keep their memory, as a host object reused by a chain of modifiers). Counters: ns_per_face (best
// time per face), write/end/to_in (its steps, per face), vs_triple (over TriplePolygon's best at
// the same size), write_vs_triple, end_vs_triple and to_in_vs_triple (each step alone over it),
// peak_MB (resident peak above the resident size at the start of the case: malloc_trim, the
// kernel's peak reset through /proc/self/clear_refs, then VmHWM less that VmRSS).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "core/curves/tests/FakeElements.h"
#include "core/mesh/FaceQuadElem.h"
#include "core/mesh/Polys.h"
#include "core/mesh/QuadElem.h"
#include "core/mesh/Triangulation.h"

namespace {

// The wrap is only handed on to the hook, none is installed here: any address serves.
alignas(16) unsigned char g_wrapStorage[64];
Wrap& AnyWrap() { return *reinterpret_cast<Wrap*>(g_wrapStorage); }

// n faces on a grid whose odd columns stand 0.2 higher; every eighth cell of a row is joined with
// the next into a hexagon, concave at its lower middle corner. Grid points are shared.
struct Floor {
    FakeElements host;
    Polys m{host};
    int faces = 0, corners = 0;

    explicit Floor(int n)
    {
        const int g = std::max(2, int(std::ceil(std::sqrt(double(n)))));
        int perRow = 0;
        for (int c = 0; c < g; c += c % 8 == 0 && c + 1 < g ? 2 : 1) ++perRow;
        const int rows = (n + perRow - 1) / perRow;
        const int np = (rows + 1) * (g + 1);
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= g; ++c) m.pnts.AddPoint(Vec3<double>(c, r + 0.2 * (c % 2), 0), np);
        DynamicArray<int> chain;
        for (int r = 0; r < rows && faces < n; ++r)
            for (int c = 0; c < g && faces < n;) {
                const int a = r * (g + 1) + c;
                chain.m_count = 0;
                if (c % 8 == 0 && c + 1 < g) {
                    for (int k : {a, a + 1, a + 2, a + g + 3, a + g + 2, a + g + 1}) chain.Add(k, 6);
                    c += 2;
                } else {
                    for (int k : {a, a + 1, a + g + 2, a + g + 1}) chain.Add(k, 4);
                    c += 1;
                }
                m.AddPol(chain, n);
                ++faces;
                corners += chain.m_count;
            }
        for (int i = 0; i < m.pols.Count(); ++i) m.pols[i]->Alloc2d();
    }
};

// The floor of the last size asked for (the two sides of a size run one after the other).
Floor& FloorOf(int n)
{
    static std::unique_ptr<Floor> f;
    if (!f || f->faces != n) {
        f.reset();
        f = std::make_unique<Floor>(n);
    }
    return *f;
}

long StatusKb(const char* key)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    const size_t len = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, len) == 0 && line[len] == ':') {
            kb = std::strtol(line + len + 1, nullptr, 10);
            break;
        }
    std::fclose(f);
    return kb;
}

// Resident size now, with the peak reset to it; -1 when the kernel does not allow the reset.
long ResetPeakKb()
{
    malloc_trim(0);
    FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f) return -1;
    const bool ok = std::fputs("5", f) >= 0;
    if (std::fclose(f) != 0 || !ok) return -1;
    return StatusKb("VmRSS");
}

void SetPeak(benchmark::State& st, long baseKb)
{
    const long hwm = StatusKb("VmHWM");
    if (baseKb >= 0 && hwm >= 0) st.counters["peak_MB"] = double(hwm - baseKb) / 1024.0;
}

double Ns(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double, std::nano>(b - a).count();
}

std::map<int, double>& TripleBest()
{
    static std::map<int, double> best;
    return best;
}

void BM_QuadElemTriplePolygon(benchmark::State& st)
{
    const int n = int(st.range(0));
    Floor& fl = FloorOf(n);
    const long base = ResetPeakKb();
    DynamicArray<Vec3<int>> tris, triPos;
    double best = 1e300;
    long long triCount = 0;
    for (auto _ : st) {
        triCount = 0;
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < fl.m.pols.Count(); ++i) {
            Pol& pol = *fl.m.pols[i];
            tris.m_count = 0;
            triPos.m_count = 0;
            TriplePolygon(&tris, &triPos, *pol.pol2D, pol.chain, pol.pol2D->acw);
            triCount += tris.m_count;
        }
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(triCount);
        best = std::min(best, Ns(t0, t1) / n);
    }
    TripleBest()[n] = best;
    st.counters["ns_per_face"] = best;
    st.counters["triangles"] = double(triCount);
    SetPeak(st, base);
}

// One build and its hand-over on q, timed per step; the best total per face is kept.
struct BuildTimes {
    double best = 1e300, write = 0, end = 0, toIn = 0;
    int outFaces = 0, elems = 0;
    bool built = true;

    void Run(QuadElem& q, Floor& fl, int n)
    {
        const auto t0 = std::chrono::steady_clock::now();
        q.BuildBegin(AnyWrap());
        q.WritePolys(fl.m.pols, fl.m.uvMaps, nullptr);
        const auto t1 = std::chrono::steady_clock::now();
        built = q.BuildEnd() && built;
        const auto t2 = std::chrono::steady_clock::now();
        outFaces = q.outQuads.m_count;
        q.QuadElemOutToIn();
        const auto t3 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(q.inQuads.m_array);
        const double total = Ns(t0, t3) / n;
        if (total < best) {
            best = total;
            write = Ns(t0, t1) / n;
            end = Ns(t1, t2) / n;
            toIn = Ns(t2, t3) / n;
        }
        elems = q.elemPnts.Rows();
    }
    void Report(benchmark::State& st, const Floor& fl, int n) const
    {
        if (!built || elems != fl.faces) st.SkipWithError("the build lost faces");
        st.counters["ns_per_face"] = best;
        st.counters["write"] = write;
        st.counters["end"] = end;
        st.counters["to_in"] = toIn;
        st.counters["triangles"] = outFaces;
        if (TripleBest().count(n)) {
            st.counters["vs_triple"] = best / TripleBest()[n];
            st.counters["write_vs_triple"] = write / TripleBest()[n];
            st.counters["end_vs_triple"] = end / TripleBest()[n];
            st.counters["to_in_vs_triple"] = toIn / TripleBest()[n];
        }
    }
};

// A new QuadElem per build: every table is written to memory fresh from the system.
void BM_QuadElemBuild(benchmark::State& st)
{
    const int n = int(st.range(0));
    Floor& fl = FloorOf(n);
    const long base = ResetPeakKb();
    BuildTimes t;
    for (auto _ : st) {
        st.PauseTiming();
        auto q = std::make_unique<FaceQuadElem>();
        st.ResumeTiming();
        t.Run(*q, fl, n);
        st.PauseTiming();
        q.reset();
        st.ResumeTiming();
    }
    t.Report(st, fl, n);
    SetPeak(st, base);
}

// One QuadElem for every build, emptied between them as a chain of modifiers reuses its host
// object: the tables keep their memory.
void BM_QuadElemBuildReused(benchmark::State& st)
{
    const int n = int(st.range(0));
    Floor& fl = FloorOf(n);
    const long base = ResetPeakKb();
    BuildTimes t;
    auto q = std::make_unique<FaceQuadElem>();
    for (auto _ : st) {
        st.PauseTiming();
        q->ResetIn();
        q->ResetOut();
        st.ResumeTiming();
        t.Run(*q, fl, n);
    }
    t.Report(st, fl, n);
    SetPeak(st, base);
}

// Each size's reference right before our builds, so that all use the same floor.
BENCHMARK(BM_QuadElemTriplePolygon)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuadElemBuild)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuadElemBuildReused)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuadElemTriplePolygon)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuadElemBuild)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuadElemBuildReused)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuadElemTriplePolygon)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuadElemBuild)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuadElemBuildReused)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuadElemTriplePolygon)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QuadElemBuild)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QuadElemBuildReused)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
