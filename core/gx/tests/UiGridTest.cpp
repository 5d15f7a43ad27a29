#include "core/gx/GxClasses.h"
#include "core/gx/UiGrid.h"
#include "core/gx/UiHelpers.h"
#include "core/gx/UiOptions.h"
#include "core/gx/UiSplitter.h"

#include "GxFixtures.h"
#include "WidgetTestCells.h"

#include <cmath>

namespace {
WndEvent Event(int kind, float x, float y)
{
    WndEvent e;
    e.m_kind = kind;
    e.m_x = x;
    e.m_y = y;
    return e;
}
}  // namespace

class UiGrids : public GxTest {
protected:
    // A 200 x 300 window filled by a grid of n plain children.
    void Make(int n)
    {
        m_window = MakeWindow(200, 300);
        m_grid = new UiGrid();
        m_window->UiRootM()->ConnectAdd(m_grid);
        for (int i = 0; i < n; ++i) m_grid->ConnectAdd(new UiBox());
        m_window->Frame();
    }
    const FltBox2& ChildBox(int i) const { return *static_cast<UiBox*>(m_grid->ChildAt(i))->BoxC(); }

    RecWndGx* m_window = nullptr;
    UiGrid* m_grid = nullptr;
};

TEST_F(UiGrids, ThreeColumnsAndTheSeventhChildStartsRowTwo)
{
    Make(7);
    EXPECT_EQ(m_grid->TagCount(), 6);
    EXPECT_FLOAT_EQ(m_grid->CellSize().x, 60);
    EXPECT_FLOAT_EQ(m_grid->CellSize().y, 60);
    const FltBox2& c = ChildBox(6);
    EXPECT_FLOAT_EQ(c.min.x, 0);
    EXPECT_FLOAT_EQ(c.max.x, 60);
    EXPECT_FLOAT_EQ(c.max.y, 300 - 2 * 65);
    EXPECT_FLOAT_EQ(c.min.y, 300 - 2 * 65 - 60);
    EXPECT_FLOAT_EQ(ChildBox(2).min.x, 130);
    // Lines between the cells, at the middle of each gap, on pixel centres.
    ASSERT_GE(m_grid->m_column_lines.size(), 2u);
    ASSERT_GE(m_grid->m_row_lines.size(), 4u);
    const RecMeshGx* lines = static_cast<const RecMeshGx*>(m_grid->m_line_mesh.Obj());
    ASSERT_FALSE(lines->edges.empty());
    EXPECT_FLOAT_EQ(lines->edges[0].x, 62.5f);
    EXPECT_EQ(lines->edges[0].color, 0xFF031622u);
    // Narrower than a cell: still one column.
    m_grid->SetCellSize(500);
    m_window->Frame();
    EXPECT_FLOAT_EQ(ChildBox(1).min.x, 0);
}

TEST_F(UiGrids, APressDragsOnlyAfterHalfTheFadeAndTheLineFollowsThePointer)
{
    Make(7);
    const FltBox2 before = ChildBox(6);
    // Row line 0 lies at y 237.5.
    m_grid->ProcessWndEvent(Event(WndEvent_Move, 100, 237));
    ASSERT_EQ(m_grid->m_hover_line, 0);
    ASSERT_TRUE(m_grid->m_hover_is_row);
    s_UiGridSplitter& line = m_grid->m_row_lines[0];
    EXPECT_EQ(line.m_line_state, 1);
    line.m_colour.m_elapsed = 0.1f;
    m_grid->ProcessWndEvent(Event(WndEvent_LeftDown, 100, 237));
    EXPECT_FALSE(m_grid->m_dragging);
    // Moving along the line does not restart its fade.
    m_grid->ProcessWndEvent(Event(WndEvent_Move, 120, 238));
    EXPECT_FLOAT_EQ(line.m_colour.m_elapsed, 0.1f);
    line.m_colour.m_elapsed = 0.3f;
    m_grid->ProcessWndEvent(Event(WndEvent_LeftDown, 120, 238));
    EXPECT_TRUE(m_grid->m_dragging);
    EXPECT_EQ(line.m_line_state, 2);
    EXPECT_EQ(line.m_colour.GetColor(), 0xFFFF0000u);

    m_grid->ProcessWndEvent(Event(WndEvent_LeftDrag, 120, 200));
    const float s = m_grid->CellSize().x;
    EXPECT_FLOAT_EQ(m_grid->CellSize().y, s);
    EXPECT_GT(s, 60);
    m_window->Frame();
    const s_UiGridSplitter& dragged = m_grid->m_row_lines[0];
    EXPECT_NEAR((dragged.m_hit_box.min.y + dragged.m_hit_box.max.y) / 2, 200, 1.0);
    // The children keep their places until the release.
    EXPECT_FLOAT_EQ(ChildBox(6).max.y, before.max.y);
    m_grid->ProcessWndEvent(Event(WndEvent_LeftUp, 120, 200));
    EXPECT_FALSE(m_grid->m_dragging);
    m_window->Frame();
    EXPECT_FLOAT_EQ(ChildBox(1).max.y, 300 - (s + 5));  // one column now
    // The cells never become smaller than the margin.
    m_grid->m_dragging = true;
    m_grid->m_row_lines[0].m_line_state = 2;
    m_grid->m_hover_line = 0;
    m_grid->m_hover_is_row = true;
    m_grid->m_cells_to_press = 1.0f;
    m_grid->ProcessWndEvent(Event(WndEvent_LeftDrag, 120, 299));
    EXPECT_FLOAT_EQ(m_grid->CellSize().x, 5);
}

