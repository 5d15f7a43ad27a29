#pragma once
// An index over the nodes of an ear clipping ring for the blocked-ear test: the nodes eight to a
// leaf under a complete binary tree of boxes that counts the nodes still in the ring. A query
// visits the nodes of every leaf whose box comes within a margin of a triangle. A ring that meets
// no point twice (no bridged holes) keeps its nodes in ring order: a tree node holds a run of the
// ring, whose box is about as wide as the run is long, and the runs the ears cut away leave whole
// subtrees empty; a leaf's box shrinks to its points still in the ring, the boxes above keep their
// bounds. A ring with bridges keeps its nodes in z-order (its runs jump along the bridges) of
// square cells, in a frame turned to the main directions of its edges (a slanted wall face's ring
// then lies along an axis), each box shrunk to the points still under it, so that the long thin
// ears of a fan pass the emptied arcs by. Nodes are also grouped by point index, so that the other nodes of a point are found
// without a walk.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

#include "core/foundation/DynamicArray.h"
#include "core/foundation/VEC.h"
#include "core/mesh/BStack.h"
#include "core/sort/Compiler.h"

template <class T>
class CornerIndex {
public:
    // Over the count nodes of ring (positions 0 to count - 1, each once) with points q by position.
    // False when memory is short or count < 1 (the caller tests the whole ring). With vals (the
    // entries by position) the ring may have lost nodes already: the index is the one that was
    // built over the whole ring and told of each node that left (in ring order its boxes above the
    // leaves are those of the nodes left, no wider).
    bool Build(BStack<int>* ring, const Vec2<T>* q, int count, const int* vals = nullptr)
    {
        m_ready = false;
        m_directed = false;
        m_q = m_p = q;
        m_slack = 0.0;
        m_count = count;
        if (count < 1) return false;
        m_node.ReAlloc(count);
        m_slot.ReAlloc(count);
        m_byVal.ReAlloc(count);
        m_group.ReAlloc(count);
        m_vals.ReAlloc(count);
        DynamicArray<Key> keys;
        keys.ReAlloc(count);
        if (m_node.m_count != count || m_slot.m_count != count || m_byVal.m_count != count ||
            m_group.m_count != count || m_vals.m_count != count || keys.m_count != count)
            return false;
        std::fill(m_node.m_array, m_node.m_array + count, nullptr);
        int seen = 0;
        BStack<int>* s = ring;
        do {
            if (s->pos < 0 || s->pos >= count || m_node.m_array[s->pos] != nullptr) return false;
            m_node.m_array[s->pos] = s;
            ++seen;
            s = s->next;
        } while (s != ring && seen <= count);
        if (vals == nullptr ? seen != count : s != ring) return false;
        // Groups of one point index: m_group is the first place in m_byVal of the position's value.
        for (int p = 0; p < count; ++p)
            keys.m_array[p] = Key{std::uint32_t(vals != nullptr ? vals[p] : m_node.m_array[p]->val), p};
        if (!SortKeys(keys.m_array, count, 0x80000000u)) return false;  // a as a signed int
        m_ringOrder = true;
        for (int i = 0; i < count; ++i) {
            const bool again = i > 0 && keys.m_array[i].a == keys.m_array[i - 1].a;
            m_byVal.m_array[i] = keys.m_array[i].b;
            m_vals.m_array[i] = int(keys.m_array[i].a);
            m_group.m_array[keys.m_array[i].b] = again ? m_group.m_array[keys.m_array[i - 1].b] : i;
            if (again) m_ringOrder = false;
        }
        // The entries: one per point index (its nodes), at its first position; in ring order the
        // positions themselves.
        int entries = count;
        if (m_ringOrder) {
            for (int i = 0; i < count; ++i) m_slot.m_array[i] = i;
        } else {
            entries = 0;
            for (int p = 0; p < count; ++p) entries += m_byVal.m_array[m_group.m_array[p]] == p;
            m_at.ReAlloc(entries);
            m_left.ReAlloc(entries);
            m_pt.ReAlloc(entries);
            m_one.ReAlloc(entries);
            if (m_at.m_count != entries || m_left.m_count != entries || m_pt.m_count != entries ||
                m_one.m_count != entries)
                return false;
            if (!TurnFrame()) return false;
            const Vec2<T>* r = m_p;
            double lo[2], hi[2];
            for (int a = 0; a < 2; ++a) lo[a] = hi[a] = double(r[0][a]);
            for (int p = 0; p < count; ++p)
                for (int a = 0; a < 2; ++a) {
                    lo[a] = std::min(lo[a], double(r[p][a]));
                    hi[a] = std::max(hi[a], double(r[p][a]));
                }
            m_lo[0] = lo[0], m_lo[1] = lo[1];
            const double side = std::max(hi[0] - lo[0], hi[1] - lo[1]);
            m_scale[0] = m_scale[1] = side > 0.0 ? 65535.0 / side : 0.0;
            int e = 0;
            for (int p = 0; p < count; ++p)
                if (m_byVal.m_array[m_group.m_array[p]] == p) keys.m_array[e++] = Key{ZKey(p), p};
            if (!SortKeys(keys.m_array, entries, 0)) return false;
            for (int i = 0; i < entries; ++i) m_at.m_array[i] = m_group.m_array[keys.m_array[i].b];
        }
        m_entries = entries;
        for (int i = 0; i < entries && !m_ringOrder; ++i) {
            const int g = m_at.m_array[i];
            const Vec2<T>& first = q[m_byVal.m_array[g]];
            int left = 0;
            bool one = true;
            for (int j = g; j < count && m_vals.m_array[j] == m_vals.m_array[g]; ++j) {
                const int p = m_byVal.m_array[j];
                m_slot.m_array[p] = i;
                left += m_node.m_array[p] != nullptr;
                one = one && q[p].x == first.x && q[p].y == first.y;
            }
            m_left.m_array[i] = left;
            m_pt.m_array[i] = m_p[m_byVal.m_array[g]];
            m_one.m_array[i] = one ? 1 : 0;
        }
        if (!m_ringOrder && !BuildDirections()) return false;
        const int leaves = (entries + kLeaf - 1) / kLeaf;
        m_first = 1;
        while (m_first < leaves) m_first *= 2;
        m_box.ReAlloc(2 * m_first);
        m_live.ReAlloc(2 * m_first);
        if (m_box.m_count != 2 * m_first || m_live.m_count != 2 * m_first) return false;
        for (int l = 0; l < m_first; ++l) {
            Box& b = m_box.m_array[m_first + l];
            b = Box{};
            int live = 0;
            for (int i = l * kLeaf; i < std::min(entries, (l + 1) * kLeaf); ++i) {
                if (m_ringOrder) {
                    if (m_node.m_array[i] == nullptr) continue;
                    b.Add(q[i]);
                    ++live;
                    continue;
                }
                AddEntry(b, i);
                live += m_left.m_array[i];
            }
            m_live.m_array[m_first + l] = live;
        }
        for (int k = m_first - 1; k >= 1; --k) {
            m_box.m_array[k] = m_box.m_array[2 * k];
            m_box.m_array[k].Add(m_box.m_array[2 * k + 1]);
            m_live.m_array[k] = m_live.m_array[2 * k] + m_live.m_array[2 * k + 1];
        }
        m_fan.ready = m_ringOrder;
        m_fan.apex = m_fan.first = -1;
        m_ready = true;
        return true;
    }

