/*
 * Exercises a switch whose live rows are bound to the tags of one case at a time. A template is
 * laid out first; Ini on a live panel then clones the switch with its cases and places live rows,
 * cloned from case 0, right behind it. Writing the tag the switch is bound to marks the switch
 * dirty, and the panel's next Refresh moves the live rows to the tags of the matching case. The
 * tests therefore write the value, refresh, and then look at the bindings. Rows are found by
 * position, so the checks depend on the order of the layout.
 */
#include "core/gx/panel/tests/PanelTestCells.h"

namespace {
// The position in this array is also the case value: 0 is left, 1 is right, 2 is middle.
// kEnabledLabels has to keep the same order.
const int kSides[3] = {TestPanelOwner::kLeft, TestPanelOwner::kRight, TestPanelOwner::kMiddle};
const char* const kEnabledLabels[3] = {"Left on", "Right on", "Middle on"};

// A template: a row on the side value, then a switch on it with one case per side, each with an
// "Enabled" row and a "Width" row (case 1's width row has a condition that is false).
void LayOutSides(TestNumPanel& tmpl, int cases = 3)
{
    const TagPath side = OwnerPath(TestPanelOwner::kSide);
    IntParamCell range;  // the whole int range: the row corrects no value the switch reads
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, so its
    // negation would not be an int constant either.
    range.IniRatio(0, -2147483647 - 1, 2147483647);
    // This row becomes child 0 and the switch child 1, which puts the live rows at 2 and 3.
    // Switch() and Row() rely on these places.
    tmpl.AddIntControl(side, range, "Side", ConditionWrapper());
    tmpl.SwitchBegin(side);
    for (int k = 0; k < cases; ++k) {
        tmpl.SwitchCase(k);
        tmpl.AddBoolControl(SidePath(kSides[k], TestSide::kEnabled), kEnabledLabels[k], ConditionWrapper());
        // Only case 1 brings a condition, so a rebinding that forgot to copy or to drop conditions
        // shows up when the value moves 0, 1, 2.
        tmpl.AddDblControl(SidePath(kSides[k], TestSide::kWidth), e_UnitType_Distance, DblParamCell(), "Width",
                           k == 1 ? ConditionWrapper(new FixedCondition(false)) : ConditionWrapper());
    }
    tmpl.SwitchEnd();
}

// A live panel built from the LayOutSides template. The owner is declared first and so is
// destroyed last, after the template.
struct SwitchPanel {
    TestPanelOwner owner;
    TestNumPanel tmpl{1};
    ObjPanel* live = nullptr;

    explicit SwitchPanel(int cases = 3)
    {
        LayOutSides(tmpl, cases);
        // With false the panel gets no rows for values that no row shows, so its children are
        // exactly the rows of the layout.
        live = NewLivePanel(owner, false);
        live->Ini(tmpl);
    }
    ObjPanelSwitch& Switch() const { return *static_cast<ObjPanelSwitch*>(live->ChildAt(1)); }
    // Row 0 is the "Enabled" row and row 1 the "Width" row, whichever case is bound. The offset 2
    // is the switch's place, 1, plus one.
    const ObjPanelControl& Row(int i) const { return *static_cast<const ObjPanelControl*>(live->ChildAt(2 + i)); }
    // Takes a case value from 0 to 2 and maps it through kSides; it is not a TestPanelOwner tag
    // index.
    BTag* SideTag(int side, int tag) { return owner.SideM(kSides[side]).TagValueAt(tag); }
    // Writing through IntDirt also dirties what is linked to the tag, the switch included. The
    // live rows follow at the next Refresh.
    void SetSide(int value) { *owner.TagM(TestPanelOwner::kSide).IntDirt() = value; }
};
}  // namespace

TEST(ObjPanelSwitch, LayoutPutsCasesInTheSwitchAndTheSwitchInThePanel)
{
    TestNumPanel tmpl(1);
    tmpl.BeginHGroup();  // the switch goes to the panel, not to the current parent
    tmpl.SwitchBegin(OwnerPath(TestPanelOwner::kSide));
    // The two children are the open group and the switch beside it.
    EXPECT_EQ(tmpl.ChildCount(), 2);
    tmpl.SwitchCase(0);
    tmpl.AddSeparator();
    tmpl.SwitchCase(1);
    // Fetched while the switch is still open, because SwitchEnd sets the current switch back to
    // null.
    HCell* sw = tmpl.CurrentSwitchP();
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(tmpl.CurrentParentP(), tmpl.CurrentCaseP());
    tmpl.SwitchEnd();
    // The group was never closed, yet SwitchEnd makes the panel itself the current parent again.
    EXPECT_EQ(tmpl.CurrentParentP(), &tmpl);
    EXPECT_EQ(tmpl.CurrentSwitchP(), nullptr);
    ASSERT_EQ(sw->ChildCount(), 2);
    EXPECT_EQ(static_cast<ObjPanelCase*>(sw->ChildAt(1))->Value(), 1);
    EXPECT_EQ(sw->ChildAt(0)->ChildCount(), 1);
    EXPECT_EQ(static_cast<ObjPanelSwitch*>(sw)->PanelChildI(), -1);  // a template's rows are not placed
}

