// The module "kaldo"'s commands: each reads its arguments (a failed parse returns null at once),
// writes its log line when the log is on, runs its scene operation and returns its result.
#include "hosts/c4d/win/C4dPythonCommands.h"

#include "core/foundation/Log.h"
#include "core/foundation/SysIO.h"
#include "core/objects/host/BoxObj.h"
#include "hosts/c4d/C4dLanguage.h"
#include "hosts/c4d/C4dPluginMain.h"
#include "hosts/c4d/C4dScene.h"

// Gives host scripts a set of scene commands and an optional text log of their calls. Commands
// parse first, through ParseNone or ParsePythonArgs; those that log then call Log before touching
// C4dScene or BoxObj, so a logged line shows that a call was reached, not that it succeeded. The
// flag here is the state they share: EnableLog_PYTH sets it and Log tests it.
// RegisterC4dPythonCommands hands the functions to the host by name.
constinit bool g_pyth_log_enabled = false;

namespace {

// The parser finds the end of a keyword list by its null entry, so a list without keywords still
// needs one.
const char* const kNoKeywords[] = {nullptr};

bool ParseNone(PythonObject* args, PythonObject* keywords)
{
    PythonLibrary lib;
    return lib.ParseTupleAndKeywords(args, keywords, "", kNoKeywords);
}

// A logged argument on one line: CR and LF become spaces, so a script cannot forge lines.
DynamicString<char> OneLine(const DynamicString<char>& text)
{
    // Works on a copy, because the caller passes the same argument on to the scene operation
    // afterwards.
    DynamicString<char> out(text.IsEmpty() ? "" : text.Text());
    // Replaces one character by one, so the length stays: "a\r\nb" becomes "a", two spaces, "b".
    for (int i = 0; i < out.Length(); ++i)
        if (out[i] == '\r' || out[i] == '\n') out[i] = ' ';
    return out;
}

// The line of a command when the log is on; the arguments stand where format has "%s".
void Log(const char* format, const DynamicString<char>* a = nullptr, const DynamicString<char>* b = nullptr)
{
    if (!g_pyth_log_enabled) return;
    Path<char, '\\'> path;
    // Without a log path the line is dropped and the command still runs.
    if (!PythonLogPath(path)) return;
    const DynamicString<char> x = a ? OneLine(*a) : DynamicString<char>(""),
                              y = b ? OneLine(*b) : DynamicString<char>("");
    DynamicString<char> line;
    // The 64 covers the format's own characters. The longest, CreateGObj's, has 28 besides its two
    // "%s": names of 4 and 3 characters give a size of 71 for a line of 35. A format with fewer
    // "%s" ignores the surplus arguments.
    line.Printf(x.Length() + y.Length() + 64, format, x.Text(), y.Text());
    // The line goes in as an argument, so a percent sign in a script's text is not taken as a
    // format code.
    LogTimePrintf(path.Text(), "%s", line.Text());
}

PythonObject* None()
{
    PythonLibrary lib;
    return lib.ReturnPyNone();
}

}  // namespace

bool PythonLogPath(Path<char, '\\'>& path)
{
    Path<char> folder;
    if (!SysIO::PathToUsersOstrafenDir(folder, true)) return false;
    // The folder uses the default separator type, so its text is carried over before the file name
    // is joined.
    path.SetString(folder.Text());
    path.JoinPath("kaldo_python.log");
    return true;
}

bool ParsePythonArgs(PythonObject* args, PythonObject* keywords, int count, DynamicString<char>* out)
{
    // Keeps the loops below within the fixed arrays.
    if (count < 1 || count > 2) return false;
    // Zero filling supplies the terminators: a count of 2 gives "$$" and a null after the second
    // keyword.
    char format[3] = {};
    const char* keywordList[3] = {};
    for (int i = 0; i < count; ++i) {
        format[i] = '$';
        keywordList[i] = "str";
    }
    String strings[2];
    PythonLibrary lib;
    // Both addresses are passed whatever the count; with a single "$" the second is not used.
    if (!lib.ParseTupleAndKeywords(args, keywords, format, keywordList, &strings[0], &strings[1])) return false;
    for (int i = 0; i < count; ++i) out[i] = C4dToUtf8(strings[i]);
    return true;
}

