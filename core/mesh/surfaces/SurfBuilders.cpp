#include "core/mesh/surfaces/FSurf.h"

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
    }
}
