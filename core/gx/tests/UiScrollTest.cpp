#include "core/cell/requests/ActionCell.h"
#include "core/cell/requests/MessageCell.h"
#include "core/cell/requests/ScriptCell.h"
#include "core/gx/GxClasses.h"
#include "core/gx/UiHelpers.h"
#include "core/gx/UiOptions.h"

#include "GxFixtures.h"
#include "WidgetTestCells.h"

#include <algorithm>
#include <string>

namespace {
// The cells a bar reads: a position, the content's box and the view's box.
class ScrollSource : public HCell {
public:
    ScrollSource(float pos, float range, float view)
    {
        AddValueTag("Pos", new FloatCell(pos));
        AddValueTag("Range", new FltBox2(Rect(0, 0, 10, range)));
        AddValueTag("View", new FltBox2(Rect(0, 0, 10, view)));
    }
    Tag& At(int i) const { return *TagValueAt(i); }
    float Pos() const { return static_cast<const FloatCell*>(At(0).Value())->Value(); }
    void SetPos(float p) { static_cast<FloatCell*>(At(0).Value())->ValueM() = p; }
};

// The thumb's rectangle (x0, y0, x1, y1) from its six vertices.
FltBox2 Thumb(const UiScroll& bar)
{
    const RecMeshGx* m = static_cast<const RecMeshGx*>(bar.m_thumb_mesh.Obj());
    FltBox2 b = Rect(1e9f, 1e9f, -1e9f, -1e9f);
    for (const s_GxVert_PosCol& v : m->flat) {
        b.min.x = std::min(b.min.x, v.x);
        b.min.y = std::min(b.min.y, v.y);
        b.max.x = std::max(b.max.x, v.x);
        b.max.y = std::max(b.max.y, v.y);
    }
    return b;
}

WndEvent Event(int kind, float x, float y)
{
    WndEvent e;
    e.m_kind = kind;
    e.m_x = x;
    e.m_y = y;
    return e;
}
}  // namespace

class UiScrolls : public GxTest {
protected:
    // A vertical bar 100 px high (x 0 to 8), bound to src.
    void Bind(UiScroll& bar, ScrollSource& src)
    {
        bar.SetPosY(src.At(0));
        bar.SetRange(src.At(1));
        bar.SetView(src.At(2));
        bar.SetBox(Rect(0, 0, 8, 100));
    }
};

