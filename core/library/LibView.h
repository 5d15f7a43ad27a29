// Views of the shape library: which library, folder and shape a tool or object shows. The
// options tree keeps the add-to-library view ("AddLib").
#pragma once

#include "core/cell/model/HCell.h"

class Shape;

// The base of the library views; never made from its key.
class LibView : public HCell {
    KALDO_CELL_KEYS(LibView, HCell)
public:
    static HCell* Create() { return nullptr; }
    static int StatTagFind(const char*, int& scratch)
    {
        scratch = 0;
        return -1;
    }

    // The shape of the file the view selects, loaded on demand and kept; null while the library
    // has none.
    virtual Shape* ShapeDeferMP() { return nullptr; }
};

// The view of the add-to-library utility.
class AddLibView : public LibView {
    KALDO_CELL_KEYS(AddLibView, LibView)
public:
    static HCell* Create() { return new AddLibView(); }
};
