/*
 * Checks the bundles that UiMasterCell::GenerateBundle builds under a parent box for a class key,
 * and the panel that a box fills with such bundles on UiBox_Generate_CellsList_Msg. The tests
 * build a tree and then walk it by child index, so they fix the order of the children: marker,
 * header, then a part with one row per tag when the class has tags. What a button sends is read
 * from the first entry of its script, and whom it acts on from the links of the same tag. The
 * fixture is made anew for each test, so the parent box starts out empty.
 */
#include "core/cell/gates/GCell.h"
#include "core/cell/requests/MessageCell.h"
#include "core/cell/requests/ScriptCell.h"
#include "core/cell/values/IntCell.h"
#include "core/gx/GxClasses.h"
#include "core/gx/UiMasterCell.h"
#include "core/gx/UiOptions.h"

#include "GxFixtures.h"
#include "WidgetTestCells.h"

#include <string>

namespace {
// A null cell or a cell of another class gives "?", so a wrong cell at the end of a path shows up
// as a failed string comparison and not as a crash.
std::string TextOf(const HCell* c)
{
    const UiText* t = dynamic_cast<const UiText*>(c);
    return t ? t->Text() : "?";
}
std::string TitleOf(const HCell* c)
{
    const UiButton* b = dynamic_cast<const UiButton*>(c);
    return b ? b->ButtonTitle() : "?";
}
}  // namespace

class UiBundles : public GxTest {
protected:
    UiBox m_parent;
};

TEST_F(UiBundles, GateCellsUnknownKeysAndNullCreatorsGiveNothing)
{
    const unsigned long long keys[] = {WndGx::kShortKey, 0x1234ull, ExTag::kShortKey};
    for (unsigned long long k : keys) {
        EXPECT_FALSE(UiMasterCell::GenerateBundle(m_parent, k, e_UiBoxSize(e_UiBoxSize::Fill)).Obj()) << k;
        // The parent has to stay empty after each key: a refusal may not leave a half-built bundle
        // behind.
        EXPECT_EQ(m_parent.ChildCount(), 0);
    }
}

TEST_F(UiBundles, AValueClassGivesTheMarkerAndTheHeader)
{
    SSlave<UiMasterCell> marker =
        UiMasterCell::GenerateBundle(m_parent, IntCell::kShortKey, e_UiBoxSize(e_UiBoxSize::Fill));
    // ASSERT and not EXPECT, because the lines below index children and use pointers that exist
    // only if this step worked.
    ASSERT_TRUE(marker.Obj());
    ASSERT_EQ(m_parent.ChildCount(), 1);
    UiBox* bundle = static_cast<UiBox*>(m_parent.ChildAt(0));
    EXPECT_STREQ(bundle->Title(), "IntCell");
    // Marker and header only. The third child with the tag rows, which UiButton gets in the next
    // test, is absent here, and with it the expand button in the title group.
    ASSERT_EQ(bundle->ChildCount(), 2);
    EXPECT_EQ(bundle->ChildAt(0), marker.Obj());
    const HCell* header = bundle->ChildAt(1);
    ASSERT_EQ(header->ChildCount(), 4);
    EXPECT_EQ(TextOf(header->ChildAt(0)->ChildAt(0)), "IntCell");
    EXPECT_EQ(header->ChildAt(0)->ChildCount(), 1);  // no expand button
    EXPECT_EQ(TitleOf(header->ChildAt(1)), "Process IntCell");
    EXPECT_EQ(TitleOf(header->ChildAt(2)), "Replace with bundle");
    EXPECT_EQ(TitleOf(header->ChildAt(3)), "Add bundle to children");
    const UiButton* process = static_cast<const UiButton*>(header->ChildAt(1));
    ASSERT_EQ(process->Script(UiButton::kStartDragScript)->Count(), 1);
    EXPECT_EQ(process->Script(UiButton::kStartDragScript)->EntryAt(0)->first, U64Cell::kShortKey);
    const UiButton* replace = static_cast<const UiButton*>(header->ChildAt(2));
    EXPECT_EQ(replace->Script(UiButton::kStartDragScript)->EntryAt(0)->first, HCell_Replace_Act::kShortKey);
    // The replace action needs to know which box to act on, so its tag links back to the whole
    // bundle and not to the header or the marker.
    EXPECT_EQ(replace->TagValueAt(UiButton::kStartDragScript)->Links()->Target(0), bundle);
    // The marker takes nothing.
    EXPECT_FALSE(marker->IsProcess(UiBox_Delete_Msg::kShortKey));
    EXPECT_FALSE(marker->ProcessWndEvent(WndEvent()));
}

