// The Point tool: one snapped point (PointTool) added to the primary layer, inserted into the
// curves, edges and surfaces it lies on, or written alone elsewhere. PointLwTool.cpp holds the
// activation, callbacks and build; panelPoint.cpp the form.
#pragma once

#include <cstdint>

#include "core/scene/CSnap.h"
#include "core/tools/PointTool.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"
#include "standins/lightwave/LwTool.h"

struct st_PointData {
    LwElements* out;
    LwElements* in;
    CSnap* outSnap;  // over out: picks the geometry at the point and adds it; not the scene's
    CSnap* snap;
    PointTool* tool;
    int test;
    int dirty;
};

// The form's one control: the point in LightWave coordinates.
enum : std::uint32_t { kPointPosition = 0x8000 };

// The pick mask of the geometry the point goes into.
inline constexpr std::uint32_t kPointPickMask = 0x1208;

int Activate_q_PointTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form's XPanel functions, stored when the form is made.
extern LwXPanelFuncs* xpanfPoint;

// The form (panelPoint.cpp), its get and set.
LwXPanel* PanelPoint(void* inst);
void* GetPoint(void* inst, std::uint32_t id);
int SetPoint(void* inst, std::uint32_t id, void* value);
