// UiEdit: the single-line edit widget (binding, caret, selection, scrolling, clipboard) and its
// event handling ProcessWndEvent.
#include "core/gx/UiEdit.h"

#include "core/cell/gates/ClipboardGate.h"
#include "core/cell/values/IntCell.h"
#include "core/cell/values/ValueCells.h"
#include "core/gx/FontGx.h"
#include "core/gx/UiHelpers.h"
#include "core/gx/UiOptions.h"
#include "core/gx/UiRoot.h"
#include "core/gx/WndGx.h"

#include <cstdio>

namespace {
// The caret shows for the first 0.25 s of each 0.5 s period.
constexpr float kBlinkPeriod = 0.5f;
constexpr float kBlinkShown = 0.25f;

// Compared with WndEvent::m_key for commands and caret moves; typed text arrives separately, as
// WndEvent_Char with a code point.
enum : int32_t {
    Key_A = 65,
    Key_C = 67,
    Key_V = 86,
    Key_X = 88,
    Key_Backspace = 259,
    Key_Insert = 260,
    Key_Delete = 261,
    Key_Right = 262,
    Key_Left = 263,
    Key_Home = 268,
    Key_End = 269
};

// The code point as UTF-8 (nothing for an invalid one).
DynamicString<char> Utf8Of(int32_t cp)
{
    char b[5] = {};
    const unsigned u = unsigned(cp);
    // Surrogates and values above 0x10FFFF have no UTF-8 form, and 0 would end the C text. All of
    // them give an empty string.
    if (cp <= 0 || u > 0x10FFFFu || (u >= 0xD800u && u <= 0xDFFFu)) return DynamicString<char>();
    if (u < 0x80u) {
        b[0] = char(u);
    } else if (u < 0x800u) {
        // U+00E9 becomes 0xC3 0xA9: the upper bits, 3, go into the lead byte and the low six,
        // 0x29, into the second. The array has one byte more than the longest form, so the text
        // stays terminated.
        b[0] = char(0xC0u | (u >> 6));
        b[1] = char(0x80u | (u & 0x3Fu));
    } else if (u < 0x10000u) {
        b[0] = char(0xE0u | (u >> 12));
        b[1] = char(0x80u | ((u >> 6) & 0x3Fu));
        b[2] = char(0x80u | (u & 0x3Fu));
    } else {
        b[0] = char(0xF0u | (u >> 18));
        b[1] = char(0x80u | ((u >> 12) & 0x3Fu));
        b[2] = char(0x80u | ((u >> 6) & 0x3Fu));
        b[3] = char(0x80u | (u & 0x3Fu));
    }
    return DynamicString<char>(b);
}

DynamicString<char> Part(const DynamicString<char>& t, int first, int count)
{
    DynamicString<char> out;
    for (int i = 0; i < count && first + i < t.Length(); ++i) out.Add(t.Text()[first + i], count - i + 1);
    return out;
}
}  // namespace

UiEdit::UiEdit() : UiEdit(e_UiBoxSize(e_UiBoxSize::Fill), fc_UiEditStyle(0u)) {}

UiEdit::UiEdit(const e_UiBoxSize& size, const fc_UiEditStyle& style) : UiBox(kHorizontal, size)
{
    AllocTags();
    Alloc(style);
}

UiEdit::~UiEdit()
{
    m_text_mesh.ResetObj();
    m_background_mesh.ResetObj();
}

// Positions follow the enum: first the values the widget stores itself, then three links to cells
// elsewhere. The selection starts as -1, -1, meaning none; 0, 0 would already select the first
// character, because kSelEnd is inclusive.
void UiEdit::AllocTags()
{
    if (TagCount() >= kEditTagCount) return;
    if (TagCount() < UiBox::kTagCount) UiBox::AllocTags();
    for (int i = TagCount(); i < kEditTagCount; ++i) {
        switch (i) {
            case kEditStyle:
                AddValueTag("EditStyle", new fc_UiEditStyle(0u));
                break;
            case kCursorPos:
                AddValueTag("CursorPos", new IntCell(0));
                break;
            case kSelStart:
                AddValueTag("SelStart", new IntCell(-1));
                break;
            case kSelEnd:
                AddValueTag("SelEnd", new IntCell(-1));
                break;
            case kScrollX:
                AddValueTag("ScrollX", new IntCell(0));
                break;
            case kStrValue:
                AddExTag("StrValue");
                break;
            case kIntValue:
                AddExTag("IntValue");
                break;
            default:
                AddExTag("U64Value");
                break;
        }
    }
}

