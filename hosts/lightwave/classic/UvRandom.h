// The UV random tool: every connected part of the selected faces gets its UVs in the active UV map
// moved, turned and scaled by its own random amounts within the "RandUV" limits, anew at every
// update. UvRandom.cpp holds the activation, callbacks and build; panelUvRandom.cpp the form.
#pragma once

#include <cstdint>
#include <memory>

#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_UvRandData {
    std::unique_ptr<LwElements> out;
    std::unique_ptr<GObj> gobj;  // over out
    int test;
    int dirty;
};

// The form's controls.
enum : std::uint32_t { kUvRandPosU = 0x8000, kUvRandPosV = 0x8001, kUvRandRotate = 0x8002, kUvRandScale = 0x8003 };

int Activate_UvRandom(int version, LwGlobalFunc global, void* local, void* serverData);

// The form (panelUvRandom.cpp) and its get and set.
LwXPanel* PanelUvRand(void* inst);
void* GetSpray(void* inst, std::uint32_t id);
int SetSpray(void* inst, std::uint32_t id, void* value);
