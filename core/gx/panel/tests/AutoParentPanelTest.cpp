#include "core/cell/requests/MessageCell.h"
#include "core/cell/values/EnumCells.h"
#include "core/options/Opt.h"
#include "testing/panel/PanelFixtures.h"
#include "testing/panel/TestNumPanel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The scene layer's choice, known here by its key only.
struct ChoiceKeys {
    static constexpr unsigned long long kShortKey = AutoParentOpt::kChoiceKey;
};

// An edited object: a choice that counts the suggested-parent requests it gets.
class TestChoiceObj : public HCell {
    KALDO_CELL_KEYS(TestChoiceObj, ChoiceKeys)
public:
    static HCell* Create() { return new TestChoiceObj(); }
    SSlave<Cell> Processing(const Cell& action) override
    {
        if (action.ShortKey() != Choice_SetSuggest::kShortKey) return HCell::Processing(action);
        ++m_suggested;
        return SSlave<Cell>();
    }
    int m_suggested = 0;
};

}  // namespace

// Registered through the panel tests' AddTestCellClasses.
void AddAutoParentTestClasses(CellClassList& list) { AddCellClass<TestChoiceObj>(list); }

namespace {

AutoParentOpt& ItemOf(Opt& opt, int item)
{
    AutoParentOpt* a = dynamic_cast<AutoParentOpt*>(opt.Item(item));
    EXPECT_NE(a, nullptr) << item;
    return *a;
}

BTag* ModeTag(Opt& opt, int item) { return ItemOf(opt, item).TagAt(AutoParentOpt::kMode); }

std::string Hex(unsigned long long k)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "%llx", k);
    return buf;
}

// The group AddPanel laid out as the panel's only child, or null.
const TestHGroupControl* OnlyGroup(const HCell& panel)
{
    EXPECT_EQ(panel.ChildCount(), 1);
    return panel.ChildCount() == 1 ? dynamic_cast<const TestHGroupControl*>(panel.ChildAt(0)) : nullptr;
}

struct ItemCase {
    int item;
    const char* name;
};
const ItemCase kItems[] = {
    {Opt::kBoolAutoParent, "BoolAutoParent"},
    {Opt::kPickAutoParent, "PickAutoParent"},
    {Opt::kWinDoorAutoParent, "WinDoorAutoParent"},
};

// A live panel of the test host on an edited object and an options tree, from a template.
struct LivePanel {
    LivePanel(ObjPanel& tmpl, TestChoiceObj& owner, Opt& opt)
    {
        TestPanelFactoryGuard guard;
        m_panel.SetObj(ObjPanel::Create());
        m_panel->AddTagsRootPath(owner, true);
        m_panel->AddTagsRootPath(opt, false);
        m_panel->Ini(tmpl);
    }
    TestBtnControl* Button() const { return Row<TestBtnControl>(0); }
    TestComboControl* Combo() const { return Row<TestComboControl>(1); }
    template <class C>
    C* Row(int i) const
    {
        HCell* group = m_panel->ChildAt(0);
        return group && group->ShortKey() == TestHGroupControl::kShortKey ? dynamic_cast<C*>(group->ChildAt(i))
                                                                          : nullptr;
    }
    SObject<ObjPanel> m_panel;
};

}  // namespace

