// RectTool and RectCorn: the viewport guides (RectTool::DrawHelpers) and the corner buttons.
#include "core/tools/RectTool.h"

#include "core/cell/model/Tag.h"
#include "core/foundation/Language.h"
#include "core/foundation/StepRound.h"
#include "core/gx/viewport/Viewport.h"
#include "core/scene/Ucs.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace {

using V3 = Vec3<double>;

V3 UnitOf(V3 v)
{
    v.Normalize();  // a zero vector stays zero
    return v;
}

// +1 when the angle between d and the axis is below a right angle, else -1.
double SideOf(const V3& d, const V3& axis) { return d.Angle(axis) < 1.5707963267948966 ? 1.0 : -1.0; }

// Every handle of the mode's set exists.
bool HasHandles(const RectTool& t)
{
    if (!t.m_pivotHnd) return false;
    for (int k = 0; k < 4; ++k) {
        if (!t.m_edgeHnd[k]) return false;
        if (!t.m_cornerHnd[k] && (k < 2 || t.ModeValue() != RectTool::kModeRotate)) return false;
    }
    return true;
}

V3 PosOf(const SObject<CsHnd>& h) { return h.Obj()->m_pos; }

}  // namespace

void RectCorn::Refresh()
{
    if (!IsDirty()) return;
    if (EnabledValue() != 0) {
        // 1. The tool whose "Corn" tag holds the record makes the buttons.
        const Tag* holder = dynamic_cast<const Tag*>(Parent());
        BTool* tool = holder ? dynamic_cast<BTool*>(&holder->Owner()) : nullptr;
        Tag* left = TagValueAt(kLeft);
        Tag* right = TagValueAt(kRight);
        if (tool && left && !m_butLeft)
            m_butLeft = tool->AddBToolButton(0, 0, BUTSIZE_25, BUTTYPE_TOGGLE, 0, LWMakeStringOld("corn"), *left);
        if (tool && right && !m_butRight)
            m_butRight = tool->AddBToolButton(0, 0, BUTSIZE_25, BUTTYPE_TOGGLE, 0, LWMakeStringOld("corn"), *right);
        // 2. They move with the positions DrawHelpers keeps.
        if (UcsBut* b = m_butLeft.Obj()) b->m_anchor = &m_posLeft;
        if (UcsBut* b = m_butRight.Obj()) b->m_anchor = &m_posRight;
    }
    // 3. Disabled, the record still settles (buttons untouched), so that a later change, as
    // "Enabled" turned on, dirties it and its tool again.
    DeclaredHCell::Refresh();
}

