// AdjustTool: the started flag over the construction-tool handling.
#include "core/edit/AdjustTool.h"

void AdjustTool::Reset()
{
    m_started = false;
    BTool::Reset();
}

bool AdjustTool::CalcToolCSys(CSys<double>& out) const
{
    out.origin = Vec3<double>(0.0, 0.0, 0.0);
    out.I = Vec3<double>(1.0, 0.0, 0.0);
    out.J = Vec3<double>(0.0, 0.0, 1.0);
    out.K = Vec3<double>(0.0, 1.0, 0.0);
    return false;
}

int AdjustTool::MouseMove(BEvent& event, Scene& scene)
{
    const int r = CsTool::MouseMove(event, scene);
    return r == 0 ? 9 : r;
}

// The base's first click is not called; the flag then stays set until Reset.
void AdjustTool::FirstMouseClick(BEvent&, Scene&) { m_started = true; }
