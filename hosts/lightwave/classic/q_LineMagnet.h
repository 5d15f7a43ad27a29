// The line magnet tool: the points of the selected faces nearer than the magnet distance
// (OPTIONS::lineMagnetThreshold) to the plane through a drawn line and the work plane's normal
// are pulled onto it, straight across; the caught points' old places are marked. Its form, on the
// magnet distance, is in panelLineMagnet.cpp.
#pragma once

#include <cstdint>

#include "core/edit/VectorTool.h"
#include "core/foundation/VectorArray.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_LineMagnetData {
    LwElements* out;
    LwElements* in;
    GObj* gobj;
    CSnap* snap;
    VectorTool* tool;
    VectorArray<Vec3<double>, double> moved;  // the last build's caught points, before the move
    int test;
    int dirty;
};

int Activate_q_LineMagnetTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form: one row, the magnet distance (OPTIONS::lineMagnetThreshold).
inline constexpr std::uint32_t kLineMagnetThreshold = 0x8000;
extern LwXPanelFuncs* xpanfLineMagnet;
LwXPanel* PanelLineMagnet(void* inst);
void* GetLineMagnet(void* inst, std::uint32_t id);
int SetLineMagnet(void* inst, std::uint32_t id, void* value);