void UiEdit::DefaultTags() { UiBox::DefaultTags(); }

void UiEdit::Alloc(const fc_UiEditStyle& style)
{
    AllocTags();
    if (fc_UiEditStyle* s = TagCell<fc_UiEditStyle>(kEditStyle)) s->UIntM() = style.UInt();
    // Caret, scroll and selection go back to their starting values, while the links to the bound
    // cells are left as they are.
    for (const auto& [i, v] : {std::pair{kCursorPos, 0}, {kScrollX, 0}, {kSelStart, -1}, {kSelEnd, -1}})
        if (IntCell* c = TagCell<IntCell>(i)) *c->IntM() = v;
    m_background_mesh.SetObj(MeshGx::MakeNew());
    m_text_mesh.SetObj(MeshGx::MakeNew());
    m_caret_shown = false;
    m_blink_timer = 0.0f;
    m_edit_state = kIdle;
}

// A missing tag reads as its starting value: -1 for the selection ends, 0 for the caret and the
// scroll.
int UiEdit::Get(int i) const
{
    const IntCell* c = TagCell<IntCell>(i);
    return c ? c->Int() : (i == kSelStart || i == kSelEnd ? -1 : 0);
}

// Marks the tag dirty even when v is already stored, so ClampCaret and UpdateScrolling, which run
// during Refresh, call it only for a real change.
void UiEdit::Set(int i, int v)
{
    IntCell* c = TagCell<IntCell>(i);
    if (!c) return;
    if (Tag* t = TagValueAt(i)) t->Dirty();
    *c->IntM() = v;
}

unsigned UiEdit::Style() const
{
    const fc_UiEditStyle* s = TagCell<fc_UiEditStyle>(kEditStyle);
    return s ? s->UInt() : 0u;
}

ExTag* UiEdit::Link(int i) const
{
    BTag* t = i >= kStrValue && i <= kU64Value ? TagAt(i) : nullptr;
    return t && t->IsExTag() ? static_cast<ExTag*>(t) : nullptr;
}

// Returns the linked cell only when its kind fits the slot, derived kinds included. A text cell
// linked to IntValue therefore counts as not bound, and ReadValue and WriteValue pass over it.
Cell* UiEdit::Bound(int i) const
{
    const ExTag* ex = Link(i);
    const Tag* t = ex ? ex->Target() : nullptr;
    Cell* c = t ? t->Value() : nullptr;
    if (!c) return nullptr;
    const unsigned long long key = i == kStrValue   ? StringCell::kShortKey
                                   : i == kIntValue ? IntCell::kShortKey
                                                    : U64Cell::kShortKey;
    return IsInherited(c->ShortKey(), key) ? c : nullptr;
}

bool UiEdit::IsBound() const { return Bound(kStrValue) || Bound(kIntValue) || Bound(kU64Value); }

void UiEdit::Bind(int i, Tag& tag)
{
    ExTag* ex = Link(i);
    if (!ex) return;
    if (ex->Target()) ex->ReleaseTag();
    ex->SetTag(tag);
}

void UiEdit::SetStrValue(Tag& tag) { Bind(kStrValue, tag); }
void UiEdit::SetIntValue(Tag& tag) { Bind(kIntValue, tag); }
void UiEdit::SetU64Value(Tag& tag) { Bind(kU64Value, tag); }

// Chooses the slot by the exact kind of the tag's cell; an empty tag or another kind leaves the
// links unchanged.
void UiEdit::IniExTag(Tag& tag)
{
    const Cell* c = tag.Value();
    if (!c) return;
    if (c->ShortKey() == U64Cell::kShortKey) SetU64Value(tag);
    else if (c->ShortKey() == StringCell::kShortKey) SetStrValue(tag);
    else if (c->ShortKey() == IntCell::kShortKey) SetIntValue(tag);
}

