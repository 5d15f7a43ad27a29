// The move tool: the selection of the primary layer moved by a vector drawn between two snapped
// points, or copied along it while "Cloned" is set. q_MoveTool.cpp holds the activation,
// callbacks and build; panelMove.cpp the form (the vector rows of ModifyTools.h and "Cloned").
#pragma once

#include "core/edit/VectorTool.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_MoveData {
    LwElements* out;
    LwElements* in;
    GObj* gobj;
    CSnap* snap;
    VectorTool* tool;
    int test;
    int dirty;
};

// The builds that moved the selection and the forms made (counts the tests read).
extern int moveToolBuilds;
extern int moveToolForms;

int Activate_q_MoveTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form (panelMove.cpp).
LwXPanel* PanelMove(void* inst);
