// PluginStart, PluginMessage, PluginEnd; the scripting module; the palette.
#include "hosts/c4d/C4dPluginMain.h"

#include <cstdlib>
#include <new>

#include "core/cell/args/ParameterMap.h"
#include "core/cell/model/Tag.h"
#include "core/foundation/SysIO.h"
#include "core/gx/GxBackend.h"
#include "core/library/Lib.h"
#include "core/library/PluginDesc.h"
#include "core/options/Opt.h"
#include "core/options/commands/SupportCommands.h"
#include "core/scene/CleanupCmd.h"
#include "core/scene/panel/SceneHooks.h"
#include "core/tools/HCellVerTestUtil.h"
#include "hosts/c4d/C4Options.h"
#include "hosts/c4d/C4dChoiceTool.h"
#include "hosts/c4d/C4dElements.h"
#include "hosts/c4d/C4dGxStaticControl.h"
#include "hosts/c4d/C4dLanguage.h"
#include "hosts/c4d/C4dMaterial.h"
#include "hosts/c4d/C4dNumPanel.h"
#include "hosts/c4d/C4dPanelTables.h"
#include "hosts/c4d/C4dPluginClasses.h"
#include "hosts/c4d/C4dPluginDesc.h"
#include "hosts/c4d/C4dScene.h"
#include "hosts/c4d/C4dShapeLibrary.h"
#include "hosts/c4d/C4dSysIO.h"
#include "hosts/c4d/C4dWrap.h"
#include "hosts/c4d/gx/SfGxBackend.h"

#ifndef KALDO_C4D_FORUM_URL
#define KALDO_C4D_FORUM_URL ""
#endif
#ifndef KALDO_C4D_SUPPORT_URL
#define KALDO_C4D_SUPPORT_URL ""
#endif

namespace {
// The plug-in's resource set.
constinit GeResource g_resource;
// constinit makes the list usable before any dynamic initialiser runs, so functions can be
// registered from other files' static objects in any order.
constinit KaldoPyApi g_py_api;

// Message 450000215: the palette at start as "StartupToolbar" asks (2 once, then 0).
void StartupPalette()
{
    // Makes the options when nothing has yet; if that fails the tag stays null and the value
    // counts as 0, so no palette opens.
    if (!g_opt.Obj()) g_opt.SetObj(new (std::nothrow) Opt());
    Tag* tag = g_opt.Obj() ? g_opt->OptionTag("Global", "StartupToolbar") : nullptr;
    const int value = tag ? tag->Int() : 0;
    if (value == 0) return;
    OpenKaldoToolbar();
    // Only 2 is reset. Any other nonzero value, such as 1, stays and opens the palette each time
    // the message comes.
    if (value == 2)
        if (int* v = tag->IntDirt()) *v = 0;
}
}  // namespace

// ---- scripting ----
KaldoPyApi::~KaldoPyApi() { std::free(m_items); }

bool KaldoPyApi::Add(PythonFunction function, const char* name)
{
    // Grows in steps of 16: with 16 entries in 16 slots the next call asks for 32. realloc takes a
    // null block as a plain allocation, so an empty list needs no case of its own.
    if (m_count == m_capacity) {
        void* grown = std::realloc(m_items, sizeof(s_PythFunc) * std::size_t(m_capacity + 16));
        // m_items is still the old, valid block when realloc fails; assigning the result straight
        // to it would lose the entries.
        if (!grown) return false;
        m_items = static_cast<s_PythFunc*>(grown);
        m_capacity += 16;
    }
    m_items[m_count++] = s_PythFunc{function, name};
    return true;
}

KaldoPyApi& g_kaldo_py_api() { return g_py_api; }

constinit PythonMethodArray* g_kaldo_py_api_functions = nullptr;

void C4dPythonRegisterFunc(PythonFunction function, const char* name) { g_py_api.Add(function, name); }

