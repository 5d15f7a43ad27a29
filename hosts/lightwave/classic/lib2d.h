// The add-to-2D-library tool: the selected curves of the primary layer shown as the outline box a
// new 2D shape would take; its form stores the shape. The record is the one the form reads.
#pragma once

#include <cstdint>

#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwShapeLibrary.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_LIB2D {
    LwElements* elements;     // the selected elements of the primary layer, owned
    CSnap* snap;              // over elements, never the scene's snap: the selection's curves
    std::int32_t curveIndex;  // the curve a "Single" shape is made of, modulo the curve count
    CShapeLibrary* library;   // owned, on OPTIONS::library2D
    LwXPanel* panel;          // the form the panel callback made
    std::uint32_t test;
    std::uint32_t dirty;
};

int Activate_q_lib2d(int version, LwGlobalFunc global, void* local, void* serverData);
