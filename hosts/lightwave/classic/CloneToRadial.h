// The clone-to-radial tool: copies of the selection or of a library shape placed around a picked centre
// by the core's RadialCloneObj. The record is the one the tool's form reads.
#pragma once

#include "core/library/host/RadialCloneObj.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_CloneToRadialData {
    LwElements* snapElements;
    CSnap* snap;
    LwElements* elements;
    GObj* gobj;
    RadialCloneObj* clone;
    int test;
    int dirty;
};

int Activate_CloneToRadial(int version, LwGlobalFunc global, void* local, void* serverData);
// The tool's form (type 1) over its record; null when the host refuses it.
LwXPanel* PanelCloneToRadial(void* record);
