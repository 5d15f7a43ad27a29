// The line magnet tool: the points of the selected faces nearer than the magnet distance
// (OPTIONS::lineMagnetThreshold) to the plane through a drawn line and the work plane's normal
// are pulled onto it, straight across; the caught points' old places are marked. Its form slot
// stays empty until the magnet's form exists.
#pragma once

#include "core/edit/VectorTool.h"
#include "core/foundation/VectorArray.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"

struct st_LineMagnetData {
    LwElements* out;
    LwElements* in;
    GObj* gobj;
    CSnap* snap;
    VectorTool* tool;
    VectorArray<Vec3<double>, double> moved;  // the last build's caught points, before the move
    int test;
    int dirty;
};

int Activate_q_LineMagnetTool(int version, LwGlobalFunc global, void* local, void* serverData);
