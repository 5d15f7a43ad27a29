// The angle measuring tool's record as its form reads it (the framework tool, test and dirty),
// and the form. panelAngle.cpp holds the form.
#pragma once

#include <cstdint>

#include "core/edit/AngleTool.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_AngleData {
    AngleTool* tool;
    int test;
    int dirty;
};

// The form's control ids.
enum : std::uint32_t {
    kAngleSketchColor = 0x8400,
    kAngleAngle = 0x8002,
    kAnglePermanent = 0x8003,
};

LwXPanel* PanelAngle(void* inst);
void* GetAngle(void* inst, std::uint32_t id);
int SetAngle(void* inst, std::uint32_t id, void* value);
