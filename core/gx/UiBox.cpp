// UiBox: the widget base's tags, layout, refresh, drawing, drag and drop, and messages.
#include "core/gx/UiBox.h"

#include "core/cell/gates/DragDropGate.h"
#include "core/cell/requests/ActionCell.h"
#include "core/cell/requests/MessageCell.h"
#include "core/gx/UiHelpers.h"
#include "core/gx/UiOptions.h"
#include "core/gx/UiRoot.h"
#include "core/gx/UiScrollView.h"
#include "core/gx/UiSplitter.h"

namespace {
// Upper limit for a size that is open at the top.
constexpr float kLargest = std::numeric_limits<float>::max();
constexpr unsigned kOutlineColour = 0x0FFFFFFFu;

// These modes hold a size of their own within limits; kRatio cells share what is left.
// RefreshParamCellInterval treats the two groups differently.
bool IsBounded(int32_t mode)
{
    return mode == FltParamCell::kFixed || mode == FltParamCell::kStep || mode == FltParamCell::kList;
}
// The first entry is read as the lowest limit and the last as the highest, so the list has to
// ascend. Without a list the range is 0 to kLargest.
float LimitMin(const FltParamCell& c) { return c.Limits().m_count > 0 ? c.Limits().m_array[0] : 0.0f; }
float LimitMax(const FltParamCell& c)
{
    return c.Limits().m_count > 0 ? c.Limits().m_array[c.Limits().m_count - 1] : kLargest;
}
DynamicArray<float> Limits2(float lo, float hi)
{
    DynamicArray<float> l;
    l.Add(lo);
    l.Add(hi);
    return l;
}
}  // namespace

// Value and weight are set apart, which a ratio cell needs: its weight stays while the layout
// changes its value. All is built in a temporary, so limits may refer to the cell's own list, as
// SetFormat passes it.
void SetLayoutParts(FltParamCell& cell, float value, float weight, int32_t mode, float step,
                    const DynamicArray<float>& limits)
{
    FltParamCell t;
    t.IniRatio(weight);
    t.SetRules(mode, step, limits);
    t.ValueM() = value;
    cell.CopyParam(t);
}

// The kind Custom makes Alloc copy these parameters as they are instead of choosing a style size.
e_UiBoxSize e_UiBoxSize::Fixed(float v)
{
    e_UiBoxSize s(Custom);
    s.IniFixed(v);
    return s;
}

// Takes a share with the weight of a plain Fill box, but does not go below m.
e_UiBoxSize e_UiBoxSize::GreedyMin(float m)
{
    e_UiBoxSize s(Custom);
    SetLayoutParts(s, 100.0f, 100.0f, kRatio, 0.0f, Limits2(m, kLargest));
    return s;
}

// ---------------------------------------------------------------------------------------------

UiBox::UiBox() : UiBox(kVertical, e_UiBoxSize(e_UiBoxSize::Fill)) {}

// The tags must exist first, since Alloc writes through them and the setters do nothing for a
// missing tag.
UiBox::UiBox(int32_t layout, const e_UiBoxSize& size)
{
    AllocTags();
    Alloc(layout, size);
}

UiBox::~UiBox()
{
    m_title_mesh.ResetObj();
    m_frame_mesh.ResetObj();
    m_root = static_cast<const UiRoot*>(nullptr);
}

// Starts at the tags already there and adds just the missing ones. The order must match the tag
// constants, because TagCell finds a tag by its index.
void UiBox::AllocTags()
{
    for (int i = TagCount(); i < kTagCount; ++i) {
        switch (i) {
            case kBox:
                AddValueTag("Box", new FltBox2());
                break;
            case kChildLayoutType:
                AddValueTag("ChildLayoutType", new ec_LayHV());
                break;
            case kLayout:
                AddValueTag("Layout", new FltParamCell());
                break;
            case kBoxTitle:
                AddValueTag("BoxTitle", new StringCell());
                break;
            default:
                AddValueTag("Visible", new ec_UiBoxVisibility(1));
                break;
        }
    }
}

// None of the five tags holds a hierarchical cell, so there is nothing to reset.
void UiBox::DefaultTags() {}

