// The structural rows: group rollouts opened by their tag, columns of a horizontal group, the
// separator, texts, push buttons and the size of toolkit views.
#include "core/cell/requests/ScriptCell.h"
#include "hosts/max/MaxStructControls.h"
#include "hosts/max/MaxValueControls.h"
#include "hosts/max/tests/MaxControlSupport.h"
#include "standins/win32/Win32GdiStandIn.h"

namespace {

// Counts the scripts it is handed.
class ScriptTarget : public MaxRowOwner {
    // Gives the class a short key of its own, which the button test uses to name it in a tag path.
    KALDO_CELL_KEYS(ScriptTarget, MaxRowOwner)
public:
    // Counts on the way through and still hands the action to the base, so the owner's normal
    // behaviour and answer are kept.
    SSlave<Cell> Processing(const Cell& action) override
    {
        if (action.ShortKey() == ScriptCell::kShortKey) ++scripts;
        return MaxRowOwner::Processing(action);
    }
    int scripts = 0;
};

// Answers what the flag it watches holds.
class Watch : public ConditionBase {
public:
    // Keeps the address of the flag, not its value, so a test can flip the flag later. The flag
    // has to outlive the condition and its clones.
    explicit Watch(const bool* on) : m_on(on) {}
    // The clone watches the same flag, so flipping it also reaches a copy held by a row.
    ConditionBase* Clone() const override { return new Watch(m_on); }
    bool Condition(ObjPanel&) const override { return *m_on; }
    const bool* m_on;
};

}  // namespace

using MaxStructRows = MaxRolloutTest;

TEST_F(MaxStructRows, IdCountsAndParameterCounts)
{
    MaxGroupControl group(2, TagPath(), false, "G", true);
    MaxHGroupControl hgroup;
    MaxSeparatorControl separator;
    MaxStaticTextControl text(1, "T", ConditionWrapper());
    MaxBtnControl button(1, TagPath(), ScriptCell(), "B", ConditionWrapper());
    MaxGxControl gx(1, TagPath(), "V", ConditionWrapper());
    const MaxControl* rows[] = {&group, &hgroup, &separator, &text, &button, &gx};
    // Expected values in the order of rows. The two groups take neither a window id nor a
    // parameter, the separator and the text take one of each, and the button and the view take a
    // window id but no parameter.
    const int ids[] = {0, 0, 1, 1, 1, 1};
    const int params[] = {0, 0, 1, 1, 0, 0};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(rows[k]->WindowIdCount(), ids[k]) << k;
        EXPECT_EQ(rows[k]->ParamCount(), params[k]) << k;
    }
    EXPECT_EQ(group.MapId(), 2);
    // A group made without arguments has map id -1, which tells it from one with a real id such as
    // 0 or 2. Copy has to carry the id over, or the copy below would keep -1.
    EXPECT_EQ(MaxGroupControl().MapId(), -1);
    MaxGroupControl copy;
    copy.Copy(group);
    EXPECT_EQ(copy.MapId(), 2);
}

TEST_F(MaxStructRows, SeparatorIsGreyedAfterEveryLayout)
{
    MaxSeparatorControl line;
    // The constructor takes no id, so the test sets the one under which the dialog item is looked
    // up.
    line.SetItemIdForTest(100);
    Layout(line);
    EXPECT_EQ(Item(100).text, "___________________");
    EXPECT_EQ(Item(100).w, 196);
    EXPECT_FALSE(Item(100).enabled);
    // Enabling the item by hand and laying out again shows that the greying is repeated by each
    // layout and does not depend on the item being new.
    EnableWindow(GetDlgItem(dialog, 100), TRUE);
    EXPECT_EQ(Layout(line), 20);
    EXPECT_FALSE(Item(100).enabled);

    MaxStaticTextControl text(110, "Hello", ConditionWrapper());
    Layout(text);
    EXPECT_EQ(Item(110).text, "Hello");
    EXPECT_EQ(Item(110).w, 198);
}

TEST_F(MaxStructRows, HorizontalGroupColumns)
{
    MaxHGroupControl row;
    for (int i = 0; i < 3; ++i) row.ConnectAdd(new MaxBoolControl(100 + 10 * i, TagPath(), "c", ConditionWrapper()));
    ASSERT_EQ(row.ChildCount(), 3);
    EXPECT_EQ(Layout(row), 20);
    EXPECT_EQ(Item(100).x, 2);
    // Three columns are 66 wide each. Column k starts at 66 * k with a margin of 2, so the items
    // sit at 2, 68 and 134, and a margin on both sides leaves 66 - 4 = 62 for the width.
    EXPECT_EQ(Item(110).x, 66 + 2);
    EXPECT_EQ(Item(120).x, 132 + 2);
    EXPECT_EQ(Item(120).w, 66 - 4);

    MaxHGroupControl tall;
    tall.ConnectAdd(new MaxIntVec2Control(200, TagPath(), Cell::kShortKey, "P", ConditionWrapper()));
    tall.ConnectAdd(new MaxBoolControl(210, TagPath(), "c", ConditionWrapper()));
    // The tallest column sets the height: the vector row needs four lines of 20, the check box
    // beside it one, and the group takes 80.
    EXPECT_EQ(Layout(tall), 4 * 20);

    MaxHGroupControl empty;
    // Without children the group still takes one line.
    EXPECT_EQ(Layout(empty), 20);
}

