// The Windows side of the Cinema 4D build: its system services' table, the module "kaldo"'s
// commands, and the developer script runner over the host's Python.
#pragma once

#include "core/foundation/Path.h"

// Runs the Python file in fresh globals; false when it cannot be read as text (missing, a folder,
// too large), the host's runner does not start, or the script raised. The text goes to the runner
// as UTF-8.
bool ExecutePythonScript(const Path<char>& path);
// The build setting's script (empty: none, nothing runs); BetaTestCmd's runner.
const char* C4dBetaTestScriptPath();
bool RunC4dBetaTestScript();

// At the module's load: the Windows table, the commands registered, the script runner. At its
// unload the previous table and runner come back.
void C4dWinLoad();
void C4dWinUnload();
