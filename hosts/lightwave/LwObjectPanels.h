// The LightWave build's panel descriptions of the spiral stair, the n-gon roof, the window, the
// options utility, the extended roof, the element, the arc section and the rectangle UV mapping:
// one panel object per class on LwNumPanel, its rows laid out by one function over ObjPanel&,
// made on the first <Class>_GetNumPanel call (never at load, so the class tables exist) and
// released by Shutdown before the tables are emptied.
#pragma once

#include "core/scene/Choice.h"
#include "hosts/lightwave/LwNumPanel.h"

// The rows of each panel, in order: the core's rows.
void AddLwSpiralStairObjRows(ObjPanel& panel);
void AddLwNGonRoofObjRows(ObjPanel& panel);
void AddLwWinDoorObjRows(ObjPanel& panel);
void AddLwKaldoOptUtilRows(ObjPanel& panel);
void AddLwExtendRoofObjRows(ObjPanel& panel);
void AddLwElementObjRows(ObjPanel& panel);
void AddLwArcsecObjRows(ObjPanel& panel);
void AddLwRectUVUtilRows(ObjPanel& panel);

class LightWavePanel_SpiralStairObj : public LwNumPanel {
public:
    LightWavePanel_SpiralStairObj();
};

class LightWavePanel_NGonRoofObj : public LwNumPanel {
public:
    LightWavePanel_NGonRoofObj();
};

class LightWavePanel_WinDoorObj : public LwNumPanel {
public:
    LightWavePanel_WinDoorObj();
};

class LightWavePanel_KaldoOptUtil : public LwNumPanel {
public:
    LightWavePanel_KaldoOptUtil();
};

class LightWavePanel_ExtendRoofObj : public LwNumPanel {
public:
    LightWavePanel_ExtendRoofObj();
};

class LightWavePanel_ElementObj : public LwNumPanel {
public:
    LightWavePanel_ElementObj();
};

class LightWavePanel_ArcsecObj : public LwNumPanel {
public:
    LightWavePanel_ArcsecObj();
};

class LightWavePanel_RectUVUtil : public LwNumPanel {
public:
    LightWavePanel_RectUVUtil();
};

// Installs the panels' hook as Choice's num panel hook, keeping the one it replaces for other
// keys; a second install changes nothing.
void InstallLwObjectPanels();
// Deletes the panels made so far and puts the replaced hook back.
void ReleaseLwObjectPanels();
// The panel made for a class key so far, or null (tests).
ObjPanel* LwObjectPanelMade(unsigned long long key);
