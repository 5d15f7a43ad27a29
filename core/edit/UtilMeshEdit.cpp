// The transform utilities' mesh edit on one wrap and its write steps.
#include "core/edit/UtilMeshEdit.h"

#include "core/cell/model/Tag.h"
#include "core/foundation/Language.h"
#include "core/foundation/SysIO.h"
#include "core/mesh/Polys.h"
#include "core/options/Opt.h"
#include "core/scene/EditMesh.h"
#include "core/scene/GObj.h"
#include "core/scene/Wrap.h"

// Holds a mesh edit open on one wrap for as long as its object lives, and supplies the steps
// around it: a test of the wrap's kind, a message for a refused wrap, an option read and the write
// into the host elements.
static_assert((OBJ_ALLOC_POLYS | OBJ_ALLOC_UV) == UtilMeshEdit::kFlags);

UtilMeshEdit::UtilMeshEdit(Wrap& wrap)
    : m_wrap(wrap), m_obj(wrap.EditMeshM().Begin(OBJ_ALLOC_POLYS | OBJ_ALLOC_UV).Obj())
{
}

UtilMeshEdit::~UtilMeshEdit() { m_wrap.EditMeshM().End(); }

GObj* UtilMeshEdit::Obj() const { return m_obj; }

bool UtilMeshEdit::IsEditable(const Wrap& wrap)
{
    return wrap.m_kind == Wrap::kKindHostMesh || wrap.m_kind == Wrap::kKindKaldoObj;
}

void UtilMeshEdit::ForgetPoints(Polys& mesh)
{
    // Only the host indexes are overwritten; the point count stays as it is.
    for (int k = 0; k < mesh.pnts.elemI.m_count; ++k) mesh.pnts.elemI.m_array[k] = -1;
}

void UtilMeshEdit::ReportNotEditable()
{
    if (SysIO* io = sys.ObjDefer())
        io->MessageErrorLatched(LWMakeString("Mesh is not editable!"),
                                LWMakeString("Mesh mode works only with Editable Mesh or KALDO Objects!"));
}

int UtilMeshEdit::OptionInt(int position, int fallback)
{
    Opt* opt = g_opt.Obj();
    // A missing options tree and a missing item both end in the fallback.
    const Tag* t = opt ? opt->TagValueAt(position) : nullptr;
    return t ? t->Int() : fallback;
}

void UtilMeshEdit::Write(Polys& mesh)
{
    if (!mesh.elem) return;
    mesh.elem->WritePolys(mesh.pols, mesh.uvMaps, nullptr);
    mesh.elem->DrawSurfaces(mesh.surfs, mesh.pnts);
}
