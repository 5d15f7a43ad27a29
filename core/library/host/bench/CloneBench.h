// The clone benchmark's part of library_host_bench (its main is FenceBench.cpp's).
#pragma once

class BestTimeReporter;

// Makes the line clones of 10^3 and 10^4 scene copies of a 100-polygon source, its array clones
// of 10 x 10 x 10 and 20 x 20 x 25 copies and its surface clones of 10^3 and 10^4 copies, checks
// each written result against its reference loop (a failing check prints "not timed" and
// registers nothing for it) and registers the timed cases; false when a check failed.
bool RegisterCloneBenchmarks();
void PrintCloneBenchmarks(const BestTimeReporter& reporter);
