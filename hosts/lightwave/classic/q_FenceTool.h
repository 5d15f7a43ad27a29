// The fence tool: a chain of points drawn with the net tool (mode 1) along which FenceObj places
// columns of the column library and stretches panels of the fence library, dropped onto the
// snapping mesh below on request. q_FenceTool.cpp holds the activation, callbacks and build;
// panelFence.cpp the form.
#pragma once

#include <cstdint>

#include "core/scene/CSnap.h"
#include "core/tools/NetTool.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwShapeLibrary.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"
#include "standins/lightwave/LwTool.h"

struct st_FenceData {
    LwElements* out;  // what the tool writes
    LwElements* in;   // the mesh read for snapping and projection
    CSnap* snap;      // over in; the scene's engine
    NetTool* tool;
    CShapeLibrary* fenceLibrary;   // over in, the fence panel view
    CShapeLibrary* columnLibrary;  // over in, the column view
    int test;
    int dirty;
};

// The form's controls.
enum : std::uint32_t {
    kFenShapeInstances = 0x8647,
    kFenFence = 0x8002,
    kFenFenceDepth = 0x8003,
    kFenFenceThumbnail = 0x8510,
    kFenFenceShape = 0x8512,
    kFenFenceLibrary = 0x8520,
    kFenFenceRows = 0x8530,
    kFenColumn = 0x8004,
    kFenColumnDepth = 0x8005,
    kFenColumnThumbnail = 0x8511,
    kFenColumnShape = 0x8513,
    kFenColumnLibrary = 0x8521,
    kFenColumnRows = 0x8531,
    kFenLocked = 0x8800,
    kFenAutoLock = 0x8801,
    kFenClose = 0x8802,
    kFenDeleteLast = 0x8803,
    kFenPointIndex = 0x8804,
    kFenPosition = 0x8805,
    kFenDistance = 0x8806,
    kFenAngle = 0x8807,
    kFenLastSegment = 0x8000,
    kFenProject = 0x8001,
    kFenShowDistance = 0x8020,
    kFenShowAngle = 0x8021,
};

// The form's functions (null while no form is open).
extern LwXPanelFuncs* xpanfFence;

int Activate_q_FenceTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form (panelFence.cpp), its get and set, and its buttons.
LwXPanel* PanelFence(void* inst);
void* GetFence(void* inst, std::uint32_t id);
int SetFence(void* inst, std::uint32_t id, void* value);
void BtnFenceCloseClickFunc(LwXPanel* panel, std::uint32_t id);
void BtnFenceUndoClickFunc(LwXPanel* panel, std::uint32_t id);
// Done's part of the form: its user data, the library callbacks' slots naming the record's
// libraries and the module globals of the form cleared.
void ReleaseFenceForm(st_FenceData& d);
