// The groups of the objects benchmark besides the roof's (whose source holds the main): each
// source registers its checked cases before the run and prints its table after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/host/BestTimeReporter.h"
#include "testing/scene/MeshChecks.h"

namespace objects_bench {

struct Group {
    const char* name;
    // Checks every case's result first, then registers its benchmarks; false when a check failed.
    bool (*registerCases)();
    void (*printTable)(const BestTimeReporter& reporter);
};

std::vector<Group>& Groups();

// FNV-1a over bytes, and over a mesh's points and faces in order: the output hashes the tables print.
inline uint64_t Mix(uint64_t h, const void* p, size_t n)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}
inline uint64_t HashOf(const MeshFaces& m, uint64_t h = 1469598103934665603ull)
{
    for (const Vec3<double>& p : m.points) h = Mix(h, &p, sizeof p);
    for (const std::vector<int>& f : m.faces) h = Mix(h, f.data(), f.size() * sizeof(int));
    return h;
}
// The best time of a benchmark in milliseconds; -1 when it did not run.
inline double BestMs(const BestTimeReporter& reporter, const std::string& name)
{
    auto it = reporter.best.find(name);
    return it == reporter.best.end() ? -1.0 : it->second * 1e-6;
}

struct GroupRegistrar {
    explicit GroupRegistrar(Group g) { Groups().push_back(g); }
};

}  // namespace objects_bench

#define KALDO_OBJECTS_BENCH_GROUP(name, reg, print) \
    static const objects_bench::GroupRegistrar kaldo_objects_bench_##name({#name, reg, print})
