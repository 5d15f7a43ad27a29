// The distance tool: the straight distance between two snapped points, shown while measuring and,
// with "permanent dimension" on, kept as a two-point 'WDIM' polygon whose selected copies the
// form's running total reads back. q_DistanceTool.cpp holds the activation, callbacks and build;
// panelDistance.cpp the form.
#pragma once

#include <cstdint>

#include "core/edit/VectorTool.h"
#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_DistanceData {
    LwElements* in;    // the mesh read for snapping
    CSnap* snap;       // over in with the options' snap block, the scene's engine
    VectorTool* tool;  // in distance mode
    int test;
    int dirty;
};

int Activate_q_DistanceTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The "UNIT" text of a unit system: the system printed, "0" for one outside 0 to 12.
void DistanceUnitText(int system, char (&out)[8]);

// The form (panelDistance.cpp): its control ids, the builder, the value callbacks over the record
// and the "flip side" button.
enum : std::uint32_t {
    kDistSketchColor = 0x8400,
    kDistFlip = 0x8001,
    kDistOffset = 0x8002,
    kDistDistance = 0x8003,
    kDistTotal = 0x8004,
    kDistUnit = 0x8005,
    kDistPermanent = 0x8006,
};
LwXPanel* PanelDistance(void* inst);
void* GetDistance(void* inst, std::uint32_t id);
int SetDistance(void* inst, std::uint32_t id, void* value);
void BtnDistaceFlip(LwXPanel* panel, std::uint32_t id);
// Done's part: the flip button's record cleared and the form's globals forgotten.
void ReleaseDistanceForm();