TEST_F(UiGrids, ADragPressedOnTheVisibleEdgeKeepsTheSize)
{
    Make(3);
    m_grid->ProcessWndEvent(Event(WndEvent_Move, 62, 150));
    ASSERT_EQ(m_grid->m_hover_line, 0);
    ASSERT_FALSE(m_grid->m_hover_is_row);
    m_grid->m_column_lines[0].m_colour.m_elapsed = 1.0f;
    m_grid->ProcessWndEvent(Event(WndEvent_LeftDown, 62, 150));
    ASSERT_TRUE(m_grid->m_dragging);
    m_grid->m_cells_to_press = 0.0f;  // as a press on the edge of the visible part
    m_grid->ProcessWndEvent(Event(WndEvent_LeftDrag, 90, 150));
    EXPECT_FLOAT_EQ(m_grid->CellSize().x, 60);
    EXPECT_TRUE(std::isfinite(m_grid->CellSize().y));
}

TEST_F(UiGrids, AVerticalSplitBoxBarDrawsItsMidLine)
{
    RecWndGx* window = MakeWindow(100, 105);
    UiBox* split = new UiBox(UiBox::kVertical, e_UiBoxSize(e_UiBoxSize::Fill));
    window->UiRootM()->ConnectAdd(split);
    split->ConnectAdd(new UiBox());
    UiSplitter* bar = new UiSplitter();
    split->ConnectAdd(bar);
    split->ConnectAdd(new UiBox());
    window->Frame();
    EXPECT_TRUE(bar->IsHorz());
    const FltBox2 b = *bar->BoxC();
    EXPECT_FLOAT_EQ(b.max.y - b.min.y, 5);
    const RecMeshGx* mesh = static_cast<const RecMeshGx*>(bar->m_line_mesh.Obj());
    ASSERT_EQ(mesh->edges.size(), 2u);
    EXPECT_FLOAT_EQ(mesh->edges[0].y, (b.min.y + b.max.y) / 2);
    EXPECT_FLOAT_EQ(mesh->edges[1].y, (b.min.y + b.max.y) / 2);
    EXPECT_FLOAT_EQ(mesh->edges[0].x, b.min.x);
    EXPECT_FLOAT_EQ(mesh->edges[1].x, b.max.x);
    // A press outside leaves it at rest; inside it drags.
    EXPECT_FALSE(bar->ProcessWndEvent(Event(WndEvent_LeftDown, 50, b.max.y + 2)));
    EXPECT_EQ(bar->m_drag_state, UiSplitter::kIdle);
    EXPECT_FALSE(bar->ProcessWndEvent(Event(WndEvent_LeftDown, 50, b.max.y - 1)));
    EXPECT_EQ(bar->m_drag_state, UiSplitter::kDragged);
    EXPECT_EQ(bar->m_colour.GetColor(), 0xFFFF0000u);
    bar->ProcessWndEvent(Event(WndEvent_LeftDrag, 50, 30));
    EXPECT_FLOAT_EQ(bar->CalcualteDragRelPos(), 105 - (30 + 1));
    EXPECT_TRUE(bar->ProcessWndEvent(Event(WndEvent_LeftUp, 50, (b.min.y + b.max.y) / 2)));
    EXPECT_EQ(bar->m_drag_state, UiSplitter::kHover);
    EXPECT_FALSE(bar->ProcessWndEvent(Event(WndEvent_Leave, 0, 0)));
    EXPECT_EQ(bar->m_drag_state, UiSplitter::kIdle);
    EXPECT_FLOAT_EQ(bar->m_min_height, 5);
}

// A cell size that no read would take (a link or a script can still set one) lays out with the
// default cells rather than counting lines forever.
TEST_F(UiGrids, ACellSizeNotAboveZeroLaysOutWithTheDefault)
{
    for (const Vec2<float>& bad : {Vec2<float>(-65, -65), Vec2<float>(0, 60), Vec2<float>(60, -1e30f)}) {
        Make(7);
        static_cast<Vec2FCell*>(m_grid->TagValueAt(UiGrid::kGridCellSize)->Value())->ValueM() = bad;
        EXPECT_FALSE(m_grid->StoredValuesSound());
        m_grid->DirtyBox();
        m_window->Frame();
        EXPECT_FLOAT_EQ(m_grid->CellSize().x, 60);
        const FltBox2& c = ChildBox(6);
        EXPECT_FLOAT_EQ(c.min.x, 0);
        EXPECT_FLOAT_EQ(c.max.y, 300 - 2 * 65);
        EXPECT_EQ(m_grid->m_column_lines.size(), 3u);
    }
}

// However large a grid's visible part, it draws at most kMaxLines lines either way.
TEST_F(UiGrids, LinesAreCappedAcrossAHugeVisiblePart)
{
    UiGrid grid;
    FltBox2 box;
    box.min = Vec2<float>(0, 0);
    box.max = Vec2<float>(kUiMaxPixels, 100);
    box.set = true;
    grid.SetBox(box);
    grid.SetCellSize(1);  // every 6 pixels with the margin
    grid.Dirty();
    grid.Refresh();
    EXPECT_EQ(grid.m_column_lines.size(), size_t(UiGrid::kMaxLines));
    EXPECT_EQ(grid.m_row_lines.size(), 16u);
    const RecMeshGx* lines = static_cast<const RecMeshGx*>(grid.m_line_mesh.Obj());
    EXPECT_EQ(lines->edges.size(), size_t(2 * (UiGrid::kMaxLines + 16)));
}
