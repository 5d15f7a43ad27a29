// The round tool: two curve ends joined by a fillet, a chamfer or a blend, curve corners rounded
// with their own radii and surface edges rounded into NURBS or polygons. q_RoundTool.cpp holds the
// activation, callbacks and build, panelFillet.cpp the form.
#pragma once

#include <cstdint>

#include "core/curves/NurbsSegment.h"
#include "core/foundation/Container.h"
#include "core/scene/CSnap.h"
#include "core/tools/RoundTool.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"
#include "standins/lightwave/LwTool.h"

// Every member is owned and deleted by Done.
struct st_FilletData {
    LwElements* elements;                   // read at build time and written to
    CSnap* snap;                            // over elements; the scene's engine
    RoundTool* tool;                        // over snap
    Container<NurbsSegment<double>> rails;  // of the last surface rounding, drawn; emptied by End
    int test;
    int dirty;
};

int Activate_q_RoundTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The tag of Opt.Round at that position (RoundObjOpt::kMode ...); null without a tree.
Tag* RoundOptTag(int position);

// The form's control ids.
enum : std::uint32_t {
    kFilletGeometry = 0x8404,
    kFilletDivisions = 0x8405,
    kFilletMode = 0x8000,
    kFilletRadius = 0x8001,
    kFilletAngle = 0x8002,
    kFilletShowHandles = 0x8003,
    kFilletShowDimension = 0x8004,
};
LwXPanel* PanelFillet(void* inst);
void* GetFillet(void* inst, std::uint32_t id);
int SetFillet(void* inst, std::uint32_t id, void* value);
