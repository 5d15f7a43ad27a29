// The descriptor, the server table and its tag lists, and the module's one static initialiser.
#include "hosts/lightwave/servmain.h"

#include "core/foundation/Language.h"
#include "core/gx/viewport/BMaterial.h"
#include "hosts/lightwave/LwSysIO.h"
#include "hosts/lightwave/startup.h"

// ---- the tag lists ------------------------------------------------------------------------
#define KALDO_LW_DEFINE_LIST(suffix, list, act, group, label) \
    constinit LwTagInfo srvtag_##list[kLwTagListSize] = {     \
        {nullptr, kLwTagUserName}, {group, kLwTagCmdGroup}, {nullptr, kLwTagButtonName}, {"", 0}};
#define KALDO_LW_DEFINE_LIST_POL(suffix, list, act, group, label)                        \
    constinit LwTagInfo srvtag_##list[kLwTagListPolSize] = {{nullptr, kLwTagUserName},   \
                                                            {group, kLwTagCmdGroup},     \
                                                            {nullptr, kLwTagButtonName}, \
                                                            {"pol", kLwTagPolygons},     \
                                                            {"", 0}};
KALDO_LW_SERVERS(KALDO_LW_DEFINE_LIST, KALDO_LW_DEFINE_LIST_POL, KALDO_LW_DEFINE_LIST, KALDO_LW_DEFINE_LIST_POL)
#undef KALDO_LW_DEFINE_LIST
#undef KALDO_LW_DEFINE_LIST_POL

namespace {
// The handlers' lists: their own name, then a null text.
constinit const LwTagInfo srvtag_InstanceType[2] = {{"InstanceType", 0}, {nullptr, 0}};
constinit const LwTagInfo srvtag_NurbCurveType2[2] = {{"NurbCurveType2", 0}, {nullptr, 0}};
constinit const LwTagInfo srvtag_NurbSurfaceType[2] = {{"NurbSurfaceType", 0}, {nullptr, 0}};

constexpr const char* kTool = "MeshEditTool";
constexpr const char* kCommand = "CommandSequence";
constexpr const char* kHandler = "PolygonHandler";
}  // namespace

// ---- the table and the descriptor -----------------------------------------------------------
#define KALDO_LW_TOOL(suffix, list, act, group, label) {kTool, "MENU_KALDO5_" #suffix, &Activate_##act, srvtag_##list},
#define KALDO_LW_COMMAND(suffix, list, act, group, label) \
    {kCommand, "MENU_KALDO5_" #suffix, &Activate_##act, srvtag_##list},
extern "C" {
constinit const LwServerRecord ServerDesc[kLwServerCount + 1] = {
    KALDO_LW_SERVERS(KALDO_LW_TOOL, KALDO_LW_TOOL, KALDO_LW_COMMAND, KALDO_LW_COMMAND){
        kHandler, "MENU_KALDO5_InstanceType", &Activate_q_InstanceType, srvtag_InstanceType},
    {kHandler, "MENU_KALDO5_NurbCurveType2", &Activate_q_NurbCurveType2, srvtag_NurbCurveType2},
    {kHandler, "MENU_KALDO5_NurbSurfaceType", &Activate_q_NurbSurfaceType, srvtag_NurbSurfaceType},
    {nullptr, nullptr, nullptr, nullptr}};

constinit const LwModuleDescriptor _mod_descrip = {kLwModuleSync, kLwModuleVersion, kLwModuleMachine, 0,
                                                   &Startup,      &Shutdown,        ServerDesc};
}
#undef KALDO_LW_TOOL
#undef KALDO_LW_COMMAND

void FillServerLists()
{
#define KALDO_LW_FILL_LIST(suffix, list, act, group, label) \
    srvtag_##list[0].text = LWMakeStringVer(label);         \
    srvtag_##list[2].text = LWMakeString(label);
    KALDO_LW_SERVERS(KALDO_LW_FILL_LIST, KALDO_LW_FILL_LIST, KALDO_LW_FILL_LIST, KALDO_LW_FILL_LIST)
#undef KALDO_LW_FILL_LIST
}

namespace {
// The module's one static initialiser: the services' factory and the system's bodies first (the
// language table asks for the per-user folder through them), then the lists, the exported tables of texts and the sketch colours' names. The
// holders it fills are constant-initialised, so no other file's initialisation comes first.
struct ServMainInit {
    ServMainInit()
    {
        SetSysIOFactory(&MakeLwSysIO);
        InstallLwPlatform();
        FillServerLists();
        FillLwSysIOTables();
        TranslateSketchColorNames();
    }
};
const ServMainInit s_servMainInit;
}  // namespace
