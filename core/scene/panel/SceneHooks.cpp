// InstallSceneHooks: the scene's answers to the panels, the scene commands and the quad elements.
#include "core/scene/panel/SceneHooks.h"

#include "core/foundation/SysIO.h"
#include "core/scene/BUndo.h"
#include "core/scene/Choice.h"
#include "core/scene/CleanupCmd.h"
#include "core/scene/GObj.h"
#include "core/scene/Scene.h"
#include "core/scene/Wrap.h"

namespace {
SHandleObj* OwnerScene(Cell& owner)
{
    const Choice* c = dynamic_cast<const Choice*>(&owner);
    return c ? c->SceneP() : nullptr;
}

bool OwnerIsWrap(Cell& owner)
{
    const GObj* obj = dynamic_cast<const GObj*>(&owner);
    return obj && obj->m_wrap.Obj();
}

BUndo* UndoOf(SHandleObj& scene)
{
    Scene* s = dynamic_cast<Scene*>(&scene);
    return s ? s->UndoM() : nullptr;
}

bool IsUndoOpen(SHandleObj& scene)
{
    const BUndo* undo = UndoOf(scene);
    return undo && undo->m_open;
}

void UndoBegin(SHandleObj& scene, const char* name, const char* text)
{
    if (BUndo* undo = UndoOf(scene)) undo->Begin(name, text);
}

void UndoEnd(SHandleObj& scene, const char* text)
{
    if (BUndo* undo = UndoOf(scene)) undo->End(text);
}

const s_ObjPanelSceneHooks kPanelHooks{&OwnerScene, &OwnerIsWrap, &IsUndoOpen, &UndoBegin, &UndoEnd};

// Only while a step is open: a build outside any step (a host refresh) is nothing to undo.
void WrapMeshWillBeModified(Wrap& w)
{
    BUndo* undo = w.m_scene ? w.m_scene->UndoM() : nullptr;
    if (undo && undo->m_open) undo->WrapMeshWillBeModified(w);
}
}  // namespace

InstalledSceneHooks InstallSceneHooks()
{
    InstalledSceneHooks previous;
    previous.panel = ObjPanel::SetSceneHooks(&kPanelHooks);
    previous.wrapMesh = QuadElem::SetWrapMeshWillBeModified(&WrapMeshWillBeModified);
    const SysIO* io = sys.ObjDefer();
    const SysIO::e_HostBuild build = io ? io->HostBuild() : SysIO::HostBuild_LightWave;
    if (build == SysIO::HostBuild_LightWave) {
        // Read back what is in force, so that a restore puts the same back.
        previous.execute = ScnCmd::SetExecuteHook(nullptr);
        ScnCmd::SetExecuteHook(previous.execute);
    } else {
        previous.execute = ScnCmd::SetExecuteHook(&ExecuteSceneCmd);
    }
    return previous;
}

void RestoreSceneHooks(const InstalledSceneHooks& previous)
{
    ObjPanel::SetSceneHooks(previous.panel);
    ScnCmd::SetExecuteHook(previous.execute);
    QuadElem::SetWrapMeshWillBeModified(previous.wrapMesh);
}