TEST(ObjPanelSwitch, AcceptsOnlyCasesAndCopiesItsPath)
{
    const TagPath side = OwnerPath(TestPanelOwner::kSide);
    ObjPanelSwitch sw(side);
    EXPECT_TRUE(sw.IsConnectable(ObjPanelCase::kShortKey));
    // The base key is refused too, so a general cell cannot slip in between the cases.
    EXPECT_FALSE(sw.IsConnectable(HCell::kShortKey));
    EXPECT_FALSE(sw.IsConnectable(TestValueControl::kShortKey));
    EXPECT_TRUE(ObjPanelCase().IsConnectable(TestValueControl::kShortKey));
    sw.SetPanelChildI(4);
    // DefaultTags must leave the stored place of the first live row alone; 4 differs from the -1
    // of a switch that was never placed.
    sw.DefaultTags();
    EXPECT_EQ(sw.PanelChildI(), 4);
    SObject<Cell> copy(sw.Clone());
    const ObjPanelSwitch* c = dynamic_cast<const ObjPanelSwitch*>(copy.Obj());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->Path() == side);
    EXPECT_EQ(c->PanelChildI(), 4);
    SObject<Cell> caseCopy(ObjPanelCase(2).Clone());
    EXPECT_EQ(static_cast<ObjPanelCase*>(caseCopy.Obj())->Value(), 2);
}

TEST(ObjPanelSwitch, LivePanelHoldsTheCaseClonesThenTheLiveRows)
{
    SwitchPanel p;
    ASSERT_EQ(p.live->ChildCount(), 4);  // side row, switch, two live rows
    ObjPanelSwitch& sw = p.Switch();
    ASSERT_EQ(sw.CaseCount(), 3);
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(sw.CaseAt(k)->ChildCount(), 2);
        EXPECT_EQ(sw.CaseAt(k)->Value(), k);
        EXPECT_EQ(sw.CaseAt(k)->ControlAt(0)->PanelP(), p.live);
        // Every case's rows are bound to their own side's values.
        EXPECT_EQ(BoundTag(sw.CaseAt(k)->ControlAt(0)), p.SideTag(k, TestSide::kEnabled));
    }
    // The switch is child 1, so its first live row is child 2.
    EXPECT_EQ(sw.PanelChildI(), 2);
    EXPECT_EQ(sw.PanelP(), p.live);
    EXPECT_EQ(sw.ConnectorC().TagP(), &p.owner.TagM(TestPanelOwner::kSide));
    EXPECT_EQ(LinksTo(p.owner.TagM(TestPanelOwner::kSide), &sw), 1);
    // The live rows are clones of case 0's, bound to its values.
    EXPECT_TRUE(p.Row(0).Label() == "Left on");
    // The live row shares its item id with the case row it was cloned from.
    EXPECT_EQ(p.Row(0).ItemId(), sw.CaseAt(0)->ControlAt(0)->ItemId());
    EXPECT_EQ(BoundTag(&p.Row(0)), p.SideTag(0, TestSide::kEnabled));
    EXPECT_EQ(BoundTag(&p.Row(1)), p.SideTag(0, TestSide::kWidth));
}

