// UiSplitter: the bar between the panes of a split box and its dragging.
#include "core/gx/UiSplitter.h"

#include "core/gx/UiHelpers.h"
#include "core/gx/UiOptions.h"
#include "core/gx/UiRoot.h"

UiSplitter::UiSplitter() : UiBox(kUnset, e_UiBoxSize(e_UiBoxSize::Gap)) { Alloc(); }

UiSplitter::~UiSplitter() { m_line_mesh.ResetObj(); }

void UiSplitter::Alloc()
{
    m_drag_state = kIdle;
    m_line_mesh.SetObj(MeshGx::MakeNew());
    m_colour.SetCurrent(RestColour());
}

unsigned UiSplitter::RestColour() { return UiUtils::ClrAdd(UiStyle().palette[0].x, UiStyle().palette[0].x); }
unsigned UiSplitter::HoverColour() { return UiUtils::ClrAdd(UiStyle().palette[13].y, UiStyle().palette[14].y); }
unsigned UiSplitter::DragColour() { return UiStyle().palette[15].x; }

bool UiSplitter::IsHorz() const
{
    const UiBox* parent = dynamic_cast<const UiBox*>(Parent());
    return parent && parent->ChildLayoutType() == kVertical;
}

float UiSplitter::CalcualteDragRelPos() const
{
    const UiBox* parent = dynamic_cast<const UiBox*>(Parent());
    const FltBox2* b = parent ? parent->BoxC() : nullptr;
    if (!b) return 0.0f;
    return IsHorz() ? b->max.y - m_drag_pos : m_drag_pos - b->min.x;
}

void UiSplitter::RefreshMinSize() { m_min_width = m_min_height = UiStyle().margin; }

void UiSplitter::Refresh()
{
    if (!IsDirty()) return;
    UiRoot* root = RootDefer();
    Tag* boxTag = BoxTag();
    if (m_colour.IsRunning()) {
        m_colour.m_elapsed += root ? root->m_timer.m_step : 0.0f;
        if (boxTag) boxTag->Dirty();
        if (!m_colour.IsRunning() && root && root->m_timer.Find(*ThisSL())) root->m_timer.DeleteFast(*ThisSL());
    }
    const FltBox2* b = BoxC();
    if (b && boxTag && boxTag->IsDirty() && m_line_mesh) {
        const unsigned c = m_colour.GetColor();
        const float x0 = b->min.x, y0 = b->min.y, x1 = b->max.x, y1 = b->max.y;
        s_GxVert_PosCol v[2];
        if (IsHorz()) {
            v[0] = {x0, (y0 + y1) / 2, 0.5f, c};
            v[1] = {x1, (y0 + y1) / 2, 0.5f, c};
        } else {
            v[0] = {(x0 + x1) / 2, y0, 0.5f, c};
            v[1] = {(x0 + x1) / 2, y1, 0.5f, c};
        }
        m_line_mesh->SetEdges(v, 2);
        m_line_mesh->m_material = root ? root->m_white_material.Obj() : nullptr;
    }
    UiBox::Refresh();
}

void UiSplitter::Draw()
{
    UiRoot* root = RootDefer();
    if (DrawGx* list = root ? root->m_draw_list.Obj() : nullptr)
        if (m_line_mesh) list->AddToList(m_line_mesh.Obj(), 1);
    UiBox::Draw();
}

bool UiSplitter::ProcessWndEvent(const WndEvent& e)
{
    const FltBox2* b = BoxC();
    const bool inside =
        b && b->IsValid() && e.m_x >= b->min.x && e.m_x <= b->max.x && e.m_y >= b->min.y && e.m_y <= b->max.y;
    const bool horz = IsHorz();
    const int32_t before = m_drag_state;
    bool answer = false;
    switch (e.m_kind) {
        case WndEvent_LeftDown:
        case WndEvent_DoubleClick:
            if (inside) {
                m_drag_state = kDragged;
                m_grab_offset = horz ? e.m_y - b->max.y : e.m_x - b->min.x;
                m_drag_pos = horz ? b->max.y : b->min.x;
                Dirty();
            }
            break;
        case WndEvent_LeftUp:
            if (m_drag_state == kDragged) {
                m_drag_state = inside ? kHover : kIdle;
                answer = inside;
            }
            break;
        case WndEvent_Leave:
            m_drag_state = kIdle;
            break;
        case WndEvent_Move:
            if (!inside) {
                m_drag_state = kIdle;
            } else {
                if (m_drag_state == kIdle) m_drag_state = kHover;
                answer = true;
            }
            break;
        case WndEvent_LeftDrag:
            if (m_drag_state == kDragged) {
                m_drag_pos = (horz ? e.m_y : e.m_x) - m_grab_offset;
                Dirty();
            }
            break;
        default:
            break;
    }
    if (m_drag_state != before) {
        if (m_drag_state == kDragged) m_colour.SetCurrent(DragColour());
        else if (m_drag_state == kHover) m_colour.SetStepLinear(HoverColour());
        else m_colour.SetLinear(RestColour());
        Dirty();
        UiRoot* root = RootDefer();
        if (root && !root->m_timer.Find(*ThisSL())) root->m_timer.Add(*this);
    }
    return answer;
}
