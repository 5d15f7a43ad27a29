// MaxScene: the 3ds Max build's scene, the one of the library (made by LibInitialize, freed by
// LibShutdown), reached through MaxScene::Get. It follows the host's node tree (every visible
// node with an object that is no helper gets a wrap at each SyncAll) and selection, lists the
// host's materials through a MAXScript scan, holds the undo (MaxUndo) and makes and deletes nodes
// for the core.
#pragma once

#include "core/foundation/DynamicString.h"
#include "core/foundation/SObject.h"
#include "core/scene/Scene.h"
#include "hosts/max/MaxUndo.h"
#include "hosts/max/MaxViewport.h"
#include "standins/max/MaxSdk.h"

class ScnCmd;

class MaxScene : public Scene {
public:
    // The class skipped by the scan (besides multi-materials).
    static constexpr Class_ID kUnlistedMtlClass{0x255, 0};
    // The four lines that call KALDOAddMaterial for every material instance of the session.
    static const MCHAR* const kMaterialScanScript;

    MaxScene();
    ~MaxScene() override;

    // The held scene; null outside the initialised span.
    static MaxScene* Get();

    // The core part, then the count of the host's nodes, then one platform wrap per node that has
    // an object reference, whose object is no helper (super-class 0x50) and that is not hidden.
    void SyncAll() override;
    // The handles of every wrap of each selected node, in host selection order.
    void SyncSel() override;
    // One MaxMaterial per collected material that the host accepts for the scene and that is
    // neither a multi-material nor of kUnlistedMtlClass; none when the scan fails.
    void ScanMaterials(MaterialsCell& materials) override;
    const BUndo* UndoC() const override { return &m_maxUndo; }
    BUndo* UndoM() override { return &m_maxUndo; }
    // MaxWrap::CreateNode with growth 16, respectively the product mesh object's key and flags.
    SSlave<Wrap> CreateGObjNode(const char* name, unsigned long long key) override;
    SSlave<Wrap> CreateGObjNodeGrowing(const char* name, unsigned long long key, int growth) override;
    SSlave<Wrap> CreateKaldoObjNode(const char* name, int flags) override;
    // MaxWrap::CreateMeshObj; MaxWrap::DeleteNode; new MaxElements.
    SSlave<Wrap> CreatePlatfMeshNode(const char* name, Elements& elem, int flags) override;
    bool DeleteNode(SSlave<Wrap> w) override;
    Elements* NewHostElements() const override;

    // The first valid platform wrap of node; empty when none.
    SSlave<Wrap> FindPlatfWrap(INode* node) const;
    // The host loads the scene file (refreshing), saves the scene into it; true when it did.
    static bool CMD_LoadScene(const DynamicString<wchar_t>& path);
    static bool CMD_SaveScene(const DynamicString<wchar_t>& path);
    // The host resets to a new, empty scene without a prompt.
    static void CMD_CloseScene();

    // With a focus: the host's command mode ends and the utility panel closes its utility.
    void DropActiveChoice();
    // This build's execution of a scene command: DropActiveChoice, then ExecuteSceneCmd.
    static void ExecuteSceneCommand(ScnCmd& command, Scene& scene);

    MaxUndo& MaxUndoM() { return m_maxUndo; }
    MaxEvent& MaxEventM() { return m_maxEvent; }
    MaxViewport& MaxViewportM() { return m_maxViewport; }

    // The core's rules, every wrap a MaxWrap in the list of its kind, every selection handle one
    // of the all-wraps list (two wraps of one node are allowed: both get selected).
    static bool Check(const MaxScene& scene, const char** why);

private:
    MaxEvent m_maxEvent;
    MaxViewport m_maxViewport;
    MaxUndo m_maxUndo;
};

// The counting pass of SyncAll.
class MaxSceneCount : public ITreeEnumProc {
public:
    int callback(INode* node) override;
    int m_count = 0;
};

// The scanning pass of SyncAll: registers the wrap of each node that gets one.
class MaxSceneScan : public ITreeEnumProc {
public:
    MaxSceneScan(MaxScene* scene, int growth) : m_scene(scene), m_growth(growth) {}
    int callback(INode* node) override;

private:
    MaxScene* m_scene;
    int m_growth;
};

extern constinit SObject<MaxScene> max_scene;
