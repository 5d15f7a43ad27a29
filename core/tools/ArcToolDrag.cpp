// ArcTool: the click sequence, the dragging of the arc's handles and the arc's construction
// geometry (centre from handles, signed sweep, tangent apex).
#include "core/tools/ArcTool.h"

#include "core/cell/model/Synapser.h"
#include "core/cell/model/Tag.h"
#include "core/foundation/StepRound.h"
#include "core/scene/BEvent.h"

#include <cmath>

namespace {

using V3 = Vec3<double>;

V3 UnitOf(V3 v)
{
    v.Normalize();  // a zero vector stays zero
    return v;
}

// Compares coordinate by coordinate, not by distance: points that differ by 0.000009 in x, y and z
// are near although they lie about 0.0000156 apart.
bool Near(const V3& a, const V3& b)
{
    return std::fabs(a.x - b.x) <= ArcTool::kTol && std::fabs(a.y - b.y) <= ArcTool::kTol &&
           std::fabs(a.z - b.z) <= ArcTool::kTol;
}

// The point where the line through p along z meets the plane through o with normal z; p when the
// line runs in the plane.
V3 OntoPlane(const V3& p, const V3& o, const V3& z)
{
    const double zz = z.Dot(z);
    if (zz == 0.0) return p;
    // Dividing by z·z lets the normal have any length: p = (1,2,5), o = (0,0,0) and z = (0,0,2)
    // give 10 / 4 = 2.5, and the result (1,2,0).
    return p - z * ((p - o).Dot(z) / zz);
}

// Every live dependant of the tag not yet dirty is dirtied; dead ones are dropped. The tag itself
// keeps its mark.
void DirtDependants(Tag* tag)
{
    if (!tag) return;
    Synapser& links = tag->LinksM();
    // The index advances only past a live target; after a deletion the same position is examined
    // again.
    for (int i = 0; i < links.Count();) {
        Cell* target = links.Target(i);
        if (!target) {
            links.DeleteFastAt(i);
            continue;
        }
        if (!target->IsDirty()) target->Dirty();
        ++i;
    }
}

// Finds the apex on the line through a along u that is equally far from a and c; b is used just
// for the coincidence test. A negative cosine gives a negative L, which puts the apex on the far
// side of a, against u.
bool CompleteIsosceles(const V3& a, const V3& u, const V3& b, const V3& c, V3& out)
{
    if (a == b || a == c || b == c) return false;
    const double cosT = std::cos(u.Angle(c - a));
    // Written as a negated comparison so that a cosine that is not a number is refused as well.
    if (!(std::fabs(cosT) >= 1e-9)) return false;
    // Half the base over the cosine of the base angle. With a = (0,0,0), c = (4,0,0) and u =
    // (1,1,0), L = 2 / 0.7071 = 2.828 and the apex is (2,2,0), 2.828 from both.
    const double L = (a - c).Length() * 0.5 / cosT;
    out = a + UnitOf(u) * L;
    return true;
}

}  // namespace

bool completeIsoscelesTriangleC_AC(const Vec3<double>& a, const Vec3<double>& b, const Vec3<double>& c,
                                   Vec3<double>& out)
{
    return CompleteIsosceles(a, b - a, b, c, out);
}

bool completeIsoscelesTriangleC_CA(const Vec3<double>& a, const Vec3<double>& b, const Vec3<double>& c,
                                   Vec3<double>& out)
{
    return CompleteIsosceles(a, a - b, b, c, out);
}

// ---- clicks ----

void ArcTool::FirstMouseClick(BEvent& event, Scene& scene)
{
    // 1. A fixed radius that is empty fixes nothing; without "Fix" every arc starts from nothing.
    Tag* fix = TagValueAt(kFix);
    if (fix && fix->Int() != 0 && RadiusValue() < kMinRadius)
        if (int* v = fix->IntDirt()) *v = 0;
    // Read after the step above, which may just have switched "Fix" off. A radius that is not
    // finite reads as 0 and so ends up here too.
    if (FixValue() == 0) {
        SetRadiusDirt(0.0);
        SetAngleDirt(0.0);
    }
    // 2.
    CsTool::FirstMouseClick(event, scene);
    // 3.
    if (Tag* mode = TagValueAt(kMode)) mode->Dirty();
    // Does nothing unless "Mode" is dirty, hence the forced mark. It also chooses an active
    // handle, so the choice of the centre under "Fix" has to come after it.
    RefreshMode();
    // 4. The drag then carries the whole arc by its centre.
    if (FixValue() != 0) m_activeHnd = static_cast<const Hnd*>(m_centreHnd.Obj());
}

