/*
 * Covers a panel's whole life: creation, cloning from a template, binding to tags, rows for values
 * not shown, item ids, events, undo steps and enabling. A template only holds the layout; Ini
 * clones its rows into a live panel and binds the clones to tags found through the registered
 * roots. Events come in by item id and write to the bound cell, while Refresh carries cell values
 * out to the host. The panel factory and the recorded scene hooks come from helper objects, which
 * tests create before the calls that depend on them.
 */
#include "core/cell/stream/CellStream.h"
#include "core/gx/panel/PanelClasses.h"
#include "core/gx/panel/tests/PanKindCells.h"
#include "core/gx/panel/tests/PanelTestCells.h"
#include "testing/cells/RegisteredClassTable.h"

#include <cstring>
#include <string>
#include <vector>

void AddAutoParentTestClasses(CellClassList& list);

void AddTestCellClasses(CellClassList& list)
{
    AddAutoParentTestClasses(list);
    AddCellClass<TestSide>(list);
    AddCellClass<TestPanelOwner>(list);
    AddCellClass<KindOwner>(list);
}

TEST(PanelClasses, RegisteredWithTheirBasesAndFactories)
{
    CellClassList list;
    AddPanelClasses(list);
    const char* problem = nullptr;
    // The problem text may still be null, and a null character pointer must not be streamed, hence
    // the fallback to an empty string.
    EXPECT_EQ(CheckCellClasses(list, &problem), 0) << (problem ? problem : "");
    // ObjPanel, ObjPanelCase, ObjPanelControl and ObjPanelSwitch as the plug-in registers them.
    EXPECT_GE(CheckRegisteredClassesAgainstTable(), 4);
    // A list of its own keeps the test classes out of the check on the panel's classes.
    CellClassList test;
    AddTestPanelClasses(test);
    EXPECT_EQ(CheckCellClasses(test, &problem), 0) << (problem ? problem : "");
}

TEST(ObjPanel, CreateMakesTheInstalledHostPanelOrAPlainOne)
{
    SObject<ObjPanel> plain(ObjPanel::Create());
    ASSERT_NE(plain.Obj(), nullptr);
    EXPECT_EQ(dynamic_cast<TestNumPanel*>(plain.Obj()), nullptr);
    EXPECT_STREQ(plain->FullKey(), "ObjPanel");
    {
        // The guard puts a host panel behind Create only until the end of this block; the last two
        // lines of the test check that plain panels come back.
        TestPanelFactoryGuard guard;
        SObject<ObjPanel> host(ObjPanel::Create());
        EXPECT_NE(dynamic_cast<TestNumPanel*>(host.Obj()), nullptr);
        // Host and plain panel share one key, so a key comparison cannot tell them apart; the test
        // has to use dynamic_cast.
        EXPECT_EQ(host->ShortKey(), ObjPanel::kShortKey);
    }
    SObject<ObjPanel> after(ObjPanel::Create());
    EXPECT_EQ(dynamic_cast<TestNumPanel*>(after.Obj()), nullptr);
}

TEST(ObjPanel, StartsEmptyEnabledWithItselfAsCurrentParent)
{
    ObjPanel panel(0x1234);
    EXPECT_EQ(panel.OwnerKey(), 0x1234u);
    EXPECT_EQ(panel.ChildCount(), 0);
    EXPECT_EQ(panel.RootCount(), 0);
    EXPECT_EQ(panel.TagPaths().Count(), 0);
    // Rows added without any group or switch open therefore land in the panel itself.
    EXPECT_EQ(panel.CurrentParentP(), &panel);
    EXPECT_EQ(panel.CurrentSwitchP(), nullptr);
    EXPECT_EQ(panel.CurrentCaseP(), nullptr);
    EXPECT_TRUE(panel.IsEnabledFlag());
}

TEST(ObjPanel, RootRegisteredTwiceKeepsItsFirstFlag)
{
    TestPanelOwner a, b;
    ObjPanel panel;
    panel.AddTagsRootPath(a, true);
    panel.AddTagsRootPath(b, false);
    // The repeated root adds no entry and its false does not replace the earlier true, so the
    // count stays 2 and the order is that of first registration.
    panel.AddTagsRootPath(a, false);
    ASSERT_EQ(panel.RootCount(), 2);
    EXPECT_EQ(panel.RootAt(0)->m_cell.Obj(), &a);
    EXPECT_TRUE(panel.RootAt(0)->m_hidden_tags);
    EXPECT_EQ(panel.RootAt(1)->m_cell.Obj(), &b);
}

