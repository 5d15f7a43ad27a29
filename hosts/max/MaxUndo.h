// MaxUndo: the scene's undo in 3ds Max. A core step is one step of the host's hold (theHold): it
// begins one when the host is not holding already and accepts it under the text End gets. Before
// the core rewrites an editable mesh, the mesh is kept in a MaxMeshRestoreObj, which the host
// then undoes and redoes; other notices are only counted.
#pragma once

#include <vector>

#include "core/foundation/Container.h"
#include "core/scene/BUndo.h"
#include "standins/max/MaxHold.h"
#include "standins/max/MaxMesh.h"
#include "standins/max/MaxMtl.h"

// The mesh of an editable-mesh object before and after one step. The object is held weakly: a
// record whose object is gone restores nothing.
class MaxMeshRestoreObj : public RestoreObj {
public:
    // Channels of every copy.
    static constexpr unsigned long kChannels = 0x800027FFul;

    // The undo copy is the object's mesh now; the redo copy is empty.
    explicit MaxMeshRestoreObj(TriObject* object);
    ~MaxMeshRestoreObj() override;

    void Restore(int isUndo) override;
    void Redo() override;
    // 8 and the estimate of both copies.
    int Size() override;
    // "Mesh Topology Change Restore".
    WStr Description() override;

    // The object; null once it is gone.
    TriObject* Object() const;
    // The redo copy becomes the object's mesh now.
    void TakeRedoCopy();
    const Mesh& UndoCopy() const { return m_undo; }
    const Mesh& RedoCopy() const { return m_redo; }

    // 640, 12 per vertex and texture vertex, 56 per face, 24 per vertex colour and, per map
    // channel in use, 32 and 12 per map vertex and map face.
    static int MeshSize(const Mesh& mesh);

private:
    void Put(const Mesh& copy);

    SingleWeakRefMaker m_object;
    Mesh m_undo;
    Mesh m_redo;
};

class MaxUndo : public BUndo {
public:
    MaxUndo() = default;
    ~MaxUndo() override;

    void Begin(const char* name, const char* description) override;
    // The pending records whose object lives get their redo copy and go to the hold (when it
    // holds), the rest are deleted; the hold accepts the step under text.
    void End(const char* text) override;
    // The hold is cancelled; the pending records stay for the next End.
    void Cancel() override;
    // A record of the mesh of an editable-mesh wrap (kind 2) whose evaluated object is one.
    void WrapMeshWillBeModified(Wrap& wrap) override;
    // The node's transform as the latest step found it (once per node and step).
    void WrapNodeWillBeModified(Wrap& wrap) override;
    // The nodes recorded since the latest Begin get their transforms back (a utility applied
    // again within one mouse step starts from the press).
    void Revert() override;

    const Container<MaxMeshRestoreObj>& PendingC() const { return m_pending; }
    Container<MaxMeshRestoreObj>& PendingM() { return m_pending; }

private:
    struct NodeState {
        ULONG handle;
        Matrix3 tm;
    };
    Container<MaxMeshRestoreObj> m_pending;
    std::vector<NodeState> m_nodes;
};
