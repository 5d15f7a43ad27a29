// VectorTool: the vector construction tool's tags, handles, clicks, drags, refresh and guides.
#include "core/edit/VectorTool.h"

#include "core/cell/model/Tag.h"
#include "core/edit/ToolTags.h"
#include "core/gx/viewport/Viewport.h"
#include "core/options/Opt.h"
#include "core/options/SnapOpt.h"
#include "core/scene/BEvent.h"
#include "core/scene/Constr.h"

#include <cstring>

namespace {

using V3 = Vec3<double>;

// The list gets an entry that refers to h, while the holder slot in NewHnd keeps the handle
// itself. When memory is short the entry is left out and the handle still exists.
void AppendSlave(Container<SSlave<Hnd>>& list, Hnd& h)
{
    if (SSlave<Hnd>* s = new (std::nothrow) SSlave<Hnd>()) {
        *s = static_cast<const Hnd*>(&h);
        list.Move(s, 4);
    }
}

// A ray constraint in the UCS anchored at anchor, replacing (and freeing) h's constraint.
void ConstrainTo(Hnd& h, Hnd& anchor)
{
    SSlave<Hnd> a;
    a = static_cast<const Hnd*>(&anchor);
    h.m_constr.SetObj(new (std::nothrow) RayUcsConstr(a));
}

void MarkGripOnly(Hnd* h)
{
    // The flag is or-ed in, so the handle's other flags stay. The cast relies on the IsCsHnd test;
    // a null or plain handle is left alone.
    if (h && h->IsCsHnd()) static_cast<CsHnd*>(h)->m_type |= CsHnd::kGripOnly;
}

}  // namespace

// The order must match the enum kMode, kDist, kScale, kScaleDist: StatTagFind answers kBaseTags +
// i for entry i, so "Scale" at index 2 has to be kScale.
const s_TagDecl VectorTool::kTags[] = {
    ValueTag<ec_TVecMode, 1>("Mode"),
    ValueTag<DistCell, DblArg(0.0)>("Dist"),
    ValueTag<DblCell, DblArg(1.0)>("Scale"),
    ValueTag<DistCell, DblArg(0.0)>("ScaleDist"),
};

VectorTool::VectorTool() = default;

// The holders go first: the handles are deleted before the base's handle list.
VectorTool::~VectorTool()
{
    m_pivotHnd.ResetObj();
    m_dirHnd.ResetObj();
    m_scaleHnd.ResetObj();
    m_centHnd.ResetObj();
}

int VectorTool::StatTagFind(const char* name)
{
    if (!name) return -1;
    // The tool's own names are tried before the base's, so an own tag would hide a base tag of the
    // same name.
    for (int i = kOwnTags - 1; i >= 0; --i)
        if (std::strcmp(kTags[i].name, name) == 0) return kBaseTags + i;
    return CsTool::StatTagFind(name);
}

// ---- tags ----

int VectorTool::ModeValue() const
{
    const Tag* t = TagValueAt(kMode);
    return t ? t->Int() : -1;
}

double VectorTool::DistValue() const { return TagDblAt(*this, kDist); }
double VectorTool::ScaleValue() const { return TagDblAt(*this, kScale); }
double VectorTool::ScaleDistValue() const { return TagDblAt(*this, kScaleDist); }

void VectorTool::SetDbl(int position, double v, bool dirty) { SetTagDblAt(*this, position, v, dirty); }

// The cast gives null when the tag's cell is not a DblCell, so callers test the pointer before
// they write through it.
DblCell* VectorTool::DistDirtSynap() { return dynamic_cast<DblCell*>(DirtSynap(kDist)); }
DblCell* VectorTool::ScaleDirtSynap() { return dynamic_cast<DblCell*>(DirtSynap(kScale)); }
DblCell* VectorTool::ScaleDistDirtSynap() { return dynamic_cast<DblCell*>(DirtSynap(kScaleDist)); }

bool VectorTool::UsesCsHnds()
{
    // Without an options tree the construction tools take the UCS as on ("Auto").
    const Opt* opt = g_opt.Obj();
    const SnapOpt* s = opt ? dynamic_cast<const SnapOpt*>(opt->Item(Opt::kSnapData)) : nullptr;
    const Tag* mode = s ? s->TagValueAt(SnapOpt::kMode) : nullptr;
    // A missing snap item or a missing tag also counts as 1, so frame handles are the default; a
    // value such as 0 or 3 gives plain handles.
    const int m = mode ? mode->Int() : 1;
    return m == 1 || m == 2;
}

