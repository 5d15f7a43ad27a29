// The host's panel descriptions of the edit layer's classes (what their <Class>_GetNumPanel
// gives), answered through Choice's num panel hook. A description is a template panel of the
// installed host class whose rows are laid out on the first call for its class key and kept until
// RestoreEditPanels; keys this module has no row for go on to the hook the install replaced.
#pragma once

#include "core/gx/panel/ObjPanel.h"
#include "core/scene/Choice.h"
#include "core/scene/panel/PanelTable.h"

// One class of the layer with a panel: its key and the function laying out its rows.
using s_EditPanelDesc = s_PanelDesc;

// What an install replaced, for RestoreEditPanels; installed false when the install changed nothing.
struct InstalledEditPanels {
    Choice::NumPanelHook previous = nullptr;
    bool installed = false;
};

// Installs the module's descriptions (its table in EditPanels.cpp) as Choice's num panel hook,
// chaining the previous hook. While installed, a second install changes nothing (so the hook never
// chains to itself). Called once at start-up by the host adapters, after the tool panels.
InstalledEditPanels InstallEditPanels();
// The same over the count descriptions of descs (kept, not copied, while installed): tests.
InstalledEditPanels InstallEditPanels(const s_EditPanelDesc* descs, int count);
// Deletes the panels made and puts back the hook the install replaced. Installs that chain on this
// one are restored first.
void RestoreEditPanels(const InstalledEditPanels& installed);
// Whether the description of key has been made (tests: nothing is built before its first call).
bool IsEditPanelMade(unsigned long long key);
