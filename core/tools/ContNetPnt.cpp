// ContNetPnt: the chain tool's point list (refresh, guarded import, appending and linking).
#include "core/tools/ContNetPnt.h"

#include "core/cell/model/Tag.h"

// Refreshes, imports, extends and links the chain tool's points, passing over empty slots wherever
// it walks the list.
static_assert(ContNetPnt::kBaseShortKey == Cell::kShortKey);

void ContNetPnt::Refresh()
{
    for (int i = 0; i < m_cont.Count(); ++i)
        if (NetPnt* p = m_cont.m_array[i]) p->Refresh();
}

bool ContNetPnt::Import(MemBlockReader& reader, double version, CellLinkList* links)
{
    if (ContCellT::Import(reader, version, links)) return true;
    m_cont.Reset();  // no half-read chain stays behind
    return false;
}

NetPnt* ContNetPnt::Add(NetPnt* point)
{
    if (!point) return nullptr;
    return m_cont.Move(point, 1) ? point : nullptr;
}

void ContNetPnt::LinkPoints(CsTool& tool, Tag& parent)
{
    for (int i = 0; i < m_cont.Count(); ++i) {
        NetPnt* p = m_cont.m_array[i];
        if (!p) continue;
        p->LinkTool(&tool);
        // A point already under this parent is left alone, so repeated calls do not connect it
        // again; the tool link above is renewed each time.
        if (p->Parent() != &parent) p->ConnectTagParent(parent);
    }
}
