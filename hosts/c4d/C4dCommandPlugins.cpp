// The command plug-ins' bodies: C4dCommand (a core command cell on the document's scene),
// ResetOptCommand (the options reset without a question) and the message plug-in MessageObj.
#include "core/options/Opt.h"
#include "hosts/c4d/C4dChoiceTool.h"
#include "hosts/c4d/C4dPluginClasses.h"
#include "hosts/c4d/C4dPluginDesc.h"
#include "hosts/c4d/C4dScene.h"

Bool C4dCommand::Execute(BaseDocument* doc)
{
    Cmd* cmd = CmdM();
    if (!doc || !cmd) return false;
    cmd->Execute(*C4dScene::FindSceneDefer(doc));
    EventAdd();
    GeUpdateUI();
    return true;
}

Int32 C4dCommand::GetState(BaseDocument*)
{
    const Cmd* cmd = CmdM();
    if (!cmd) return 0;
    Int32 state = cmd->IsEnabled() ? kC4dCommandEnabled : 0;
    // Active but not enabled keeps 0x3FFFFFFF: the grid shown while the UCS is off.
    if (cmd->IsActive()) state |= kStateActive;
    return state;
}

Bool ResetOptCommand::Execute(BaseDocument* doc)
{
    if (doc) {
        doc->SetActiveObject(nullptr, SELECTION_NEW);
        doc->SetSelection(nullptr, SELECTION_NEW);
    }
    if (!g_opt.Obj()) g_opt.SetObj(new (std::nothrow) Opt());
    if (Opt* opt = g_opt.Obj()) opt->SetDefaultOpt();
    return true;
}

Bool MessageObj::CoreMessage(Int32 id, const BaseContainer&)
{
    BaseDocument* doc = id == kChangeEvent ? GetActiveDocument() : nullptr;
    if (!doc) return true;
    const Int32 tool = doc->GetAction();
    if (tool != C4dChoiceTool::kId && !C4dPluginDescTable::FindByCinemaId(tool)) return true;
    if (BasePlugin* plugin = FindPlugin(tool, PLUGINTYPE_TOOL)) plugin->Message(MSG_TOOL_STATE);
    return true;
}
