// The Extend Roof tool: the selected roof faces that slope along the first click's view get an
// overhang and a thickness from the core's extended roof and replace the selection, rebuilt on
// every mouse move and form change until a drop, reset or end. ExtendRoof.cpp holds the
// activation, callbacks and build; panelExtendRoof.cpp the form.
#pragma once

#include <cstdint>

#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

class ExtendRoofObj;
class GObj;

struct st_ExtendRoofData {
    LwElements* out;  // the selection read and the roof written
    GObj* gobj;       // the selection as an object
    ExtendRoofObj* roof;
    int axis;  // the up axis (0 right … 5 back; the form may store 6, built as top)
    int test;
    int started;  // non-zero after the first click since the last reset
    int dirty;
};

// The form's control ids.
enum : std::uint32_t {
    kExtendRoofSurface = 0x8402,
    kExtendRoofViewport = 0x8403,
    kExtendRoofExtend = 0x8002,
    kExtendRoofThickness = 0x8001,
    kExtendRoofReduce = 0x8003,
};

// Back to idle: started 0, out emptied with its materials, the selection object's geometry.
void ResetExtendRoof(st_ExtendRoofData* d);

LwXPanel* PanelExtendRoof(void* inst);
void* GetExtendRoof(void* inst, std::uint32_t id);
int SetExtendRoof(void* inst, std::uint32_t id, void* value);

int Activate_q_ExtendRoof(int version, LwGlobalFunc global, void* local, void* serverData);