void ArcTool::NextMouseClick(BEvent& event, Scene& scene)
{
    CsTool::NextMouseClick(event, scene);
    CsHnd* start = m_startHnd.Obj();
    CsHnd* end = m_endHnd.Obj();
    Tag* phase = TagValueAt(kPhase);
    if (PhaseValue() == 1 && start && end && phase) {
        const V3 P = event.CalcSnapOut();
        auto activate = [this](SObject<CsHnd>& h, const V3& p) {
            if (CsHnd* c = h.Obj()) {
                c->m_pos = p;
                m_activeHnd = static_cast<const Hnd*>(c);
            }
        };
        auto setPhase = [phase](int v) {
            if (int* p = phase->IntDirt()) *p = v;
        };
        // Taken before the switch moves anything. A rebuild stacks all handles on the frame
        // origin, so equal ends mean that the end has not been pulled away from the start yet.
        const bool sameEnds = Near(start->m_pos, end->m_pos);
        switch (ModeValue()) {
            case kMode3Pnt:
                if (sameEnds) {
                    // The phase stays 1 here, so the next click can still place the middle point.
                    activate(m_endHnd, P);
                } else {
                    activate(m_midHnd, P);
                    setPhase(2);
                }
                break;
            // With the ends apart, the click's distance from the start picks the tangent handle:
            // for a chord of 4, a click 5 away takes the end's forward handle and one 3 away its
            // back handle.
            case kModeTangent:
                if (sameEnds) activate(m_endHnd, P);
                else if ((P - start->m_pos).Length() > (start->m_pos - end->m_pos).Length()) activate(m_endFwdHnd, P);
                else activate(m_endBackHnd, P);
                setPhase(2);
                break;
            default: {
                const CsHnd* centre = m_centreHnd.Obj();
                // Centre, start and end on one point mean that the radius is still open, and the
                // click goes to the start. Otherwise it sets the end and finishes the layout.
                if (!sameEnds || !centre || !Near(centre->m_pos, end->m_pos)) {
                    activate(m_endHnd, P);
                    setPhase(2);
                } else {
                    // The end travels with the start, so the two stay equal while the centre is
                    // now apart; the next click then takes the branch above and places the end.
                    end->m_pos = P;
                    activate(m_startHnd, P);
                }
                break;
            }
        }
    }
    // The new active handle follows the click at once.
    MouseMove(event, scene);
}

int ArcTool::MouseMove(BEvent& event, Scene& scene)
{
    if (CsTool::MouseMove(event, scene) == 0) ChangeActiveHnd();
    return 9;
}

// ---- dragging ----

