// Small cell classes for the cell tests: a double value cell, option-like cells, and classes that
// exercise each kind of factory.
#pragma once

#include "core/cell/model/HCell.h"
#include "core/cell/values/EnumICell.h"
#include "core/cell/values/IntCell.h"

// A double value cell (the real one lives with the value cells).
class TestDblCell : public Cell {
    KALDO_CELL_KEYS(TestDblCell, Cell)
public:
    TestDblCell() = default;
    explicit TestDblCell(double v) : m_value(v) {}
    void Copy(const Cell& source) override
    {
        if (const TestDblCell* o = dynamic_cast<const TestDblCell*>(&source)) m_value = o->m_value;
    }
    bool operator==(const Cell& other) const override
    {
        const TestDblCell* o = dynamic_cast<const TestDblCell*>(&other);
        return o && o->ShortKey() == ShortKey() && o->m_value == m_value;
    }
    static Cell* Create() { return new TestDblCell(); }
    double m_value = 0.0;
};

// An enumeration with three values.
class ec_TestMode : public EnumICellT<ec_TestMode, 3> {
    KALDO_CELL_KEYS(ec_TestMode, EnumICell)
public:
    using EnumICellT::EnumICellT;
};

// A hierarchical class without a factory of its own: its key makes a plain HCell.
class TestTool : public HCell {
    KALDO_CELL_KEYS(TestTool, HCell)
};

// A hierarchical class with tags "Width" (IntCell 1) and "Scale" (TestDblCell 1.5).
class TestShape : public HCell {
    KALDO_CELL_KEYS(TestShape, HCell)
public:
    TestShape() { AllocTags(); }
    void AllocTags() override
    {
        if (TagCount() > 0) return;
        AddValueTag("Width", new IntCell(1));
        AddValueTag("Scale", new TestDblCell(1.5));
    }
    static HCell* Create() { return new TestShape(); }
};

// A widget-like class with a linkable value tag and an external tag.
class TestWidget : public HCell {
    KALDO_CELL_KEYS(TestWidget, HCell)
public:
    TestWidget() { AllocTags(); }
    void AllocTags() override
    {
        if (TagCount() > 0) return;
        AddValueTag("Ref", new IntCell(4));
        AddExTag("Ex");
    }
    static HCell* Create() { return new TestWidget(); }
};

// A class whose registered base skips its C++ base (a host layer in the real system).
class TestHostLayer : public HCell {
    KALDO_CELL_KEYS(TestHostLayer, HCell)
};
class TestControl : public TestHostLayer {
    KALDO_CELL_KEYS(TestControl, HCell)
public:
    static HCell* Create() { return new TestControl(); }
};

// A class that is never made from its key.
class TestNullCell : public Cell {
    KALDO_CELL_KEYS(TestNullCell, Cell)
public:
    static Cell* Create() { return nullptr; }
};

// The fixture classes' registration list.
void AddTestCellClasses(CellClassList& list);
