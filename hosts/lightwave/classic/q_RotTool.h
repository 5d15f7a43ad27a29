// The rotate tool's record as its form reads it (the framework tool, test and dirty), and the
// form. panelRotate.cpp holds the form.
#pragma once

#include <cstdint>

#include "core/edit/AngleTool.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_RotData {
    AngleTool* tool;
    int test;
    int dirty;
};

// The form's control ids.
enum : std::uint32_t {
    kRotAngle = 0x8001,
    kRotCloned = 0x8002,
    kRotCloneCount = 0x8003,
    kRotCloneMode = 0x8004,
    kRotShowAngle = 0x8005,
};

LwXPanel* PanelRot(void* inst);
// Typed on the record: the radial clone form has the untyped pair.
void* GetRot(st_RotData* d, std::uint32_t id);
int SetRot(st_RotData* d, std::uint32_t id, void* value);
