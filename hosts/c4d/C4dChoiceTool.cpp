// The main tool: its host entry points (the tool's start and end, mouse and key input, drawing,
// the cursor, the messages with the selection check), the edit's begin and end, the document's
// synchronisation with the scene, the hover; its state cell and its sub-dialog.
#include "hosts/c4d/C4dChoiceTool.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "core/cell/model/Tag.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/library/host/WinDoorObj.h"
#include "core/objects/host/BoolObj.h"
#include "core/objects/host/PickObj.h"
#include "core/options/Opt.h"
#include "core/options/OptionsRecord.h"
#include "core/scene/Scene.h"
#include "core/tools/Util.h"
#include "hosts/c4d/C4dEditPanel.h"
#include "hosts/c4d/C4dLanguage.h"
#include "hosts/c4d/C4dNumPanel.h"
#include "hosts/c4d/C4dPluginDesc.h"
#include "hosts/c4d/C4dScene.h"
#include "hosts/c4d/C4dWrap.h"

namespace {

// Wraps a bridge in a handle that reads null once the bridge is gone. Callers hold one across host
// calls that may delete the object and test Obj() again afterwards.
SSlave<C4dObject> BridgeHandle(C4dObject* bridge)
{
    SSlave<C4dObject> h;
    h = bridge;
    return h;
}

// The object plug-in of an active object of the plug-in's types; null for any other.
C4dObject* SystemBridge(BaseObject* op)
{
    return op && C4dPluginDescTable::IsInstanceOfC4dObject(op->GetType()) ? C4dWrap::BridgeOf(op) : nullptr;
}

// The active view redrawn and an event posted: the input was taken.
Bool RedrawTaken()
{
    DrawViews(DRAWFLAGS_ACTIVE_VIEW);
    EventAdd();
    return true;
}

// The record and the tree (a failed save keeps the old files).
void SaveToolOptions() { options_record::Save(); }

}  // namespace

// ---- the state cell ----
namespace {
// The live panel of the state cell: the installed host's panel class.
struct ToolPanelCell {
    static Cell* Create() { return ObjPanel::Create(); }
};
}  // namespace

// Row i sits at position kBaseTags + i, after the inherited tags. kEditing and kPanel are used as
// such positions, so the order here has to match them.
const s_TagDecl G_C4dChoiceTool::kTags[] = {
    ValueTag<BoolCell, false>("Editing"),
    ValueTag<ToolPanelCell>("Panel"),
};

int G_C4dChoiceTool::StatTagFind(const char* name)
{
    if (!name) return -1;
    // Looks through this class's own rows only: "Panel", row 1, gives kBaseTags + 1, while an
    // inherited tag's name gives -1.
    for (int i = kOwnTags - 1; i >= 0; --i)
        if (std::strcmp(kTags[i].name, name) == 0) return kBaseTags + i;
    return -1;
}

BoolCell* G_C4dChoiceTool::EditingM() const
{
    const Tag* t = TagValueAt(kEditing);
    // Null both when the tag is missing and when its value is of another class; PanelM works the
    // same way.
    return t ? dynamic_cast<BoolCell*>(t->Value()) : nullptr;
}

ObjPanel* G_C4dChoiceTool::PanelM() const
{
    const Tag* t = TagValueAt(kPanel);
    return t ? dynamic_cast<ObjPanel*>(t->Value()) : nullptr;
}

void G_C4dChoiceTool::DefaultTags()
{
    if (ObjPanel* panel = PanelM()) panel->DefaultTags();
    EditingDefault();
}

void G_C4dChoiceTool::EditingDefault()
{
    BoolCell* editing = EditingM();
    if (!editing) return;
    editing->Ini(false);
    // The value was changed directly through the cell, so the tag is marked as changed here.
    TagValueAt(kEditing)->Dirty();
}

SSlave<Cell> G_C4dChoiceTool::Processing(const Cell& action)
{
    // The edit command is handled here and answered with an empty handle; any other command goes
    // to the base class.
    if (action.ShortKey() == kEditKey) {
        MsgEdit();
        return SSlave<Cell>();
    }
    return HCell::Processing(action);
}