// ---- handles ----

Hnd* VectorTool::NewHnd(SObject<Hnd>& slot, const V3& p, int kind, uint32_t flags)
{
    Hnd* h = nullptr;
    if (UsesCsHnds()) {
        if (CsHnd* c = new (std::nothrow) CsHnd(*this)) {
            // The flags reach frame handles only; a plain handle is made from its point and kind
            // alone.
            c->m_type = flags;
            h = c;
        }
    } else {
        h = new (std::nothrow) Hnd(p, kind);
    }
    if (!h) return nullptr;
    // The CsHnd constructor was given only the tool, so position and priority are set here for
    // both classes.
    h->m_pos = h->m_downPos = p;
    h->m_priority = kind;
    slot.SetObj(h);
    AppendSlave(m_hnds, *h);
    return h;
}

void VectorTool::ResetHnds()
{
    m_pivotHnd.ResetObj();
    m_dirHnd.ResetObj();
    m_scaleHnd.ResetObj();
    m_centHnd.ResetObj();
    // This comes after the holders are reset, because an entry is empty only once its handle is
    // gone. Entries of other handles stay in the list.
    ShrinkContEmpty(m_hnds);
}

void VectorTool::IniHnds(const V3& p)
{
    // Each step makes only a handle that is still missing, so a second call adds to the first. In
    // scale mode "Phase" 1 gives the pivot alone; at "Phase" 2 the pivot is kept and the direction
    // and scale handles join it.
    const int phase = PhaseValue();
    const int mode = ModeValue();
    // 1.
    if (phase > 0) {
        if (!m_pivotHnd) NewHnd(m_pivotHnd, p, kPivotKind, 0);
        m_activeHnd = static_cast<const Hnd*>(m_pivotHnd.Obj());
    }
    // 2.
    if (phase < 2) return;
    Hnd* pivot = m_pivotHnd.Obj();
    // 3. Constraints only between frame handles: a plain handle has none.
    if (!m_dirHnd && mode != kModePoint) {
        if (Hnd* dir = NewHnd(m_dirHnd, p, kDirKind, 0)) {
            // In vector mode only the direction handle is tied to the pivot. From distance mode
            // upwards the two are tied to each other, so either can be dragged along the line
            // between them.
            if (pivot && dir->IsCsHnd()) {
                ConstrainTo(*dir, *pivot);
                if (mode >= kModeDistance && pivot->IsCsHnd()) ConstrainTo(*pivot, *dir);
            }
            m_activeHnd = static_cast<const Hnd*>(dir);
        }
    }
    // 4.
    if (!m_centHnd && mode == kModeCentre) NewHnd(m_centHnd, p, kCentreKind, kCentreFlags);
    // 5.
    if (!m_scaleHnd && mode == kModeScale) {
        const Hnd* scale = NewHnd(m_scaleHnd, p, kScaleKind, kScaleFlags);
        if (scale && scale->IsCsHnd()) {
            MarkGripOnly(m_pivotHnd.Obj());
            MarkGripOnly(m_dirHnd.Obj());
        }
    }
}

// ---- the mouse ----

void VectorTool::FirstMouseClick(BEvent& event, Scene& scene)
{
    // 1.
    SetDbl(kDist, 0.0, true);
    // A factor of 1.0 puts the scale handle on the direction handle, since its distance is "Dist"
    // x "Scale".
    SetDbl(kScale, 1.0, true);
    SetDbl(kScaleDist, 0.0, true);
    // 2.
    CsTool::FirstMouseClick(event, scene);
    // 3.
    if (Tag* t = TagValueAt(kPhase))
        if (int* v = t->IntM()) *v = 1;
    // 4.
    IniHnds(event.CalcSnapOut());
    // The base dirtied every tag; the handles just made are those of the current mode, so the
    // next refresh has no mode change to rebuild them for.
    if (Tag* t = TagValueAt(kMode)) t->Refresh();
}

void VectorTool::NextMouseClick(BEvent& event, Scene& scene)
{
    // 1.
    CsTool::NextMouseClick(event, scene);
    // 2.
    if (PhaseValue() == 1) {
        // "Phase" must be 2 before IniHnds runs, which otherwise returns after the pivot. Later
        // clicks find 2 here and make no handles.
        if (Tag* t = TagValueAt(kPhase))
            if (int* v = t->IntM()) *v = 2;
        IniHnds(event.CalcSnapOut());
    }
    // 3.
    if (m_scaleHnd && !m_activeHnd.Obj()) m_activeHnd = static_cast<const Hnd*>(m_scaleHnd.Obj());
    // 4.
    MouseMove(event, scene);
}

