/*
 * Builds small widget trees and checks how they are laid out, hit, dragged, messaged, titled and
 * drawn. Layout tests mostly give a loose box a rectangle with SetBox and then call RefreshLayout;
 * tests that need a window put widgets under the root of a recording window and call Frame, which
 * handles queued events, refreshes the tree and draws into a recording list. Drag and drop also
 * passes its data through DragDropGate. The y axis points up, so the top of a box is max.y, and
 * many expected numbers rest on the shared style record with margin 5 and row height 20.
 */
#include "core/cell/gates/DragDropGate.h"
#include "core/cell/requests/ActionCell.h"
#include "core/cell/requests/MessageCell.h"
#include "core/gx/GxClasses.h"
#include "core/gx/UiHelpers.h"
#include "core/gx/UiOptions.h"
#include "testing/host/TestSysIO.h"

#include "GxFixtures.h"

#include <limits>
#include <string>
#include <vector>

namespace {
FltBox2 Rect(float x0, float y0, float x1, float y1)
{
    FltBox2 b;
    b.min = Vec2<float>(x0, y0);
    b.max = Vec2<float>(x1, y1);
    b.set = true;
    return b;
}

// The result is null when the child is not a UiBox, and callers use it without a check, so the
// index must name a widget. Splitters pass as widgets too.
UiBox* Child(UiBox& box, int i) { return dynamic_cast<UiBox*>(box.ChildAt(i)); }

// The children's extents along the box's stacking direction and their start positions.
std::vector<float> Extents(UiBox& box)
{
    std::vector<float> out;
    for (int i = 0; i < box.ChildCount(); ++i) {
        const FltBox2* b = Child(box, i)->BoxC();
        // Any layout type other than kHorizontal is measured along y.
        out.push_back(box.ChildLayoutType() == UiBox::kHorizontal ? b->max.x - b->min.x : b->max.y - b->min.y);
    }
    return out;
}

// Makes a custom size whose extent may move between lo and hi. The value serves as both value and
// ratio, and the limits must be added in the order minimum, maximum, because the layout reads them
// by position.
e_UiBoxSize Bounded(int32_t mode, float value, float lo, float hi, float step = 0.0f)
{
    e_UiBoxSize s(e_UiBoxSize::Custom);
    DynamicArray<float> limits;
    limits.Add(lo);
    limits.Add(hi);
    SetLayoutParts(s, value, value, mode, step, limits);
    return s;
}

// A widget that is dirty again after every refresh.
class RestlessBox : public UiBox {
public:
    void Refresh() override
    {
        ++refreshes;
        UiBox::Refresh();
        // Marking the box after the base refresh leaves it dirty when the pass ends, so the root
        // finds work again each time it looks.
        Dirty();
    }
    int refreshes = 0;
};
}  // namespace

// Even boxes without a window need this fixture: the title mesh of a new box comes from the
// installed backend, and the mesh factory returns null without one.
class UiLayout : public GxTest {};

TEST_F(UiLayout, ANewBoxHoldsItsFiveTagsWithTheirValues)
{
    UiBox box;
    const char* names[] = {"Box", "ChildLayoutType", "Layout", "BoxTitle", "Visible"};
    // The keys run parallel to the names above: entry i is the class of the value held by tag i.
    const unsigned long long classes[] = {FltBox2::kShortKey, ec_LayHV::kShortKey, FltParamCell::kShortKey,
                                          StringCell::kShortKey, ec_UiBoxVisibility::kShortKey};
    ASSERT_EQ(box.TagCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(box.TagAt(i)->Name().Text(), names[i]);
        EXPECT_EQ(box.TagValueAt(i)->Value()->ShortKey(), classes[i]) << names[i];
    }
    EXPECT_FALSE(box.BoxC()->set);
    // The default 1 is the vertical layout; horizontal is 0.
    EXPECT_EQ(box.ChildLayoutType(), 1);
    const FltParamCell* l = box.LayoutM();
    EXPECT_EQ(l->Value(), 100.0f);
    EXPECT_EQ(l->Ratio(), 100.0f);
    EXPECT_EQ(l->Mode(), FltParamCell::kRatio);
    EXPECT_EQ(l->Limits().m_array[0], 0.0f);
    EXPECT_EQ(l->Limits().m_array[1], std::numeric_limits<float>::max());
    EXPECT_STREQ(box.Title(), "");
    EXPECT_EQ(box.Visible(), 1);
    EXPECT_EQ(box.m_min_width, 0.0f);
    // A second AllocTags must find the tags already there and add none.
    box.AllocTags();
    EXPECT_EQ(box.TagCount(), 5);
    EXPECT_NE(box.m_title_mesh.Obj(), nullptr);
    EXPECT_EQ(box.RootDefer(), nullptr);  // not under a root

    std::unique_ptr<Cell> vis(Cell::CreateByKey(ec_UiBoxVisibility::kShortKey));
    // An instance made by key starts at -1, neither hidden (0) nor visible (1), unlike the value 1
    // in the tag of a new box.
    EXPECT_EQ(static_cast<ec_UiBoxVisibility*>(vis.get())->m_value, -1);
}

