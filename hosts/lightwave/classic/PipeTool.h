// The Pipe tool: a square or round cross-section swept along a rail clicked as a chain of points
// (NetTool), straight, curved through the points or with rounded corners, optionally offset to one
// side, built as polygons or NURBS (the primitive builder's AllocPipe) and written alone or
// combined with the selected polygons by the polygon boolean buttons.
#pragma once

#include <cstdint>

#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "core/tools/NetTool.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/AutoBool.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"
#include "standins/lightwave/LwTool.h"

struct st_PipeData {
    LwElements* out;
    LwElements* in;
    GObj* gobj;
    CSnap* snap;
    NetTool* tool;
    AutoBool_pol autoBool;
    int test;
    int dirty;
};

int Activate_q_PipeTool(int version, LwGlobalFunc global, void* local, void* serverData);

// A PipeObjOpt position of the options tree (null when the tree lacks it).
Tag* PipeOptTag(int position);
// Whether the scene nodes of the last read (over gobj and snap) are still held.
bool PipeNodesHeld();

// The form's controls.
enum : std::uint32_t {
    kPipeSketchColor = 0x8400,
    kPipeSurface = 0x8402,
    kPipeGeometry = 0x8404,
    kPipeBoolean = 0x8407,
    kPipeReduce = 0x8408,
    kPipeShapeType = 0x8001,
    kPipeWidth = 0x8002,
    kPipeSides = 0x8003,
    kPipeRailMode = 0x8004,
    kPipeRailDivisions = 0x8006,
    kPipeOffsetMode = 0x8007,
    kPipeOffset = 0x8008,
    kPipeLocked = 0x8800,
    kPipeAutoLock = 0x8801,
    kPipeClose = 0x8802,
    kPipeDeleteLast = 0x8803,
    kPipePointIndex = 0x8804,
    kPipePosition = 0x8805,
    kPipeDistance = 0x8806,
    kPipeAngle = 0x8807,
    kPipePointMode = 0x8016,
    kPipeWeight = 0x8808,
    kPipeRadius = 0x8809,
    kPipeUVActive = 0x8410,
    kPipeUVRealWorld = 0x8411,
    kPipeUVSizeU = 0x8412,
    kPipeUVSizeV = 0x8413,
    kPipeShowId = 0x8020,
    kPipeShowDist = 0x8021,
    kPipeShowAng = 0x8022,
    kPipeShowWght = 0x8023,
    kPipeShowRad = 0x8024,
};
// "Sides per Segment" as stored: 1 .. kPipeMaxSides.
inline constexpr int kPipeMaxSides = 1024;

// The form (panelPipe.cpp): its function table, get and set, the two buttons (the record is the
// user data of "Delete last"); done clears the form's globals and that user data.
extern LwXPanelFuncs* xpanfPipe;
LwXPanel* PanelPipe(void* inst);
void* GetPipe(void* inst, std::uint32_t id);
int SetPipe(void* inst, std::uint32_t id, void* value);
void BtnPipeCloseClickFunc(LwXPanel* panel, std::uint32_t id);
void BtnPipeUndoClickFunc(LwXPanel* panel, std::uint32_t id);
void ReleasePipeForm();
