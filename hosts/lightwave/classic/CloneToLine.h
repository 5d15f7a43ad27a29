// The clone-to-line tool: copies of the selection or of a library shape along a line, curve or
// spline drawn with the core's LineCloneObj. The record is the one the tool's form reads.
#pragma once

#include <cstdint>

#include "core/library/host/LineCloneObj.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_CloneToLineData {
    LwElements* snapElements;
    CSnap* snap;
    LwElements* elements;
    GObj* gobj;
    LineCloneObj* clone;
    int test;
    int dirty;
};

int Activate_CloneToLine(int version, LwGlobalFunc global, void* local, void* serverData);

// The tool's form (type 1) over its record, the record as the user data of the "Delete last"
// button; null when the host refuses it.
LwXPanel* PanelCloneToLine(void* record);
void* GetClone(void* record, std::uint32_t id);
int SetClone(void* record, std::uint32_t id, void* value);
// "Close" and "Delete last": the record read from the form, the net tool's chain closed or its
// last point removed; nothing once the form was released.
void BtnLineCloneCloseClickFunc(LwXPanel* panel, std::uint32_t cid);
void BtnLineCloneUndoClickFunc(LwXPanel* panel, std::uint32_t cid);
// The form's done part: the record dropped from the form, the form globals cleared.
void ReleaseCloneToLineForm();

// The last form made (null before one and after done).
extern LwXPanel* panelClone;