TEST_F(UiLayout, SizeKindsBuildTheLayout)
{
    // The one value column is compared with both Value and Ratio. Fixed kinds have equal limits,
    // which pins them to one extent, while ratio kinds have an open upper limit. Kind 99 is not a
    // known kind and must come out like Fill. GreedyMin(70) is a Fill with its lower limit raised
    // to 70.
    struct Case {
        e_UiBoxSize size;
        int32_t mode;
        float value, lo, hi;
    };
    const float big = std::numeric_limits<float>::max();
    const Case cases[] = {
        {e_UiBoxSize(e_UiBoxSize::Fill), FltParamCell::kRatio, 100, 0, big},
        {e_UiBoxSize(e_UiBoxSize::HalfRow), FltParamCell::kFixed, 10, 10, 10},
        {e_UiBoxSize(e_UiBoxSize::Row), FltParamCell::kFixed, 20, 20, 20},
        {e_UiBoxSize(e_UiBoxSize::DoubleRow), FltParamCell::kFixed, 40, 40, 40},
        {e_UiBoxSize(e_UiBoxSize::Hairline), FltParamCell::kFixed, 1, 1, 1},
        {e_UiBoxSize(e_UiBoxSize::Gap), FltParamCell::kFixed, 5, 5, 5},
        {e_UiBoxSize(99), FltParamCell::kRatio, 100, 0, big},
        {e_UiBoxSize::Fixed(33), FltParamCell::kFixed, 33, 33, 33},
        {e_UiBoxSize::GreedyMin(70), FltParamCell::kRatio, 100, 70, big},
    };
    for (const Case& c : cases) {
        UiBox box(UiBox::kHorizontal, c.size);
        const FltParamCell* l = box.LayoutM();
        EXPECT_EQ(l->Mode(), c.mode) << c.size.m_kind;
        EXPECT_EQ(l->Value(), c.value) << c.size.m_kind;
        EXPECT_EQ(l->Ratio(), c.value) << c.size.m_kind;
        EXPECT_EQ(l->Limits().m_array[0], c.lo) << c.size.m_kind;
        // The upper limit is read as the last entry of the array, whatever its count.
        EXPECT_EQ(l->Limits().m_array[l->Limits().m_count - 1], c.hi) << c.size.m_kind;
        EXPECT_EQ(box.ChildLayoutType(), 0);
    }
}

TEST_F(UiLayout, ChildrenShareTheBoxByTheirLayouts)
{
    struct Case {
        const char* name;
        int32_t type;
        // The extent runs along the stacking direction given by the type; the other side of the
        // box is 50 in all cases.
        float extent;
        std::vector<e_UiBoxSize> children;
        std::vector<float> expected;
    };
    const e_UiBoxSize fill(e_UiBoxSize::Fill);
    // Two ratio children would share 100 as 50 and 50, but a minimum of 70 leaves 30 for the
    // other. Fixed children of 60 and 60 keep their size and run 20 past the box. Bounded children
    // stop at 30 and 40, so 30 of the 100 stays unused. With steps of 10, two 20s in 70 leave 30,
    // and the last child takes all of it: 20 and 50. In 75 the last child stops at its maximum 40
    // and the first also ends at 40; whole steps win over an exact fit, as 80 is more than 75.
    const std::vector<Case> cases = {
        {"three fills", UiBox::kHorizontal, 300, {fill, fill, fill}, {100, 100, 100}},
        {"row and fill", UiBox::kVertical, 100, {e_UiBoxSize(e_UiBoxSize::Row), fill}, {20, 80}},
        {"ratio clamped at its minimum", UiBox::kVertical, 100, {fill, e_UiBoxSize::GreedyMin(70)}, {30, 70}},
        {"minimums overrun", UiBox::kHorizontal, 100, {e_UiBoxSize::Fixed(60), e_UiBoxSize::Fixed(60)}, {60, 60}},
        {"bounded children take their maximums",
         UiBox::kHorizontal,
         100,
         {Bounded(FltParamCell::kFixed, 10, 10, 30), Bounded(FltParamCell::kFixed, 10, 10, 40)},
         {30, 40}},
        {"stepped difference from the last child",
         UiBox::kHorizontal,
         70,
         {Bounded(FltParamCell::kStep, 20, 0, 100, 10), Bounded(FltParamCell::kStep, 20, 0, 100, 10)},
         {20, 50}},
        {"stepped difference rounded, the rest to the first",
         UiBox::kHorizontal,
         75,
         {Bounded(FltParamCell::kStep, 20, 0, 100, 10), Bounded(FltParamCell::kStep, 20, 0, 40, 10)},
         {40, 40}},
    };
    for (const Case& c : cases) {
        UiBox box(c.type, e_UiBoxSize(e_UiBoxSize::Fill));
        for (const e_UiBoxSize& s : c.children) box.ConnectAdd(new UiBox(UiBox::kVertical, s));
        // The box starts at 10 and not at 0, so a layout that mixed up position and extent would
        // show.
        box.SetBox(c.type == UiBox::kHorizontal ? Rect(10, 0, 10 + c.extent, 50) : Rect(0, 10, 50, 10 + c.extent));
        box.RefreshLayout();
        EXPECT_EQ(Extents(box), c.expected) << c.name;
    }
}

