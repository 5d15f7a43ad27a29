// But and its kinds: the box on the group's grid, drawing, hits and the tag changes of a click.
#include "core/tools/But.h"

#include "core/cell/model/HCell.h"
#include "core/cell/values/IntCell.h"
#include "core/gx/viewport/Viewport.h"
#include "core/options/GlobalOpt.h"
#include "core/options/Opt.h"
#include "core/scene/BEvent.h"

namespace {
// A hovered frame is drawn this many pixels larger on every side; its hit box does not grow.
constexpr double kHoverGrowPix = 2.1;
// The names of the principal axes 0 to 5 (6, no axis, has none).
const char* const kAxisNames[6] = {"Right", "Top", "Front", "Left", "Bottom", "Back"};

// Looks up a tag of the global options by position. The result is null while the options or their
// global entry do not exist, so the callers need a default of their own.
const Tag* GlobalTag(int position)
{
    const Opt* opt = g_opt.Obj();
    const HCell* global = opt ? dynamic_cast<const HCell*>(opt->Item(Opt::kGlobal)) : nullptr;
    return global ? global->TagValueAt(position) : nullptr;
}

int GlobalInt(int position, int fallback)
{
    // A tag without a value also yields the fallback, so buttons keep a usable size before any
    // options are loaded.
    const Tag* t = GlobalTag(position);
    return t && t->Value() ? t->Int() : fallback;
}

bool Contains(const BBox2D<double, false>& b, const Vec2<double>& p)
{
    // The borders count as inside.
    return p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y;
}
}  // namespace

// ---- options ----

int But::OptSizePix() { return GlobalInt(GlobalOpt::kButtonSizePix, 40); }
int But::OptGapPix() { return GlobalInt(GlobalOpt::kButtonGapPix, 2); }
bool But::OptEnabled() { return GlobalInt(GlobalOpt::kButtonsEnabled, 1) != 0; }

Vec2<int> But::OptCornOffset()
{
    const Tag* t = GlobalTag(GlobalOpt::kButtonCornOffset);
    const Vec2ICell* c = t ? dynamic_cast<const Vec2ICell*>(t->Value()) : nullptr;
    return c ? c->Value() : Vec2<int>(0, 0);
}

// Hit tests take the pixel size from here and Draw takes it from its viewport, so for the same
// viewport the box hit is the box drawn, apart from the hover growth.
double But::PixSize(const Viewport* v) { return v ? v->m_pixelSize : BEvent::kPixNoViewport; }

// ---- But ----

But::But(const char* text, const Vec2<int>& cell) : m_self(this, kOwnMaster), m_text(text ? text : "")
{
    m_cells.set = true;
    m_cells.min = cell;
    // The maximum is one past the last cell: a button at (2, 1) spans (2, 1) to (3, 2).
    m_cells.max = Vec2<int>(cell.x + 1, cell.y + 1);
}

But::But(const Vec2<int>& cell) : But(nullptr, cell) {}

But::~But() = default;

SSlave<CSYSD_SM> But::PivotCSys() const { return SSlave<CSYSD_SM>(); }

bool But::CalcBox(BBox2D<double, false>& out, const BBox2D<double, false>& group, double s) const
{
    // A hidden button has no box and leaves out untouched. Drawing, hovering and clicking all go
    // through here, so hiding switches off all three.
    if (!m_shown) return false;
    const double L = OptSizePix() * s, g = OptGapPix() * s;
    // The gap is taken off inside the cell on each side. With size 40, gap 2, pixel size 1 and
    // both origins at 0, cell (1, 0) covers x 42 to 78 and y 2 to 38, which leaves 4 between
    // neighbours.
    out.min = Vec2<double>((m_cells.min.x - m_grpOrigin.x) * L + group.min.x + g,
                           (m_cells.min.y - m_grpOrigin.y) * L + group.min.y + g);
    out.max = Vec2<double>((m_cells.max.x - m_grpOrigin.x) * L + group.min.x - g,
                           (m_cells.max.y - m_grpOrigin.y) * L + group.min.y - g);
    out.set = true;
    return true;
}

