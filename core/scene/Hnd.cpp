// Tool handles: HVal's limits and writes, Hnd's moves, value drags, drawing, normal and the two
// searches for the handle under the cursor.
#include "core/scene/Hnd.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/foundation/PlaneGeometry.h"
#include "core/gx/viewport/Viewport.h"
#include "core/scene/BEvent.h"
#include "core/scene/ValType.h"

#include <cmath>
#include <cstdio>
#include <limits>

// ---- HVal ----

const ValType* HVal::Type() const
{
    const Tag* tag = m_typeTag.Obj();
    // The cast yields null when the tag holds another sort of cell, so callers treat a wrong type
    // like a missing one.
    return tag ? dynamic_cast<const ValType*>(tag->Value()) : nullptr;
}

int HVal::Kind() const
{
    const ValType* t = Type();
    return t ? t->Type() : -1;
}

static DblCell* ValueCellOf(const SSlave<Tag>& tag)
{
    const Tag* t = tag.Obj();
    return t ? dynamic_cast<DblCell*>(t->Value()) : nullptr;
}

bool HVal::Value(double& out) const
{
    const DblCell* c = ValueCellOf(m_valTag);
    if (!c) return false;
    out = c->Value();
    return true;
}

// Without a type, or with a range other than the three below, the limits stay at the widest
// doubles. m_min and m_max count only for kBetween.
void HVal::CalcMinMax(double& min, double& max) const
{
    min = -DBL_MAX;
    max = DBL_MAX;
    const ValType* t = Type();
    switch (t ? t->Range() : -1) {
        case ValType::kNotNegative:
            min = 0.0;
            break;
        case ValType::kNotPositive:
            max = 0.0;
            break;
        case ValType::kBetween:
            min = m_min;
            max = m_max;
            break;
        default:
            break;
    }
}

double HVal::CalcLimitedVal(double v) const
{
    const ValType* t = Type();
    const int range = t ? t->Range() : -1;
    // The test relies on the three limited ranges being consecutive values, with kNotNegative
    // lowest and kBetween highest.
    if (range < ValType::kNotNegative || range > ValType::kBetween) return v;
    double min = 0.0, max = 0.0;
    CalcMinMax(min, max);
    if (v > max) v = max;
    // The minimum is applied last and wins if the limits are crossed: with min 5 and max 2, a
    // value of 3 becomes 2 and then 5.
    if (v < min) v = min;
    return v;
}

void HVal::SetValDirt(double v)
{
    Tag* tag = m_valTag.Obj();
    DblCell* c = ValueCellOf(m_valTag);
    if (!c) return;
    const double limited = CalcLimitedVal(v);
    // tag cannot be null here, because the cell c was reached through the same tag. The tag is
    // marked before the new value is stored.
    tag->Dirty();
    c->ValueM() = limited;
}

// Counts from the value stored by DownHnd, not from the current one, so repeated drag events do
// not add up: from 10, offsets 3 and then 5 give 13 and then 15.
void HVal::OffsetValDirt(double d) { SetValDirt(m_downVal + d); }

// Adjust 0 permits dragging at any time, 1 only with shift held, and any other setting or a
// missing type forbids it.
bool HVal::IsValAdjust(bool shift) const
{
    const ValType* t = Type();
    if (!t) return false;
    switch (t->Adjust()) {
        case 0:
            return true;
        case 1:
            return shift;
        default:
            return false;
    }
}

// ---- Hnd ----

Hnd::Hnd(const Vec3<double>& pos, int priority)
    : m_self(this, kOwnMaster), m_priority(priority), m_pos(pos), m_downPos(pos)
{
}

Hnd::Hnd(const Vec3<double>& pos, int priority, Tag& value) : Hnd(pos, priority) { m_val.m_valTag = &value; }

Hnd::Hnd(const Vec3<double>& pos, Tag& value, Tag& type) : Hnd(pos, 0)
{
    m_val.m_valTag = &value;
    m_val.m_typeTag = &type;
}

Hnd::Hnd(Tag& value, Tag& type) : Hnd(Vec3<double>(0.0, 0.0, 0.0), value, type) {}

Hnd::~Hnd() { m_self.DetachObj(); }

// Clears the pick, the constraint and the display state; the position and the value tags stay.
void Hnd::Reset()
{
    Enable();
    SetInvisible(false);
    m_pick.ResetObj();
    m_constr.ResetObj();
}

