// The Arc Section tool: an arc laid out in the Modeler views (ArcTool) bounding a disc sector (a
// pie, or the band between the arc's radius and the inverted radius), written as polygons or NURBS,
// flat or raised by the tool's depth, alone or combined with the selected polygon volumes by the
// solid boolean buttons. ArcSectionTool.cpp holds the activation, callbacks and build; the form is
// PanelArcSection's.
#pragma once

#include <cstdint>

#include "core/foundation/VEC.h"
#include "core/mesh/Polys.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "core/tools/ArcTool.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/AutoBool.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"
#include "standins/lightwave/LwTool.h"

struct st_ArcSectionData {
    LwElements* out;
    LwElements* in;
    GObj* gobj;
    CSnap* snap;
    ArcTool* tool;
    AutoBool_pol autoBool;
    int test;
    int dirty;
};

// The form's controls.
enum : std::uint32_t {
    kArcSecSketchColor = 0x8400,
    kArcSecSurface = 0x8402,
    kArcSecGeometry = 0x8404,
    kArcSecBoolean = 0x8407,
    kArcSecReduce = 0x8408,
    kArcSecSides = 0x800f,
    kArcSecInvert = 0x8010,
    kArcSecInvRadius = 0x8011,
    kArcSecMode = 0x8012,
    kArcSecCenter = 0x8015,
    kArcSecRadius = 0x8016,
    kArcSecAngle = 0x8017,
    kArcSecDepthType = 0x8018,
    kArcSecDepth = 0x8019,
    kArcSecMakeUV = 0x8410,
    kArcSecRealWorld = 0x8411,
    kArcSecSizeU = 0x8412,
    kArcSecSizeV = 0x8413,
    kArcSecShowDim = 0x8020,
    kArcSecShowAng = 0x8021,
};

int Activate_q_ArcSectionTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form (panelArcSection.cpp), its get and set.
LwXPanel* PanelArcSection(void* inst);
void* GetArcSection(void* inst, std::uint32_t id);
int SetArcSection(void* inst, std::uint32_t id, void* value);

// An ArcsecObjOpt position of the options tree (null when the tree lacks it).
Tag* ArcsecOptTag(int position);

// Turns a section carried into the host's frame outward: a solid whose polygons enclose a negative
// volume, or a flat one whose faces look against workZ, is flipped. Polygons only (NURBS patches
// are left as they are). Whether it flipped.
bool ArcSectionOutward(Polys& section, bool flat, const Vec3<double>& workZ);
