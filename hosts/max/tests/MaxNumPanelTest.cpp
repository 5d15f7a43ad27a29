// The numeric panel: its description (recorded whole), window ids, the dynamic tables, rollout
// layout, the rollout messages and the utility pages.
#include "hosts/max/MaxNumPanel.h"

#include <cmath>
#include <limits>
#include <memory>

#include "core/cell/args/ParameterMap.h"
#include "core/cell/values/ParamCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/gx/panel/ObjPanelSwitchCase.h"
#include "core/objects/host/WallObj.h"
#include "hosts/max/MaxClassDesc.h"
#include "hosts/max/MaxHiddenDataControl.h"
#include "hosts/max/MaxStructControls.h"
#include "hosts/max/MaxValueControls.h"
#include "hosts/max/MaxWrap.h"
#include "hosts/max/tests/MaxControlSupport.h"

namespace {

// Checks MaxNumPanel from its rows to the rollouts on screen. A panel is filled with groups and
// rows, BuildParamBlockDesc turns them into a parameter block description and numbers them, and
// LayoutGroup or HandleMessage then work on the windows made from it. The fixture supplies a
// dialog page, a rollup and an owner whose cells the rows edit. Rows reach those cells only after
// binding, and a panel goes through BeginEditObj before layout and EndEditObj after it. Parameter
// ids come from a shared generator, so most expected ids are relative to its current value.
constexpr unsigned long long kNoMapKey = Crc64OfName("MaxNumPanelTestClass");

PBArg P(const void* p) { return PBArg::Pointer(p); }
PBArg End() { return I(p_end); }

// A path to a tag of MaxRowOwner: the step of the tag at position tag with the value's class.
TagPath OwnerPath(int tag, unsigned long long valueKey)
{
    TagPath path;
    path.AddItem(MaxRowOwner::kShortKey, tag, valueKey, "t");
    path.m_text.Printf(64, "MaxRowOwner->t%d", tag);
    return path;
}

// The eight service parameters from the id of the first on (a class without a map).
// A parameter as expected: its id and its whole argument list.
struct WantParam {
    ParamID id;
    std::vector<PBArg> args;
};

// The ids are consecutive, so the last table has first + 7. The six tables carry one zero more
// than the two plain parameters, since a table type is followed by its size.
std::vector<WantParam> ServiceParams(int first)
{
    return {
        {ParamID(first), Args({T(L"refresh hack"), I(TYPE_BOOL), I(0), I(0), End()})},
        {ParamID(first + 1), Args({T(L"INodeMatrix"), I(TYPE_MATRIX3), I(0), I(0), End()})},
        {ParamID(first + 2), Args({T(L"DynamicBoolTab"), I(0x804), I(0), I(0), I(0), End()})},
        {ParamID(first + 3), Args({T(L"DynamicIntTab"), I(0x801), I(0), I(0), I(0), End()})},
        {ParamID(first + 4), Args({T(L"DynamicFloatTab"), I(0x800), I(0), I(0), I(0), End()})},
        {ParamID(first + 5), Args({T(L"DynamicPoint3Tab"), I(0x803), I(0), I(0), I(0), End()})},
        {ParamID(first + 6), Args({T(L"DynamicStringTab"), I(0x808), I(0), I(0), I(0), End()})},
        {ParamID(first + 7), Args({T(L"DynamicPoint4Tab"), I(0x816), I(0), I(0), I(0), End()})},
    };
}

void ExpectParams(const std::vector<ParamBlockDesc2::ParamDef>& got, const std::vector<WantParam>& want)
{
    // A failed ASSERT in a helper leaves only the helper. Here that is enough to keep the loop
    // from reading past the end of the shorter list.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].id, want[i].id) << i;
        EXPECT_TRUE(got[i].args == want[i].args) << i;
    }
}

// Compares the members one by one, so a member added to MapSpec must be added here too or a
// difference in it goes unnoticed.
bool SameSpec(const ParamBlockDesc2::MapSpec& a, const ParamBlockDesc2::MapSpec& b)
{
    return a.map_id == b.map_id && a.dlg_template == b.dlg_template && a.title == b.title &&
           a.test_flags == b.test_flags && a.rollup_flags == b.rollup_flags && a.user_dlg_proc == b.user_dlg_proc &&
           a.category == b.category;
}

class MaxNumPanelTest : public MaxRolloutTest {
protected:
    void SetUp() override
    {
        MaxRolloutTest::SetUp();
        maxsim::SetCommandPanelRollup(&rollup);
        // The dialog is a page of the rollup before the test body runs, so the tests compare page
        // counts with an earlier count and not with zero.
        rollup.AddPage(dialog, true);
    }
    void TearDown() override
    {
        // The rollup is a member of the fixture and dies with it, so the shared pointer to it is
        // cleared first.
        maxsim::SetCommandPanelRollup(nullptr);
        MaxRolloutTest::TearDown();
    }
    // The id the generator hands out next.
    static int NextId() { return ParameterMap::IdGenerator(); }

    IRollupWindow rollup;
    const ConditionWrapper always;
};

