// The Material picker: in Pick mode a click on a polygon remembers its surface name; in Apply mode
// every polygon picked then takes that surface. Polygons are picked as face surfaces (SurfTool).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/scene/CSnap.h"
#include "core/tools/SurfTool.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_MaterialData {
    LwElements* elements;
    CSnap* snap;
    SurfTool* tool;
    int mode;                        // 0 Pick, 1 Apply
    std::vector<std::string> names;  // the picked surface name (at most one)
    int test;
    int dirty;
    int underCursor;  // the surfaces under the last Pick-mode click: a name needs exactly one
};

enum : std::uint32_t { kMaterialMode = 0x8000, kMaterialName = 0x8001 };

// The pop-up of the "Material" row over the record kept as its user data.
int get_matpick_surfcount(void* data);
const char* get_matpick_surfname(void* data, int index);

LwXPanel* PanelMaterial(void* inst);
void* GetMaterial(void* inst, std::uint32_t id);
int SetMaterial(void* inst, std::uint32_t id, void* value);
// Done's part: the form's user data cleared.
void ReleaseMaterialForm();

int Activate_q_Material(int version, LwGlobalFunc global, void* local, void* serverData);
