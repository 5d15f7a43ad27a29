// C4dUtilObj: the utility tool's host entry points (start and end, mouse input with the drag,
// drawing, cursor, messages and the selection check) and its sub-dialog C4dUtilObjDialog.
#include "hosts/c4d/C4dUtilObj.h"

#include <cmath>

#include "core/gx/panel/ObjPanel.h"
#include "core/options/OptionsRecord.h"
#include "core/scene/Scene.h"
#include "core/tools/Util.h"
#include "hosts/c4d/C4dChoiceTool.h"
#include "hosts/c4d/C4dNumPanel.h"
#include "hosts/c4d/C4dPluginDesc.h"
#include "hosts/c4d/C4dScene.h"

namespace {

SSlave<Choice> ChoiceHandle(Util* util)
{
    // An SSlave is filled by assignment, so the Util is first turned into its Choice base. A null
    // util gives a handle on null, which the Obj() test in MouseInput then sees.
    SSlave<Choice> h;
    h = static_cast<Choice*>(util);
    return h;
}

void EnablePanel(ObjPanel* panel, bool on)
{
    if (panel) panel->Enable(on);
}

}  // namespace

// AtomArray::Alloc can fail, so m_lastSelection may stay null for the tool's whole life.
// CheckSelection tests for that before it compares anything.
C4dUtilObj::C4dUtilObj() : m_self(this, kOwnMaster), m_lastSelection(AtomArray::Alloc()) {}

C4dUtilObj::~C4dUtilObj()
{
    // The link is cut before the members go, because a sub-dialog may still hold a slave handle on
    // m_self and asks it for the tool in LiveTool.
    m_self.DetachObj();
    AtomArray::Free(m_lastSelection);
}

Int32 C4dUtilObj::PluginId() const
{
    const Util* util = UtilC();
    // The id is looked up by the utility's short key on each call. Callers take the result 0 as a
    // reason not to call SetAction.
    const C4dPluginDesc* desc = util ? C4dPluginDescTable::FindByCellSKey(util->ShortKey()) : nullptr;
    return desc ? desc->Id() : 0;
}

Bool C4dUtilObj::InitTool(BaseDocument* doc, BaseContainer& data, BaseThread* thread)
{
    Util* util = UtilM();
    if (doc && util) {
        C4dScene* scene = C4dScene::FindSceneDefer(doc);
        // The focus for this utility's class is renewed before the utility receives the scene, so
        // that IniScene and FocusOptTags already work on the fresh one.
        scene->ReAllocFocus(util->ShortKey());
        SSlave<Scene> handle;
        handle = static_cast<Scene*>(scene);
        util->IniScene(handle);
        util->FocusOptTags();
        // The panel is given the address of the host's container, not a copy made here. FreeTool
        // ends this binding with BindContainer(nullptr).
        if (auto* panel = dynamic_cast<C4dNumPanel*>(PanelM())) panel->BindContainer(&data);
        // The panel stays disabled until the first left press makes the utility the scene's
        // choice; MouseInput enables it there.
        EnablePanel(PanelM(), false);
    }
    return ToolData::InitTool(doc, data, thread);
}

void C4dUtilObj::FreeTool(BaseDocument* doc, BaseContainer& data)
{
    if (Util* util = UtilM()) {
        // An empty handle takes the scene away from the utility. From then on the dialog's Command
        // has to reckon with SceneP() being null.
        util->IniScene(SSlave<Scene>());
        util->UnfocusOptTags();
        if (auto* panel = dynamic_cast<C4dNumPanel*>(PanelM())) panel->BindContainer(nullptr);
    }
    ToolData::FreeTool(doc, data);
}

void C4dUtilObj::DriveUtility(BaseDocument* doc, BaseDraw* bd, EditorWindow* win, double x, double y, Int32 qualifier)
{
    C4dScene* scene = C4dScene::FindSceneDefer(doc);
    C4dEvent& event = scene->C4dEventM();
    C4dViewport& vp = scene->C4dViewportM();
    // One event of the press: the scene's mouse, then the utility applied.
    auto step = [&](e_MouseEventType type) {
        // x and y are captured by reference, so the same lambda sends the press position first and
        // later the position the drag loop has summed up.
        event.RefreshC4dSystem(Vector{x, y, 0}, qualifier, type, nullptr, doc, bd, vp);
        scene->Mouse();
        scene->Modify();
    };
    step(MOUSE_DOWN);
    GeUpdateUI();
    DrawViews(DRAWFLAGS_ACTIVE_VIEW);
    if (!win) return;
    win->MouseDragStart(KEY_MLEFT, x, y, MOUSEDRAGFLAGS_DONTHIDEMOUSE_NOMOVE);
    Float dx = 0, dy = 0;
    BaseContainer channels;
    while (win->MouseDrag(&dx, &dy, &channels) == MOUSEDRAGRESULT_CONTINUE) {
        // The host's moves are outside data: a move that is no number counts as none.
        if ((dx == 0 && dy == 0) || !std::isfinite(dx) || !std::isfinite(dy)) continue;
        // The host reports moves relative to the last one, so they are added up. A press at (100,
        // 50) with moves (3, 0) and (2, -1) gives drag events at (103, 50) and (105, 49).
        x += dx, y += dy;
        step(MOUSE_DRAG);
        DrawViews(DRAWFLAGS_ACTIVE_VIEW);
    }
    // The release is sent before the drag's outcome is asked for, so even an escaped drag closes
    // its press in the scene before DoUndo takes the step back.
    step(MOUSE_UP);
    if (win->MouseDragEnd() == MOUSEDRAGRESULT_ESCAPE) {
        doc->DoUndo(true);
        return;
    }
    options_record::Save();
}