TEST_F(UiLayout, ChildrenArePlacedLeftToRightOrTopDown)
{
    UiBox row(UiBox::kHorizontal, e_UiBoxSize(e_UiBoxSize::Fill));
    for (int i = 0; i < 3; ++i) row.ConnectAdd(new UiBox());
    // The width is 310 - 10 = 300, so three equal children are 100 wide and start at 10, 110 and
    // 210. Across the row, a child takes the full height of the box.
    row.SetBox(Rect(10, 5, 310, 45));
    row.RefreshLayout();
    EXPECT_EQ(Child(row, 0)->BoxC()->min.x, 10.0f);
    EXPECT_EQ(Child(row, 1)->BoxC()->min.x, 110.0f);
    EXPECT_EQ(Child(row, 2)->BoxC()->max.x, 310.0f);
    EXPECT_EQ(Child(row, 1)->BoxC()->min.y, 5.0f);
    EXPECT_EQ(Child(row, 1)->BoxC()->max.y, 45.0f);
    EXPECT_TRUE(Child(row, 1)->BoxC()->set);

    UiBox column;
    column.ConnectAdd(new UiBox(UiBox::kVertical, e_UiBoxSize(e_UiBoxSize::Row)));
    column.ConnectAdd(new UiBox());
    column.SetBox(Rect(0, 0, 50, 100));
    column.RefreshLayout();
    EXPECT_EQ(Child(column, 0)->BoxC()->max.y, 100.0f);  // the first child at the top
    EXPECT_EQ(Child(column, 0)->BoxC()->min.y, 80.0f);
    EXPECT_EQ(Child(column, 1)->BoxC()->max.y, 80.0f);
    EXPECT_EQ(Child(column, 1)->BoxC()->min.y, 0.0f);

    // A title moves the children below a strip of rowHeight + margin.
    column.TitleM()->ValueM().SetString("Title");
    column.RefreshLayout();
    // The strip takes 20 + 5 = 25 off the top, so the Row child spans 55 to 75 and the Fill child
    // gets the remaining 0 to 55.
    EXPECT_EQ(Child(column, 0)->BoxC()->max.y, 75.0f);
    EXPECT_EQ(Child(column, 1)->BoxC()->min.y, 0.0f);
    EXPECT_EQ(Extents(column), (std::vector<float>{20, 55}));
}

TEST_F(UiLayout, MinimumSizesSumAlongAndMaxAcrossAndHiddenBoxesHaveNone)
{
    UiBox column;
    // The fixed 30 is measured along the parent's direction, so here it is a height, while the 70
    // and 50 of the two children below are widths inside this horizontal box and add up to 120.
    UiBox* a = new UiBox(UiBox::kHorizontal, e_UiBoxSize::Fixed(30));
    a->ConnectAdd(new UiBox(UiBox::kVertical, e_UiBoxSize::Fixed(70)));
    a->ConnectAdd(new UiBox(UiBox::kVertical, e_UiBoxSize::Fixed(50)));
    column.ConnectAdd(a);
    column.ConnectAdd(new UiBox(UiBox::kVertical, e_UiBoxSize::GreedyMin(40)));
    column.RefreshMinSize();
    EXPECT_EQ(a->m_min_width, 120.0f);
    EXPECT_EQ(column.m_min_height, 70.0f);  // 30 + 40
    EXPECT_EQ(column.m_min_width, 120.0f);

    // A hidden box needs no room in either direction, whatever its children ask for, and it counts
    // as fixed although its layout is Fill.
    column.SetVisible(0);
    column.Dirty();
    column.RefreshMinSize();
    EXPECT_EQ(column.m_min_width, 0.0f);
    EXPECT_EQ(column.m_min_height, 0.0f);
    EXPECT_TRUE(column.IsFixedSize());

    // A Fill box without children still asks for 20 by 20, even though the lower limit in its
    // layout is 0.
    UiBox leaf(UiBox::kUnset, e_UiBoxSize(e_UiBoxSize::Fill));
    leaf.RefreshMinSize();
    EXPECT_EQ(leaf.m_min_width, 20.0f);
    EXPECT_EQ(leaf.m_min_height, 20.0f);
}

TEST_F(UiLayout, ARefreshRaisesAFixedChildToItsContent)
{
    RecWndGx* window = MakeWindow(200, 200);
    UiRoot* root = window->UiRootM();
    UiBox* row = new UiBox(UiBox::kVertical, e_UiBoxSize(e_UiBoxSize::Row));
    root->ConnectAdd(row);
    row->ConnectAdd(new UiBox(UiBox::kVertical, e_UiBoxSize::Fixed(45)));
    window->Frame();
    // The Row starts at 20 but its child needs 45, so the frame raises the value and both limits
    // of the parent to 45. Raising just the value would leave it outside its own limits of 20 and
    // 20. The box still hangs from the top of the window at 200.
    const FltParamCell* l = row->LayoutM();
    EXPECT_EQ(l->Value(), 45.0f);
    EXPECT_EQ(l->Limits().m_array[0], 45.0f);
    EXPECT_EQ(l->Limits().m_array[1], 45.0f);
    EXPECT_EQ(row->BoxC()->max.y - row->BoxC()->min.y, 45.0f);
    EXPECT_EQ(row->BoxC()->max.y, 200.0f);
}

