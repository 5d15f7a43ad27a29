// The ranges of the random UV utility as the options tree holds them ("RandUV"): the largest
// shift along U and V, turn (radians) and change of scale, each either way; all 0 by default.
#pragma once

#include "core/options/OptionCells.h"

class RandUVOpt : public OptionCell<RandUVOpt> {
    KALDO_CELL_KEYS(RandUVOpt, HCell)
    KALDO_DECLARE_TAGS(4)
public:
    enum : int { kPosU = kBaseTags, kPosV, kRotate, kScale };
    static HCell* Create() { return new RandUVOpt(); }
};