int VectorTool::MouseMove(BEvent& event, Scene& scene)
{
    // A base answer other than 0 means the move is already taken, and the handles and tags are
    // left as they are.
    if (CsTool::MouseMove(event, scene) == 0) ChangeActiveHnd();
    return 9;
}

void VectorTool::ChangeActiveHnd()
{
    // The active handle is recognised by identity with one of the four holders; a handle held by
    // none of them changes nothing here.
    Hnd* a = m_activeHnd.Obj();
    if (!a) return;
    if (a == m_pivotHnd.Obj()) {
        ChangePivotHnd(a->m_pos);
    } else if (a == m_dirHnd.Obj()) {
        ChangeDirHnd(a->m_pos);
    } else if (a == m_centHnd.Obj()) {
        ChangeCentHnd(a->m_pos);
    } else if (a == m_scaleHnd.Obj()) {
        // The factor is written before "ScaleDist", which reads it back. With the pivot at 0, the
        // direction handle at 10 and the scale handle dragged to 5, "Scale" becomes 0.5 and
        // "ScaleDist" 5.
        const double s = CalcScale();
        if (DblCell* c = ScaleDirtSynap()) c->ValueM() = s;
        if (DblCell* c = ScaleDistDirtSynap()) c->ValueM() = ScaleValue() * DistValue();
    }
}

namespace {
// Moves the frame's origin to o and, when the direction has a length, turns its X towards p;
// coinciding handles keep the frame's direction.
void Aim(CsTool& tool, const V3& o, const V3& p)
{
    if ((p - o).Length() > VectorTool::kZeroDist) tool.ToolCSysOriginIPntModif(o, p);
    else tool.ToolCSysOriginModif(o);
}
}  // namespace

void VectorTool::ChangePivotHnd(const V3& v)
{
    Hnd* pivot = m_pivotHnd.Obj();
    if (!pivot) return;
    // v may refer to the handle's own m_pos, as it does from ChangeActiveHnd, so a copy is used
    // while positions are rewritten.
    const V3 p = v;
    // 1.
    pivot->m_pos = pivot->m_downPos = p;
    // 2.
    const Hnd* dir = m_dirHnd.Obj();
    const int mode = ModeValue();
    // From distance mode upwards the direction handle stays put and the frame turns towards it; in
    // the other modes only the origin moves.
    if (dir && mode >= kModeDistance) Aim(*this, p, dir->m_pos);
    else ToolCSysOriginModif(p);
    // 3. The pivot's own drag writes "Dist" as it is, telling no linked cell.
    if (mode == kModeVector) {
        // Vector mode keeps "Dist" and places the direction handle again from the new pivot. With
        // "Dist" 10 along X, a pivot moved from 0 to 3 takes the direction handle from 10 to 13.
        RefreshDirHnd();
        return;
    }
    if (mode < kModeDistance || mode > kModeCentre) return;
    if (dir) {
        // The direction handle has not moved, so the length changes: with it at 10, a pivot moved
        // from 0 to 4 gives "Dist" 6, and at "Scale" 0.5 the next line gives "ScaleDist" 3.
        SetDbl(kDist, (dir->m_pos - p).Length(), false);
        SetDbl(kScaleDist, ScaleValue() * DistValue(), false);
    }
    if (mode == kModeScale) RefreshScaleHnd();
    if (mode == kModeCentre) RefreshCenterHnd();
}

void VectorTool::ChangeDirHnd(const V3& v)
{
    Hnd* dir = m_dirHnd.Obj();
    if (!dir) return;
    const V3 p = v;
    // 1.
    dir->m_pos = dir->m_downPos = p;
    const Hnd* pivot = m_pivotHnd.Obj();
    KALDO_ASSERT(pivot != nullptr, "the direction handle exists only with the pivot");
    if (!pivot) return;
    // 2.
    Aim(*this, pivot->m_pos, p);
    // 3.
    if (DblCell* c = DistDirtSynap()) c->ValueM() = (p - pivot->m_pos).Length();
    // This reads the "Dist" just written, so it has to follow it. A length of 8 at "Scale" 0.25
    // gives "ScaleDist" 2.
    FollowDist();
    // 4.
    const int mode = ModeValue();
    // Both placements use the frame turned above and the new "Dist", so they come last.
    if (mode == kModeScale) RefreshScaleHnd();
    if (mode == kModeCentre) RefreshCenterHnd();
}

