// UiGrid: the grid widget's equal cells, its lines and their dragging.
#include "core/gx/UiGrid.h"

#include "core/cell/values/ValueCells.h"
#include "core/gx/UiHelpers.h"
#include "core/gx/UiOptions.h"
#include "core/gx/UiRoot.h"

#include <cmath>

namespace {
// A drag pressed this close to the visible edge (in cells) cannot scale the cells.
constexpr float kMinCellsToPress = 1e-3f;

// Edges count as inside, so a point exactly on a border hits. Validity is tested first, so a box
// without valid bounds is never hit.
bool InHit(const BBox2D<float, false>& b, float x, float y)
{
    return b.IsValid() && x >= b.min.x && x <= b.max.x && y >= b.min.y && y <= b.max.y;
}

// Moves a coordinate to the middle of its pixel: 10.0 and 10.9 both give 10.5.
float Snap(float v) { return std::floor(v) + 0.5f; }
}  // namespace

s_UiGridSplitter::s_UiGridSplitter()
{
    m_colour.SetCurrent(UiGrid::RestColour());
    m_line_state = 0;
}

UiGrid::UiGrid() { Alloc(); }

UiGrid::~UiGrid()
{
    m_spare_mesh2.ResetObj();
    m_spare_mesh1.ResetObj();
    m_line_mesh.ResetObj();
    m_background_mesh.ResetObj();
}

void UiGrid::AllocTags()
{
    // Makes a second call harmless: once the grid's tags exist, nothing is added again.
    if (TagCount() >= kGridTagCount) return;
    // The base tags must come first, because kGridCellSize equals UiBox::kTagCount and the new tag
    // has to land at exactly that index.
    if (TagCount() < UiBox::kTagCount) UiBox::AllocTags();
    const float s = 3.0f * UiStyle().rowHeight;
    AddValueTag("GridCellSize", new Vec2FCell(Vec2<float>(s, s)));
}

void UiGrid::DefaultTags() { UiBox::DefaultTags(); }

void UiGrid::Alloc()
{
    AllocTags();
    m_background_mesh.SetObj(MeshGx::MakeNew());
    m_line_mesh.SetObj(MeshGx::MakeNew());
    m_spare_mesh1.SetObj(MeshGx::MakeNew());
    m_spare_mesh2.SetObj(MeshGx::MakeNew());
    m_dragging = false;
    const float s = 3.0f * UiStyle().rowHeight;
    // Runs even when the tag already existed, so Alloc puts the cell size back to the default.
    if (Vec2FCell* c = TagCell<Vec2FCell>(kGridCellSize)) c->ValueM() = Vec2<float>(s, s);
}

unsigned UiGrid::RestColour() { return UiStyle().palette[0].x; }
unsigned UiGrid::HoverColour() { return UiUtils::ClrAdd(UiStyle().palette[13].y, UiStyle().palette[14].y); }
unsigned UiGrid::PressColour() { return UiStyle().palette[15].x; }

namespace {
// Both comparisons are false for NaN, so a NaN side counts as unsound too.
bool CellSideSound(float s) { return s > 0.0f && s <= kUiMaxPixels; }
}  // namespace

Vec2<float> UiGrid::CellSize() const
{
    const Vec2FCell* c = TagCell<Vec2FCell>(kGridCellSize);
    if (c && CellSideSound(c->Value().x) && CellSideSound(c->Value().y)) return c->Value();
    const float s = 3.0f * UiStyle().rowHeight;
    return Vec2<float>(s, s);
}

bool UiGrid::StoredValuesSound() const
{
    if (!UiBox::StoredValuesSound()) return false;
    const Vec2FCell* c = TagCell<Vec2FCell>(kGridCellSize);
    return !c || (CellSideSound(c->Value().x) && CellSideSound(c->Value().y));
}

void UiGrid::SetCellSize(float s)
{
    // Only the upper limit is applied here. The drag code keeps the lower one, and CellSize()
    // answers with the default if a side is not above 0.
    if (s > kUiMaxPixels) s = kUiMaxPixels;
    if (Vec2FCell* c = TagCell<Vec2FCell>(kGridCellSize)) c->ValueM() = Vec2<float>(s, s);
    if (Tag* t = TagValueAt(kGridCellSize)) t->Dirty();
    DirtyBox();  // the size cell does not climb by itself, and the layout runs on a dirty box
}

// Intersects the two boxes. If they do not overlap, the result has a min beyond its max, so
// callers must not assume a positive width or height.
FltBox2 UiGrid::Visible() const
{
    FltBox2 v;
    if (const FltBox2* b = BoxC()) v = *b;
    const UiBox* parent = dynamic_cast<const UiBox*>(Parent());
    const FltBox2* p = parent ? parent->BoxC() : nullptr;
    if (p && p->IsValid() && v.IsValid()) {
        v.min.x = std::fmax(v.min.x, p->min.x);
        v.min.y = std::fmax(v.min.y, p->min.y);
        v.max.x = std::fmin(v.max.x, p->max.x);
        v.max.y = std::fmin(v.max.y, p->max.y);
    }
    return v;
}