void ArcTool::ChangeActiveHnd()
{
    const Hnd* active = m_activeHnd.Obj();
    if (!active) return;
    CsHnd* centre = m_centreHnd.Obj();
    CsHnd* start = m_startHnd.Obj();
    CsHnd* end = m_endHnd.Obj();
    const int mode = ModeValue();
    const bool phase2 = PhaseValue() == 2;
    if (mode == kModeAngle && centre && start) {
        if (active == start) {
            // In phase 1 dragging the start sets the radius. Later R is kept and its tag just
            // marked, so the next RefreshRadius puts the start back at distance R in its new
            // direction.
            if (PhaseValue() == 1) SetRadiusDirt((start->m_pos - centre->m_pos).Length());
            else if (ArcToolSize* s = SizeP())
                if (Tag* r = s->TagValueAt(ArcToolSize::kRadius)) r->Dirty();
        } else if (active == m_midHnd.Obj()) {
            double R = (m_midHnd.Obj()->m_pos - centre->m_pos).Length();
            // A step of at most 1e-10 (or not finite) leaves R as it is.
            if (IsStepOn()) RoundToStep(R, StepDistValue());
            SetRadiusDirt(R);
        } else if (active == end) {
            CSys<double> f;
            // Changes the angle alone. The dragged end may be off the circle; RefreshAngle brings
            // it back by turning the start through the new angle.
            if (CalcToolCSys(f)) SetAngleDirt(f.AngleAcwPntWorld(end->m_pos, AngleValue()));
        }
    } else if (mode == kModeTangent && phase2 && centre && start && end && m_startFwdHnd && m_endBackHnd &&
               m_startBackHnd && m_endFwdHnd) {
        struct Row {
            const SObject<CsHnd>* moved;
            bool ca;
            const CsHnd* a;
            const CsHnd* b;
            const CsHnd* c;
        };
        // Each row looks for the apex from a, along the tangent through b, with c as the other end
        // of the arc. Dragging an end keeps the tangent at the opposite end; dragging a tangent
        // handle keeps the direction that handle now gives. The flag marks the two handles on the
        // outer side of their ends, whose ray has to be reversed.
        const Row rows[] = {
            {&m_startHnd, false, end, m_endBackHnd.Obj(), start},
            {&m_endHnd, false, start, m_startFwdHnd.Obj(), end},
            {&m_startBackHnd, true, start, m_startBackHnd.Obj(), end},
            {&m_startFwdHnd, false, start, m_startFwdHnd.Obj(), end},
            {&m_endBackHnd, false, end, m_endBackHnd.Obj(), start},
            {&m_endFwdHnd, true, end, m_endFwdHnd.Obj(), start},
        };
        for (const Row& r : rows) {
            if (r.moved->Obj() != active) continue;
            // 1. Without an apex the handles stay as they are.
            V3 p;
            const bool ok = r.ca ? completeIsoscelesTriangleC_CA(r.a->m_pos, r.b->m_pos, r.c->m_pos, p)
                                 : completeIsoscelesTriangleC_AC(r.a->m_pos, r.b->m_pos, r.c->m_pos, p);
            // Leaves just the loop, so the frame update at the end of the method still runs.
            if (!ok) break;
            // 2. to 5.
            V3 dir;
            // Must precede the centre: CenterFromHandles takes its tangent directions from the
            // start's forward and the end's back handle, which are placed here.
            RefreshTangents(*r.moved, p, &dir);
            CenterFromHandles(p);
            if (!centre->m_enabled) break;
            const double R = (start->m_pos - centre->m_pos).Length();
            SetRadiusDirt(R);
            if (R != 0.0) {
                // A point halfway along the arc, needed to tell the short way round from the long
                // one. With ends (3,0,0) and (0,3,0), apex (3,3,0) and the centre at (0,0,0), dir
                // is (1,1,0) and m is (2.12,2.12,0).
                const V3 m = centre->m_pos + UnitOf(dir) * R;
                SetAngleDirt(AngleFrom3Pnt(centre->m_pos, start->m_pos, m, end->m_pos));
            }
            break;
        }
    } else if (mode == kMode3Pnt && phase2 && centre && start && end && m_midHnd &&
               (active == start || active == end || active == m_midHnd.Obj())) {
        const V3 none(0.0, 0.0, 0.0);
        CenterFromHandles(none);
        // Where no centre is defined R and A keep their values.
        if (centre->m_enabled) {
            ArcToolSize* s = SizeP();
            Tag* angle = s ? s->TagValueAt(ArcToolSize::kAngle) : nullptr;
            Tag* radius = s ? s->TagValueAt(ArcToolSize::kRadius) : nullptr;
            if (DblCell* a = angle ? dynamic_cast<DblCell*>(angle->Value()) : nullptr) {
                // Written without marking the angle tag itself, unlike SetAngleDirt. The three
                // handles are the input here, and a mark would make RefreshAngle move them;
                // dependants still learn of the change. The radius below is treated alike.
                a->ValueM() = AngleFrom3Pnt(centre->m_pos, start->m_pos, m_midHnd.Obj()->m_pos, end->m_pos);
                DirtDependants(angle);
            }
            if (DblCell* r = radius ? dynamic_cast<DblCell*>(radius->Value()) : nullptr) {
                r->ValueM() = (start->m_pos - centre->m_pos).Length();
                DirtDependants(radius);
            }
        }
    }
    // Last, always: the frame follows the centre, x towards the start.
    if (centre && start) ToolCSysOriginIPntModif(centre->m_pos, start->m_pos);
}

void ArcTool::CenterFromHandles(const Vec3<double>& apex)
{
    CSys<double> f;
    CsHnd* centre = m_centreHnd.Obj();
    const CsHnd* start = m_startHnd.Obj();
    const CsHnd* end = m_endHnd.Obj();
    if (!centre || !start || !end || !CalcToolCSys(f)) return;
    const V3 s = start->m_pos;
    const V3 e = end->m_pos;
    if (ModeValue() == kModeTangent) {
        const CsHnd* fwd = m_startFwdHnd.Obj();
        const CsHnd* back = m_endBackHnd.Obj();
        if (Near(s, e) || !fwd || !back) {
            centre->Disable();
            return;
        }
        const V3 t1 = UnitOf(fwd->m_pos - s);
        const V3 t2 = UnitOf(back->m_pos - e);
        const Ucs* ucs = WorkUcsC();
        const V3 z = ucs ? ucs->m_csys.K : f.K;
        const V3 o = ucs ? ucs->m_csys.origin : f.origin;
        V3 c;
        // Parallel tangents on the same side have no usable crossing, so the centre is the middle
        // of the chord: ends (2,0,0) and (-2,0,0) with both tangents (0,1,0) give (0,0,0).
        if (t1.Angle(t2) < kParallel) {
            c = (s + e) * 0.5;
        } else {
            const V3 n = (apex - s).Cross(z);
            const double W = n.Dot(apex - e);
            // Normals that never meet leave no centre.
            if (W == 0.0) {
                centre->Disable();
                return;
            }
            // Goes from the start along its normal n until the line to the end is perpendicular to
            // the end's tangent. For s = (3,0,0), e = (0,3,0), apex (3,3,0) and z = (0,0,1): n =
            // (3,0,0), W = 9, the factor is -9 / 9 = -1 and c = (0,0,0).
            c = s + n * ((apex - e).Dot(e - s) / W);
        }
        centre->m_pos = OntoPlane(c, o, z);
        centre->Enable();
        return;
    }
    const CsHnd* midH = m_midHnd.Obj();
    if (!midH || Near(s, e) || Near(e, midH->m_pos) || Near(s, midH->m_pos)) {
        centre->Disable();
        return;
    }
    const V3 m = midH->m_pos;
    const V3 z = f.K;
    const V3 n = (m - e).Cross(z);
    const V3 I = (m + e) * 0.5;
    const V3 J = (s + m) * 0.5;
    const double D = n.Dot(s - m);
    // Three collinear points leave no centre.
    if (D == 0.0) {
        centre->Disable();
        return;
    }
    // Meeting point of the perpendicular bisectors of m-e and s-m. For s = (1,0,0), m = (0,1,0), e
    // = (-1,0,0) and z = (0,0,1): n = (1,-1,0), D = 2, the factor is 0.5, and from I =
    // (-0.5,0.5,0) c becomes (0,0,0).
    const V3 c = I + n * ((s - m).Dot(J - I) / D);
    centre->m_pos = OntoPlane(c, f.origin, z);
    centre->Enable();
}

