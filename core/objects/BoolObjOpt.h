// The boolean setting of the objects that can act on the object they are linked under: how the
// object meets its parent, and whether the result's polygons are merged afterwards. The options
// tree's "BoolOpt" holds the user's last settings; every boolean object holds its own.
#pragma once

#include "core/cell/values/EnumCells.h"
#include "core/options/OptionCells.h"

// 0 "Off" (the object builds its own geometry), 1 "Add", 2 "Sub", 3 "Int" (the object is
// combined into its parent's mesh as a union, a subtraction or an intersection).
KALDO_ENUM_CELL(ec_BoolMode, 4)

class BoolObjOpt : public OptionCell<BoolObjOpt> {
    KALDO_CELL_KEYS(BoolObjOpt, HCell)
    KALDO_DECLARE_TAGS(2)
public:
    enum : int { kBoolMode = kBaseTags, kReduce };
    static HCell* Create() { return new BoolObjOpt(); }

    // The mode; 0 without the item (an object without it builds itself).
    int BoolModeValue() const;
    // The reduce flag; 1 without the item.
    int ReduceValue() const;
};
