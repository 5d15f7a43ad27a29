// The instance manager: the selected library-shape instances replaced by the library's current
// shape, turned by quarter turns and mirrored, all from its form (no viewport interaction).
// InstManager.cpp holds the activation, callbacks and build; panelInstManager.cpp the form.
#pragma once

#include <cstdint>

#include "core/mesh/ShpInst.h"
#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwShapeLibrary.h"
#include "hosts/lightwave/LwViewport.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_InstManagerData {
    LwElements* elements;    // the selected instances in, the new instances out
    CSnap* snap;             // the read instances as a geometry object (not the scene's engine)
    CShapeLibrary* library;  // its current shape replaces the instances
    int rotation;            // quarter turns, 0 to 3
    int flipH;               // mirror along the first axis
    int flipV;               // mirror along the second axis
    LwXPanel* form;          // the last form made (not owned)
    int test;
    int dirty;
};

// The form's controls.
enum : std::uint32_t {
    kInstRotate90 = 0x8000,
    kInstFlipH = 0x8001,
    kInstFlipV = 0x8002,
    kInstLibType = 0x8010,
    kInstThumbnail = 0x8510,
    kInstShape = 0x8512,
    kInstLibrary = 0x8520,
    kInstPreviewRows = 0x8530,
};
// The form's library types: 0 "Window" to 6 "Furniture", the blocks from windowLibrary on.
inline constexpr int kInstLibTypes = 7;

// The record of the last form (the buttons act on it) and the viewport the draw refreshes.
extern st_InstManagerData* instManager_ref;
extern LwViewport instManager_draw_viewport;

int Activate_InstManager(int version, LwGlobalFunc global, void* local, void* serverData);

// The form (panelInstManager.cpp), its get and set, and its buttons.
LwXPanel* PanelInstManager(void* inst);
void* GetInstManager(void* inst, std::uint32_t id);
int SetInstManager(void* inst, std::uint32_t id, void* value);
void Btn_Rotat90_InstanceManager(LwXPanel* panel, std::uint32_t id);
void Btn_FlipH_InstanceManager(LwXPanel* panel, std::uint32_t id);
void Btn_FlipV_InstanceManager(LwXPanel* panel, std::uint32_t id);
// The turns and mirrors of the record applied to a copy of a read instance.
ShpInst TransformedInstance(const ShpInst& read, int rotation, int flipH, int flipV);