// A panel whose rows are bound to the owner's tags by hand (tag k for the k-th value row).
class BoundPanel : public MaxNumPanel {
public:
    explicit BoundPanel(unsigned long long key = kNoMapKey) : MaxNumPanel(key) {}
    // Each pair is a child's position in the panel and the owner's tag for it. Positions count the
    // groups too, so the first row after a leading group is child 1. A child that is not an
    // ObjPanelControl is passed over silently.
    void Bind(MaxRowOwner& owner, std::initializer_list<std::pair<int, int>> rowTags)
    {
        for (const auto& [child, tag] : rowTags)
            if (ObjPanelControl* c = dynamic_cast<ObjPanelControl*>(ChildAt(child))) {
                c->SetPanel(*this);
                c->IniExTag(owner, owner.TagM(tag));
            }
        // Runs once, after all the rows have their tags.
        owner.Refresh();
    }
};

}  // namespace

TEST_F(MaxNumPanelTest, EmptyPanelDescribesOnlyTheServiceParameters)
{
    ClassDesc2* cd = WallObj_GetClassDesc();
    MaxNumPanel panel(kNoMapKey);
    // Read before the build because the build takes its ids from this generator: the refresh
    // parameter gets this value and the last table gets it plus 7.
    const int first = NextId();
    panel.BuildParamBlockDesc(cd);
    const ParamBlockDesc2* desc = panel.DescP();
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->ID(), 0);
    EXPECT_TRUE(desc->ConstructorArgs() == Args({T(L""), I(0), P(cd), I(2), I(0), End()}));
    // The description was constructed with flag 2, as its recorded arguments show; the other bits
    // are added to it afterwards.
    EXPECT_EQ(desc->flags, 2 | 0x224);
    EXPECT_EQ(desc->version, 55100);
    EXPECT_EQ(panel.ChildCount(), 0);
    EXPECT_TRUE(desc->map_specs.empty());
    ExpectParams(desc->Params(), ServiceParams(first));
    EXPECT_EQ(panel.RefreshId(), first);
    EXPECT_EQ(panel.DynIdVec4(0), first + 7);
    // The description is attached to its descriptor while it lives.
    bool attached = false;
    // The class descriptor can hold other descriptions as well, so the whole list is searched and
    // no position is assumed.
    for (int i = 0; i < cd->NumParamBlockDescs(); ++i) attached |= cd->GetParamBlockDesc(i) == desc;
    EXPECT_TRUE(attached);
}