    bool Ready() const { return m_ready; }

    // The nodes run in ring order (the ring meets no point twice), not in z-order.
    bool RingOrder() const { return m_ready && m_ringOrder; }

    // Node s leaves the ring (call before it is deleted).
    void Remove(const BStack<int>* s)
    {
        if (!m_ready || s->pos < 0 || s->pos >= m_count || m_node.m_array[s->pos] != s) return;
        m_node.m_array[s->pos] = nullptr;
        if (m_directed) {
            // The neighbours' edges now run to each other; the node's own leave the point.
            const BStack<int>* a = s->prev;
            const BStack<int>* b = s->next;
            SetDirection(s->pos, 0, nullptr);
            SetDirection(s->pos, 1, nullptr);
            if (a != s) {
                SetDirection(a->pos, 1, b);
                SetDirection(b->pos, 0, a);
            }
        }
        const int entry = m_slot.m_array[s->pos];
        const int leaf = entry / kLeaf;
        for (int k = m_first + leaf; k >= 1; k /= 2) --m_live.m_array[k];
        // An entry whose nodes share one point keeps it while one of them is left.
        if (!m_ringOrder && --m_left.m_array[entry] > 0 && m_one.m_array[entry] != 0) return;
        // The boxes shrink to the nodes left: the leaf's, then (in z-order) its parents' while they
        // change (not at all when the point lay inside the leaf's box). In ring order the ears cut
        // away runs of positions, whose subtrees the counts pass by, and the boxes above a leaf keep
        // their bounds: shrinking them on the way up costs more than it saves.
        Box& at = m_box.m_array[m_first + leaf];
        const double x = double(m_p[s->pos].x), y = double(m_p[s->pos].y);
        if (x > at.lo[0] && x < at.hi[0] && y > at.lo[1] && y < at.hi[1]) return;
        Box b;
        if (m_ringOrder) {
            for (int i = leaf * kLeaf; i < std::min(m_count, (leaf + 1) * kLeaf); ++i)
                if (m_node.m_array[i] != nullptr) b.Add(m_q[i]);
            at = b;
            return;
        }
        for (int i = leaf * kLeaf; i < std::min(m_entries, (leaf + 1) * kLeaf); ++i) AddEntry(b, i);
        for (int k = m_first + leaf; k >= 1; k /= 2) {
            if (k < m_first) {
                b = m_box.m_array[2 * k];
                b.Add(m_box.m_array[2 * k + 1]);
            }
            if (b.Same(m_box.m_array[k])) break;
            m_box.m_array[k] = b;
        }
    }

    // Calls visit(node) for the ring's nodes in every leaf whose box comes within margin of the
    // triangle a, b, c of the given orientation, until it answers true; the answer.
    template <class F>
    bool Near(const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c, bool acw, double margin, F&& visit) const
    {
        if (!m_ringOrder) return WalkAll(Query(Turned(a), Turned(b), Turned(c), acw, margin + m_slack), visit);
        const Query t(a, b, c, acw, margin);
        int stack[64], top = 0;
        stack[top++] = 1;
        while (top > 0) {
            const int k = stack[--top];
            if (m_live.m_array[k] == 0 || t.Passes(m_box.m_array[k])) continue;
            if (k < m_first) {
                // An empty child is not walked to.
                if (m_live.m_array[2 * k] != 0) stack[top++] = 2 * k;
                if (m_live.m_array[2 * k + 1] != 0) stack[top++] = 2 * k + 1;
                continue;
            }
            if (Leaf(t, k - m_first, visit)) return true;
        }
        return false;
    }

    // Near for the triangle of the ring's nodes at[0..2] (its corners a, b, c in that order), passing
    // by the nodes of their point indices as if visit answered false for each of them, with the same
    // answer. The subtrees that hold a corner's entry always come within margin of the triangle: the
    // walk starts at the corners' leaves and goes up from each, testing only the subtrees beside its
    // way (those that hold no corner), until it meets the way of an earlier corner.
    template <class F>
    bool Near(const BStack<int>* const* at, bool acw, double margin, F&& visit) const
    {
        const int skip[3] = {at[0]->val, at[1]->val, at[2]->val};
        if (m_ringOrder) {
            // No entries: the walk from the root.
            return Near(m_q[at[0]->pos], m_q[at[1]->pos], m_q[at[2]->pos], acw, margin, [&](const BStack<int>* s) {
                return s->val != skip[0] && s->val != skip[1] && s->val != skip[2] && visit(s);
            });
        }
        const Query t(m_p[at[0]->pos], m_p[at[1]->pos], m_p[at[2]->pos], acw, margin + m_slack);
        int leaf[3], ways = 0;
        for (int k = 0; k < 3; ++k) {
            const int l = m_first + m_slot.m_array[at[k]->pos] / kLeaf;
            if (std::find(leaf, leaf + ways, l) != leaf + ways) continue;
            leaf[ways++] = l;
            if (Entries(t, l - m_first, visit, skip)) return true;
        }
        // A tree node on a corner's way: an ancestor of one of the leaves (all leaves at one depth).
        auto onWay = [&](int k, int depth) {
            for (int w = 0; w < ways; ++w)
                if ((leaf[w] >> depth) == k) return true;
            return false;
        };
        for (int w = 0; w < ways; ++w) {
            int depth = 0;
            for (int k = leaf[w]; k > 1; k /= 2, ++depth) {
                // Above here an earlier corner's way went on.
                bool met = false;
                for (int e = 0; e < w && !met; ++e) met = (leaf[e] >> (depth + 1)) == k / 2;
                const int side = k ^ 1;
                if (!onWay(side, depth) && Walk(t, side, skip, visit)) return true;
                if (met) break;
            }
        }
        return false;
    }

