// The Pipe tool: a square or round cross-section swept along a rail clicked as a chain of points
// (NetTool), straight, curved through the points or with rounded corners, optionally offset to one
// side, built as polygons or NURBS (the primitive builder's AllocPipe) and written alone or
// combined with the selected polygons by the polygon boolean buttons.
#pragma once

#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "core/tools/NetTool.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/AutoBool.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"
#include "standins/lightwave/LwTool.h"

struct st_PipeData {
    LwElements* out;
    LwElements* in;
    GObj* gobj;
    CSnap* snap;
    NetTool* tool;
    AutoBool_pol autoBool;
    int test;
    int dirty;
};

int Activate_q_PipeTool(int version, LwGlobalFunc global, void* local, void* serverData);

// A PipeObjOpt position of the options tree (null when the tree lacks it).
Tag* PipeOptTag(int position);
// Whether the scene nodes of the last read (over gobj and snap) are still held.
bool PipeNodesHeld();
