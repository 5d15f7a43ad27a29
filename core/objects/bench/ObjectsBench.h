// The groups of the objects benchmark besides the roof's (whose source holds the main): each
// source registers its benchmarks before the run and prints its table after it. A group builds and
// checks its cases at the first run of one of its benchmarks, so that a run that selects one group
// waits for that group's checks only; a case whose check failed is not timed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "testing/host/BestTimeReporter.h"
#include "testing/scene/MeshChecks.h"

namespace objects_bench {

// The cases of one group built and checked once, at the first run of one of its benchmarks.
class Checks {
public:
    constexpr explicit Checks(bool (*check)()) : m_check(check) {}
    // Builds and checks the cases the first time; false when a check failed.
    bool Ready()
    {
        if (m_state == 0) m_state = m_check() ? 1 : -1;
        return m_state > 0;
    }
    bool Ran() const { return m_state != 0; }
    bool Failed() const { return m_state < 0; }

private:
    bool (*m_check)();
    int m_state = 0;  // 0 not yet, 1 sound, -1 a check failed
};

struct Group {
    const char* name;
    void (*registerCases)();  // its benchmarks, each through Timed with its checks
    Checks* checks;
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

// Registers benchmark name of the group with the given checks: fn(state, args...) runs once they
// passed (once its own case's flag sound is set, when given); otherwise it reports "not timed".
template <class... A>
benchmark::internal::Benchmark* Timed(const std::string& name, Checks& checks, const bool* sound,
                                      void (*fn)(benchmark::State&, A...), std::type_identity_t<A>... args)
{
    return benchmark::RegisterBenchmark(name.c_str(), [&checks, sound, fn, args...](benchmark::State& state) {
        const bool all = checks.Ready();
        if (sound != nullptr ? !*sound : !all) {
            state.SkipWithError("not timed: its check failed");
            return;
        }
        fn(state, args...);
    });
}
template <class... A>
benchmark::internal::Benchmark* Timed(const std::string& name, Checks& checks, void (*fn)(benchmark::State&, A...),
                                      std::type_identity_t<A>... args)
{
    return Timed(name, checks, nullptr, fn, args...);
}

struct GroupRegistrar {
    explicit GroupRegistrar(Group g) { Groups().push_back(g); }
};

}  // namespace objects_bench

#define KALDO_OBJECTS_BENCH_GROUP(name, reg, checks, print) \
    static const objects_bench::GroupRegistrar kaldo_objects_bench_##name({#name, reg, &(checks), print})
