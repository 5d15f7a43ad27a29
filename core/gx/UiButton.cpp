// UiButton: the button widget's states, scripts, query scripts, symbols, meshes and input.
#include "core/gx/UiButton.h"

#include "core/cell/gates/DragDropGate.h"
#include "core/cell/requests/ActionCell.h"
#include "core/cell/requests/ScriptCell.h"
#include "core/gx/UiHelpers.h"
#include "core/gx/UiOptions.h"
#include "core/gx/UiRoot.h"

namespace {
// Exceeds the four vertices of the largest symbol, the grip, so the arrays Refresh reserves with
// it do not have to grow.
constexpr int kSymbolRoom = 8;

// The one live link of a tag, or null when it has none, more, or a dead one.
Cell* OnlyLiveLink(const Tag* tag)
{
    const Synapser* links = tag ? tag->Links() : nullptr;
    return links && links->Count() == 1 ? links->Target(0) : nullptr;
}

void AddVertex(DynamicArray<s_GxVert_PosCol>& out, float x, float y, unsigned colour, int grow)
{
    out.Add(s_GxVert_PosCol{x, y, 0.0f, colour}, grow);
}
}  // namespace

UiButton::UiButton() : UiBox(kVertical, e_UiBoxSize(e_UiBoxSize::Fill))
{
    // The tags must exist before Alloc runs, since Alloc skips a missing cell without notice and
    // the value would be lost. The call belongs in this constructor: one made from UiBox's
    // constructor would reach only UiBox's own version.
    AllocTags();
    Alloc("", 0u, FontAlign_Centre, FontAlign_Middle);
}

UiButton::UiButton(const char* title, const e_UiBoxSize& size, unsigned flags, int32_t alignX, int32_t alignY)
    : UiBox(kHorizontal, size)
{
    AllocTags();
    Alloc(title, flags, alignX, alignY);
}

UiButton::~UiButton()
{
    m_symbol_mesh.ResetObj();
    m_caption_mesh.ResetObj();
    m_back_mesh.ResetObj();
}

// Continues from the current tag count, so a complete set is left alone and a partial one gets
// only its missing tail. Tags are found by index, so they have to be added in enumerator order,
// with those of UiBox first.
void UiButton::AllocTags()
{
    if (TagCount() >= kButtonTagCount) return;
    if (TagCount() < UiBox::kTagCount) UiBox::AllocTags();
    // Indexed by i - kButtonDownScript in the default branch below, so the order here must match
    // the order of the script tags.
    static const char* const kScripts[] = {"ButtonDown_Script", "ButtonUp_Script", "StartDrag_Script", "IsDown_Script",
                                           "IsVisible_Script"};
    for (int i = TagCount(); i < kButtonTagCount; ++i) {
        switch (i) {
            case kTitle:
                AddValueTag("Title", new StringCell());
                break;
            case kTitleAlignX:
                AddValueTag("TitleAlignX", new ec_LRC(FontAlign_Centre));
                break;
            case kTitleAlignY:
                AddValueTag("TitleAlignY", new ec_DUC(FontAlign_Middle));
                break;
            case kSymbol:
                AddValueTag("Symbol", new ec_UiSymbol(Symbol_None));
                break;
            case kFlags:
                AddValueTag("Flags", new fc_UiButtMode(0u));
                break;
            default:
                AddValueTag(kScripts[i - kButtonDownScript], new ScriptCell());
                break;
        }
    }
}

// No tag holds a hierarchical cell.
void UiButton::DefaultTags() { UiBox::DefaultTags(); }

// Writes the cells directly and marks no tag dirty, unlike SetFlags and SetSymbol. A null title is
// stored as an empty string. The three meshes are replaced by new ones and the state returns to
// kRest.
void UiButton::Alloc(const char* title, unsigned flags, int32_t alignX, int32_t alignY)
{
    if (StringCell* t = ButtonTitleM()) t->ValueM().SetString(title ? title : "");
    if (ec_LRC* c = TagCell<ec_LRC>(kTitleAlignX)) c->IntM() = alignX;
    if (ec_DUC* c = TagCell<ec_DUC>(kTitleAlignY)) c->IntM() = alignY;
    if (ec_UiSymbol* c = TagCell<ec_UiSymbol>(kSymbol)) c->m_value = Symbol_None;
    if (fc_UiButtMode* c = TagCell<fc_UiButtMode>(kFlags)) c->UIntM() = flags;
    m_back_mesh.SetObj(MeshGx::MakeNew());
    m_caption_mesh.SetObj(MeshGx::MakeNew());
    m_symbol_mesh.SetObj(MeshGx::MakeNew());
    m_state = kRest;
}

