// The Edge To Stair tool: edges picked one after the other in the mesh of every layer (the
// segment tool over the snapping object's faceted surfaces) become a stair's cross lines, the
// first the foot and the last the top, its height the rise between them along a view axis or a
// typed total; built by the core's stair builder, each build ending its own edit.
// EdgToStair.cpp holds the activation, callbacks and build; panelEdgToStair.cpp the form.
#pragma once

#include <cstdint>

#include "core/scene/CSnap.h"
#include "core/tools/SegTool.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"
#include "standins/lightwave/LwTool.h"

struct st_EdgToStairData {
    LwElements* in;  // the whole mesh of every layer, and the build's output
    CSnap* snap;     // the pickable object
    SegTool* tool;
    int test;
    int dirty;
};

// The form's own controls (the step rows are panelSpiralStair.h's).
enum : std::uint32_t {
    kEdgStairViewport = 0x8403,
    kEdgStairTotalHeight = 0x8031,
    kEdgStairAutoHeight = 0x8032,
    kEdgStairShowHeight = 0x8033,
};

int Activate_q_EdgToStairTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The view axis a stored "Viewport" value builds on: ((v % 7) + 7) % 7, where 6 (no view axis)
// is the Top view's 1.
int EdgStairAxis(int stored);
// The last pick's height tag (the stair's total height); null without picks.
Tag* EdgStairLastHeight(SegTool& tool);

// The edge stair's polygons merge under this angle.
constexpr double kEdgStairReduceAngle = 0.001;

// The form (panelEdgToStair.cpp), its get and set; done clears the form's module globals.
LwXPanel* PanelEdgToStair(void* inst);
void* GetEdgToStair(void* inst, std::uint32_t id);
int SetEdgToStair(void* inst, std::uint32_t id, void* value);
void ReleaseEdgToStairForm();
