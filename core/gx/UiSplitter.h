// The splitter between the panes of a split box: a bar of margin width that draws a line across
// itself and fades its colour when hovered or dragged. It works on y under a vertically stacking
// parent and on x otherwise; while dragged the parent leaves its children's sizes as they are.
#pragma once

#include "core/gx/UiBox.h"
#include "core/gx/UiColorInterp.h"

class UiSplitter : public UiBox {
    KALDO_CELL_KEYS(UiSplitter, UiBox)
public:
    enum : int32_t { kConstructing = -1, kIdle = 0, kHover = 1, kDragged = 2 };

    UiSplitter();
    ~UiSplitter() override;

    void Refresh() override;
    void RefreshMinSize() override;
    void Draw() override;
    bool ProcessWndEvent(const WndEvent& e) override;

    static HCell* Create() { return new UiSplitter(); }

    void Alloc();
    // The parent stacks vertically: a horizontal bar.
    bool IsHorz() const;
    // The drag position relative to the parent (from its top for a horizontal bar, its left
    // otherwise).
    float CalcualteDragRelPos() const;

    static unsigned RestColour();
    static unsigned HoverColour();
    static unsigned DragColour();

    SObject<MeshGx> m_line_mesh;
    UiColorInterp m_colour;
    int32_t m_drag_state = kConstructing;
    float m_grab_offset = 0.0f;
    float m_drag_pos = 0.0f;
};
