// RectTool: the click sequence and the dragging of the rectangle's handles (DragCornerOrCenter).
#include "core/tools/RectTool.h"

#include "core/cell/model/Tag.h"
#include "core/foundation/StepRound.h"
#include "core/scene/BEvent.h"
#include "core/scene/Constr.h"

#include <cmath>

namespace {

using V3 = Vec3<double>;

V3 Mid(const V3& a, const V3& b) { return (a + b) * 0.5; }

V3 UnitOf(V3 v)
{
    v.Normalize();  // a zero vector stays zero
    return v;
}

// The parameter of q's projection onto the line (a, v); 0 (a itself) when v has no length.
double LineParam(const V3& q, const V3& a, const V3& v)
{
    const double vv = v.Dot(v);
    return vv == 0.0 ? 0.0 : (q - a).Dot(v) / vv;
}

V3 Project(const V3& q, const V3& a, const V3& v) { return a + v * LineParam(q, a, v); }

// The distance of q from the line through a along v.
double DistLine(const V3& q, const V3& a, const V3& v) { return (q - Project(q, a, v)).Length(); }

// The orientation the tool steps by: 0 while "OrientHV" is unlinked.
int OrientOr0(const RectTool& t)
{
    int o = 0;
    t.OrientValue(o);
    return o;
}

// A size that came out negative flips its sign; the size stored is its magnitude.
void StoreSizes(RectTool& t, double X, double Y, bool setX, bool setY)
{
    if (setX) {
        if (X < 0.0) t.SetSignXDirt(-t.SignXValue());
        t.SetSizeXDirt(std::fabs(X));
    }
    if (setY) {
        if (Y < 0.0) t.SetSignYDirt(-t.SignYValue());
        t.SetSizeYDirt(std::fabs(Y));
    }
}

// The point a corner's constraint keeps (the pivot, or the opposite corner); fallback without one.
V3 ConstrPivot(const Hnd& corner, const V3& fallback)
{
    const Constr* c = corner.m_constr.Obj();
    return c && c->IsPivot() ? c->Pivot() : fallback;
}

void DragRotate(RectTool& t, Hnd& active, const CSys<double>& frame);
void DragCornerOrCenter(RectTool& t, Hnd& active, const CSys<double>& frame);

}  // namespace

double RectTool::toStep(double v) const
{
    RoundToStep(v, StepDistValue());
    return v;
}

void RectTool::FirstMouseClick(BEvent& event, Scene& scene)
{
    // 1. A fixed size that is empty fixes nothing.
    Tag* fix = TagValueAt(kFix);
    if (fix && fix->Int() != 0 && (SizeXValue() <= kMinSize || SizeYValue() <= kMinSize))
        if (int* v = fix->IntDirt()) *v = 0;
    // 2. Without a fixed size every rectangle starts from nothing.
    if (FixValue() == 0) {
        SetSizeXDirt(0.0);
        SetSizeYDirt(0.0);
    }
    // 3.
    CsTool::FirstMouseClick(event, scene);
    // 4.
    if (Tag* mode = TagValueAt(kMode)) mode->Dirty();
    RefreshMode();
    // 5.
    const CsHnd* active = FixValue() == 0 ? m_cornerHnd[kC1].Obj() : m_pivotHnd.Obj();
    m_activeHnd = static_cast<const Hnd*>(active);
}

void RectTool::NextMouseClick(BEvent& event, Scene& scene)
{
    // 1.
    CsTool::NextMouseClick(event, scene);
    // 2.
    if (ModeValue() == kModeRotate && m_cornerHnd[kC0] && m_cornerHnd[kC1]) {
        const V3 d = m_cornerHnd[kC0].Obj()->m_pos - m_cornerHnd[kC1].Obj()->m_pos;
        if (std::fabs(d.x) <= kClickTol && std::fabs(d.y) <= kClickTol && std::fabs(d.z) <= kClickTol)
            m_activeHnd = static_cast<const Hnd*>(m_cornerHnd[kC1].Obj());
        else if (std::fabs(SizeYValue()) < kClickTol && m_edgeHnd[kE2])
            m_activeHnd = static_cast<const Hnd*>(m_edgeHnd[kE2].Obj());
    }
    // 3. The rectangle follows the click at once.
    MouseMove(event, scene);
}