// Row A comes before any group, so the build puts a group in front of it: two rows and one
// explicit group become four children. The explicit group keeps map id 0 and the added one takes
// the next free id, 1.
TEST_F(MaxNumPanelTest, LeadingRowGetsAnOpenFirstGroupNumberedAfterTheExplicitOnes)
{
    MaxNumPanel panel(kNoMapKey);
    panel.AddBoolControl(OwnerPath(MaxRowOwner::kBool, BoolCell::kShortKey), "A", always);
    panel.AddGroup(TagPath(), false, "Closed", false);
    panel.AddBoolControl(OwnerPath(MaxRowOwner::kIntFlag, IntCell::kShortKey), "B", always);
    panel.BuildParamBlockDesc(nullptr);
    ASSERT_EQ(panel.ChildCount(), 4);
    const MaxGroupControl* first = dynamic_cast<const MaxGroupControl*>(panel.ChildAt(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->MapId(), 1);
    EXPECT_TRUE(first->IsOpen());
    EXPECT_FALSE(first->IsKeepEnabled());
    EXPECT_STREQ(first->Label().Text(), "");
    EXPECT_EQ(panel.GroupCounter(), 2);
    const ParamBlockDesc2* desc = panel.DescP();
    // The specs follow the order on the panel, not the map ids, so the added group with id 1
    // stands first. The fifth value is 0 for the open group and 1 for the closed one.
    ASSERT_EQ(desc->map_specs.size(), 2u);
    EXPECT_TRUE(SameSpec(desc->map_specs[0], {1, 134, 26, 0, 0, nullptr, 4000}));
    EXPECT_TRUE(SameSpec(desc->map_specs[1], {0, 134, 26, 0, 1, nullptr, 4000}));
    // Each check box declares its parameter in the rollout of its group.
    const auto& params = desc->Params();
    // The two rows declare their parameters first and the eight service parameters follow them.
    ASSERT_EQ(params.size(), 2u + 8u);
    const std::vector<PBArg> a = params[0].args;
    const std::vector<PBArg> b = params[1].args;
    ASSERT_GE(a.size(), 8u);
    EXPECT_TRUE(a[0] == T(L"A"));
    EXPECT_TRUE(a[7] == I(1));  // map id of the first group
    EXPECT_TRUE(b[7] == I(0));  // map id of "Closed"
    EXPECT_TRUE(a[9] == I(23998));
    EXPECT_TRUE(b[9] == I(23997));
}

// A check box takes one window id and an integer row three. From 23998 for A, B takes 23997 to
// 23995 and C gets 23994; a row's ItemId is the lowest id it took.
TEST_F(MaxNumPanelTest, WindowIdsCountDownwardsAndSwitchCasesShareTheirs)
{
    IntParamCell range;
    range.IniRatio(1, 0, 10);
    MaxNumPanel panel(kNoMapKey);
    panel.AddGroup(TagPath(), false, "G", true);
    panel.AddBoolControl(OwnerPath(MaxRowOwner::kBool, BoolCell::kShortKey), "A", always);
    panel.AddIntControl(OwnerPath(MaxRowOwner::kInt, IntCell::kShortKey), range, "B", always);
    panel.AddBoolControl(OwnerPath(MaxRowOwner::kIntFlag, IntCell::kShortKey), "C", always);
    // Two cases of one check box each.
    panel.SwitchBegin(OwnerPath(MaxRowOwner::kChoice, IntCell::kShortKey));
    panel.SwitchCase(0);
    panel.AddBoolControl(OwnerPath(MaxRowOwner::kBool, BoolCell::kShortKey), "S0", always);
    panel.SwitchCase(1);
    panel.AddBoolControl(OwnerPath(MaxRowOwner::kIntFlag, IntCell::kShortKey), "S1", always);
    panel.SwitchEnd();
    // Two cases, the second shorter: the next row starts below the first case's ids.
    panel.SwitchBegin(OwnerPath(MaxRowOwner::kChoice, IntCell::kShortKey));
    panel.SwitchCase(0);
    panel.AddIntControl(OwnerPath(MaxRowOwner::kInt, IntCell::kShortKey), range, "L0", always);
    panel.AddBoolControl(OwnerPath(MaxRowOwner::kBool, BoolCell::kShortKey), "L1", always);
    panel.SwitchCase(1);
    panel.AddBoolControl(OwnerPath(MaxRowOwner::kIntFlag, IntCell::kShortKey), "M0", always);
    panel.SwitchEnd();
    panel.AddBoolControl(OwnerPath(MaxRowOwner::kBool, BoolCell::kShortKey), "After", always);
    panel.BuildParamBlockDesc(nullptr);

    const auto id = [&](int child) { return dynamic_cast<ObjPanelControl*>(panel.ChildAt(child))->ItemId(); };
    EXPECT_EQ(id(1), 23998);
    EXPECT_EQ(id(2), 23995);
    EXPECT_EQ(id(3), 23994);
    ObjPanelSwitch* one = dynamic_cast<ObjPanelSwitch*>(panel.ChildAt(4));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->CaseAt(0)->ControlAt(0)->ItemId(), 23993);
    // The cases of one switch start from the same id, so S0 and S1 both have 23993.
    EXPECT_EQ(one->CaseAt(1)->ControlAt(0)->ItemId(), 23993);
    ObjPanelSwitch* two = dynamic_cast<ObjPanelSwitch*>(panel.ChildAt(5));
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->CaseAt(0)->ControlAt(0)->ItemId(), 23990);
    EXPECT_EQ(two->CaseAt(0)->ControlAt(1)->ItemId(), 23989);
    // Both cases start at 23992. L0 takes three ids down to 23990 and L1 takes 23989, while M0
    // needs only 23992. The next row continues below the longer case, at 23988.
    EXPECT_EQ(two->CaseAt(1)->ControlAt(0)->ItemId(), 23992);
    EXPECT_EQ(id(6), 23988);

    // Only the first case of each switch declares parameters: A, B, C, S0, L0, L1, After.
    int declared = 0;
    for (const auto& def : panel.DescP()->Params()) {
        EXPECT_FALSE(def.args[0] == T(L"S1") || def.args[0] == T(L"M0"));
        ++declared;
    }
    // Seven rows and the eight service parameters make fifteen.
    EXPECT_EQ(declared, 7 + 8);
}

TEST_F(MaxNumPanelTest, ItemTypesBecomeParameterTypes)
{
    // The position in the array is the item type, and 255 means that the type has no parameter.
    const int want[31] = {255,   4,     1,     0,     0,     0,     0,     0,     8,     0,     3,
                          22,    1,     20,    18,    255,   255,   0x804, 0x801, 0x800, 0x800, 0x800,
                          0x800, 0x808, 0x800, 0x803, 0x816, 0x812, 255,   0x801, 255};
    for (int t = 0; t < 31; ++t) EXPECT_EQ(MaxNumPanel::ItemTypeToParamType(t), want[t]) << t;
    EXPECT_EQ(MaxNumPanel::ItemTypeToParamType(-1), 255);
    EXPECT_EQ(MaxNumPanel::ItemTypeToParamType(1000), 255);
    // Being a table type does not follow from the parameter type: 16 and 28 count as tables
    // although they map to 255, and 29 does not count although it maps to 0x801.
    for (int t = 0; t < 31; ++t) EXPECT_EQ(MaxNumPanel::IsTableItemType(t), t >= 16 && t <= 28) << t;
}

