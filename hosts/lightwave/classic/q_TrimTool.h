// The Trim tool: a click on a selected NURBS curve cuts away the clicked piece between its
// crossings with the other selected curves, in the plane of the click's view. q_TrimTool.cpp
// holds the activation, callbacks and build; panelTrim.cpp the form.
#pragma once

#include <cstdint>

#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_TrimData {
    LwElements* in;       // read at build time and written to
    CSnap* snap;          // over in; not the scene's engine
    unsigned char click;  // set by a press, cleared by the build
    int test;
    int dirty;
};

int Activate_q_TrimTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form's controls: "trim curves", "trim polygons".
enum : std::uint32_t { kTrimCurves = 0x8000, kTrimPolygons = 0x8001 };
LwXPanel* PanelTrim(void* inst);
void* GetTrim(void* inst, std::uint32_t id);
int SetTrim(void* inst, std::uint32_t id, void* value);
