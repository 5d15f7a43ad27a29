// Box cells: registered cell classes whose value is a box. They override only the destructor and the
// keys, so copying, comparing and storing a box cell carry none of its coordinates: the stream form is
// empty and two cells of one class compare equal. IntBox2 and DblBox2 hold float coordinates.
#pragma once

#include "core/cell/model/Cell.h"
#include "core/foundation/Bbox.h"

// Boxes with B true are cells.
template <>
struct BoxBaseSel<true> {
    using type = Cell;
};

// A box cell starts with all coordinates 0 and the flag false.
template <class Box>
class BoxCellT : public Box {
public:
    BoxCellT()
    {
        this->min = decltype(this->min){};
        this->max = decltype(this->max){};
        this->set = false;
    }
};

#define KALDO_BOX_CELL(Name, Base)                   \
    class Name : public BoxCellT<Base> {             \
        KALDO_CELL_KEYS(Name, Cell)                  \
    public:                                          \
        ~Name() override = default;                  \
        static Cell* Create() { return new Name(); } \
    };

using IntBoxBase = BBox<int, true>;
using DblBoxBase = BBox<double, true>;
using FltBoxBase = BBox<float, true>;
using FltBox2Base = BBox2D<float, true>;

KALDO_BOX_CELL(IntBox, IntBoxBase)
KALDO_BOX_CELL(DblBox, DblBoxBase)
KALDO_BOX_CELL(FltBox, FltBoxBase)
KALDO_BOX_CELL(IntBox2, FltBox2Base)
KALDO_BOX_CELL(DblBox2, FltBox2Base)
KALDO_BOX_CELL(FltBox2, FltBox2Base)

#undef KALDO_BOX_CELL
