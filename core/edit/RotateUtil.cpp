// The rotate utility's node systems and mesh edits.
#include "core/edit/RotateUtil.h"

#include "core/cell/model/Tag.h"
#include "core/edit/AngleTool.h"
#include "core/edit/UtilMeshEdit.h"
#include "core/mesh/Polys.h"
#include "core/options/Opt.h"
#include "core/scene/GObj.h"
#include "core/scene/Wrap.h"
#include "core/tools/CsArea.h"
#include "core/tools/Util.h"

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

void RotateUtilModify(Util& util, const AngleTool& tool, Wrap& wrap, int index, Scene& scene)
{
    CSys<double> sys;
    if (!tool.CalcToolCSys(sys)) return;
    const CsCloned* clone = tool.CloneP();
    const Tag* clonedTag = clone ? clone->TagValueAt(CsCloned::kCloned) : nullptr;
    const Tag* countTag = clone ? clone->TagValueAt(CsCloned::kCount) : nullptr;
    const bool cloned = clonedTag && clonedTag->Int() == 1;
    const int count = countTag && countTag->Int() > 1 ? countTag->Int() : 1;
    double angle = tool.AngleValue();
    if (cloned && UtilMeshEdit::OptionInt(Opt::kModifySegFull, 0) == 1) angle /= count;
    const bool editable = RotateUtilEditMesh(wrap, sys, angle, cloned ? count : 0, util.UtilMode() == 1);
    if (!editable && util.UtilMode() == 1) UtilMeshEdit::ReportNotEditable();
    // The wrap under the work UCS has no clone list: its clone steps are skipped.
    const bool clones = index >= 0;
    const CSys<double> node = wrap.NodeCSys();
    if (cloned) {
        wrap.SetNodeCSys(node, true);
        if (util.UtilMode() == 1) {
            if (clones) util.RefreshWrapClones(wrap, index, 0, scene);
            return;
        }
        if (!clones || util.RefreshWrapClones(wrap, index, count, scene) < 1) return;
        const Container<SSlave<Wrap>>* list = util.ClonesC()[index];
        for (int j = 0; list && j < list->Count(); ++j) {
            const SSlave<Wrap>* c = (*list)[j];
            if (Wrap* w = c ? c->Obj() : nullptr) w->SetNodeCSys(RotateUtilNodeCSys(node, sys, (j + 1) * angle), true);
        }
        return;
    }
    if (clones) util.RefreshWrapClones(wrap, index, 0, scene);
    wrap.SetNodeCSys(util.UtilMode() == 0 ? RotateUtilNodeCSys(node, sys, angle) : node, true);
}