TEST_F(MaxNumPanelTest, DynamicRowsArePlacedOnceInTheirTables)
{
    MaxNumPanel source(kNoMapKey);
    source.BuildParamBlockDesc(nullptr);
    ParamBlockDesc2 layout(0, L"", 0, nullptr, 2, 0, p_end);
    // Copies only the service parameters, as the source has no rows. The block below therefore has
    // the dynamic tables under the ids that the panel takes over from the source.
    for (const auto& def : source.DescP()->Params()) layout.TBInsertAt(layout.Count(), def);
    IParamBlock2 block(layout);

    MaxNumPanel panel(kNoMapKey);
    panel.Ini(source);
    panel.SetParamBlock(&block);
    // Counted after the block is set, so that only writes made by IniHiddenTagsPlatf can change
    // the number.
    const int writes = block.Writes();
    panel.IniHiddenTagsPlatf();  // no dynamic row: no table size set
    EXPECT_EQ(block.Writes(), writes);

    TagPath ray;
    ray.AddItem(MaxRowOwner::kShortKey, 0, RayDCell::kShortKey, "r");
    panel.AddHiddenDataControlDyn(ray);
    panel.AddHiddenDataControlDyn(ray);
    panel.IniHiddenTagsPlatf();
    const MaxHiddenDataControl* a = dynamic_cast<const MaxHiddenDataControl*>(panel.ChildAt(0));
    const MaxHiddenDataControl* b = dynamic_cast<const MaxHiddenDataControl*>(panel.ChildAt(1));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->ParamId(), source.DynIdVec3());
    EXPECT_EQ(a->TableIndex(), 0);
    EXPECT_EQ(b->ParamId(), source.DynIdVec3());
    // A ray takes two entries of the Point3 table. The first row has entries 0 and 1, the second
    // starts at 2, and the table ends with a count of 4.
    EXPECT_EQ(b->TableIndex(), 2);
    EXPECT_EQ(block.Count(ParamID(source.DynIdVec3())), 4);
    const int placed = block.Writes();
    panel.IniHiddenTagsPlatf();  // nothing left to place
    // A second run finds both rows placed already. Placing them again would write to the block and
    // move them to new entries.
    EXPECT_EQ(block.Writes(), placed);
    EXPECT_EQ(b->TableIndex(), 2);
    panel.SetParamBlock(nullptr);
}

TEST_F(MaxNumPanelTest, RolloutHeightAndTitleFollowTheRows)
{
    BoundPanel panel;
    panel.AddGroup(OwnerPath(MaxRowOwner::kBool, BoolCell::kShortKey), false, "Rows", true);
    panel.AddBoolControl(OwnerPath(MaxRowOwner::kBool, BoolCell::kShortKey), "A", always);
    panel.AddBoolControl(OwnerPath(MaxRowOwner::kIntFlag, IntCell::kShortKey), "B", always);
    panel.AddGroup(TagPath(), false, "Next", true);
    panel.AddBoolControl(OwnerPath(MaxRowOwner::kBool, BoolCell::kShortKey), "C", always);
    panel.BuildParamBlockDesc(nullptr);
    // The group and row A are bound to the same bool cell, so the change made to that cell further
    // down reaches the group's open state.
    panel.Bind(owner, {{0, MaxRowOwner::kBool}, {1, MaxRowOwner::kBool}, {2, MaxRowOwner::kIntFlag}});
    panel.BeginEditObj(false);

    // Clears the recorded calls, so that the last window position read below belongs to this
    // layout.
    win32_standin::ResetGdi();
    panel.LayoutGroup(0, dialog);
    EXPECT_FALSE(panel.InLayout());
    const int page = rollup.GetPanelIndex(dialog);
    // Two check box rows give 50, while the utility page with a single one gives 30: each such row
    // adds 20 to a base of 10.
    EXPECT_EQ(rollup.GetPageDlgHeight(page), 50);
    EXPECT_STREQ(rollup.GetPageTitle(page), L"Rows");
    ASSERT_FALSE(win32_standin::WindowPosCalls().empty());
    const win32_standin::WindowPosCall& resize = win32_standin::WindowPosCalls().back();
    EXPECT_EQ(resize.window, dialog);
    EXPECT_EQ(resize.cx, 200);
    EXPECT_EQ(resize.cy, 50);
    EXPECT_TRUE(resize.flags & 0x0008);  // no repaint
    EXPECT_TRUE(rollup.IsPanelOpen(page));
    // The next group's row got no window; the group's tag closes the rollout.
    const ObjPanelControl* c = dynamic_cast<const ObjPanelControl*>(panel.ChildAt(4));
    EXPECT_EQ(GetDlgItem(dialog, c->ItemId()), nullptr);
    // The cell is changed directly, without a message, so the page closes only because the next
    // layout reads the tag again.
    owner.ValueM<BoolCell>(MaxRowOwner::kBool).Ini(false);
    panel.LayoutGroup(0, dialog);
    EXPECT_FALSE(rollup.IsPanelOpen(page));
    // No window: nothing laid out.
    panel.LayoutGroup(0, nullptr);
    // The height is still that of the last layout that had a window.
    EXPECT_EQ(rollup.GetPageDlgHeight(page), 50);
    panel.EndEditObj();
}

