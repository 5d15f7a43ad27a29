// EditMesh: the teardown order of a node's edit state and its snap object made on first use.
#include "core/scene/EditMesh.h"

#include <new>

EditMesh::~EditMesh()
{
    m_snapObj.ResetObj();
    m_sharedObj = static_cast<const GObj*>(nullptr);
    m_editObj.ResetObj();
    m_elem.ResetObj();
    m_downCSys.ResetObj();
}

GObj* EditMesh::SnapObjDefer()
{
    if (!m_snapObj && m_elem) m_snapObj.SetObj(new (std::nothrow) GObj(*m_elem));
    return m_snapObj.Obj();
}