Bool C4dUtilObj::MouseInput(BaseDocument* doc, BaseContainer&, BaseDraw* bd, EditorWindow* win,
                            const BaseContainer& msg)
{
    if (!doc) return false;
    C4dScene* scene = C4dScene::FindSceneDefer(doc);
    const double x = msg.GetFloat(BFM_INPUT_X), y = msg.GetFloat(BFM_INPUT_Y);
    const Int32 qualifier = msg.GetInt32(BFM_INPUT_QUALIFIER), channel = msg.GetInt32(BFM_INPUT_CHANNEL);
    // The binding is a named local so that it lasts until the method returns. DriveUtility passes
    // this same scene viewport into each event and relies on it during the whole drag.
    C4dViewBinding binding(scene->C4dViewportM(), bd, Vec3<double>(0, 0, 0));
    if (channel == BFM_INPUT_MOUSELEFT) {
        Util* util = UtilM();
        // A press at no position, or on a tool that holds no utility, is not taken.
        if (!util || !std::isfinite(x) || !std::isfinite(y)) return false;
        // The handle is taken before BeginChoice and SetAction, since either may end the utility.
        // Afterwards held.Obj() tells whether it survived, which the raw pointer util could not.
        SSlave<Choice> held = ChoiceHandle(util);
        // Only the first press starts the choice. Later presses find the utility already in focus
        // and go straight on to the drag.
        if (scene->FocusChoice() != util) {
            EnablePanel(PanelM(), true);
            scene->BeginChoice(FOCUS_UTIL, held);
        }
        if (const Int32 id = PluginId()) doc->SetAction(id);
        // A tool made the document's anew starts a new utility: the press belongs to it no more.
        if (held.Obj() && UtilM() == util) DriveUtility(doc, bd, win, x, y, qualifier);
    } else if (channel == BFM_INPUT_MOUSERIGHT) {
        // Two right clicks in a row thus do different things: the first ends the running choice
        // and disables the panel, the second finds no choice and switches to the live-selection
        // tool.
        if (scene->FocusChoice()) {
            scene->EndChoice();
            EnablePanel(PanelM(), false);
        } else {
            doc->SetAction(C4dScene::kLiveSelectionTool);
        }
    } else {
        return false;
    }
    GeUpdateUI();
    DrawViews(DRAWFLAGS_ACTIVE_VIEW);
    EventAdd();
    return true;
}

Int32 C4dUtilObj::Draw(BaseDocument* doc, BaseContainer&, BaseDraw* bd, BaseDrawHelp*, BaseThread*, Int32 flags)
{
    if (!doc || !(flags & TOOLDRAWFLAGS_HIGHLIGHT)) return TOOLDRAW_NONE;
    const BaseObject* active = doc->GetActiveObject();
    const Vector at = active ? active->GetMg().off : Vector();
    // A local viewport is bound here instead of the scene's own, so a redraw during a drag leaves
    // the viewport used by the mouse events alone. Its target is the active object's world
    // position, or the world origin without one.
    C4dViewport vp;
    C4dViewBinding binding(vp, bd, Vec3<double>(at.x, at.y, at.z));
    C4dScene::FindSceneDefer(doc)->Draw(vp);
    return TOOLDRAW_NONE;
}

Bool C4dUtilObj::GetCursorInfo(BaseDocument* doc, BaseContainer&, BaseDraw* bd, Float x, Float y, BaseContainer& bc)
{
    if (bc.GetId() == BFM_CURSORINFO_REMOVE) return true;
    bc.SetInt32(RESULT_CURSOR, MOUSE_CROSS);
    C4dChoiceTool::MouseHover(doc, bd, x, y);
    return true;
}

// The dialog gets a slave handle instead of a plain pointer, so it can find out through LiveTool
// that the tool has gone.
SubDialog* C4dUtilObj::AllocSubDialog(BaseContainer*) { return NewHostObj<C4dUtilObjDialog>(m_self); }

