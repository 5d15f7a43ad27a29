// Wall::AllocWallUV: the path and its offset (or the two half offsets) as the outline's lines,
// mitred, closed, filled, extruded with UVs, and the long faces' surfaces by the lines' ids.
#include "core/objects/Wall.h"

#include "core/curves/CGroups.h"
#include "core/curves/CurGroup.h"
#include "core/curves/Curs.h"
#include "core/edit/PrimSteps.h"
#include "core/foundation/Log.h"
#include "core/mesh/CVolumes.h"
#include "core/mesh/Polys.h"
#include "core/options/Options.h"

#include <cmath>

namespace {

using V3 = Vec3<double>;

void SetCurId(Cur& c, int id)
{
    for (int k = 0; k < c.segs.Count(); ++k)
        if (c.segs[k]) c.segs[k]->id = id;
}

// The curve's first or last point, false for a curve without segments.
bool EndPoint(const Cur& c, bool last, V3& out)
{
    if (c.segs.Count() == 0) return false;
    const BaseSegment<double>* s = c.segs[last ? c.segs.Count() - 1 : 0];
    if (!s) return false;
    s->CalcPnt(out, last ? s->EndT() : s->StartT());
    return true;
}

}  // namespace

int Wall::ProjectionAxis(const V3& z)
{
    const double x = std::fabs(z.x), y = std::fabs(z.y), w = std::fabs(z.z);
    if (w >= x && w >= y) return 2;
    return y >= x ? 1 : 0;
}

