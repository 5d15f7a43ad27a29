#pragma once
// Box scenes as bytes, for the boolean's fuzz target and its seeds. Every byte string decodes to a
// small scene or to none; sizes are bounded (one or two existing boxes, one to five steps, each
// coordinate within 164 m, every box at least 1 cm wide).
//
// Layout:
//   byte 0   flags: bit 0 triangles, bit 1 turned frame, bit 2 last step swapped, bit 3 a second
//            existing box, bits 4-6 steps - 1 (taken modulo 5)
//   byte 1   frame seed; byte 2 diagonal seed
//   then per box, the existing ones first: for a step one byte (mode = {sub, add, int}[b % 3],
//   turn = kSceneTurns[(b / 3) % 8], honoured on the last step only), then six coordinates (lo x,
//   y, z, hi x, y, z) of two bytes s, v each:
//     s bit 7 clear: the value ((s << 8 | v) - 16384) / 100 m
//     s bit 7 set:   plane (s & 0x3F) of that axis's planes so far (lo, hi of each box in order,
//                    taken modulo their count) moved by kSceneOffsets[v % 11] tol
// A box cut short ends the scene before it; a scene needs its first existing box and one step.
// Two existing boxes that overlap or come within 2 tol are read as the first alone.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/mesh/tests/BooleanCorpus.h"
#include "core/mesh/tests/BoxScene.h"

