// The element tool: a 3D element of the shape library placed into the mesh by a VectorTool, at
// one point (start) or stretched between a start and an end point by the shape's placement kind,
// written as polygons or as one shape instance. q_ElementTool.cpp holds the activation, callbacks
// and build; panelElement.cpp the form.
#pragma once

#include <cstdint>

#include "core/edit/VectorTool.h"
#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwShapeLibrary.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_ElementData {
    LwElements* in;          // the mesh read for snapping and the target of the writes
    CSnap* snap;             // over in; the scene's engine
    VectorTool* tool;        // the start point (pivot handle) and the end point (direction handle)
    CShapeLibrary* library;  // over in, on OPTIONS::elementLibrary
    int test;
    int dirty;
};

// The form's controls.
enum : std::uint32_t {
    kElemShapeInstances = 0x8647,
    kElemThumbnail = 0x8510,
    kElemShape = 0x8512,
    kElemLibrary = 0x8520,
    kElemPreviewRows = 0x8530,
    kElemStart = 0x8001,
    kElemEnd = 0x8002,
};

// The form's functions (null while no form is open).
extern LwXPanelFuncs* xpanfElement;

// The form over record; null when the host refuses it.
LwXPanel* PanelElement(void* record);
void* GetElement(void* record, std::uint32_t id);
int SetElement(void* record, std::uint32_t id, void* value);
// The done's part: glv's slots of record's library released, the form's globals cleared.
void ReleaseElementForm(st_ElementData* record);

int Activate_q_ElementTool(int version, LwGlobalFunc global, void* local, void* serverData);