void FreeKaldoPython()
{
    // Lets the call come without a table: InitKaldoPython calls this before its first table
    // exists, and the host's free message may come when no function was registered.
    if (!g_kaldo_py_api_functions) return;
    g_kaldo_py_api_functions->Flush();
    DeleteHostObj(g_kaldo_py_api_functions);
}

void InitKaldoPython()
{
    const int count = g_py_api.Count();
    if (count == 0) return;
    // A repeated init message would otherwise leave the earlier table without an owner.
    FreeKaldoPython();
    g_kaldo_py_api_functions = NewHostObj<PythonMethodArray>();
    PythonMethodArray* table = g_kaldo_py_api_functions;
    // One slot more than there are functions: the last gets a null function and marks the end.
    // Three functions take four slots, 0 to 2 for them and 3 for the end mark.
    if (!table || !table->Resize(count + 1)) {
        FreeKaldoPython();
        return;
    }
    for (int i = 0; i < count; ++i) (*table)[i].Init(String(g_py_api[i].name), g_py_api[i].function, 2, String(""));
    (*table)[count].Init(String(), nullptr, 0, String());
    PythonLibrary library;
    // The module is given a pointer to the table's first entry, so the table stays in the global
    // until FreeKaldoPython instead of being freed here.
    if (library.InitModule(String("kaldo"), table->GetFirst(), String("Extend Python API")))
        GePrint(String("'kaldo' module successfully initialized"));
}

// ---- the palette ----
void OpenKaldoToolbar()
{
    const DynamicString<char> folder = C4dToUtf8(GeGetPluginPath().GetString());
    // Without a plug-in folder the path would be just a slash and the file name, which points at
    // the root of the disk.
    if (folder.IsEmpty()) return;
    DynamicString<char> path(folder.Text());
    path.AddString("/", kPaletteFile);
    LoadFile(Filename(String(path.Text())));
}

Bool OpenPalCommand::Execute(BaseDocument*)
{
    OpenKaldoToolbar();
    return true;
}

// ---- the entry points ----
namespace {
// The panels' scene hooks in force before the start.
const s_ObjPanelSceneHooks* s_previousPanelHooks = nullptr;
// The toolkit's backend in force before the start (the software one while the plug-in runs).
const s_GxBackend* s_previousGxBackend = nullptr;
// The library utilities' elements before the start (the host mesh's while the plug-in runs).
LibElementsFactory s_previousLibElements = nullptr;
// The pages' addresses before the start (the build settings' while the plug-in runs).
const char* s_previousForum = nullptr;
const char* s_previousSupport = nullptr;
Elements* MakeLibC4dElements() { return new (std::nothrow) C4dElements(); }
// The cell version test's sample folder before the start (the user's folder of this build while
// the plug-in runs, never the plug-in's own folder).
Path<char> s_previousSamples;
void InstallSampleFolder()
{
    Path<char> folder;
    SysIO* io = sys.ObjDefer();
    if (!io || !io->PathToUsersOstrafenPlatfVerDir(folder, true)) return;
    folder.JoinPath("hcell_samples");
    s_previousSamples = HCellVerTestUtil::SetSampleFolder(folder);
}
}  // namespace

