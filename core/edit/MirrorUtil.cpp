// MirrorUtil: the mirror utility (its construction, buttons, plane test and node and mesh steps).
#include "core/edit/MirrorUtil.h"

#include "core/cell/model/Tag.h"
#include "core/foundation/Language.h"
#include "core/mesh/Polys.h"
#include "core/options/Opt.h"
#include "core/scene/EditMesh.h"
#include "core/scene/GObj.h"
#include "core/scene/Wrap.h"

// Mirrors an object's mesh or its node across the plane spanned by the tool's Z axis and the line
// from p to e. Modify takes the tool's system and both handle positions, lets this test reject
// degenerate lines, then runs the mesh step and finally places the node and its clones. World
// coordinates are used until MirrorUtilEditMesh converts them for the mesh.
bool MirrorUtilHasPlane(const CSys<double>& tool, const Vec3<double>& p, const Vec3<double>& e)
{
    Vec3<double> u = e - p;
    if (!u.Normalize()) return false;
    // With K = (0, 0, 1), a line along X gives length 1 and passes, while a line along Z gives 0
    // and fails.
    return tool.K.Cross(u).Length() > kMirrorUtilMinNormal;
}

void MirrorUtilMesh(GObj& obj, const CSys<double>& tool, const Vec3<double>& p, const Vec3<double>& e, bool keep)
{
    // The old elements have to go before the mirrored mesh is written, or both would remain in the
    // host.
    if (!keep) {
        obj.m_polys.RemPolys();
        obj.m_polys.RemNurbs();
    }
    ToolUtil::UnwritePnts(obj);
    obj.m_polys.Mirror(tool, p, e);
    ToolUtil::WriteMesh(obj);
}

bool MirrorUtilEditMesh(Wrap& wrap, const CSys<double>& tool, const Vec3<double>& p, const Vec3<double>& e, bool keep,
                        bool meshMode)
{
    if (!ToolUtil::HasEditableMesh(wrap)) return false;
    GObj* obj = ToolUtil::BeginMeshEdit(wrap);
    if (meshMode && obj) {
        const CSys<double> node = wrap.NodeCSys();
        CSys<double> local;
        // The mesh's points are in the node's coordinates, so the system and both points must all
        // be converted before mirroring.
        node.CalcCSysWorldToCs(local, tool);
        Vec3<double> lp, le;
        node.CalcPntWorldToCs(lp, p);
        node.CalcPntWorldToCs(le, e);
        MirrorUtilMesh(*obj, local, lp, le, keep);
    }
    // Ends the edit begun above in Node mode too, and also when no object came back.
    wrap.EditMeshM().End();
    return true;
}

MirrorUtil::MirrorUtil() : ToolUtil("VecT", &VectorTool::Create)
{
    if (VectorTool* tool = VecP()) SetIntDirt(tool->TagValueAt(VectorTool::kMode), VectorTool::kModeCentre);
    IniPanel();
    AddModeButs();
}

MirrorUtil::~MirrorUtil() = default;

const char* MirrorUtil::StartNote() const { return LWMakeString("Mirror Snap"); }

void MirrorUtil::DrawToolHelpers(Viewport& v)
{
    if (VectorTool* tool = VecP()) tool->DrawHelpers(v, false);
}

void MirrorUtil::Modify(Wrap& wrap, int index, Scene& scene)
{
    const VectorTool* tool = VecP();
    const Hnd* pivot = tool ? tool->PivotHnd() : nullptr;
    const Hnd* dir = tool ? tool->m_dirHnd.Obj() : nullptr;
    if (!wrap.IsValid() || !pivot || !dir) return;
    CSys<double> sys;
    if (!tool->CalcToolCSys(sys)) return;
    const Vec3<double> p = pivot->m_pos, e = dir->m_pos;
    if (!MirrorUtilHasPlane(sys, p, e)) return;
    // The node's system is read before the mesh edit; both the unchanged and the mirrored
    // placement below derive from this copy.
    const CSys<double> node = wrap.NodeCSys();
    CSys<double> mirrored = node;
    sys.MirrorCSys(mirrored, p, e);
    const bool keep = OptInt(Opt::kMirrorClone) != 0;
    // The mesh step stands first in the condition so that it runs in both modes; its failure is
    // reported in Mesh mode only.
    if (!MirrorUtilEditMesh(wrap, sys, p, e, keep, IsMeshMode()) && IsMeshMode()) ReportMeshError();
    if (keep) {
        wrap.SetNodeCSys(node, true);
        if (IsMeshMode()) {
            // In Mesh mode the copy lies inside the mesh itself, so no node clone is wanted.
            RefreshClones(wrap, index, 0, scene);
            return;
        }
        RefreshClones(wrap, index, 1, scene);
        // One clone was requested, so it has index 0; the source node was put back above.
        if (Wrap* clone = CloneAt(index, 0)) clone->SetNodeCSys(mirrored, true);
        return;
    }
    RefreshClones(wrap, index, 0, scene);
    // In Mesh mode the points already carry the reflection; mirroring the node as well would apply
    // it twice.
    wrap.SetNodeCSys(IsMeshMode() ? node : mirrored, true);
}

ObjPanel* MirrorUtil_GetNumPanel() { return Choice::GetNumPanel(MirrorUtil::kShortKey); }
