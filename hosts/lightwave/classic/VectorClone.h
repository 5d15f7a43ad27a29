// The vector clone tool: the selection of the primary layer moved along a dragged vector, in
// place or as a row of copies. VectorClone.cpp holds the activation, callbacks and build;
// panelVectorClone.cpp the form (its rows are the vector rows of ModifyTools.h).
#pragma once

#include <cstdint>

#include "core/edit/VectorTool.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_VectorCloneData {
    LwElements* out;
    LwElements* in;
    GObj* gobj;
    CSnap* snap;
    VectorTool* tool;
    int test;
    int dirty;
};

// The form's functions; the builds that moved the selection and the forms made (counts the
// tests read).
extern LwXPanelFuncs* xpanfVectorClone;
extern int vectorCloneBuilds;
extern int vectorCloneForms;

int Activate_VectorClone(int version, LwGlobalFunc global, void* local, void* serverData);

// The form (panelVectorClone.cpp).
LwXPanel* PanelVectorClone(void* inst);