// The first bound slot wins, in the order text, int, U64, which is also the order WriteValue
// follows. With nothing bound, out keeps its content. The buffer is ample: the longest number has
// 20 digits.
void UiEdit::ReadValue(DynamicString<char>& out) const
{
    char buf[32];
    if (const StringCell* s = dynamic_cast<const StringCell*>(Bound(kStrValue))) {
        out.SetString(s->Text());
    } else if (const IntCell* n = dynamic_cast<const IntCell*>(Bound(kIntValue))) {
        std::snprintf(buf, sizeof buf, "%d", n->Int());
        out.SetString(buf);
    } else if (const U64Cell* u = dynamic_cast<const U64Cell*>(Bound(kU64Value))) {
        std::snprintf(buf, sizeof buf, "%llu", u->Value());
        out.SetString(buf);
    }
}

void UiEdit::WriteValue(const DynamicString<char>& text)
{
    for (int i = kStrValue; i <= kU64Value; ++i) {
        Cell* c = Bound(i);
        if (!c) continue;
        // Bound(i) reached its cell through this link, so neither the link nor its target is null.
        Link(i)->Target()->Dirty();
        if (StringCell* s = dynamic_cast<StringCell*>(c)) s->ValueM().SetString(text.Text());
        else if (IntCell* n = dynamic_cast<IntCell*>(c)) *n->IntM() = text.GetInt();
        else if (U64Cell* u = dynamic_cast<U64Cell*>(c)) u->ValueM() = text.GetU64();
        return;
    }
}

// Width of the first n characters, with n capped at the text length. It is 0 without a root or
// font, so layout then treats the text as having no width.
int UiEdit::CalculateSizePx(const DynamicString<char>& text, int n) const
{
    if (text.Length() == 0 || n <= 0) return 0;
    UiRoot* root = const_cast<UiEdit*>(this)->RootDefer();
    const FontGx* font = root ? root->m_font_normal.Obj() : nullptr;
    if (!font) return 0;
    int w = 0, h = 0;
    font->GetTextExtent(text.Text(), &w, &h, n < text.Length() ? n : text.Length());
    return w;
}

// Chooses the scroll, which is 0 or negative, so that the caret stays in the box. With 100 pixels
// of room, a caret at 130 and scroll 0 gives -30, the right edge. A caret at 100 with scroll -80
// would show at 20, left of the middle, so the scroll becomes -50. The final cap at 0 keeps short
// text at the left edge.
void UiEdit::UpdateScrolling(int caretPx, int caretWidth)
{
    const FltBox2* b = BoxC();
    if (!b) return;
    int s = Get(kScrollX);
    const int v = caretPx + s;
    if (v < 0) {
        s = -caretPx;
    } else {
        const int w = UiUtils::ToPixel(b->max.x - b->min.x) - caretWidth;
        if (v >= w) s = w - caretPx;
        else if (v < w / 2) s = w / 2 - caretPx;
    }
    if (s > 0) s = 0;
    if (s != Get(kScrollX)) Set(kScrollX, s);
}

// Needed because the bound text can become shorter between refreshes. With n = 3 a caret at 5
// moves to 3, and a selection 1..3 is dropped, since its inclusive end may be 2 at most.
void UiEdit::ClampCaret(int n)
{
    const int c = Get(kCursorPos);
    if (c < 0 || c > n) Set(kCursorPos, c < 0 ? 0 : n);
    const int s0 = Get(kSelStart), s1 = Get(kSelEnd);
    if (s0 == -1 && s1 == -1) return;
    if (s0 < 0 || s0 > s1 || s1 >= n) {
        Set(kSelStart, -1);
        Set(kSelEnd, -1);
    }
}

void UiEdit::SelectAll(const DynamicString<char>& t)
{
    if (t.Length() == 0) return;
    Set(kSelStart, 0);
    Set(kSelEnd, t.Length() - 1);
    DirtyBox();
}

void UiEdit::DeselectAll()
{
    if (!HasSelection()) return;
    Set(kSelStart, -1);
    Set(kSelEnd, -1);
    DirtyBox();
}

