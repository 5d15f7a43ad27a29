// The clone-to-array tool: copies of the selection or of a library shape laid on a grid dragged out
// in a viewport by the core's ArrayCloneObj. The record owns its members; their order is the
// order done deletes them in reverse (each object before the elements it stands on).
#pragma once

#include "core/foundation/SObject.h"
#include "core/library/host/ArrayCloneObj.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_CloneToArrayData {
    SObject<LwElements> in;
    SObject<CSnap> snap;
    SObject<LwElements> out;
    SObject<GObj> gobj;
    SObject<ArrayCloneObj> clone;
    int test;
    int dirty;
};

int Activate_CloneToArray(int version, LwGlobalFunc global, void* local, void* serverData);

// The tool's form (type 1) over its record; null when the host refuses it.
LwXPanel* PanelCloneToArray(void* record);
