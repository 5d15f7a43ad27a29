// Container cells: value cells whose value is an owned list of items (a slot may be absent).
// They copy deep, compare item by item, stream as the container form (count, then per slot a
// presence byte and the present item) and take another list through Processing only from their
// own class or a derived one.
//
// A list of another module's items is one class:
//
//   class PFileContCell : public ContCellT<PFileContCell, PFile> {
//       KALDO_CELL_KEYS(PFileContCell, Cell)
//   };
//
// The item type decides its copy (ContainerCopy<X>: cells by Clone), its stream form
// (ContElementStream<X>: cells by their virtual Export/Import) and its equality (ContItemEqual<X>:
// operator== unless specialised). Name lists derive from ContNameCellT and answer display texts
// through ContItemName<X>.
#pragma once

#include "core/cell/stream/ArrayStream.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/VEC.h"

#include <type_traits>

template <class X, class Enable = void>
struct ContItemEqual {
    static bool Equal(const X& a, const X& b) { return a == b; }
};

template <class X>
struct ContItemEqual<X, std::enable_if_t<std::is_base_of_v<Cell, X>>> {
    static bool Equal(const X& a, const X& b) { return static_cast<const Cell&>(a) == static_cast<const Cell&>(b); }
};

// Two texts are equal when both are empty, whether or not they hold a terminator.
template <>
struct ContItemEqual<DynamicString<char>> {
    static bool Equal(const DynamicString<char>& a, const DynamicString<char>& b)
    {
        return (a.IsEmpty() && b.IsEmpty()) || a == b;
    }
};

// String cells in a list compare by their texts alone.
template <>
struct ContItemEqual<StringCell> {
    static bool Equal(const StringCell& a, const StringCell& b) { return a == b; }
};

template <class E>
struct ContItemEqual<DynamicArray<E>> {
    static bool Equal(const DynamicArray<E>& a, const DynamicArray<E>& b) { return IsEqualArrayFwd(a, b); }
};

template <class X>
bool ContEqual(const Container<X>& a, const Container<X>& b)
{
    if (a.m_count != b.m_count) return false;
    for (int i = 0; i < a.m_count; ++i) {
        const X* x = a.m_array[i];
        const X* y = b.m_array[i];
        if (!x || !y) {
            if (x != y) return false;
            continue;
        }
        if (!ContItemEqual<X>::Equal(*x, *y)) return false;
    }
    return true;
}

template <class Derived, class X, class BaseCell = Cell>
class ContCellT : public BaseCell {
public:
    // The list becomes a deep copy of c; absent entries stay absent.
    virtual void Ini(const Container<X>& c)
    {
        if (&c == &m_cont) return;
        m_cont = c;
    }

    void Copy(const Cell& source) override
    {
        // Only a list of the same items can be taken; any other cell leaves the list.
        if (const ContCellT* o = dynamic_cast<const ContCellT*>(&source)) Ini(o->m_cont);
    }

    SSlave<Cell> Processing(const Cell& action) override
    {
        if (Cell::IsInherited(action.ShortKey(), Derived::kShortKey)) Copy(action);
        return SSlave<Cell>();
    }

    bool IsProcess(unsigned long long actionKey) const override
    {
        return Cell::IsInherited(actionKey, Derived::kShortKey);
    }

    bool operator==(const Cell& other) const override
    {
        if (other.ShortKey() != this->ShortKey()) return false;
        const ContCellT* o = dynamic_cast<const ContCellT*>(&other);
        return o && ContEqual(m_cont, o->m_cont);
    }

    bool Import(MemBlockReader& reader, double, CellLinkList*) override
    {
        return ContImport<Container<X>, X>(m_cont, reader);
    }
    bool Export(MemBlockWriter& writer, bool) const override { return ContExport(m_cont, writer); }

    static Cell* Create() { return new Derived(); }

    Container<X> m_cont;
};

// The base of the lists whose items have a display name; a list of any item type can be read
// through it. Accessors out of range, on an absent entry or of the wrong kind give "" or null.
class ContCell : public Cell {
    KALDO_CELL_KEYS(ContCell, Cell)
public:
    virtual bool IsDASTR() const = 0;
    virtual bool IsStringCell() const = 0;
    virtual int Count() const = 0;
    virtual const char* Name(int i) const = 0;
    virtual const DynamicString<char>* ItemDASTR(int i) const = 0;
    virtual const StringCell* ItemStringCell(int i) const = 0;

