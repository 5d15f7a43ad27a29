// The adapter's benchmarks share one main: each file prints its summary from the best times.
#pragma once

#include "testing/host/BestTimeReporter.h"

// The best time of the benchmark of that name in nanoseconds, -1 when it did not run.
inline double BestTime(const BestTimeReporter& r, const std::string& name)
{
    auto it = r.best.find(name);
    return it == r.best.end() ? -1.0 : it->second;
}

void PrintReadSummary(const BestTimeReporter& reporter);
void PrintWriteSummary(const BestTimeReporter& reporter);