// Turns the size kind into layout parameters using the style of this moment; a later change of
// style does not reach boxes already made. Kinds not named get a ratio of 100.
void UiBox::Alloc(int32_t layout, const e_UiBoxSize& size)
{
    const UiOptions& style = UiStyle();
    if (FltParamCell* l = LayoutM()) {
        switch (size.m_kind) {
            case e_UiBoxSize::HalfRow:
                l->IniFixed(style.rowHeight * 0.5f);
                break;
            case e_UiBoxSize::Row:
                l->IniFixed(style.rowHeight);
                break;
            case e_UiBoxSize::DoubleRow:
                l->IniFixed(style.rowHeight * 2.0f);
                break;
            case e_UiBoxSize::Hairline:
                l->IniFixed(1.0f);
                break;
            case e_UiBoxSize::Gap:
                l->IniFixed(style.margin);
                break;
            case e_UiBoxSize::Custom:
                l->CopyParam(size);
                break;
            default:
                l->IniRatio(100.0f);
                break;
        }
    }
    SetChildLayoutType(layout);
    SetVisible(1);
    m_min_width = m_min_height = 0.0f;
    // Both meshes may be null without a backend, so each use tests them.
    m_title_mesh.SetObj(MeshGx::MakeNew());
    m_frame_mesh.SetObj(MeshGx::MakeNew());
}

const FltBox2* UiBox::BoxC() const { return TagCell<FltBox2>(kBox); }
FltBox2* UiBox::BoxM() { return TagCell<FltBox2>(kBox); }
bool UiBox::HasValidBox() const
{
    const FltBox2* b = BoxC();
    return b && b->IsValid();
}
int32_t UiBox::ChildLayoutType() const
{
    const ec_LayHV* c = TagCell<ec_LayHV>(kChildLayoutType);
    return c ? c->m_value : kUnset;
}
void UiBox::SetChildLayoutType(int32_t type)
{
    if (ec_LayHV* c = TagCell<ec_LayHV>(kChildLayoutType)) c->m_value = type;
}
FltParamCell* UiBox::LayoutM() const { return TagCell<FltParamCell>(kLayout); }
StringCell* UiBox::TitleM() const { return TagCell<StringCell>(kBoxTitle); }
// An empty string stands for a missing tag, so callers can test the first character without a null
// check.
const char* UiBox::Title() const
{
    const StringCell* s = TitleM();
    return s ? s->Text() : "";
}
// A box without the tag counts as shown.
int32_t UiBox::Visible() const
{
    const ec_UiBoxVisibility* v = TagCell<ec_UiBoxVisibility>(kVisible);
    return v ? v->m_value : 1;
}
void UiBox::SetVisible(int32_t value)
{
    if (ec_UiBoxVisibility* v = TagCell<ec_UiBoxVisibility>(kVisible)) v->m_value = value;
}
int32_t UiBox::CalculateVisibility() const { return Visible(); }

// How layout travels down: the parent's RefreshLayout sets the box and marks its tag, and the
// child's own Refresh then sees the mark, rebuilds its outline and places its own children.
void UiBox::SetBox(const FltBox2& box)
{
    FltBox2* b = BoxM();
    if (!b) return;
    b->min = box.min;
    b->max = box.max;
    b->set = box.set;
    if (Tag* t = BoxTag()) t->Dirty();
}

// A new child changes the minimum size here and further up, so the box tags of this box and its
// ancestors are marked. The child is marked too, since it has to be placed.
void UiBox::ConnectChild(HCell* child, int step)
{
    HCell::ConnectChild(child, step);
    Dirty();
    DirtyBox();
    if (UiBox* box = dynamic_cast<UiBox*>(child)) box->DirtyBox();
}

void UiBox::ConnectChild(HCell* child, int position, int step)
{
    HCell::ConnectChild(child, position, step);
    Dirty();
    DirtyBox();
    if (UiBox* box = dynamic_cast<UiBox*>(child)) box->DirtyBox();
}

// The values are checked once the base import has succeeded. On false the cell may already hold
// what was read.
bool UiBox::Import(MemBlockReader& reader, double version, CellLinkList* links)
{
    return HCell::Import(reader, version, links) && StoredValuesSound();
}

bool UiBox::StoredValuesSound() const
{
    // Box cells store no coordinates: a widget's box always comes from the layout.
    if (const FltParamCell* l = LayoutM()) {
        for (float v : {l->Value(), l->Ratio(), l->Step()})
            if (!UiUtils::IsPixelValue(v)) return false;
        const DynamicArray<float>& limits = l->Limits();
        for (int i = 0; i < limits.m_count; ++i) {
            const float v = limits.m_array[i];
            // The last limit may be kMax, an open upper end, which is exempt from the pixel range.
            if (i == limits.m_count - 1 && v == FltParamCell::kMax) continue;
            if (!UiUtils::IsPixelValue(v)) return false;
        }
    }
    return true;
}

