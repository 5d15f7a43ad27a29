/*
 * Checks the rows that group, hide or trigger things in a panel, along with check boxes, library
 * views and the Add calls that make rows. Most tests fill a template, let NewKindPanel build a
 * live panel bound to a KindOwner, and act on the live rows; the others bind single rows by hand.
 * Enabling is read after a refresh and depends on the row's own condition, the panel's state and
 * the group heading above it. Values pass between rows and the host through a parameter container
 * keyed by item id.
 */
#include "core/gx/panel/tests/PanKindCells.h"

namespace {
// Walks down from the panel by child positions, so {6, 0} means the first row inside the
// horizontal group at position 6. The final cast is unchecked: the path must end at a TestControl,
// and an empty list would wrongly treat the panel itself as one.
bool Shown(ObjPanel& panel, std::initializer_list<int> at)
{
    HCell* c = &panel;
    for (int i : at) c = c->ChildAt(i);
    return static_cast<TestControl*>(c)->ShownEnabled();
}
}  // namespace

TEST(PanHGroupControl, HandsBindingReleaseEnablingAndRefreshToItsRows)
{
    KindOwner owner;
    TestNumPanel tmpl(1);
    // Rows added between BeginHGroup and EndHGroup become children of the group, not of the panel.
    // That is why the live panel has one child and the group three.
    tmpl.BeginHGroup();
    tmpl.AddIntControl(KindPath(KindOwner::kInt), IntParamCell(), "A", ConditionWrapper());
    tmpl.AddDblControl(KindPath(KindOwner::kDbl), e_UnitType_Plain, DblParamCell(), "B",
                       ConditionWrapper(new FixedCondition(false)));
    tmpl.AddBoolControl(KindPath(KindOwner::kBool), "C", ConditionWrapper());
    tmpl.EndHGroup();
    ObjPanel* live = NewKindPanel(owner, tmpl);
    ASSERT_EQ(live->ChildCount(), 1);
    TestHGroupControl& group = *static_cast<TestHGroupControl*>(live->ChildAt(0));
    ASSERT_EQ(group.ChildCount(), 3);
    // Same order as the Add calls above, since tag i is compared with child i.
    const int tags[] = {KindOwner::kInt, KindOwner::kDbl, KindOwner::kBool};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(BoundTag(group.ChildAt(i)), &owner.TagM(tags[i])) << i;
        // A nested row points to the panel itself, not to the group that holds it.
        EXPECT_EQ(static_cast<ObjPanelControl*>(group.ChildAt(i))->PanelP(), live) << i;
    }

    // Called on the group alone, so the rows' states checked next show that it passes enabling on.
    // Row B stays off because the group does not override a row's own condition.
    group.RefreshEnable();
    EXPECT_TRUE(Shown(*live, {0, 0}));
    EXPECT_FALSE(Shown(*live, {0, 1}));  // its own condition
    EXPECT_TRUE(Shown(*live, {0, 2}));

    // Clears earlier dirt, so that the mark on the first row comes from the new integer value.
    live->Refresh();
    *owner.TagM(KindOwner::kInt).IntDirt() = 4;
    EXPECT_TRUE(group.ChildAt(0)->IsDirty());
    group.Refresh();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(group.ChildAt(i)->IsDirty()) << i;

    // Release has to undo both sides: the row's pointer to the tag and the tag's link entry for
    // the row.
    group.ReleaseTags();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(BoundTag(group.ChildAt(i)), nullptr) << i;
        EXPECT_EQ(LinksTo(owner.TagM(tags[i]), group.ChildAt(i)), 0) << i;
    }
    // Its own binding hands the same tag to every row.
    group.IniExTag(owner, owner.TagM(KindOwner::kInt));
    // The rows' own paths play no part in this call: even the real and the boolean row end up on
    // the integer tag.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(BoundTag(group.ChildAt(i)), &owner.TagM(KindOwner::kInt)) << i;
    // Binding from a root rebinds each row by its path.
    group.IniTags(owner);
    // No release comes in between, so IniTags must itself replace the integer tag that all three
    // rows were holding.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(BoundTag(group.ChildAt(i)), &owner.TagM(tags[i])) << i;
}