TEST_F(UiLayout, SplitToAddsCrosswiseBoxesWithSplittersBetween)
{
    UiBox box;
    box.SplitTo(2);
    // The child keys are read anew on each call, so the same lambda shows the state after each
    // split.
    auto keys = [&] {
        std::vector<unsigned long long> k;
        for (int i = 0; i < box.ChildCount(); ++i) k.push_back(box.ChildAt(i)->ShortKey());
        return k;
    };
    const unsigned long long B = UiBox::kShortKey, S = UiSplitter::kShortKey;
    EXPECT_EQ(keys(), (std::vector<unsigned long long>{B, S, B}));
    EXPECT_EQ(Child(box, 0)->ChildLayoutType(), UiBox::kHorizontal);
    EXPECT_EQ(Child(box, 2)->ChildLayoutType(), UiBox::kHorizontal);
    // A second split appends to the existing children. It needs a splitter in front of its first
    // box as well, so four more children arrive: S, B, S, B.
    box.SplitTo(2);
    EXPECT_EQ(keys(), (std::vector<unsigned long long>{B, S, B, S, B, S, B}));
    // Splitting into zero parts adds nothing and leaves the seven children alone.
    box.SplitTo(0);
    EXPECT_EQ(box.ChildCount(), 7);
    // With a valid box the children are laid out at once.
    UiBox row(UiBox::kHorizontal, e_UiBoxSize(e_UiBoxSize::Fill));
    row.SetBox(Rect(0, 0, 205, 10));
    row.Processing(UiBox_SplitTo2_Msg());
    // The splitter is 5 wide and the two boxes share the other 200. The test does not call
    // RefreshLayout here, so the split itself must have done it.
    EXPECT_EQ(Extents(row), (std::vector<float>{100, 5, 100}));
    EXPECT_EQ(Child(row, 0)->ChildLayoutType(), UiBox::kVertical);
}

TEST_F(UiLayout, ADraggedSplitterFreezesTheDistribution)
{
    UiBox row(UiBox::kHorizontal, e_UiBoxSize(e_UiBoxSize::Fill));
    row.SetBox(Rect(0, 0, 205, 10));
    row.SplitTo(2);
    // The drag state is set by hand in place of a real drag. A fresh distribution of 405 would
    // give 200, 5 and 200; while the splitter is held, the old extents must survive, or the layout
    // would undo the user's move.
    static_cast<UiSplitter*>(row.ChildAt(1))->m_drag_state = UiSplitter::kDragged;
    row.SetBox(Rect(0, 0, 405, 10));
    row.RefreshLayout();
    EXPECT_EQ(Extents(row), (std::vector<float>{100, 5, 100}));
}

class UiRules : public GxTest {};

TEST_F(UiRules, HitTestsDragAndDrop)
{
    UiBox box;
    box.SetBox(Rect(0, 0, 100, 100));
    // Events made here carry just a position, which is what the two hit tests are asked about.
    auto at = [](float x, float y) {
        WndEvent e;
        e.m_x = x;
        e.m_y = y;
        return e;
    };
    // Without children: drops anywhere inside, bounds included; no drag without a title.
    EXPECT_TRUE(box.IsDropPossible(at(0, 0)));
    EXPECT_TRUE(box.IsDropPossible(at(100, 100)));
    EXPECT_FALSE(box.IsDropPossible(at(101, 50)));
    EXPECT_FALSE(box.IsDragPossible(at(50, 90)));
    box.TitleM()->ValueM().SetString("Box");
    EXPECT_TRUE(box.IsDragPossible(at(50, 90)));
    // The title strip is the top 20 of the box, from 80 to 100 with its lower edge included; 79 is
    // just outside it.
    EXPECT_TRUE(box.IsDragPossible(at(50, 80)));
    EXPECT_FALSE(box.IsDragPossible(at(50, 79)));

    // With children and a title: drops only in the title strip.
    box.ConnectAdd(new UiBox());
    // The layout must run first, so that the new child has a rectangle to be hit. It covers 0 to
    // 75, below the strip (80 to 100) and the margin (75 to 80).
    box.RefreshLayout();
    EXPECT_TRUE(box.IsDropPossible(at(50, 95)));
    EXPECT_FALSE(box.IsDropPossible(at(50, 40)));
    EXPECT_FALSE(box.IsPntInside(Vec2<float>(50, 40)));  // inside the child
    EXPECT_TRUE(box.IsPntInside(Vec2<float>(50, 78)));   // the margin under the strip
    // Without a title: wherever the box itself is hit.
    box.TitleM()->Reset();
    box.RefreshLayout();
    // Without a title the child fills the whole box, so no point is left that belongs to the
    // parent itself.
    EXPECT_FALSE(box.IsDropPossible(at(50, 40)));
    // The child's rectangle is set by hand to the lower half, and no layout follows, since that
    // would spread the child over the whole box again. Then y = 40 falls on the child and y = 60
    // on the parent.
    Child(box, 0)->SetBox(Rect(0, 0, 100, 50));
    Child(box, 0)->SetVisible(0);  // hidden children count in the hit test
    EXPECT_FALSE(box.IsDropPossible(at(50, 40)));
    EXPECT_TRUE(box.IsDropPossible(at(50, 60)));

    // Only exact UiBox drags; UiBox and UiRoot accept drops.
    UiSlaveCell slave;
    slave.SetBox(Rect(0, 0, 100, 100));
    slave.TitleM()->ValueM().SetString("Slave");
    EXPECT_FALSE(slave.IsDragPossible(at(50, 90)));
    EXPECT_FALSE(slave.IsDropPossible(at(50, 50)));
    UiRoot root;
    root.SetBox(Rect(0, 0, 100, 100));
    // A root takes drops like a plain box, but it must not become a drag source, even once it has
    // a title.
    EXPECT_TRUE(root.IsDropPossible(at(50, 50)));
    root.TitleM()->ValueM().SetString("Root");
    EXPECT_FALSE(root.IsDragPossible(at(50, 90)));
}

