// The editing state of one scene node: the system at the mouse-down, the node's input elements,
// the object made for a host mesh node, the object being edited between Begin and End and, made on
// first use, the object that snapping reads the node's geometry from.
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
    // Deletes the snap object, releases the edited handle, deletes the edit object, the input
    // elements and the down system, then the cell part.
    ~EditMesh() override;

    // The input elements: made on first use as the host's elements class and filled from the
    // node's mesh. The LightWave build only answers what is there; null when none could be made.
    Elements* ElemInDefer();
    // The object to edit: for a host polygon node (kind 2) a new object on the input elements; for
    // a product mesh object (kind 4) the object itself, its elements taking the input elements (or,
    // without them, its output quads as input and new input elements copying it); allocated with
    // flags. Empty for other kinds and in the LightWave build.
    SSlave<GObj> EditObjDefer(ObjAllocFlag flags);
    // The edited object becomes EditObjDefer(flags) and its elements open a write into the node.
    SSlave<GObj> Begin(ObjAllocFlag flags);
    // Closes the write and writes the materials; then a host polygon node takes the output as its
    // mesh, a product mesh object rebuilds from it (tags and panel map follow). A write that
    // could not be completed changes no mesh. The edited handle is released.
    void End();
    // For a node without an object, or an object that builds and holds a live modifier's result,
    // the snap object (made on first use on the input elements, polygons read); else the node's
    // own object. Empty when neither exists.
    SSlave<GObj> SnapObjDefer();
    // Deletes the input elements, the edit object, the snap object and the down system (a choice
    // ended).
    void Reset();
    // Input elements already made are filled again from the node's mesh (a product mesh object:
    // from its own elements), and the edit and snap objects that read them go: a press starts from
    // what earlier presses of the choice wrote. The down system stays.
    void ReadInputAgain();
    // The down system becomes a copy of cs (a utility began); kept as it was when memory is short.
    void SetDownCSys(const CSys<double>& cs);

    Wrap& m_wrap;
    SObject<CSys<double>> m_downCSys;
    SObject<Elements> m_elem;
    SObject<GObj> m_editObj;
    SSlave<GObj> m_edited;
    SObject<GObj> m_snapObj;
};
