// AngleTool: the angle construction tool's tags, handles, presses, drags, refreshes and guides.
#include "core/edit/AngleTool.h"

#include "core/cell/model/Tag.h"
#include "core/edit/ToolTags.h"
#include "core/gx/viewport/Viewport.h"
#include "core/scene/BEvent.h"
#include "core/scene/Constr.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

// The header only forward-declares BEvent and repeats its tolerance as a number; this stops the
// build if the two drift apart.
static_assert(AngleTool::kNoViewportTol == BEvent::kPlaneTolNoViewport);
static_assert(AngleTool::kCentreFlags == 0x400020 && AngleTool::kRadiusFlags == 0x100 && AngleTool::kScaleFlags == 2);

namespace {

using V3 = Vec3<double>;

// A ray constraint in the UCS anchored at anchor, replacing (and freeing) h's constraint.
void ConstrainTo(Hnd& h, const Hnd& anchor)
{
    // The constraint refers to its anchor through a slave link and does not own it, so two handles
    // can anchor each other.
    SSlave<Hnd> a;
    a = &anchor;
    h.m_constr.SetObj(new (std::nothrow) RayUcsConstr(a));
}

V3 Unit(const V3& v)
{
    const double len = v.Length();
    // Written as a negated comparison so that a NaN length also ends here, not only a zero one.
    if (!(len > 0.0)) return V3(0.0, 0.0, 0.0);
    return v * (1.0 / len);
}

// The number a linked tag holds, whatever its value class; 0 without a value.
double NumberOf(const Tag* t)
{
    // Double and bool cells are read by their own class first; what remains is read as an integer.
    const Cell* v = t ? t->Value() : nullptr;
    if (!v) return 0.0;
    if (const DblCell* d = dynamic_cast<const DblCell*>(v)) return d->Value();
    if (const BoolCell* b = dynamic_cast<const BoolCell*>(v)) return b->Value() ? 1.0 : 0.0;
    return double(t->Int());
}

}  // namespace

// The order must match the enum that starts at kMode, because a tag's position is kBaseTags plus
// its index here.
const s_TagDecl AngleTool::kTags[] = {
    ValueTag<ec_TAngleMode, 0>("Mode"),      ValueTag<DistCell, DblArg(0.0)>("Radius"),
    ValueTag<DblCell, DblArg(0.0)>("Angle"), ValueTag<DblCell, DblArg(0.0)>("AngleSeg"),
    ValueTag<DblCell, DblArg(0.0)>("Scale"), ExternalTag("SegCount"),
};

AngleTool::AngleTool() = default;

// The slots go first, so the handles are gone before the base's handle list.
AngleTool::~AngleTool()
{
    m_scaleHnd.ResetObj();
    m_segHnd.ResetObj();
    m_angleHnd.ResetObj();
    m_radiusHnd.ResetObj();
    m_centreHnd.ResetObj();
}

int AngleTool::StatTagFind(const char* name)
{
    if (!name) return -1;
    // Own names are tried before the base's, so they win over an equal name there. "Angle" at
    // index 2 gives 15 + 2 = 17.
    for (int i = kOwnTags - 1; i >= 0; --i)
        if (std::strcmp(kTags[i].name, name) == 0) return kBaseTags + i;
    return CsTool::StatTagFind(name);
}

// ---- tags ----

int AngleTool::ModeValue() const
{
    const Tag* t = TagValueAt(kMode);
    return t ? t->Int() : 0;
}

double AngleTool::RadiusValue() const { return TagDblAt(*this, kRadius); }
double AngleTool::AngleValue() const { return TagDblAt(*this, kAngle); }
double AngleTool::AngleSegValue() const { return TagDblAt(*this, kAngleSeg); }
double AngleTool::ScaleValue() const { return TagDblAt(*this, kScale); }

void AngleTool::SetDbl(int position, double v, bool dirty) { SetTagDblAt(*this, position, v, dirty); }

bool AngleTool::SegCountValue(int& out) const
{
    const Tag* t = LinkedTag(kSegCount);
    if (!t || !t->Value()) return false;
    out = t->Int();
    return true;
}