TEST_F(UiBundles, TagRowsDirectUpToTwentyInAScrollViewFromTwentyOne)
{
    // A button has 15 tags, a text 12 or more: pick classes by their counts.
    SSlave<UiMasterCell> m =
        UiMasterCell::GenerateBundle(m_parent, UiButton::kShortKey, e_UiBoxSize(e_UiBoxSize::Fill));
    ASSERT_TRUE(m.Obj());
    UiBox* bundle = static_cast<UiBox*>(m_parent.ChildAt(0));
    // The 15 tags add a third child. They are below the limit of 20, so the rows are direct
    // children of that box.
    ASSERT_EQ(bundle->ChildCount(), 3);
    const UiBox* children = static_cast<const UiBox*>(bundle->ChildAt(2));
    ASSERT_EQ(children->ChildCount(), 15);
    // A row holds the tag's name as child 0 and the editor of its value as child 1. A value
    // without an editor gets a placeholder text there.
    EXPECT_EQ(TextOf(children->ChildAt(0)->ChildAt(0)), "Box");
    EXPECT_EQ(TextOf(children->ChildAt(0)->ChildAt(1)), "-undefined control-");  // a box cell
    // The row index is the tag index: Title is tag 5, after Box, ChildLayoutType, Layout, BoxTitle
    // and Visible.
    EXPECT_EQ(children->ChildAt(5)->ChildAt(1)->ShortKey(), UiEdit::kShortKey);  // Title: a string
    const HCell* titleGroup = bundle->ChildAt(1)->ChildAt(0);
    ASSERT_EQ(titleGroup->ChildCount(), 2);
    const UiButton* expand = static_cast<const UiButton*>(titleGroup->ChildAt(1));
    EXPECT_EQ(expand->Symbol(), UiButton::Symbol_ArrowDown);
    EXPECT_EQ(expand->TagValueAt(UiButton::kButtonDownScript)->Links()->Target(0), children);
}

TEST_F(UiBundles, TwentyTagsStayDirectTwentyOneScroll)
{
    ASSERT_TRUE(UiMasterCell::GenerateBundle(m_parent, TestTags20::kShortKey, e_UiBoxSize(e_UiBoxSize::Fill)).Obj());
    const UiBox* direct = static_cast<const UiBox*>(m_parent.ChildAt(0)->ChildAt(2));
    // At exactly 20 tags the third child is still the plain box that holds the rows; one more tag
    // changes the nesting.
    EXPECT_EQ(direct->ShortKey(), UiBox::kShortKey);
    EXPECT_EQ(direct->ChildCount(), 20);
    EXPECT_EQ(direct->ChildAt(0)->ChildAt(1)->ShortKey(), UiEdit::kShortKey);
    ASSERT_TRUE(UiMasterCell::GenerateBundle(m_parent, TestTags21::kShortKey, e_UiBoxSize(e_UiBoxSize::Fill)).Obj());
    const UiBox* bundle = static_cast<const UiBox*>(m_parent.ChildAt(1));
    ASSERT_EQ(bundle->ChildCount(), 3);
    // With 21 tags the path to the rows is longer: a box of fixed size 500, its child 0 the
    // column, the column's child 1 the scroll view, and the view's child 0 the box with the rows.
    const UiBox* around = static_cast<const UiBox*>(bundle->ChildAt(2));
    EXPECT_FLOAT_EQ(around->LayoutM()->Value(), 500);
    EXPECT_EQ(around->LayoutM()->Mode(), FltParamCell::kFixed);
    const HCell* column = around->ChildAt(0);
    const HCell* view = column->ChildAt(1);
    ASSERT_EQ(view->ShortKey(), UiScrollView::kShortKey);
    EXPECT_EQ(view->ChildAt(0)->ChildCount(), 21);
    const UiButton* expand = static_cast<const UiButton*>(bundle->ChildAt(1)->ChildAt(0)->ChildAt(1));
    EXPECT_EQ(expand->TagValueAt(UiButton::kButtonDownScript)->Links()->Target(0), column);  // the parent of the view
}