void But::Draw(Viewport& v, const BBox2D<double, false>& group)
{
    const double s = v.m_pixelSize;
    BBox2D<double, false> box;
    if (!CalcBox(box, group, s)) return;
    if (m_hovered) {
        const Vec2<double> grow(kHoverGrowPix * s, kHoverGrowPix * s);
        box.min -= grow;
        box.max += grow;
    }
    const e_Brush brush = CalcState() ? BRUSH_WHITE : BRUSH_GREY;
    v.DRAW_FRAME_SCR(box, brush);
    const char* text = m_text.Text();
    // A caption starting with a percent sign stands for a symbol, chosen by the character after
    // it, and is not drawn as text.
    if (text[0] == '%') {
        v.DRAW_SYMB_SCR(box, text[1], brush);
        return;
    }
    Vec3<double> centre;
    // The frame lies in view coordinates but text is placed in the world, so the centre is
    // converted first.
    v.m_view.CalcPntCsToWorld(centre, (box.min.x + box.max.x) * 0.5, (box.min.y + box.max.y) * 0.5, 0.0);
    v.DRAW_TEXT(centre, text, brush);
}

bool But::MouseHover(BEvent& event, const BBox2D<double, false>& group)
{
    BBox2D<double, false> box;
    // A miss leaves m_hovered as it was; it is not cleared here.
    if (!CalcBox(box, group, PixSize(event.viewport.Obj())) || !Contains(box, event.vptPnt)) return false;
    m_hovered = true;
    return true;
}

bool But::MouseDown(BEvent& event, const BBox2D<double, false>& group)
{
    BBox2D<double, false> box;
    // The test uses the point where the button went down, not the current pointer position that
    // hovering uses.
    if (!CalcBox(box, group, PixSize(event.viewport.Obj())) || !Contains(box, event.vptDownPnt)) return false;
    m_pressed = true;
    return true;
}

// ---- tag buttons ----

TagBut::TagBut(const char* text, Tag& tag, const Vec2<int>& cell) : But(text, cell) { m_tag = &tag; }

TagBut::TagBut(Tag& tag, const Vec2<int>& cell) : But(cell) { m_tag = &tag; }

int TagBut::TagInt() const
{
    const Tag* t = m_tag.Obj();
    // A missing tag reads as 0, the same as a stored 0, so callers that must tell them apart test
    // m_tag first.
    return t ? t->Int() : 0;
}

void TagBut::SetTagInt(int v)
{
    Tag* t = m_tag.Obj();
    if (int* i = t ? t->IntDirt() : nullptr) *i = v;
}

bool BoolBut::CalcState() const { return m_shown && m_tag && TagInt() != 0; }

bool BoolBut::MouseDown(BEvent& event, const BBox2D<double, false>& group)
{
    if (!But::MouseDown(event, group)) return false;
    // Any value other than 0 counts as on: a stored 5 goes to 0, and the next click makes it 1.
    // The click counts as taken even without a tag, because it did hit the button.
    if (m_tag) SetTagInt(TagInt() == 0 ? 1 : 0);
    return true;
}

namespace {
DblCell* DblOf(const SSlave<Tag>& tag)
{
    const Tag* t = tag.Obj();
    // Null also when the tag holds something other than a double; the button then shows as off and
    // a click changes nothing.
    return t ? dynamic_cast<DblCell*>(t->Value()) : nullptr;
}
}  // namespace

bool DblBoolBut::CalcState() const
{
    const DblCell* c = DblOf(m_tag);
    return m_shown && c && c->Value() != 0.0;
}

bool DblBoolBut::MouseDown(BEvent& event, const BBox2D<double, false>& group)
{
    if (!But::MouseDown(event, group)) return false;
    if (DblCell* c = DblOf(m_tag)) {
        // The value is written directly into the cell and not through SetTagInt, so the tag has to
        // be dirtied here.
        m_tag->Dirty();
        c->ValueM() = c->Value() != 0.0 ? 0.0 : 1.0;
    }
    return true;
}

ChoiceBut::ChoiceBut(const char* text, Tag& tag, int value, const Vec2<int>& cell) : TagBut(text, tag, cell)
{
    m_value = value;
}

bool ChoiceBut::CalcState() const { return m_shown && m_tag && TagInt() == m_value; }

bool ChoiceBut::MouseDown(BEvent& event, const BBox2D<double, false>& group)
{
    if (!But::MouseDown(event, group)) return false;
    // Clicking the value already chosen writes nothing, so the tag is not marked as changed
    // without need.
    if (m_tag && TagInt() != m_value) SetTagInt(m_value);
    return true;
}

