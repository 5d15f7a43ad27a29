// The cross walk tool: a pedestrian crossing between the two snapped points of a VectorTool (the
// pivot and the direction handle), built by GObj::buildCrossWalk in the options' style; with
// "Align To Sidewalk" its ends follow the edge or curve each point was dragged onto.
#pragma once

#include <cstdint>

#include "core/edit/VectorTool.h"
#include "core/foundation/VEC.h"
#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"
#include "standins/lightwave/LwTool.h"

struct st_CrossWalkData {
    LwElements* out;  // the whole mesh for snapping; the crossing is written through it
    CSnap* snap;      // over out; the scene's engine
    VectorTool* tool;
    Vec3<double> startDir;  // the direction snapped at the pivot; zero when nothing was snapped
    Vec3<double> endDir;    // the same at the direction handle
    int test;
    int dirty;
};

int Activate_q_CrossWalk(int version, LwGlobalFunc global, void* local, void* serverData);

// The form (panelCrossWalk.cpp): its control ids, the host's XPanel table and the form shown
// (both cleared by the tool's done).
enum : std::uint32_t {
    kCrossWalkSketchColor = 0x8400,
    kCrossWalkGeometryType = 0x8000,
    kCrossWalkMode = 0x8003,
    kCrossWalkFitToLength = 0x8001,
    kCrossWalkAlign = 0x8002,
    kCrossWalkLength = 0x8004,
    kCrossWalkWidth = 0x8005,
    kCrossWalkLineWidth = 0x8006,
    kCrossWalkLineSpace = 0x8007,
    kCrossWalkZebraOffset = 0x8008,
    kCrossWalkSideLineLength = 0x8011,
    kCrossWalkSideLineWidth = 0x8009,
    kCrossWalkSideLineSpace = 0x8010,
    kCrossWalkShowDimensions = 0x8012,
};
extern LwXPanelFuncs* xpanfCrossWalk;
extern LwXPanel* panelCrossWalk;
LwXPanel* PanelCrossWalk(void* inst);
void* GetCrossWalk(void* inst, std::uint32_t id);
int SetCrossWalk(void* inst, std::uint32_t id, void* value);
