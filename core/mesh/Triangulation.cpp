// Hole bridging (jumpers and the bridged chain), ear clipping and the convex split in a polygon's plane.

#include "core/mesh/Triangulation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "core/foundation/GridArray.h"
#include "core/mesh/CornerIndex.h"
#include "core/mesh/HoleGrid.h"
#include "core/mesh/MeshCheck.h"
#include "core/mesh/NGonRatio.h"
#include "core/sort/Compiler.h"

namespace {

// The zero of the ear clipping and the point-in-triangle band, as a share of the polygon's size.
constexpr double kTriZero = 1e-10;

// Rings up to this many nodes test an ear against every other node.
constexpr int kScanRing = 128;
// A corner this close to straight is cut in the extra round only.
constexpr double kStraightAngle = 3.1405926535897932;

// The zero tests of one polygon, scaled by its box diagonal D: a distance is zero up to kTriZero·D,
// an area up to kTriZero·D². At a diagonal of 1 they are the absolute 1e-10 they replace; a polygon
// of 2^-20 keeps its corners, one of 2^20 takes no rounding for a turn.
struct TriZero {
    double len = 0.0, area = 0.0;
};

// The box of count points: false when one of them is not finite or the box's squared diagonal is not.
template <class T>
bool PointsBox(const Vec2<T>* q, int count, Vec2<T>& lo, Vec2<T>& hi)
{
    lo = hi = q[0];
    double sum = 0.0;  // not finite when a coordinate is not
    for (int k = 0; k < count; ++k) {
        lo.x = std::min(lo.x, q[k].x), lo.y = std::min(lo.y, q[k].y);
        hi.x = std::max(hi.x, q[k].x), hi.y = std::max(hi.y, q[k].y);
        sum += double(q[k].x) + double(q[k].y);
    }
    const double w = double(hi.x) - double(lo.x), h = double(hi.y) - double(lo.y), d2 = w * w + h * h;
    return sum - sum == 0.0 && d2 - d2 == 0.0;
}

TriZero ZeroOfBox(double w, double h)
{
    const double d2 = w * w + h * h;
    return TriZero{kTriZero * std::sqrt(d2), kTriZero * d2};
}

template <class T>
TriZero ZeroOfTriangle(const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c)
{
    const double w = double(std::max({a.x, b.x, c.x})) - double(std::min({a.x, b.x, c.x}));
    const double h = double(std::max({a.y, b.y, c.y})) - double(std::min({a.y, b.y, c.y}));
    return ZeroOfBox(w, h);
}

// Distance from p to the segment a-b, formed from differences to a: a projected point in absolute
// coordinates would carry the rounding of the coordinates' magnitude.
template <class T>
double EdgeDistance(const Vec2<T>& p, const Vec2<T>& a, const Vec2<T>& b)
{
    const double ex = double(b.x) - double(a.x), ey = double(b.y) - double(a.y);
    const double dx = double(p.x) - double(a.x), dy = double(p.y) - double(a.y);
    const double ee = ex * ex + ey * ey;
    double t = ee > 0.0 ? (dx * ex + dy * ey) / ee : 0.0;
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    const double rx = dx - t * ex, ry = dy - t * ey;
    return std::sqrt(rx * rx + ry * ry);
}

// Inside within the band of len about the boundary.
template <class T>
bool InsideTriangle(const Vec2<T>& p, const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c, bool acw, double len)
{
    const Vec2<T>* v[4] = {&a, &b, &c, &a};
    for (int k = 0; k < 3; ++k) {
        const Vec2<T>& s = *v[k];
        const Vec2<T>& e = *v[k + 1];
        const T cr = (e - s).Cross(p - s);
        const bool outside = acw ? cr < T(0) : cr > T(0);
        if (outside && !(EdgeDistance(p, s, e) <= len)) return false;
    }
    return true;
}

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

// The ears refused so far, per chain position: refused in which kind of round, and by which node
// when one blocked it. A refusal holds while the ear's neighbours and the node after its successor
// stay and, for a blocked one, while the blocker and its neighbours stay (its test reads no other
// node); removing a node forgets the refusals of the ears that read it and those that it or its
// neighbours blocked. Nodes blocking ears keep them in a list (prev and next links per ear). The
// ring runs by ascending position (nodes only leave it); bit sets of the positions left and of
// the refusals of each kind of round let the walk pass a run of refused ears at once.
class Refusals {
public:
    bool Init(int n)
    {
        m_n = n;
        m_words = (n + 63) / 64;
        m_pass.ReAlloc(n);
        m_by.ReAlloc(n);
        m_prev.ReAlloc(n);
        m_next.ReAlloc(n);
        m_head.ReAlloc(n);
        m_live.ReAlloc(m_words);
        m_bits[0].ReAlloc(m_words);
        m_bits[1].ReAlloc(m_words);
        if (m_pass.m_count != n || m_by.m_count != n || m_prev.m_count != n || m_next.m_count != n ||
            m_head.m_count != n || m_live.m_count != m_words || m_bits[0].m_count != m_words ||
            m_bits[1].m_count != m_words)
            return false;
        std::fill(m_pass.m_array, m_pass.m_array + n, static_cast<signed char>(-1));
        std::fill(m_head.m_array, m_head.m_array + n, -1);
        std::fill(m_live.m_array, m_live.m_array + m_words, ~std::uint64_t(0));
        if (n % 64 != 0) m_live.m_array[m_words - 1] = (std::uint64_t(1) << (n % 64)) - 1;
        std::fill(m_bits[0].m_array, m_bits[0].m_array + m_words, std::uint64_t(0));
        std::fill(m_bits[1].m_array, m_bits[1].m_array + m_words, std::uint64_t(0));
        m_ready = true;
        return true;
    }

    // The ear at e was refused in a round of the given kind and still is.
    bool Holds(int e, bool boundaryPasses) const { return m_ready && m_pass.m_array[e] == (boundaryPasses ? 1 : 0); }

    // The ear at e refused, blocked by the node at by (-1: refused on its own corners).
    void Refuse(int e, int by, bool boundaryPasses)
    {
        if (!m_ready) return;
        Forget(e);
        m_pass.m_array[e] = boundaryPasses ? 1 : 0;
        m_bits[boundaryPasses ? 1 : 0].m_array[e >> 6] |= std::uint64_t(1) << (e & 63);
        m_by.m_array[e] = by;
        if (by < 0) return;
        m_prev.m_array[e] = -1;
        m_next.m_array[e] = m_head.m_array[by];
        if (m_next.m_array[e] >= 0) m_prev.m_array[m_next.m_array[e]] = e;
        m_head.m_array[by] = e;
    }

    // Node s is about to leave the ring.
    void Removing(const BStack<int>* s)
    {
        if (!m_ready) return;
        const int at[4] = {s->pos, s->prev->pos, s->next->pos, s->prev->prev->pos};
        for (int k = 0; k < 4; ++k) {
            Forget(at[k]);
            if (k < 3)
                while (m_head.m_array[at[k]] >= 0) Forget(m_head.m_array[at[k]]);
        }
        m_live.m_array[s->pos >> 6] &= ~(std::uint64_t(1) << (s->pos & 63));
    }

    // From the refused ear at position e (in the ring), the walk's steps to the next ear not
    // refused in this kind of round, at most limit (>= 1) of them: the position reached, steps set.
    int Pass(int e, bool boundaryPasses, int limit, int& steps) const
    {
        const std::uint64_t* refusedBits = m_bits[boundaryPasses ? 1 : 0].m_array;
        steps = 0;
        const int at = Lap(e, refusedBits, limit, steps);
        if (at >= 0) return at;
        // Every ear of the ring is refused: limit steps go round it, steps laps and more.
        const int lap = steps, more = (limit - 1) % lap + 1;
        steps = 0;
        const int reached = Lap(e, nullptr, more, steps);
        steps = limit;
        return reached;
    }

    // The bit sets agree with the refusals and with ring (the positions left, ascending but for
    // the one wrap); every blocked refusal is listed under its blocker, once.
    bool Check(const BStack<int>* ring, const char** why) const
    {
        if (!m_ready) return true;
        for (int e = 0; e < m_n; ++e)
            for (int k = 0; k < 2; ++k)
                if (((m_bits[k].m_array[e >> 6] >> (e & 63)) & 1) != (m_pass.m_array[e] == k ? 1u : 0u))
                    return Fail(why, "a refusal's bit is off");
        int live = 0, wraps = 0;
        for (int w = 0; w < m_words; ++w) live += __builtin_popcountll(m_live.m_array[w]);
        const BStack<int>* s = ring;
        int seen = 0;
        do {
            if ((m_live.m_array[s->pos >> 6] >> (s->pos & 63) & 1) == 0) return Fail(why, "a ring node not live");
            wraps += s->next->pos <= s->pos;
            ++seen;
            s = s->next;
        } while (s != ring && seen <= m_n);
        if (seen != live || wraps != 1) return Fail(why, "the live positions are not the ring's");
        int listed = 0, blocked = 0;
        for (int e = 0; e < m_n; ++e) blocked += m_pass.m_array[e] >= 0 && m_by.m_array[e] >= 0;
        for (int b = 0; b < m_n; ++b)
            for (int e = m_head.m_array[b], prev = -1; e >= 0; prev = e, e = m_next.m_array[e]) {
                if (m_pass.m_array[e] < 0 || m_by.m_array[e] != b || m_prev.m_array[e] != prev || ++listed > m_n)
                    return Fail(why, "a blocker's list is off");
            }
        if (listed != blocked) return Fail(why, "a blocked refusal not listed");
        return true;
    }

private:
    static bool Fail(const char** why, const char* text)
    {
        if (why) *why = text;
        return false;
    }

    // The live positions after e by ascending position, wrapping round to e itself: the first one
    // not in refusedBits (none when null) or the one limit steps on, counting steps; -1 after the
    // whole lap (steps then counts the ring).
    int Lap(int e, const std::uint64_t* refusedBits, int limit, int& steps) const
    {
        const int from[2] = {e + 1, 0}, to[2] = {m_n - 1, e};
        for (int part = 0; part < 2; ++part) {
            if (from[part] > to[part]) continue;
            for (int w = from[part] >> 6; w <= to[part] >> 6; ++w) {
                std::uint64_t live = m_live.m_array[w];
                if (w == from[part] >> 6) live &= ~std::uint64_t(0) << (from[part] & 63);
                if (w == to[part] >> 6 && (to[part] & 63) != 63) live &= (std::uint64_t(2) << (to[part] & 63)) - 1;
                if (live == 0) continue;
                const std::uint64_t open = refusedBits != nullptr ? live & ~refusedBits[w] : 0;
                const int count = __builtin_popcountll(live);
                if (open == 0 && steps + count < limit) {
                    steps += count;
                    continue;
                }
                for (std::uint64_t bits = live; bits != 0; bits &= bits - 1) {
                    const int bit = __builtin_ctzll(bits);
                    ++steps;
                    if (steps == limit || (open >> bit & 1) != 0) return w * 64 + bit;
                }
            }
        }
        return -1;
    }

    void Forget(int e)
    {
        if (m_pass.m_array[e] < 0) return;
        m_bits[m_pass.m_array[e]].m_array[e >> 6] &= ~(std::uint64_t(1) << (e & 63));
        m_pass.m_array[e] = -1;
        const int by = m_by.m_array[e];
        if (by < 0) return;
        const int p = m_prev.m_array[e], x = m_next.m_array[e];
        if (p >= 0) m_next.m_array[p] = x;
        else m_head.m_array[by] = x;
        if (x >= 0) m_prev.m_array[x] = p;
    }