TEST_F(UiRules, DragsAndDropsGoThroughTheDropFile)
{
    // The drop gate keeps its data in a file under the user's directory, so a temporary home and
    // that directory must be in place before any drag or drop.
    TempHome home;
    Path<char> dir;
    ASSERT_TRUE(sys.ObjDefer()->PathToUsersOstrafenPlatfVerDir(dir, true));
    RecWndGx* window = MakeWindow(200, 200);
    UiRoot* root = window->UiRootM();
    UiBox* source = new UiBox();
    source->TitleM()->ValueM().SetString("Drag me");
    UiBox* target = new UiBox(UiBox::kHorizontal, e_UiBoxSize(e_UiBoxSize::Fill));
    root->ConnectAdd(source);
    root->ConnectAdd(target);
    window->Frame();
    const FltBox2 s = *source->BoxC();

    WndEvent start;
    start.m_kind = WndEvent_LeftDragStart;
    // The point lies 5 below the top edge and so inside the 20 high title strip, the one place
    // from which a box can be dragged.
    start.m_x = s.min.x + 5;
    start.m_y = s.max.y - 5;
    EXPECT_FALSE(root->ProcessWndEvent(start));  // the root passes it on; the source takes it
    EXPECT_EQ(window->cursorText, "Drag me");
    // The false returned above does not mean that nothing happened; the cursor text and the data
    // now found in the gate show that the drag started.
    DragDropGate gate;
    EXPECT_TRUE(gate.IsData());

    // A message dropped onto the empty target is processed there.
    DragDropGate().WriteCell(UiBox_SplitTo2_Msg());
    // By now the gate holds a split message in place of the dragged box, written through another
    // gate object; the content belongs to the shared storage and not to the object.
    WndEvent drop;
    drop.m_kind = WndEvent_LeftDrop;
    drop.m_x = target->BoxC()->min.x + 10;
    drop.m_y = target->BoxC()->min.y + 10;
    drop.m_on_window = true;
    // The window is given its own heap copy, so the local event can be used again below. The event
    // takes effect in the Frame that follows.
    window->MoveEvent(new WndEvent(drop), 8);
    window->Frame();
    // Splitting in two gives box, splitter and box. The other child of the root must stay empty,
    // which shows that the drop went just to the widget under the pointer.
    EXPECT_EQ(target->ChildCount(), 3);
    EXPECT_EQ(source->ChildCount(), 0);
    EXPECT_EQ(window->cursor, "arrow");

    // A box whose Box is not valid ignores every event.
    UiBox loose;
    EXPECT_FALSE(loose.ProcessWndEvent(drop));
}

// The dropped message makes a box remove itself while its parent is still handing the event round.
// The parent must not go on using the deleted child or a stale child count after that.
TEST_F(UiRules, ABoxDeletedByADropLeavesTheTreeWhole)
{
    TempHome home;
    Path<char> dir;
    ASSERT_TRUE(sys.ObjDefer()->PathToUsersOstrafenPlatfVerDir(dir, true));
    RecWndGx* window = MakeWindow(100, 100);
    UiRoot* root = window->UiRootM();
    root->ConnectAdd(new UiBox());
    root->ConnectAdd(new UiBox());
    window->Frame();
    DragDropGate().WriteCell(UiBox_Delete_Msg());
    WndEvent drop;
    drop.m_kind = WndEvent_LeftDrop;
    drop.m_x = 50;
    drop.m_y = 80;  // inside the first child
    drop.m_on_window = true;
    window->MoveEvent(new WndEvent(drop), 8);
    window->Frame();
    // This stops the test before the next lines reach for child 0, should the box not have been
    // removed as expected.
    ASSERT_EQ(root->ChildCount(), 1);
    // Both boxes had half of the height, the survivor 0 to 50. Reaching 100 shows that the layout
    // ran again after the deletion.
    EXPECT_EQ(Child(*root, 0)->BoxC()->max.y, 100.0f);  // the other child fills the root again
    EXPECT_EQ(Child(*root, 0)->BoxC()->min.y, 0.0f);
}

TEST_F(UiRules, TheRootForwardsCursorsToItsWindow)
{
    RecWndGx* window = MakeWindow(100, 100);
    UiRoot* root = window->UiRootM();
    root->SetCursorSizingHorizontal();
    EXPECT_EQ(window->cursor, "sizing-h");
    root->SetCursorSizingVertical();
    EXPECT_EQ(window->cursor, "sizing-v");
    root->SetCursorText(DynamicString<char>("Box"));
    EXPECT_EQ(window->cursor, "text");
    EXPECT_EQ(window->cursorText, "Box");
    root->SetCursorArrow();
    EXPECT_EQ(window->cursor, "arrow");
    // A root without a window has a null Window, and the cursor call has to cope with that.
    UiRoot alone;
    alone.SetCursorArrow();  // outside a window: nothing
    EXPECT_EQ(alone.Window(), nullptr);

    // Draw presents one frame; a resize lays the root out again.
    window->Draw();
    // No Frame has run in this test, so the one swap comes from this Draw.
    EXPECT_EQ(window->swaps, 1);
    window->SetSize(120, 90);
    EXPECT_EQ(root->BoxC()->max.x, 120.0f);
    EXPECT_EQ(root->BoxC()->max.y, 90.0f);
    // A window may exist before it gets its root, and a size change must be accepted in that state
    // as well.
    RecWndGx empty;
    empty.SizeChanged();  // no child: nothing
    EXPECT_EQ(empty.UiRootM(), nullptr);
}

