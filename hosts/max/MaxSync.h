// MaxSync: the three host notifications that keep the product's objects consistent (a node about
// to be deleted, undo, redo), MaxSceneEnumerator, the scene walk that collects every node, and
// MaxPostLoadCallback, which deletes itself when the scene has loaded. The product object's part
// of the handlers comes through MaxSyncObjectOps, installed by the product object's code; without
// them no node holds a product object.
#pragma once

#include "core/foundation/DynamicArray.h"
#include "standins/max/MaxSdk.h"

class MaxSceneEnumerator : public ITreeEnumProc {
public:
    explicit MaxSceneEnumerator(DynamicArray<INode*>& nodes) : m_nodes(nodes) {}
    // Appends the node (growth 512) and goes on.
    int callback(INode* node) override;

private:
    DynamicArray<INode*>& m_nodes;
};

class MaxPostLoadCallback : public PostLoadCallback {
public:
    // Called once by the loader: deletes this object.
    void proc(ILoad*) override { delete this; }
};

// What the handlers do with a product object: null answers "not a product object".
struct MaxSyncObjectOps {
    // The node's object as a product object, by run-time type; null otherwise.
    void* (*asProduct)(Object* object) = nullptr;
    // Marks its geometry dirty and touches its refresh parameter (undo suspended).
    void (*deleteLinked)(void* product) = nullptr;
    // Re-reads the panel values (and for the edited object its node matrix) from the block.
    void (*syncFromParamBlock)(void* product, INode* node) = nullptr;
};
MaxSyncObjectOps SetMaxSyncObjectOps(const MaxSyncObjectOps& ops);

class MaxSync {
public:
    // Registers the handlers (0x44, 0x61, 0x62) with this instance as their parameter.
    MaxSync();
    // Removes the same three.
    virtual ~MaxSync();
    MaxSync(const MaxSync&) = delete;
    MaxSync& operator=(const MaxSync&) = delete;

    static void PreDeletedNode(void* self, NotifyInfo* info);
    static void UndoRedo(void* self, NotifyInfo* info);
};

// The one instance, made by the module's load and deleted by its unload.
void MaxSyncLoad();
void MaxSyncUnload();