    bool m_ready = false;
    int m_n = 0, m_words = 0;
    DynamicArray<signed char> m_pass;  // -1: not refused
    DynamicArray<int> m_by, m_prev, m_next, m_head;
    DynamicArray<std::uint64_t> m_live, m_bits[2];
};

// The validator of the sanitizer build (KALDO_ASSERT_VALID).
[[maybe_unused]] bool CheckRefusals(const Refusals& r, const BStack<int>* ring, const char** why)
{
    return r.Check(ring, why);
}

// Two jumpers cross: the open test of the segments (ends within 1e-4 of the parameter excluded),
// or a crossing whose parameters stay more than tol (a distance) from both segments' ends, so that a
// long jumper cannot cross another right beside its end.
template <class T>
bool JumpersCross(const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c, const Vec2<T>& d, double tol)
{
    if (IntersectOpenEdges(a, b, c, d)) return true;
    const Vec2<T> ab = b - a, cd = d - c, w = c - a;
    const double den = double(ab.Cross(cd)), lab = double(ab.Length()), lcd = double(cd.Length());
    // Parallel within a sine of kTriZero, whatever the jumpers' size.
    if (!(std::fabs(den) > kTriZero * lab * lcd)) return false;
    const double t = double(w.Cross(cd)) / den, s = double(w.Cross(ab)) / den;
    const double et = tol / lab, es = tol / lcd;
    return t >= et && t <= 1.0 - et && s >= es && s <= 1.0 - es;
}

// The segment p-q passes through the box widened by w (a crossing of a loop edge lies within the
// tolerance of the loop's box).
template <class T>
bool SegmentMeetsBox(const Vec2<T>& p, const Vec2<T>& q, const BBox2D<T, false>& box, double w)
{
    double t0 = 0.0, t1 = 1.0;
    for (int a = 0; a < 2; ++a) {
        const double o = double(p[a]), d = double(q[a]) - o;
        const double lo = double(box.min[a]) - w, hi = double(box.max[a]) + w;
        if (d == 0.0) {
            if (o < lo || o > hi) return false;
            continue;
        }
        double ta = (lo - o) / d, tb = (hi - o) / d;
        if (ta > tb) std::swap(ta, tb);
        if (ta > t0) t0 = ta;
        if (tb < t1) t1 = tb;
        if (t0 > t1) return false;
    }
    return true;
}

// An edge a candidate was found to cross: a hole edge or a jumper (default: none, never proven).
template <class T>
struct ProofEdge {
    Vec2<T> c{T(0), T(0)}, d{T(0), T(0)};
    bool jumper = false;
};

template <class T>
KALDO_ALWAYS_INLINE bool ProvenBlock(const Vec2<T>& P, const Vec2<T>& Q, const ProofEdge<T>& e, const CrossingProof& b)
{
    return e.jumper ? ProvenOpenEdgesCross(P, Q, e.c, e.d, b) : ProvenOpenEdgeCrossing(P, Q, e.c, e.d, b);
}

// Every segment from P to a point of the box crosses the edge clear of the bounds of the floating
// test that names it (a jumper's, or a hole edge's: then the box lies apart from P), whatever the
// point: the four cross products are affine in the segment's end, so their bounds at the box's
// corners hold inside it; b.err bounds their rounding, and the floating parameters lie within
// 2 err / den + 8 eps of the exact ones.
template <class T>
bool ProvenBoxBlock(const Vec2<T>& P, const BBox2D<T, false>& box, const ProofEdge<T>& e, const CrossingProof& b)
{
    const double px = double(P.x), py = double(P.y), cx = double(e.c.x), cy = double(e.c.y);
    const double dx = double(e.d.x), dy = double(e.d.y), ux = dx - cx, uy = dy - cy;
    const double sP = ux * (py - cy) - uy * (px - cx), E = b.err;
    if (!(std::fabs(sP) > E)) return false;
    constexpr double kHuge = std::numeric_limits<double>::max();
    double qLo = kHuge, qHi = 0.0, cLo = kHuge, cHi = 0.0, dLo = kHuge, dHi = 0.0, far2 = 0.0;
    bool cNeg = false;
    for (int k = 0; k < 4; ++k) {
        const double x = double(k & 1 ? box.max.x : box.min.x), y = double(k & 2 ? box.max.y : box.min.y);
        const double sQ = ux * (y - cy) - uy * (x - cx);
        if ((sQ < 0.0) == (sP < 0.0)) return false;
        const double vx = x - px, vy = y - py;
        const double sc = vx * (cy - py) - vy * (cx - px), sd = vx * (dy - py) - vy * (dx - px);
        if (k == 0) cNeg = sc < 0.0;
        if ((sc < 0.0) != cNeg || (sd < 0.0) == cNeg) return false;
        qLo = std::min(qLo, std::fabs(sQ)), qHi = std::max(qHi, std::fabs(sQ));
        cLo = std::min(cLo, std::fabs(sc)), cHi = std::max(cHi, std::fabs(sc));
        dLo = std::min(dLo, std::fabs(sd)), dHi = std::max(dHi, std::fabs(sd));
        far2 = std::max(far2, vx * vx + vy * vy);
    }
    const double aP = std::fabs(sP) - E, aQ = qLo - E, ac = cLo - E, ad = dLo - E;
    const double den = aP + aQ - E;
    if (!(aQ > 0.0) || !(ac > 0.0) || !(ad > 0.0) || !(den > 0.0) || !(b.eps < 1e-6)) return false;
    // Clear of the parallel limit (1e-10 of the lengths' product), with room.
    const double lc = ux * ux + uy * uy;
    if (!(den * den > 4e-20 * far2 * lc)) return false;
    // t = aP / nt .. 1 - aQ / nt, s = ac / ns .. 1 - ad / ns at worst; each beyond the test's bound
    // by the floating parameters' offset (with room for this code's rounding).
    const double nt = std::fabs(sP) + qHi + 2.0 * E, ns = cHi + dHi + 2.0 * E;
    const double off = (2.0 * E / den + 8.0 * b.eps) * (1.0 + 1e-6) + 1e-12;
    double tEnd = 1e-4 + 1e-9, sEnd = 1e-4 + 1e-9;  // a jumper's open ends
    if (!e.jumper) {
        const double gx = std::max(0.0, std::max(double(box.min.x) - px, px - double(box.max.x)));
        const double gy = std::max(0.0, std::max(double(box.min.y) - py, py - double(box.max.y)));
        const double near = std::sqrt(gx * gx + gy * gy) * (1.0 - 1e-9);
        if (!(near > 0.0)) return false;
        tEnd = b.tol / near * (1.0 + 1e-6);
        sEnd = 0.0;
    }
    const double tMin = (tEnd + off) * nt * (1.0 + 1e-9), sMin = (sEnd + off) * ns * (1.0 + 1e-9);
    return aP >= tMin && aQ >= tMin && ac >= sMin && ad >= sMin;
}

// ProvenBoxBlock for every start P in the box S at once: the cross products are multilinear in the
// coordinates of the start and the end, so their bounds at the 16 pairs of corners hold for every
// pair of points of the boxes, and each bound of the test is one that every start in S meets.
template <class T>
bool ProvenBoxesBlock(const BBox2D<T, false>& S, const BBox2D<T, false>& box, const ProofEdge<T>& e,
                      const CrossingProof& b)
{
    const double cx = double(e.c.x), cy = double(e.c.y), dx = double(e.d.x), dy = double(e.d.y);
    const double ux = dx - cx, uy = dy - cy, E = b.err;
    constexpr double kHuge = std::numeric_limits<double>::max();
    double pLo = kHuge, pHi = 0.0, qLo = kHuge, qHi = 0.0, cLo = kHuge, cHi = 0.0, dLo = kHuge, dHi = 0.0, far2 = 0.0;
    bool pNeg = false, cNeg = false;
    for (int i = 0; i < 4; ++i) {
        const double px = double(i & 1 ? S.max.x : S.min.x), py = double(i & 2 ? S.max.y : S.min.y);
        const double sP = ux * (py - cy) - uy * (px - cx);
        if (i == 0) pNeg = sP < 0.0;
        if ((sP < 0.0) != pNeg || !(std::fabs(sP) > E)) return false;
        pLo = std::min(pLo, std::fabs(sP)), pHi = std::max(pHi, std::fabs(sP));
    }
    for (int k = 0; k < 4; ++k) {
        const double x = double(k & 1 ? box.max.x : box.min.x), y = double(k & 2 ? box.max.y : box.min.y);
        const double sQ = ux * (y - cy) - uy * (x - cx);
        if ((sQ < 0.0) == pNeg) return false;
        qLo = std::min(qLo, std::fabs(sQ)), qHi = std::max(qHi, std::fabs(sQ));
        for (int i = 0; i < 4; ++i) {
            const double px = double(i & 1 ? S.max.x : S.min.x), py = double(i & 2 ? S.max.y : S.min.y);
            const double vx = x - px, vy = y - py;
            const double sc = vx * (cy - py) - vy * (cx - px), sd = vx * (dy - py) - vy * (dx - px);
            if (k == 0 && i == 0) cNeg = sc < 0.0;
            if ((sc < 0.0) != cNeg || (sd < 0.0) == cNeg) return false;
            cLo = std::min(cLo, std::fabs(sc)), cHi = std::max(cHi, std::fabs(sc));
            dLo = std::min(dLo, std::fabs(sd)), dHi = std::max(dHi, std::fabs(sd));
            far2 = std::max(far2, vx * vx + vy * vy);
        }
    }
    const double aP = pLo - E, aQ = qLo - E, ac = cLo - E, ad = dLo - E;
    const double den = aP + aQ - E;
    if (!(aQ > 0.0) || !(ac > 0.0) || !(ad > 0.0) || !(den > 0.0) || !(b.eps < 1e-6)) return false;
    const double lc = ux * ux + uy * uy;
    if (!(den * den > 4e-20 * far2 * lc)) return false;
    const double nt = pHi + qHi + 2.0 * E, ns = cHi + dHi + 2.0 * E;
    const double off = (2.0 * E / den + 8.0 * b.eps) * (1.0 + 1e-6) + 1e-12;
    double tEnd = 1e-4 + 1e-9, sEnd = 1e-4 + 1e-9;  // a jumper's open ends
    if (!e.jumper) {
        // The boxes' distance: no start nearer to the box.
        const double gx = std::max({0.0, double(box.min.x) - double(S.max.x), double(S.min.x) - double(box.max.x)});
        const double gy = std::max({0.0, double(box.min.y) - double(S.max.y), double(S.min.y) - double(box.max.y)});
        const double near = std::sqrt(gx * gx + gy * gy) * (1.0 - 1e-9);
        if (!(near > 0.0)) return false;
        tEnd = b.tol / near * (1.0 + 1e-6);
        sEnd = 0.0;
    }
    const double tMin = (tEnd + off) * nt * (1.0 + 1e-9), sMin = (sEnd + off) * ns * (1.0 + 1e-9);
    return aP >= tMin && aQ >= tMin && ac >= sMin && ad >= sMin;
}

// The ring's signed area is zero up to rounding: what each cut removes is exactly its triangle's
// area, so this is the polygon's area that no triangle has covered.
template <class T>
bool RingEnclosesNoArea(const BStack<int>* ring, const Vec2<T>* q, const TriZero& zero)
{
    const Vec2<T> o = q[ring->pos];
    double twice = 0.0, scale = 0.0;
    const BStack<int>* s = ring;
    do {
        const Vec2<T> a = q[s->pos] - o, b = q[s->next->pos] - o;
        const double c = double(a.Cross(b));
        twice += c;
        scale += c < 0.0 ? -c : c;
        s = s->next;
    } while (s != ring);
    return (twice < 0.0 ? -twice : twice) <= zero.area + 1e-12 * scale;
}

}  // namespace

template <class T>
bool IsPntInsideTriangle2DTemplate(const Vec2<T>& p, const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c, bool acw)
{
    return InsideTriangle(p, a, b, c, acw, ZeroOfTriangle(a, b, c).len);
}

template <class T>
bool TriangleIntersectWithRestPolygon(BStack<int>* node, const VectorArray<Vec2<T>, T>& pts, DynamicArray<int>* inside,
                                      bool acw)
{
    // The zeros of the ring's box.
    const Vec2<T>* q = pts.m_array;
    Vec2<T> lo = q[node->pos], hi = lo;
    for (const BStack<int>* s = node->next; s != node; s = s->next) {
        const Vec2<T>& v = q[s->pos];
        lo.x = std::min(lo.x, v.x), lo.y = std::min(lo.y, v.y);
        hi.x = std::max(hi.x, v.x), hi.y = std::max(hi.y, v.y);
    }
    const TriZero zero = ZeroOfBox(double(hi.x) - double(lo.x), double(hi.y) - double(lo.y));
    return IsBlocked(node, q, inside, acw, false, zero);
}

namespace {

// The ear clipping of TriplePolygon over one ring: its zeros, its nodes in one block, for larger
// rings the corner index and the refusals, and the cuts.
template <class T>
class EarClipping {
public:
    EarClipping(DynamicArray<Vec3<int>>* tris, DynamicArray<Vec3<int>>* triPos, const Vec2<T>* q,
                const DynamicArray<int>& chain, bool acw)
        : m_tris(tris), m_triPos(triPos), m_q(q), m_chain(chain), m_n(chain.m_count), m_acw(acw)
    {
    }

    // The zeros, the ring and the tables for larger rings; false with every corner left over
    // (a point not finite, or memory short for the ring).
    bool Prepare()
    {
        const int n = m_n;
        Vec2<T> lo, hi;
        // A point that is not finite: nothing is cut, and every corner is reported left.
        if (!PointsBox(m_q, n, lo, hi)) return false;
        m_zero = ZeroOfBox(double(hi.x) - double(lo.x), double(hi.y) - double(lo.y));
        // The ring's nodes in one block in chain order, node j at position j.
        if (!m_block.Init(m_chain.m_array, n)) return false;
        BStack<int>* cur = m_block.Node(0);
        // Larger rings test an ear against the nodes near it only and remember refused ears; without
        // the index or the refusals (memory short), every ear is tested against the whole ring.
        m_large.reset(n > kScanRing ? new (std::nothrow) Large : nullptr);
        // A strictly convex ring has its ears told clear without the index while the nodes around
        // them show it; the index is built at the first ear they do not clear.
        m_convex = m_large != nullptr && StrictlyConvexRing(m_q, m_chain.m_array, n, m_acw);
        if (m_large != nullptr) {
            if (!m_convex) {
                if (m_large->index.Build(cur, m_q, n)) m_index = &m_large->index;
                else m_indexFailed = true;
            }
            if (m_large->refused.Init(n)) m_refused = &m_large->refused;
        }
        if (m_index != nullptr) KALDO_ASSERT_VALID(CheckCornerIndex, *m_index, cur);
        // Beyond the zero's band and the rounding of the inside test at the points' magnitude.
        const double reach = std::max(
            {std::fabs(double(lo.x)), std::fabs(double(lo.y)), std::fabs(double(hi.x)), std::fabs(double(hi.y))});
        m_margin = 2.0 * m_zero.len +
                   64.0 * double(std::numeric_limits<T>::epsilon()) * (reach + std::sqrt(m_zero.area / kTriZero));
        return true;
    }

    // The cuts, from node 0 on: the nodes left over (see TriplePolygon).
    int Run()
    {
        const int n = m_n;
        const Vec2<T>* q = m_q;
        Refusals* refused = m_refused;
        BStack<int>* cur = m_block.Node(0);
        int left = n;
        int idle = 0;                 // steps since the last cut
        bool boundaryPasses = false;  // the extra round after a full round without a cut
        while (cur != nullptr) {
            if (idle > n) {
                // A remainder that encloses no area (a collinear run, an out-and-back) loses nothing.
                if (RingEnclosesNoArea(cur, q, m_zero)) return 0;
                if (boundaryPasses) break;
                boundaryPasses = true;
                idle = 0;
            }
            ++idle;
            BStack<int>* P = cur->prev;
            BStack<int>* N = cur->next;
            if (refused != nullptr && refused->Holds(cur->pos, boundaryPasses)) {
                // Past the run of refused ears at once: to the first ear not refused, or to where the
                // round ends (the step whose test sees idle beyond n).
                int steps = 0;
                const int at = refused->Pass(cur->pos, boundaryPasses, n - idle + 2, steps);
                cur = m_block.Node(at);
                idle += steps - 1;
                continue;
            }
            const Vec2<T>& a = q[P->pos];
            const Vec2<T>& b = q[cur->pos];
            const Vec2<T>& c = q[N->pos];
            const double turn = double((b - a).Cross(c - b));
            const Corner corner = Classify(P, N, a, b, c, turn, boundaryPasses);
            if (corner == Corner::Drop) {
                cur = Remove(cur);
                --left;
                continue;
            }
            if (corner == Corner::Refuse) {
                if (refused != nullptr) refused->Refuse(cur->pos, -1, boundaryPasses);
                cur = N;
                continue;
            }
            if (const BStack<int>* blocker = Blocker(cur, left, boundaryPasses)) {
                if (refused != nullptr) refused->Refuse(cur->pos, blocker->pos, boundaryPasses);
                cur = N;
                continue;
            }
            if (P->val == N->next->val) {
                // The ring closes onto a bridge: P, C, N, P' with P' the same point as P.
                Emit(P, cur, N);
                BStack<int>* after = N->next;
                Remove(cur);
                Remove(N);
                cur = Remove(after);
                left -= 3;
                idle = 0;
                boundaryPasses = false;
                continue;
            }
            if (Folded(a - b, c - b, turn)) {
                cur = Remove(cur);
                --left;
                continue;
            }
            Emit(P, cur, N);
            Remove(cur);
            cur = P;
            --left;
            idle = 0;
            boundaryPasses = false;
        }
        return left;
    }

private:
    struct Large {
        CornerIndex<T> index;
        Refusals refused;
    };
    // What the corner's own points tell of the ear at it: dropped (it repeats a neighbour),
    // refused, or to be tested against the other nodes.
    enum class Corner { Test, Drop, Refuse };

    // The corner b between a (P) and c (N) of the given turn, before the blocked-ear test.
    Corner Classify(const BStack<int>* P, const BStack<int>* N, const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c,
                    double turn, bool boundaryPasses) const
    {
        // Straight: the corner lies within the zero of the chord P-N (the turn is the chord's length
        // times that distance).
        const Vec2<T> chord = c - a;
        const double len2 = m_zero.len * m_zero.len;
        if (turn * turn <= len2 * double(chord.Dot(chord))) {
            const Vec2<T> e0 = b - a, e1 = c - b;
            const double l0 = double(e0.Dot(e0)), l1 = double(e1.Dot(e1));
            // The corner repeats a neighbour within the zero: its turn tells nothing, and dropping
            // it loses no more than the zero's area.
            if (P != N && (l0 <= len2 || l1 <= len2)) return Corner::Drop;
            // The extra round cuts it too where the turn's sign is beyond the product's rounding,
            // so that a run of such corners enclosing more than the zero's area is not left over.
            if (!boundaryPasses || !(turn * turn > kRounding * kRounding * l0 * l1)) return Corner::Refuse;
        }
        if ((turn > 0.0) != m_acw) return Corner::Refuse;
        // A near-straight corner is refused on its own corners in a normal round (the bridge
        // case below aside) before the costlier blocked-ear test; its sine bounds it first.
        if (!boundaryPasses && P->val != N->next->val) {
            const Vec2<T> u = a - b, v = c - b;
            const double uv = double(u.Dot(v)), l0 = double(u.Dot(u)), l1 = double(v.Dot(v));
            if (uv < 0.0 && turn * turn <= 4e-6 * l0 * l1 && NearlyStraight(u, v, turn * turn, l0 * l1))
                return Corner::Refuse;
        }
        return Corner::Test;
    }

    // A node that blocks the ear at cur, null when none does: a strictly convex ring's ears are
    // clear while the nodes around them show it, a larger ring's are tested through the index
    // (built at the first ear that needs it), the others against the whole ring.
    const BStack<int>* Blocker(BStack<int>* cur, int left, bool boundaryPasses)
    {
        if (left > kScanRing && m_convex && ClearInConvexRing(cur, m_q, m_acw, m_margin)) return nullptr;
        if (left > kScanRing && m_index == nullptr && !m_indexFailed && m_large != nullptr) {
            if (m_large->index.Build(cur, m_q, m_n, m_chain.m_array)) {
                m_index = &m_large->index;
                KALDO_ASSERT_VALID(CheckCornerIndex, *m_index, cur);
            } else {
                m_indexFailed = true;
            }
        }
        return m_index != nullptr && left > kScanRing
                   ? BlockerNear(cur, m_q, *m_index, m_acw, boundaryPasses, m_zero, m_margin)
                   : FirstBlocker(cur, m_q, m_acw, boundaryPasses, m_zero);
    }

    BStack<int>* Remove(BStack<int>* s)
    {
        if (m_refused != nullptr) m_refused->Removing(s);
        if (m_index != nullptr) m_index->Remove(s);
        BStack<int>* following = s->Unlink();
        ++m_removed;
        // Checked at 1, 2, 4, ... nodes removed.
        if (following != nullptr && (m_removed & (m_removed - 1)) == 0) {
            if (m_index != nullptr) KALDO_ASSERT_VALID(CheckCornerIndex, *m_index, following);
            if (m_refused != nullptr) KALDO_ASSERT_VALID(CheckRefusals, *m_refused, following);
        }
        return following;
    }

    void Emit(const BStack<int>* P, const BStack<int>* C, const BStack<int>* N)
    {
        if (m_tris) m_tris->Add(Vec3<int>(P->val, C->val, N->val), m_n);
        if (m_triPos) m_triPos->Add(Vec3<int>(P->pos, C->pos, N->pos), m_n);
    }

    // A bound on the rounding of a turn as a share of its edges' lengths.
    static constexpr double kRounding = 8.0 * double(std::numeric_limits<T>::epsilon());

    DynamicArray<Vec3<int>>* m_tris;
    DynamicArray<Vec3<int>>* m_triPos;
    const Vec2<T>* m_q;
    const DynamicArray<int>& m_chain;
    const int m_n;
    const bool m_acw;
    TriZero m_zero;
    BStackBlock<int> m_block;
    std::unique_ptr<Large> m_large;
    CornerIndex<T>* m_index = nullptr;
    Refusals* m_refused = nullptr;
    bool m_convex = false;
    bool m_indexFailed = false;
    double m_margin = 0.0;
    int m_removed = 0;
};

}  // namespace

// Every test below is formed from differences to a corner of the triangle or edge at hand, never
// from absolute coordinates: far from the origin (10^6, where coordinates round by 1e-10) the
// differences of nearby points are exact, so zeros of 1e-10 of a polygon of 2^-20 still hold there.
template <class T>
int TriplePolygon(DynamicArray<Vec3<int>>* tris, DynamicArray<Vec3<int>>* triPos, const VectorArray<Vec2<T>, T>& pts,
                  const DynamicArray<int>& chain, bool acw)
{
    const int n = chain.m_count;
    if (n < 3 || pts.m_count < n) return 0;
    EarClipping<T> ears(tris, triPos, pts.m_array, chain, acw);
    return ears.Prepare() ? ears.Run() : n;
}