// The index is checked against the current array because Refresh resizes both. The pointer is only
// good until the next resize.
s_UiGridSplitter* UiGrid::Hovered()
{
    std::vector<s_UiGridSplitter>& lines = m_hover_is_row ? m_row_lines : m_column_lines;
    return m_hover_line >= 0 && m_hover_line < int(lines.size()) ? &lines[size_t(m_hover_line)] : nullptr;
}

// Looks for the grid in the timer first so that it is entered once. Refresh takes it out again
// when no line's colour is running.
void UiGrid::TimerJoin()
{
    UiRoot* root = RootDefer();
    if (root && !root->m_timer.Find(*ThisSL())) root->m_timer.Add(*this);
}

void UiGrid::RefreshLayout()
{
    const FltBox2* b = BoxC();
    // During a drag the children keep their old boxes and only the lines move. The release clears
    // m_dragging and dirties the box, which lets the layout run.
    if (m_dragging || ChildCount() == 0 || !b) return;
    const Vec2<float> c = CellSize();
    const float m = UiStyle().margin;
    int columns = UiUtils::ToPixel((b->max.x - b->min.x) / (c.x + m));
    // A box narrower than one cell would give 0 columns, and the modulo and division below would
    // then divide by zero.
    if (columns < 1) columns = 1;
    for (int k = 0; k < ChildCount(); ++k) {
        UiBox* child = dynamic_cast<UiBox*>(ChildAt(k));
        if (!child) continue;
        // The position comes from the child's index, so a child that is not a UiBox still leaves
        // its cell empty. Rows go down from max.y: with 3 columns, 96-unit cells, margin 4 and a
        // top left of (0, 300), child 4 is in column 1, row 1 and gets x 100 to 196, y 104 to 200.
        const int col = k % columns, row = k / columns;
        FltBox2 r;
        r.min.x = b->min.x + float(col) * (c.x + m);
        r.max.x = r.min.x + c.x;
        r.max.y = b->max.y - float(row) * (c.y + m);
        r.min.y = r.max.y - c.y;
        r.set = true;
        child->SetBox(r);
    }
}