TEST(PanGroupControl, EnablingAfterThePanelIsDisabled)
{
    KindOwner owner;
    TestNumPanel tmpl(1);
    const TagPath i = KindPath(KindOwner::kInt), d = KindPath(KindOwner::kDbl);
    // The numbers at the line ends are child positions in the panel, and the table below uses
    // them. Rows inside a horizontal group have no number of their own there; they are reached
    // through the group, as in {8, 1}.
    tmpl.AddIntControl(i, IntParamCell(), "before any group", ConditionWrapper());                  // 0
    tmpl.AddGroup(TagPath(), true, "Keep", true);                                                   // 1
    tmpl.AddIntControl(i, IntParamCell(), "after keep", ConditionWrapper());                        // 2
    tmpl.AddIntControl(i, IntParamCell(), "own off", ConditionWrapper(new FixedCondition(false)));  // 3
    tmpl.AddGroup(TagPath(), false, "Plain", false);                                                // 4
    tmpl.AddIntControl(i, IntParamCell(), "after plain", ConditionWrapper());                       // 5
    tmpl.BeginHGroup();                                                                             // 6
    tmpl.AddDblControl(d, e_UnitType_Plain, DblParamCell(), "in row", ConditionWrapper());
    tmpl.EndHGroup();
    tmpl.AddGroup(TagPath(), true, "Keep again", true);  // 7
    tmpl.BeginHGroup();                                  // 8
    tmpl.AddDblControl(d, e_UnitType_Plain, DblParamCell(), "in row", ConditionWrapper());
    tmpl.AddDblControl(d, e_UnitType_Plain, DblParamCell(), "in row off", ConditionWrapper(new FixedCondition(false)));
    tmpl.EndHGroup();
    ObjPanel* live = NewKindPanel(owner, tmpl);
    EXPECT_TRUE(static_cast<TestGroupControl*>(live->ChildAt(1))->IsOpen());
    EXPECT_FALSE(static_cast<TestGroupControl*>(live->ChildAt(4))->IsOpen());

    // A row follows the last group heading before it. Row 2 comes after heading 1 and stays on in
    // a disabled panel; row 5 comes after heading 4 and goes off. Rows in a horizontal group look
    // past it to the same heading, so {6, 0} follows 4 and {8, 0} follows 7. Row 0, with no
    // heading before it, stays on. A false condition of its own turns a row off in both columns,
    // as for 3 and {8, 1}.
    const struct {
        std::initializer_list<int> at;
        bool enabled;  // with the panel enabled
        bool disabledPanel;
    } rows[] = {
        {{0}, true, true},  {{1}, true, true},     {{2}, true, true}, {{3}, false, false},  {{4}, true, false},
        {{5}, true, false}, {{6, 0}, true, false}, {{7}, true, true}, {{8, 0}, true, true}, {{8, 1}, false, false},
    };
    live->Refresh();
    // The message gives only the first position, so a failure at {8, 0} and one at {8, 1} both
    // print 8.
    for (const auto& r : rows) EXPECT_EQ(Shown(*live, r.at), r.enabled) << *r.at.begin();
    live->Enable(false);
    // Lets the rows take in the panel's new state before Shown reads it.
    live->Refresh();
    for (const auto& r : rows) EXPECT_EQ(Shown(*live, r.at), r.disabledPanel) << *r.at.begin();

    // Taking the tags and links of a row without a condition drops the own condition.
    ObjPanelControl& off = *static_cast<ObjPanelControl*>(live->ChildAt(3));
    // The condition is copied along with the tags, so the empty one of row 2 replaces the fixed
    // false of row 3.
    off.CopyTagsLinks(*static_cast<ObjPanelControl*>(live->ChildAt(2)));
    EXPECT_EQ(off.ConditionC(), nullptr);
    // The panel is still disabled at this point. Row 3 comes out enabled because it stands under
    // heading 1, which keeps its rows on.
    EXPECT_TRUE(off.IsEnabled());
}

