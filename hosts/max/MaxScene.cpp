// MaxScene: the synchronisation with the host's tree and selection, the material scan, the node
// factories, the end of an active tool, and the validator.
#include "hosts/max/MaxScene.h"

#include <algorithm>
#include <new>
#include <unordered_map>
#include <vector>

#include "core/curves/MaterialsCell.h"
#include "core/mesh/MeshCheck.h"
#include "core/scene/CleanupCmd.h"
#include "hosts/max/MaxElements.h"
#include "hosts/max/MaxMaterial.h"
#include "hosts/max/MaxObject.h"
#include "hosts/max/MaxScript.h"
#include "hosts/max/MaxWrap.h"
#include "standins/max/MaxScript.h"

// Keeps the scene's wraps in step with the host's node tree and selection, and passes scene
// commands on to the host's interface. SyncAll walks the tree twice, first to count the nodes and
// then to refresh or make a wrap for those that qualify. SyncSel picks from m_all_wraps, so a
// selected node without a handle there stays out of m_sel_wraps. ScanMaterials runs this script
// and takes its result from the global g_add_material_list. Check states the rules the wrap lists
// must keep, and SyncSel's cast to MaxWrap rests on one of them.
const MCHAR* const MaxScene::kMaterialScanScript =
    L"for aMtlType in material.classes do (\t\t\t\t\t\t\t\t\t\t\t\n"
    L"\tfor aMtl in (getClassInstances aMtlType processAllAnimatables:true) do (\t\n"
    L"\t\tKALDOAddMaterial aMtl\t\t\t\t\t\t\t\t\t\t\t\t\t\n"
    L"))\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\n";

// The two host-side members are already built when the constructor's body runs, so their addresses
// can be handed over.
MaxScene::MaxScene() { SetHostIO(&m_maxEvent, &m_maxViewport); }

// Withdrawn first because the members are destroyed before the base class's destructor runs, which
// must not meet their old addresses.
MaxScene::~MaxScene() { SetHostIO(nullptr, nullptr); }

// ---- synchronisation ----
int MaxSceneCount::callback(INode*)
{
    // Counts hidden nodes and helpers too, so the total is an upper bound for the wraps the scan
    // can add, at most one per node.
    ++m_count;
    return TREE_CONTINUE;
}

int MaxSceneScan::callback(INode* node)
{
    Object* ref = node ? node->GetObjectRef() : nullptr;
    // Such nodes are left without a new or refreshed wrap, but the walk goes on to the rest of the
    // tree.
    if (!ref || ref->SuperClassID() == HELPER_CLASS_ID || node->IsHidden()) return TREE_CONTINUE;
    // A product object keeps its one wrap (made when it has none). The host's editable mesh is
    // told by its class id, sparing most nodes the cast.
    if (MaxObject* obj = ref->ClassID() == EDITTRIOBJ_CLASS_ID ? nullptr : MaxObjectOf(ref)) {
        obj->RefreshWrap(node, m_growth);
        return TREE_CONTINUE;
    }
    // Only under a modifier stack is the base object another one to look at.
    Object* base = ref->SuperClassID() == GEN_DERIVOB_CLASS_ID ? MaxWrap::BaseObjectOf(node) : ref;
    // When base is ref, the test above has already shown that it is no product object, so no
    // second cast is needed.
    MaxObject* baseObj = base == ref ? nullptr : MaxObjectOf(base);
    m_scene->MoveWrap(new (std::nothrow) MaxWrap(*m_scene, node, base, baseObj), m_growth);
    return TREE_CONTINUE;
}

void MaxScene::SyncAll()
{
    Scene::SyncAll();
    Interface7* ip = GetCOREInterface7();
    IScene* tree = ip ? ip->GetScene() : nullptr;
    if (tree) {
        MaxSceneCount count;
        tree->EnumTree(&count, false, true);
        // The count from the first walk goes to the scan, so the lists can grow in one large step
        // rather than in many small ones.
        MaxSceneScan scan(this, count.m_count);
        tree->EnumTree(&scan, false, true);
    }
    KALDO_ASSERT_VALID(Check, *this);
}