Bool PluginStart()
{
    s_previousGxBackend = SetGxBackend(&SfGxBackend());
    SetSysIOFactory(&MakeC4dSysIO);
    C4dNumPanel::InstallParamRecords();
    // Has to come before RegisterC4dPluginObjects, which fetches the translated names and help
    // texts at once.
    InstallC4dLanguage();
    Opt::SetOpenToolbarHook(&OpenKaldoToolbar);
    s_previousForum = WebForumCmd::SetAddress(KALDO_C4D_FORUM_URL);
    s_previousSupport = WebSupportCmd::SetAddress(KALDO_C4D_SUPPORT_URL);
    InstallC4Options();
    C4dMaterial::InstallFactories();
    C4dElements::s_wrapDocument = [](Wrap& wrap) -> BaseDocument* {
        auto* w = dynamic_cast<C4dWrap*>(&wrap);
        return w ? w->DocC4() : nullptr;
    };
    BShapeLibrary::SetFactory(&C4dShapeLibrary::Make);
    s_previousLibElements = SetLibElementsFactory(&MakeLibC4dElements);
    ObjPanel::SetFactory(&C4dNumPanel::Make);
    InstallC4dPanelTables();
    // Of the scene's hooks only the panels' (undo steps of panel events): the build keeps its own
    // scene commands and mesh undo.
    const InstalledSceneHooks sceneHooks = InstallSceneHooks();
    ScnCmd::SetExecuteHook(sceneHooks.execute);
    QuadElem::SetWrapMeshWillBeModified(sceneHooks.wrapMesh);
    s_previousPanelHooks = sceneHooks.panel;

    CreateC4dPluginDescTable();
    PluginDesc::StartUp();
    InstallSampleFolder();
    // Replaces the execute hook set from sceneHooks above, so the order of the two calls decides:
    // the last one, C4dScene's, stays in force.
    ScnCmd::SetExecuteHook(&C4dScene::ExecuteSceneCommand);
    RegisterMessagePlugin(kMessageObjId, String(""), 0, NewHostObj<MessageObj>());
    // The only registration whose answer ends the start: on false the commands, the choice tool
    // and the rows are not registered.
    if (!C4dGxRegisterCustomGui()) return false;
    // The host sorts menu entries by a "#$" prefix with a number and does not show it, so the
    // palette, the choice tool and the reset command come in that order.
    RegisterCommandPlugin(kOpenPalCommandId, String("#$1 Open palette"), 0, AutoBitmap(String("kaldo5_logo.png"), 1.0),
                          String("KALDO"), NewHostObj<OpenPalCommand>());
    RegisterToolPlugin(kC4dChoiceToolId, String("#$2 KALDO 5.51"), 0x1000, AutoBitmap(String("kaldo5_logo.png"), 1.0),
                       String("KALDO"), NewHostObj<C4dChoiceTool>());
    RegisterCommandPlugin(kResetOptCommandId, String("#$3 Reset Kaldo"), 0,
                          AutoBitmap(String("kaldo5_reset_opt.png"), 1.0), String("KALDO"),
                          NewHostObj<ResetOptCommand>());
    RegisterC4dPluginObjects();
    return true;
}

Bool PluginMessage(Int32 id, void*)
{
    switch (id) {
        case kMsgInitResources:
            return g_resource.Init();
        case kMsgNothing:
            return true;
        case kMsgInitPython:
            InitKaldoPython();
            return true;
        case kMsgFreePython:
            FreeKaldoPython();
            return true;
        case kMsgStartupPalette:
            StartupPalette();
            // Answers false although the work is done, unlike the Python cases above, which act
            // and answer true.
            return false;
        default:
            return false;
    }
}

void ConvertCmd_PYTH()
{
    // A command object for this one call, working on the active scene and deleted straight after;
    // the menu's registered instance is not involved.
    ConvertCmd* command = new (std::nothrow) ConvertCmd();
    if (!command) return;
    command->Execute(*C4dScene::ActiveSceneM());
    delete command;
}

void PluginEnd()
{
    C4dScene::DeleteScenes();
    // The templates go while the options and the language table they were built from live.
    RestoreC4dPanelTables();
    FreeG_C4dChoiceToolNumPanel();
    PluginDesc::ShutDown();
    ObjPanel::SetFactory(nullptr);
    ObjPanel::SetSceneHooks(s_previousPanelHooks);
    ParameterMap::ExportToHAndCpp();
    HCellVerTestUtil::SetSampleFolder(s_previousSamples);
    s_previousSamples = Path<char>();
    SetLibElementsFactory(s_previousLibElements);
    WebSupportCmd::SetAddress(s_previousSupport);
    WebForumCmd::SetAddress(s_previousForum);
    // Installed first and put back last, so all the teardown above still runs with the plug-in's
    // own backend.
    SetGxBackend(s_previousGxBackend);
}