TEST(PanHiddenDataControl, APlainCellIsListedButNotCarried)
{
    KindOwner owner;
    TagPath path;
    path.AddItem(KindOwner::kShortKey, KindOwner::kPlain, Cell::kShortKey, "");
    TestHiddenDataControl plain(1, path);
    EXPECT_EQ(plain.ValueKey(), Cell::kShortKey);
    EXPECT_TRUE(plain.Label() == "");
    Tag& tag = owner.TagM(KindOwner::kPlain);
    plain.IniExTag(owner, tag);
    EXPECT_EQ(LinksTo(tag, &plain), 1);
    // Being listed and carrying a value are separate: the tag has a link to this row, but the row
    // offers no tag because the value's class is plain Cell.
    EXPECT_EQ(plain.TagP(), nullptr);
    // Release must remove the link even though TagP is null, so TagP cannot serve as the sign that
    // a row is bound.
    plain.ReleaseTags();
    EXPECT_EQ(LinksTo(tag, &plain), 0);

    TestHiddenDataControl value(2, KindPath(KindOwner::kInt));
    Tag& count = owner.TagM(KindOwner::kInt);
    value.IniExTag(owner, count);
    EXPECT_EQ(value.TagP(), &count);
    EXPECT_EQ(LinksTo(count, &value), 1);
    TestHiddenDataControl copy;
    copy.Copy(plain);
    EXPECT_EQ(copy.ValueKey(), Cell::kShortKey);
    // Copy brought the value key from one row; this call brings the tag from another, so the two
    // can be used independently.
    copy.CopyTagsLinks(value);
    EXPECT_EQ(copy.TagP(), &count);
    EXPECT_EQ(LinksTo(count, &copy), 0);  // taken over, not listed

    // Carried values go to the host container and back.
    TestParamContainer params;
    *count.IntDirt() = 12;
    // The container is keyed by the row's item id, 2 here, and holds doubles: the integer 12 goes
    // out as 12.0, and the 5 set below comes back as an integer.
    value.WriteToHost(params);
    double shown = 0;
    ASSERT_TRUE(params.Get(2, shown));
    EXPECT_EQ(shown, 12.0);
    params.Set(2, 5);
    value.ReadFromHost(params);
    EXPECT_EQ(owner.ValueM<IntCell>(KindOwner::kInt).Int(), 5);
}

TEST(PanBtnControl, OnlyTheRootsOwnClassBecomesTheTarget)
{
    KindOwner owner;
    IntCell command(4);
    ScriptCell script(command);
    // The path leads to a tag of the owner rather than to the owner itself, so the button finds no
    // target.
    TestBtnControl other(1, KindPath(KindOwner::kPoint), script, "Other", ConditionWrapper());
    other.IniTags(owner);
    EXPECT_EQ(other.TargetP(), nullptr);
    EXPECT_FALSE(other.IsEnabled());
    other.Accept();
    // Accepting is counted even without a target; only the command fails to reach the owner.
    EXPECT_EQ(other.Accepted(), 1);
    EXPECT_EQ(owner.m_commands, 0);

    // With -1 the path names no tag and stays at the root, which becomes the target.
    TestBtnControl self(2, KindPath(-1), script, "Go", ConditionWrapper());
    self.IniTags(owner);
    EXPECT_EQ(self.TargetP(), &owner);
    EXPECT_TRUE(self.IsEnabled());
    self.Accept();
    EXPECT_EQ(owner.m_commands, 1);

    TestBtnControl copy;
    // Copy brings the script and CopyTagsLinks the target; a working duplicate of a button needs
    // both calls.
    copy.Copy(self);
    EXPECT_EQ(copy.Script().Count(), 1);
    copy.CopyTagsLinks(self);
    EXPECT_EQ(copy.TargetP(), &owner);
    self.ReleaseTags();
    EXPECT_EQ(self.TargetP(), nullptr);
    EXPECT_FALSE(self.Press());
}