TEST(AutoParentPanel, OneHorizontalGroupWithTheButtonAndTheCombo)
{
    Opt opt;
    TestNumPanel tmpl(TestChoiceObj::kShortKey);
    ItemOf(opt, Opt::kPickAutoParent).AddPanel(tmpl);

    const TestHGroupControl* group = OnlyGroup(tmpl);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(tmpl.CurrentParentP(), &tmpl);  // the group is closed again
    ASSERT_EQ(group->ChildCount(), 2);

    const TestBtnControl* button = dynamic_cast<const TestBtnControl*>(group->ChildAt(0));
    ASSERT_NE(button, nullptr);
    EXPECT_STREQ(button->Label().Text(), "Change Parent");
    EXPECT_EQ(button->ConditionC(), nullptr);
    ASSERT_EQ(button->Script().Count(), 1);
    ASSERT_NE(button->Script().EntryAt(0), nullptr);
    EXPECT_EQ(button->Script().EntryAt(0)->first, Choice_SetSuggest::kShortKey);
    // The button names the edited object itself: the panel's owner class, no tag.
    const TagPath& choice = button->Path();
    ASSERT_EQ(choice.Count(), 1);
    EXPECT_EQ(choice[0]->m_owner_key, TestChoiceObj::kShortKey);
    EXPECT_EQ(choice[0]->m_index.m_value, -1);

    const TestComboControl* combo = dynamic_cast<const TestComboControl*>(group->ChildAt(1));
    ASSERT_NE(combo, nullptr);
    EXPECT_STREQ(combo->Label().Text(), "Auto Parent");
    EXPECT_EQ(combo->ConditionC(), nullptr);
    ASSERT_EQ(combo->Texts().m_count, 3);
    EXPECT_STREQ(combo->Texts().m_array[0], "manual");
    EXPECT_STREQ(combo->Texts().m_array[1], "selected");
    EXPECT_STREQ(combo->Texts().m_array[2], "picked");
    EXPECT_EQ(combo->ItemsPath().Count(), 0);
    // From the options tree through the item holding this cell to its Mode.
    const TagPath& mode = combo->Path();
    ASSERT_EQ(mode.Count(), 2);
    EXPECT_EQ(mode[0]->m_owner_key, Opt::kShortKey);
    EXPECT_EQ(mode[0]->m_index.m_value, Opt::kPickAutoParent);
    EXPECT_EQ(mode[0]->m_value_key, AutoParentOpt::kShortKey);
    EXPECT_EQ(mode[1]->m_owner_key, AutoParentOpt::kShortKey);
    EXPECT_EQ(mode[1]->m_index.m_value, AutoParentOpt::kMode);
    EXPECT_EQ(mode[1]->m_value_key, ec_Suggest::kShortKey);
    EXPECT_FALSE(mode.m_by_name);
    EXPECT_EQ(std::string(mode.m_text.Text()), "Opt(" + Hex(Opt::kShortKey) + ")->PickAutoParent(" +
                                                   Hex(AutoParentOpt::kShortKey) + ")->Mode(" +
                                                   Hex(ec_Suggest::kShortKey) + ")");

    // Each row's path is entered before the row, as every template row's.
    ASSERT_EQ(tmpl.TagPaths().Count(), 2);
    EXPECT_TRUE(*tmpl.TagPaths()[0] == choice);
    EXPECT_TRUE(*tmpl.TagPaths()[1] == mode);
}

TEST(AutoParentPanel, RowsFollowWhatTheHostPanelHasAlreadyLaidOut)
{
    Opt opt;
    TestNumPanel tmpl(TestChoiceObj::kShortKey);
    tmpl.AddStaticTextControl("Before", ConditionWrapper());
    ItemOf(opt, Opt::kBoolAutoParent).AddPanel(tmpl);
    tmpl.AddStaticTextControl("After", ConditionWrapper());
    ASSERT_EQ(tmpl.ChildCount(), 3);
    EXPECT_EQ(tmpl.ChildAt(0)->ShortKey(), TestStaticTextControl::kShortKey);
    EXPECT_EQ(tmpl.ChildAt(1)->ShortKey(), TestHGroupControl::kShortKey);
    EXPECT_EQ(tmpl.ChildAt(1)->ChildCount(), 2);
    EXPECT_EQ(tmpl.ChildAt(2)->ShortKey(), TestStaticTextControl::kShortKey);

    // A panel without host rows (as the LightWave one) takes none; only the paths are listed.
    ObjPanel plain(TestChoiceObj::kShortKey);
    ItemOf(opt, Opt::kBoolAutoParent).AddPanel(plain);
    EXPECT_EQ(plain.ChildCount(), 0);
    EXPECT_EQ(plain.TagPaths().Count(), 2);
    EXPECT_EQ(plain.CurrentParentP(), &plain);
}