double ArcTool::AngleFrom3Pnt(const Vec3<double>& centre, const Vec3<double>& start, const Vec3<double>& mid,
                              const Vec3<double>& end) const
{
    // 1.
    if (Near(start, mid) || Near(mid, end)) return 0.0;
    // 2. to 4.
    const V3 u1 = UnitOf(start - centre);
    const V3 u2 = UnitOf(mid - centre);
    const V3 u3 = UnitOf(end - centre);
    const Ucs* ucs = WorkUcsC();
    const CSys<double> w = ucs ? ucs->m_csys : CSys<double>::World();
    const int o = w.CalcAcwWorld(u1, u2);
    int r = w.CalcAcwWorld(u1, u3);
    // No side can be told when start and end lie opposite each other, as in a half circle, so the
    // side is then taken from the middle to the end.
    if (r == -1) r = w.CalcAcwWorld(u2, u3);
    const double a2 = u1.Angle(u2);
    const double a3 = u1.Angle(u3);
    // 5.
    if (o == 1 && r == 0) return VEC_2PI - a3;
    // Side 1 is anticlockwise and 0 clockwise; a2 and a3 carry no sign. With the middle at 90
    // degrees and the end at 150 the sweep is 150. With the middle at 120 and the end at 60 the
    // arc must run the other way round, which gives -(360 - 60) = -300. The clockwise cases mirror
    // this.
    if (o == 1 && r == 1) return a3 > a2 ? a3 : -(VEC_2PI - a3);
    if (o == 0 && r == 0) return a3 > a2 ? -a3 : VEC_2PI - a3;
    if (o == 0 && r == 1) return -(VEC_2PI - a3);
    return 0.0;
}

void ArcTool::RefreshTangents(const SObject<CsHnd>& moved, const Vec3<double>& apex, Vec3<double>* dir)
{
    const CsHnd* start = m_startHnd.Obj();
    const CsHnd* end = m_endHnd.Obj();
    CsHnd* sb = m_startBackHnd.Obj();
    CsHnd* sf = m_startFwdHnd.Obj();
    CsHnd* eb = m_endBackHnd.Obj();
    CsHnd* ef = m_endFwdHnd.Obj();
    if (!start || !end || !sb || !sf || !eb || !ef) return;
    const V3 s = start->m_pos;
    const V3 e = end->m_pos;
    // 1. The forward handle keeps its side of the start.
    double d = (s - e).Length() / 3.0;
    // On an arc longer than a half circle the forward handle faces away from the apex, and a
    // negative d keeps it there. With s = (3,0,0), apex (3,3,0), d = 1.414 and the handle at
    // (3,-1,0), it moves to (3,-1.414,0). The bisector below is read from the handles and so turns
    // to the long side as well.
    if (!((sf->m_pos - s).Angle(apex - s) < 1.5707963267948966)) d = -d;
    // 2.
    const CsHnd* keep = moved.Obj();
    if (sb != keep) sb->m_pos = s + UnitOf(s - apex) * d;
    if (sf != keep) sf->m_pos = s + UnitOf(apex - s) * d;
    if (eb != keep) eb->m_pos = e + UnitOf(apex - e) * d;
    if (ef != keep) ef->m_pos = e + UnitOf(e - apex) * d;
    // 3.
    if (dir) *dir = UnitOf(sf->m_pos - s) + UnitOf(eb->m_pos - e);
}
