// The editing state of one scene node: the system at the mouse-down, the node's input elements,
// the object being edited, a handle on a shared object and, made on first use, the object that
// snapping reads the node's geometry from.
#pragma once

#include "core/cell/model/HCell.h"
#include "core/curves/Elements.h"
#include "core/foundation/CSys.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/SObject.h"
#include "core/scene/GObj.h"

class Wrap;

class EditMesh : public HCell {
public:
    // The node's edit state; nothing owned yet.
    explicit EditMesh(Wrap& wrap) : m_wrap(wrap) {}
    EditMesh(const EditMesh&) = delete;
    EditMesh& operator=(const EditMesh&) = delete;
    // Deletes the snap object, releases the shared object, deletes the edit object, the input
    // elements and the down system, then the cell part.
    ~EditMesh() override;

    // The snap object over the input elements, made on first use; null without input elements or
    // when memory is short.
    GObj* SnapObjDefer();
    // Deletes the input elements, the edit object, the snap object and the down system (a choice
    // ended).
    void Reset();
    // The down system becomes a copy of cs (a utility began); kept as it was when memory is short.
    void SetDownCSys(const CSys<double>& cs);

    Wrap& m_wrap;
    SObject<CSys<double>> m_downCSys;
    SObject<Elements> m_elem;
    SObject<GObj> m_editObj;
    SSlave<GObj> m_sharedObj;
    SObject<GObj> m_snapObj;
};