void UiGrid::Refresh()
{
    if (!IsDirty()) return;
    UiRoot* root = RootDefer();
    const float step = root ? root->m_timer.m_step : 0.0f;
    bool animating = false;
    for (auto* lines : {&m_row_lines, &m_column_lines})
        for (s_UiGridSplitter& l : *lines)
            if (l.m_colour.IsRunning()) {
                // Colours advance by the root's timer step. Without a root the step is 0 and the
                // fade stands still.
                l.m_colour.m_elapsed += step;
                animating = true;
            }
    if (!animating && root && root->m_timer.Find(*ThisSL())) root->m_timer.DeleteFast(*ThisSL());

    const FltBox2* b = BoxC();
    Tag* boxTag = BoxTag();
    if (b && boxTag && boxTag->IsDirty() && m_background_mesh) {
        const unsigned c = UiStyle().palette[4].x;
        const float x0 = b->min.x, y0 = b->min.y, x1 = b->max.x, y1 = b->max.y;
        const s_GxVert_PosCol q[6] = {{x0, y0, 0, c}, {x1, y0, 0, c}, {x1, y1, 0, c},
                                      {x0, y0, 0, c}, {x1, y1, 0, c}, {x0, y1, 0, c}};
        m_background_mesh->SetTriangles(q, 6);
        m_background_mesh->m_material = root ? root->m_white_material.Obj() : nullptr;
    }

    const Vec2<float> cell = CellSize();
    // The lines are rebuilt only on a new box, a new cell size or a running fade. m_last_cell
    // starts at -1, which no sound cell size equals, so the first valid box always builds them.
    const bool boxChanged =
        b && (b->min.x != m_last_box.min.x || b->min.y != m_last_box.min.y || b->max.x != m_last_box.max.x ||
              b->max.y != m_last_box.max.y || b->set != m_last_box.set);
    const bool cellChanged = cell.x != m_last_cell.x || cell.y != m_last_cell.y;
    if (b && b->IsValid() && m_line_mesh && (boxChanged || cellChanged || animating)) {
        m_last_box = *b;
        m_last_cell = cell;
        const float m = UiStyle().margin;
        const FltBox2 v = Visible();
        const FltBox2* pb = nullptr;
        if (const UiBox* parent = dynamic_cast<const UiBox*>(Parent())) pb = parent->BoxC();
        // While dragging, the lines stretch across the parent's whole box instead of just the
        // grid's visible part.
        const FltBox2 across = m_dragging && pb && pb->IsValid() ? *pb : v;
        // Lines hidden left of or above the visible part are skipped, at most kUiMaxPixelInt of
        // them, so that the first line's number stays an int.
        const int qc = UiUtils::ToPixel((v.min.x - b->min.x) / (cell.x + m));
        const int qr = UiUtils::ToPixel((b->max.y - v.max.y) / (cell.y + m));
        // A line counts when the far side of its gap is still within the visible part: with a
        // pitch of 100, nothing hidden and 320 visible, the lines at 100, 200 and 300 give 3.
        int nc = 0, nr = 0;
        while (nc < kMaxLines && b->min.x + float(qc + 1 + nc) * (cell.x + m) <= v.max.x) ++nc;
        while (nr < kMaxLines && b->max.y - float(qr + 1 + nr) * (cell.y + m) >= v.min.y) ++nr;
        // Growing cells can push the held line out of view. Its entry is kept anyway, since
        // Hovered() would otherwise return null and the drag would lose its line.
        if (m_hover_line >= 0) {
            int& keep = m_hover_is_row ? nr : nc;
            if (keep < m_hover_line + 1) keep = m_hover_line + 1;
        }
        // Resizing keeps the surviving entries, and with them their colours and states.
        m_column_lines.resize(size_t(nc));
        m_row_lines.resize(size_t(nr));

        DynamicArray<s_GxVert_PosCol> edges;
        edges.ReAllocMem(2 * (nc + nr));
        const unsigned hover = HoverColour();
        for (int i = 0; i < nc; ++i) {
            s_UiGridSplitter& l = m_column_lines[size_t(i)];
            const float x =
                b->min.x + float(qc + 1 + i) * (cell.x + m) - m / 2 + (m_dragging ? m_column_drag_offset : 0);
            const bool dragged = m_dragging && !m_hover_is_row && i == m_hover_line;
            // In a drag all the other lines show the hover colour, as they move too; the dragged
            // one keeps its own colour.
            const unsigned c = m_dragging && !dragged ? hover : l.m_colour.GetColor();
            // The hit area fills the whole gap, one margin wide, and runs the full height of the
            // grid's box.
            l.m_hit_box.min = Vec2<float>(x - m / 2, b->min.y);
            l.m_hit_box.max = Vec2<float>(x + m / 2, b->max.y);
            l.m_hit_box.set = true;
            edges.Add(s_GxVert_PosCol{Snap(x), Snap(across.min.y), 0, c}, 2);
            edges.Add(s_GxVert_PosCol{Snap(x), Snap(across.max.y), 0, c}, 2);
        }
        for (int i = 0; i < nr; ++i) {
            s_UiGridSplitter& l = m_row_lines[size_t(i)];
            // Mirrors the column formula: rows count down from the top, so half the margin is
            // added to reach the middle of the gap.
            const float y = b->max.y - float(qr + 1 + i) * (cell.y + m) + m / 2 + (m_dragging ? m_row_drag_offset : 0);
            const bool dragged = m_dragging && m_hover_is_row && i == m_hover_line;
            const unsigned c = m_dragging && !dragged ? hover : l.m_colour.GetColor();
            l.m_hit_box.min = Vec2<float>(b->min.x, y - m / 2);
            l.m_hit_box.max = Vec2<float>(b->max.x, y + m / 2);
            l.m_hit_box.set = true;
            edges.Add(s_GxVert_PosCol{Snap(across.min.x), Snap(y), 0, c}, 2);
            edges.Add(s_GxVert_PosCol{Snap(across.max.x), Snap(y), 0, c}, 2);
        }
        if (edges.m_count > 0) m_line_mesh->SetEdges(edges.m_array, edges.m_count);
        else m_line_mesh->ResetEdges();
        m_line_mesh->m_material = root ? root->m_white_material.Obj() : nullptr;
    }
    UiBox::Refresh();
}

void UiGrid::Draw()
{
    UiRoot* root = RootDefer();
    DrawGx* list = root ? root->m_draw_list.Obj() : nullptr;
    if (list && m_background_mesh) list->AddToList(m_background_mesh.Obj(), 4);
    // The base draws between the background and the lines, so the lines are added to the list
    // last.
    UiBox::Draw();
    if (list) {
        for (MeshGx* mesh : {m_spare_mesh1.Obj(), m_line_mesh.Obj(), m_spare_mesh2.Obj()})
            if (mesh) list->AddToList(mesh, 1);
    }
}

