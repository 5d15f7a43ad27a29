// The entry points, the module handle, the scene holder and the load routine.
#include "hosts/max/MaxMain.h"

#include <new>

#include "core/curves/MaterialsCell.h"
#include "core/foundation/Language.h"
#include "core/foundation/SysIO.h"
#include "core/gx/GxBackend.h"
#include "core/gx/panel/ObjPanel.h"
#include "core/library/Lib.h"
#include "core/options/OptionCells.h"
#include "core/options/OptionsRecord.h"
#include "core/options/commands/SupportCommands.h"
#include "core/scene/panel/SceneHooks.h"
#include "hosts/max/GxStaticControl.h"
#include "hosts/max/MaxClassDesc.h"
#include "hosts/max/MaxDisplayHelper.h"
#include "hosts/max/MaxElements.h"
#include "hosts/max/MaxLanguage.h"
#include "hosts/max/MaxMaterial.h"
#include "hosts/max/MaxMouse.h"
#include "hosts/max/MaxObject.h"
#include "hosts/max/MaxOptions.h"
#include "hosts/max/MaxParameterTable.h"
#include "hosts/max/MaxPluginDesc.h"
#include "hosts/max/MaxScene.h"
#include "hosts/max/MaxScript.h"
#include "hosts/max/MaxShapeLibrary.h"
#include "hosts/max/MaxSync.h"
#include "hosts/max/MaxSysIO.h"
#include "hosts/max/MaxTemplatePanels.h"
#include "hosts/max/MaxToolbarStart.h"
#include "hosts/max/MaxWrap.h"
#include "platform/opengl/GlGxBackend.h"
#include "platform/windows/WinApi.h"
#include "platform/windows/WinSysIO.h"

#ifndef KALDO_MAX_FORUM_URL
// An address defined by the build takes precedence over this default.
#define KALDO_MAX_FORUM_URL ""
#endif
#ifndef KALDO_MAX_SUPPORT_URL
#define KALDO_MAX_SUPPORT_URL ""
#endif

// Null until DllMain has seen the process attach.
HINSTANCE g_hinstance = nullptr;
// Filled by LibInitialize and emptied by LibShutdown, so the scene's lifetime lies inside that of
// the services set up by MaxLoad.
constinit SObject<MaxScene> max_scene;

MaxScene* MaxScene::Get() { return max_scene.Obj(); }

namespace {

// Each of these slots keeps what a setter returned when this module's value went in, to be handed
// back on the way out. There is one slot per setting, so loads and unloads must pair: a second
// MaxLoad without a MaxUnload would save the module's own values as the previous ones. The scene
// hooks are saved in LibInitialize, the others in MaxLoad.
ParameterMap::GeneratedTable s_previousTable;
SysIOFactory s_previousFactory = nullptr;
const SysIOPlatform* s_previousPlatform = nullptr;
const s_GxBackend* s_previousBackend = nullptr;
OptionsRecordHooks s_previousRecord;
BShapeLibrary::Factory s_previousLibrary = nullptr;
LabelLookupFn s_previousLookup = nullptr;
MaxElements::WrapNode s_previousWrapNode = nullptr;
InstalledSceneHooks s_previousSceneHooks;
UVUtilOpt::MaterialFactory s_previousUvMaterial = nullptr;
MaterialsCell::MaterialFactory s_previousListMaterial = nullptr;
ObjPanel::Factory s_previousPanel = nullptr;
const char* s_previousForum = nullptr;
const char* s_previousSupport = nullptr;
// The library utilities' element set: the host mesh's while the plug-in runs.
LibElementsFactory s_previousLibElements = nullptr;
// Gives null when memory runs out, instead of throwing through the factory pointer.
Elements* MakeLibMaxElements() { return new (std::nothrow) MaxElements(); }

}  // namespace