    // Near for the ear whose successor (the triangle's corner c) is the node at position apex, with
    // the same answer. Ears cut one after another around one apex (a fan) turn their new edge c-a
    // one way about c. A subtree whose box lies beyond that edge's line by twice the margin stays
    // beyond the lines through c turned from it up to a bound taken from its corners; the fan keeps
    // such subtrees in a heap by that bound and passes them by, untested, until the new edge turns
    // past it. The other subtrees met (near the triangle) are tested again at the next ear. A new
    // apex, or an edge turned back, starts again from the root; the first ears of an apex are asked
    // as Near (most fans are short: holding subtrees pays over longer ones).
    template <class F>
    bool NearFan(const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c, int apex, bool acw, double margin, F&& visit)
    {
        try {
            return FanQuery(a, b, c, apex, acw, margin, visit);
        } catch (const std::bad_alloc&) {
            // The fan's lists could not grow: the nodes visited so far answered false, the ear is
            // asked again as Near, and no fan is kept from here.
            m_fan.ready = false;
            m_fan.apex = -1;
            return Near(a, b, c, acw, margin, visit);
        }
    }

private:
    template <class F>
    bool FanQuery(const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c, int apex, bool acw, double margin, F&& visit)
    {
        const double dx = double(a.x) - double(c.x), dy = double(a.y) - double(c.y);
        if (!(dx * dx + dy * dy > 0.0) || !m_fan.ready) {
            m_fan.apex = -1;
            return Near(a, b, c, acw, margin, visit);
        }
        Fan& f = m_fan;
        if (f.apex != apex && (f.first != apex || ++f.asked < kFanFrom)) {
            if (f.first != apex) f.first = apex, f.asked = 1;
            f.apex = -1;
            return Near(a, b, c, acw, margin, visit);
        }
        double turn = 0.0;
        bool fresh = f.apex != apex || f.acw != acw || f.margin != margin;
        if (!fresh) {
            turn = f.Turn(dx, dy);
            fresh = !(turn >= f.last);
        }
        if (fresh) {
            f.apex = apex;
            f.acw = acw;
            f.margin = margin;
            f.ux = dx, f.uy = dy;
            turn = 0.0;
            f.heap.clear();
            f.again.clear();
            f.again.push_back(1);
        }
        f.last = turn;
        f.dx = dx, f.dy = dy, f.c = c;
        const Query t(a, b, c, acw, margin);
        const double len = std::sqrt(dx * dx + dy * dy), far = 2.0 * margin;
        const double sign = acw ? 1.0 : -1.0;
        std::swap(f.again, f.now);
        f.again.clear();
        // The subtree k and the ones below it that this ear has to look at; true when visit did.
        auto look = [&](int from) {
            int stack[64], top = 0;
            stack[top++] = from;
            while (top > 0) {
                const int k = stack[--top];
                if (m_live.m_array[k] == 0) continue;  // left empty for good
                const Box& bx = m_box.m_array[k];
                // Beyond the new edge's line by twice the margin, with room to turn: put by.
                double bound;
                if (k < m_first && Beyond(bx, c, dx, dy, sign, far * len) &&
                    Bound(bx, c, dx, dy, sign, far, turn, bound)) {
                    f.heap.push_back({bound, k});
                    std::push_heap(f.heap.begin(), f.heap.end(), Later);
                    continue;
                }
                if (t.Passes(bx)) {
                    f.again.push_back(k);
                    continue;
                }
                if (k < m_first) {
                    if (m_live.m_array[2 * k] != 0) stack[top++] = 2 * k;
                    if (m_live.m_array[2 * k + 1] != 0) stack[top++] = 2 * k + 1;
                    continue;
                }
                f.again.push_back(k);
                if (Leaf(t, k - m_first, visit)) return true;
            }
            return false;
        };
        bool found = false;
        for (size_t i = 0; i < f.now.size() && !found; ++i) found = look(f.now[i]);
        while (!found && !f.heap.empty() && !(turn < f.heap.front().bound)) {
            const int k = f.heap.front().k;
            std::pop_heap(f.heap.begin(), f.heap.end(), Later);
            f.heap.pop_back();
            found = look(k);
        }
        // A blocked ear ends the fan (the subtrees left unlooked at are not kept).
        if (found) f.apex = -1;
        return found;
    }

public:
    // Calls visit(node) for the ring's other nodes of s's point index until it answers true.
    template <class F>
    bool Same(const BStack<int>* s, F&& visit) const
    {
        if (!Others(s)) return false;
        for (int i = m_group.m_array[s->pos]; i < m_count && m_vals.m_array[i] == s->val; ++i) {
            const BStack<int>* o = m_node.m_array[m_byVal.m_array[i]];
            if (o != nullptr && o != s && visit(o)) return true;
        }
        return false;
    }

    // Whether the ring may hold other nodes of s's point index (false: it holds none).
    bool Others(const BStack<int>* s) const
    {
        return m_ringOrder || m_left.m_array[m_slot.m_array[s->pos]] > 1 || m_node.m_array[s->pos] != s;
    }

    // Whether s's point index is one point met by many nodes whose edge directions are kept.
    bool Directed(const BStack<int>* s) const { return m_directed && m_dirAt.m_array[s->pos] >= 0; }