void G_C4dChoiceTool::MsgEdit()
{
    BaseDocument* doc = GetActiveDocument();
    if (!doc) return;
    Bool multiple = false;
    BaseObject* op = doc->GetRealActiveObject(nullptr, &multiple);
    // With several objects selected there is no single one to edit, so the command does nothing,
    // as it does for an object of a foreign type.
    C4dObject* bridge = multiple ? nullptr : SystemBridge(op);
    if (!bridge) return;
    // SetAction, SetActiveObject and Message below may run other code, so the bridge is held by a
    // handle and tested again before use.
    SSlave<C4dObject> held = BridgeHandle(bridge);
    if (doc->GetAction() != C4dChoiceTool::kId) {
        doc->SetAction(C4dChoiceTool::kId);
        doc->SetActiveObject(op, SELECTION_NEW);
        op->Message(MSG_TOOL_STATE);
    }
    if (!held.Obj() || !C4dPluginDescTable::FindByCellSKey(held.Obj()->GObjC().ShortKey())) return;
    C4dScene* scene = C4dScene::FindSceneDefer(doc);
    // The old edit ends first: EndEditObj finds the edited object through the focus, which
    // BeginEditObj replaces.
    C4dChoiceTool::EndEditObj(doc, *scene);
    C4dChoiceTool::BeginEditObj(doc, *scene, held, FOCUS_EDIT, op);
}

SSlave<HCell> G_C4dChoiceTool::CalcOptAutoParentTag() const
{
    SSlave<HCell> out;
    const Focus* f = C4dScene::ActiveSceneM()->FocusP();
    Opt* opt = g_opt.Obj();
    if (!f || !opt) return out;
    // Stays -1 for a focus that is none of the three kinds, and the result is then an empty
    // handle, which IniPanel skips.
    int position = -1;
    if (f->IsInherited(BoolObj::kShortKey)) position = Opt::kBoolAutoParent;
    else if (f->IsInherited(PickObj::kShortKey)) position = Opt::kPickAutoParent;
    else if (f->IsInherited(WinDoorObj::kShortKey)) position = Opt::kWinDoorAutoParent;
    const Tag* t = position >= 0 ? opt->TagValueAt(position) : nullptr;
    if (t) out = dynamic_cast<HCell*>(t->Value());
    return out;
}

void G_C4dChoiceTool::IniPanel()
{
    ObjPanel* panel = PanelM();
    if (!panel) return;
    // Adds the roots for the panel's paths, this cell with true and the option cells with false,
    // and then hands over the layout. The auto-parent root depends on the focus, which is why a
    // change of focus calls for ReIniPanel.
    panel->AddTagsRootPath(*this, true);
    if (Opt* opt = g_opt.Obj()) panel->AddTagsRootPath(*opt, false);
    SSlave<HCell> parent = CalcOptAutoParentTag();
    if (HCell* cell = parent.Obj()) panel->AddTagsRootPath(*cell, false);
    if (C4DNumPanel_G_C4dChoiceTool* layout = G_C4dChoiceTool_GetNumPanel()) panel->Ini(*layout);
}

void G_C4dChoiceTool::ReIniPanel(SubDialog& dialog)
{
    if (Tag* t = TagValueAt(kPanel)) t->Dirty();
    // IniPanel adds roots without removing any, so the panel is reset before it is filled again
    // for the current focus.
    if (ObjPanel* panel = PanelM()) panel->Reset();
    IniPanel();
    if (auto* panel = dynamic_cast<C4dNumPanel*>(PanelM())) panel->BeginEditUtil(dialog);
}

namespace {
constinit SObject<C4DNumPanel_G_C4dChoiceTool> s_toolTemplate;
}  // namespace