bool UiBox::IsConnectable(unsigned long long childKey) const { return IsInherited(childKey, UiBox::kShortKey); }

// Marks the box tags from here up to the first ancestor that is not a UiBox. A box's minimum size
// is summed from its children, so a change below can resize every box above. The guard ends the
// climb even if the parent links formed a ring.
void UiBox::DirtyBox()
{
    Cell* cell = this;
    for (int guard = 0; cell && guard < 100000; ++guard) {
        UiBox* box = dynamic_cast<UiBox*>(cell);
        if (!box) return;
        if (Tag* t = box->BoxTag()) t->Dirty();
        cell = box->Parent();
    }
}

// The root is looked up once and kept in m_root. A box not yet under a root gets null and nothing
// is kept, so the next call searches again.
UiRoot* UiBox::RootDefer()
{
    if (UiRoot* r = m_root.Obj()) return r;
    Cell* cell = this;
    for (int guard = 0; cell && guard < 100000; ++guard) {
        if (cell->ShortKey() == UiRoot::kShortKey) {
            UiRoot* root = dynamic_cast<UiRoot*>(cell);
            if (!root) return nullptr;
            m_root = root;
            return root;
        }
        HCell* h = dynamic_cast<HCell*>(cell);
        cell = h ? h->Parent() : nullptr;
    }
    return nullptr;
}

// Brings title, outline, size limits and children's boxes up to date, in that order, each
// depending on its dirty tag. The base refresh runs last, when the children already have their new
// boxes.
void UiBox::Refresh()
{
    if (!IsDirty()) return;
    const UiOptions& style = UiStyle();
    Tag* titleTag = TagValueAt(kBoxTitle);
    Tag* boxTag = BoxTag();
    // The title follows the box too: a moved box would otherwise draw its title where it was.
    if ((titleTag && titleTag->IsDirty()) || (boxTag && boxTag->IsDirty())) {
        const FltBox2* b = BoxC();
        UiRoot* root = RootDefer();
        FontGx* font = root ? root->m_font_normal.Obj() : nullptr;
        // Clearing the mesh is what takes a removed or hidden title off the screen; Draw queues
        // the mesh in any case.
        if (*Title() == 0 || CalculateVisibility() != 1) {
            if (m_title_mesh) m_title_mesh->ResetTriangles();
        } else if (font && b) {
            // The vertex buffer belongs to the font and Draw appends to it, so text left from
            // another box must go first.
            font->m_vertices.ReAlloc(0);
            // The title occupies a strip one row high at the top of the box.
            font->Draw(UiUtils::ToPixel(b->min.x), UiUtils::ToPixel(b->max.y), UiUtils::ToPixel(b->max.x),
                       UiUtils::ToPixel(b->max.y - style.rowHeight), style.palette[0].y, Title(), FontAlign_Left,
                       FontAlign_Middle, 0.5f);
            if (font->m_vertices.m_count > 0 && m_title_mesh) {
                m_title_mesh->SetTriangles(font->m_vertices.m_array, font->m_vertices.m_count);
                m_title_mesh->m_material = font->m_material.Obj();
            }
        }
    }
    if (boxTag && boxTag->IsDirty()) {
        if (const FltBox2* b = BoxC()) {
            DynamicArray<s_GxVert_PosCol> outline;
            outline.ReAllocMem(8);
            AddRectToVertices(outline, *b, kOutlineColour, 8);
            if (m_frame_mesh) m_frame_mesh->SetEdges(outline.m_array, outline.m_count);
        }
        UiBox* parent = dynamic_cast<UiBox*>(Parent());
        FltParamCell* layout = LayoutM();
        if (parent && layout) {
            // The minimum sizes must be current before one is read below.
            RefreshMinSize();
            // The parent's direction decides which minimum counts: width in a row, height in a
            // column.
            const float m = parent->ChildLayoutType() == kHorizontal ? m_min_width : m_min_height;
            bool changed = false;
            Tag* layoutTag = TagValueAt(kLayout);
            // A fixed cell grows when its content needs more. With value 20, limits 20 to 20 and a
            // minimum of 36, value and upper limit become 36 here, and the next block raises the
            // lower limit to 36.
            if (layout->Mode() == FltParamCell::kFixed && m > layout->Value()) {
                DynamicArray<float> limits = layout->Limits();
                // Two entries are needed; with one, writing the last would overwrite the lower
                // limit as well.
                if (limits.m_count < 2) limits = Limits2(LimitMin(*layout), m);
                limits.m_array[limits.m_count - 1] = m;
                const float lo = limits.m_array[0];
                const float v = m < lo ? lo : m;
                SetLayoutParts(*layout, v, v, layout->Mode(), layout->Step(), limits);
                changed = true;
            }
            // Applies to every mode. The lower limit is raised here but not lowered, so it stays
            // when the content shrinks later.
            if (m > LimitMin(*layout)) {
                DynamicArray<float> limits = layout->Limits();
                if (limits.m_count < 1) limits = Limits2(m, kLargest);
                limits.m_array[0] = m;
                SetLayoutParts(*layout, layout->Value(), layout->Ratio(), layout->Mode(), layout->Step(), limits);
                changed = true;
            }
            // The parent shared out its space with the old limits, so the boxes above are marked
            // to do it again.
            if (changed) {
                if (layoutTag) layoutTag->Dirty();
                DirtyBox();
            }
        }
        RefreshLayout();
    }
    if (IsDirty()) HCell::Refresh();
}