namespace {

// A jumper candidate from P to Q: its box, the box tolerance as a share of its length and the hint
// slot of its start corner.
template <class T>
struct Candidate {
    const Vec2<T>& P;
    const Vec2<T>& Q;
    BBox2D<T, false> sb;
    double len;
    T e;
    int slot;
};

// The search of CreateJumpers over the caller's tables. Outer jumpers are made hole by hole, then
// holes left over join connected holes; the whole search runs again in other hole orders when it
// leaves holes out. A candidate is tested against what blocked recent candidates first: any blocker
// makes it invalid, so the order of the tests does not change which jumper is valid.
template <class T>
class JumperSearch {
public:
    JumperSearch(const Polygon2D<T>& outer, const Container<Polygon2D<T>>& holes, FixArray<int>& outerJ,
                 DynamicArray2D<int, 1, 1>& holeJ, FixArray<Vec2<int>>& ends, T tol)
        : m_outer(outer),
          m_holes(holes),
          m_outerJ(outerJ),
          m_holeJ(holeJ),
          m_ends(ends),
          m_tol(tol),
          m_nh(holes.Count()),
          m_no(outer.m_count)
    {
    }

    // The work tables; false when memory is short.
    bool Prepare()
    {
        m_connected.ReAlloc(m_nh);
        m_repeated.ReAlloc(m_no);
        if (!m_seg.Alloc(m_nh, 2) || m_connected.m_count != m_nh || m_repeated.m_count != m_no) return false;
        std::fill(m_connected.m_array, m_connected.m_array + m_nh, static_cast<unsigned char>(0));
        std::fill(m_repeated.m_array, m_repeated.m_array + m_no, static_cast<unsigned char>(0));
        MarkRepeatedCorners();
        m_segBox.ReAlloc(m_nh);
        m_segRun.ReAlloc((m_nh + kSegRun - 1) / kSegRun);
        m_jumpHead.ReAlloc(m_nh);
        m_jumpNext.ReAlloc(2 * m_nh);
        if (m_segBox.m_count != m_nh || m_segRun.m_count != (m_nh + kSegRun - 1) / kSegRun ||
            m_jumpHead.m_count != m_nh || m_jumpNext.m_count != 2 * m_nh)
            return false;
        std::fill(m_jumpHead.m_array, m_jumpHead.m_array + m_nh, -1);
        m_centres.ReAlloc(m_nh);
        if (m_centres.m_count != m_nh) return false;
        for (int h = 0; h < m_nh; ++h) {
            const Polygon2D<T>* hole = m_holes[h];
            m_centres.m_array[h] =
                hole != nullptr && hole->m_count > 0 ? (hole->box.min + hole->box.max) * T(0.5) : Vec2<T>(T(0), T(0));
        }
        m_noBox.min = Vec2<T>(std::numeric_limits<T>::max(), std::numeric_limits<T>::max());
        m_noBox.max = Vec2<T>(-std::numeric_limits<T>::max(), -std::numeric_limits<T>::max());
        CalcEdgeRunBoxes(m_outerRuns, m_outer.edgBoxes);
        // The largest coordinate of all loops bounds the rounding of the crossing proofs.
        Widen(m_outer);
        for (int h = 0; h < m_nh; ++h)
            if (m_holes[h] != nullptr) Widen(*m_holes[h]);
        m_bounds = MakeCrossingProof<T>(m_reach, double(m_tol));
        // The holes near a candidate from a grid; without it, all of them by distance from the hole
        // (or outer corner) the candidate starts at.
        if (m_bounds.usable && m_nh >= 8)
            m_grid.Build(m_holes,
                         2.0 * double(m_tol) + 4e-9 + 256.0 * std::numeric_limits<double>::epsilon() * m_reach);
        PrepareViews();
        // Long outer loops: their corners by distance from a grid, not a heap of all of them.
        if (m_no >= kGridOuter) {
            m_walk.ReAlloc(m_no);
            m_walkNext.ReAlloc(m_no);
            m_walkDist.ReAlloc(m_no);
            if (m_walk.m_count == m_no && m_walkNext.m_count == m_no && m_walkDist.m_count == m_no)
                m_outerGrid.Build(m_outer.m_array, m_no);
            if (m_outerGrid.Ready()) {
                // Rings of distance one bucket wide out to the grid's diagonal, at most about four per
                // corner (the last takes every corner beyond).
                const PointGrid<T>& g = m_outerGrid;
                const double w = g.Size(0) * g.Cells(0), h = g.Size(1) * g.Cells(1);
                m_w.bucket = std::min(g.Size(0), g.Size(1));
                const int buckets = int(std::min(std::sqrt(w * w + h * h) / m_w.bucket, 4.0 * m_no + 64.0)) + 3;
                m_walkHead.ReAlloc(buckets);
                const int cells = g.CellCount();
                m_cellBox.ReAlloc(cells);
                m_cellStamp.ReAlloc(cells);
                m_cellState.ReAlloc(cells);
                if (m_walkHead.m_count != buckets || m_cellBox.m_count != cells || m_cellStamp.m_count != cells ||
                    m_cellState.m_count != cells) {
                    m_outerGrid = PointGrid<T>();
                } else {
                    std::fill(m_walkHead.m_array, m_walkHead.m_array + buckets, -1);
                    std::fill(m_cellStamp.m_array, m_cellStamp.m_array + cells, 0u);
                    m_walkStamp = 0;
                    for (int c = 0; c < cells; ++c) m_cellBox.m_array[c] = m_noBox;
                    for (int e = 0; e < m_no; ++e) {
                        BBox2D<T, false>& cb = m_cellBox.m_array[g.CellOfPoint(e)];
                        cb.min.x = std::min(cb.min.x, m_outer.m_array[e].x);
                        cb.min.y = std::min(cb.min.y, m_outer.m_array[e].y);
                        cb.max.x = std::max(cb.max.x, m_outer.m_array[e].x);
                        cb.max.y = std::max(cb.max.y, m_outer.m_array[e].y);
                    }
                }
            }
        }
        return true;
    }

    // The tables of the views (none without the grid or the crossing proofs, with few holes, or when
    // memory is short).
    void PrepareViews()
    {
        m_viewsOn = false;
        // Fewer holes are tried in turn faster than their views are made.
        if (!m_bounds.usable || !m_grid.Ready() || m_nh < kViewHoles) return;
        m_arcs.ReAlloc(kArcs);
        m_arcSorted.ReAlloc(kArcs);
        m_spans.ReAlloc(kArcs);
        m_viewOthers.ReAlloc(m_nh);
        m_coneStamp.ReAlloc(m_nh);
        m_viewStamp.ReAlloc(m_nh);
        m_coneMet.ReAlloc(m_nh);
        m_arcBucket.ReAlloc(kArcBuckets + 1);
        m_cand.ReAlloc(m_nh);
        m_ordPos.ReAlloc(m_nh);
        m_mark.ReAlloc(m_nh);
        int corners = 0;
        for (int h = 0; h < m_nh; ++h)
            if (HoleAt(h) != nullptr) corners = std::max(corners, m_holes[h]->m_count);
        m_views.ReAlloc(corners);
        if (m_arcs.m_count != kArcs || m_arcSorted.m_count != kArcs || m_spans.m_count != kArcs ||
            m_viewOthers.m_count != m_nh || m_coneStamp.m_count != m_nh || m_viewStamp.m_count != m_nh ||
            m_coneMet.m_count != m_nh || m_arcBucket.m_count != kArcBuckets + 1 || m_cand.m_count != m_nh ||
            m_ordPos.m_count != m_nh || m_mark.m_count != m_nh || m_views.m_count != corners)
            return;
        std::fill(m_mark.m_array, m_mark.m_array + m_nh, 0u);
        std::fill(m_coneStamp.m_array, m_coneStamp.m_array + m_nh, 0u);
        std::fill(m_viewStamp.m_array, m_viewStamp.m_array + m_nh, 0u);
        m_viewQuery = 0;
        m_markQuery = 0;
        m_viewsOn = true;
        PrepareLines();
        m_connCells.ReAlloc(m_grid.CellCount());
        m_connCellsOn = m_connCells.m_count == m_grid.CellCount();
        if (m_connCellsOn) std::fill(m_connCells.m_array, m_connCells.m_array + m_connCells.m_count, 0);
    }

    // The hole corners by line (m_lines); left off when memory is short.
    void PrepareLines()
    {
        m_linesOn = false;
        int n = 0;
        for (int h = 0; h < m_nh; ++h)
            if (LineHole(h)) n += m_holes[h]->m_count;
        for (DynamicArray<LinePoint>& line : m_lines) {
            line.ReAlloc(n);
            if (line.m_count != n) return;
        }
        for (int a = 0; a < 2; ++a) {
            LinePoint* out = m_lines[a].m_array;
            for (int h = 0; h < m_nh; ++h) {
                if (!LineHole(h)) continue;
                const Polygon2D<T>& hole = *m_holes[h];
                for (int i = 0; i < hole.m_count; ++i)
                    *out++ = LinePoint{hole.m_array[i][1 - a], hole.m_array[i][a], h, i};
            }
            std::sort(m_lines[a].m_array, m_lines[a].m_array + n, [](const LinePoint& x, const LinePoint& y) {
                return x.across < y.across || (x.across == y.across && x.along < y.along);
            });
        }
        // Past the crossing tests' tolerance at both ends, with room for their rounding.
        m_stopGap = 2.0 * double(m_tol) + 512.0 * double(std::numeric_limits<T>::epsilon()) * m_reach;
        m_linesOn = true;
    }

    // A hole the crossing tests read (as CrossesHole does).
    bool LineHole(int h) const
    {
        const Polygon2D<T>* hole = m_holes[h];
        return hole != nullptr && hole->m_count >= 2 && hole->edgBoxes.m_count >= hole->m_count;
    }

    // The search in index order can wall a hole in among jumpers whose corners all carry one, which
    // would leave it out of the chain. Then the holes left over are taken first in a new search, and
    // the search that connects most holes stands. Result: the number of jumpers.
    int Run()
    {
        int target = 0;
        for (int h = 0; h < m_nh; ++h) target += HoleAt(h) != nullptr ? 1 : 0;
        DynamicArray<int> ord, next;
        ord.ReAlloc(m_nh);
        next.ReAlloc(m_nh);
        if (ord.m_count != m_nh || next.m_count != m_nh) return 0;
        for (int h = 0; h < m_nh; ++h) ord.m_array[h] = h;
        int corners = 0;
        for (int h = 0; h < m_nh; ++h) corners += m_holeJ.Count(h);
        int best = -1;
        for (int attempt = 0; attempt < kSearches; ++attempt) {
            if (attempt > 0) ResetSearch();
            if (!Search(ord.m_array) || m_k >= target) return m_k;
            if (m_k > best) {  // the tables of the best search so far
                if (!SaveBest(corners)) return m_k;
                best = m_k;
            }
            LeftOverFirst(next, ord);
            ord.Swap(next);
        }
        if (best > m_k) {
            Exchange(false);
            m_k = best;
        }
        return m_k;
    }

private:
    // Blockers kept per kind; recent proof edges; hint slots: 8 start corners by 16 directions.
    static constexpr int kCache = 4, kRecent = 2, kHints = 128, kSearches = 4, kBoxEdges = 8, kWalkHoles = 6,
                         kArcs = 1024, kViewOuter = 64, kGaps = 6, kViewHoles = 256, kConeStep = 4, kGridOuter = 256,
                         kArcBuckets = 256, kSegRun = 32, kStopScan = 4, kSectors = 64, kConeSrc = 8, kConeArcs = 48,
                         kCloseSteps = 1;
    static constexpr double kGapTurn = 1e-9;
    static constexpr std::uint64_t kAllPairs = ~std::uint64_t(0);

    const Polygon2D<T>& m_outer;
    const Container<Polygon2D<T>>& m_holes;
    FixArray<int>& m_outerJ;
    DynamicArray2D<int, 1, 1>& m_holeJ;
    FixArray<Vec2<int>>& m_ends;
    const T m_tol;
    const int m_nh, m_no;

    int m_k = 0;                              // jumpers of the current search
    GridArray<Vec2<T>> m_seg;                 // per jumper its two ends
    DynamicArray<BBox2D<T, false>> m_segBox;  // the jumpers' boxes: a crossing lies in both boxes
    DynamicArray<BBox2D<T, false>> m_segRun;  // the box of each run of kSegRun jumpers in order made
    // Views: the direction ranges of the edges around a corner, the holes found near it, per hole
    // the last query that found it, per hole its position in the search order.
    struct Arc {
        double a, b, r;  // directions a .. b (b > a), the farther end's distance
        int src;         // the edge's hole, -2 - k for jumper k, -1 for the outer loop
    };
    DynamicArray<Arc> m_arcs, m_arcSorted, m_spans;
    DynamicArray<int> m_viewOthers;  // the holes within a view's reach but not near its corner
    // Per hole the view whose edges took in its jumpers: a jumper between two such holes once.
    DynamicArray<unsigned> m_viewStamp;
    unsigned m_viewQuery = 0;
    // A cone walked: per hole the walk that met it, the holes met in a step, the arcs of their
    // edges that meet the cone.
    DynamicArray<unsigned> m_coneStamp;
    DynamicArray<int> m_coneMet;
    unsigned m_coneQuery = 0;
    Arc m_coneArcs[kConeArcs];
    int m_coneArcCount = 0;
    DynamicArray<int> m_arcBucket;
    DynamicArray<int> m_cand, m_ordPos;
    DynamicArray<unsigned> m_mark;
    // What a corner may see: the points within a radius and those in a few narrow open cones
    // (each as its two boundary rays' directions, anticlockwise); the rest is hidden behind edges.
    struct View {
        Vec2<T> P;
        double r;
        int gaps;
        double gap[kGaps][4];
        // Per axis direction (+x, +y, -x, -y; bit d of stops) the coordinate along the line of the
        // first hole corner on it that blocks every point of the line beyond (LineStop).
        unsigned stops;
        T stop[4];
        int stopHole[4];
        // Per sector of directions (kSectors of the whole turn) the square of the distance beyond
        // which a point in it is hidden by an edge whose range holds the sector (infinite: none).
        double sector[kSectors];
        int sectorSrc[kSectors];  // the source of the arc that gave it (as Arc::src)
        // Per open cone its directions as turns (a little wider than its rays), the square of the
        // distance past which edges met along it hide every point of it (infinite: none found) and
        // the sources of those edges' arcs.
        double reach;  // the half side of the box about P whose holes' edges the view took
        double cone[kGaps][2];
        double coneFar[kGaps];
        int coneSrcs[kGaps];
        int coneSrc[kGaps][kConeSrc];
    };
    DynamicArray<View> m_views;  // per corner of a hole
    // The hole corners by the lines along each axis they lie on: m_lines[a] sorted by the coordinate
    // across axis a, then along it (none when memory is short).
    struct LinePoint {
        T across, along;
        int hole, corner;
    };
    DynamicArray<LinePoint> m_lines[2];
    bool m_linesOn = false;
    // Per grid cell the connected holes listed in it: a cone passes over the cells without one.
    DynamicArray<int> m_connCells;
    bool m_connCellsOn = false;
    double m_stopGap = 0.0;  // the least distance, along a line, past the corners that block it
    int m_viewCount = 0;     // the views made: those of the hole last viewed
    unsigned m_markQuery = 0;
    bool m_viewsOn = false;
    DynamicArray<int> m_jumpHead, m_jumpNext;  // per hole its jumpers, a list through m_jumpNext
    DynamicArray<unsigned char> m_connected;   // per hole
    DynamicArray<unsigned char> m_repeated;    // per outer corner: its point lies on a bridge already
    VectorArray<Vec2<T>, T> m_centres;         // per hole its box centre
    DynamicArray<PntT<T>> m_order;             // outer corners by distance from a hole's centre
    // A long outer loop's corners by grid cell, and the walk of the cells about a point ring by
    // ring: the corners found listed by distance in buckets (per bucket a list through m_walkNext,
    // per corner its distance), the bucket being handed out sorted in m_walk.
    PointGrid<T> m_outerGrid;
    // Per grid cell the box of its corners; for the hole walked, per cell whether every jumper from
    // its corners to the hole's box is proven refused (by the walk stamp) and the proofs tried.
    DynamicArray<BBox2D<T, false>> m_cellBox;
    DynamicArray<unsigned> m_cellStamp;
    DynamicArray<unsigned char> m_cellState;
    unsigned m_walkStamp = 0;
    DynamicArray<PntT<T>> m_walk;
    DynamicArray<int> m_walkHead, m_walkNext;
    DynamicArray<T> m_walkDist;
    struct Walk {
        Vec2<T> c;
        int cx = 0, cy = 0, ring = -1;
        int next = 0, top = -1;              // the next bucket to hand out, the last one holding corners
        int at = 0, end = 0;                 // the corners of the bucket handed out, in m_walk
        double below = 0.0;                  // no corner not found yet lies nearer
        double bucket = 0.0;                 // a bucket's width
        bool all = false;                    // every cell walked
        const Polygon2D<T>* hole = nullptr;  // the hole whose hidden cells are left out
    } m_w;
    DynamicArray<BBox2D<T, false>> m_outerRuns;  // boxes of runs of outer edges
    double m_reach = 0.0;                        // the largest coordinate of all loops
    CrossingProof m_bounds;
    HoleGrid<T> m_grid;
    // The holes by distance from the hole a jumper starts at: a blocked jumper mostly meets a
    // neighbour first. Sorted on the first test from a new start (most starts are decided by the
    // blocker caches).
    DynamicArray<PntT<T>> m_near;
    DynamicArray<BBox2D<T, false>> m_nearBox;  // the holes' boxes in that order, in one run of memory
    BBox2D<T, false> m_noBox;                  // overlaps nothing
    Vec2<T> m_nearCentre{T(0), T(0)};
    bool m_nearReady = false;
    // The holes and jumpers that last blocked a candidate, most recent first: the next candidates
    // mostly meet one of them.
    int m_holeBlock[kCache] = {-1, -1, -1, -1};
    int m_jumpBlock[kCache] = {-1, -1, -1, -1};
    // Edges (of holes, or jumpers) that last blocked a candidate, with their end points: a crossing
    // proven on one of them in a few products decides most candidates before the plain tests. Tried
    // first the one remembered for the start corner (by its index mod 8) and direction (one of 16
    // sectors), mostly a neighbour of the start loop on that side, then the most recent ones.
    ProofEdge<T> m_recent[kRecent], m_hint[kHints];
    // Per start corner (by its index mod 8) the edges that last hid a whole box from it.
    ProofEdge<T> m_boxEdge[8][kBoxEdges];
    ProofEdge<T> m_lastBoxEdge, m_lastBoxEdge2;  // the edges that hid the last boxes, the last first
    int m_recentCount = 0;
    DynamicArray<int> m_bestOuter, m_bestHoles;
    DynamicArray<Vec2<int>> m_bestEnds;

