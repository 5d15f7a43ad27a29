// The settings that belong to no single tool (item "Global" of the options tree), and the
// auto-parent choice of new objects (items "BoolAutoParent", "PickAutoParent" and
// "WinDoorAutoParent").
#pragma once

#include "core/options/OptionCells.h"

// The library folder, the display units, whether the toolbar opens at the host's start, and the
// size and spacing of the tools' viewport buttons. PresetPath has no default: a new GlobalOpt
// holds an empty text, and the options tree fills in the default presets folder.
class GlobalOpt : public OptionCell<GlobalOpt> {
    CELL_KEYS(GlobalOpt, HCell)
    DECLARE_TAGS(7)
public:
    enum : int {
        kPresetPath = kBaseTags,
        kUnits,
        kStartupToolbar,
        kButtonsEnabled,
        kButtonSizePix,
        kButtonGapPix,
        kButtonCornOffset
    };
    static HCell* Create() { return new GlobalOpt(); }
};

// How a new object finds its parent: "Mode", 0 "manual", 1 "selected", 2 "picked".
class AutoParentOpt : public OptionCell<AutoParentOpt> {
    CELL_KEYS(AutoParentOpt, HCell)
    DECLARE_TAGS(1)
public:
    enum : int { kMode = kBaseTags };
    static HCell* Create() { return new AutoParentOpt(); }
};
