#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NSurf.h"

#include <cmath>

#include <new>

void Surf::CreateExtrude2Seg(Container<Surf>& out, SurfPoints& pnts, DynamicArray<int>&, const BaseSegment<double>& a,
                             const BaseSegment<double>& b)
{
    if (a.Count() < 1 || b.Count() < 1) return;
    if (a.IsLine() && b.IsLine()) {
        FSurf* s = new (std::nothrow) FSurf(pnts);
        if (!s) return;
        DynamicArray<int> idx;
        idx.Add(a[0], 4);
        idx.Add(b[0], 4);
        idx.Add(b[b.Count() - 1], 4);
        idx.Add(a[a.Count() - 1], 4);
        s->AllocPolygon(idx);
        out.Move(s, 1);
        return;
    }
    if (a.IsLine() || b.IsLine()) return;
    // The ruled body needs two segments of one structure.
    if (a.Count() != b.Count() || a.Degree() != b.Degree()) return;
    BKnot<double> ka, kb;
    a.CalcKnot(ka);
    b.CalcKnot(kb);
    if (ka.m_count != kb.m_count) return;
    for (int k = 0; k < ka.m_count; ++k)
        if (std::fabs(ka[k] - kb[k]) > 1e-10) return;
    NSurf* s = new (std::nothrow) NSurf(pnts);
    if (!s || !s->surface) {
        delete s;
        return;
    }
    s->surface->Add2SegU(a, b, true);
    s->surface->AllocEdgSeg();
    out.Move(s, 1);
}
