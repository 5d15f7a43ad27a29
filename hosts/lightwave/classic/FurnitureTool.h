// The Furniture tool: a 3D preset of the current library folder placed into a box drawn with the
// rectangle tool and its depth, written as the preset's polygons fitted into the box or as one
// library-shape instance.
#pragma once

#include "core/scene/CSnap.h"
#include "core/tools/RectTool.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwShapeLibrary.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwTool.h"

struct st_FurnitureData {
    LwElements* elements;  // the snapping mesh and the output
    CSnap* snap;           // over elements; the scene's engine
    RectTool* tool;
    CShapeLibrary* library;
    int test;
    int dirty;
};

int Activate_q_FurnitureTool(int version, LwGlobalFunc global, void* local, void* serverData);