bool Wall::AllocWallUV(const VectorArray<V3, double>& path, const VectorArray<V3, double>& ends, int side, double width,
                       double height, int sketchColour, const char* leftSurface, const char* rightSurface,
                       const CSys<double>& frame, double tol, const char* mapName, st_UV_OPTIONS& uv)
{
    m_flat = std::fabs(height) < prim::kMinSize;
    if (path.m_count < 2 || side < 0 || side > 2 || !prim::Finite({width, height, tol})) return false;
    const e_PAxis axis = static_cast<e_PAxis>(ProjectionAxis(frame.K));
    // The offsets follow the path's turn; a path without one (straight) offsets as an
    // anticlockwise one does, so only a clockwise path turns the sign.
    const double s = frame.CalcAcwWorld(path) == 0 ? -1.0 : 1.0;

    // Clicks within tol of the one before are one corner: offsetting a near-zero edge turns the
    // outline over. A path whose last point repeats its first is a ring: closed by index, without
    // the repeat.
    const auto near = [tol](const V3& a, const V3& b) {
        return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
    };
    VectorArray<V3, double> pts;
    for (int k = 0; k < path.m_count; ++k) {
        if (pts.m_count > 0 && near(path[k], pts[pts.m_count - 1])) continue;
        const int n = pts.m_count;
        pts.Add(path[k], path.m_count);
        if (pts.m_count != n + 1) return false;
    }
    const bool closed = pts.m_count >= 4 && near(pts[pts.m_count - 1], pts[0]);
    if (closed) --pts.m_count;
    if (pts.m_count < 2) return false;

    Curs base(&m_elem);
    if (base.AddPolyLine(pts, closed, sketchColour, 1) < 0) return false;
    // The outline's two lines, each with the id of the face it bounds.
    Curs lines(&m_elem);
    int ids[2] = {0, 0};
    const auto addLine = [&](bool offset, double dist, int id) {
        const int at = lines.curs.Count();
        if (!offset) {
            lines.AddCurs(base);
        } else {
            Curs offset(&m_elem);
            base.OffsetCurs(offset, dist, 1, OFFSET_SIGNED, false, axis, tol);
            lines.AddCurs(offset);
        }
        if (lines.curs.Count() != at + 1 || !lines.curs[at]) return false;
        ids[at] = id;
        return true;
    };
    bool made = false;
    // An offset by no width appends nothing: no wall.
    if (side == 0) made = addLine(false, 0, kRightId) && addLine(true, -s * width, kLeftId);
    else if (side == 1) made = addLine(false, 0, kLeftId) && addLine(true, s * width, kRightId);
    else made = addLine(true, -s * width / 2, kLeftId) && addLine(true, s * width / 2, kRightId);
    if (!made) return false;
    lines.ReduceLines(0.001);
    if (lines.curs.Count() != 2 || !lines.curs[0] || !lines.curs[1]) return false;
    for (int c = 0; c < 2; ++c) SetCurId(*lines.curs[c], ids[c]);

    Cur& first = *lines.curs[0];
    Cur& second = *lines.curs[1];
    if (ends.m_count == 2 && !first.IsClosed() && !second.IsClosed()) {
        V3 start, end;
        if (EndPoint(first, false, start) && EndPoint(first, true, end)) {
            const BRay<double> r1(start, ends[0]), r2(end, ends[1]);
            for (Cur* c : {&first, &second}) {
                c->ExtendCurve(r1, true, false, axis);
                c->ExtendCurve(r2, false, true, axis);
            }
        }
    }
    lines.Connect2Curs(0, 1, sketchColour, axis);
    lines.Join(tol);

    int count = 0;
    for (int c = 0; c < lines.curs.Count(); ++c) count += lines.curs[c] != nullptr;
    Polys filled(m_elem);
    DynamicArray<int> pntIds;
    if (count == 2) {
        // Two loops: the ring and its hole. Grouping renumbers the segments; each loop takes
        // back the id of the line it comes from.
        DynamicArray<int> curIds;
        for (int c = 0; c < lines.curs.Count(); ++c) {
            const Cur* k = lines.curs[c];
            curIds.Add(k && k->segs.Count() > 0 && k->segs[0] ? k->segs[0]->id : 0, lines.curs.Count());
        }
        CGroups groups(lines, axis, tol);
        const auto restore = [&](Curs& loops) {
            for (int c = 0; c < loops.curs.Count(); ++c) {
                Cur* k = loops.curs[c];
                if (!k) continue;
                for (int j = 0; j < k->segs.Count(); ++j) {
                    if (!k->segs[j]) continue;
                    const int id = k->segs[j]->id;
                    const int src = id >= 0 && id < groups.segCur.m_count ? groups.segCur[id] : -1;
                    k->segs[j]->id = src >= 0 && src < curIds.m_count ? curIds[src] : 0;
                }
            }
        };
        for (int g = 0; g < groups.groups.Count(); ++g)
            if (CurGroup* grp = groups.groups[g]) {
                restore(grp->outlines);
                restore(grp->inlines);
            }
        CONVERT_Groups_Polys(filled, groups, tol, true, frame.K, tol, &pntIds);
    } else if (count == 1) {
        CONVERT_PolyLines_Polys(filled, lines, tol, &pntIds);
    }

    if (filled.pols.Count() == 0) return false;

    const int firstPnt = m_polys.pnts.Count(), firstPol = m_polys.pols.Count();
    if (height != 0) {
        if (uv.Active != 0) m_polys.uvMaps.AddEmptyMap(mapName ? mapName : "1", m_polys.pols.Count());
        ExtrudeUV(&filled, frame.K * height, 0, tol, &uv);
        // An outline that crossed itself extrudes open: such a wall is no answer.
        if (m_polys.pols.Count() == firstPol || !IsClosedSolid(m_polys, tol)) {
            m_polys.Reset();
            LogTimePrintf(nullptr, "Wall not built: the result would not be a closed solid; nothing was written.");
            return false;
        }
    } else {
        m_polys.AddPolysNurbsUV(filled, true, false, false);
    }

    if (!leftSurface && !rightSurface) return true;
    const int leftMat = leftSurface ? m_elem.AddMatRGBunique(DynamicString<char>(leftSurface), V3(1, 0, 0), 2) : -1;
    const int rightMat = rightSurface ? m_elem.AddMatRGBunique(DynamicString<char>(rightSurface), V3(0, 1, 0), 2) : -1;
    for (int p = firstPol; p < m_polys.pols.Count(); ++p) {
        Pol* pol = m_polys.pols[p];
        if (!pol) continue;
        int id = 0;
        for (int k = 0; k < pol->chain.m_count; ++k) {
            const int i = pol->chain[k] - firstPnt;
            if (i >= 0 && i < pntIds.m_count) id |= pntIds[i];
        }
        if (id == kLeftId && leftSurface) pol->matI = leftMat;
        else if (id == kRightId && rightSurface) pol->matI = rightMat;
    }
    return true;
}
