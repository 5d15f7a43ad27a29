#pragma once
// The ear clipping's tests of one ear: a point inside the triangle or on its new edge, a ring edge
// entering it, the blocked-ear test by a walk of the ring or through the corner index (a ring
// with bridges in z-order), near-straight and folded corners, and the clear ears of a strictly
// convex ring.

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "core/foundation/Bbox.h"
#include "core/foundation/DynamicArray.h"
#include "core/mesh/BStack.h"
#include "core/mesh/CornerIndex.h"
#include "core/mesh/TriangulationZero.h"

namespace triangulation {
// Internal linkage: a file that includes it keeps its own copy, inlined as its own helpers.
namespace {

// Rings up to this many nodes test an ear against every other node.
constexpr int kScanRing = 128;
// A corner this close to straight is cut in the extra round only.
constexpr double kStraightAngle = 3.1405926535897932;

// Inside with the boundary band excluded: on the inner side of every edge and farther than len
// from each.
template <class T>
bool IsPntStrictlyInsideTriangle(const Vec2<T>& p, const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c, bool acw,
                                 double len)
{
    const Vec2<T>* v[4] = {&a, &b, &c, &a};
    for (int k = 0; k < 3; ++k) {
        const Vec2<T>& s = *v[k];
        const Vec2<T>& e = *v[k + 1];
        const T cr = (e - s).Cross(p - s);
        if (acw ? !(cr > T(0)) : !(cr < T(0))) return false;
        if (!(EdgeDistance(p, s, e) > len)) return false;
    }
    return true;
}

// p lies on the new edge c-a away from both its ends: cutting would make the ring touch itself there.
template <class T>
bool OnOpenDiagonal(const Vec2<T>& p, const Vec2<T>& a, const Vec2<T>& c, double len)
{
    return EdgeDistance(p, c, a) <= len && double((p - a).Length()) > len && double((p - c).Length()) > len;
}

// The edges of the triangle a, b, c whose boundary band holds the point p (an end of an edge at
// distance 0), with their lengths: the part of EdgeEntersTriangle that depends on the point only.
template <class T>
struct EdgeBand {
    const Vec2<T>& p;
    bool on[3];
    Vec2<T> e[3];
    double le[3];

    EdgeBand(const Vec2<T>& pt, const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c, double len) : p(pt)
    {
        const Vec2<T>* v[4] = {&a, &b, &c, &a};
        for (int k = 0; k < 3; ++k) {
            const Vec2<T>& s0 = *v[k];
            const Vec2<T>& s1 = *v[k + 1];
            on[k] = (p.x == s0.x && p.y == s0.y) || (p.x == s1.x && p.y == s1.y) || EdgeDistance(p, s0, s1) <= len;
            if (!on[k]) continue;
            e[k] = s1 - s0;
            le[k] = double(e[k].Length());
            on[k] = le[k] > 0.0;  // a zero edge does not count
        }
    }

