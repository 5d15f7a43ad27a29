// PointCsTool: the construction tool with an origin handle and an axis handle.
#include "core/tools/PointCsTool.h"

#include "core/cell/model/Tag.h"
#include "core/gx/viewport/Viewport.h"
#include "core/scene/BEvent.h"

PointCsTool::~PointCsTool() = default;

void PointCsTool::FirstMouseClick(BEvent& event, Scene& scene)
{
    CsTool::FirstMouseClick(event, scene);
    // The base dirtied the whole tool already.
    if (Tag* t = TagValueAt(kPhase))
        if (int* v = t->IntM()) *v = 1;
    // The ray starts along X at the snapped point, where the origin handle goes, so the frame
    // and the handles agree from the first click on (the work UCS's origin need not lie there).
    const Vec3<double> p = event.CalcSnapOut();
    BRay<double> ray(Vec3<double>(0.0, 0.0, 0.0), Vec3<double>(1.0, 0.0, 0.0));
    if (const Ucs* u = WorkUcsC(); u && u->m_defined) u->m_csys.CalcPntWorldToCs(ray.origin, p);
    SetToolRayDirt(ray);
    m_csOriginHnd.ResetObj();
    m_axisHnd.ResetObj();
    CsHnd* origin = NewSlotHnd(m_csOriginHnd, p, CsHnd::kCross);
    NewSlotHnd(m_axisHnd, p, 0);
    m_activeHnd = static_cast<const Hnd*>(origin);
}

void PointCsTool::NextMouseClick(BEvent& event, Scene& scene)
{
    CsTool::NextMouseClick(event, scene);
    if (!m_activeHnd) m_activeHnd = static_cast<const Hnd*>(m_csOriginHnd.Obj());
}

int PointCsTool::MouseMove(BEvent& event, Scene& scene)
{
    if (CsTool::MouseMove(event, scene) != 0) return 9;
    const Hnd* active = m_activeHnd.Obj();
    const CsHnd* origin = m_csOriginHnd.Obj();
    if (!active || !origin) return 9;
    if (active == origin) {
        ToolCSysOriginModif(origin->m_pos);
    } else if (const CsHnd* axis = m_axisHnd.Obj(); axis && active == axis) {
        ToolCSysOriginIPntModif(origin->m_pos, axis->m_pos);
    }
    return 9;
}

void PointCsTool::Refresh()
{
    if (IsDirty() && IsPhased()) {
        CSys<double> f;
        if (CalcToolCSys(f))
            if (CsHnd* axis = m_axisHnd.Obj()) axis->m_pos = f.origin + f.I;
    }
    CsTool::Refresh();
}

void PointCsTool::Reset()
{
    m_csOriginHnd.ResetObj();
    m_axisHnd.ResetObj();
    CsTool::Reset();
}

void PointCsTool::Draw(Viewport& v)
{
    const CsHnd* origin = m_csOriginHnd.Obj();
    const CsHnd* axis = m_axisHnd.Obj();
    if (origin && axis) v.DRAW_LINE(origin->m_pos, axis->m_pos, BRUSH_DARK_GREEN);
    CsTool::Draw(v);
}
