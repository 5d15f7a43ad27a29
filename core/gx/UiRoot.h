// The top widget of a window's tree and the owner of what the tree needs to be drawn: the fonts,
// a white material for flat-coloured shapes, the viewport, the draw lists and the frame timer,
// with the handle of the focused widget. Its parent is the window cell.
#pragma once

#include "core/cell/gates/UiTimer.h"
#include "core/gx/DrawGx.h"
#include "core/gx/FontGx.h"
#include "core/gx/MaterialGx.h"
#include "core/gx/TextureGx.h"
#include "core/gx/UiBox.h"
#include "core/gx/ViewportGx.h"

class WndGx;

class UiRoot : public UiBox {
    KALDO_CELL_KEYS(UiRoot, UiBox)
public:
    static constexpr int kMaxRefreshPasses = 3;

    UiRoot();
    ~UiRoot() override;

    void Refresh() override;
    void Draw() override;
    bool ProcessWndEvent(const WndEvent& e) override;

    static HCell* Create() { return new UiRoot(); }

    void Alloc();
    // Forwarded to the parent window (nothing outside a window).
    void SetCursorArrow();
    void SetCursorSizingHorizontal();
    void SetCursorSizingVertical();
    void SetCursorText(const DynamicString<char>& text);
    WndGx* Window() const;

    SSlave<Cell> m_linked_cell;
    UiTimer m_timer;
    SObject<TextureGx> m_white_texture;
    SObject<MaterialGx> m_white_material;
    SObject<FontGx> m_font_bold;
    SObject<FontGx> m_font_normal;
    SObject<ViewportGx> m_viewport;
    SObject<DrawGx> m_draw_list;
    SObject<DrawGx> m_scene_draw;
};
