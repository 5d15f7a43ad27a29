// The Rectangle Stair tool: a straight stair whose plan is dragged with the rectangle tool and
// whose height is pulled with its depth handle, built by the core's stair builder into the mesh
// read for snapping (polygons, or the plan's curves in 2D). RectangleStairTool.cpp holds the
// activation, callbacks and build; panelRectangleStair.cpp the form.
#pragma once

#include <cstdint>

#include "core/scene/CSnap.h"
#include "core/tools/RectTool.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"
#include "standins/lightwave/LwTool.h"

struct st_RectangleStairData {
    LwElements* in;  // the snapping input and the build's output
    CSnap* snap;
    RectTool* tool;
    int test;
    int dirty;
};

// The form's own controls (the step rows are panelSpiralStair.h's).
enum : std::uint32_t {
    kRectStairMode = 0x8030,
    kRectStairWidth = 0x8033,
    kRectStairLength = 0x8034,
    kRectStairDepthType = 0x8035,
    kRectStairHeight = 0x8036,
    kRectStairShowDim = 0x8037,
};

int Activate_q_RectangleStairTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The rectangle stair's polygons merge under this angle.
constexpr double kRectStairReduceAngle = 0.001;

// The form (panelRectangleStair.cpp), its get and set; done clears the form's module globals.
LwXPanel* PanelRectangleStair(void* inst);
void* GetRectangleStair(void* inst, std::uint32_t id);
int SetRectangleStair(void* inst, std::uint32_t id, void* value);
void ReleaseRectangleStairForm();
