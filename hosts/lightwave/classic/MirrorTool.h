// The mirror tool: the selection of the primary layer mirrored across the plane through a line
// drawn between two snapped points and the work plane's normal; with "Cloned" off the selection is
// replaced by its image. MirrorTool.cpp holds the activation, callbacks and build; panelMirror.cpp
// the form ("Cloned" on the options tree's MirrorClone).
#pragma once

#include "core/edit/Clone.h"
#include "core/edit/VectorTool.h"
#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_MirrorData {
    LwElements* out;
    LwElements* in;
    Clone* gobj;  // over out: it writes the image
    CSnap* snap;
    VectorTool* tool;
    int test;
    int dirty;
};

// The form's one control.
inline constexpr std::uint32_t kMirrorCloned = 0x8000;

// The builds that wrote an image (a count the tests read).
extern int mirrorToolImages;

int Activate_q_MirrorTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form (panelMirror.cpp) and the XPanel functions it was made with.
LwXPanel* PanelMirror(void* inst);
extern LwXPanelFuncs* xpanfMirror;
