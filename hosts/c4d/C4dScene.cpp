// C4dScene: the scenes of the documents, the synchronisation with the document, the node factory
// and deletion, the scene commands, and the validator.
#include "hosts/c4d/C4dScene.h"

#include "core/curves/MaterialsCell.h"
#include "core/mesh/MeshCheck.h"
#include "core/objects/host/KaldoObj.h"
#include "core/scene/CleanupCmd.h"
#include "hosts/c4d/C4dElements.h"
#include "hosts/c4d/C4dMaterial.h"
#include "hosts/c4d/C4dPluginClasses.h"
#include "hosts/c4d/C4dPluginDesc.h"
#include "hosts/c4d/C4dWrap.h"

// Finds or makes the scene that belongs to a host document and rebuilds its wrap lists from that
// document's object tree and selection. The scenes sit in one shared list, and the save, create
// and select-all commands reach theirs through ActiveSceneM, which adds a scene on first use.
// SyncAll has to list the wraps before SyncSel can find them, because SyncSel matches host objects
// against m_all_wraps and makes no wraps itself. Creating and deleting nodes is passed on to
// C4dWrap.
Container<C4dScene> C4dScene::scenes;

C4dScene::C4dScene(BaseDocument* doc) : m_docLink(BaseLink::Alloc()), m_noDocument(doc == nullptr)
{
    // The document is held by a host link, not a raw pointer, so closing it turns Document() into
    // null instead of leaving a dangling address.
    if (m_docLink) m_docLink->SetLink(doc);
    m_c4dUndo.SetDocument(doc);
    SetHostIO(&m_c4dEvent, &m_c4dViewport);
}

C4dScene::~C4dScene()
{
    // The core must let go of the event and viewport here: both are members of this class and are
    // destroyed before the base Scene's destructor runs.
    SetHostIO(nullptr, nullptr);
    BaseLink::Free(m_docLink);
}

BaseDocument* C4dScene::Document() const
{
    return m_docLink ? static_cast<BaseDocument*>(m_docLink->GetLink(nullptr, Tbasedocument)) : nullptr;
}

C4dScene* C4dScene::FindSceneDefer(BaseDocument* doc)
{
    // For a null doc the test is m_noDocument, not a null Document(): a scene whose document was
    // closed also answers null and must not be taken for the scene made without one.
    for (int i = 0; i < scenes.Count(); ++i)
        if (C4dScene* s = scenes[i]; s && (doc ? s->Document() == doc : s->m_noDocument)) return s;
    auto* scene = new C4dScene(doc);
    scenes.Move(scene, 1);
    return scene;
}

C4dScene* C4dScene::ActiveSceneM() { return FindSceneDefer(GetActiveDocument()); }

void C4dScene::DeleteScenes() { scenes.Reset(); }

bool C4dScene::CMD_LoadScene(const DynamicString<char>& path)
{
    BaseDocument* doc =
        LoadDocument(Filename(String(path.IsEmpty() ? "" : path.Text())), SCENEFILTER_DEFAULT_LOAD, nullptr, nullptr);
    if (!doc) return false;
    // LoadDocument only reads the file; the document joins the host's list of open documents with
    // this call.
    InsertBaseDocument(doc);
    return true;
}

bool C4dScene::CMD_SaveScene(const DynamicString<char>& path)
{
    BaseDocument* doc = ActiveSceneM()->Document();
    return SaveDocument(doc, Filename(String(path.IsEmpty() ? "" : path.Text())), SAVEDOCUMENTFLAGS_DONTADDTORECENTLIST,
                        FORMAT_C4DEXPORT);
}

void C4dScene::CMD_CloseScene() { KillDocument(GetActiveDocument()); }

bool C4dScene::CMD_CreateGObj(const DynamicString<char>& name, const DynamicString<char>& className)
{
    return Scene::CMD_CreateGObj(*ActiveSceneM(), name.IsEmpty() ? "" : name.Text(),
                                 className.IsEmpty() ? "" : className.Text());
}

void C4dScene::CMD_SelectAll()
{
    C4dScene* scene = ActiveSceneM();
    // Both flags are set before the core selects anything, because NextSelectMode reads them for
    // each object. Clearing m_selectedFirst makes a repeated select-all start by replacing the old
    // selection again.
    scene->m_selectingAll = true;
    scene->m_selectedFirst = false;
    Scene::CMD_SelectAll(*scene);
    scene->m_selectingAll = false;
}

// While selecting all, the first call replaces the selection and later ones extend it: three
// objects get SELECTION_NEW, SELECTION_ADD, SELECTION_ADD. Outside CMD_SelectAll each call
// replaces it.
Int32 C4dScene::NextSelectMode()
{
    if (!m_selectingAll) return SELECTION_NEW;
    const bool first = !m_selectedFirst;
    m_selectedFirst = true;
    return first ? SELECTION_NEW : SELECTION_ADD;
}

// ---- synchronisation ----
void C4dScene::SyncAll()
{
    Scene::SyncAll();
    if (BaseDocument* doc = Document()) SyncAllRecur(doc, doc->GetFirstObject());
    KALDO_ASSERT_VALID(Check, *this);
}

// Siblings are walked by the loop and children by recursion, so the stack depth follows the depth
// of the hierarchy and not the number of objects.
void C4dScene::SyncAllRecur(BaseDocument* doc, BaseObject* op)
{
    for (; op; op = op->GetNext()) {
        // Skipping comes before the descent, so a visible child below a hidden parent gets no wrap
        // either.
        if (!CheckEditorVisibility(op)) continue;
        if (C4dPluginDescTable::IsInstanceOfC4dObject(op->GetType())) {
            // A plug-in object without a bridge adds no wrap, but its children are still visited
            // below.
            if (C4dObject* bridge = C4dWrap::BridgeOf(op)) bridge->RefreshWrap(op, 16);
        } else {
            MoveWrap(new (std::nothrow) C4dWrap(*this, doc, op), 16);
        }
        SyncAllRecur(doc, op->GetDown());
    }
}

