// The Boolean 2D tool's record and its form: flat closed outlines combined by the options'
// operation ("Self-intersect", "Outline") within a threshold. panelBoolean2D.cpp holds the form
// and its "Set Viewport Threshold" button.
#pragma once

#include <cstdint>

#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

// What the form reads and writes of the tool's record.
struct st_Boolean2DData {
    int test;
    int dirty;
};

// The form's control ids.
enum : std::uint32_t {
    kBoolean2DOperation = 0x8000,
    kBoolean2DThresholdMode = 0x8001,
    kBoolean2DThreshold = 0x8002,
    kBoolean2DSetThreshold = 0x8003,
};

// The form's function table and the form, while one is open.
extern LwXPanelFuncs* xpanfBoolean2D;
extern LwXPanel* panelBoolean2D;

LwXPanel* PanelBoolean2D(void* inst);
void* GetBoolean2D(void* inst, std::uint32_t id);
int SetBoolean2D(void* inst, std::uint32_t id, void* value);
// "Threshold" set to the least one of the current viewport, the form refreshed, test 1; not
// saved. Nothing on a form other than the open one (or after the tool's done).
void BtnSetBoolean2DViewportThreshold(LwXPanel* panel, std::uint32_t cid);
// Done's part: the button's record cleared, then the module globals.
void ReleaseBoolean2DForm();
