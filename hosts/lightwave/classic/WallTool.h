// The Wall tool: a chain of points drawn in the Modeler views (NetTool, mode 1) offset by the
// wall's width to its side, raised by its height and written as a closed wall, or combined with
// the selected polygons by the boolean mode. WallTool.cpp holds the activation, callbacks and
// build; panelWall.cpp the form.
#pragma once

#include <cstdint>

#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "core/tools/NetTool.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"
#include "standins/lightwave/LwTool.h"

class Tag;

struct st_WallPanData {
    LwElements* out;
    LwElements* in;
    GObj* gobj;
    CSnap* snap;
    NetTool* tool;
    int test;
    int dirty;
};

// The form's controls.
enum : std::uint32_t {
    kWallSketchColor = 0x8400,
    kWallSurface = 0x8402,
    kWallSideSurfaces = 0x8000,
    kWallBoolMode = 0x8407,
    kWallSide = 0x8006,
    kWallWidth = 0x8005,
    kWallDepthType = 0x8007,
    kWallHeight = 0x8008,
    kWallLocked = 0x8800,
    kWallAutoLock = 0x8801,
    kWallClose = 0x8802,
    kWallDeleteLast = 0x8803,
    kWallPointIndex = 0x8804,
    kWallPosition = 0x8805,
    kWallDistance = 0x8806,
    kWallAngle = 0x8807,
    kWallUVActive = 0x8410,
    kWallUVRealWorld = 0x8411,
    kWallUVSizeU = 0x8412,
    kWallUVSizeV = 0x8413,
    kWallShowId = 0x8022,
    kWallShowDist = 0x8020,
    kWallShowAng = 0x8021,
};

// The form's functions (null while no form is open).
extern LwXPanelFuncs* xpanfWall;

int Activate_q_WallTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form (panelWall.cpp), its get and set, and its buttons.
LwXPanel* PanelWall(void* inst);
void* GetWall(void* inst, std::uint32_t id);
int SetWall(void* inst, std::uint32_t id, void* value);
void BtnWallCloseClickFunc(LwXPanel* panel, std::uint32_t id);
void BtnWallUndoClickFunc(LwXPanel* panel, std::uint32_t id);
// Done's part of the form: its user data and the module globals of the form cleared.
void ReleaseWallForm();

// The wall option cells (null when the tree lacks them): a WallObjOpt position, BoolObjOpt's mode.
Tag* WallOptTag(int position);
Tag* WallBoolModeTag();
