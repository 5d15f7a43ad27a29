// The Reduce tool: at activation, at each press and after each change on its form, the selected
// coplanar surfaces (polygons through their free-form twins) are merged and their boundary
// points dropped, and every NURBS curve of the layer has its segments joined within "Angle
// Threshold". No picking.
#pragma once

#include <cstdint>

#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_ReduceData {
    LwElements* elements;  // the primary layer; also receives the output
    GObj* gobj;            // on elements
    int run;
    int test;
    int dirty;
};

int Activate_q_Reduce(int version, LwGlobalFunc global, void* local, void* serverData);

// The form's controls: "Angle Threshold", "Reduce Surfaces", "Reduce Points".
enum : std::uint32_t { kReduceAngle = 0x8000, kReduceSurfaces = 0x8004, kReducePoints = 0x8003 };
LwXPanel* PanelReduce(void* inst);
void* GetReduce(void* inst, std::uint32_t id);
int SetReduce(void* inst, std::uint32_t id, void* value);
