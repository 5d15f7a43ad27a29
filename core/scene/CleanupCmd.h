// The scene commands: each changes the scene's selected wraps as one undoable step and names the
// change with a translated text ("Cleanup", "Collapse", "Convert").
#pragma once

#include "core/cell/requests/Cmd.h"

class CleanupCmd : public ScnCmd {
    KALDO_CELL_KEYS(CleanupCmd, ScnCmd)
public:
    bool IsEnabled() const override { return true; }
    bool IsActive() const override { return false; }
    const char* ModifyScene(Scene& scene) override;

    static Cell* Create() { return new CleanupCmd(); }
};

class CollapseCmd : public ScnCmd {
    KALDO_CELL_KEYS(CollapseCmd, ScnCmd)
public:
    bool IsEnabled() const override { return true; }
    bool IsActive() const override { return false; }
    const char* ModifyScene(Scene& scene) override;

    static Cell* Create() { return new CollapseCmd(); }
};

class ConvertCmd : public ScnCmd {
    KALDO_CELL_KEYS(ConvertCmd, ScnCmd)
public:
    bool IsEnabled() const override { return true; }
    bool IsActive() const override { return false; }
    const char* ModifyScene(Scene& scene) override;

    static Cell* Create() { return new ConvertCmd(); }
};
