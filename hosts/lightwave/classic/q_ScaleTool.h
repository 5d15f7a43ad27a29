// The scale tool's record, activation and form. q_ScaleTool.cpp holds the tool, panelScale.cpp
// the form.
#pragma once

#include <cstdint>

#include "core/edit/VectorTool.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_ScaleData {
    LwElements* elements;
    LwElements* snapElements;
    GObj* gobj;
    CSnap* snap;
    VectorTool* tool;
    int test;
    int dirty;
};

// The form's control ids.
enum : std::uint32_t {
    kScaleMode = 0x8003,
    kScaleFactor = 0x8001,
    kScaleDistance = 0x8002,
    kScaleShowDist = 0x8005,
};

// The builds that scaled the selection (a count the tests read).
extern int scaleToolBuilds;

int Activate_q_ScaleTool(int version, LwGlobalFunc global, void* local, void* serverData);

LwXPanel* PanelScale(void* inst);
void* GetScale(void* inst, std::uint32_t id);
int SetScale(void* inst, std::uint32_t id, void* value);
