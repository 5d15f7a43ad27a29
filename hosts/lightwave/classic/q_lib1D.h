// The add-to-1D-library tool: the selected curves of the primary layer, the one the 1D library
// form adds next shown as its guide; the record is the one the form reads.
#pragma once

#include <cstdint>

#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwShapeLibrary.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_LIB1D {
    LwElements* out;          // the selection, owned
    CSnap* snap;              // over out, never the scene's snap: the selection's curves
    std::int32_t curveIndex;  // the curve to add, modulo the curve count; "add shape" advances it
    CShapeLibrary* library;   // owned, on OPTIONS::library1D
    LwXPanel* panel;          // the form the panel callback made
    std::int32_t test;
    std::int32_t dirty;
};

int Activate_q_lib1d(int version, LwGlobalFunc global, void* local, void* serverData);
