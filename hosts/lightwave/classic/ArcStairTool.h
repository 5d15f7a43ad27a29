// The Arc Stair tool: a curved stair whose arc is drawn with the arc tool and whose height is
// pulled with its depth handle, built by the core's stair builder into the mesh read for
// snapping (polygons or NURBS surfaces, or the plan's curves in 2D). Its form is installed with
// the arc stair form.
#pragma once

#include <cstdint>

#include "core/scene/CSnap.h"
#include "core/tools/ArcTool.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwTool.h"

struct st_ArcStairData {
    LwElements* in;  // the snapping input and the build's output
    CSnap* snap;
    ArcTool* tool;
    int test;
    int dirty;
};

// The form's own controls (the step rows are panelSpiralStair.h's).
enum : std::uint32_t {
    kArcStairMode = 0x8032,
    kArcStairRadius = 0x8036,
    kArcStairAngle = 0x8037,
    kArcStairDepthType = 0x8038,
    kArcStairHeight = 0x8039,
    kArcStairShowDim = 0x8040,
    kArcStairShowAng = 0x8041,
};

int Activate_q_ArcStairTool(int version, LwGlobalFunc global, void* local, void* serverData);

// Sweeps the arc stair builds: above kArcStairMinAngle and below a full turn less that.
constexpr double kArcStairMinAngle = 0.001;
constexpr double kArcStairMaxAngle = 6.282185307179586;
// The arc stair's polygons merge under this angle (the single-precision 1e-5).
constexpr double kArcStairReduceAngle = 9.999999747378752e-6;

// The form (panelArcStair.cpp), its get and set; done clears the form's module globals.
LwXPanel* PanelArcStair(void* inst);
void* GetArcStair(void* inst, std::uint32_t id);
int SetArcStair(void* inst, std::uint32_t id, void* value);
void ReleaseArcStairForm();