    const Polygon2D<T>* HoleAt(int h) const
    {
        const Polygon2D<T>* p = m_holes[h];
        return p != nullptr && p->m_count > 0 && m_holeJ.Count(h) >= p->m_count ? p : nullptr;
    }

    // Outer corners whose point index occurs twice or more already lie on a bridge.
    void MarkRepeatedCorners()
    {
        const DynamicArray<int>* src = m_outer.srcChain;
        if (src == nullptr || src->m_count != m_no) return;
        DynamicArray<int> sorted(*src);
        if (sorted.m_count != m_no) return;
        std::sort(sorted.m_array, sorted.m_array + m_no);
        for (int e = 0; e < m_no; ++e) {
            const auto r = std::equal_range(sorted.m_array, sorted.m_array + m_no, src->m_array[e]);
            m_repeated.m_array[e] = r.second - r.first >= 2 ? 1 : 0;
        }
    }

    void Widen(const Polygon2D<T>& loop)
    {
        for (int i = 0; i < loop.m_count; ++i) {
            const double x = std::fabs(double(loop.m_array[i].x)), y = std::fabs(double(loop.m_array[i].y));
            m_reach = std::max(m_reach, std::max(x, y));
            if (!(x <= 1e300) || !(y <= 1e300)) m_reach = 1e300;  // not finite
        }
    }

    // ---- the blocker caches ----

    static void Remember(int* cache, int at, int v)
    {
        for (int i = at; i > 0; --i) cache[i] = cache[i - 1];
        cache[0] = v;
    }

    static bool InCache(const int* cache, int v)
    {
        for (int c = 0; c < kCache; ++c)
            if (cache[c] == v) return true;
        return false;
    }

    static int HintOf(const Vec2<T>& P, const Vec2<T>& Q, int corner)
    {
        const T dx = Q.x - P.x, dy = Q.y - P.y;
        const T ax = std::fabs(dx), ay = std::fabs(dy);
        const int sector = (dx < T(0) ? 8 : 0) | (dy < T(0) ? 4 : 0) | (ax < ay ? 2 : 0) |
                           ((ax < ay ? ax : ay) * T(2.414) < (ax < ay ? ay : ax) ? 1 : 0);
        return (corner & 7) * 16 + sector;
    }

    void RememberEdge(int at, const ProofEdge<T>& v, int slot)
    {
        if (at >= m_recentCount) at = m_recentCount < kRecent ? m_recentCount++ : kRecent - 1;
        for (int i = at; i > 0; --i) m_recent[i] = m_recent[i - 1];
        m_recent[0] = v;
        m_hint[slot] = v;
    }

    // A hole found blocking: keep one of its edges on which the crossing is proven.
    void LearnHole(const Candidate<T>& c, int h)
    {
        const Polygon2D<T>* hole = m_holes[h];
        if (!m_bounds.usable || hole == nullptr || hole->m_count < 2 || hole->edgBoxes.m_count < hole->m_count) return;
        const int n = hole->m_count;
        for (int i = 0; i < n; ++i) {
            const ProofEdge<T> edge{hole->m_array[i], hole->m_array[i + 1 < n ? i + 1 : 0], false};
            if (hole->edgBoxes.m_array[i].IsBoxOverlap(c.sb, T(0)) && ProvenBlock(c.P, c.Q, edge, m_bounds)) {
                RememberEdge(kRecent, edge, c.slot);
                return;
            }
        }
    }

    void LearnJumper(const Candidate<T>& c, int i)
    {
        const ProofEdge<T> edge{m_seg.rows[i][0], m_seg.rows[i][1], true};
        if (m_bounds.usable && ProvenBlock(c.P, c.Q, edge, m_bounds)) RememberEdge(kRecent, edge, c.slot);
    }

    // ---- the tests of a candidate ----

    bool CrossesHole(const Candidate<T>& c, int h) const
    {
        const Polygon2D<T>* hole = m_holes[h];
        if (hole == nullptr || hole->m_count < 2 || !hole->box.IsBoxOverlap(c.sb, c.e)) return false;
        if (!SegmentMeetsBox(c.P, c.Q, hole->box, 2 * double(m_tol) + 1e-9)) return false;
        return IntersectPolygonOpenEdge2D(*hole, hole->edgBoxes, c.P, c.Q, double(m_tol)) != 0;
    }

    bool HoleBlocks(const Candidate<T>& c, int h)
    {
        if (!CrossesHole(c, h)) return false;
        LearnHole(c, h);
        return true;
    }

    bool JumperBlocks(const Candidate<T>& c, int i)
    {
        if (!m_segBox.m_array[i].IsBoxOverlap(c.sb, T(0)) ||
            !JumpersCross(c.P, c.Q, m_seg.rows[i][0], m_seg.rows[i][1], double(m_tol)))
            return false;
        LearnJumper(c, i);
        return true;
    }

    bool CachedHoleBlocks(const Candidate<T>& c)
    {
        for (int k = 0; k < kCache; ++k)
            if (m_holeBlock[k] >= 0 && HoleBlocks(c, m_holeBlock[k])) {
                Remember(m_holeBlock, k, m_holeBlock[k]);
                return true;
            }
        return false;
    }

    bool CachedJumperBlocks(const Candidate<T>& c)
    {
        for (int k = 0; k < kCache; ++k)
            if (m_jumpBlock[k] >= 0 && JumperBlocks(c, m_jumpBlock[k])) {
                Remember(m_jumpBlock, k, m_jumpBlock[k]);
                return true;
            }
        return false;
    }

    // The holes sorted by distance from m_nearCentre, with their boxes; false when memory is short.
    bool SortNear()
    {
        SortNearestPnt2D(m_near, m_centres, m_nearCentre);
        m_nearBox.ReAlloc(m_near.m_count);
        if (m_nearBox.m_count != m_near.m_count) return false;
        for (int o = 0; o < m_near.m_count; ++o) {
            const Polygon2D<T>* hole = m_holes[m_near.m_array[o].idx];
            m_nearBox.m_array[o] = hole != nullptr && hole->m_count >= 2 ? hole->box : m_noBox;
        }
        m_nearReady = true;
        return true;
    }

    // A hole other than the cached ones blocks the candidate (of non-zero length); also true when
    // memory is short, which makes no jumper.
    bool NearHoleBlocks(const Candidate<T>& c)
    {
        if (m_grid.Ready()) {
            return m_grid.Walk(c.P, c.Q, [&](int h) {
                if (!m_holes[h]->box.IsBoxOverlap(c.sb, c.e) || InCache(m_holeBlock, h) || !HoleBlocks(c, h))
                    return false;
                Remember(m_holeBlock, kCache - 1, h);
                return true;
            });
        }
        if (!m_nearReady && !SortNear()) return true;
        if (m_near.m_count != m_nh || m_nearBox.m_count != m_nh) return true;
        for (int o = 0; o < m_near.m_count; ++o) {
            if (!m_nearBox.m_array[o].IsBoxOverlap(c.sb, c.e)) continue;
            const int h = m_near.m_array[o].idx;
            if (InCache(m_holeBlock, h) || !HoleBlocks(c, h)) continue;
            Remember(m_holeBlock, kCache - 1, h);
            return true;
        }
        return false;
    }

    // Every jumper from P (the start corner corner) to a point of box is refused: an edge that
    // blocked recent candidates, or with search one of the first holes on the way to the box (or a
    // jumper at such a hole), is proven to block them all.
    bool BoxHidden(const Vec2<T>& P, const BBox2D<T, false>& box, int corner, bool search = true)
    {
        if (!m_bounds.usable) return false;
        // Mostly the edge that hid the last box hides the next one too (the next start corner along
        // the loop, or the next corner of the same hole).
        if (ProvenBoxBlock(P, box, m_lastBoxEdge, m_bounds)) return true;
        // Outer corners by distance from a hole come from both sides of the nearest one in turn,
        // each side mostly hidden by an edge of its own.
        if (ProvenBoxBlock(P, box, m_lastBoxEdge2, m_bounds)) {
            std::swap(m_lastBoxEdge, m_lastBoxEdge2);
            return true;
        }
        ProofEdge<T>* own = m_boxEdge[corner & 7];
        for (int c = 0; c < kBoxEdges; ++c)
            if (ProvenBoxBlock(P, box, own[c], m_bounds)) {
                HidBy(own[c]);
                return true;
            }
        const int slot = HintOf(P, (box.min + box.max) * T(0.5), corner);
        if (ProvenBoxBlock(P, box, m_hint[slot], m_bounds)) {
            for (int i = kBoxEdges - 1; i > 0; --i) own[i] = own[i - 1];
            own[0] = m_hint[slot];
            HidBy(own[0]);
            return true;
        }
        for (int c = 0; c < m_recentCount; ++c)
            if (ProvenBoxBlock(P, box, m_recent[c], m_bounds)) {
                m_hint[slot] = m_recent[c];
                for (int i = kBoxEdges - 1; i > 0; --i) own[i] = own[i - 1];
                own[0] = m_recent[c];
                HidBy(own[0]);
                return true;
            }
        // The edges of the first holes on the way to the box, and the jumpers at those holes.
        const Vec2<T> centre = (box.min + box.max) * T(0.5);
        if (!search || !m_grid.Ready() || centre == P) return false;
        ProofEdge<T> hit;
        int visited = 0;
        const bool found = m_grid.Walk(P, centre, [&](int h) {
            const Polygon2D<T>* hole = m_holes[h];
            const int n = hole->m_count;
            for (int i = 0; i < n; ++i) {
                hit = ProofEdge<T>{hole->m_array[i], hole->m_array[i + 1 < n ? i + 1 : 0], false};
                if (ProvenBoxBlock(P, box, hit, m_bounds)) return true;
            }
            for (int j = m_jumpHead.m_array[h]; j >= 0; j = m_jumpNext.m_array[j]) {
                hit = ProofEdge<T>{m_seg.rows[j >> 1][0], m_seg.rows[j >> 1][1], true};
                if (ProvenBoxBlock(P, box, hit, m_bounds)) return true;
            }
            return ++visited >= kWalkHoles;
        });
        if (!found || visited >= kWalkHoles) return false;
        m_hint[slot] = hit;
        for (int i = kBoxEdges - 1; i > 0; --i) own[i] = own[i - 1];
        own[0] = hit;
        HidBy(hit);
        return true;
    }

    void HidBy(const ProofEdge<T>& e)
    {
        m_lastBoxEdge2 = m_lastBoxEdge;
        m_lastBoxEdge = e;
    }

    // No jumper from a free corner of hole m (not connected) reaches a point of box.
    bool BoxHidden(int m, const Polygon2D<T>& hm, const BBox2D<T, false>& box)
    {
        for (int f = 0; f < hm.m_count; ++f)
            if (m_holeJ.m_rows[m][f] == -1 && !BoxHidden(hm.m_array[f], box, f)) return false;
        return true;
    }

    bool NewJumperBlocks(const Candidate<T>& c)
    {
        for (int i = 0; i < m_k; ++i) {
            // A run whose box misses the candidate's holds no jumper whose box meets it.
            if (i % kSegRun == 0 && !m_segRun.m_array[i / kSegRun].IsBoxOverlap(c.sb, T(0))) {
                i += kSegRun - 1;
                continue;
            }
            if (m_segBox.m_array[i].IsBoxOverlap(c.sb, T(0)) && !InCache(m_jumpBlock, i) && JumperBlocks(c, i)) {
                Remember(m_jumpBlock, kCache - 1, i);
                return true;
            }
        }
        return false;
    }

    // corner: the start corner's index (any number; it only picks the hint tried first).
    bool Valid(const Vec2<T>& P, const Vec2<T>& Q, int corner)
    {
        const int slot = HintOf(P, Q, corner);
        if (m_bounds.usable) {
            if (ProvenBlock(P, Q, m_hint[slot], m_bounds)) return false;
            for (int c = 0; c < m_recentCount; ++c)
                if (ProvenBlock(P, Q, m_recent[c], m_bounds)) {
                    RememberEdge(c, m_recent[c], slot);
                    return false;
                }
        }
        Candidate<T> c{P, Q, BBox2D<T, false>(), double((Q - P).Length()), T(0), slot};
        c.sb.Set2Pnt(P, Q);
        c.e = c.len > 0.0 ? T(double(m_tol) / c.len) : T(0);
        if (c.len > 0.0 && CachedHoleBlocks(c)) return false;
        if (CachedJumperBlocks(c)) return false;
        if (c.len > 0.0 && NearHoleBlocks(c)) return false;
        if (NewJumperBlocks(c)) return false;
        return IntersectPolygonOpenEdge2D(m_outer, m_outer.edgBoxes, m_outerRuns, P, Q, double(m_tol)) == 0;
    }

    // ---- views ----

    // The range of directions a .. a + w (a within -pi .. pi, as turns) from (px, py) in which the
    // edge c-d (a jumper when jumper) is proven to block every segment from there that passes it,
    // and the distance of its farther end; false: none.
    bool EdgeArc(double px, double py, const Vec2<T>& c, const Vec2<T>& d, bool jumper, double& a, double& w,
                 double& far) const
    {
        const double E = m_bounds.err;
        const double D = 3.0 * m_reach + 1.0;  // beyond every candidate's length
        constexpr double kPi = 3.14159265358979323846, kAngle = 1e-12;
        const double cx = double(c.x) - px, cy = double(c.y) - py, dx = double(d.x) - px, dy = double(d.y) - py;
        const double ux = dx - cx, uy = dy - cy;
        const double lu = std::sqrt(ux * ux + uy * uy), rc = std::sqrt(cx * cx + cy * cy);
        const double rd = std::sqrt(dx * dx + dy * dy);
        // aP bounds |sP| (|u| times P's distance from the edge's line) from below; the
        // determinant of every segment that passes the edge is at least that.
        const double aP = std::fabs(ux * cy - uy * cx) - E;
        if (!(aP > 2.0 * E) || !(lu > 0.0) || !(rc > 0.0) || !(rd > 0.0)) return false;
        const double dist = aP / (lu * (1.0 + 1e-12));
        // The floating determinant is at least aP - E away from zero.
        const double off = (2.0 * E / (aP - E) + 8.0 * m_bounds.eps) * (1.0 + 1e-6) + 1e-12;
        if (!(off < 1e-5)) return false;
        // The test's bound at the ends: 1e-4 of a jumper's parameters, tol of a hole edge's.
        const double end = jumper ? 1e-4 + 1e-9 : 0.0, tol = jumper ? 0.0 : m_bounds.tol;
        // At P: t = |PX| / |PQ| >= dist / |PQ| (X the crossing); clear of the parallel limit.
        if (!(dist >= (tol + (end + off) * D) * 1.01) || !(aP - E > 4e-10 * D * lu)) return false;
        // Along the edge: s >= sin(delta) rc / (rc + rd) for directions delta inside the range.
        const double need = (end + off) * (rc + rd) / std::min(rc, rd) * (1.0 + 1e-9);
        if (!(need < 0.5)) return false;
        // Directions as turns (a turn changes by at most pi/2 per radian). Below 1e-5,
        // asin(x) = x + x^3 / 6 + ... stays under x (1 + x^2), and the factor covers its
        // rounding.
        const double as = need < 1e-5 ? need * (1.0 + need * need) : std::asin(need);
        const double delta = (as * (1.0 + 1e-9) + kAngle) * (0.5 * kPi);
        a = Turn(cx, cy), w = Turn(dx, dy) - a;
        if (w > kPi) w -= 2.0 * kPi;
        if (w < -kPi) w += 2.0 * kPi;
        if (w < 0.0) {
            a += w;
            w = -w;
        }
        if (!(w < kPi - 1e-6) || !(w > 2.0 * (delta + kAngle))) return false;
        a += delta + kAngle;
        w -= 2.0 * (delta + kAngle);
        if (a >= kPi) a -= 2.0 * kPi;
        if (a < -kPi) a += 2.0 * kPi;
        far = std::max(rc, rd);
        return true;
    }