C4DNumPanel_G_C4dChoiceTool* G_C4dChoiceTool_GetNumPanel()
{
    // Made on the first request and kept until FreeG_C4dChoiceToolNumPanel. A failed allocation
    // leaves null, which IniPanel checks; the next request tries again.
    if (!s_toolTemplate.Obj())
        s_toolTemplate.SetObj(new (std::nothrow) C4DNumPanel_G_C4dChoiceTool(G_C4dChoiceTool::kShortKey));
    return s_toolTemplate.Obj();
}

void FreeG_C4dChoiceToolNumPanel() { s_toolTemplate.ResetObj(); }

// ---- the tool ----
SObject<G_C4dChoiceTool> C4dChoiceTool::s_state;
// Static, so the last hover position is shared by all instances of the tool.
double C4dChoiceTool::s_hoverX = 0, C4dChoiceTool::s_hoverY = 0;

C4dChoiceTool::C4dChoiceTool() : m_lastSelection(AtomArray::Alloc())
{
    // The state is one cell for the whole class, tied to the tool made last. The former cell is
    // let go before the new one is constructed.
    s_state.ResetObj();
    s_state.SetObj(new (std::nothrow) G_C4dChoiceTool(*this));
}

C4dChoiceTool::~C4dChoiceTool()
{
    AtomArray::Free(m_lastSelection);
    // The cell keeps a reference to its tool: it goes with it.
    if (s_state.Obj() && &s_state.Obj()->Tool() == this) s_state.ResetObj();
}

Bool C4dChoiceTool::InitTool(BaseDocument* doc, BaseContainer& data, BaseThread* thread)
{
    if (doc) {
        doc->SetMode(11);
        C4dScene* scene = C4dScene::FindSceneDefer(doc);
        // An existing focus is kept when the tool starts. Without one, an active object of the
        // plug-in's types gives its class to a new focus, which as yet has no edited object.
        if (!scene->FocusP()) {
            if (C4dObject* bridge = SystemBridge(doc->GetActiveObject()))
                scene->ReAllocFocus(bridge->GObjC().ShortKey());
            doc->SetAction(kId);
        }
    }
    return ToolData::InitTool(doc, data, thread);
}

void C4dChoiceTool::FreeTool(BaseDocument* doc, BaseContainer& data)
{
    if (doc) {
        C4dScene* scene = C4dScene::FindSceneDefer(doc);
        // Ending the edit needs the focus to find its object, so the reset comes second.
        EndEditObj(doc, *scene);
        scene->ResetFocus();
    }
    ToolData::FreeTool(doc, data);
}

void C4dChoiceTool::EndEditObj(BaseDocument* doc, Scene& scene)
{
    const Focus* f = scene.FocusP();
    // Follows the chain from the focus's chosen object through its wrap to the bridge. Where a
    // link is missing, nothing is being edited and the call does nothing, so callers need not test
    // first.
    auto* obj = f && f->IsChoiceInherited(GObj::kShortKey) ? dynamic_cast<GObj*>(scene.FocusChoice()) : nullptr;
    auto* wrap = obj ? dynamic_cast<C4dWrap*>(obj->m_wrap.Obj()) : nullptr;
    if (C4dObject* bridge = wrap ? wrap->NodeObjM() : nullptr) bridge->EndEdit(doc);
}

bool C4dChoiceTool::BeginEditObj(BaseDocument* doc, Scene& scene, SSlave<C4dObject> obj, e_FocusMode mode,
                                 BaseObject* op)
{
    if (!obj.Obj()) return false;
    // An edit starts on a fresh focus of the object's class. This drops the old focus without
    // ending its edit, so callers run EndEditObj beforehand.
    if (scene.FocusP()) scene.ResetFocus();
    scene.ReAllocFocus(obj.Obj()->GObjC().ShortKey());
    // Replacing the focus may have cost the object its life, hence the second test of the handle.
    return obj.Obj() && obj.Obj()->BeginEdit(mode, doc, op);
}