TEST_F(MaxNumPanelTest, RolloutMessages)
{
    BoundPanel panel;
    DblParamCell range;
    range.IniRatio(0.5, -10, 10);
    panel.AddGroup(TagPath(), false, "G", true);
    panel.AddBoolControl(OwnerPath(MaxRowOwner::kIntFlag, IntCell::kShortKey), "Flag", always);
    panel.AddDblControl(OwnerPath(MaxRowOwner::kDbl, DblCell::kShortKey), e_UnitType_Plain, range, "D", always);
    panel.BuildParamBlockDesc(nullptr);
    panel.Bind(owner, {{1, MaxRowOwner::kIntFlag}, {2, MaxRowOwner::kDbl}});
    // Built from the panel's own description, so that the refresh and matrix ids asked for below
    // exist in it.
    IParamBlock2 block(*panel.DescP());
    panel.SetParamBlock(&block);
    panel.BeginEditObj(true);
    const int flagId = dynamic_cast<ObjPanelControl*>(panel.ChildAt(1))->ItemId();
    const int dblId = dynamic_cast<ObjPanelControl*>(panel.ChildAt(2))->ItemId();

    // The answer is 0, but the message lays out the group: the check box looked up next exists
    // only after it.
    EXPECT_EQ(panel.HandleMessage(0, 0, dialog, WM_INITDIALOG, 0, 0), 0);
    HWND check = GetDlgItem(dialog, flagId);
    ASSERT_NE(check, nullptr);
    // Packs a command as Windows sends it, with the control's id in the low word and the
    // notification code in the high word.
    const auto command = [&](int code) { return WPARAM(flagId) | (WPARAM(code) << 16); };

    // Code 2: answered 1, the cell untouched, no redraw.
    SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(panel.HandleMessage(0, 0, dialog, WM_COMMAND, command(2), 0), 1);
    EXPECT_EQ(owner.ValueM<IntCell>(MaxRowOwner::kIntFlag).Int(), 0);
    EXPECT_EQ(maxsim::ViewRedrawCount(), 0);
    // Codes 0 and 1: the row takes the check box, the refresh parameter is touched, views redrawn.
    EXPECT_EQ(panel.HandleMessage(0, 0, dialog, WM_COMMAND, command(0), 0), 0);
    EXPECT_NE(owner.ValueM<IntCell>(MaxRowOwner::kIntFlag).Int(), 0);
    EXPECT_TRUE(block.IsSet(ParamID(panel.RefreshId())));
    ASSERT_EQ(maxsim::ViewRedrawCount(), 1);
    EXPECT_EQ(maxsim::ViewRedrawFlags(0), 8u);
    SendMessageW(check, BM_SETCHECK, BST_UNCHECKED, 0);
    EXPECT_EQ(panel.HandleMessage(0, 0, dialog, WM_COMMAND, command(1), 0), 0);
    EXPECT_EQ(owner.ValueM<IntCell>(MaxRowOwner::kIntFlag).Int(), 0);
    EXPECT_EQ(maxsim::ViewRedrawCount(), 2);
    // An id no row holds: not handled.
    EXPECT_EQ(panel.HandleMessage(0, 0, dialog, WM_COMMAND, WPARAM(100), 0), 0);
    // The count stays at 2, so a command from an unknown id does not redraw the views.
    EXPECT_EQ(maxsim::ViewRedrawCount(), 2);
    EXPECT_EQ(panel.HandleMessage(0, 0, dialog, 0x011F, 0, 0), 1);
    EXPECT_EQ(panel.HandleMessage(0, 0, dialog, 0x0200, 0, 0), 0);

    // The spinner change runs the after-change steps.
    SpinnerOf(dialog, dblId + 1)->SetValue(2.5f, FALSE);
    EXPECT_EQ(panel.HandleMessage(0, 0, dialog, 0x658, WPARAM(dblId + 1), 0), 1);
    EXPECT_DOUBLE_EQ(owner.ValueM<DblCell>(MaxRowOwner::kDbl).Value(), 2.5);
    EXPECT_EQ(maxsim::ViewRedrawCount(), 3);
    // Spinner button down and up store the node matrix only for a panel on a node.
    EXPECT_EQ(panel.HandleMessage(0, 0, dialog, 0x659, 0, 0), 1);
    EXPECT_EQ(panel.HandleMessage(0, 0, dialog, 0x65A, 0, 0), 1);
    EXPECT_FALSE(panel.HasNode());
    EXPECT_FALSE(block.IsSet(ParamID(panel.NodeMatrixId())));

    panel.EndEditObj();
    // The block was declared after the panel and is destroyed before it, so the panel must let go
    // of it here. The loop then checks that the children dropped their pointers too, the group
    // included.
    panel.SetParamBlock(nullptr);
    for (int i = 0; i < panel.ChildCount(); ++i) {
        const MaxControl* c = dynamic_cast<const MaxControl*>(panel.ChildAt(i));
        EXPECT_TRUE(c && c->ParamBlock() == nullptr) << i;
    }
}

