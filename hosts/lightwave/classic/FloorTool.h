// The Floor tool's record and its form: the selected outlines become floor or ceiling slabs of
// the core's floor object in the plane of the first click's view. panelFloor.cpp holds the
// form and the reset the tool shares with it, FloorTool.cpp the activation, callbacks and build.
#pragma once

#include <cstdint>

#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

class FloorObj;
class GObj;
class Tag;

struct st_FloorData {
    LwElements* out;  // the selection read and the floor written
    GObj* gobj;       // the selection as an object
    FloorObj* floor;
    double downOffset;     // "Offset" at the last click
    double downThickness;  // "Thickness" at the last click
    int axis;              // the plane (0 right … 5 back; the form may store 6)
    int test;
    int started;  // non-zero after the first click since the last reset
    int dirty;
};

// The form's control ids.
enum : std::uint32_t {
    kFloorSurface = 0x8402,
    kFloorViewport = 0x8403,
    kFloorGeometry = 0x8404,
    kFloorFreezeTol = 0x8409,
    kFloorMode = 0x8000,
    kFloorReduce = 0x8001,
    kFloorCount = 0x8003,
    kFloorOffset = 0x8005,
    kFloorOffsetTol = 0x840a,
    kFloorGeomMode = 0x8002,
    kFloorThickness = 0x8004,
    kFloorUVActive = 0x8410,
    kFloorUVRealWorld = 0x8411,
    kFloorUVSizeU = 0x8412,
    kFloorUVSizeV = 0x8413,
    kFloorShowDim = 0x8008,
};

// The least offset and conversion tolerance: a tenth of a viewport's default pixel.
inline constexpr double kFloorMinTolerance = 1.0 / 63000.0;

// A position of the options' "Floor" (FloorObjOpt's positions); null when the tree lacks it.
Tag* FloorOptTag(int position);
// A "Floor" distance stored, dirtied first, in the options and in the floor object's linked copy
// (which the object keeps while it is in focus); false without the option or for a value not finite.
bool StoreFloorDbl(st_FloorData& d, int position, double v);

// Back to idle: started 0, out emptied with its materials, then the geometry of gobj and floor.
void ResetFloor(st_FloorData* d);

LwXPanel* PanelFloor(void* inst);
void* GetFloor(void* inst, std::uint32_t id);
int SetFloor(void* inst, std::uint32_t id, void* value);
// Done's part: the form's module globals cleared.
void ReleaseFloorForm();

int Activate_q_FloorTool(int version, LwGlobalFunc global, void* local, void* serverData);
