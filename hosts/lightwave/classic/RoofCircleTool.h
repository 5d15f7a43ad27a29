// The N-gon Roof tool: a circle or ellipse laid out in the Modeler views (CircTool) and built by
// the core's roof builder as a pointed roof over the n-gon that fits it, written alone or added
// to the selected faces ("add") while the user adjusts it; with its form.
#pragma once

#include <cstdint>

#include "core/edit/CircTool.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"
#include "standins/lightwave/LwTool.h"

struct st_RoofCircleData {
    LwElements* elements;      // the selected faces, and the build's output
    LwElements* snapElements;  // the whole mesh, for snapping
    GObj* gobj;                // the selected faces' volumes
    CSnap* snap;
    CircTool* tool;
    int test;
    int dirty;
};

// The form's controls.
enum : std::uint32_t {
    kRoofCircSketchColor = 0x8400,
    kRoofCircSurface = 0x8402,
    kRoofCircMode = 0x8009,
    kRoofCircSlope = 0x8653,
    kRoofCircSides = 0x8651,
    kRoofCircBaseMode = 0x8010,
    kRoofCircCenter = 0x8011,
    kRoofCircRadiusA = 0x8012,
    kRoofCircRadiusB = 0x8013,
    kRoofCircUVActive = 0x8410,
    kRoofCircUVRealWorld = 0x8411,
    kRoofCircUVSizeU = 0x8412,
    kRoofCircUVSizeV = 0x8413,
    kRoofCircShowDim = 0x8015,
};

int Activate_q_RoofCircleTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form, its get and set.
LwXPanel* PanelRoofCircle(void* inst);
void* GetRoofCircle(void* inst, std::uint32_t id);
int SetRoofCircle(void* inst, std::uint32_t id, void* value);
