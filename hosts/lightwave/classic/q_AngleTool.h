// The angle measuring tool's record, activation and form. q_AngleTool.cpp holds the tool (the
// dimension it keeps in the mesh), panelAngle.cpp the form.
#pragma once

#include <cstdint>

#include "core/edit/AngleTool.h"
#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_AngleData {
    LwElements* elements;  // the whole mesh, read for snapping
    CSnap* snap;
    AngleTool* tool;
    int test;
    int dirty;
};

// The form's control ids.
enum : std::uint32_t {
    kAngleSketchColor = 0x8400,
    kAngleAngle = 0x8002,
    kAnglePermanent = 0x8003,
};

// The dimensions the builds wrote (a count the tests read).
extern int angleToolDimensions;

int Activate_q_AngleTool(int version, LwGlobalFunc global, void* local, void* serverData);

LwXPanel* PanelAngle(void* inst);
void* GetAngle(void* inst, std::uint32_t id);
int SetAngle(void* inst, std::uint32_t id, void* value);
