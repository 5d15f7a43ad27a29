// The curve conversion tool: at every build the selected curves of the primary layer become
// NURBS curves, LightWave curves or two-point polylines ("Conversion Mode"), sampled with
// "Segment Divisions"; the sampled points are drawn until the tool ends.
#pragma once

#include <cstdint>

#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_CurveConvert {
    LwElements* elements;
    CSnap* snap;  // the selection's curve set; not the scene's engine
    int test;
    int dirty;
};

// The largest "Segment Divisions" used: a sampled curve never takes more points per span.
inline constexpr int kCurveConvertMaxDivisions = 1024;
// The stored "Segment Divisions" as used: 1 to kCurveConvertMaxDivisions.
int CurveConvertDivisions(int stored);
// The points the last build sampled (empty after End).
const VectorArray<Vec3<double>, double>& CurveConvertDrawPoints();

int Activate_q_CurveConvert(int version, LwGlobalFunc global, void* local, void* serverData);

// The form's controls: "Conversion Mode", "Segment Divisions".
enum : std::uint32_t { kCurveConvertMode = 0x8000, kCurveConvertDivisionsId = 0x8001 };
// The form's functions, kept by its builder (null before it or when the host made no form).
extern LwXPanelFuncs* xpanfCurveToLWCurve;
LwXPanel* PanelCurveToLWCurve(void* inst);
void* GetCurveToLWCurve(void* inst, std::uint32_t id);
int SetCurveToLWCurve(void* inst, std::uint32_t id, void* value);