TEST_F(MaxNumPanelTest, EnterInAnEditOpensAndEndsTheUndo)
{
    ASSERT_EQ(LibInitialize(), 1);
    BoundPanel panel;
    panel.AddGroup(TagPath(), false, "G", true);
    panel.AddBoolControl(OwnerPath(MaxRowOwner::kIntFlag, IntCell::kShortKey), "Flag", always);
    panel.BuildParamBlockDesc(nullptr);
    panel.Bind(owner, {{1, MaxRowOwner::kIntFlag}});
    panel.BeginEditObj(false);
    panel.LayoutGroup(0, dialog);
    const int flagId = dynamic_cast<ObjPanelControl*>(panel.ChildAt(1))->ItemId();
    BUndo* undo = MaxScene::Get()->UndoM();

    // The tests compare with this count and not with zero, since holds may have begun before this
    // point.
    const int begins = maxsim::HoldBegins();
    EXPECT_EQ(panel.HandleMessage(0, 0, dialog, 0x6AD, WPARAM(flagId), 0), 1);
    EXPECT_FALSE(undo->m_open);
    // One message begins exactly one hold and closes the undo again before it returns.
    EXPECT_EQ(maxsim::HoldBegins(), begins + 1);
    EXPECT_EQ(maxsim::ViewRedrawCount(), 1);
    // An id of no row: the undo is still begun and ended, nothing else.
    EXPECT_EQ(panel.HandleMessage(0, 0, dialog, 0x6AD, WPARAM(5), 0), 1);
    EXPECT_FALSE(undo->m_open);
    EXPECT_EQ(maxsim::HoldBegins(), begins + 2);
    EXPECT_EQ(maxsim::ViewRedrawCount(), 1);
    // An undo open already is not begun again, and is ended.
    undo->Begin("Outer", "");
    // Read after Begin, so it already includes the outer undo. An equal count afterwards shows
    // that the handler did not begin a second one.
    const int outer = maxsim::HoldBegins();
    EXPECT_EQ(panel.HandleMessage(0, 0, dialog, 0x6AD, WPARAM(flagId), 0), 1);
    EXPECT_EQ(maxsim::HoldBegins(), outer);
    // The handler ends the undo even though it did not open it, so a caller with an open undo
    // finds it closed after this message.
    EXPECT_FALSE(undo->m_open);
    panel.EndEditObj();
}

TEST_F(MaxNumPanelTest, EveryMessageInsideALayoutIsAnsweredZero)
{
    // A procedure that sends its page a message while the page is laid out.
    class Reentrant : public MaxBoolControl {
    public:
        using MaxBoolControl::MaxBoolControl;
        void CreateWindowControls(Window d, const tagRECT* r, int& y) override
        {
            // The base call comes first so that the row's own windows exist when the messages
            // arrive in the middle of the layout.
            MaxBoolControl::CreateWindowControls(d, r, y);
            if (MaxNumPanel* p = dynamic_cast<MaxNumPanel*>(PanelP())) {
                // Outside a layout this message and the next are both answered 1, as the rollout
                // message test shows, so two zeros can only come from the check for a running
                // layout.
                answers.push_back(p->HandleMessage(0, 0, d, 0x011F, 0, 0));
                answers.push_back(p->HandleMessage(0, 0, d, 0x658, 0, 0));
            }
        }
        std::vector<INT_PTR> answers;
    };
    MaxNumPanel panel(kNoMapKey);
    panel.AddGroup(TagPath(), false, "G", true);
    // The row is handed to the panel through ConnectAdd. The plain pointer is kept to read the
    // answers while the panel is still alive.
    Reentrant* row = new Reentrant(0, OwnerPath(MaxRowOwner::kBool, BoolCell::kShortKey), "R", always);
    panel.ConnectAdd(row);
    panel.BuildParamBlockDesc(nullptr);
    panel.BeginEditObj(false);
    panel.LayoutGroup(0, dialog);
    EXPECT_EQ(row->answers, (std::vector<INT_PTR>{0, 0}));
    EXPECT_EQ(maxsim::ViewRedrawCount(), 0);
    panel.EndEditObj();
}

