// A reference to one item of the shape and preset library: its library type, a folder inside the
// type's folder and a file inside that folder.
#pragma once

#include "core/cell/values/EnumCells.h"
#include "core/options/OptionCells.h"

// Library types: 0 1D shapes, 1 2D shapes, 2 3D shapes, 3 windows, 4 doors, 5 fences, 6 columns,
// 7 shingles, 8 elements, 9 furniture, 10 shingle-roof presets.
KALDO_ENUM_CELL(ec_LibType, 11)

// DefaultTags changes none of the three: a reference keeps its type, folder and file.
class LibOpt : public OptionCell<LibOpt> {
    KALDO_CELL_KEYS(LibOpt, HCell)
    KALDO_DECLARE_TAGS(3)
public:
    enum : int { kLType = kBaseTags, kDir, kFile };
    static HCell* Create() { return new LibOpt(); }

    // True when the reference has a type, a folder and a file.
    bool IsFile() const;
};
