// Cells the widget tests link scripts to: a recorder of the actions it receives, with a boolean
// tag that the down and up messages switch, and a script result that reads a linked boolean tag.
#pragma once

#include "core/cell/model/HCell.h"
#include "core/cell/requests/MessageCell.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/gx/UiBox.h"

#include <vector>

class TestRecorder : public HCell {
    KALDO_CELL_KEYS(TestRecorder, HCell)
public:
    TestRecorder() { AddValueTag("On", new BoolCell(false)); }

    SSlave<Cell> Processing(const Cell& action) override
    {
        keys.push_back(action.ShortKey());
        if (action.ShortKey() == UiBox_SplitTo2_Msg::kShortKey) SetOn(true);
        if (action.ShortKey() == UiBox_SplitTo3_Msg::kShortKey) SetOn(false);
        return SSlave<Cell>();
    }
    Tag& OnTag() const { return *TagValueAt(0); }
    void SetOn(bool on)
    {
        static_cast<BoolCell*>(OnTag().Value())->ValueM() = on;
        OnTag().Dirty();
    }
    int Count(unsigned long long key) const
    {
        int n = 0;
        for (unsigned long long k : keys) n += k == key ? 1 : 0;
        return n;
    }

    std::vector<unsigned long long> keys;
};

// Takes the value of a linked tag that holds a boolean.
class TestReadOn : public BoolCell {
    KALDO_CELL_KEYS(TestReadOn, BoolCell)
public:
    using BoolCell::BoolCell;
    SSlave<Cell> Processing(const Cell& target) override
    {
        const Tag* tag = dynamic_cast<const Tag*>(&target);
        if (const BoolCell* b = tag ? dynamic_cast<const BoolCell*>(tag->Value()) : nullptr) m_value = b->Value();
        return SSlave<Cell>();
    }
    static Cell* Create() { return new TestReadOn(); }
};

inline FltBox2 Rect(float x0, float y0, float x1, float y1)
{
    FltBox2 b;
    b.min = Vec2<float>(x0, y0);
    b.max = Vec2<float>(x1, y1);
    b.set = true;
    return b;
}

// A widget that counts the window events it is handed, by kind.
class TestEventBox : public UiBox {
    KALDO_CELL_KEYS(TestEventBox, UiBox)
public:
    bool ProcessWndEvent(const WndEvent& e) override
    {
        kinds.push_back(e.m_kind);
        return UiBox::ProcessWndEvent(e);
    }
    static HCell* Create() { return new TestEventBox(); }
    std::vector<int> kinds;
};

// Answers false for item index 0 handed to it as an IntCell, true for any other.
class TestHideIndex : public BoolCell {
    KALDO_CELL_KEYS(TestHideIndex, BoolCell)
public:
    TestHideIndex() : BoolCell(true) {}
    SSlave<Cell> Processing(const Cell& c) override
    {
        if (const IntCell* i = dynamic_cast<const IntCell*>(&c)) m_value = i->Int() != 0;
        return SSlave<Cell>();
    }
    static Cell* Create() { return new TestHideIndex(); }
};

// Hierarchical cells with n integer tags.
template <class Derived, int N>
class TestTagsT : public HCell {
public:
    TestTagsT()
    {
        for (int i = 0; i < N; ++i) AddValueTag("n", new IntCell(i));
    }
    static HCell* Create() { return new Derived(); }
};
class TestTags20 : public TestTagsT<TestTags20, 20> {
    KALDO_CELL_KEYS(TestTags20, HCell)
};
class TestTags21 : public TestTagsT<TestTags21, 21> {
    KALDO_CELL_KEYS(TestTags21, HCell)
};

// A hierarchical cell with an enumeration and a flag tag.
class TestEnumTags : public HCell {
    KALDO_CELL_KEYS(TestEnumTags, HCell)
public:
    TestEnumTags()
    {
        AddValueTag("Mode", new ec_CloneLibType(1));
        AddValueTag("On", new BoolCell(true));
    }
    static HCell* Create() { return new TestEnumTags(); }
};