// Stores the start of a drag. Without a value cell the earlier m_downVal remains.
void Hnd::DownHnd()
{
    m_downPos = m_pos;
    double v = 0.0;
    if (m_val.Value(v)) m_val.m_downVal = v;
}

void Hnd::MoveHnd(const BEvent& event)
{
    Enable();
    const Vec3<double> p = event.CalcSnapOut();
    const Viewport* v = event.viewport.Obj();
    const int kind = v ? v->m_viewType : Viewport::kPerspective;
    if (kind > 5 || kind < 0) {
        m_pos = p;
        return;
    }
    // View types 0 to 5 set only the two coordinates lying in the view and keep the handle's
    // depth. The remainder pairs the types: 1 and 4 both give k = 1.
    const int k = kind % 3;
    m_pos[xaxis[k]] = p[xaxis[k]];
    m_pos[yaxis[k]] = p[yaxis[k]];
}

void Hnd::AdjustValue(const BEvent& event)
{
    double d = event.vptPnt.x - event.vptDownPnt.x;
    const Viewport* v = event.viewport.Obj();
    // Weights and angles are scaled by 100 pixel sizes: at a pixel size of 0.5, a drag of 25
    // changes them by 25 / 50 = 0.5. Distances take the drag unscaled, as does a value without a
    // type tag.
    const double c = v ? 100.0 * v->m_pixelSize : 1.0 / 63.0;
    if (!m_val.m_valTag) return;
    if (m_val.m_typeTag) {
        switch (m_val.Kind()) {
            case ValType::kWeight:
                // Turning the sign for a start value not above zero makes a drag to the right
                // enlarge the magnitude, which is what DrawValue shows: from -1, a step of 0.5
                // leads to -1.5.
                if (!(m_val.m_downVal > 0.0)) d = -d;
                d /= c;
                break;
            case ValType::kAngle:
                d /= c;
                break;
            case ValType::kDistance:
                break;
            default:
                return;
        }
    }
    m_val.OffsetValDirt(d);
}

// A coordinate system handle takes the work plane's K. Others prefer a normal shared with their
// constraint's neighbours when the pick is on an edge, and fall back to the pick's own normal.
Vec3<double> Hnd::CalcNorm() const
{
    if (IsCsHnd()) {
        const SnapPlane* ucs = WorkUcs();
        return ucs ? ucs->CSysC().K : Vec3<double>(0.0, 0.0, 0.0);
    }
    const EventPick* pick = m_pick.Obj();
    if (!pick) return {0.0, 0.0, 0.0};
    const WrapPick* wrap = pick->wrapPick.Obj();
    const Constr* c = m_constr.Obj();
    if (wrap && wrap->IsValidSnap() && wrap->IsEdg() && c) {
        Vec3<double> n(0.0, 0.0, 0.0);
        if (c->IsChain()) {
            const SSlave<Hnd> prev = c->Prev(), next = c->Next();
            if (prev && next && prev->m_pick && next->m_pick &&
                EventPick::CalcSharedEdgNorm(n, *prev->m_pick, *next->m_pick, *pick))
                return n;
        } else if (c->IsPivot()) {
            const SSlave<Hnd> pivot = c->PivotHnd();
            if (pivot && pivot->m_pick && EventPick::CalcSharedPolNorm(n, *pick, *pivot->m_pick)) return n;
        }
    }
    return pick->norm;
}

void Hnd::Draw(Viewport& v)
{
    if (m_invisible || !m_enabled) return;
    v.DRAW_PNT(m_pos, BRUSHSIZE_2, BRUSH_GREEN);
}

void Hnd::CopyPos(const Hnd& other)
{
    m_pos = other.m_pos;
    m_downPos = other.m_downPos;
    // The pick is duplicated so the two handles do not share one. If memory runs out the handle
    // simply has no pick, as when the other has none.
    m_pick.SetObj(other.m_pick ? new (std::nothrow) EventPick(*other.m_pick) : nullptr);
}

