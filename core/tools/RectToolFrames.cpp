// RectTool: the rectangle and the frames handed to its owners (corners, transformation frame,
// plane frame, planar UV frame).
#include "core/tools/RectTool.h"

#include "core/cell/model/Tag.h"
#include "core/cell/values/ValueCells.h"
#include "core/mesh/PlanarUVCS.h"
#include "core/options/Options.h"

#include <cmath>

namespace {

using V3 = Vec3<double>;

V3 UnitOf(V3 v)
{
    v.Normalize();  // a zero vector stays zero
    return v;
}

// Phased, X and Y at least the least size, a tool frame (into frame) and the corners the mode has.
bool IsValidRect(const RectTool& t, CSys<double>& frame)
{
    if (!t.IsPhased()) return false;
    if (t.SizeXValue() < RectTool::kMinSize || t.SizeYValue() < RectTool::kMinSize) return false;
    if (!t.CalcToolCSys(frame)) return false;
    // The corners exist from the first mode rebuild that found a frame; before it there is no
    // rectangle to hand out.
    if (!t.m_cornerHnd[RectTool::kC0] || !t.m_cornerHnd[RectTool::kC1]) return false;
    return t.ModeValue() == RectTool::kModeRotate || (t.m_cornerHnd[RectTool::kC2] && t.m_cornerHnd[RectTool::kC3]);
}

// The height scale that keeps a library item's proportions as the rectangle stretches; 1 without
// a shape, with a Z extent of 0, or for a shape without footprint.
double LibraryHeightScale(RectTool& t)
{
    Vec3<double> ext;
    if (!t.CurShapeExtents(ext) || ext.z == 0.0) return 1.0;
    const double footprint = std::sqrt(ext.x * ext.x + ext.y * ext.y);
    if (!(footprint > RectTool::kMinSize)) return 1.0;
    const double x = t.SizeXValue();
    const double y = t.SizeYValue();
    return ext.z / footprint * std::sqrt(x * x + y * y);
}

}  // namespace

bool RectTool::CalcRectangle(VectorArray<Vec3<double>, double>& points)
{
    CSys<double> f;
    if (!IsValidRect(*this, f)) return false;
    // Storage of four points or more is reused; shorter storage grows (a failed growth leaves the
    // array as it was).
    points.ReAlloc(4);
    if (points.m_count != 4) return false;
    const V3 c0 = m_cornerHnd[kC0].Obj()->m_pos;
    const V3 c1 = m_cornerHnd[kC1].Obj()->m_pos;
    points[0] = c0;
    points[1] = c1;
    if (ModeValue() == kModeRotate) {
        const V3 side = UnitOf(f.J) * (SignYValue() * SizeYValue());
        points[2] = c1 + side;
        points[3] = c0 + side;
    } else {
        points[2] = m_cornerHnd[kC2].Obj()->m_pos;
        points[3] = m_cornerHnd[kC3].Obj()->m_pos;
    }
    return true;
}

bool RectTool::CalcTransfCS(CSys<double>& frame, bool withoutHeight)
{
    CSys<double> f;
    if (!IsValidRect(*this, f)) return false;
    const double e = LibraryHeightScale(*this);
    int o = 0;
    OrientValue(o);
    const V3 c0 = m_cornerHnd[kC0].Obj()->m_pos;
    const V3 c1 = m_cornerHnd[kC1].Obj()->m_pos;
    // The axes span the rectangle; turned (o not 0) the owner's X runs along the rectangle's Y side.
    if (ModeValue() == kModeRotate) {
        const V3 side = UnitOf(f.J) * (SignYValue() * SizeYValue());
        f.origin = o == 0 ? c0 : c1;
        f.I = o == 0 ? c1 - c0 : side;
        f.J = o == 0 ? side : c0 - c1;
    } else {
        const V3 c2 = m_cornerHnd[kC2].Obj()->m_pos;
        const V3 c3 = m_cornerHnd[kC3].Obj()->m_pos;
        f.origin = o == 0 ? c0 : c1;
        f.I = o == 0 ? c1 - c0 : c2 - c1;
        f.J = o == 0 ? c3 - c0 : c0 - c1;
    }
    const DepthHnd* depth = m_depthHnd.Obj();
    const double h = depth ? depth->Value() : 0.0;
    f.K = f.K * ((!withoutHeight && depth && h != 0.0) ? h : e);
    frame = f;
    return true;
}

void RectTool::CalcTransfCSysXY(CSys<double>& frame) const
{
    const double x = SizeXValue() * SignXValue();
    const double y = SizeYValue() * SignYValue();
    double h = 0.0;
    if (DepthTypeValue() == 1)
        if (const Tag* t = LinkedTag(kDepth))
            if (const DblCell* d = dynamic_cast<const DblCell*>(t->Value())) h = d->Value();
    frame.I = V3(x, 0.0, 0.0);
    frame.J = V3(0.0, y, 0.0);
    frame.K = V3(0.0, 0.0, h != 0.0 ? -h : -1.0);
    frame.origin = V3(-x / 2.0, -y / 2.0, 0.0);
}

void RectTool::CalcUvCSys(PlanarUVCS<double>& uv, const st_UV_OPTIONS& options, const CSys<double>* target)
{
    CSys<double> f;
    // Owners ask only for a valid rectangle; for any other uv stays as it was.
    if (!CalcTransfCS(f, true)) return;
    V3 u = UnitOf(f.I) * options.SizeU;
    V3 v = UnitOf(f.J) * options.SizeV;
    V3 p = f.origin;
    // The texture starts at the corner that stays in place.
    const int mode = ModeValue();
    if ((mode == kModeCorner || mode == kModeRotate) && m_fixCorner >= 0 && m_fixCorner < 4)
        if (const CsHnd* fixed = m_cornerHnd[m_fixCorner].Obj()) p = fixed->m_pos;
    if (target) {
        CSys<double> local;
        local.I = u;
        local.J = v;
        local.K = f.K;
        local.origin = p;
        target->CalcCSysWorldToCs(local, CSys<double>(local));
        u = local.I;
        v = local.J;
        p = local.origin;
    }
    uv.origin = p;
    uv.uPnt = p + u;
    uv.vPnt = p + v;
}