bool AngleTool::HasSegRule() const
{
    int n = 0;
    // The segment angle is the whole angle divided by n - 1, so a count of 1 would divide by zero.
    return SegCountValue(n) && n >= 2;
}

bool AngleTool::StepFrame(double& step, double& m) const
{
    if (NumberOf(LinkedTag(kStep)) == 0.0) return false;
    step = NumberOf(LinkedTag(kStepDist));
    const double r = RadiusValue();
    const double s = ScaleValue() * r;
    // The middle between inner and outer radius: radius 2 with scale 0.5 gives an inner radius of
    // 1 and m = 1.5. With scale 0, m is half the radius.
    m = (r - s) / 2.0 + s;
    // No step or no radius: nothing to divide by.
    return step > kZeroLen && m > kZeroLen;
}

// ---- owners ----

void AngleTool::ChangeRadius(double r)
{
    if (Tag* t = TagValueAt(kRadius)) {
        t->Dirty();
        if (DblCell* c = dynamic_cast<DblCell*>(t->Value())) c->Ini(r);
    }
    // RefreshAngle turns the radius handle's position to place its own handle, so a new radius has
    // to bring the angle along.
    if (Tag* t = TagValueAt(kAngle)) t->Dirty();
    // The inner radius is a fraction of this one: its handle moves with it.
    if (Tag* t = TagValueAt(kScale)) t->Dirty();
}

void AngleTool::SetSegCount(Tag& tag)
{
    // Does nothing if the tag at this position is not an external one.
    ExTag* e = dynamic_cast<ExTag*>(TagAt(kSegCount));
    if (!e) return;
    if (const Tag* old = e->Target(); old && old->Value()) e->ReleaseTag();
    e->SetTag(tag);
}

// ---- handles ----

CsHnd* AngleTool::NewHnd(SObject<CsHnd>& slot, const V3& p, int kind, uint32_t flags)
{
    // The slot owns the handle and the list gets only a slave link. If that link cannot be
    // allocated, the handle still exists in its slot but is missing from the list.
    CsHnd* h = new (std::nothrow) CsHnd(*this);
    if (!h) return nullptr;
    h->m_pos = h->m_downPos = p;
    h->m_priority = kind;
    h->m_type = flags;
    slot.SetObj(h);
    if (SSlave<Hnd>* s = new (std::nothrow) SSlave<Hnd>()) {
        *s = static_cast<const Hnd*>(h);
        m_hnds.Move(s, 4);
    }
    return h;
}

void AngleTool::ResetAngHnd()
{
    m_centreHnd.ResetObj();
    m_radiusHnd.ResetObj();
    m_angleHnd.ResetObj();
    m_scaleHnd.ResetObj();
    m_segHnd.ResetObj();
    ShrinkContEmpty(m_hnds);
}

void AngleTool::Reset()
{
    ResetAngHnd();
    CsTool::Reset();
}

// ---- the mouse ----

void AngleTool::FirstMouseClick(BEvent& event, Scene& scene)
{
    // 1.
    SetDbl(kRadius, 0.0, true);
    // MouseMove continues the angle from the stored value, so turns left over from the last
    // drawing would carry into the new one.
    SetDbl(kAngle, 0.0, true);
    // 2.
    CsTool::FirstMouseClick(event, scene);
    // 3. A press of a tool that is no longer phased starts over with new handles.
    ResetAngHnd();
    // Must come after ResetAngHnd, which would delete the new centre again.
    CsHnd* centre = NewHnd(m_centreHnd, event.CalcSnapOut(), kCentreKind, kCentreFlags);
    // 4.
    if (Tag* t = TagValueAt(kPhase))
        if (int* v = t->IntM()) *v = 1;
    m_activeHnd = static_cast<const Hnd*>(centre);
}

