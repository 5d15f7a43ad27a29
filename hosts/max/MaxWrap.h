// MaxWrap: one node of the 3ds Max scene for the core. The node is held weakly (it drops at the
// host's shut-down too); the base object is the bottom of the node's modifier stack. A node whose
// base object is a product object (MaxObject) is kind 3 or 4 and holds a handle on it; plain nodes
// are kind 2 (an editable mesh without modifiers), 1 (an object that converts to a triangle mesh)
// or 0. Operations on a wrap whose node is gone answer their empty result. The class-level
// creators make plain mesh nodes and delete nodes for the scene's node factories.
#pragma once

#include "core/cell/values/ContCellPool.h"
#include "core/foundation/SMasterSlave.h"
#include "core/scene/Wrap.h"
#include "standins/max/MaxMtl.h"
#include "standins/max/MaxSdk.h"

class MaxObject;
class MaxScene;

class MaxWrap : public Wrap {
public:
    // A node whose base object converts to a triangle mesh.
    static constexpr int kKindConvertible = 1;
    // Channels of a mesh put into a node.
    static constexpr unsigned long kImportChannels = 0x23FF;

    MaxWrap(MaxScene& scene, INode* node);
    // The same for a caller that already looked at the node: base is BaseObjectOf(node), obj its
    // product object (null for none).
    MaxWrap(MaxScene& scene, INode* node, Object* base, MaxObject* obj);
    ~MaxWrap() override;
    // Every synchronisation makes a wrap per node and deletes the last ones: from a record pool.
    KALDO_POOLED_RECORD(MaxWrap)

    // ---- class-level ----
    // A new product object of the key's class in a new node named name, placed (not creating),
    // bound as a product-object wrap; empty (nothing made) for key 0 and keys of no object class.
    static SSlave<Wrap> CreateNode(MaxScene& scene, const char* name, unsigned long long key, int growth);
    // A new triangle-mesh node named name holding the built mesh of elements (a MaxElements), its
    // channels valid forever, as a platform wrap; empty without MaxElements or a node.
    static SSlave<Wrap> CreateMeshObj(MaxScene& scene, Elements& elements, const char* name, int growth);
    // After the core's notice (false when it refuses) the host deletes the node; true.
    static bool DeleteNode(SSlave<Wrap> wrap);
    // The bottom of node's modifier stack (super-class 2 followed down); null without object.
    static Object* BaseObjectOf(INode* node);
    // The node of a MaxWrap; null for another wrap or a deleted node (MaxElements' look-up).
    static INode* NodeOfWrap(Wrap& wrap);
    // Rows 0 to 2 the axes, row 3 the origin.
    static Matrix3 ToMatrix(const CSys<double>& cs);
    static CSys<double> ToCSys(const Matrix3& m);

    // ---- the node ----
    // Not for an empty name.
    void SetName(const DynamicString<char>& name) override;
    // At time 0; no undo notice.
    void SetNodeCSys(const CSys<double>& cs, bool notify) override;
    // The source's material, a multi-material as a new one sharing the sub-materials; nothing
    // from a source that is not valid.
    void CopyMaterials(Wrap& source) override;
    // A copy of the node alone, added to the selection; empty unless the host made one node.
    SSlave<Wrap> ClonePlatfNode(int growth) override;
    // Node and base object; a product-object wrap also needs its object alive and of a class the
    // description table lists as an object.
    bool IsValid() const override;
    // A valid product-object wrap's object touches its refresh parameter.
    void DirtyPlatfObj() override;
    // A parent other than the root.
    bool IsParent() const override;
    // The same node (also both gone).
    bool IsEqual(const Wrap* other) const override;
    bool IsHidden() const override;
    // The node alone becomes the selection.
    void SelectNodeInScene() override;
    // The child's world position stays.
    bool AttachChild(Wrap* child) override;
    // To the root at time 0, the world position staying; false under the root.
    bool DetachFromParent() override;
    // A copy of out's built mesh becomes the evaluated object's mesh; false unless the object
    // is a triangle mesh itself (a conversion that makes a temporary is refused).
    bool ImportPlatfMeshFromElemOut(Elements& out) override;
    // The evaluated mesh with the node's material appended to in (a MaxElements); a temporary of
    // the conversion is deleted.
    void ExportPlatfMeshToElemIn(Elements& in) override;
    // Into the product object's elements, with the material of its own wrap's node.
    void ExportPlatfMeshToElemIn(GObj& productObj) override;
    DynamicString<char> Name() const override;
    // At the host's current time; the world system once the node is gone.
    CSys<double> NodeCSys() const override;
    SSlave<Wrap> ParentSL() const override;
    // One handle per child in host order; a child without a platform wrap gets a new one.
    void ChildrenSL(Container<SSlave<Wrap>>& out) const override;
    // The base object's world box at time 0; the point box at the origin for kind 0 or a wrap
    // that is not valid.
    BBox<double, false> BoxWorld(const CSys<double>* cs) const override;
    const GObj* GObjC() const override;
    GObj* GObjP() const override;
    GObj* GObjM() const override;

    // The node; null once it is deleted or the host shut down.
    INode* GetNode() const;

private:
    MaxScene* SceneMax() const;
    void ExportTo(Elements& in, INode* materialNode) const;

    SingleWeakRefMaker m_node;
    SSlave<MaxObject> m_maxobj;
};