// Works from the leaves up: children first, then their sum along the layout direction and their
// largest across it. A box that is not dirty keeps its earlier result. Visibility 0 needs no room,
// and a box without a child direction needs one row both ways.
void UiBox::RefreshMinSize()
{
    if (!IsDirty()) return;
    if (Visible() == 0) {
        m_min_width = m_min_height = 0.0f;
        return;
    }
    const int32_t type = ChildLayoutType();
    if (type == kUnset) {
        m_min_width = m_min_height = UiStyle().rowHeight;
        return;
    }
    for (int i = 0; i < ChildCount(); ++i)
        if (UiBox* c = dynamic_cast<UiBox*>(ChildAt(i))) c->RefreshMinSize();
    m_min_width = m_min_height = 0.0f;
    for (int i = 0; i < ChildCount(); ++i) {
        UiBox* c = dynamic_cast<UiBox*>(ChildAt(i));
        if (!c) continue;
        const FltParamCell* l = c->LayoutM();
        const float lmin = l ? LimitMin(*l) : 0.0f;
        // Visibility decides just the size across. Along the direction a child counts with the
        // larger of its minimum and its lower limit, shown or not. Shown children of 40 x 20
        // (limit 50) and 30 x 24 (limit 0) in a row need 50 + 30 = 80 by 24.
        const bool shown = c->Visible() == 1;
        if (type == kHorizontal) {
            m_min_width += c->m_min_width > lmin ? c->m_min_width : lmin;
            const float h = shown ? c->m_min_height : 0.0f;
            if (h > m_min_height) m_min_height = h;
        } else {
            m_min_height += c->m_min_height > lmin ? c->m_min_height : lmin;
            const float w = shown ? c->m_min_width : 0.0f;
            if (w > m_min_width) m_min_width = w;
        }
    }
}

// First settles each child's length along the direction, then places the children edge to edge,
// giving each the full size across. It needs a box of its own and does nothing without children.
void UiBox::RefreshLayout()
{
    const int n = ChildCount();
    const FltBox2* b = BoxC();
    if (n == 0 || !b) return;
    const UiOptions& style = UiStyle();
    const float x0 = b->min.x, y0 = b->min.y, x1 = b->max.x;
    float y1 = b->max.y;
    // y runs upward, so the title's row and margin come off the top.
    if (*Title()) y1 -= style.rowHeight + style.margin;
    const int32_t type = ChildLayoutType();

    bool dragging = false;
    for (int i = 0; i < n && !dragging; ++i) {
        HCell* c = ChildAt(i);
        if (c && c->ShortKey() == UiSplitter::kShortKey) {
            UiSplitter* s = static_cast<UiSplitter*>(c);
            // While a splitter is dragged it is asked for its position instead, because sharing
            // out the space below would rewrite the lengths of all the children.
            if (s->m_drag_state == UiSplitter::kDragged) {
                s->CalcualteDragRelPos();
                dragging = true;
            }
        }
    }
    if (!dragging && (type == kHorizontal || type == kVertical))
        RefreshParamCellInterval(*this, 0, n - 1, type == kHorizontal ? x1 - x0 : y1 - y0);

    if (type != kHorizontal && type != kVertical) return;
    // A column fills from the top down. With y from 0 to 100 and lengths 30 and 70, the first
    // child gets 70 to 100 and the second 0 to 70.
    float at = type == kHorizontal ? x0 : y1;
    for (int i = 0; i < n; ++i) {
        UiBox* c = dynamic_cast<UiBox*>(ChildAt(i));
        if (!c) continue;
        const FltParamCell* l = c->LayoutM();
        const float extent = l ? l->Value() : 0.0f;
        FltBox2 r;
        r.set = true;
        if (type == kVertical) {
            r.min = Vec2<float>(x0, at - extent);
            r.max = Vec2<float>(x1, at);
            at -= extent;
        } else {
            r.min = Vec2<float>(at, y0);
            r.max = Vec2<float>(at + extent, y1);
            at += extent;
        }
        c->SetBox(r);
    }
}

