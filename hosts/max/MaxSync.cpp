// MaxSync's handlers, the scene walk and the post-load callback.
#include "hosts/max/MaxSync.h"

#include <new>

namespace {

constinit MaxSyncObjectOps g_ops;
MaxSync* g_sync = nullptr;

}  // namespace

int MaxSceneEnumerator::callback(INode* node)
{
    m_nodes.Add(node, 512);
    return TREE_CONTINUE;
}

MaxSyncObjectOps SetMaxSyncObjectOps(const MaxSyncObjectOps& ops)
{
    // The replaced set goes back to the caller, who can pass it in again later to undo the
    // installation.
    const MaxSyncObjectOps previous = g_ops;
    g_ops = ops;
    return previous;
}

MaxSync::MaxSync()
{
    RegisterNotification(&PreDeletedNode, this, NOTIFY_SCENE_PRE_DELETED_NODE);
    RegisterNotification(&UndoRedo, this, NOTIFY_SCENE_UNDO);
    RegisterNotification(&UndoRedo, this, NOTIFY_SCENE_REDO);
}

MaxSync::~MaxSync()
{
    // Each call repeats the function, parameter and code of its registration, since the host
    // matches on them. A handler left behind would still be called with a deleted instance.
    UnRegisterNotification(&PreDeletedNode, this, NOTIFY_SCENE_PRE_DELETED_NODE);
    UnRegisterNotification(&UndoRedo, this, NOTIFY_SCENE_UNDO);
    UnRegisterNotification(&UndoRedo, this, NOTIFY_SCENE_REDO);
}

void MaxSync::PreDeletedNode(void*, NotifyInfo* info)
{
    INode* node = info ? static_cast<INode*>(info->callParam) : nullptr;
    if (!node) return;
    INode* parent = node->GetParentNode();
    // A node directly under the scene root has no linked parent, so its deletion marks nothing. A
    // product object linked under a wall, for example, goes on to deleteLinked.
    if (!parent || parent->IsRootNode()) return;
    void* product = g_ops.asProduct ? g_ops.asProduct(node->GetObjectRef()) : nullptr;
    if (product && g_ops.deleteLinked) g_ops.deleteLinked(product);
}

void MaxSync::UndoRedo(void*, NotifyInfo*)
{
    Interface7* ip = GetCOREInterface7();
    if (!ip) return;
    // The nodes are collected first and synchronised afterwards, so syncFromParamBlock does not
    // run in the middle of the tree walk.
    DynamicArray<INode*> nodes;
    if (IScene* scene = ip->GetScene()) {
        MaxSceneEnumerator walk(nodes);
        scene->EnumTree(&walk);
    }
    for (int i = 0; i < nodes.Count(); ++i) {
        void* product = g_ops.asProduct ? g_ops.asProduct(nodes[i]->GetObjectRef()) : nullptr;
        if (product && g_ops.syncFromParamBlock) g_ops.syncFromParamBlock(product, nodes[i]);
    }
    ip->RedrawViewsNow(ip->GetTime(), REDRAW_INTERACTIVE);
}

void MaxSyncLoad()
{
    // A failed allocation leaves the pointer null, so a later load tries again; a repeated load
    // registers nothing twice.
    if (!g_sync) g_sync = new (std::nothrow) MaxSync();
}

void MaxSyncUnload()
{
    delete g_sync;
    g_sync = nullptr;
}