PythonObject* EnableLog_PYTH(PythonObject*, PythonObject* args, PythonObject* keywords)
{
    if (!ParseNone(args, keywords)) return nullptr;
    // Set after parsing, so a call with wrong arguments leaves the log as it was.
    g_pyth_log_enabled = true;
    return None();
}

PythonObject* PrintLog_PYTH(PythonObject*, PythonObject* args, PythonObject* keywords)
{
    DynamicString<char> text;
    if (!ParsePythonArgs(args, keywords, 1, &text)) return nullptr;
    Log("%s", &text);
    return None();
}

PythonObject* LoadScene_PYTH(PythonObject*, PythonObject* args, PythonObject* keywords)
{
    DynamicString<char> path;
    if (!ParsePythonArgs(args, keywords, 1, &path)) return nullptr;
    Log("C4dScene::CMD_LoadScene(\"%s\")", &path);
    PythonLibrary lib;
    // A failed load reaches the script as 0, not as a Python error; null is kept for bad
    // arguments.
    return lib.ReturnPyInt(C4dScene::CMD_LoadScene(path) ? 1 : 0);
}

PythonObject* SaveScene_PYTH(PythonObject*, PythonObject* args, PythonObject* keywords)
{
    DynamicString<char> path;
    if (!ParsePythonArgs(args, keywords, 1, &path)) return nullptr;
    Log("C4dScene::CMD_SaveScene(\"%s\")", &path);
    PythonLibrary lib;
    return lib.ReturnPyInt(C4dScene::CMD_SaveScene(path) ? 1 : 0);
}

PythonObject* CloseScene_PYTH(PythonObject*, PythonObject* args, PythonObject* keywords)
{
    if (!ParseNone(args, keywords)) return nullptr;
    Log("C4dScene::CMD_CloseScene()");
    C4dScene::CMD_CloseScene();
    return None();
}

PythonObject* CreateBox_PYTH(PythonObject*, PythonObject* args, PythonObject* keywords)
{
    if (!ParseNone(args, keywords)) return nullptr;
    Log("BoxObj::CMD_CreateBox()");
    BoxObj::CMD_CreateBox(*C4dScene::ActiveSceneM());
    return None();
}

PythonObject* PrintMeshOut_PYTH(PythonObject*, PythonObject* args, PythonObject* keywords)
{
    if (!ParseNone(args, keywords)) return nullptr;
    Log("GObj::CMD_PrintMeshOut()");
    PythonLibrary lib;
    return lib.ReturnPyString(String(""));
}

PythonObject* CreateGObj_PYTH(PythonObject*, PythonObject* args, PythonObject* keywords)
{
    DynamicString<char> names[2];
    if (!ParsePythonArgs(args, keywords, 2, names)) return nullptr;
    Log("Scene::CMD_CreateGObj(\"%s\",\"%s\")", &names[0], &names[1]);
    C4dScene::CMD_CreateGObj(names[0], names[1]);
    return None();
}

PythonObject* SelectAll_PYTH(PythonObject*, PythonObject* args, PythonObject* keywords)
{
    if (!ParseNone(args, keywords)) return nullptr;
    Log("Scene::CMD_SelectAll()");
    C4dScene::CMD_SelectAll();
    return None();
}

PythonObject* ConvertCmd_PYTH(PythonObject*, PythonObject* args, PythonObject* keywords)
{
    if (!ParseNone(args, keywords)) return nullptr;
    // The empty argument list picks the overload from C4dPluginMain.h, so this is no recursion.
    ConvertCmd_PYTH();
    return None();
}

void RegisterC4dPythonCommands()
{
    // ConvertCmd_PYTH is overloaded; the member's function pointer type selects the
    // three-parameter one.
    static constexpr s_PythFunc kCommands[] = {
        {&EnableLog_PYTH, "EnableLog"},       {&PrintLog_PYTH, "PrintLog"},     {&LoadScene_PYTH, "LoadScene"},
        {&SaveScene_PYTH, "SaveScene"},       {&CloseScene_PYTH, "CloseScene"}, {&CreateBox_PYTH, "CreateBox"},
        {&PrintMeshOut_PYTH, "PrintMeshOut"}, {&CreateGObj_PYTH, "CreateGObj"}, {&SelectAll_PYTH, "SelectAll"},
        {&ConvertCmd_PYTH, "ConvertCmd"},
    };
    for (const s_PythFunc& c : kCommands) C4dPythonRegisterFunc(c.function, c.name);
}