TEST_F(UiRules, TheBoxProcessesExactlyItsTwelveMessages)
{
    UiBox box;
    const unsigned long long keys[] = {UiBox_Generate_CellsList_Msg::kShortKey,
                                       UiBox_Process_TimeDelta_Act::kShortKey,
                                       UiBox_Set_ChildLayout_Horizontal_Msg::kShortKey,
                                       UiBox_Set_ChildLayout_Vertical_Msg::kShortKey,
                                       HCell_AddChild_Act::kShortKey,
                                       UiBox_Visibility::kShortKey,
                                       UiBox_Delete_Msg::kShortKey,
                                       UiBox_DeleteAllChildren_Msg::kShortKey,
                                       UiBox_SplitTo2_Msg::kShortKey,
                                       UiBox_SplitTo3_Msg::kShortKey,
                                       HCell_Replace_Act::kShortKey,
                                       UiBox_Title::kShortKey};
    for (unsigned long long k : keys) EXPECT_TRUE(box.IsProcess(k));
    // The key of a plain string, the box's own key and a window message are refused: handling is
    // decided by message class, not by being a known cell.
    EXPECT_FALSE(box.IsProcess(StringCell::kShortKey));
    EXPECT_FALSE(box.IsProcess(UiBox::kShortKey));
    EXPECT_FALSE(box.IsProcess(WndGx_CreateNew_Msg::kShortKey));

    box.Processing(UiBox_Set_ChildLayout_Horizontal_Msg());
    EXPECT_EQ(box.ChildLayoutType(), 0);
    box.Processing(UiBox_Set_ChildLayout_Vertical_Msg());
    EXPECT_EQ(box.ChildLayoutType(), 1);
    UiBox_Visibility hide;
    hide.m_value = 0;
    box.Processing(hide);
    EXPECT_EQ(box.Visible(), 0);
    box.Processing(UiBox_SplitTo3_Msg());
    // Three boxes with a splitter between neighbours make five children.
    EXPECT_EQ(box.ChildCount(), 5);
    box.Processing(UiBox_DeleteAllChildren_Msg());
    EXPECT_EQ(box.ChildCount(), 0);

    // Adding a widget through the action adds a copy of it; other payloads are ignored.
    HCell_AddChild_Act add;
    // The horizontal layout differs from the default, so the check below can tell that the child
    // came from this payload. The action keeps its own box; the tree gets a copy.
    UiBox* payload = new UiBox(UiBox::kHorizontal, e_UiBoxSize(e_UiBoxSize::Row));
    add.ConnectAdd(payload);
    box.Processing(add);
    ASSERT_EQ(box.ChildCount(), 1);
    EXPECT_EQ(Child(box, 0)->ChildLayoutType(), 0);
    HCell_AddChild_Act other;
    // HCell is a cell but not a widget, so the action is ignored and the count stays at 1.
    other.ConnectAdd(new HCell());
    box.Processing(other);
    EXPECT_EQ(box.ChildCount(), 1);

    // A box deletes itself from its parent.
    Child(box, 0)->Processing(UiBox_Delete_Msg());
    // The child no longer exists after its message, so the result is read from the parent.
    EXPECT_EQ(box.ChildCount(), 0);

    // Only widgets become children of widgets.
    EXPECT_TRUE(box.IsConnectable(UiRoot::kShortKey));
    // UiRoot derives from UiBox and is accepted, while HCell is the base of UiBox and is not: the
    // rule looks for a widget among the bases of the given class.
    EXPECT_FALSE(box.IsConnectable(HCell::kShortKey));
}

TEST_F(UiRules, FlexibilityFormatAndTitles)
{
    UiScrollView view;
    UiBox* inner = new UiBox();
    // The scroll view is two levels above the leaf, so the leaf is flexible through an ancestor
    // and not just through its direct parent. A Row in the same place stays fixed, and a box with
    // no scroll view above it is not flexible.
    view.ConnectAdd(inner);
    UiBox* leaf = new UiBox();
    inner->ConnectAdd(leaf);
    EXPECT_TRUE(leaf->IsFlexible());
    UiBox* fixed = new UiBox(UiBox::kVertical, e_UiBoxSize(e_UiBoxSize::Row));
    inner->ConnectAdd(fixed);
    EXPECT_FALSE(fixed->IsFlexible());
    EXPECT_TRUE(fixed->IsFixedSize());
    UiBox alone;
    EXPECT_FALSE(alone.IsFlexible());

    UiBox box(UiBox::kVertical, e_UiBoxSize::GreedyMin(30));
    FltParamCell format;
    // The format asks for 10, but the box was made with a minimum of 30. SetFormat must keep that
    // limit and lift both value and ratio to it, while the mode stays a ratio.
    format.IniRatio(10.0f);
    box.SetFormat(format);
    EXPECT_EQ(box.LayoutM()->Value(), 30.0f);  // clamped to the minimum
    EXPECT_EQ(box.LayoutM()->Ratio(), 30.0f);
    EXPECT_EQ(box.LayoutM()->Mode(), FltParamCell::kRatio);

    box.EnableBoxTitle();
    // Switching the title on fills it with the class name; switching it off leaves an empty
    // string, which is the same as having no title.
    EXPECT_STREQ(box.Title(), "UiBox");
    box.DisableBoxTitle();
    EXPECT_STREQ(box.Title(), "");
}

