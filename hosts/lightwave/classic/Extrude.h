// The Extrude tool: the selected surfaces and polygons of the primary layer extruded along their
// normals into solids, one distance handle per zone (connected surfaces share a zone while
// "Groupping" is on) or one typed "Offset" for every zone.
#pragma once

#include <cstdint>

#include "core/scene/CSnap.h"
#include "core/tools/SurfTool.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_ExtrudeData {
    LwElements* elements;  // every polygon of the primary layer; also the output
    CSnap* snap;           // the scene's snap object; its geometry is the source
    SurfTool* tool;
    int test;
    int dirty;
};

enum : std::uint32_t {
    kExtrudeGroupping = 0x8000,
    kExtrudeOffset = 0x8001,
    kExtrudeThickness = 0x8002,
    kExtrudeShowHnd = 0x8006,
    kExtrudeShowDim = 0x8007,
};

// The "Extrude" option's tag at position (an ExtrudeOpt tag number); null without the tree.
Tag* ExtrudeOptTag(int position);

LwXPanel* PanelExtrude(st_ExtrudeData* d);
void* GetMassExtrude(void* inst, std::uint32_t id);
int SetMassExtrude(void* inst, std::uint32_t id, void* value);
// Done's part: the form's globals cleared.
void ReleaseExtrudeForm();

int Activate_q_Extrude(int version, LwGlobalFunc global, void* local, void* serverData);