TEST(ObjPanel, IniClonesRowsCopiesOwnerKeyAndPathsAndKeepsTheCurrentParent)
{
    TestNumPanel tmpl(TestPanelOwner::kShortKey);
    const TagPath width = OwnerPath(TestPanelOwner::kWidth);
    const TagPath count = OwnerPath(TestPanelOwner::kCount);
    // The second argument is the reserve kept with the path. It differs between the two paths, 4
    // and 2, so that mixed-up entries are noticed.
    tmpl.AddTagPath(width, 4);
    tmpl.AddDblControl(width, e_UnitType_Distance, DblParamCell(), "Width", ConditionWrapper());
    tmpl.AddTagPath(count, 2);
    tmpl.AddIntControl(count, IntParamCell(), "Count", ConditionWrapper(new FixedCondition(false)));
    ASSERT_EQ(tmpl.ChildCount(), 2);

    TestPanelOwner owner;
    TestNumPanel* live = static_cast<TestNumPanel*>(NewLivePanel(owner, false));
    HCell elsewhere;
    // The current parent points outside the panel here, so a reset to the panel during Ini would
    // be noticed.
    live->SetCurrentParent(elsewhere);
    live->Ini(tmpl);
    live->Ini(tmpl);  // a second Ini replaces rows and paths
    EXPECT_EQ(live->CurrentParentP(), &elsewhere);
    // The key comes from the template, not from the owner the panel hangs on.
    EXPECT_EQ(live->OwnerKey(), TestPanelOwner::kShortKey);
    ASSERT_EQ(live->ChildCount(), 2);
    ASSERT_EQ(live->TagPaths().Count(), 2);
    EXPECT_TRUE(*live->TagPaths()[0] == width);
    // Each registered path keeps the reserve it was added with.
    for (const ObjPanel* p : {static_cast<const ObjPanel*>(&tmpl), static_cast<const ObjPanel*>(live)}) {
        EXPECT_EQ(p->TagPathGrowth(0), 4);
        EXPECT_EQ(p->TagPathGrowth(1), 2);
        // Two paths are registered, so 2 is the first index past the end; it and -1 both answer -1
        // rather than fail.
        EXPECT_EQ(p->TagPathGrowth(2), -1);
        EXPECT_EQ(p->TagPathGrowth(-1), -1);
    }

    for (int i = 0; i < 2; ++i) {
        const ObjPanelControl* row = dynamic_cast<const ObjPanelControl*>(live->ChildAt(i));
        const ObjPanelControl* from = dynamic_cast<const ObjPanelControl*>(tmpl.ChildAt(i));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->ItemId(), from->ItemId());
        EXPECT_TRUE(row->Label() == from->Label());
        EXPECT_EQ(row->PanelP(), live);
        EXPECT_EQ(BoundTag(from), nullptr);  // a template binds nothing
    }
    // The clones resolve their paths from the live panel's owner, so row 0 ends at the very tag
    // the template only described.
    EXPECT_EQ(BoundTag(live->ChildAt(0)), &owner.TagM(TestPanelOwner::kWidth));
    EXPECT_EQ(BoundTag(live->ChildAt(1)), &owner.TagM(TestPanelOwner::kCount));
    EXPECT_EQ(LinksTo(owner.TagM(TestPanelOwner::kWidth), live->ChildAt(0)), 1);
    // The row keeps a clone of the condition, not the template's.
    const ObjPanelControl* counted = static_cast<const ObjPanelControl*>(live->ChildAt(1));
    ASSERT_NE(counted->ConditionC(), nullptr);
    EXPECT_NE(counted->ConditionC(), static_cast<const ObjPanelControl*>(tmpl.ChildAt(1))->ConditionC());
}

TEST(ObjPanel, HorizontalGroupsHoldTheirRowsAndAreClonedWithThem)
{
    TestNumPanel tmpl(1);
    tmpl.BeginHGroup();
    tmpl.AddBoolControl(SidePath(TestPanelOwner::kLeft, TestSide::kEnabled), "On", ConditionWrapper());
    tmpl.AddDblControl(SidePath(TestPanelOwner::kLeft, TestSide::kWidth), e_UnitType_Plain, DblParamCell(), "W",
                       ConditionWrapper());
    tmpl.EndHGroup();
    tmpl.AddSeparator();
    // The group counts as one child next to the separator; its two rows are children of the group.
    ASSERT_EQ(tmpl.ChildCount(), 2);
    EXPECT_EQ(tmpl.ChildAt(0)->ChildCount(), 2);
    EXPECT_EQ(tmpl.CurrentParentP(), &tmpl);

    TestPanelOwner owner;
    ObjPanel* live = NewLivePanel(owner, false);
    live->Ini(tmpl);
    ASSERT_EQ(live->ChildCount(), 2);
    const HCell* group = live->ChildAt(0);
    ASSERT_EQ(group->ChildCount(), 2);
    // Setting the panel has to reach rows inside a group too, otherwise they could not find their
    // tags.
    EXPECT_EQ(static_cast<const ObjPanelControl*>(group->ChildAt(1))->PanelP(), live);
    EXPECT_EQ(BoundTag(group->ChildAt(1)), owner.SideM(TestPanelOwner::kLeft).TagValueAt(TestSide::kWidth));
    // Rows inside the group are found by their ids.
    const int inner = static_cast<const ObjPanelControl*>(group->ChildAt(1))->ItemId();
    EXPECT_EQ(live->FindControlByPanelItemId(inner).Obj(), group->ChildAt(1));
}