    static Cell* Create() { return nullptr; }
};

// The display text of a list item; specialised by each item type of a name list.
template <class X>
struct ContItemName;

template <>
struct ContItemName<DynamicString<char>> {
    static const char* Name(const DynamicString<char>& s) { return s.Text(); }
};

template <>
struct ContItemName<StringCell> {
    static const char* Name(const StringCell& s) { return s.Text(); }
};

template <class Derived, class X>
class ContNameCellT : public ContCellT<Derived, X, ContCell> {
public:
    bool IsDASTR() const override { return std::is_same_v<X, DynamicString<char>>; }
    bool IsStringCell() const override { return std::is_same_v<X, StringCell>; }
    int Count() const override { return this->m_cont.m_count; }

    const char* Name(int i) const override
    {
        const X* item = At(i);
        const char* name = item ? ContItemName<X>::Name(*item) : nullptr;
        return name ? name : "";
    }
    const DynamicString<char>* ItemDASTR(int i) const override
    {
        if constexpr (std::is_same_v<X, DynamicString<char>>) return At(i);
        else return (void)i, nullptr;
    }
    const StringCell* ItemStringCell(int i) const override
    {
        if constexpr (std::is_same_v<X, StringCell>) return At(i);
        else return (void)i, nullptr;
    }

    const X* At(int i) const { return i >= 0 && i < this->m_cont.m_count ? this->m_cont.m_array[i] : nullptr; }
};

// A list of texts.
class StringContCell : public ContNameCellT<StringContCell, DynamicString<char>> {
    KALDO_CELL_KEYS(StringContCell, ContCell)
};

// A list of string cells.
class StringCellContCell : public ContNameCellT<StringCellContCell, StringCell> {
    KALDO_CELL_KEYS(StringCellContCell, ContCell)
};

// Lists of vector cells.
class ContVec3DCell : public ContCellT<ContVec3DCell, Vec3DCell> {
    KALDO_CELL_KEYS(ContVec3DCell, Cell)
};
class ContVec2DCell : public ContCellT<ContVec2DCell, Vec2DCell> {
    KALDO_CELL_KEYS(ContVec2DCell, Cell)
};
class ContVec2FCell : public ContCellT<ContVec2FCell, Vec2FCell> {
    KALDO_CELL_KEYS(ContVec2FCell, Cell)
};
class ContVec4DCell : public ContCellT<ContVec4DCell, Vec4DCell> {
    KALDO_CELL_KEYS(ContVec4DCell, Cell)
};

// One polygon of the editable mesh object: its point indices and the two attribute numbers that
// the sketch material sets last (both -1 when unset).
struct PolygonRawData {
    DynamicArray<int> m_points;
    int32_t m_attr3 = -1;
    int32_t m_attr4 = -1;

    bool operator==(const PolygonRawData& other) const;

    // Made and deleted one by one, a million at a time for a large mesh.
    KALDO_POOLED_RECORD(PolygonRawData)

    // Into a writer or a StreamStage; from a reader or a StreamCursor.
    template <class W>
    bool Export(W& writer) const
    {
        if (!ArrayExport(m_points, writer)) return false;
        if (!writer.AddRaw(&m_attr3, sizeof(m_attr3))) return false;
        return writer.AddRaw(&m_attr4, sizeof(m_attr4));
    }
    template <class R>
    bool Import(R& reader)
    {
        if (!ArrayImport(m_points, m_points.m_array, reader)) return false;
        if (!reader.ReadNextRaw(&m_attr3, sizeof(m_attr3))) return false;
        return reader.ReadNextRaw(&m_attr4, sizeof(m_attr4));
    }
};

template <>
struct ContElementStaged<PolygonRawData> : std::true_type {
};

// One UV map of the editable mesh object: its name, its (u, v) coordinates and per polygon the
// indices into them (a polygon without coordinates holds an absent entry).
struct UVMapRawData {
    DynamicString<char> m_name;
    DynamicArray<Vec2<double>> m_coords;
    Container<DynamicArray<int>> m_indices;

    bool operator==(const UVMapRawData& other) const;
    bool Export(MemBlockWriter& writer) const;
    bool Import(MemBlockReader& reader);
};

class PolysCell : public ContCellT<PolysCell, PolygonRawData> {
    KALDO_CELL_KEYS(PolysCell, Cell)
};

class UVMapsCell : public ContCellT<UVMapsCell, UVMapRawData> {
    KALDO_CELL_KEYS(UVMapsCell, Cell)
};
