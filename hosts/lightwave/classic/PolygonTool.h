// The Polygon tool: a chain of points clicked in the Modeler views (NetTool, mode 0) written as one
// flat face in the sketch colour, welded on request to the selected polygons it meets ("Join") and
// turned to face the view ("Align to view"). PolygonTool.cpp holds the activation, callbacks and
// build; panelPolygon.cpp the form.
#pragma once

#include <cstdint>

#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/mesh/Polys.h"
#include "core/scene/CSnap.h"
#include "core/tools/NetTool.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"
#include "standins/lightwave/LwTool.h"

class Tag;

struct st_PolygonData {
    LwElements* out;  // the selected polygons, and the build's output
    LwElements* in;   // the whole mesh, for snapping
    Polys* polys;     // the polygons of out
    CSnap* snap;
    NetTool* tool;
    int test;
    int dirty;
};

// The form's controls.
enum : std::uint32_t {
    kPolygonSketchColor = 0x8400,
    kPolygonJoin = 0x8001,
    kPolygonAlign = 0x8002,
    kPolygonDeleteLast = 0x8004,
    kPolygonPoint = 0x8006,
    kPolygonPosition = 0x8005,
    kPolygonShowDist = 0x8010,
    kPolygonShowAng = 0x8011,
    kPolygonShowId = 0x8012,
};

// The chain the last build exported (its one segment drawn while it holds two points).
extern VectorArray<Vec3<double>, double> chain;
// The form's functions (null while no form is open).
extern LwXPanelFuncs* xpanfPolygon;

int Activate_q_PolygonTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form (panelPolygon.cpp), its get and set, and its button.
LwXPanel* PanelPolygon(void* inst);
void* GetPolP(void* inst, std::uint32_t id);
int SetPolygon(void* inst, std::uint32_t id, void* value);
void BtnPolygonUndoClickFunc(LwXPanel* panel, std::uint32_t id);
// Done's part of the form: its user data and the module globals of the form cleared.
void ReleasePolygonForm();

// A PolObjOpt position of the options tree (null when the tree lacks it).
Tag* PolOptTag(int position);
