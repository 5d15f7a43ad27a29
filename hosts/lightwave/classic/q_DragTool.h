// The drag and weight tool: curve and surface points of the selected geometry picked by a
// DragTool and dragged (or weighted with Shift); each build writes the dragged curves and
// surfaces in place of the ones they came from. Its form (PanelDrag) has no controls.
#pragma once

#include <cstdint>

#include "core/curves/Curs.h"
#include "core/mesh/Polys.h"
#include "core/scene/CSnap.h"
#include "core/tools/DragTool.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_DragData {
    LwElements* out;     // the selected elements of the primary layer
    LwElements* in;      // the mesh read for snapping
    CSnap* editSnap;     // over out: the curves and surfaces the tool picks from
    CSnap* snap;         // over in, the scene's engine
    DragTool* tool;      // on editSnap, resultCurs and resultPolys
    Curs* resultCurs;    // the dragged curves
    Polys* resultPolys;  // the dragged surfaces
    int test;
    int dirty;
};

int Activate_q_DragTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form (panelDrag.cpp): no controls; set saves the options and refreshes the tool, for any id.
LwXPanel* PanelDrag(void* inst);
void* GetDrag(void* inst, std::uint32_t id);
int SetDrag(void* inst, std::uint32_t id, void* value);