TEST_F(MaxStructRows, GroupRolloutFollowsItsTag)
{
    IRollupWindow rollup;
    // The rollup is set for the whole process and is a local here, so the pointer is cleared again
    // at the end of the test before the object goes.
    maxsim::SetCommandPanelRollup(&rollup);
    MaxGroupControl group(0, TagPath(), false, "Settings", true);
    Bind(group, MaxRowOwner::kBool);
    group.SetDialogWindow(dialog);
    const int page = rollup.AddPage(dialog, true);
    // The tag is written directly and changes nothing on screen by itself. ApplyOpenState reads it
    // and closes or opens the page that belongs to the group's dialog.
    owner.ValueM<BoolCell>(MaxRowOwner::kBool).ValueM() = false;
    group.ApplyOpenState();
    EXPECT_FALSE(rollup.IsPanelOpen(page));
    owner.ValueM<BoolCell>(MaxRowOwner::kBool).ValueM() = true;
    group.ApplyOpenState();
    EXPECT_TRUE(rollup.IsPanelOpen(page));
    maxsim::SetCommandPanelRollup(nullptr);
}

TEST_F(MaxStructRows, ButtonRunsACopyOfItsScriptOrSwallowsTheClick)
{
    MaxBtnControl loose(100, TagPath(), ScriptCell(), "Go", ConditionWrapper());
    Layout(loose);
    EXPECT_EQ(Cust(100)->type, CBT_PUSH);
    // With an empty path the button has no target, yet a click on its own id is reported as
    // handled. The next id is not its own and is left to other rows.
    EXPECT_TRUE(loose.ImportFromDialog(0, 100, dialog));
    EXPECT_FALSE(loose.ImportFromDialog(0, 101, dialog));

    ScriptTarget target;
    TagPath self;
    // The path names just the target's class, so binding it resolves to the target cell itself.
    self.AddItem(ScriptTarget::kShortKey, -1, 0, "");
    MaxBtnControl bound(110, self, ScriptCell(), "Go", ConditionWrapper());
    bound.SetPanel(panel);
    bound.IniTags(target);
    ASSERT_NE(bound.TargetP(), nullptr);
    EXPECT_TRUE(bound.ImportFromDialog(0, 110, dialog));
    // One click delivers one script, counted when it arrives in ScriptTarget::Processing.
    EXPECT_EQ(target.scripts, 1);
}

TEST_F(MaxStructRows, ToolkitViewSizes)
{
    int w = 0, h = 0;
    // An available width of 191 gives 184 and one of 200 gives 196, both multiples of 4. The
    // height equals the width, except that "$small" or a 2 as third argument halves it: 184 / 2 =
    // 92.
    MaxGxControl::ViewSize(191, 2, 1, "", w, h);
    EXPECT_EQ(w, 184);
    EXPECT_EQ(h, 184);
    MaxGxControl::ViewSize(191, 2, 1, "$small", w, h);
    EXPECT_EQ(h, 92);
    MaxGxControl::ViewSize(191, 2, 2, "", w, h);
    EXPECT_EQ(h, 92);
    MaxGxControl::ViewSize(200, 2, 3, "", w, h);
    EXPECT_EQ(w, 196);
    EXPECT_EQ(h, 196);
}

// A view's enabled state follows its condition only while the host shows the panel, and each
// change (never a repeated answer) repaints the rollout once.
TEST_F(MaxStructRows, GxViewsFollowTheirConditionsWhileShown)
{
    bool second = true;
    // Two views in one row: the first has an empty condition, the second watches the flag.
    // Flipping the flag therefore changes one view.
    MaxGxControl row(300, TagPath(), TagPath(), TagPath(), "V", ConditionWrapper(),
                     ConditionWrapper(new Watch(&second)));
    ASSERT_EQ(row.ViewCount(), 2);
    row.SetPanel(panel);
    row.SetDialogWindow(dialog);
    // Reads how often the dialog was invalidated. The tests compare against a base count, since
    // setting up the row may already have repainted it.
    auto repaints = [&] {
        win32_standin::NativeState s{};
        EXPECT_TRUE(win32_standin::NativeStateOf(dialog, s));
        return s.invalidations;
    };
    const int base = repaints();

    // Hidden: nothing is looked at, so the change is still to come when the panel shows.
    panel.active = false;
    second = false;
    row.RefreshEnable();
    EXPECT_EQ(repaints(), base);

    panel.active = true;
    // The change made while hidden is noticed now and costs one repaint. The next call finds the
    // same answer and adds none.
    row.RefreshEnable();
    EXPECT_EQ(repaints(), base + 1);
    row.RefreshEnable();
    EXPECT_EQ(repaints(), base + 1) << "an unchanged answer repaints nothing";
    second = true;
    row.RefreshEnable();
    EXPECT_EQ(repaints(), base + 2);

    // Without a condition a view stays enabled: no change, no repaint.
    MaxGxControl plain(310, TagPath(), "P", ConditionWrapper());
    // This row shares the dialog with the first one, so a repaint caused by either would show in
    // the same count.
    plain.SetPanel(panel);
    plain.SetDialogWindow(dialog);
    plain.RefreshEnable();
    plain.RefreshEnable();
    EXPECT_EQ(repaints(), base + 2);
}
