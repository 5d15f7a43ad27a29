#pragma once
// Seeded random box scenes for the boolean's random loop: a wall and 1 to 5 boxes, one step each
// (difference, union or intersection), every coordinate either free on a coarse grid or on a face
// plane of the boxes so far, in most scenes moved by 0, tol/4, tol/2, tol or 2 tol either way; the
// last box may be turned about z (1e-5 to 0.2 rad, 1e-4 among them). Boxes whose answer the rules leave undecided
// (a gap or sliver between tol and 1.5 tol that matters) or that make solids meet in an edge or a
// corner only are drawn again.

#include <algorithm>
#include <array>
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

// How near the features of a scene's boxes come to each other: the smallest distance, above zero,
// between a corner of one box and a corner, edge or face of another, or between edges of two boxes;
// contact when one of those distances is zero (a corner on a face, edges meeting, faces lying on
// each other). A face crossing another is neither; the least angle of such a crossing is noted. The boxes stand for the operands and every
// result so far, so features a step removes count as well.
struct SceneSeparation {
    double nearest = HUGE_VAL;
    bool contact = false;
    double crossing = HUGE_VAL;  // the least angle (radians) at which a face crosses another's
};

namespace random_detail {

using P3 = std::array<double, 3>;

inline P3 Sub(const P3& a, const P3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline double Dot(const P3& a, const P3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline P3 CrossP(const P3& a, const P3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double Clamp01(double t) { return t < 0 ? 0 : t > 1 ? 1 : t; }

inline double PointSegment(const P3& p, const P3& a, const P3& b)
{
    const P3 ab = Sub(b, a), ap = Sub(p, a);
    const double l = Dot(ab, ab);
    const double t = l > 0 ? Clamp01(Dot(ap, ab) / l) : 0;
    const P3 d = {ap[0] - t * ab[0], ap[1] - t * ab[1], ap[2] - t * ab[2]};
    return std::sqrt(Dot(d, d));
}

// The closest points of two segments, clamped to both.
inline double SegmentSegment(const P3& p1, const P3& q1, const P3& p2, const P3& q2)
{
    const P3 d1 = Sub(q1, p1), d2 = Sub(q2, p2), r = Sub(p1, p2);
    const double a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r), c = Dot(d1, r), b = Dot(d1, d2);
    const double den = a * e - b * b;
    double s = den > 1e-18 * a * e ? Clamp01((b * f - c * e) / den) : 0;
    double t = (b * s + f) / e;
    if (t < 0) t = 0, s = Clamp01(-c / a);
    else if (t > 1) t = 1, s = Clamp01((b - c) / a);
    P3 d;
    for (int k = 0; k < 3; ++k) d[size_t(k)] = p1[size_t(k)] + d1[size_t(k)] * s - p2[size_t(k)] - d2[size_t(k)] * t;
    // Parallel segments: the clamped pair above may miss an end's nearer point on the other.
    const double m = std::min(
        {PointSegment(p1, p2, q2), PointSegment(q1, p2, q2), PointSegment(p2, p1, q1), PointSegment(q2, p1, q1)});
    return std::min(std::sqrt(Dot(d, d)), m);
}

// A point and the convex planar quad f.
inline double PointQuad(const P3& p, const std::array<P3, 4>& f)
{
    const P3 n = CrossP(Sub(f[1], f[0]), Sub(f[3], f[0]));
    bool inside = true;
    for (size_t k = 0; k < 4 && inside; ++k) inside = Dot(CrossP(Sub(f[(k + 1) % 4], f[k]), Sub(p, f[k])), n) >= 0;
    if (inside) return std::fabs(Dot(Sub(p, f[0]), n)) / std::sqrt(Dot(n, n));
    double d = HUGE_VAL;
    for (size_t k = 0; k < 4; ++k) d = std::min(d, PointSegment(p, f[k], f[(k + 1) % 4]));
    return d;
}

// Whether the segment ab passes through the convex planar quad f (touching counts).
inline bool SegmentThroughQuad(const P3& a, const P3& b, const std::array<P3, 4>& f)
{
    const P3 n = CrossP(Sub(f[1], f[0]), Sub(f[3], f[0]));
    const double da = Dot(Sub(a, f[0]), n), db = Dot(Sub(b, f[0]), n);
    if ((da > 0 && db > 0) || (da < 0 && db < 0) || da == db) return false;
    const double t = da / (da - db);
    const P3 p = {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])};
    for (size_t k = 0; k < 4; ++k)
        if (Dot(CrossP(Sub(f[(k + 1) % 4], f[k]), Sub(p, f[k])), n) < 0) return false;
    return true;
}

// The angle between the planes of two quads when they cross (an edge of one through the other),
// else HUGE_VAL; parallel quads do not cross.
inline double CrossingAngle(const std::array<P3, 4>& f, const std::array<P3, 4>& g)
{
    const P3 n = CrossP(Sub(f[1], f[0]), Sub(f[3], f[0])), m = CrossP(Sub(g[1], g[0]), Sub(g[3], g[0]));
    const P3 c = CrossP(n, m);
    const double sine = std::sqrt(Dot(c, c) / (Dot(n, n) * Dot(m, m)));
    if (!(sine > 1e-12)) return HUGE_VAL;
    bool through = false;
    for (size_t k = 0; k < 4 && !through; ++k)
        through = SegmentThroughQuad(f[k], f[(k + 1) % 4], g) || SegmentThroughQuad(g[k], g[(k + 1) % 4], f);
    return through ? std::asin(std::min(sine, 1.0)) : HUGE_VAL;
}

struct BoxFeatures {
    std::array<P3, 8> corner;  // bit 0 x, bit 1 y, bit 2 z at hi
    std::array<std::array<int, 2>, 12> edge;
    std::array<std::array<P3, 4>, 6> face;
};

inline BoxFeatures Features(const SceneBox& b)
{
    BoxFeatures f;
    const double cx = 0.5 * (b.lo.x + b.hi.x), cy = 0.5 * (b.lo.y + b.hi.y);
    const double c = std::cos(b.turn), s = std::sin(b.turn);
    for (int i = 0; i < 8; ++i) {
        const double x = i & 1 ? b.hi.x : b.lo.x, y = i & 2 ? b.hi.y : b.lo.y, z = i & 4 ? b.hi.z : b.lo.z;
        f.corner[size_t(i)] =
            b.turn == 0 ? P3{x, y, z} : P3{cx + c * (x - cx) - s * (y - cy), cy + s * (x - cx) + c * (y - cy), z};
    }
    int e = 0;
    for (int i = 0; i < 8; ++i)
        for (int a = 0; a < 3; ++a)
            if (!(i & (1 << a))) f.edge[size_t(e++)] = {i, i | (1 << a)};
    for (int a = 0; a < 3; ++a) {
        const int u = 1 << ((a + 1) % 3), w = 1 << ((a + 2) % 3);
        for (int side = 0; side < 2; ++side) {
            const int o = side << a;
            f.face[size_t(2 * a + side)] = {f.corner[size_t(o)], f.corner[size_t(o | u)], f.corner[size_t(o | u | w)],
                                            f.corner[size_t(o | w)]};
        }
    }
    return f;
}

}  // namespace random_detail