    // As Same for a Directed node, but only the nodes with a ring edge leaving the point within
    // slack of the angle swept anticlockwise from direction u to direction v (neither zero).
    template <class F>
    bool SameWithin(const BStack<int>* s, const Vec2<T>& u, const Vec2<T>& v, double slack, F&& visit) const
    {
        const double from = Pseudo(u), to = Pseudo(v);
        double width = to - from;
        if (width < 0.0) width += 4.0;
        width += 2.0 * slack;
        const double start = from - slack;
        const double* ang = m_ang.m_array;
        auto within = [&](int i) {
            double t0 = ang[2 * i] - start, t1 = ang[2 * i + 1] - start;
            t0 += t0 < 0.0 ? 4.0 : 0.0;
            t1 += t1 < 0.0 ? 4.0 : 0.0;
            return t0 <= width || t1 <= width;
        };
        const int g = m_group.m_array[s->pos];
        if (!(width < 3.5)) {
            // Most of the turn (or no angle at all): every place in turn.
            for (int i = g; i < m_count && m_vals.m_array[i] == s->val; ++i) {
                if (!within(i)) continue;
                const BStack<int>* o = m_node.m_array[m_byVal.m_array[i]];
                if (o != nullptr && o != s && visit(o)) return true;
            }
            return false;
        }
        // The places with an edge direction within the angle widened by far more than the
        // rounding of the test above, from the group's directions in order, in two runs where the
        // angle wraps round; then those the test keeps, by place.
        const double pad = 1e-9, lo = start - pad, hi = start + width + pad;
        const Dir* d = m_dirs.m_array + 2 * g;
        const Dir* const end = d + m_dirN.m_array[g];
        const double runs[2][2] = {{lo < 0.0 ? lo + 4.0 : lo, lo < 0.0 ? 4.0 : std::min(hi, 4.0)},
                                   {0.0, lo < 0.0 ? hi : hi - 4.0}};
        std::vector<int>& at = m_within;
        at.clear();
        for (const auto& r : runs) {
            if (!(r[1] >= r[0])) continue;
            const Dir* x = std::lower_bound(d, end, r[0], [](const Dir& e, double a) { return e.ang < a; });
            for (; x != end && x->ang <= r[1]; ++x)
                if (within(x->at)) at.push_back(x->at);
        }
        std::sort(at.begin(), at.end());
        for (size_t k = 0; k < at.size(); ++k) {
            if (k > 0 && at[k] == at[k - 1]) continue;
            const BStack<int>* o = m_node.m_array[m_byVal.m_array[at[k]]];
            if (o != nullptr && o != s && visit(o)) return true;
        }
        return false;
    }

    // The index holds exactly the nodes of ring, each under its position; every point index is one
    // entry whose count is its nodes left and whose point, where all its positions share it, is that
    // point; every leaf's box is the box of its entries' live points, every other box is its
    // children's box (in ring order: holds them); every count is its leaf's live nodes or its
    // children's sum; the entries run in ring order when no point repeats, in z-order of their first
    // positions otherwise; the groups hold ascending positions of one point index.
    bool Check(const BStack<int>* ring, const char** why) const
    {
        if (!m_ready) return true;
        int live = 0;
        for (int p = 0; p < m_count; ++p) live += m_node.m_array[p] != nullptr;
        int seen = 0;
        const BStack<int>* s = ring;
        do {
            if (s->pos < 0 || s->pos >= m_count || m_node.m_array[s->pos] != s)
                return Fail(why, "a ring node not indexed");
            ++seen;
            s = s->next;
        } while (s != ring && seen <= m_count);
        if (seen != live) return Fail(why, "a node indexed that left the ring");
        for (int k = 1; k < 2 * m_first; ++k) {
            int count = 0;
            Box want;
            if (k >= m_first) {
                const int l = k - m_first;
                for (int i = l * kLeaf; i < std::min(m_entries, (l + 1) * kLeaf) && m_ringOrder; ++i) {
                    if (m_slot.m_array[i] != i) return Fail(why, "a position's slot does not name it");
                    if (m_node.m_array[i] == nullptr) continue;
                    ++count;
                    want.Add(m_q[i]);
                }
                for (int i = l * kLeaf; i < std::min(m_entries, (l + 1) * kLeaf) && !m_ringOrder; ++i) {
                    const int g = m_at.m_array[i];
                    if (g < 0 || g >= m_count || (g > 0 && m_vals.m_array[g - 1] == m_vals.m_array[g]))
                        return Fail(why, "an entry not at the start of its group");
                    int left = 0;
                    bool one = true;
                    for (int j = g; j < m_count && m_vals.m_array[j] == m_vals.m_array[g]; ++j) {
                        const int p = m_byVal.m_array[j];
                        if (m_slot.m_array[p] != i) return Fail(why, "a position's slot does not name it");
                        const Vec2<T>& first = m_q[m_byVal.m_array[g]];
                        one = one && m_q[p].x == first.x && m_q[p].y == first.y;
                        if (m_node.m_array[p] == nullptr) continue;
                        ++left;
                        want.Add(m_p[p]);
                    }
                    if (left != m_left.m_array[i]) return Fail(why, "an entry's count is off");
                    if ((m_one.m_array[i] != 0) != one || (one && !(m_pt.m_array[i].x == m_p[m_byVal.m_array[g]].x &&
                                                                    m_pt.m_array[i].y == m_p[m_byVal.m_array[g]].y)))
                        return Fail(why, "an entry's point is off");
                    count += left;
                }
                if (!m_box.m_array[k].Same(want)) return Fail(why, "a leaf box is not its points' box");
            } else {
                count = m_live.m_array[2 * k] + m_live.m_array[2 * k + 1];
                if (m_ringOrder) want = m_box.m_array[k];  // it holds its children's boxes
                want.Add(m_box.m_array[2 * k]);
                want.Add(m_box.m_array[2 * k + 1]);
                if (!m_box.m_array[k].Same(want))
                    return Fail(why, m_ringOrder ? "a box does not hold its children's boxes"
                                                 : "a box is not its children's box");
            }
            if (count != m_live.m_array[k]) return Fail(why, "a live count is off");
        }
        int groups = 0;
        for (int i = 0; i < m_count; ++i) groups += i == 0 || m_vals.m_array[i - 1] != m_vals.m_array[i];
        if (groups != m_entries) return Fail(why, "an entry count other than the point indices'");
        for (int i = 1; i < m_entries && !m_ringOrder; ++i) {
            const int p = m_byVal.m_array[m_at.m_array[i - 1]], r = m_byVal.m_array[m_at.m_array[i]];
            if (ZKey(p) > ZKey(r) || (ZKey(p) == ZKey(r) && p >= r)) return Fail(why, "the nodes out of z-order");
        }
        for (int i = 0; i < m_count; ++i) {
            const int p = m_byVal.m_array[i], g = m_group.m_array[p];
            if (g > i || m_byVal.m_array[g] > p || m_vals.m_array[g] != m_vals.m_array[i] ||
                (g > 0 && m_vals.m_array[g - 1] == m_vals.m_array[g]))
                return Fail(why, "a group out of order");
        }
        if (m_directed) {
            for (int p = 0; p < m_count; ++p) {
                const int i = m_dirAt.m_array[p];
                if (i < 0) continue;
                if (m_byVal.m_array[i] != p) return Fail(why, "a kept direction under another place");
                const BStack<int>* n = m_node.m_array[p];
                for (int k = 0; k < 2; ++k) {
                    const double want = n == nullptr ? kNoDirection : Direction(p, k == 0 ? n->prev : n->next);
                    const double have = m_ang.m_array[2 * i + k];
                    if (!(have == want || (have != have && want != want)))
                        return Fail(why, "a kept edge direction is not the ring's");
                }
            }
            std::vector<Dir> want(size_t(2 * m_count));
            for (int g = 0; g < m_count; ++g) {
                const int p = m_byVal.m_array[g];
                if (m_dirAt.m_array[p] < 0 || m_group.m_array[p] != g) continue;
                int end = g;
                while (end < m_count && m_vals.m_array[end] == m_vals.m_array[g]) ++end;
                const int n = SortedDirections(g, end, want.data());
                // Those kept in order: the live nodes' ones, those of nodes that left passed by.
                const Dir* have = m_dirs.m_array + 2 * g;
                int live = 0;
                for (int k = 0; k < m_dirN.m_array[g]; ++k) {
                    if (k > 0 && DirBefore(have[k], have[k - 1])) return Fail(why, "a point's directions out of order");
                    if (m_node.m_array[m_byVal.m_array[have[k].at]] == nullptr) continue;
                    if (live >= n || have[k].ang != want[size_t(live)].ang || have[k].at != want[size_t(live)].at)
                        return Fail(why, "a point's directions in order are not its nodes'");
                    ++live;
                }
                if (live != n) return Fail(why, "a point's directions in order miss one");
            }
        }
        return CheckFan(why);
    }

private:
    static constexpr int kLeaf = 8;
    static constexpr int kDirectedFrom = 8;  // a point met this often keeps its edges' directions
    static constexpr double kNoDirection = std::numeric_limits<double>::quiet_NaN();