const char* UiButton::ButtonTitle() const
{
    const StringCell* s = ButtonTitleM();
    return s ? s->Text() : "";
}
unsigned UiButton::Flags() const
{
    const fc_UiButtMode* c = TagCell<fc_UiButtMode>(kFlags);
    return c ? c->UInt() : 0u;
}
void UiButton::SetFlags(unsigned flags)
{
    if (fc_UiButtMode* c = TagCell<fc_UiButtMode>(kFlags)) c->UIntM() = flags;
    // Refresh looks at the tag's dirtiness, not at the value, to decide whether ShowState must
    // rewrite the title.
    if (Tag* t = TagValueAt(kFlags)) t->Dirty();
}
int32_t UiButton::Symbol() const
{
    const ec_UiSymbol* c = TagCell<ec_UiSymbol>(kSymbol);
    return c ? c->m_value : Symbol_None;
}
void UiButton::SetSymbol(int32_t symbol)
{
    if (ec_UiSymbol* c = TagCell<ec_UiSymbol>(kSymbol)) c->m_value = symbol;
    if (Tag* t = TagValueAt(kSymbol)) t->Dirty();
}
ScriptCell* UiButton::Script(int i) const
{
    return i >= kButtonDownScript && i <= kIsVisibleScript ? TagCell<ScriptCell>(i) : nullptr;
}

// Adds the command even when listener is null; only the link is left out then. The press and
// release scripts act on all their links, but AskScript wants exactly one: a second listener on a
// query script turns its answer into NotAsked.
void UiButton::AppendScript(int i, const Cell& action, Cell* listener)
{
    if (ScriptCell* script = Script(i)) script->AddCmd(action, 1);
    Tag* tag = TagValueAt(i);
    if (!tag || !listener) return;
    Synapser& links = tag->LinksM();
    links.ShrinkEmpty();
    links.Add(*listener);
}

// Runs the script to get a fresh cell, lets that cell process the linked target, then reads the
// answer from the same cell, not from what Processing returns. NotAsked means no script or no
// single live link, and NoCell means the script produced nothing; callers treat both as no
// opinion. NotBool means a cell came back that is not a BoolCell.
UiButton::e_Answer UiButton::AskScript(int i) const
{
    const ScriptCell* script = Script(i);
    Cell* target = OnlyLiveLink(TagValueAt(i));
    if (!script || !target) return NotAsked;
    SObject<Cell> result = script->ExeSM();
    if (!result) return NoCell;
    result->Processing(*target);
    if (!IsInherited(result->ShortKey(), BoolCell::kShortKey)) return NotBool;
    const BoolCell* answer = dynamic_cast<const BoolCell*>(result.Obj());
    if (!answer) return NotBool;
    return answer->Value() ? True : False;
}

bool UiButton::IsProcess(unsigned long long) const { return false; }

SSlave<Cell> UiButton::Processing(const Cell& action)
{
    if (action.ShortKey() == UiBox_Process_TimeDelta_Act::kShortKey) {
        const FloatCell* step = dynamic_cast<const FloatCell*>(&action);
        ProcessTime(step ? step->Value() : 0.0f);
        return SSlave<Cell>();
    }
    return UiBox::Processing(action);
}

// Repeats the press on every time step while a PressOnHover button is held or pressed. The length
// of the step is ignored, so the repeat rate is the rate of the calls.
void UiButton::ProcessTime(float)
{
    if ((Flags() & PressOnHover) && (m_state == kHeld || m_state == kPressed)) PressButton(true);
}

// Sends the script's result to all links of the tag, while the query scripts address one target.
// With no links the script is not run at all. The state is left to the caller.
void UiButton::PressButton(bool down)
{
    Tag* tag = TagValueAt(down ? kButtonDownScript : kButtonUpScript);
    const ScriptCell* script = Script(down ? kButtonDownScript : kButtonUpScript);
    if (!tag || !script || tag->LinkCount() == 0) return;
    SObject<Cell> result = script->ExeSM();
    if (result) tag->Links()->ProcessAction(*result);
}

void UiButton::StartDragButton()
{
    const ScriptCell* script = Script(kStartDragScript);
    if (!script) return;
    SObject<Cell> result = script->ExeSM();
    if (!result) return;
    // The target is optional here: without a single live link the script's result is dragged just
    // as it was produced.
    if (Cell* target = OnlyLiveLink(TagValueAt(kStartDragScript))) result->Processing(*target);
    if (UiRoot* root = RootDefer()) root->SetCursorText(DynamicString<char>(ButtonTitle()));
    DragDropGate gate;
    gate.WriteCell(*result);
}

