// The Line Roof tool: a chain of points drawn in the Modeler views (NetTool, mode 1) and built by
// the core's roof builder as a gabled, hipped or side roof of the chain's width on its side,
// written alone or added to the selected faces ("add"). RoofLineTool.cpp holds the activation,
// callbacks and build; panelRoofLine.cpp the form.
#pragma once

#include <cstdint>

#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "core/tools/NetTool.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"
#include "standins/lightwave/LwTool.h"

struct st_RoofLineData {
    LwElements* out;
    LwElements* in;
    GObj* gobj;
    CSnap* snap;
    NetTool* tool;
    int test;
    int dirty;
};

// The form's controls.
enum : std::uint32_t {
    kRoofLineSketchColor = 0x8400,
    kRoofLineSurface = 0x8402,
    kRoofLineSide = 0x8006,
    kRoofLineWidth = 0x8005,
    kRoofLineType = 0x8652,
    kRoofLineSideSlope = 0x8653,
    kRoofLineCustFrontBack = 0x8654,
    kRoofLineFrontSlope = 0x8655,
    kRoofLineBackSlope = 0x8656,
    kRoofLineLocked = 0x8800,
    kRoofLineAutoLock = 0x8801,
    kRoofLineClose = 0x8802,
    kRoofLineDeleteLast = 0x8803,
    kRoofLinePointIndex = 0x8804,
    kRoofLinePosition = 0x8805,
    kRoofLineDistance = 0x8806,
    kRoofLineAngle = 0x8807,
    kRoofLineUVActive = 0x8410,
    kRoofLineUVRealWorld = 0x8411,
    kRoofLineUVSizeU = 0x8412,
    kRoofLineUVSizeV = 0x8413,
    kRoofLineShowId = 0x8020,
    kRoofLineShowDist = 0x8021,
    kRoofLineShowAng = 0x8022,
};

// The form's functions (null while no form is open).
extern LwXPanelFuncs* xpanfRoofLine;

int Activate_q_RoofLineTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form (panelRoofLine.cpp), its get and set, and its buttons.
LwXPanel* PanelRoofLine(void* inst);
void* GetRoofLine(void* inst, std::uint32_t id);
int SetRoofLine(void* inst, std::uint32_t id, void* value);
void BtnRoofLineCloseClickFunc(LwXPanel* panel, std::uint32_t id);
void BtnRoofLineUndoClickFunc(LwXPanel* panel, std::uint32_t id);
// Done's part of the form: its user data and the module globals of the form cleared.
void ReleaseRoofLineForm();
