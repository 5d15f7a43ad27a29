// The Knife tool: the selected closed meshes of the primary layer cut along a line drawn with the
// framework vector tool, and along the closed regions the selected curves enclose, in the plane of
// the tool's work coordinate system. The snapping reads the whole layer (or every layer).
#pragma once

#include <cstdint>

#include "core/curves/Curs.h"
#include "core/edit/VectorTool.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_KnifeData {
    LwElements* cutElements;   // the selected polygons of the primary layer; also the output
    LwElements* snapElements;  // what the snap object reads
    GObj* gobj;                // on the cut elements: the meshes to cut and the selected curves
    Curs knifeCurs{nullptr};   // the inner loops of the selected curves' planar groups
    CSnap* snap;
    VectorTool* tool;
    int test;
    int dirty;
};

int Activate_q_KnifeTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form (panelKnife.cpp): no controls; set marks the record for an update, for any id.
extern LwXPanelFuncs* xpanfKnife;
LwXPanel* PanelKnife(void* inst);
void* GetKnife(void* inst, std::uint32_t id);
int SetKnife(void* inst, std::uint32_t id, void* value);
