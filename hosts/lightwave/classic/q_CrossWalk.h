// The cross walk tool: a pedestrian crossing between the two snapped points of a VectorTool (the
// pivot and the direction handle), built by GObj::buildCrossWalk in the options' style; with
// "Align To Sidewalk" its ends follow the edge or curve each point was dragged onto.
#pragma once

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
