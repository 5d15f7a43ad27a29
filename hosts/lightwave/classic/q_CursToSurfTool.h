// The Curves to Surface tool: at activation, at each press and after each change on its form, the
// regions the selected planar NURBS curves enclose become polygons or free-form NURBS surfaces in
// their plane. No picking.
#pragma once

#include <cstdint>

#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_CursToSurfData {
    LwElements* elements;  // the selection; also receives the output
    CSnap* snap;           // the source geometry; not the scene's engine
    int test;
    int run;
    int dirty;
};

int Activate_q_CursToSurfTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form's controls: "Geometry Type", "max freeze error", "Convex Polygons", "Make Holes",
// "Remove Curves", "Flip Polygons".
enum : std::uint32_t {
    kCtsGeometry = 0x8404,
    kCtsFreezeErr = 0x8409,
    kCtsConvex = 0x8000,
    kCtsHoles = 0x8001,
    kCtsRemoveCurves = 0x8002,
    kCtsFlip = 0x8003
};
LwXPanel* PanelCursToSurf(void* inst);
void* GetCursToSurf(void* inst, std::uint32_t id);
int SetCursToSurf(void* inst, std::uint32_t id, void* value);
