// C4dWrap: one host object of one document in the document's scene. The core reaches the object
// only through it: name, place in the tree, world system (X the first axis, Y the second, Z the
// negated third), box, tags and materials, selection and deletion; for the plug-in's own objects
// it gives the core object through the object plug-in's handle. The class-level operations create
// the plug-in's objects by class key, delete objects with an undo record, and copy meshes and tags
// between host objects.
#pragma once

#include "core/scene/Wrap.h"
#include "standins/c4d/C4dDocument.h"

class C4dObject;
class C4dScene;

// The tags CopyC4dTags handles.
enum f_C4dCopyTags : int {
    C4dCopyTags_Uvw = 1,        // removed from the target, then copied from the source
    C4dCopyTags_PolySel = 2,    // removed from the target, then copied from the source
    C4dCopyTags_TexRemove = 4,  // texture tags removed from the target
    C4dCopyTags_TexMerge = 8,   // texture tags merged from the source
};

class C4dWrap : public Wrap {
public:
    // A host object whose generated cache is a polygon object.
    static constexpr int kKindCache = 1;

    // Binds op of doc: the plug-in's objects get their core object (kind 3 or 4); a polygon
    // object is kind 2; a generator whose cache (made by command 245 when it has none) is a
    // polygon object is kind 1; anything else 0.
    C4dWrap(Scene& scene, BaseDocument* doc, BaseObject* op);
    ~C4dWrap() override;

    // ---- class-level ----
    // A new object of the plug-in whose class key is key, named name, at the top of the scene's
    // document, reported to the undo; the handle on its core object's wrap (empty for a key no
    // object plug-in has).
    static SSlave<Wrap> CreateGObj(C4dScene& scene, const char* name, unsigned long long key, int growth);
    // A copy (without hierarchy) of the object elements built (a C4dElements), named name, at the
    // top of the scene's document, reported to the undo; its new wrap (empty without a built
    // object).
    static SSlave<Wrap> CreateMeshObj(C4dScene& scene, const Elements& elements, const char* name, int growth);
    // After the core's notice (false when it refuses) the host object is freed; true.
    static bool DeleteNode(SSlave<Wrap> wrap);
    // target's points, polygons and edge selections become source's; the host's threads stop first.
    static void CopyC4dMesh(PolygonObject* target, PolygonObject* source);
    // Replaces or merges target's UVW, polygon-selection and texture tags from source.
    static void CopyC4dTags(BaseObject* target, BaseObject* source, int flags);
    // The polygon geometry of op: op itself, or its polygon cache (made by command 245 when it has
    // no cache); null otherwise. Nothing is copied.
    static BaseObject* ClonePolygonObject(BaseObject* op);
    // The core object behind a host object of the plug-in; null for any other object.
    static C4dObject* BridgeOf(BaseObject* op);

    // ---- the node ----
    void SetName(const DynamicString<char>& name) override;
    void SetNodeCSys(const CSys<double>& cs, bool notify) override;
    void CopyMaterials(Wrap& source) override;
    SSlave<Wrap> ClonePlatfNode(int growth) override;
    void DirtyPlatfObj() override;
    // The object lives in the scene's document, the link is no cache link and, for kinds 3 and 4,
    // the object plug-in is alive.
    bool IsValid() const override;
    bool IsParent() const override;
    bool IsEqual(const Wrap* other) const override;
    // Hidden in the editor, or not active.
    bool IsHidden() const override;
    // The object alone becomes active (added while the scene selects everything).
    void SelectNodeInScene() override;
    bool AttachChild(Wrap* child) override;
    // Just after sibling, under its host parent or at the document's top level.
    bool MoveNextTo(Wrap& sibling) override;
    // To the top of the document; false for a top-level object.
    bool DetachFromParent() override;
    // The built object of out (a C4dElements) becomes the host polygon object's mesh and tags
    // (CopyC4dMesh, CopyC4dTags 15); false unless the base accepts out, the wrap is valid, out has
    // a built object and the host object is a polygon object.
    bool ImportPlatfMeshFromElemOut(Elements& out) override;
    // The host object's polygon geometry appended to in (a C4dElements).
    void ExportPlatfMeshToElemIn(Elements& in) override;
    using Wrap::ExportPlatfMeshToElemIn;
    DynamicString<char> Name() const override;
    // The world system for a wrap whose object is gone.
    CSys<double> NodeCSys() const override;
    SSlave<Wrap> ParentSL() const override;
    // One handle per child, in host order, making the wraps that do not exist yet.
    void ChildrenSL(Container<SSlave<Wrap>>& out) const override;
    // The 8 corners of the host's box through the matrix (or cs); a set box of zeros without
    // polygon geometry.
    BBox<double, false> BoxWorld(const CSys<double>* cs) const override;
    const GObj* GObjC() const override;
    GObj* GObjP() const override;
    GObj* GObjM() const override;
    // The scene's previous UCS.
    Ucs* NodeUcsDefer() override;

    BaseDocument* DocC4() const;
    // The host object in the scene's document; null when it is gone.
    BaseObject* HostObject() const;
    C4dObject* NodeObjM() const;
    // The host link (tests).
    const BaseLink* Link() const { return m_link; }

    static Matrix ToMatrix(const CSys<double>& cs);
    static CSys<double> ToCSys(const Matrix& m);

private:
    C4dScene* SceneC4() const;

    BaseLink* m_link = nullptr;
    SSlave<C4dObject> m_bridge;
};
