#pragma once
// Scenes of boxes combined step by step as the tools combine them, and what each should give: the
// boxes (axis-aligned; those of the last step may be turned about z), their faces as quads or
// triangles, and the expected volume from the cells of the boxes' arrangement under the rules of
// the real-time boolean (an object the tool does not meet stays; a tool of one box strictly inside
// leaves a hollow, one of several subtracts nothing; features within tol merge), with the volume
// the merging of faces within tol may move.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/mesh/CVolumes.h"
#include "core/mesh/tests/VolumeFixtures.h"

namespace volume_test {

// SplitMix64: the same numbers with every compiler and library.
class SceneRng {
public:
    explicit SceneRng(std::uint64_t seed) : m_s(seed) {}
    std::uint64_t Next()
    {
        std::uint64_t z = (m_s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Int(int n) { return int(Next() % std::uint64_t(n)); }   // [0, n)
    double Unit() { return double(Next() >> 11) * 0x1.0p-53; }  // [0, 1)
    bool Chance(double p) { return Unit() < p; }

private:
    std::uint64_t m_s;
};

struct SceneBox {
    V3 lo, hi;
    double turn = 0;  // radians about the z axis through the box's centre
};

struct SceneStep {
    std::vector<int> boxes;  // disjoint boxes, one tool
    e_RTBOOL mode = RTBOOL_SUB;
    bool swap = false;  // the tool is the existing object and the result so far the new geometry
};

struct BoxScene {
    std::vector<SceneBox> boxes;
    std::vector<int> existing;  // disjoint boxes, one object each
    std::vector<SceneStep> steps;
    double tol = 1e-6;
};

struct P2 {
    double x, y;
};
using Poly2 = std::vector<P2>;

inline double Cross2(const P2& o, const P2& a, const P2& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

inline double Area2(const Poly2& p)
{
    double a = 0;
    for (size_t k = 0; k < p.size(); ++k) {
        const P2 &u = p[k], &v = p[(k + 1) % p.size()];
        a += u.x * v.y - u.y * v.x;
    }
    return 0.5 * a;
}

// The anticlockwise footprint of the box grown by g on every side (in its own frame).
inline Poly2 Footprint(const SceneBox& b, double g = 0)
{
    const double x0 = b.lo.x - g, y0 = b.lo.y - g, x1 = b.hi.x + g, y1 = b.hi.y + g;
    Poly2 p = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (b.turn == 0) return p;
    const double cx = 0.5 * (b.lo.x + b.hi.x), cy = 0.5 * (b.lo.y + b.hi.y);
    const double c = std::cos(b.turn), s = std::sin(b.turn);
    for (P2& q : p) {
        const double dx = q.x - cx, dy = q.y - cy;
        q = {cx + c * dx - s * dy, cy + s * dx + c * dy};
    }
    return p;
}

// Sutherland-Hodgman: the convex polygon p clipped by the convex anticlockwise polygon q.
inline Poly2 Clip(const Poly2& p, const Poly2& q)
{
    Poly2 out = p;
    for (size_t e = 0; e < q.size() && !out.empty(); ++e) {
        const P2 &a = q[e], &b = q[(e + 1) % q.size()];
        Poly2 in;
        in.swap(out);
        for (size_t k = 0; k < in.size(); ++k) {
            const P2 &u = in[k], &v = in[(k + 1) % in.size()];
            const double du = Cross2(a, b, u), dv = Cross2(a, b, v);
            if (du >= 0) out.push_back(u);
            if ((du >= 0) != (dv >= 0)) {
                const double t = du / (du - dv);
                out.push_back({u.x + t * (v.x - u.x), u.y + t * (v.y - u.y)});
            }
        }
    }
    return out;
}

// Volume of the overlap of the axis box lo..hi and the box b grown by g.
inline double OverlapWithBox(const V3& lo, const V3& hi, const SceneBox& b, double g)
{
    const double z = std::fmin(hi.z, b.hi.z + g) - std::fmax(lo.z, b.lo.z - g);
    if (!(z > 0)) return 0;
    if (b.turn == 0) {
        const double x = std::fmin(hi.x, b.hi.x + g) - std::fmax(lo.x, b.lo.x - g);
        const double y = std::fmin(hi.y, b.hi.y + g) - std::fmax(lo.y, b.lo.y - g);
        return x > 0 && y > 0 ? x * y * z : 0.0;
    }
    const Poly2 cell = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    const double a = Area2(Clip(cell, Footprint(b, g)));
    return a > 0 ? a * z : 0.0;
}

inline double SceneBoxVolume(const SceneBox& b) { return (b.hi.x - b.lo.x) * (b.hi.y - b.lo.y) * (b.hi.z - b.lo.z); }

// The faces of the box, outward: quads, or each quad as two triangles with the diagonal from
// bit f of diagonals (0: corners 0-2, 1: corners 1-3).
inline std::vector<Loop> SceneBoxFaces(const SceneBox& b, bool triangles, unsigned diagonals)
{
    std::vector<Loop> faces = BoxFaces(b.lo, b.hi);
    if (b.turn != 0) {
        const double cx = 0.5 * (b.lo.x + b.hi.x), cy = 0.5 * (b.lo.y + b.hi.y);
        const double c = std::cos(b.turn), s = std::sin(b.turn);
        for (Loop& l : faces)
            for (V3& p : l) {
                const double dx = p.x - cx, dy = p.y - cy;
                p = V3(cx + c * dx - s * dy, cy + s * dx + c * dy, p.z);
            }
    }
    if (!triangles) return faces;
    std::vector<Loop> tris;
    for (size_t f = 0; f < faces.size(); ++f) {
        const Loop& q = faces[f];
        if ((diagonals >> f) & 1u) {
            tris.push_back({q[0], q[1], q[3]});
            tris.push_back({q[1], q[2], q[3]});
        } else {
            tris.push_back({q[0], q[1], q[2]});
            tris.push_back({q[0], q[2], q[3]});
        }
    }
    return tris;
}

// The scene as text, exact enough to rebuild it (for reports of failing seeds).
inline std::string SceneText(const BoxScene& s)
{
    std::string t;
    char b[200];
    for (size_t i = 0; i < s.boxes.size(); ++i) {
        const SceneBox& x = s.boxes[i];
        std::snprintf(b, sizeof b, "%s(%.17g,%.17g,%.17g)-(%.17g,%.17g,%.17g)", i ? " " : "", x.lo.x, x.lo.y, x.lo.z,
                      x.hi.x, x.hi.y, x.hi.z);
        t += b;
        if (x.turn != 0) {
            std::snprintf(b, sizeof b, " turned %.17g", x.turn);
            t += b;
        }
        for (const SceneStep& st : s.steps)
            for (int k : st.boxes)
                if (k == int(i)) t += std::string(" ") + RtBoolLabel(st.mode) + (st.swap ? " swapped" : "");
    }
    return t;
}

// A rotation of the whole scene from a seed (about z, then x, then z again).
inline void FrameRotation(double m[3][3], std::uint64_t seed)
{
    SceneRng rng(seed * 0x2545F4914F6CDD1Dull + 7);
    const double a = 6.283185307179586 * rng.Unit();
    const double b = 0.2 + 2.7 * rng.Unit();
    const double c = 6.283185307179586 * rng.Unit();
    const double rz1[3][3] = {{std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}};
    const double rx[3][3] = {{1, 0, 0}, {0, std::cos(b), -std::sin(b)}, {0, std::sin(b), std::cos(b)}};
    const double rz2[3][3] = {{std::cos(c), -std::sin(c), 0}, {std::sin(c), std::cos(c), 0}, {0, 0, 1}};
    double t[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) t[i][j] = rz1[i][0] * rx[0][j] + rz1[i][1] * rx[1][j] + rz1[i][2] * rx[2][j];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] = t[i][0] * rz2[0][j] + t[i][1] * rz2[1][j] + t[i][2] * rz2[2][j];
}

// ---- the expected result ----------------------------------------------------------------------

struct SceneExpectation {
    double volume = 0;
    double slack = 0;          // what merging faces within tol may move the volume by
    bool coplanar = false;     // faces of different boxes lie in one plane and meet
    bool valid = true;         // false: a turned box before the last step (the cells cannot hold it)
    bool ambiguous = false;    // a rule's answer depends on a gap or sliver between tol and 1.5 tol
    bool nonManifold = false;  // solids of the result meet in an edge or a corner only
    // They do once faces within tol are welded: a face shared only along a strip no wider than tol
    // is an edge (a result that is right, though the scenes are drawn on nonManifold alone).
    bool nonManifoldWelded = false;
    bool plain = true;  // every step gave the plain boolean of the sets
    // The last step's tool is turned (the cells cannot hold it) and, taken unturned, leaves solids
    // meeting in an edge or a corner: the turned one may as well (by a small angle it stays within
    // tol of the faces it turns away from near its middle), so the result need only be closed.
    bool turnedContact = false;
    // On some axis a plane lies within tol of two others that lie farther than tol apart: which
    // one it merges with is a choice the cells do not make (a sliver may stay or go), so the
    // result may as well meet in an edge there.
    bool chained = false;
    // An intersection tells objects apart (keeping one it does not meet) in a state whose solids
    // meet in an edge or a corner, welded or not: whether solids joined so are one object the rules
    // do not say (the scenes are not drawn on it).
    bool joinedByEdge = false;
    // Two planes on one axis lie tol apart within its rounding (kMergeAbove to kMergeBelow tol),
    // or a turned tool's side comes that near a parallel face (TurnedSideBorderline): whether they merge is the rounding's choice, so the rules decide neither the volume nor
    // where the result's faces meet (the scenes are not drawn on it).
    bool borderline = false;
};

// Whether planes on one axis (unsorted) hold such a chain: in sorted order a run of planes each
// within limit of the next that spans more than limit.
inline bool PlaneChain(std::vector<double> w, double limit)
{
    std::sort(w.begin(), w.end());
    w.erase(std::unique(w.begin(), w.end()), w.end());
    for (size_t t = 0; t + 2 < w.size(); ++t)
        for (size_t j = t + 1; j < w.size() && w[j] - w[j - 1] <= limit; ++j)
            if (w[j] - w[t] > limit) return true;  // w[j - 1] is within limit of both
    return false;
}

// Whether two planes on one axis (unsorted) lie between lo and hi apart.
inline bool PlanesApart(std::vector<double> w, double lo, double hi)
{
    std::sort(w.begin(), w.end());
    for (size_t t = 0; t < w.size(); ++t)
        for (size_t j = t + 1; j < w.size() && w[j] - w[t] <= hi; ++j)
            if (w[j] - w[t] >= lo) return true;
    return false;
}

// Gaps up to this close and slivers up to this thin merge; the second bound ends the band in which
// the answer is taken as undecided.
constexpr double kMergeBelow = 1.01, kMergeUndecided = 1.49;
// Gaps and slivers at least this wide (in tol) stay, once the rounding of tol is allowed for.
constexpr double kMergeAbove = 0.99;

// Whether a side of the turned box b comes closest to a parallel face of another box, over the
// part where they face each other or lie side by side within tol, tol apart within its rounding
// (kMergeAbove to kMergeBelow tol): as for planes on one axis, whether they merge, and where, is
// the rounding's choice.
inline bool TurnedSideBorderline(const BoxScene& s, const SceneBox& b)
{
    const Poly2 foot = Footprint(b);
    for (int k = 0; k < 4; ++k) {
        // Sides lo.y, hi.x, hi.y, lo.x in order: u runs along the side, w across it.
        const bool xSide = k % 2 == 1;
        const P2 &p = foot[size_t(k)], &q = foot[size_t((k + 1) % 4)];
        double u0 = xSide ? p.y : p.x, w0 = xSide ? p.x : p.y, u1 = xSide ? q.y : q.x, w1 = xSide ? q.x : q.y;
        if (u1 < u0) std::swap(u0, u1), std::swap(w0, w1);
        const auto across = [&](double u) { return u1 > u0 ? w0 + (w1 - w0) * (u - u0) / (u1 - u0) : w0; };
        for (const SceneBox& x : s.boxes) {
            const double t = s.tol;
            if (&x == &b || x.turn != 0 || !(b.lo.z <= x.hi.z + t && b.hi.z >= x.lo.z - t)) continue;
            const double a = std::fmax(u0, (xSide ? x.lo.y : x.lo.x) - t),
                         c = std::fmin(u1, (xSide ? x.hi.y : x.hi.x) + t);
            if (!(a <= c)) continue;
            for (const double plane : {xSide ? x.lo.x : x.lo.y, xSide ? x.hi.x : x.hi.y}) {
                const double ga = across(a) - plane, gc = across(c) - plane;
                const double g = (ga < 0) != (gc < 0) ? 0.0 : std::fmin(std::fabs(ga), std::fabs(gc));
                if (g >= kMergeAbove * s.tol && g <= kMergeBelow * s.tol) return true;
            }
        }
    }
    return false;
}

// Whether, in the frame m turns the scene into, features on one of the scene's axes may merge
// though farther than tol apart: points coincide where no coordinate differs by more than tol in
// that frame, so a gap g along axis a does where g times the largest |m[i][a]| is within tol (up
// to sqrt(3) tol). Planes, and a turned box's corners, between kMergeAbove tol and that far apart
// on an axis make the merge the frame's choice.
inline bool FrameBorderline(const BoxScene& s, const double m[3][3])
{
    std::vector<double> w[3];
    for (const SceneBox& b : s.boxes) {
        w[2].push_back(b.lo.z), w[2].push_back(b.hi.z);
        if (b.turn == 0) {
            w[0].push_back(b.lo.x), w[0].push_back(b.hi.x);
            w[1].push_back(b.lo.y), w[1].push_back(b.hi.y);
            continue;
        }
        for (const P2& q : Footprint(b)) w[0].push_back(q.x), w[1].push_back(q.y);
    }
    for (int a = 0; a < 3; ++a) {
        const double share = std::fmax(std::fabs(m[0][a]), std::fmax(std::fabs(m[1][a]), std::fabs(m[2][a])));
        if (share > 0 && PlanesApart(w[a], kMergeAbove * s.tol, kMergeBelow * s.tol / share)) return true;
    }
    return false;
}

// The boxes' arrangement: cells between consecutive coordinates of the axis-aligned boxes, and a
// set of cells per state.
class SceneCells {
public:
    std::vector<double> xs, ys, zs;
    int nx = 0, ny = 0, nz = 0;

    explicit SceneCells(const std::vector<SceneBox>& axisBoxes)
    {
        for (const SceneBox& b : axisBoxes) {
            xs.push_back(b.lo.x), xs.push_back(b.hi.x);
            ys.push_back(b.lo.y), ys.push_back(b.hi.y);
            zs.push_back(b.lo.z), zs.push_back(b.hi.z);
        }
        for (std::vector<double>* v : {&xs, &ys, &zs}) {
            std::sort(v->begin(), v->end());
            v->erase(std::unique(v->begin(), v->end()), v->end());
        }
        nx = std::max(0, int(xs.size()) - 1);
        ny = std::max(0, int(ys.size()) - 1);
        nz = std::max(0, int(zs.size()) - 1);
        for (int k = 0; k < nz; ++k)
            for (int j = 0; j < ny; ++j)
                for (int i = 0; i < nx; ++i) {
                    const V3 lo(xs[size_t(i)], ys[size_t(j)], zs[size_t(k)]);
                    const V3 hi(xs[size_t(i) + 1], ys[size_t(j) + 1], zs[size_t(k) + 1]);
                    m_lo.push_back(lo);
                    m_hi.push_back(hi);
                    m_volume.push_back((hi.x - lo.x) * (hi.y - lo.y) * (hi.z - lo.z));
                }
    }
    int Count() const { return nx * ny * nz; }
    int Index(int i, int j, int k) const { return (k * ny + j) * nx + i; }
    void Coords(int c, int& i, int& j, int& k) const
    {
        i = c % nx;
        j = (c / nx) % ny;
        k = c / (nx * ny);
    }
    const V3& Lo(int c) const { return m_lo[size_t(c)]; }
    const V3& Hi(int c) const { return m_hi[size_t(c)]; }
    double Volume(int c) const { return m_volume[size_t(c)]; }
    // Cells of an axis-aligned box of the arrangement (its coordinates are cell bounds).
    std::vector<char> Of(const SceneBox& b) const
    {
        std::vector<char> s(size_t(Count()), 0);
        for (int c = 0; c < Count(); ++c) {
            const V3 &lo = Lo(c), &hi = Hi(c);
            s[size_t(c)] = b.lo.x <= lo.x && hi.x <= b.hi.x && b.lo.y <= lo.y && hi.y <= b.hi.y && b.lo.z <= lo.z &&
                           hi.z <= b.hi.z;
        }
        return s;
    }
    double VolumeOf(const std::vector<char>& s) const
    {
        double v = 0;
        for (int c = 0; c < Count(); ++c)
            if (s[size_t(c)]) v += Volume(c);
        return v;
    }
    double Overlap(const std::vector<char>& s, const SceneBox& b, double g) const
    {
        double v = 0;
        for (int c = 0; c < Count(); ++c)
            if (s[size_t(c)]) v += OverlapWithBox(Lo(c), Hi(c), b, g);
        return v;
    }

    // Whether the box b grown by g lies within the cells of s: inside the arrangement and reaching
    // into no empty cell. (The grown box's volume less the part covered would lose a contact a few
    // tol across, g by g along a box a hundred metres long, in its rounding.)
    bool Holds(const std::vector<char>& s, const SceneBox& b, double g) const
    {
        if (Count() == 0 || b.lo.z - g < zs.front() || b.hi.z + g > zs.back()) return false;
        for (const P2& q : Footprint(b, g))
            if (q.x < xs.front() || q.x > xs.back() || q.y < ys.front() || q.y > ys.back()) return false;
        double uncovered = 0;
        for (int c = 0; c < Count(); ++c)
            if (!s[size_t(c)]) uncovered += OverlapWithBox(Lo(c), Hi(c), b, g);
        return uncovered <= 1e-3 * g * g * g;
    }

    // Runs along each axis no thicker than limit are merged: a gap between two solid runs closes, a
    // sliver between two empty runs (or the outside) disappears.
    std::vector<char> Merged(const std::vector<char>& s, double limit) const
    {
        std::vector<char> out = s;
        MergeRuns(s, out, limit, true);
        return out;
    }

    // A merged set whose solid runs are thinned again until none is limit thin or less: a sliver
    // left standing only by slivers across it (the corner of two walls each thinner than limit)
    // goes once they are gone, and joins nothing.
    std::vector<char> Thinned(const std::vector<char>& merged, double limit) const
    {
        std::vector<char> out = merged;
        for (bool changed = true; changed;) {
            const std::vector<char> before = out;
            MergeRuns(before, out, limit, false);
            changed = out != before;
        }
        return out;
    }

    // One pass of Merged over the runs of s, written into out; gaps too where gaps is set.
    void MergeRuns(const std::vector<char>& s, std::vector<char>& out, double limit, bool gaps) const
    {
        const int n[3] = {nx, ny, nz};
        const std::vector<double>* w[3] = {&xs, &ys, &zs};
        for (int axis = 0; axis < 3; ++axis) {
            const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
            for (int u = 0; u < n[a1]; ++u)
                for (int v = 0; v < n[a2]; ++v) {
                    auto at = [&](int t) {
                        int ijk[3];
                        ijk[axis] = t, ijk[a1] = u, ijk[a2] = v;
                        return Index(ijk[0], ijk[1], ijk[2]);
                    };
                    for (int t0 = 0; t0 < n[axis];) {
                        const char state = s[size_t(at(t0))];
                        int t1 = t0;
                        while (t1 + 1 < n[axis] && s[size_t(at(t1 + 1))] == state) ++t1;
                        const double width = (*w[axis])[size_t(t1) + 1] - (*w[axis])[size_t(t0)];
                        const bool inner = t0 > 0 && t1 + 1 < n[axis];
                        // An empty run at the border is the outside, never a gap.
                        if (width <= limit && (state ? true : gaps && inner))
                            for (int t = t0; t <= t1; ++t) out[size_t(at(t))] = char(!state);
                        t0 = t1 + 1;
                    }
                }
        }
    }

    // Face-connected components of the set: a label per cell, -1 outside; the count in count.
    std::vector<int> Components(const std::vector<char>& s, int& count) const
    {
        std::vector<int> label(size_t(Count()), -1);
        count = 0;
        std::vector<int> stack;
        for (int c0 = 0; c0 < Count(); ++c0) {
            if (!s[size_t(c0)] || label[size_t(c0)] >= 0) continue;
            label[size_t(c0)] = count;
            stack.push_back(c0);
            while (!stack.empty()) {
                const int c = stack.back();
                stack.pop_back();
                int i, j, k;
                Coords(c, i, j, k);
                const int nb[6][3] = {{i - 1, j, k}, {i + 1, j, k}, {i, j - 1, k},
                                      {i, j + 1, k}, {i, j, k - 1}, {i, j, k + 1}};
                for (const auto& q : nb) {
                    if (q[0] < 0 || q[1] < 0 || q[2] < 0 || q[0] >= nx || q[1] >= ny || q[2] >= nz) continue;
                    const int d = Index(q[0], q[1], q[2]);
                    if (s[size_t(d)] && label[size_t(d)] < 0) {
                        label[size_t(d)] = count;
                        stack.push_back(d);
                    }
                }
            }
            ++count;
        }
        return label;
    }

    // Whether solid cells meet in an edge or a corner only somewhere: around a grid vertex the
    // solid cells, or the empty ones, fall into more than one face-connected group.
    bool NonManifold(const std::vector<char>& s) const
    {
        return NonManifoldOver(s, Layers(0, -1), Layers(1, -1), Layers(2, -1));
    }

    // The same with the planes welded (those no farther than limit from the first of a run made one,
    // the layers between them taken out): solids that share a face only along a strip that narrow
    // meet in an edge.
    bool NonManifoldWelded(const std::vector<char>& s, double limit) const
    {
        return NonManifoldOver(s, Layers(0, limit), Layers(1, limit), Layers(2, limit)) ||
               NonManifoldOver(s, Thick(0, limit), Thick(1, limit), Thick(2, limit));
    }

private:
    std::vector<V3> m_lo, m_hi;
    std::vector<double> m_volume;

    // The cell layers along an axis that stay when its planes are welded (all of them for a
    // negative limit): planes no farther than limit from the first of a run are one, the layers
    // inside a run go.
    std::vector<int> Layers(int axis, double limit) const
    {
        const std::vector<double>& w = axis == 0 ? xs : axis == 1 ? ys : zs;
        std::vector<int> out;
        double start = w.empty() ? 0.0 : w[0];
        for (size_t t = 1; t < w.size(); ++t)
            if (limit < 0 || w[t] - start > limit) {
                out.push_back(int(t) - 1);
                start = w[t];
            }
        return out;
    }

    // The cell layers along an axis thicker than limit.
    std::vector<int> Thick(int axis, double limit) const
    {
        const std::vector<double>& w = axis == 0 ? xs : axis == 1 ? ys : zs;
        std::vector<int> out;
        for (size_t t = 1; t < w.size(); ++t)
            if (w[t] - w[t - 1] > limit) out.push_back(int(t) - 1);
        return out;
    }

    // NonManifold over the grid of the given layers, the others taken out.
    bool NonManifoldOver(const std::vector<char>& s, const std::vector<int>& li, const std::vector<int>& lj,
                         const std::vector<int>& lk) const
    {
        static const std::array<bool, 256> bad = [] {
            std::array<bool, 256> t{};
            for (int mask = 1; mask < 255; ++mask) {
                bool b[8];
                for (int q = 0; q < 8; ++q) b[q] = (mask >> q) & 1;
                t[size_t(mask)] = Groups(b, true) > 1 || Groups(b, false) > 1;
            }
            return t;
        }();
        // The cells with an empty layer all round.
        const int mx = int(li.size()), my = int(lj.size()), mz = int(lk.size());
        const int px = mx + 2, py = my + 2, pz = mz + 2;
        std::vector<char> pad(size_t(px * py * pz), 0);
        for (int k = 0; k < mz; ++k)
            for (int j = 0; j < my; ++j)
                for (int i = 0; i < mx; ++i)
                    pad[size_t(((k + 1) * py + j + 1) * px + i + 1)] =
                        s[size_t(Index(li[size_t(i)], lj[size_t(j)], lk[size_t(k)]))];
        for (int k = 0; k + 1 < pz; ++k)
            for (int j = 0; j + 1 < py; ++j)
                for (int i = 0; i + 1 < px; ++i) {
                    int mask = 0;
                    for (int q = 0; q < 8; ++q)
                        mask |= int(pad[size_t(((k + (q >> 2)) * py + j + ((q >> 1) & 1)) * px + i + (q & 1))]) << q;
                    if (bad[size_t(mask)]) return true;
                }
        return false;
    }

    // Face-connected groups of the cells of a 2x2x2 block (bit q: x 1, y 2, z 4) that are `value`.
    static int Groups(const bool b[8], bool value)
    {
        int seen = 0, groups = 0;
        for (int q0 = 0; q0 < 8; ++q0) {
            if (b[q0] != value || (seen >> q0) & 1) continue;
            ++groups;
            int stack[8], top = 0;
            stack[top++] = q0;
            seen |= 1 << q0;
            while (top > 0) {
                const int q = stack[--top];
                for (int bit : {1, 2, 4}) {
                    const int r = q ^ bit;
                    if (b[r] == value && !((seen >> r) & 1)) {
                        seen |= 1 << r;
                        stack[top++] = r;
                    }
                }
            }
        }
        return groups;
    }
};

namespace scene_detail {

// The faces of a box as outward quads with their unit normal.
struct Face {
    std::array<V3, 4> p;
    V3 n;
    double area;
};

inline std::vector<Face> Faces(const SceneBox& b)
{
    std::vector<Face> out;
    for (const Loop& l : SceneBoxFaces(b, false, 0)) {
        Face f;
        for (int k = 0; k < 4; ++k) f.p[size_t(k)] = l[size_t(k)];
        const V3 n = (l[1] - l[0]).Cross(l[2] - l[1]);
        f.area = n.Length();
        f.n = n * (1.0 / f.area);
        out.push_back(f);
    }
    return out;
}

inline double PointSegment2(const P2& p, const P2& a, const P2& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0.0;
    t = std::fmin(1.0, std::fmax(0.0, t));
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

// The largest distance between two corners of a face.
inline double Diameter(const Face& f)
{
    double d = 0;
    for (const V3& p : f.p)
        for (const V3& q : f.p) d = std::fmax(d, (p - q).Length());
    return d;
}

// Faces nearly parallel whose planes lie within 2 tol of each other where they overlap or come
// within 2 tol side by side: merging them may move either face by tol, tol times both their areas.
// Faces at a small angle (a turned tool's) that meet or come that near merge only where they lie
// within 2 tol of each other, a band 4 tol / sin of the angle wide across each: tol times the
// bands' areas. Exactly coplanar faces move nothing; coplanar is set for them.
inline double PairSlack(const Face& a, const Face& b, double tol, bool& coplanar)
{
    const double cosine = a.n.Dot(b.n);
    const double sine = std::sqrt(std::fmax(0.0, 1.0 - cosine * cosine));
    const bool tilted = std::fabs(cosine) < 1.0 - 2e-6;
    if (tilted && sine > 0.25) return 0;
    if (tilted) {
        // Through b's plane or within 2 tol of it: a's corners on both sides, or one that near.
        auto band = [&](const Face& f, const Face& g) {
            double lo = 1e300, hi = -1e300;
            for (const V3& p : f.p) {
                const double h = g.n.Dot(p - g.p[0]);
                lo = std::fmin(lo, h), hi = std::fmax(hi, h);
            }
            const bool near = (lo <= 2 * tol && hi >= -2 * tol);
            return near ? std::fmin(f.area, 4 * tol / sine * Diameter(f)) : -1.0;
        };
        const double ba = band(a, b), bb = band(b, a);
        return ba >= 0 && bb >= 0 ? tol * (ba + bb) : 0.0;
    }
    // b projected into a's plane, in a's frame (u along its first edge).
    V3 u = a.p[1] - a.p[0];
    u = u * (1.0 / u.Length());
    const V3 v = a.n.Cross(u);
    auto to2 = [&](const V3& p) { return P2{(p - a.p[0]).Dot(u), (p - a.p[0]).Dot(v)}; };
    Poly2 pa, pb;
    for (const V3& p : a.p) pa.push_back(to2(p));
    for (const V3& p : b.p) pb.push_back(to2(p));
    if (Area2(pb) < 0) std::reverse(pb.begin(), pb.end());
    // The height of b's plane over a's plane at a point of a's plane.
    auto height = [&](const P2& q) { return b.n.Dot(b.p[0] - (a.p[0] + u * q.x + v * q.y)) / cosine; };
    Poly2 common = Clip(pa, pb);
    if (common.size() < 3 || !(std::fabs(Area2(common)) > 0)) {
        // Side by side: the heights where they come closest.
        double gap = 1e300;
        P2 at{0, 0};
        for (int side = 0; side < 2; ++side) {
            const Poly2 &p = side ? pb : pa, &q = side ? pa : pb;
            for (const P2& x : p)
                for (size_t k = 0; k < q.size(); ++k) {
                    const double d = PointSegment2(x, q[k], q[(k + 1) % q.size()]);
                    if (d < gap) gap = d, at = x;
                }
        }
        if (gap > 2 * tol) return 0;
        common = {at};
    }
    double lo = 1e300, hi = -1e300;
    for (const P2& q : common) {
        const double h = height(q);
        lo = std::fmin(lo, h), hi = std::fmax(hi, h);
    }
    const bool flat = lo == 0 && hi == 0;
    coplanar = coplanar || flat;
    // 2 tol as the coordinates round it (a face at 2 - 2e-6 lies 2.00000000003 tol from one at 2).
    const bool near = (lo <= 0 && hi >= 0) || std::fmin(std::fabs(lo), std::fabs(hi)) <= 2 * tol * (1 + 1e-7);
    return !flat && near ? tol * (a.area + b.area) : 0.0;
}

}  // namespace scene_detail

// The slack of the scene: every pair of faces of different boxes that merging may join. coplanar
// tells whether faces of different boxes lie in one plane and meet.
inline double SceneSlack(const BoxScene& s, bool& coplanar)
{
    std::vector<std::vector<scene_detail::Face>> faces;
    for (const SceneBox& b : s.boxes) faces.push_back(scene_detail::Faces(b));
    double slack = 0;
    coplanar = false;
    for (size_t i = 0; i < faces.size(); ++i)
        for (size_t j = i + 1; j < faces.size(); ++j)
            for (const auto& fa : faces[i])
                for (const auto& fb : faces[j]) slack += scene_detail::PairSlack(fa, fb, s.tol, coplanar);
    return slack;
}

// The expected result. The state is a set of cells of the axis-aligned boxes' arrangement; a turned
// tool may come only in the last step, whose volume is then taken against it directly.
inline SceneExpectation ExpectScene(const BoxScene& s, bool withSlack = true)
{
    SceneExpectation e;
    if (withSlack) e.slack = SceneSlack(s, e.coplanar);
    const double tol = s.tol, gIn = kMergeBelow * tol, gOut = kMergeUndecided * tol;
    std::vector<SceneBox> axis;
    for (size_t b = 0; b < s.boxes.size(); ++b) {
        bool lastStepOnly = true;
        for (size_t k = 0; k < s.steps.size(); ++k)
            for (int i : s.steps[k].boxes)
                if (i == int(b) && k + 1 < s.steps.size()) lastStepOnly = false;
        for (int i : s.existing)
            if (i == int(b)) lastStepOnly = false;
        if (s.boxes[b].turn == 0) axis.push_back(s.boxes[b]);
        else if (!lastStepOnly) e.valid = false;
    }
    if (!e.valid) return e;
    {
        std::vector<double> w[3];
        for (const SceneBox& b : s.boxes) {
            w[2].push_back(b.lo.z), w[2].push_back(b.hi.z);
            if (b.turn != 0) continue;
            w[0].push_back(b.lo.x), w[0].push_back(b.hi.x);
            w[1].push_back(b.lo.y), w[1].push_back(b.hi.y);
        }
        e.chained = PlaneChain(w[0], gIn) || PlaneChain(w[1], gIn) || PlaneChain(w[2], gIn);
        for (const std::vector<double>& planes : w)
            e.borderline = e.borderline || PlanesApart(planes, kMergeAbove * tol, gIn);
    }
    const SceneCells cells(axis);
    const size_t n = size_t(cells.Count());
    std::vector<std::vector<char>> boxCells(s.boxes.size());
    for (size_t b = 0; b < s.boxes.size(); ++b)
        if (s.boxes[b].turn == 0) boxCells[b] = cells.Of(s.boxes[b]);
    std::vector<char> state(n, 0);
    for (int i : s.existing) {
        const std::vector<char>& b = boxCells[size_t(i)];
        for (size_t c = 0; c < n; ++c) state[c] = state[c] || b[c];
    }
    // The state as merged with either bound, made once per state.
    std::vector<char> merges[2];
    bool mergesMade[2] = {false, false};
    auto merged = [&](double limit) -> const std::vector<char>& {
        const int w = limit == gIn ? 0 : 1;
        if (!mergesMade[w]) merges[w] = cells.Merged(state, limit), mergesMade[w] = true;
        return merges[w];
    };
    auto noteShape = [&]() {
        mergesMade[0] = mergesMade[1] = false;
        if (!e.nonManifold && (cells.NonManifold(state) || cells.NonManifold(merged(gIn)))) e.nonManifold = true;
        if (!e.nonManifoldWelded && cells.NonManifoldWelded(merged(gIn), gIn)) e.nonManifoldWelded = true;
    };
    noteShape();
    for (size_t k = 0; k < s.steps.size(); ++k) {
        const SceneStep& st = s.steps[k];
        bool turned = false;
        for (int i : st.boxes) turned = turned || s.boxes[size_t(i)].turn != 0;
        const bool last = k + 1 == s.steps.size();
        if (turned && (!last || st.boxes.size() != 1)) {
            e.valid = false;
            return e;
        }
        const SceneBox* turnedBox = turned ? &s.boxes[size_t(st.boxes[0])] : nullptr;
        // Volume of the overlap of a set of cells with the tool grown by g.
        auto overlap = [&](const std::vector<char>& set, double g) {
            double v = 0;
            for (int i : st.boxes) v += cells.Overlap(set, s.boxes[size_t(i)], g);
            return v;
        };
        std::vector<char> tool(n, 0);
        if (!turned)
            for (int i : st.boxes) {
                const std::vector<char>& b = boxCells[size_t(i)];
                for (size_t c = 0; c < n; ++c) tool[c] = tool[c] || b[c];
            }
        const double before = cells.VolumeOf(state);
        double after = 0;
        if (st.mode == RTBOOL_ADD) {
            if (turned) after = before + SceneBoxVolume(*turnedBox) - overlap(state, 0);
            for (size_t c = 0; c < n; ++c) state[c] = state[c] || tool[c];
        } else if (st.mode == RTBOOL_SUB && !st.swap) {
            // A box of several strictly inside the solid (farther than tol from its surface)
            // subtracts nothing.
            std::vector<char> keep(st.boxes.size(), 0);
            for (size_t b = 0; b < st.boxes.size(); ++b) {
                const SceneBox& box = s.boxes[size_t(st.boxes[b])];
                // Inside the solid as merged: gaps within tol closed, slivers gone. The grown box's
                // volume less the part covered loses a contact a few tol across along a long box in
                // its rounding: one reaching into an empty cell by more than the rounding of tol is
                // not inside.
                auto inside = [&](double g) {
                    const double whole =
                        (box.hi.x - box.lo.x + 2 * g) * (box.hi.y - box.lo.y + 2 * g) * (box.hi.z - box.lo.z + 2 * g);
                    return whole - cells.Overlap(merged(g), box, g) <= 1e-12 * whole &&
                           cells.Holds(merged(g), box, kMergeAbove * tol);
                };
                const bool in1 = inside(gIn), in2 = inside(gOut);
                if (in1 != in2) e.ambiguous = true;
                // A tool of one box strictly inside leaves a hollow: the plain difference.
                keep[b] = in1 && st.boxes.size() > 1;
                if (keep[b]) e.plain = false;
            }
            if (turned) after = keep[0] ? before : before - overlap(state, 0);
            for (size_t b = 0; b < st.boxes.size(); ++b) {
                if (keep[b] || turned) continue;
                const std::vector<char>& cut = boxCells[size_t(st.boxes[b])];
                for (size_t c = 0; c < n; ++c) state[c] = state[c] && !cut[c];
            }
        } else if (st.mode == RTBOOL_INT && st.swap) {
            // Each box of the tool is an object: it stays whole unless the solid so far, as merged,
            // meets it.
            std::vector<char> next(n, 0);
            for (int i : st.boxes) {
                const SceneBox& box = s.boxes[size_t(i)];
                const bool met1 = cells.Overlap(merged(gIn), box, gIn) > 0;
                const bool met2 = cells.Overlap(merged(gOut), box, gOut) > 0;
                if (met1 != met2) e.ambiguous = true;
                if (!met1) e.plain = false;
                if (turned) after = met1 ? cells.Overlap(state, box, 0) : SceneBoxVolume(box);
                else
                    for (size_t c = 0; c < n; ++c)
                        next[c] = next[c] || (met1 ? state[c] && boxCells[size_t(i)][c] : boxCells[size_t(i)][c]);
            }
            state = next;
        } else if (st.mode == RTBOOL_INT) {
            // Objects the tool does not meet stay; the met ones keep their part inside the tool.
            auto result = [&](double limit, bool& allMet, double& turnedVolume) {
                // Objects are told apart as merged: a thread of slivers joins none.
                int count = 0;
                const std::vector<int> label = cells.Components(cells.Thinned(merged(limit), limit), count);
                std::vector<char> met(size_t(count), 0);
                allMet = true;
                turnedVolume = 0;
                for (int q = 0; q < count; ++q) {
                    std::vector<char> comp(n, 0);
                    for (size_t c = 0; c < n; ++c) comp[c] = label[c] == q;
                    const bool m1 = overlap(comp, gIn) > 0, m2 = overlap(comp, gOut) > 0;
                    if (m1 != m2) e.ambiguous = true;
                    met[size_t(q)] = m1;
                    allMet = allMet && m1;
                }
                std::vector<char> next(n, 0);
                for (size_t c = 0; c < n; ++c) {
                    if (!state[c]) continue;
                    const bool inMet = label[c] < 0 || met[size_t(label[c])];
                    next[c] = inMet ? tool[c] : 1;
                    if (turned) {
                        turnedVolume += inMet ? OverlapWithBox(cells.Lo(int(c)), cells.Hi(int(c)), *turnedBox, 0)
                                              : cells.Volume(int(c));
                    }
                }
                return next;
            };
            bool all1 = true, all2 = true;
            double v1 = 0, v2 = 0;
            const std::vector<char> r1 = result(gIn, all1, v1), r2 = result(gOut, all2, v2);
            if (r1 != r2 || std::fabs(v1 - v2) > 1e-12 * std::fmax(1.0, v1)) e.ambiguous = true;
            if (!all1) e.plain = false;
            if (!all1 && (cells.NonManifold(state) || cells.NonManifoldWelded(merged(gIn), gIn))) e.joinedByEdge = true;
            after = v1;
            state = r1;
        } else {
            // Subtraction with the operands swapped, cut or off: not part of the scenes.
            e.valid = false;
            return e;
        }
        if (turned) {
            e.volume = after;
            e.borderline = e.borderline || TurnedSideBorderline(s, *turnedBox);
            BoxScene unturned = s;
            unturned.boxes[size_t(st.boxes[0])].turn = 0;
            const SceneExpectation u = ExpectScene(unturned, false);
            // The turned box's ends swing out past the unturned one's: where that lets it meet a
            // face edge-on, so does its axis-aligned bound.
            SceneBox& bound = unturned.boxes[size_t(st.boxes[0])];
            for (const P2& q : Footprint(*turnedBox)) {
                bound.lo.x = std::fmin(bound.lo.x, q.x), bound.hi.x = std::fmax(bound.hi.x, q.x);
                bound.lo.y = std::fmin(bound.lo.y, q.y), bound.hi.y = std::fmax(bound.hi.y, q.y);
            }
            const SceneExpectation w = ExpectScene(unturned, false);
            e.turnedContact = u.nonManifold || u.nonManifoldWelded || w.nonManifold || w.nonManifoldWelded;
            // A side of the turned box may swing about one end, that corner staying within tol of
            // the plane the side lay in: where the corner lies on another box's side, the unturned
            // box's face contact there becomes one along the corner's edge.
            const Poly2 foot = Footprint(*turnedBox);
            const SceneBox& tb = *turnedBox;
            const double sides[4] = {tb.lo.y, tb.hi.x, tb.hi.y, tb.lo.x};  // of the footprint, in order
            for (int k = 0; k < 4 && !e.turnedContact; ++k)
                for (int end = 0; end < 2; ++end) {
                    const P2 &q = foot[size_t((k + end) % 4)], &o = foot[size_t((k + 1 - end) % 4)];
                    const auto off = [&](const P2& p) { return std::fabs((k % 2 == 0 ? p.y : p.x) - sides[k]); };
                    if (!(off(q) <= tol && off(o) > tol)) continue;
                    for (const SceneBox& x : s.boxes) {
                        if (&x == turnedBox || x.turn != 0) continue;
                        const bool within = q.x >= x.lo.x - tol && q.x <= x.hi.x + tol && q.y >= x.lo.y - tol &&
                                            q.y <= x.hi.y + tol && tb.lo.z <= x.hi.z + tol && tb.hi.z >= x.lo.z - tol;
                        const bool onSide = std::fabs(q.x - x.lo.x) <= tol || std::fabs(q.x - x.hi.x) <= tol ||
                                            std::fabs(q.y - x.lo.y) <= tol || std::fabs(q.y - x.hi.y) <= tol;
                        e.turnedContact = e.turnedContact || (within && onSide);
                    }
                }
            // Its bottom or top in the plane of another box's top or bottom, its footprint within
            // tol of that box's but overlapping it by no more than tol: they meet in an edge.
            for (const SceneBox& x : s.boxes) {
                if (e.turnedContact) break;
                if (&x == turnedBox || x.turn != 0) continue;
                if (!(std::fabs(tb.lo.z - x.hi.z) <= tol || std::fabs(tb.hi.z - x.lo.z) <= tol)) continue;
                const bool thin = x.hi.x - x.lo.x <= 2 * gIn || x.hi.y - x.lo.y <= 2 * gIn;
                e.turnedContact =
                    Area2(Clip(foot, Footprint(x, gIn))) > 0 && (thin || !(Area2(Clip(foot, Footprint(x, -gIn))) > 0));
            }
            return e;
        }
        noteShape();
    }
    e.volume = cells.VolumeOf(state);
    return e;
}

// The plain boolean of the sets by inclusion and exclusion: the result's indicator as a function
// of the boxes' indicators, its multilinear form, each term the volume of an intersection of boxes
// (convex footprints clipped, times a z interval). Ignores the rules for tools that do not meet
// an object or lie strictly inside it.
inline double PlainSceneVolume(const BoxScene& s)
{
    const int nb = int(s.boxes.size());
    if (nb > 16) return -1;
    const unsigned full = 1u << nb;
    std::vector<int> f(full, 0);
    for (unsigned u = 0; u < full; ++u) {
        bool in = false;
        for (int i : s.existing) in = in || ((u >> i) & 1u);
        for (const SceneStep& st : s.steps) {
            bool t = false;
            for (int i : st.boxes) t = t || ((u >> i) & 1u);
            in = st.mode == RTBOOL_ADD ? (in || t) : st.mode == RTBOOL_SUB ? (in && !t) : (in && t);
        }
        f[u] = in;
    }
    // Moebius transform: c[T] = sum over U within T of (-1)^|T \ U| f(U).
    std::vector<double> c(f.begin(), f.end());
    for (int i = 0; i < nb; ++i)
        for (unsigned u = 0; u < full; ++u)
            if ((u >> i) & 1u) c[u] -= c[u ^ (1u << i)];
    double v = 0;
    for (unsigned u = 1; u < full; ++u) {
        if (c[u] == 0) continue;
        Poly2 fp;
        double z0 = -1e300, z1 = 1e300;
        bool first = true;
        for (int i = 0; i < nb; ++i) {
            if (!((u >> i) & 1u)) continue;
            const SceneBox& b = s.boxes[size_t(i)];
            fp = first ? Footprint(b) : Clip(fp, Footprint(b));
            first = false;
            z0 = std::fmax(z0, b.lo.z), z1 = std::fmin(z1, b.hi.z);
        }
        const double a = Area2(fp);
        if (z1 > z0 && a > 0) v += c[u] * a * (z1 - z0);
    }
    return v;
}

}  // namespace volume_test
