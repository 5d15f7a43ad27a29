// The Extend tool: each click arms it, and the next build lengthens the NURBS curve under the
// click at its nearer end to the curve it meets in the working plane ("Reduce": the curve
// replaced, else the extension added beside it).
#pragma once

#include <cstdint>

#include "core/foundation/CSys.h"
#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

class LwEvent;

struct st_ExtendData {
    LwElements* elements;
    CSnap* snap;  // the selection's curves; not the scene's engine
    int test;
    int armed;
    int dirty;
};

// Disarms the tool.
void resetExtend(st_ExtendData* d);

// The working plane of a click: its viewport's system, or the UCS's without a viewport or in
// view type 6; false when neither exists (a UCS never computed counts as none).
bool ExtendPlane(const LwEvent* ev, CSys<double>& cs);

int Activate_q_ExtendTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form's control: "Reduce".
enum : std::uint32_t { kExtendReduce = 0x8000 };
LwXPanel* PanelExtend(void* inst);
void* GetExtend(void* inst, std::uint32_t id);
int SetExtend(void* inst, std::uint32_t id, void* value);
