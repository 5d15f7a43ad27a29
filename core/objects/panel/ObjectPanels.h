// The host's panel descriptions of the objects (what their <Class>_GetNumPanel gives), answered
// through Choice's num panel hook: each is a template panel of the installed host class whose rows
// are laid out on the first call for its class key (never at load) and kept until
// RestoreObjectPanels; keys this module has no row for go on to the hook the install replaced.
#pragma once

#include "core/cell/args/ParameterMap.h"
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

// The editable mesh object's records of the generated parameter table: its four mesh cells
// (2001 to 2004, the materials taking three ids), "SetSuggest" 5326 and the six UV options 5327
// to 5332, in that order.
inline constexpr int kKaldoObjParamRecordCount = 11;
extern const s_ParameterMapRecord kKaldoObjParamRecords[kKaldoObjParamRecordCount];

// Installs the module's descriptions as Choice's num panel hook, chaining the previous hook.
// While installed, a second install changes nothing. Called once at start-up by the host adapters.
// The floor's records of the generated parameter table: the "Floor" options' "Mode" 2005 (three
// ids), "Reduce" 2008, "Count" 2009, "Offset" 2010, "Mode2D3D" 2011 (three ids), "Thickness" 2014,
// "ShowDim" 4169 and its own "FreezeErr" 4170, in that order. The ids are unique per owner only.
inline constexpr int kFloorObjParamRecordCount = 8;
extern const s_ParameterMapRecord kFloorObjParamRecords[kFloorObjParamRecordCount];

InstalledObjectPanels InstallObjectPanels();
// The same over the count descriptions of descs (kept, not copied, while installed): tests.
InstalledObjectPanels InstallObjectPanels(const s_ObjectPanelDesc* descs, int count);
// Deletes the panels made and puts back the hook the install replaced.
void RestoreObjectPanels(const InstalledObjectPanels& installed);
// Whether the description of key has been made.
bool IsObjectPanelMade(unsigned long long key);
