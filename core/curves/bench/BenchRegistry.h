// Shared harness of the curves benchmarks: each source registers its cases in a group; the
// common main runs them and prints, per case, ours against the reference and the ratio.
// A case is "<case>/ours", "<case>/float" (our single-precision instance) or "<case>/occt".
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace curves_bench {

// Work items (points, or data points) per iteration, by case name.
std::map<std::string, int>& ItemsPerIteration();

// Registration functions of every benchmark source, run by main before the benchmarks.
std::vector<void (*)()>& Groups();

struct GroupRegistrar {
    explicit GroupRegistrar(void (*fn)()) { Groups().push_back(fn); }
};

template <class F>
void Register(const std::string& name, int items, F&& f)
{
    ItemsPerIteration()[name] = items;
    benchmark::RegisterBenchmark(name.c_str(), std::forward<F>(f))->Unit(benchmark::kMicrosecond);
}

// "<fmt with a, b>/<kind>" without std::string concatenation (g++ 12 warns falsely on it at -O3).
std::string Name(const char* fmt, int a, int b, const char* kind);

}  // namespace curves_bench

#define KALDO_BENCH_GROUP(fn) static const curves_bench::GroupRegistrar kaldo_bench_group_##fn(fn)
