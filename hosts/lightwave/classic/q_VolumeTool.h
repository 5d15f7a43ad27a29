// The volume tool's record: a click on a closed object attaches a volume dimension ('WDIM'
// triangles over the object's points, tagged 'WVOL') unless one is already there.
#pragma once

#include <cstdint>

#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_VolumeData {
    LwElements* in;  // the primary layer's selected elements
    CSnap* snap;     // built on in; picks the clicked face
    int clicked;
    int test;
    int dirty;
    int written;  // dimensions written since in was read (the read saw none of them)
};

// The form's control ids (panelVolume.cpp).
enum : std::uint32_t {
    kVolumeColorMode = 0x8001,
    kVolumeSketchColor = 0x8400,
    kVolumeUnit = 0x8002,
    kVolumePermanent = 0x8003,
};

int Activate_q_VolumeTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form; xpanfVolume keeps the host's XPanel table.
extern LwXPanelFuncs* xpanfVolume;
LwXPanel* PanelVolume(void* inst);
void* GetVolume(void* inst, std::uint32_t id);
int SetVolume(void* inst, std::uint32_t id, void* value);
