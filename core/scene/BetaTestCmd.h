// BetaTestCmd: the developer command that runs the build's test script. The script runner is the
// host's (SetScriptRunner); without one the command does nothing.
#pragma once

#include <new>

#include "core/cell/requests/Cmd.h"

class BetaTestCmd : public Cmd {
    KALDO_CELL_KEYS(BetaTestCmd, Cmd)
public:
    bool IsEnabled() const override { return true; }
    bool IsActive() const override { return false; }
    // Runs the script through the installed runner.
    void Execute(Scene& scene) override;

    // The host's runner of its developer test script: whether a script ran. Gives the previous
    // runner; null installs none.
    using ScriptRunner = bool (*)();
    static ScriptRunner SetScriptRunner(ScriptRunner runner);
    // The installed runner's answer; false without one.
    static bool RunScript();

    static Cell* Create() { return NewNoted<BetaTestCmd>(); }

private:
    static ScriptRunner s_runner;
};