// Makes the scene edit the document's active object. True means that the active object is one of
// the plug-in's; false means that it isn't, or that it went away while the former edit ended.
bool C4dChoiceTool::SyncDocumentAndScene(BaseDocument* doc, Scene& scene)
{
    BaseObject* op = doc ? doc->GetActiveObject() : nullptr;
    C4dObject* bridge = SystemBridge(op);
    if (!bridge) {
        EndEditObj(doc, scene);
        scene.ResetFocus();
        return false;
    }
    // The active object is already the edited one, so its edit goes on undisturbed.
    if (scene.FocusChoice() && scene.FocusChoice() == bridge->GObjP()) return true;
    SSlave<C4dObject> held = BridgeHandle(bridge);
    EndEditObj(doc, scene);
    // Ending the former edit may delete objects, so the new one is tested again before its wrap is
    // refreshed.
    if (!held.Obj()) return false;
    held.Obj()->RefreshWrap(op, 16);
    BeginEditObj(doc, scene, held, FOCUS_EDIT, op);
    doc->SetActiveObject(op, SELECTION_NEW);
    return true;
}

Vector C4dChoiceTool::CalcFocusPoint(BaseDocument* doc)
{
    if (!doc) return Vector();
    AtomArray selection;
    doc->GetSelection(selection);
    // Takes the position of the first object in the selection and passes over entries that are no
    // objects. An empty selection gives the world origin.
    for (Int32 i = 0; i < selection.GetCount(); ++i) {
        C4DAtom* a = selection.GetIndex(i);
        if (a && a->IsInstanceOf(Obase))
            if (auto* op = dynamic_cast<BaseObject*>(a)) return op->GetMg().off;
    }
    return Vector();
}

bool C4dChoiceTool::MouseHover(BaseDocument* doc, BaseDraw* bd, double x, double y)
{
    // The host may ask for the cursor again without a move; an unchanged position then costs
    // neither a hover pass nor a redraw.
    if (x == s_hoverX && y == s_hoverY) return false;
    s_hoverX = x, s_hoverY = y;
    if (!doc) return false;
    C4dScene* scene = C4dScene::FindSceneDefer(doc);
    const Vector at = CalcFocusPoint(doc);
    {
        // The inner block limits the binding of the scene's viewport to this view: it ends before
        // the views are redrawn.
        C4dViewBinding binding(scene->C4dViewportM(), bd, Vec3<double>(at.x, at.y, at.z));
        scene->C4dEventM().RefreshC4dSystem(Vector{x, y, 0}, 0, MOUSE_HOVER, nullptr, doc, bd, scene->C4dViewportM());
        scene->Mouse();
    }
    return DrawViews(DRAWFLAGS_HOVER_VIEW);
}

// Creates an object of the focus's class and starts its edit, all within one undo step. On success
// the step stays open, and MouseInput closes it after the press.
void C4dChoiceTool::CreateFocusObject(BaseDocument* doc, Scene& scene, unsigned long long key, Int32 pluginId)
{
    auto* c4dScene = dynamic_cast<C4dScene*>(&scene);
    if (!c4dScene) return;
    // The begin's fresh focus first: a new focus closes any open step, and the creation's step
    // must stay open through the press.
    scene.ResetFocus();
    scene.ReAllocFocus(key);
    BUndo& undo = *scene.UndoM();
    undo.Begin("C4dTool", "FEATURE DISABLED IN RELEASE!");
    BaseObject* op = BaseObject::Alloc(pluginId);
    C4dObject* bridge = op ? C4dWrap::BridgeOf(op) : nullptr;
    SSlave<C4dObject> held = BridgeHandle(bridge);
    // The object gets its initial values before its key is compared and the creation edit begins.
    if (bridge) bridge->GObjM().IniObj();
    // Fails when the host made no object, the object is of another class, the edit is refused or
    // the bridge went away. The object is not in the document yet, so it is freed here and the
    // undo step cancelled.
    if (!bridge || bridge->GObjC().ShortKey() != key || !bridge->BeginEdit(FOCUS_CREATE, doc, op) || !held.Obj()) {
        BaseObject::Free(op);
        undo.Cancel();
        return;
    }
    // From here on the document owns the object, so the steps below no longer free it.
    doc->InsertObject(op, nullptr, nullptr);
    c4dScene->C4dUndoM().ObjectWasCreatedPlatf(op);
    held.Obj()->RefreshWrap(op, 16);
    doc->SetActiveObject(op, SELECTION_NEW);
    ActiveObjectManager_SetObject(ACTIVEOBJECTMODE_OBJECT, op, ACTIVEOBJECTMANAGER_SETOBJECTS_OPEN, DescID());
    op->Message(MSG_TOOL_STATE);
    // The messages sent above may have removed the object, so the handle is asked again before the
    // position is synchronised.
    if (held.Obj()) held.Obj()->GObjM().SyncPlatfCSys(C4dWrap::ToCSys(op->GetMg()), 2);
    GeUpdateUI();
    EventAdd();
}

