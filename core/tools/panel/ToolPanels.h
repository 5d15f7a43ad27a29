// The host's panel descriptions of the tool layer's classes that are built once per process (the
// utilities: what their <Class>_GetNumPanel gives), answered through Choice's num panel hook. A
// description is a template panel of the installed host class whose rows are laid out on the first
// call for its class key and kept until RestoreToolPanels; keys this module has no row for go on
// to the hook the install replaced.
#pragma once

#include "core/gx/panel/ObjPanel.h"
#include "core/scene/Choice.h"
#include "core/scene/panel/PanelTable.h"

// One class of the layer with a panel: its key and the function laying out its rows.
using s_ToolPanelDesc = s_PanelDesc;

// What an install replaced, for RestoreToolPanels; installed false when the install changed nothing.
struct InstalledToolPanels {
    Choice::NumPanelHook previous = nullptr;
    bool installed = false;
};

// The rows of each description (one source per class here).
void AddHCellVerTestUtilRows(ObjPanel& panel);
void AddKaldoOptUtilRows(ObjPanel& panel);

// Installs the module's descriptions (its table in ToolPanels.cpp) as Choice's num panel hook,
// chaining the previous hook, and the utilities' live-panel operations (SetUtilPanelOps). While
// installed, a second install changes nothing (so the hook never
// chains to itself). Called once at start-up by the host adapters.
InstalledToolPanels InstallToolPanels();
// The same over the count descriptions of descs (kept, not copied, while installed): tests.
InstalledToolPanels InstallToolPanels(const s_ToolPanelDesc* descs, int count);
// Deletes the panels made and puts back the hook the install replaced. Installs that chain on this
// one are restored first.
void RestoreToolPanels(const InstalledToolPanels& installed);
