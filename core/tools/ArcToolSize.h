// The option cells of the arc and round tools as the options tree holds them ("ArcSize",
// "Round"): the arc tool's size record with its radius, sweep angle, spiral flag and end radius,
// and the round tool's record, whose items come with the tool.
#pragma once

#include "core/options/OptionCells.h"

class ArcToolSize : public OptionCell<ArcToolSize> {
    KALDO_CELL_KEYS(ArcToolSize, HCell)
    KALDO_DECLARE_TAGS(4)
public:
    enum : int { kRadius = kBaseTags, kAngle, kSpiral, kRadiusEnd };
    static HCell* Create() { return new ArcToolSize(); }
};

class RoundObjOpt : public BareOptionCell {
    KALDO_CELL_KEYS(RoundObjOpt, HCell)
public:
    static HCell* Create() { return new RoundObjOpt(); }
};