    // The angle of direction d as a monotone measure in [0, 4) (a quarter turn each 1; it grows
    // no faster than the angle in radians); NaN for a zero direction.
    static double Pseudo(const Vec2<T>& d)
    {
        const double x = double(d.x), y = double(d.y), s = std::fabs(x) + std::fabs(y);
        if (!(s > 0.0)) return kNoDirection;
        const double r = y / s;
        return x >= 0.0 ? (y >= 0.0 ? r : 4.0 + r) : 2.0 - r;
    }

    // The direction of the ring edge from position p to node x.
    double Direction(int p, const BStack<int>* x) const { return Pseudo(m_q[x->pos] - m_q[p]); }

    // Edge k (0 to the predecessor, 1 to the successor) of position p now runs to x (null: gone).
    void SetDirection(int p, int k, const BStack<int>* x)
    {
        const int i = m_dirAt.m_array[p];
        if (i < 0) return;
        double& kept = m_ang.m_array[2 * i + k];
        const double now = x == nullptr ? kNoDirection : Direction(p, x);
        if (kept == now || (kept != kept && now != now)) return;
        // The group's directions in order: the old one moved to the new one's place (the entries
        // between them one on), taken out or put in; a node's own, as it leaves, stay (its place's
        // directions, now none, tell a search to pass them by).
        const int g = m_group.m_array[p];
        Dir* d = m_dirs.m_array + 2 * g;
        int& n = m_dirN.m_array[g];
        Dir* from = nullptr;
        if (kept == kept) {
            from = std::lower_bound(d, d + n, Dir{kept, i}, DirBefore);
            if (from == d + n || from->ang != kept || from->at != i) from = nullptr;
        }
        const Dir want{now, i};
        if (from != nullptr && now == now) {
            Dir* to = std::lower_bound(d, d + n, want, DirBefore);
            if (to <= from) {
                std::copy_backward(to, from, from + 1);
                *to = want;
            } else {
                std::copy(from + 1, to, from);
                *(to - 1) = want;
            }
        } else if (from != nullptr && x != nullptr) {
            std::copy(from + 1, d + n, from);  // an edge of no length now
            --n;
        } else if (from == nullptr && now == now) {
            Dir* to = std::lower_bound(d, d + n, want, DirBefore);
            std::copy_backward(to, d + n, d + n + 1);
            *to = want;
            ++n;
        }
        kept = now;
    }

    // A kept direction and its place, in order of direction, then place.
    struct Dir {
        double ang;
        int at;
    };
    static bool DirBefore(const Dir& x, const Dir& y) { return x.ang < y.ang || (x.ang == y.ang && x.at < y.at); }

    // The directions of the places g to end (a group's), in order.
    int SortedDirections(int g, int end, Dir* out) const
    {
        int n = 0;
        for (int j = g; j < end; ++j)
            for (int k = 0; k < 2; ++k)
                if (const double a = m_ang.m_array[2 * j + k]; a == a) out[n++] = Dir{a, j};
        std::sort(out, out + n, DirBefore);
        return n;
    }

    // In z-order (double points), the frame turned to the main directions of the whole ring's
    // edges (a turn below 1e-6 is none): the boxes of a ring along a slanted line, such as a wall's face, hug
    // it. The margin of a query grows by far more than the turn's rounding. False when memory is
    // short.
    bool TurnFrame()
    {
        m_p = m_q;
        m_slack = 0.0;
        if constexpr (sizeof(T) != sizeof(double)) return true;
        // The whole ring's edges (by position, whatever has left it since) and their directions
        // four times over (a right angle a full turn), weighted by length.
        double sc = 0.0, ss = 0.0, reach = 0.0;
        for (int p = 0; p < m_count; ++p) {
            const Vec2<T>& at = m_q[p];
            const Vec2<T>& to = m_q[p + 1 < m_count ? p + 1 : 0];
            reach = std::max({reach, std::fabs(double(at.x)), std::fabs(double(at.y))});
            const double dx = double(to.x) - double(at.x), dy = double(to.y) - double(at.y);
            const double l2 = dx * dx + dy * dy;
            if (!(l2 > 0.0)) continue;
            // Twice the direction, times l2; squared, times l2 squared: divided by l^3.
            const double a = dx * dx - dy * dy, b = 2.0 * dx * dy, w = l2 * std::sqrt(l2);
            sc += (a * a - b * b) / w;
            ss += 2.0 * a * b / w;
        }
        const double turn = 0.25 * std::atan2(ss, sc);
        if (!(std::fabs(turn) > 1e-6) || !std::isfinite(reach)) return true;
        m_turned.ReAlloc(m_count);
        if (m_turned.m_count != m_count) return false;
        m_cos = std::cos(turn), m_sin = std::sin(turn);
        m_p = m_turned.m_array;
        for (int p = 0; p < m_count; ++p) m_turned.m_array[p] = Turned(m_q[p]);
        m_slack = 64.0 * std::numeric_limits<double>::epsilon() * reach;
        return true;
    }

