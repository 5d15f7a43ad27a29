// Scene nodes: a wrap stands for one node of the host scene (a parametric object, a product mesh
// object or a plain host node) and is owned by its Scene.
//
// This is the part of the node interface that the scene commands and the geometry objects need;
// the hosts' node operations come with their scene nodes.
#pragma once

#include "core/foundation/Bbox.h"
#include "core/foundation/CSys.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/SMasterSlave.h"
#include "core/scene/EditMesh.h"

class GObj;
class Scene;

class Wrap : public SHandleObj {
    // First: destroyed last, so handles read null once the wrap's teardown has begun.
    SMaster<Wrap> m_self;
    // The node's edit state, made with the wrap and gone with it.
    EditMesh m_editMesh;

public:
    // Collapses the given wraps into product mesh objects.
    static void CollapseToKaldo(Container<SSlave<Wrap>>& wraps);
    // Replaces the objects of the given wraps by plain host meshes.
    static void ConvertToMesh(Container<SSlave<Wrap>>& wraps);
    // Deletes the given modifier objects that have no parent.
    static void CleanupModifiers(Container<SSlave<Wrap>>& wraps);

    // ---- node of a scene: identity, object and the host node's place ----
    explicit Wrap(Scene* scene = nullptr);
    Wrap(const Wrap&) = delete;
    Wrap& operator=(const Wrap&) = delete;
    ~Wrap() override;

    // The wrap is its own master: every handle on it reads empty once it is gone.
    bool IsThisSM() const override { return true; }
    const SMaster<Wrap>* ThisSMC() const override { return &m_self; }
    const SSlave<Wrap>* ThisSLC() const override { return &m_self; }
    SMaster<Wrap>* ThisSM() override { return &m_self; }
    SSlave<Wrap>* ThisSL() override { return &m_self; }
    // A new handle on this wrap.
    SSlave<Wrap> Handle() const { return SSlave<Wrap>(m_self); }

    // Binds obj to this node (its wrap handle points here; kind 3) or, with null, unbinds the
    // object held (kind 0).
    void WrapObj(GObj* obj);
    // The wrapped object; null without one.
    virtual GObj* GObjM() const;

    // The host node's system relative to its parent; with notify and an open undo step the node
    // is first reported to the undo as about to change. Hosts then move the node.
    virtual void SetNodeCSys(const CSys<double>& cs, bool notify);
    // The host node exists (the base stands for none).
    virtual bool IsValid() const { return false; }
    // Same host node.
    virtual bool IsEqual(const Wrap* other) const { return other == this; }
    // Makes child a child node of this one: false unless both are valid; else both are reported
    // to the undo, true. Hosts then re-parent the child.
    virtual bool AttachChild(Wrap* child);
    // Takes the node from its parent: false unless it is valid and has a parent; else it and its
    // parent are reported to the undo, true. Hosts then detach it.
    virtual bool DetachFromParent();
    // The node's system relative to its parent; the base answers the world system.
    virtual CSys<double> NodeCSys() const;
    virtual SSlave<Wrap> ParentSL() const { return SSlave<Wrap>(); }
    // Appends the child nodes; the base has none.
    virtual void ChildrenSL(Container<SSlave<Wrap>>&) const {}
    // The node's box in world coordinates (in cs when given); the base has none.
    virtual BBox<double, false> BoxWorld(const CSys<double>* cs) const;
    // The node's system in world coordinates: its own system carried through its parents'.
    CSys<double> CalcWrapCSys() const;
    // The host node's name; the base has none (empty text).
    virtual DynamicString<char> Name() const { return DynamicString<char>(); }
    // Selects the host node in the host scene; the base stands for no node.
    virtual void SelectNodeInScene() {}

    EditMesh& EditMeshM() { return m_editMesh; }
    const EditMesh& EditMeshC() const { return m_editMesh; }

    Scene* m_scene = nullptr;
    // -1 while constructing, 0 no object, 3 geometry object, 4 product mesh object.
    int m_kind = -1;
    SSlave<GObj> m_obj;
};
