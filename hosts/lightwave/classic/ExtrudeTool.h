// The Extrude tool: the selected curves and polygons of the primary layer extruded along the
// vector drawn with the framework vector tool (in its distance mode), as polygons or NURBS.
#pragma once

#include <cstdint>

#include "core/edit/VectorTool.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_ExtrudeToolData {
    LwElements* elements;
    LwElements* snapElements;
    GObj* gobj;
    CSnap* snap;
    VectorTool* tool;
    int test;
    int dirty;
};

int Activate_q_ExtrudeTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form (panelExtrudeTool.cpp): its control ids, the builder (the surface extrude tool has
// the other overload), the callbacks and the functions its builder kept.
enum : std::uint32_t {
    kExtrudeToolGeometry = 0x8404,
    kExtrudeToolExtend = 0x8002,
    kExtrudeToolFreezeErr = 0x8409,
    kExtrudeToolOffset = 0x8004,
    kExtrudeToolMakeUV = 0x8410,
    kExtrudeToolRealWorld = 0x8411,
    kExtrudeToolSizeU = 0x8412,
    kExtrudeToolSizeV = 0x8413,
    kExtrudeToolShowDim = 0x8005,
};
extern LwXPanelFuncs* xpanfExtrude;
LwXPanel* PanelExtrude(st_ExtrudeToolData* d);
void* GetExtrude(void* inst, std::uint32_t id);
int SetExtrude(void* inst, std::uint32_t id, void* value);