TEST(ObjPanel, IniFromItselfKeepsItsRowsAndRefreshParentRefreshesTheOwner)
{
    TestNumPanel tmpl(1);
    tmpl.AddSeparator();
    TestPanelOwner owner;
    ObjPanel* live = NewLivePanel(owner, false);
    live->Ini(tmpl);
    // Ini replaces the rows of its target. With source and target the same, clearing first would
    // destroy what is to be copied, so this call must leave the row in place.
    live->Ini(*live);
    EXPECT_EQ(live->ChildCount(), 1);
    EXPECT_EQ(live->OwnerP(), &owner);
    // Asserted beforehand, since the check after RefreshParent would prove nothing on an owner
    // that was never dirty.
    ASSERT_TRUE(owner.IsDirty());
    live->RefreshParent();
    EXPECT_FALSE(owner.IsDirty());
    EXPECT_FALSE(live->IsDirty());
}

TEST(ObjPanel, ResetEmptiesRowsRootsAndPaths)
{
    TestNumPanel panel(1);
    TestPanelOwner owner;
    panel.AddTagsRootPath(owner, true);
    panel.AddTagPath(OwnerPath(0), 1);
    panel.SwitchBegin(OwnerPath(TestPanelOwner::kSide));
    panel.SwitchCase(0);
    panel.AddSeparator();
    // Called with the switch and its case still open, so the current parent is a case that Reset
    // is about to destroy.
    panel.Reset();
    EXPECT_EQ(panel.ChildCount(), 0);
    EXPECT_EQ(panel.RootCount(), 0);
    EXPECT_EQ(panel.TagPaths().Count(), 0);
    EXPECT_EQ(panel.CurrentSwitchP(), nullptr);
    EXPECT_EQ(panel.CurrentCaseP(), nullptr);
    EXPECT_EQ(panel.CurrentParentP(), &panel);  // the case it pointed at is gone
}

// ---------------------------------------------------------------------------------------------
// TagPathToCell and item ids

namespace {
// TagPathToCell is given a function that fills in a path, not a finished path, so each path under
// test has its own small builder.
void BuildWidthPath(TagPath& p) { p = OwnerPath(TestPanelOwner::kWidth); }
// Index -1 names no tag: the path stops at the owner cell itself.
void BuildCellPath(TagPath& p) { p = OwnerPath(-1); }
void BuildRefPath(TagPath& p) { p = OwnerPath(TestPanelOwner::kRef); }
void BuildNothingPath(TagPath& p) { p = OwnerPath(TestPanelOwner::kNothing); }
// Leaves the path as it came, without any step, which resolves to nothing.
void BuildEmptyPath(TagPath&) {}
}  // namespace

TEST(ObjPanel, TagPathToCellTakesTheFirstResolvingRoot)
{
    TestPanelOwner first, second;
    ObjPanel panel;
    panel.AddTagsRootPath(first, false);
    panel.AddTagsRootPath(second, true);
    // Both roots have a width tag; the one registered first wins.
    EXPECT_EQ(&panel.TagPathToCell(&BuildWidthPath), first.TagM(TestPanelOwner::kWidth).Value());
    EXPECT_EQ(&panel.TagPathToCell(&BuildCellPath), &first);  // a path ending at the cell itself
    EXPECT_EQ(&panel.TagPathToCell(&BuildRefPath), &first);   // an ExTag: the cell holding it

    // A failed lookup never gives null but a reference to a plain Cell, so callers can read the
    // result without a check and recognise failure by its key or address.
    const Cell& none = panel.TagPathToCell(&BuildEmptyPath);
    EXPECT_EQ(none.ShortKey(), Cell::kShortKey);
    // The panel here is a temporary that dies with this statement. The returned cell does not
    // belong to it, so comparing its address is fine.
    EXPECT_EQ(&ObjPanel().TagPathToCell(&BuildWidthPath), &none);  // no roots: the same shared cell
    EXPECT_EQ(&panel.TagPathToCell(&BuildNothingPath), &none);     // a tag without a cell
    // A null function counts as a path that does not resolve and is not called.
    EXPECT_EQ(&panel.TagPathToCell(nullptr), &none);
}

