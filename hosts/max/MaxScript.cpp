// The MAXScript functions, their log, the Python runner and the material list of the scan.
#include "hosts/max/MaxScript.h"

#include <new>

#include "core/foundation/Log.h"
#include "core/foundation/SObject.h"
#include "core/scene/BetaTestCmd.h"
#include "core/scene/CleanupCmd.h"
#include "hosts/max/MaxScene.h"
#include "hosts/max/MaxText.h"
#include "hosts/max/MaxToolbarStart.h"

// The developer script BetaTestCmd runs: a build setting, empty (nothing runs) in shipped builds.
#ifndef KALDO_MAX_BETA_TEST_SCRIPT
#define KALDO_MAX_BETA_TEST_SCRIPT ""
#endif

// Bare host pointers that KALDOAddMaterial_cf appends in call order. The function does not look
// for a material already listed, so one passed twice stands here twice.
DynamicArray<Mtl*> g_add_material_list;
// MaxScriptLoad sets it back to false, so each load starts with a silent log until a script calls
// EnableLog.
bool g_pyth_log_enabled = false;

namespace {

// The scene commands share this name, so the error a script sees carries this text and not the
// name of the function it called.
constexpr const MCHAR* kCountName = L"KALDO_pyth_function";

// Throws instead of returning a status, so a caller that places it first has done nothing yet when
// the count is wrong.
void WantArgs(int count, int wanted)
{
    if (count != wanted) throw ArgCountError(kCountName, wanted, count);
}

// A null argument array, a null element and a null text all come out as an empty string, so the
// functions can use the result without a test of their own.
DynamicString<wchar_t> ArgText(Value** args, int i)
{
    const MCHAR* text = args && args[i] ? args[i]->to_string() : nullptr;
    return DynamicString<wchar_t>(text ? text : L"");
}

// One line: the form with the arguments already made single-line.
void Log(const char* fmt, const char* a = "", const char* b = "")
{
    // The flag is tested before the path is built, so a call costs almost nothing while logging is
    // off. The path is worked out anew for each line and so follows a change of g_log_path.
    if (!g_pyth_log_enabled) return;
    const Path<char> path = PythonLogPath();
    if (path.Length() == 0) return;
    LogTimePrintf(path.Text(), fmt, a, b);
}

// Null outside the scene's initialised span. The functions that use it then skip their work and
// still return ok, after their log line where they write one.
MaxScene* TheScene() { return MaxScene::Get(); }

// Scripts get the integers 1 and 0, not MAXScript's true and false, so they have to compare the
// result with a number.
Value* IntegerValue(bool yes) { return HeapValue(new (std::nothrow) Integer(yes ? 1 : 0)); }

bool RunMaxBetaTestScript()
{
    if (KALDO_MAX_BETA_TEST_SCRIPT[0] == '\0') return false;
    return ExecutePythonScript(Path<wchar_t>(WideOfUtf8(KALDO_MAX_BETA_TEST_SCRIPT).Text()));
}

struct ScriptFunction {
    const MCHAR* name;
    PrimitiveFn fn;
};
// The names scripts call. An entry added here is made and deleted without further changes, because
// the count comes from the table. KALDOAddMaterial has to keep its name, as the material scan's
// script calls it.
const ScriptFunction kFunctions[] = {
    {L"EnableLog", &EnableLog_cf},
    {L"PrintLog", &PrintLog_cf},
    {L"LoadScene", &LoadScene_cf},
    {L"SaveScene", &SaveScene_cf},
    {L"CloseScene", &CloseScene_cf},
    {L"CreateBox", &CreateBox_cf},
    {L"PrintMeshOut", &PrintMeshOut_cf},
    {L"CreateGObj", &CreateGObj_cf},
    {L"SelectAll", &SelectAll_cf},
    {L"ConvertCmd", &ConvertCmd_cf},
    {L"CreateKALDO5Toolbar", &CreateKALDO5Toolbar_cf},
    {L"KALDOAddMaterial", &KALDOAddMaterial_cf},
};
constexpr int kFunctionCount = int(sizeof kFunctions / sizeof kFunctions[0]);
// Runs parallel to kFunctions: slot i belongs to entry i, and null means not made.
Primitive* s_primitives[kFunctionCount] = {};
// The runner in force before the load, held so that the unload can put it back.
BetaTestCmd::ScriptRunner s_previousRunner = nullptr;

}  // namespace

// Cuts g_log_path after its last separator of either kind and appends the file name. For
// "C:\logs\a.log" the last separator is at index 7, so "C:\logs\" is kept and the result is
// "C:\logs\kaldo_python.log". A path without a separator gives an empty result, and Log then
// writes nothing.
Path<char> PythonLogPath()
{
    const char* log = g_log_path.Text();
    int cut = -1;
    for (int i = 0; log && log[i]; ++i)
        if (log[i] == '\\' || log[i] == '/') cut = i;
    if (cut < 0) return Path<char>();
    DynamicString<char> folder;
    for (int i = 0; i <= cut; ++i) {
        const char c[2] = {log[i], 0};
        folder.AddString(c);
    }
    folder.AddString("kaldo_python.log");
    return Path<char>(folder.Text());
}

DynamicString<char> LogLineOf(const MCHAR* text)
{
    const DynamicString<char> utf8 = Utf8OfWide(text ? text : L"");
    DynamicString<char> line;
    // Going byte by byte cannot damage a character, since in UTF-8 the CR and LF values never
    // occur inside a multi-byte sequence. CR followed by LF becomes two spaces.
    for (const char* c = utf8.Text(); c && *c; ++c) {
        const char one[2] = {*c == '\r' || *c == '\n' ? ' ' : *c, 0};
        line.AddString(one);
    }
    return line;
}

