// The Arc tool: an arc laid out in the Modeler views (ArcTool) written as a curve, a helix when
// it has a depth or the spiral switch, combined with the selected curves or polygons by the
// boolean buttons (closed through its centre into a sector where the boolean needs an outline).
// ArcLwTool.cpp holds the activation, callbacks and build; panelArc.cpp the form.
#pragma once

#include <cstdint>

#include "core/curves/Curs.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "core/tools/ArcTool.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/AutoBool.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"
#include "standins/lightwave/LwTool.h"

struct st_ArcData {
    LwElements* elements;
    LwElements* snapElements;
    GObj* gobj;
    Curs* curs;       // the selected curves of the last re-read
    Curs* builtCurs;  // the built arc
    CSnap* snap;
    ArcTool* tool;
    AutoBool_cur autoBool;
    int test;
    int dirty;
};

// The form's controls.
enum : std::uint32_t {
    kArcSketchColor = 0x8400,
    kArcBoolGeometry = 0x8406,
    kArcBoolMode = 0x8407,
    kArcPolygon = 0x8000,
    kArcMode = 0x8014,
    kArcFreezeErr = 0x8409,
    kArcCenter = 0x8015,
    kArcRadius = 0x8016,
    kArcAngle = 0x8017,
    kArcDepthType = 0x8018,
    kArcDepth = 0x801a,
    kArcSpiral = 0x801b,
    kArcRadiusEnd = 0x801c,
    kArcShowDim = 0x8021,
    kArcShowAng = 0x8022,
};

// The cut points of the last build.
extern VectorArray<Vec3<double>, double> arc_cuts;

int Activate_q_ArcTool(int version, LwGlobalFunc global, void* local, void* serverData);

// Closes an open arc (curve 0 of built) through centre into a sector: a line to the centre and
// one back to the arc's start, the curve locked. A closed curve (a full circle) or an empty set
// is left as it is. Whether it closed.
bool ArcCloseSector(Curs& built, const Vec3<double>& centre);
// Whether the boolean settings close the arc: curves add, sub of either geometry, polygons int.
bool ArcClosesFor(int geometry, int boolean);

// The form (panelArc.cpp), its get and set.
LwXPanel* PanelArc(void* inst);
void* GetArc(void* inst, std::uint32_t id);
int SetArc(void* inst, std::uint32_t id, void* value);

// The option cells of the tool (null when the tree lacks them): an ArcObjOpt position; a value of
// the tool's size record (ArcToolSize position).
Tag* ArcOptTag(int position);
Tag* ArcSizeTag(const ArcTool& tool, int position);
