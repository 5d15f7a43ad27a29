#pragma once
// A generated, seeded corpus of real-time booleans run as the tools run them: the existing solids
// are host faces, each step reads the volumes from the host, combines the new geometry, removes
// the listed host polygons and writes the result back as the host of the next step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/mesh/CVolumes.h"
#include "core/mesh/tests/BooleanFamilies.h"
#include "core/mesh/tests/BoxScene.h"
#include "core/mesh/tests/VolumeFixtures.h"

namespace volume_test {

using Solid = std::vector<Loop>;

struct Step {
    Solid b;  // may hold several disjoint solids
    e_RTBOOL mode;
    bool swap = false;  // b is the existing object, the result so far the new geometry
};

struct Case {
    std::string name;
    std::vector<Solid> existing;
    std::vector<Step> steps;
    double volume = 0;         // analytic volume of the final result
    bool axisAligned = true;   // no face turned from the axes (the scene's frame or a tool)
    bool cgalManifold = true;  // corefinement can represent the result
    bool manifold = true;      // no edge of the result joins more than two faces
    double tol = 1e-6;
    // Faces nearer each other than tol coincide, so the result may stand that far off the
    // analytic one: the volume this allows (openings within tol of a wall face).
    double slack = 0;
    std::string family = "corpus";  // the group its failures are counted in
    bool decided = true;            // the rules decide the expected volume
};

// The volume error allowed beyond the slack, relative: the rounding of the coordinates, in a turned
// frame or of a turned tool too. What merging within tol may move is the slack's.
constexpr double kVolumeRel = 1e-9;

inline Solid Join(const std::vector<Solid>& parts)
{
    Solid s;
    for (const Solid& p : parts) s.insert(s.end(), p.begin(), p.end());
    return s;
}

inline V3 Rotate(const V3& p, const double m[3][3])
{
    return V3(m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z, m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z,
              m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z);
}

inline void RotateCase(Case& c, const double m[3][3])
{
    auto rot = [&m](Solid& s) {
        for (Loop& l : s)
            for (V3& p : l) p = Rotate(p, m);
    };
    for (Solid& s : c.existing) rot(s);
    for (Step& st : c.steps) rot(st.b);
    c.axisAligned = false;
}

inline double BoxVol(const V3& lo, const V3& hi) { return (hi.x - lo.x) * (hi.y - lo.y) * (hi.z - lo.z); }

// Volume of the overlap of two boxes.
inline double Overlap(const V3& a0, const V3& a1, const V3& b0, const V3& b1)
{
    const double x = std::fmax(0.0, std::fmin(a1.x, b1.x) - std::fmax(a0.x, b0.x));
    const double y = std::fmax(0.0, std::fmin(a1.y, b1.y) - std::fmax(a0.y, b0.y));
    const double z = std::fmax(0.0, std::fmin(a1.z, b1.z) - std::fmax(a0.z, b0.z));
    return x * y * z;
}

// A wall 0.3 thick with n openings (windows and doors) subtracted through it; proud is how far the
// openings stand out of both faces (0: flush). Steps one opening at a time, or all at once.
inline Case WallCase(int n, double proud, bool oneByOne, unsigned seed)
{
    Case c;
    const double tol = 1e-6;
    c.tol = tol;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const double L = 1.5 * n + 1.0, T = 0.3, H = 3.0;
    const V3 w0(0, 0, 0), w1(L, T, H);
    c.existing.push_back(BoxFaces(w0, w1));
    double vol = BoxVol(w0, w1);
    std::vector<Solid> all;
    for (int i = 0; i < n; ++i) {
        const bool door = u(rng) < 0.3;
        const double x0 = 0.6 + 1.5 * i + 0.2 * u(rng), wd = 0.5 + 0.4 * u(rng);
        const double z0 = door ? 0.5 + 0.5 * u(rng) : 0.8 + 0.4 * u(rng), h = door ? 1.5 : 1.0 + 0.5 * u(rng);
        const V3 lo(x0, -proud, z0), hi(x0 + wd, T + proud, z0 + h);
        vol -= Overlap(w0, w1, lo, hi);
        if (proud > 0 && proud <= tol) c.slack += 2 * proud * wd * h;
        if (oneByOne) c.steps.push_back({BoxFaces(lo, hi), RTBOOL_SUB});
        else all.push_back(BoxFaces(lo, hi));
    }
    if (!oneByOne) c.steps.push_back({Join(all), RTBOOL_SUB});
    c.volume = vol;
    char b[96];
    std::snprintf(b, sizeof b, "wall%d_proud%g%s_s%u", n, proud / tol, oneByOne ? "_seq" : "_all", seed);
    c.name = b;
    return c;
}

// Two boxes a and b in one mode; analytic volume from their overlap.
inline Case BoxCase(const std::string& name, const V3& a0, const V3& a1, const V3& b0, const V3& b1, e_RTBOOL mode,
                    bool manifold = true)
{
    Case c;
    c.name = name;
    c.existing.push_back(BoxFaces(a0, a1));
    c.steps.push_back({BoxFaces(b0, b1), mode});
    const double va = BoxVol(a0, a1), vb = BoxVol(b0, b1), vo = Overlap(a0, a1, b0, b1);
    c.volume = mode == RTBOOL_ADD ? va + vb - vo : mode == RTBOOL_SUB ? va - vo : vo;
    c.cgalManifold = manifold;
    c.manifold = manifold;
    return c;
}

// A box with an n-gon prism through it (subtracted), or the prism united with it.
inline Case PrismCase(int n, e_RTBOOL mode)
{
    Case c;
    const double r = 0.3, pi = 3.141592653589793;
    c.existing.push_back(BoxFaces({0, 0, 0}, {1, 1, 1}));
    c.steps.push_back({PrismFaces(0.5, 0.5, r, -0.5, 1.5, n, 0.1), mode});
    const double area = 0.5 * n * r * r * std::sin(2 * pi / n);
    c.volume = mode == RTBOOL_SUB ? 1.0 - area : mode == RTBOOL_ADD ? 1.0 + area : area;
    c.axisAligned = false;
    char b[64];
    std::snprintf(b, sizeof b, "prism%d_%s", n, RtBoolLabel(mode));
    c.name = b;
    return c;
}

// How a box scene is given to the boolean: faces as quads or triangles (diagonals from a seed),
// the whole scene turned into a seeded frame or not.
struct SceneVariant {
    bool triangles = false;
    std::uint64_t diagonals = 0;
    bool turnFrame = false;
    std::uint64_t frameSeed = 0;
};

inline std::string VariantSuffix(const SceneVariant& v)
{
    return std::string(v.triangles ? "_t" : "_q") + (v.turnFrame ? "_r" : "_a");
}

// The case of a scene: its boxes' faces, its steps, and the expected volume and slack.
inline Case SceneCase(const BoxScene& s, const SceneVariant& v, const std::string& name, const std::string& family)
{
    Case c;
    c.name = name;
    c.family = family;
    c.tol = s.tol;
    auto faces = [&](int box) {
        SceneRng rng(v.diagonals + 977u * unsigned(box));
        return SceneBoxFaces(s.boxes[size_t(box)], v.triangles, unsigned(rng.Next()));
    };
    for (int i : s.existing) c.existing.push_back(faces(i));
    bool turned = false;
    for (const SceneStep& st : s.steps) {
        std::vector<Solid> parts;
        for (int i : st.boxes) {
            parts.push_back(faces(i));
            turned = turned || s.boxes[size_t(i)].turn != 0;
        }
        c.steps.push_back({Join(parts), st.mode, st.swap});
    }
    const SceneExpectation e = ExpectScene(s);
    c.volume = e.volume;
    c.slack = e.slack;
    c.manifold = !e.nonManifold && !e.nonManifoldWelded && !e.turnedContact && !e.chained;
    c.decided = e.valid && !e.ambiguous && !e.borderline && !e.joinedByEdge;
    // Corefinement gives the plain boolean of one object, which the rules for tools that meet no
    // object or lie strictly inside one depart from; an empty result it gives as a sliver; and in a
    // turned frame, faces that were coplanar no longer are exactly, so its exact arithmetic meets
    // the slivers between them.
    c.cgalManifold = c.manifold && e.plain && s.existing.size() == 1 && e.volume > 0 && !(v.turnFrame && e.coplanar);
    c.axisAligned = !turned;
    if (v.turnFrame) {
        double m[3][3];
        FrameRotation(m, v.frameSeed);
        RotateCase(c, m);
        c.decided = c.decided && !FrameBorderline(s, m);
    }
    return c;
}

// FNV-1a of a name: seeds that stay with a case however the list around it changes.
inline std::uint64_t NameSeed(const std::string& name)
{
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char ch : name) h = (h ^ ch) * 0x100000001B3ull;
    return h;
}