inline SceneSeparation Separation(const BoxScene& s)
{
    using namespace random_detail;
    SceneSeparation r;
    const double zero = 1e-6 * s.tol;  // below the rounding of a turned corner, far below tol
    const auto note = [&](double d) {
        if (d <= zero) r.contact = true;
        else r.nearest = std::min(r.nearest, d);
    };
    std::vector<BoxFeatures> f;
    for (const SceneBox& b : s.boxes) f.push_back(Features(b));
    for (size_t i = 0; i < f.size(); ++i)
        for (size_t j = 0; j < f.size(); ++j) {
            if (j == i) continue;
            for (const P3& p : f[i].corner) {
                for (const P3& q : f[j].corner) note(std::sqrt(Dot(Sub(p, q), Sub(p, q))));
                for (const auto& e : f[j].edge)
                    note(PointSegment(p, f[j].corner[size_t(e[0])], f[j].corner[size_t(e[1])]));
                for (const auto& q : f[j].face) note(PointQuad(p, q));
            }
            if (j < i) continue;
            for (const auto& a : f[i].face)
                for (const auto& b : f[j].face) r.crossing = std::min(r.crossing, CrossingAngle(a, b));
            for (const auto& e : f[i].edge)
                for (const auto& g : f[j].edge)
                    note(SegmentSegment(f[i].corner[size_t(e[0])], f[i].corner[size_t(e[1])], f[j].corner[size_t(g[0])],
                                        f[j].corner[size_t(g[1])]));
        }
    return r;
}

// The scene's class by its separation: features 10 tol apart or more and no contact (generic),
// the same with contacts, or features nearer than 10 tol.
enum SeparationClass { kSeparatedGeneric, kSeparatedContact, kSeparatedNear };
inline SeparationClass ClassOfSeparation(const SceneSeparation& r, double tol)
{
    return r.nearest < 10 * tol ? kSeparatedNear : r.contact ? kSeparatedContact : kSeparatedGeneric;
}

}  // namespace volume_test
