// CircTool: the click sequence, the dragging of the circle's handles and the centres computed
// from a diameter or from three points.
#include "core/edit/CircTool.h"

#include "core/cell/model/Tag.h"
#include "core/scene/BEvent.h"

#include <cmath>

namespace {

using V3 = Vec3<double>;

V3 UnitOf(V3 v)
{
    // Works on the by-value copy, because Normalize changes its vector in place.
    v.Normalize();  // a zero vector stays zero
    return v;
}

bool Near(const V3& a, const V3& b)
{
    // The tolerance is applied per axis, so two points count as near inside a box and not inside a
    // sphere.
    return std::fabs(a.x - b.x) <= CircTool::kTol && std::fabs(a.y - b.y) <= CircTool::kTol &&
           std::fabs(a.z - b.z) <= CircTool::kTol;
}

bool Near(const SObject<CsHnd>& a, const SObject<CsHnd>& b)
{
    // An empty slot is near nothing, not even another empty slot.
    return a.Obj() && b.Obj() && Near(a.Obj()->m_pos, b.Obj()->m_pos);
}

V3 Mid(const V3& a, const V3& b) { return (a + b) * 0.5; }

// p moved along n onto the plane through o with normal n; p when n is zero.
V3 OntoPlane(const V3& p, const V3& o, const V3& n)
{
    // n need not have unit length, since dividing by n.n makes up for it: with n = (0, 0, 2) and p
    // - o = (1, 1, 3) the factor is 6 / 4 = 1.5 and exactly the 3 along z is taken off.
    const double nn = n.Dot(n);
    if (nn == 0.0) return p;
    return p - n * ((p - o).Dot(n) / nn);
}

}  // namespace

// ---- clicks ----

void CircTool::FirstMouseClick(BEvent& event, Scene& scene)
{
    // 1. A fixed radius that is empty fixes nothing; without "Fix" every circle starts from nothing.
    Tag* fix = TagValueAt(kFix);
    if (fix && fix->Int() != 0 && RadiusAValue() < kMinRadius)
        if (int* v = fix->IntDirt()) *v = 0;
    // Read again after the step above, so a "Fix" that has just been cleared also empties both
    // radii here.
    if (FixValue() == 0) {
        SetRadiusADirt(0.0);
        SetRadiusBDirt(0.0);
    }
    // 2.
    CsTool::FirstMouseClick(event, scene);
    // 3.
    if (Tag* phase = TagValueAt(kPhase))
        if (int* v = phase->IntDirt()) *v = 1;
    if (Tag* mode = TagValueAt(kMode)) mode->Dirty();
    RefreshMode();
    // 4. The drag then carries the whole circle of the kept size.
    if (FixValue() != 0) m_activeHnd = static_cast<const Hnd*>(m_centreHnd.Obj());
}

void CircTool::AddPointHnd(SObject<CsHnd>& slot, const Vec3<double>& p)
{
    // The active handle changes only when a handle was really made; otherwise the previous one
    // stays active.
    if (CsHnd* h = NewSlotHnd(slot, p, 0u, 2)) m_activeHnd = static_cast<const Hnd*>(h);
}

