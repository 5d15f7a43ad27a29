// The rotate tool's record, activation and form: the selection turned about a snapped axis, or
// turned copies while "Cloned" is set. q_RotateTool.cpp holds the tool, panelRotate.cpp the form.
#pragma once

#include <cstdint>

#include "core/edit/AngleTool.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_RotData {
    LwElements* elements;
    LwElements* snapElements;
    GObj* gobj;
    CSnap* snap;
    AngleTool* tool;
    int test;
    int dirty;
};

// The form's control ids.
enum : std::uint32_t {
    kRotAngle = 0x8001,
    kRotCloned = 0x8002,
    kRotCloneCount = 0x8003,
    kRotCloneMode = 0x8004,
    kRotShowAngle = 0x8005,
};

// The builds that turned the selection or wrote copies (a count the tests read).
extern int rotToolBuilds;

int Activate_q_RotTool(int version, LwGlobalFunc global, void* local, void* serverData);

LwXPanel* PanelRot(void* inst);
// Typed on the record: the radial clone form has the untyped pair.
void* GetRot(st_RotData* d, std::uint32_t id);
int SetRot(st_RotData* d, std::uint32_t id, void* value);