// Extends or shrinks the selection when the caret moves from a to b; the end where the caret was
// moves and the other stays. With 2..5 selected, moving from 6 to 5 gives 2..4, and moving from 2
// to 3 gives 3..5. If the caret jumps over the fixed end, the selection flips: from 6 to 0 gives
// 0..1. An end below the start means nothing is left, stored as -1, -1.
void UiEdit::UpdateSelection(int a, int b)
{
    if (a == b) return;
    if (!HasSelection()) {
        Set(kSelStart, a < b ? a : b);
        Set(kSelEnd, (a > b ? a : b) - 1);
    } else {
        int s0 = Get(kSelStart), s1 = Get(kSelEnd);
        if (b < s0) {
            if (s1 < a) s1 = s0 - 1;
            s0 = b;
        } else if (b > s1) {
            if (s0 >= a) s0 = s1 + 1;
            s1 = b - 1;
        } else if (a < b) {
            s0 = b;
        } else {
            s1 = b - 1;
        }
        if (s1 < s0) s0 = s1 = -1;
        Set(kSelStart, s0);
        Set(kSelEnd, s1);
    }
    DirtyBox();
}

// Removes the selection, or else the one element at the caret. DelInterval takes inclusive ends,
// so passing the caret twice removes one. The caret moves to the selection's start, since its old
// position may lie past the shortened text.
void UiEdit::EditDelete(DynamicString<char>& t)
{
    if (HasSelection()) {
        const int s0 = Get(kSelStart);
        Set(kCursorPos, s0);
        t.DelInterval(s0, Get(kSelEnd));
        Set(kSelStart, -1);
        Set(kSelEnd, -1);
        DirtyBox();
    } else if (Get(kCursorPos) < t.Length()) {
        t.DelInterval(Get(kCursorPos), Get(kCursorPos));
    }
}

bool UiEdit::InWindow() const
{
    UiRoot* root = const_cast<UiEdit*>(this)->RootDefer();
    const Cell* parent = root ? root->Parent() : nullptr;
    return parent && parent->ShortKey() == WndGx::kShortKey;
}

// Copies the selection, or the whole text when nothing is selected. The + 1 is there because both
// ends are inclusive: 2..4 is three characters.
void UiEdit::EditCopy(const DynamicString<char>& t)
{
    if (!InWindow()) return;
    StringCell cell;
    if (HasSelection()) cell.ValueM().SetString(Part(t, Get(kSelStart), Get(kSelEnd) - Get(kSelStart) + 1).Text());
    else cell.ValueM().SetString(t.Text());
    ClipboardGate gate;
    if (!gate.Open(e_RW_Write)) return;
    gate.WriteCell(cell);
    gate.Close();
}

void UiEdit::EditCut(DynamicString<char>& t)
{
    // Selecting first makes the copy and the delete work on the same range, the whole text.
    if (!HasSelection()) SelectAll(t);
    EditCopy(t);
    EditDelete(t);
}

void UiEdit::EditPaste(DynamicString<char>& t)
{
    if (!InWindow()) return;
    if (HasSelection()) EditDelete(t);
    ClipboardGate gate;
    SMaster<Cell> cell;
    if (gate.ReadCell(cell) && cell.Obj() && cell.Obj()->ShortKey() == StringCell::kShortKey) {
        if (const StringCell* s = dynamic_cast<const StringCell*>(cell.Obj())) {
            const DynamicString<char> add(s->Text());
            // Read after EditDelete, which may have moved the caret to the start of the removed
            // selection.
            const int c = Get(kCursorPos);
            if (t.Length() == 0) t.SetString(add.Text());
            else t.IncludeString(add, c);
            Set(kCursorPos, c + add.Length());
            Dirty();
        }
    }
    if (gate.IsOpen()) gate.Close();
}

// The root holds a single focused cell, so another widget can take the focus without this one
// being called. That is why Refresh and ProcessWndEvent check it while editing.
bool UiEdit::IsFocused() const
{
    UiRoot* root = const_cast<UiEdit*>(this)->RootDefer();
    return root && root->m_linked_cell.Obj() == this;
}

// The Find test keeps the widget from standing in the timer list twice.
void UiEdit::TimerJoin()
{
    UiRoot* root = RootDefer();
    if (root && !root->m_timer.Find(*ThisSL())) root->m_timer.Add(*this);
}