    // A ring edge at node s (whose point is p) points into the triangle: strictly to the inner side
    // of every triangle edge the point lies on.
    bool Enters(const BStack<int>* s, const Vec2<T>* q, bool acw) const;
};

// A ring edge at node s (a point within the triangle's boundary band) points into the triangle.
template <class T>
bool EdgeEntersTriangle(const BStack<int>* s, const Vec2<T>* q, const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c,
                        bool acw, double len)
{
    return EdgeBand<T>(q[s->pos], a, b, c, len).Enters(s, q, acw);
}

template <class T>
bool EdgeBand<T>::Enters(const BStack<int>* s, const Vec2<T>* q, bool acw) const
{
    const BStack<int>* nb[2] = {s->prev, s->next};
    for (const BStack<int>* x : nb) {
        const Vec2<T> d = q[x->pos] - p;
        // A turn of the wrong sign (or none) against one of the edges: the sine cannot pass.
        bool wrong = false;
        for (int k = 0; k < 3 && !wrong; ++k) {
            if (!on[k]) continue;
            const double cr = double(e[k].Cross(d));
            wrong = acw ? !(cr > 0.0) : !(cr < 0.0);
        }
        if (wrong) continue;
        const double ld = double(d.Length());
        if (!(ld > 0.0)) continue;
        bool enters = true;
        for (int k = 0; k < 3 && enters; ++k) {
            if (!on[k]) continue;
            const double sine = double(e[k].Cross(d)) / (le[k] * ld);
            enters = acw ? sine > 1e-12 : sine < -1e-12;
        }
        if (enters) return true;
    }
    return false;
}

// The ear (node's predecessor P, node, successor N) with the box of its triangle widened by the zero.
template <class T>
struct Ear {
    const BStack<int>* P;
    const BStack<int>* node;
    const BStack<int>* N;
    const Vec2<T>& A;
    const Vec2<T>& B;
    const Vec2<T>& C;
    double lo[2], hi[2];

