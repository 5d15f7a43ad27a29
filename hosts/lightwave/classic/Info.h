// The mesh info tool: surfaces picked into zones by a SurfTool; each build counts per zone the
// polygons, flat and NURBS surfaces and their distinct points and gathers their surface names into
// the options tree's InfoOpt, whose labels the draw writes at the zones' centres. Info.cpp holds
// the activation, callbacks and build; panelInfo.cpp the form.
#pragma once

#include <cstdint>

#include "core/foundation/DynamicArray.h"
#include "core/scene/CSnap.h"
#include "core/tools/SurfTool.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

class InfoOpt;

struct st_InfoData {
    LwElements* in;               // the primary layer
    CSnap* snap;                  // over in; its polygons made surfaces
    SurfTool* tool;               // on snap, value type -1
    DynamicArray<int> surfIndex;  // the surfaces made from the polygons
    int test;
    int dirty;
};

int Activate_q_Info(int version, LwGlobalFunc global, void* local, void* serverData);

// The report cell of the options tree (Opt "Info"); null without a tree.
InfoOpt* InfoReport();

// The form (panelInfo.cpp): its control ids, the builder, the value callbacks and the "Materials"
// list over the report's surface names.
enum : std::uint32_t {
    kInfoPolygons = 0x8001,
    kInfoFlats = 0x8002,
    kInfoNurbs = 0x8003,
    kInfoPoints = 0x8004,
    kInfoMaterials = 0x8005,
    kInfoShowGeom = 0x8007,
    kInfoShowMat = 0x8008,
};
LwXPanel* PanelInfo(void* inst);
void* GetInfo(void* inst, std::uint32_t id);
int SetInfo(void* inst, std::uint32_t id, void* value);
int get_info_surfcount(void* data);
const char* get_info_surfname(void* data, int index);
// Done's part: the list's record cleared and the form's globals forgotten.
void ReleaseInfoForm();