TEST_F(UiRules, TitlesBecomeTextMeshesAndHiddenBoxesDrawNoChildren)
{
    RecWndGx* window = MakeWindow(200, 100);
    UiRoot* root = window->UiRootM();
    UiBox* box = new UiBox();
    box->TitleM()->ValueM().SetString("Options");
    root->ConnectAdd(box);
    UiBox* inner = new UiBox();
    box->ConnectAdd(inner);
    window->Frame();
    // This pointer is read again after later frames, so refreshing a title must fill the same mesh
    // anew and not replace it.
    const RecMeshGx* title = static_cast<const RecMeshGx*>(box->m_title_mesh.Obj());
    // A letter is drawn as two triangles with six vertices, and "Options" has seven letters.
    ASSERT_EQ(title->textured.size(), 6u * 7u);
    EXPECT_EQ(title->textured[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(title->textured[0].z, 0.5f);
    EXPECT_EQ(box->m_title_mesh->m_material, root->m_font_normal->m_material.Obj());
    RecDrawGx* list = DrawListOf(*root);
    EXPECT_EQ(list->screens.back().entries.size(), 3u);  // title, frame, inner frame

    // A resized window moves the title with its box.
    const float top = title->textured[0].y;
    // Titles hang from the top of the box, and y points up, so 50 more in height moves the
    // vertices up by 50.
    window->SetSize(200, 150);
    window->Frame();
    EXPECT_EQ(title->textured[0].y, top + 50);

    UiBox_Visibility hide;
    hide.m_value = 0;
    box->Processing(hide);
    // The title tag is marked dirty by hand so that the next frame builds the title again; for a
    // hidden box the rebuilt mesh must be empty.
    box->TagValueAt(UiBox::kBoxTitle)->Dirty();
    window->Frame();
    EXPECT_TRUE(title->textured.empty());
    // The newest recorded screen is checked. The title and the inner frame of the three earlier
    // entries are gone.
    EXPECT_EQ(list->screens.back().entries.size(), 1u);  // only its own frame
}

TEST_F(UiRules, TheRootRefreshesAtMostThreePassesAFrame)
{
    RecWndGx* window = MakeWindow(100, 100);
    UiRoot* root = window->UiRootM();
    RestlessBox* restless = new RestlessBox();
    root->ConnectAdd(restless);
    window->Frame();
    // A widget that never settles would keep the refresh loop running for ever. After three passes
    // the root gives up, draws, and stays dirty, so the next frame goes on with three more and
    // reaches 6.
    EXPECT_EQ(restless->refreshes, 3);
    EXPECT_TRUE(root->IsDirty());
    EXPECT_EQ(window->swaps, 1);  // drawn after the third pass
    window->Frame();
    EXPECT_EQ(restless->refreshes, 6);
}

TEST(UiSlaveCell, AllocTagsAddsTheSlaveTagOnce)
{
    std::unique_ptr<Cell> made(Cell::CreateByKey(UiSlaveCell::kShortKey));
    UiSlaveCell* slave = dynamic_cast<UiSlaveCell*>(made.get());
    ASSERT_NE(slave, nullptr);
    // An instance made by key has the five tags of a plain box; the sixth arrives with the
    // explicit AllocTags call.
    EXPECT_EQ(slave->TagCount(), 5);
    slave->AllocTags();
    ASSERT_EQ(slave->TagCount(), 6);
    EXPECT_STREQ(slave->TagAt(5)->Name().Text(), "Slave");
    EXPECT_EQ(slave->TagValueAt(5)->Value()->ShortKey(), Cell::kShortKey);
    slave->AllocTags();
    EXPECT_EQ(slave->TagCount(), 6);
    // Resetting the tags to their defaults must neither drop the sixth tag nor add another.
    slave->DefaultTags();
    EXPECT_EQ(slave->TagCount(), 6);
    EXPECT_EQ(slave->BaseShortKey(), UiBox::kShortKey);
}

TEST(ecUiBoxVisibility, StreamsItsFourBytes)
{
    ec_UiBoxVisibility v(1);
    MemBlock block;
    {
        MemBlockWriter w(block);
        ASSERT_TRUE(v.Export(w, false));
    }
    // The value is written bare, with no header or length, so the block holds exactly four bytes.
    EXPECT_EQ(block.ContentSize(), 4u);
    ec_UiBoxVisibility back;
    MemBlockReader r(block);
    ASSERT_TRUE(back.Import(r, 5.51, nullptr));
    EXPECT_EQ(back.m_value, 1);
    ec_UiBoxVisibility copy;
    copy.Copy(v);
    EXPECT_EQ(copy.m_value, 1);
}

TEST(UiUtils, ColourSumsSaturateAndBlendsWorkPerChannelInFloat)
{
    // Channels are added one by one and stop at 0xFF: 0x80 + 0x90 and 0xFF + 0x01 both overflow
    // and saturate, while 0x10 + 0x30 = 0x40 and 0x20 + 0x40 = 0x60. No carry may reach the next
    // channel.
    EXPECT_EQ(UiUtils::ClrAdd(0x80FF1020u, 0x90013040u), 0xFFFF4060u);
    EXPECT_EQ(UiUtils::ClrAdd(0x01020304u, 0x10203040u), 0x11223344u);
    Vec2<unsigned> out;
    // The pair form adds x to x and y to y with the same limit.
    UiUtils::ClrAdd(out, Vec2<unsigned>(0xFF000000u, 0x00FF0000u), Vec2<unsigned>(0x01000001u, 0x00020000u));
    EXPECT_EQ(out.x, 0xFF000001u);
    EXPECT_EQ(out.y, 0x00FF0000u);
    // Halfway between 0 and 255 is 127.5, which is cut to 127 = 0x7F and not rounded up. The blend
    // in the other direction must give the same, so the channel difference has to be taken as a
    // signed or float number.
    EXPECT_EQ(UiUtils::ClrLerp(0xFF000000u, 0xFFFFFFFFu, 0.5f), 0xFF7F7F7Fu);
    EXPECT_EQ(UiUtils::ClrLerp(0xFFFFFFFFu, 0xFF000000u, 0.5f), 0xFF7F7F7Fu);  // 255 - 127.5
    // At 1 and 0 the blend must give the end colours exactly, alpha included.
    EXPECT_EQ(UiUtils::ClrLerp(0x00102030u, 0xFF102030u, 1.0f), 0xFF102030u);
    EXPECT_EQ(UiUtils::ClrLerp(0x12345678u, 0x9ABCDEF0u, 0.0f), 0x12345678u);
}

TEST(UiOptions, DefaultsAndOneRecordPerProcess)
{
    UiOptions& style = UiStyle();
    // UiStyle returns the global record itself and not a copy, so a value changed there is seen by
    // all who read it. The margin and row height below are the ones behind the layout numbers in
    // the tests above.
    EXPECT_EQ(&style, g_ui_options.ObjDefer());
    EXPECT_EQ(style.margin, 5.0f);
    EXPECT_EQ(style.rowHeight, 20.0f);
    EXPECT_EQ(style.metric2, 3.0f);
    EXPECT_EQ(style.metric3, 18.0f);
    EXPECT_EQ(style.scrollBarWidth, 8.0f);
    EXPECT_EQ(style.metric5, 10.0f);
    EXPECT_EQ(style.metric6, 180.0f);
    EXPECT_EQ(style.fadeTime, 0.5f);
    EXPECT_EQ(style.overlayColour, 0x77000000u);
    const unsigned palette[16][2] = {
        {0xFF031622u, 0xFFFFFFFFu}, {0xFF112233u, 0xFFFF0000u}, {0xFF112233u, 0xFF00FF00u}, {0xFF112233u, 0x3FFFFFFFu},
        {0xFF001122u, 0xFFFFFFFFu}, {0xFF223344u, 0xFFBBBBBBu}, {0xFF334455u, 0xFFEEEEEEu}, {0xFF667788u, 0xFFFFFFFFu},
        {0xFF333333u, 0xFF666666u}, {0xFF000000u, 0xFFAABBCCu}, {0xFF111111u, 0xFFBBCCDDu}, {0xFF001122u, 0xFF777777u},
        {0xFF888888u, 0xFFFFFFFFu}, {0x11223344u, 0x77FFFFFFu}, {0x77222222u, 0x77333333u}, {0xFFFF0000u, 0xFFFFFFFFu}};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(style.palette[i].x, palette[i][0]) << i;
        EXPECT_EQ(style.palette[i].y, palette[i][1]) << i;
    }
}

TEST_F(UiRules, TheRootOwnsItsResourcesAndLoadsBothFonts)
{
    // The root is not in a window here, so its fonts, textures and draw lists must come from its
    // constructor alone.
    UiRoot root;
    ASSERT_NE(root.m_font_normal.Obj(), nullptr);
    EXPECT_EQ(root.m_font_normal->m_font_height, 18);
    EXPECT_EQ(root.m_font_bold->m_font_height, 21);
    const RecTextureGx* white = static_cast<const RecTextureGx*>(root.m_white_texture.Obj());
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->width, 16u);
    // The texture is 16 x 16 = 256 pixels, all opaque white.
    EXPECT_EQ(white->pixels, std::vector<unsigned>(256, 0xFFFFFFFFu));
    EXPECT_EQ(root.m_white_material->m_texture, white);
    EXPECT_NE(root.m_draw_list.Obj(), nullptr);
    EXPECT_NE(root.m_scene_draw.Obj(), nullptr);
    EXPECT_NE(root.m_viewport.Obj(), nullptr);
    // No frame has run yet, so no time has passed.
    EXPECT_EQ(root.m_timer.m_step, 0.0f);
    // A root is its own root, while a detached plain box gets null from the same call.
    EXPECT_EQ(root.RootDefer(), &root);
}
