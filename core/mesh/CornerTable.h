// CornerTable: a mesh's polygon corners by point, each with its neighbours in its chain, for side
// queries without the incidence table's pairwise search; CornerTableTopo, the incidence queries
// reading the chains from such a table; IncidenceAfterExtrusion, the incidence table an extrusion
// that read a corner table would have kept, made after it in one block.
#pragma once

#include "core/foundation/ArrayFunction.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/mesh/FetchAhead.h"
#include "core/mesh/Pol.h"
#include "core/mesh/PolTopo.h"
#include "core/mesh/Polys.h"
#include "core/mesh/geometry_common.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// What IndexCorners does with a corner outside [0, points) and with a point met twice in one chain:
// refuse the whole index, or skip the corner (outside) / keep both entries (repeats).
struct CornerRules {
    bool refuseOutside = true, refuseRepeats = true;
};

// The corners of n chains indexed by point: start gets points + 1 entries, point pt's corners in
// slots start[pt] .. start[pt + 1], by chain then position. count(i) gives chain i's corners (0 to
// pass it over), chain(i) its points; reserve(total) makes room for the corners kept (false when
// it cannot); place(slot, i, k, c, m) writes corner k of chain i (c its points, m their count)
// into its slot; chainAt(slot) reads back the chain placed there (for the repeat test). cursor is
// work room. With counted, start holds already (points + 1 entries) 0 then each point's corners,
// every corner inside the points. False when refused by the rules or when memory is short.
// IndexCornersIf lists only the points keep(pt) accepts (the others get empty runs).
template <class Count, class Chain, class Reserve, class Place, class ChainAt, class Keep>
bool IndexCornersIf(DynamicArray<int>& start, DynamicArray<int>& cursor, int points, int n, Count count, Chain chain,
                    Reserve reserve, Place place, ChainAt chainAt, Keep keep, CornerRules rules, bool counted = false)
{
    if (points < 0) return false;
    if (!counted) {
        start.ReAlloc(points + 1);
        if (start.m_count != points + 1) return false;
        std::memset(start.m_array, 0, sizeof(int) * size_t(points + 1));
        for (int i = 0; i < n; ++i) {
            const int* c = chain(i);
            for (int k = 0, m = count(i); k < m; ++k) {
                if (c[k] >= 0 && c[k] < points) {
                    if (keep(c[k])) ++start.m_array[c[k] + 1];
                } else if (rules.refuseOutside) {
                    return false;
                }
            }
        }
    }
    cursor.ReAlloc(points);
    if (start.m_count != points + 1 || cursor.m_count != points) return false;
    for (int k = 0; k < points; ++k) start.m_array[k + 1] += start.m_array[k];
    if (!reserve(start.m_array[points])) return false;
    if (points > 0) std::memcpy(cursor.m_array, start.m_array, sizeof(int) * size_t(points));
    int* const first = start.m_array;
    int* const at = cursor.m_array;
    for (int i = 0; i < n; ++i) {
        const int* c = chain(i);
        const int m = count(i);
        for (int k = 0; k < m; ++k) {
            const int pt = c[k];
            if (!counted && (pt < 0 || pt >= points)) continue;
            if (!keep(pt)) continue;
            if (rules.refuseRepeats && at[pt] > first[pt] && chainAt(at[pt] - 1) == i) return false;
            place(at[pt]++, i, k, c, m);
        }
    }
    return true;
}

template <class Count, class Chain, class Reserve, class Place, class ChainAt>
bool IndexCorners(DynamicArray<int>& start, DynamicArray<int>& cursor, int points, int n, Count count, Chain chain,
                  Reserve reserve, Place place, ChainAt chainAt, CornerRules rules, bool counted = false)
{
    return IndexCornersIf(
        start, cursor, points, n, count, chain, reserve, place, chainAt, [](int) { return true; }, rules, counted);
}