    // The view from P: edges near it (of the holes within reach, the jumpers at those holes and the
    // outer loop's when it is short) each with its range of directions from P, shrunk to where the
    // edge is proven to block every segment from P that passes it. Every jumper candidate between P
    // and a point beyond the view's radius in a direction some range holds is then refused; the
    // directions no range holds must form a few narrow cones. False: no view.
    bool MakeView(const Vec2<T>& P, double reach, View& v)
    {
        ViewArcs w{double(P.x), double(P.y), m_bounds.err, 2.0 * reach};
        const int others = NearArcs(w, reach);
        // The arcs within twice the reach; the directions they leave open (gaps) must be few and
        // narrow.
        const int made = w.arcs;
        w.arcs = SortArcs(m_arcs.m_array, made, m_arcSorted.m_array, w.limit);
        const Arc* r = m_arcSorted.m_array;
        if (others > 0) r = OtherArcs(w, others, made);
        double used = 0.0;
        if (!Gaps(r, w.arcs, w.limit, v, used)) return false;
        // Past the farthest end by a thousandth: 1 - t stays clear of the test's bounds too.
        v.r = Beyond(used);
        v.reach = reach;
        Sectors(r, w.arcs, v);
        v.P = P;
        v.stops = 0;
        if (m_linesOn)
            for (int d = 0; d < 4; ++d)
                if (LineStop(P, d, v.stop[d], v.stopHole[d])) v.stops |= 1u << d;
        return true;
    }

    // The arcs of a view being made: from P (px, py), the bound E of the crossing proofs' rounding,
    // twice the reach, and the arcs in m_arcs so far.
    struct ViewArcs {
        double px, py, E, limit;
        int arcs = 0;
    };

    // The arc lo to hi (lo moved into the half turn about 0), with its copy a turn lower when it
    // runs past the half turn.
    void PushArc(ViewArcs& w, double lo, double hi, double far, int src)
    {
        if (lo >= kViewPi) lo -= 2.0 * kViewPi, hi -= 2.0 * kViewPi;
        if (lo < -kViewPi) lo += 2.0 * kViewPi, hi += 2.0 * kViewPi;
        m_arcs.m_array[w.arcs++] = Arc{lo, hi, far, src};
        if (hi > kViewPi) m_arcs.m_array[w.arcs++] = Arc{lo - 2.0 * kViewPi, hi - 2.0 * kViewPi, far, src};
    }

    // The arcs of the edge c-d. src: the edge's hole, -2 - k for jumper k, -1 for the outer loop.
    void EdgeArcs(ViewArcs& w, const Vec2<T>& c, const Vec2<T>& d, int src)
    {
        constexpr double kAngle = 1e-12;
        if (w.arcs + 4 > kArcs) return;
        const double px = w.px, py = w.py, limit = w.limit;
        double a, wd, far;
        if (!EdgeArc(px, py, c, d, src <= -2, a, wd, far)) return;
        m_arcs.m_array[w.arcs++] = Arc{a, a + wd, far, src};
        if (a + wd > kViewPi) m_arcs.m_array[w.arcs++] = Arc{a - 2.0 * kViewPi, a + wd - 2.0 * kViewPi, far, src};
        if (!(far > limit)) return;
        const double cx = double(c.x) - px, cy = double(c.y) - py, dx = double(d.x) - px, dy = double(d.y) - py;
        const double ux = dx - cx, uy = dy - cy, lu = std::sqrt(ux * ux + uy * uy);
        // An edge reaching beyond twice the reach (a long side of the outer loop) also holds the
        // directions in which its points lie within that distance, about its nearest point: there
        // P's distance from its line over the cosine of the turn from the normal stays below it.
        const double line = (std::fabs(ux * cy - uy * cx) + w.E) / lu * (1.0 + 1e-12);
        if (!(line < limit)) return;
        const double beta = std::acos(line / limit) * (1.0 - 1e-6) - 1e-9;
        if (!(beta > 0.0)) return;
        const double t0 = -(cx * ux + cy * uy) / (lu * lu);
        const double nx = cx + t0 * ux, ny = cy + t0 * uy, cb = std::cos(beta), sb = std::sin(beta);
        // The turns of the normal turned by -beta and beta, kept a hair inside.
        const double mid = a + 0.5 * wd;
        auto near = [&](double t) {
            if (t > mid + kViewPi) t -= 2.0 * kViewPi;
            if (t < mid - kViewPi) t += 2.0 * kViewPi;
            return t;
        };
        const double n0 = near(Turn(nx * cb + ny * sb, ny * cb - nx * sb));
        double n1 = near(Turn(nx * cb - ny * sb, ny * cb + nx * sb));
        if (n1 < n0) n1 += 2.0 * kViewPi;
        const double lo = std::max(a, n0 + kAngle), hi = std::min(a + wd, n1 - kAngle);
        if (hi > lo) PushArc(w, lo, hi, limit, src);
    }

    // The arcs of the holes near P (their boxes within 1.5 cells) and of their jumpers, with the
    // outer loop's when it is short; the other holes within reach go to m_viewOthers. Result:
    // their count.
    int NearArcs(ViewArcs& w, double reach)
    {
        const double px = w.px, py = w.py;
        const double lo[2] = {px - reach, py - reach}, hi[2] = {px + reach, py + reach};
        const double nearD = 1.5 * std::max(m_grid.CellSize(0), m_grid.CellSize(1)), near2 = nearD * nearD;
        int others = 0;
        if (++m_viewQuery == 0) {
            std::fill(m_viewStamp.m_array, m_viewStamp.m_array + m_viewStamp.m_count, 0u);
            m_viewQuery = 1;
        }
        m_grid.Near(lo, hi, [&](int h) {
            const BBox2D<T, false>& b = m_holes[h]->box;
            const double ex = std::max(std::max(double(b.min.x) - px, px - double(b.max.x)), 0.0);
            const double ey = std::max(std::max(double(b.min.y) - py, py - double(b.max.y)), 0.0);
            if (ex * ex + ey * ey > near2) {
                m_viewOthers.m_array[others++] = h;
                return;
            }
            const Polygon2D<T>* hole = m_holes[h];
            const int n = hole->m_count;
            for (int i = 0; i < n; ++i) EdgeArcs(w, hole->m_array[i], hole->m_array[i + 1 < n ? i + 1 : 0], h);
            m_viewStamp.m_array[h] = m_viewQuery;
            for (int j = m_jumpHead.m_array[h]; j >= 0; j = m_jumpNext.m_array[j])
                if (!SeenEnd(j)) EdgeArcs(w, m_seg.rows[j >> 1][0], m_seg.rows[j >> 1][1], -2 - (j >> 1));
        });
        if (m_no <= kViewOuter)
            for (int i = 0; i < m_no; ++i)
                EdgeArcs(w, m_outer.m_array[i], m_outer.m_array[i + 1 < m_no ? i + 1 : 0], -1);
        return others;
    }

    // The other holes within reach, each passed over (or each of its edges) where the directions
    // from P to it lie inside those the near arcs (the first made of m_arcs, sorted into
    // m_arcSorted) cover: its arcs would close no gap. Result: the arcs in order, near and others.
    const Arc* OtherArcs(ViewArcs& w, int others, int made)
    {
        const double px = w.px, py = w.py;
        const int spans = CoverSpans(w.arcs), first = w.arcs;
        w.arcs = made;  // the arcs of the others follow the near ones'
        for (int k = 0; k < others; ++k) {
            const int h = m_viewOthers.m_array[k];
            const Polygon2D<T>* hole = m_holes[h];
            if (!BoxCovered(px, py, hole->box, spans)) {
                const int n = hole->m_count;
                for (int i = 0; i < n; ++i) {
                    const Vec2<T>& c = hole->m_array[i];
                    const Vec2<T>& d = hole->m_array[i + 1 < n ? i + 1 : 0];
                    if (!SegmentCovered(px, py, c, d, spans)) EdgeArcs(w, c, d, h);
                }
            }
            m_viewStamp.m_array[h] = m_viewQuery;
            for (int j = m_jumpHead.m_array[h]; j >= 0; j = m_jumpNext.m_array[j]) {
                if (SeenEnd(j)) continue;
                const Vec2<T>& c = m_seg.rows[j >> 1][0];
                const Vec2<T>& d = m_seg.rows[j >> 1][1];
                if (!SegmentCovered(px, py, c, d, spans)) EdgeArcs(w, c, d, -2 - (j >> 1));
            }
        }
        if (!(w.arcs > made)) {
            w.arcs = first;
            return m_arcSorted.m_array;
        }
        // The arcs added sorted, then merged after the near ones (ties: the near ones first).
        const int added = SortArcs(m_arcs.m_array + made, w.arcs - made, m_arcSorted.m_array + first, w.limit);
        std::merge(m_arcSorted.m_array, m_arcSorted.m_array + first, m_arcSorted.m_array + first,
                   m_arcSorted.m_array + first + added, m_arcs.m_array,
                   [](const Arc& x, const Arc& y) { return x.a < y.a; });
        w.arcs = first + added;
        return m_arcs.m_array;
    }

    // The directions the arcs r (in order) within limit leave open, a cone across the half turn
    // (at both ends of the sweep) as one, into v's gaps and cones; used: the farthest arc taken.
    // False when they are too many or one is too wide.
    bool Gaps(const Arc* r, int arcs, double limit, View& v, double& used) const
    {
        double covered = -kViewPi;
        double open[kGaps + 1][2];
        int count = 0;
        auto gap = [&](double g0, double g1) {
            if (count == kGaps + 1 || !(g1 - g0 < 0.5 * kViewPi)) return false;
            open[count][0] = g0, open[count][1] = g1;
            ++count;
            return true;
        };
        for (int i = 0; i < arcs && !(covered > kViewPi); ++i) {
            if (r[i].r > limit) continue;
            if (!(r[i].a < covered) && !gap(covered, std::min(r[i].a, kViewPi))) return false;
            covered = std::max(covered, r[i].b);
            used = std::max(used, r[i].r);
        }
        if (!(covered > kViewPi) && !gap(covered, kViewPi)) return false;
        if (count >= 2 && open[0][0] == -kViewPi && open[count - 1][1] == kViewPi) {
            open[0][0] = open[--count][0] - 2.0 * kViewPi;
            if (!(open[0][1] - open[0][0] < 0.5 * kViewPi)) return false;
        }
        if (count > kGaps) return false;
        v.gaps = count;
        for (int k = 0; k < count; ++k) {
            // The cone's rays turned outwards by far more than the rounding of the turns (twice
            // kGapTurn as a turn is at least kGapTurn as an angle).
            double* g = v.gap[k];
            Ray(open[k][0] - 2.0 * kGapTurn, g);
            Ray(open[k][1] + 2.0 * kGapTurn, g + 2);
            v.cone[k][0] = open[k][0] - 3.0 * kGapTurn;
            v.cone[k][1] = open[k][1] + 3.0 * kGapTurn;
            v.coneFar[k] = std::numeric_limits<double>::infinity();
            v.coneSrcs[k] = 0;
        }
        return true;
    }

    static constexpr double kViewPi = 3.14159265358979323846;

    // The other end of jumper entry j lies at a hole whose jumpers the view took in already.
    bool SeenEnd(int j) const
    {
        const int o = m_ends.m_array[j >> 1][(j & 1) ^ 1];
        return o >= 0 && m_viewStamp.m_array[o] == m_viewQuery;
    }

    // The distance past which every segment from a view's corner, in a direction an arc holds,
    // passes the arc's edge, when far is the arc's: past its farther end by a thousandth, so that
    // 1 - t stays clear of the test's bounds too.
    double Beyond(double far) const { return (far + double(m_tol)) * (1.0 + 1e-3) * (1.0 + 1e-9) + 1e-9; }

    // Per sector of the view the nearest distance past which an arc holding the whole sector (by
    // far more than the rounding of the turns) hides every point, squared.
    void Sectors(const Arc* r, int arcs, View& v) const
    {
        constexpr double kPi = 3.14159265358979323846, kMargin = 1e-9, kWidth = 2.0 * kPi / kSectors,
                         kScale = kSectors / (2.0 * kPi);
        constexpr double kInf = std::numeric_limits<double>::infinity();
        double far[kSectors];
        std::fill(far, far + kSectors, kInf);
        std::fill(v.sectorSrc, v.sectorSrc + kSectors, -1);
        for (int i = 0; i < arcs; ++i) {
            // The sectors wholly inside the arc's part within -pi .. pi.
            const double lo = std::max(r[i].a, -kPi) + kMargin + kPi, hi = std::min(r[i].b, kPi) - kMargin + kPi;
            if (!(hi - lo >= kWidth)) continue;
            // Both at least 0: the sectors from the first at or past lo to the last ending by hi.
            const double q0 = lo * kScale, q1 = hi * kScale;
            const int f0 = int(q0), k0 = f0 + (double(f0) < q0 ? 1 : 0), k1 = std::min(int(q1), kSectors);
            for (int k = k0; k < k1; ++k)
                if (r[i].r < far[k]) far[k] = r[i].r, v.sectorSrc[k] = r[i].src;
        }
        for (int k = 0; k < kSectors; ++k) {
            const double d = far[k] < kInf ? Beyond(far[k]) : kInf;
            v.sector[k] = d * d;
        }
    }

    // The line through P along axis direction d (+x, +y, -x, -y): the first hole corner C on it (the
    // same coordinate across) at least m_stopGap beyond P, with an edge leaving the line, into at.
    // Every jumper candidate from P to a point Q of the line at least m_stopGap beyond C is then
    // refused by C's hole (CrossesHole): along the line, (Q - P) has no component across it, nor has
    // (C - P), so the floating test along that edge gives s = 0 (C its start) or exactly 1 (C its end,
    // the difference across being the edge's own, negated), t the share of C's distance to within a
    // few roundings of the reach, clear of the tolerance at both ends; the boxes of the segment, the
    // edge and the hole all hold C, which the rounding of each bound keeps (it is monotone).
    bool LineStop(const Vec2<T>& P, int d, T& at, int& hole) const
    {
        const int a = d & 1, dir = d < 2 ? 1 : -1;
        const LinePoint* b = m_lines[a].m_array;
        const LinePoint* e = b + m_lines[a].m_count;
        const T across = P[1 - a], along = P[a];
        const LinePoint* lo = std::lower_bound(b, e, across, [](const LinePoint& x, T v) { return x.across < v; });
        const LinePoint* hi = std::upper_bound(lo, e, across, [](T v, const LinePoint& x) { return v < x.across; });
        if (lo == hi) return false;
        const LinePoint* at0 =
            dir > 0 ? std::upper_bound(lo, hi, along, [](T v, const LinePoint& x) { return v < x.along; })
                    : std::lower_bound(lo, hi, along, [](const LinePoint& x, T v) { return x.along < v; });
        // A few corners on: beyond them the line is left open.
        for (int k = 0; k < kStopScan; ++k) {
            const LinePoint* c;
            if (dir > 0) {
                if (at0 + k >= hi) return false;
                c = at0 + k;
            } else {
                if (at0 - k <= lo) return false;
                c = at0 - k - 1;
            }
            if (!((double(c->along) - double(along)) * dir >= m_stopGap)) continue;
            if (Leaves(*c, a)) {
                at = c->along;
                hole = c->hole;
                return true;
            }
        }
        return false;
    }

    // One of the two edges at the corner leaves the line along axis a: clear of the crossing test's
    // parallel limit, and far enough across that no product in it comes near the underflow.
    bool Leaves(const LinePoint& c, int a) const
    {
        const Polygon2D<T>& hole = *m_holes[c.hole];
        const int n = hole.m_count;
        const Vec2<T>& C = hole.m_array[c.corner];
        const Vec2<T>* ends[2] = {&hole.m_array[c.corner + 1 < n ? c.corner + 1 : 0],
                                  &hole.m_array[c.corner > 0 ? c.corner - 1 : n - 1]};
        for (const Vec2<T>* o : ends) {
            const double ua = std::fabs(double((*o)[a]) - double(C[a])),
                         ux = std::fabs(double((*o)[1 - a]) - double(C[1 - a]));
            if (ux >= 1e-6 * (ua + ux) && ux >= m_stopGap) return true;
        }
        return false;
    }

    // Q lies on a line of a view's stops (the same coordinate across as the view's corner) at least
    // m_stopGap beyond the corner that blocks it: refused.
    bool BeyondStop(const View& v, const Vec2<T>& Q) const
    {
        if (v.stops == 0) return false;
        for (int a = 0; a < 2; ++a) {
            if (Q[1 - a] != v.P[1 - a]) continue;
            const double q = double(Q[a]);
            for (int d = a; d < 4; d += 2) {
                if ((v.stops & (1u << d)) == 0 || !((q - double(v.stop[d])) * (d < 2 ? 1.0 : -1.0) >= m_stopGap))
                    continue;
                KALDO_ASSERT_VALID(StopRefuses, *this, v, Q, d);
                return true;
            }
        }
        return false;
    }

