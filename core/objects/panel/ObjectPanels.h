// The host's panel descriptions of the objects (what their <Class>_GetNumPanel gives), answered
// through Choice's num panel hook: each is a template panel of the installed host class whose rows
// are laid out on the first call for its class key (never at load) and kept until
// RestoreObjectPanels; keys this module has no row for go on to the hook the install replaced.
#pragma once

#include "core/gx/panel/ObjPanel.h"
#include "core/scene/Choice.h"
#include "core/scene/panel/PanelTable.h"

using s_ObjectPanelDesc = s_PanelDesc;

// What an install replaced, for RestoreObjectPanels; installed false when it changed nothing.
struct InstalledObjectPanels {
    Choice::NumPanelHook previous = nullptr;
    bool installed = false;
};

// The rows of each description.
void AddPipeObjRows(ObjPanel& panel);
void AddWallObjRows(ObjPanel& panel);
void AddKaldoObjRows(ObjPanel& panel);
void AddCylObjRows(ObjPanel& panel);
void AddRectRoofObjRows(ObjPanel& panel);
void AddLineRoofObjRows(ObjPanel& panel);
void AddNGonRoofObjRows(ObjPanel& panel);
void AddSphObjRows(ObjPanel& panel);
void AddBoxObjRows(ObjPanel& panel);
void AddExtendRoofObjRows(ObjPanel& panel);
void AddFloorObjRows(ObjPanel& panel);
void AddArcsecObjRows(ObjPanel& panel);
void AddEdgToStairUtilRows(ObjPanel& panel);
void AddRectStairObjRows(ObjPanel& panel);
void AddArcStairObjRows(ObjPanel& panel);
void AddLineStairObjRows(ObjPanel& panel);
void AddSpiralStairObjRows(ObjPanel& panel);
void AddAutoRoofObjRows(ObjPanel& panel);
// The picked objects' automatic-parent rows: those of the options' "PickAutoParent"; none without
// the options tree.
void AddPickAutoParentRows(ObjPanel& panel);

// Installs the module's descriptions as Choice's num panel hook, chaining the previous hook.
// While installed, a second install changes nothing. Called once at start-up by the host adapters.
InstalledObjectPanels InstallObjectPanels();
// The same over the count descriptions of descs (kept, not copied, while installed): tests.
InstalledObjectPanels InstallObjectPanels(const s_ObjectPanelDesc* descs, int count);
// Deletes the panels made and puts back the hook the install replaced.
void RestoreObjectPanels(const InstalledObjectPanels& installed);
// Whether the description of key has been made.
bool IsObjectPanelMade(unsigned long long key);
