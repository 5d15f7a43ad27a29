// NetTool's construction aids: the step count, segments, distances, angles, values, indices and
// the tangent lines, drawn on the owner's request.
#include "core/cell/model/Tag.h"
#include "core/foundation/DynamicString.h"
#include "core/gx/viewport/Viewport.h"
#include "core/tools/NetTool.h"

// The step count and the tangent lines have no flag: they depend only on the tool's own state.
void NetTool::DrawHelpers(Viewport& v, bool adjust, bool distances, bool angles, bool values, bool indices, bool lines)
{
    if (!IsPhased()) return;
    const int n = m_pntHnds.Count();
    const bool closed = LockedValue() == 1;
    // With 4 points, a closed chain has 4 segments, the last from point 3 back to point 0, and an
    // open one has 3.
    const int m = closed ? n : n - 1;
    // Wraps past the end for closed chains; the n test avoids a modulo by zero. Slots may be null,
    // so callers test the result.
    auto at = [&](int j) -> const Hnd* { return n > 0 ? m_pntHnds[j % n] : nullptr; };

    const Tag* step = LinkedTag(kStep);
    if (n >= 2 && step && step->Int() != 0 && IsSnapStepPossible()) {
        const Hnd* last = at(n - 1);
        const Hnd* prev = at(n - 2);
        if (last && prev) {
            Vec3<double> dir = last->m_pos - prev->m_pos;
            dir.Normalize();  // a zero segment gives a zero direction
            DynamicString<char> text;
            text.Printf(64, "s %d", CalcLastSegStepCount());
            v.DRAW_COMMENT_NORM(last->m_pos, dir, 1.0, 14, text.Text(), BRUSH_GREEN);
        }
    }
    if (lines)
        for (int j = 0; j < m; ++j)
            if (at(j) && at(j + 1)) v.DRAW_LINE(at(j)->m_pos, at(j + 1)->m_pos, BRUSH_GREY);
    if (distances) {
        for (int j = 0; j < m; ++j)
            if (at(j) && at(j + 1)) v.DRAW_DISTANCE(at(j)->m_pos, at(j + 1)->m_pos, nullptr);
        if (const DepthHnd* d = m_depthHnd.Obj()) d->DrawDim(v);
    }
    if (angles && (closed ? m > 0 : m > 1)) {
        // Each angle takes points j to j + 2. With 4 points a closed chain stops at j = 3 (points
        // 3, 0, 1), an open one at j = 1, since j = 2 would wrap to point 0.
        const int last = closed ? m - 1 : m - 2;
        for (int j = 0; j <= last; ++j)
            if (at(j) && at(j + 1) && at(j + 2))
                v.DRAW_ANGLE(at(j)->m_pos, at(j + 1)->m_pos, at(j + 2)->m_pos, BRUSH_DARK_GREEN);
    }
    if (values) {
        for (int j = 0; j < n; ++j)
            if (at(j)) at(j)->DrawValue(v);
    } else if (const Hnd* a = m_activeHnd.Obj(); a && a->m_val.IsValAdjust(adjust)) {
        a->DrawValue(v);
    }
    if (indices) {
        DynamicString<char> text;
        for (int j = 0; j < n; ++j) {
            if (!at(j)) continue;
            text.Printf(64, "%d", j);
            v.DRAW_TEXT_UP(at(j)->m_pos, 10, text.Text(), BRUSH_GREEN);
        }
    }
    if (m_tanHnds.Count() == 4) {
        const CsHnd* t[4];
        for (int k = 0; k < 4; ++k) {
            t[k] = m_tanHnds[k];
            // One missing or disabled handle leaves both lines undrawn. This returns from the
            // whole method, so an aid added after this block would be skipped too.
            if (!t[k] || !t[k]->m_enabled) return;
        }
        v.DRAW_LINE(t[0]->m_pos, t[1]->m_pos, BRUSH_DARK_GREEN);
        v.DRAW_LINE(t[2]->m_pos, t[3]->m_pos, BRUSH_DARK_GREEN);
    }
}