// Per point the polygons using it, each with the corners before and after it there, in polygon
// order: the incidence table's answers without its pairwise search, where the table holds every
// polygon's corners once each, as a fill in polygon order would.
class CornerTable {
public:
    struct Corner {
        int pol, pos, prev, next;
    };

    bool Exact() const { return m_exact; }
    // The points the table was built over (0 without one).
    int Points() const { return m_exact ? m_first.m_count - 1 : 0; }
    // Point pt's corners, in the order the incidence table lists them where the table is exact.
    const Corner* Corners(int pt) const { return m_entries.m_array + m_first.m_array[pt]; }
    int CornerCount(int pt) const { return m_first.m_array[pt + 1] - m_first.m_array[pt]; }
    // The polygons the table was built over.
    int PolCount() const { return m_off.m_count > 0 ? m_off.m_count - 1 : 0; }
    // Polygon p's chain as the table was built from it (null for an empty slot) and its corners.
    const int* Chain(int p) const { return m_flat.m_array + m_off.m_array[p]; }
    int Count(int p) const { return m_off.m_array[p + 1] - m_off.m_array[p]; }

    // Built from the chains (copied in one pass; of the listed polygons only, when given, the list
    // strictly ascending) and checked entry by entry against topo; false (no table) where a chain
    // repeats a point or reaches beyond the points, the list does not ascend, or the table differs.
    bool Build(const Container<Pol>& pols, const PolTopo<double, Pol>& topo, int points,
               const DynamicArray<int>* listed = nullptr)
    {
        m_exact = false;
        const int np = pols.Count();
        for (int i = 0; listed && i < listed->m_count; ++i)
            if ((*listed)[i] < 0 || (*listed)[i] >= np || (i > 0 && (*listed)[i] <= (*listed)[i - 1])) return false;
        if (points <= 0 || topo.pntPolI.Count() != points) return false;
        m_first.ReAlloc(points + 1);
        m_off.ReAlloc(np + 1);
        if (m_first.m_count != points + 1 || m_off.m_count != np + 1) return false;
        std::memset(m_first.m_array, 0, sizeof(int) * size_t(points + 1));
        // The chains copied and their corners counted per point in one pass.
        m_flat.m_count = 0;
        for (int p = 0, next = 0; p < np; ++p) {
            m_off.m_array[p] = m_flat.m_count;
            if (listed) {
                if (next == listed->m_count || (*listed)[next] != p) continue;
                ++next;
            }
            if (!listed) FetchPolAhead(p, np, [&](int k) { return pols[k]; });
            const Pol* pol = pols[p];
            if (!pol) continue;
            const int m = pol->chain.m_count;
            if (m > 0x3fffffff - m_flat.m_count) return false;
            if (m_flat.m_count + m > m_flat.m_capacity)
                m_flat.ReAllocMem(m_flat.m_count + std::max(m, m_flat.m_count / 2 + 64));
            if (m_flat.m_count + m > m_flat.m_capacity) return false;
            int* to = m_flat.m_array + m_flat.m_count;
            std::memcpy(to, pol->chain.m_array, sizeof(int) * size_t(m));
            for (int j = 0; j < m; ++j) {
                if (to[j] < 0 || to[j] >= points) return false;
                ++m_first.m_array[to[j] + 1];
            }
            m_flat.m_count += m;
        }
        m_off.m_array[np] = m_flat.m_count;
        // A point twice in one chain: its entries would cancel in the table's answers.
        const bool placed = IndexCorners(
            m_first, m_at, points, np, [this](int p) { return Count(p); }, [this](int p) { return Chain(p); },
            [this](int total) {
                m_entries.ReAlloc(total);
                return m_entries.m_count == total;
            },
            [this](int slot, int p, int j, const int* c, int m) {
                m_entries.m_array[slot] = Corner{p, j, c[j == 0 ? m - 1 : j - 1], c[j + 1 == m ? 0 : j + 1]};
            },
            [this](int slot) { return m_entries.m_array[slot].pol; }, CornerRules{}, true);
        if (!placed) return false;
        for (int pt = 0; pt < points; ++pt) {
            const DynamicArray<PolPntI>& l = *topo.pntPolI[pt];
            const int from = m_first.m_array[pt];
            if (l.m_count != m_first.m_array[pt + 1] - from) return false;
            for (int k = 0; k < l.m_count; ++k)
                if (l.m_array[k].pol != m_entries.m_array[from + k].pol ||
                    l.m_array[k].pos != m_entries.m_array[from + k].pos)
                    return false;
        }
        m_exact = true;
        return true;
    }