// Returns true for each event that reaches a visible button with a valid box, even when the
// pointer is outside or the event changes nothing. The IsDown script is asked once at the start,
// so a press sent below shows in rest only from the next event on.
bool UiButton::ProcessWndEvent(const WndEvent& e)
{
    if (!HasValidBox() || CalculateVisibility() != 1) return false;
    const FltBox2& b = *BoxC();
    // The upper edges stop one pixel short: a box from 10 to 30 takes 10 to 29, so a neighbour
    // starting at 30 does not share a pixel with it.
    const bool inside = e.m_x >= b.min.x && e.m_x <= b.max.x - 1 && e.m_y >= b.min.y && e.m_y <= b.max.y - 1;
    const bool down = AskScript(kIsDownScript) == True;
    const unsigned flags = Flags();
    int32_t state = m_state;
    // The sums rest + 1 below pick the state numbered right after kRest or kHeld, so the order of
    // the state values matters.
    const int32_t rest = down ? kHeld : kRest;

    // Takes precedence over Toggle when both flags are set. Entering registers the button with the
    // root's timer, which lets ProcessTime repeat the press; moving out or leaving removes it.
    // Find before Add keeps it from being entered twice.
    if (flags & PressOnHover) {
        bool newDown = down;
        bool handled = false;
        UiRoot* root = RootDefer();
        if (e.m_kind == WndEvent_Move && inside) {
            if (root && !root->m_timer.Find(*ThisSL())) root->m_timer.Add(*this);
            newDown = true;
            state = kPressed;
            handled = true;
        } else if (e.m_kind == WndEvent_Move || e.m_kind == WndEvent_Leave) {
            if (root && root->m_timer.Find(*ThisSL())) root->m_timer.DeleteFast(*ThisSL());
            newDown = false;
            state = kRest;
            handled = true;
        }
        // Compares with the script's answer and not with m_state, so a move over a button whose
        // listener already reports down sends no further press.
        if (handled && newDown != down) PressButton(newDown);
    } else if (flags & Toggle) {
        switch (e.m_kind) {
            case WndEvent_LeftDown:
            case WndEvent_DoubleClick:
                if (inside) {
                    // Sends the opposite of the current answer: press if the listener is up,
                    // release if it is down. Letting go of the mouse button only updates the look.
                    PressButton(!down);
                    state = kPressed;
                }
                break;
            case WndEvent_LeftUp:
            case WndEvent_Move:
                state = rest + (inside ? 1 : 0);
                break;
            case WndEvent_Leave:
                state = rest;
                break;
            default:
                break;
        }
    } else {
        switch (e.m_kind) {
            case WndEvent_LeftDown:
            // A double click counts as a press, so the second press of a fast pair runs the script
            // too.
            case WndEvent_DoubleClick:
                if (inside) {
                    state = kPressed;
                    PressButton(true);
                }
                break;
            case WndEvent_LeftUp:
            case WndEvent_LeftDrop:
                if (m_state == kPressed) PressButton(false);
                state = rest + (inside ? 1 : 0);
                break;
            case WndEvent_Move:
                state = rest + (inside ? 1 : 0);
                break;
            case WndEvent_LeftDragStart:
                StartDragButton();
                break;
            case WndEvent_Leave:
                state = rest;
                break;
            default:
                break;
        }
    }
    // Moves that keep the same state cost no rebuild; a change needs one because the colours are
    // stored in the mesh vertices.
    if (state != m_state) {
        m_state = state;
        DirtyBox();
    }
    return true;
}

// In the result x is the background colour and y the caption colour, as Refresh uses them. Flat
// clears the top byte of x, so 0xFF336699 becomes 0x00336699, unless the button is held or
// pressed. That happens before palette entry 14 is added for a hovered button, so the hover tint
// still applies to a flat one.
Vec2<unsigned> UiButton::StateColours() const
{
    const UiOptions& style = UiStyle();
    Vec2<unsigned> base = m_state == kHeld || m_state == kPressed ? style.palette[7] : style.palette[5];
    if ((Flags() & Flat) && m_state != kHeld && m_state != kPressed) base.x &= 0x00FFFFFFu;
    if (m_state == kHovered || m_state == kPressed) {
        Vec2<unsigned> sum;
        UiUtils::ClrAdd(sum, base, style.palette[14]);
        return sum;
    }
    return base;
}