TEST(ObjPanelSwitch, ValueChangeRebindsTheLiveRowsOnRefresh)
{
    SwitchPanel p;
    p.live->Refresh();
    // The ids are noted before the switch moves. The host's values are stored under them, so a
    // rebinding must not change them.
    const int id0 = p.Row(0).ItemId();
    const int id1 = p.Row(1).ItemId();
    EXPECT_EQ(BoundTag(&p.Row(0)), p.SideTag(0, TestSide::kEnabled));
    EXPECT_EQ(p.Row(1).ConditionC(), nullptr);

    p.SetSide(1);
    // The mark arrives through the tag's links at once, before any Refresh.
    EXPECT_TRUE(p.Switch().IsDirty());
    p.live->Refresh();
    EXPECT_EQ(BoundTag(&p.Row(0)), p.SideTag(1, TestSide::kEnabled));
    EXPECT_EQ(BoundTag(&p.Row(1)), p.SideTag(1, TestSide::kWidth));
    EXPECT_EQ(p.Row(0).ItemId(), id0);
    EXPECT_EQ(p.Row(1).ItemId(), id1);
    // Rebinding replaces tags and condition but not the label, so the row keeps case 0's text
    // while it shows the right side's value.
    EXPECT_TRUE(p.Row(0).Label() == "Left on");
    ASSERT_NE(p.Row(1).ConditionC(), nullptr);  // case 1's condition
    EXPECT_FALSE(const_cast<ObjPanelControl&>(p.Row(1)).IsEnabled());
    // The released case-0 tags no longer list the live rows.
    EXPECT_EQ(LinksTo(*p.SideTag(0, TestSide::kEnabled), &p.Row(0)), 0);

    // Case 2 has no condition, so the one taken over from case 1 has to go and not linger on the
    // row.
    p.SetSide(2);
    p.live->Refresh();
    EXPECT_EQ(BoundTag(&p.Row(1)), p.SideTag(2, TestSide::kWidth));
    EXPECT_EQ(p.Row(1).ConditionC(), nullptr);

    // The host sees the newly bound values on the refresh after the rebinding.
    static_cast<DblCell*>(static_cast<Tag*>(p.SideTag(0, TestSide::kWidth))->Value())->ValueM() = 3.0;
    p.SetSide(0);
    // One Refresh does both steps: it binds case 0 again and hands 3.0 to the host under the
    // unchanged id.
    p.live->Refresh();
    double shown = 0;
    ASSERT_TRUE(static_cast<TestHostPanel*>(p.live)->ParamsC().Get(id1, shown));
    EXPECT_EQ(shown, 3.0);
}

TEST(ObjPanelSwitch, AValueOutsideTheCasesLeavesTheRowsUnbound)
{
    // With cases 0 to 2, 3 is the first value past the end, -1 lies just below the start and 1000
    // is far outside.
    for (int value : {3, -1, 1000}) {
        SwitchPanel p;
        p.live->Refresh();
        p.SetSide(value);
        p.live->Refresh();
        // The rows let go of case 0 instead of going on editing a side that is no longer chosen.
        EXPECT_EQ(BoundTag(&p.Row(0)), nullptr) << value;
        EXPECT_EQ(BoundTag(&p.Row(1)), nullptr) << value;
        // The rows themselves stayed in the panel, so the next valid value can bind them again.
        p.SetSide(1);
        p.live->Refresh();
        EXPECT_EQ(BoundTag(&p.Row(0)), p.SideTag(1, TestSide::kEnabled)) << value;
    }
}

TEST(ObjPanelSwitch, AnUnboundSwitchKeepsTheRowsBindings)
{
    TestNumPanel tmpl(1);
    // The owner has no tag that this path resolves to, so the switch stays unbound after Ini.
    const TagPath nowhere = OwnerPath(40);
    tmpl.SwitchBegin(nowhere);
    tmpl.SwitchCase(0);
    tmpl.AddBoolControl(SidePath(TestPanelOwner::kLeft, TestSide::kEnabled), "On", ConditionWrapper());
    tmpl.SwitchCase(1);
    tmpl.AddBoolControl(SidePath(TestPanelOwner::kRight, TestSide::kEnabled), "On", ConditionWrapper());
    tmpl.SwitchEnd();
    TestPanelOwner owner;
    ObjPanel* live = NewLivePanel(owner, false);
    live->Ini(tmpl);
    EXPECT_FALSE(static_cast<ObjPanelSwitch*>(live->ChildAt(0))->ConnectorC().IsBound());
    *owner.TagM(TestPanelOwner::kSide).IntDirt() = 1;
    // No tag links to this switch, so the write above cannot dirty it; it is marked by hand to
    // make Refresh reach it.
    live->ChildAt(0)->Dirty();
    live->Refresh();
    // Still case 0's tag. A missing value keeps the bindings, unlike a value outside the cases,
    // which clears them.
    EXPECT_EQ(BoundTag(live->ChildAt(1)), owner.SideM(TestPanelOwner::kLeft).TagValueAt(TestSide::kEnabled));
}