void MaxScene::SyncSel()
{
    Scene::SyncSel();
    Interface* ip = GetCOREInterface();
    const int selected = ip ? ip->GetSelNodeCount() : 0;
    if (selected <= 0) return;
    // One pass over the handles: each whose node is selected, with the node's place in the
    // selection; then in selection order, handles of one node in all-wraps order.
    std::unordered_map<INode*, int> place;
    // Reserved for the whole selection up front, which spares rehashing while it is filled.
    place.reserve(std::size_t(selected));
    for (int i = 0; i < selected; ++i) place.emplace(ip->GetSelNode(i), i);
    std::vector<std::pair<int, int>> found;
    for (int k = 0; k < m_all_wraps.Count(); ++k) {
        Wrap* w = m_all_wraps[k] ? m_all_wraps[k]->Obj() : nullptr;
        // The scene holds MaxWraps only (Check).
        KALDO_ASSERT(!w || dynamic_cast<MaxWrap*>(w), "a wrap of the scene is a MaxWrap");
        // The unchecked cast is allowed only because each wrap of this scene is a MaxWrap; another
        // kind of wrap in the list would break it.
        INode* node = w ? static_cast<MaxWrap*>(w)->GetNode() : nullptr;
        if (!node) continue;
        if (auto it = place.find(node); it != place.end()) found.emplace_back(it->second, k);
    }
    // Stable, so that handles of the same node keep their order. With pairs (1,0), (0,2), (1,3)
    // the result is (0,2), (1,0), (1,3).
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [at, k] : found)
        if (SSlave<Wrap>* h = NewListHandle(*m_all_wraps[k])) m_sel_wraps.Move(h, selected);
    KALDO_ASSERT_VALID(Check, *this);
}

// Searches the platform wraps only, so the node of a product object gives an empty handle, as does
// a null node.
SSlave<Wrap> MaxScene::FindPlatfWrap(INode* node) const
{
    if (!node) return SSlave<Wrap>();
    for (int i = 0; i < m_host_wraps.Count(); ++i) {
        auto* w = dynamic_cast<const MaxWrap*>(m_host_wraps[i]);
        if (w && w->IsValid() && w->GetNode() == node) return w->Handle();
    }
    return SSlave<Wrap>();
}

// ---- materials ----
void MaxScene::ScanMaterials(MaterialsCell& materials)
{
    Interface* ip = GetCOREInterface();
    // Emptied before the script so that only this run's materials are read, and again at the end
    // so that no material pointers stay behind in the global list.
    g_add_material_list.ReAlloc(0);
    if (ip && ExecuteMAXScriptScript(kMaterialScanScript, FALSE, nullptr)) {
        const int n = g_add_material_list.Count();
        for (int i = 0; i < n; ++i) {
            Mtl* m = g_add_material_list[i];
            // Null entries, materials the host does not accept for the scene, multi-materials and
            // the one unlisted class are left out. A multi-material's parts can still be listed,
            // as the script asks for instances of each class.
            if (!m || !ip->OkMtlForScene(m) || m->IsMultiMtl() || m->ClassID() == kUnlistedMtlClass) continue;
            // The cell is added to, not emptied, so the caller decides what it holds beforehand. A
            // material whose entry cannot be allocated is skipped.
            if (auto* listed = new (std::nothrow) MaxMaterial(m)) materials.m_cont.Move(listed, n);
        }
    }
    g_add_material_list.ReAlloc(0);
}

// ---- the scene files ----
bool MaxScene::CMD_LoadScene(const DynamicString<wchar_t>& path)
{
    Interface* ip = GetCOREInterface();
    return ip && ip->LoadFromFile(path.Text(), TRUE) != FALSE;
}

bool MaxScene::CMD_SaveScene(const DynamicString<wchar_t>& path)
{
    Interface* ip = GetCOREInterface();
    return ip && ip->SaveToFile(path.Text(), TRUE, FALSE) != FALSE;
}

