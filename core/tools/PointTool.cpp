// PointTool: the tool with one point handle placed and moved by the mouse.
#include "core/tools/PointTool.h"

#include "core/scene/BEvent.h"
#include "core/scene/CSnap.h"
#include "core/scene/Scene.h"
#include "core/scene/Ucs.h"

PointTool::~PointTool() = default;

void PointTool::Reset()
{
    m_pointHnd.ResetObj();
    BTool::Reset();
}

bool PointTool::CalcToolCSys(CSys<double>& cs) const
{
    cs = Ucs::GroundCSys();
    return false;
}

int PointTool::MouseDown(BEvent& event, Scene&)
{
    if (Hnd* active = m_activeHnd.Obj()) {
        active->m_pos = event.CalcSnapOut();
        return 8;
    }
    Hnd* h = new (std::nothrow) Hnd(event.CalcSnapOut());
    if (!h) return 0;
    // m_pointHnd owns the handle; m_hnds gets only a slave. If that slave cannot be made, the
    // handle is still owned and active, just not listed.
    m_pointHnd.SetObj(h);
    if (SSlave<Hnd>* s = new (std::nothrow) SSlave<Hnd>()) {
        *s = static_cast<const Hnd*>(h);
        m_hnds.Move(s, 4);
    }
    m_activeHnd = static_cast<const Hnd*>(h);
    return 7;
}

int PointTool::MouseMove(BEvent& event, Scene& scene)
{
    if (const int taken = m_buttons.MouseMove(event)) return taken;
    Hnd* active = m_activeHnd.Obj();
    if (!active) return 0;
    // Snapping precedes MoveHnd so that the handle follows the snapped event. Without a CSnap
    // engine this step is left out and the handle still moves.
    if (CSnap* engine = dynamic_cast<CSnap*>(scene.SnapEngine())) engine->SnapPoint(event, m_activeHnd, nullptr);
    active->MoveHnd(event);
    Refresh();
    // Also 0 after a move: a nonzero answer comes only from the button strip.
    return 0;
}
