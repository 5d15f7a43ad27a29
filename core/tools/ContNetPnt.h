// The chain tool's list of points, in drawing order. It copies deep (copies keep no tool link
// until their tool's refresh links them), compares point by point, and streams as a signed 32-bit
// count followed, per slot, by a presence byte and the present point's own form (its I/O value,
// then its tags). Imported points are made with NetPnt's default constructor.
//
// The count of a stream is checked against the bytes that remain before any slot is allocated; a
// failed import leaves the list empty.
#pragma once

#include "core/cell/values/ContCell.h"
#include "core/tools/NetPnt.h"

class ContNetPnt : public ContCellT<ContNetPnt, NetPnt> {
    KALDO_CELL_KEYS(ContNetPnt, Cell)
public:
    // Refreshes every point.
    void Refresh() override;
    bool Import(MemBlockReader& reader, double version, CellLinkList* links) override;

    // Deletes every point.
    void Reset() { m_cont.Reset(); }
    int Count() const { return m_cont.Count(); }
    // The point at i; null out of range or for an absent slot.
    NetPnt* At(int i) const { return i >= 0 && i < m_cont.Count() ? m_cont.m_array[i] : nullptr; }
    NetPnt* Last() const { return At(m_cont.Count() - 1); }
    // Appends a point the list then owns; null (the point deleted) when the list cannot grow.
    NetPnt* Add(NetPnt* point);
    void DeleteLast() { m_cont.DeleteLast(); }
    // Every present point linked to tool and connected to parent (the tool's "Points" tag).
    void LinkPoints(CsTool& tool, Tag& parent);
};
