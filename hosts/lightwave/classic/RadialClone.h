// The radial clone tool: the selection of the primary layer turned about the axis of an angle
// tool, in place or as copies stepped by the angle (and, in 3D, the depth along the axis).
// RadialClone.cpp holds the activation, callbacks and build; panelRadialClone.cpp the form.
#pragma once

#include <cstdint>

#include "core/edit/AngleTool.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_RadialCloneData {
    LwElements* out;
    LwElements* in;
    GObj* gobj;
    CSnap* snap;
    AngleTool* tool;
    int test;
    int dirty;
};

// The form's controls.
enum : std::uint32_t {
    kRadialAngle = 0x8001,
    kRadialDepthType = 0x8002,
    kRadialDepth = 0x8003,
    kRadialCount = 0x8005,
    kRadialMode = 0x8006,
    kRadialShowAngle = 0x8007,
};

// The builds that turned the selection (a count the tests read).
extern int radialCloneBuilds;

int Activate_RadialClone(int version, LwGlobalFunc global, void* local, void* serverData);

// The form (panelRadialClone.cpp) and its get and set.
LwXPanel* PanelRadialClone(void* inst);
void* GetRot(void* inst, std::uint32_t id);
int SetRot(void* inst, std::uint32_t id, void* value);
