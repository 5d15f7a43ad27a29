// ArrayTool: the array construction tool's tags, handles, buttons, clicks, drags, refresh and
// guides.
#include "core/edit/ArrayTool.h"

#include "core/cell/model/Tag.h"
#include "core/edit/ToolTags.h"
#include "core/foundation/SysIO.h"
#include "core/gx/viewport/Viewport.h"
#include "core/scene/BEvent.h"
#include "core/scene/Constr.h"

#include <cstring>

namespace {

using V3 = Vec3<double>;

bool IsLightWave()
{
    const SysIO* io = sys.ObjDefer();
    return io && io->HostBuild() == SysIO::HostBuild_LightWave;
}

struct ButRow {
    int x, y;
    e_ButType type;
    int value;
    const char* label;
    int tag;  // 0 the first tag, 1 the second
};

// The row index is also the slot in m_buts. Rows come in pairs, minus before plus and the first
// tag before the second, and Refresh counts on that when it hangs slots 2k and 2k + 1 on size
// handle k.
constexpr ButRow kButRows[4] = {
    {-1, 0, BUTTYPE_DECR, 1, " - ", 0},
    {-1, 1, BUTTYPE_INCR, 0, " + ", 0},
    {-1, -1, BUTTYPE_DECR, 1, " - ", 1},
    {0, -1, BUTTYPE_INCR, 0, " + ", 1},
};

}  // namespace

// The order must match kSizeX to kSizeHnd in the header: StatTagFind turns index i into position
// kBaseTags + i, so an entry moved here alone would make the accessors read another tag.
const s_TagDecl ArrayTool::kTags[] = {
    ValueTag<DistCell, DblArg(0.0)>("SizeX"),
    ValueTag<DistCell, DblArg(0.0)>("SizeY"),
    ValueTag<DistCell, DblArg(0.0)>("SizeZ"),
    ValueTag<BoolCell, true>("SizeHnd"),
};

ArrayTool::ArrayTool() = default;

// The holders go first: the handles are deleted before the base's handle list.
ArrayTool::~ArrayTool()
{
    m_pivotHnd.ResetObj();
    m_sizeXHnd.ResetObj();
    m_sizeYHnd.ResetObj();
    m_axisHnd.ResetObj();
}

int ArrayTool::StatTagFind(const char* name)
{
    if (!name) return -1;
    // Own names are tried before the base's, so a name declared in both resolves to this class's
    // tag.
    for (int i = kOwnTags - 1; i >= 0; --i)
        if (std::strcmp(kTags[i].name, name) == 0) return kBaseTags + i;
    return CsTool::StatTagFind(name);
}

// ---- tags ----

double ArrayTool::SizeXValue() const { return TagDblAt(*this, kSizeX); }
double ArrayTool::SizeYValue() const { return TagDblAt(*this, kSizeY); }
double ArrayTool::SizeZValue() const { return TagDblAt(*this, kSizeZ); }

bool ArrayTool::SizeHndValue() const
{
    const Tag* t = TagValueAt(kSizeHnd);
    const BoolCell* c = t ? dynamic_cast<const BoolCell*>(t->Value()) : nullptr;
    return c && c->Value();
}

void ArrayTool::SetDbl(int position, double v, bool dirty) { SetTagDblAt(*this, position, v, dirty); }

// ---- handles and buttons ----

void ArrayTool::ResetHnds()
{
    m_pivotHnd.ResetObj();
    m_sizeXHnd.ResetObj();
    m_sizeYHnd.ResetObj();
    m_axisHnd.ResetObj();
    // Shrinking comes last: the list holds slaves, and an entry is empty once its handle has been
    // deleted above.
    ShrinkContEmpty(m_hnds);
}

void ArrayTool::IniHandlesButtons(Tag& first, Tag& second, Tag&)
{
    // Cinema 4D and 3ds Max have no count buttons on the tool.
    if (!IsLightWave()) return;
    SSlave<SceneTool> self;
    self = static_cast<const SceneTool*>(this);
    for (int k = 0; k < 4; ++k) {
        // A button made by an earlier call stays with the tags it was given then; a repeated call
        // fills just the slots that are still empty.
        if (m_buts[k].Obj()) continue;
        const ButRow& r = kButRows[k];
        UcsBut* b = new (std::nothrow)
            UcsBut(r.x, r.y, BUTSIZE_25, r.type, r.value, r.label, r.tag == 0 ? first : second, self, nullptr);
        if (!b) continue;
        // The slave is taken before b goes to the button list, and it reaches m_buts only when
        // Move succeeds, so a slot is not set to a button the list refused.
        SSlave<UcsBut> kept;
        kept = b;
        if (m_toolButtons.m_buts.Move(b, 16)) m_buts[k] = kept;
    }
    for (SSlave<UcsBut>& b : m_buts)
        if (UcsBut* u = b.Obj()) u->m_shown = true;
}

// ---- tool ----

void ArrayTool::Reset()
{
    ResetHnds();
    SetDbl(kSizeX, 0.0, false);
    SetDbl(kSizeY, 0.0, false);
    SetDbl(kSizeZ, 0.0, false);
    CsTool::Reset();
}

