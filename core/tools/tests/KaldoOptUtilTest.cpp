/*
 * Checks a utility that holds a suggestion choice, the integer "TestVal" and a panel, together
 * with the strip of three buttons that writes "TestVal". The tests reach the items by position
 * through TagValueAt and compare cell pointers before and after a call to see that nothing was
 * replaced. One test presses a button at a point taken from its computed box, another records the
 * texts drawn, and the last makes the utility from its key alone.
 */
#include <gtest/gtest.h>

#include "core/cell/model/Tag.h"
#include "core/cell/values/EnumCells.h"
#include "core/cell/values/IntCell.h"
#include "core/options/Options.h"
#include "core/tools/KaldoOptUtil.h"
#include "core/tools/ToolClasses.h"
#include "core/tools/tests/ScreenBox.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/tools/ToolScripts.h"

#include <string>
#include <vector>

static_assert(Util::kShortKey == 0xd1edf351e03028f6ull);
// Util's base key and Choice's key are the same literal, so the chain from KaldoOptUtil through
// Util to Choice is fixed at compile time.
static_assert(Util::kBaseShortKey == 0x3a9e34b7ae983b10ull);
static_assert(Choice::kShortKey == 0x3a9e34b7ae983b10ull);
static_assert(KaldoOptUtil::kShortKey == 0x27a3dccb7ac50670ull);
static_assert(KaldoOptUtil::kBaseShortKey == Util::kShortKey);

namespace {

// Gives -1000 for a missing item, a value no test expects, so a lost item fails the comparison and
// cannot pass for the default 0.
int IntAt(const HCell& c, int position)
{
    const Tag* t = c.TagValueAt(position);
    return t ? t->Int() : -1000;
}

TEST(KaldoOptUtil, ItemsInOrderAndAllocTagsOnACompleteCellAddsNothing)
{
    OptionsReset opts;
    KaldoOptUtil u;
    struct Item {
        const char* name;
        unsigned long long key;
    };
    const Item items[] = {
        {"SetSuggest", ec_SetSuggest::kShortKey}, {"TestVal", IntCell::kShortKey}, {"Pan", Crc64OfName("ObjPanel")}};
    ASSERT_EQ(u.TagCount(), 3);
    // Kept for the check after AllocTags: equal pointers show that the cells themselves stayed,
    // which equal values would not.
    Cell* cells[3] = {};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(items[i].name);
        const Tag* t = u.TagValueAt(i);
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t->Name().Text(), items[i].name);
        ASSERT_NE(t->Value(), nullptr);
        cells[i] = t->Value();
        // The panel is made through the class table: a plain cell where no panel class is linked.
        if (i == KaldoOptUtil::kPan && !Cell::FindDescriptor(items[i].key)) continue;
        EXPECT_EQ(t->Value()->ShortKey(), items[i].key);
    }
    EXPECT_EQ(IntAt(u, KaldoOptUtil::kTestVal), 0);
    EXPECT_EQ(u.PanCell(), cells[KaldoOptUtil::kPan]);

    u.AllocTags();
    ASSERT_EQ(u.TagCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(u.TagValueAt(i)->Value(), cells[i]);
    EXPECT_FALSE(u.IsTool());
    EXPECT_EQ(u.Tool(), nullptr);
}

TEST(KaldoOptUtil, DefaultTagsResetsTheSuggestionAndKeepsTestVal)
{
    OptionsReset opts;
    KaldoOptUtil u;
    // Both items are moved off 0 first; afterwards the suggestion must be 0 again while "TestVal"
    // still reads 2.
    u.SetSuggestDirt(2);
    *u.TagValueAt(KaldoOptUtil::kTestVal)->IntM() = 2;
    u.DefaultTags();
    EXPECT_EQ(u.SetSuggestValue(), 0);
    EXPECT_EQ(IntAt(u, KaldoOptUtil::kTestVal), 2);
}

