// The UCS magnet tool: the points of the selected faces nearer than the threshold
// (OPTIONS::ucsMagnetThreshold) to the UCS's XY plane flattened onto it; a drag changes the
// threshold, and with the UCS mode auto a click first lays the UCS on the clicked face.
// q_UCSMagnet.cpp holds the activation, callbacks and build; panelUCSMagnet.cpp the form.
#pragma once

#include "core/foundation/VectorArray.h"
#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_UCSMagnetData {
    LwElements* in;                                  // the selected faces of the primary layer
    CSnap* snap;                                     // over in; not the scene's engine
    VectorArray<Vec3<double>, double> magnetPoints;  // where the last build moved points to
    double downThreshold;                            // the threshold at the last down
    int active;                                      // from a down to the end or a tool event
    int test;
    int dirty;
};

// The form's one control.
inline constexpr std::uint32_t kUCSMagnetThreshold = 0x8000;

int Activate_q_UCSMagnetTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form (panelUCSMagnet.cpp).
LwXPanel* PanelUCSMagnet(void* inst);
