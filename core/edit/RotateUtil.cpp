// The rotate utility's node systems and mesh edits.
#include "core/edit/RotateUtil.h"

#include "core/edit/UtilMeshEdit.h"
#include "core/mesh/Polys.h"
#include "core/scene/GObj.h"
#include "core/scene/Wrap.h"

CSys<double> RotateUtilNodeCSys(const CSys<double>& cs, const CSys<double>& tool, double angle)
{
    CSys<double> out = cs;
    tool.RotateCSysACW(out, angle);
    return out;
}

void RotateUtilMesh(Polys& mesh, const CSys<double>& tool, double angle, int copies)
{
    if (copies <= 0) {
        mesh.RemPolys();
        mesh.RemNurbs();
    }
    // Each pass turns the whole mesh once more and writes it as new elements.
    const int passes = copies <= 0 ? 1 : copies;
    for (int k = 0; k < passes; ++k) {
        mesh.ClearElem();
        mesh.RotateAcwLast(tool, angle, mesh.pols.Count(), mesh.pnts.Count());
        UtilMeshEdit::Write(mesh);
    }
}

bool RotateUtilEditMesh(Wrap& wrap, const CSys<double>& tool, double angle, int copies, bool meshMode)
{
    if (!UtilMeshEdit::IsEditable(wrap)) return false;
    UtilMeshEdit edit(wrap);
    GObj* obj = edit.Obj();
    if (meshMode && obj) {
        CSys<double> local;
        wrap.NodeCSys().CalcCSysWorldToCs(local, tool);
        RotateUtilMesh(obj->m_polys, local, angle, copies);
    }
    return true;
}