namespace volume_test {

constexpr double kSceneTurns[8] = {0, 1e-4, -1e-4, 1e-5, 1e-3, 0.02, -0.2, 0.5};
constexpr double kSceneOffsets[11] = {0, 0.25, -0.25, 0.5, -0.5, 1, -1, 2, -2, 4, -4};  // in tol
constexpr int kSceneMaxSteps = 5;

namespace scene_bytes_detail {

inline double Axis(const V3& p, int a) { return a == 0 ? p.x : a == 1 ? p.y : p.z; }
inline void SetAxis(V3& p, int a, double v) { (a == 0 ? p.x : a == 1 ? p.y : p.z) = v; }

inline std::vector<double> Planes(const BoxScene& s, int a)
{
    std::vector<double> planes;
    for (const SceneBox& b : s.boxes) planes.push_back(Axis(b.lo, a)), planes.push_back(Axis(b.hi, a));
    return planes;
}

}  // namespace scene_bytes_detail

inline bool DecodeScene(const std::uint8_t* data, std::size_t size, BoxScene& s, SceneVariant& v)
{
    using namespace scene_bytes_detail;
    s = BoxScene();
    s.tol = 1e-6;
    v = SceneVariant();
    if (size < 3) return false;
    const unsigned flags = data[0];
    v.triangles = flags & 1u;
    v.turnFrame = (flags >> 1) & 1u;
    v.frameSeed = data[1];
    v.diagonals = 0x9E3779B97F4A7C15ull * (std::uint64_t(data[2]) + 1);
    const int existing = 1 + int((flags >> 3) & 1u), steps = 1 + int((flags >> 4) & 7u) % kSceneMaxSteps;
    std::size_t at = 3;
    for (int b = 0; b < existing + steps; ++b) {
        const bool step = b >= existing;
        const std::size_t need = (step ? 1 : 0) + 12;
        if (size - at < need) break;
        e_RTBOOL mode = RTBOOL_SUB;
        double turn = 0;
        if (step) {
            const unsigned m = data[at++];
            mode = m % 3 == 0 ? RTBOOL_SUB : m % 3 == 1 ? RTBOOL_ADD : RTBOOL_INT;
            if (b == existing + steps - 1) turn = kSceneTurns[(m / 3) % 8];
        }
        SceneBox box;
        for (int c = 0; c < 6; ++c) {
            const unsigned sel = data[at], val = data[at + 1];
            at += 2;
            const int a = c % 3;
            double x;
            if (sel & 0x80u) {
                const std::vector<double> planes = Planes(s, a);
                x = planes.empty() ? 0.0 : planes[(sel & 0x3Fu) % planes.size()];
                x += kSceneOffsets[val % 11] * s.tol;
            } else {
                x = double(int((sel << 8) | val) - 16384) / 100.0;
            }
            SetAxis(c < 3 ? box.lo : box.hi, a, x);
        }
        for (int a = 0; a < 3; ++a) {
            double lo = Axis(box.lo, a), hi = Axis(box.hi, a);
            if (hi < lo) std::swap(lo, hi);
            if (hi - lo < 0.01) hi = lo + 0.01;
            SetAxis(box.lo, a, lo), SetAxis(box.hi, a, hi);
        }
        box.turn = turn;
        if (!step && b == 1) {
            // A second object must keep clear of the first.
            const SceneBox& f = s.boxes[0];
            const double g = 2 * s.tol;
            const bool apart = box.lo.x > f.hi.x + g || f.lo.x > box.hi.x + g || box.lo.y > f.hi.y + g ||
                               f.lo.y > box.hi.y + g || box.lo.z > f.hi.z + g || f.lo.z > box.hi.z + g;
            if (!apart) continue;
        }
        s.boxes.push_back(box);
        if (step) s.steps.push_back({{int(s.boxes.size()) - 1}, mode, false});
        else s.existing.push_back(int(s.boxes.size()) - 1);
    }
    if (s.existing.empty() || s.steps.empty()) return false;
    if (((flags >> 2) & 1u) && s.steps.back().mode != RTBOOL_SUB) s.steps.back().swap = true;
    return true;
}

// The bytes of a scene (boxes in the order existing, then one per step), or false when a
// coordinate is neither a whole centimetre nor a plane so far moved by one of the offsets, or the
// scene has more boxes or steps than the form holds.
inline bool EncodeScene(const BoxScene& s, std::uint8_t frameSeed, std::uint8_t diagonalSeed, bool triangles,
                        bool turnFrame, std::vector<std::uint8_t>& out)
{
    using namespace scene_bytes_detail;
    out.clear();
    const int existing = int(s.existing.size()), steps = int(s.steps.size());
    if (existing < 1 || existing > 2 || steps < 1 || steps > kSceneMaxSteps) return false;
    const bool swap = s.steps.back().swap;
    out.push_back(std::uint8_t((triangles ? 1 : 0) | (turnFrame ? 2 : 0) | (swap ? 4 : 0) | (existing == 2 ? 8 : 0) |
                               ((steps - 1) << 4)));
    out.push_back(frameSeed);
    out.push_back(diagonalSeed);
    BoxScene so_far;
    so_far.tol = s.tol;
    std::vector<int> order(s.existing.begin(), s.existing.end());
    for (const SceneStep& st : s.steps) {
        if (st.boxes.size() != 1 || (st.swap && &st != &s.steps.back())) return false;
        order.push_back(st.boxes[0]);
    }
    for (size_t k = 0; k < order.size(); ++k) {
        const SceneBox& box = s.boxes[size_t(order[k])];
        const bool step = int(k) >= existing;
        if (step) {
            const SceneStep& st = s.steps[k - size_t(existing)];
            int t = -1;
            for (int i = 0; i < 8; ++i)
                if (kSceneTurns[i] == box.turn) t = i;
            if (t < 0 || (box.turn != 0 && k + 1 != order.size())) return false;
            const int m = st.mode == RTBOOL_SUB ? 0 : st.mode == RTBOOL_ADD ? 1 : st.mode == RTBOOL_INT ? 2 : -1;
            if (m < 0) return false;
            out.push_back(std::uint8_t(m + 3 * t));
        } else if (box.turn != 0) {
            return false;
        }
        for (int c = 0; c < 6; ++c) {
            const int a = c % 3;
            const double x = Axis(c < 3 ? box.lo : box.hi, a);
            const long long cm = std::llround(x * 100);
            if (cm >= -16384 && cm < 16384 && double(cm) / 100.0 == x) {
                const unsigned w = unsigned(cm + 16384);
                out.push_back(std::uint8_t(w >> 8)), out.push_back(std::uint8_t(w & 0xFF));
                continue;
            }
            const std::vector<double> planes = Planes(so_far, a);
            bool found = false;
            for (size_t p = 0; p < planes.size() && p < 64 && !found; ++p)
                for (int o = 0; o < 11 && !found; ++o)
                    if (planes[p] + kSceneOffsets[o] * s.tol == x) {
                        out.push_back(std::uint8_t(0x80 | p)), out.push_back(std::uint8_t(o));
                        found = true;
                    }
            if (!found) return false;
        }
        so_far.boxes.push_back(box);
    }
    return true;
}

}  // namespace volume_test
