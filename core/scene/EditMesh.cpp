// EditMesh: a node's edit state: its input elements, the object it edits between Begin and End,
// its snap object and its down system.
#include "core/scene/EditMesh.h"

#include "core/foundation/SysIO.h"
#include "core/mesh/QuadElem.h"
#include "core/scene/Scene.h"
#include "core/scene/Wrap.h"

#include <new>

namespace {
// A missing SysIO object gives the same answer as the LightWave build, so without one no input
// elements, edit object or snap object are made.
bool IsLightWave()
{
    SysIO* s = sys.ObjDefer();
    return !s || s->HostBuild() == SysIO::HostBuild_LightWave;
}

SSlave<GObj> HandleOf(GObj* obj)
{
    SSlave<GObj> h;
    h = obj;
    return h;
}
}  // namespace

EditMesh::~EditMesh()
{
    m_snapObj.ResetObj();
    // Emptied before m_editObj is deleted, since the handle may name that very object.
    m_edited = static_cast<const GObj*>(nullptr);
    m_editObj.ResetObj();
    m_elem.ResetObj();
    m_downCSys.ResetObj();
}

Elements* EditMesh::ElemInDefer()
{
    if (m_elem || IsLightWave()) return m_elem.Obj();
    Elements* e = m_wrap.m_scene ? m_wrap.m_scene->NewHostElements() : nullptr;
    if (!e) return nullptr;
    // Stored before the fill, so later calls return these elements without reading the node's mesh
    // again.
    m_elem.SetObj(e);
    m_wrap.ExportPlatfMeshToElemIn(*e);
    return e;
}

// A host mesh node gets a fresh object on each call, replacing the last one while the input
// elements stay. A kKindKaldoObj node is edited in place, so m_editObj stays unused for it.
SSlave<GObj> EditMesh::EditObjDefer(ObjAllocFlag flags)
{
    if (IsLightWave()) return SSlave<GObj>();
    if (m_wrap.m_kind == Wrap::kKindHostMesh) {
        Elements* in = ElemInDefer();
        if (!in) return SSlave<GObj>();
        // The snap object may read the old edit object's elements: both are the input's.
        m_editObj.SetObj(new (std::nothrow) GObj(*in));
        if (!m_editObj) return SSlave<GObj>();
        m_editObj->Alloc(flags);
        return HandleOf(m_editObj.Obj());
    }
    GObj* obj = m_wrap.m_kind == Wrap::kKindKaldoObj ? m_wrap.GObjM() : nullptr;
    if (!obj) return SSlave<GObj>();
    obj->ResetGeom();
    // The input elements act as a snapshot. The first call takes it from the object, and each
    // later call puts it back, so a second Begin starts from the same input instead of adding to
    // the first result.
    if (m_elem) {
        obj->m_elem.CopyIn(*m_elem, true);
    } else {
        if (QuadElem* q = dynamic_cast<QuadElem*>(&obj->m_elem)) q->QuadElemOutToIn();
        if (Elements* e = m_wrap.m_scene ? m_wrap.m_scene->NewHostElements() : nullptr) {
            e->CopyIn(obj->m_elem, true);
            m_elem.SetObj(e);
        }
    }
    obj->Alloc(flags);
    return HandleOf(obj);
}

SSlave<GObj> EditMesh::Begin(ObjAllocFlag flags)
{
    // When no object can be edited the handle stays empty, no write is opened, and End returns at
    // once.
    m_edited = EditObjDefer(flags);
    if (GObj* g = m_edited.Obj()) g->m_elem.BuildBegin(m_wrap);
    return m_edited;
}

void EditMesh::End()
{
    GObj* g = m_edited.Obj();
    if (!g) return;
    const bool written = g->m_elem.BuildEnd();
    // Materials are written whether or not BuildEnd succeeded; only the mesh update depends on its
    // result.
    g->m_elem.WriteMat(m_wrap);
    if (written && m_wrap.m_kind == Wrap::kKindHostMesh) {
        m_wrap.ImportPlatfMeshFromElemOut(g->m_elem);
    } else if (written && m_wrap.m_kind == Wrap::kKindKaldoObj) {
        // The output must become input before the reset and Alloc, which rebuild the polygons from
        // the elements.
        if (QuadElem* q = dynamic_cast<QuadElem*>(&g->m_elem)) q->QuadElemOutToIn();
        g->ResetGeom();
        g->Alloc(OBJ_ALLOC_POLYS | OBJ_ALLOC_UV);
        // Tags are refreshed only after Alloc has produced the new geometry.
        g->RefreshTagsFromGeom();
        g->ForceWriteToParamMap();
    }
    m_edited = static_cast<const GObj*>(nullptr);
}

SSlave<GObj> EditMesh::SnapObjDefer()
{
    GObj* obj = m_wrap.IsObjWrap() ? m_wrap.GObjM() : nullptr;
    if (obj && !(obj->IsBuild() && obj->m_modifier.Obj())) return HandleOf(obj);
    if (!m_snapObj) {
        Elements* in = ElemInDefer();
        if (!in) return SSlave<GObj>();
        m_snapObj.SetObj(new (std::nothrow) GObj(*in));
        if (m_snapObj) m_snapObj->Alloc(OBJ_ALLOC_POLYS);
    }
    return HandleOf(m_snapObj.Obj());
}

void EditMesh::Reset()
{
    // The snap and edit objects read the input elements: they go before them.
    m_snapObj.ResetObj();
    m_editObj.ResetObj();
    m_elem.ResetObj();
    m_downCSys.ResetObj();
}

void EditMesh::ReadInputAgain()
{
    // Without input elements there is nothing stale: the next ElemInDefer reads the node's current
    // mesh.
    if (!m_elem || IsLightWave()) return;
    m_snapObj.ResetObj();
    m_editObj.ResetObj();
    if (m_wrap.m_kind == Wrap::kKindHostMesh) {
        // The host read appends: the earlier read goes first.
        m_elem->ResetIn();
        m_wrap.ExportPlatfMeshToElemIn(*m_elem);
    } else if (GObj* obj = m_wrap.m_kind == Wrap::kKindKaldoObj ? m_wrap.GObjM() : nullptr) {
        m_elem->ResetIn();
        m_elem->CopyIn(obj->m_elem, true);
    }
}

void EditMesh::SetDownCSys(const CSys<double>& cs)
{
    if (CSys<double>* copy = new (std::nothrow) CSys<double>(cs)) m_downCSys.SetObj(copy);
}
