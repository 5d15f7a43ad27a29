// Scene nodes: a wrap stands for one node of the host scene (a parametric object, a product mesh
// object or a plain host node) and is owned by its Scene. The host derives its own wrap and answers
// the node operations (name, world system, parent and children, selection, mesh import and
// export); this class adds what every host shares: the node's kind, the undo reports before a node
// changes, the geometry of the parent, the objects a change affects, collapsing objects into
// product mesh objects or plain meshes, and taking over another node's place.
//
// Node systems are world systems: NodeCSys gives the node's frame in world coordinates and
// SetNodeCSys takes one.
#pragma once

#include "core/foundation/Bbox.h"
#include "core/foundation/CSys.h"
#include "core/foundation/Container.h"
#include "core/foundation/Crc.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/SObject.h"
#include "core/scene/EditMesh.h"

#include <optional>

class Elements;
class GObj;
class Scene;
class Ucs;
class Viewport;

class Wrap : public SHandleObj {
    // First: destroyed last, so handles read null once the wrap's teardown has begun.
    SMaster<Wrap> m_self;
    // The node's edit state, made in place on first use (most wraps of a synchronisation never
    // edit) and gone with the wrap.
    mutable std::optional<EditMesh> m_editMesh;
    EditMesh& EditMeshMade() const
    {
        if (!m_editMesh) m_editMesh.emplace(const_cast<Wrap&>(*this));
        return *m_editMesh;
    }

public:
    // The class of the product mesh object, told apart by its key (its class is of a higher layer).
    static constexpr unsigned long long kKaldoObjKey = Crc64OfName("KaldoObj");
    // Kinds: -1 while constructing, 0 no object, 3 geometry object, 4 product mesh object; host
    // wraps give plain host nodes kinds of their own below 3 (2 a host polygon node).
    enum : int { kKindConstructing = -1, kKindNone = 0, kKindHostMesh = 2, kKindObject = 3, kKindKaldoObj = 4 };

    // Stores the scene and binds obj when given (kind 3, or 4 for a product mesh object), else
    // kind 0. Host constructors then give plain nodes their own kinds.
    explicit Wrap(Scene* scene = nullptr, GObj* obj = nullptr);
    Wrap(const Wrap&) = delete;
    Wrap& operator=(const Wrap&) = delete;

    // ---- the node slots, in the order of every host's table ----
    // The wrap is its own master: every handle on it reads empty once it is gone.
    bool IsThisSM() const override { return true; }
    const SMaster<Wrap>* ThisSMC() const override { return &m_self; }
    const SSlave<Wrap>* ThisSLC() const override { return &m_self; }
    SMaster<Wrap>* ThisSM() override { return &m_self; }
    SSlave<Wrap>* ThisSL() override { return &m_self; }
    // The edit mesh goes first, then the master.
    ~Wrap() override;
    virtual void SetName(const DynamicString<char>&) {}
    // The node's world system; with notify and an open undo step the node is first reported to the
    // undo as about to change. Hosts then move the node.
    virtual void SetNodeCSys(const CSys<double>& cs, bool notify);
    // This node takes the materials of from.
    virtual void CopyMaterials(Wrap&) {}
    // A copy of the host node; the base makes none.
    virtual SSlave<Wrap> ClonePlatfNode(int) { return SSlave<Wrap>(); }
    virtual void DirtyPlatfObj() {}
    // The host node exists (the base stands for none).
    virtual bool IsValid() const { return false; }
    // The node hangs under a parent node.
    virtual bool IsParent() const { return ParentSL().Obj() != nullptr; }
    // Same host node.
    virtual bool IsEqual(const Wrap* other) const { return other == this; }
    virtual bool IsHidden() const { return false; }
    // Selects the host node in the host scene; the base stands for no node.
    virtual void SelectNodeInScene() {}
    // Makes child a child node of this one: false unless both are valid; else both are reported
    // to the undo, true. Hosts then re-parent the child.
    virtual bool AttachChild(Wrap* child);
    // Moves the node to just after sibling, at sibling's level (under its parent or at the top),
    // for hosts whose nodes keep an order among siblings; false (nothing moved) in the base, which
    // keeps none, and whenever the host cannot. Hosts report the node and its new parent to the
    // undo as AttachChild does.
    virtual bool MoveNextTo(Wrap&) { return false; }
    // Takes the node from its parent: false unless it is valid and has a parent; else it and its
    // parent are reported to the undo, true. Hosts then detach it.
    virtual bool DetachFromParent();
    // Whether the elements' output quads are valid (a quad host's); hosts then write them into
    // the node's mesh.
    virtual bool ImportPlatfMeshFromElemOut(Elements& elem);
    // Reads the node's mesh into the input of elem; into the elements of a product mesh object.
    virtual void ExportPlatfMeshToElemIn(Elements&) {}
    virtual void ExportPlatfMeshToElemIn(GObj& productObj);
    // The host node's name; the base has none (empty text).
    virtual DynamicString<char> Name() const { return DynamicString<char>(); }
    // The node's world system; the base answers the world.
    virtual CSys<double> NodeCSys() const;
    virtual SSlave<Wrap> ParentSL() const { return SSlave<Wrap>(); }
    // Appends the child nodes; the base has none.
    virtual void ChildrenSL(Container<SSlave<Wrap>>&) const {}
    // The node's box in world coordinates (in cs when given); the base has none.
    virtual BBox<double, false> BoxWorld(const CSys<double>* cs) const;
    // The wrapped object; null without one.
    virtual const GObj* GObjC() const;
    virtual GObj* GObjP() const;
    virtual GObj* GObjM() const;

