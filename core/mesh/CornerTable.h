// CornerTable: a mesh's polygon corners by point, each with its neighbours in its chain, for side
// queries without the incidence table's pairwise search.
#pragma once

#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/mesh/Pol.h"
#include "core/mesh/PolTopo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Per point the polygons using it, each with the corners before and after it there, in polygon
// order: the incidence table's answers without its pairwise search, where the table holds every
// polygon's corners once each, as a fill in polygon order would.
class CornerTable {
public:
    struct Corner {
        int pol, pos, prev, next;
    };

    bool Exact() const { return m_exact; }
    // Polygon p's chain as the table was built from it (null for an empty slot) and its corners.
    const int* Chain(int p) const { return m_flat.m_array + m_off.m_array[p]; }
    int Count(int p) const { return m_off.m_array[p + 1] - m_off.m_array[p]; }

    // Built from the chains (copied in one pass) and checked entry by entry against topo; false (no
    // table) where a chain repeats a point or reaches beyond the points, or the table differs.
    bool Build(const Container<Pol>& pols, const PolTopo<double, Pol>& topo, int points)
    {
        m_exact = false;
        const int np = pols.Count();
        if (points <= 0 || topo.pntPolI.Count() != points) return false;
        m_first.ReAlloc(points + 1);
        m_off.ReAlloc(np + 1);
        if (m_first.m_count != points + 1 || m_off.m_count != np + 1) return false;
        std::memset(m_first.m_array, 0, sizeof(int) * size_t(points + 1));
        m_flat.m_count = 0;
        for (int p = 0; p < np; ++p) {
            m_off.m_array[p] = m_flat.m_count;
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
        for (int k = 0; k < points; ++k) m_first.m_array[k + 1] += m_first.m_array[k];
        m_at.ReAlloc(points);
        m_entries.ReAlloc(m_flat.m_count);
        if (m_at.m_count != points || m_entries.m_count != m_flat.m_count) return false;
        std::memcpy(m_at.m_array, m_first.m_array, sizeof(int) * size_t(points));
        for (int p = 0; p < np; ++p) {
            const int* c = Chain(p);
            const int m = Count(p);
            for (int j = 0; j < m; ++j) {
                int& at = m_at.m_array[c[j]];
                // The point twice in one chain: its entries would cancel in the table's answers.
                if (at > m_first.m_array[c[j]] && m_entries.m_array[at - 1].pol == p) return false;
                m_entries.m_array[at++] = Corner{p, j, c[j == 0 ? m - 1 : j - 1], c[j + 1 == m ? 0 : j + 1]};
            }
        }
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
