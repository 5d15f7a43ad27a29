// The size record of the rectangle tool: its extent along the tool frame's X and Y axes and the
// signs of the two directions. The options keep one as the stored rectangle size, and the UV
// utility options one as the size of the UV rectangle.
#pragma once

#include "core/options/OptionCells.h"

class RectToolSize : public OptionCell<RectToolSize> {
    KALDO_CELL_KEYS(RectToolSize, HCell)
    KALDO_DECLARE_TAGS(4)
public:
    enum : int { kX = kBaseTags, kY, kSignX, kSignY };
    static HCell* Create() { return new RectToolSize(); }
};
