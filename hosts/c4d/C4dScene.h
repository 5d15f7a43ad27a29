// C4dScene: the scene of one host document, made on first use and kept in C4dScene::scenes until
// the plug-in ends. It keeps the wrap lists in step with the document's objects and selection,
// holds the document's undo (C4dUndo), makes and deletes the plug-in's objects for the core, and
// carries the scene commands of scripts (load, save, close, create, select all).
#pragma once

#include "core/foundation/Container.h"
#include "core/foundation/DynamicString.h"
#include "core/scene/Scene.h"

class ScnCmd;
#include "hosts/c4d/C4dEvent.h"
#include "hosts/c4d/C4dUndo.h"
#include "hosts/c4d/C4dViewport.h"
#include "standins/c4d/C4dDocument.h"

class C4dScene : public Scene {
public:
    // The host's live-selection tool, which a scene command makes active while there is a focus.
    static constexpr Int32 kLiveSelectionTool = 200000083;

    explicit C4dScene(BaseDocument* doc);
    ~C4dScene() override;

    // Every scene, in creation order (owned).
    static Container<C4dScene> scenes;
    // The scene of doc: the first whose document is doc, else a new one. Never null.
    static C4dScene* FindSceneDefer(BaseDocument* doc);
    // The scene of the host's active document.
    static C4dScene* ActiveSceneM();
    // Deletes every scene (the plug-in's end).
    static void DeleteScenes();

    // The file as a new active document (scene filter 8195); false when it cannot be loaded.
    static bool CMD_LoadScene(const DynamicString<char>& path);
    // The active scene's document in the host's format; the host's answer.
    static bool CMD_SaveScene(const DynamicString<char>& path);
    // Closes the active document; its scene stays.
    static void CMD_CloseScene();
    // Scene::CMD_CreateGObj on the active scene.
    static bool CMD_CreateGObj(const DynamicString<char>& name, const DynamicString<char>& className);
    // Scene::CMD_SelectAll on the active scene, ending with every valid wrap's object selected.
    static void CMD_SelectAll();

    // The document; null once it is closed.
    BaseDocument* Document() const;
    C4dUndo& C4dUndoM() { return m_c4dUndo; }
    // The scene's mouse event and viewport, handed to the core with SetHostIO.
    C4dEvent& C4dEventM() { return m_c4dEvent; }
    C4dViewport& C4dViewportM() { return m_c4dViewport; }

    // The core part, then the wraps of the document's visible objects (a hidden object's subtree
    // is skipped): the plug-in's objects through their object plug-in, others as host wraps.
    void SyncAll() override;
    // The wraps of the document's selected objects, in selection order.
    void SyncSel() override;
    const BUndo* UndoC() const override { return &m_c4dUndo; }
    BUndo* UndoM() override { return &m_c4dUndo; }
    SSlave<Wrap> CreateGObjNode(const char* name, unsigned long long key) override;
    bool DeleteNode(SSlave<Wrap> w) override;
    // A new product mesh object (CreateGObj with KaldoObj's key), a new polygon object of the
    // built object of elem (C4dWrap::CreateMeshObj), new C4dElements.
    SSlave<Wrap> CreateKaldoObjNode(const char* name, int flags) override;
    SSlave<Wrap> CreatePlatfMeshNode(const char* name, Elements& elem, int flags) override;
    Elements* NewHostElements() const override;
    // One C4dMaterial per material of the document, in order.
    void ScanMaterials(MaterialsCell& materials) override;

    // The host wrap of op (kinds 0 to 2); empty when there is none.
    SSlave<Wrap> FindPlatfWrap(const BaseObject* op) const;
    // With a focus, the document's tool becomes the live selection.
    void DropActiveChoice();
    // This build's execution of a scene command (for ScnCmd::SetExecuteHook): DropActiveChoice on
    // a C4dScene, then the shared body ExecuteSceneCmd.
    static void ExecuteSceneCommand(ScnCmd& command, Scene& scene);
    // The selection mode SelectNodeInScene uses: 0, or 1 after the first object while selecting all.
    Int32 NextSelectMode();

    // Every wrap of the lists resolves to an object of the document or is invalid; no two valid
    // wraps of one object; the selection holds only wraps of the all-wraps list.
    static bool Check(const C4dScene& scene, const char** why);

private:
    void SyncAllRecur(BaseDocument* doc, BaseObject* op);

    BaseLink* m_docLink = nullptr;
    C4dUndo m_c4dUndo;
    C4dViewport m_c4dViewport;
    C4dEvent m_c4dEvent;
    // Made without a document (no host): the one scene FindSceneDefer gives for none.
    bool m_noDocument;
    bool m_selectingAll = false;
    bool m_selectedFirst = false;
};
