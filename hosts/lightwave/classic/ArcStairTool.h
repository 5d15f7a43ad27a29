// The Arc Stair tool: a curved stair whose arc is drawn with the arc tool and whose height is
// pulled with its depth handle, built by the core's stair builder into the mesh read for
// snapping (polygons or NURBS surfaces, or the plan's curves in 2D). Its form is installed with
// the arc stair form.
#pragma once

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

int Activate_q_ArcStairTool(int version, LwGlobalFunc global, void* local, void* serverData);

// Sweeps the arc stair builds: above kArcStairMinAngle and below a full turn less that.
constexpr double kArcStairMinAngle = 0.001;
constexpr double kArcStairMaxAngle = 6.282185307179586;
// The arc stair's polygons merge under this angle (the single-precision 1e-5).
constexpr double kArcStairReduceAngle = 9.999999747378752e-6;