// Fits the lengths of children first..last to total in two steps: bounded cells are adjusted
// first, then ratio cells share what remains. The range is cut to the existing children, and an
// empty one does nothing.
void RefreshParamCellInterval(UiBox& box, int first, int last, float total)
{
    if (first < 0) first = 0;
    if (last >= box.ChildCount()) last = box.ChildCount() - 1;
    if (first > last) return;
    const int count = last - first + 1;
    DynamicArray<FltParamCell*> cells;
    cells.ReAlloc(count);
    if (cells.m_count != count) return;
    for (int i = 0; i < count; ++i) {
        UiBox* c = dynamic_cast<UiBox*>(box.ChildAt(first + i));
        // A child without a layout keeps its place as null, so the indices still match the
        // children.
        cells.m_array[i] = c ? c->LayoutM() : nullptr;
    }

    float sumValues = 0, sumMin = 0, sumMax = 0;
    bool anyRatio = false;
    for (int i = 0; i < count; ++i) {
        FltParamCell* c = cells.m_array[i];
        if (!c) continue;
        if (IsBounded(c->Mode())) {
            sumValues += c->Value();
            sumMin += LimitMin(*c);
            sumMax += LimitMax(*c);
        } else if (c->Mode() == FltParamCell::kRatio) {
            anyRatio = true;
        }
    }
    // Too little room: bounded cells drop to their lower limits and total is raised to that sum,
    // so the children may reach beyond the box.
    if (sumMin > total) {
        for (int i = 0; i < count; ++i)
            if (FltParamCell* c = cells.m_array[i]; c && IsBounded(c->Mode())) c->ValueM() = LimitMin(*c);
        total = sumMin;
    } else if (total > sumMax && !anyRatio) {
        for (int i = 0; i < count; ++i)
            if (FltParamCell* c = cells.m_array[i]; c && IsBounded(c->Mode())) c->ValueM() = LimitMax(*c);
        total = sumMax;
    } else if (!anyRatio && sumValues != total) {
        // The difference is handed from cell to cell, each passing on what it did not take. For
        // 100 and 50 in 120, d is -30; if the second stops at 40, -20 remains and the first
        // becomes 80. An interval from child 0 is worked backwards, another one forwards.
        float d = total - sumValues;
        for (int k = 0; k < count; ++k) {
            const int i = first == 0 ? count - 1 - k : k;
            FltParamCell* c = cells.m_array[i];
            if (!c || !IsBounded(c->Mode())) continue;
            const float before = c->Value();
            c->SetParam(before + d);
            d -= c->Value() - before;
        }
    }

    // With a ratio cell present the bounded cells normally keep their values, and the ratio cells
    // get total less those.
    float free = total, weights = 0;
    for (int i = 0; i < count; ++i) {
        FltParamCell* c = cells.m_array[i];
        if (!c) continue;
        if (IsBounded(c->Mode())) free -= c->Value();
        else if (c->Mode() == FltParamCell::kRatio) weights += c->Ratio();
    }
    DynamicArray<bool> settled;
    settled.ReAlloc(count);
    for (int i = 0; i < settled.m_count; ++i) settled.m_array[i] = false;
    // Each pass gives every open ratio cell its share by weight. The first share outside its
    // limits is fixed at the limit and taken out of free and weights, and the pass starts again.
    // With 300 and three equal weights, the third limited to 50: 100 each, then 50 for the third
    // and 250 / 2 = 125 for the others. Every repeat settles one cell, so the loop ends.
    while (weights * free > 0 && settled.m_count == count) {
        bool settledOne = false;
        for (int i = 0; i < count; ++i) {
            FltParamCell* c = cells.m_array[i];
            if (!c || c->Mode() != FltParamCell::kRatio || settled.m_array[i]) continue;
            const float share = c->Ratio() / weights * free;
            const float lo = LimitMin(*c), hi = LimitMax(*c);
            // Not final: a later pass overwrites this value if another cell has to be settled.
            if (share >= lo && share <= hi) {
                c->SetParam(share);
                continue;
            }
            const float bound = share < lo ? lo : hi;
            c->ValueM() = bound;
            settled.m_array[i] = true;
            free -= bound;
            weights -= c->Ratio();
            settledOne = true;
            break;
        }
        if (!settledOne) break;
    }
}

