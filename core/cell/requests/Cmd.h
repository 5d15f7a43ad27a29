// Commands: the toolbar-level operations of the hosts. Each says whether it is available and
// whether it is switched on, and performs itself on a scene.
//
// Cmd and ScnCmd are registered bases that are never made from their keys; the concrete
// commands live with the layers they change (the options tree, the scene).
#pragma once

#include "core/cell/model/Cell.h"

class Scene;

class Cmd : public Cell {
    KALDO_CELL_KEYS(Cmd, Cell)
public:
    virtual bool IsEnabled() const = 0;
    virtual bool IsActive() const = 0;
    virtual void Execute(Scene& scene) = 0;

    static Cell* Create() { return nullptr; }
};

// A command that changes the scene as one undoable step.
class ScnCmd : public Cmd {
    KALDO_CELL_KEYS(ScnCmd, Cmd)
public:
    // Runs the command through the host's execution, which brackets ModifyScene with the host's
    // undo step and scene synchronisation. Without one (the LightWave build) nothing happens:
    // Modeler records its mesh edits itself.
    void Execute(Scene& scene) override;

    // Performs the change and gives the translated text that names it.
    virtual const char* ModifyScene(Scene& scene) = 0;

    // The host's execution of a scene command, installed by its adapter at start-up; gives the
    // previous one. Without one Execute does nothing (Modeler records its edits itself).
    using ExecuteHook = void (*)(ScnCmd& command, Scene& scene);
    static ExecuteHook SetExecuteHook(ExecuteHook hook);

    static Cell* Create() { return nullptr; }

private:
    static ExecuteHook s_execute;
};