void AngleTool::NextMouseClick(BEvent& event, Scene& scene)
{
    // 1.
    CsTool::NextMouseClick(event, scene);
    // 2. A handle of the base (the origin, the depth) only moves.
    const Hnd* active = m_activeHnd.Obj();
    // With no active handle the press still counts as a drawing step.
    if (!active || active->IsCsHnd()) {
        const int phase = PhaseValue();
        Tag* phaseTag = TagValueAt(kPhase);
        int* phaseValue = phaseTag ? phaseTag->IntM() : nullptr;
        CsHnd* centre = m_centreHnd.Obj();
        if (phase == 1 && centre) {
            // 3.
            if (CsHnd* radius = NewHnd(m_radiusHnd, event.CalcSnapOut(), kRadiusKind, kRadiusFlags)) {
                // Each of the two needs the other as its anchor, so the centre gets its constraint
                // only now. The phase moves on only if the radius handle was made; otherwise the
                // next press tries again.
                ConstrainTo(*centre, *radius);
                ConstrainTo(*radius, *centre);
                if (phaseValue) *phaseValue = 2;
                m_activeHnd = static_cast<const Hnd*>(radius);
            }
        } else if (phase == 2 && centre && m_radiusHnd) {
            // 4.
            const double tol = event.PlaneTol();
            const V3 d = m_radiusHnd.Obj()->m_pos - centre->m_pos;
            // Being off by more than the tolerance along one axis is enough. Otherwise the phase
            // stays 2 and the radius handle stays active, so a press on the centre cannot fix an
            // arm without a direction.
            if (std::fabs(d.x) > tol || std::fabs(d.y) > tol || std::fabs(d.z) > tol) {
                const V3 p = event.CalcSnapOut();
                CsHnd* angle = NewHnd(m_angleHnd, p, kAngleKind, kAngleFlags);
                if (angle) ConstrainTo(*angle, *centre);
                if (ModeValue() == kModeScale) {
                    // The handle starts at the pressed point; the dirtied 0.5 lets RefreshScale
                    // move it halfway along the radius arm, to distance 1 for a radius of 2.
                    NewHnd(m_scaleHnd, p, kScaleKind, kScaleFlags);
                    SetDbl(kScale, 0.5, true);
                }
                if (phaseValue) *phaseValue = 3;
                m_activeHnd = static_cast<const Hnd*>(angle);
            } else {
                m_activeHnd = static_cast<const Hnd*>(m_radiusHnd.Obj());
            }
        }
    }
    // 5.
    MouseMove(event, scene);
}

int AngleTool::MouseMove(BEvent& event, Scene& scene)
{
    if (CsTool::MouseMove(event, scene) != 0) return 9;
    const Hnd* active = m_activeHnd.Obj();
    CSys<double> f;
    if (!active || !CalcToolCSys(f)) return 9;
    const CsHnd* centre = m_centreHnd.Obj();
    const CsHnd* radius = m_radiusHnd.Obj();
    if (radius && active == radius && centre) {
        const double r = (radius->m_pos - centre->m_pos).Length();
        if (Tag* t = TagValueAt(kRadius)) {
            // The handle is already where the value puts it.
            SetDbl(kRadius, r, true);
            t->Refresh();
        }
        // The angle and scale handles are placed from the radius arm and must follow it.
        if (Tag* t = TagValueAt(kAngle)) t->Dirty();
        if (Tag* t = TagValueAt(kScale)) t->Dirty();
        // An arm of no length has no direction to turn the frame to.
        if (r > kZeroLen) ToolCSysOriginIPntModif(centre->m_pos, radius->m_pos);
        else ToolCSysOriginModif(centre->m_pos);
    } else if (CsHnd* angle = m_angleHnd.Obj(); angle && active == angle) {
        // The old value goes in as the reference for the turn: coming from 6.2, a small move past
        // the X axis gives about 6.4, not 0.12.
        double a = f.AngleAcwPntWorld(angle->m_pos, AngleValue());
        SetDbl(kAngle, a, true);
        double step = 0.0, m = 0.0;
        // The unsnapped angle is already stored and stays if no snapping applies. Otherwise the
        // snapped one replaces it and the handle jumps to the snapped direction at distance m from
        // the centre.
        if (centre && StepFrame(step, m) && SnapAngle(a)) {
            SetDbl(kAngle, a, true);
            V3 x = f.I;
            f.RotateVectorACW(x, a);
            angle->m_pos = centre->m_pos + Unit(x) * m;
        }
    } else if (const CsHnd* seg = m_segHnd.Obj(); seg && active == seg) {
        SetDbl(kAngleSeg, f.AngleAcwPntWorld(seg->m_pos, AngleSegValue()), true);
    } else if (CsHnd* scale = m_scaleHnd.Obj(); scale && active == scale && centre && radius) {
        const V3 rc = radius->m_pos - centre->m_pos;
        const double len2 = rc.Dot(rc);
        // The fraction of the arm at the foot of the perpendicular from the handle: with an arm of
        // (4, 0, 0) and the handle at (1, 0, 3) from the centre, t = 4 / 16 = 0.25 and the handle
        // moves to (1, 0, 0). t is not limited here; RefreshScale does that.
        const double t = len2 > 0.0 ? (scale->m_pos - centre->m_pos).Dot(rc) / len2 : 0.0;
        scale->m_pos = centre->m_pos + rc * t;
        SetDbl(kScale, t, true);
    }
    return 9;
}

