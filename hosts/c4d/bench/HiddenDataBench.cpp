// A hidden cell of 1 MB (and 10 MB) written into a host container and read back by its hidden row,
// against a plain copy of the same bytes into 1,024-byte host buffers and back; the round trip is
// checked equal first. HiddenDataBudgets prints the ratios (budget: 4x the plain copy, 11x from
// 1 MB to 10 MB, both from cold caches).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "core/cell/values/ValueCells.h"
#include "core/foundation/MemBlock.h"
#include "core/foundation/SObject.h"
#include "hosts/c4d/C4dHiddenDataControl.h"
#include "hosts/c4d/C4dNumPanel.h"
#include "testing/host/EvictCaches.h"

namespace {

// A hidden row bound to a DADCell of about mb megabytes.
class Fixture {
public:
    explicit Fixture(int mb)
    {
        m_root.SetObj(new HCell());
        auto* cell = new DADCell();
        const int n = mb * (1 << 20) / 8;
        for (int k = 0; k < n; ++k) cell->ValueM().Add(k * 0.25, n);
        m_cell = cell;
        m_root.Obj()->AddValueTag("X", cell);
        m_row = std::make_unique<C4dHiddenDataControl>(-1, TagPath());
        m_row->SetPanel(m_panel);
        m_row->IniExTag(*m_root.Obj(), *m_root.Obj()->TagAt(0));
        MemBlock block;
        MemBlockWriter w(block);
        cell->Export(w, false);
        m_bytes.resize(block.ContentSize());
        MemBlockReader r(block);
        r.ReadNextRaw(m_bytes.data(), m_bytes.size());
    }

    // Export and import through the row.
    void RoundTrip()
    {
        BaseContainer bc;
        m_row->ExportToPanel(&bc);
        m_row->ImportFromPanel(&bc, -1);
    }
    // The reference: the stream's bytes into host buffers of 1,024 bytes in a container, and
    // joined back into one buffer.
    void Copy()
    {
        BaseContainer sub;
        const std::size_t n = m_bytes.size();
        Int32 k = 0;
        for (std::size_t at = 0; at < n; at += 1024, ++k) {
            const std::size_t len = std::min<std::size_t>(1024, n - at);
            void* b = C4dHostAlloc(len);
            std::memcpy(b, m_bytes.data() + at, len);
            sub.SetMemory(k + 2, b, Int64(len));
        }
        m_back.resize(n);
        std::size_t at = 0;
        for (Int32 i = 0; i < k; ++i) {
            Int64 len = 0;
            const void* b = sub.GetMemory(i + 2, len);
            std::memcpy(m_back.data() + at, b, std::size_t(len));
            at += std::size_t(len);
        }
        benchmark::DoNotOptimize(m_back.data());
    }
    // What the row writes gives the cell back after a change, and the copy gives its bytes.
    bool Check()
    {
        std::unique_ptr<Cell> before(m_cell->Clone());
        BaseContainer bc;
        m_row->ExportToPanel(&bc);
        static_cast<DADCell*>(m_cell)->ValueM().Add(1.0);
        if (!before || *m_cell == *before) return false;
        m_row->ImportFromPanel(&bc, -1);
        Copy();
        return *m_cell == *before && m_back == m_bytes;
    }

private:
    SObject<HCell> m_root;
    Cell* m_cell = nullptr;
    C4dNumPanel m_panel;
    std::unique_ptr<C4dHiddenDataControl> m_row;
    std::vector<unsigned char> m_bytes, m_back;
};

template <class F>
double Best(F&& f, int runs, bool cold = false)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        if (cold) EvictCaches(std::size_t(64) << 20);
        const auto t0 = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

void BM_HiddenRoundTrip(benchmark::State& state)
{
    Fixture f(int(state.range(0)));
    for (auto _ : state) f.RoundTrip();
}
void BM_PlainChunkCopy(benchmark::State& state)
{
    Fixture f(int(state.range(0)));
    for (auto _ : state) f.Copy();
}
BENCHMARK(BM_HiddenRoundTrip)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainChunkCopy)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace

bool HiddenDataBudgets()
{
    Fixture one(1), ten(10);
    if (!one.Check() || !ten.Check()) {
        std::printf("hidden data: the round trip did not give the cell back\n");
        return false;
    }
    const double trip = Best([&] { one.RoundTrip(); }, 20);
    const double copy = Best([&] { one.Copy(); }, 20);
    // The growth from cold caches: 1 MB fits the caches and 10 MB does not, which alone makes
    // even the plain copy grow by more than 10 when both run warm.
    const double cold1 = Best([&] { one.RoundTrip(); }, 20, true);
    const double cold10 = Best([&] { ten.RoundTrip(); }, 10, true);
    const double copy1 = Best([&] { one.Copy(); }, 20, true);
    const double copy10 = Best([&] { ten.Copy(); }, 10, true);
    const double ratio = trip / copy, grow = cold10 / cold1;
    std::printf(
        "hidden 1 MB cell export+import / plain chunk copy: %.2fx (%.3f / %.3f ms, budget 4x); 10 MB / 1 MB from cold "
        "caches: %.2fx (%.3f / %.3f ms, budget 11x; the plain copy %.2fx)\n",
        ratio, 1e3 * trip, 1e3 * copy, grow, 1e3 * cold10, 1e3 * cold1, copy10 / copy1);
    return ratio <= 4 && grow <= 11;
}