    Ear(const BStack<int>* n, const Vec2<T>* q, double len)
        : P(n->prev), node(n), N(n->next), A(q[P->pos]), B(q[n->pos]), C(q[N->pos])
    {
        BBox2D<T, false> box;
        box.Set2Pnt(A, B);
        box.AddPnt(C);
        lo[0] = double(box.min.x) - len, lo[1] = double(box.min.y) - len;
        hi[0] = double(box.max.x) + len, hi[1] = double(box.max.y) + len;
    }
};

// Whether ring node s (another than the ear's three) blocks the ear.
template <class T>
KALDO_ALWAYS_INLINE bool NodeBlocks(const BStack<int>* s, const Ear<T>& ear, const Vec2<T>* q, bool acw,
                                    bool boundaryPasses, const TriZero& zero)
{
    const int v = s->val;
    if (v == ear.P->val || v == ear.N->val) {
        // P's or N's point met again (a bridge): it blocks when one of its ring edges leaves it
        // into the triangle.
        return EdgeEntersTriangle(s, q, ear.A, ear.B, ear.C, acw, zero.len);
    }
    if (v == ear.node->val) {
        // The corner's point met again (a bridge): blocked when a ring edge leaves it into the
        // open angle of the triangle.
        const BStack<int>* nb[2] = {s->next, s->prev};
        for (const BStack<int>* X : nb) {
            if (X->val == ear.P->val || X->val == ear.N->val) continue;
            const Vec2<T> x = q[X->pos] - ear.B;
            const T d1 = (ear.A - ear.B).Cross(x), d2 = x.Cross(ear.C - ear.B);
            if (acw ? (d1 < T(0) && d2 < T(0)) : (d1 > T(0) && d2 > T(0))) return true;
        }
        return false;
    }
    const Vec2<T>& p = q[s->pos];
    if (double(p.x) < ear.lo[0] || double(p.x) > ear.hi[0] || double(p.y) < ear.lo[1] || double(p.y) > ear.hi[1])
        return false;
    if (!InsideTriangle(p, ear.A, ear.B, ear.C, acw, zero.len)) return false;
    // In the extra round a point on the boundary blocks only when a ring edge leaves it into the
    // triangle.
    return !boundaryPasses || IsPntStrictlyInsideTriangle(p, ear.A, ear.B, ear.C, acw, zero.len) ||
           OnOpenDiagonal(p, ear.A, ear.C, zero.len) || EdgeEntersTriangle(s, q, ear.A, ear.B, ear.C, acw, zero.len);
}

// Every other node of the ring tested in ring order from N on; with inside, every point index
// found blocking is collected once.
template <class T>
bool IsBlocked(BStack<int>* node, const Vec2<T>* q, DynamicArray<int>* inside, bool acw, bool boundaryPasses,
               const TriZero& zero)
{
    const Ear<T> ear(node, q, zero.len);
    bool found = false;
    for (const BStack<int>* s = ear.N->next; s != ear.P; s = s->next) {
        if (!NodeBlocks(s, ear, q, acw, boundaryPasses, zero)) continue;
        found = true;
        if (inside == nullptr) return true;
        if (ArrayFind(*inside, s->val, 0) < 0) inside->Add(s->val, 8);
    }
    return found;
}

// The first node in ring order from N on that blocks the ear at node; null when none does.
template <class T>
const BStack<int>* FirstBlocker(const BStack<int>* node, const Vec2<T>* q, bool acw, bool boundaryPasses,
                                const TriZero& zero)
{
    const Ear<T> ear(node, q, zero.len);
    for (const BStack<int>* s = ear.N->next; s != ear.P; s = s->next)
        if (NodeBlocks(s, ear, q, acw, boundaryPasses, zero)) return s;
    return nullptr;
}

// BlockerNear for a ring in z-order (it meets a point more than once), kept out of the walk's loop.
template <class T>
[[gnu::noinline]] const BStack<int>* BlockerNearBridged(const BStack<int>* node, const Vec2<T>* q,
                                                        const CornerIndex<T>& index, bool acw, bool boundaryPasses,
                                                        const TriZero& zero, double margin)
{
    const Ear<T> ear(node, q, zero.len);
    const BStack<int>* found = nullptr;
    auto test = [&](const BStack<int>* s) {
        if (s == ear.P || s == ear.N || s == ear.node || !NodeBlocks(s, ear, q, acw, boundaryPasses, zero))
            return false;
        found = s;
        return true;
    };
    // The other nodes of P's and N's points: the band of the corner's point found once for those
    // at the same spot (the test's first case, on the point alone but for the ring edges).
    auto group = [&](const BStack<int>* corner) {
        if (!index.Others(corner)) return false;
        const Vec2<T>& at = q[corner->pos];
        std::optional<EdgeBand<T>> band;
        // The triangle's edges through the corner (A to B and C to A, or B to C and C to A): long
        // enough for a length above zero, they are edges of the band, and a ring edge turning the
        // wrong way against one of them cannot enter (the band's first test, without its lengths).
        const bool atA = corner == ear.P;
        struct Through {
            Vec2<T> e0, e2;
            bool usable;
        };
        std::optional<Through> edges;
        auto through = [&]() -> const Through& {
            if (!edges) {
                const Vec2<T> e0 = atA ? ear.B - ear.A : ear.C - ear.B, e2 = ear.A - ear.C;
                const double tiny = 4.0 * std::sqrt(double(std::numeric_limits<T>::min()));
                edges.emplace(Through{e0, e2,
                                      double(std::fabs(e0.x)) + double(std::fabs(e0.y)) > tiny &&
                                          double(std::fabs(e2.x)) + double(std::fabs(e2.y)) > tiny});
            }
            return *edges;
        };
        auto turnsAway = [&](const BStack<int>* s) {
            const Through& t = through();
            if (!t.usable) return false;
            for (const BStack<int>* x : {s->prev, s->next}) {
                const Vec2<T> d = q[x->pos] - at;
                const double c0 = double(t.e0.Cross(d)), c2 = double(t.e2.Cross(d));
                if (acw ? (c0 > 0.0 && c2 > 0.0) : (c0 < 0.0 && c2 < 0.0)) return false;
            }
            return true;
        };
        auto visit = [&](const BStack<int>* s) {
            if (s == ear.P || s == ear.N || s == ear.node) return false;
            const Vec2<T>& p = q[s->pos];
            const int v = s->val;
            bool blocks;
            if ((v == ear.P->val || v == ear.N->val) && p.x == at.x && p.y == at.y) {
                if (turnsAway(s)) return false;
                if (!band) band.emplace(at, ear.A, ear.B, ear.C, zero.len);
                blocks = band->Enters(s, q, acw);
            } else {
                blocks = NodeBlocks(s, ear, q, acw, boundaryPasses, zero);
            }
            if (blocks) found = s;
            return blocks;
        };
        if (index.Directed(corner)) {
            // One point met by many nodes: only an edge leaving it within the triangle's angle there
            // (between its two edges at the corner, anticlockwise for an anticlockwise ring) can
            // enter; the slack is beyond the rounding of the test's cross products.
            if (through().usable) {
                const Vec2<T> toNext = atA ? through().e0 : through().e2;    // A to B, or C to A
                const Vec2<T> toPrev = atA ? ear.C - ear.A : ear.B - ear.C;  // A to C, or C to B
                constexpr double slack = sizeof(T) == sizeof(double) ? 1e-9 : 1e-5;
                return acw ? index.SameWithin(corner, toNext, toPrev, slack, visit)
                           : index.SameWithin(corner, toPrev, toNext, slack, visit);
            }
        }
        return index.Same(corner, visit);
    };
    if (group(ear.P)) return found;
    if (ear.N->val != ear.P->val && group(ear.N)) return found;
    if (ear.node->val != ear.P->val && ear.node->val != ear.N->val) {
        // The corner's point met again: only a ring edge leaving it within the triangle's angle
        // there (from C - B to A - B anticlockwise for an anticlockwise ring) can block.
        const Vec2<T> toA = ear.A - ear.B, toC = ear.C - ear.B;
        const double tiny = 4.0 * std::sqrt(double(std::numeric_limits<T>::min()));
        constexpr double slack = sizeof(T) == sizeof(double) ? 1e-9 : 1e-5;
        if (index.Directed(ear.node) && double(std::fabs(toA.x)) + double(std::fabs(toA.y)) > tiny &&
            double(std::fabs(toC.x)) + double(std::fabs(toC.y)) > tiny) {
            if (acw ? index.SameWithin(ear.node, toC, toA, slack, test)
                    : index.SameWithin(ear.node, toA, toC, slack, test))
                return found;
        } else if (index.Same(ear.node, test)) {
            return found;
        }
    }
    // Then the nodes near the triangle, the walk starting at the ear's corners (their points' nodes
    // were tested above).
    const BStack<int>* const corners[3] = {ear.P, ear.node, ear.N};
    index.Near(corners, acw, margin, test);
    return found;
}

// A node that blocks the ear at node, found by the index: the other nodes of the ear's three
// points, then the nodes near the triangle (margin: the zero's band and more than the rounding of
// the inside test). Null when none does, as FirstBlocker.
template <class T>
const BStack<int>* BlockerNear(const BStack<int>* node, const Vec2<T>* q, CornerIndex<T>& index, bool acw,
                               bool boundaryPasses, const TriZero& zero, double margin)
{
    if (!index.RingOrder()) return BlockerNearBridged(node, q, index, acw, boundaryPasses, zero, margin);
    // No point met twice (no other nodes of the three points); the ring is cut in fans about one
    // apex.
    const Ear<T> ear(node, q, zero.len);
    const BStack<int>* found = nullptr;
    index.NearFan(ear.A, ear.B, ear.C, ear.N->pos, acw, margin, [&](const BStack<int>* s) {
        if (s == ear.P || s == ear.N || s == ear.node || !NodeBlocks(s, ear, q, acw, boundaryPasses, zero))
            return false;
        found = s;
        return true;
    });
    return found;
}

// The angle between u and v (their dot product negative) is beyond kStraightAngle; its sine, squared
// (turn2 over l2, the squared cross product over the product of the squared lengths), decides it
// where it is clearly beyond the bound or clearly within it, the arccosine elsewhere (and for float
// points, whose cosine rounds too coarsely).
template <class T>
bool NearlyStraight(const Vec2<T>& u, const Vec2<T>& v, double turn2, double l2)
{
    if constexpr (sizeof(T) == sizeof(double)) {
        // sin(pi - kStraightAngle)^2 is 1e-6 less 3e-13; the products far from under- and overflow.
        if (l2 > 1e-200 && l2 < 1e200) {
            if (turn2 <= 0.9e-6 * l2) return true;
            if (turn2 > 1.1e-6 * l2) return false;
        }
    }
    return double(u.Angle(v)) > kStraightAngle;
}

// The angle between u and v rounds to 0: only where their dot product is positive and the turn
// (their cross product) tiny next to their lengths does the arccosine have to tell.
template <class T>
bool Folded(const Vec2<T>& u, const Vec2<T>& v, double turn)
{
    if (!(double(u.Dot(v)) > 0.0)) return false;
    const double l2 = double(u.Dot(u)) * double(v.Dot(v));
    if (l2 > 1e-200 && l2 < 1e200 && turn * turn > 1e-3 * l2) return false;
    return double(u.Angle(v)) == 0.0;
}

// The ring of positions 0 to n - 1 (points q, entries vals) turns the acw way at every corner by more
// than the rounding of the turn, goes round once, and has distinct entries (ascending or descending
// but for one wrap): its points are in strictly convex position, and so are those of every ring
// that nodes leaving it make.
template <class T>
bool StrictlyConvexRing(const Vec2<T>* q, const int* vals, int n, bool acw)
{
    int ascents = 0, descents = 0;
    for (int k = 0; k < n; ++k) {
        const int a = vals[k], b = vals[k + 1 < n ? k + 1 : 0];
        if (a == b) return false;
        (a < b ? ascents : descents) += 1;
    }
    if (ascents > 1 && descents > 1) return false;
    const double eps = double(std::numeric_limits<double>::epsilon());
    const double sign = acw ? 1.0 : -1.0;
    int rounds = 0;
    double ex0 = double(q[0].x) - double(q[n - 1].x), ey0 = double(q[0].y) - double(q[n - 1].y);
    for (int k = 0; k < n; ++k) {
        const Vec2<T>& b = q[k];
        const Vec2<T>& c = q[k + 1 < n ? k + 1 : 0];
        const double ex1 = double(c.x) - double(b.x), ey1 = double(c.y) - double(b.y);
        const double a0 = ex0 * ey1, a1 = ey0 * ex1;
        if (!(sign * (a0 - a1) > 8.0 * eps * (std::fabs(a0) + std::fabs(a1)))) return false;
        // The edges' direction, strictly turning, passes the x axis' once a round.
        rounds += sign * ey0 < 0.0 && sign * ey1 >= 0.0;
        ex0 = ex1, ey0 = ey1;
    }
    return rounds == 1;
}

// In a ring of strictly convex position, the ear at node is clear of every other node when the
// nodes after its successor and before its predecessor lie beyond the new edge (successor to
// predecessor) by twice the index's margin: the others lie farther beyond it, and the index would
// pass each of them by (the test and its rounding as in CornerIndex::Near).
template <class T>
bool ClearInConvexRing(const BStack<int>* node, const Vec2<T>* q, bool acw, double margin)
{
    const BStack<int>* P = node->prev;
    const BStack<int>* N = node->next;
    const Vec2<T>& a = q[P->pos];
    const Vec2<T>& c = q[N->pos];
    const double sx = double(c.x), sy = double(c.y);
    double ex = double(a.x) - sx, ey = double(a.y) - sy;
    if (!acw) ex = -ex, ey = -ey;
    const double len = std::sqrt(ex * ex + ey * ey);
    if (!(len > 0.0)) return false;
    const double lim = 2.0 * margin * len;
    const Vec2<T>* far[2] = {&q[N->next->pos], &q[P->prev->pos]};
    for (const Vec2<T>* p : far)
        if (!(ex * (double(p->y) - sy) - ey * (double(p->x) - sx) < -lim)) return false;
    return true;
}

}  // namespace
}  // namespace triangulation
