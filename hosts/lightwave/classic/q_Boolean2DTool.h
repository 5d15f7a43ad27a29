// The Boolean 2D tool's record and its form: flat closed outlines combined by the options'
// operation ("Self-intersect", "Outline") within a threshold. q_Boolean2DTool.cpp holds the
// activation, callbacks and build; panelBoolean2D.cpp the form and its "Set Viewport Threshold"
// button.
#pragma once

#include <cstdint>

#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_Boolean2DData {
    LwElements* in;                          // read at build time and written to
    GObj* gobj;                              // the source curves, over in
    VectorArray<Vec3<double>, double> cuts;  // the crossings of the last build
    int test;
    int dirty;
};

int Activate_q_Boolean2DTool(int version, LwGlobalFunc global, void* local, void* serverData);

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