TEST(ObjPanel, ItemIdsCoverWindowIdCountAndCaseTemplatesAreNeverFound)
{
    TestNumPanel tmpl(1);
    tmpl.SetNextId(10);
    // This control has three windows and takes the ids 10, 11 and 12, all of which have to lead to
    // the same row.
    tmpl.AddDblVec3Control(OwnerPath(TestPanelOwner::kWidth), 0, "Pos", ConditionWrapper());
    // Leaves a gap from 13 to 19 that no control owns.
    tmpl.SetNextId(20);
    tmpl.SwitchBegin(OwnerPath(TestPanelOwner::kSide));
    tmpl.SwitchCase(0);
    tmpl.AddBoolControl(SidePath(TestPanelOwner::kLeft, TestSide::kEnabled), "On", ConditionWrapper());  // id 20
    tmpl.SwitchCase(1);
    tmpl.AddBoolControl(SidePath(TestPanelOwner::kRight, TestSide::kEnabled), "On", ConditionWrapper());  // id 21
    tmpl.SwitchEnd();

    TestPanelOwner owner;
    ObjPanel* live = NewLivePanel(owner, false);
    live->Ini(tmpl);
    const HCell* vec = live->ChildAt(0);
    // Probes both edges of the range 10 to 12: 9 and 13 must miss, and so must -1.
    struct {
        int id;
        bool found;
    } const cases[] = {{9, false}, {10, true}, {11, true}, {12, true}, {13, false}, {-1, false}};
    for (const auto& c : cases) EXPECT_EQ(live->FindControlByPanelItemId(c.id).Obj() == vec, c.found) << c.id;

    // Id 20 is the live row (a clone of case 0's row), never the case template; 21 is only a template.
    ASSERT_EQ(live->ChildCount(), 3);
    EXPECT_EQ(live->FindControlByPanelItemId(20).Obj(), live->ChildAt(2));
    EXPECT_EQ(live->FindControlByPanelItemId(21).Obj(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Hidden data

namespace {
// The path texts of the panel's hidden-data controls, in order.
std::string HiddenTexts(const ObjPanel& panel)
{
    std::string out;
    // Goes through direct children only, so controls inside groups or cases would not be listed.
    for (int i = 0; i < panel.ChildCount(); ++i) {
        const ObjPanelControl* c = dynamic_cast<const ObjPanelControl*>(panel.ChildAt(i));
        // Ordinary rows and children that are not controls are skipped, which lets the same list
        // serve panels that mix both kinds.
        if (!c || c->ShortKey() != TestHiddenDataControl::kShortKey) continue;
        out += c->Path().m_text.Text();
        out += "\n";
    }
    return out;
}

// Writes a key the way path texts do, in lower-case hex within brackets; a key of 0 gives "(0)",
// as for a tag without a cell.
std::string Hex(unsigned long long k)
{
    // A 64-bit key needs at most 16 digits, so with two brackets and the end mark 19 of the 32
    // characters are used.
    char buf[32];
    std::snprintf(buf, sizeof buf, "(%llx)", k);
    return buf;
}
}  // namespace

TEST(ObjPanelHiddenData, ValuesNoRowShowsGetOneControlEach)
{
    TestNumPanel tmpl(1);
    tmpl.AddDblControl(OwnerPath(TestPanelOwner::kWidth), e_UnitType_Plain, DblParamCell(), "Width",
                       ConditionWrapper());
    TestPanelOwner owner;
    TestSide& left = owner.SideM(TestPanelOwner::kLeft);
    SObject<HCell> options(NewTestOptionsRoot());
    // Leaves out the false that other tests pass, so the owner's tags count as hidden data and get
    // rows of their own.
    ObjPanel* live = NewLivePanel(owner);
    live->AddValueTag("Own", new IntCell(1));  // a tag of the panel itself: never descended
    live->AddTagsRootPath(left, true);         // the left side's tags are reached twice
    // Registered with false: its tags can be resolved through this root but get no hidden rows.
    live->AddTagsRootPath(*options.Obj(), false);
    live->Ini(tmpl);

    const std::string root = "TestPanelOwner" + Hex(TestPanelOwner::kShortKey);
    auto side = [&](const char* name, const char* tag, unsigned long long key) {
        return root + "->" + name + Hex(TestSide::kShortKey) + "->" + tag + Hex(key) + "\n";
    };
    // Rows follow the owner's tag order and go down into a side where it stands. Width is missing
    // because a row shows it already, the reference tag because it has no value of its own, and
    // the left side appears once although two roots reach it.
    const std::string expected =
        root + "->Count" + Hex(IntCell::kShortKey) + "\n" + root + "->Side" + Hex(IntCell::kShortKey) + "\n" +
        side("Left", "Enabled", BoolCell::kShortKey) + side("Left", "Width", DblCell::kShortKey) +
        side("Right", "Enabled", BoolCell::kShortKey) + side("Right", "Width", DblCell::kShortKey) +
        side("Middle", "Enabled", BoolCell::kShortKey) + side("Middle", "Width", DblCell::kShortKey) + root +
        "->Angle" + Hex(AngleCell::kShortKey) + "\n" + root + "->Nothing(0)\n";
    EXPECT_EQ(HiddenTexts(*live), expected);

    // Each hidden control is bound to its value and took the next item ids.
    ASSERT_EQ(live->ChildCount(), 11);
    // Child 0 is the cloned width row. Behind it come ten hidden rows: Count, Side, two for each
    // of the three sides, Angle and Nothing.
    EXPECT_EQ(BoundTag(live->ChildAt(1)), &owner.TagM(TestPanelOwner::kCount));
    // Child 1 is Count and child 2 is Side, so the left side's first value is child 3.
    EXPECT_EQ(BoundTag(live->ChildAt(3)), left.TagValueAt(TestSide::kEnabled));
    EXPECT_EQ(static_cast<ObjPanelControl*>(live->ChildAt(10))->ItemId(),
              static_cast<ObjPanelControl*>(live->ChildAt(9))->ItemId() + 1);
    // The options tree (no hidden tags) got none; the path of a hidden row resolves from the owner.
    EXPECT_EQ(HiddenTexts(*live).find("->Flag("), std::string::npos);
    EXPECT_EQ(HiddenTexts(*live).find("->Own("), std::string::npos);
}

TEST(ObjPanelHiddenData, PathTextsAreCutToTheirBuffers)
{
    class LongNames : public HCell {
    public:
        LongNames()
        {
            // Longer than both text buffers, so the name alone forces a cut at either level.
            const std::string name(300, 'n');
            AddValueTag(name.c_str(), new IntCell(0));
            HCell* inner = new TestSide();
            inner->AddValueTag(name.c_str(), new IntCell(0));
            AddValueTag("Inner", inner);
        }
    } cell;
    // Has to exist before Create: hidden rows are added by the host panel, and a plain panel adds
    // none.
    TestPanelFactoryGuard guard;
    SObject<ObjPanel> panel(ObjPanel::Create());
    panel->AddTagsRootPath(cell, true);
    TestNumPanel tmpl(1);
    panel->Ini(tmpl);
    // The long tag of the root comes first, then Enabled, Width and the long tag of the inner
    // side. That makes child 0 the root-level text and child 3 the deeper one.
    ASSERT_EQ(panel->ChildCount(), 4);
    const ObjPanelControl* rootLevel = static_cast<const ObjPanelControl*>(panel->ChildAt(0));
    const ObjPanelControl* deeper = static_cast<const ObjPanelControl*>(panel->ChildAt(3));
    // One character of each buffer is kept for the end mark, so a full text is one shorter than
    // its buffer. Paths directly below a root and deeper ones have separate sizes.
    EXPECT_EQ(rootLevel->Path().m_text.Length(), ObjPanel::kHiddenRootTextSize - 1);
    EXPECT_EQ(deeper->Path().m_text.Length(), ObjPanel::kHiddenTextSize - 1);
    // The local class brings no key of its own, so the text starts with the name of its base
    // class.
    EXPECT_EQ(std::strncmp(rootLevel->Path().m_text.Text(), "HCell(", 6), 0);
}

TEST(ObjPanelHiddenData, DeepValuesKeepEveryStepOfTheirPaths)
{
    // Six sides nested in each other, each holder with a leaf after its inner side: the leaves
    // are reached after a deeper walk made the path longer.
    class Nest : public HCell {
    public:
        Nest()
        {
            HCell* outer = this;
            for (int depth = 1; depth <= 6; ++depth) {
                HCell* inner = new TestSide();
                // The inner side is added before the leaf, so the walk goes down and comes back
                // before it reaches the leaf. A path not shortened on the way back would give the
                // leaf a wrong place.
                outer->AddValueTag("Deeper", inner);
                outer->AddValueTag("Leaf", new IntCell(depth));
                outer = inner;
            }
        }
    } cell;
    std::vector<HCell*> sides;  // the root first
    // Follows the "Deeper" tags from cell to cell and stops at the innermost side, which has none.
    for (HCell* h = &cell; h;) {
        sides.push_back(h);
        const int d = h->FindTag("Deeper");
        h = d >= 0 ? dynamic_cast<HCell*>(h->TagValueAt(d)->Value()) : nullptr;
    }
    // The root and the six nested sides.
    ASSERT_EQ(sides.size(), 7u);
    std::vector<const BTag*> expected;
    // On the way down each side gives Enabled and Width, 12 entries for sides 1 to 6.
    for (int k = 1; k <= 6; ++k)
        for (int t : {TestSide::kEnabled, TestSide::kWidth}) expected.push_back(sides[k]->TagValueAt(t));
    // Leaves come on the way back, innermost holder first. Side 6 holds none, so this runs from 5
    // to 0 and brings the total to 18.
    for (int k = 5; k >= 0; --k) expected.push_back(sides[k]->TagValueAt(sides[k]->FindTag("Leaf")));

    TestPanelFactoryGuard guard;
    SObject<ObjPanel> panel(ObjPanel::Create());
    panel->AddTagsRootPath(cell, true);
    TestNumPanel tmpl(1);
    panel->Ini(tmpl);
    ASSERT_EQ(panel->ChildCount(), int(expected.size()));
    for (int i = 0; i < panel->ChildCount(); ++i) EXPECT_EQ(BoundTag(panel->ChildAt(i)), expected[i]) << i;

    // The innermost side's Enabled: the root step, five inner sides, the leaf.
    const TagPath& deepest = static_cast<const ObjPanelControl*>(panel->ChildAt(10))->Path();
    // Each side on the way down adds two rows, so side 6's Enabled is child 2 * 5 = 10. Its path
    // has six steps down and one to the value.
    ASSERT_EQ(deepest.Count(), 7);
    // "Deeper" is the first tag of the root, index 0, but in a side it comes after Enabled and
    // Width, index 2.
    const int indices[7] = {0, 2, 2, 2, 2, 2, TestSide::kEnabled};
    for (int i = 0; i < 7; ++i) {
        ASSERT_NE(deepest[i], nullptr);
        EXPECT_EQ(deepest[i]->m_index.m_value, indices[i]) << i;
        EXPECT_STREQ(deepest[i]->m_name, i < 6 ? "Deeper" : "Enabled") << i;
        EXPECT_EQ(deepest[i]->m_value_key, i < 6 ? TestSide::kShortKey : BoolCell::kShortKey) << i;
    }
    // The text names the root cell as well, which is no step of the path: eight names for seven
    // steps.
    std::string text = "HCell" + Hex(HCell::kShortKey);
    for (int i = 0; i < 6; ++i) text += "->Deeper" + Hex(TestSide::kShortKey);
    EXPECT_EQ(std::string(deepest.m_text.Text()), text + "->Enabled" + Hex(BoolCell::kShortKey));
}

TEST(ObjPanelHiddenData, APanelWithoutHostAddsNoneAndRebindsNothing)
{
    TestNumPanel tmpl(1);
    tmpl.AddDblControl(OwnerPath(TestPanelOwner::kWidth), e_UnitType_Plain, DblParamCell(), "Width",
                       ConditionWrapper());
    TestPanelOwner owner;
    // Made with new instead of Create or NewLivePanel, so it is a plain panel whatever factory is
    // installed.
    ObjPanel* plain = new ObjPanel();
    owner.HoldPanel(plain);
    // The same true that gives a host panel its hidden rows has no such effect here.
    plain->AddTagsRootPath(owner, true);
    plain->Ini(tmpl);
    ASSERT_EQ(plain->ChildCount(), 1);
    // Exactly one link: the row was bound once and not a second time at the end of Ini.
    EXPECT_EQ(LinksTo(owner.TagM(TestPanelOwner::kWidth), plain->ChildAt(0)), 1);
}

// ---------------------------------------------------------------------------------------------
// Streams

TEST(ObjPanel, CarriesNoStateAndRefusesNewerData)
{
    ObjPanel panel;
    MemBlock block;
    {
        MemBlockWriter w(block);
        EXPECT_TRUE(panel.Export(w, true));
    }
    // Export reports success although it writes nothing. The reader below starts at the end of its
    // data, so Import must not try to read either.
    EXPECT_EQ(block.ContentSize(), 0u);
    MemBlockReader r(block);
    EXPECT_TRUE(panel.Import(r, kCellProductVersion, nullptr));
    EXPECT_TRUE(panel.Import(r, 5.2036, nullptr));
    // Versions compare as plain numbers: 5.2036 is less than 5.52, and 5.52 is refused although
    // the stream holds nothing to misread.
    EXPECT_FALSE(panel.Import(r, 5.52, nullptr));
}

// ---------------------------------------------------------------------------------------------
// Events and undo

namespace {
// A live panel with a single width row and the id by which events address it.
struct EventPanel {
    TestPanelOwner owner;
    TestNumPanel tmpl{1};
    ObjPanel* live = nullptr;
    int widthId = 0;

    EventPanel()
    {
        tmpl.AddDblControl(OwnerPath(TestPanelOwner::kWidth), e_UnitType_Plain, DblParamCell(), "Width",
                           ConditionWrapper());
        // Taken from the template's row, which is enough because cloning keeps item ids.
        widthId = static_cast<ObjPanelControl*>(tmpl.ChildAt(0))->ItemId();
        live = NewLivePanel(owner, false);
        live->Ini(tmpl);
    }
};

// Joins the recorded calls in order, each with a line end, so one string comparison checks texts,
// count and order together.
std::string Calls(const RecordingSceneHooks& r)
{
    std::string out;
    for (int i = 0; i < r.m_calls.Count(); ++i) out += std::string(r.m_calls[i]->Text()) + "\n";
    return out;
}

// Compared character by character, including the line end that Calls adds after each entry.
const char* const kBegin = "Begin Pan | FEATURE DISABLED IN RELEASE!\n";
}  // namespace

TEST(ObjPanelEvents, OpenAndCloseTheOwnersUndoStep)
{
    // Kind 0 begins an edit, 1 changes a value, 2 accepts and 3 ends. Changes and accepts open a
    // step only when wrapping is on and none is open yet; a begin opens one even without wrapping.
    // The end closes an open step and does nothing when there is none. Kinds 4 and -1 are refused
    // without any call.
    struct Case {
        int kind;
        bool wrap;
        bool open;
        bool handled;
        const char* calls;
    } const cases[] = {
        {1, true, false, true, kBegin}, {1, false, false, true, ""},
        {1, true, true, true, ""},      {2, true, false, true, kBegin},
        {2, false, false, true, ""},    {0, false, false, true, kBegin},
        {0, true, true, true, ""},      {3, false, true, true, "End Tool adjusted\n"},
        {3, true, false, true, ""},     {4, true, false, false, ""},
        {-1, true, false, false, ""},
    };
    // Each entry gets a fresh panel and fresh hooks, so no recorded call or open step carries
    // over.
    for (const Case& c : cases) {
        EventPanel p;
        RecordingSceneHooks hooks(&p.owner);
        hooks.m_wrap = c.wrap;
        hooks.m_open = c.open;
        TestObjPanelEvent e(c.kind, p.widthId);
        EXPECT_EQ(p.live->ProcessPanelEvent(e), c.handled) << c.kind;
        EXPECT_EQ(Calls(hooks), c.calls) << c.kind << " wrap " << c.wrap << " open " << c.open;
    }
}

TEST(ObjPanelEvents, WithoutASceneNothingOpens)
{
    EventPanel p;
    TestObjPanelEvent begin(0, p.widthId), change(1, p.widthId), end(3, p.widthId);
    // No hook table at all.
    EXPECT_TRUE(p.live->ProcessPanelEvent(begin));
    // An end without a matching open step is still reported as handled.
    EXPECT_TRUE(p.live->ProcessPanelEvent(end));
    EXPECT_EQ(p.live->SceneP(), nullptr);
    EXPECT_FALSE(p.live->IsWrap());
    // A table that knows another owner only.
    TestPanelOwner other;
    RecordingSceneHooks hooks(&other);
    // Wrapping is switched on for the other owner, so a lookup that ignored the owner would record
    // a step here.
    hooks.m_wrap = true;
    EXPECT_TRUE(p.live->ProcessPanelEvent(begin));
    EXPECT_TRUE(p.live->ProcessPanelEvent(change));
    EXPECT_EQ(Calls(hooks), "");
    // The owner without a scene.
    RecordingSceneHooks own(&p.owner);
    own.m_has_scene = false;
    own.m_wrap = true;
    // The event still counts as handled: a missing scene suppresses the undo step, not the event.
    EXPECT_TRUE(p.live->ProcessPanelEvent(begin));
    EXPECT_EQ(Calls(own), "");
}

TEST(ObjPanelEvents, AValueChangeReachesTheCellAndTheRefreshWritesItBack)
{
    EventPanel p;
    // Writes the starting value 1.0 out to the host, which the check below compares with.
    p.live->Refresh();
    TestHostPanel* host = static_cast<TestHostPanel*>(p.live);
    double shown = 0;
    ASSERT_TRUE(host->ParamsC().Get(p.widthId, shown));
    EXPECT_EQ(shown, 1.0);

    TestObjPanelEvent change(1, p.widthId);
    // The event carries its own values under the item id; the host's stored ones are not touched
    // by this line.
    change.m_params.Set(p.widthId, 4.5);
    EXPECT_TRUE(p.live->ProcessPanelEvent(change));
    // The cell has the new value as soon as the event returns, without a Refresh.
    EXPECT_EQ(static_cast<DblCell*>(p.owner.TagM(TestPanelOwner::kWidth).Value())->Value(), 4.5);
    EXPECT_TRUE(p.owner.TagM(TestPanelOwner::kWidth).IsDirty());
    EXPECT_TRUE(p.live->ChildAt(0)->IsDirty());

    // A change from elsewhere reaches the row through the tag and is written out on refresh.
    p.live->Refresh();
    Tag& width = p.owner.TagM(TestPanelOwner::kWidth);
    static_cast<DblCell*>(width.Value())->ValueM() = 7.0;
    // The write above goes directly into the cell; this call on the tag is what passes the dirty
    // mark on to the linked row. The Refresh before it cleared the mark left by the event, so the
    // mark checked next is a new one.
    width.Dirty();
    EXPECT_TRUE(p.live->ChildAt(0)->IsDirty());
    p.live->Refresh();
    ASSERT_TRUE(host->ParamsC().Get(p.widthId, shown));
    EXPECT_EQ(shown, 7.0);

    // No control covers id 999, so the event is refused although its kind is valid.
    TestObjPanelEvent unknown(1, 999);
    EXPECT_FALSE(p.live->ProcessPanelEvent(unknown));
}

TEST(ObjPanelEvents, AnAcceptRunsTheControlsAction)
{
    TestNumPanel tmpl(1);
    ScriptCell script;
    // The path is empty, so the button has no tag to bind and events find it by its id alone.
    tmpl.AddBtnControl(TagPath(), script, "Go", ConditionWrapper());
    TestPanelOwner owner;
    ObjPanel* live = NewLivePanel(owner, false);
    live->Ini(tmpl);
    const TestBtnControl* button = static_cast<const TestBtnControl*>(live->ChildAt(0));
    TestObjPanelEvent accept(2, button->ItemId()), change(1, button->ItemId());
    EXPECT_TRUE(live->ProcessPanelEvent(accept));
    EXPECT_TRUE(live->ProcessPanelEvent(change));
    // Both events are handled, but only the accept runs the action, hence 1 and not 2.
    EXPECT_EQ(button->Accepted(), 1);
}

// ---------------------------------------------------------------------------------------------
// Enable

TEST(ObjPanel, EnableFalseKeepsRowsBeforeAnyGroupAndTheirConditions)
{
    // Three rows for three starting points: no condition, one that is false and one that is true.
    TestNumPanel tmpl(1);
    tmpl.AddDblControl(OwnerPath(TestPanelOwner::kWidth), e_UnitType_Plain, DblParamCell(), "Plain",
                       ConditionWrapper());
    tmpl.AddIntControl(OwnerPath(TestPanelOwner::kCount), IntParamCell(), "Off",
                       ConditionWrapper(new FixedCondition(false)));
    tmpl.AddIntControl(OwnerPath(TestPanelOwner::kSide), IntParamCell(), "On",
                       ConditionWrapper(new FixedCondition(true)));
    TestPanelOwner owner;
    ObjPanel* live = NewLivePanel(owner, false);
    live->Ini(tmpl);
    // Reads what a row last showed. That is brought up to date by Refresh, so each round of checks
    // has to come after one.
    auto shown = [&](int i) { return static_cast<TestControl*>(live->ChildAt(i))->ShownEnabled(); };

    live->Refresh();
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(1));
    EXPECT_TRUE(shown(2));
    // Clears the panel's flag and marks the rows dirty; what they show can change only at the
    // following Refresh.
    live->Enable(false);
    EXPECT_FALSE(live->IsEnabledFlag());
    EXPECT_TRUE(live->ChildAt(0)->IsDirty());
    live->Refresh();
    // Same result as before Enable(false): no group precedes these rows, so the cleared flag does
    // not turn them off and the conditions alone decide.
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(1));
    EXPECT_TRUE(shown(2));
}