    // Point p in the index's frame.
    Vec2<T> Turned(const Vec2<T>& p) const
    {
        if (m_p == m_q) return p;
        const double x = double(p.x), y = double(p.y);
        return Vec2<T>(T(m_cos * x + m_sin * y), T(m_cos * y - m_sin * x));
    }

    // The kept directions: for every point index met kDirectedFrom times or more, all at one point,
    // the directions of its nodes' ring edges by place in m_byVal.
    bool BuildDirections()
    {
        m_directed = false;
        for (int i = 0; i < m_entries && !m_directed; ++i) {
            const int g = m_at.m_array[i];
            m_directed = m_one.m_array[i] != 0 && g + kDirectedFrom <= m_count &&
                         m_vals.m_array[g + kDirectedFrom - 1] == m_vals.m_array[g];
        }
        if (!m_directed) return true;
        m_dirAt.ReAlloc(m_count);
        m_ang.ReAlloc(2 * m_count);
        m_dirs.ReAlloc(2 * m_count);
        m_dirN.ReAlloc(m_count);
        if (m_dirAt.m_count != m_count || m_ang.m_count != 2 * m_count || m_dirs.m_count != 2 * m_count ||
            m_dirN.m_count != m_count)
            return false;
        std::fill(m_dirAt.m_array, m_dirAt.m_array + m_count, -1);
        for (int i = 0; i < m_entries; ++i) {
            const int g = m_at.m_array[i];
            if (m_one.m_array[i] == 0 || g + kDirectedFrom > m_count ||
                m_vals.m_array[g + kDirectedFrom - 1] != m_vals.m_array[g])
                continue;
            int end = g;
            for (; end < m_count && m_vals.m_array[end] == m_vals.m_array[g]; ++end) {
                const int p = m_byVal.m_array[end];
                const BStack<int>* n = m_node.m_array[p];
                m_dirAt.m_array[p] = end;
                m_ang.m_array[2 * end] = n == nullptr ? kNoDirection : Direction(p, n->prev);
                m_ang.m_array[2 * end + 1] = n == nullptr ? kNoDirection : Direction(p, n->next);
            }
            m_dirN.m_array[g] = SortedDirections(g, end, m_dirs.m_array + 2 * g);
        }
        return true;
    }
    static constexpr int kFanFrom = 5;      // the ear of an apex from which NearFan keeps a fan
    static constexpr int kRadixFrom = 512;  // smaller arrays sort by comparison

    struct Key {
        std::uint32_t a;
        int b;
    };

    struct Box {
        double lo[2] = {1.0, 1.0}, hi[2] = {0.0, 0.0};
        bool set = false;
        void Add(const Vec2<T>& p)
        {
            for (int a = 0; a < 2; ++a) {
                const double v = double(p[a]);
                lo[a] = set ? std::min(lo[a], v) : v;
                hi[a] = set ? std::max(hi[a], v) : v;
            }
            set = true;
        }
        void Add(const Box& b)
        {
            if (!b.set) return;
            for (int a = 0; a < 2; ++a) {
                lo[a] = set ? std::min(lo[a], b.lo[a]) : b.lo[a];
                hi[a] = set ? std::max(hi[a], b.hi[a]) : b.hi[a];
            }
            set = true;
        }
        bool Same(const Box& b) const
        {
            return set == b.set &&
                   (!set || (lo[0] == b.lo[0] && lo[1] == b.lo[1] && hi[0] == b.hi[0] && hi[1] == b.hi[1]));
        }
    };

    // The tests of a triangle query: a box or point passed by when it lies beyond one of the
    // triangle's edge lines by more than margin (the new edge c-a first: most of the boxes passed
    // by lie beyond it), a box also when it lies apart from the triangle's box by more than margin.
    struct Query {
        double ex[3], ey[3], sx[3], sy[3], lim[3];
        bool use[3];
        Box tri;
        double margin;
        Query(const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c, bool acw, double m) : margin(m)
        {
            const Vec2<T>* v[4] = {&c, &a, &b, &c};
            for (int k = 0; k < 3; ++k) {
                sx[k] = double(v[k]->x), sy[k] = double(v[k]->y);
                ex[k] = double(v[k + 1]->x) - sx[k], ey[k] = double(v[k + 1]->y) - sy[k];
                if (!acw) ex[k] = -ex[k], ey[k] = -ey[k];  // the inside to the left of every edge
                const double len = std::sqrt(ex[k] * ex[k] + ey[k] * ey[k]);
                use[k] = len > 0.0;
                if (!use[k]) ex[k] = ey[k] = 0.0;  // no line: never beyond it
                lim[k] = margin * len;
            }
            tri.Add(a), tri.Add(b), tri.Add(c);
        }
        KALDO_ALWAYS_INLINE bool Passes(const Box& bx) const
        {
            if (bx.lo[0] > tri.hi[0] + margin || bx.hi[0] < tri.lo[0] - margin || bx.lo[1] > tri.hi[1] + margin ||
                bx.hi[1] < tri.lo[1] - margin)
                return true;
            for (int e = 0; e < 3; ++e) {
                // The box lies beyond the edge's line by more than margin: every corner does, so
                // the corner nearest the inside does (the products round monotonically).
                const double x = (ey[e] > 0.0 ? bx.lo[0] : bx.hi[0]) - sx[e];
                const double y = (ex[e] > 0.0 ? bx.hi[1] : bx.lo[1]) - sy[e];
                if (use[e] && ex[e] * y - ey[e] * x < -lim[e]) return true;
            }
            return false;
        }
        KALDO_ALWAYS_INLINE bool Passes(const Vec2<T>& p) const
        {
            const double px = double(p.x), py = double(p.y);
            for (int e = 0; e < 3; ++e)
                if (use[e] && ex[e] * (py - sy[e]) - ey[e] * (px - sx[e]) < -lim[e]) return true;
            return false;
        }
    };

    // The walk of Near from the root in z-order.
    template <class F>
    bool WalkAll(const Query& t, F&& visit) const
    {
        return Walk(t, 1, nullptr, visit);
    }