// Every family scene with quads and with triangles, in the world frame and in a turned one, and
// with swapped operands where the last step allows it.
inline void AddFamilyCases(std::vector<Case>& all)
{
    for (const FamilyScene& f : FamilyScenes())
        for (int tri = 0; tri < 2; ++tri)
            for (int frame = 0; frame < 2; ++frame)
                for (int swap = 0; swap < (f.swappable ? 2 : 1); ++swap) {
                    SceneVariant v;
                    v.triangles = tri;
                    v.turnFrame = frame;
                    const std::string name = f.name + VariantSuffix(v) + (swap ? "_ba" : "");
                    v.diagonals = NameSeed(name);
                    v.frameSeed = NameSeed(f.name);  // one frame for all variants of a scene
                    BoxScene s = f.scene;
                    s.steps.back().swap = swap;
                    all.push_back(SceneCase(s, v, name, f.family));
                }
}

// The area of the union of convex polygons clipped to the rectangle [0, L] x [0, T], swept along
// x: between consecutive events (corners, and crossings of sides) the length of the union's
// section is linear in x, so its length halfway gives the strip's area.
inline double UnionArea(const std::vector<Poly2>& polys, double L, double T)
{
    const Poly2 rect = {{0, 0}, {L, 0}, {L, T}, {0, T}};
    std::vector<Poly2> in;
    for (const Poly2& p : polys) {
        Poly2 c = Clip(p, rect);
        if (c.size() >= 3) in.push_back(c);
    }
    std::vector<double> xs;
    for (size_t a = 0; a < in.size(); ++a)
        for (size_t i = 0; i < in[a].size(); ++i) {
            const P2 &p = in[a][i], &q = in[a][(i + 1) % in[a].size()];
            xs.push_back(p.x);
            for (size_t b = a + 1; b < in.size(); ++b)
                for (size_t j = 0; j < in[b].size(); ++j) {
                    const P2 &r = in[b][j], &s = in[b][(j + 1) % in[b].size()];
                    const double d = (q.x - p.x) * (s.y - r.y) - (q.y - p.y) * (s.x - r.x);
                    if (d == 0) continue;
                    const double u = ((r.x - p.x) * (s.y - r.y) - (r.y - p.y) * (s.x - r.x)) / d;
                    const double v = ((r.x - p.x) * (q.y - p.y) - (r.y - p.y) * (q.x - p.x)) / d;
                    if (u > 0 && u < 1 && v > 0 && v < 1) xs.push_back(p.x + u * (q.x - p.x));
                }
        }
    std::sort(xs.begin(), xs.end());
    double area = 0;
    std::vector<std::pair<double, double>> spans;
    for (size_t k = 0; k + 1 < xs.size(); ++k) {
        const double x0 = xs[k], x1 = xs[k + 1], x = 0.5 * (x0 + x1);
        if (!(x1 > x0)) continue;
        spans.clear();
        for (const Poly2& p : in) {
            double lo = 1e300, hi = -1e300;
            for (size_t i = 0; i < p.size(); ++i) {
                const P2 &a = p[i], &b = p[(i + 1) % p.size()];
                if ((a.x < x) == (b.x < x)) continue;
                const double y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
                lo = std::fmin(lo, y), hi = std::fmax(hi, y);
            }
            if (hi > lo) spans.push_back({lo, hi});
        }
        std::sort(spans.begin(), spans.end());
        double len = 0, end = -1e300;
        for (const auto& s : spans) {
            if (s.second <= end) continue;
            len += s.second - std::fmax(s.first, end);
            end = s.second;
        }
        area += (x1 - x0) * len;
    }
    return area;
}

