// The settings that belong to no single tool (item "Global" of the options tree), and the
// auto-parent choice of new objects (items "BoolAutoParent", "PickAutoParent" and
// "WinDoorAutoParent") with its panel rows.
#pragma once

#include "core/options/OptionCells.h"

class ObjPanel;

// The library folder, the display units, whether the toolbar opens at the host's start, and the
// size and spacing of the tools' viewport buttons. PresetPath has no default: a new GlobalOpt
// holds an empty text, and the options tree fills in the default presets folder.
class GlobalOpt : public OptionCell<GlobalOpt> {
    KALDO_CELL_KEYS(GlobalOpt, HCell)
    KALDO_DECLARE_TAGS(7)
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
    KALDO_CELL_KEYS(AutoParentOpt, HCell)
    KALDO_DECLARE_TAGS(1)
public:
    enum : int { kMode = kBaseTags };
    static HCell* Create() { return new AutoParentOpt(); }

    // Lays out one horizontal group in panel: the button "Change Parent", which sends
    // Choice_SetSuggest to the edited object, and the combo "Auto Parent" ("manual", "selected",
    // "picked") on this cell's Mode. Texts through the language table. A host without panel rows
    // (LightWave) ignores them.
    void AddPanel(ObjPanel& panel);

    // The path from the top of the tree this cell sits in (the options tree), through the tags
    // holding it, to its Mode; it starts at this cell when no tag holds it. Paths hold positions
    // and keys, so the path reaches the same item in any options tree.
    void CalcModePath(TagPath& path) const;
    // The path that names the edited object itself: the panel's owner class, or any choice when
    // the panel has no owner key.
    static void CalcChoicePath(const ObjPanel& panel, TagPath& path);

    static constexpr unsigned long long kChoiceKey = Crc64OfName("Choice");
    // Path texts are cut to this many characters, as the panel's own path texts.
    static constexpr int kPathTextSize = 256;
};