    // The number of polygons with a side from a to b or back.
    int SideCount(int a, int b) const
    {
        int n = 0;
        for (int k = m_first.m_array[a], end = m_first.m_array[a + 1]; k < end; ++k) {
            const Corner& c = m_entries.m_array[k];
            if (c.next == b || c.prev == b) ++n;
        }
        return n;
    }
    // The polygons with a side from a to b or back, ascending, into out.
    void SidePolys(int a, int b, DynamicArray<PolEdgPntI>& out) const
    {
        out.m_count = 0;
        for (int k = m_first.m_array[a], end = m_first.m_array[a + 1]; k < end; ++k) {
            const Corner& c = m_entries.m_array[k];
            if (c.next == b || c.prev == b) out.Add(PolEdgPntI{c.pol, -1, 0}, 8);
        }
    }

private:
    bool m_exact = false;
    DynamicArray<int> m_first, m_at, m_off, m_flat;
    DynamicArray<Corner> m_entries;
};

// The queries of an incidence table with the polygons' chains read from an exact corner table built
// from them (in one block, where the polygons lie apart on the heap): the same answers while no
// chain changes.
class CornerTableTopo final : public BTopo<int> {
public:
    CornerTableTopo(const CornerTable& table, const PolTopo<double, Pol>& topo) : m_table(table), m_topo(topo) {}

    int PolCount() const override { return m_topo.PolCount(); }
    int PolPntCount(int p) const override { return p >= 0 && p < m_table.PolCount() ? m_table.Count(p) : 0; }
    const int* PolPntArray(int p) const override { return PolPntCount(p) > 0 ? m_table.Chain(p) : nullptr; }
    void TwoPntIncidPolys(int a, int b, DynamicArray<PolEdgPntI>& out, bool toggle) const override
    {
        m_topo.TwoPntIncidPolys(a, b, out, toggle);
    }

private:
    const CornerTable& m_table;
    const PolTopo<double, Pol>& m_topo;
};

