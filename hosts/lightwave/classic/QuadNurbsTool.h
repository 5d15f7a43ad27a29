// The quad-to-NURBS tool: every rectangular grid of the selected quads of the primary layer
// becomes one NURBS surface through (or on) the grid's points.
#pragma once

#include <cstdint>

#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_QuadNurbsData {
    LwElements* elements;
    CSnap* snap;  // the selected faces; not the scene's engine
    int armed;    // 1 after activation and a mouse-down, 0 after End
    int test;
    int dirty;
};

int Activate_q_QuadNurbsTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form (panelQuadNurbs.cpp) and the functions its builder kept.
enum : std::uint32_t { kQuadNurbsMode = 0x8000 };
extern LwXPanelFuncs* xpanfQuadNurbs;
LwXPanel* PanelQuadNurbs(void* inst);
void* GetQuadNurbs(void* inst, std::uint32_t id);
int SetQuadNurbs(void* inst, std::uint32_t id, void* value);