TEST(ObjPanelSwitch, EmptyCasesRebindNothingAndTwoSwitchesPointBehindThemselves)
{
    TestNumPanel tmpl(1);
    const TagPath side = OwnerPath(TestPanelOwner::kSide);
    tmpl.SwitchBegin(side);  // cases without rows
    tmpl.SwitchCase(0);
    tmpl.SwitchCase(1);
    tmpl.SwitchEnd();
    tmpl.AddSeparator();
    tmpl.SwitchBegin(side);
    tmpl.SwitchCase(0);
    tmpl.AddBoolControl(SidePath(TestPanelOwner::kLeft, TestSide::kEnabled), "On", ConditionWrapper());
    tmpl.SwitchCase(1);
    tmpl.AddBoolControl(SidePath(TestPanelOwner::kRight, TestSide::kEnabled), "On", ConditionWrapper());
    tmpl.SwitchEnd();

    TestPanelOwner owner;
    ObjPanel* live = NewLivePanel(owner, false);
    live->Ini(tmpl);
    ASSERT_EQ(live->ChildCount(), 4);  // empty switch, separator, switch, its live row
    const ObjPanelSwitch* first = static_cast<ObjPanelSwitch*>(live->ChildAt(0));
    const ObjPanelSwitch* second = static_cast<ObjPanelSwitch*>(live->ChildAt(2));
    // A switch without rows still stores its own place plus one: 0 gives 1 here, and 2 gives 3 for
    // the second switch.
    EXPECT_EQ(first->PanelChildI(), 1);
    EXPECT_EQ(second->PanelChildI(), 3);

    live->Refresh();
    *owner.TagM(TestPanelOwner::kSide).IntDirt() = 1;
    live->Refresh();
    // Child 1 is where the empty switch points, yet the separator there must not be taken for one
    // of its rows.
    EXPECT_EQ(live->ChildAt(1)->ShortKey(), TestSeparatorControl::kShortKey);
    EXPECT_EQ(BoundTag(live->ChildAt(3)), owner.SideM(TestPanelOwner::kRight).TagValueAt(TestSide::kEnabled));
}

TEST(ObjPanelSwitch, AStoredFirstRowOutsideThePanelTouchesNoChild)
{
    // The panel has children 0 to 3, so 4 is the first place past the end; 99 and -5 lie further
    // out on either side.
    for (int stored : {99, -5, 4}) {
        SwitchPanel p;
        p.live->Refresh();
        // Set after the first Refresh, so the rows are properly bound to case 0 when the bad place
        // comes into use.
        p.Switch().SetPanelChildI(stored);
        p.SetSide(1);
        p.live->Refresh();
        // The live rows keep their case-0 bindings; the side row keeps its own.
        EXPECT_EQ(BoundTag(&p.Row(0)), p.SideTag(0, TestSide::kEnabled)) << stored;
        EXPECT_EQ(BoundTag(&p.Row(1)), p.SideTag(0, TestSide::kWidth)) << stored;
        EXPECT_EQ(BoundTag(p.live->ChildAt(0)), &p.owner.TagM(TestPanelOwner::kSide)) << stored;
    }
}

TEST(ObjPanelSwitch, ACaseWithMoreRowsBindsOnlyAsManyAsTheFirstCaseHas)
{
    TestNumPanel tmpl(1);
    tmpl.SwitchBegin(OwnerPath(TestPanelOwner::kSide));
    tmpl.SwitchCase(0);
    tmpl.AddBoolControl(SidePath(TestPanelOwner::kLeft, TestSide::kEnabled), "On", ConditionWrapper());
    tmpl.SwitchCase(1);
    tmpl.AddBoolControl(SidePath(TestPanelOwner::kRight, TestSide::kEnabled), "On", ConditionWrapper());
    tmpl.AddDblControl(SidePath(TestPanelOwner::kRight, TestSide::kWidth), e_UnitType_Plain, DblParamCell(), "W",
                       ConditionWrapper());
    tmpl.SwitchEnd();
    // This row stands directly behind the single live row. Binding case 1's second row as well
    // would land on it and take its tag away.
    tmpl.AddIntControl(OwnerPath(TestPanelOwner::kCount), IntParamCell(), "Count", ConditionWrapper());

    TestPanelOwner owner;
    ObjPanel* live = NewLivePanel(owner, false);
    live->Ini(tmpl);
    // Case 0 alone decides how many live rows there are, so case 1's extra row adds none.
    ASSERT_EQ(live->ChildCount(), 3);  // switch, one live row, the count row
    live->Refresh();
    *owner.TagM(TestPanelOwner::kSide).IntDirt() = 1;
    live->Refresh();
    EXPECT_EQ(BoundTag(live->ChildAt(1)), owner.SideM(TestPanelOwner::kRight).TagValueAt(TestSide::kEnabled));
    EXPECT_EQ(BoundTag(live->ChildAt(2)), &owner.TagM(TestPanelOwner::kCount));
}
