// The rectangle mapper UV tool: a rectangle drawn on the working plane (RectTool) is one tile of a
// planar UV mapping of the active UV map onto the picked polygon, the polygons in its plane or the
// polygons facing it ("RectUV" / "UvMode"). Its form is PanelRectangleUV's.
#pragma once

#include <cstdint>

#include "core/foundation/Container.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/scene/CSnap.h"
#include "core/tools/RectTool.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwScene.h"
#include "standins/lightwave/LwModule.h"

struct st_RectangleUVData {
    LwElements* out;  // the selection, and the build's output
    CSnap* snap;      // over out: the scene's engine and the polygons mapped
    RectTool* tool;
    int test;
    int dirty;
};

// The wrap of the mesh over the tool's snap, replaced at every read, and the outlines of the
// polygons the last build mapped; both emptied at the tool's done and at shutdown.
extern SObject<LwWrap> rectuv_node;
extern Container<VectorArray<Vec3<double>, double>> m_draw_pol;
void ReleaseRectangleUVNodes();

// The form's controls.
enum : std::uint32_t {
    kRectUVSketchColor = 0x8400,
    kRectUVApply = 0x8401,
    kRectUVSurface = 0x8402,
    kRectUVMode = 0x8010,
    kRectUVPlaneThresh = 0x8011,
    kRectUVAngle = 0x8012,
    kRectUVBack = 0x8013,
    kRectUVRectMode = 0x8014,
    kRectUVSizeU = 0x8015,
    kRectUVSizeV = 0x8016,
    kRectUVFix = 0x8017,
    kRectUVShowDim = 0x8018,
};

int Activate_q_RectangleUVTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form (panelRectangleUV.cpp), its get and set; done clears the form's module globals.
LwXPanel* PanelRectangleUV(void* inst);
void* GetRectangleUV(void* inst, std::uint32_t id);
int SetRectangleUV(void* inst, std::uint32_t id, void* value);
void ReleaseRectangleUVForm();