int RectTool::MouseMove(BEvent& event, Scene& scene)
{
    if (CsTool::MouseMove(event, scene) == 0) ChangeActiveHnd();
    return 9;
}

void RectTool::ChangeActiveHnd()
{
    Hnd* active = m_activeHnd.Obj();
    CSys<double> f;
    if (!active || !CalcToolCSys(f)) return;
    if (ModeValue() == kModeRotate) DragRotate(*this, *active, f);
    else DragCornerOrCenter(*this, *active, f);
}

namespace {

void DragRotate(RectTool& t, Hnd& active, const CSys<double>& frame)
{
    CsHnd* c0 = t.m_cornerHnd[RectTool::kC0].Obj();
    CsHnd* c1 = t.m_cornerHnd[RectTool::kC1].Obj();
    CsHnd* e0 = t.m_edgeHnd[RectTool::kE0].Obj();
    CsHnd* e1 = t.m_edgeHnd[RectTool::kE1].Obj();
    CsHnd* e2 = t.m_edgeHnd[RectTool::kE2].Obj();
    CsHnd* e3 = t.m_edgeHnd[RectTool::kE3].Obj();
    CsHnd* pivot = t.m_pivotHnd.Obj();
    if (!c0 || !c1 || !e0 || !e1 || !e2 || !e3 || !pivot) return;
    const V3 x = UnitOf(frame.I);
    const V3 y = UnitOf(frame.J);
    const bool stepX = t.IsStepOn() && OrientOr0(t) == 0;
    const bool stepY = t.IsStepOn() && OrientOr0(t) == 1;
    const double sx = t.SignXValue();
    const double sy = t.SignYValue();
    double X = t.SizeXValue();
    double Y = t.SizeYValue();
    bool setX = false;
    bool setY = false;
    if (&active == c0 || &active == c1) {
        // Either end turns the frame with the base edge.
        t.m_fixCorner = &active == c0 ? 1 : 0;
        X = (c0->m_pos - c1->m_pos).Length();
        setX = true;
        t.ToolCSysINormModif(UnitOf(sx <= 0.0 ? c0->m_pos - c1->m_pos : c1->m_pos - c0->m_pos));
    } else if (&active == e2) {
        Y = sy * LineParam(e2->m_pos, c0->m_pos, y);
        if (stepY) {
            Y = t.toStep(Y);
            e2->m_pos = e0->m_pos + y * (sy * Y);
        }
        setY = true;
    } else if (&active == e0) {
        Y = sy * LineParam(e2->m_pos, e0->m_pos, y);
        if (stepY) {
            Y = t.toStep(Y);
            e0->m_pos = e2->m_pos - y * (sy * Y);
        }
        setY = true;
        // The base edge follows the dragged edge.
        c0->m_pos = Project(c0->m_pos, e0->m_pos, x);
        c1->m_pos = Project(c1->m_pos, e0->m_pos, x);
    } else if (&active == e3) {
        t.m_fixCorner = 1;
        const double k = LineParam(e3->m_pos, c1->m_pos, x);
        c0->m_pos = c1->m_pos + x * k;
        X = -sx * k;
        if (stepX) {
            X = t.toStep(X);
            // On the line through e1 along x, X from e1 on c0's side: c0 is then e3's projection
            // onto the base edge and |c1 - c0| is X.
            e3->m_pos = e1->m_pos - x * (sx * X);
        }
        setX = true;
        c0->m_pos = Project(e3->m_pos, e0->m_pos, x);
    } else if (&active == e1) {
        t.m_fixCorner = 0;
        const double k = LineParam(e1->m_pos, c0->m_pos, x);
        c1->m_pos = c0->m_pos + x * k;
        X = sx * k;
        if (stepX) {
            X = t.toStep(X);
            e1->m_pos = e3->m_pos + x * (sx * X);
        }
        setX = true;
        c1->m_pos = Project(e1->m_pos, e0->m_pos, x);
    }
    // The pivot: the base has moved every handle with it.
    StoreSizes(t, X, Y, setX, setY);
    // The frame may have turned: the centre stands off the base edge along its new Y axis.
    CSys<double> f;
    if (!t.CalcToolCSys(f)) return;
    if (&active != pivot)
        pivot->m_pos = Mid(c0->m_pos, c1->m_pos) + UnitOf(f.J) * (t.SignYValue() * t.SizeYValue() / 2.0);
    t.ToolCSysOriginModif(pivot->m_pos);
    SSlave<Hnd> keep;
    keep = static_cast<const Hnd*>(pivot);
    t.RefreshEdgeHnds(keep);
}

void DragCornerOrCenter(RectTool& t, Hnd& active, const CSys<double>& frame)
{
    CsHnd* c[4] = {t.m_cornerHnd[0].Obj(), t.m_cornerHnd[1].Obj(), t.m_cornerHnd[2].Obj(), t.m_cornerHnd[3].Obj()};
    CsHnd* e[4] = {t.m_edgeHnd[0].Obj(), t.m_edgeHnd[1].Obj(), t.m_edgeHnd[2].Obj(), t.m_edgeHnd[3].Obj()};
    CsHnd* pivot = t.m_pivotHnd.Obj();
    if (!c[0] || !c[1] || !c[2] || !c[3] || !e[0] || !e[1] || !e[2] || !e[3] || !pivot) return;
    const V3 x = UnitOf(frame.I);
    const V3 y = UnitOf(frame.J);
    const Hnd* a = &active;
    const V3 q = active.m_pos;
    // 1. The signs: which side of the opposite edge the dragged handle lies on.
    if (a == c[RectTool::kC2] || a == e[RectTool::kE1] || a == c[RectTool::kC1])
        t.SetSignXDirt((q - e[RectTool::kE3]->m_pos).Dot(x) <= 0.0 ? -1.0 : 1.0);
    if (a == c[RectTool::kC3] || a == e[RectTool::kE3] || a == c[RectTool::kC0])
        t.SetSignXDirt((q - e[RectTool::kE1]->m_pos).Dot(x) >= 0.0 ? -1.0 : 1.0);
    if (a == c[RectTool::kC0] || a == e[RectTool::kE0] || a == c[RectTool::kC1])
        t.SetSignYDirt((q - e[RectTool::kE2]->m_pos).Dot(y) >= 0.0 ? -1.0 : 1.0);
    if (a == c[RectTool::kC3] || a == e[RectTool::kE2] || a == c[RectTool::kC2])
        t.SetSignYDirt((q - e[RectTool::kE0]->m_pos).Dot(y) <= 0.0 ? -1.0 : 1.0);
    const double sx = t.SignXValue();
    const double sy = t.SignYValue();
    const bool stepX = t.IsStepOn() && OrientOr0(t) == 0;
    const bool stepY = t.IsStepOn() && OrientOr0(t) == 1;
    int corner = -1;
    for (int k = 0; k < 4; ++k)
        if (a == c[k]) corner = k;
    int edge = -1;
    for (int k = 0; k < 4; ++k)
        if (a == e[k]) edge = k;
    V3 P = pivot->m_pos;
    if (t.ModeValue() == RectTool::kModeCenter) {
        // 2. Symmetric about the pivot.
        if (corner >= 0) {
            const V3 C = ConstrPivot(active, P);
            t.SetSizeXDirt(2.0 * DistLine(q, C, y));
            t.SetSizeYDirt(2.0 * DistLine(q, C, x));
        } else if (edge == RectTool::kE0 || edge == RectTool::kE2) {
            double Y = 2.0 * DistLine(q, P, x);
            if (stepY) {
                Y = t.toStep(Y);
                active.m_pos = P + y * ((edge == RectTool::kE0 ? -1.0 : 1.0) * sy * Y / 2.0);
            }
            t.SetSizeYDirt(Y);
        } else if (edge == RectTool::kE3 || edge == RectTool::kE1) {
            double X = 2.0 * DistLine(q, P, y);
            if (stepX) {
                X = t.toStep(X);
                active.m_pos = P + x * ((edge == RectTool::kE3 ? -1.0 : 1.0) * sx * X / 2.0);
            }
            t.SetSizeXDirt(X);
        }
    } else {
        // 3. The corner opposite the dragged side stays.
        static constexpr int kFromCorner[4] = {2, 3, 0, 1};
        if (corner >= 0) t.m_fixCorner = kFromCorner[corner];
        else if (edge == RectTool::kE0) t.m_fixCorner = t.m_fixCorner == 1 ? 2 : 3;
        else if (edge == RectTool::kE1) t.m_fixCorner = t.m_fixCorner == 2 ? 3 : 0;
        else if (edge == RectTool::kE2) t.m_fixCorner = t.m_fixCorner == 2 ? 1 : 0;
        else if (edge == RectTool::kE3) t.m_fixCorner = t.m_fixCorner == 3 ? 2 : 1;
        const V3 F = t.m_fixCorner >= 0 && t.m_fixCorner < 4 ? c[t.m_fixCorner]->m_pos : P;
        if (corner >= 0) {
            const V3 C = ConstrPivot(active, F);
            t.SetSizeXDirt(DistLine(q, C, y));
            t.SetSizeYDirt(DistLine(q, C, x));
            P = Mid(q, C);
        } else if (edge == RectTool::kE0 || edge == RectTool::kE2) {
            CsHnd* other = e[edge == RectTool::kE0 ? RectTool::kE2 : RectTool::kE0];
            double Y = DistLine(q, F, x);
            if (stepY) {
                Y = t.toStep(Y);
                active.m_pos = other->m_pos + y * ((edge == RectTool::kE0 ? -1.0 : 1.0) * sy * Y);
            }
            t.SetSizeYDirt(Y);
            const V3 proj = Project(active.m_pos, P, y);
            other->m_pos = edge == RectTool::kE0 ? Mid(c[RectTool::kC2]->m_pos, c[RectTool::kC3]->m_pos)
                                                 : Mid(c[RectTool::kC0]->m_pos, c[RectTool::kC1]->m_pos);
            P = Mid(other->m_pos, proj);
        } else if (edge == RectTool::kE3 || edge == RectTool::kE1) {
            CsHnd* other = e[edge == RectTool::kE3 ? RectTool::kE1 : RectTool::kE3];
            double X = DistLine(q, F, y);
            if (stepX) {
                X = t.toStep(X);
                active.m_pos = other->m_pos + x * ((edge == RectTool::kE3 ? -1.0 : 1.0) * sx * X);
            }
            t.SetSizeXDirt(X);
            const V3 proj = Project(active.m_pos, P, x);
            other->m_pos = edge == RectTool::kE3 ? Mid(c[RectTool::kC1]->m_pos, c[RectTool::kC2]->m_pos)
                                                 : Mid(c[RectTool::kC0]->m_pos, c[RectTool::kC3]->m_pos);
            P = Mid(other->m_pos, proj);
        }
    }
    // 4. Every handle but the dragged one placed anew about the centre.
    pivot->m_pos = P;
    t.ToolCSysOriginModif(P);
    t.RefreshCornerHndsFromCenterXY(t.m_activeHnd);
    t.RefreshEdgeHnds(t.m_activeHnd);
}

}  // namespace
