// The loft tool: one NURBS surface lofted through the curve segments and end surface edges the
// user clicks, in click order; the surfaces at end edges refined to share them, the used curve
// segments deleted on request. Loft.cpp holds the activation, callbacks and build; panelLoft.cpp
// the form.
#pragma once

#include <cstdint>

#include "core/edit/LoftTool.h"
#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_LoftData {
    LwElements* in;  // read at build time and written to
    CSnap* snap;     // over in; the scene's engine, its geometry the sections' source
    LoftTool* tool;  // on snap
    int test;
    int dirty;
};

int Activate_q_LoftTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form (panelLoft.cpp): its control ids, the builder, the callbacks over the record.
enum : std::uint32_t {
    kLoftFlip = 0x8000,
    kLoftClosed = 0x8001,
    kLoftDeleteCurves = 0x8002,
    kLoftEdgeNormals = 0x8003
};
extern LwXPanelFuncs* xpanfLoft;
extern LwXPanel* panelLoft;
LwXPanel* PanelLoft(void* inst);
void* GetLoft(void* inst, std::uint32_t id);
int SetLoft(void* inst, std::uint32_t id, void* value);
// "Flip": every section reversed, test 1. Nothing on a form other than the open one.
void BtnLoftFlipFunc(LwXPanel* panel, std::uint32_t cid);
// Done's part: the button's record cleared, then the module globals.
void ReleaseLoftForm();
