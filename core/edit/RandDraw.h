// The random draws of the random UV utility and the clone code: one source for the process, a
// function giving a draw r in [0, max] and its range's maximum max > 0. By default the C
// library's rand with RAND_MAX (never seeded here: the sequence goes on from where the process
// left it); a host or a test puts its own in. Kept apart from the foundation's Rand (the jitter's
// own reproducible generator).
#pragma once

struct RandDraw {
    long long r = 0;
    long long max = 1;
    // r / max in [0, 1].
    double Unit() const { return double(r) / double(max); }
    // r / (max + 1) in [0, 1).
    double UnitOpen() const { return double(r) / (double(max) + 1); }
};

using RandDrawSource = RandDraw (*)();

// Installs the source (null: the C library's again); gives the previous one.
RandDrawSource SetRandDrawSource(RandDrawSource source);
// One draw from the installed source; a draw outside [0, max] or a max below 1 is clamped into range.
RandDraw DrawRand();
