// The Box tool: a rectangle dragged in the Modeler views (RectTool) given the tool's depth and
// built as a solid: a box primitive (polygons or NURBS), a 2D preset of the tool's library
// extruded by the depth, or a 3D preset placed into the box, written alone or combined with the
// selected polygons by the polygon boolean buttons.
#pragma once

#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "core/tools/RectTool.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwShapeLibrary.h"
#include "hosts/lightwave/classic/AutoBool.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwTool.h"

struct st_BoxData {
    LwElements* elements;
    LwElements* snapElements;
    GObj* gobj;
    CSnap* snap;
    RectTool* tool;
    CShapeLibrary* library;
    AutoBool_pol autoBool;
    int test;
    int dirty;
};

// What the last build handed the writer: its mode and whether the solid was flat (-1 before).
extern int box_write_mode;
extern int box_write_flat;

int Activate_q_BoxTool(int version, LwGlobalFunc global, void* local, void* serverData);