void C4dChoiceTool::DriveActiveObject(BaseDocument* doc, BaseDraw* bd, EditorWindow* win, double x, double y,
                                      Int32 qualifier)
{
    BaseObject* op = doc->GetActiveObject();
    // Held for the whole drag, as each MouseProc call can end the object.
    SSlave<C4dObject> held = BridgeHandle(op ? C4dWrap::BridgeOf(op) : nullptr);
    if (!held.Obj() || !win) return;
    held.Obj()->MouseProc(op, doc, bd, x, y, qualifier, MOUSE_DOWN);
    win->MouseDragStart(KEY_MLEFT, x, y, MOUSEDRAGFLAGS_DONTHIDEMOUSE_NOMOVE);
    Float dx = 0, dy = 0;
    BaseContainer channels;
    // The host gives each move relative to the last one, and x and y add them up. A press at (100,
    // 50) with the moves (3, -1), (0, 0) and (2, 4) sends drags at (103, 49) and (105, 53) and the
    // release at (105, 53).
    while (win->MouseDrag(&dx, &dy, &channels) == MOUSEDRAGRESULT_CONTINUE) {
        // The host's moves are outside data: a move that is no number is skipped as a move of none.
        if ((dx == 0 && dy == 0) || !std::isfinite(dx) || !std::isfinite(dy)) continue;
        x += dx, y += dy;
        // The object may go during the drag (its tool deletes it): then only the drag runs out.
        if (held.Obj()) held.Obj()->MouseProc(op, doc, bd, x, y, qualifier, MOUSE_DRAG);
        DrawViews(DRAWFLAGS_ACTIVE_VIEW);
    }
    if (held.Obj()) held.Obj()->MouseProc(op, doc, bd, x, y, qualifier, MOUSE_UP);
    // Escape takes the change back through the document's undo and leaves before the options are
    // saved.
    if (win->MouseDragEnd() == MOUSEDRAGRESULT_ESCAPE) {
        doc->DoUndo(true);
        return;
    }
    SaveToolOptions();
}

