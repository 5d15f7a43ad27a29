// Fixture classes for the tests of locations, tag paths, the cell stream and declared tags.
#pragma once

#include "core/cell/model/CellLocation.h"
#include "core/cell/model/StdHCell.h"
#include "core/cell/stream/CellStream.h"
#include "core/cell/tests/GateFixtures.h"
#include "core/cell/values/ContCell.h"
#include "core/cell/values/ValueCells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A root behind a gate: tags "Size" (IntCell 3) and "Sub" (a StdHCell).
class TestGateRoot : public DeclaredHCell<TestGateRoot> {
    KALDO_CELL_KEYS(TestGateRoot, HCell)
    KALDO_DECLARE_TAGS(2)
public:
    enum : int { kSize = kBaseTags, kSub };
    VirtualGate* GateP() const override { return const_cast<MemGate*>(&m_gate); }
    const GateKey* GateKeyC() const override { return &m_gate.Key(); }
    static HCell* Create() { return new TestGateRoot(); }

private:
    MemGate m_gate;
};

// A parent with its own "Mode" and a StdHCell child tag; older "Mode" data went to the child's
// "Count".
class TestParent : public DeclaredHCell<TestParent> {
    KALDO_CELL_KEYS(TestParent, HCell)
    KALDO_DECLARE_TAGS(2)
    KALDO_DECLARE_LEGACY_TAGS(1)
public:
    enum : int { kMode = kBaseTags, kChild };
    static HCell* Create() { return new TestParent(); }
    StdHCell& Child() const { return *static_cast<StdHCell*>(TagValueAt(kChild)->Value()); }
};

// A StdHCell with two tags of its own; older "Out" data pointed at the external tag.
class TestDerivedStd : public DeclaredHCell<TestDerivedStd, StdHCell> {
    KALDO_CELL_KEYS(TestDerivedStd, StdHCell)
    KALDO_DECLARE_TAGS(2)
    KALDO_DECLARE_LEGACY_TAGS(1)
public:
    enum : int { kExtra = kBaseTags, kDist };
    static HCell* Create() { return new TestDerivedStd(); }
    void ClearTags() { m_tags.Reset(); }
};

// One tag "Width" holding IntCell 7.
class TestWidthCell : public DeclaredHCell<TestWidthCell> {
    KALDO_CELL_KEYS(TestWidthCell, HCell)
    KALDO_DECLARE_TAGS(1)
public:
    static HCell* Create() { return new TestWidthCell(); }
};

// A class of the options tree: its tags are option tags.
class TestOptCell : public DeclaredHCell<TestOptCell> {
    KALDO_CELL_KEYS(TestOptCell, HCell)
    KALDO_DECLARE_TAGS(2)
public:
    static constexpr bool kOptionTags = true;
    static HCell* Create() { return new TestOptCell(); }
};

// Tags are made only by Import: "Next" holds another chain cell, so data decides the depth.
class TestChain : public HCell {
    KALDO_CELL_KEYS(TestChain, HCell)
public:
    void AllocTags() override
    {
        if (TagCount() == 0) AddValueTag("Next", new TestChain());
    }
    static HCell* Create() { return new TestChain(); }
};

// Records the order in which defaults are set.
extern std::vector<int> g_default_order;
class TestOrderCell : public IntCell {
    KALDO_CELL_KEYS(TestOrderCell, IntCell)
public:
    void Ini(int value) override
    {
        g_default_order.push_back(value);
        IntCell::Ini(value);
    }
    static Cell* Create() { return new TestOrderCell(); }
};
class TestOrderBase : public DeclaredHCell<TestOrderBase> {
    KALDO_CELL_KEYS(TestOrderBase, HCell)
    KALDO_DECLARE_TAGS(2)
public:
    static HCell* Create() { return new TestOrderBase(); }
};
class TestOrderDerived : public DeclaredHCell<TestOrderDerived, TestOrderBase> {
    KALDO_CELL_KEYS(TestOrderDerived, TestOrderBase)
    KALDO_DECLARE_TAGS(3)
public:
    static HCell* Create() { return new TestOrderDerived(); }
};

void AddStreamTestClasses(CellClassList& list);

// Test helpers over memory blocks.
inline std::vector<unsigned char> ExportBytes(const Cell& cell, bool withLinks = false)
{
    MemBlock block;
    MemBlockWriter writer(block);
    EXPECT_TRUE(cell.Export(writer, withLinks));
    return BlockBytes(block);
}

inline void PutText(std::vector<unsigned char>& out, const char* text)
{
    const std::string s(text);
    PutLE(out, int32_t(s.size()));
    for (char c : s) PutLE(out, int16_t((signed char)c));
}

// A temporary log file as the framework's log for one test.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::string Text() const;

private:
    std::string m_path;
    std::string m_old;
};
