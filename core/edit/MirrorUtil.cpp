// The mirror utility's plane test and mesh edits.
#include "core/edit/MirrorUtil.h"

#include "core/edit/UtilMeshEdit.h"
#include "core/edit/VectorTool.h"
#include "core/mesh/Polys.h"
#include "core/options/Opt.h"
#include "core/scene/GObj.h"
#include "core/scene/Wrap.h"
#include "core/tools/Util.h"

bool MirrorUtilHasPlane(const CSys<double>& tool, const Vec3<double>& p, const Vec3<double>& e)
{
    Vec3<double> u = e - p;
    if (!u.Normalize()) return false;
    return tool.K.Cross(u).Length() > kMirrorUtilMinNormal;
}

void MirrorUtilMesh(Polys& mesh, const CSys<double>& tool, const Vec3<double>& p, const Vec3<double>& e, bool keep)
{
    if (!keep) {
        mesh.RemPolys();
        mesh.RemNurbs();
    }
    UtilMeshEdit::ForgetPoints(mesh);
    mesh.Mirror(tool, p, e);
    UtilMeshEdit::Write(mesh);
}

bool MirrorUtilEditMesh(Wrap& wrap, const CSys<double>& tool, const Vec3<double>& p, const Vec3<double>& e, bool keep,
                        bool meshMode)
{
    if (!UtilMeshEdit::IsEditable(wrap)) return false;
    UtilMeshEdit edit(wrap);
    GObj* obj = edit.Obj();
    if (meshMode && obj) {
        const CSys<double> node = wrap.NodeCSys();
        CSys<double> local;
        node.CalcCSysWorldToCs(local, tool);
        Vec3<double> lp, le;
        node.CalcPntWorldToCs(lp, p);
        node.CalcPntWorldToCs(le, e);
        MirrorUtilMesh(obj->m_polys, local, lp, le, keep);
    }
    return true;
}

void MirrorUtilModify(Util& util, const VectorTool& tool, Wrap& wrap, int index, Scene& scene)
{
    const Hnd* pivot = tool.PivotHnd();
    const Hnd* dir = tool.m_dirHnd.Obj();
    if (!pivot || !dir) return;
    CSys<double> sys;
    if (!tool.CalcToolCSys(sys)) return;
    const Vec3<double> p = pivot->m_pos, e = dir->m_pos;
    if (!MirrorUtilHasPlane(sys, p, e)) return;
    const CSys<double> node = wrap.NodeCSys();
    CSys<double> mirrored = node;
    sys.MirrorCSys(mirrored, p, e);
    const bool keep = UtilMeshEdit::OptionInt(Opt::kMirrorClone, 1) != 0;
    if (!MirrorUtilEditMesh(wrap, sys, p, e, keep, util.UtilMode() == 1) && util.UtilMode() == 1)
        UtilMeshEdit::ReportNotEditable();
    // The wrap under the work UCS has no clone list: its clone steps are skipped.
    const bool clones = index >= 0;
    if (keep) {
        wrap.SetNodeCSys(wrap.NodeCSys(), true);
        if (util.UtilMode() == 1) {
            if (clones) util.RefreshWrapClones(wrap, index, 0, scene);
            return;
        }
        if (!clones || util.RefreshWrapClones(wrap, index, 1, scene) < 1) return;
        const Container<SSlave<Wrap>>* list = util.ClonesC()[index];
        const SSlave<Wrap>* clone = list && list->Count() > 0 ? (*list)[0] : nullptr;
        if (Wrap* w = clone ? clone->Obj() : nullptr) w->SetNodeCSys(mirrored, true);
        return;
    }
    if (clones) util.RefreshWrapClones(wrap, index, 0, scene);
    wrap.SetNodeCSys(util.UtilMode() == 0 ? mirrored : wrap.NodeCSys(), true);
}
