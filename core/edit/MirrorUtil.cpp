// The mirror utility's plane test and mesh edits.
#include "core/edit/MirrorUtil.h"

#include "core/edit/UtilMeshEdit.h"
#include "core/mesh/Polys.h"
#include "core/scene/GObj.h"
#include "core/scene/Wrap.h"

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
