// The script runner of the LightWave build, and the developer test script it is given.
#pragma once

#include "core/foundation/Path.h"

// Runs nothing in this build: false.
bool ExecutePythonScript(const Path<char>& script);

// The build setting KALDO_LW_BETA_TEST_SCRIPT (empty here).
const char* LwBetaTestScriptPath();
// BetaTestCmd's runner (installed by Startup): the setting's script through ExecutePythonScript;
// false for an empty setting.
bool RunLwBetaTestScript();
