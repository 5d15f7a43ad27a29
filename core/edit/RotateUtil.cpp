// RotateUtil: the rotate utility (its construction, buttons, angle and the node and mesh steps).
#include "core/edit/RotateUtil.h"

#include "core/cell/model/Tag.h"
#include "core/foundation/Language.h"
#include "core/mesh/Polys.h"
#include "core/options/Opt.h"
#include "core/scene/EditMesh.h"
#include "core/scene/GObj.h"
#include "core/scene/Wrap.h"
#include "core/tools/CsArea.h"

// Turns objects about the Z axis of an angle tool. Modify takes the tool's system and the step
// from CalcAngle, runs the mesh step through RotateUtilEditMesh, then refreshes the clones and
// sets the node systems. A pass turns either the mesh points or the node systems, since turning
// both would turn the object twice.
CSys<double> RotateUtilNodeCSys(const CSys<double>& cs, const CSys<double>& tool, double angle)
{
    CSys<double> out = cs;
    tool.RotateCSysACW(out, angle);
    return out;
}

void RotateUtilMesh(GObj& obj, const CSys<double>& tool, double angle, int copies)
{
    Polys& mesh = obj.m_polys;
    // With copies the host polygons stay as the original; without, they must go first, or the
    // turned mesh would stand beside the old one.
    if (copies <= 0) {
        mesh.RemPolys();
        mesh.RemNurbs();
    }
    // Each pass turns the whole mesh once more and writes it as new elements.
    const int passes = copies <= 0 ? 1 : copies;
    // The points are not reset between passes, so the turns add up: angle 30 with 3 copies writes
    // the mesh at 30, 60 and 90.
    for (int k = 0; k < passes; ++k) {
        mesh.ClearElem();
        mesh.RotateAcwLast(tool, angle, mesh.pols.Count(), mesh.pnts.Count());
        ToolUtil::WriteMesh(obj);
    }
}

bool RotateUtilEditMesh(Wrap& wrap, const CSys<double>& tool, double angle, int copies, bool meshMode)
{
    if (!ToolUtil::HasEditableMesh(wrap)) return false;
    GObj* obj = ToolUtil::BeginMeshEdit(wrap);
    if (meshMode && obj) {
        CSys<double> local;
        wrap.NodeCSys().CalcCSysWorldToCs(local, tool);
        RotateUtilMesh(*obj, local, angle, copies);
    }
    // Closes the edit in Node mode and for a null object too. True means the mesh was editable,
    // not that points moved.
    wrap.EditMeshM().End();
    return true;
}

RotateUtil::RotateUtil() : ToolUtil("AngT", &AngleTool::Create)
{
    if (AngleTool* tool = AngP()) SetIntDirt(tool->TagValueAt(AngleTool::kMode), 0);
    SetIntDirt(CloneTag(CsCloned::kEnabled), 1);
    IniPanel();
    AddModeButs();
    AddCloneButs(m_cloneBut, m_minusBut, m_plusBut);
}

RotateUtil::~RotateUtil() = default;

const char* RotateUtil::StartNote() const { return LWMakeString("Rotate Snap"); }

void RotateUtil::Refresh()
{
    if (!IsDirty()) return;
    Util::Refresh();
    ShowCloneButs(m_cloneBut, m_minusBut, m_plusBut);
}

void RotateUtil::DrawToolHelpers(Viewport& v)
{
    if (AngleTool* tool = AngP()) tool->DrawHelpers(v, false, false);
}

double RotateUtil::CalcAngle() const
{
    const AngleTool* tool = AngP();
    const double angle = tool ? tool->AngleValue() : 0.0;
    // With a shared angle of 90 and 3 clones the step is 30, so the last clone lands on 90.
    return IsStepShared() ? angle / CloneCount() : angle;
}

void RotateUtil::Modify(Wrap& wrap, int index, Scene& scene)
{
    const AngleTool* tool = AngP();
    CSys<double> sys;
    if (!wrap.IsValid() || !tool || !tool->CalcToolCSys(sys)) return;
    const double angle = CalcAngle();
    // Read once, before any change: every clone is placed from this system by its own multiple of
    // the step, not from the clone before it.
    const CSys<double> node = wrap.NodeCSys();
    if (IsCloned()) {
        const int count = CloneCount();
        if (!RotateUtilEditMesh(wrap, sys, angle, count, IsMeshMode()) && IsMeshMode()) ReportMeshError();
        wrap.SetNodeCSys(node, true);
        // The copies are already elements of the mesh, so no clones are kept beside them.
        if (IsMeshMode()) {
            RefreshClones(wrap, index, 0, scene);
            return;
        }
        RefreshClones(wrap, index, count, scene);
        for (int j = 0; j < count; ++j)
            if (Wrap* clone = CloneAt(index, j))
                clone->SetNodeCSys(RotateUtilNodeCSys(node, sys, (j + 1) * angle), true);
        return;
    }
    if (!RotateUtilEditMesh(wrap, sys, angle, 0, IsMeshMode()) && IsMeshMode()) ReportMeshError();
    RefreshClones(wrap, index, 0, scene);
    wrap.SetNodeCSys(IsMeshMode() ? node : RotateUtilNodeCSys(node, sys, angle), true);
}

ObjPanel* RotateUtil_GetNumPanel() { return Choice::GetNumPanel(RotateUtil::kShortKey); }
