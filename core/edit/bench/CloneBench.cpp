// The clone algorithms: Clone::Array of a mesh of 10^3 quads into 10 x 10 x 10 copies against a loop
// writing the same moved points and polygons through the same elements in the same run (at most
// 1.5x), and BRand::RandTriIndex per draw over 10^6 triangles against 10^3 (at most 3x), through the table a
// caller building it once passes. Before
// timing both writers are run once and must give the same output hash (FNV-1a over every point
// written and every polygon's source and point handles), which is printed, with the hash of the
// indexes drawn over seeded areas, for speed-ups to leave unchanged.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/curves/tests/FakeElements.h"
#include "core/edit/Clone.h"
#include "core/edit/RandDraw.h"
#include "core/edit/bench/EditBenches.h"

namespace {

using V3 = Vec3<double>;

constexpr int kRows = 10, kCols = 100;  // 10^3 quads
constexpr int kGrid = 10;               // copies per axis

// A host that keeps only a hash and counts of what is written: the writers' own work is timed,
// not a recording host's.
class HashElements : public FakeElements {
public:
    std::uint64_t hash = 0xcbf29ce484222325ull;
    std::uintptr_t pnts = 0, pols = 0;
    HostPnt DrawPnt(const V3& p) override
    {
        HashBytes(hash, &p, sizeof p);
        return reinterpret_cast<HostPnt>(++pnts);
    }
    HostPol DrawElem(int source, const DynamicArray<HostPnt>& chain) override
    {
        HashBytes(hash, &source, sizeof source);
        HashBytes(hash, chain.m_array, sizeof(HostPnt) * std::size_t(chain.m_count));
        return reinterpret_cast<HostPol>(++pols);
    }
    void WriteOldPntMaps(const DynamicArray<HostPnt>& p, const DynamicArray<HostPol>& q) override
    {
        const int n[2] = {p.m_count, q.m_count};
        HashBytes(hash, n, sizeof n);
    }
    void Restart()
    {
        hash = 0xcbf29ce484222325ull;
        pnts = pols = 0;
    }
};

struct ArrayWorld {
    HashElements host;
    Clone clone{host};
    ArrayWorld()
    {
        for (int i = 0; i <= kRows; ++i)
            for (int j = 0; j <= kCols; ++j) host.AddPnt(V3(j, i, 0));
        for (int i = 0; i < kRows; ++i)
            for (int j = 0; j < kCols; ++j) {
                const int a = i * (kCols + 1) + j;
                host.AddElem({a, a + 1, a + kCols + 2, a + kCols + 1}, FakeElements::Face);
            }
    }
    const V3 size{kCols + 1.0, kRows + 1.0, 1.0};
    void ByClone() { clone.Array(size, Vec2<double>(0, 0), kGrid, kGrid, kGrid, 0, CSys<double>::World()); }
    // The same copies written directly.
    void ByLoop()
    {
        DynamicArray<Elements::HostPnt> verts, chain;
        DynamicArray<Elements::HostPol> pols;
        const VectorArray<V3, double>& in = host.inPnts;
        for (int i = 0; i < kGrid; ++i)
            for (int j = 0; j < kGrid; ++j)
                for (int k = 0; k < kGrid; ++k) {
                    if (i == 0 && j == 0 && k == 0) continue;
                    const V3 off(i * size.x, j * size.y, k * size.z);
                    verts.m_count = pols.m_count = 0;
                    for (int p = 0; p < in.m_count; ++p) verts.Add(host.DrawPnt(in.m_array[p] + off), in.m_count);
                    for (int e = 0; e < host.elemPnts.Rows(); ++e) {
                        chain.m_count = 0;
                        const int* row = host.elemPnts.Row(e);
                        for (int c = 0; c < host.elemPnts.Count(e); ++c) chain.Add(verts.m_array[row[c]], 4);
                        pols.Add(host.DrawElem(e, chain), host.elemPnts.Rows());
                    }
                    host.WriteOldPntMaps(verts, pols);
                }
    }
};

ArrayWorld& TheArray()
{
    static std::unique_ptr<ArrayWorld> w;
    if (!w) w = std::make_unique<ArrayWorld>();
    return *w;
}

// Draws of a fixed cycle over [0, 2^31 - 1].
unsigned g_draw = 0;
RandDraw CycleDraw()
{
    g_draw = g_draw * 1103515245u + 12345u;
    return RandDraw{static_cast<long long>(g_draw & 0x7fffffffu), 2147483647};
}

// Running areas of n triangles of seeded areas in [0.5, 1.5).
DynamicArray<double>& Areas(int n)
{
    static std::map<int, DynamicArray<double>> all;
    DynamicArray<double>& a = all[n];
    if (a.m_count == n) return a;
    unsigned s = 77;
    double sum = 0;
    for (int k = 0; k < n; ++k) {
        s = s * 1664525u + 1013904223u;
        sum += 0.5 + (s >> 8) / double(1u << 24);
        a.Add(sum, n);
    }
    return a;
}

// The table over Areas(n), built once as the spray cache builds it.
const RandTriTable<double>& Table(int n)
{
    static std::map<int, RandTriTable<double>> all;
    RandTriTable<double>& t = all[n];
    if (t.count != n) t.Build(Areas(n));
    return t;
}

constexpr int kDrawsPerIter = 1000;

std::map<std::string, double>& Best()
{
    static std::map<std::string, double> best;
    return best;
}

void Keep(const std::string& key, double us)
{
    double& b = Best()[key];
    if (b == 0 || us < b) b = us;
}

// The checks of RegisterCloneBenches: the writers' outputs equal, the draws equal.
bool g_arraysEqual = false, g_drawsEqual = false;

void BM_CloneArray(benchmark::State& state)
{
    if (!g_arraysEqual) {
        state.SkipWithError("Clone::Array's output differs from the loop's");
        return;
    }
    ArrayWorld& w = TheArray();
    for (auto _ : state) {
        w.host.Restart();
        const auto t0 = std::chrono::steady_clock::now();
        w.ByClone();
        Keep("array", std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        benchmark::DoNotOptimize(w.host.hash);
    }
}

void BM_ArrayLoop(benchmark::State& state)
{
    if (!g_arraysEqual) {
        state.SkipWithError("Clone::Array's output differs from the loop's");
        return;
    }
    ArrayWorld& w = TheArray();
    for (auto _ : state) {
        w.host.Restart();
        const auto t0 = std::chrono::steady_clock::now();
        w.ByLoop();
        Keep("loop", std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        benchmark::DoNotOptimize(w.host.hash);
    }
}

void BM_RandTriIndex(benchmark::State& state)
{
    if (!g_drawsEqual) {
        state.SkipWithError("the table's draws differ from the plain search's");
        return;
    }
    const int n = int(state.range(0));
    DynamicArray<double>& a = Areas(n);
    const RandTriTable<double>& table = Table(n);
    const RandDrawSource prev = SetRandDrawSource(&CycleDraw);
    for (auto _ : state) {
        int acc = 0;
        const auto t0 = std::chrono::steady_clock::now();
        for (int k = 0; k < kDrawsPerIter; ++k) acc += BRand<double>::RandTriIndex(a, table);
        Keep("tri" + std::to_string(n),
             std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / kDrawsPerIter);
        benchmark::DoNotOptimize(acc);
    }
    SetRandDrawSource(prev);
}

}  // namespace

void RegisterCloneBenches()
{
    // The writers checked equal before anything is timed.
    ArrayWorld& w = TheArray();
    w.host.Restart();
    w.ByClone();
    const std::uint64_t byClone = w.host.hash;
    const std::uintptr_t pnts = w.host.pnts, pols = w.host.pols;
    w.host.Restart();
    w.ByLoop();
    g_arraysEqual = byClone == w.host.hash && pnts == w.host.pnts && pols == w.host.pols;
    std::printf("Clone::Array output hash %016llx (loop %016llx), %lu points, %lu polygons%s\n",
                static_cast<unsigned long long>(byClone), static_cast<unsigned long long>(w.host.hash),
                static_cast<unsigned long>(pnts), static_cast<unsigned long>(pols),
                g_arraysEqual ? "" : "  MISMATCH (not timed)");
    // The same seeded draws through the table and through the plain search.
    std::uint64_t h = 0xcbf29ce484222325ull, plain = h;
    const RandDrawSource prev = SetRandDrawSource(&CycleDraw);
    g_draw = 0;
    for (int n : {1000, 1000000})
        for (int k = 0; k < 10000; ++k) {
            const int i = BRand<double>::RandTriIndex(Areas(n), Table(n));
            HashBytes(h, &i, sizeof i);
        }
    g_draw = 0;
    for (int n : {1000, 1000000})
        for (int k = 0; k < 10000; ++k) {
            const int i = BRand<double>::RandTriIndex(Areas(n));
            HashBytes(plain, &i, sizeof i);
        }
    SetRandDrawSource(prev);
    g_drawsEqual = h == plain;
    std::printf("RandTriIndex draws hash %016llx (plain search %016llx)%s\n", static_cast<unsigned long long>(h),
                static_cast<unsigned long long>(plain), g_drawsEqual ? "" : "  MISMATCH (not timed)");
    benchmark::RegisterBenchmark("Clone/Array", BM_CloneArray)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Clone/ArrayLoop", BM_ArrayLoop)->Unit(benchmark::kMillisecond);
    for (int n : {1000, 1000000})
        benchmark::RegisterBenchmark("Clone/RandTriIndex", BM_RandTriIndex)->Arg(n)->Unit(benchmark::kMicrosecond);
}

void PrintCloneRows()
{
    std::map<std::string, double>& b = Best();
    if (b["loop"] > 0)
        std::printf("Clone::Array %.1f ms, loop %.1f ms: ratio %.2f (limit 1.5)\n", b["array"] / 1000, b["loop"] / 1000,
                    b["array"] / b["loop"]);
    if (b["tri1000"] > 0)
        std::printf("RandTriIndex per draw %.1f ns at 10^3, %.1f ns at 10^6: ratio %.2f (limit 3)\n",
                    b["tri1000"] * 1000, b["tri1000000"] * 1000, b["tri1000000"] / b["tri1000"]);
}
