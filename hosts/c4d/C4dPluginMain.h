// The plug-in's entry points, its scripting module "kaldo" and its palette.
#pragma once

#include "core/sort/Compiler.h"
#include "standins/c4d/C4dPlugin.h"

extern "C" {
// After loading: the table, the shared start-up, the fixed plug-ins, the preview GUI and every
// row; false when the preview GUI is refused (nothing after it is registered).
KALDO_EXPORT Bool PluginStart();
// The host's messages; data is never read.
KALDO_EXPORT Bool PluginMessage(Int32 id, void* data);
// Before unloading: the shared shut-down (the options saved).
KALDO_EXPORT void PluginEnd();
}

// Host message ids the plug-in answers.
inline constexpr Int32 kMsgInitResources = 1;
inline constexpr Int32 kMsgNothing = 0;
inline constexpr Int32 kMsgInitPython = 1027123;
inline constexpr Int32 kMsgFreePython = 1026662;
inline constexpr Int32 kMsgStartupPalette = 450000215;

// The fixed plug-ins' ids.
inline constexpr Int32 kMessageObjId = 1039000;
inline constexpr Int32 kOpenPalCommandId = 1037973;
inline constexpr Int32 kC4dChoiceToolId = 1037972;
inline constexpr Int32 kResetOptCommandId = 1037974;

// One scripting method: its function and its name (a constant text, not copied).
struct s_PythFunc {
    PythonFunction function;
    const char* name;
};

// The registered scripting methods. Constant-initialised, so registrations made before
// PluginStart (by static initialisers) stay; freed when the library unloads.
class KaldoPyApi {
public:
    constexpr KaldoPyApi() = default;
    ~KaldoPyApi();
    KaldoPyApi(const KaldoPyApi&) = delete;
    KaldoPyApi& operator=(const KaldoPyApi&) = delete;

    // Appends a pair; the storage grows by 16. False when short of memory.
    bool Add(PythonFunction function, const char* name);
    int Count() const { return m_count; }
    const s_PythFunc& operator[](int i) const { return m_items[i]; }

private:
    s_PythFunc* m_items = nullptr;
    int m_count = 0;
    int m_capacity = 0;
};

KaldoPyApi& g_kaldo_py_api();
// The method table of the module, allocated with the host's allocator; null without one.
extern PythonMethodArray* g_kaldo_py_api_functions;

void C4dPythonRegisterFunc(PythonFunction function, const char* name);
// The module "kaldo" of the registered methods (none: no module); an earlier table is freed first.
void InitKaldoPython();
// Frees the method table, if any.
void FreeKaldoPython();
// The palette "<plug-in folder>/kaldo5_palette.l4d" into the host; nothing without a plug-in folder.
void OpenKaldoToolbar();
// The palette file's name beside the plug-in.
inline constexpr const char* kPaletteFile = "kaldo5_palette.l4d";
// The scripting body of the convert command: ConvertCmd executed on the active document's scene.
void ConvertCmd_PYTH();
