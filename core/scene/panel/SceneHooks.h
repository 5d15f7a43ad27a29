// The hooks through which the lower layers reach the scene, installed by one start-up call of the
// host adapters: the panels' scene and undo of their owner (ObjPanel::SetSceneHooks), the scene
// commands' undo step (ScnCmd::SetExecuteHook, Cinema 4D and 3ds Max only: LightWave records its
// edits itself) and the notice that a wrap's mesh will change (QuadElem::SetWrapMeshWillBeModified).
// Here because this module sees both the panels and the scene.
#pragma once

#include "core/cell/requests/Cmd.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/mesh/QuadElem.h"

// The hooks in force before an install, for RestoreSceneHooks.
struct InstalledSceneHooks {
    const s_ObjPanelSceneHooks* panel = nullptr;
    ScnCmd::ExecuteHook execute = nullptr;
    QuadElem::WrapMeshHook wrapMesh = nullptr;
};

// Installs the scene's hooks for the running host build (SysIO::HostBuild; LightWave without a
// SysIO) and gives the ones they replaced. In LightWave the scene-command hook is left as it was.
InstalledSceneHooks InstallSceneHooks();
// Puts back what InstallSceneHooks replaced.
void RestoreSceneHooks(const InstalledSceneHooks& previous);