TEST_F(MaxNumPanelTest, UtilityPagesOnePerGroup)
{
    InstallCustomControls();
    BoundPanel panel;
    panel.AddGroup(TagPath(), false, "One", true);
    panel.AddBoolControl(OwnerPath(MaxRowOwner::kIntFlag, IntCell::kShortKey), "A", always);
    panel.AddGroup(TagPath(), false, "Two", true);
    panel.AddBoolControl(OwnerPath(MaxRowOwner::kBool, BoolCell::kShortKey), "B", always);
    panel.BuildParamBlockDesc(nullptr);
    panel.Bind(owner, {{1, MaxRowOwner::kIntFlag}, {3, MaxRowOwner::kBool}});
    const int before = rollup.GetNumPanels();
    // The list of added pages is shared between tests, so it is emptied before the two expected
    // here are counted.
    maxcust::PageAdds().clear();
    panel.BeginEditUtil();
    EXPECT_TRUE(panel.IsPlatfPanelActive());
    ASSERT_EQ(maxcust::PageAdds().size(), 2u);
    for (const maxcust::PageAdd& add : maxcust::PageAdds()) {
        EXPECT_EQ(add.instance, g_hinstance);
        EXPECT_EQ(add.dlgTemplate, 134);
        EXPECT_EQ(add.proc, &MaxNumPanelUtilDlgProc);
        // The page is added without a title. The names One and Two, read further down, are set on
        // it afterwards.
        EXPECT_EQ(add.title, L"");
        EXPECT_EQ(add.param, 0);
        EXPECT_EQ(add.flags, 0u);
        EXPECT_EQ(add.category, 4000);
    }
    ASSERT_EQ(rollup.GetNumPanels(), before + 2);
    ASSERT_EQ(s_handle_panels.Count(), 2);
    HWND one = s_handle_panels[0]->m_window;
    HWND two = s_handle_panels[1]->m_window;
    EXPECT_EQ(s_handle_panels[0]->m_group_index, 0);
    // The index is the group's position among the children and not its number among the groups:
    // group, row, group puts the second one at 2.
    EXPECT_EQ(s_handle_panels[1]->m_group_index, 2);
    EXPECT_STREQ(rollup.GetPageTitle(rollup.GetPanelIndex(one)), L"One");
    EXPECT_STREQ(rollup.GetPageTitle(rollup.GetPanelIndex(two)), L"Two");
    EXPECT_EQ(rollup.GetPageDlgHeight(rollup.GetPanelIndex(two)), 30);
    // The page's procedure routes the page's messages; a window without a record is answered TRUE.
    const int aId = dynamic_cast<ObjPanelControl*>(panel.ChildAt(1))->ItemId();
    SendMessageW(GetDlgItem(one, aId), BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageW(one, WM_COMMAND, WPARAM(aId), 0), 0);
    EXPECT_NE(owner.ValueM<IntCell>(MaxRowOwner::kIntFlag).Int(), 0);
    // The fixture's dialog was not opened by BeginEditUtil and has no record in s_handle_panels,
    // so the procedure cannot find a panel for it.
    EXPECT_EQ(MaxNumPanelUtilDlgProc(dialog, WM_COMMAND, WPARAM(aId), 0), TRUE);
    panel.EndEditUtil();
    EXPECT_FALSE(panel.IsPlatfPanelActive());
    // EndEditUtil has to remove the records together with the pages, or the next utility panel
    // would find old entries in the shared list.
    EXPECT_EQ(s_handle_panels.Count(), 0);
    EXPECT_EQ(rollup.GetNumPanels(), before);
    EXPECT_FALSE(IsWindow(one));
}

TEST_F(MaxNumPanelTest, UtilityRecordOfAPanelGoneIsAnsweredTrue)
{
    InstallCustomControls();
    std::unique_ptr<MaxNumPanel> panel(new MaxNumPanel(kNoMapKey));
    panel->AddGroup(TagPath(), false, "One", true);
    panel->BuildParamBlockDesc(nullptr);
    panel->BeginEditUtil();
    ASSERT_EQ(s_handle_panels.Count(), 1);
    HWND page = s_handle_panels[0]->m_window;
    // The panel goes without EndEditUtil, so its record stays in the list. The page's procedure
    // must notice that the panel is gone before it uses it.
    panel.reset();
    EXPECT_EQ(MaxNumPanelUtilDlgProc(page, WM_INITDIALOG, 0, 0), TRUE);
    // With no panel left to call EndEditUtil, the page and its record are removed by hand, so that
    // later tests find the shared list empty.
    GetCOREInterface()->DeleteRollupPage(page);
    s_handle_panels.Delete(0);
}

TEST_F(MaxNumPanelTest, NodeMatrixWithoutABlockIsLeftAlone)
{
    MaxNumPanel panel(kNoMapKey);
    panel.BuildParamBlockDesc(nullptr);
    const auto same = [](const Matrix3& a, const Matrix3& b) {
        for (int i = 0; i < 4; ++i)
            if (!(a.row[i] == b.row[i])) return false;
        return true;
    };
    Matrix3 m;
    // A recognisable last row, so that a matrix overwritten with a default would differ from the
    // copy.
    m.SetRow(3, Point3(1, 2, 3));
    const Matrix3 before = m;
    panel.GetNodeMatrix(m, 0);
    EXPECT_TRUE(same(m, before));
    // Without a block this call and the next have nowhere to write and must simply return.
    panel.SetNodeMatrix(m, 0);
    panel.TouchRefreshParam();

    IParamBlock2 block(*panel.DescP());
    panel.SetParamBlock(&block);
    // Written and read at the same time, 5, so the comparison does not depend on how the value
    // changes between times.
    panel.SetNodeMatrix(before, 5);
    Matrix3 read;
    panel.GetNodeMatrix(read, 5);
    EXPECT_TRUE(same(read, before));
    panel.SetParamBlock(nullptr);
    EXPECT_EQ(panel.ParamBlockP(), nullptr);
}

