// The adapter's benchmark executable: every benchmark of this folder, then each one's summary.
#include <cstdio>

#include "hosts/lightwave/bench/LwBenchSummaries.h"
#include "testing/host/BestTimeReporter.h"

int main(int argc, char** argv)
{
    BestTimeReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) return 1;
    PrintReadSummary(reporter);
    return PrintDxfSummary(reporter) ? 0 : 1;
}
