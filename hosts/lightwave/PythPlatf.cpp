// ExecutePythonScript: no script runner in the LightWave build; the developer script's runner.
#include "hosts/lightwave/PythPlatf.h"

#ifndef KALDO_LW_BETA_TEST_SCRIPT
#define KALDO_LW_BETA_TEST_SCRIPT ""
#endif

bool ExecutePythonScript(const Path<char>&) { return false; }

const char* LwBetaTestScriptPath() { return KALDO_LW_BETA_TEST_SCRIPT; }

bool RunLwBetaTestScript()
{
    // An empty setting names no script.
    if (LwBetaTestScriptPath()[0] == '\0') return false;
    return ExecutePythonScript(Path<char>(LwBetaTestScriptPath()));
}
