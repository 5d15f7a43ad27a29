// BThumbDraw: a curve drawn into a thumbnail as straight pieces.
#include "core/library/BThumbDraw.h"

#include "core/curves/Cur.h"

// Joins sampled points of each segment with straight lines through the host's DRAW_LINE_SEG,
// skipping null segments. A cubic segment with 4 control points gives 8 * (4 - 3) = 8 pieces.
void BThumbDraw::DRAW_CURVE(const Cur& curve)
{
    for (int s = 0; s < curve.segs.Count(); ++s) {
        const BaseSegment<double>* seg = curve.segs[s];
        if (!seg) continue;
        const int n = seg->IsLine() ? 1 : 8 * (seg->Count() - seg->Degree());
        if (n < 1) continue;
        const double t0 = seg->StartT(), t1 = seg->EndT();
        Vec3<double> a, b;
        seg->CalcPnt(a, t0);
        for (int k = 1; k <= n; ++k) {
            seg->CalcPnt(b, t0 + (t1 - t0) * k / n);
            DRAW_LINE_SEG(a, b, 3);
            a = b;
        }
    }
}