void C4dScene::SyncSel()
{
    Scene::SyncSel();
    BaseDocument* doc = Document();
    if (!doc) return;
    AtomArray selection;
    doc->GetSelection(selection);
    for (Int32 i = 0; i < selection.GetCount(); ++i) {
        C4DAtom* atom = selection.GetIndex(i);
        // The host's selection can also hold tags and materials; only objects have wraps.
        if (!atom || !atom->IsInstanceOf(Obase)) continue;
        for (int k = 0; k < m_all_wraps.Count(); ++k) {
            auto* w = m_all_wraps[k] ? dynamic_cast<C4dWrap*>(m_all_wraps[k]->Obj()) : nullptr;
            if (!w || w->HostObject() != atom) continue;
            // The entry is a further handle to the wrap already listed, not a new wrap; Check
            // relies on this when it compares the wraps by address.
            auto* h = new (std::nothrow) SSlave<Wrap>(w->Handle());
            if (h) m_sel_wraps.Move(h, selection.GetCount());
        }
    }
    selection.Flush();
    KALDO_ASSERT_VALID(Check, *this);
}

// Only m_host_wraps is searched, so an object whose wrap is in m_obj_wraps gives an empty handle.
SSlave<Wrap> C4dScene::FindPlatfWrap(const BaseObject* op) const
{
    if (!op) return SSlave<Wrap>();
    for (int i = 0; i < m_host_wraps.Count(); ++i)
        if (auto* w = dynamic_cast<const C4dWrap*>(m_host_wraps[i]); w && w->HostObject() == op) return w->Handle();
    return SSlave<Wrap>();
}

void C4dScene::DropActiveChoice()
{
    BaseDocument* doc = Document();
    if (doc && FocusP()) doc->SetAction(kLiveSelectionTool);
}

void C4dScene::ExecuteSceneCommand(ScnCmd& command, Scene& scene)
{
    // The tool is changed before the command runs; a scene of another class goes straight to the
    // shared body.
    if (auto* c4d = dynamic_cast<C4dScene*>(&scene)) c4d->DropActiveChoice();
    ExecuteSceneCmd(command, scene);
}

// ---- the node factory ----
SSlave<Wrap> C4dScene::CreateGObjNode(const char* name, unsigned long long key)
{
    return C4dWrap::CreateGObj(*this, name, key, 16);
}

bool C4dScene::DeleteNode(SSlave<Wrap> w) { return C4dWrap::DeleteNode(w); }

SSlave<Wrap> C4dScene::CreateKaldoObjNode(const char* name, int flags)
{
    return C4dWrap::CreateGObj(*this, name, KaldoObj::kShortKey, flags);
}

SSlave<Wrap> C4dScene::CreatePlatfMeshNode(const char* name, Elements& elem, int flags)
{
    return C4dWrap::CreateMeshObj(*this, elem, name, flags);
}

Elements* C4dScene::NewHostElements() const { return new (std::nothrow) C4dElements(); }

void C4dScene::ScanMaterials(MaterialsCell& materials)
{
    BaseDocument* doc = Document();
    // Without a document the loop starts at null and adds nothing. A material whose C4dMaterial
    // cannot be allocated is left out and the scan goes on.
    for (BaseMaterial* m = doc ? doc->GetFirstMaterial() : nullptr; m; m = m->GetNext())
        if (C4dMaterial* c = new (std::nothrow) C4dMaterial(m)) materials.m_cont.Move(c, 4);
}

// ---- validator ----
bool C4dScene::Check(const C4dScene& scene, const char** why)
{
    auto fail = [why](const char* text) {
        if (why) *why = text;
        return false;
    };
    if (!CheckScene(scene, why)) return false;
    BaseDocument* doc = scene.Document();
    // Shared by both lists, so an object wrapped once in m_obj_wraps and once in m_host_wraps is
    // found as well as a repeat within one list.
    std::vector<const BaseObject*> seen;
    const Container<Wrap>* lists[2] = {&scene.m_obj_wraps, &scene.m_host_wraps};
    for (const Container<Wrap>* list : lists)
        for (int i = 0; i < list->Count(); ++i) {
            auto* w = dynamic_cast<const C4dWrap*>((*list)[i]);
            if (!w) return fail("a wrap of the scene is no host wrap");
            // Invalid wraps are passed over before their object is looked at, since a wrap may
            // outlast its object.
            if (!w->IsValid()) continue;
            const BaseObject* op = w->HostObject();
            if (!op || !doc || op->GetDocument() != doc) return fail("a valid wrap's object is not in the document");
            for (const BaseObject* s : seen)
                if (s == op) return fail("two valid wraps of one object");
            seen.push_back(op);
        }
    for (int i = 0; i < scene.m_sel_wraps.Count(); ++i) {
        const Wrap* sel = scene.m_sel_wraps[i] ? scene.m_sel_wraps[i]->Obj() : nullptr;
        if (!sel) continue;
        bool listed = false;
        for (int k = 0; k < scene.m_all_wraps.Count() && !listed; ++k)
            listed = scene.m_all_wraps[k] && scene.m_all_wraps[k]->Obj() == sel;
        if (!listed) return fail("a selected wrap is not in the all-wraps list");
    }
    return true;
}