// Compares the document's selection with the snapshot in m_lastSelection and restarts the tool on
// a difference. With {A} stored and {A, B} now selected, the snapshot becomes {A, B}, a running
// choice is ended and the tool is set again.
void C4dUtilObj::CheckSelection(BaseDocument* doc)
{
    AtomArray* selection = AtomArray::Alloc();
    if (!selection || !m_lastSelection) {
        AtomArray::Free(selection);
        return;
    }
    doc->GetSelection(*selection);
    // The flag is static, hence shared by all utility tools, and works once: the first check that
    // sees it clears it and takes over the new selection without a restart.
    if (m_ignore_sel_change) {
        m_ignore_sel_change = false;
        selection->CopyTo(m_lastSelection);
    } else if (!(*selection == *m_lastSelection)) {
        // The snapshot is brought up to date before SetAction, so a check that runs during the
        // switch finds equal selections and does not restart again.
        selection->CopyTo(m_lastSelection);
        C4dScene* scene = C4dScene::FindSceneDefer(doc);
        if (scene->FocusChoice()) {
            scene->EndChoice();
            EnablePanel(PanelM(), false);
        }
        if (const Int32 id = PluginId()) doc->SetAction(id);
    }
    AtomArray::Free(selection);
}

Bool C4dUtilObj::Message(BaseDocument* doc, BaseContainer& data, Int32 type, void* t_data)
{
    if (type == MSG_TOOL_STATE || type == MSG_TOOL_STATE2) {
        if (doc && IsUtil()) CheckSelection(doc);
    } else if (type == MSG_DOCUMENTINFO && t_data) {
        // The document comes from the message data, not from the doc parameter, because the notice
        // names the document it is about.
        const auto* info = static_cast<const DocumentInfoData*>(t_data);
        if ((info->type == MSG_DOCUMENTINFO_TYPE_UNDO || info->type == MSG_DOCUMENTINFO_TYPE_REDO ||
             info->type == MSG_DOCUMENTINFO_TYPE_SETACTIVE) &&
            info->doc)
            C4dScene::FindSceneDefer(info->doc)->RefreshAfterUndo();
    } else if (type == MSG_TOOL_SNAPRECORD) {
        if (auto* record = static_cast<ToolSnapRecord*>(t_data)) {
            record->toolInput = 1;
            record->snapOwn = 0;
        }
        return true;
    }
    return ToolData::Message(doc, data, type, t_data);
}

// ---- the sub-dialog ----
C4dUtilObjDialog::C4dUtilObjDialog(SSlave<C4dUtilObj> tool) : m_tool(tool)
{
    if (C4dUtilObj* t = LiveTool()) t->UtilM()->IniPanel();
}

C4dUtilObjDialog::~C4dUtilObjDialog()
{
    if (C4dUtilObj* t = LiveTool())
        if (ObjPanel* panel = t->PanelM()) panel->Reset();
}

C4dUtilObj* C4dUtilObjDialog::LiveTool() const
{
    C4dUtilObj* t = m_tool.Obj();
    return t && t->IsUtil() ? t : nullptr;
}

Bool C4dUtilObjDialog::CreateLayout()
{
    if (C4dUtilObj* t = LiveTool())
        if (auto* panel = dynamic_cast<C4dNumPanel*>(t->PanelM())) panel->BeginEditUtil(*this);
    return true;
}

Bool C4dUtilObjDialog::Command(Int32 id, const BaseContainer& msg)
{
    if (C4dUtilObj* t = LiveTool())
        if (auto* panel = dynamic_cast<C4dNumPanel*>(t->PanelM()); panel && panel->C4dDlgCommand(id, msg)) {
            // Before the first click the utility is not the scene's choice, so the scene's
            // refresh passes it by; a row kept enabled meanwhile ("Lib Type") still changes its
            // cells, and what follows them (the sub-types) must follow now, on the selection of
            // the moment as the click takes it.
            Util* util = t->UtilM();
            // The utility has no scene before InitTool and after FreeTool, so both pointers are
            // tested before the refresh.
            Scene* scene = util ? util->SceneP() : nullptr;
            if (scene && scene->FocusChoice() != util) {
                // The order matters: cells and selection are synchronised first, the utility then
                // refreshes from them, and the panel comes last so that it shows the result.
                scene->SyncAll();
                scene->SyncSel();
                util->Refresh();
                panel->Refresh();
            }
        }
    return GeModalDialog::Command(id, msg);
}

Bool C4dUtilObjDialog::Message(const BaseContainer& msg, BaseContainer& result)
{
    if (C4dUtilObj* t = LiveTool())
        if (auto* panel = dynamic_cast<C4dNumPanel*>(t->PanelM())) panel->C4dDlgMessage(msg, result);
    return SubDialog::Message(msg, result);
}
