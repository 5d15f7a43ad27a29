// The window benchmark's part of library_host_bench (its main is FenceBench.cpp's).
#pragma once

class BestTimeReporter;

// Makes the scenes of 10, 100 and 1000 windows, checks every result and registers the timed cases;
// false when a reference result is wrong. A window build whose check fails is reported and not
// timed.
bool RegisterWindowBenchmarks();
void PrintWindowBenchmarks(const BestTimeReporter& reporter);