// The three buttons sit in the strip's corner group, on "TestVal", each in its own cell; a press
// on one sets "TestVal" to its value and touches nothing else.
TEST(KaldoOptUtil, ButtonsSetTestValAndNothingElse)
{
    OptionsReset opts;
    KaldoOptUtil u;
    EXPECT_FALSE(u.m_buttons.m_owner.Obj());
    ButGroup* g = u.m_buttons.m_cornGroup.Obj();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->Count(), 3);
    struct Row {
        const char* name;
        int value;
        Vec2<int> cell;
    };
    // A button's column equals its value: "But3" writes 2 and sits in column 2 of row 0.
    const Row rows[] = {{"But1", 0, {0, 0}}, {"But2", 1, {1, 0}}, {"But3", 2, {2, 0}}};
    const Tag* testVal = u.TagValueAt(KaldoOptUtil::kTestVal);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i].name);
        ChoiceBut* b = dynamic_cast<ChoiceBut*>((*g)[i]);
        ASSERT_NE(b, nullptr);
        EXPECT_STREQ(b->m_text.Text(), rows[i].name);
        EXPECT_EQ(b->m_value, rows[i].value);
        EXPECT_EQ(b->m_cells.min.x, rows[i].cell.x);
        EXPECT_EQ(b->m_cells.min.y, rows[i].cell.y);
        // Compares the tag's address, because a button bound to another tag of equal value would
        // not change this utility.
        EXPECT_EQ(b->m_tag.Obj(), testVal);
    }

    // "But2", pressed at the centre of its box in a group placed at the origin.
    u.SetSuggestDirt(3);
    u.Refresh();
    // Taken after Refresh, so the comparison at the end covers the press alone.
    Cell* pan = u.PanCell();
    BBox2D<double, false> group;
    // The corners are assigned directly, so the box has to be marked as filled by hand.
    group.set = true;
    group.min = Vec2<double>(0, 0);
    group.max = Vec2<double>(120, 40);
    ChoiceBut* but2 = dynamic_cast<ChoiceBut*>((*g)[1]);
    ASSERT_NE(but2, nullptr);
    BBox2D<double, false> box;
    ASSERT_TRUE(but2->CalcBox(box, group, BEvent::kPixNoViewport));
    RecEvent ev;
    ev.type = MOUSE_DOWN;
    // MouseDown gets the same group box as CalcBox, so this centre lies inside the button it
    // tests.
    ev.vptPnt = ev.vptDownPnt = Vec2<double>((box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2);
    EXPECT_TRUE(but2->MouseDown(ev, group));
    EXPECT_EQ(IntAt(u, KaldoOptUtil::kTestVal), 1);
    // No button carries the value 3, so a press that wrote to the suggestion would show here.
    EXPECT_EQ(u.SetSuggestValue(), 3);
    EXPECT_EQ(u.TagCount(), 3);
    EXPECT_EQ(u.PanCell(), pan);
}

// The strip hangs from the visible area without a tool: its three buttons are drawn after the
// Util part, in order, and nothing while the viewport buttons are off.
TEST(KaldoOptUtil, DrawShowsTheStripAfterTheUtility)
{
    OptionsReset opts;
    ToolTestScene scene(ToolBranch::LightWave, options.Obj()->snapOptions);
    KaldoOptUtil u;
    Tag* enabled = g_opt.Obj()->OptionTag("Global", "ButtonsEnabled");
    ASSERT_NE(enabled, nullptr);
    for (int on : {1, 0}) {
        SCOPED_TRACE(on);
        *enabled->IntM() = on;
        // A new viewport for each pass keeps the texts recorded with the buttons on out of the
        // pass with them off.
        RecViewport view{RecHost::LightWave};
        view.SetOrtho(VIEW_TOP, 1.0, Box(-500, -500, 500, 500));
        u.Draw(view, scene);
        std::vector<std::string> texts;
        for (const RecCall& c : view.Of(RecCall::Text)) texts.push_back(c.text);
        const std::vector<std::string> expected =
            on ? std::vector<std::string>{"But1", "But2", "But3"} : std::vector<std::string>{};
        // Comparing whole lists checks the number and the order of the texts as well as their
        // wording.
        EXPECT_EQ(texts, expected);
    }
}

TEST(KaldoOptUtil, RegisteredWithItsFactory)
{
    std::unique_ptr<Cell> c(Cell::CreateByKey(KaldoOptUtil::kShortKey));
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->FullKey(), "KaldoOptUtil");
    EXPECT_EQ(c->BaseShortKey(), Util::kShortKey);
}

}  // namespace
