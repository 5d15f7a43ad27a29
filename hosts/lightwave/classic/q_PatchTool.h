// The patch tool: closed chains of picked curve segments and surface edges filled with one flat
// face or one NURBS patch each, the neighbouring NURBS surfaces refined to share the patch's
// boundary. q_PatchTool.cpp holds the activation, callbacks and build.
#pragma once

#include <cstdint>

#include "core/scene/CSnap.h"
#include "core/tools/PatchTool.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"
#include "standins/lightwave/LwTool.h"

struct st_PatchData {
    LwElements* elements;  // read at build time and written to
    CSnap* snap;           // over elements; the scene's engine
    PatchTool* tool;
    int test;
    int dirty;
};

int Activate_q_PatchTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form (panelPatch.cpp): its control ids, the builder and the callbacks over the record.
enum : std::uint32_t { kPatchType = 0x8000, kPatchDeleteCurves = 0x8001, kPatchShowOpenEdges = 0x8005 };
LwXPanel* PanelPatch(void* inst);
void* GetPatch(void* inst, std::uint32_t id);
int SetPatch(void* inst, std::uint32_t id, void* value);
