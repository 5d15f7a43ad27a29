// The numeric settings of the shingles object: the two switches and the fourteen values a
// shingle-roof preset keeps, moved to and from a ShinglesPreset.
//
// Tags: 0 "Scaling", 1 "OverlayYFix" (flags bits 0 and 1), then "OverlayX", "DriftX" (a plain
// fraction), "OverhangX", "OverlayY", "OverhangY", "OverlayTop", "OverhangTop", "OffsetTop",
// "OverlaySlope", "OffsetSlope", "OverlayBarge", "OverhangBarge", "OffsetBarge", "InnerOffset"
// (lengths), the preset's values 0 to 13 in that order. Every default is zero or false.
#pragma once

#include "core/cell/model/DeclaredHCell.h"

class ShinglesPreset;

class ShinglesPresetCell : public DeclaredHCell<ShinglesPresetCell> {
    KALDO_CELL_KEYS(ShinglesPresetCell, HCell)
    KALDO_DECLARE_TAGS(16)
public:
    enum : int {
        kScaling = kBaseTags,
        kOverlayYFix,
        kOverlayX,
        kDriftX,
        kOverhangX,
        kOverlayY,
        kOverhangY,
        kOverlayTop,
        kOverhangTop,
        kOffsetTop,
        kOverlaySlope,
        kOffsetSlope,
        kOverlayBarge,
        kOverhangBarge,
        kOffsetBarge,
        kInnerOffset
    };
    static HCell* Create() { return NewNoted<ShinglesPresetCell>(); }
    static int StatTagFind(const char* name);

    // The cell stream stays reachable beside the preset transfer.
    using HCell::Export;
    using HCell::Import;
    // The flags word ("OverlayYFix" * 2 + "Scaling") and the fourteen values into preset.
    void Export(ShinglesPreset& preset) const;
    // The reverse; every tag dirtied.
    void Import(const ShinglesPreset& preset);

    bool Flag(int position) const;
    double Number(int position) const;
};
