// HashContainer against std::unordered_map: inserting and finding 64-bit keys; every table is
// checked to hold each key with its value before the timing, and every timed find sums them.
#include "core/foundation/HashContainer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

using Key = HashKeySimple<unsigned long long, unsigned long long>;
using Table = HashContainer<Key, unsigned long long, 75>;

// The seed is fixed, so both containers get the same keys in the same order on every run. The
// state moves by an odd step, which cannot repeat within 2^64 keys, and each mixing step is
// invertible, so different states give different keys. Holds needs this, as a duplicate would make
// the entry count smaller than the key count.
std::vector<unsigned long long> Keys(std::size_t n)
{
    std::vector<unsigned long long> k(n);
    unsigned long long s = 0x9E3779B97F4A7C15ull;
    for (auto& v : k) {  // splitmix64: distinct, well spread keys
        s += 0x9E3779B97F4A7C15ull;
        unsigned long long z = s;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        v = z ^ (z >> 31);
    }
    return k;
}

// The sum of the keys, what a find of every key adds up to (each stored with itself).
unsigned long long KeySum(const std::vector<unsigned long long>& keys)
{
    // Unsigned overflow wraps modulo 2^64, and the timed sums wrap the same way, so comparing the
    // two stays exact.
    unsigned long long s = 0;
    for (unsigned long long k : keys) s += k;
    return s;
}

// With distinct keys, an equal count plus a successful lookup of every key also rules out extra
// entries.
bool Holds(Table& t, const std::vector<unsigned long long>& keys)
{
    if (t.m_count != static_cast<decltype(t.m_count)>(keys.size())) return false;
    for (unsigned long long k : keys) {
        auto* p = t.FindP(Key(k));
        if (!p || p->second != k) return false;
    }
    return true;
}

// Uses find because operator[] would insert a missing key and cannot be called on a const map.
bool Holds(const std::unordered_map<unsigned long long, unsigned long long>& m,
           const std::vector<unsigned long long>& keys)
{
    if (m.size() != keys.size()) return false;
    for (unsigned long long k : keys) {
        auto it = m.find(k);
        if (it == m.end() || it->second != k) return false;
    }
    return true;
}

void BM_HashContainerInsert(benchmark::State& state)
{
    const auto keys = Keys(static_cast<std::size_t>(state.range(0)));
    {
        // The inner scope destroys this trial table before timing starts.
        Table t;
        t.AllocNull(64);
        // Each key gets its own heap pair, so the timed loop below, which inserts the same way,
        // also measures one allocation per key.
        for (unsigned long long k : keys) t.Move(new Pair<Key, unsigned long long>{Key(k), k}, 1);
        if (!Holds(t, keys)) {
            state.SkipWithError("the table lost or changed a key");
            // SkipWithError only records the failure and does not leave the function, hence the
            // return.
            return;
        }
    }
    for (auto _ : state) {
        Table t;
        t.AllocNull(64);
        for (unsigned long long k : keys) t.Move(new Pair<Key, unsigned long long>{Key(k), k}, 1);
        benchmark::DoNotOptimize(t.m_count);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_UnorderedMapInsert(benchmark::State& state)
{
    const auto keys = Keys(static_cast<std::size_t>(state.range(0)));
    {
        std::unordered_map<unsigned long long, unsigned long long> m;
        for (unsigned long long k : keys) m[k] = k;
        if (!Holds(m, keys)) {
            state.SkipWithError("the map lost or changed a key");
            return;
        }
    }
    for (auto _ : state) {
        // Starts with no reserve, so rehashing while the map grows is part of the measured time.
        std::unordered_map<unsigned long long, unsigned long long> m;
        for (unsigned long long k : keys) m[k] = k;
        benchmark::DoNotOptimize(m.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_HashContainerFind(benchmark::State& state)
{
    const auto keys = Keys(static_cast<std::size_t>(state.range(0)));
    // Filled once outside the timed loop, so only lookups are measured.
    Table t;
    t.AllocNull(64);
    for (unsigned long long k : keys) t.Move(new Pair<Key, unsigned long long>{Key(k), k}, 1);
    if (!Holds(t, keys)) {
        state.SkipWithError("the table lost or changed a key");
        return;
    }
    const unsigned long long want = KeySum(keys);
    for (auto _ : state) {
        unsigned long long sum = 0;
        // The result is dereferenced without a null test; this relies on Holds having found every
        // key above and on the table staying unchanged since.
        for (unsigned long long k : keys) sum += t.FindP(Key(k))->second;
        // Compared once per pass over the keys, not per lookup, so the check adds almost nothing
        // to the timing. It also makes every found value count towards the result.
        if (sum != want) {
            state.SkipWithError("the finds' sum is not the keys'");
            return;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_UnorderedMapFind(benchmark::State& state)
{
    const auto keys = Keys(static_cast<std::size_t>(state.range(0)));
    std::unordered_map<unsigned long long, unsigned long long> m;
    for (unsigned long long k : keys) m[k] = k;
    if (!Holds(m, keys)) {
        state.SkipWithError("the map lost or changed a key");
        return;
    }
    const unsigned long long want = KeySum(keys);
    for (auto _ : state) {
        unsigned long long sum = 0;
        // Dereferencing end() would be undefined, so this too depends on the Holds check before
        // the loop.
        for (unsigned long long k : keys) sum += m.find(k)->second;
        if (sum != want) {
            state.SkipWithError("the finds' sum is not the keys'");
            return;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

// The argument is the number of keys; items processed is that number times the iterations, which
// gives a rate per key comparable between the 1000 and 1000000 runs.
BENCHMARK(BM_HashContainerInsert)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnorderedMapInsert)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HashContainerFind)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnorderedMapFind)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
