// The UCS and grid commands of the toolbars. They read and switch the options tree's
// "SnapData" settings: "Mode" (the UCS mode, 0 "Off", 1 "Auto", 2 "Fix") and "Grid".
// Each marks the tag it changes dirty before changing it, so the panels and cells linked to the
// tag see the change.
#pragma once

#include "core/cell/requests/Cmd.h"

class AutoUcsCmd : public Cmd {
    KALDO_CELL_KEYS(AutoUcsCmd, Cmd)
public:
    bool IsEnabled() const override { return true; }
    // The UCS mode is "Auto".
    bool IsActive() const override;
    // "Auto" becomes "Off", any other mode "Auto".
    void Execute(Scene& scene) override;

    static Cell* Create() { return new AutoUcsCmd(); }
};

class FixUcsCmd : public Cmd {
    KALDO_CELL_KEYS(FixUcsCmd, Cmd)
public:
    bool IsEnabled() const override { return true; }
    // The UCS mode is "Fix".
    bool IsActive() const override;
    // "Fix" becomes "Off", any other mode "Fix".
    void Execute(Scene& scene) override;

    static Cell* Create() { return new FixUcsCmd(); }
};

class GridCmd : public Cmd {
    KALDO_CELL_KEYS(GridCmd, Cmd)
public:
    // A grid exists only while there is a UCS ("Auto" or "Fix").
    bool IsEnabled() const override;
    // The grid switch is on.
    bool IsActive() const override;
    // Inverts the grid switch.
    void Execute(Scene& scene) override;

    static Cell* Create() { return new GridCmd(); }
};