// Queues the box's own meshes before its children's, so a parent precedes its content in the draw
// list. Without a root or a list nothing is queued here.
void UiBox::Draw()
{
    UiRoot* root = RootDefer();
    DrawGx* list = root ? root->m_draw_list.Obj() : nullptr;
    if (list) {
        if (m_title_mesh) list->AddToList(m_title_mesh.Obj(), 1);
        if (m_frame_mesh) list->AddToList(m_frame_mesh.Obj(), 1);
    }
    DrawChildren();
}

// Visibility 0 stops the whole subtree here; other values let it draw.
void UiBox::DrawChildren()
{
    if (ChildCount() == 0 || CalculateVisibility() == 0) return;
    for (int i = 0; i < ChildCount(); ++i)
        if (UiBox* c = dynamic_cast<UiBox*>(ChildAt(i))) c->Draw();
}

void UiBox::AddRectToVertices(DynamicArray<s_GxVert_PosCol>& out, const FltBox2& box, unsigned colour, int grow)
{
    const float x0 = box.min.x, y0 = box.min.y, x1 = box.max.x, y1 = box.max.y;
    // Pairs of end points for the left, top, right and bottom edges. Each corner occurs twice,
    // because edges do not share vertices, which makes the 8 that Refresh reserves.
    const float pts[8][2] = {{x0, y0}, {x0, y1}, {x0, y1}, {x1, y1}, {x1, y1}, {x1, y0}, {x1, y0}, {x0, y0}};
    for (const auto& p : pts) out.Add(s_GxVert_PosCol{p[0], p[1], 0.0f, colour}, grow);
}

// True just for the part of the box that no direct child covers; borders count as inside, for the
// box and for the children.
bool UiBox::IsPntInside(const Vec2<float>& p) const
{
    const FltBox2* b = BoxC();
    if (!b || !b->IsValid()) return false;
    if (p.x < b->min.x || p.x > b->max.x || p.y < b->min.y || p.y > b->max.y) return false;
    for (int i = 0; i < ChildCount(); ++i) {
        const UiBox* c = dynamic_cast<const UiBox*>(ChildAt(i));
        const FltBox2* cb = c ? c->BoxC() : nullptr;
        if (cb && cb->IsValid() && p.x >= cb->min.x && p.x <= cb->max.x && p.y >= cb->min.y && p.y <= cb->max.y)
            return false;
    }
    return true;
}

// The strip is measured down from max.y: with a top of 100 and a row of 20 it covers y from 80 to
// 100.
static bool InTitleStrip(const FltBox2& b, const WndEvent& e)
{
    return e.m_x >= b.min.x && e.m_x <= b.max.x && e.m_y >= b.max.y - UiStyle().rowHeight && e.m_y <= b.max.y;
}

// The key must be exactly UiBox's, so derived widgets cannot be dragged, nor can a box without a
// title.
bool UiBox::IsDragPossible(const WndEvent& e) const
{
    const FltBox2* b = BoxC();
    return ShortKey() == UiBox::kShortKey && *Title() && b && InTitleStrip(*b, e);
}

// For plain boxes and the root. An empty box accepts a drop anywhere; one with children accepts it
// on its title strip, or without a title on the area its children leave free.
bool UiBox::IsDropPossible(const WndEvent& e) const
{
    if (ShortKey() != UiBox::kShortKey && ShortKey() != UiRoot::kShortKey) return false;
    const FltBox2* b = BoxC();
    if (!b) return false;
    if (ChildCount() > 0) return *Title() ? InTitleStrip(*b, e) : IsPntInside(Vec2<float>(e.m_x, e.m_y));
    return b->IsValid() && e.m_x >= b->min.x && e.m_x <= b->max.x && e.m_y >= b->min.y && e.m_y <= b->max.y;
}

