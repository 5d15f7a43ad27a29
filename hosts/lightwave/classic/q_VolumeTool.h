// The volume tool's record: a click on a closed object attaches a volume dimension ('WDIM'
// triangles over the object's points, tagged 'WVOL') unless one is already there.
#pragma once

#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"

struct st_VolumeData {
    LwElements* in;  // the primary layer's selected elements
    CSnap* snap;     // built on in; picks the clicked face
    int clicked;
    int test;
    int dirty;
};

int Activate_q_VolumeTool(int version, LwGlobalFunc global, void* local, void* serverData);
