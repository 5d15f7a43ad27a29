// The Furniture tool: a 3D preset of the current library folder placed into a box drawn with the
// rectangle tool and its depth, written as the preset's polygons fitted into the box or as one
// library-shape instance.
#pragma once

#include <cstdint>

#include "core/scene/CSnap.h"
#include "core/tools/RectTool.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwShapeLibrary.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"
#include "standins/lightwave/LwTool.h"

struct st_FurnitureData {
    LwElements* elements;  // the snapping mesh and the output
    CSnap* snap;           // over elements; the scene's engine
    RectTool* tool;
    CShapeLibrary* library;
    int test;
    int dirty;
};

int Activate_q_FurnitureTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form over record: output, the furniture library browser, the rectangle's rows.
extern LwXPanel* panelFurniture;
LwXPanel* PanelFurniture(void* record);
void* GetFurniture(void* record, std::uint32_t id);
int SetFurniture(void* record, std::uint32_t id, void* value);
// The done's part: glv's slots of record's library released, panelFurniture cleared.
void ReleaseFurnitureForm(st_FurnitureData* record);