// Drag start and drop are used up by the box that accepts them and return true. Other events go to
// every child, whose answers are ignored, and the result is false.
bool UiBox::ProcessWndEvent(const WndEvent& e)
{
    if (!HasValidBox()) return false;
    if (e.m_kind == WndEvent_LeftDragStart && IsDragPossible(e)) {
        if (UiRoot* root = RootDefer()) root->SetCursorText(DynamicString<char>(Title()));
        DragDropGate gate;
        gate.WriteCell(*this);
        return true;
    }
    if (e.m_kind == WndEvent_LeftDrop && IsDropPossible(e)) {
        DragDropGate gate;
        SMaster<Cell> dropped;
        // The dropped cell is treated as an action, as if it had been sent to this box; an empty
        // gate changes nothing, though the event still counts as used.
        if (gate.ReadCell(dropped) && dropped.Obj()) Processing(*dropped.Obj());
        return true;
    }
    // A drag over the box's own free area concerns no child, so it is not passed on.
    if (e.m_kind == WndEvent_LeftDrag && IsPntInside(Vec2<float>(e.m_x, e.m_y))) return false;
    for (int i = 0; i < ChildCount(); ++i)
        if (UiBox* c = dynamic_cast<UiBox*>(ChildAt(i))) c->ProcessWndEvent(e);
    return false;
}

// Names the same keys as the switch in Processing, leaving out those that go to the base class. A
// new message has to be added to both.
bool UiBox::IsProcess(unsigned long long key) const
{
    switch (key) {
        case UiBox_Generate_CellsList_Msg::kShortKey:
        case UiBox_Process_TimeDelta_Act::kShortKey:
        case UiBox_Set_ChildLayout_Horizontal_Msg::kShortKey:
        case UiBox_Set_ChildLayout_Vertical_Msg::kShortKey:
        case HCell_AddChild_Act::kShortKey:
        case UiBox_Visibility::kShortKey:
        case UiBox_Delete_Msg::kShortKey:
        case UiBox_DeleteAllChildren_Msg::kShortKey:
        case UiBox_SplitTo2_Msg::kShortKey:
        case UiBox_SplitTo3_Msg::kShortKey:
        case HCell_Replace_Act::kShortKey:
        case UiBox_Title::kShortKey:
            return true;
        default:
            return false;
    }
}

// Messages handled here return an empty handle; any other key goes to HCell. Changes to the tags
// are marked dirty by hand, since the setters store the value without marking.
SSlave<Cell> UiBox::Processing(const Cell& action)
{
    switch (action.ShortKey()) {
        case UiBox_Generate_CellsList_Msg::kShortKey:
            GenerateCellList();
            break;
        case UiBox_Process_TimeDelta_Act::kShortKey:
            Dirty();
            break;
        case UiBox_Set_ChildLayout_Horizontal_Msg::kShortKey:
        case UiBox_Set_ChildLayout_Vertical_Msg::kShortKey:
            SetChildLayoutType(action.ShortKey() == UiBox_Set_ChildLayout_Horizontal_Msg::kShortKey ? kHorizontal
                                                                                                    : kVertical);
            if (Tag* t = TagValueAt(kChildLayoutType)) t->Dirty();
            RefreshLayout();
            DirtyBox();
            break;
        case HCell_AddChild_Act::kShortKey: {
            // The action carries its payload as children; a widget payload becomes a child here.
            const HCell* act = dynamic_cast<const HCell*>(&action);
            const HCell* first = act ? act->ChildAt(0) : nullptr;
            if (!first || !IsInherited(first->ShortKey(), UiBox::kShortKey)) break;
            HCell::Processing(action);
            // The action is const and keeps its payload, so a copy of the whole subtree is
            // connected. If the box refuses the copy, nobody else owns it and it is deleted.
            if (HCell* copy = HCell::CloneHierarchy(*first)) {
                ConnectAdd(copy);
                if (FindChild(copy) < 0) delete copy;
            }
            RefreshLayout();
            Dirty();
            break;
        }
        case UiBox_Visibility::kShortKey:
            if (const UiBox_Visibility* v = dynamic_cast<const UiBox_Visibility*>(&action)) {
                SetVisible(v->m_value);
                if (Tag* t = TagValueAt(kVisible)) t->Dirty();
            }
            DirtyBox();
            break;
        case UiBox_Delete_Msg::kShortKey:
            // Must come before the disconnect: the climb to the ancestors needs the parent link,
            // and no member may be touched afterwards.
            DirtyBox();
            DisconnectFromParent();  // this box is gone afterwards
            break;
        case UiBox_DeleteAllChildren_Msg::kShortKey:
            DirtyBox();
            while (ChildCount() > 0) DisconnectChild(ChildAt(0));
            break;
        case UiBox_SplitTo2_Msg::kShortKey:
            SplitTo(2);
            break;
        case UiBox_SplitTo3_Msg::kShortKey:
            SplitTo(3);
            break;
        case HCell_Replace_Act::kShortKey:
        case UiBox_Title::kShortKey:
            break;
        default:
            return HCell::Processing(action);
    }
    return SSlave<Cell>();
}

