// The add-to-3D-library tool: the selection of the primary layer with its volumes and materials,
// shown after a click in a viewport as the 3D shape it makes seen from that viewport; the record
// is the one the 3D library form reads.
#pragma once

#include <cstdint>

#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwShapeLibrary.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_LIB3D {
    LwElements* out;          // the selection, owned
    CSnap* snap;              // over out, never the scene's snap: the selection's geometry
    std::int32_t curveIndex;  // the volume counter the shape creation reads and advances
    CShapeLibrary* library;   // owned, on OPTIONS::library3D
    LwXPanel* panel;          // the form the panel callback made
    std::int32_t test;
    std::int32_t dirty;
};

int Activate_q_lib3d(int version, LwGlobalFunc global, void* local, void* serverData);

// The mesh's materials read through out and given to gobj's mesh and to every volume's mesh.
void GiveMaterials(LwElements& out, GObj& gobj);