void MaxScene::CMD_CloseScene()
{
    // TRUE suppresses the host's prompt, so unsaved changes are lost unless the caller has asked
    // first.
    if (Interface* ip = GetCOREInterface()) ip->FileReset(TRUE);
}

// ---- the focus ----
void MaxScene::DropActiveChoice()
{
    // Without a focus there is no tool of this scene to end, and popping would take away a command
    // mode that belongs to something else.
    if (!FocusP()) return;
    if (Interface* ip = GetCOREInterface()) ip->PopCommandMode();
    if (auto* panel = dynamic_cast<IUtilityPanel*>(GetCOREInterface(UTILITYPANEL_INTERFACE))) panel->CloseUtility();
}

void MaxScene::ExecuteSceneCommand(ScnCmd& command, Scene& scene)
{
    // The active tool is ended before the command runs, so that it is not left working on a scene
    // the command changes. Another kind of scene goes straight to the command.
    if (auto* max = dynamic_cast<MaxScene*>(&scene)) max->DropActiveChoice();
    ExecuteSceneCmd(command, scene);
}

// ---- the node factories ----
SSlave<Wrap> MaxScene::CreateGObjNode(const char* name, unsigned long long key)
{
    // 16 is the step for single nodes; a caller that makes many can pass a larger one to
    // CreateGObjNodeGrowing.
    return CreateGObjNodeGrowing(name, key, 16);
}

SSlave<Wrap> MaxScene::CreateGObjNodeGrowing(const char* name, unsigned long long key, int growth)
{
    return MaxWrap::CreateNode(*this, name, key, growth);
}

SSlave<Wrap> MaxScene::CreateKaldoObjNode(const char* name, int flags)
{
    return MaxWrap::CreateNode(*this, name, Wrap::kKaldoObjKey, flags);
}

SSlave<Wrap> MaxScene::CreatePlatfMeshNode(const char* name, Elements& elem, int flags)
{
    return MaxWrap::CreateMeshObj(*this, elem, name, flags);
}

bool MaxScene::DeleteNode(SSlave<Wrap> w) { return MaxWrap::DeleteNode(w); }

// Null when there is no memory. Nothing here keeps the pointer.
Elements* MaxScene::NewHostElements() const { return new (std::nothrow) MaxElements(); }

// ---- validator ----
bool MaxScene::Check(const MaxScene& scene, const char** why)
{
    // The reason is written only on failure, and why may be null when the caller wants just the
    // verdict.
    auto fail = [why](const char* text) {
        if (why) *why = text;
        return false;
    };
    // The base scene's own rules come first; the tests below are reached only when those hold.
    if (!CheckScene(scene, why)) return false;
    const Container<Wrap>* lists[2] = {&scene.m_obj_wraps, &scene.m_host_wraps};
    for (const Container<Wrap>* list : lists)
        for (int i = 0; i < list->Count(); ++i) {
            auto* w = dynamic_cast<const MaxWrap*>((*list)[i]);
            if (!w) return fail("a wrap of the scene is no MaxWrap");
            if (list == &scene.m_host_wraps && w->IsObjWrap()) return fail("an object wrap among the platform wraps");
            if (list == &scene.m_obj_wraps && !w->IsObjWrap()) return fail("a platform wrap among the object wraps");
        }
    for (int i = 0; i < scene.m_sel_wraps.Count(); ++i) {
        const Wrap* sel = scene.m_sel_wraps[i] ? scene.m_sel_wraps[i]->Obj() : nullptr;
        if (!sel) continue;
        bool listed = false;
        // Compares the wraps, not the handles, since SyncSel makes a new handle for each selected
        // wrap.
        for (int k = 0; k < scene.m_all_wraps.Count() && !listed; ++k)
            listed = scene.m_all_wraps[k] && scene.m_all_wraps[k]->Obj() == sel;
        if (!listed) return fail("a selected wrap is not in the all-wraps list");
    }
    return true;
}
