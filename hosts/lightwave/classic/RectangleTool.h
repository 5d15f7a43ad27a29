// The Rectangle tool: a rectangle dragged in the Modeler views (RectTool) written as a closed
// curve, or the current preset of the tool's shape library fitted into it, either combined with
// the selected curves or polygons by the boolean buttons.
#pragma once

#include "core/curves/Curs.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "core/tools/RectTool.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwShapeLibrary.h"
#include "hosts/lightwave/classic/AutoBool.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwTool.h"

struct st_RectangleData {
    LwElements* elements;
    LwElements* snapElements;
    GObj* gobj;
    Curs* curs;       // the selected curves of the last re-read
    Curs* builtCurs;  // the rectangle or the placed shape
    CSnap* snap;
    RectTool* tool;
    CShapeLibrary* library;
    AutoBool_cur autoBool;
    int test;
    int dirty;
};

// The cut points of the last build.
extern VectorArray<Vec3<double>, double> rect_cuts;
// The freeze error the last polygons boolean was given (-1 before one).
extern double rect_bool_freeze_err;

int Activate_q_RectangleTool(int version, LwGlobalFunc global, void* local, void* serverData);
