// Flag cells: 32 independent on/off bits whose meaning the owner defines. They are copied with
// their owner but never stored: a stream holds nothing of them, so an imported cell keeps the
// value it had.
//
// A class of another module is one line, plus AddCellClass<Name> in that module's list:
//
//   KALDO_FLAGS_CELL(fc_SnapFlags)
#pragma once

#include "core/cell/model/Cell.h"

class FlagsCell : public Cell {
    KALDO_CELL_KEYS(FlagsCell, Cell)
public:
    virtual unsigned int UInt() const = 0;
    virtual unsigned int& UIntM() = 0;

    // The base is registered, but no stored cell is ever a bare base.
    static Cell* Create() { return nullptr; }
};

template <class Derived>
class FlagsCellT : public FlagsCell {
public:
    explicit FlagsCellT(unsigned int value = 0) : m_value(value) {}

    void Copy(const Cell& source) override
    {
        if (const FlagsCell* f = dynamic_cast<const FlagsCell*>(&source)) m_value = f->UInt();
    }
    bool Import(MemBlockReader&, double, CellLinkList*) override { return true; }
    bool Export(MemBlockWriter&, bool) const override { return true; }

    unsigned int UInt() const override { return m_value; }
    unsigned int& UIntM() override { return m_value; }

    static Cell* Create() { return new Derived(); }

protected:
    unsigned int m_value;
};

#define KALDO_FLAGS_CELL(Name)             \
    class Name : public FlagsCellT<Name> { \
        KALDO_CELL_KEYS(Name, FlagsCell)   \
    public:                                \
        using FlagsCellT::FlagsCellT;      \
    };

// Drawing flags handed to the pick zones' drawing.
KALDO_FLAGS_CELL(fc_DrawZoneFlag)
// Button behaviour flags.
KALDO_FLAGS_CELL(fc_UiButtMode)
// Edit-field style flags.
KALDO_FLAGS_CELL(fc_UiEditStyle)
