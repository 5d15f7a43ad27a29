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

// A scene command as one undo step (the execution Cinema 4D and 3ds Max install through
// ScnCmd::SetExecuteHook): the scene's running choice ends, then Begin("Cmd", the command's class
// name), SyncAll, SyncSel, and End with the text ModifyScene gives.
void ExecuteSceneCmd(ScnCmd& command, Scene& scene);
