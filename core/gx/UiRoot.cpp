// UiRoot: the root widget's resources (fonts, white material, viewport, draw lists), refresh and drawing.
#include "core/gx/UiRoot.h"

#include "core/gx/UiHelpers.h"
#include "core/gx/WndGx.h"

// Makes the drawing resources that the widgets below share, then serves the window: Refresh
// settles the tree and sizes the viewport, and Draw lets the children fill the draw list and sends
// it to the screen. Widgets find the fonts, the white material and the list through their root.
// Cursor requests go on to the parent window.
UiRoot::UiRoot() : UiBox(kVertical, e_UiBoxSize(e_UiBoxSize::Fill)) { Alloc(); }

UiRoot::~UiRoot()
{
    m_scene_draw.ResetObj();
    m_draw_list.ResetObj();
    m_viewport.ResetObj();
    m_font_normal.ResetObj();
    m_font_bold.ResetObj();
    m_white_material.ResetObj();
    m_white_texture.ResetObj();
    m_linked_cell = static_cast<const Cell*>(nullptr);
}

void UiRoot::Alloc()
{
    m_white_texture.SetObj(TextureGx::MakeNew());
    if (TextureGx* t = m_white_texture.Obj()) {
        unsigned white[16 * 16];
        for (unsigned& p : white) p = 0xFFFFFFFFu;
        t->Create32bitARGB(16, 16, white);
    }
    m_white_material.SetObj(MaterialGx::MakeNew());
    if (m_white_material) m_white_material->m_texture = m_white_texture.Obj();
    m_font_bold.SetObj(FontGx::MakeNew());
    if (m_font_bold) m_font_bold->InitFromMemory(FontGxArial12bData, FontGxArial12bSize);
    m_font_normal.SetObj(FontGx::MakeNew());
    if (m_font_normal) m_font_normal->InitFromMemory(FontGxArial10Data, FontGxArial10Size);
    m_viewport.SetObj(ViewportGx::MakeNew());
    m_draw_list.SetObj(DrawGx::MakeNew());
    m_scene_draw.SetObj(DrawGx::MakeNew());
}

void UiRoot::Refresh()
{
    if (!IsDirty()) return;
    Tag* box = BoxTag();
    // Noted before the passes, since a refresh may clean the tag; the viewport is then sized from
    // the box as the passes leave it.
    const bool boxDirty = box && box->IsDirty();
    // One refresh can make other parts dirty, so it is repeated while anything is, but at most
    // three times; what is still dirty then waits for the next call.
    for (int pass = 0; pass < kMaxRefreshPasses && IsDirty(); ++pass) UiBox::Refresh();
    if (boxDirty && m_viewport) {
        if (const FltBox2* b = BoxC()) {
            m_viewport->m_pos = Vec2<int>(0, 0);
            m_viewport->m_size =
                Vec2<int>(UiUtils::ToPixel(b->max.x - b->min.x), UiUtils::ToPixel(b->max.y - b->min.y));
        }
    }
}

void UiRoot::Draw()
{
    DrawGx* list = m_draw_list.Obj();
    if (!list) return;
    list->EnableDepthTest(false);
    list->SetTarget(SSlave<RenderTargetGx>());
    DrawChildren();
    list->ClearTarget(true, true, false);
    if (m_viewport) list->DrawToScreen(*m_viewport, nullptr);
    // Emptied after drawing, even without a viewport, so that this frame's meshes are not drawn
    // again in the next.
    list->ResetList();
}

bool UiRoot::ProcessWndEvent(const WndEvent& e)
{
    // The arrow comes back before the tree sees the drop, whether or not a widget takes it.
    if (e.m_kind == WndEvent_LeftDrop) SetCursorArrow();
    return UiBox::ProcessWndEvent(e);
}

// Null when the parent is missing or is not a window; the cursor methods then do nothing.
WndGx* UiRoot::Window() const { return dynamic_cast<WndGx*>(Parent()); }

void UiRoot::SetCursorArrow()
{
    if (WndGx* w = Window()) w->SetCursorArrow();
}

void UiRoot::SetCursorSizingHorizontal()
{
    if (WndGx* w = Window()) w->SetCursorSizingHorizontal();
}

void UiRoot::SetCursorSizingVertical()
{
    if (WndGx* w = Window()) w->SetCursorSizingVertical();
}

void UiRoot::SetCursorText(const DynamicString<char>& text)
{
    WndGx* w = Window();
    if (w && m_font_normal) w->SetCursorText(text, *m_font_normal);
}
