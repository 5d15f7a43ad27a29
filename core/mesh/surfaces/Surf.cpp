// Surf: the edge count and the edge export shared by both surface kinds.

#include "core/mesh/surfaces/Surf.h"

// Walks the loops through the virtual interface, so both functions serve any surface kind; the
// edge total also sets the growth step of the export.
int Surf::CalcEdgCount() const
{
    int n = 0;
    for (int ih = 0; ih < IhCount(); ++ih) n += EdgCount(ih);
    return n;
}

void Surf::ExportEdges(Container<BaseSegment<double>>& out, bool newPnt) const
{
    const int grow = CalcEdgCount();
    for (int ih = 0; ih < IhCount(); ++ih) {
        const Container<BaseSegment<double>>& segs = (*this)[ih];
        for (int e = 0; e < EdgCount(ih) && e < segs.Count(); ++e) {
            // Empty segment slots are passed over, so out may gain fewer segments than the edge
            // count.
            if (!IsEdgOuterNotSing(ih, e) || !segs[e]) continue;
            BaseSegment<double>* c = newPnt ? segs[e]->CloneNewPnt() : segs[e]->Clone();
            if (c) out.Move(c, grow);
        }
    }
}
