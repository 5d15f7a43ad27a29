#pragma once
// The benchmarks' budget timing: the fastest of a few runs, in seconds.
#include <algorithm>
#include <chrono>

template <class F>
double Best(F&& f, int runs)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}
