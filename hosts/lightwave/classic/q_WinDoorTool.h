// The window and door tool: a rectangle dragged on a wall face (RectTool) filled with up to three
// shapes of the window and door libraries (one per layer) by the WinDoor builder, the opening cut
// out of the wall volume behind it and the wall written back closed. q_WinDoorTool.cpp holds the
// activation, callbacks and build; panelWinDoor.cpp the form.
#pragma once

#include <cstdint>

#include "core/foundation/Container.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "core/tools/RectTool.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwShapeLibrary.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"
#include "standins/lightwave/LwTool.h"

struct st_WinDoorData {
    LwElements* out;  // the selected wall faces and everything the tool writes
    LwElements* in;   // the mesh read for snapping
    GObj* gobj;       // over out: the wall volumes
    CSnap* snap;      // over in; the scene's engine
    RectTool* tool;
    Container<CShapeLibrary> libraries;  // one per layer, each over out
    int test;
    int dirty;
};

// The form's controls.
enum : std::uint32_t {
    kWdShapeInstances = 0x8647,
    kWdDrillMode = 0x800A,
    kWdDepth = 0x800B,
    kWdGrid = 0x8006,
    kWdGridValue = 0x8008,
    kWdEnableLayers = 0x800C,
    kWdLayers = 0x800D,
    kWdActiveLayer = 0x800E,
    kWdLibType = 0x8001,
    kWdOffset = 0x8005,
    kWdRot90 = 0x800F,
    kWdThumbnail = 0x8510,
    kWdShape = 0x8512,
    kWdLibrary = 0x8520,
    kWdPreviewRows = 0x8530,
    kWdWidth = 0x8003,
    kWdHeight = 0x8004,
    kWdCenter = 0x8002,
    kWdUVActive = 0x8410,
    kWdUVRealWorld = 0x8411,
    kWdUVSizeU = 0x8412,
    kWdUVSizeV = 0x8413,
    kWdShowDim = 0x8010,
};

inline constexpr int kWinDoorLayers = 3;

// The form's functions (null while no form is open).
extern LwXPanelFuncs* xpanfWinDoor;

int Activate_q_WinDoorTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The current layer (the stored one reduced modulo the layer count).
int WinDoorLayer();
// The library of the current layer, null without one.
CShapeLibrary* WinDoorCurrentLibrary(st_WinDoorData& d);

// The form (panelWinDoor.cpp), its get and set, and its button.
LwXPanel* PanelWinDoor(void* inst);
void* GetWinDoorPanel(void* inst, std::uint32_t id);
int SetWinDoorPanel(void* inst, std::uint32_t id, void* value);
// Layer 1 made active; the library callbacks' first slot set to the current layer's library
// while that layer is active (else none), the two other slots cleared.
void RefreshWindoorPanelShapeLibrary(st_WinDoorData& d);
void BtnWinDoorRot90(LwXPanel* panel, std::uint32_t cid);
// Done's part of the form: the button's user data and the module globals of the form cleared.
void ReleaseWinDoorForm();
