// The clone-to-surface tool: copies of the selection or of a library shape scattered over picked
// surfaces of the mesh by the core's SurfaceCloneObj. The record owns its members as the
// clone-to-array tool's does.
#pragma once

#include <cstdint>

#include "core/foundation/SObject.h"
#include "core/library/host/SurfaceCloneObj.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_CloneToSurfaceData {
    SObject<LwElements> in;
    SObject<CSnap> snap;
    SObject<LwElements> out;
    SObject<GObj> gobj;
    SObject<SurfaceCloneObj> clone;
    int test;
    int dirty;
};

int Activate_CloneToSurface(int version, LwGlobalFunc global, void* local, void* serverData);

// The tool's form (type 1) over its record, no user data; null when the host refuses it.
LwXPanel* PanelCloneToSurface(void* record);
// In a namespace of their own: the UV random tool's form has a GetSpray and SetSpray too.
namespace clone_to_surface {
void* GetSpray(void* record, std::uint32_t id);
int SetSpray(void* record, std::uint32_t id, void* value);
}  // namespace clone_to_surface
// The form's done part: the form globals and glv's hold on the form's functions cleared.
void ReleaseCloneToSurfaceForm();

// The last form made (null before one and after done).
extern LwXPanel* panelSpray;
// The clone refreshes the form's accepted edits made, in order: a count the tests read.
extern int sprayFormRefreshes;