    // The walk of Near under tree node from, in z-order (over entries).
    template <class F>
    KALDO_ALWAYS_INLINE bool Walk(const Query& t, int from, const int* skip, F&& visit) const
    {
        int stack[64], top = 0;
        stack[top++] = from;
        while (top > 0) {
            const int k = stack[--top];
            if (m_live.m_array[k] == 0 || t.Passes(m_box.m_array[k])) continue;
            if (k < m_first) {
                // An empty child is not walked to.
                if (m_live.m_array[2 * k] != 0) stack[top++] = 2 * k;
                if (m_live.m_array[2 * k + 1] != 0) stack[top++] = 2 * k + 1;
                continue;
            }
            if (Entries(t, k - m_first, visit, skip)) return true;
        }
        return false;
    }

    // Visits the nodes of leaf l (in ring order) that the query does not pass by, until visit
    // answers true.
    template <class F>
    KALDO_ALWAYS_INLINE bool Leaf(const Query& t, int l, F&& visit) const
    {
        for (int i = l * kLeaf; i < std::min(m_count, (l + 1) * kLeaf); ++i) {
            const BStack<int>* s = m_node.m_array[i];
            // A node beyond an edge's line by more than margin is passed by as a box would be.
            if (s != nullptr && !t.Passes(m_q[i]) && visit(s)) return true;
        }
        return false;
    }

    // Leaf in z-order: the nodes of the entries of leaf l, but for those of the point indices
    // skip[0..2] (none without skip).
    template <class F>
    KALDO_ALWAYS_INLINE bool Entries(const Query& t, int l, F&& visit, const int* skip) const
    {
        const int end = std::min(m_entries, (l + 1) * kLeaf);
        // The entries left that the point test keeps (all of them where the positions' points
        // differ), tested together without branches; then their nodes.
        unsigned keep = 0;
        for (int i = l * kLeaf; i < end; ++i) {
            const double px = double(m_pt.m_array[i].x), py = double(m_pt.m_array[i].y);
            bool passes = false;
            for (int e = 0; e < 3; ++e) passes |= t.ex[e] * (py - t.sy[e]) - t.ey[e] * (px - t.sx[e]) < -t.lim[e];
            const bool kept = m_left.m_array[i] != 0 && (m_one.m_array[i] == 0 || !passes);
            keep |= unsigned(kept) << (i - l * kLeaf);
        }
        for (; keep != 0; keep &= keep - 1) {
            const int i = l * kLeaf + std::countr_zero(keep);
            const int g = m_at.m_array[i], v = m_vals.m_array[g];
            if (skip != nullptr && (v == skip[0] || v == skip[1] || v == skip[2])) continue;
            const bool one = m_one.m_array[i] != 0;
            for (int j = g; j < m_count && m_vals.m_array[j] == v; ++j) {
                const int p = m_byVal.m_array[j];
                const BStack<int>* s = m_node.m_array[p];
                if (s != nullptr && (one || !t.Passes(m_p[p])) && visit(s)) return true;
            }
        }
        return false;
    }

    // Adds the points of entry i's nodes left to b.
    void AddEntry(Box& b, int i) const
    {
        if (m_left.m_array[i] == 0) return;
        const int g = m_at.m_array[i];
        if (m_one.m_array[i] != 0) {
            b.Add(m_pt.m_array[i]);
            return;
        }
        for (int j = g; j < m_count && m_vals.m_array[j] == m_vals.m_array[g]; ++j)
            if (m_node.m_array[m_byVal.m_array[j]] != nullptr) b.Add(m_p[m_byVal.m_array[j]]);
    }

    // The box lies beyond the line through c along (dx, dy) by more than lim (the distance times
    // the direction's length), on the side the fan turns to (sign: the ring's orientation).
    static KALDO_ALWAYS_INLINE bool Beyond(const Box& bx, const Vec2<T>& c, double dx, double dy, double sign,
                                           double lim)
    {
        const double ex = sign * dx, ey = sign * dy;
        const double x = (ey > 0.0 ? bx.lo[0] : bx.hi[0]) - double(c.x);
        const double y = (ex > 0.0 ? bx.hi[1] : bx.lo[1]) - double(c.y);
        return ex * y - ey * x < -lim;
    }

    // For a box beyond the line through c along (dx, dy) by more than far: the turn of the fan up
    // to which it stays beyond far / 2 at least. Each corner v (from c) stays beyond while the line
    // has not turned past v turned back by an angle whose tangent is 2 far / |v| (at that
    // direction v lies beyond by more than far / 2; before it, by more than that or than far). The
    // smallest such turn over the corners, less a rounding allowance; false when it does not lie
    // ahead of the current turn.
    bool Bound(const Box& bx, const Vec2<T>& c, double dx, double dy, double sign, double far, double turn,
               double& bound) const
    {
        bound = 4.0;
        for (int k = 0; k < 4; ++k) {
            const double vx = (k & 1 ? bx.hi[0] : bx.lo[0]) - double(c.x);
            const double vy = (k & 2 ? bx.hi[1] : bx.lo[1]) - double(c.y);
            const double r = std::sqrt(vx * vx + vy * vy);
            if (!(r > far)) return false;
            const double s = 2.0 * far / r;
            const double wx = vx - sign * s * vy, wy = vy + sign * s * vx;
            // w still lies ahead of the line (on its far side), and ahead of the turn so far.
            if (!(sign * (dy * wx - dx * wy) > 0.0)) return false;
            bound = std::min(bound, m_fan.Turn(wx, wy));
        }
        bound -= 1e-12;
        return bound > turn + 1e-12;
    }

    // A subtree put by in the fan and the turn up to which it may stay so.
    struct Held {
        double bound;
        int k;
    };
    static bool Later(const Held& x, const Held& y) { return x.bound > y.bound; }

    // The fan's state: its apex position, the first new edge's direction (u), the turn reached,
    // the subtrees put by (a heap, soonest bound first), the subtrees to look at the next ear.
    struct Fan {
        bool ready = false;
        int apex = -1, first = -1;  // the fan's apex, the last apex asked
        int asked = 0;              // the ears asked of it
        bool acw = true;
        double margin = 0.0, ux = 0.0, uy = 0.0, last = 0.0;
        double dx = 0.0, dy = 0.0;  // the last new edge, from c
        Vec2<T> c{};
        std::vector<Held> heap;
        std::vector<int> again, now;
        // The turn from u to (vx, vy) the fan's way, as a number in [0, 4) rising with the angle
        // (a quarter turn 1).
        double Turn(double vx, double vy) const
        {
            const double x = ux * vx + uy * vy, y = (acw ? 1.0 : -1.0) * (uy * vx - ux * vy);
            if (y >= 0.0) return x >= 0.0 ? (x + y > 0.0 ? y / (x + y) : 0.0) : 1.0 - x / (y - x);
            return x < 0.0 ? 2.0 - y / (-x - y) : 3.0 + x / (x - y);
        }
    };