// ---- step snapping ----

double AngleTool::SnapArc(double arc, double step)
{
    const double half = step / 2.0;
    // For a positive arc, k is the next step above it, and the last test steps back if that is
    // more than half a step too far. With step 1, 2.4 gives k = 3 and then 2, while 2.5 stays at
    // 3; -2.4 gives -2 and -2.5 gives -3.
    double k = arc > 0.0 ? std::floor((arc + step) / step) : std::ceil((arc - half) / step);
    k = std::fmax(double(INT_MIN), std::fmin(double(INT_MAX), k));
    const double d = k * step;
    double v = arc - d > half ? d + step : d;
    if (arc - d < -half) v -= step;
    return v;
}

bool AngleTool::SnapAngle(double& angle) const
{
    double step = 0.0, m = 0.0;
    if (!StepFrame(step, m) || !std::isfinite(angle)) return false;
    // Angle to arc length and back: with m = 1.5 and step 0.5, an angle of 1.1 is an arc of 1.65,
    // snaps to 1.5 and returns as 1.0.
    angle = SnapArc(angle * m, step) / m;
    return true;
}

bool AngleTool::StepCount(int& out) const
{
    double step = 0.0, m = 0.0;
    const double angle = AngleValue();
    if (!StepFrame(step, m) || !std::isfinite(angle)) return false;
    // The snapped arc is a whole number of steps up to rounding.
    const double c = std::round(SnapArc(angle * m, step) / step);
    // Limited again before the cast, since converting a double outside the int range is undefined.
    out = int(std::fmax(double(INT_MIN), std::fmin(double(INT_MAX), c)));
    return true;
}

// ---- refresh ----

void AngleTool::RefreshRadius()
{
    CsHnd* radius = m_radiusHnd.Obj();
    if (!radius) return;
    if (Tag* t = TagValueAt(kRadius)) t->Refresh();
    // Without a stored frame the handle stays where it is.
    if (const CSys<double>* f = m_toolCSys.Obj()) radius->m_pos = f->origin + f->I * RadiusValue();
}

void AngleTool::RefreshAngle()
{
    const CsHnd* radius = m_radiusHnd.Obj();
    if (CsHnd* angle = m_angleHnd.Obj(); angle && radius) {
        // Starting from the radius handle gives both arms the same length, so RefreshRadius has to
        // run first.
        V3 p = radius->m_pos;
        if (const CSys<double>* f = m_toolCSys.Obj()) f->RotatePntACW(p, AngleValue());
        angle->m_pos = p;
    }
    int n = 0;
    if (!HasSegRule() || !SegCountValue(n)) return;
    // With a count of 5, an angle of 2.0 gives segments of 0.5. The value is written without
    // dirtying, or the two refreshes would keep setting each other off.
    SetDbl(kAngleSeg, AngleValue() / double(n - 1), false);
    if (Tag* t = TagValueAt(kAngle); t && t->IsDirty()) {
        // RefreshAngleSeg calls back into this method. The tag is refreshed before the call so
        // that its dirty flag no longer starts another round.
        t->Refresh();
        RefreshAngleSeg();
    }
}

