// The arc tool's size record as the options tree holds it ("ArcSize"): its radius, sweep angle,
// spiral flag and end radius.
#pragma once

#include "core/options/OptionCells.h"

class ArcToolSize : public OptionCell<ArcToolSize> {
    KALDO_CELL_KEYS(ArcToolSize, HCell)
    KALDO_DECLARE_TAGS(4)
public:
    enum : int { kRadius = kBaseTags, kAngle, kSpiral, kRadiusEnd };
    static HCell* Create() { return new ArcToolSize(); }
};