TEST(PanBoolControl, TheCheckBoxShowsWholeNumbersAsOnOrOff)
{
    KindOwner owner;
    TestBoolControl onInt(1, KindPath(KindOwner::kInt), "", ConditionWrapper());
    onInt.IniExTag(owner, owner.TagM(KindOwner::kInt));
    *owner.ValueM<IntCell>(KindOwner::kInt).IntM() = 5;
    EXPECT_TRUE(onInt.Shown());
    // Off and on again is no round trip: the 5 becomes 0 and then 1, since the box writes only
    // those two numbers.
    onInt.SetFromHost(false);
    EXPECT_EQ(owner.ValueM<IntCell>(KindOwner::kInt).Int(), 0);
    EXPECT_FALSE(onInt.Shown());
    onInt.SetFromHost(true);
    EXPECT_EQ(owner.ValueM<IntCell>(KindOwner::kInt).Int(), 1);

    TestBoolControl onBool(2, KindPath(KindOwner::kBool), "", ConditionWrapper());
    onBool.IniExTag(owner, owner.TagM(KindOwner::kBool));
    TestParamContainer params;
    params.Set(2, 1);
    onBool.ReadFromHost(params);
    EXPECT_TRUE(owner.ValueM<BoolCell>(KindOwner::kBool).Value());
    // Set behind the row's back, so the 0 read from the container below must come from WriteToHost
    // and not from the 1 put in earlier.
    owner.ValueM<BoolCell>(KindOwner::kBool).ValueM() = false;
    onBool.WriteToHost(params);
    // Starts at 1 so that the expected 0 cannot be a leftover of the initial value.
    double shown = 1;
    ASSERT_TRUE(params.Get(2, shown));
    EXPECT_EQ(shown, 0.0);

    TestBoolControl onText(3, KindPath(KindOwner::kStr), "", ConditionWrapper());
    onText.IniExTag(owner, owner.TagM(KindOwner::kStr));
    // A text is neither a boolean nor an integer, so the box shows off and the write that follows
    // is dropped.
    EXPECT_FALSE(onText.Shown());
    onText.SetFromHost(true);  // not written
    EXPECT_STREQ(owner.ValueM<StringCell>(KindOwner::kStr).Text(), "");
}

