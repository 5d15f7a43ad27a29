// The quad mapper UV tool: a quad of the selection is picked and grown into a grid of quads with
// the QuadTool's buttons; every update lays a regular grid of UVs in the active UV map over it
// along its rows and columns ("QuadUV" / "Mode"), turned ("RectUV" / "OrientHV"), flipped and
// stretched as the form says, and may give its polygons the active surface. QuadUVTool.cpp holds
// the activation, callbacks and build; panelQuadUV.cpp the form.
#pragma once

#include <cstdint>

#include "core/foundation/SObject.h"
#include "core/scene/CSnap.h"
#include "core/tools/QuadTool.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwScene.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

struct QuadUVCopy;

struct st_QuadUVData {
    LwElements* out;  // the selection, and the build's output
    CSnap* snap;      // over out: the scene's engine and the polygons mapped
    QuadTool* tool;
    int test;
    int dirty;
    QuadUVCopy* copy;  // snap's polygons as the builds over one read map them; null until a build
};

// The form's controls.
enum : std::uint32_t {
    kQuadUVSketchColor = 0x8400,
    kQuadUVApply = 0x8401,
    kQuadUVSurface = 0x8402,
    kQuadUVSizeU = 0x8412,
    kQuadUVSizeV = 0x8413,
    kQuadUVStretchU = 0x8417,
    kQuadUVStretchV = 0x8418,
    kQuadUVAlign = 0x8011,
    kQuadUVFlipU = 0x8012,
    kQuadUVFlipV = 0x8013,
};

// The wrap of the mesh over the tool's snap, replaced at every read; emptied at the tool's done
// and at shutdown.
extern SObject<LwWrap> quaduv_node;
void ReleaseQuadUVNode();

int Activate_q_QuadUVTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form (panelQuadUV.cpp), its get and set, and the form the panel made (null after done).
LwXPanel* PanelQuadUV(void* inst);
void* GetQuadUV(void* inst, std::uint32_t id);
int SetQuadUV(void* inst, std::uint32_t id, void* value);
extern LwXPanel* panelQuadUV;