    // Beyond the shared slots: the UCS record the host node keeps (the Cinema 4D build keeps one
    // per object node, made on first use; a construction tool copies its work UCS there). The base
    // keeps none: null.
    virtual Ucs* NodeUcsDefer() { return nullptr; }

    // ---- the node ----
    // A new handle on this wrap.
    SSlave<Wrap> Handle() const { return SSlave<Wrap>(m_self); }
    // Binds obj to this node (its wrap handle points here; kind 3, or 4 for a product mesh
    // object) or, with null, unbinds the object held (kind 0).
    void WrapObj(GObj* obj);
    // An object wrap: kind 3 or 4.
    bool IsObjWrap() const { return m_kind == kKindObject || m_kind == kKindKaldoObj; }
    // The node's system for an edit: the down system when a utility began; else, for the object
    // the focus edits (mode 2), the object's own system when it has one; else NodeCSys. The
    // LightWave build answers the world system.
    CSys<double> CalcWrapCSys() const;
    void Draw(Viewport&) {}

    // When w reads a live, valid wrap: its scene's undo is told it will be deleted, true; else
    // false. The hosts' deletion (Scene::DeleteNode) calls it, then removes the node.
    static bool DeleteNode(SSlave<Wrap> w);
    // On the product mesh object: ResetGeom, the polygons with UVs from the input elements, the
    // input emptied, then the object's tags follow the geometry.
    void AllocKaldoObjMeshFromInElem();
    // A new product-mesh-object node named as this one from the host's factory (flags handed to
    // it), at CalcWrapCSys without notice, with this node's materials and mesh; empty when the host
    // made none.
    SSlave<Wrap> CloneKaldoObj(int flags);
    // A new plain mesh node from the elements of this node's object, named as this one, at
    // CalcWrapCSys without notice, with this node's materials; empty when the host made none.
    SSlave<Wrap> ClonePlatfMesh(int flags);
    // false without a live parent. Else target's input becomes a copy of the parent's edit-mesh
    // input (with its materials when copyMats), its volumes are built with UVs and, with
    // transform, carried from the parent's system into this node's (turned over where the two differ
    // in handedness, so that they stay outward).
    bool CalcParent_nvol(GObj& target, bool copyMats, bool transform);
    // Nothing without a live parent or an object here. Else tol := the parent's world-box
    // diagonal / 10000, at least 1e-10 (1e-10 for an invalid or not finite box); this object's
    // input becomes a copy of the parent's edit-mesh input, and out a new object on it with the
    // polygons (with UVs) carried from the parent's system into this node's (turned over where the
    // two differ in handedness, so that they stay outward).
    void CalcParentGObjCs_npol(SObject<GObj>& out, bool copyMats, double& tol);

    // The objects that a change of nodes affects: object wraps of nodes that build to builds, that
    // modify to modifs; a modifier's building parent to builds; then, while builds grows, the
    // children of its entries that build or modify. Handles are compared by the node they reach;
    // false (the lists incomplete) when memory is short.
    static bool CalcIncidBuildModif(Container<SSlave<Wrap>>& builds, Container<SSlave<Wrap>>& modifs,
                                    const Container<SSlave<Wrap>>& nodes);
    // replacement takes replaced's place: just after it where the host keeps an order of siblings
    // (MoveNextTo), else under replaced's parent; and with replaced's children; every node keeps
    // its world system. Nothing unless both are valid.
    static void Reconnect(Wrap& replacement, Wrap& replaced);

    // Collapses the given wraps into product mesh objects: a product mesh object is rebuilt in
    // place; any other object, and each plain host node, is replaced by a new product node that
    // takes its place; the replaced nodes and the modifiers go. An entry whose replacement could
    // not be made is neither reconnected nor deleted, nor the modifiers under it. The last new
    // node is selected.
    static void CollapseToKaldo(Container<SSlave<Wrap>>& wraps);
    // Replaces the affected objects by plain host meshes, by the same rules.
    static void ConvertToMesh(Container<SSlave<Wrap>>& wraps);
    // Deletes the given objects that neither build nor hang under a parent (stray modifiers); the
    // LightWave build deletes nothing.
    static void CleanupModifiers(Container<SSlave<Wrap>>& wraps);

    EditMesh& EditMeshM() { return EditMeshMade(); }
    const EditMesh& EditMeshC() const { return EditMeshMade(); }

    Scene* m_scene = nullptr;
    int m_kind = kKindConstructing;
    SSlave<GObj> m_obj;
};
