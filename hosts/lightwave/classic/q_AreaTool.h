// The area tool's record: a click on a face attaches an area dimension ('WDIM' triangles over the
// face's points, or over its whole connected part) unless one is already there.
#pragma once

#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"

struct st_AreaData {
    LwElements* elements;  // the primary layer's selected elements
    CSnap* snap;           // built on elements; picks the clicked face
    unsigned char clicked;
    int test;
    int dirty;
};

int Activate_q_AreaTool(int version, LwGlobalFunc global, void* local, void* serverData);