// Adds n boxes with a splitter between each two, and one in front if there were children already.
// For n = 2 an empty box gets box, splitter, box; a filled one gets splitter, box, splitter, box.
void UiBox::SplitTo(int n)
{
    if (n < 1) return;
    const bool had = ChildCount() > 0;
    // The new boxes run across this one's direction, so repeated splits alternate between rows and
    // columns.
    const int32_t cross = ChildLayoutType() == kHorizontal ? kVertical : kHorizontal;
    // A child the box refuses (its class not registered) stays with the caller.
    auto add = [this](HCell* child) {
        ConnectAdd(child);
        if (FindChild(child) < 0) delete child;
    };
    for (int r = 0; r < n; ++r) {
        if (had || r > 0) add(new UiSplitter());
        add(new UiBox(cross, e_UiBoxSize(e_UiBoxSize::Fill)));
    }
    // With a valid box the new children are placed at once; otherwise it waits for a later
    // Refresh.
    if (HasValidBox()) RefreshLayout();
    else Dirty();
}

// A hidden box counts as fixed whatever its layout says.
bool UiBox::IsFixedSize() const
{
    if (CalculateVisibility() == 0) return true;
    const FltParamCell* l = LayoutM();
    return l && l->Mode() == FltParamCell::kFixed;
}

// True when the climb reaches a scroll view before a fixed layout, the root or a hidden parent.
// The box's own layout is tested first, so a fixed box is not flexible even directly inside a
// scroll view.
bool UiBox::IsFlexible() const
{
    const UiBox* box = this;
    for (int guard = 0; box && guard < 100000; ++guard) {
        const FltParamCell* l = box->LayoutM();
        if (l && l->Mode() == FltParamCell::kFixed) return false;
        if (box->ShortKey() == UiRoot::kShortKey) return false;
        const UiBox* parent = dynamic_cast<const UiBox*>(box->Parent());
        if (!parent) return false;
        if (parent->ShortKey() == UiScrollView::kShortKey) return true;
        if (parent->Visible() == 0) return false;
        box = parent;
    }
    return false;
}

// Takes just the value and the ratio from cell and keeps this box's own mode, step and limits.
// Both are held within the limits: with 20 to 200, a value of 250 becomes 200.
void UiBox::SetFormat(const FltParamCell& cell)
{
    if (CalculateVisibility() != 1) return;
    FltParamCell* l = LayoutM();
    if (!l) return;
    const float lo = LimitMin(*l), hi = LimitMax(*l);
    auto clamp = [&](float v) { return v > hi ? hi : v < lo ? lo : v; };
    SetLayoutParts(*l, clamp(cell.Value()), clamp(cell.Ratio()), l->Mode(), l->Step(), l->Limits());
}

// Uses the class key as the title, and leaves a title already set alone.
void UiBox::EnableBoxTitle()
{
    StringCell* t = TitleM();
    if (!t || *t->Text()) return;
    t->ValueM().SetString(FullKey());
    if (Tag* tag = TagValueAt(kBoxTitle)) tag->Dirty();
    // The title takes room from the children, so the box tag is marked as well; without it Refresh
    // would not lay them out again.
    if (Tag* tag = BoxTag()) tag->Dirty();
}

// Clears whatever title is set, not just one given by EnableBoxTitle, and hands its row back to
// the children through the box tag.
void UiBox::DisableBoxTitle()
{
    StringCell* t = TitleM();
    if (!t || !*t->Text()) return;
    t->Reset();
    if (Tag* tag = TagValueAt(kBoxTitle)) tag->Dirty();
    if (Tag* tag = BoxTag()) tag->Dirty();
}