void VectorTool::ChangeCentHnd(const V3& v)
{
    Hnd* pivot = m_pivotHnd.Obj();
    Hnd* dir = m_dirHnd.Obj();
    if (!m_centHnd || !pivot || !dir) return;
    const V3 p = v;
    // CalcOffsetVec answers with a reference to a static, so the vector is copied before other
    // calls can overwrite it.
    const V3 o = CalcOffsetVec();
    // The pivot belongs half the vector behind the centre. With handles at 0 and 10 and the centre
    // dragged to 8, start is 3 and the direction handle goes to 13.
    const V3 start = p - o * 0.5;
    // The whole vector moves: the direction handle by the pivot's shift, so that neither class of
    // handle turns or stretches it.
    dir->m_pos += start - pivot->m_pos;
    // The pivot is overwritten only after its old position has served to shift the direction
    // handle.
    pivot->m_pos = pivot->m_downPos = start;
    ToolCSysOriginModif(start);
    RefreshDirHnd();
    RefreshCenterHnd();
}

void VectorTool::ChangeDist(double d) { SetDbl(kDist, d, true); }

bool VectorTool::ChangeMode(int m)
{
    if (m == ModeValue()) return false;
    Tag* mode = TagValueAt(kMode);
    int* value = mode ? mode->IntM() : nullptr;
    if (!value) return false;
    // RefreshMode does nothing on a clean tag, so the rebuild below depends on this. The value is
    // then wrapped into 0 to 4 for negative m too: -1 gives 4 and 7 gives 2.
    mode->Dirty();
    *value = ((m % kModeCount) + kModeCount) % kModeCount;
    // With "Phase" 2 IniHnds makes the full set of the new mode's handles, even when only the
    // pivot had been placed.
    if (Tag* t = TagValueAt(kPhase))
        if (int* ph = t->IntM()) *ph = 2;
    RefreshMode();
    return true;
}

void VectorTool::FlipOrientation()
{
    const Hnd* pivot = m_pivotHnd.Obj();
    const Hnd* dir = m_dirHnd.Obj();
    if (!pivot || !dir) return;
    // Both positions are copied first because ChangePivotHnd may move the direction handle. In
    // distance mode with handles at 0 and 10, the first call leaves both at 10 with "Dist" 0, and
    // the second puts the direction handle at 0 with "Dist" 10.
    const V3 a = pivot->m_pos;
    const V3 b = dir->m_pos;
    ChangePivotHnd(b);
    ChangeDirHnd(a);
}

void VectorTool::FollowDist()
{
    if (DblCell* c = ScaleDistDirtSynap()) c->ValueM() = ScaleValue() * DistValue();
}

// ---- placements ----

V3 VectorTool::DirUnit() const
{
    const Hnd* pivot = m_pivotHnd.Obj();
    const Hnd* dir = m_dirHnd.Obj();
    if (pivot && dir) {
        V3 u = dir->m_pos - pivot->m_pos;
        if (u.Length() > kZeroDist) {
            u.Normalize();
            return u;
        }
    }
    // Coinciding handles (as rebuilt by a mode change) spread along the frame's direction.
    CSys<double> f;
    if (CalcToolCSys(f)) return f.I;
    return V3(0.0, 0.0, 0.0);
}

bool VectorTool::PlaceAlong(const Hnd& h, double d, V3& out) const
{
    // A frame handle needs only the stored frame, a plain one needs the pivot handle. On false,
    // out is not written, so callers use it only after true.
    if (h.IsCsHnd()) {
        CSys<double> f;
        if (!CalcToolCSys(f)) return false;
        out = f.origin + f.I * d;
        return true;
    }
    const Hnd* pivot = m_pivotHnd.Obj();
    if (!pivot) return false;
    out = pivot->m_pos + DirUnit() * d;
    return true;
}

void VectorTool::RefreshPivotHnd()
{
    Hnd* pivot = m_pivotHnd.Obj();
    CSys<double> f;
    if (pivot && CalcToolCSys(f)) pivot->m_pos = f.origin;
}

void VectorTool::RefreshDirHnd()
{
    Hnd* dir = m_dirHnd.Obj();
    V3 p;
    if (dir && PlaceAlong(*dir, DistValue(), p)) dir->m_pos = p;
}

