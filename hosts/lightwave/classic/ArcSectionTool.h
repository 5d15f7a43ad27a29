// The Arc Section tool: an arc laid out in the Modeler views (ArcTool) bounding a disc sector (a
// pie, or the band between the arc's radius and the inverted radius), written as polygons or NURBS,
// flat or raised by the tool's depth, alone or combined with the selected polygon volumes by the
// solid boolean buttons. ArcSectionTool.cpp holds the activation, callbacks and build; the form is
// PanelArcSection's.
#pragma once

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

int Activate_q_ArcSectionTool(int version, LwGlobalFunc global, void* local, void* serverData);

// An ArcsecObjOpt position of the options tree (null when the tree lacks it).
Tag* ArcsecOptTag(int position);

// Turns a section carried into the host's frame outward: a solid whose polygons enclose a negative
// volume, or a flat one whose faces look against workZ, is flipped. Polygons only (NURBS patches
// are left as they are). Whether it flipped.
bool ArcSectionOutward(Polys& section, bool flat, const Vec3<double>& workZ);
