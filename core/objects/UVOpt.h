// The UV options of an object family ("PrimUV", "WallUV", "FloorUV", "RoofUV" of the options
// tree; the "UV" tag of every geometry object): the same settings as a UV block of the legacy
// record.
#pragma once

#include "core/options/OptionCells.h"
#include "core/options/Options.h"

class UVOpt : public OptionCell<UVOpt> {
    KALDO_CELL_KEYS(UVOpt, HCell)
    KALDO_DECLARE_TAGS(6)
public:
    enum : int { kActive = kBaseTags, kRealWorld, kStretchMode, kSizeU, kSizeV, kRatio };
    static HCell* Create() { return new UVOpt(); }

    // The record the mesh builders read: a fresh one (stretch mode -1) takes the six tags in
    // their order; a tag that is missing or of another class leaves its field as it was.
    st_UV_OPTIONS Record() const;
    // The record of a geometry object's "UV" cell; a fresh one when the cell is no UVOpt.
    static st_UV_OPTIONS RecordOf(const Cell* uvCell);
};