TEST(PanelKinds, EveryAddSlotMakesItsTestKind)
{
    TestNumPanel tmpl(1);
    ScriptCell script;
    tmpl.AddGroup(TagPath(), false, "G", true);
    tmpl.AddSeparator();
    tmpl.AddStaticTextControl("Text", ConditionWrapper());
    tmpl.AddStringControl(KindPath(KindOwner::kStr), "S", ConditionWrapper());
    tmpl.AddLibViewControl(KindPath(KindOwner::kStr), "L", ConditionWrapper());
    tmpl.AddIntVec2Control(KindPath(KindOwner::kVec2), Cell::kShortKey, "V2", ConditionWrapper());
    tmpl.AddDblVec4Control(KindPath(KindOwner::kVec4), Cell::kShortKey, "V4", ConditionWrapper());
    tmpl.AddEnumControl(KindPath(KindOwner::kInt), e_EnumControlType_List, PanStrItems(2, "a", "b"), "E",
                        ConditionWrapper());
    // Listed in the order of the Add calls, and used twice: for the template and for the live
    // panel cloned from it.
    const unsigned long long kinds[] = {TestGroupControl::kShortKey,      TestSeparatorControl::kShortKey,
                                        TestStaticTextControl::kShortKey, TestStringControl::kShortKey,
                                        TestLibViewControl::kShortKey,    TestIntVec2Control::kShortKey,
                                        TestDblVec4Control::kShortKey,    TestEnumControl::kShortKey};
    ASSERT_EQ(tmpl.ChildCount(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(tmpl.ChildAt(i)->ShortKey(), kinds[i]) << i;
    EXPECT_TRUE(static_cast<ObjPanelControl*>(tmpl.ChildAt(2))->Label() == "Text");
    // The vectors take one item id per component.
    const int v2 = static_cast<ObjPanelControl*>(tmpl.ChildAt(5))->ItemId();
    // The two-vector takes ids v2 and v2 + 1, the four-vector v2 + 2 to v2 + 5, and so the next
    // row gets v2 + 6. Giving a vector a single id would make its later components collide with
    // the rows after it.
    EXPECT_EQ(static_cast<ObjPanelControl*>(tmpl.ChildAt(6))->ItemId(), v2 + 2);
    EXPECT_EQ(static_cast<ObjPanelControl*>(tmpl.ChildAt(7))->ItemId(), v2 + 6);

    // A live panel clones them by key, items and all.
    KindOwner owner;
    ObjPanel* live = NewKindPanel(owner, tmpl);
    ASSERT_EQ(live->ChildCount(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(live->ChildAt(i)->ShortKey(), kinds[i]) << i;
    EXPECT_EQ(static_cast<TestEnumControl*>(live->ChildAt(7))->Texts().m_count, 2);
    EXPECT_EQ(BoundTag(live->ChildAt(3)), &owner.TagM(KindOwner::kStr));
    EXPECT_EQ(static_cast<TestIntVec2Control*>(live->ChildAt(5))->ValueFromData().y, 2);
}

TEST(PanLibViewControl, OnlyALibraryViewCountsAsOne)
{
    KindOwner owner;
    // Checked before and after binding, so neither an unbound row nor one bound to some other
    // content may pass for a library view.
    for (int tag : {KindOwner::kStr, KindOwner::kPlain, KindOwner::kNothing}) {
        TestLibViewControl c(1, KindPath(tag), "", ConditionWrapper());
        EXPECT_FALSE(c.IsLibView()) << tag;
        c.IniExTag(owner, owner.TagM(tag));
        EXPECT_FALSE(c.IsLibView()) << tag;
    }
}

// Whether a child is a row follows from its class: SetPanel reaches every row, nested ones too,
// and passes over other children, however often it runs and in whatever order the classes come.
TEST(PanHGroupControl, SetPanelReachesEveryRowAndPassesOverOtherChildren)
{
    TestNumPanel first(1), second(2);
    TestHGroupControl group(1);
    // Cells that are no rows stand first and between the rows, so a walk that stopped at the first
    // of them would miss the rest.
    group.ConnectAddNew(new KindOwner());
    auto* text = new TestStaticTextControl(2, "text", ConditionWrapper());
    group.ConnectAddNew(text);
    group.ConnectAddNew(new KindOwner());
    auto* inner = new TestHGroupControl(3);
    auto* nested = new TestSeparatorControl(4);
    inner->ConnectAddNew(nested);
    group.ConnectAddNew(inner);
    auto* separator = new TestSeparatorControl(5);
    group.ConnectAddNew(separator);
    // Only direct children count: two KindOwner cells, the text, the inner group and the
    // separator. The nested separator belongs to the inner group.
    ASSERT_EQ(group.ChildCount(), 5);

    // Every row that must learn its panel, including the outer group itself and the separator one
    // level further down. The KindOwner cells are left out because they hold no panel.
    ObjPanelControl* const rows[] = {&group, text, inner, nested, separator};
    // The second round shows that a panel set earlier is replaced at every level, not just filled
    // in where it was null.
    for (ObjPanel* panel : {static_cast<ObjPanel*>(&first), static_cast<ObjPanel*>(&second)}) {
        group.SetPanel(*panel);
        for (ObjPanelControl* row : rows) EXPECT_EQ(row->PanelP(), panel) << row->ItemId();
    }
}
