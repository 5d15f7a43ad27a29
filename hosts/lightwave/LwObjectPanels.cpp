// The LightWave panels of the spiral stair, the n-gon roof and the window, and the hook that
// answers their <Class>_GetNumPanel calls.
#include "hosts/lightwave/LwObjectPanels.h"

#include <new>

#include "core/library/host/WinDoorObj.h"
#include "core/library/panel/LibraryPanels.h"
#include "core/objects/host/NGonRoofObj.h"
#include "core/objects/host/SpiralStairObj.h"
#include "core/objects/panel/ObjectPanels.h"

namespace {

// The panels made so far and the hook they replaced.
constinit LightWavePanel_SpiralStairObj* s_panel_SpiralStairObj = nullptr;
constinit LightWavePanel_NGonRoofObj* s_panel_NGonRoofObj = nullptr;
constinit LightWavePanel_WinDoorObj* s_panel_WinDoorObj = nullptr;
constinit Choice::NumPanelHook s_previous = nullptr;
constinit bool s_installed = false;

ObjPanel* LwNumPanelOf(unsigned long long key)
{
    if (key == SpiralStairObj::kShortKey) {
        if (!s_panel_SpiralStairObj) s_panel_SpiralStairObj = new (std::nothrow) LightWavePanel_SpiralStairObj();
        return s_panel_SpiralStairObj;
    }
    if (key == NGonRoofObj::kShortKey) {
        if (!s_panel_NGonRoofObj) s_panel_NGonRoofObj = new (std::nothrow) LightWavePanel_NGonRoofObj();
        return s_panel_NGonRoofObj;
    }
    if (key == WinDoorObj::kShortKey) {
        if (!s_panel_WinDoorObj) s_panel_WinDoorObj = new (std::nothrow) LightWavePanel_WinDoorObj();
        return s_panel_WinDoorObj;
    }
    return s_previous ? s_previous(key) : nullptr;
}

}  // namespace

// The LightWave tables are the objects' own rows; the window's previews take their view's name.
void AddLwSpiralStairObjRows(ObjPanel& panel) { AddSpiralStairObjRows(panel); }
void AddLwNGonRoofObjRows(ObjPanel& panel) { AddNGonRoofObjRows(panel); }
void AddLwWinDoorObjRows(ObjPanel& panel) { AddWinDoorObjRows(panel, true); }

LightWavePanel_SpiralStairObj::LightWavePanel_SpiralStairObj() : LwNumPanel(SpiralStairObj::kShortKey)
{
    AddLwSpiralStairObjRows(*this);
}

LightWavePanel_NGonRoofObj::LightWavePanel_NGonRoofObj() : LwNumPanel(NGonRoofObj::kShortKey)
{
    AddLwNGonRoofObjRows(*this);
}

LightWavePanel_WinDoorObj::LightWavePanel_WinDoorObj() : LwNumPanel(WinDoorObj::kShortKey)
{
    AddLwWinDoorObjRows(*this);
}

void InstallLwObjectPanels()
{
    if (s_installed) return;
    s_previous = Choice::SetNumPanelHook(&LwNumPanelOf);
    s_installed = true;
}

void ReleaseLwObjectPanels()
{
    delete s_panel_SpiralStairObj;
    s_panel_SpiralStairObj = nullptr;
    delete s_panel_NGonRoofObj;
    s_panel_NGonRoofObj = nullptr;
    delete s_panel_WinDoorObj;
    s_panel_WinDoorObj = nullptr;
    if (!s_installed) return;
    Choice::SetNumPanelHook(s_previous);
    s_previous = nullptr;
    s_installed = false;
}

ObjPanel* LwObjectPanelMade(unsigned long long key)
{
    if (key == SpiralStairObj::kShortKey) return s_panel_SpiralStairObj;
    if (key == NGonRoofObj::kShortKey) return s_panel_NGonRoofObj;
    if (key == WinDoorObj::kShortKey) return s_panel_WinDoorObj;
    return nullptr;
}
