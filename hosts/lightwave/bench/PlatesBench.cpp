// Plates and the tent profile swept over them: allocPLATES plus extrudePat1DwithPLATE over flat
// grids of 100 x 100 and 316 x 316 quads against the plain form: the same plate (each quad's normal
// from its last, first and second corner, averaged round each point) and the same
// swept points and quads computed straight from the grid's row and column indexes. Both results
// are compared point for point and quad for quad before anything is timed; the summary gives the
// ratio to the plain form and the growth from 10^4 to 10^5 quads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/curves/Cur.h"
#include "core/foundation/PlaneGeometry.h"
#include "core/mesh/Polys.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/bench/LwBench.h"
#include "hosts/lightwave/classic/profiles.h"

namespace {
using V3 = Vec3<double>;
constexpr double kHeight = 0.5;
const double kTent[4][2] = {{0, 0}, {0.25, 1}, {0.75, 1}, {1, 0}};

// Unit quads in z = 0, corners anticlockwise from the lower left, in rows from y = 0.
struct Grid {
    LwElements e;
    Polys polys{e};
    int n;
    explicit Grid(int size) : n(size)
    {
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) polys.pnts.AddPoint(V3(i, j, 0), -1, (n + 1) * (n + 1));
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const int q[4] = {P(i, j), P(i + 1, j), P(i + 1, j + 1), P(i, j + 1)};
                polys.AddPol(q, 4, n * n);
            }
        polys.polTopo.AllocPntPolI();
    }
    int P(int i, int j) const { return j * (n + 1) + i; }
};

struct Tent {
    Points<double> pool;
    Cur cur{pool};
    Tent()
    {
        DynamicArray<int> idx;
        for (const auto& v : kTent) idx.Add(pool.AddPoint(V3(v[0], v[1], 0), -1, 4));
        cur.AllocPolyLine(idx, false);
    }
};

template <class T>
T** Grid2(int cu, int cv)
{
    T** cols = static_cast<T**>(std::malloc(sizeof(T*) * std::size_t(cu)));
    T* cells = static_cast<T*>(std::malloc(sizeof(T) * std::size_t(cu) * std::size_t(cv)));
    for (int u = 0; u < cu; ++u) cols[u] = cells + std::size_t(u) * std::size_t(cv);
    return cols;
}
template <class T>
void Free2(T** g)
{
    if (!g) return;
    std::free(g[0]);
    std::free(g);
}

// The plain form: U runs towards -x from the last quad of row 0, V up the rows.
struct Plain {
    int** quads = nullptr;
    int** points = nullptr;
    V3** positions = nullptr;
    V3** normals = nullptr;
    void Build(const Grid& g, Polys& out)
    {
        const int n = g.n;
        quads = Grid2<int>(n, n);
        points = Grid2<int>(n + 1, n + 1);
        positions = Grid2<V3>(n + 1, n + 1);
        normals = Grid2<V3>(n + 1, n + 1);
        for (int u = 0; u < n; ++u)
            for (int v = 0; v < n; ++v) quads[u][v] = v * n + (n - 1 - u);
        // Each quad's normal once, then each point's mean over the quads round it, scaled by the
        // cosine of the smallest angle to them.
        const V3* pos = g.polys.pnts.pos.m_array;
        std::vector<V3> quadNormal(std::size_t(n) * std::size_t(n));
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                V3 nrm(0, 0, 0);
                CalculatePolNormTempl<double>(pos[g.P(i, j + 1)], pos[g.P(i, j)], pos[g.P(i + 1, j)], nrm);
                quadNormal[std::size_t(j) * n + i] = nrm;
            }
        for (int u = 0; u <= n; ++u)
            for (int v = 0; v <= n; ++v) {
                const int i = n - u;
                points[u][v] = g.P(i, v);
                positions[u][v] = pos[g.P(i, v)];
                V3 sum(0, 0, 0), each[4];
                int c = 0;
                for (int dj = -1; dj <= 0; ++dj)
                    for (int di = -1; di <= 0; ++di)
                        if (i + di >= 0 && i + di < n && v + dj >= 0 && v + dj < n)
                            sum += each[c++] = quadNormal[std::size_t(v + dj) * n + (i + di)];
                sum.Normalize();
                double best = 0;
                for (int k = 0; k < c; ++k) best = std::max(best, sum.Dot(each[k]));
                normals[u][v] = sum / best;
            }
        // The sweep along the rows: the src points, the tent's inner points laid out by length
        // along each row, three quads per pair of rows.
        out.pnts.AddPntPos(g.polys.pnts.pos, g.polys.pnts.elemI);
        const int base = out.pnts.Count();
        std::vector<double> len(std::size_t(n) + 1);
        for (int v = 0; v <= n; ++v) {
            len[0] = 0;
            for (int u = 1; u <= n; ++u) len[u] = len[u - 1] + (positions[u][v] - positions[u - 1][v]).Length();
            for (int k = 1; k <= 2; ++k) {
                const double at = kTent[k][0] * len[n];
                int s = int(std::upper_bound(len.begin(), len.end(), at) - len.begin()) - 1;
                s = std::clamp(s, 0, n - 1);
                const double t = (at - len[s]) / (len[s + 1] - len[s]);
                const V3 A = positions[s][v], B = positions[s + 1][v];
                const V3 nrm = normals[s][v] + (normals[s + 1][v] - normals[s][v]) * t;
                out.pnts.AddPoint(A + (B - A) * t + nrm * (kTent[k][1] * kHeight), -1, n + 1);
            }
        }
        auto slice = [&](int v, int k) { return k == 0 ? g.P(n, v) : k == 3 ? g.P(0, v) : base + 2 * v + k - 1; };
        for (int v = 0; v < n; ++v)
            for (int k = 0; k < 3; ++k) {
                const int q[4] = {slice(v, k + 1), slice(v, k), slice(v + 1, k), slice(v + 1, k + 1)};
                out.AddPol(q, 4, 1024);
            }
    }
    ~Plain()
    {
        Free2(quads);
        Free2(points);
        Free2(positions);
        Free2(normals);
    }
};

