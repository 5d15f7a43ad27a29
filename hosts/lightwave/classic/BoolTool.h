// The Bool tool: one boolean per click between the selection of the primary layer and the curve
// or volume under the mouse ("add", "sub", "int" of the options), each click kept as a clone.
#pragma once

#include <cstdint>

#include "core/mesh/CVolumes.h"
#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"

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
