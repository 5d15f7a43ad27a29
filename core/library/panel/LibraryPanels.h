// The host's panel descriptions of the library's classes (what their <Class>_GetNumPanel gives),
// answered through Choice's num panel hook: each is a template panel of the installed host class
// whose rows are laid out on the first call for its class key and kept until RestoreLibraryPanels;
// keys this module has no row for go on to the hook the install replaced.
#pragma once

#include "core/gx/panel/ObjPanel.h"
#include "core/scene/Choice.h"
#include "core/scene/panel/PanelTable.h"

// What an install replaced, for RestoreLibraryPanels; installed false when it changed nothing.
struct InstalledLibraryPanels {
    Choice::NumPanelHook previous = nullptr;
    bool installed = false;
};

// The add-to-library utility's rows: the snap rows, the library type and variant, the preview,
// the browser and the four command buttons.
void AddAddToLibUtilRows(ObjPanel& panel);
// The window's rows: the snap rows, the wall's drilling and corners, three layers, the UV rows.
void AddWinDoorObjRows(ObjPanel& panel);
// The same rows, each layer's preview labelled with its view's tag name ("View0" ...) when
// namedPreviews is set, as the LightWave panel shows them; unlabelled otherwise.
void AddWinDoorObjRows(ObjPanel& panel, bool namedPreviews);
// The fence's rows: the snap rows, the sections "Fence" and "Column" (each: "Enabled", then its
// "Height", preview and view while it is on), a separator, "Last Segment", "Project to terrain".
void AddFenceObjRows(ObjPanel& panel);
void AddElementObjRows(ObjPanel& panel);
// The shingles' rows: the automatic parent, the preset browser and its five commands, the shingle,
// left-right, slope and ridge groups (a preview, then per page its "Enabled" and browser), the
// connectors, the settings.
void AddShinglesObjRows(ObjPanel& panel);

// Installs the module's descriptions as Choice's num panel hook, chaining the previous hook.
// While installed, a second install changes nothing. Called once at start-up by the host
// adapters, after the object panels.
InstalledLibraryPanels InstallLibraryPanels();
// The same over the count descriptions of descs (kept, not copied, while installed): tests.
InstalledLibraryPanels InstallLibraryPanels(const s_PanelDesc* descs, int count);
// Deletes the panels made and puts back the hook the install replaced.
void RestoreLibraryPanels(const InstalledLibraryPanels& installed);
// Whether the description of key has been made.
bool IsLibraryPanelMade(unsigned long long key);
