// The Line Stair tool: a walking line clicked in the Modeler views (NetTool in chain mode, the
// stair left of, right of or centred on it) built by the core's stair builder as steps, railings
// and beams of the step options along the line, written as curves and polygons while the user
// adjusts it. LineStairTool.cpp holds the activation, callbacks and build; panelLineStair.cpp
// the form.
#pragma once

#include <cstdint>

#include "core/scene/CSnap.h"
#include "core/tools/NetTool.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"
#include "standins/lightwave/LwTool.h"

struct st_LineStairData {
    LwElements* elements;  // the snapping input and the build's output
    CSnap* snap;
    NetTool* tool;
    int test;
    int dirty;
};

// The form's own controls (the step rows are panelSpiralStair.h's).
enum : std::uint32_t {
    kLineStairPlatforms = 0x8004,
    kLineStairSide = 0x8030,
    kLineStairWidth = 0x8031,
    kLineStairDepthType = 0x8032,
    kLineStairHeight = 0x8033,
    kLineStairLocked = 0x8800,
    kLineStairAutoLock = 0x8801,
    kLineStairClose = 0x8802,
    kLineStairDeleteLast = 0x8803,
    kLineStairPoint = 0x8804,
    kLineStairPosition = 0x8805,
    kLineStairDistance = 0x8806,
    kLineStairAngle = 0x8807,
    kLineStairShowId = 0x8041,
    kLineStairShowDist = 0x8042,
    kLineStairShowAng = 0x8043,
};

int Activate_q_LineStairTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The polygons' merge angle of the line stair's reduction.
constexpr double kLineStairReduceAngle = 0.001;

// The form (panelLineStair.cpp), its get and set, its two buttons; done clears the form's
// module globals and the record attached to "Delete last".
LwXPanel* PanelLineStair(void* inst);
void* GetLineStair(void* inst, std::uint32_t id);
int SetLineStair(void* inst, std::uint32_t id, void* value);
void BtnLineStairCloseClickFunc(LwXPanel* panel, std::uint32_t id);
void BtnLineStairUndoClickFunc(LwXPanel* panel, std::uint32_t id);
void ReleaseLineStairForm();