void VectorTool::RefreshCenterHnd()
{
    Hnd* c = m_centHnd.Obj();
    V3 p;
    // Half of "Dist" from the pivot: 10 places the centre handle at 5. Without a direction handle
    // there is no vector and it stays where it is.
    if (c && m_dirHnd && PlaceAlong(*c, DistValue() * 0.5, p)) c->m_pos = p;
}

void VectorTool::RefreshScaleHnd()
{
    Hnd* s = m_scaleHnd.Obj();
    V3 p;
    if (s && m_dirHnd && PlaceAlong(*s, DistValue() * ScaleValue(), p)) s->m_pos = p;
}

// ---- refresh ----

void VectorTool::RefreshMode()
{
    Tag* t = TagValueAt(kMode);
    if (!t || !t->IsDirty()) return;
    t->Refresh();
    const Hnd* old = m_pivotHnd.Obj();
    // The position is read before ResetHnds deletes the pivot. It serves only when there is no
    // frame, whose origin otherwise wins.
    V3 at = old ? old->m_pos : V3(0.0, 0.0, 0.0);
    CSys<double> f;
    if (CalcToolCSys(f)) at = f.origin;
    ResetHnds();
    IniHnds(at);
    // The rebuilt handles are spread from the tags, so the vector outlives the mode change.
    RefreshDirHnd();
    RefreshCenterHnd();
    RefreshScaleHnd();
}

void VectorTool::RefreshDist()
{
    Tag* t = TagValueAt(kDist);
    if (!t || !t->IsDirty()) return;
    t->Refresh();
    // A distance has no sign.
    if (DistValue() < 0.0) SetDbl(kDist, 0.0, false);
    const int mode = ModeValue();
    // These two are placed while the direction handle is still at its old position, from which
    // plain handles take their direction.
    if (mode == kModeCentre) RefreshCenterHnd();
    if (mode == kModeScale) RefreshScaleHnd();
    RefreshDirHnd();
    // "Scale" keeps its value; a typed "ScaleDist" is left to RefreshScale.
    const Tag* sd = TagValueAt(kScaleDist);
    // Overwriting a typed "ScaleDist" here would lose it before RefreshScale derives the factor
    // from it. Otherwise "Dist" 20 at "Scale" 0.5 gives 10.
    if (!sd || !sd->IsDirty()) FollowDist();
}

void VectorTool::RefreshScale()
{
    Tag* scale = TagValueAt(kScale);
    Tag* scaleDist = TagValueAt(kScaleDist);
    // a. A typed factor wins over a typed distance.
    if (scale && scale->IsDirty()) {
        scale->Refresh();
        if (ScaleValue() < 0.0) SetDbl(kScale, 0.0, false);
        if (DblCell* c = ScaleDistDirtSynap()) c->ValueM() = ScaleValue() * DistValue();
        // Refreshing "ScaleDist" keeps step b from running on the same pass. With "Dist" 10, a
        // typed "Scale" 0.5 and a typed "ScaleDist" 8, the result is 5 and the 8 is dropped.
        if (scaleDist) scaleDist->Refresh();
        RefreshScaleHnd();
    }
    // b.
    if (scaleDist && scaleDist->IsDirty()) {
        scaleDist->Refresh();
        if (ScaleDistValue() < 0.0) SetDbl(kScaleDist, 0.0, false);
        const double dist = DistValue();
        if (dist > kZeroDist) {
            // A typed "ScaleDist" of 4 on a "Dist" of 10 gives "Scale" 0.4.
            if (DblCell* c = ScaleDirtSynap()) c->ValueM() = ScaleDistValue() / dist;
        } else if (DblCell* c = ScaleDistDirtSynap()) {
            // No length to divide by: the factor stays and the distance follows it.
            c->ValueM() = ScaleValue() * dist;
        }
        // "Scale" was derived here, so it is refreshed lest the next pass take it for a typed
        // factor.
        if (scale) scale->Refresh();
        RefreshScaleHnd();
    }
}

void VectorTool::Refresh()
{
    if (IsDirty() && IsPhased()) {
        // The order matters: the mode decides which handles exist, and the factor is derived from
        // a "Dist" that must already be settled and not negative.
        RefreshMode();
        RefreshDist();
        RefreshScale();
        const Tag* ray = TagValueAt(kToolRayCs);
        if (ray && ray->IsDirty() && m_centHnd) {
            // The pivot is first because plain handles are measured from it.
            RefreshPivotHnd();
            RefreshDirHnd();
            RefreshCenterHnd();
            RefreshScaleHnd();
        }
    }
    // The parts above recognise typed values by their dirty tags, so they run ahead of the base's
    // refresh.
    CsTool::Refresh();
}

