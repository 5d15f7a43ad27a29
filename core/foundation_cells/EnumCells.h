// The framework's enumeration cells: one value of a small enumeration (-1 unset, else 0 to Count() - 1)
// stored as its 4 bytes. A value read from a stream outside -1 to Count() - 1 is kept as -1, so that no
// consumer indexes a table with it.
#pragma once

#include "core/cell/values/EnumCells.h"

// Distance units: 0 automatic metric, 1 automatic imperial, 2 to 12 the fixed units.
KALDO_ENUM_CELL(ec_DistUnits, 13)
// Horizontal placement against a pivot: 0 "Left", 1 "Right", 2 "Center".
KALDO_ENUM_CELL(ec_LRC, 3)
// Vertical placement of a text against a pivot: 0 its top edge, 1 its bottom edge, 2 its middle.
KALDO_ENUM_CELL(ec_DUC, 3)
// 0 horizontal, 1 vertical.
KALDO_ENUM_CELL(ec_HV, 2)
// 0 "2D", 1 "3D".
KALDO_ENUM_CELL(ec_2D3D, 2)
// 0 "Segment", 1 "Full".
KALDO_ENUM_CELL(ec_SegFull, 2)
// 0 one item, 1 all items.
KALDO_ENUM_CELL(ec_SingleAll, 2)
// 0 "1D", 1 "2D", 2 "3D".
KALDO_ENUM_CELL(ec_ScaleType, 3)
// Corners of a 2D box: "Left-Bottom", "Right-Bottom", "Right-Top", "Left-Top" (e_Corn4).
KALDO_ENUM_CELL(ec_Corn4, 4)
// The four edges of a box, in the order of their starting corners.
KALDO_ENUM_CELL(ec_Edg4, 4)
// How a UV map is stretched (the order is fixed by the UV code).
KALDO_ENUM_CELL(ec_UVStretchMode, 6)

// Anchor of a 2D box (e_Cage9): corners 0 to 3, edge midpoints 4 to 7, centre 8.
class ec_Cage9 : public PlainEnumCellT<ec_Cage9, 9> {
    KALDO_CELL_KEYS(ec_Cage9, Cell)
public:
    using PlainEnumCellT::PlainEnumCellT;
};

// Layout of a widget box's children: 0 side by side from the left edge, 1 stacked from the top edge.
class ec_LayHV : public PlainEnumCellT<ec_LayHV, 2> {
    KALDO_CELL_KEYS(ec_LayHV, Cell)
public:
    using PlainEnumCellT::PlainEnumCellT;
};