TEST_F(UiScrolls, TagsAndTheActiveStrip)
{
    UiScroll bar(false);
    const char* names[] = {"Box",       "ChildLayoutType", "Layout", "BoxTitle", "Visible",
                           "ActiveBox", "Vertical",        "PosY",   "Range",    "View"};
    ASSERT_EQ(bar.TagCount(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(std::string(bar.TagAt(i)->Name().Text()), names[i]);
    EXPECT_FALSE(bar.IsVertical());
    EXPECT_TRUE(UiScroll().IsVertical());
    EXPECT_FALSE(bar.ActiveBox()->IsValid());
    EXPECT_EQ(bar.m_scroll_state, UiScroll::kIdle);
    EXPECT_EQ(bar.m_colour.GetColor(), 0x77FFFFFFu);
    // The strip is the right-hand 8 px either way.
    bar.SetBox(Rect(10, 20, 110, 40));
    EXPECT_TRUE(bar.ActiveBox()->IsValid());
    EXPECT_FLOAT_EQ(bar.ActiveBox()->min.x, 102);
    EXPECT_FLOAT_EQ(bar.ActiveBox()->min.y, 20);
    EXPECT_FLOAT_EQ(bar.ActiveBox()->max.x, 110);
    EXPECT_FLOAT_EQ(bar.ActiveBox()->max.y, 40);
    EXPECT_EQ(UiScroll::HoveredColour(), UiUtils::ClrAdd(0x77FFFFFFu, 0x77333333u));
    EXPECT_EQ(UiScroll::DraggedColour(), 0xFFFF0000u);
}

TEST_F(UiScrolls, ThumbLengthAndOffsetFollowTheRange)
{
    UiScroll bar(true);
    bar.SetBox(Rect(0, 0, 8, 100));
    bar.Refresh();
    // Unbound: position 0, view and range 1, a thumb filling the bar.
    FltBox2 t = Thumb(bar);
    EXPECT_FLOAT_EQ(t.min.y, 0);
    EXPECT_FLOAT_EQ(t.max.y, 100);
    EXPECT_FLOAT_EQ(t.min.x, 0.3f * 8);
    EXPECT_FLOAT_EQ(t.max.x, 0.7f * 8);
    bar.WritePos(30);  // nothing bound: nothing written, no fault

    ScrollSource src(200, 500, 100);
    Bind(bar, src);
    bar.Refresh();
    t = Thumb(bar);
    EXPECT_FLOAT_EQ(t.max.y - t.min.y, 20);
    EXPECT_FLOAT_EQ(100 - t.max.y, 40);
    // A position past the end shows the thumb at the bottom.
    src.SetPos(1000);
    bar.SetBox(Rect(0, 0, 8, 100));
    bar.Refresh();
    EXPECT_FLOAT_EQ(Thumb(bar).min.y, 0);
    // A range of 0 counts as 0.001.
    ScrollSource empty(0, 0, 100);
    Bind(bar, empty);
    bar.Refresh();
    t = Thumb(bar);
    EXPECT_FLOAT_EQ(t.max.y - t.min.y, 100);
}

TEST_F(UiScrolls, APressCentresOrKeepsTheGrabPointAndDragsFollow)
{
    UiScroll bar(true);
    ScrollSource src(0, 500, 100);
    Bind(bar, src);
    // Below the thumb (0 to 20 from the top): the thumb centres on the pointer.
    EXPECT_TRUE(bar.ProcessWndEvent(Event(WndEvent_LeftDown, 4, 50)));
    EXPECT_FLOAT_EQ(src.Pos(), 200);
    EXPECT_EQ(bar.m_scroll_state, UiScroll::kDragging);
    EXPECT_EQ(bar.m_colour.GetColor(), 0xFFFF0000u);
    // On the thumb (40 to 60 from the top), 5 below its start: that point stays under the pointer.
    bar.ProcessWndEvent(Event(WndEvent_LeftUp, 4, 50));
    EXPECT_EQ(bar.m_scroll_state, UiScroll::kOnStrip);
    bar.ProcessWndEvent(Event(WndEvent_LeftDown, 4, 55));
    EXPECT_FLOAT_EQ(src.Pos(), 200);
    bar.ProcessWndEvent(Event(WndEvent_LeftDrag, 4, 40));
    EXPECT_FLOAT_EQ(src.Pos(), 275);  // thumb start 55, the pointer 60 from the top
    bar.ProcessWndEvent(Event(WndEvent_LeftDrag, 4, -500));
    EXPECT_FLOAT_EQ(src.Pos(), 400);  // clamped to range - view
    bar.ProcessWndEvent(Event(WndEvent_LeftUp, 50, 50));
    EXPECT_EQ(bar.m_scroll_state, UiScroll::kInWidget);
    // A drag without a press writes nothing.
    bar.ProcessWndEvent(Event(WndEvent_LeftDrag, 4, 90));
    EXPECT_FLOAT_EQ(src.Pos(), 400);
    // A press left of the strip is ignored.
    bar.ProcessWndEvent(Event(WndEvent_LeftDown, -1, 90));
    EXPECT_FLOAT_EQ(src.Pos(), 400);
}

TEST_F(UiScrolls, HoverStatesFadeAndAnInvalidBoxTakesNothing)
{
    UiScroll bar(true);
    EXPECT_FALSE(bar.ProcessWndEvent(Event(WndEvent_Move, 4, 50)));
    bar.SetBox(Rect(0, 0, 20, 100));
    const struct {
        float x, y;
        int32_t state;
        unsigned target;
    } moves[] = {{15, 50, UiScroll::kOnStrip, UiScroll::HoveredColour()},
                 {5, 50, UiScroll::kInWidget, UiScroll::NormalColour()},
                 {50, 50, UiScroll::kOutside, UiScroll::NormalColour()},
                 {20, 100, UiScroll::kOnStrip, UiScroll::HoveredColour()}};
    for (const auto& m : moves) {
        EXPECT_TRUE(bar.ProcessWndEvent(Event(WndEvent_Move, m.x, m.y)));
        EXPECT_EQ(bar.m_scroll_state, m.state) << m.x;
        bar.m_colour.m_elapsed = 1.0f;
        EXPECT_EQ(bar.m_colour.GetColor(), m.target) << m.x;
    }
    bar.Show(false);
    EXPECT_EQ(bar.m_scroll_state, UiScroll::kIdle);
    bar.Show(true);
    EXPECT_EQ(bar.m_scroll_state, UiScroll::kInWidget);
}

class UiScrollViews : public GxTest {
protected:
    // A 200 x 100 window holding a view with controls around content of the given height.
    void Make(float contentHeight)
    {
        m_window = MakeWindow(200, 100);
        UiRoot* root = m_window->UiRootM();
        m_content = new UiBox(UiBox::kVertical, e_UiBoxSize(e_UiBoxSize::Fill));
        m_probe = new TestEventBox();
        m_probe->LayoutM()->CopyParam(e_UiBoxSize::Fixed(contentHeight));
        m_content->ConnectAdd(m_probe);
        m_view = UiScrollView::CreateWithControls(e_UiBoxSize(e_UiBoxSize::Fill), *root, *m_content);
        for (int i = 0; i < 5; ++i) m_window->Frame();
        UiBox* column = dynamic_cast<UiBox*>(m_view->Parent());
        m_up = dynamic_cast<UiButton*>(column->ChildAt(0));
        m_down = dynamic_cast<UiButton*>(column->ChildAt(2));
        UiBox* outer = dynamic_cast<UiBox*>(column->Parent());
        m_bar = outer ? dynamic_cast<UiScroll*>(outer->ChildAt(1)) : nullptr;
    }
    float ViewHeight() const { return m_view->BoxC()->max.y - m_view->BoxC()->min.y; }

    RecWndGx* m_window = nullptr;
    UiBox* m_content = nullptr;
    TestEventBox* m_probe = nullptr;
    UiScrollView* m_view = nullptr;
    UiButton* m_up = nullptr;
    UiButton* m_down = nullptr;
    UiScroll* m_bar = nullptr;
};

TEST_F(UiScrollViews, CreateWithControlsWiresButtonsBarAndView)
{
    Make(500);
    ASSERT_TRUE(m_up && m_down && m_bar);
    EXPECT_EQ(std::string(m_up->ButtonTitle()), "[ up ]");
    EXPECT_EQ(std::string(m_down->ButtonTitle()), "[ down ]");
    EXPECT_EQ(m_up->Flags(), 9u);
    EXPECT_EQ(m_down->Flags(), 9u);
    EXPECT_EQ(m_view->ChildCount(), 1);
    EXPECT_EQ(m_view->ChildAt(0), m_content);
    EXPECT_EQ(m_bar->Link(UiScroll::kPosY)->Target(), m_view->TagValueAt(UiScrollView::kViewOffsetY));
    EXPECT_EQ(m_bar->Link(UiScroll::kView)->Target(), m_view->BoxTag());
    EXPECT_EQ(m_bar->Link(UiScroll::kRange)->Target(), m_content->BoxTag());
    const struct {
        UiButton* button;
        int tag;
        unsigned long long key;
    } scripts[] = {{m_up, UiButton::kButtonDownScript, UiScrollView_ScrollUp_Msg::kShortKey},
                   {m_up, UiButton::kIsVisibleScript, UiScrollView_Button_Vis_Act::kShortKey},
                   {m_down, UiButton::kButtonDownScript, UiScrollView_ScrollDown_Msg::kShortKey},
                   {m_down, UiButton::kIsVisibleScript, UiScrollView_Button_Vis_Act::kShortKey}};
    for (const auto& s : scripts) {
        ASSERT_EQ(s.button->Script(s.tag)->Count(), 1);
        EXPECT_EQ(s.button->Script(s.tag)->EntryAt(0)->first, s.key);
        ASSERT_EQ(s.button->TagValueAt(s.tag)->LinkCount(), 1);
        EXPECT_EQ(s.button->TagValueAt(s.tag)->Links()->Target(0), m_view);
    }
    // The content is as high as its minimum, its top at the view's top.
    EXPECT_FLOAT_EQ(m_content->BoxC()->max.y - m_content->BoxC()->min.y, 500);
    EXPECT_FLOAT_EQ(m_content->BoxC()->max.y, m_view->BoxC()->max.y);
    EXPECT_FLOAT_EQ(m_view->m_min_height, UiStyle().rowHeight);
}

TEST_F(UiScrollViews, ButtonsAndWheelScrollByRowsClamped)
{
    Make(500);
    EXPECT_TRUE(m_view->IsButtonVisible());
    EXPECT_EQ(m_up->CalculateVisibility(), 1);
    m_view->Processing(UiScrollView_ScrollDown_Msg());
    EXPECT_FLOAT_EQ(m_view->ViewOffsetY(), 25);
    m_window->Frame();
    EXPECT_FLOAT_EQ(m_content->BoxC()->max.y, m_view->BoxC()->max.y + 25);
    m_view->ProcessSetPos(10);
    WndEvent wheel;
    wheel.m_kind = WndEvent_Scroll;
    wheel.m_x = m_view->BoxC()->min.x + 5;
    wheel.m_y = m_view->BoxC()->min.y + 5;
    wheel.m_scroll_y = 1.0f;  // one step up
    EXPECT_TRUE(m_view->ProcessWndEvent(wheel));
    EXPECT_FLOAT_EQ(m_view->ViewOffsetY(), 0);
    wheel.m_scroll_y = -2.5f;
    EXPECT_TRUE(m_view->ProcessWndEvent(wheel));
    EXPECT_FLOAT_EQ(m_view->ViewOffsetY(), 50);
    m_view->ProcessSetPos(10000);
    EXPECT_FLOAT_EQ(m_view->ViewOffsetY(), 500 - ViewHeight());
    wheel.m_x = -10;
    EXPECT_FALSE(m_view->ProcessWndEvent(wheel));
    // A stored offset past the end is clamped at the layout.
    static_cast<FloatCell*>(m_view->TagValueAt(UiScrollView::kViewOffsetY)->Value())->ValueM() = 9999;
    m_view->DirtyBox();
    m_window->Frame();
    EXPECT_FLOAT_EQ(m_view->ViewOffsetY(), 500 - ViewHeight());
}

TEST_F(UiScrollViews, TheButtonsHideWhenTheContentFits)
{
    Make(10);
    EXPECT_FALSE(m_view->IsButtonVisible());
    EXPECT_EQ(m_up->CalculateVisibility(), 0);
    EXPECT_EQ(m_down->CalculateVisibility(), 0);
    m_view->Processing(UiScrollView_ScrollDown_Msg());
    EXPECT_FLOAT_EQ(m_view->ViewOffsetY(), 0);
    // Without exactly one child a view ignores scrolling and answers that buttons show.
    UiScrollView lone;
    lone.ProcessSetPos(30);
    EXPECT_FLOAT_EQ(lone.ViewOffsetY(), 0);
    EXPECT_TRUE(lone.IsButtonVisible());
}

TEST_F(UiScrollViews, APressOutsideIsNotPassedOnAMoveIs)
{
    Make(500);
    const FltBox2 v = *m_view->BoxC();
    const float x = (v.min.x + v.max.x) / 2;
    m_probe->kinds.clear();
    EXPECT_FALSE(m_view->ProcessWndEvent(Event(WndEvent_LeftDown, x, v.max.y + 3)));
    EXPECT_FALSE(m_view->ProcessWndEvent(Event(WndEvent_DoubleClick, x, v.min.y - 3)));
    EXPECT_TRUE(m_probe->kinds.empty());
    m_view->ProcessWndEvent(Event(WndEvent_Move, x, v.max.y + 3));
    m_view->ProcessWndEvent(Event(WndEvent_LeftDown, x, v.max.y - 3));
    EXPECT_EQ(m_probe->kinds, (std::vector<int>{WndEvent_Move, WndEvent_LeftDown}));
}
