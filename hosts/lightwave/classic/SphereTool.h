// The Sphere tool: a circle or ellipse laid out in the Modeler views (CircTool) in one of four
// base modes, built about its centre as a sphere or ellipsoid of polygons or NURBS (the primitive
// builder's AllocSphere), written alone or combined with the selected polygons by the polygon
// boolean buttons. SphereTool.cpp holds the activation, callbacks and build; panelSphere.cpp the
// form.
#pragma once

#include <cstdint>

#include "core/edit/CircTool.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/AutoBool.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"
#include "standins/lightwave/LwTool.h"

struct st_SphereData {
    LwElements* out;
    LwElements* in;
    GObj* gobj;
    CSnap* snap;
    CircTool* tool;
    AutoBool_pol autoBool;
    int test;
    int dirty;
};

// The form's controls.
enum : std::uint32_t {
    kSphSketchColor = 0x8400,
    kSphSurface = 0x8402,
    kSphGeometry = 0x8404,
    kSphBoolMode = 0x8407,
    kSphSides = 0x8001,
    kSphBaseMode = 0x8010,
    kSphCenter = 0x8011,
    kSphRadiusA = 0x8012,
    kSphRadiusB = 0x8013,
    kSphDepth = 0x8014,
    kSphUVActive = 0x8410,
    kSphUVRealWorld = 0x8411,
    kSphUVSizeU = 0x8412,
    kSphUVSizeV = 0x8413,
    kSphShowRad = 0x8015,
};

int Activate_q_SphereTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form (panelSphere.cpp), its get and set.
LwXPanel* PanelSphere(void* inst);
void* GetSphere(void* inst, std::uint32_t id);
int SetSphere(void* inst, std::uint32_t id, void* value);

// A SphObjOpt position of the options tree (null when the tree lacks it).
Tag* SphOptTag(int position);
// The third radius the build hands the builder: the tool's depth while it has one, else 0.
double SphereDepth(CircTool& tool);
