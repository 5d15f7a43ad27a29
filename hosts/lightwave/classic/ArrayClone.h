// The array clone tool: a grid of copies of the selection laid out in the frame of the core's
// ArrayTool, by the counts and sizes of the options. The record is the one the tool's form reads.
#pragma once

#include <cstdint>

#include "core/edit/ArrayTool.h"
#include "core/foundation/CSys.h"
#include "core/foundation/VEC.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_ArrayCloneData {
    LwElements* snapElements;
    CSnap* snap;
    LwElements* elements;
    GObj* gobj;
    ArrayTool* tool;
    int test;
    int dirty;
};

// The most copies one build writes.
inline constexpr std::int64_t kArrayCloneMaxCopies = 1000000;

int Activate_ArrayClone(int version, LwGlobalFunc global, void* local, void* serverData);
// The tool's form (type 1) over its record; null when the host refuses it.
LwXPanel* PanelArrayClone(void* record);

// The copies of counts: (cx + 1)(cy + 1)(cz + 1) - 1 in 64 bits; 0 when a count is negative.
std::int64_t ArrayCloneCopies(const Vec3<int>& counts);
// The grid written through elements' current edit: nothing for a negative count; above
// kArrayCloneMaxCopies nothing and the warning "Too many copies" queued. False when a copy failed.
bool ArrayCloneWrite(LwElements& elements, const CSys<double>& cs, const Vec3<double>& size, const Vec3<int>& counts,
                     int mode);
