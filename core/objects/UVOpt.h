// The UV options of an object family ("PrimUV", "WallUV", "FloorUV", "RoofUV" of the options
// tree; the "UV" tag of every geometry object): the same settings as a UV block of the legacy
// record.
#pragma once

#include "core/options/OptionCells.h"

class UVOpt : public OptionCell<UVOpt> {
    KALDO_CELL_KEYS(UVOpt, HCell)
    KALDO_DECLARE_TAGS(6)
public:
    enum : int { kActive = kBaseTags, kRealWorld, kStretchMode, kSizeU, kSizeV, kRatio };
    static HCell* Create() { return new UVOpt(); }
};
