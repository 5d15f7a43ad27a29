// Enumeration cells: one signed 32-bit index of a choice (-1 for none) behind the Cell interface.
//
// EnumICell is the abstract base with the typed access interface; a concrete class derives from
// EnumICellT and states its keys:
//
//   class ec_HV : public EnumICellT<ec_HV, 2> {
//       KALDO_CELL_KEYS(ec_HV, EnumICell)
//   public:
//       using EnumICellT::EnumICellT;
//   };
//
// Equality stays the Cell one (by class alone); the stream form is the value's 4 bytes.
#pragma once

#include "core/cell/model/Cell.h"

class EnumICell : public Cell {
    KALDO_CELL_KEYS(EnumICell, Cell)
public:
    virtual int Int() const = 0;
    virtual int& IntM() = 0;
    virtual const int* IntP() const = 0;
    virtual int* IntMP() = 0;
    virtual int Count() const = 0;

    // The base is registered, but no stored cell is ever a bare base.
    static Cell* Create() { return nullptr; }
};

// Reads and writes the 4-byte stream form of an enumeration value; a value read outside
// -1 .. count - 1 becomes -1; a stream that ends early is refused and leaves the value.
bool EnumValueImport(int& value, MemBlockReader& reader, int count);
bool EnumValueExport(int value, MemBlockWriter& writer);
// value := the integer of an IntCell or an enumeration cell (outside -1 .. count - 1: -1), as old
// data's integer records reach enumeration tags; false, value untouched, for any other cell.
bool EnumValueFromCell(int& value, const Cell& source, int count);

template <class Derived, int N>
class EnumICellT : public EnumICell {
public:
    explicit EnumICellT(int value = -1) : m_value(value) {}

    void Copy(const Cell& source) override
    {
        if (const EnumICell* e = dynamic_cast<const EnumICell*>(&source)) m_value = e->Int();
    }
    // Takes the value of an integer or enumeration cell (EnumValueFromCell); nothing is answered.
    SSlave<Cell> Processing(const Cell& action) override
    {
        EnumValueFromCell(m_value, action, N);
        return SSlave<Cell>();
    }
    bool Import(MemBlockReader& reader, double, CellLinkList*) override { return EnumValueImport(m_value, reader, N); }
    bool Export(MemBlockWriter& writer, bool) const override { return EnumValueExport(m_value, writer); }

    int Int() const override { return m_value; }
    int& IntM() override { return m_value; }
    const int* IntP() const override { return &m_value; }
    int* IntMP() override { return &m_value; }
    int Count() const override { return N; }

    static Cell* Create() { return new Derived(); }

protected:
    int m_value;
};
