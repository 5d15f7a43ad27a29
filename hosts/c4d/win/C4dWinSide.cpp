// C4dWinSide: the Windows build's load and unload, ExecutePythonScript and the developer script.
#include "hosts/c4d/win/C4dWinSide.h"

#include "core/foundation/SysIO.h"
#include "core/scene/BetaTestCmd.h"
#include "hosts/c4d/win/C4dPythonCommands.h"
#include "platform/windows/WinSysIO.h"
#include "standins/c4d/C4dPlugin.h"

#ifndef KALDO_C4D_BETA_TEST_SCRIPT
// Ties the plugin's load and unload to the Windows services, the Python commands and a script
// named at build time. C4dWinLoad installs a platform table and a script runner and keeps the
// replaced ones in two statics, which C4dWinUnload puts back. Calls must pair up: a second load in
// a row would overwrite the saved originals.
#define KALDO_C4D_BETA_TEST_SCRIPT ""
#endif

namespace {
const SysIOPlatform* s_previousPlatform = nullptr;
BetaTestCmd::ScriptRunner s_previousRunner = nullptr;
}  // namespace

bool ExecutePythonScript(const Path<char>& path)
{
    DynamicString<char> text;
    if (SysIO::ReadTextUTF8FileToDACSTR(path.Text(), text) != FileStatus_Ok) return false;
    PythonScriptRunner* runner = PythonScriptRunner::Alloc();
    if (!runner) return false;
    bool ran = false;
    // The file is UTF-8, and so is the host string made from it.
    if (runner->Init(String(""))) ran = runner->Run(String(text.IsEmpty() ? "" : text.Text()));
    // Reached after a failed Init too, so an allocated runner is released either way.
    PythonScriptRunner::Free(runner);
    return ran;
}

const char* C4dBetaTestScriptPath() { return KALDO_C4D_BETA_TEST_SCRIPT; }

bool RunC4dBetaTestScript()
{
    // An empty setting ends here, before a file is opened.
    if (C4dBetaTestScriptPath()[0] == '\0') return false;
    return ExecutePythonScript(Path<char>(C4dBetaTestScriptPath()));
}

void C4dWinLoad()
{
    s_previousPlatform = SysIO::SetSysIOPlatform(WinSysIOPlatform(WinBuild_C4d));
    RegisterC4dPythonCommands();
    s_previousRunner = BetaTestCmd::SetScriptRunner(&RunC4dBetaTestScript);
}

void C4dWinUnload()
{
    BetaTestCmd::SetScriptRunner(s_previousRunner);
    SysIO::SetSysIOPlatform(s_previousPlatform);
}