void CircTool::NextMouseClick(BEvent& event, Scene& scene)
{
    // 1.
    CsTool::NextMouseClick(event, scene);
    // Counts on from the 1 stored by FirstMouseClick. Once the value has left 1, ChangeActiveHnd
    // stops making the ellipse's B follow A.
    if (Tag* phase = TagValueAt(kPhase))
        if (int* v = phase->IntDirt()) *v += 1;
    // 2. A handle left on another by an undragged press is taken up first.
    const Hnd* active = m_activeHnd.Obj();
    if (active && active->IsCsHnd()) {
        auto activate = [this](const SObject<CsHnd>& h) { m_activeHnd = static_cast<const Hnd*>(h.Obj()); };
        switch (ModeValue()) {
            case kModeDiameter:
                // Coinciding ends mean that the diameter has no length yet, so this press goes on
                // with the second end.
                if (Near(m_firstHnd, m_secondHnd)) activate(m_secondHnd);
                break;
            case kMode3Pnt:
                // The missing handles are made first, the second before the third, one per press.
                // The Near tests come after them because they answer false for an empty slot.
                if (!m_secondHnd) AddPointHnd(m_secondHnd, event.ray.origin);
                else if (!m_thirdHnd) AddPointHnd(m_thirdHnd, event.ray.origin);
                else if (Near(m_secondHnd, m_firstHnd)) activate(m_secondHnd);
                else if (Near(m_thirdHnd, m_firstHnd)) activate(m_thirdHnd);
                break;
            case kModeElliptic:
                // The A handle has priority; B is taken up only when A has already left the
                // centre.
                if (Near(m_radiusHnd, m_centreHnd)) activate(m_radiusHnd);
                else if (Near(m_bHnd, m_centreHnd)) activate(m_bHnd);
                break;
            default:
                if (Near(m_radiusHnd, m_centreHnd)) activate(m_radiusHnd);
                break;
        }
    }
    // 3. The new active handle follows the click at once.
    MouseMove(event, scene);
}

int CircTool::MouseMove(BEvent& event, Scene& scene)
{
    // The radii and the frame are recomputed only when the base class returns 0, but the caller
    // gets 9 either way.
    if (CsTool::MouseMove(event, scene) == 0) ChangeActiveHnd();
    return 9;
}

// ---- centres ----

void CircTool::RefreshDiamCenter()
{
    CsHnd* centre = m_centreHnd.Obj();
    const CsHnd* first = m_firstHnd.Obj();
    const CsHnd* second = m_secondHnd.Obj();
    // With one of the three handles missing, both the centre and the frame stay as they were.
    if (!centre || !first || !second) return;
    centre->m_pos = Mid(first->m_pos, second->m_pos);
    // ToolCSysOriginModif needs the work UCS and a frame; without them the origin stays.
    ToolCSysOriginModif(centre->m_pos);
}

void CircTool::Refresh3PntCenter()
{
    CsHnd* centre = m_centreHnd.Obj();
    CSys<double> f;
    // The frame is needed for its normal, which fixes the plane of the circle, and for its origin,
    // onto whose plane the centre is moved.
    if (!centre || !CalcToolCSys(f)) return;
    const CsHnd* h1 = m_firstHnd.Obj();
    const CsHnd* h2 = m_secondHnd.Obj();
    const CsHnd* h3 = m_thirdHnd.Obj();
    V3 c;
    if (h1 && h2 && h3) {
        const V3 p1 = h1->m_pos;
        const V3 p2 = h2->m_pos;
        const V3 p3 = h3->m_pos;
        const bool s12 = Near(p1, p2);
        const bool s13 = Near(p1, p3);
        const bool s23 = Near(p2, p3);
        // Three coinciding points define no centre, so the last one is kept.
        if (s12 && s13 && s23) return;
        // The third point doubles one of the others, so p1 and p2 are the two distinct ones and
        // are treated as a diameter.
        if (s13 || s23) {
            c = Mid(p1, p2);
        } else if (s12) {
            c = Mid(p2, p3);
        } else {
            const V3 a = p1 - p2;
            const V3 b = p2 - p3;
            const V3 n = f.K;
            // d lies in the plane, square to p2p3, so m1 + d * t runs along the perpendicular
            // bisector of that side.
            const V3 d = b.Cross(n);
            const double D = a.Dot(d);
            // The limit grows with both lengths, which makes it a test of the angle and not of the
            // size of the circle. It also catches d = 0, so the division by D below is never by
            // zero.
            if (std::fabs(D) <= kCollinear * a.Length() * d.Length()) {
                // No circumcentre: the midpoint of the two points farthest apart.
                const double l12 = (p1 - p2).Length();
                // For points at 0, 1 and 3 on a line the lengths are 1, 3 and 2, so the centre
                // becomes the midpoint of p1 and p3, 1.5.
                const double l13 = (p1 - p3).Length();
                const double l23 = (p2 - p3).Length();
                c = l12 >= l13 && l12 >= l23 ? Mid(p1, p2) : (l13 >= l23 ? Mid(p1, p3) : Mid(p2, p3));
            } else {
                const V3 m1 = Mid(p2, p3);
                const V3 m2 = Mid(p1, p2);
                // t is chosen so that the centre also lies on the bisector of p1p2. For (1, 0),
                // (0, 1), (-1, 0) with normal z: a = (1, -1), d = (1, -1), D = 2, m2 - m1 = (1,
                // 0), t = 0.5, and the centre is (-0.5, 0.5) + (0.5, -0.5) = (0, 0).
                c = m1 + d * (a.Dot(m2 - m1) / D);
            }
            c = OntoPlane(c, f.origin, n);
        }
    } else if (h1 && h2) {
        // While only two handles exist they are taken as the ends of a diameter.
        c = Mid(h1->m_pos, h2->m_pos);
    } else if (h1 && h3) {
        c = Mid(h3->m_pos, h1->m_pos);
    } else if (h2 && h3) {
        c = Mid(h2->m_pos, h3->m_pos);
    } else {
        return;
    }
    centre->m_pos = c;
    ToolCSysOriginModif(c);
}

