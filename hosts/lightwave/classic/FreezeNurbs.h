// The Freeze NURBS tool: at activation, at each press and after each change on its form, the
// selected NURBS surfaces become polygons and the selected curved NURBS curves curves of straight
// segments, "Nurbs Divisions" per span. No picking.
#pragma once

#include <cstdint>

#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_FreezeNurbsData {
    LwElements* elements;  // the selection; also receives the output
    int run;
    int test;
    int dirty;
};

// The stored divisions as used: 2 to 1024.
int FreezeNurbsDivisions(int stored);

int Activate_q_FreezeNurbsTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form's control: "Nurbs Divisions".
enum : std::uint32_t { kFreezeNurbsDivisions = 0x8405 };
LwXPanel* PanelFreezeNurbs(void* inst);
void* GetFreezeNurbs(void* inst, std::uint32_t id);
int SetFreezeNurbs(void* inst, std::uint32_t id, void* value);
