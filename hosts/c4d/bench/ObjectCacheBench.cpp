// The object plug-in's cache request in the stand-in host: a clean request (the kept cache)
// against a rebuild of the same wall, and the rebuild of a wall of 10x the chain points against
// one of 10 points; every built cache is checked closed first. ObjectCacheBudgets prints the
// ratios (budgets: the reuse at most 1/50 of the rebuild, 10x the points at most 11x the time).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "hosts/c4d/C4dPluginMain.h"
#include "hosts/c4d/tests/ObjectBridgeTest.h"
#include "standins/c4d/C4dHost.h"
#include "testing/host/TestSysIO.h"

namespace {

template <class F>
double BestOf(F f, int runs)
{
    double best = 1e30;
    for (int r = 0; r < runs; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

void CheckClosed(BaseObject* cache)
{
    const auto* poly = dynamic_cast<const PolygonObject*>(cache);
    double vol = 0;
    if (!poly || !ClosedWithVolume(*poly, vol) || !(vol < 0)) std::abort();
}

}  // namespace

bool ObjectCacheBudgets()
{
    TempHome home;
    C4dHost host;
    if (!PluginStart()) return false;
    BaseDocument* doc = GetActiveDocument();
    auto wallOf = [&](int points) {
        BaseObject* op = BaseObject::Alloc(kWallObjId);
        doc->InsertObject(op, nullptr, nullptr);
        if (!SetWall(op, Zigzag(points))) std::abort();
        CheckClosed(host.BuildCache(op));
        return op;
    };
    BaseObject* small = wallOf(10);
    BaseObject* large = wallOf(100);
    // Making the second wall rebuilds the first once; its cache is kept from then on.
    BaseObject* kept = host.BuildCache(small);
    const int reps = 200;
    const double clean = BestOf(
                             [&] {
                                 for (int i = 0; i < reps; ++i)
                                     if (host.BuildCache(small) != kept) std::abort();
                             },
                             5) /
                         reps;
    auto rebuild = [&](BaseObject* op) {
        return BestOf(
            [&] {
                // The core object dirtied (as a changed cell does): Build runs again.
                C4dWrap::BridgeOf(op)->GObjM().DirtyRecur();
                CheckClosed(host.BuildCache(op));
            },
            5);
    };
    const double again = rebuild(small), grown = rebuild(large);
    const double reuse = clean / again, grow = grown / again;
    std::printf(
        "clean cache request / rebuild: 1/%.0f (%.4f / %.3f ms, budget 1/50); 100 / 10 chain points: %.2fx "
        "(budget 11x)\n",
        1 / reuse, 1e3 * clean, 1e3 * again, grow);
    PluginEnd();
    host.End();
    return reuse <= 1.0 / 50 && grow <= 11;
}