void ArrayTool::FirstMouseClick(BEvent& event, Scene& scene)
{
    // 1. and 2.
    CsTool::FirstMouseClick(event, scene);
    // Phase 1 is what lets Refresh place the handles and DrawHelpers draw; at 0 both skip that
    // work.
    if (Tag* t = TagValueAt(kPhase))
        if (int* v = t->IntM()) *v = 1;
    // 3.
    const V3 p = event.CalcSnapOut();
    CsHnd* pivot = NewSlotHnd(m_pivotHnd, p, kPivotFlags, kPivotKind);
    // 4.
    if (SizeHndValue()) {
        NewSlotHnd(m_sizeXHnd, p, kSizeFlags, kSizeKind);
        NewSlotHnd(m_sizeYHnd, p, kSizeFlags, kSizeKind);
        if (CsHnd* axis = NewSlotHnd(m_axisHnd, p, kAxisFlags, kAxisKind); axis && pivot) {
            // The constraint is built on a slave of the pivot, so the pivot has to be made first;
            // without one the axis handle gets no constraint.
            SSlave<Hnd> anchor;
            anchor = static_cast<const Hnd*>(pivot);
            axis->m_constr.SetObj(new (std::nothrow) RayUcsConstr(anchor));
        }
    }
    // 5.
    if (pivot) m_activeHnd = static_cast<const Hnd*>(pivot);
}

int ArrayTool::MouseMove(BEvent& event, Scene& scene)
{
    // 1.
    if (CsTool::MouseMove(event, scene) != 0) return 9;
    // 2.
    const Hnd* a = m_activeHnd.Obj();
    CSys<double> f;
    if (!a || !CalcToolCSys(f)) return 9;
    // 3. to 5.
    if (a == m_sizeXHnd.Obj()) {
        // Only the part of the drag along the axis counts. With origin (0, 0, 0), I (1, 0, 0) and
        // the handle dragged to (3, 2, 0) the size becomes 3, and as the tag is dirtied, Refresh
        // puts the handle back on the axis at (3, 0, 0).
        SetDbl(kSizeX, ProjectionPntToLineNorm(a->m_pos, f.origin, f.I), true);
    } else if (a == m_sizeYHnd.Obj()) {
        SetDbl(kSizeY, ProjectionPntToLineNorm(a->m_pos, f.origin, f.J), true);
    } else if (a == m_axisHnd.Obj()) {
        ToolCSysOriginIPntModif(f.origin, a->m_pos);
        // The sizes keep their values, but the frame has turned. Refresh moves a size handle only
        // when its tag is dirty, so without this the handles would stay on the old axes.
        for (int t : {kSizeX, kSizeY, kSizeZ})
            if (Tag* tag = TagValueAt(t)) tag->Dirty();
    }
    // 6. A dragged pivot carries the rest along by its flag.
    return 9;
}

void ArrayTool::Refresh()
{
    CSys<double> f;
    if (IsDirty() && PhaseValue() > 0 && CalcToolCSys(f)) {
        // 1. and 2.
        if (Tag* t = TagValueAt(kSizeX); t && t->IsDirty()) {
            t->Refresh();
            // With origin (1, 0, 0), I (1, 0, 0) and SizeX 4 the handle lands on (5, 0, 0), and
            // the axis handle, placed further down, on (3, 0, 0).
            if (CsHnd* h = m_sizeXHnd.Obj()) h->m_pos = f.origin + f.I * SizeXValue();
        }
        if (Tag* t = TagValueAt(kSizeY); t && t->IsDirty()) {
            t->Refresh();
            if (CsHnd* h = m_sizeYHnd.Obj()) h->m_pos = f.origin + f.J * SizeYValue();
        }
        // 3.
        if (m_axisHnd.Obj() && m_sizeXHnd.Obj()) m_axisHnd.Obj()->m_pos = f.origin + f.I * (SizeXValue() * 0.5);
        // 4. The buttons follow the size handles.
        CsHnd* anchors[2] = {m_sizeXHnd.Obj(), m_sizeYHnd.Obj()};
        for (int k = 0; k < 2; ++k) {
            UcsBut* minus = m_buts[2 * k].Obj();
            UcsBut* plus = m_buts[2 * k + 1].Obj();
            if (minus && plus && anchors[k]) minus->m_anchor = plus->m_anchor = &anchors[k]->m_pos;
        }
    }
    CsTool::Refresh();
}

void ArrayTool::DrawHelpers(Viewport& v, bool distances)
{
    // 1.
    if (PhaseValue() <= 0) return;
    const CsHnd* pivot = m_pivotHnd.Obj();
    const CsHnd* sx = m_sizeXHnd.Obj();
    const CsHnd* sy = m_sizeYHnd.Obj();
    // 2. and 3.
    if (SizeHndValue()) {
        if (pivot && sx && sx->m_enabled) {
            v.DRAW_LINE(pivot->m_pos, sx->m_pos, BRUSH_DARK_GREEN);
            v.DRAW_TEXT_RIGHT(sx->m_pos, 10, "x", BRUSH_GREEN);
        }
        if (pivot && sy && sy->m_enabled) {
            v.DRAW_LINE(pivot->m_pos, sy->m_pos, BRUSH_DARK_GREEN);
            v.DRAW_TEXT_UP(sy->m_pos, 10, "y", BRUSH_GREEN);
        }
    } else if (CSys<double> f; CalcToolCSys(f)) {
        v.DRAW_CSYS_XY(f, BRUSH_GREEN, kAxesPix);
    }
    // 4.
    if (!distances || !pivot) return;
    // Unlike the lines above, the distances do not depend on m_enabled: a disabled size handle
    // still gets its distance drawn.
    if (sx) v.DRAW_DISTANCE(pivot->m_pos, sx->m_pos, nullptr);
    if (sy) v.DRAW_DISTANCE(pivot->m_pos, sy->m_pos, nullptr);
}
