// MaxUndo and MaxMeshRestoreObj: the core's steps in the host's hold and the editable meshes'
// undo records.
#include "hosts/max/MaxUndo.h"

#include <new>

#include "hosts/max/MaxText.h"
#include "hosts/max/MaxWrap.h"

// The undo copy is taken at construction, so a record has to be made before the mesh is changed. A
// null object leaves both copies empty, and Put then does nothing.
MaxMeshRestoreObj::MaxMeshRestoreObj(TriObject* object)
{
    m_object.SetRef(object);
    if (object) m_undo.DeepCopy(&object->GetMesh(), kChannels);
}

MaxMeshRestoreObj::~MaxMeshRestoreObj() = default;

TriObject* MaxMeshRestoreObj::Object() const { return static_cast<TriObject*>(m_object.GetRef()); }

void MaxMeshRestoreObj::Put(const Mesh& copy)
{
    TriObject* object = Object();
    if (!object) return;
    // The record keeps its own copy, so undo and redo can follow each other repeatedly. The
    // notices come after the copy because they must tell of the new mesh.
    object->GetMesh().DeepCopy(&copy, kChannels);
    object->TopologyChanged();
    object->GeometryChanged();
}

void MaxMeshRestoreObj::Restore(int) { Put(m_undo); }

void MaxMeshRestoreObj::Redo() { Put(m_redo); }

void MaxMeshRestoreObj::TakeRedoCopy()
{
    if (TriObject* object = Object()) m_redo.DeepCopy(&object->GetMesh(), kChannels);
}

int MaxMeshRestoreObj::MeshSize(const Mesh& mesh)
{
    // 8 vertices and 12 faces without maps give 640 + 96 + 672 = 1408; one used map channel with 8
    // map vertices and 12 map faces adds 32 + 96 + 144 = 272.
    int size = 640 + 12 * mesh.getNumVerts() + 56 * mesh.getNumFaces();
    for (int c = 0; c < mesh.getNumMaps(); ++c)
        if (mesh.mapSupport(c)) size += 32 + 12 * mesh.getNumMapVerts(c) + 12 * mesh.getNumMapFaces(c);
    return size;
}

int MaxMeshRestoreObj::Size() { return 8 + MeshSize(m_undo) + MeshSize(m_redo); }

WStr MaxMeshRestoreObj::Description() { return WStr(L"Mesh Topology Change Restore"); }

MaxUndo::~MaxUndo() = default;

void MaxUndo::Begin(const char* name, const char* description)
{
    BUndo::Begin(name, description);
    m_nodes.clear();
    if (!theHold.Holding()) theHold.Begin();
}

void MaxUndo::End(const char* text)
{
    BUndo::End(text);
    const bool holding = theHold.Holding() != 0;
    for (int i = 0; i < m_pending.Count(); ++i) {
        MaxMeshRestoreObj* record = m_pending[i];
        // A record whose object went (its node deleted after a cancel) has nothing to keep.
        if (!holding || !record || !record->Object()) continue;
        record->TakeRedoCopy();
        // The slot is emptied before Put hands the record to the hold; otherwise Reset would
        // delete a record the hold still uses.
        m_pending.ArrayM()[i] = nullptr;
        theHold.Put(record);
    }
    m_pending.Reset();
    if (holding) theHold.Accept(WideOfUtf8(text ? text : "").Text());
}

void MaxUndo::Cancel()
{
    BUndo::Cancel();
    if (theHold.Holding()) theHold.Cancel();
}

void MaxUndo::WrapMeshWillBeModified(Wrap& wrap)
{
    BUndo::WrapMeshWillBeModified(wrap);
    auto* w = dynamic_cast<MaxWrap*>(&wrap);
    INode* node = w && w->m_kind == Wrap::kKindHostMesh ? w->GetNode() : nullptr;
    Object* object = node ? node->EvalWorldState(0, TRUE).obj : nullptr;
    auto* mesh = object && object->ClassID() == EDITTRIOBJ_CLASS_ID ? dynamic_cast<TriObject*>(object) : nullptr;
    if (!mesh) return;
    if (auto* record = new (std::nothrow) MaxMeshRestoreObj(mesh)) m_pending.Move(record, 1);
}

void MaxUndo::WrapNodeWillBeModified(Wrap& wrap)
{
    BUndo::WrapNodeWillBeModified(wrap);
    INode* node = MaxWrap::NodeOfWrap(wrap);
    Interface* ip = GetCOREInterface();
    if (!node || !ip) return;
    const ULONG handle = node->GetHandle();
    // The first transform of a step is kept. A later notice for the same node would bring one the
    // step has already changed.
    for (const NodeState& n : m_nodes)
        if (n.handle == handle) return;
    m_nodes.push_back(NodeState{handle, node->GetNodeTM(ip->GetTime())});
}

void MaxUndo::Revert()
{
    Interface* ip = GetCOREInterface();
    if (!ip) return;
    // Nodes are found again by handle, so one deleted since is skipped. The list stays filled, so
    // Revert can run several times within a step.
    for (NodeState& n : m_nodes)
        if (INode* node = ip->GetINodeByHandle(n.handle)) node->SetNodeTM(ip->GetTime(), n.tm);
}
