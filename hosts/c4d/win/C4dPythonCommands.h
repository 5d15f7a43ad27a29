// The module "kaldo" of the Windows build: nine command functions in this unit and ConvertCmd,
// registered in that order by RegisterC4dPythonCommands, and their command log.
#pragma once

#include "core/foundation/DynamicString.h"
#include "core/foundation/Path.h"
#include "standins/c4d/C4dPlugin.h"

// Set by EnableLog for the rest of the process; nothing clears it.
extern bool g_pyth_log_enabled;

// The command log: "kaldo_python.log" in the per-user folder (beside "kaldo.log"); false when
// there is no per-user folder.
bool PythonLogPath(Path<char, '\\'>& path);

// Reads count (1 or 2) string parameters, each with the format code "$" and the keyword "str",
// into out as UTF-8; false with the host's error raised (out untouched).
bool ParsePythonArgs(PythonObject* args, PythonObject* keywords, int count, DynamicString<char>* out);

PythonObject* EnableLog_PYTH(PythonObject* self, PythonObject* args, PythonObject* keywords);
PythonObject* PrintLog_PYTH(PythonObject* self, PythonObject* args, PythonObject* keywords);
PythonObject* LoadScene_PYTH(PythonObject* self, PythonObject* args, PythonObject* keywords);
PythonObject* SaveScene_PYTH(PythonObject* self, PythonObject* args, PythonObject* keywords);
PythonObject* CloseScene_PYTH(PythonObject* self, PythonObject* args, PythonObject* keywords);
PythonObject* CreateBox_PYTH(PythonObject* self, PythonObject* args, PythonObject* keywords);
PythonObject* PrintMeshOut_PYTH(PythonObject* self, PythonObject* args, PythonObject* keywords);
PythonObject* CreateGObj_PYTH(PythonObject* self, PythonObject* args, PythonObject* keywords);
PythonObject* SelectAll_PYTH(PythonObject* self, PythonObject* args, PythonObject* keywords);
// The script binding of the convert command (the body ConvertCmd_PYTH() of C4dPluginMain.h).
PythonObject* ConvertCmd_PYTH(PythonObject* self, PythonObject* args, PythonObject* keywords);

// The ten, in the module's order, through C4dPythonRegisterFunc.
void RegisterC4dPythonCommands();
