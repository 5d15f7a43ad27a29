// The clone-to-surface tool: copies of the selection or of a library shape scattered over picked
// surfaces of the mesh by the core's SurfaceCloneObj. The record owns its members as the
// clone-to-array tool's does.
#pragma once

#include "core/foundation/SObject.h"
#include "core/library/host/SurfaceCloneObj.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"

struct st_CloneToSurfaceData {
    SObject<LwElements> in;
    SObject<CSnap> snap;
    SObject<LwElements> out;
    SObject<GObj> gobj;
    SObject<SurfaceCloneObj> clone;
    int test;
    int dirty;
};

int Activate_CloneToSurface(int version, LwGlobalFunc global, void* local, void* serverData);