// Replaces the core's factories and hooks by those of this host, then starts the host's own parts,
// which may already rely on them. A setting added here needs its counterpart at the mirrored place
// in MaxUnload.
void MaxLoad()
{
    // Before anything asks for a parameter id; the closing record is not imported.
    s_previousTable = ParameterMap::SetGeneratedTable(g_parameter_item_map, kMaxParameterRecordCount);
    s_previousFactory = SetSysIOFactory(&MakeMaxSysIO);
    s_previousPlatform = SysIO::SetSysIOPlatform(WinSysIOPlatform(WinBuild_PlugIn));
    s_previousBackend = SetGxBackend(&GlGxBackend());
    s_previousRecord = InstallMaxOptions();
    s_previousLibrary = BShapeLibrary::SetFactory(&MaxShapeLibrary::Make);
    s_previousLibElements = SetLibElementsFactory(&MakeLibMaxElements);
    s_previousUvMaterial = UVUtilOpt::SetMaterialFactory(&MaxMaterial::Create);
    s_previousListMaterial = MaterialsCell::SetMaterialFactory(&MaxMaterial::Make);
    // Before the descriptors' texts are first asked for.
    s_previousLookup = SetLabelLookupHook(&MaxLabelLookup);
    s_previousForum = WebForumCmd::SetAddress(KALDO_MAX_FORUM_URL);
    s_previousSupport = WebSupportCmd::SetAddress(KALDO_MAX_SUPPORT_URL);
    s_previousWrapNode = MaxElements::SetWrapNode(&MaxWrap::NodeOfWrap);
    MaxSyncLoad();
    InstallMaxObjectSync();
    MaxMouseLoad();
    MaxScriptLoad();
    MakeAllClassDescs();
    MaxDisplayHelperLoad();
    MaxToolbarLoad();
    s_previousPanel = ObjPanel::SetFactory(&MakeMaxNumPanel);
    GxStaticControl::RegisterClass();
}

// Undoes MaxLoad in reverse order, so each part is taken down while the services installed before
// it are still in place.
void MaxUnload()
{
    GxStaticControl::UnregisterClass();
    // LibShutdown makes this call as well, so it has to tolerate panels that are already gone.
    DestroyMaxTemplatePanels();
    ObjPanel::SetFactory(s_previousPanel);
    MaxToolbarUnload();
    MaxDisplayHelperUnload();
    MaxScriptUnload();
    MaxMouseUnload();
    RemoveMaxObjectSync();
    MaxSyncUnload();
    MaxElements::SetWrapNode(s_previousWrapNode);
    WebSupportCmd::SetAddress(s_previousSupport);
    WebForumCmd::SetAddress(s_previousForum);
    SetLabelLookupHook(s_previousLookup);
    // Only after the look-up hook has been handed back: MaxLabelLookup creates the table on
    // demand, so a label asked for between a reset and the hook's removal would build it again.
    max_language_table.ResetObj();
    MaterialsCell::SetMaterialFactory(s_previousListMaterial);
    UVUtilOpt::SetMaterialFactory(s_previousUvMaterial);
    SetLibElementsFactory(s_previousLibElements);
    BShapeLibrary::SetFactory(s_previousLibrary);
    SetOptionsRecordHooks(s_previousRecord);
    SetGxBackend(s_previousBackend);
    SysIO::SetSysIOPlatform(s_previousPlatform);
    SetSysIOFactory(s_previousFactory);
    // Records and count go back together, as they describe one table. It was the first thing
    // replaced and is the last restored.
    ParameterMap::SetGeneratedTable(s_previousTable.records, s_previousTable.count);
}

extern "C" {

// Runs under the loader lock, so it does no more than keep the handle and switch off the thread
// attach and detach calls, which it has no use for.
BOOL DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_hinstance = module;
        DisableThreadLibraryCalls(module);
    }
    return TRUE;
}

const MCHAR* LibDescription() { return L"5.51"; }

int LibNumberClasses()
{
    // Init comes first here and in LibClassDesc, so the table is filled whichever the host calls
    // first; Init therefore has to stand repeated calls. Valid indices run from 0 to Count() - 1.
    MaxPluginDescTable::Get().Init();
    return MaxPluginDescTable::Get().Count();
}

ClassDesc* LibClassDesc(int index)
{
    MaxPluginDescTable::Get().Init();
    return MaxPluginDescTable::Get().ClassDescAt(index);
}

// The host uses this number to recognise plug-ins built for another release; the constant comes
// from the SDK headers, so it follows the SDK used for the build.
ULONG LibVersion() { return VERSION_3DSMAX; }

int LibInitialize()
{
    MaxPluginDesc::StartUp();
    // The templates in their order once the table, the labels, the descriptors and the options
    // tree (whose automatic-parent rows they lay out) are there, before any object is made.
    BuildMaxTemplatePanels();
    // The scene is put into its holder before the hooks go in, so a hook that asks MaxScene::Get
    // finds it.
    max_scene.SetObj(new (std::nothrow) MaxScene());
    s_previousSceneHooks = InstallSceneHooks();
    ScnCmd::SetExecuteHook(&MaxScene::ExecuteSceneCommand);
    return 1;
}

// Takes down what LibInitialize built: the saved scene hooks return before the scene is freed, and
// MaxPluginDesc::ShutDown, the counterpart of the first step there, comes last.
int LibShutdown()
{
    DestroyMaxTemplatePanels();
    RestoreSceneHooks(s_previousSceneHooks);
    max_scene.ResetObj();
    MaxPluginDesc::ShutDown();
    return 1;
}

}  // extern "C"