Bool C4dChoiceTool::MouseInput(BaseDocument* doc, BaseContainer&, BaseDraw* bd, EditorWindow* win,
                               const BaseContainer& msg)
{
    if (!doc) return false;
    C4dScene* scene = C4dScene::FindSceneDefer(doc);
    const double x = msg.GetFloat(BFM_INPUT_X), y = msg.GetFloat(BFM_INPUT_Y);
    const Int32 qualifier = msg.GetInt32(BFM_INPUT_QUALIFIER), channel = msg.GetInt32(BFM_INPUT_CHANNEL);
    if (channel == BFM_INPUT_MOUSEMOVE) return RedrawTaken();
    if (channel == BFM_INPUT_MOUSERIGHT) {
        // The right button works in two stages: with an edited object it ends the edit and stays
        // in this tool; without one it drops the focus and hands over to the live selection tool.
        if (scene->FocusChoice()) {
            EndEditObj(doc, *scene);
            doc->SetAction(kId);
            SaveToolOptions();
        } else {
            if (scene->FocusP()) scene->ResetFocus();
            doc->SetAction(C4dScene::kLiveSelectionTool);
        }
        return RedrawTaken();
    }
    if (channel != BFM_INPUT_MOUSELEFT) return false;
    // A press at no position is not taken.
    if (!std::isfinite(x) || !std::isfinite(y)) return false;

    // A focus without a chosen object means that a class has been picked but no object exists yet,
    // so this click creates one or starts the class's own tool.
    if (const Focus* f = scene->FocusP(); f && !scene->FocusChoice()) {
        const C4dPluginDesc* desc = C4dPluginDescTable::FindByCellSKey(f->m_key);
        // A class without a descriptor creates nothing: the click goes on as an ordinary one.
        if (desc && f->IsInherited(GObj::kShortKey)) {
            // The key goes by value because CreateFocusObject resets the focus that f points to; f
            // must not be used after this. The press then carries on below and drives the new
            // object.
            CreateFocusObject(doc, *scene, f->m_key, desc->Id());
        } else if (desc && f->IsInherited(Util::kShortKey)) {
            doc->SetAction(desc->Id());
            // The utility's own tool is now the action, and false leaves this press untaken here.
            return false;
        }
    }
    BUndo& undo = *scene->UndoM();
    // Runs after a creation too: the new object is then both active and edited, so the sync
    // returns true at once and the drag follows.
    if (!SyncDocumentAndScene(doc, *scene)) {
        if (undo.m_open) undo.End(C4dGetUTF8("Object created"));
        return false;
    }
    if (scene->FocusChoice()) DriveActiveObject(doc, bd, win, x, y, qualifier);
    // Closes the step that the creation or the drag left open; with none open there is nothing to
    // end.
    if (undo.m_open) undo.End("Tool adjusted");
    return RedrawTaken();
}

Bool C4dChoiceTool::KeyboardInput(BaseDocument* doc, BaseContainer&, BaseDraw*, EditorWindow*, const BaseContainer& msg)
{
    // Other keys are left to the host. Escape counts as taken even without a document or a focus.
    if (msg.GetInt32(BFM_INPUT_CHANNEL) != KEY_ESC) return false;
    if (!doc) return true;
    C4dScene* scene = C4dScene::FindSceneDefer(doc);
    // Escape first ends the edit; pressed with no object chosen, it drops the focus.
    if (scene->FocusChoice()) {
        EndEditObj(doc, *scene);
        SaveToolOptions();
    } else if (scene->FocusP()) {
        scene->ResetFocus();
    }
    return true;
}

Int32 C4dChoiceTool::Draw(BaseDocument* doc, BaseContainer&, BaseDraw* bd, BaseDrawHelp*, BaseThread*, Int32 flags)
{
    if (!doc) return TOOLDRAW_NONE;
    C4dScene* scene = C4dScene::FindSceneDefer(doc);
    BaseObject* active = doc->GetActiveObject();
    // The scene is drawn in the highlight pass alone, through a local viewport bound to this view,
    // so the viewport used for hover and input stays as it is. The binding's point is the active
    // object's origin, or the world's.
    if (flags & TOOLDRAWFLAGS_HIGHLIGHT) {
        const Vector at = active ? active->GetMg().off : Vector();
        C4dViewport vp;
        C4dViewBinding binding(vp, bd, Vec3<double>(at.x, at.y, at.z));
        scene->Draw(vp);
    }
    // Handles are reported only while a plug-in object is active and an object is being edited.
    return SystemBridge(active) && scene->FocusChoice() ? TOOLDRAW_HANDLES : TOOLDRAW_NONE;
}

Bool C4dChoiceTool::GetCursorInfo(BaseDocument* doc, BaseContainer&, BaseDraw* bd, Float x, Float y, BaseContainer& bc)
{
    // The pointer is leaving the view, so there is no cursor to choose and no hover to pass on.
    if (bc.GetId() == BFM_CURSORINFO_REMOVE) return true;
    const bool focus = doc && C4dScene::FindSceneDefer(doc)->FocusP();
    bc.SetInt32(RESULT_CURSOR, focus ? MOUSE_CROSS : MOUSE_NORMAL);
    // This request is what feeds the hover; MouseHover copes with a null document itself.
    MouseHover(doc, bd, x, y);
    return true;
}

