// Refs: the reference copy of a host's input that the copy operations move, turn and write.
#include "core/curves/Refs.h"

#include "core/curves/Elements.h"

Refs::Refs(Elements& elem, const VectorArray<Vec3<double>, double>& points, const TopoRows& elements) : m_elem(elem)
{
    m_pnts = points;
    if (m_pnts.m_count != points.m_count) return;
    if (!m_elems.ReserveRows(elements.Rows())) return;
    for (int r = 0; r < elements.Rows(); ++r) {
        const int* row = elements.Row(r);
        if (m_elems.AddRowOf(row, row ? elements.Count(r) : 0) < 0) return;
    }
    m_valid = true;
}

void Refs::Move(const Vec3<double>& offset)
{
    for (int k = 0; k < m_pnts.m_count; ++k) m_pnts.m_array[k] = m_pnts.m_array[k] + offset;
}

void Refs::Rotate(const CSys<double>& cs, double angle)
{
    for (int k = 0; k < m_pnts.m_count; ++k) cs.RotatePntACW(m_pnts.m_array[k], angle);
}

bool Refs::Write()
{
    if (!m_valid) return false;
    DynamicArray<Elements::HostPnt> pnts;
    DynamicArray<Elements::HostPol> pols;
    DynamicArray<Elements::HostPnt> chain;
    pnts.ReAlloc(m_pnts.m_count);
    pols.ReAlloc(m_elems.Rows());
    if (pnts.m_count != m_pnts.m_count || pols.m_count != m_elems.Rows()) return false;
    for (int k = 0; k < m_pnts.m_count; ++k) pnts.m_array[k] = m_elem.DrawPnt(m_pnts.m_array[k]);
    for (int e = 0; e < m_elems.Rows(); ++e) {
        const int n = m_elems.Count(e);
        const int* row = m_elems.Row(e);
        chain.ReAlloc(n);
        if (chain.m_count != n) return false;
        // An index outside the copied points names no new point.
        for (int i = 0; i < n; ++i)
            chain.m_array[i] = row[i] >= 0 && row[i] < pnts.m_count ? pnts.m_array[row[i]] : nullptr;
        pols.m_array[e] = m_elem.DrawElem(e, chain);
    }
    m_elem.WriteOldPntMaps(pnts, pols);
    return true;
}
