// The sample classes of the declaration pattern: StdHCell, a hierarchical cell using every kind
// of declaration (value tags, an external tag, a tag with dependents, legacy tags), and StdCell,
// a plain cell with its own stream form.
#pragma once

#include "core/cell/model/DeclaredHCell.h"

class StdHCell : public DeclaredHCell<StdHCell> {
    KALDO_CELL_KEYS(StdHCell, HCell)
    KALDO_DECLARE_TAGS(8)
    KALDO_DECLARE_LEGACY_TAGS(4)
public:
    enum : int { kCount = kBaseTags, kVector, kSys, kContainerVec, kDAV3DArray, kName, kIndex, kOutCount };

    // Passes a change of "Name" on to its linked cells before the usual refresh.
    void Refresh() override;
    Cell* NameDirtSynap() { return DirtSynap(kName); }

    static HCell* Create() { return new StdHCell(); }
};

class StdCell : public Cell {
    KALDO_CELL_KEYS(StdCell, Cell)
public:
    // The integer (4 bytes), then the array in the array stream form.
    bool Import(MemBlockReader& reader, double version, CellLinkList* links) override;
    bool Export(MemBlockWriter& writer, bool withLinks) const override;
    static Cell* Create() { return new StdCell(); }

    int32_t m_int = 0;
    DynamicArray<int> m_array;
};
