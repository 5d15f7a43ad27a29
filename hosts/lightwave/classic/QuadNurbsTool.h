// The quad-to-NURBS tool: every rectangular grid of the selected quads of the primary layer
// becomes one NURBS surface through (or on) the grid's points.
#pragma once

#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"

struct st_QuadNurbsData {
    LwElements* elements;
    CSnap* snap;  // the selected faces; not the scene's engine
    int armed;    // 1 after activation and a mouse-down, 0 after End
    int test;
    int dirty;
};

int Activate_q_QuadNurbsTool(int version, LwGlobalFunc global, void* local, void* serverData);