SubDialog* C4dChoiceTool::AllocSubDialog(BaseContainer*)
{
    auto* dialog = NewHostObj<C4dChoiceToolDialog>();
    // The panel gets its roots and layout before the dialog is handed to the host. Without a state
    // cell the dialog is still returned, just without a prepared panel.
    if (dialog && s_state.Obj()) s_state.Obj()->IniPanel();
    return dialog;
}

// Brings the focus in line with a changed selection. doc must not be null, which Message makes
// sure of.
void C4dChoiceTool::CheckSelection(BaseDocument* doc)
{
    AtomArray* selection = AtomArray::Alloc();
    doc->GetSelection(*selection);
    // State messages also arrive with the selection unchanged; those end here, so the running edit
    // isn't disturbed.
    if (m_lastSelection && *selection == *m_lastSelection) {
        AtomArray::Free(selection);
        return;
    }
    // Noted before anything is done about it, so a message that comes in during the calls below
    // with the same selection returns above.
    if (m_lastSelection) selection->CopyTo(m_lastSelection);
    C4dScene* scene = C4dScene::FindSceneDefer(doc);
    // With nothing or several objects selected there is no single object to edit. The choice ends
    // and this tool stays the action.
    if (selection->GetCount() != 1) {
        scene->EndChoice();
        doc->SetAction(kId);
    } else if (scene->FocusP()) {
        auto* op = dynamic_cast<BaseObject*>(selection->GetIndex(0));
        C4dObject* bridge = op && op->IsInstanceOf(Obase) ? SystemBridge(op) : nullptr;
        // The focus has a class but no object so far: a plug-in object starts its edit, any other
        // just keeps the tool active.
        if (!scene->FocusChoice()) {
            if (bridge) {
                SSlave<C4dObject> held = BridgeHandle(bridge);
                bridge->RefreshWrap(op, 16);
                BeginEditObj(doc, *scene, held, FOCUS_EDIT, op);
                doc->SetActiveObject(op, SELECTION_NEW);
            } else {
                doc->SetAction(kId);
            }
        } else if (!bridge) {
            scene->EndChoice();
            doc->SetAction(kId);
        } else if (scene->FocusChoice() != bridge->GObjP()) {
            // Another plug-in object was selected: the sync ends the old edit and begins the new
            // one.
            SyncDocumentAndScene(doc, *scene);
        }
    }
    AtomArray::Free(selection);
}

Bool C4dChoiceTool::Message(BaseDocument* doc, BaseContainer& data, Int32 type, void* t_data)
{
    if ((type == MSG_TOOL_STATE || type == MSG_TOOL_STATE2) && doc) {
        // The selection is checked on both state messages. Each message, handled here or not,
        // still goes on to the base class at the end.
        CheckSelection(doc);
    } else if (type == MSG_DOCUMENTINFO && t_data) {
        const auto* info = static_cast<const DocumentInfoData*>(t_data);
        // Undo and redo can change which object is active, so the edit is matched to the document
        // again.
        if ((info->type == MSG_DOCUMENTINFO_TYPE_UNDO || info->type == MSG_DOCUMENTINFO_TYPE_REDO) && info->doc)
            SyncDocumentAndScene(info->doc, *C4dScene::FindSceneDefer(info->doc));
    } else if (type == MSG_TOOL_SNAPRECORD && t_data) {
        auto* record = static_cast<ToolSnapRecord*>(t_data);
        record->toolInput = 1;
        record->snapOwn = 0;
    }
    return ToolData::Message(doc, data, type, t_data);
}

// ---- the sub-dialog ----
C4dChoiceToolDialog::~C4dChoiceToolDialog()
{
    // The state cell and its panel can outlive the dialog, so the panel is reset when the dialog
    // goes.
    if (G_C4dChoiceTool* state = C4dChoiceTool::s_state.Obj())
        if (ObjPanel* panel = state->PanelM()) panel->Reset();
}

