// The Road Lines tool: the selected curves of the primary layer replaced by road markings (one or
// two lines, each solid, dashed, dotted or dash-dotted) at every build; its form edits the options.
#pragma once

#include <cstdint>

#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_RoadLinesData {
    LwElements* elements;
    CSnap* snap;  // the selected curves and the markings' builder; not the scene's engine
    int test;
    int built;  // 1 after a build, 0 after end
    int dirty;
};

// The form's control ids.
enum : std::uint32_t {
    kRoadMode = 0x8000,
    kRoadLinesSpace = 0x8001,
    kRoadLine1 = 0x8002,
    kRoadLine2 = 0x8003,
    kRoadWidth = 0x8004,
    kRoadLength = 0x8005,
    kRoadDashSpace = 0x8006,
    kRoadDotSpace = 0x8007,
    kRoadDashDotSpace = 0x8008,
    kRoadSketchColor = 0x8400,
    kRoadOffsetError = 0x840A,
};

// A line of more pieces than this along one curve is not built (and logged).
inline constexpr double kRoadMaxPieces = 1e5;

extern LwXPanelFuncs* xpanfRoadLines;
extern LwXPanel* panelRoadLines;

// The pieces a line style (0 solid, 1 dash, 2 dot, 3 dash-dot) gives along a curve of length len
// with the options' sizes: 1 for solid, len over the pattern period for the others.
double RoadLinePieces(int style, double len, double width, double length, double dashSpace, double dotSpace,
                      double dashDotSpace);

LwXPanel* PanelRoadLines(void* inst);
void* GetRoadLines(void* inst, std::uint32_t id);
int SetRoadLines(void* inst, std::uint32_t id, void* value);

int Activate_q_RoadLines(int version, LwGlobalFunc global, void* local, void* serverData);
