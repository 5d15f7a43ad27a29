// The splitter between two boxes: the least of it that the box layout needs (its drag state and
// the drag position); the resizing itself comes with the grid widgets.
#pragma once

#include "core/gx/UiBox.h"

class UiSplitter : public UiBox {
    CELL_KEYS(UiSplitter, UiBox)
public:
    enum : int32_t { kIdle = 0, kHover = 1, kDragged = 2 };

    UiSplitter();
    static HCell* Create() { return new UiSplitter(); }

    // The drag position relative to the splitter's parent; 0 until the drag rules exist.
    float CalcualteDragRelPos() { return 0.0f; }

    int32_t m_drag_state = kIdle;
};