void UiEdit::TimerLeave()
{
    UiRoot* root = RootDefer();
    if (root && root->m_timer.Find(*ThisSL())) root->m_timer.DeleteFast(*ThisSL());
}

// The scroll is added to pixel positions as an int, so a stored value is accepted only within
// kUiMaxPixels either way.
bool UiEdit::StoredValuesSound() const
{
    const int s = Get(kScrollX);
    return UiBox::StoredValuesSound() && s >= -int(kUiMaxPixels) && s <= int(kUiMaxPixels);
}

// Finds the first character boundary at or right of x and takes the nearer of it and the one
// before. With boundaries at 0, 8 and 16, an offset of 13 gives 2, and 12, a tie, gives 1.
int UiEdit::CaretFromX(const DynamicString<char>& t, float x) const
{
    const int n = t.Length();
    const FltBox2* b = BoxC();
    if (n == 0 || !b) return 0;
    const int d = UiUtils::ToPixel(x - b->min.x);
    const int s = Get(kScrollX);
    int prev = 0;
    for (int k = 0; k < n; ++k) {
        const int wk = CalculateSizePx(t, k) + s;
        if (wk >= d) {
            if (k == 0) return 0;
            return wk - d < d - prev ? k : k - 1;
        }
        prev = wk;
    }
    return n;
}

void UiEdit::RefreshMinSize() { m_min_width = m_min_height = UiStyle().rowHeight; }

void UiEdit::Refresh()
{
    if (!IsDirty()) return;
    if (!IsBound() || m_edit_state == kSuppressed) return;
    UiRoot* root = RootDefer();
    // While editing, m_text is the master copy. Reading the bound cell back would replace a
    // half-typed number with its formatted value.
    if (m_edit_state != kEditing) ReadValue(m_text);
    ClampCaret(m_text.Length());
    auto dirty = [this](int i) {
        const Tag* t = i == kBox ? BoxTag() : TagValueAt(i);
        return t && t->IsDirty();
    };
    // Taken after ClampCaret, which may itself dirty the selection. The background is rebuilt only
    // when this is true, so the event handler calls DirtyBox after a state change to get the new
    // colours drawn.
    const bool geometry = dirty(kBox) || dirty(kSelStart) || dirty(kSelEnd);

    if (m_edit_state == kEditing) {
        if (!IsFocused()) {
            m_edit_state = kIdle;
        } else {
            m_blink_timer += root ? root->m_timer.m_step : 0.0f;
            if (m_blink_timer > kBlinkPeriod) {
                // A timer at 0.48 with a step of 0.1 wraps to 0.08 and the caret shows. After a
                // long step, such as 1.2, one period is not enough to subtract, so the blink
                // starts afresh.
                m_blink_timer -= kBlinkPeriod;
                if (m_blink_timer > kBlinkPeriod) {
                    m_blink_timer = 0.0f;
                    m_caret_shown = true;
                } else {
                    m_caret_shown = m_blink_timer <= kBlinkShown;
                }
            } else {
                m_caret_shown = m_blink_timer <= kBlinkShown;
            }
        }
    }
    FontGx* font = root ? root->m_font_normal.Obj() : nullptr;
    const int caretPx = CalculateSizePx(m_text, Get(kCursorPos));
    int barW = 0, barH = 0;
    if (font) font->GetTextExtent("|", &barW, &barH, -1);
    UpdateScrolling(caretPx, barW);

    const FltBox2* b = BoxC();
    const UiOptions& style = UiStyle();
    const int pair = m_edit_state == kEditing ? 10 : m_edit_state == kInactive ? 11 : 9;
    const Vec2<unsigned> colours = style.palette[pair];
    if (b && geometry && m_background_mesh) {
        s_GxVert_PosCol v[12];
        const float x0 = b->min.x, y0 = b->min.y, x1 = b->max.x, y1 = b->max.y;
        auto quad = [&v](int at, float a0, float b0, float a1, float b1, unsigned c) {
            const s_GxVert_PosCol q[6] = {{a0, b0, 0, c}, {a1, b0, 0, c}, {a1, b1, 0, c},
                                          {a0, b0, 0, c}, {a1, b1, 0, c}, {a0, b1, 0, c}};
            for (int i = 0; i < 6; ++i) v[at + i] = q[i];
        };
        quad(0, x0, y0, x1, y1, colours.x);
        int n = 6;
        if (m_edit_state == kEditing && HasSelection()) {
            const float sx = float(Get(kScrollX));
            auto clampX = [x0, x1](float x) { return x < x0 ? x0 : x > x1 ? x1 : x; };
            const float xs = clampX(x0 + sx + float(CalculateSizePx(m_text, Get(kSelStart))));
            // kSelEnd is inclusive, so the right edge is the width up to the character after it.
            // Clamping keeps the highlight inside the box when the text is scrolled.
            const float xe = clampX(x0 + sx + float(CalculateSizePx(m_text, Get(kSelEnd) + 1)));
            quad(6, xs, y0, xe, y1, style.palette[12].x);
            n = 12;
        }
        m_background_mesh->SetTriangles(v, n);
        m_background_mesh->m_material = root ? root->m_white_material.Obj() : nullptr;
    }
    if (b && font && m_text_mesh) {
        font->m_vertices.ReAlloc(0);
        // The scroll shifts the text left, and the huge right limit keeps the line from being
        // bounded by the box; the scissor set in Draw cuts off what sticks out.
        const int left = UiUtils::ToPixel(b->min.x) + Get(kScrollX);
        font->Draw(left, UiUtils::ToPixel(b->max.y), 0x7fffffff, UiUtils::ToPixel(b->min.y), colours.y, m_text.Text(),
                   FontAlign_Left, FontAlign_Middle, 0.5f);
        if (m_edit_state == kEditing && m_caret_shown)
            font->Draw(left + caretPx, UiUtils::ToPixel(b->max.y), 0x7fffffff, UiUtils::ToPixel(b->min.y), colours.y,
                       "|", FontAlign_Left, FontAlign_Middle, 0.5f);
        if (font->m_vertices.m_count > 0) {
            m_text_mesh->SetTriangles(font->m_vertices.m_array, font->m_vertices.m_count);
            m_text_mesh->m_material = font->m_material.Obj();
        } else {
            m_text_mesh->ResetTriangles();
        }
    }
    UiBox::Refresh();
}