TEST(AutoParentPanel, EachItemBindsItsOwnModeInTheLivePanel)
{
    for (const ItemCase& c : kItems) {
        SCOPED_TRACE(c.name);
        Opt laidOut;  // the tree the template was laid out from
        TestNumPanel tmpl(TestChoiceObj::kShortKey);
        ItemOf(laidOut, c.item).AddPanel(tmpl);
        const std::string text = tmpl.TagPaths().Count() == 2 ? tmpl.TagPaths()[1]->m_text.Text() : "";
        EXPECT_NE(text.find(std::string("->") + c.name + "("), std::string::npos) << text;

        // The live panel edits another tree: paths go by position, not by cell.
        Opt opt;
        TestChoiceObj owner;
        LivePanel live(tmpl, owner, opt);
        TestComboControl* combo = live.Combo();
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->ConnectorC().TagP(), ModeTag(opt, c.item));
        EXPECT_NE(combo->ConnectorC().TagP(), ModeTag(laidOut, c.item));
        EXPECT_TRUE(combo->IsEnabled());
        EXPECT_EQ(combo->ItemCount(), 3);

        // Choosing "selected" changes this item's Mode only.
        const int before[] = {0, 2, 2};  // the items' initial modes, in table order
        combo->SetValueDirt(1);
        for (int k = 0; k < 3; ++k) {
            const EnumICell* e = dynamic_cast<const EnumICell*>(ItemOf(opt, kItems[k].item).TagValueAt(0)->Value());
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->Int(), kItems[k].item == c.item ? 1 : before[k]) << kItems[k].name;
        }
        EXPECT_EQ(combo->IntValue(), 1);

        // The button's target is the edited object, never the options tree; pressing it asks
        // the object for the suggested parent.
        TestBtnControl* button = live.Button();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->TargetP(), &owner);
        EXPECT_TRUE(button->IsEnabled());
        EXPECT_TRUE(button->Press());
        EXPECT_EQ(owner.m_suggested, 1);
    }
}

TEST(AutoParentPanel, WithoutAnOwnerKeyTheButtonNamesAnyChoice)
{
    Opt opt;
    TestNumPanel tmpl(0);
    ItemOf(opt, Opt::kWinDoorAutoParent).AddPanel(tmpl);
    TagPath choice;
    AutoParentOpt::CalcChoicePath(tmpl, choice);
    ASSERT_EQ(choice.Count(), 1);
    EXPECT_EQ(choice[0]->m_owner_key, AutoParentOpt::kChoiceKey);
    EXPECT_EQ(choice[0]->m_index.m_value, -1);
    EXPECT_EQ(std::string(choice.m_text.Text()), "Choice(" + Hex(AutoParentOpt::kChoiceKey) + ")");

    TestChoiceObj owner;
    LivePanel live(tmpl, owner, opt);
    ASSERT_NE(live.Button(), nullptr);
    EXPECT_EQ(live.Button()->TargetP(), &owner);

    // An owner that is no choice gives the button no target: it stays disabled.
    TestNumPanel other(0);
    ItemOf(opt, Opt::kWinDoorAutoParent).AddPanel(other);
    TestPanelFactoryGuard guard;
    SObject<ObjPanel> panel(ObjPanel::Create());
    HCell notAChoice;
    panel->AddTagsRootPath(notAChoice, true);
    panel->AddTagsRootPath(opt, false);
    panel->Ini(other);
    const HCell* group = panel->ChildAt(0);
    ASSERT_NE(group, nullptr);
    const TestBtnControl* button = dynamic_cast<const TestBtnControl*>(group->ChildAt(0));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->TargetP(), nullptr);
}

TEST(AutoParentPanel, ALoneOptionStartsItsPathAtItself)
{
    AutoParentOpt lone;
    TagPath mode;
    lone.CalcModePath(mode);
    ASSERT_EQ(mode.Count(), 1);
    EXPECT_EQ(mode[0]->m_owner_key, AutoParentOpt::kShortKey);
    EXPECT_EQ(mode[0]->m_index.m_value, AutoParentOpt::kMode);
    EXPECT_EQ(mode[0]->m_value_key, ec_Suggest::kShortKey);
    EXPECT_EQ(std::string(mode.m_text.Text()),
              "AutoParentOpt(" + Hex(AutoParentOpt::kShortKey) + ")->Mode(" + Hex(ec_Suggest::kShortKey) + ")");

    // As a root of its own, the combo binds to its Mode.
    TestNumPanel tmpl(TestChoiceObj::kShortKey);
    lone.AddPanel(tmpl);
    TestPanelFactoryGuard guard;
    SObject<ObjPanel> panel(ObjPanel::Create());
    panel->AddTagsRootPath(lone, false);
    panel->Ini(tmpl);
    const HCell* group = panel->ChildAt(0);
    ASSERT_NE(group, nullptr);
    const TestComboControl* combo = dynamic_cast<const TestComboControl*>(group->ChildAt(1));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->ConnectorC().TagP(), lone.TagAt(AutoParentOpt::kMode));

    // A path formed again replaces the old one.
    lone.CalcModePath(mode);
    EXPECT_EQ(mode.Count(), 1);
}
