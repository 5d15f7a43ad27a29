// ScaleUtil: the scale utility (its construction, buttons, node origins and mesh edits).
#include "core/edit/ScaleUtil.h"

#include "core/cell/model/Tag.h"
#include "core/foundation/Language.h"
#include "core/mesh/Polys.h"
#include "core/mesh/PolysExtrude.h"
#include "core/options/Opt.h"
#include "core/scene/EditMesh.h"
#include "core/scene/GObj.h"
#include "core/scene/Wrap.h"

#include <cmath>

// Scales objects about the pivot of a vector tool, along one axis, in a plane or in space. Modify
// reads pivot, factor and system from the tool, passes the mesh step to ScaleUtilEditMesh, and in
// Node mode moves the node's origin with ScaleUtilNodeOrigin. The node's axes are never scaled, so
// in Node mode objects move apart or together without changing size.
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
            // Dividing by the squared length makes the length of X irrelevant. If that square
            // underflows to 0, foot is p and the result is o again.
            const double t = xx == 0 ? 0.0 : d.Dot(x) / xx;
            const Vec3<double> foot = p + x * t;
            // Only the part along X is scaled; the offset from the axis is kept. With p at 0, X =
            // (1, 0, 0), s = 0.5 and o = (4, 2, 0), foot is (4, 0, 0) and the result (2, 2, 0).
            return p + (foot - p) * s + (o - foot);
        }
        case ScaleInPlane:
            // The dot products are not divided by lengths, so here and in the next case the axes
            // must be perpendicular unit vectors.
            return p + x * (s * d.Dot(x)) + y * (s * d.Dot(y)) + z * d.Dot(z);
        case ScaleUniform:
            return p + x * (s * d.Dot(x)) + y * (s * d.Dot(y)) + z * (std::fabs(s) * d.Dot(z));
        default:
            return o;
    }
}

bool ScaleUtilMesh(GObj& obj, const CSys<double>& sys, double s, int type)
{
    // Written as a negated comparison because NaN fails every comparison and so ends here too,
    // before any polygon is removed.
    if (!(std::fabs(s) >= kScaleUtilMinFactor)) return false;
    Polys& mesh = obj.m_polys;
    mesh.RemPolys();
    mesh.RemNurbs();
    ToolUtil::UnwritePnts(obj);
    mesh.ScaleLast(sys, s, type, mesh.pols.Count(), mesh.pnts.Count());
    if (type == ScaleAlongAxis && s < 0 && sys.I != Vec3<double>(0, 0, 0)) mesh.FlipPolysUV();
    ToolUtil::WriteMesh(obj);
    return true;
}

bool ScaleUtilEditMesh(Wrap& wrap, const CSys<double>& sys, double s, int type, bool meshMode)
{
    if (!ToolUtil::HasEditableMesh(wrap)) return false;
    GObj* obj = ToolUtil::BeginMeshEdit(wrap);
    if (meshMode && obj) {
        CSys<double> local;
        wrap.NodeCSys().CalcCSysWorldToCs(local, sys);
        ScaleUtilMesh(*obj, local, s, type);
    }
    wrap.EditMeshM().End();
    return true;
}

namespace {

struct TypeButton {
    const char* label;
    int value;
    int column;
};
constexpr TypeButton kTypeButtons[] = {{"1D", ScaleAlongAxis, 1}, {"2D", ScaleInPlane, 2}, {"3D", ScaleUniform, 3}};

}  // namespace

ScaleUtil::ScaleUtil() : ToolUtil("VecT", &VectorTool::Create)
{
    if (VectorTool* tool = VecP()) SetIntDirt(tool->TagValueAt(VectorTool::kMode), VectorTool::kModeScale);
    IniPanel();
    AddModeButs();
    // Without the options or their tag the type buttons are left out; the mode buttons exist
    // already.
    const Opt* opt = g_opt.Obj();
    if (Tag* type = opt ? opt->TagValueAt(Opt::kScaleType) : nullptr)
        for (const TypeButton& b : kTypeButtons)
            AddToolBut(NewNoted<ChoiceBut>(LWMakeString(b.label), *type, b.value, Vec2<int>(b.column, 2)));
}

ScaleUtil::~ScaleUtil() = default;

const char* ScaleUtil::StartNote() const { return LWMakeString("Scale Snap"); }

void ScaleUtil::DrawToolHelpers(Viewport& v)
{
    if (VectorTool* tool = VecP()) tool->DrawHelpers(v, false);
}

void ScaleUtil::Modify(Wrap& wrap, int, Scene&)
{
    const VectorTool* tool = VecP();
    const Hnd* pivot = tool ? tool->PivotHnd() : nullptr;
    if (!wrap.IsValid() || !pivot || !tool->m_dirHnd.Obj()) return;
    CSys<double> sys;
    if (!tool->CalcToolCSys(sys)) return;
    const Vec3<double> p = pivot->m_pos;
    const double s = tool->ScaleValue();
    // The mesh step scales about the origin of the system it gets, so that origin is moved to the
    // pivot; the node step takes the pivot as a separate argument.
    CSys<double> about = sys;
    about.origin = p;
    if (!ScaleUtilEditMesh(wrap, about, s, OptInt(Opt::kScaleType), IsMeshMode()) && IsMeshMode()) ReportMeshError();
    CSys<double> cs = wrap.NodeCSys();
    if (!IsMeshMode()) cs.origin = ScaleUtilNodeOrigin(cs.origin, sys, p, s, OptInt(Opt::kScaleType));
    wrap.SetNodeCSys(cs, true);
}

ObjPanel* ScaleUtil_GetNumPanel() { return Choice::GetNumPanel(ScaleUtil::kShortKey); }
