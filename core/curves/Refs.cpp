// Refs: the reference copy of a host's input that the copy operations move, turn and write.
#include "core/curves/Refs.h"

#include "core/curves/Elements.h"

// Pools points and index rows from one or more batches, transforms the points in place, and hands
// the result to the host through Elements. The transforms change coordinates alone, so index rows
// and sources stay correct through them, and successive calls accumulate. A failed append blocks
// later appends and Write until Reset.
Refs::Refs(Elements& elem, const VectorArray<Vec3<double>, double>& points, const TopoRows& elements) : m_elem(elem)
{
    m_valid = true;
    AddRefs(points, elements);
}

std::pair<int, int> Refs::AddRefs(const VectorArray<Vec3<double>, double>& points, const TopoRows& elements)
{
    const int first = m_elems.Rows();
    if (!m_valid) return {first, 0};
    // Row indices count from the batch's own first point: with 4 points already held, a row 0, 1,
    // 2 is stored as 4, 5, 6.
    const int base = m_pnts.m_count;
    // Cleared first, so that every early return below leaves the object invalid; the partly added
    // batch stays in the arrays.
    m_valid = false;
    for (int k = 0; k < points.m_count; ++k) {
        m_pnts.Add(points.m_array[k], base + points.m_count);
        if (m_pnts.m_count != base + k + 1) return {first, 0};
    }
    const int rows = elements.Rows();
    if (!m_elems.ReserveRows(first + rows)) return {first, 0};
    DynamicArray<int> shifted;
    for (int r = 0; r < rows; ++r) {
        const int* row = elements.Row(r);
        const int n = row ? elements.Count(r) : 0;
        shifted.ReAlloc(n);
        if (shifted.m_count != n) return {first, 0};
        for (int i = 0; i < n; ++i) shifted.m_array[i] = row[i] + base;
        if (m_elems.AddRowOf(shifted.m_array, n) < 0) return {first, 0};
        // The source is the row number within this batch, so it starts again at 0 for each batch,
        // unlike the element's own index.
        m_src.Add(r, first + rows);
        if (m_src.m_count != m_elems.Rows()) return {first, 0};
    }
    m_valid = true;
    return {first, rows};
}

void Refs::Reset()
{
    m_pnts.m_count = 0;
    m_elems.Reset();
    m_src.m_count = 0;
    m_valid = true;
}

void Refs::TransfCStoWORLD(const CSys<double>& cs)
{
    for (int k = 0; k < m_pnts.m_count; ++k) {
        // The input is copied because the result is written over the same array item.
        const Vec3<double> l = m_pnts.m_array[k];
        cs.CalcPntCsToWorld(m_pnts.m_array[k], l);
    }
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
    DynamicArray<Elements::HostPnt>& pnts = m_hostPnts;
    DynamicArray<Elements::HostPol>& pols = m_hostPols;
    DynamicArray<Elements::HostPnt>& chain = m_chain;
    pnts.ReAlloc(m_pnts.m_count);
    pols.ReAlloc(m_elems.Rows());
    // Checked before the first DrawPnt, so a failure here leaves the host untouched.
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
        pols.m_array[e] = m_elem.DrawElem(Source(e), chain);
    }
    if (m_elems.Rows() > 0) m_elem.WriteOldPntMaps(pnts, pols);
    return true;
}
