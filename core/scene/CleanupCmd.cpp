// CleanupCmd, CollapseCmd, ConvertCmd: the scene commands over the selected wraps, and their undo step.
#include "core/scene/CleanupCmd.h"

#include "core/foundation/Language.h"
#include "core/scene/Scene.h"

// Runs the scene commands: each ModifyScene hands the selected wraps to one static Wrap operation
// and returns the translated label that closes the undo step.
const char* CleanupCmd::ModifyScene(Scene& scene)
{
    Wrap::CleanupModifiers(scene.SelWrapsM());
    return LWMakeString("Cleanup");
}

const char* CollapseCmd::ModifyScene(Scene& scene)
{
    Wrap::CollapseToKaldo(scene.SelWrapsM());
    return LWMakeString("Collapse");
}

const char* ConvertCmd::ModifyScene(Scene& scene)
{
    Wrap::ConvertToMesh(scene.SelWrapsM());
    return LWMakeString("Convert");
}

void ExecuteSceneCmd(ScnCmd& command, Scene& scene)
{
    // The choice ends before Begin, ahead of the undo step. Without an undo object the command
    // still runs, just unrecorded.
    scene.EndChoice();
    BUndo* undo = scene.UndoM();
    if (undo) undo->Begin("Cmd", command.FullKey());
    scene.SyncAll();
    scene.SyncSel();
    const char* text = command.ModifyScene(scene);
    if (undo) undo->End(text);
}
