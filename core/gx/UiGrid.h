// The grid widget: its children laid out row by row from the top left in equal cells, with the
// lines between columns and rows drawn. A line under the pointer lights up; dragging a line
// resizes every cell, keeping cells square.
#pragma once

#include "core/cell/model/Synapser.h"
#include "core/foundation/Bbox.h"
#include "core/gx/UiBox.h"
#include "core/gx/UiColorInterp.h"

#include <vector>

// One line of a grid: its state (0 at rest, 1 hovered, 2 pressed), colour and hit area.
struct s_UiGridSplitter {
    s_UiGridSplitter();

    int32_t m_line_state = -1;
    UiColorInterp m_colour;
    BBox2D<float, false> m_hit_box;
};

class UiGrid : public UiBox {
    KALDO_CELL_KEYS(UiGrid, UiBox)
public:
    enum : int { kGridCellSize = UiBox::kTagCount, kGridTagCount };

    UiGrid();
    ~UiGrid() override;

    void Refresh() override;
    void AllocTags() override;
    void DefaultTags() override;
    void RefreshLayout() override;
    void Draw() override;
    bool ProcessWndEvent(const WndEvent& e) override;
    // Also the cell size: both sides above 0 and within kUiMaxPixels.
    bool StoredValuesSound() const override;

    static HCell* Create() { return new UiGrid(); }

    // Most lines drawn in either direction (a line every 4 pixels across the largest window).
    static constexpr int kMaxLines = 16384;

    void Alloc();
    // "GridCellSize"; the default (3 x rowHeight square) while the tag holds a size that is not
    // above 0 and within kUiMaxPixels (set through a link or a script rather than read).
    Vec2<float> CellSize() const;
    void SetCellSize(float s);
    // The grid's box within its parent's (the grid's own without a parent box).
    FltBox2 Visible() const;
    static unsigned RestColour();
    static unsigned HoverColour();
    static unsigned PressColour();

    SObject<MeshGx> m_background_mesh;
    SObject<MeshGx> m_line_mesh;
    SObject<MeshGx> m_spare_mesh1;
    SObject<MeshGx> m_spare_mesh2;
    std::vector<s_UiGridSplitter> m_row_lines;
    std::vector<s_UiGridSplitter> m_column_lines;
    bool m_dragging = false;
    Index m_index;
    int32_t m_hover_line = -1;
    bool m_hover_is_row = false;
    float m_cells_to_press = 0.0f;
    float m_column_drag_offset = 0.0f;
    float m_row_drag_offset = 0.0f;

private:
    s_UiGridSplitter* Hovered();
    void TimerJoin();
    FltBox2 m_last_box;
    Vec2<float> m_last_cell{-1.0f, -1.0f};
};