void RectTool::DrawHelpers(Viewport& vp, bool outline, bool dimensions)
{
    CSys<double> f;
    if (!IsPhased() || !CalcToolCSys(f)) return;
    const V3 x = UnitOf(f.I);
    const V3 y = UnitOf(f.J);
    const double X = SizeXValue();
    const double Y = SizeYValue();
    const double signX = SignXValue();
    const double signY = SignYValue();
    const double s = vp.m_pixelSize;
    const CsHnd* pivot = m_pivotHnd.Obj();
    const int mode = ModeValue();
    const Ucs* ucs = WorkUcsC();

    // 1. The fixed corner: an L two pixels outside it whose arms run along the sides.
    const CsHnd* fixed = m_fixCorner >= 0 && m_fixCorner < 4 ? m_cornerHnd[m_fixCorner].Obj() : nullptr;
    if (fixed && pivot) {
        const V3 a = fixed->m_pos;
        double px = s;
        if (vp.m_viewType == Viewport::kPerspective) vp.CalcObjPixScale(px, a);
        const V3 d = pivot->m_pos - a;
        const double sx = SideOf(d, f.I);
        const double sy = SideOf(d, f.J);
        const V3 q = a - x * (2.0 * sx * px) - y * (2.0 * sy * px);
        vp.DRAW_LINE(q, q + x * (sx * 12.0 * px), BRUSH_RED);
        vp.DRAW_LINE(q, q + y * (sy * 12.0 * px), BRUSH_RED);
    }

    // 2.
    if (outline) {
        VectorArray<V3, double> points;
        if (CalcRectangle(points))
            for (int k = 0; k < points.m_count; ++k)
                vp.DRAW_LINE(points[k], points[(k + 1) % points.m_count], BRUSH_GREY);
    }

    // 3. The third point tells on which side a dimension is drawn.
    if (dimensions) {
        const bool side = ucs && vp.IsUcsSide(ucs->m_csys);
        const CsHnd* c0 = m_cornerHnd[kC0].Obj();
        const CsHnd* c1 = m_cornerHnd[kC1].Obj();
        const CsHnd* c2 = m_cornerHnd[kC2].Obj();
        const CsHnd* e2 = m_edgeHnd[kE2].Obj();
        const CsHnd* e3 = m_edgeHnd[kE3].Obj();
        if (!side && c0 && c1 && e2 && e3) {
            if (mode != kModeRotate) {
                vp.DRAW_DISTANCE(c0->m_pos, c1->m_pos, &e2->m_pos);
                if (c2) vp.DRAW_DISTANCE(c1->m_pos, c2->m_pos, &e3->m_pos);
            } else {
                vp.DRAW_DISTANCE(c0->m_pos, c1->m_pos, &e2->m_pos);
                vp.DRAW_DISTANCE(c1->m_pos, c1->m_pos + y * (signY * Y), &e3->m_pos);
            }
        }
        if (const DepthHnd* depth = m_depthHnd.Obj(); depth && pivot)
            vp.DRAW_DISTANCE(pivot->m_pos, depth->m_pos, nullptr);
    }

    if (!HasHandles(*this)) return;

    // 4. The orientation arrows, ten pixels outside the edges the orientation runs between.
    int o = 0;
    if (ucs && OrientValue(o)) {
        const V3 c0 = PosOf(m_cornerHnd[kC0]);
        const V3 c1 = PosOf(m_cornerHnd[kC1]);
        V3 u1, u2, a1, a2;
        if (o == 0) {
            u1 = UnitOf(c1 - c0);
            a1 = PosOf(m_edgeHnd[kE1]);
            u2 = UnitOf(c0 - c1);
            a2 = PosOf(m_edgeHnd[kE3]);
        } else if (mode != kModeRotate) {
            const V3 c3 = PosOf(m_cornerHnd[kC3]);
            u1 = UnitOf(c3 - c0);
            a1 = PosOf(m_edgeHnd[kE2]);
            u2 = UnitOf(c0 - c3);
            a2 = PosOf(m_edgeHnd[kE0]);
        } else {
            const V3 e0 = PosOf(m_edgeHnd[kE0]);
            const V3 e2 = PosOf(m_edgeHnd[kE2]);
            u1 = UnitOf(e2 - e0);
            a1 = e2;
            u2 = UnitOf(e0 - e2);
            a2 = e0;
        }
        a1 += u1 * (10.0 * s);
        a2 += u2 * (10.0 * s);
        // The step count, only for a step that is one (of more than 1e-10); a count beyond the
        // integers is the nearest of them.
        char text[64] = "";
        const double sd = StepDistValue();
        const bool counted = IsStepOn() && sd > kMinSnapStep && std::isfinite(sd);
        if (counted) {
            const double n = std::trunc((o == 0 ? X : Y) / sd + 0.5);
            const int count = n >= double(INT_MAX) ? INT_MAX : n <= double(INT_MIN) ? INT_MIN : int(n);
            std::snprintf(text, sizeof text, "s %d", count);
        }
        for (const auto& [a, u] : {std::pair{a1, u1}, std::pair{a2, u2}}) {
            vp.DRAW_ARROW_SCR(BRay<double>(a, u * (20.0 * s)), ucs->m_csys.K, 10, 8, BRUSH_WHITE);
            if (counted) vp.DRAW_COMMENT_NORM(a, u, 1.0, 35, text, BRUSH_WHITE);
        }
    }

    // 5. The corner buttons fifty pixels outside the left and right edges.
    if (RectCorn* corn = CornP(); corn && corn->EnabledValue() != 0) {
        corn->m_posLeft = PosOf(m_edgeHnd[kE3]) - x * (50.0 * s * signX);
        corn->m_posRight = PosOf(m_edgeHnd[kE1]) + x * (50.0 * s * signX);
    }
}