void UiEdit::Draw()
{
    if (m_edit_state == kSuppressed) return;
    UiRoot* root = RootDefer();
    DrawGx* list = root ? root->m_draw_list.Obj() : nullptr;
    if (list) {
        if (m_background_mesh) list->AddToList(m_background_mesh.Obj(), 2);
        // Only the text is clipped. Push and pop hang on the same test, so they stay paired.
        if (BoxC()) list->PushIntScissor(*BoxC());
        if (m_text_mesh) list->AddToList(m_text_mesh.Obj(), 1);
        if (BoxC()) list->PopScissor();
    }
    UiBox::Draw();
}

// Works on a local copy t of the text: the handlers change t, caret and selection, and changed
// text goes to m_text and the bound cell once, at the end. Keys and characters act only while
// editing, which begins with a press inside the box.
bool UiEdit::ProcessWndEvent(const WndEvent& e)
{
    UiRoot* root = RootDefer();
    const WndGx* window = root ? root->Window() : nullptr;
    if (!window || !window->HasLiveInput()) return true;
    if (!IsBound() || m_edit_state == kInactive || m_edit_state == kSuppressed) return false;
    const FltBox2* b = HasValidBox() ? BoxC() : nullptr;
    const bool inside = b && e.m_x >= b->min.x && e.m_x <= b->max.x && e.m_y >= b->min.y && e.m_y <= b->max.y;
    if (e.m_kind == WndEvent_LeftDrag && !inside) return false;
    // Another cell has taken the focus. Going idle before the text is fetched makes the branch
    // below read the bound value again instead of keeping the old m_text.
    if (m_edit_state == kEditing && !IsFocused()) {
        TimerLeave();
        m_edit_state = kIdle;
        DirtyBox();
    }
    DynamicString<char> t;
    if (m_edit_state == kEditing) {
        t = m_text;
    } else {
        ReadValue(t);
        m_text = t;
    }
    ClampCaret(t.Length());
    // Taken after clamping, so it is a valid position; it is the starting point for
    // UpdateSelection and the arrow keys.
    const int oldCaret = Get(kCursorPos);
    bool write = false;

    switch (e.m_kind) {
        case WndEvent_LeftDown:
        case WndEvent_LeftDrag:
        case WndEvent_DoubleClick: {
            if (!inside) return false;
            if (!IsFocused()) {
                if (root) root->m_linked_cell = this;
                DirtyBox();
                m_edit_state = kEditing;
                TimerJoin();
                // Returns before the caret is placed, because the click would otherwise go on to
                // DeselectAll and undo the selection.
                if (Style() & SelectOnActivation) {
                    SelectAll(t);
                    return true;
                }
            }
            const int caret = CaretFromX(t, e.m_x);
            Set(kCursorPos, caret);
            if (e.m_kind == WndEvent_DoubleClick) SelectAll(t);
            else if (e.m_shift || e.m_kind == WndEvent_LeftDrag) UpdateSelection(oldCaret, caret);
            else DeselectAll();
            DirtyBox();
            break;
        }
        case WndEvent_KeyDown:
        case WndEvent_KeyRepeat: {
            if (m_edit_state != kEditing) break;
            const bool ctrl = e.m_control || e.m_super;
            int caret = oldCaret;
            bool moved = false;
            switch (e.m_key) {
                case Key_A:
                    if (ctrl) SelectAll(t);
                    break;
                case Key_C:
                    if (ctrl) {
                        EditCopy(t);
                        DirtyBox();
                    }
                    break;
                case Key_V:
                    if (ctrl) {
                        EditPaste(t);
                        write = true;
                    }
                    break;
                case Key_X:
                    if (ctrl) {
                        EditCut(t);
                        write = true;
                    }
                    break;
                case Key_Backspace:
                    if (HasSelection()) {
                        EditDelete(t);
                        write = true;
                    } else if (oldCaret > 0) {
                        // EditDelete removes what stands at the caret, so the caret steps back
                        // first: at 3 in "abcd" it goes to 2 and "abd" remains.
                        Set(kCursorPos, oldCaret - 1);
                        EditDelete(t);
                        write = true;
                    }
                    break;
                case Key_Insert:
                    if (e.m_shift || e.m_super) {
                        EditPaste(t);
                        write = true;
                    } else if (e.m_control) {
                        EditCopy(t);
                        DirtyBox();
                    }
                    break;
                case Key_Delete:
                    // Shift+Delete acts as a cut; the copy must come before the selection is gone.
                    if (e.m_shift && HasSelection()) EditCopy(t);
                    EditDelete(t);
                    write = true;
                    break;
                case Key_Right:
                    caret = oldCaret + 1 > t.Length() ? t.Length() : oldCaret + 1;
                    moved = true;
                    break;
                case Key_Left:
                    caret = oldCaret - 1 < 0 ? 0 : oldCaret - 1;
                    moved = true;
                    break;
                case Key_Home:
                    caret = 0;
                    moved = true;
                    break;
                case Key_End:
                    caret = t.Length();
                    moved = true;
                    break;
                default:
                    break;
            }
            if (moved) {
                Set(kCursorPos, caret);
                if (e.m_shift) UpdateSelection(oldCaret, caret);
                else DeselectAll();
                DirtyBox();
            }
            break;
        }
        case WndEvent_Char: {
            if (m_edit_state != kEditing) break;
            if (HasSelection()) EditDelete(t);
            const DynamicString<char> add = Utf8Of(e.m_character);
            const int c = Get(kCursorPos);
            if (c >= t.Length()) t.AddString(add);
            else t.IncludeString(add, c);
            // The caret advances by the encoded length, which is two for U+00E9, and not past the
            // end of the text.
            Set(kCursorPos, c + add.Length() > t.Length() ? t.Length() : c + add.Length());
            write = true;
            break;
        }
        default:
            break;
    }
    if (write) {
        // Both copies are updated together: Refresh draws m_text while editing, and the bound cell
        // gives the text again once editing ends.
        m_text = t;
        WriteValue(t);
    }
    return true;
}
