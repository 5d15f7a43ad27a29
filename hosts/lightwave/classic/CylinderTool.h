// The Cylinder tool: a circle or ellipse laid out in the Modeler views (CircTool) in one of four
// base modes, given the tool's depth as its height and built as a cylinder, cone or tube of
// polygons or NURBS (the primitive builder's AllocCylinder), written alone or combined with the
// selected polygons by the polygon boolean buttons. CylinderTool.cpp holds the activation,
// callbacks and build; panelCylinder.cpp the form.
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

struct st_CylinderData {
    LwElements* elements;
    LwElements* snapElements;
    GObj* gobj;
    CSnap* snap;
    CircTool* tool;
    AutoBool_pol autoBool;
    int test;
    int dirty;
};

// The form's controls.
enum : std::uint32_t {
    kCylSketchColor = 0x8400,
    kCylSurface = 0x8402,
    kCylGeometry = 0x8404,
    kCylBoolMode = 0x8407,
    kCylReduce = 0x8408,
    kCylPrim = 0x8000,
    kCylSides = 0x8001,
    kCylOffset = 0x8002,
    kCylBaseMode = 0x8010,
    kCylCenter = 0x8011,
    kCylRadiusA = 0x8012,
    kCylRadiusB = 0x8013,
    kCylDepthType = 0x8014,
    kCylDepth = 0x8015,
    kCylUVActive = 0x8410,
    kCylUVRealWorld = 0x8411,
    kCylUVSizeU = 0x8412,
    kCylUVSizeV = 0x8413,
    kCylShowDim = 0x8016,
};

// What the last build handed the writer: its mode and whether the body was flat (-1 before and
// when nothing was written).
extern int cyl_write_mode;
extern int cyl_write_flat;

int Activate_q_CylinderTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form (panelCylinder.cpp), its get and set.
LwXPanel* PanelCylinder(void* inst);
void* GetCylinder(void* inst, std::uint32_t id);
int SetCylinder(void* inst, std::uint32_t id, void* value);

// A CylObjOpt position of the options tree (null when the tree lacks it).
Tag* CylOptTag(int position);
// The height the build gives the cylinder: the tool's depth in 3D, else 0.
double CylinderHeight(const CircTool& tool);
