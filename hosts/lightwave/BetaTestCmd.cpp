// BetaTestCmd: the developer test script, through the script runner.
#include "hosts/lightwave/BetaTestCmd.h"

#include "hosts/lightwave/PythPlatf.h"

#ifndef KALDO_LW_BETA_TEST_SCRIPT
#define KALDO_LW_BETA_TEST_SCRIPT ""
#endif

const char* BetaTestCmd::ScriptPath() { return KALDO_LW_BETA_TEST_SCRIPT; }

void BetaTestCmd::Execute(Scene&)
{
    // An empty setting names no script.
    if (ScriptPath()[0] == '\0') return;
    ExecutePythonScript(Path<char>(ScriptPath()));
}
