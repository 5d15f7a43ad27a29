#pragma once
// The invariants of a boolean's result beyond Check of VolumeFixtures.h: after welding within tol
// every edge is used exactly twice, once each way, and every shell (faces joined through their
// edges) encloses a positive volume; and the verdict on a result by kind of failure.

#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "core/mesh/tests/VolumeFixtures.h"

namespace volume_test {

struct SolidReport {
    Report base;
    int badEdges = 0;  // welded edges not used exactly once each way
    int shells = 0;
    int negativeShells = 0;
    double leastShell = 0;  // the smallest shell volume
    std::string Text() const
    {
        char b[160];
        std::snprintf(b, sizeof b, ", edges not used once each way %d, shells %d (negative %d, least %.6g)", badEdges,
                      shells, negativeShells, leastShell);
        return base.Text() + b;
    }
};

inline SolidReport CheckSolid(const std::vector<Loop>& loops, double tol)
{
    SolidReport r;
    r.base = Check(loops, tol);
    Welder w(tol);
    // Per undirected edge (low index first): uses low to high, uses high to low, faces using it.
    struct Use {
        int up = 0, down = 0;
        std::vector<int> faces;
    };
    std::map<std::pair<int, int>, Use> edges;
    std::vector<double> faceVolume;
    for (size_t f = 0; f < loops.size(); ++f) {
        const Loop& l = loops[f];
        std::vector<int> c;
        for (const V3& p : l) {
            const int i = w.Index(p);
            if (c.empty() || c.back() != i) c.push_back(i);
        }
        while (c.size() > 1 && c.front() == c.back()) c.pop_back();
        V3 area(0, 0, 0);
        for (size_t k = 0; k < l.size(); ++k) area = area + l[k].Cross(l[(k + 1) % l.size()]);
        faceVolume.push_back(l.empty() ? 0.0 : l[0].Dot(area) / 6.0);
        for (size_t k = 0; k < c.size() && c.size() >= 2; ++k) {
            const int a = c[k], b = c[(k + 1) % c.size()];
            Use& u = edges[{std::min(a, b), std::max(a, b)}];
            (a < b ? u.up : u.down) += 1;
            u.faces.push_back(int(f));
        }
    }
    std::vector<int> parent(loops.size());
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&](int x) {
        while (parent[size_t(x)] != x) x = parent[size_t(x)] = parent[size_t(parent[size_t(x)])];
        return x;
    };
    for (const auto& e : edges) {
        if (e.second.up != 1 || e.second.down != 1) ++r.badEdges;
        for (int f : e.second.faces) parent[size_t(root(f))] = root(e.second.faces[0]);
    }
    std::map<int, double> shell;
    for (size_t f = 0; f < loops.size(); ++f) shell[root(int(f))] += faceVolume[f];
    r.shells = int(shell.size());
    bool first = true;
    for (const auto& s : shell) {
        if (s.second < -1e-12) ++r.negativeShells;
        r.leastShell = first ? s.second : std::fmin(r.leastShell, s.second);
        first = false;
    }
    return r;
}

// Kinds of failure, counted separately (one result may show several). A step the boolean refused
// (its result would not have been a closed solid) is a failure of its own kind, and the only one
// its case shows: the scene it leaves is the one before that step.
enum FailKind : int { kFailNaN, kFailOpen, kFailCrossing, kFailNegative, kFailVolume, kFailRefused, kFailKinds };
inline const char* FailKindName(int k)
{
    static const char* const names[kFailKinds] = {"NaN",          "open",   "crossing", "negative volume",
                                                  "wrong volume", "refused"};
    return k >= 0 && k < kFailKinds ? names[k] : "?";
}

struct Verdict {
    bool fail[kFailKinds] = {};
    double error = 0;  // relative volume error beyond the slack
    bool Ok() const
    {
        for (bool f : fail)
            if (f) return false;
        return true;
    }
    std::string Kinds() const
    {
        std::string s;
        for (int k = 0; k < kFailKinds; ++k)
            if (fail[k]) s += std::string(s.empty() ? "" : ", ") + FailKindName(k);
        return s.empty() ? "ok" : s;
    }
};

// manifold: the expected result has no edge where more than two faces meet, so every edge must be
// used exactly once each way; otherwise the uses of each edge need only balance. An expected
// volume of 0 asks for an empty (or flat) result.
inline Verdict Judge(const SolidReport& r, double expected, double slack, double rel, bool manifold)
{
    Verdict v;
    v.fail[kFailNaN] = !r.base.finite;
    v.fail[kFailOpen] = r.base.openEdges > 0 || (manifold && r.badEdges > 0);
    v.fail[kFailCrossing] = r.base.crossings > 0;
    v.fail[kFailNegative] = r.base.volume < -1e-12 || r.negativeShells > 0;
    const double dv = std::fmax(0.0, std::fabs(r.base.volume - expected) - slack);
    v.error = dv / std::fmax(std::fabs(expected), 1e-300);
    v.fail[kFailVolume] = !(dv <= rel * std::fabs(expected) + 1e-15);
    return v;
}

// The verdict on a case: a refused step makes it refused alone, else Judge's.
inline Verdict JudgeRun(bool refused, const SolidReport& r, double expected, double slack, double rel, bool manifold)
{
    if (!refused) return Judge(r, expected, slack, rel, manifold);
    Verdict v;
    v.fail[kFailRefused] = true;
    return v;
}

}  // namespace volume_test
