// The rectangle mapper UV tool: a rectangle drawn on the working plane (RectTool) is one tile of a
// planar UV mapping of the active UV map onto the picked polygon, the polygons in its plane or the
// polygons facing it ("RectUV" / "UvMode"). Its form is PanelRectangleUV, installed by whichever
// of the tool and the form comes second: until then the tool runs without one.
#pragma once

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

int Activate_q_RectangleUVTool(int version, LwGlobalFunc global, void* local, void* serverData);
