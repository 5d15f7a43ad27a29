// Cells the panel tests edit: an owner with plain values, three sides with their own values, an
// external tag and a tag without a cell; paths to them; a template panel helper and conditions.
#pragma once

#include "core/cell/values/ValueCells.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/gx/panel/ObjPanelSwitchCase.h"
#include "testing/panel/PanelFixtures.h"
#include "testing/panel/TestNumPanel.h"

#include <gtest/gtest.h>

class TestSide : public HCell {
    KALDO_CELL_KEYS(TestSide, HCell)
public:
    enum : int { kEnabled, kWidth };
    TestSide() { AllocTags(); }
    void AllocTags() override
    {
        if (TagCount() > 0) return;
        AddValueTag("Enabled", new BoolCell(false));
        AddValueTag("Width", new DblCell(0.5));
    }
    static HCell* Create() { return new TestSide(); }
};

class TestPanelOwner : public HCell {
    KALDO_CELL_KEYS(TestPanelOwner, HCell)
public:
    enum : int { kWidth, kCount, kSide, kLeft, kRight, kMiddle, kAngle, kRef, kNothing };
    TestPanelOwner() { AllocTags(); }
    void AllocTags() override
    {
        if (TagCount() > 0) return;
        AddValueTag("Width", new DblCell(1.0));
        AddValueTag("Count", new IntCell(3));
        AddValueTag("Side", new IntCell(0));
        AddValueTag("Left", new TestSide());
        AddValueTag("Right", new TestSide());
        AddValueTag("Middle", new TestSide());
        AddValueTag("Angle", new AngleCell(0.25));
        AddExTag("Ref");
        AddValueTag("Nothing", nullptr);
    }
    static HCell* Create() { return new TestPanelOwner(); }

    Tag& TagM(int i) { return *TagValueAt(i); }
    TestSide& SideM(int i) { return *static_cast<TestSide*>(TagValueAt(i)->Value()); }
    // Puts a live panel into a new tag "Panel" of the owner, which then owns it.
    void HoldPanel(ObjPanel* panel) { AddValueTag("Panel", panel); }
};

// A path to a tag of the owner.
inline TagPath OwnerPath(int tag, unsigned long long valueKey = 0)
{
    TagPath p;
    p.AddItem(TestPanelOwner::kShortKey, tag, valueKey, "");
    return p;
}

// A path to a tag of one of the owner's sides.
inline TagPath SidePath(int side, int tag)
{
    TagPath p;
    p.AddItem(TestPanelOwner::kShortKey, side, TestSide::kShortKey, "");
    p.AddItem(TestSide::kShortKey, tag, 0, "");
    return p;
}

// A condition with a fixed answer.
class FixedCondition : public ConditionBase {
public:
    explicit FixedCondition(bool answer) : m_answer(answer) {}
    ConditionBase* Clone() const override { return new FixedCondition(m_answer); }
    bool Condition(ObjPanel&) const override { return m_answer; }
    bool m_answer;
};

// The bound tag of a value control, or null.
inline BTag* BoundTag(const HCell* control)
{
    if (const PanTagControl* k = dynamic_cast<const PanTagControl*>(control)) return k->ConnectorC().TagP();
    if (const PanHiddenDataControl* h = dynamic_cast<const PanHiddenDataControl*>(control)) return h->TagP();
    const TestValueControl* c = dynamic_cast<const TestValueControl*>(control);
    return c ? c->ConnectorC().TagP() : nullptr;
}

// How many links of the tag name the cell.
inline int LinksTo(const BTag& tag, const Cell* cell)
{
    const Synapser* links = tag.Links();
    int n = 0;
    for (int i = 0; links && i < links->Count(); ++i)
        if (links->Target(i) == cell) ++n;
    return n;
}

// A live panel of the test host for the owner, held by the owner, with the owner as its first
// root (with hidden tags).
inline ObjPanel* NewLivePanel(TestPanelOwner& owner, bool hiddenTags = true)
{
    TestPanelFactoryGuard guard;
    ObjPanel* panel = ObjPanel::Create();
    owner.HoldPanel(panel);
    panel->AddTagsRootPath(owner, hiddenTags);
    return panel;
}

// How many direct children of the panel are of class C.
template <class C>
int CountChildren(const HCell& panel)
{
    int n = 0;
    for (int i = 0; i < panel.ChildCount(); ++i)
        if (panel.ChildAt(i) && panel.ChildAt(i)->ShortKey() == C::kShortKey) ++n;
    return n;
}