// The plate and the sweep agree with the plain form: grids, points and quads.
bool Same(const Grid& g, const st_PLATE* plates, int count, const Polys& ours, const Plain& plain, const Polys& ref,
          std::string& why)
{
    const int n = g.n;
    if (count != 1 || plates[0].quadCountU != n || plates[0].quadCountV != n || plates[0].closed)
        return why = "not one open plate of the grid's size", false;
    const st_PLATE& p = plates[0];
    for (int u = 0; u < n; ++u)
        for (int v = 0; v < n; ++v)
            if (p.quads[u][v] != plain.quads[u][v]) return why = "the quad grids differ", false;
    for (int u = 0; u <= n; ++u)
        for (int v = 0; v <= n; ++v)
            if (p.points[u][v] != plain.points[u][v] || !(p.positions[u][v] == plain.positions[u][v]) ||
                (p.normals[u][v] - plain.normals[u][v]).Length() > 1e-12)
                return why = "the point grids differ", false;
    if (ours.pnts.Count() != ref.pnts.Count()) return why = "the point counts differ", false;
    for (int k = 0; k < ours.pnts.Count(); ++k)
        if ((ours.pnts.pos.m_array[k] - ref.pnts.pos.m_array[k]).Length() > 1e-9 ||
            ours.pnts.elemI.m_array[k] != ref.pnts.elemI.m_array[k])
            return why = "the swept points differ", false;
    if (ours.pols.Count() != ref.pols.Count()) return why = "the quad counts differ", false;
    for (int i = 0; i < ours.pols.Count(); ++i)
        for (int k = 0; k < 4; ++k)
            if (ours.pols[i]->chain.m_count != 4 || ours.pols[i]->chain.m_array[k] != ref.pols[i]->chain.m_array[k])
                return why = "the swept quads differ", false;
    return true;
}

void Sweep(benchmark::State& state, bool plain)
{
    const Grid g(int(state.range(0)));
    const Tent tent;
    {
        LwElements e1, e2;
        Polys ours(e1), ref(e2);
        int count = 0;
        st_PLATE* plates = allocPLATES(&count, g.polys);
        if (count > 0) extrudePat1DwithPLATE(ours, g.polys, plates[0], tent.cur, kHeight, 0, 0);
        Plain pf;
        pf.Build(g, ref);
        std::string why;
        const bool same = Same(g, plates, count, ours, pf, ref, why);
        freePLATES(plates, &count);
        if (!same) {
            state.SkipWithError(why.c_str());
            return;
        }
    }
    for (auto _ : state) {
        LwElements e;
        Polys out(e);
        if (plain) {
            Plain pf;
            pf.Build(g, out);
            benchmark::DoNotOptimize(pf.points);
        } else {
            int count = 0;
            st_PLATE* plates = allocPLATES(&count, g.polys);
            extrudePat1DwithPLATE(out, g.polys, plates[0], tent.cur, kHeight, 0, 0);
            freePLATES(plates, &count);
        }
        benchmark::DoNotOptimize(out.pols.Count());
    }
    state.SetItemsProcessed(state.iterations() * g.n * g.n);
}

BENCHMARK_CAPTURE(Sweep, plates, false)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sweep, plain, true)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);

double Best(const BestTimeReporter& r, const char* kind, int n)
{
    return BestTime(r, std::string("Sweep/") + kind + "/" + std::to_string(n));
}
}  // namespace

void PrintPlatesSummary(const BestTimeReporter& reporter)
{
    std::printf("\nPlates and the tent sweep against the plain form from the grid's indexes (reference), best times\n");
    std::printf("%-10s %12s %12s %10s %12s\n", "grid", "plates ms", "plain ms", "ratio", "ns per quad");
    for (int n : {100, 316}) {
        const double ours = Best(reporter, "plates", n), ref = Best(reporter, "plain", n);
        if (ours < 0 || ref < 0) continue;
        std::printf("%4d x %-3d %12.3f %12.3f %10.3f %12.1f\n", n, n, ours * 1e-6, ref * 1e-6, ours / ref,
                    ours / (double(n) * n));
    }
    for (const char* kind : {"plates", "plain"}) {
        const double small = Best(reporter, kind, 100), large = Best(reporter, kind, 316);
        if (small > 0 && large > 0)
            std::printf("%s: 100 x 100 -> 316 x 316 quads takes %.2f times the time\n", kind, large / small);
    }
}
