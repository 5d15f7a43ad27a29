// The offset tool's record as its form reads it (the segment tool, test and dirty), and the form.
// panelOffset.cpp holds the form.
#pragma once

#include <cstdint>

#include "core/tools/SegTool.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_OffsetData {
    SegTool* tool;
    int test;
    int dirty;
};

// The form's control ids.
enum : std::uint32_t {
    kOffsetMode = 0x8001,
    kOffsetDistance = 0x8004,
    kOffsetApprox = 0x8002,
    kOffsetTolerance = 0x840A,
    kOffsetShowHandles = 0x8005,
    kOffsetShowDist = 0x8006,
};

// The form's builder, callbacks and the functions the builder kept.
extern LwXPanelFuncs* xpanfOffset;
LwXPanel* PanelOffset(void* inst);
void* GetOffset(void* inst, std::uint32_t id);
int SetOffset(void* inst, std::uint32_t id, void* value);