    // The validator of the sanitizer build: the hole of the stop refuses the candidate.
    static bool StopRefuses(const JumperSearch& s, const View& v, const Vec2<T>& Q, int d, const char** why)
    {
        Candidate<T> c{v.P, Q, BBox2D<T, false>(), double((Q - v.P).Length()), T(0), 0};
        c.sb.Set2Pnt(v.P, Q);
        c.e = c.len > 0.0 ? T(double(s.m_tol) / c.len) : T(0);
        if (!(c.len > 0.0) || !s.CrossesHole(c, v.stopHole[d])) return *why = "a stop passes a candidate", false;
        return true;
    }

    // The edge of source src (as Arc::src) refuses the candidate P-Q: its hole, its jumper or the
    // outer loop crosses it.
    bool SourceRefuses(const Vec2<T>& P, const Vec2<T>& Q, int src) const
    {
        Candidate<T> c{P, Q, BBox2D<T, false>(), double((Q - P).Length()), T(0), 0};
        c.sb.Set2Pnt(P, Q);
        c.e = c.len > 0.0 ? T(double(m_tol) / c.len) : T(0);
        if (!(c.len > 0.0)) return false;
        if (src >= 0) return CrossesHole(c, src);
        if (src == -1)
            return IntersectPolygonOpenEdge2D(m_outer, m_outer.edgBoxes, m_outerRuns, P, Q, double(m_tol)) != 0;
        return JumpersCross(P, Q, m_seg.rows[-2 - src][0], m_seg.rows[-2 - src][1], double(m_tol));
    }

    // The validator of the sanitizer build: the edge whose arc gave the sector refuses the
    // candidate.
    static bool SectorRefuses(const JumperSearch& s, const View& v, const Vec2<T>& Q, int k, const char** why)
    {
        if (!s.SourceRefuses(v.P, Q, v.sectorSrc[k])) return *why = "a sector of a view passes a candidate", false;
        return true;
    }

    // The arcs in .. in + arcs into out by their first direction, ties in the order made, but for
    // those farther than limit, which no sweep uses; returns how many. The directions lie within
    // -3 pi .. pi: counted into buckets of directions, then each put in place within its bucket.
    int SortArcs(const Arc* in, int arcs, Arc* out, double limit)
    {
        constexpr double kPi = 3.14159265358979323846, kLo = -3.0 * kPi;
        // About one bucket per arc, from 16 to kArcBuckets.
        int buckets = 16;
        while (buckets < arcs && buckets < kArcBuckets) buckets *= 2;
        const double scale = buckets / (4.0 * kPi);
        int* at = m_arcBucket.m_array;
        std::fill(at, at + buckets + 1, 0);
        auto bucket = [&](double a) {
            const double q = (a - kLo) * scale;
            return q >= 0.0 ? (q < double(buckets) ? int(q) : buckets - 1) : 0;
        };
        for (int i = 0; i < arcs; ++i)
            if (!(in[i].r > limit)) ++at[bucket(in[i].a) + 1];
        for (int b = 0; b < buckets; ++b) at[b + 1] += at[b];
        const int kept = at[buckets];
        for (int i = 0; i < arcs; ++i)
            if (!(in[i].r > limit)) out[at[bucket(in[i].a)]++] = in[i];
        // The buckets follow in order of direction: each arc moves within its own.
        for (int i = 1; i < kept; ++i) {
            const Arc x = out[i];
            int j = i;
            for (; j > 0 && x.a < out[j - 1].a; --j) out[j] = out[j - 1];
            out[j] = x;
        }
        return kept;
    }

    // The sorted arcs (m_arcSorted) joined into spans of directions as the sweep of MakeView joins
    // them (an arc starting where the directions covered so far end starts a span) into m_spans;
    // returns how many.
    int CoverSpans(int arcs)
    {
        const Arc* in = m_arcSorted.m_array;
        Arc* out = m_spans.m_array;
        int n = 0;
        for (int i = 0; i < arcs; ++i) {
            if (n == 0 || !(in[i].a < out[n - 1].b)) out[n++] = in[i];
            else out[n - 1].b = std::max(out[n - 1].b, in[i].b);
        }
        return n;
    }

    // The directions from (px, py) between those to c and d (the shorter way round, under a
    // quarter turn apart) lie strictly inside one of the spans, by far more than the rounding of
    // the turns.
    bool SegmentCovered(double px, double py, const Vec2<T>& c, const Vec2<T>& d, int spans) const
    {
        constexpr double kPi = 3.14159265358979323846, kMargin = 1e-9;
        const double cx = double(c.x) - px, cy = double(c.y) - py, dx = double(d.x) - px, dy = double(d.y) - py;
        if (!(std::fabs(cx) + std::fabs(cy) > 0.0) || !(std::fabs(dx) + std::fabs(dy) > 0.0)) return false;
        double t0 = Turn(cx, cy), t1 = Turn(dx, dy);
        if (t1 < t0) std::swap(t0, t1);
        if (t1 - t0 > kPi) {
            const double t = t0 + 2.0 * kPi;
            t0 = t1, t1 = t;
        }
        if (!(t1 - t0 < 0.5 * kPi)) return false;
        t0 -= kMargin, t1 += kMargin;
        // The sweep's directions: -3 pi .. pi, those past pi also a whole turn lower.
        if (t1 > kPi) t0 -= 2.0 * kPi, t1 -= 2.0 * kPi;
        const Arc* b = m_spans.m_array;
        const Arc* it = std::upper_bound(b, b + spans, t0, [](double v, const Arc& x) { return v < x.a; });
        if (it == b) return false;
        --it;
        return it->a < t0 && t1 < it->b;
    }

    // SegmentCovered for the box (not holding the point): between its two outermost corners seen
    // from the point.
    bool BoxCovered(double px, double py, const BBox2D<T, false>& box, int spans) const
    {
        const double x0 = double(box.min.x), x1 = double(box.max.x), y0 = double(box.min.y), y1 = double(box.max.y);
        const int sx = px < x0 ? 0 : (px > x1 ? 2 : 1), sy = py < y0 ? 0 : (py > y1 ? 2 : 1);
        if (sx == 1 && sy == 1) return false;
        // Per side of the box the corner pair that bounds it as seen from there.
        const Vec2<T> lo = box.min, hi = box.max, lh(box.min.x, box.max.y), hl(box.max.x, box.min.y);
        const Vec2<T>* pair[3][3][2] = {{{&hl, &lh}, {&lo, &lh}, {&lo, &hi}},
                                        {{&lo, &hl}, {nullptr, nullptr}, {&lh, &hi}},
                                        {{&lo, &hi}, {&hl, &hi}, {&hl, &lh}}};
        const Vec2<T>* const* p = pair[sx][sy];
        return SegmentCovered(px, py, *p[0], *p[1], spans);
    }

    // A direction's turn in -pi .. pi: y / (|x| + |y|) a quarter turn per quadrant, increasing with
    // the angle, pi/4 to pi/2 per radian, a half turn apart for opposite directions.
    static double Turn(double x, double y)
    {
        constexpr double kQuarter = 0.5 * 3.14159265358979323846;
        const double q = y / (std::fabs(x) + std::fabs(y));
        if (x >= 0.0) return kQuarter * q;
        return y >= 0.0 ? 2.0 * kQuarter - kQuarter * q : -2.0 * kQuarter - kQuarter * q;
    }

    // The unit direction of a turn (any turn from -3 pi to 3 pi) into g[0], g[1].
    static void Ray(double t, double* g)
    {
        constexpr double kPi = 3.14159265358979323846, kQuarter = 0.5 * kPi;
        if (t >= kPi) t -= 2.0 * kPi;
        if (t < -kPi) t += 2.0 * kPi;
        double x, y;
        if (std::fabs(t) <= kQuarter) {
            y = t / kQuarter, x = 1.0 - std::fabs(y);
        } else if (t > 0.0) {
            y = (kPi - t) / kQuarter, x = -(1.0 - y);
        } else {
            y = -(t + kPi) / kQuarter, x = -(1.0 + y);
        }
        const double l = std::sqrt(x * x + y * y);
        g[0] = x / l, g[1] = y / l;
    }

    // The box lies beyond the view's radius and outside its open cones: every jumper candidate
    // between the view's corner and a point of the box is refused.
    static bool Unseen(const View& v, const BBox2D<T, false>& box)
    {
        const double px = double(v.P.x), py = double(v.P.y);
        if (double(box.max.x) >= px - v.r && double(box.min.x) <= px + v.r && double(box.max.y) >= py - v.r &&
            double(box.min.y) <= py + v.r)
            return false;
        for (int k = 0; k < v.gaps; ++k) {
            const double* g = v.gap[k];
            bool right = true, left = true;
            for (int c = 0; c < 4; ++c) {
                const double x = double(c & 1 ? box.max.x : box.min.x) - px;
                const double y = double(c & 2 ? box.max.y : box.min.y) - py;
                right = right && g[0] * y - g[1] * x < 0.0;
                left = left && g[2] * y - g[3] * x > 0.0;
            }
            if (!right && !left) return false;
        }
        return true;
    }

    // Unseen for the point Q, or Q beyond a stop of the view.
    bool Unseen(const View& v, const Vec2<T>& Q) const { return Hidden(v, Q) || BeyondStop(v, Q); }

    // The point Q lies beyond the view's radius and outside its open cones, or within the radius
    // beyond the distance of its sector.
    bool Hidden(const View& v, const Vec2<T>& Q) const
    {
        const double px = double(v.P.x), py = double(v.P.y), qx = double(Q.x), qy = double(Q.y);
        const double x = qx - px, y = qy - py;
        if (qx >= px - v.r && qx <= px + v.r && qy >= py - v.r && qy <= py + v.r) {
            constexpr double kPi = 3.14159265358979323846, kScale = kSectors / (2.0 * kPi);
            if (!(std::fabs(x) + std::fabs(y) > 0.0)) return false;
            const int k = std::min(int((Turn(x, y) + kPi) * kScale), kSectors - 1);
            if (!(x * x + y * y > v.sector[k])) return false;
            KALDO_ASSERT_VALID(SectorRefuses, *this, v, Q, k);
            return true;
        }
        for (int k = 0; k < v.gaps; ++k) {
            const double* g = v.gap[k];
            if (g[0] * y - g[1] * x < 0.0 || g[2] * y - g[3] * x > 0.0) continue;
            // In the cone: seen but beyond the edges that close it.
            if (!(x * x + y * y > v.coneFar[k])) return false;
            KALDO_ASSERT_VALID(ConeRefuses, *this, v, Q, k);
        }
        return true;
    }

