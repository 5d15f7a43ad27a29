// Ear clipping in a polygon's plane: TriplePolygon (EarClipping, the ears' Refusals), the test of
// one ear against the rest of its ring and the point-in-triangle test within the band.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>

#include "core/mesh/CornerIndex.h"
#include "core/mesh/EarTests.h"
#include "core/mesh/MeshCheck.h"
#include "core/mesh/Triangulation.h"
#include "core/mesh/TriangulationZero.h"
#include "core/sort/Compiler.h"

using namespace triangulation;

namespace {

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
// rings the corner index and the refusals, and the cuts. Its steps compile into TriplePolygon as
// one function, as they were written before.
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
    KALDO_ALWAYS_INLINE bool Prepare()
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
    KALDO_ALWAYS_INLINE int Run()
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
    KALDO_ALWAYS_INLINE Corner Classify(const BStack<int>* P, const BStack<int>* N, const Vec2<T>& a, const Vec2<T>& b,
                                        const Vec2<T>& c, double turn, bool boundaryPasses) const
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
    KALDO_ALWAYS_INLINE const BStack<int>* Blocker(BStack<int>* cur, int left, bool boundaryPasses)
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

#define KALDO_EAR_CLIPPING_INSTANCES(T)                                                                               \
    template bool IsPntInsideTriangle2DTemplate<T>(const Vec2<T>&, const Vec2<T>&, const Vec2<T>&, const Vec2<T>&,    \
                                                   bool);                                                             \
    template bool TriangleIntersectWithRestPolygon<T>(BStack<int>*, const VectorArray<Vec2<T>, T>&,                   \
                                                      DynamicArray<int>*, bool);                                      \
    template int TriplePolygon<T>(DynamicArray<Vec3<int>>*, DynamicArray<Vec3<int>>*, const VectorArray<Vec2<T>, T>&, \
                                  const DynamicArray<int>&, bool);

KALDO_EAR_CLIPPING_INSTANCES(float)
KALDO_EAR_CLIPPING_INSTANCES(double)
#undef KALDO_EAR_CLIPPING_INSTANCES
