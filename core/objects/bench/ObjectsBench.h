// The groups of the objects benchmark besides the roof's (whose source holds the main): each
// source registers its checked cases before the run and prints its table after it.
#pragma once

#include <vector>

#include "testing/host/BestTimeReporter.h"

namespace objects_bench {

struct Group {
    // Checks every case's result first, then registers its benchmarks; false when a check failed.
    bool (*registerCases)();
    void (*printTable)(const BestTimeReporter& reporter);
};

std::vector<Group>& Groups();

struct GroupRegistrar {
    explicit GroupRegistrar(Group g) { Groups().push_back(g); }
};

}  // namespace objects_bench

#define KALDO_OBJECTS_BENCH_GROUP(name, reg, print) \
    static const objects_bench::GroupRegistrar kaldo_objects_bench_##name({reg, print})
