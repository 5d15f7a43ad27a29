#pragma once
// Seeded random box scenes for the boolean's random loop: a wall and 1 to 5 boxes, one step each
// (difference, union or intersection), every coordinate either free on a coarse grid or on a face
// plane of the boxes so far, in most scenes moved by 0, tol/4, tol/2, tol or 2 tol either way; the
// last box may be turned about z (1e-5 to 0.2 rad, 1e-4 among them). Boxes whose answer the rules leave undecided
// (a gap or sliver between tol and 1.5 tol that matters) or that make solids meet in an edge or a
// corner only are drawn again.

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/mesh/tests/BooleanCorpus.h"
#include "core/mesh/tests/BoxScene.h"

namespace volume_test {

struct RandomSceneOptions {
    int maxBoxes = 5;
    double nearTolChance = 0.6;  // a scene whose planes may be moved by the offsets at all
    double turnChance = 0.25;
    double swapChance = 0.2;
};

namespace random_detail {

constexpr double kOffsets[] = {0, 0, 0, 0.25, -0.25, 0.5, -0.5, 1, -1, 2, -2};  // in tol

// A coordinate on axis a: on a plane of the boxes so far, moved by an offset, or free on the grid.
inline double Coordinate(SceneRng& rng, const BoxScene& s, int a, double extent, double grid, bool nearTol)
{
    if (rng.Chance(0.55)) {
        std::vector<double> planes;
        for (const SceneBox& b : s.boxes) {
            planes.push_back(a == 0 ? b.lo.x : a == 1 ? b.lo.y : b.lo.z);
            planes.push_back(a == 0 ? b.hi.x : a == 1 ? b.hi.y : b.hi.z);
        }
        const double base = planes[size_t(rng.Int(int(planes.size())))];
        const double off = kOffsets[rng.Int(int(sizeof kOffsets / sizeof kOffsets[0]))];
        return nearTol ? base + off * s.tol : base;
    }
    const int steps = int(1.5 * extent / grid + 0.5);
    return -0.25 * extent + grid * rng.Int(steps + 1);
}

}  // namespace random_detail

// The scene of a seed and the variant it runs in; false when no box could be placed.
inline bool RandomScene(std::uint64_t seed, BoxScene& s, SceneVariant& v,
                        const RandomSceneOptions& opt = RandomSceneOptions())
{
    SceneRng rng(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull);
    s = BoxScene();
    s.tol = 1e-6;
    const double L = 1.5 + 0.25 * rng.Int(19);
    const double T = 0.1 + 0.05 * rng.Int(5);
    const double H = 2 + 0.5 * rng.Int(3);
    const double extent[3] = {L, T, H}, grid[3] = {0.05, 0.025, 0.05};
    s.boxes.push_back({V3(0, 0, 0), V3(L, T, H), 0});
    s.existing.push_back(0);
    const int n = 1 + rng.Int(opt.maxBoxes);
    const bool nearTol = rng.Chance(opt.nearTolChance);
    for (int i = 0; i < n; ++i) {
        const int m = rng.Int(4);
        const e_RTBOOL mode = m < 2 ? RTBOOL_SUB : m == 2 ? RTBOOL_ADD : RTBOOL_INT;
        static const double turns[] = {1e-4, -1e-4, 1e-5, 1e-3, 0.02, -0.2};
        const double turn = i == n - 1 && rng.Chance(opt.turnChance) ? turns[rng.Int(6)] : 0.0;
        bool placed = false;
        for (int attempt = 0; attempt < 40 && !placed; ++attempt) {
            double lo[3], hi[3];
            bool ok = true;
            for (int a = 0; a < 3 && ok; ++a) {
                if (a == 1 && rng.Chance(0.3)) {
                    // Through the wall, proud of both faces.
                    lo[a] = -0.1, hi[a] = T + 0.1;
                    continue;
                }
                lo[a] = random_detail::Coordinate(rng, s, a, extent[a], grid[a], nearTol);
                hi[a] = random_detail::Coordinate(rng, s, a, extent[a], grid[a], nearTol);
                if (hi[a] < lo[a]) std::swap(lo[a], hi[a]);
                ok = hi[a] - lo[a] >= 2 * grid[a];
            }
            if (!ok) continue;
            s.boxes.push_back({V3(lo[0], lo[1], lo[2]), V3(hi[0], hi[1], hi[2]), turn});
            s.steps.push_back({{int(s.boxes.size()) - 1}, mode, false});
            const SceneExpectation e = ExpectScene(s, false);
            placed = e.valid && !e.ambiguous && !e.nonManifold;
            if (!placed) {
                s.steps.pop_back();
                s.boxes.pop_back();
            }
        }
        if (!placed) break;
    }
    if (s.steps.empty()) return false;
    SceneStep& last = s.steps.back();
    if (last.mode != RTBOOL_SUB && rng.Chance(opt.swapChance)) {
        last.swap = true;
        const SceneExpectation e = ExpectScene(s, false);
        if (!e.valid || e.ambiguous || e.nonManifold) last.swap = false;
    }
    v = SceneVariant();
    v.triangles = rng.Chance(0.5);
    v.diagonals = rng.Next();
    v.turnFrame = rng.Chance(0.5);
    v.frameSeed = rng.Next();
    return true;
}

// What a scene holds beyond exact contacts: bit 0 a coordinate within 2.5 tol of another box's
// plane on its axis (but not on it), bit 1 a turned box.
inline int SceneClass(const BoxScene& s)
{
    int c = 0;
    for (size_t i = 0; i < s.boxes.size(); ++i) {
        const SceneBox& a = s.boxes[i];
        if (a.turn != 0) c |= 2;
        for (size_t j = 0; j < s.boxes.size(); ++j) {
            if (j == i) continue;
            const SceneBox& b = s.boxes[j];
            const double pa[6] = {a.lo.x, a.lo.y, a.lo.z, a.hi.x, a.hi.y, a.hi.z};
            const double pb[6] = {b.lo.x, b.lo.y, b.lo.z, b.hi.x, b.hi.y, b.hi.z};
            for (int p = 0; p < 6; ++p)
                for (int q = p % 3; q < 6; q += 3) {
                    const double d = std::fabs(pa[p] - pb[q]);
                    if (d > 0 && d <= 2.5 * s.tol) c |= 1;
                }
        }
    }
    return c;
}

}  // namespace volume_test