void VectorTool::Reset()
{
    ResetHnds();
    CsTool::Reset();
}

// ---- results ----

const V3& VectorTool::CalcOffsetVec() const
{
    static V3 offset;
    const Hnd* pivot = m_pivotHnd.Obj();
    const Hnd* dir = m_dirHnd.Obj();
    offset = pivot && dir ? dir->m_pos - pivot->m_pos : V3(0.0, 0.0, 0.0);
    return offset;
}

const V3* VectorTool::CalcOffsetVecMP() const
{
    static V3 offset;
    const Hnd* pivot = m_pivotHnd.Obj();
    const Hnd* dir = m_dirHnd.Obj();
    // The negated comparison also turns away a "Dist" that is not a number. The test reads the
    // tag, while the vector comes from the handles.
    if (!pivot || !dir || !(DistValue() > 0.0)) return nullptr;
    offset = dir->m_pos - pivot->m_pos;
    return &offset;
}

const double* VectorTool::CalcScaleDistMP() const
{
    static double value;
    if (!m_scaleHnd) return nullptr;
    // The product is formed anew from the two tags; the "ScaleDist" tag is not read.
    value = DistValue() * ScaleValue();
    return &value;
}

double VectorTool::CalcScale() const
{
    const Hnd* pivot = m_pivotHnd.Obj();
    const Hnd* dir = m_dirHnd.Obj();
    const Hnd* scale = m_scaleHnd.Obj();
    if (!pivot || !dir || !scale) return 0.0;
    // Only the part along the vector counts, and the result is not clamped. With the pivot at
    // (0,0), the direction handle at (10,0) and the scale handle at (4,3), the answer is 0.4.
    return ProjectionPntToLineNorm(scale->m_pos, pivot->m_pos, dir->m_pos - pivot->m_pos);
}

// ---- drawing ----

void VectorTool::DrawHelpers(Viewport& v, bool labels)
{
    // 1.
    CSys<double> f;
    // The arrow needs the frame's K and a frame scale handle its origin and X, so without a frame
    // nothing is drawn, labels included.
    if (!CalcToolCSys(f)) return;
    const Hnd* pivot = m_pivotHnd.Obj();
    const Hnd* dir = m_dirHnd.Obj();
    const Hnd* scale = m_scaleHnd.Obj();
    const int mode = ModeValue();
    // 2.
    if (dir && pivot) {
        if (mode >= kModeDistance && mode <= kModeCentre) {
            v.DRAW_LINE(pivot->m_pos, dir->m_pos, BRUSH_DARK_GREEN);
        } else if (mode == kModeVector) {
            v.DRAW_ARROW_SCR(BRay<double>(pivot->m_pos, dir->m_pos - pivot->m_pos), f.K, 10, 12, BRUSH_GREEN);
        }
    }
    // 3.
    if (scale) {
        bool ray = false;
        V3 o, d;
        // The grey line drops from the scale handle to the axis it slides on, chosen by the
        // handle's class as in PlaceAlong. A plain handle gets none while "Dist" is 0.
        if (scale->IsCsHnd()) {
            o = f.origin;
            d = f.I;
            ray = true;
        } else if (pivot && dir && DistValue() > 0.0) {
            o = pivot->m_pos;
            d = DirUnit();
            ray = true;
        }
        if (ray) {
            V3 foot;
            ProjectionPntToLineNorm(foot, scale->m_pos, o, d);
            v.DRAW_LINE(scale->m_pos, foot, BRUSH_GREY);
        }
    }
    // 4.
    if (!labels || !pivot) return;
    if (scale && dir) {
        V3 foot;
        // The labelled distance runs along the line through the two handles. For a scale handle at
        // (4,3) over a vector from (0,0) to (10,0) the foot is (4,0) and the label measures 4.
        ProjectionPntToLineNorm(foot, scale->m_pos, pivot->m_pos, dir->m_pos - pivot->m_pos);
        v.DRAW_DISTANCE(foot, pivot->m_pos, nullptr);
    }
    if (dir) v.DRAW_DISTANCE(pivot->m_pos, dir->m_pos, nullptr);
    if (const DepthHnd* depth = m_depthHnd.Obj()) v.DRAW_DISTANCE(pivot->m_pos, depth->m_pos, nullptr);
}