DynamicString<wchar_t> PythonExecuteText(const Path<wchar_t>& path)
{
    DynamicString<wchar_t> text(L"python.ExecuteFile \"");
    for (const wchar_t* c = path.Text(); c && *c; ++c) {
        // The backslash is MAXScript's escape character and a double quote would end the literal,
        // so each gets a backslash in front: C:\a.py becomes "C:\\a.py" between the quotes.
        if (*c == L'\\' || *c == L'"') text.AddString(L"\\");
        const wchar_t one[2] = {*c, 0};
        text.AddString(one);
    }
    text.AddString(L"\"");
    return text;
}

bool ExecutePythonScript(const Path<wchar_t>& path)
{
    // FALSE leaves MAXScript's error reporting on, and the null pointer means that the script's
    // result value is not asked for.
    return ExecuteMAXScriptScript(PythonExecuteText(path).Text(), FALSE, nullptr) != FALSE;
}

// ---- the functions ----
Value* EnableLog_cf(Value**, int count)
{
    WantArgs(count, 0);
    g_pyth_log_enabled = true;
    return ok;
}

Value* PrintLog_cf(Value** args, int count)
{
    WantArgs(count, 1);
    const DynamicString<char> text = LogLineOf(ArgText(args, 0).Text());
    // The script's text goes in as an argument and never as the format, so a percent sign in it is
    // printed as it stands.
    Log("%s", text.Text());
    return ok;
}

Value* LoadScene_cf(Value** args, int count)
{
    WantArgs(count, 1);
    const DynamicString<wchar_t> path = ArgText(args, 0);
    Log("MaxScene::CMD_LoadScene(\"%s\")", LogLineOf(path.Text()).Text());
    return IntegerValue(MaxScene::CMD_LoadScene(path));
}

Value* SaveScene_cf(Value** args, int count)
{
    WantArgs(count, 1);
    const DynamicString<wchar_t> path = ArgText(args, 0);
    Log("MaxScene::CMD_SaveScene(\"%s\")", LogLineOf(path.Text()).Text());
    return IntegerValue(MaxScene::CMD_SaveScene(path));
}

Value* CloseScene_cf(Value**, int count)
{
    WantArgs(count, 0);
    Log("MaxScene::CMD_CloseScene()");
    MaxScene::CMD_CloseScene();
    return ok;
}

Value* CreateBox_cf(Value**, int count)
{
    WantArgs(count, 0);
    Log("BoxObj::CMD_CreateBox()");
    if (MaxScene* scene = TheScene()) CreateBoxCommand(*scene);
    return ok;
}

Value* PrintMeshOut_cf(Value**, int count)
{
    WantArgs(count, 0);
    Log("GObj::CMD_PrintMeshOut()");
    Value* empty = HeapValue(new (std::nothrow) String(L""));
    ThreadResultSlot() = empty;
    return empty;
}

Value* CreateGObj_cf(Value** args, int count)
{
    WantArgs(count, 2);
    const DynamicString<wchar_t> name = ArgText(args, 0), className = ArgText(args, 1);
    // Logged before the scene is looked up, so the line shows that the script made the call, not
    // that an object was created.
    Log("Scene::CMD_CreateGObj(\"%s\",\"%s\")", LogLineOf(name.Text()).Text(), LogLineOf(className.Text()).Text());
    if (MaxScene* scene = TheScene())
        Scene::CMD_CreateGObj(*scene, Utf8OfWide(name.Text()).Text(), Utf8OfWide(className.Text()).Text());
    return ok;
}

Value* SelectAll_cf(Value**, int count)
{
    WantArgs(count, 0);
    Log("Scene::CMD_SelectAll()");
    if (MaxScene* scene = TheScene()) Scene::CMD_SelectAll(*scene);
    return ok;
}

Value* ConvertCmd_cf(Value**, int count)
{
    WantArgs(count, 0);
    // Owned for the call, also when the command throws.
    SObject<ConvertCmd> command;
    command.SetObj(new (std::nothrow) ConvertCmd());
    // A failed allocation leaves Obj() null, so both the scene and the command are tested before
    // Execute.
    if (MaxScene* scene = TheScene(); scene && command.Obj()) command.Obj()->Execute(*scene);
    return ok;
}

Value* CreateKALDO5Toolbar_cf(Value**, int)
{
    OpenToolbarAtStartup();
    return ok;
}

Value* KALDOAddMaterial_cf(Value** args, int count)
{
    if (count != 1) throw ArgCountError(L"KALDOAddMaterial", 1, count);
    if (Mtl* m = args && args[0] ? args[0]->to_mtl() : nullptr) g_add_material_list.Add(m, 64);
    return ok;
}

void MaxScriptLoad()
{
    g_pyth_log_enabled = false;
    // Slots already filled are kept, so no name is registered twice. A failed allocation leaves
    // its slot null, and the other functions are still made.
    for (int i = 0; i < kFunctionCount; ++i)
        if (!s_primitives[i]) s_primitives[i] = new (std::nothrow) Primitive(kFunctions[i].name, kFunctions[i].fn, 0);
    s_previousRunner = BetaTestCmd::SetScriptRunner(&RunMaxBetaTestScript);
}

void MaxScriptUnload()
{
    // The earlier runner goes back first, so BetaTestCmd does not keep a pointer to a function of
    // a module that is going away.
    BetaTestCmd::SetScriptRunner(s_previousRunner);
    for (int i = kFunctionCount - 1; i >= 0; --i) {
        delete s_primitives[i];
        // Cleared so that a later MaxScriptLoad, which fills only null slots, makes the function
        // again.
        s_primitives[i] = nullptr;
    }
}