    // Calls visit(h, k) for every hole that may be seen through the view's open cone k: those the
    // boxes of the cone meet (some more than once); the box of its radius is the caller's.
    // A hole meeting no cone nor the radius's box is hidden from the view's corner whatever
    // Unseen says of its box, so the cones are walked in steps of a few cells, each step's part
    // of the cone in a box of its own (widened by far more than its rounding).
    template <class F>
    void NearView(View& v, F&& visit)
    {
        const double px = double(v.P.x), py = double(v.P.y);
        const double L = 3.0 * m_reach + 1.0;
        const double step = std::max(kConeStep * std::max(m_grid.CellSize(0), m_grid.CellSize(1)), L / 4096.0);
        const double pad = 1e-9 * (L + 1.0);
        // Past the grid's farthest point (and a step more) no part of a cone meets a cell.
        const double end = std::min(L, m_grid.Farthest(px, py) * (1.0 + 1e-9) + step);
        for (int k = 0; k < v.gaps; ++k) {
            const double* g = v.gap[k];
            auto cone = [&](int h) { visit(h, k); };
            // The axis directions inside the cone (it is narrower than a half turn).
            const double axes[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
            bool inside[4];
            int axis = -1, count = 0;
            for (int a = 0; a < 4; ++a) {
                inside[a] =
                    g[0] * axes[a][1] - g[1] * axes[a][0] >= 0.0 && g[2] * axes[a][1] - g[3] * axes[a][0] <= 0.0;
                if (inside[a]) axis = a, ++count;
            }
            // A thin cone about an axis: its corners from the lines near the axis.
            if (m_linesOn && count == 1) {
                const double across0 = std::fabs(axis & 1 ? g[0] : g[1]), across1 = std::fabs(axis & 1 ? g[2] : g[3]);
                const double width = end * std::max(across0, across1) * (1.0 + 1e-6) + pad;
                if (std::max(across0, across1) < 0.5 &&
                    width < 0.5 * std::min(m_grid.CellSize(0), m_grid.CellSize(1))) {
                    NearLine(v, axis, width, pad, cone);
                    continue;
                }
            }
            // A cone narrower than a cell at its end, along a direction within a cell per step of
            // an axis, is walked in longer steps: each box stays a cell wide across that axis.
            const double chord = std::hypot(g[0] - g[2], g[1] - g[3]);
            const double minor =
                std::max(std::min(std::fabs(g[0]), std::fabs(g[1])), std::min(std::fabs(g[2]), std::fabs(g[3])));
            const double cell = std::min(m_grid.CellSize(0), m_grid.CellSize(1));
            double far = step;
            if (chord * end < 0.5 * cell) far = minor * end < 0.5 * cell ? end : std::max(step, 0.5 * cell / minor);
            // The cone between the distances d0 and d1 lies in the box of its rays' points at both
            // and of the axis directions inside it at d1.
            if (++m_coneQuery == 0) {
                std::fill(m_coneStamp.m_array, m_coneStamp.m_array + m_coneStamp.m_count, 0u);
                m_coneQuery = 1;
            }
            m_coneArcCount = 0;
            double closed = std::numeric_limits<double>::infinity();
            int steps = 0;
            for (double d0 = 0.0; d0 < end;) {
                const double d1 = std::min(d0 + far, L);
                double cl[2] = {px + d0 * g[0], py + d0 * g[1]}, ch[2] = {cl[0], cl[1]};
                auto add = [&](double dx, double dy) {
                    cl[0] = std::min(cl[0], px + dx), ch[0] = std::max(ch[0], px + dx);
                    cl[1] = std::min(cl[1], py + dy), ch[1] = std::max(ch[1], py + dy);
                };
                add(d0 * g[2], d0 * g[3]);
                add(d1 * g[0], d1 * g[1]);
                add(d1 * g[2], d1 * g[3]);
                for (int a = 0; a < 4; ++a)
                    if (inside[a]) add(d1 * axes[a][0], d1 * axes[a][1]);
                cl[0] -= pad, cl[1] -= pad, ch[0] += pad, ch[1] += pad;
                int met = 0;
                m_grid.Near(
                    cl, ch,
                    [&](int h) {
                        visit(h, k);
                        if (m_coneStamp.m_array[h] != m_coneQuery) {
                            m_coneStamp.m_array[h] = m_coneQuery;
                            m_coneMet.m_array[met++] = h;
                        }
                    },
                    [this](int cell) { return NoneConnected(cell); });
                d0 = d1;
                // Once the edges met close the cone, the walk ends past the distance beyond which
                // they hide all of it.
                if (++steps <= kCloseSteps && !(v.coneFar[k] < std::numeric_limits<double>::infinity()) &&
                    CloseCone(v, k, met))
                    closed = std::sqrt(v.coneFar[k]) * (1.0 + 1e-9) + pad;
                if (!(d0 < closed)) break;
            }
        }
    }

    // The edges of the holes met (m_coneMet, met of them) and their jumpers, with those met before
    // on the walk of cone k, cover all of its directions from the view's corner: then the cone
    // holds no point beyond Beyond of their farthest end that is seen (coneFar, coneSrc).
    bool CloseCone(View& v, int k, int met)
    {
        constexpr double kPi = 3.14159265358979323846;
        const double px = double(v.P.x), py = double(v.P.y), c0 = v.cone[k][0], c1 = v.cone[k][1];
        const double* g = v.gap[k];
        const int before = m_coneArcCount;
        // Wholly on the far side of a ray's line: outside the cone (narrower than a half turn).
        auto outside = [&](const Vec2<T>& c, const Vec2<T>& d) {
            const double cx = double(c.x) - px, cy = double(c.y) - py, dx = double(d.x) - px, dy = double(d.y) - py;
            return (g[0] * cy - g[1] * cx < 0.0 && g[0] * dy - g[1] * dx < 0.0) ||
                   (g[2] * cy - g[3] * cx > 0.0 && g[2] * dy - g[3] * dx > 0.0);
        };
        auto take = [&](const Vec2<T>& c, const Vec2<T>& d, int src) {
            double a, w, far;
            if (m_coneArcCount == kConeArcs || outside(c, d) || !EdgeArc(px, py, c, d, src <= -2, a, w, far)) return;
            for (double shift = -2.0 * kPi; shift < 3.0 * kPi && m_coneArcCount < kConeArcs; shift += 2.0 * kPi)
                if (a + shift < c1 && a + w + shift > c0)
                    m_coneArcs[m_coneArcCount++] = Arc{a + shift, a + w + shift, far, src};
        };
        for (int i = 0; i < met; ++i) {
            const int h = m_coneMet.m_array[i];
            const Polygon2D<T>* hole = m_holes[h];
            // The holes the view was made of (and their jumpers) hold no direction of its cones.
            const BBox2D<T, false>& b = hole->box;
            const double grow = v.reach + m_grid.Margin();
            if (double(b.max.x) >= px - grow && double(b.min.x) <= px + grow && double(b.max.y) >= py - grow &&
                double(b.min.y) <= py + grow)
                continue;
            const int n = hole->m_count;
            for (int e = 0; e < n; ++e) take(hole->m_array[e], hole->m_array[e + 1 < n ? e + 1 : 0], h);
            for (int j = m_jumpHead.m_array[h]; j >= 0; j = m_jumpNext.m_array[j])
                take(m_seg.rows[j >> 1][0], m_seg.rows[j >> 1][1], -2 - (j >> 1));
        }
        // The arcs taken before are in order: the new ones put in place among them.
        Arc* in = m_coneArcs;
        const int n = m_coneArcCount;
        for (int i = std::max(before, 1); i < n; ++i) {
            const Arc x = in[i];
            int j = i;
            for (; j > 0 && x.a < in[j - 1].a; --j) in[j] = in[j - 1];
            in[j] = x;
        }
        // A sweep from the cone's first direction: each arc taken extends what is covered.
        double covered = c0, far = 0.0;
        int srcs = 0;
        for (int i = 0; i < n && !(covered > c1); ++i) {
            if (!(in[i].a < covered)) return false;
            if (!(in[i].b > covered)) continue;
            if (srcs == kConeSrc) return false;
            covered = in[i].b;
            far = std::max(far, in[i].r);
            v.coneSrc[k][srcs++] = in[i].src;
        }
        if (!(covered > c1)) return false;
        const double d = Beyond(far);
        v.coneFar[k] = d * d;
        v.coneSrcs[k] = srcs;
        return true;
    }

    // The validator of the sanitizer build: an edge that closed the view's cone k refuses the
    // candidate.
    static bool ConeRefuses(const JumperSearch& s, const View& v, const Vec2<T>& Q, int k, const char** why)
    {
        for (int i = 0; i < v.coneSrcs[k]; ++i)
            if (s.SourceRefuses(v.P, Q, v.coneSrc[k][i])) return true;
        return *why = "a closed cone of a view passes a candidate", false;
    }

    // Calls visit(h) for the holes with a corner within width across the line through the view's
    // corner along axis direction d, on the side d points to (with pad for rounding): every corner
    // of a cone about d within the grid's reach, but for those on the line beyond its stop.
    template <class F>
    void NearLine(const View& v, int d, double width, double pad, F&& visit) const
    {
        const int a = d & 1;
        const double dir = d < 2 ? 1.0 : -1.0;
        const LinePoint* b = m_lines[a].m_array;
        const LinePoint* e = b + m_lines[a].m_count;
        const T across = v.P[1 - a];
        const double pc = double(across), pa = double(v.P[a]);
        const LinePoint* lo =
            std::lower_bound(b, e, pc - width, [](const LinePoint& x, double c) { return double(x.across) < c; });
        const LinePoint* on = std::lower_bound(lo, e, across, [](const LinePoint& x, T c) { return x.across < c; });
        const LinePoint* off = std::upper_bound(on, e, across, [](T c, const LinePoint& x) { return c < x.across; });
        auto side = [&](const LinePoint* from, const LinePoint* to) {
            for (const LinePoint* it = from; it != to; ++it)
                if ((double(it->along) - pa) * dir >= -pad) visit(it->hole);
        };
        side(lo, on);
        const LinePoint* hi =
            std::upper_bound(off, e, pc + width, [](double c, const LinePoint& x) { return c < double(x.across); });
        side(off, hi);
        // On the line itself: from the corner on, up to the stop.
        const bool stop = (v.stops & (1u << d)) != 0;
        const double at = stop ? double(v.stop[d]) : 0.0;
        if (dir > 0) {
            for (const LinePoint *it = std::lower_bound(
                     on, off, pa - pad, [](const LinePoint&x, double c) { return double(x.along) < c; });
                 it != off && !(stop && double(it->along) - at >= m_stopGap); ++it)
                visit(it->hole);
        } else {
            for (const LinePoint *it = std::upper_bound(
                     on, off, pa + pad, [](double c, const LinePoint&x) { return c < double(x.along); });
                 it != on && !(stop && at - double((it - 1)->along) >= m_stopGap); --it)
                visit((it - 1)->hole);
        }
    }

    // A free corner of hole h lies in the view's open cone k (as Hidden finds it) and beyond no stop
    // of the view: the view does not hide it.
    bool FreeCornerInCone(int h, const View& v, int k) const
    {
        const Polygon2D<T>& he = *m_holes[h];
        const double px = double(v.P.x), py = double(v.P.y);
        const double* g = v.gap[k];
        for (int o = 0; o < he.m_count; ++o) {
            if (m_holeJ.m_rows[h][o] != -1) continue;
            const double x = double(he.m_array[o].x) - px, y = double(he.m_array[o].y) - py;
            if (!(g[0] * y - g[1] * x < 0.0) && !(g[2] * y - g[3] * x > 0.0) && !BeyondStop(v, he.m_array[o]))
                return true;
        }
        return false;
    }

    // Some free corner of hole h (one without a jumper) may be seen from a view made.
    bool FreeCornerSeen(int h) const
    {
        const Polygon2D<T>* he = HoleAt(h);
        if (he == nullptr) return false;
        for (int o = 0; o < he->m_count; ++o) {
            if (m_holeJ.m_rows[h][o] != -1) continue;
            for (const View* v = m_views.m_array; v != m_views.m_array + m_viewCount; ++v)
                if (v->r >= 0.0 && !Unseen(*v, he->m_array[o])) return true;
        }
        return false;
    }

    // The pairs of a view made and a free corner of hole h (one without a jumper) that the view may
    // see, bit 8 f + o for view f and corner o; all bits (no pair passed over) beyond 8 corners.
    std::uint64_t SeenPairs(int h) const
    {
        const Polygon2D<T>* he = HoleAt(h);
        if (he == nullptr) return 0;
        if (he->m_count > 8 || m_viewCount > 8) return kAllPairs;
        std::uint64_t seen = 0;
        for (int f = 0; f < m_viewCount; ++f) {
            const View& v = m_views.m_array[f];
            if (!(v.r >= 0.0)) continue;
            for (int o = 0; o < he->m_count; ++o)
                if (m_holeJ.m_rows[h][o] == -1 && !Unseen(v, he->m_array[o])) seen |= std::uint64_t(1) << (8 * f + o);
        }
        return seen;
    }

    // The view of each free corner of hole j into views; false when a free corner has none.
    bool ViewHole(int j, const Polygon2D<T>& hole, View* views)
    {
        const double reach = 2.0 * std::max(m_grid.CellSize(0), m_grid.CellSize(1));
        m_viewCount = hole.m_count;
        for (int f = 0; f < hole.m_count; ++f) {
            views[f].r = -1.0;
            if (m_holeJ.m_rows[j][f] != -1) continue;
            if (!MakeView(hole.m_array[f], reach, views[f])) return false;
        }
        return true;
    }

    // ---- one search ----

    void Connect(int h)
    {
        m_connected.m_array[h] = 1;
        if (m_connCellsOn) m_grid.CellsOf(*m_holes[h], [&](int cell) { ++m_connCells.m_array[cell]; });
    }

    // Every hole listed in the grid cell is unconnected: none there takes a jumper from a hole.
    bool NoneConnected(int cell) const { return m_connCellsOn && m_connCells.m_array[cell] == 0; }

    void MakeJumper(const Vec2<T>& P, const Vec2<T>& Q, int loopA, int loopB)
    {
        m_seg.rows[m_k][0] = P;
        m_seg.rows[m_k][1] = Q;
        m_segBox.m_array[m_k].Set2Pnt(P, Q);
        BBox2D<T, false>& run = m_segRun.m_array[m_k / kSegRun];
        if (m_k % kSegRun == 0) run = m_segBox.m_array[m_k];
        else {
            run.AddPnt(P);
            run.AddPnt(Q);
        }
        m_ends.m_array[m_k] = Vec2<int>(loopA, loopB);
        // Listed at the holes it joins, end j of jumper k as entry 2k + j.
        const int loops[2] = {loopA, loopB};
        for (int j = 0; j < 2; ++j)
            if (loops[j] >= 0) {
                m_jumpNext.m_array[2 * m_k + j] = m_jumpHead.m_array[loops[j]];
                m_jumpHead.m_array[loops[j]] = 2 * m_k + j;
            }
        ++m_k;
        // Checked at 1, 2, 4, ... jumpers.
        if ((m_k & (m_k - 1)) == 0) KALDO_ASSERT_VALID(JumperListsFollow, *this);
    }

    // The validator of the sanitizer build: each hole lists exactly the ends of the jumpers that
    // join it, each once.
    static bool JumperListsFollow(const JumperSearch& s, const char** why)
    {
        int listed = 0, ends = 0;
        for (int k = 0; k < s.m_k; ++k) ends += (s.m_ends.m_array[k].x >= 0) + (s.m_ends.m_array[k].y >= 0);
        for (int h = 0; h < s.m_nh; ++h)
            for (int j = s.m_jumpHead.m_array[h]; j >= 0; j = s.m_jumpNext.m_array[j]) {
                if (j >= 2 * s.m_k || ++listed > ends) return *why = "a hole lists a jumper not made", false;
                if (s.m_ends.m_array[j >> 1][j & 1] != h)
                    return *why = "a hole lists a jumper that does not join it", false;
            }
        if (listed != ends) return *why = "a jumper is not listed at a hole it joins", false;
        return true;
    }

    static bool Farther(const PntT<T>& x, const PntT<T>& y) { return x.dist > y.dist; }

    void StartWalk(const Vec2<T>& c, const Polygon2D<T>* hole)
    {
        std::fill(m_walkHead.m_array, m_walkHead.m_array + m_w.top + 1, -1);
        const double bucket = m_w.bucket;
        m_w = Walk();
        m_w.hole = hole;
        m_w.bucket = bucket;
        m_w.c = c;
        m_w.cx = m_outerGrid.CellOf(0, double(c.x));
        m_w.cy = m_outerGrid.CellOf(1, double(c.y));
    }

    // The next outer corner by distance from the walk's point (as the heap of all of them gives it
    // but for ties); false when none is left. A corner in a cell beyond ring R of cells lies beyond
    // the ring's square, so farther than the square's nearest side less a cell (far more than the
    // rounding of the cells and distances): a bucket two widths below that holds all its corners.
    bool NextNearest(PntT<T>& out)
    {
        const PointGrid<T>& g = m_outerGrid;
        for (;;) {
            if (m_w.at < m_w.end) {
                out = m_walk.m_array[m_w.at++];
                return true;
            }
            // The next bucket once no corner of it can be left to find (the last one, which takes
            // every corner beyond, once every cell is walked).
            const int last = m_walkHead.m_count - 1;
            while (m_w.next <= m_w.top && (m_w.all || (m_w.next < last && (m_w.next + 2) * m_w.bucket <= m_w.below))) {
                int n = 0;
                for (int e = m_walkHead.m_array[m_w.next]; e >= 0; e = m_walkNext.m_array[e])
                    m_walk.m_array[n++] = PntT<T>{e, m_walkDist.m_array[e]};
                m_walkHead.m_array[m_w.next++] = -1;
                if (n == 0) continue;
                std::sort(m_walk.m_array, m_walk.m_array + n,
                          [](const PntT<T>& x, const PntT<T>& y) { return x.dist < y.dist; });
                m_w.at = 0;
                m_w.end = n;
                break;
            }
            if (m_w.at < m_w.end) continue;
            if (m_w.all) return false;
            const int R = ++m_w.ring, nx = g.Cells(0), ny = g.Cells(1);
            const int x0 = m_w.cx - R, x1 = m_w.cx + R, y0 = m_w.cy - R, y1 = m_w.cy + R;
            auto add = [&](int e) {
                const T d = (m_outer.m_array[e] - m_w.c).Length();
                const double q = double(d) / m_w.bucket;
                const int b = q < double(last) ? int(q) : last;  // NaN: the last
                KALDO_ASSERT(b >= m_w.next, "a corner found nearer than a bucket handed out");
                m_walkDist.m_array[e] = d;
                m_walkNext.m_array[e] = m_walkHead.m_array[b];
                m_walkHead.m_array[b] = e;
                m_w.top = std::max(m_w.top, b);
            };
            // The corners of a cell proven hidden from the hole are left out: none takes a jumper.
            auto visit = [&](int x, int y) {
                if (!g.Empty(x, y) && !(m_w.hole != nullptr && CellHiddenAt(*m_w.hole, y * nx + x))) g.Visit(x, y, add);
            };
            for (int y = std::max(y0, 0); y <= std::min(y1, ny - 1); ++y) {
                if (y == y0 || y == y1) {
                    for (int x = std::max(x0, 0); x <= std::min(x1, nx - 1); ++x) visit(x, y);
                    continue;
                }
                if (x0 >= 0) visit(x0, y);
                if (x1 <= nx - 1 && x1 != x0) visit(x1, y);
            }
            m_w.all = x0 <= 0 && x1 >= nx - 1 && y0 <= 0 && y1 >= ny - 1;
            const double px = double(m_w.c.x), py = double(m_w.c.y);
            constexpr double kFar = std::numeric_limits<double>::max();
            const double lx = x0 > 0 ? px - (g.Lo(0) + g.Size(0) * (x0 + 1)) : kFar;
            const double hx = x1 < nx - 1 ? g.Lo(0) + g.Size(0) * x1 - px : kFar;
            const double ly = y0 > 0 ? py - (g.Lo(1) + g.Size(1) * (y0 + 1)) : kFar;
            const double hy = y1 < ny - 1 ? g.Lo(1) + g.Size(1) * y1 - py : kFar;
            m_w.below = std::min({lx, hx, ly, hy});
        }
    }

    // An outer jumper for hole j from the outer corners nearest its centre, taken from a heap as
    // needed (most holes connect from one of the first few). False when memory is short.
    bool ConnectToOuter(int j)
    {
        const Polygon2D<T>* hole = HoleAt(j);
        if (hole == nullptr) return true;
        const Vec2<T> centre = m_centres.m_array[j];
        m_nearCentre = centre;
        m_nearReady = false;
        if (m_outerGrid.Ready() && m_outerGrid.Inside(double(centre.x), double(centre.y))) {
            // Corners at the same distance come in the heap's order: met before a jumper is made,
            // the heap takes the hole from the start.
            StartWalk(centre, hole);
            if (++m_walkStamp == 0) {
                std::fill(m_cellStamp.m_array, m_cellStamp.m_array + m_cellStamp.m_count, 0u);
                m_walkStamp = 1;
            }
            PntT<T> cur, next;
            bool have = NextNearest(cur), tie = false;
            while (have && !m_connected.m_array[j]) {
                const bool more = NextNearest(next);
                if (more && !(cur.dist < next.dist)) {
                    tie = true;
                    break;
                }
                if (!CellHidden(*hole, cur.idx)) TryOuter(j, *hole, cur.idx);
                cur = next;
                have = more;
            }
            if (!tie) return true;
        }
        m_order.ReAlloc(m_no);
        if (m_order.m_count != m_no) return false;
        for (int e = 0; e < m_no; ++e) m_order.m_array[e] = PntT<T>{e, (m_outer.m_array[e] - centre).Length()};
        std::make_heap(m_order.m_array, m_order.m_array + m_no, Farther);
        for (int left = m_no; left > 0 && !m_connected.m_array[j]; --left) {
            std::pop_heap(m_order.m_array, m_order.m_array + left, Farther);
            TryOuter(j, *hole, m_order.m_array[left - 1].idx);
        }
        return true;
    }

    // Every jumper from the corners of outer corner e's cell to the hole's box is proven refused by
    // one of the edges that hid the last boxes (tried on a cell's first two corners only).
    bool CellHidden(const Polygon2D<T>& hole, int e) { return CellHiddenAt(hole, m_outerGrid.CellOfPoint(e)); }

    bool CellHiddenAt(const Polygon2D<T>& hole, int cell)
    {
        if (!m_bounds.usable) return false;
        if (m_cellStamp.m_array[cell] != m_walkStamp) {
            m_cellStamp.m_array[cell] = m_walkStamp;
            m_cellState.m_array[cell] = 0;
        }
        unsigned char& state = m_cellState.m_array[cell];  // 0, 1: proofs tried; 3: proven
        if (state == 3) return true;
        if (state >= 2) return false;
        ++state;
        const BBox2D<T, false>& cb = m_cellBox.m_array[cell];
        if (ProvenBoxesBlock(cb, hole.box, m_lastBoxEdge, m_bounds) ||
            ProvenBoxesBlock(cb, hole.box, m_lastBoxEdge2, m_bounds)) {
            state = 3;
            return true;
        }
        return false;
    }

    // A jumper from outer corner e to hole j (not connected), the hole's corners from the one nearest.
    void TryOuter(int j, const Polygon2D<T>& hole, int e)
    {
        if (m_repeated.m_array[e] || m_outerJ.m_array[e] != -1) return;
        const Vec2<T>& P = m_outer.m_array[e];
        if (BoxHidden(P, hole.box, e, false)) return;
        const int hc = hole.m_count, f0 = CalculateNearestPnt2D(hole, P);
        for (int r = 0, f = f0; r < hc; ++r, f = f + 1 < hc ? f + 1 : 0) {
            if (m_holeJ.m_rows[j][f] != -1 || !Valid(P, hole.m_array[f], e)) continue;
            m_outerJ.m_array[e] = m_k;
            m_holeJ.m_rows[j][f] = m_k;
            Connect(j);
            MakeJumper(P, hole.m_array[f], -1, j);
            return;
        }
    }

    // A jumper from hole m (not connected) to a connected hole, the holes taken in the order ord:
    // the first hole in order that takes one. A hole hidden from all of m's free corners takes
    // none; when every free corner has a view, only the holes one of them may see are tried.
    void ConnectToHole(int m, const int* ord)
    {
        const Polygon2D<T>* hm = HoleAt(m);
        if (hm == nullptr || m_connected.m_array[m]) return;
        m_nearCentre = m_centres.m_array[m];
        m_nearReady = false;
        if (m_viewsOn && ViewHole(m, *hm, m_views.m_array)) {
            if (++m_markQuery == 0) {
                std::fill(m_mark.m_array, m_mark.m_array + m_nh, 0u);
                m_markQuery = 1;
            }
            int n = 0;
            auto visit = [&](int h) {
                if (m_mark.m_array[h] == m_markQuery) return;
                m_mark.m_array[h] = m_markQuery;
                if (h != m && m_connected.m_array[h] && FreeCornerSeen(h)) m_cand.m_array[n++] = m_ordPos.m_array[h];
            };
            // The boxes of the views' radii in one query (they mostly overlap), then their cones.
            double lo[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
            double hi[2] = {-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
            for (int f = 0; f < hm->m_count; ++f) {
                const View& v = m_views.m_array[f];
                if (!(v.r >= 0.0)) continue;
                const double p[2] = {double(v.P.x), double(v.P.y)};
                for (int a = 0; a < 2; ++a) lo[a] = std::min(lo[a], p[a] - v.r), hi[a] = std::max(hi[a], p[a] + v.r);
            }
            if (lo[0] <= hi[0]) m_grid.Near(lo, hi, visit, [this](int cell) { return NoneConnected(cell); });
            // A hole found through a cone is a candidate where a free corner of it lies in that cone
            // (then no view hides it) but for those beyond a stop; else it is left for the others.
            for (int f = 0; f < hm->m_count; ++f) {
                View& v = m_views.m_array[f];
                if (!(v.r >= 0.0)) continue;
                NearView(v, [&](int h, int k) {
                    if (m_mark.m_array[h] == m_markQuery) return;
                    if (h == m || !m_connected.m_array[h] || HoleAt(h) == nullptr) {
                        m_mark.m_array[h] = m_markQuery;
                    } else if (FreeCornerInCone(h, v, k)) {
                        m_mark.m_array[h] = m_markQuery;
                        m_cand.m_array[n++] = m_ordPos.m_array[h];
                    }
                });
            }
            std::sort(m_cand.m_array, m_cand.m_array + n);
            for (int i = 0; i < n && !m_connected.m_array[m]; ++i)
                TryHole(m, *hm, ord[m_cand.m_array[i]], m_views.m_array);
            return;
        }
        for (int ei = 0; ei < m_nh && !m_connected.m_array[m]; ++ei) TryHole(m, *hm, ord[ei]);
    }

    // A jumper from hole m to the connected hole e (unless hidden from m), m's corners in order, e's
    // from the one nearest.
    // With views (of every free corner of m) a corner is passed over where its view hides the hole,
    // and so is each of e's corners its view hides; without, a hole proven hidden from all of m's
    // free corners is.
    void TryHole(int m, const Polygon2D<T>& hm, int e, const View* views = nullptr)
    {
        const Polygon2D<T>* he = HoleAt(e);
        if (e == m || he == nullptr || !m_connected.m_array[e]) return;
        if (views == nullptr && BoxHidden(m, hm, he->box)) return;
        const std::uint64_t seen = views != nullptr ? SeenPairs(e) : kAllPairs;
        // The pairs the views may see, when known; else each view tested.
        const bool pairs = views != nullptr && seen != kAllPairs;
        for (int f = 0; f < hm.m_count; ++f) {
            if (m_holeJ.m_rows[m][f] != -1) continue;
            if (pairs ? ((seen >> (8 * f)) & 0xffu) == 0 : views != nullptr && Unseen(views[f], he->box)) continue;
            const Vec2<T>& P = hm.m_array[f];
            // One corner of e seen: the order of e's corners does not matter.
            const unsigned one = pairs ? unsigned(seen >> (8 * f)) & 0xffu : 3u;
            const int o0 = (one & (one - 1)) == 0 ? 0 : CalculateNearestPnt2D(*he, P), ec = he->m_count;
            for (int r = 0, o = o0; r < ec; ++r, o = o + 1 < ec ? o + 1 : 0) {
                if (m_holeJ.m_rows[e][o] != -1) continue;
                if (pairs ? ((seen >> (8 * f + o)) & 1u) == 0 : views != nullptr && Unseen(views[f], he->m_array[o]))
                    continue;
                if (!Valid(P, he->m_array[o], f)) continue;
                m_holeJ.m_rows[m][f] = m_k;
                m_holeJ.m_rows[e][o] = m_k;
                Connect(m);
                MakeJumper(P, he->m_array[o], m, e);
                return;
            }
        }
    }

    // One search with the holes taken in the order ord; false when memory is short.
    bool Search(const int* ord)
    {
        if (m_viewsOn)
            for (int i = 0; i < m_nh; ++i) m_ordPos.m_array[ord[i]] = i;
        for (int ji = 0; ji < m_nh; ++ji)
            if (!ConnectToOuter(ord[ji])) return false;
        // Holes left over join holes already connected; a pass that makes no jumper ends the search.
        for (int pass = 0; m_k < m_nh && pass < m_nh * m_nh; ++pass) {
            const int before = m_k;
            for (int mi = 0; mi < m_nh; ++mi) ConnectToHole(ord[mi], ord);
            if (m_k == before) break;
        }
        return true;
    }

    // Empty tables for the next search.
    void ResetSearch()
    {
        m_k = 0;
        std::fill(m_jumpHead.m_array, m_jumpHead.m_array + m_nh, -1);
        std::fill(m_connected.m_array, m_connected.m_array + m_nh, static_cast<unsigned char>(0));
        if (m_connCellsOn) std::fill(m_connCells.m_array, m_connCells.m_array + m_connCells.m_count, 0);
        std::fill(m_outerJ.m_array, m_outerJ.m_array + m_no, -1);
        for (int h = 0; h < m_nh; ++h) std::fill(m_holeJ.m_rows[h], m_holeJ.m_rows[h] + m_holeJ.Count(h), -1);
        // Blockers remembered from the last search may name its jumpers.
        std::fill(m_holeBlock, m_holeBlock + kCache, -1);
        std::fill(m_jumpBlock, m_jumpBlock + kCache, -1);
        std::fill(m_hint, m_hint + kHints, ProofEdge<T>());
        for (ProofEdge<T>* own : m_boxEdge) std::fill(own, own + kBoxEdges, ProofEdge<T>());
        m_lastBoxEdge = m_lastBoxEdge2 = ProofEdge<T>();
        m_recentCount = 0;
        m_nearReady = false;
    }

    // The order of the next search: the holes left over first, then the others.
    void LeftOverFirst(DynamicArray<int>& next, const DynamicArray<int>& ord) const
    {
        int at = 0;
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < m_nh; ++i) {
                const int h = ord.m_array[i];
                if ((HoleAt(h) != nullptr && !m_connected.m_array[h]) == (pass == 0)) next.m_array[at++] = h;
            }
    }

    // ---- the best search so far ----

    template <class U>
    static void Copy(bool save, U* table, U* kept, int n)
    {
        if (save) std::copy(table, table + n, kept);
        else std::copy(kept, kept + n, table);
    }

    // The tables into (save) or back from the copies.
    void Exchange(bool save)
    {
        Copy(save, m_outerJ.m_array, m_bestOuter.m_array, m_no);
        Copy(save, m_ends.m_array, m_bestEnds.m_array, m_nh);
        for (int h = 0, at = 0; h < m_nh; at += m_holeJ.Count(h), ++h)
            Copy(save, m_holeJ.m_rows[h], m_bestHoles.m_array + at, m_holeJ.Count(h));
    }

    // false when memory is short.
    bool SaveBest(int corners)
    {
        m_bestOuter.ReAlloc(m_no);
        m_bestHoles.ReAlloc(corners);
        m_bestEnds.ReAlloc(m_nh);
        if (m_bestOuter.m_count != m_no || m_bestHoles.m_count != corners || m_bestEnds.m_count != m_nh) return false;
        Exchange(true);
        return true;
    }
};

}  // namespace

template <class T>
int CreateJumpers(const Polygon2D<T>& outer, const Container<Polygon2D<T>>& holes, FixArray<int>& outerJ,
                  DynamicArray2D<int, 1, 1>& holeJ, FixArray<Vec2<int>>& ends, T tol)
{
    const int nh = holes.Count();
    const int no = outer.m_count;
    if (nh < 1 || no < 1 || outerJ.m_length < no || ends.m_length < nh || holeJ.Rows() < nh) return 0;
    JumperSearch<T> search(outer, holes, outerJ, holeJ, ends, tol);
    return search.Prepare() ? search.Run() : 0;
}

template <class T>
int AddPolHolesTemplate(DynamicArray<int>& out, const Polygon2D<T>& outer, const Container<Polygon2D<T>>& holes, T tol)
{
    const int nh = holes.Count();
    const DynamicArray<int>* os = outer.srcChain;
    if (os == nullptr) return nh;
    if (nh == 0) {
        AddArrayToArray(out, out.m_array, out.m_count, *os);
        return 0;
    }
    const int no = outer.m_count;
    for (int h = 0; h < nh; ++h)
        if (holes[h] != nullptr && holes[h]->m_count > 0 && holes[h]->srcChain == nullptr) return nh;
    if (no < 1 || os->m_count != no) return nh;
    FixArray<int> outerJ(no);
    FixArray<Vec2<int>> ends(nh);
    DynamicArray2D<int, 1, 1> holeJ;
    holeJ.AllocMem(nh);
    if (outerJ.m_length != no || ends.m_length != nh) return nh;
    std::fill(outerJ.m_array, outerJ.m_array + no, -1);
    for (int h = 0; h < nh; ++h) holeJ.SetArray(-1, holes[h] != nullptr ? holes[h]->m_count : 0);
    if (holeJ.Rows() != nh) return nh;
    const int nj = CreateJumpers(outer, holes, outerJ, holeJ, ends, tol);
    // The corner that carries jumper k on each of its two loops.
    FixArray<Vec2<int>> corner(nj > 0 ? nj : 1);
    if (corner.m_length < 1) return nh;
    for (int e = 0; e < no; ++e)
        if (outerJ.m_array[e] >= 0) corner.m_array[outerJ.m_array[e]].x = e;
    for (int h = 0; h < nh; ++h)
        for (int f = 0; f < holeJ.Count(h); ++f) {
            const int j = holeJ.m_rows[h][f];
            if (j < 0) continue;
            if (ends.m_array[j].y == h) corner.m_array[j].y = f;
            else corner.m_array[j].x = f;
        }
    // Every connected hole has exactly one jumper that connects it: the one whose first end it is
    // (outer jumpers list the hole second).
    int size = no + 2 * nj, bridged = 0;
    for (int j = 0; j < nj; ++j) {
        const int h = ends.m_array[j].x < 0 ? ends.m_array[j].y : ends.m_array[j].x;
        size += holes[h]->m_count;
        ++bridged;
    }
    out.ReAllocMem(out.m_count + size);
    const int target = out.m_count + size;
    int loop = -1, at = 0;
    bool arrived = false;
    for (int steps = 0; out.m_count < target && steps < size; ++steps) {
        const DynamicArray<int>& src = loop < 0 ? *os : *holes[loop]->srcChain;
        const int count = loop < 0 ? no : holes[loop]->m_count;
        out.Add(src.m_array[at], size);
        const int j = loop < 0 ? outerJ.m_array[at] : holeJ.m_rows[loop][at];
        if (j < 0 || arrived) {
            arrived = false;
            at = (at + 1) % count;
            KALDO_ASSERT(loop >= 0 || at != 0 || out.m_count == target, "bridged walk passed the outer loop");
            if (loop < 0 && at == 0) break;
            continue;
        }
        const Vec2<int> e = ends.m_array[j];
        if (loop == e.x) {
            loop = e.y;
            at = corner.m_array[j].y;
        } else {
            loop = e.x;
            at = corner.m_array[j].x;
        }
        arrived = true;
    }
    return nh - bridged;
}

template <class T>
void _ConvertPolygon2(Container<DynamicArray<int>>& outPols, Container<DynamicArray<int>>& outPos,
                      const VectorArray<Vec2<T>, T>& pts, const DynamicArray<int>& chain, int maxCorners, int mode,
                      bool acw)
{
    const int n = chain.m_count;
    if (n < 3 || pts.m_count < n || mode < 0 || mode > 2) return;
    DynamicArray<int> list;
    list.ReAlloc(n);
    if (list.m_count != n) return;
    for (int j = 0; j < n; ++j) list.m_array[j] = j;
    const Vec2<T>* q = pts.m_array;
    Vec2<T> lo, hi;
    if (!PointsBox(q, n, lo, hi)) return;
    const double band = ZeroOfBox(double(hi.x) - double(lo.x), double(hi.y) - double(lo.y)).len;
    auto turnOk = [acw](double t) { return acw ? !(t < 0.0) : !(t > 0.0); };
    while (list.m_count > 0) {
        const int m = list.m_count;
        const int* L = list.m_array;
        auto at = [&](int i) { return L[(i % m + m) % m]; };
        const int top = std::min(maxCorners, m);
        int bestS = -1, bestK = 0;
        double bestScore = mode == 0 ? -1.0 : 0.0;
        for (int s = 0; s < m; ++s) {
            for (int k = 3; k <= top; ++k) {
                const Vec2<T>& A = q[at(s + k - 3)];
                const Vec2<T>& B = q[at(s + k - 2)];
                const Vec2<T>& C = q[at(s + k - 1)];
                const Vec2<T>& D = q[at(s)];
                const Vec2<T>& E = q[at(s + 1)];
                if (!turnOk(double((B - A).Cross(C - B))) || !turnOk(double((D - C).Cross(E - D)))) break;
                const int eb = chain.m_array[at(s + k - 2)], ec = chain.m_array[at(s + k - 1)],
                          ed = chain.m_array[at(s)];
                const bool triAcw = (C - B).Cross(D - C) > T(0);
                bool blocked = false;
                for (int i = k; i < m && !blocked; ++i) {
                    const int pos = at(s + i);
                    const int v = chain.m_array[pos];
                    if (v == eb || v == ec || v == ed) continue;
                    blocked = InsideTriangle(q[pos], B, C, D, triAcw, band);
                }
                if (blocked) break;
                const Interval1D piece{s, k};
                if (mode == 0) {
                    const double u = NGonRatioUniform(pts, list, piece);
                    if (k > bestK || (k == bestK && u > bestScore)) {
                        bestS = s;
                        bestK = k;
                        bestScore = u;
                    }
                } else {
                    const double u =
                        mode == 1 ? NGonRatioUniform(pts, list, piece) : NGonRatioQUADTRI_90DEG(pts, list, piece);
                    if (u > bestScore) {
                        bestS = s;
                        bestK = k;
                        bestScore = u;
                    }
                }
            }
        }
        if (bestS < 0) return;
        DynamicArray<int>* pol = new (std::nothrow) DynamicArray<int>();
        DynamicArray<int>* pos = new (std::nothrow) DynamicArray<int>();
        if (pol == nullptr || pos == nullptr) {
            delete pol;
            delete pos;
            return;
        }
        for (int i = 0; i < bestK; ++i) {
            pos->Add(at(bestS + i), bestK);
            pol->Add(chain.m_array[at(bestS + i)], bestK);
        }
        outPols.Move(pol, 8);
        outPos.Move(pos, 8);
        if (bestK == m) return;
        list.m_array = DeleteArrayInterval(list.m_array, list.m_count, (bestS + 1) % m, (bestS + bestK - 2) % m);
    }
}

#define KALDO_TRIANGULATION_INSTANCES(T)                                                                              \
    template int CreateJumpers<T>(const Polygon2D<T>&, const Container<Polygon2D<T>>&, FixArray<int>&,                \
                                  DynamicArray2D<int, 1, 1>&, FixArray<Vec2<int>>&, T);                               \
    template int AddPolHolesTemplate<T>(DynamicArray<int>&, const Polygon2D<T>&, const Container<Polygon2D<T>>&, T);  \
    template bool IsPntInsideTriangle2DTemplate<T>(const Vec2<T>&, const Vec2<T>&, const Vec2<T>&, const Vec2<T>&,    \
                                                   bool);                                                             \
    template bool TriangleIntersectWithRestPolygon<T>(BStack<int>*, const VectorArray<Vec2<T>, T>&,                   \
                                                      DynamicArray<int>*, bool);                                      \
    template int TriplePolygon<T>(DynamicArray<Vec3<int>>*, DynamicArray<Vec3<int>>*, const VectorArray<Vec2<T>, T>&, \
                                  const DynamicArray<int>&, bool);

KALDO_TRIANGULATION_INSTANCES(float)
KALDO_TRIANGULATION_INSTANCES(double)
#undef KALDO_TRIANGULATION_INSTANCES

template void _ConvertPolygon2<double>(Container<DynamicArray<int>>&, Container<DynamicArray<int>>&,
                                       const VectorArray<Vec2<double>, double>&, const DynamicArray<int>&, int, int,
                                       bool);