TEST_F(UiBundles, TheCellListHoldsTheDragButtonTheRowAndTheSortedBundles)
{
    UiBox panel;
    // The message is handed straight to the box, so the panel is built without a window or a
    // frame.
    panel.Processing(UiBox_Generate_CellsList_Msg());
    ASSERT_EQ(panel.ChildCount(), 3);
    EXPECT_EQ(TitleOf(panel.ChildAt(0)), "Drag to create new Window");
    const UiButton* drag = static_cast<const UiButton*>(panel.ChildAt(0));
    EXPECT_EQ(drag->Script(UiButton::kStartDragScript)->EntryAt(0)->first, WndGx_CreateNew_Msg::kShortKey);
    const HCell* row = panel.ChildAt(1);
    ASSERT_EQ(row->ChildCount(), 2);
    EXPECT_EQ(TitleOf(row->ChildAt(0)), "Expand all");
    EXPECT_EQ(TitleOf(row->ChildAt(1)), "Collapse all");
    const HCell* outer = panel.ChildAt(2);
    const HCell* view = outer->ChildAt(0)->ChildAt(1);
    ASSERT_EQ(view->ShortKey(), UiScrollView::kShortKey);
    const HCell* list = view->ChildAt(0);
    // A lower bound still holds when more classes are registered, where an exact count would
    // break.
    ASSERT_GT(list->ChildCount(), 50);
    int linked = 0;
    DynamicString<char> last;
    for (int i = 0; i < list->ChildCount(); ++i) {
        const UiBox* b = static_cast<const UiBox*>(list->ChildAt(i));
        EXPECT_STREQ(b->Title(), "");
        const DynamicString<char> name(TextOf(b->ChildAt(1)->ChildAt(0)->ChildAt(0)).c_str());
        // The empty start value sorts before the first name, and LE lets equal names follow each
        // other.
        EXPECT_LE(last.ICmp(name), 0) << name.Text();
        last = name;
        // Three children mean that the bundle has tag rows and so something to expand. Expand all
        // and Collapse all must each link to exactly these bundles.
        linked += b->ChildCount() == 3 ? 1 : 0;
    }
    EXPECT_GT(linked, 0);
    const UiButton* expand = static_cast<const UiButton*>(row->ChildAt(0));
    const UiButton* collapse = static_cast<const UiButton*>(row->ChildAt(1));
    EXPECT_EQ(expand->TagValueAt(UiButton::kButtonDownScript)->LinkCount(), linked);
    EXPECT_EQ(collapse->TagValueAt(UiButton::kButtonDownScript)->LinkCount(), linked);
    // A second message builds a second panel.
    panel.Processing(UiBox_Generate_CellsList_Msg());
    EXPECT_EQ(panel.ChildCount(), 6);
}

TEST_F(UiBundles, ABundleWithAnEnumerationRowSettlesWithinThreeFrames)
{
    RecWndGx* window = MakeWindow(400, 200);
    ASSERT_TRUE(
        UiMasterCell::GenerateBundle(*window->UiRootM(), TestEnumTags::kShortKey, e_UiBoxSize(e_UiBoxSize::Fill))
            .Obj());
    const HCell* rows = window->UiRootM()->ChildAt(0)->ChildAt(2);
    ASSERT_EQ(rows->ChildCount(), 2);
    EXPECT_EQ(rows->ChildAt(0)->ChildAt(1)->ShortKey(), UiEnum::kShortKey);
    const UiButton* flag = dynamic_cast<const UiButton*>(rows->ChildAt(1)->ChildAt(1));
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->Flags(), UiButton::ShowState | UiButton::Toggle);
    // A tree that made its children again in every layout would still be dirty after three frames
    // and would never stop redrawing.
    for (int i = 0; i < 3; ++i) window->Frame();
    EXPECT_FALSE(window->UiRootM()->IsDirty());
}
