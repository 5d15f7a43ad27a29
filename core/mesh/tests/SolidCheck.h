#pragma once
// The invariants of a boolean's result beyond Check of VolumeFixtures.h: after welding within tol
// every edge is used exactly twice, once each way, and every shell (faces joined through their
// edges) encloses a positive volume or is a hollow of another; and the verdict on a result by kind of failure.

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
    int negativeShells = 0;  // not counting hollows
    int hollows = 0;         // negative shells the others wind once about
    double leastShell = 0;   // the smallest shell volume
    double volume = 0;       // the shells' volumes summed, each about a point of its own
    std::string Text() const
    {
        char b[160];
        std::snprintf(b, sizeof b, ", edges not used once each way %d, shells %d (negative %d, least %.6g)", badEdges,
                      shells, negativeShells, leastShell);
        return base.Text() + b;
    }
};

inline SolidReport CheckSolid(const std::vector<Loop>& loops, double tol, bool crossings = true)
{
    SolidReport r;
    r.base = Check(loops, tol, crossings);
    Welder w(tol);
    // Per undirected edge (low index first): uses low to high, uses high to low, faces using it.
    struct Use {
        int up = 0, down = 0;
        std::vector<int> faces;
    };
    std::map<std::pair<int, int>, Use> edges;
    for (size_t f = 0; f < loops.size(); ++f) {
        const Loop& l = loops[f];
        std::vector<int> c;
        for (const V3& p : l) {
            const int i = w.Index(p);
            if (c.empty() || c.back() != i) c.push_back(i);
        }
        while (c.size() > 1 && c.front() == c.back()) c.pop_back();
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
    // Each shell's volume is summed about a point of its own (its first corner), not the origin:
    // about the origin a tiny shell far out reads as the rounding of terms as large as |p|^3.
    // What rounding leaves is then about eps x |p| x the shell's size squared (a coordinate's
    // difference to that point), the threshold for calling a shell inside out.
    struct Shell {
        bool any = false;
        V3 at{0, 0, 0}, lo{0, 0, 0}, hi{0, 0, 0};
        double volume = 0;
    };
    std::map<int, Shell> shell;
    for (size_t f = 0; f < loops.size(); ++f) {
        const Loop& l = loops[f];
        if (l.empty()) continue;
        Shell& s = shell[root(int(f))];
        if (!s.any) s.at = s.lo = s.hi = l[0];
        s.any = true;
        V3 area(0, 0, 0);
        for (size_t k = 0; k < l.size(); ++k) {
            const V3& p = l[k];
            s.lo = V3(std::fmin(s.lo.x, p.x), std::fmin(s.lo.y, p.y), std::fmin(s.lo.z, p.z));
            s.hi = V3(std::fmax(s.hi.x, p.x), std::fmax(s.hi.y, p.y), std::fmax(s.hi.z, p.z));
            area = area + (p - s.at).Cross(l[(k + 1) % l.size()] - s.at);
        }
        s.volume += (l[0] - s.at).Dot(area) / 6.0;
    }
    r.shells = int(shell.size());
    bool first = true;
    for (const auto& e : shell) {
        const Shell& s = e.second;
        const V3 d = s.hi - s.lo;
        const double size2 = d.Dot(d);
        const double far = std::fmax(std::fmax(std::fabs(s.at.x), std::fabs(s.at.y)), std::fabs(s.at.z));
        const double rounding = 64 * 2.220446049250313e-16 * (far + std::sqrt(size2)) * size2;
        if (s.volume < -std::fmin(1e-12, rounding)) {
            // A hollow: the other shells wind once about a corner of it.
            double sum = 0;
            for (size_t f = 0; f < loops.size(); ++f) {
                const Loop& l = loops[f];
                if (l.size() < 3 || root(int(f)) == e.first) continue;
                for (size_t k = 1; k + 1 < l.size(); ++k) {
                    const V3 x = l[0] - s.at, y = l[k] - s.at, z = l[k + 1] - s.at;
                    const double lx = std::sqrt(x.Dot(x)), ly = std::sqrt(y.Dot(y)), lz = std::sqrt(z.Dot(z));
                    sum +=
                        2 * std::atan2(x.Dot(y.Cross(z)), lx * ly * lz + x.Dot(y) * lz + y.Dot(z) * lx + z.Dot(x) * ly);
                }
            }
            if (std::fabs(sum / (4 * 3.14159265358979323846) - 1) < 0.25) ++r.hollows;
            else ++r.negativeShells;
        }
        r.volume += s.volume;
        r.leastShell = first ? s.volume : std::fmin(r.leastShell, s.volume);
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
// volume of 0 asks for an empty (or flat) result. The volume judged is the shells' (each about a
// point of its own), free of the rounding of a small result far from the origin.
inline Verdict Judge(const SolidReport& r, double expected, double slack, double rel, bool manifold)
{
    Verdict v;
    v.fail[kFailNaN] = !r.base.finite;
    v.fail[kFailOpen] = r.base.openEdges > 0 || (manifold && r.badEdges > 0);
    v.fail[kFailCrossing] = r.base.crossings > 0;
    v.fail[kFailNegative] = r.negativeShells > 0;
    const double dv = std::fmax(0.0, std::fabs(r.volume - expected) - slack);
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