    // A fan under way: its heap in order, its subtrees held once each and every node left under
    // exactly one of them, every subtree put by beyond the last new edge's line by the margin.
    bool CheckFan(const char** why) const
    {
        const Fan& f = m_fan;
        if (f.apex < 0) return true;
        if (!std::is_heap(f.heap.begin(), f.heap.end(), Later)) return Fail(why, "the fan's heap is out of order");
        std::vector<char> held(size_t(2 * m_first), 0);
        auto hold = [&](int k) {
            if (k < 1 || k >= 2 * m_first || held[size_t(k)] != 0) return false;
            held[size_t(k)] = 1;
            return true;
        };
        const double len = std::sqrt(f.dx * f.dx + f.dy * f.dy);
        for (const Held& h : f.heap) {
            if (!hold(h.k)) return Fail(why, "a subtree held twice by the fan");
            if (m_live.m_array[h.k] != 0 &&
                !Beyond(m_box.m_array[h.k], f.c, f.dx, f.dy, f.acw ? 1.0 : -1.0, f.margin * len))
                return Fail(why, "a subtree put by that is not beyond the fan's edge");
        }
        for (int k : f.again)
            if (!hold(k)) return Fail(why, "a subtree held twice by the fan");
        for (int p = 0; p < m_count; ++p) {
            if (m_node.m_array[p] == nullptr) continue;
            int under = 0;
            for (int k = m_first + m_slot.m_array[p] / kLeaf; k >= 1; k /= 2) under += held[size_t(k)];
            if (under != 1) return Fail(why, "a node not under exactly one of the fan's subtrees");
        }
        return true;
    }

    // Sorts keys made in ascending order of b by a ^ flip, then b. Larger arrays by 11-bit digits,
    // lowest first, each pass stable (a digit all keys share is passed over). False when memory is
    // short.
    static bool SortKeys(Key* keys, int count, std::uint32_t flip)
    {
        if (count < kRadixFrom) {
            std::sort(keys, keys + count, [flip](const Key& x, const Key& y) {
                return (x.a ^ flip) != (y.a ^ flip) ? (x.a ^ flip) < (y.a ^ flip) : x.b < y.b;
            });
            return true;
        }
        DynamicArray<Key> spare;
        spare.ReAlloc(count);
        if (spare.m_count != count) return false;
        Key* from = keys;
        Key* to = spare.m_array;
        for (int shift = 0; shift < 32; shift += 11) {
            int start[2048] = {};
            for (int i = 0; i < count; ++i) ++start[((from[i].a ^ flip) >> shift) & 2047];
            if (*std::max_element(start, start + 2048) == count) continue;
            for (int d = 0, sum = 0; d < 2048; ++d) {
                const int c = start[d];
                start[d] = sum;
                sum += c;
            }
            for (int i = 0; i < count; ++i) to[start[((from[i].a ^ flip) >> shift) & 2047]++] = from[i];
            std::swap(from, to);
        }
        if (from != keys) std::copy(from, from + count, keys);
        return true;
    }

    // The z-order key of position p's point.
    std::uint32_t ZKey(int p) const
    {
        const auto x = std::uint32_t((double(m_p[p].x) - m_lo[0]) * m_scale[0]),
                   y = std::uint32_t((double(m_p[p].y) - m_lo[1]) * m_scale[1]);
        return Spread(x) | (Spread(y) << 1);
    }

    static std::uint32_t Spread(std::uint32_t v)
    {
        v &= 0xFFFF;
        v = (v | (v << 8)) & 0x00FF00FF;
        v = (v | (v << 4)) & 0x0F0F0F0F;
        v = (v | (v << 2)) & 0x33333333;
        v = (v | (v << 1)) & 0x55555555;
        return v;
    }

    static bool Fail(const char** why, const char* text)
    {
        if (why) *why = text;
        return false;
    }

    bool m_ready = false;
    bool m_ringOrder = false;  // positions in ring order, not z-order
    const Vec2<T>* m_q = nullptr;
    const Vec2<T>* m_p = nullptr;     // the points in the index's frame: m_q, or m_turned
    DynamicArray<Vec2<T>> m_turned;   // in z-order, the points turned to the ring's main directions
    double m_cos = 1.0, m_sin = 0.0;  // the turn (m_turned is (c x + s y, c y - s x))
    double m_slack = 0.0;             // added to a query's margin: beyond the turn's rounding
    double m_lo[2] = {0.0, 0.0}, m_scale[2] = {0.0, 0.0};  // the key's grid over the points' box
    int m_count = 0, m_first = 1, m_entries = 0;
    DynamicArray<BStack<int>*> m_node;  // per position its node, null once it left the ring
    DynamicArray<int> m_slot;           // per position its entry's place
    DynamicArray<int> m_at;             // per entry (a point index, in ring or z-order) its first place in m_byVal
    DynamicArray<int> m_left;           // per entry its nodes left in the ring
    DynamicArray<Vec2<T>> m_pt;         // per entry the point of its first position
    DynamicArray<unsigned char> m_one;  // per entry: all its positions have that point
    DynamicArray<int> m_byVal;          // positions by point index, then position
    DynamicArray<int> m_group;          // per position the first place of its point index in m_byVal
    DynamicArray<int> m_vals;           // the point indices in m_byVal's order
    DynamicArray<Box> m_box;            // per tree node (1 the root, m_first + l leaf l)
    DynamicArray<int> m_live;           // per tree node the ring's nodes under it
    Fan m_fan;                          // the fan of NearFan
    bool m_directed = false;            // some point keeps its edges' directions
    DynamicArray<int> m_dirAt;          // per position its place in m_byVal where its point keeps them, else -1
    DynamicArray<double> m_ang;  // per place in m_byVal its edges' directions (Pseudo), to predecessor and successor
    DynamicArray<Dir> m_dirs;    // from each such group's first place g on (at 2 g), its directions in order
    DynamicArray<int> m_dirN;    // per such group's first place, the directions it keeps
    mutable std::vector<int> m_within;  // SameWithin's places
};

// The validator of the sanitizer build (KALDO_ASSERT_VALID) for the index of ring.
template <class T>
bool CheckCornerIndex(const CornerIndex<T>& index, const BStack<int>* ring, const char** why)
{
    return index.Check(ring, why);
}
