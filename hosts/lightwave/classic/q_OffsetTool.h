// The offset tool: the selected curve segments and surface edges offset by the distances on the
// segment tool's handles. q_OffsetTool.cpp holds the activation, callbacks and build,
// panelOffset.cpp the form.
#pragma once

#include <cstdint>

#include "core/scene/CSnap.h"
#include "core/tools/SegTool.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"
#include "standins/lightwave/LwTool.h"

// Every member is owned and deleted by Done.
struct st_OffsetData {
    LwElements* elements;  // read at build time and written to
    CSnap* snap;           // over elements; the scene's engine
    SegTool* tool;         // over snap
    int test;
    int dirty;
};

int Activate_q_OffsetTool(int version, LwGlobalFunc global, void* local, void* serverData);

// What a build hands the offset calls: the curve groups' projection axis (the event viewport's
// axis view, 6 for none or any other view), the offset mode, the approximation ("Offset
// Tolerance" with "Approximation" on, else 0) and the tolerance.
struct OffsetCallArgs {
    int axis;
    int mode;
    double approximation;
    double tolerance;
};
OffsetCallArgs OffsetArgs();
// Called with the arguments of every build that offsets; null (the default) records nothing.
extern void (*offsetCallRecorder)(const OffsetCallArgs&);

// The form's control ids.
enum : std::uint32_t {
    kOffsetMode = 0x8001,
    kOffsetDistance = 0x8004,
    kOffsetApprox = 0x8002,
    kOffsetTolerance = 0x840A,
    kOffsetShowHandles = 0x8005,
    kOffsetShowDist = 0x8006,
};

// The form's builder, callbacks and the functions the builder kept.
extern LwXPanelFuncs* xpanfOffset;
LwXPanel* PanelOffset(void* inst);
void* GetOffset(void* inst, std::uint32_t id);
int SetOffset(void* inst, std::uint32_t id, void* value);
