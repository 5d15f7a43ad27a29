// The Bool tool: one boolean per click between the selection of the primary layer and the curve
// or volume under the mouse ("add", "sub", "int" of the options), each click kept as a clone.
#pragma once

#include <cstdint>

#include "core/mesh/CVolumes.h"
#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_BoolData {
    LwElements* elements;
    CSnap* snap;  // the selection's geometry; not the scene's engine
    std::uint8_t click;
    int test;
    int dirty;
};

// The boolean code of a stored "boolean": taken into 0 to 2 first, then (v + 6) mod 5.
e_RTBOOL BoolToolCode(int boolean);

int Activate_q_BoolTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form's controls: "boolean", "keep cut object", "bool_tool curves", "bool_tool polygons".
enum : std::uint32_t { kBoolOperation = 0x8407, kBoolKeepCut = 0x8002, kBoolCurves = 0x8003, kBoolPolygons = 0x8004 };
LwXPanel* PanelBool(void* inst);
void* GetBool(void* inst, std::uint32_t id);
int SetBool(void* inst, std::uint32_t id, void* value);
