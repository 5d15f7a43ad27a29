// CornerTable: a mesh's polygon corners by point, each with its neighbours in its chain, for side
// queries without the incidence table's pairwise search.
#pragma once

#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/mesh/Pol.h"
#include "core/mesh/PolTopo.h"

#include <cstdint>
#include <cstring>

// Per point the polygons using it, each with the corners before and after it there, in polygon
// order: the incidence table's answers without its pairwise search, where the table holds every
// polygon's corners once each, as a fill in polygon order would.
class CornerTable {
public:
    struct Corner {
        int pol, prev, next;
    };

    bool Exact() const { return m_exact; }

    // Built from the chains and checked entry by entry against topo; false (no table) where a chain
    // repeats a point or reaches beyond the points, or the table differs.
    bool Build(const Container<Pol>& pols, const PolTopo<double, Pol>& topo, int points)
    {
        m_exact = false;
        const int np = pols.Count();
        if (points <= 0 || topo.pntPolI.Count() != points) return false;
        m_first.ReAlloc(points + 1);
        if (m_first.m_count != points + 1) return false;
        std::memset(m_first.m_array, 0, sizeof(int) * size_t(points + 1));
        int64_t total = 0;
        for (int p = 0; p < np; ++p) {
            const Pol* pol = pols[p];
            if (!pol) continue;
            const int* c = pol->chain.m_array;
            for (int j = 0, m = pol->chain.m_count; j < m; ++j) {
                if (c[j] < 0 || c[j] >= points) return false;
                ++m_first.m_array[c[j] + 1];
            }
            total += pol->chain.m_count;
        }
        if (total > 0x3fffffff) return false;
        for (int k = 0; k < points; ++k) m_first.m_array[k + 1] += m_first.m_array[k];
        m_at.ReAlloc(points);
        m_entries.ReAlloc(int(total));
        if (m_at.m_count != points || m_entries.m_count != int(total)) return false;
        std::memcpy(m_at.m_array, m_first.m_array, sizeof(int) * size_t(points));
        for (int p = 0; p < np; ++p) {
            const Pol* pol = pols[p];
            if (!pol) continue;
            const int* c = pol->chain.m_array;
            const int m = pol->chain.m_count;
            for (int j = 0; j < m; ++j) {
                int& at = m_at.m_array[c[j]];
                // The point twice in one chain: its entries would cancel in the table's answers.
                if (at > m_first.m_array[c[j]] && m_entries.m_array[at - 1].pol == p) return false;
                m_entries.m_array[at++] = Corner{p, c[j == 0 ? m - 1 : j - 1], c[j + 1 == m ? 0 : j + 1]};
            }
        }
        for (int pt = 0; pt < points; ++pt) {
            const DynamicArray<PolPntI>& l = *topo.pntPolI[pt];
            const int from = m_first.m_array[pt];
            if (l.m_count != m_first.m_array[pt + 1] - from) return false;
            for (int k = 0; k < l.m_count; ++k) {
                const PolPntI& e = l.m_array[k];
                const Corner& c = m_entries.m_array[from + k];
                if (e.pol != c.pol || e.pos < 0 || e.pos >= pols[c.pol]->chain.m_count ||
                    pols[c.pol]->chain.m_array[e.pos] != pt)
                    return false;
            }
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
    DynamicArray<int> m_first, m_at;
    DynamicArray<Corner> m_entries;
};
