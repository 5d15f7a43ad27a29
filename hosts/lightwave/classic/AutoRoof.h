// The Auto Roof tool: the selected outlines (closed curves or the faces of a plan) get a hipped
// roof at the slope of the options, built by the core's automatic roof in the plane of the first
// click's view and rebuilt on every mouse move and form change until a drop, reset or end.
// AutoRoof.cpp holds the activation, callbacks and build; panelAutoRoof.cpp the form.
#pragma once

#include <cstdint>

#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

class AutoRoofObj;
class GObj;

struct st_AutoRoofData {
    LwElements* elements;  // the selection read and the roof written
    GObj* gobj;            // the selected curves and polygons (the footprint)
    AutoRoofObj* roof;
    int plane;  // the view axis of the roof (0 right … 5 back; the form may store 6, built as top)
    int test;
    int started;  // non-zero after the first click since the last reset
    int dirty;
};

// The form's control ids.
enum : std::uint32_t {
    kAutoRoofSurface = 0x8402,
    kAutoRoofViewport = 0x8403,
    kAutoRoofSlope = 0x8001,
    kAutoRoofMaxCycles = 0x8002,
};

// The plane a stored axis builds in: 0 … 5 as they are, anything else the top plane.
inline int AutoRoofBuildAxis(int plane) { return plane >= 0 && plane < 6 ? plane : 1; }

// Back to idle: started 0, the elements and the footprint emptied.
void ResetAutoRoof(st_AutoRoofData* d);

LwXPanel* PanelAutoRoof(void* inst);
void* GetAutoRoof(void* inst, std::uint32_t id);
int SetAutoRoof(void* inst, std::uint32_t id, void* value);

int Activate_q_AutoRoof(int version, LwGlobalFunc global, void* local, void* serverData);
