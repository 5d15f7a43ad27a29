// The Extrude tool: the selected curves and polygons of the primary layer extruded along the
// vector drawn with the framework vector tool (in its distance mode), as polygons or NURBS.
#pragma once

#include "core/edit/VectorTool.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"

struct st_ExtrudeToolData {
    LwElements* elements;
    LwElements* snapElements;
    GObj* gobj;
    CSnap* snap;
    VectorTool* tool;
    int test;
    int dirty;
};

int Activate_q_ExtrudeTool(int version, LwGlobalFunc global, void* local, void* serverData);
