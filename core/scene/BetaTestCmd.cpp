// BetaTestCmd: the developer test script through the host's runner.
#include "core/scene/BetaTestCmd.h"

constinit BetaTestCmd::ScriptRunner BetaTestCmd::s_runner = nullptr;

BetaTestCmd::ScriptRunner BetaTestCmd::SetScriptRunner(ScriptRunner runner)
{
    ScriptRunner previous = s_runner;
    s_runner = runner;
    return previous;
}

bool BetaTestCmd::RunScript() { return s_runner ? s_runner() : false; }

void BetaTestCmd::Execute(Scene&) { RunScript(); }