void Hnd::DrawValue(Viewport& v) const
{
    if (m_invisible || !m_enabled) return;
    double value = 0.0;
    if (!m_val.Value(value)) return;
    char text[64];
    switch (m_val.m_typeTag ? m_val.Kind() : ValType::kDistance) {
        case ValType::kWeight:
            std::snprintf(text, sizeof(text), "wi: %.2f", std::fabs(value));
            v.DRAW_TEXT_RIGHT(m_pos, 30, text, BRUSH_GREEN);
            break;
        case ValType::kAngle:
            // Angles are held in radians; half of pi is shown as 90.00 deg.
            std::snprintf(text, sizeof(text), "%.2f deg", value * 180.0 / 3.141592653589793);
            v.DRAW_TEXT_UP(m_pos, 10, text, BRUSH_GREEN);
            break;
        case ValType::kDistance: {
            DynamicString<char> dist;
            ViewportPrintfDist(dist, value);
            v.DRAW_TEXT_UP(m_pos, 10, dist.Text(), BRUSH_GREEN);
            break;
        }
        default:
            break;
    }
}

// Picks the handle whose grip lies under the cursor, or clears active if there is none. It also
// calls DownHnd, which replaces the start values a running drag counts from.
void Hnd::CalcSnapToHnd(SSlave<Hnd>& active, Container<SSlave<Hnd>>& handles, const BEvent& event,
                        e_Alignment alignment)
{
    const Viewport* v = event.viewport.Obj();
    if (!v) {
        active = SSlave<Hnd>();
        return;
    }
    const double r = v->GripSize();
    const bool persp = v->m_viewType == Viewport::kPerspective;
    const int k = persp || v->m_viewType < 0 ? 0 : v->m_viewType % 3;
    Hnd* best = nullptr;
    for (int i = 0; i < handles.Count(); ++i) {
        Hnd* h = handles[i] ? handles[i]->Obj() : nullptr;
        if (!h || h->IsDisabledViewport(alignment)) continue;
        bool hit = false;
        if (persp) {
            Vec3<double> on(0.0, 0.0, 0.0);
            // In perspective the ray is met with a plane through the handle facing the view, and
            // the hit area is a disc of radius r. Other views compare two coordinates, which gives
            // a square.
            const double t = intersectLinePlaneNorm(on, event.ray.origin, event.ray.direction, h->m_pos, v->m_view.K);
            hit = t != std::numeric_limits<double>::lowest() && (on - h->m_pos).Length() < r;
            h->DownHnd();
        } else {
            const Vec3<double>& o = event.ray.origin;
            const int a = yaxis[k], b = xaxis[k];
            hit = std::fabs(h->m_pos[a] - o[a]) <= r && std::fabs(h->m_pos[b] - o[b]) <= r;
            if (hit) h->DownHnd();
        }
        // Strictly greater, so the first of equal priorities stays: with 1, 3, 3 the second handle
        // wins.
        if (hit && (!best || h->m_priority > best->m_priority)) best = h;
    }
    active = best;
}

void Hnd::CalcSnapToNearest(SSlave<Hnd>& active, Container<SSlave<Hnd>>& handles, const BEvent& event,
                            const SnapPlane& ucs)
{
    // An active handle that is not a coordinate system handle is kept; the search runs only when
    // there is none or it is a coordinate system handle.
    if (const Hnd* a = active.Obj(); a && !a->IsCsHnd()) return;
    const Viewport* v = event.viewport.Obj();
    const CSys<double>& cs = ucs.CSysC();
    const e_Alignment align = e_Alignment(v ? v->CalcAlignment(cs) : ALIGN_OTHER);
    const int axis = v ? v->m_viewType : Viewport::kPerspective;
    Hnd* best = nullptr;
    double bestDist = 0.0;
    for (int i = 0; i < handles.Count(); ++i) {
        Hnd* h = handles[i] ? handles[i]->Obj() : nullptr;
        if (!h || h->IsDisabledViewport(align) || h->IsGripONLY(align)) continue;
        double dist = 0.0;
        if (align == ALIGN_EDGE) {
            // Seen edge-on, the plane shows no depth, so only the distance from the line through
            // the handle along K is compared.
            dist = std::fabs(ProjectionPntToLineNorm(event.ray.origin, h->m_pos, cs.K));
        } else if (h->IsCsHnd()) {
            Vec3<double> on(0.0, 0.0, 0.0);
            ucs.ProjectEventToCSys(on, event.ray, axis);
            dist = (on - h->m_pos).Length();
        } else {
            dist = event.ray.Dist3D(h->m_pos);
        }
        // The smallest distance; among equal ones the highest priority, then the first.
        if (!best || dist < bestDist || (dist == bestDist && h->m_priority > best->m_priority)) {
            best = h;
            bestDist = dist;
        }
    }
    // Unlike CalcSnapToHnd, finding nothing leaves active as it was.
    if (best) active = best;
}
