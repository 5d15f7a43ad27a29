#pragma once
// The hard families of the boolean corpus as seeded box scenes: boxes that only touch or are flush
// with a face an earlier cut left, openings sharing face planes, intersections flush with a wall's
// faces, overhangs stacked at the tolerance, doors stopping near the bottom face, tools turned by
// tiny angles against axis-aligned openings, the containment table, and walls intersected with a
// tool of many boxes built as their union. Each scene is run in union, difference and
// intersection (the tool of many boxes in intersection only); the corpus adds triangulated faces,
// a turned frame and the swapped operands.

#include <string>
#include <utility>
#include <vector>

#include "core/mesh/tests/BoxScene.h"

namespace volume_test {

struct FamilyScene {
    std::string name;
    std::string family;
    BoxScene scene;
    bool swappable = false;  // the last step may run with its operands swapped
};

namespace family_detail {

constexpr double kTol = 1e-6;
constexpr e_RTBOOL kModes[3] = {RTBOOL_SUB, RTBOOL_ADD, RTBOOL_INT};

inline int Add(BoxScene& s, const V3& lo, const V3& hi, double turn = 0)
{
    s.boxes.push_back({lo, hi, turn});
    return int(s.boxes.size()) - 1;
}

// A scene of one existing wall box.
inline BoxScene Wall(const V3& hi)
{
    BoxScene s;
    s.tol = kTol;
    s.existing.push_back(Add(s, V3(0, 0, 0), hi));
    return s;
}

inline void Step(BoxScene& s, const V3& lo, const V3& hi, e_RTBOOL mode, double turn = 0)
{
    s.steps.push_back({{Add(s, lo, hi, turn)}, mode, false});
}

inline std::string Name(const char* family, const std::string& config, e_RTBOOL mode, unsigned seed)
{
    return std::string(family) + "_" + config + "_" + RtBoolLabel(mode) + "_s" + std::to_string(seed);
}

inline void Push(std::vector<FamilyScene>& out, const char* family, const std::string& config, e_RTBOOL mode,
                 unsigned seed, const BoxScene& s, bool swappable)
{
    out.push_back({Name(family, config, mode, seed), family, s, swappable && mode != RTBOOL_SUB});
}

// A wall cut by one opening, then a second box that only touches, or is flush with, a face the
// wall or the opening left: the top, the bottom, the end, the front around the opening, a notch
// flush with the top, a box on the sill's plane below the opening, one beside it sharing its jamb,
// one filling part of it.
inline void TouchAfterCut(std::vector<FamilyScene>& out)
{
    for (unsigned seed = 1; seed <= 2; ++seed) {
        SceneRng rng(seed);
        const double L = 2.25 + 0.75 * rng.Int(2), T = seed == 1 ? 0.25 : 0.3, H = 2;
        const double x0 = 0.25 * (1 + rng.Int(2)), x1 = x0 + 0.75 + 0.25 * rng.Int(2);
        const double z0 = 0.5 + 0.25 * rng.Int(2), z1 = z0 + 0.5;
        struct Config {
            const char* name;
            V3 lo, hi;
        };
        const Config configs[] = {
            {"top", {-0.5, 0, H}, {x1 + 0.25, 0.75, H + 0.5}},
            {"bottom", {x0 - 0.25, -0.25, -0.5}, {x1, T + 0.25, 0}},
            {"end", {L, -0.25, 0.25}, {L + 0.5, T, H - 0.25}},
            {"front", {x0 - 0.25, -0.5, z0 - 0.25}, {x1 + 0.25, 0, z1 + 0.25}},
            {"notch", {x1 + 0.25, -0.5, H - 0.25}, {x1 + 0.75, T + 0.5, H}},
            {"sill", {x0, -0.5, z0 - 0.25}, {x1, T + 0.5, z0}},
            {"jamb", {x1, -0.5, z0}, {x1 + 0.5, T + 0.5, z1}},
            {"fill", {x0, 0, z0}, {x0 + 0.25, T, z1}},
        };
        for (const Config& c : configs)
            for (e_RTBOOL m : kModes) {
                BoxScene s = Wall(V3(L, T, H));
                Step(s, V3(x0, -0.5, z0), V3(x1, 1.5, z1), RTBOOL_SUB);
                Step(s, c.lo, c.hi, m);
                Push(out, "touch", c.name, m, seed, s, true);
            }
    }
    // The reported case: the second box only touches the top.
    BoxScene s = Wall(V3(2.25, 0.25, 2));
    Step(s, V3(0.25, -0.5, 0.75), V3(1.25, 1.5, 1.25), RTBOOL_SUB);
    Step(s, V3(-0.5, 0, 2), V3(1.5, 0.75, 2.5), RTBOOL_SUB);
    out.push_back({"touch_reported_sub", "touch", s, false});
}

// Openings cut one by one that share sill, head and jamb planes (and, flush, the wall's faces),
// then a last step: one more sharing planes, a box filling the first one flush on every face, or
// an intersection ending on the openings' planes.
inline void SharedPlanes(std::vector<FamilyScene>& out)
{
    for (unsigned seed = 1; seed <= 2; ++seed) {
        const double L = seed == 1 ? 4 : 5, T = seed == 1 ? 0.25 : 0.3, H = 3;
        for (int flush = 0; flush < 2; ++flush) {
            const double y0 = flush ? 0 : -0.1, y1 = flush ? T : T + 0.1;
            const char* yName = flush ? "flush" : "through";
            auto openings = [&](BoxScene& s) {
                Step(s, V3(0.5, y0, 1), V3(1.0, y1, 2), RTBOOL_SUB);
                Step(s, V3(1.0, y0, 1), V3(1.5, y1, 1.75), RTBOOL_SUB);  // shares the jamb and the sill
                Step(s, V3(2.0, y0, 1), V3(2.5, y1, 2), RTBOOL_SUB);     // the same sill and head
            };
            {
                BoxScene s = Wall(V3(L, T, H));
                openings(s);
                Step(s, V3(3.0, y0, 0), V3(3.5, y1, 2), RTBOOL_SUB);  // a door under the same head
                Push(out, "planes", std::string(yName) + "_door", RTBOOL_SUB, seed, s, false);
            }
            {
                BoxScene s = Wall(V3(L, T, H));
                openings(s);
                Step(s, V3(0.5, y0, 2), V3(1.0, y1, 2.5), RTBOOL_SUB);  // on the first one's head
                Push(out, "planes", std::string(yName) + "_above", RTBOOL_SUB, seed, s, false);
            }
            for (e_RTBOOL m : {RTBOOL_ADD, RTBOOL_INT}) {
                BoxScene s = Wall(V3(L, T, H));
                openings(s);
                if (m == RTBOOL_ADD) Step(s, V3(0.5, 0, 1), V3(1.0, T, 2), m);  // fills the first
                else Step(s, V3(0.5, -0.1, 1), V3(2.5, T + 0.1, 2), m);         // ends on their planes
                Push(out, "planes", yName, m, seed, s, true);
            }
        }
    }
}

// A wall, possibly cut by openings first (through it, or flush with its faces), and boxes flush
// with its faces (front and back, the bottom, an end) or over the openings, in every mode; union
// and intersection also with the operands swapped.
inline void FlushIntersections(std::vector<FamilyScene>& out)
{
    const double L = 3, T = 0.25, H = 2.5;
    using Box = std::pair<V3, V3>;
    const Box through = {{1, -0.1, 1}, {2, T + 0.1, 2}}, flush = {{1, 0, 1}, {2, T, 2}};
    const Box flushDoor = {{2.25, 0, 0}, {2.75, T, 2}};
    struct Config {
        const char* name;
        std::vector<Box> tool;
        std::vector<Box> openings;  // cut one by one first
    };
    const Config configs[] = {
        {"both_faces", {{{0.5, 0, 0.5}, {1.5, T, 1.5}}}, {}},
        {"door", {{{0.5, 0, 0}, {1.5, T, 2}}}, {}},
        {"front", {{{0.5, 0, 0.5}, {1.5, T + 0.5, 1.5}}}, {}},
        {"end", {{{-0.5, 0, 0}, {1.5, T, H}}}, {}},
        {"frame", {{{0.75, 0, 0.75}, {2.25, T, 2.25}}}, {through}},
        {"frame_flush", {{{0.75, 0, 0.75}, {2.25, T, 2.25}}}, {flush}},
        {"many", {{{0.25, 0, 0.5}, {0.75, T, 1.5}}, {{1.25, 0, 0}, {1.75, T, 2}}, {{2.25, 0, 1}, {2.75, T, 2}}}, {}},
        {"many_cut", {{{0.25, 0, 0.5}, {0.75, T, 1.5}}, {{1.25, 0, 0.5}, {2.5, T, 2.25}}}, {flush}},
        {"openings_box", {{{0.5, -0.1, 0.5}, {2.5, T + 0.1, 2.25}}}, {flush, flushDoor}},
        {"openings_flush", {{{0.5, 0, 0.5}, {2.5, T, 2.25}}}, {flush, flushDoor}},
        {"openings_across", {{{0.5, 0, 1.5}, {2.5, T, 2.5}}}, {flush, flushDoor}},
    };
    for (const Config& c : configs)
        for (e_RTBOOL m : kModes) {
            BoxScene s = Wall(V3(L, T, H));
            for (const Box& o : c.openings) Step(s, o.first, o.second, RTBOOL_SUB);
            SceneStep st{{}, m, false};
            for (const Box& b : c.tool) st.boxes.push_back(Add(s, b.first, b.second));
            s.steps.push_back(st);
            Push(out, "flush", c.name, m, 1, s, true);
        }
}

// Boxes stacked on the wall's top, each overhanging the face below by 0.5, 1 or 2 tol: a ledge
// over the front face, then a second ledge on it (or cut into it, or intersected with it); also
// over the wall's end.
inline void StackedOverhangs(std::vector<FamilyScene>& out)
{
    const double L = 3, T = 0.3, H = 2.5, f[3] = {0.5, 1, 2};
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
            const double d1 = f[a] * kTol, d2 = f[b] * kTol;
            const std::string cfg = "front" + std::to_string(a) + std::to_string(b);
            for (e_RTBOOL m : kModes) {
                BoxScene s = Wall(V3(L, T, H));
                Step(s, V3(0.5, -d1, H), V3(2.5, T, H + 0.2), RTBOOL_ADD);
                if (m == RTBOOL_ADD) Step(s, V3(1.0, -d2, H + 0.2), V3(2.0, T, H + 0.4), m);
                else if (m == RTBOOL_SUB) Step(s, V3(1.0, -d2, H + 0.1), V3(2.0, T - 0.1, H + 0.4), m);
                else Step(s, V3(1.0, -d2, -0.5), V3(2.0, T + 0.5, H + 0.1), m);
                Push(out, "overhang", cfg, m, 1, s, true);
            }
        }
    for (int a = 0; a < 3; ++a) {
        const double d1 = f[a] * kTol, d2 = f[2 - a] * kTol;
        for (e_RTBOOL m : kModes) {
            BoxScene s = Wall(V3(L, T, H));
            Step(s, V3(2.0, 0, H), V3(L + d1, T, H + 0.2), RTBOOL_ADD);
            if (m == RTBOOL_ADD) Step(s, V3(2.5, 0, H + 0.2), V3(L + d2, T, H + 0.4), m);
            else if (m == RTBOOL_SUB) Step(s, V3(2.5, -0.1, H + 0.1), V3(L + d2, T + 0.1, H + 0.4), m);
            else Step(s, V3(1.0, -0.1, -0.5), V3(L + d2, T + 0.1, H + 0.1), m);
            Push(out, "overhang", "end" + std::to_string(a), m, 1, s, true);
        }
    }
}

// A door whose bottom stops within a few tol of the wall's bottom face (above it: short; below:
// through), in every mode; a window whose head stops near the top; a door after an opening.
inline void DoorsNearTheBottom(std::vector<FamilyScene>& out)
{
    const double L = 3, T = 0.25, H = 2.5, f[8] = {-2, -1, -0.5, -0.25, 0.25, 0.5, 1, 2};
    for (int k = 0; k < 8; ++k) {
        const double d = f[k] * kTol;
        const std::string cfg = "bottom" + std::to_string(k);
        for (e_RTBOOL m : kModes) {
            BoxScene s = Wall(V3(L, T, H));
            Step(s, V3(1, -0.1, d), V3(2, T + 0.1, 2), m);
            Push(out, "door", cfg, m, 1, s, true);
        }
        if (k % 2) {
            BoxScene s = Wall(V3(L, T, H));
            Step(s, V3(1, -0.1, 1), V3(2, T + 0.1, H - d), RTBOOL_SUB);
            Push(out, "door", "head" + std::to_string(k), RTBOOL_SUB, 1, s, false);
            BoxScene q = Wall(V3(L, T, H));
            Step(q, V3(0.25, -0.1, 1), V3(0.75, T + 0.1, 2), RTBOOL_SUB);
            Step(q, V3(1, -0.1, d), V3(2, T + 0.1, 2), RTBOOL_SUB);
            Push(out, "door", "second" + std::to_string(k), RTBOOL_SUB, 1, q, false);
        }
    }
}

// A wall with two axis-aligned openings and a tool turned about z by 1e-5 to 1e-3 rad: between
// the openings with its sides against their jambs, or over them with its front against the
// wall's front face and its bottom on their heads.
inline void TinyAngles(std::vector<FamilyScene>& out)
{
    const double L = 2.5, T = 0.3, H = 3, angles[4] = {1e-4, -1e-4, 1e-5, 1e-3};
    for (int a = 0; a < 4; ++a)
        for (int place = 0; place < 2; ++place)
            for (e_RTBOOL m : kModes) {
                BoxScene s = Wall(V3(L, T, H));
                Step(s, V3(0.5, -0.1, 1), V3(1.0, T + 0.1, 2), RTBOOL_SUB);
                Step(s, V3(1.5, -0.1, 1), V3(2.0, T + 0.1, 2), RTBOOL_SUB);
                if (place == 0) Step(s, V3(1.0, -0.2, 0.5), V3(1.5, T + 0.2, 2.5), m, angles[a]);
                else Step(s, V3(0.25, 0, 2), V3(2.25, T - 0.1, 2.5), m, angles[a]);
                Push(out, "angle", std::string(place ? "over" : "between") + std::to_string(a), m, 1, s, true);
            }
}

// The containment table: a tool strictly inside the object, enclosing it, far from it, 2 tol away,
// inside 2 tol under its top, inside on its top face, enclosing it on its bottom face plane; and
// two objects of which the tool crosses or lies in one only.
inline void Containment(std::vector<FamilyScene>& out)
{
    const double g = 2 * kTol;
    struct Config {
        const char* name;
        V3 lo, hi;
    };
    const Config configs[] = {
        {"inside", {0.5, 0.5, 0.5}, {1.5, 1.5, 1.5}},
        {"encloses", {-0.5, -0.5, -0.5}, {2.5, 2.5, 2.5}},
        {"far", {5, 5, 5}, {6, 6, 6}},
        {"near", {2 + g, 0.5, 0.5}, {3, 1.5, 1.5}},
        {"inside_near", {0.5, 0.5, 0.5}, {1.5, 1.5, 2 - g}},
        {"inside_top", {0.5, 0.5, 0.5}, {1.5, 1.5, 2}},
        {"encloses_bottom", {-0.5, -0.5, 0}, {2.5, 2.5, 2.5}},
    };
    for (const Config& c : configs)
        for (e_RTBOOL m : kModes) {
            BoxScene s = Wall(V3(2, 2, 2));
            Step(s, c.lo, c.hi, m);
            Push(out, "contain", c.name, m, 1, s, true);
        }
    for (int inside = 0; inside < 2; ++inside)
        for (e_RTBOOL m : kModes) {
            BoxScene s;
            s.tol = kTol;
            s.existing.push_back(Add(s, V3(0, 0, 0), V3(1, 1, 1)));
            s.existing.push_back(Add(s, V3(3, 0, 0), V3(4, 1, 1)));
            if (inside) Step(s, V3(0.25, 0.25, 0.25), V3(0.75, 0.75, 0.75), m);
            else Step(s, V3(0.5, 0.5, 0.5), V3(1.5, 1.5, 1.5), m);
            Push(out, "contain", inside ? "two_inside" : "two_cross", m, 1, s, false);
        }
}

// A wall intersected with a tool of k boxes (k from 5 to 20) crossing it, their union built first
// box by box in add mode (one to several shells): boxes through the wall, or ending inside it from
// its front or its back, of random sizes along it and up it. The tool is the new geometry of the
// intersection, the wall the object.
inline void MultiBoxIntersections(std::vector<FamilyScene>& out)
{
    for (unsigned seed = 1; seed <= 16; ++seed) {
        SceneRng rng(0x5EED0000u + seed);
        const double L = 3.5 + rng.Unit(), T = 0.25 + 0.1 * rng.Unit(), H = 2.25 + 0.5 * rng.Unit();
        const int k = 5 + int((seed - 1) % 16);
        BoxScene s;
        s.tol = kTol;
        for (int i = 0; i < k; ++i) {
            const double x0 = -0.2 + (L - 0.2) * rng.Unit(), x1 = x0 + 0.15 + 0.85 * rng.Unit();
            const double z0 = -0.2 + (H - 0.2) * rng.Unit(), z1 = z0 + 0.15 + 1.05 * rng.Unit();
            double y0 = -0.05 - 0.25 * rng.Unit(), y1 = T + 0.05 + 0.25 * rng.Unit();
            const int kind = rng.Int(3);  // 0 through, 1 ending inside from the front, 2 from the back
            if (kind == 1) y1 = T * (0.2 + 0.6 * rng.Unit());
            if (kind == 2) y0 = T * (0.2 + 0.6 * rng.Unit());
            const int b = Add(s, V3(x0, y0, z0), V3(x1, y1, z1));
            if (i == 0) s.existing.push_back(b);
            else s.steps.push_back({{b}, RTBOOL_ADD, false});
        }
        s.steps.push_back({{Add(s, V3(0, 0, 0), V3(L, T, H))}, RTBOOL_INT, true});
        Push(out, "multibox", "k" + std::to_string(k), RTBOOL_INT, seed, s, false);
    }
}

}  // namespace family_detail

inline std::vector<FamilyScene> FamilyScenes()
{
    std::vector<FamilyScene> out;
    family_detail::TouchAfterCut(out);
    family_detail::SharedPlanes(out);
    family_detail::FlushIntersections(out);
    family_detail::StackedOverhangs(out);
    family_detail::DoorsNearTheBottom(out);
    family_detail::TinyAngles(out);
    family_detail::Containment(out);
    family_detail::MultiBoxIntersections(out);
    return out;
}

}  // namespace volume_test
