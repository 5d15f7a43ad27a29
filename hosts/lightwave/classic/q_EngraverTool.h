// The Engraver: the current 1D library profile raised as a relief over the plates (grids of
// quads) of the primary layer's selected faces, each plate with its own depth, dragged in the
// viewport. q_EngraverTool.cpp holds the activation, callbacks and build; panelEngraver.cpp the
// per-plate arrays and handle regions (and the form, once it lands).
#pragma once

#include <vector>

#include "core/scene/GObj.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwShapeLibrary.h"
#include "hosts/lightwave/classic/profiles.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwTool.h"

struct st_EngraverData {
    LwElements* elements;
    GObj* gobj;  // on elements
    CShapeLibrary* library;
    st_HREGION* regions;  // one per quad of every plate
    int* regionPlate;     // the plate of each region
    int regionCount;
    double* plateOffset;      // the depth per plate; 0 leaves the plate alone
    double* plateOffsetDown;  // the depths at the last mouse-down
    int* plateAlongV;         // per plate: 1 when the profile runs along V
    int* plateFlip;           // per plate: the profile mirrored
    int plateArrayCount;
    int currentPlate;  // -1 all plates
    st_PLATE* plates;
    int plateCount;
    int repeatCount;  // at least 1
    int test;
    int active;
    int dirty;
    // What the last build read (depths, flags, count, options), so a draw asks for an update only
    // after a change.
    std::vector<double> builtFrom;
};

int Activate_q_EngraverTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form (panelEngraver.cpp): its control ids, the builder, the callbacks, the buttons (the
// record is the data of both) and the panel.
enum : std::uint32_t {
    kEngClosedEnds = 0x8000,
    kEngBasePolygons = 0x8001,
    kEngFreezeError = 0x8002,
    kEngCount = 0x8003,
    kEngThumbnail = 0x8510,
    kEngShape = 0x8512,
    kEngLibrary = 0x8520,
    kEngPreviewRows = 0x8530,
    kEngMode = 0x8004,
    kEngOffset = 0x8005,
    kEngRotate90 = 0x8006,
    kEngRatio = 0x8007,
    kEngShowHelpers = 0x8008,
    kEngShowDim = 0x8009,
};
extern LwXPanel* panelEngraver;
LwXPanel* PanelEngraver(void* inst);
void* GetEngraver(void* inst, std::uint32_t id);
int SetEngraver(void* inst, std::uint32_t id, void* value);
void BtnEngraverRotate90(LwXPanel* panel, std::uint32_t cid);
void BtnEngraverRatio(LwXPanel* panel, std::uint32_t cid);
// Done's part of the form: the buttons' data, the library slots of the record's library and the
// panel cleared.
void ReleaseEngraverForm(st_EngraverData* d);

// The plates of gobj's polygons, one handle region per plate quad, the per-plate arrays (depths
// 0, flip 0, plateAlongV 1 where a plate has more quads along U than along V); nothing while
// plates exist.
void allocEngraverHandles(st_EngraverData* d);
// Everything allocEngraverHandles made, freed and cleared; harmless when nothing is made.
void freeEngraverHandles(st_EngraverData* d);
// Every region set to its quad lifted along the point normals by its plate's depth.
void refreshProfileHREGION(st_EngraverData* d);
// The depth of the current plate (of every plate with currentPlate -1) from the library shape's
// stored height over width, so that each repeat keeps the shape's proportions.
void refreshOffsetWithFixedShape(st_EngraverData* d);

// A plate's grid lifted by depth: every grid line as a move-to and a line-to, solid (line style
// 0) or dashed (1); wrapped plates close through the modulo.
void DRAW_PROFILE_SOLID(LwWireDrawAccess* access, const st_PLATE& plate, double depth);
void DRAW_PROFILE_DASH(LwWireDrawAccess* access, const st_PLATE& plate, double depth);
