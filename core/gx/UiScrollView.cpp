// UiScroll and UiScrollView: the scroll bar, the scrolled view, and the view with its controls.
#include "core/gx/UiScrollView.h"

#include "core/cell/requests/ActionCell.h"
#include "core/cell/requests/MessageCell.h"
#include "core/cell/requests/ScriptCell.h"
#include "core/gx/FontGx.h"
#include "core/gx/UiButton.h"
#include "core/gx/UiHelpers.h"
#include "core/gx/UiOptions.h"
#include "core/gx/UiRoot.h"

namespace {
// Moves one child box behind a smaller view and draws the bar that shows and sets the position.
// The position is kept in the view's "ViewOffsetY" tag: the wheel and the up and down messages
// change it through ProcessSetPos, the bar writes it through a link, and RefreshLayout limits it
// and places the child. The bar stores no position itself; its links lead to that offset, the
// view's box and the content's box. Offset 0 shows the top of the content and larger values go
// down. CreateWithControls joins the parts.
constexpr float kMinRange = 0.001f;

// The lower limit is applied last and wins if the two cross: Clamp(5, 0, -1) gives 0.
float Clamp(float v, float lo, float hi)
{
    if (v > hi) v = hi;
    if (v < lo) v = lo;
    return v;
}

bool InBox(const FltBox2* b, float x, float y)
{
    return b && b->IsValid() && x >= b->min.x && x <= b->max.x && y >= b->min.y && y <= b->max.y;
}

// A cell that is not a scroll view answers true, so buttons asking about it stay visible.
bool AskViewButtons(const Cell& cell)
{
    const UiScrollView* view = dynamic_cast<const UiScrollView*>(&cell);
    return view ? view->IsButtonVisible() : true;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// UiScroll

UiScroll::UiScroll()
{
    AllocTags();
    Alloc(true);
}

UiScroll::UiScroll(bool vertical) : UiBox(kUnset, e_UiBoxSize(e_UiBoxSize::Gap))
{
    AllocTags();
    Alloc(vertical);
}

UiScroll::~UiScroll() { m_thumb_mesh.ResetObj(); }

void UiScroll::AllocTags()
{
    if (TagCount() >= kScrollTagCount) return;
    if (TagCount() < UiBox::kTagCount) UiBox::AllocTags();
    // Starts at the present count, so a partly built cell gets just the tags it lacks. Tags are
    // found by index, so this order must match the enum.
    for (int i = TagCount(); i < kScrollTagCount; ++i) {
        switch (i) {
            case kActiveBox:
                AddValueTag("ActiveBox", new FltBox2());
                break;
            // In this class kVertical is the index of the tag, not the box layout of the same name
            // used by UiScrollView.
            case kVertical:
                AddValueTag("Vertical", new BoolCell(true));
                break;
            case kPosY:
                AddExTag("PosY");
                break;
            case kRange:
                AddExTag("Range");
                break;
            default:
                AddExTag("View");
                break;
        }
    }
}

void UiScroll::DefaultTags()
{
    UiBox::DefaultTags();
    if (BoolCell* v = TagCell<BoolCell>(kVertical)) v->ValueM() = false;
}

void UiScroll::Alloc(bool vertical)
{
    m_colour.SetCurrent(NormalColour());
    m_thumb_mesh.SetObj(MeshGx::MakeNew());
    m_scroll_state = kIdle;
    m_grab_offset = 0.0f;
    // Needs the "Vertical" tag, which is why both constructors call AllocTags first.
    if (BoolCell* v = TagCell<BoolCell>(kVertical)) v->ValueM() = vertical;
}

unsigned UiScroll::NormalColour() { return UiStyle().palette[13].y; }
// With the default style 0x77FFFFFF plus 0x77333333 gives 0xEEFFFFFF: alpha rises to 0xEE while
// the colour bytes stop at 0xFF.
unsigned UiScroll::HoveredColour() { return UiUtils::ClrAdd(UiStyle().palette[13].y, UiStyle().palette[14].y); }
unsigned UiScroll::DraggedColour() { return UiStyle().palette[15].x; }

bool UiScroll::IsVertical() const
{
    const BoolCell* v = TagCell<BoolCell>(kVertical);
    return v ? v->Value() : true;
}

// Null for an index outside the three links and for a tag that is not an ExTag; the IsExTag test
// is what makes the static_cast valid.
ExTag* UiScroll::Link(int i) const
{
    BTag* t = i >= kPosY && i <= kView ? TagAt(i) : nullptr;
    return t && t->IsExTag() ? static_cast<ExTag*>(t) : nullptr;
}

void UiScroll::Bind(int i, Tag& tag)
{
    ExTag* ex = Link(i);
    if (!ex) return;
    // An earlier target is released before the new one is set, so binding twice leaves the last
    // tag linked.
    if (ex->Target()) ex->ReleaseTag();
    ex->SetTag(tag);
}

void UiScroll::SetPosY(Tag& tag) { Bind(kPosY, tag); }
void UiScroll::SetRange(Tag& tag) { Bind(kRange, tag); }
void UiScroll::SetView(Tag& tag) { Bind(kView, tag); }

float UiScroll::ReadPos() const
{
    const ExTag* ex = Link(kPosY);
    const Tag* t = ex ? ex->Target() : nullptr;
    const FloatCell* f = t ? dynamic_cast<const FloatCell*>(t->Value()) : nullptr;
    return f ? f->Value() : 0.0f;
}

float UiScroll::ReadHeight(int i) const
{
    const ExTag* ex = Link(i);
    const Tag* t = ex ? ex->Target() : nullptr;
    const FltBox2* b = t ? dynamic_cast<const FltBox2*>(t->Value()) : nullptr;
    // An unlinked view or range counts as height 1. With both unlinked the thumb fills the track,
    // and no division by zero arises.
    return b ? b->max.y - b->min.y : 1.0f;
}

float UiScroll::ReadView() const { return ReadHeight(kView); }
float UiScroll::ReadRange() const { return ReadHeight(kRange); }

// Writes into the linked tag's own cell, so a bar bound to a scroll view changes that view's
// offset directly. Without a linked FloatCell nothing happens.
void UiScroll::WritePos(float pos)
{
    const ExTag* ex = Link(kPosY);
    Tag* t = ex ? ex->Target() : nullptr;
    FloatCell* f = t ? dynamic_cast<FloatCell*>(t->Value()) : nullptr;
    if (!f) return;
    t->Dirty();
    f->ValueM() = pos;
}

void UiScroll::SetBox(const FltBox2& box)
{
    if (FltBox2* a = TagCell<FltBox2>(kActiveBox)) {
        // The active strip is the right-hand part of the box, over its full height: at the default
        // width of 8, a box from x 0 to 100 has its strip from 92 to 100.
        a->min = Vec2<float>(box.max.x - UiStyle().scrollBarWidth, box.min.y);
        a->max = box.max;
        a->set = true;
    }
    UiBox::SetBox(box);
}

// Hiding also ends a drag, as the state goes back to idle. Showing changes just an idle bar, so
// one in use keeps its state.
void UiScroll::Show(bool shown)
{
    if (!shown) {
        m_colour.SetCurrent(NormalColour());
        m_scroll_state = kIdle;
    } else if (m_scroll_state == kIdle) {
        m_scroll_state = kInWidget;
    }
    DirtyBox();
}

void UiScroll::SetPosFromMouse(const Vec2<float>& p, bool dragging)
{
    const FltBox2* b = BoxC();
    if (!b) return;
    const float pos = ReadPos(), view = ReadView();
    float range = ReadRange();
    // The range is a divisor below, so an empty content box must not leave it at 0.
    if (range < kMinRange) range = kMinRange;
    const float shown = view < range ? view : range;
    // Becomes 0 when the view covers the whole content, which pins the position to the top.
    const float maxPos = range - shown;
    const bool vertical = IsVertical();
    // Distance from the start of the track: down from the top edge for a vertical bar, since y
    // grows upwards, and right from the left edge otherwise.
    const float d = vertical ? b->max.y - p.y : p.x - b->min.x;
    const float track = vertical ? b->max.y - b->min.y : b->max.x - b->min.x;
    if (!dragging) {
        // With range 400, view 100, track 100 and position 100 the thumb covers 25 to 50. A press
        // at 30 is on it and gives a grab offset of -5, so the position stays 400 * (30 - 5) / 100
        // = 100. A press at 80 misses it; the offset of -12.5 centres the thumb there, at position
        // 270.
        const float thumbStart = Clamp(pos, 0.0f, maxPos) * track / range;
        const float thumbLen = shown * track / range;
        if (thumbStart <= d && d <= thumbStart + thumbLen) m_grab_offset = thumbStart - d;
        else m_grab_offset = -0.5f * thumbLen;
    }
    // During a drag the grab offset from the press is used again, which keeps the thumb at the
    // same point under the pointer. A track without length gives 0.
    const float next = track > 0.0f ? Clamp(range * (d + m_grab_offset) / track, 0.0f, maxPos) : 0.0f;
    WritePos(next);
    DirtyBox();
}

void UiScroll::TimerJoin()
{
    UiRoot* root = RootDefer();
    // Looked up first so that the bar is not entered in the timer twice.
    if (root && !root->m_timer.Find(*ThisSL())) root->m_timer.Add(*this);
}

void UiScroll::TimerLeave()
{
    UiRoot* root = RootDefer();
    if (root && root->m_timer.Find(*ThisSL())) root->m_timer.DeleteFast(*ThisSL());
}

void UiScroll::Refresh()
{
    if (!IsDirty()) return;
    UiRoot* root = RootDefer();
    Tag* boxTag = BoxTag();
    if (m_colour.IsRunning()) {
        m_colour.m_elapsed += root ? root->m_timer.m_step : 0.0f;
        // The colour is part of the vertices, so each step of a fade must mark the box tag dirty
        // to get the quad rebuilt below.
        if (boxTag) boxTag->Dirty();
        // Asked again after the step, because that step may have ended the fade.
        if (!m_colour.IsRunning()) TimerLeave();
    }
    const unsigned colour = m_colour.GetColor();
    // The top byte is alpha; a fully transparent bar counts as idle.
    if ((colour >> 24) == 0) m_scroll_state = kIdle;
    const FltBox2* b = BoxC();
    const FltBox2* a = ActiveBox();
    if (b && a && boxTag && boxTag->IsDirty() && m_thumb_mesh) {
        float range = ReadRange();
        if (range < kMinRange) range = kMinRange;
        const float view = ReadView();
        const float shown = view < range ? view : range;
        // Limited in the same way as in SetPosFromMouse, so the thumb is drawn where a press looks
        // for it.
        const float start = Clamp(ReadPos(), 0.0f, range - shown);
        const bool vertical = IsVertical();
        const float track = vertical ? b->max.y - b->min.y : b->max.x - b->min.x;
        const float length = shown * track / range;
        const float offset = start * track / range;
        float x0, y0, x1, y1;
        if (vertical) {
            // Measured down from the top edge: in a box from y 0 to 100, an offset and a length of
            // 25 put the thumb from 50 to 75.
            y0 = b->max.y - offset - length;
            y1 = b->max.y - offset;
            // The thumb takes the middle 40 percent of the strip: from 92 to 100 that is 94.4 to
            // 97.6. Presses still count over the whole strip.
            x0 = 0.7f * a->min.x + 0.3f * a->max.x;
            x1 = 0.3f * a->min.x + 0.7f * a->max.x;
        } else {
            x0 = b->min.x + offset;
            x1 = b->min.x + offset + length;
            y0 = 0.7f * a->min.y + 0.3f * a->max.y;
            y1 = 0.3f * a->min.y + 0.7f * a->max.y;
        }
        const s_GxVert_PosCol quad[6] = {{x0, y0, 0, colour}, {x1, y0, 0, colour}, {x1, y1, 0, colour},
                                         {x0, y0, 0, colour}, {x1, y1, 0, colour}, {x0, y1, 0, colour}};
        m_thumb_mesh->SetTriangles(quad, 6);
        m_thumb_mesh->m_material = root ? root->m_white_material.Obj() : nullptr;
    }
    UiBox::Refresh();
}

void UiScroll::Draw()
{
    UiRoot* root = RootDefer();
    DrawGx* list = root ? root->m_draw_list.Obj() : nullptr;
    // A fully transparent thumb is left out of the list, but the base is drawn all the same.
    if (list && m_thumb_mesh && (m_colour.GetColor() >> 24) > 0) list->AddToList(m_thumb_mesh.Obj(), 1);
    UiBox::Draw();
}

bool UiScroll::InActiveBox(const WndEvent& e) const { return InBox(ActiveBox(), e.m_x, e.m_y); }

bool UiScroll::ProcessWndEvent(const WndEvent& e)
{
    if (!HasValidBox()) return false;
    // Kept to compare after the switch, so that a redraw is asked for here when the event changed
    // the state.
    const int32_t before = m_scroll_state;
    const Vec2<float> p(e.m_x, e.m_y);
    switch (e.m_kind) {
        case WndEvent_LeftDown:
            if (InActiveBox(e)) {
                // Called with dragging false to work out the grab offset, which the LeftDrag
                // events that follow rely on.
                SetPosFromMouse(p, false);
                m_scroll_state = kDragging;
                m_colour.SetCurrent(DraggedColour());
            }
            break;
        case WndEvent_LeftUp:
            // A release matters just after a drag; where the pointer is then decides between the
            // hovered and the normal colour.
            if (m_scroll_state == kDragging) {
                if (InActiveBox(e)) {
                    m_scroll_state = kOnStrip;
                    m_colour.SetLinear(HoveredColour());
                } else {
                    m_scroll_state = kInWidget;
                    m_colour.SetLinear(NormalColour());
                }
            }
            break;
        case WndEvent_Move:
            // Three zones are told apart: outside the box, in the box beside the strip, and on the
            // strip. A fade starts when the zone's state is entered, so further moves within a
            // zone do not restart it.
            if (!InBox(BoxC(), e.m_x, e.m_y)) {
                if (m_scroll_state != kOutside) {
                    m_scroll_state = kOutside;
                    m_colour.SetLinear(NormalColour());
                }
            } else if (!InActiveBox(e)) {
                if (m_scroll_state != kInWidget) {
                    m_scroll_state = kInWidget;
                    m_colour.SetLinear(NormalColour());
                }
            } else if (m_scroll_state != kOnStrip) {
                m_scroll_state = kOnStrip;
                m_colour.SetLinear(HoveredColour());
            }
            break;
        case WndEvent_LeftDrag:
            // The pointer may leave the strip while dragging; the state decides here, not the
            // place.
            if (m_scroll_state == kDragging) {
                SetPosFromMouse(p, true);
                m_colour.SetCurrent(DraggedColour());
            }
            break;
        default:
            break;
    }
    if (m_scroll_state != before) {
        DirtyBox();
        TimerJoin();
    }
    // Comes after the join above, so that the bar stays in the timer just while a fade is running.
    if (!m_colour.IsRunning()) TimerLeave();
    return true;
}

// ---------------------------------------------------------------------------------------------
// UiScrollView

UiScrollView::UiScrollView()
{
    AllocTags();
    Alloc();
}

UiScrollView::UiScrollView(const e_UiBoxSize& size) : UiBox(kUnset, size)
{
    AllocTags();
    Alloc();
}

void UiScrollView::AllocTags()
{
    // The base tags must come before "ViewOffsetY", whose index kViewOffsetY follows theirs.
    if (TagCount() >= kViewTagCount) return;
    if (TagCount() < UiBox::kTagCount) UiBox::AllocTags();
    AddValueTag("ViewOffsetY", new FloatCell(0.0f));
}

void UiScrollView::DefaultTags() { UiBox::DefaultTags(); }

void UiScrollView::Alloc()
{
    // The buttons' visibility question reaches scroll views through this query.
    UiScrollView_Button_Vis_Act::SetQuery(&AskViewButtons);
    if (FloatCell* f = TagCell<FloatCell>(kViewOffsetY)) f->ValueM() = 0.0f;
    // In a ratio layout the view gets a minimum of one row height, so that it cannot be squeezed
    // to nothing. Missing limits are first filled in as 0 and kMax, because the minimum is written
    // to the first entry.
    if (FltParamCell* layout = LayoutM(); layout && layout->Mode() == FltParamCell::kRatio) {
        DynamicArray<float> limits = layout->Limits();
        if (limits.m_count < 1) limits.Add(0.0f);
        if (limits.m_count < 2) limits.Add(FltParamCell::kMax);
        limits.m_array[0] = UiStyle().rowHeight;
        SetLayoutParts(*layout, layout->Value(), layout->Ratio(), layout->Mode(), layout->Step(), limits);
    }
}

bool UiScrollView::StoredValuesSound() const
{
    // Adds the offset to the base's test, so a stored offset that is NaN, infinite or beyond
    // kUiMaxPixels makes the view unsound.
    return UiBox::StoredValuesSound() && UiUtils::IsPixelValue(ViewOffsetY());
}

float UiScrollView::ViewOffsetY() const
{
    const FloatCell* f = TagCell<FloatCell>(kViewOffsetY);
    return f ? f->Value() : 0.0f;
}

// Scrolling is defined for exactly one child. With none, with several or with one that is not a
// widget this is null, and the methods that move or place the content do nothing.
UiBox* UiScrollView::OnlyChild() const { return ChildCount() == 1 ? dynamic_cast<UiBox*>(ChildAt(0)) : nullptr; }

bool UiScrollView::IsProcess(unsigned long long key) const
{
    return key == UiScrollView_ScrollUp_Msg::kShortKey || key == UiScrollView_ScrollDown_Msg::kShortKey ||
           UiBox::IsProcess(key);
}

SSlave<Cell> UiScrollView::Processing(const Cell& action)
{
    if (action.ShortKey() == UiScrollView_ScrollDown_Msg::kShortKey) {
        ProcessScrollPos(1);
        return SSlave<Cell>();
    }
    if (action.ShortKey() == UiScrollView_ScrollUp_Msg::kShortKey) {
        ProcessScrollPos(-1);
        return SSlave<Cell>();
    }
    return UiBox::Processing(action);
}

void UiScrollView::ProcessScrollPos(int n)
{
    const UiOptions& style = UiStyle();
    // One step is a row and its margin, 25 with the default style; a negative n goes towards the
    // top.
    ProcessSetPos(ViewOffsetY() + float(n) * (style.rowHeight + style.margin));
}

void UiScrollView::ProcessSetPos(float y)
{
    UiBox* child = OnlyChild();
    if (!child) return;
    if (HasValidBox()) {
        const FltBox2& b = *BoxC();
        // The furthest offset puts the end of the content at the bottom of the view. For content
        // shorter than the view it is negative, so the test against 0 must come second: content 80
        // in a view of 100 gives -20, then 0.
        const float most = child->m_min_height - (b.max.y - b.min.y);
        if (y > most) y = most;
        if (y < 0.0f) y = 0.0f;
    }
    // Without a valid box y arrives here unlimited; RefreshLayout limits it once the view has a
    // box.
    Tag* tag = TagValueAt(kViewOffsetY);
    FloatCell* f = TagCell<FloatCell>(kViewOffsetY);
    if (!tag || !f) return;
    tag->Dirty();
    f->ValueM() = y;
    DirtyBox();
}

bool UiScrollView::IsButtonVisible() const
{
    const UiBox* child = OnlyChild();
    // While there is no single child or no valid box the answer is yes; after that the content
    // must be higher than the view, and an exact fit hides the buttons.
    if (!child || !HasValidBox()) return true;
    const FltBox2& b = *BoxC();
    return child->m_min_height > b.max.y - b.min.y;
}

void UiScrollView::RefreshMinSize()
{
    // The view asks for one row height whatever its content needs, which lets a parent make it
    // smaller than the content. The children are still measured, because the scroll limits and the
    // layout read the child's m_min_height.
    m_min_width = m_min_height = UiStyle().rowHeight;
    for (int i = 0; i < ChildCount(); ++i)
        if (UiBox* c = dynamic_cast<UiBox*>(ChildAt(i))) c->RefreshMinSize();
}

void UiScrollView::RefreshLayout()
{
    UiBox* child = OnlyChild();
    const FltBox2* b = BoxC();
    if (!child || !b) return;
    const float view = b->max.y - b->min.y;
    // The child is at least as high as the view, so it fills a view that is larger than it needs,
    // and the upper limit h - view is never negative.
    const float h = child->m_min_height > view ? child->m_min_height : view;
    float offset = Clamp(ViewOffsetY(), 0.0f, h - view);
    // Stored back so that the bar and the next scroll step start from the limited value.
    if (FloatCell* f = TagCell<FloatCell>(kViewOffsetY)) f->ValueM() = offset;
    FltBox2 r;
    // The child keeps its height and moves up by the offset: in a view from y 0 to 100, a child of
    // height 400 at offset 100 gets -200 to 200, so the view shows the part from 100 to 200 below
    // its top.
    r.min = Vec2<float>(b->min.x, b->max.y - h + offset);
    r.max = Vec2<float>(b->max.x, b->max.y + offset);
    r.set = true;
    child->SetBox(r);
}

void UiScrollView::Draw()
{
    UiRoot* root = RootDefer();
    DrawGx* list = root ? root->m_draw_list.Obj() : nullptr;
    // The child's box may reach beyond the view, so drawing is cut to the view's box. The pop
    // below has the same condition, which keeps push and pop in pairs.
    if (list && BoxC()) list->PushIntScissor(*BoxC());
    UiBox::Draw();
    if (list && BoxC()) list->PopScissor();
}

bool UiScrollView::ProcessWndEvent(const WndEvent& e)
{
    const bool inside = HasValidBox() && InBox(BoxC(), e.m_x, e.m_y);
    switch (e.m_kind) {
        case WndEvent_Scroll:
            if (!inside) return false;
            // The sign is turned, as a positive wheel value goes towards the top: 1 becomes step
            // -1. The cast drops fractions, so 0.5 does not move the view.
            ProcessScrollPos(int(-e.m_scroll_y));
            return true;
        case WndEvent_LeftDown:
        case WndEvent_RightDown:
        case WndEvent_MiddleDown:
        case WndEvent_LeftDragStart:
        case WndEvent_RightDragStart:
        case WndEvent_LeftDrop:
        case WndEvent_RightDrop:
        case WndEvent_DoubleClick:
            // The child also covers places cut off by the view, so presses, drops and drag starts
            // outside must stop here or they would reach hidden widgets. Moves, releases and
            // running drags still pass, which lets a widget finish what began inside.
            if (!inside) return false;
            break;
        default:
            break;
    }
    return UiBox::ProcessWndEvent(e);
}

// Builds a row in parent that holds a column (up button, view, down button) and the bar beside it.
// content becomes the view's one child, so it must not be connected elsewhere by the caller. The
// view is returned, and its Parent() is the column, which GenerateBundle relies on.
UiScrollView* UiScrollView::CreateWithControls(const e_UiBoxSize& size, UiBox& parent, UiBox& content)
{
    UiBox* outer = new UiBox(kHorizontal, size);
    parent.ConnectAdd(outer);
    UiBox* column = new UiBox(kVertical, e_UiBoxSize(e_UiBoxSize::Fill));
    outer->ConnectAdd(column);
    const unsigned flags = UiButton::PressOnHover | UiButton::Flat;
    UiButton* up = new UiButton("[ up ]", e_UiBoxSize(e_UiBoxSize::Row), flags, FontAlign_Centre, FontAlign_Middle);
    column->ConnectAdd(up);
    UiScrollView* view = new UiScrollView(e_UiBoxSize(e_UiBoxSize::Fill));
    column->ConnectAdd(view);
    view->ConnectAdd(&content);
    UiButton* down = new UiButton("[ down ]", e_UiBoxSize(e_UiBoxSize::Row), flags, FontAlign_Centre, FontAlign_Middle);
    column->ConnectAdd(down);
    UiScroll* bar = new UiScroll(true);
    outer->ConnectAdd(bar);

    // The bar is bound to the tags themselves, so it follows later changes: the offset is its
    // position, the view's box the visible height and the content's box the full range.
    if (Tag* t = view->TagValueAt(kViewOffsetY)) bar->SetPosY(*t);
    if (Tag* t = view->BoxTag()) bar->SetView(*t);
    if (Tag* t = content.BoxTag()) bar->SetRange(*t);

    // Both buttons aim their scripts at the view: a press sends it a scroll message, and the
    // visibility script asks it whether the content is higher than the view, so they disappear
    // when everything fits.
    up->AppendScript(UiButton::kButtonDownScript, UiScrollView_ScrollUp_Msg(), view);
    up->AppendScript(UiButton::kIsVisibleScript, UiScrollView_Button_Vis_Act(), view);
    down->AppendScript(UiButton::kButtonDownScript, UiScrollView_ScrollDown_Msg(), view);
    down->AppendScript(UiButton::kIsVisibleScript, UiScrollView_Button_Vis_Act(), view);
    return view;
}
