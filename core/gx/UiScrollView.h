// The scroll view: the least of it that the box base needs (the class, which ends the walk of
// UiBox::IsFlexible); scrolling comes with the scroll widgets.
#pragma once

#include "core/gx/UiBox.h"

class UiScrollView : public UiBox {
    CELL_KEYS(UiScrollView, UiBox)
public:
    UiScrollView() = default;
    static HCell* Create() { return new UiScrollView(); }
};
