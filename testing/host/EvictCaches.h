// Benchmarks' cold starts (header only; they link Google Benchmark).
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

// Writes a buffer of bytes far larger than the caches, so that the next run starts cold.
inline void EvictCaches(std::size_t bytes = std::size_t(128) << 20)
{
    static std::vector<unsigned char> junk;
    if (junk.size() < bytes) junk.resize(bytes);
    for (std::size_t i = 0; i < bytes; i += 64) junk[i] = static_cast<unsigned char>(junk[i] + 1);
    benchmark::DoNotOptimize(junk.data());
}