void AngleTool::RefreshAngleSeg()
{
    int n = 0;
    if (!HasSegRule() || !SegCountValue(n)) {
        // The handle is only switched off, so it can be used again when the count returns to 2 or
        // more.
        if (CsHnd* seg = m_segHnd.Obj()) seg->m_enabled = false;
        return;
    }
    SetDbl(kAngle, double(n - 1) * AngleSegValue(), false);
    if (Tag* t = TagValueAt(kAngleSeg); t && t->IsDirty()) {
        t->Refresh();
        RefreshAngle();
    }
    const CsHnd* angle = m_angleHnd.Obj();
    if (!angle) return;
    CsHnd* seg = m_segHnd.Obj();
    if (!seg) {
        // The angle handle's position is just a start; the handle is turned to its place below.
        // The constraint is needed once, on creation.
        seg = NewHnd(m_segHnd, angle->m_pos, kSegKind, kSegFlags);
        if (!seg) return;
        if (const CsHnd* centre = m_centreHnd.Obj()) ConstrainTo(*seg, *centre);
    }
    seg->m_enabled = true;
    if (const CsHnd* radius = m_radiusHnd.Obj()) {
        V3 p = radius->m_pos;
        if (const CSys<double>* f = m_toolCSys.Obj()) f->RotatePntACW(p, AngleSegValue());
        seg->m_pos = p;
    }
}

void AngleTool::RefreshScale()
{
    CsHnd* scale = m_scaleHnd.Obj();
    if (!scale) return;
    if (Tag* t = TagValueAt(kScale)) t->Refresh();
    const double v = ScaleValue();
    // Out of range (or not a number) comes back into [0, 1].
    const double limited = v >= 1.0 ? 1.0 : v > 0.0 ? v : 0.0;
    // Written back only on a change. A NaN differs from everything, so it is replaced by 0 as
    // well.
    if (limited != v) SetDbl(kScale, limited, false);
    if (const CSys<double>* f = m_toolCSys.Obj()) scale->m_pos = f->origin + f->I * (limited * RadiusValue());
}

void AngleTool::Refresh()
{
    if (IsDirty() && IsPhased()) {
        auto dirty = [this](int position) {
            const Tag* t = TagValueAt(position);
            return t && t->IsDirty();
        };
        // The order matters: the radius places the arm that the others build on. If both angles
        // are dirty, "Angle" wins under the segment rule, because its refresh overwrites
        // "AngleSeg" first.
        if (dirty(kRadius)) RefreshRadius();
        if (dirty(kAngle)) RefreshAngle();
        if (dirty(kAngleSeg)) RefreshAngleSeg();
        if (dirty(kScale)) RefreshScale();
    }
    CsTool::Refresh();
}

// ---- drawing ----

void AngleTool::DrawHelpers(Viewport& v, bool drawDistance, bool drawAngle)
{
    CSys<double> f;
    if (!CalcToolCSys(f)) return;
    const CsHnd* centre = m_centreHnd.Obj();
    const CsHnd* radius = m_radiusHnd.Obj();
    const CsHnd* angle = m_angleHnd.Obj();
    // 1.
    int count = 0;
    if (centre && angle && StepCount(count)) {
        V3 dir = Unit(angle->m_pos - centre->m_pos);
        // The label runs at a right angle to the arm, towards the side in which the angle grows.
        f.RotateVectorACW(dir, AngleValue() > 0.0 ? VEC_PI / 2.0 : -VEC_PI / 2.0);
        char text[64];
        std::snprintf(text, sizeof(text), "s %d", count);
        v.DRAW_COMMENT_NORM(angle->m_pos, dir, 1.0, 14, text, BRUSH_GREEN);
    }
    // 2.
    if (!v.IsUcsSide(f)) {
        if (centre && radius) v.DRAW_LINE(centre->m_pos, radius->m_pos, BRUSH_GREEN);
        if (centre && angle) v.DRAW_LINE(centre->m_pos, angle->m_pos, BRUSH_DARK_GREEN);
        if (drawDistance && centre && radius) v.DRAW_DISTANCE(centre->m_pos, radius->m_pos, nullptr);
        if (drawAngle && centre && radius && angle)
            v.DRAW_ANGLE(radius->m_pos, centre->m_pos, angle->m_pos, BRUSH_DARK_GREEN);
    }
    // 3.
    if (drawDistance && centre)
        if (const DepthHnd* depth = m_depthHnd.Obj()) v.DRAW_DISTANCE(centre->m_pos, depth->m_pos, nullptr);
}
