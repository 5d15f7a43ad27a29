// The area tool's record: a click on a face attaches an area dimension ('WDIM' triangles over the
// face's points, or over its whole connected part) unless one is already there.
#pragma once

#include <cstdint>

#include "core/mesh/Polys.h"
#include "core/scene/CSnap.h"
#include "hosts/lightwave/LwElements.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct st_AreaData {
    LwElements* elements;  // the primary layer's selected elements
    CSnap* snap;           // built on elements; picks the clicked face
    unsigned char clicked;
    int test;
    int dirty;
};

// Shared with the volume tool. Whether a dimension tagged `tag` already covers the faces (input
// indices of elements), asked of the whole primary layer so that one not selected counts.
bool DimensionAssigned(const LwElements& elements, const DynamicArray<int>& faces, LwMeshEditOp* op, std::uint32_t tag);
// The faces (indices into mesh) copied into local over mesh's points and cut into triangles with
// the pick tolerance; emptied polygons dropped.
void TriangulateFaces(const Polys& mesh, const DynamicArray<int>& faces, Polys& local);
// One 'WDIM' polygon on "Dimension" over the host points of local's triangles (points mapped to
// elements), tagged `tag` "true", "COLR" (random when colourMode is set) and "UNIT"; false when
// the host refused it or there is no triangle.
bool WriteDimension(const LwElements& elements, const Polys& local, LwMeshEditOp* op, std::uint32_t tag,
                    int colourMode);
// The same over host point ids given three per triangle.
bool WriteDimensionIds(const DynamicArray<LwPntID>& ids, LwMeshEditOp* op, std::uint32_t tag, int colourMode);

int Activate_q_AreaTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form (panelArea.cpp): its control ids, the builder and the callbacks over the record.
enum : std::uint32_t {
    kAreaColorMode = 0x8001,
    kAreaSketchColor = 0x8400,
    kAreaMode = 0x8002,
    kAreaUnit = 0x8003,
    kAreaPermanent = 0x8004,
};
LwXPanel* PanelArea(void* inst);
void* GetArea(void* inst, std::uint32_t id);
int SetArea(void* inst, std::uint32_t id, void* value);