bool UiGrid::ProcessWndEvent(const WndEvent& e)
{
    const FltBox2* b = BoxC();
    if (!b) return true;
    const float m = UiStyle().margin;
    const Vec2<float> cell = CellSize();
    const FltBox2 v = Visible();
    bool animate = false;
    // The line under the pointer is looked up only on a move or a press. Drag and release events
    // keep working on the line picked earlier, even when the pointer has left it.
    if (e.m_kind == WndEvent_Move || e.m_kind == WndEvent_LeftDown) {
        int hit = -1;
        bool row = false;
        for (size_t i = 0; i < m_column_lines.size() && hit < 0; ++i)
            if (InHit(m_column_lines[i].m_hit_box, e.m_x, e.m_y)) hit = int(i);
        // This loop runs even after a column hit and overwrites it, so where two lines cross the
        // row line wins.
        for (size_t i = 0; i < m_row_lines.size(); ++i)
            if (InHit(m_row_lines[i].m_hit_box, e.m_x, e.m_y)) {
                hit = int(i);
                row = true;
                break;
            }
        if (hit != m_hover_line || (hit >= 0 && row != m_hover_is_row)) {
            // Hovered() reads m_hover_line, so the old line must be faded back before the index is
            // replaced below.
            if (s_UiGridSplitter* old = Hovered()) {
                old->m_line_state = 0;
                old->m_colour.SetLinear(RestColour());
                animate = true;
            }
            m_hover_line = hit;
            m_hover_is_row = hit >= 0 && row;
        }
    }
    s_UiGridSplitter* line = Hovered();
    switch (e.m_kind) {
        case WndEvent_LeftDown:
            // A press grabs the line only when its colour has run past half its time: with an end
            // time of 0.3, more than 0.15 must have elapsed. Otherwise the press does nothing.
            if (line && line->m_colour.m_elapsed > 0.5f * line->m_colour.EndTime()) {
                line->m_line_state = 2;
                line->m_colour.SetCurrent(PressColour());
                m_dragging = true;
                m_column_drag_offset = m_row_drag_offset = 0.0f;
                // Stores how many cells lie between the visible edge and the pointer, and the drag
                // keeps that number fixed. Pressing at 300 with a pitch of 100 stores 3; dragging
                // to 390 then gives cells of 390 / 3 - 4 = 126 with margin 4.
                m_cells_to_press = m_hover_is_row ? (v.max.y - e.m_y) / (cell.y + m) : (e.m_x - v.min.x) / (cell.x + m);
            }
            break;
        case WndEvent_LeftUp:
            if (line) {
                line->m_line_state = 0;
                line->m_colour.SetCurrent(HoverColour());
            }
            // Must be cleared before the layout runs, because RefreshLayout returns early while it
            // is set.
            m_dragging = false;
            DirtyBox();  // the children take the new size
            break;
        case WndEvent_Move:
            if (line) {
                line->m_line_state = 1;
                // Comparing the elapsed time and key count before and after shows whether the call
                // changed the fade; if not, the timer is left alone.
                const float before = line->m_colour.m_elapsed;
                const int keys = line->m_colour.keys.m_count;
                line->m_colour.SetStepLinear(HoverColour());
                if (line->m_colour.m_elapsed != before || line->m_colour.keys.m_count != keys) animate = true;
            }
            m_dragging = false;
            break;
        case WndEvent_LeftDrag:
            // Only a line whose press was accepted has state 2, so dragging from any other line
            // resizes nothing.
            if (line && line->m_line_state == 2) {
                const float d = m_hover_is_row ? v.max.y - e.m_y : e.m_x - v.min.x;
                if (m_cells_to_press >= kMinCellsToPress) {
                    float s = d / m_cells_to_press - m;
                    // A cell never gets smaller than the margin, which also keeps the size
                    // positive when the pointer passes the visible edge.
                    if (s < m) s = m;
                    if (s > kUiMaxPixels) s = kUiMaxPixels;
                    SetCellSize(s);
                    if (m_hover_is_row) {
                        // The number of rows hidden above depends on the new size, so it is worked
                        // out again here just as Refresh will do it.
                        const int q = UiUtils::ToPixel((b->max.y - v.max.y) / (s + m));
                        // Cancels the terms of the row formula in Refresh, leaving the dragged
                        // line at the pointer: with margin 4 the remainder is e.m_y + 2 - 2.
                        m_row_drag_offset =
                            float(m_hover_line + q + 1) * (s + m) + e.m_y - std::floor(m / 2) - b->max.y;
                    }
                }
                m_dragging = true;
                Dirty();
            }
            break;
        default:
            break;
    }
    // Both calls are needed: the timer supplies the steps of the fade, and Refresh returns at once
    // unless the grid is dirty.
    if (animate) {
        TimerJoin();
        Dirty();
    }
    return true;
}
