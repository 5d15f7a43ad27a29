// ArcTool::DrawHelpers: the arc tool's construction lines, preview arc and dimensions.
#include "core/tools/ArcTool.h"

#include "core/curves/BaseSegment.h"
#include "core/curves/NurbsBuilders.h"
#include "core/curves/NurbsSegment.h"
#include "core/foundation/StepRound.h"
#include "core/gx/viewport/Viewport.h"
#include "core/scene/Ucs.h"

#include <cstdio>

// Draws the arc tool's guides into one viewport from its handles, mode, radius and angle. The
// tool's coordinate system has to be found first, because it also carries the preview arc into the
// world. The seven steps inside the side test are skipped when the work plane is seen edge-on,
// while the depth dimension after it is drawn from any direction. Handles may be missing, so each
// step tests the ones it uses.
void ArcTool::DrawHelpers(Viewport& vpt, bool drawArc, bool drawDistance, bool drawAngle)
{
    using V3 = Vec3<double>;
    // 1.
    CSys<double> f;
    if (PhaseValue() == 0 || !CalcToolCSys(f)) return;
    const CsHnd* centre = m_centreHnd.Obj();
    const CsHnd* start = m_startHnd.Obj();
    const CsHnd* end = m_endHnd.Obj();
    const CsHnd* mid = m_midHnd.Obj();
    const int mode = ModeValue();
    const double R = RadiusValue();
    const double A = AngleValue();
    // 2. Seen edge-on the plane shows nothing of the arc.
    const Ucs* ucs = WorkUcsC();
    // Without a work plane the view does not count as edge-on, so the guides are still drawn.
    const bool side = ucs && vpt.IsUcsSide(ucs->m_csys);
    if (!side) {
        // 3.
        if (mode == kModeAngle && centre && start && end) {
            vpt.DRAW_LINE(centre->m_pos, start->m_pos, BRUSH_GREEN);
            vpt.DRAW_LINE(centre->m_pos, end->m_pos, BRUSH_DARK_GREEN);
            // The number of steps in the radius; a step of at most 1e-10 has none to count.
            double rounded = R;
            int32_t steps = 0;
            // The copy is what gets rounded: R has to stay exact for the preview arc further down.
            // Of the result only the step count is shown, so 5 steps read "s 5".
            if (IsStepOn() && mid && RoundToStep(rounded, StepDistValue(), &steps)) {
                char text[32];
                std::snprintf(text, sizeof text, "s %d", int(steps));
                // The label is offset along the direction from the centre to the middle handle,
                // that is, away from the centre.
                V3 n = mid->m_pos - centre->m_pos;
                n.Normalize();
                vpt.DRAW_COMMENT_NORM(mid->m_pos, n, 1.0, int(kStepLabelOffset), text, BRUSH_GREEN);
            }
        }
        // 4.
        if (mode == kModeTangent && m_startBackHnd && m_startFwdHnd && m_endFwdHnd && m_endBackHnd) {
            vpt.DRAW_LINE(m_startBackHnd.Obj()->m_pos, m_startFwdHnd.Obj()->m_pos, BRUSH_DARK_GREEN);
            vpt.DRAW_LINE(m_endFwdHnd.Obj()->m_pos, m_endBackHnd.Obj()->m_pos, BRUSH_DARK_GREEN);
            if (FixValue() == 0 && start && end) vpt.DRAW_LINE(start->m_pos, end->m_pos, BRUSH_GREEN);
        }
        // 5.
        if (drawArc && R != 0.0 && A != 0.0) {
            Container<BaseSegment<double>> segs;
            // The arc is built in the tool's own coordinates and must be transformed by f before
            // it is drawn.
            NurbsSegment<double>::ArcCS(segs, R, A);
            BaseSegment<double>::TransfCsToWorld(segs, f);
            if (segs.Count() > 0) vpt.DRAW_CUR_SCR(segs, false, BRUSH_GREY);
        }
        // 6.
        if (drawDistance && centre && start) {
            if (mode == kModeTangent) vpt.DRAW_LINE(centre->m_pos, start->m_pos, BRUSH_DARK_GREEN);
            // The end point is optional here: null is passed while there is no end handle.
            vpt.DRAW_DISTANCE(centre->m_pos, start->m_pos, end ? &end->m_pos : nullptr);
        }
        // 7.
        if (drawAngle && centre && start && end) {
            if (mode == kModeTangent) {
                vpt.DRAW_LINE(centre->m_pos, end->m_pos, BRUSH_DARK_GREEN);
                // With drawDistance on, step 6 has already drawn this line.
                if (!drawDistance) vpt.DRAW_LINE(centre->m_pos, start->m_pos, BRUSH_DARK_GREEN);
            }
            vpt.DRAW_ANGLE(start->m_pos, centre->m_pos, end->m_pos, BRUSH_DARK_GREEN);
        }
    }
    // 8.
    if (drawDistance && centre)
        if (const DepthHnd* depth = m_depthHnd.Obj()) vpt.DRAW_DISTANCE(centre->m_pos, depth->m_pos, nullptr);
}
