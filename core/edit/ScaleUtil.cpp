// The scale utility's node origins and mesh edits.
#include "core/edit/ScaleUtil.h"

#include "core/edit/UtilMeshEdit.h"
#include "core/edit/VectorTool.h"
#include "core/mesh/Polys.h"
#include "core/mesh/PolysExtrude.h"
#include "core/options/Opt.h"
#include "core/scene/GObj.h"
#include "core/scene/Wrap.h"
#include "core/tools/Util.h"

#include <cmath>

Vec3<double> ScaleUtilNodeOrigin(const Vec3<double>& o, const CSys<double>& tool, const Vec3<double>& p, double s,
                                 int type)
{
    const Vec3<double>& x = tool.I;
    const Vec3<double>& y = tool.J;
    const Vec3<double>& z = tool.K;
    const Vec3<double> d = o - p;
    switch (type) {
        case ScaleAlongAxis: {
            if (x == Vec3<double>(0, 0, 0)) return o;
            const double xx = x.Dot(x);
            const double t = xx == 0 ? 0.0 : d.Dot(x) / xx;
            const Vec3<double> foot = p + x * t;
            return p + (foot - p) * s + (o - foot);
        }
        case ScaleInPlane:
            return p + x * (s * d.Dot(x)) + y * (s * d.Dot(y)) + z * d.Dot(z);
        case ScaleUniform:
            return p + x * (s * d.Dot(x)) + y * (s * d.Dot(y)) + z * (std::fabs(s) * d.Dot(z));
        default:
            return o;
    }
}

bool ScaleUtilMesh(Polys& mesh, const CSys<double>& sys, double s, int type)
{
    if (!(std::fabs(s) >= kScaleUtilMinFactor)) return false;
    mesh.RemPolys();
    mesh.RemNurbs();
    UtilMeshEdit::ForgetPoints(mesh);
    mesh.ScaleLast(sys, s, type, mesh.pols.Count(), mesh.pnts.Count());
    if (type == ScaleAlongAxis && s < 0 && sys.I != Vec3<double>(0, 0, 0)) mesh.FlipPolysUV();
    UtilMeshEdit::Write(mesh);
    return true;
}

bool ScaleUtilEditMesh(Wrap& wrap, const CSys<double>& sys, double s, int type, bool meshMode)
{
    if (!UtilMeshEdit::IsEditable(wrap)) return false;
    UtilMeshEdit edit(wrap);
    GObj* obj = edit.Obj();
    if (meshMode && obj) {
        CSys<double> local;
        wrap.NodeCSys().CalcCSysWorldToCs(local, sys);
        ScaleUtilMesh(obj->m_polys, local, s, type);
    }
    return true;
}

void ScaleUtilModify(Util& util, const VectorTool& tool, Wrap& wrap)
{
    const Hnd* pivot = tool.PivotHnd();
    if (!tool.m_dirHnd.Obj() || !pivot) return;
    CSys<double> sys;
    if (!tool.CalcToolCSys(sys)) return;
    const Vec3<double> p = pivot->m_pos;
    const double s = tool.ScaleValue();
    CSys<double> about = sys;
    about.origin = p;
    const bool editable = ScaleUtilEditMesh(wrap, about, s, UtilMeshEdit::OptionInt(Opt::kScaleType, ScaleAlongAxis),
                                            util.UtilMode() == 1);
    if (!editable && util.UtilMode() == 1) UtilMeshEdit::ReportNotEditable();
    CSys<double> cs = wrap.NodeCSys();
    if (util.UtilMode() == 0)
        cs.origin = ScaleUtilNodeOrigin(cs.origin, sys, p, s, UtilMeshEdit::OptionInt(Opt::kScaleType, ScaleAlongAxis));
    wrap.SetNodeCSys(cs, true);
}