// The order matters: the script may change the state, the state fixes the colours, and each block
// may dirty tags that a later block tests. The base refresh comes last, after all these tests.
void UiButton::Refresh()
{
    if (!IsDirty()) return;
    UiRoot* root = RootDefer();
    Tag* downTag = TagValueAt(kIsDownScript);
    const bool downDirty = downTag && downTag->IsDirty();
    // Only kRest and kHeld are swapped here; a hovered or pressed button waits for its next event.
    // NotAsked and NoCell leave the state as it is.
    if (downDirty) {
        const e_Answer a = AskScript(kIsDownScript);
        if (a == True && m_state == kRest) m_state = kHeld;
        else if ((a == False || a == NotBool) && m_state == kHeld) m_state = kRest;
    }
    const Vec2<unsigned> colours = StateColours();

    Tag* flagsTag = TagValueAt(kFlags);
    Tag* titleTag = TagValueAt(kTitle);
    Tag* symbolTag = TagValueAt(kSymbol);
    // ShowState overwrites the stored title itself. Dirtying the title tag makes the caption block
    // below rebuild the text in this same pass.
    if (flagsTag && flagsTag->IsDirty() && (Flags() & ShowState)) {
        if (StringCell* t = ButtonTitleM())
            t->ValueM().SetString(m_state == kHeld || m_state == kPressed ? "TRUE" : "FALSE");
        if (titleTag) titleTag->Dirty();
    }
    const FltBox2* b = BoxC();
    Tag* boxTag = BoxTag();
    if (b && ((boxTag && boxTag->IsDirty()) || downDirty)) {
        const float x0 = b->min.x, y0 = b->min.y, x1 = b->max.x, y1 = b->max.y;
        const s_GxVert_PosCol quad[6] = {{x0, y0, 0, colours.x}, {x1, y0, 0, colours.x}, {x1, y1, 0, colours.x},
                                         {x0, y0, 0, colours.x}, {x1, y1, 0, colours.x}, {x0, y1, 0, colours.x}};
        if (m_back_mesh) {
            m_back_mesh->SetTriangles(quad, 6);
            m_back_mesh->m_material = root ? root->m_white_material.Obj() : nullptr;
        }
        // Caption and symbol vertices hold absolute window pixels, and the caption its colour too,
        // so both must be rebuilt whenever the background is.
        if (titleTag) titleTag->Dirty();
        if (symbolTag) symbolTag->Dirty();
    }
    FontGx* font = root ? root->m_font_normal.Obj() : nullptr;
    if (b && titleTag && titleTag->IsDirty() && font && m_caption_mesh) {
        const ec_LRC* ax = TagCell<ec_LRC>(kTitleAlignX);
        const ec_DUC* ay = TagCell<ec_DUC>(kTitleAlignY);
        // The vertex buffer belongs to the root's font, which other widgets can use as well;
        // glyphs left in it would end up in this caption.
        font->m_vertices.ReAlloc(0);
        // The larger y is passed before the smaller one, because y grows upward and max.y is the
        // top edge.
        font->Draw(UiUtils::ToPixel(b->min.x), UiUtils::ToPixel(b->max.y), UiUtils::ToPixel(b->max.x),
                   UiUtils::ToPixel(b->min.y), colours.y, ButtonTitle(), ax ? ax->Int() : FontAlign_Centre,
                   ay ? ay->Int() : FontAlign_Middle, 0.5f);
        if (font->m_vertices.m_count > 0) {
            m_caption_mesh->SetTriangles(font->m_vertices.m_array, font->m_vertices.m_count);
            m_caption_mesh->m_material = font->m_material.Obj();
        } else {
            m_caption_mesh->ResetTriangles();  // an emptied caption leaves no glyphs behind
        }
    }
    if (b && symbolTag && symbolTag->IsDirty() && m_symbol_mesh) {
        DynamicArray<s_GxVert_PosCol> triangles, edges;
        triangles.ReAllocMem(kSymbolRoom);
        edges.ReAllocMem(kSymbolRoom);
        AddSymbol(triangles, edges, *b, Symbol(), kSymbolRoom);
        // Triangles and edges are reset separately, since a symbol fills only one of them: going
        // from the grip to an arrow must remove the old lines, and Symbol_None clears both.
        if (triangles.m_count > 0) m_symbol_mesh->SetTriangles(triangles.m_array, triangles.m_count);
        else m_symbol_mesh->ResetTriangles();
        if (edges.m_count > 0) m_symbol_mesh->SetEdges(edges.m_array, edges.m_count);
        else m_symbol_mesh->ResetEdges();
        m_symbol_mesh->m_material = root ? root->m_white_material.Obj() : nullptr;
    }
    UiBox::Refresh();
}

