// The Rectangle Roof tool: a rectangle dragged in the Modeler views (RectTool) and built by the
// core's roof builder as a gabled, hipped or one-sided roof of the roof options, written alone or
// added to the selected faces ("add") while the user adjusts it. The roof tools' shared record
// helpers live here; panelRoofRectangle.cpp holds the rectangle's form.
#pragma once

#include <cstdint>

#include "core/foundation/CSys.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "core/tools/RectTool.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"
#include "standins/lightwave/LwTool.h"

class BTool;
class Roof;
class RoofOpt;
class Tag;

struct st_RoofRectangleData {
    LwElements* elements;      // the selected faces, and the build's output
    LwElements* snapElements;  // the whole mesh, for snapping
    GObj* gobj;                // the selected faces' volumes
    CSnap* snap;
    RectTool* tool;
    int test;
    int dirty;
};

int Activate_q_RoofRectangleTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The rectangle's form (panelRoofRectangle.cpp) and Done's part of it: the form's globals cleared.
LwXPanel* PanelRoofRectangle(void* inst);
void* GetRoofRectangle(void* inst, std::uint32_t id);
int SetRoofRectangle(void* inst, std::uint32_t id, void* value);
void ReleaseRoofRectangleForm();

// The options tree's roof settings and one of their tags (null when the tree lacks them).
RoofOpt* RoofOptP();
Tag* RoofOptTag(int position);
// The roof forms' stores, which leave the roof settings' tags clean: an int; a slope, refused when
// not finite, otherwise clamped to 0 … pi/2 (in v too).
bool StoreRoofInt(int position, int v);
bool StoreRoofSlope(int position, double& v);
// The roof tools' write: the roof moved from the tool's right-handed frame into LightWave's, its
// faces outward, and written alone, or added to gobj's volumes while the roof settings' "Unify"
// is on.
void RoofWrite(Roof& roof, const CSys<double>& toolCs, GObj* gobj, const BTool& tool, double tol);
