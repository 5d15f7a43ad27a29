// EditMesh: the teardown and reset of a node's edit state, its down system and its snap object.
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

void EditMesh::Reset()
{
    // The snap object reads the input elements: it goes before them.
    m_snapObj.ResetObj();
    m_editObj.ResetObj();
    m_elem.ResetObj();
    m_downCSys.ResetObj();
}

void EditMesh::SetDownCSys(const CSys<double>& cs)
{
    if (CSys<double>* copy = new (std::nothrow) CSys<double>(cs)) m_downCSys.SetObj(copy);
}