// Appends the symbol's vertices in window pixels, scaled to the box, and in one palette colour
// whatever the button's state. An unknown symbol adds nothing, which makes Refresh empty the mesh.
void UiButton::AddSymbol(DynamicArray<s_GxVert_PosCol>& triangles, DynamicArray<s_GxVert_PosCol>& edges,
                         const FltBox2& box, int32_t symbol, int grow)
{
    const unsigned colour = UiStyle().palette[0].y;
    const float x0 = box.min.x, y0 = box.min.y, x1 = box.max.x, y1 = box.max.y;
    const float w = x1 - x0, h = y1 - y0;
    switch (symbol) {
        case Symbol_Corner:
            // A right triangle in the lower right: a box from 0 to 100 on both axes gives (14.8,
            // 14.8), (85.2, 14.8) and (85.2, 85.2).
            AddVertex(triangles, x0 + 0.148f * w, y0 + 0.148f * h, colour, grow);
            AddVertex(triangles, x0 + 0.852f * w, y0 + 0.148f * h, colour, grow);
            AddVertex(triangles, x0 + 0.852f * w, y0 + 0.852f * h, colour, grow);
            break;
        case Symbol_ArrowRight:
            AddVertex(triangles, x0 + 0.25f * w, y1, colour, grow);
            AddVertex(triangles, x0 + 0.25f * w, y0, colour, grow);
            AddVertex(triangles, x0 + 0.75f * w, (y0 + y1) / 2, colour, grow);
            break;
        case Symbol_Grip: {
            const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
            // Two parallel lines along the longer side, one pixel either side of the centre: a box
            // 200 wide and 10 high from the origin gets lines at y 4 and y 6. A square counts as
            // wide.
            if (w >= h) {
                AddVertex(edges, x0, cy - 1, colour, grow);
                AddVertex(edges, x1, cy - 1, colour, grow);
                AddVertex(edges, x0, cy + 1, colour, grow);
                AddVertex(edges, x1, cy + 1, colour, grow);
            } else {
                AddVertex(edges, cx - 1, y0, colour, grow);
                AddVertex(edges, cx - 1, y1, colour, grow);
                AddVertex(edges, cx + 1, y0, colour, grow);
                AddVertex(edges, cx + 1, y1, colour, grow);
            }
            break;
        }
        case Symbol_ArrowDown: {
            // The inset comes from the width and is used on both axes. For a 20 by 20 box at the
            // origin i is 4 and t is 4 + 0.75 * 12 = 13, giving the points (16, 13), (4, 13) and
            // (10, 4).
            const float i = 0.2f * w;
            const float t = (y0 + i) + 0.75f * ((y1 - i) - (y0 + i));
            AddVertex(triangles, x1 - i, t, colour, grow);
            AddVertex(triangles, x0 + i, t, colour, grow);
            AddVertex(triangles, (x0 + x1) / 2, y0 + i, colour, grow);
            break;
        }
        default:
            break;
    }
}

// One row height in both directions; neither the length of the title nor the children count.
void UiButton::RefreshMinSize() { m_min_width = m_min_height = UiStyle().rowHeight; }

void UiButton::Draw()
{
    if (CalculateVisibility() == 1) {
        UiRoot* root = RootDefer();
        if (DrawGx* list = root ? root->m_draw_list.Obj() : nullptr) {
            // A flat button at rest leaves its background out altogether; in the other states it
            // is drawn with the colours of StateColours.
            if (m_back_mesh && !((Flags() & Flat) && m_state == kRest)) list->AddToList(m_back_mesh.Obj(), 3);
            if (m_caption_mesh) list->AddToList(m_caption_mesh.Obj(), 2);
            if (m_symbol_mesh) list->AddToList(m_symbol_mesh.Obj(), 1);
        }
    }
    UiBox::Draw();
}

// The script can only hide: False or NotBool gives 0, while True, NotAsked and NoCell fall back to
// the stored tag, so True on a button stored as hidden still gives 0. The script runs on each
// call, thus for each draw and each event on a valid box, and should stay cheap.
int32_t UiButton::CalculateVisibility() const
{
    switch (AskScript(kIsVisibleScript)) {
        case False:
        case NotBool:
            return 0;
        default:
            return Visible();
    }
}
