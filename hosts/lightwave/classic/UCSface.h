// The UCS face tool's record and its form: a click on a face places a coordinate system (origin
// and axis handles of a PointCsTool) that becomes the fixed UCS when the tool is dropped.
// panelUCSface.cpp holds the form and its "Set Origin" and "Rotate" buttons.
#pragma once

#include <cstdint>

#include "core/scene/CSnap.h"
#include "core/tools/PointCsTool.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_UCSfaceData {
    LwElements* in;     // the mesh read for snapping
    CSnap* snap;        // over in, shared with the scene's snap slave
    PointCsTool* tool;  // the framework tool
    int test;
    int dirty;
};

// The form's control ids.
enum : std::uint32_t {
    kUCSfaceOrigin = 0x8000,
    kUCSfaceSetOrigin = 0x8001,
    kUCSfaceRotate = 0x8002,
    kUCSfaceAngle = 0x8003,
};

int Activate_q_UCSface(int version, LwGlobalFunc global, void* local, void* serverData);

// cs written into the live UCS and the scene's previous UCS (the one the fixed mode copies).
void StoreUcs(const CSys<double>& cs);
// The face system written into the live UCS and the scene's previous UCS (the one the fixed
// mode copies); false while the tool is not phased or has no system.
bool StoreUCSface(st_UCSfaceData& d);

// The form's function table and the form, while one is open.
extern LwXPanelFuncs* xpanfUCSface;
extern LwXPanel* panelUCSface;

LwXPanel* PanelUCSface(void* inst);
void* GetUCSface(void* inst, std::uint32_t id);
int SetUCSface(void* inst, std::uint32_t id, void* value);
// Both act only while the tool is phased: "Set Origin" stores the face system and moves the
// tool's origin to (0, 0, 0); "Rotate" turns the work UCS anticlockwise about its Z by
// `ucsFaceAngle` and stores it. Each saves the options; test 1, dirty 1.
void BtnUCSOriginFunc(LwXPanel* panel, std::uint32_t cid);
void BtnUCSRotateFunc(LwXPanel* panel, std::uint32_t cid);
// Done's part: the buttons' record cleared, then the module globals.
void ReleaseUCSfaceForm();
