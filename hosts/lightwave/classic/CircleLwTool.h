// The Circle tool: a circle or ellipse laid out in the Modeler views (CircTool) written as one
// NURBS curve, alone, combined with the selected curves (a 2D boolean of closed outlines) or
// swept through the selected polygon volumes, by the curve boolean buttons. CircleLwTool.cpp
// holds the activation, callbacks and build; the form is PanelCircle's.
#pragma once

#include <cstdint>

#include "core/curves/Curs.h"
#include "core/edit/CircTool.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/AutoBool.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"
#include "standins/lightwave/LwTool.h"

struct st_CircleData {
    LwElements* out;
    LwElements* in;
    GObj* gobj;
    Curs* inputCurs;   // the selected curves of the last re-read, by planar groups
    Curs* circleCurs;  // the curve of the last build (one circle or ellipse, or none)
    CSnap* snap;
    CircTool* tool;
    AutoBool_cur autoBool;
    int test;
    int dirty;
};

// The cut points of the last curve boolean.
extern VectorArray<Vec3<double>, double> circ_cuts;

int Activate_q_CircleTool(int version, LwGlobalFunc global, void* local, void* serverData);

// A CircObjOpt position of the options tree (null when the tree lacks it).
Tag* CircOptTag(int position);

// The form's controls.
enum : std::uint32_t {
    kCircSketchColor = 0x8400,
    kCircBoolGeometry = 0x8406,
    kCircBoolMode = 0x8407,
    kCircPolygon = 0x8000,
    kCircBaseMode = 0x8010,
    kCircFreezeErr = 0x8409,
    kCircCenter = 0x8011,
    kCircRadiusA = 0x8012,
    kCircRadiusB = 0x8013,
    kCircShowDim = 0x8015,
};

// The tool's form (type 1) over its record; no buttons, no user data. Null when the host refuses it.
LwXPanel* PanelCircle(void* record);
void* GetCircle(void* record, std::uint32_t id);
int SetCircle(void* record, std::uint32_t id, void* value);