// The volume of the wall [0, L] x [0, T] x [0, H] within the union of boxes turned about z, by
// slabs between the boxes' bottoms and tops.
inline double WallUnionVolume(const std::vector<SceneBox>& boxes, double L, double T, double H)
{
    std::vector<double> zs = {0, H};
    for (const SceneBox& b : boxes)
        for (double z : {b.lo.z, b.hi.z})
            if (z > 0 && z < H) zs.push_back(z);
    std::sort(zs.begin(), zs.end());
    double v = 0;
    for (size_t k = 0; k + 1 < zs.size(); ++k) {
        const double z = 0.5 * (zs[k] + zs[k + 1]);
        std::vector<Poly2> feet;
        for (const SceneBox& b : boxes)
            if (b.lo.z < z && z < b.hi.z) feet.push_back(Footprint(b));
        v += (zs[k + 1] - zs[k]) * UnionArea(feet, L, T);
    }
    return v;
}

// A wall of about 4 x 0.3 x 2.5 intersected with a tool of k boxes (5 to 20) crossing it, some
// through, some ending inside it from either face, about half of them turned about z; the tool is
// built first as the union of the boxes, box by box, then is the new geometry of the intersection.
// In quads or triangles, in the world frame or a turned one.
inline void AddMultiBoxCases(std::vector<Case>& all)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SceneRng rng(0x7A11B0C5u + seed);
        const double L = 3.5 + rng.Unit(), T = 0.25 + 0.1 * rng.Unit(), H = 2.25 + 0.5 * rng.Unit();
        const int k = 5 + int(rng.Int(16));
        std::vector<SceneBox> boxes;
        for (int i = 0; i < k; ++i) {
            SceneBox b;
            const double x0 = -0.2 + (L - 0.2) * rng.Unit(), z0 = -0.2 + (H - 0.2) * rng.Unit();
            b.lo = V3(x0, -0.05 - 0.25 * rng.Unit(), z0);
            b.hi = V3(x0 + 0.15 + 0.85 * rng.Unit(), T + 0.05 + 0.25 * rng.Unit(), z0 + 0.15 + 1.05 * rng.Unit());
            const int kind = rng.Int(3);  // 0 through, 1 ending inside from the front, 2 from the back
            if (kind == 1) b.hi.y = T * (0.2 + 0.6 * rng.Unit());
            if (kind == 2) b.lo.y = T * (0.2 + 0.6 * rng.Unit());
            if (rng.Chance(0.5)) b.turn = (rng.Unit() - 0.5) * 1.2;
            boxes.push_back(b);
        }
        const double volume = WallUnionVolume(boxes, L, T, H);
        for (int tri = 0; tri < 2; ++tri)
            for (int frame = 0; frame < 2; ++frame) {
                Case c;
                c.name = "multibox_turned_k" + std::to_string(k) + "_int_s" + std::to_string(seed) +
                         (tri ? "_t" : "_q") + (frame ? "_r" : "_a");
                c.family = "multibox";
                SceneRng diagonals(NameSeed(c.name));
                for (int i = 0; i < k; ++i) {
                    Solid f = SceneBoxFaces(boxes[size_t(i)], tri, unsigned(diagonals.Next()));
                    if (i == 0) c.existing.push_back(f);
                    else c.steps.push_back({f, RTBOOL_ADD});
                }
                c.steps.push_back(
                    {SceneBoxFaces({V3(0, 0, 0), V3(L, T, H)}, tri, unsigned(diagonals.Next())), RTBOOL_INT, true});
                c.volume = volume;
                c.axisAligned = false;
                if (frame) {
                    double m[3][3];
                    FrameRotation(m, NameSeed("multibox" + std::to_string(seed)));
                    RotateCase(c, m);
                }
                all.push_back(c);
            }
    }
}

