// The slave widget cell: a widget box with one more tag, "Slave" (a bare cell). A cell made by
// its class key has the box's five tags; AllocTags adds "Slave".
#pragma once

#include "core/gx/UiBox.h"

class UiSlaveCell : public UiBox {
    KALDO_CELL_KEYS(UiSlaveCell, UiBox)
public:
    enum : int { kSlave = UiBox::kTagCount, kSlaveTagCount };

    UiSlaveCell() = default;

    void AllocTags() override;
    // "Slave" sets no value and holds no hierarchical cell, so only the box's defaults remain.
    void DefaultTags() override { UiBox::DefaultTags(); }

    static HCell* Create() { return new UiSlaveCell(); }
};
