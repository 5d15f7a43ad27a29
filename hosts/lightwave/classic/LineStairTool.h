// The Line Stair tool: a walking line clicked in the Modeler views (NetTool in chain mode, the
// stair left of, right of or centred on it) built by the core's stair builder as steps, railings
// and beams of the step options along the line, written as curves and polygons while the user
// adjusts it. The line's form is installed with the stair forms.
#pragma once

#include "core/scene/CSnap.h"
#include "core/tools/NetTool.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"
#include "standins/lightwave/LwTool.h"

struct st_LineStairData {
    LwElements* elements;  // the snapping input and the build's output
    CSnap* snap;
    NetTool* tool;
    int test;
    int dirty;
};

int Activate_q_LineStairTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The polygons' merge angle of the line stair's reduction.
constexpr double kLineStairReduceAngle = 0.001;
