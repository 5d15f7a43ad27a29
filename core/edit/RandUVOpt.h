// The options of the random UV utility as the options tree holds them ("RandUV"); its items
// come with the utility.
#pragma once

#include "core/options/OptionCells.h"

class RandUVOpt : public BareOptionCell {
    KALDO_CELL_KEYS(RandUVOpt, HCell)
public:
    static HCell* Create() { return new RandUVOpt(); }
};