// The whole corpus.
inline std::vector<Case> Corpus()
{
    std::vector<Case> all;
    const double tol = 1e-6;
    // Walls with openings: through, flush, and at the tolerance boundary.
    for (int n : {1, 3, 10}) all.push_back(WallCase(n, 0.05, true, 100u + unsigned(n)));
    for (int n : {20, 50}) all.push_back(WallCase(n, 0.05, false, 200u + unsigned(n)));
    for (double proud : {0.0, 0.5 * tol, tol, 2 * tol}) all.push_back(WallCase(4, proud, true, 7u));

    // Generic boxes in modes 1 to 3, and seeded random pairs.
    for (e_RTBOOL m : {RTBOOL_ADD, RTBOOL_SUB, RTBOOL_INT})
        all.push_back(BoxCase(std::string("cube_offset_") + RtBoolLabel(m), {0, 0, 0}, {1, 1, 1}, {0.3, 0.4, 0.5},
                              {1.3, 1.4, 1.5}, m));
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(0.05, 0.95);
    for (int k = 0; k < 6; ++k) {
        const V3 lo{u(rng) - 0.5, u(rng) - 0.5, u(rng) - 0.5};
        const V3 hi{lo.x + 0.3 + u(rng), lo.y + 0.3 + u(rng), lo.z + 0.3 + u(rng)};
        const e_RTBOOL m = e_RTBOOL(1 + k % 3);
        all.push_back(BoxCase("random" + std::to_string(k) + "_" + RtBoolLabel(m), {0, 0, 0}, {1, 1, 1}, lo, hi, m));
    }
    // Unit cube minus a half cube at a corner.
    all.push_back(BoxCase("corner_sub", {0, 0, 0}, {1, 1, 1}, {0.5, 0.5, 0.5}, {1.5, 1.5, 1.5}, RTBOOL_SUB));

    // Walls united in L and T junctions.
    all.push_back(BoxCase("wall_L", {0, 0, 0}, {5, 0.3, 3}, {0, 0, 0}, {0.3, 5, 3}, RTBOOL_ADD));
    all.push_back(BoxCase("wall_L_overlap", {0, 0, 0}, {5, 0.3, 3}, {-0.1, -0.1, 0.2}, {0.3, 5, 2.8}, RTBOOL_ADD));
    all.push_back(BoxCase("wall_T", {0, 0, 0}, {5, 0.3, 3}, {2, -0.1, 0.3}, {2.3, 5, 2.7}, RTBOOL_ADD));
    all.push_back(BoxCase("wall_T_flush", {0, 0, 0}, {5, 0.3, 3}, {2, 0.3, 0}, {2.3, 5, 3}, RTBOOL_ADD));

    // Degenerate contacts.
    all.push_back(BoxCase("share_face", {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {2, 1, 1}, RTBOOL_ADD));
    all.push_back(BoxCase("face_on_face", {0, 0, 0}, {1, 1, 1}, {0.2, 0.2, 1}, {0.8, 0.8, 1.5}, RTBOOL_ADD));
    all.push_back(BoxCase("share_edge", {0, 0, 0}, {1, 1, 1}, {1, 1, 0}, {2, 2, 1}, RTBOOL_ADD, false));
    all.push_back(BoxCase("touch_vertex", {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {2, 2, 2}, RTBOOL_ADD, false));
    all.push_back(BoxCase("coplanar_sub", {0, 0, 0}, {1, 1, 1}, {0.2, 0.2, 0.5}, {0.8, 0.8, 1}, RTBOOL_SUB));
    all.push_back(BoxCase("sliver_sub", {0, 0, 0}, {1, 1, 1}, {-0.5, -0.5, 10 * tol}, {1.5, 1.5, 2}, RTBOOL_SUB));
    all.push_back(BoxCase("sliver_add", {0, 0, 0}, {1, 1, 1}, {0.2, 0.2, 1 - 10 * tol}, {0.8, 0.8, 2}, RTBOOL_ADD));
    all.push_back(BoxCase("opening_on_edge", {0, 0, 0}, {2, 0.3, 3}, {1.5, -0.1, 1}, {2.5, 0.4, 2}, RTBOOL_SUB));
    {
        // Two openings touching along an edge (the result is non-manifold there).
        Case c =
            BoxCase("openings_share_edge", {0, 0, 0}, {3, 0.3, 3}, {0.5, -0.1, 1}, {1.0, 0.4, 2}, RTBOOL_SUB, false);
        c.steps.push_back({BoxFaces({1.0, -0.1, 2}, {1.5, 0.4, 2.5}), RTBOOL_SUB});
        c.volume -= 0.5 * 0.3 * 0.5;
        all.push_back(c);
    }
    // Faceted solids.
    for (int n : {16, 64}) all.push_back(PrismCase(n, RTBOOL_SUB));
    all.push_back(PrismCase(16, RTBOOL_ADD));
    all.push_back(PrismCase(16, RTBOOL_INT));
    // Seeded rotations of cube minus prism and of generic boxes.
    std::uniform_real_distribution<double> ang(0.0, 6.283185307179586);
    for (int k = 0; k < 4; ++k) {
        Case c = k % 2 ? PrismCase(16, RTBOOL_SUB)
                       : BoxCase("cube_offset_sub", {0, 0, 0}, {1, 1, 1}, {0.3, 0.4, 0.5}, {1.3, 1.4, 1.5}, RTBOOL_SUB);
        const double a = ang(rng), b = ang(rng);
        const double rz[3][3] = {{std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}};
        const double rx[3][3] = {{1, 0, 0}, {0, std::cos(b), -std::sin(b)}, {0, std::sin(b), std::cos(b)}};
        double m[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) m[i][j] = rz[i][0] * rx[0][j] + rz[i][1] * rx[1][j] + rz[i][2] * rx[2][j];
        RotateCase(c, m);
        c.name += "_rot" + std::to_string(k);
        all.push_back(c);
    }
    AddFamilyCases(all);
    AddMultiBoxCases(all);
    return all;
}

// Cases the cut, split and classify steps do not get right, with the reason: the work list of the
// boolean's repair, which empties it. What each case gets wrong today is printed by the corpus test.
inline const std::map<std::string, std::string>& KnownCases()
{
    static const std::map<std::string, std::string> known = {};
    return known;
}

// The result of a case: the faces of the final host.
struct Outcome {
    std::vector<Loop> faces;
    int removedLast = 0;   // host polygons removed by the last step
    int addedLast = 0;     // polygons written by the last step
    bool refused = false;  // a step was refused (it wrote nothing and removed nothing)
    std::string refusal;   // the first refusal's reason and, for a result not closed, its check
};

// Runs the steps: volumes read from the host, the boolean, removals applied, out written. After
// every step the result and the volumes must pass the validators; a refused step must leave out
// and the remove list empty, and the steps after it run on the scene it left.
inline Outcome RunCase(const Case& c)
{
    std::vector<Loop> faces = Join(c.existing);
    Outcome o;
    int step = 0;
    for (const Step& st : c.steps) {
        FakeElements host;
        AddHostFaces(host, st.swap ? st.b : faces);
        CVolumes vol(host, true, false);
        FakeElements tool;
        Polys b(tool);
        AddMeshFaces(b, st.swap ? faces : st.b);
        Polys out(host);
        DynamicArray<int> removed;
        if (!vol.BooleanRT_UV(out, &removed, b, nullptr, st.mode, c.tol)) {
            if (!o.refused && vol.RefusalReason() != nullptr)
                o.refusal = std::string(vol.RefusalReason()) +
                            (vol.RefusalCheck() != nullptr ? std::string(" (") + vol.RefusalCheck() + ")" : "");
            o.refused = true;
            EXPECT_EQ(out.pols.Count() + out.pnts.Count(), 0) << c.name << ", step " << step;
            EXPECT_EQ(removed.m_count, 0) << c.name << ", step " << step;
        }
        EXPECT_EQ(MeshFault(out), "") << c.name << ", step " << step;
        EXPECT_EQ(VolumesFault(vol), "") << c.name << ", step " << step;
        ++step;
        host.Remove(removed);
        faces.clear();
        CollectHostLoops(faces, host, host.removed);
        CollectLoops(faces, out);
        o.removedLast = removed.m_count;
        o.addedLast = out.pols.Count();
    }
    o.faces = faces;
    return o;
}

}  // namespace volume_test
