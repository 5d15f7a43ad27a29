// Recording doubles of the scene layer: an undo that logs every call, and scene nodes that stand
// for existing host nodes, keep their parent and log the node operations the core asks for.
#pragma once

#include "core/curves/tests/FakeElements.h"
#include "core/scene/BUndo.h"
#include "core/scene/Scene.h"
#include "core/scene/Wrap.h"
#include "testing/scene/SceneFixtures.h"
#include "testing/viewport/RecViewport.h"

#include <memory>
#include <string>
#include <vector>

// Logs "Begin <name>", "End <text>", "Cancel", "deleted <node>", "node <node>", "mesh <node>",
// "Revert"; nodes by their names when they are RecWraps, "?" otherwise. Like a host's undo it
// keeps, from each Begin on, the system and the mesh a RecWrap had when first announced in the
// step, and Revert puts them back (nodes gone since are skipped; nodes made in the step stay).
class RecUndo : public BUndo {
public:
    RecUndo();
    ~RecUndo() override;
    void Begin(const char* name, const char* text) override;
    void End(const char* text) override;
    void Cancel() override;
    void WrapWillBeDeleted(Wrap& w) override;
    void WrapNodeWillBeModified(Wrap& w) override;
    void WrapMeshWillBeModified(Wrap& w) override;
    void Revert() override;

    std::vector<std::string> log;

    // What the latest step keeps of one node.
    struct Kept {
        SSlave<Wrap> wrap;
        bool hasCs = false;
        CSys<double> cs;
        std::unique_ptr<FakeElements> mesh;
    };
    std::vector<Kept> kept;

private:
    Kept* KeptOf(Wrap& w);
};

class RecWrap;

// A scene whose undo is a RecUndo, with its own test event and recording viewport (handed to the
// base), a log of "SyncAll", "SyncSel", "factory <name>", "factory kaldo <name>", "factory mesh
// <name>" and "delete <name>", and node factories that make a RecWrap (with a new object of the
// asked class, a TestKaldoObj, or a plain mesh node whose mesh is the elements' input), make
// nothing, or are absent (the LightWave build). Deleting a node marks it invalid, as the host
// removes it; SyncAll then drops its wrap. SyncSel selects again the nodes flagged selected; its
// nodes are made with AddNode, AddObjNode and AddMeshNode. Its host elements are TestQuadElements.
class RecScene : public Scene {
public:
    enum class Factory { Absent, Fail, Make };

    RecScene();
    ~RecScene() override;

    void SyncAll() override;
    void SyncSel() override;
    SSlave<Wrap> CreateGObjNode(const char* name, unsigned long long key) override;
    SSlave<Wrap> CreateKaldoObjNode(const char* name, int flags) override;
    SSlave<Wrap> CreatePlatfMeshNode(const char* name, Elements& elem, int flags) override;
    bool DeleteNode(SSlave<Wrap> w) override;
    Elements* NewHostElements() const override { return new TestQuadElements(); }

    // A new node named name under parent (none: a root) of host kind 1, handed to the scene.
    RecWrap* AddNode(const char* name, RecWrap* parent = nullptr);
    // A new node wrapping obj (kind 3, owned by the node), handed to the scene.
    RecWrap* AddObjNode(const char* name, GObj* obj, RecWrap* parent = nullptr);
    // A new host polygon node (kind 2) named name under parent.
    RecWrap* AddMeshNode(const char* name, RecWrap* parent = nullptr);

    const BUndo* UndoC() const override { return &undo; }
    BUndo* UndoM() override { return &undo; }
    // Puts choice in focus with suggest as the suggested parent (either may be null); without a
    // focus one of no class is made first.
    void SetFocus(Choice* choice, Wrap* suggest);

    RecUndo undo;
    RecEvent event;
    RecViewport viewport;
    Factory factory = Factory::Absent;
    std::vector<std::string> calls;
};

// A valid node named name; its parent is kept here and its children are the scene's nodes that
// name it as parent. Its system is a world system. Its mesh and materials are a FakeElements'
// input, which it exports into elements (or a product mesh object) and takes back from a quad
// host's output. Logs "SetNodeCSys <notify>", "Attach <child>", "Detach", "Import" (the node
// operations that reach the base) into its scene's log when given one.
class RecWrap : public Wrap {
public:
    RecWrap(Scene* scene, const char* name, std::vector<std::string>* log = nullptr)
        : Wrap(scene), m_name(name), m_log(log)
    {
    }

    void SetName(const DynamicString<char>& name) override { m_name = name.Text(); }
    void SetNodeCSys(const CSys<double>& cs, bool notify) override;
    // While its RecScene's factory is Make: a new node "<name> clone" with this node's parent,
    // system and hidden flag (a mesh node's clone is a mesh node with a copy of the mesh, any other
    // a plain node of kind 1), handed to the scene and logged "clone <name>" in its calls; Fail
    // logs and makes none; Absent (and a scene of another class) makes none.
    SSlave<Wrap> ClonePlatfNode(int count) override;
    void CopyMaterials(Wrap& from) override;
    void DirtyPlatfObj() override { ++m_dirtied; }
    bool IsValid() const override { return m_valid; }
    bool IsHidden() const override { return m_hidden; }
    bool ImportPlatfMeshFromElemOut(Elements& elem) override;
    using Wrap::ExportPlatfMeshToElemIn;
    void ExportPlatfMeshToElemIn(Elements& elem) override;
    void ChildrenSL(Container<SSlave<Wrap>>& out) const override;
    bool AttachChild(Wrap* child) override;
    bool DetachFromParent() override;
    CSys<double> NodeCSys() const override { return m_cs; }
    SSlave<Wrap> ParentSL() const override { return m_parent; }
    DynamicString<char> Name() const override { return DynamicString<char>(m_name.c_str()); }
    void SelectNodeInScene() override { m_selected = true; }
    BBox<double, false> BoxWorld(const CSys<double>*) const override { return m_box; }
    // The node's UCS record, made on first use; null when memory is short.
    Ucs* NodeUcsDefer() override { return m_nodeUcs.ObjDefer(); }

    static const char* NameOf(const Wrap& w);

    std::string m_name;
    std::vector<std::string>* m_log;
    bool m_valid = true;
    bool m_hidden = false;
    int m_dirtied = 0;
    // The host node's mesh (input side: points, elements) and materials.
    FakeElements m_mesh;
    SSlave<Wrap> m_parent;
    CSys<double> m_cs = Identity();
    // The last system SetNodeCSys received (the node moves there: m_cs takes it too).
    CSys<double> m_set_cs = Identity();
    // Selected in the host (SelectNodeInScene sets it; the scene's SyncSel reads it).
    bool m_selected = false;
    BBox<double, false> m_box{};
    // The object of an object node, owned as the host node owns it.
    SObject<GObj> m_ownedObj;
    SObject<Ucs> m_nodeUcs;

    static CSys<double> Identity();
};