Bool C4dChoiceToolDialog::CreateLayout()
{
    C4dScene::ActiveSceneM();
    GroupBegin(kGroup, kFill, 1, 0, String(), 0);
    GroupBegin(kRow, kFill, 2, 1, String(), 0);
    AddStaticText(kLabel, BFH_LEFT, 0, 0, String(C4dGetUTF8("Choice:")), BORDER_NONE);
    AddComboBox(kCombo, kFill);
    m_combo = kCombo;
    const Container<C4dPluginDesc>& table = C4dPluginDescTable::s_c4d_plugin_desc_table;
    for (int i = 0; i < table.Count(); ++i) {
        const C4dPluginDesc* d = table[i];
        // Entries that aren't public are left out without renumbering. If entry 1 is skipped, the
        // ids run 0, 2, and so on, so an id remains an index into the table, as Command needs.
        if (!d || !d->IsPublic()) continue;
        // The "&i", number, "&" suffix is Cinema 4D's notation for an icon beside the entry.
        AddChild(kCombo, i, d->Name() + String(("&i" + std::to_string(d->Id()) + "&").c_str()));
    }
    GroupEnd();
    GroupEnd();
    return true;
}

Bool C4dChoiceToolDialog::Command(Int32 id, const BaseContainer& msg)
{
    // Gadgets other than the class list belong to the panel, which gets the command if there is
    // one.
    if (id != m_combo) {
        G_C4dChoiceTool* state = C4dChoiceTool::s_state.Obj();
        if (auto* panel = state ? dynamic_cast<C4dNumPanel*>(state->PanelM()) : nullptr) panel->C4dDlgCommand(id, msg);
        return true;
    }
    Int32 index = -1;
    const Container<C4dPluginDesc>& table = C4dPluginDescTable::s_c4d_plugin_desc_table;
    if (id == m_combo && GetInt32(id, index) && index >= 0 && index < table.Count() && table[index]) {
        const C4dPluginDesc& d = *table[index];
        C4dScene* scene = C4dScene::ActiveSceneM();
        BaseDocument* doc = scene->Document();
        // The old edit has to end while its focus still exists.
        C4dChoiceTool::EndEditObj(doc, *scene);
        if (scene->FocusP()) scene->ResetFocus();
        // Picking a class makes no object: the focus holds only its key, and the next left press
        // in a view creates the object.
        scene->ReAllocFocus(d.CellSKey());
        // A utility brings its own tool, which becomes the action; for an object class the panel
        // is rebuilt for the new focus.
        if (C4dPluginDescTable::IsInstanceOfC4dUtilObj(d.Id())) {
            if (doc) doc->SetAction(d.Id());
        } else if (G_C4dChoiceTool* state = C4dChoiceTool::s_state.Obj()) {
            state->ReIniPanel(*this);
        }
        DrawViews(DRAWFLAGS_ACTIVE_VIEW);
    }
    return true;
}

Bool C4dChoiceToolDialog::Message(const BaseContainer& msg, BaseContainer& result)
{
    // After the document was recalculated the list is brought in line with the focus, which may
    // have changed outside the dialog.
    if (msg.GetId() == BFM_CORE_MESSAGE && msg.GetInt32(BFM_CORE_ID) == EVMSG_DOCUMENTRECALCULATED) {
        const Focus* f = C4dScene::ActiveSceneM()->FocusP();
        if (!f) {
            // The value -1 matches no entry, as the entries count from 0.
            SetInt32(m_combo, -1);
        } else {
            const Container<C4dPluginDesc>& table = C4dPluginDescTable::s_c4d_plugin_desc_table;
            for (int i = 0; i < table.Count(); ++i)
                if (table[i] && table[i]->CellSKey() == f->m_key) {
                    SetInt32(m_combo, i);
                    // The panel is rebuilt along with the list, since its roots and values depend
                    // on the focus. A class without an entry changes neither.
                    if (G_C4dChoiceTool* state = C4dChoiceTool::s_state.Obj()) state->ReIniPanel(*this);
                    break;
                }
        }
    }
    return SubDialog::Message(msg, result);
}
