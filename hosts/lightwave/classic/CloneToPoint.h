// The clone-to-point tool: copies of the selection or of a library shape placed at picked points
// by the core's PointCloneObj. The record is the one the tool's form reads.
#pragma once

#include "core/library/host/PointCloneObj.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_CloneToPointData {
    LwElements* snapElements;
    CSnap* snap;
    LwElements* elements;
    GObj* gobj;
    PointCloneObj* clone;
    int test;
    int dirty;
};

int Activate_CloneToPoint(int version, LwGlobalFunc global, void* local, void* serverData);
// The tool's form (type 1) over its record; null when the host refuses it.
LwXPanel* PanelCloneToPoint(void* record);
