// The option cells of the arc and round tools as the options tree holds them ("ArcSize",
// "Round"); their items come with the tools.
#pragma once

#include "core/options/OptionCells.h"

class ArcToolSize : public BareOptionCell {
    KALDO_CELL_KEYS(ArcToolSize, HCell)
public:
    static HCell* Create() { return new ArcToolSize(); }
};

class RoundObjOpt : public BareOptionCell {
    KALDO_CELL_KEYS(RoundObjOpt, HCell)
public:
    static HCell* Create() { return new RoundObjOpt(); }
};
