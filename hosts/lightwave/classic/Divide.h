// The Divide tool: at activation and after each change of its count, every segment of the
// selected NURBS curves is cut into that many pieces of equal length and every selected surface
// is subdivided that many times each way. No picking and no mouse press.
#pragma once

#include <cstdint>

#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_CurDivideData {
    LwElements* elements;  // the selection; also receives the output
    GObj* gobj;            // on elements
    int test;
    int dirty;
};

// The stored count as used: 2 to 1024.
int CurDivideCount(int stored);

int Activate_q_CurDivide(int version, LwGlobalFunc global, void* local, void* serverData);

// The form (panelCurDivide.cpp): "Count" stored 2 .. 1024 and saved at once.
inline constexpr std::uint32_t kCurDivideCount = 0x8000;
LwXPanel* PanelCurDivide(void* inst);
void* GetCurDivide(void* inst, std::uint32_t id);
int SetCurDivide(void* inst, std::uint32_t id, void* value);