// The incidence table that Polys::ExtrudePolysUV (over the whole mesh, its bases kept) keeps current
// as it runs, made after it in one block (when it read a corner table instead): the same entries in the same order. before gives the lists
// at its start (an exact table of the corners over the points it started with); caps and walls
// are the polygons it made, d its distance. As it runs the call enters the caps, then the walls,
// then turns the bases and the walls (or the caps) over, each taken out of its lists (the last
// entry taking each one's place) and entered again. False (no table) when memory is short.
inline bool IncidenceAfterExtrusion(Polys& mesh, const CornerTable& before, const DynamicArray<int>& bases,
                                    const DynamicArray<int>& caps, const DynamicArray<int>& walls, double d)
{
    const int n = mesh.pnts.Count(), np = mesh.pols.Count(), points = before.Points();
    mesh.polTopo.Reset();
    if (n <= 0 || points <= 0) return false;
    // The caps' points came (and the table grew) unless memory was short; the walls come, and the
    // polygons are turned, only when every base got its cap.
    const int lists = n == 2 * points ? n : points;
    const bool done = n == 2 * points && caps.m_count == bases.m_count;
    const auto chainOf = [&](int p) -> const DynamicArray<int>* {
        return p >= 0 && p < np && mesh.pols[p] ? &mesh.pols[p]->chain : nullptr;
    };
    // Per list its first slot and its entries so far; each has room for all it will hold.
    DynamicArray<int> start, count;
    start.ReAlloc(lists + 1);
    count.ReAlloc(lists);
    if (start.m_count != lists + 1 || count.m_count != lists) return false;
    std::memset(start.m_array, 0, sizeof(int) * size_t(lists + 1));
    std::memset(count.m_array, 0, sizeof(int) * size_t(lists));
    for (int pt = 0; pt < points; ++pt) start[pt + 1] = before.CornerCount(pt);
    // Each polygon of a list fetched some steps before it is read.
    const auto ahead = [&](const DynamicArray<int>& list, int i) {
        FetchListedAhead(mesh.pols, list.m_array, i, list.m_count);
    };
    const auto room = [&](const DynamicArray<int>& made) {
        for (int i = 0; i < made.m_count; ++i) {
            ahead(made, i);
            if (const DynamicArray<int>* c = chainOf(made[i]))
                for (int k = 0; k < c->m_count; ++k)
                    if ((*c)[k] >= 0 && (*c)[k] < lists) ++start[(*c)[k] + 1];
        }
    };
    room(caps);
    if (done) room(walls);
    for (int pt = 0; pt < lists; ++pt) start[pt + 1] += start[pt];
    const int total = start[lists];
    PolPntI* shared =
        total > 0 ? static_cast<PolPntI*>(ArrayAllocate(nullptr, sizeof(PolPntI) * size_t(total), false)) : nullptr;
    if (total > 0 && !shared) return false;
    const auto append = [&](int pt, int pol, int pos) { shared[start[pt] + count[pt]++] = PolPntI{pol, pos}; };
    for (int pt = 0; pt < points; ++pt) {
        const CornerTable::Corner* c = before.Corners(pt);
        for (int k = 0, m = before.CornerCount(pt); k < m; ++k) append(pt, c[k].pol, c[k].pos);
    }
    // Entered as made (flipped: with the chain it had before it was turned).
    DynamicArray<int> made;
    const auto enter = [&](int p, bool flipped) {
        const DynamicArray<int>* c = chainOf(p);
        if (!c) return;
        made.m_count = 0;
        for (int k = 0; k < c->m_count; ++k) made.Add((*c)[k], c->m_count);
        if (flipped) FlipPolNorm(made);
        for (int k = 0; k < made.m_count; ++k)
            if (made[k] >= 0 && made[k] < lists) append(made[k], p, k);
    };
    const auto turn = [&](int p) {
        const DynamicArray<int>* c = chainOf(p);
        if (!c) return;
        for (int k = 0; k < c->m_count; ++k) {
            const int pt = (*c)[k];
            if (pt < 0 || pt >= lists) continue;
            PolPntI* l = shared + start[pt];
            for (int j = 0; j < count[pt];) {
                if (l[j].pol == p) l[j] = l[--count[pt]];
                else ++j;
            }
        }
        for (int k = 0; k < c->m_count; ++k)
            if ((*c)[k] >= 0 && (*c)[k] < lists) append((*c)[k], p, k);
    };
    const bool capsTurned = done && !(d > 0);
    for (int i = 0; i < caps.m_count; ++i) {
        ahead(caps, i);
        enter(caps[i], capsTurned);
    }
    if (done) {
        for (int i = 0; i < walls.m_count; ++i) {
            ahead(walls, i);
            enter(walls[i], d > 0);
        }
        const DynamicArray<int>& turned = d > 0 ? bases : caps;
        for (int i = 0; i < turned.m_count; ++i) {
            ahead(turned, i);
            turn(turned[i]);
        }
        if (d > 0)
            for (int i = 0; i < walls.m_count; ++i) {
                ahead(walls, i);
                turn(walls[i]);
            }
    }
    // Every list full to its room: the slots' ends are the lists'.
    bool full = true;
    for (int pt = 0; pt < lists && full; ++pt) full = start[pt] + count[pt] == start[pt + 1];
    if (!full || !mesh.polTopo.pntPolI.AdoptNew(lists, shared, total, start.m_array + 1)) {
        std::free(static_cast<void*>(shared));
        return false;
    }
    return true;
}
