// BetaTestCmd: the developer command that runs the test script of the build setting
// KALDO_LW_BETA_TEST_SCRIPT (empty here) through ExecutePythonScript. It stays registered; in
// this build it has no effect.
#pragma once

#include <new>

#include "core/cell/requests/Cmd.h"

class BetaTestCmd : public Cmd {
    KALDO_CELL_KEYS(BetaTestCmd, Cmd)
public:
    bool IsEnabled() const override { return true; }
    bool IsActive() const override { return false; }
    void Execute(Scene& scene) override;

    // The script of the build setting.
    static const char* ScriptPath();

    static Cell* Create() { return new (std::nothrow) BetaTestCmd(); }
};