TEST_F(MaxNumPanelTest, WorkingPanelsAreMaxPanelsFilledFromTheTemplate)
{
    ASSERT_EQ(LibInitialize(), 1);
    std::unique_ptr<ObjPanel> made(ObjPanel::Create());
    MaxNumPanel* working = dynamic_cast<MaxNumPanel*>(made.get());
    ASSERT_NE(working, nullptr);
    EXPECT_EQ(working->OwnerKey(), 0u);
    MaxNumPanel* wall = dynamic_cast<MaxNumPanel*>(Choice::GetNumPanel(Crc64OfName("WallObj")));
    ASSERT_NE(wall, nullptr);
    working->Ini(*wall);
    // The working panel uses the template's description and does not build its own, so its
    // parameter ids are the template's as well: 32 for the refresh parameter and 32 + 7 = 39 for
    // the last table.
    EXPECT_EQ(working->DescUsedP(), wall->DescP());
    EXPECT_EQ(working->RefreshId(), 32);
    EXPECT_EQ(working->DynIdVec4(0), 39);
    EXPECT_EQ(working->ChildCount(), wall->ChildCount());
}

TEST_F(MaxNumPanelTest, AWallsRolloutsOpenFromItsDescription)
{
    ASSERT_EQ(LibInitialize(), 1);
    std::unique_ptr<WallObj> wall(new WallObj());
    wall->IniObj();
    MaxNumPanel* panel = dynamic_cast<MaxNumPanel*>(wall->PanelM());
    ASSERT_NE(panel, nullptr);
    ParamBlockDesc2* desc = panel->DescUsedP();
    ASSERT_NE(desc, nullptr);
    ASSERT_FALSE(desc->map_specs.empty());
    // The block must match the description the panel uses, because the panel reaches its
    // parameters by the ids found there.
    IParamBlock2 block(*desc);
    panel->SetParamBlock(&block);
    panel->BeginEditObj(true);
    const int before = rollup.GetNumPanels();
    const std::vector<HWND> pages = maxcust::OpenParamMapRollouts(*desc);
    ASSERT_EQ(pages.size(), desc->map_specs.size());
    EXPECT_EQ(rollup.GetNumPanels(), before + int(pages.size()));
    for (HWND page : pages) {
        const int index = rollup.GetPanelIndex(page);
        // A height of 10 is that of a page without rows, so a group whose rows are all hidden
        // still passes.
        EXPECT_GE(rollup.GetPageDlgHeight(index), 10);
        EXPECT_NE(rollup.GetPageTitle(index), nullptr);
    }
    EXPECT_STREQ(rollup.GetPageTitle(rollup.GetPanelIndex(pages[0])), L"Snapping");
    // A command to a page reaches the panel through the page's procedure.
    EXPECT_EQ(SendMessageW(pages[0], 0x011F, 0, 0), 1);
    // The pages close while the panel is still in editing, since their messages go to it.
    maxcust::CloseParamMapRollouts(pages);
    EXPECT_EQ(rollup.GetNumPanels(), before);
    panel->EndEditObj();
    // The block is destroyed before the wall, whose panel would otherwise keep a pointer to it.
    panel->SetParamBlock(nullptr);
}

TEST_F(MaxNumPanelTest, SpinnerButtonsStoreTheNodeMatrixOfAWrappedObject)
{
    ASSERT_EQ(LibInitialize(), 1);
    INode* node = maxsim::NewNode(nullptr, maxsim::NewEditableMesh(Mesh()));
    Matrix3 tm;
    tm.SetRow(3, Point3(1, 2, 3));
    // Only the translation row is set, to values easy to recognise when they are read back from
    // the block.
    node->SetNodeTM(0, tm);
    MaxWrap wrap(*MaxScene::Get(), node);
    std::unique_ptr<WallObj> wall(new WallObj());
    wall->IniObj();
    MaxNumPanel* panel = dynamic_cast<MaxNumPanel*>(wall->PanelM());
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->HasNode());
    // The panel finds its node through the object's wrap, so HasNode turns true without any call
    // on the panel itself.
    wall->m_wrap = static_cast<const Wrap*>(&wrap);
    EXPECT_TRUE(panel->HasNode());
    IParamBlock2 block(*panel->DescUsedP());
    panel->SetParamBlock(&block);
    // No window is needed here: the spinner messages for button down and up work on the node and
    // the block only.
    EXPECT_EQ(panel->HandleMessage(0, 0, nullptr, 0x659, 0, 0), 1);
    Matrix3 stored;
    panel->GetNodeMatrix(stored, 0);
    EXPECT_TRUE(stored.row[3] == Point3(1, 2, 3));
    // The node moves between button down and button up. Reading 4, 5, 6 afterwards shows that the
    // release stores the matrix anew and does not keep the one from the press.
    tm.SetRow(3, Point3(4, 5, 6));
    node->SetNodeTM(0, tm);
    EXPECT_EQ(panel->HandleMessage(0, 0, nullptr, 0x65A, 0, 0), 1);
    panel->GetNodeMatrix(stored, 0);
    EXPECT_TRUE(stored.row[3] == Point3(4, 5, 6));
    panel->SetParamBlock(nullptr);
    wall->m_wrap = static_cast<const Wrap*>(nullptr);
}
