// CircTool::DrawHelpers: the circle tool's guide lines, preview curve and distances.
#include "core/curves/BaseSegment.h"
#include "core/curves/NurbsBuilders.h"
#include "core/curves/NurbsSegment.h"
#include "core/edit/CircTool.h"
#include "core/gx/viewport/Viewport.h"
#include "core/scene/Ucs.h"

void CircTool::DrawHelpers(Viewport& vpt, bool drawCurve, bool drawDistance)
{
    CSys<double> f;
    // Nothing is drawn, not even the curve, before the click sequence has started or while the
    // frame can't be computed.
    if (!IsPhased() || !CalcToolCSys(f)) return;
    const CsHnd* centre = m_centreHnd.Obj();
    const int mode = ModeValue();
    const double A = RadiusAValue();
    const double B = RadiusBValue();
    // 1. Seen edge-on the plane shows no guides.
    const Ucs* ucs = WorkUcsC();
    // Without a work UCS the test can't be made and the guides are drawn. It covers the guides
    // alone: the curve and the depth distance below appear edge-on too.
    if (!(ucs && vpt.IsUcsSide(ucs->m_csys))) {
        auto pair = [&](const CsHnd* a, const CsHnd* b) {
            // Handles are created as the clicks go on, so a slot may still be empty here.
            if (!a || !b) return;
            vpt.DRAW_LINE(a->m_pos, b->m_pos, BRUSH_GREEN);
            if (drawDistance) vpt.DRAW_DISTANCE(a->m_pos, b->m_pos, nullptr);
        };
        switch (mode) {
            case kModeDiameter:
                pair(m_firstHnd.Obj(), m_secondHnd.Obj());
                break;
            case kMode3Pnt: {
                const Hnd* active = m_activeHnd.Obj();
                // The centre itself can be the active handle, and the line would then have no
                // length.
                if (active && centre && active != static_cast<const Hnd*>(centre)) {
                    vpt.DRAW_LINE(active->m_pos, centre->m_pos, BRUSH_GREEN);
                    // The line runs to the centre, but the distance shown is the one to the first
                    // handle.
                    if (drawDistance && m_firstHnd) vpt.DRAW_DISTANCE(active->m_pos, m_firstHnd.Obj()->m_pos, nullptr);
                }
                break;
            }
            case kModeElliptic:
                pair(centre, m_radiusHnd.Obj());
                pair(centre, m_bHnd.Obj());
                break;
            default:
                pair(centre, m_radiusHnd.Obj());
                break;
        }
    }
    // 2.
    if (drawCurve) {
        Container<BaseSegment<double>> segs;
        // The segments are built in the tool's own coordinates around the origin; f carries them
        // to their place afterwards. An ellipse needs both radii above zero, otherwise segs stays
        // empty and nothing is drawn.
        if (mode != kModeElliptic) NurbsSegment<double>::CircleCS(segs, A);
        else if (A > 0.0 && B > 0.0) NurbsSegment<double>::EllipseCS(segs, A, B);
        BaseSegment<double>::TransfCsToWorld(segs, f);
        if (segs.Count() > 0) vpt.DRAW_CUR_SCR(segs, false, BRUSH_GREY);
    }
    // 3.
    if (drawDistance && centre)
        if (const DepthHnd* depth = m_depthHnd.Obj()) vpt.DRAW_DISTANCE(centre->m_pos, depth->m_pos, nullptr);
}