// ---- dragging ----

void CircTool::ChangeActiveHnd()
{
    const Hnd* active = m_activeHnd.Obj();
    CSys<double> f;
    if (!active || !CalcToolCSys(f)) return;
    const CsHnd* centre = m_centreHnd.Obj();
    // Compares identity, not position, so coinciding handles are still told apart; an empty slot
    // never matches.
    auto is = [active](const SObject<CsHnd>& h) { return h.Obj() && static_cast<const Hnd*>(h.Obj()) == active; };
    switch (ModeValue()) {
        case kModeRadius:
            if (is(m_radiusHnd) && centre) {
                const V3 r = m_radiusHnd.Obj()->m_pos;
                SetRadiusADirt((r - centre->m_pos).Length());
                ToolCSysINormModif(UnitOf(r - centre->m_pos));
            }
            break;
        case kModeDiameter:
            if ((is(m_firstHnd) || is(m_secondHnd)) && m_firstHnd && m_secondHnd) {
                const V3 a = m_firstHnd.Obj()->m_pos;
                const V3 b = m_secondHnd.Obj()->m_pos;
                SetRadiusADirt((a - b).Length() * 0.5);
                // Moves the centre handle and the frame's origin to the new midpoint before the
                // direction is set.
                RefreshDiamCenter();
                ToolCSysINormModif(UnitOf(a - b));
            }
            break;
        case kMode3Pnt:
            if ((is(m_firstHnd) || is(m_secondHnd) || is(m_thirdHnd)) && centre && m_firstHnd) {
                // Has to come before the radius, which is measured from the centre found here. Any
                // of the three handles could serve for measuring; the first is the one the
                // condition guarantees.
                Refresh3PntCenter();
                SetRadiusADirt((m_firstHnd.Obj()->m_pos - centre->m_pos).Length());
                ToolCSysINormModif(UnitOf(active->m_pos - centre->m_pos));
            }
            break;
        case kModeElliptic:
            if (is(m_radiusHnd) && centre) {
                const V3 r = m_radiusHnd.Obj()->m_pos;
                SetRadiusADirt((r - centre->m_pos).Length());
                // During the drag after the first press the ellipse is a circle.
                if (PhaseValue() == 1) SetRadiusBDirt(RadiusAValue());
                // Called after both radii are stored, so that it can work from the new values.
                RefreshBHnd();
                ToolCSysINormModif(UnitOf(r - centre->m_pos));
            } else if (is(m_bHnd)) {
                // Only the part of the drag along J counts. Dividing by J.J gives the coordinate
                // in units of J: for J = (0, 2, 0) and a handle 6 along y it is 12 / 4 = 3.
                const double yy = f.J.Dot(f.J);
                SetRadiusBDirt(yy == 0.0 ? 0.0 : std::fabs((m_bHnd.Obj()->m_pos - f.origin).Dot(f.J)) / yy);
            }
            break;
        default:
            break;
    }
}
