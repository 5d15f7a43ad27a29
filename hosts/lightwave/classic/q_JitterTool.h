// The jitter tool: the selected points, or every connected piece of the selection, moved, turned
// and scaled by seeded random (or fixed) amounts in the frame of an ArrayTool gizmo. q_JitterTool.cpp
// holds the activation, callbacks and build; panelJitterTool.cpp the form.
#pragma once

#include <cstdint>

#include "core/edit/ArrayTool.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_JitterData {
    LwElements* elements;
    LwElements* snapElements;
    GObj* gobj;
    CSnap* snap;
    ArrayTool* tool;
    int test;
    int dirty;
};

// The form's controls.
enum : std::uint32_t {
    kJitterSeed = 0x8000,
    kJitterGeometryMode = 0x8001,
    kJitterRandomMode = 0x8002,
    kJitterClearAll = 0x8003,
    kJitterMoveMax = 0x8004,
    kJitterMoveMin = 0x8005,
    kJitterRotateMax = 0x8006,
    kJitterRotateMin = 0x8007,
    kJitterScaleMax = 0x8008,
    kJitterScaleMin = 0x8009,
    kJitterPivot = 0x800A,
    kJitterScaleRestrict = 0x800B,
    kJitterAxis = 0x800C,
    kJitterShowPivot = 0x800D,
};

// The pivots of the last objects jitter (emptied at end), the form's functions.
extern VectorArray<Vec3<double>, double> pivot_pnts;
extern LwXPanelFuncs* xpanfJitter;
// The tool refreshes the callbacks made (a count the tests read).
extern int jitterToolRefreshes;

int Activate_q_JitterTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form (panelJitterTool.cpp), its get and set, and its button.
LwXPanel* PanelJitter(void* inst);
void* GetJitter(void* inst, std::uint32_t id);
int SetJitter(void* inst, std::uint32_t id, void* value);
void BtnClearJitterFunc(LwXPanel* panel, std::uint32_t id);
// Done's part of the form: its user data and the module globals of the form cleared.
void ReleaseJitterForm();
