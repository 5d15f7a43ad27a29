// The MAXScript functions of the library: made by the load routine (MaxScriptLoad), gone at
// unload. The scene commands' functions log their call into "kaldo_python.log" beside the log
// file while g_pyth_log_enabled is set (EnableLog; never cleared); a wrong argument count throws
// ArgCountError("KALDO_pyth_function", wanted, given), the one exception of the library, before
// anything is logged or done. KALDOAddMaterial collects one material for the scene's material
// scan into g_add_material_list, which is empty outside a scan.
#pragma once

#include "core/foundation/DynamicArray.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/Path.h"
#include "standins/max/MaxMtl.h"
#include "standins/max/MaxScript.h"

extern DynamicArray<Mtl*> g_add_material_list;
extern bool g_pyth_log_enabled;

// One argument (else ArgCountError("KALDOAddMaterial", 1, count)); a material is appended (growth
// 64), anything else adds nothing; ok.
Value* KALDOAddMaterial_cf(Value** args, int count);

// The scene commands. Texts are the arguments' own conversions to text.
Value* EnableLog_cf(Value** args, int count);
Value* PrintLog_cf(Value** args, int count);
Value* LoadScene_cf(Value** args, int count);
Value* SaveScene_cf(Value** args, int count);
Value* CloseScene_cf(Value** args, int count);
Value* CreateBox_cf(Value** args, int count);
Value* PrintMeshOut_cf(Value** args, int count);
Value* CreateGObj_cf(Value** args, int count);
Value* SelectAll_cf(Value** args, int count);
Value* ConvertCmd_cf(Value** args, int count);
// Any arguments: the toolbar as the start-up option says (OpenToolbarAtStartup); ok.
Value* CreateKALDO5Toolbar_cf(Value** args, int count);

class Scene;
// BoxObj::CMD_CreateBox on the scene (defined with the object classes, whose headers are the
// variant's).
void CreateBoxCommand(Scene& scene);

// "kaldo_python.log" in the folder of g_log_path; empty while no log file is set up.
Path<char> PythonLogPath();
// The text as one log line: UTF-8, CR and LF as spaces.
DynamicString<char> LogLineOf(const MCHAR* text);
// "python.ExecuteFile " and the path as one MAXScript string literal (every backslash and
// double quote escaped).
DynamicString<wchar_t> PythonExecuteText(const Path<wchar_t>& path);
// Runs the Python file through MAXScript; true when the host reports that the text ran.
bool ExecutePythonScript(const Path<wchar_t>& path);

void MaxScriptLoad();
void MaxScriptUnload();