bool PopChoiceBut::AddText(const char* text)
{
    DynamicString<char>* t = new (std::nothrow) DynamicString<char>(text ? text : "");
    // False when either the allocation or the storing fails; the list then lacks this text and
    // later ones move up one value.
    return t && m_texts.Move(t, 4);
}

bool PopChoiceBut::MouseDown(BEvent& event, const BBox2D<double, false>& group)
{
    if (!But::MouseDown(event, group)) return false;
    const int n = m_texts.Count();
    if (!m_tag || n <= 0) return true;
    // Reduced into range first: a stored value outside the list still lands on a text.
    const int k = ((TagInt() % n) + n) % n;
    // With three texts a stored 1 goes to 2, 2 wraps to 0, and a stray -1 is first reduced to 2
    // and so also goes to 0.
    const int next = (k + 1) % n;
    SetTagInt(next);
    // The caption follows the value only on a click; a tag changed elsewhere does not update it
    // here.
    m_text = *m_texts[next];
    return true;
}

IncrBut::IncrBut(const char* text, Tag& tag, int maximum, const Vec2<int>& cell) : TagBut(text, tag, cell)
{
    m_value = maximum;
}

// Lit once the limit is reached, when a further click has no effect.
bool IncrBut::CalcState() const { return m_shown && m_tag && TagInt() >= m_value; }

bool IncrBut::MouseDown(BEvent& event, const BBox2D<double, false>& group)
{
    if (!But::MouseDown(event, group)) return false;
    if (m_tag) {
        const int v = TagInt();
        // A value already above the maximum is left alone, not pulled back.
        if (v < m_value) SetTagInt(v + 1);
    }
    return true;
}

DecrBut::DecrBut(const char* text, Tag& tag, const SSlave<Tag>& companion, int minimum, const Vec2<int>& cell)
    : TagBut(text, tag, cell), m_companion(companion)
{
    m_value = minimum;
}

bool DecrBut::CalcState() const { return m_shown && m_tag && TagInt() <= m_value; }

bool DecrBut::MouseDown(BEvent& event, const BBox2D<double, false>& group)
{
    if (!But::MouseDown(event, group)) return false;
    if (!m_tag) return true;
    const int v = TagInt();
    // Exactly at the minimum a click sets the companion to 0 instead of counting down. With
    // minimum 1 the value goes 3, 2, 1, and the next click clears the companion. A value below the
    // minimum changes nothing.
    if (Tag* c = m_companion.Obj(); c && v == m_value) {
        if (int* i = c->IntDirt()) *i = 0;
    } else if (v > m_value) {
        SetTagInt(v - 1);
    }
    return true;
}

// ---- PAxisBut ----

namespace {
bool IsPersp(const Viewport* v) { return v && v->m_viewType == Viewport::kPerspective; }
bool IsOrthoView(const Viewport* v) { return v && v->m_viewType >= 0 && v->m_viewType <= 5; }
}  // namespace

void PAxisBut::Draw(Viewport& v, const BBox2D<double, false>& group)
{
    // Perspective views show no such button, and MouseDown refuses the click there to match.
    if (IsPersp(&v)) return;
    // Any stored integer maps into 0 to 6 (-1, no axis, becomes 6) without overflowing.
    const int k = m_tag ? ((TagInt() % 7) + 7) % 7 : 6;
    // No stored axis is the axis of no view.
    m_state = k < 6 && IsOrthoView(&v) && k % 3 == v.m_viewType % 3;
    // Axes three apart share a remainder, so a stored 1 or 4 matches a view of type 1 or 4. The
    // caption names the stored axis, not the view, and must be set before But::Draw reads it.
    m_text = m_state ? kAxisNames[k] : "Set";
    But::Draw(v, group);
}

bool PAxisBut::MouseDown(BEvent& event, const BBox2D<double, false>& group)
{
    const Viewport* v = event.viewport.Obj();
    if (IsPersp(v)) return false;
    if (!But::MouseDown(event, group)) return false;
    // Outside the six axis views, or without a viewport, a hit is still taken but the stored axis
    // stays.
    if (m_tag && IsOrthoView(v)) SetTagInt(int(event.NewPAxis()));
    return true;
}
