// The Rectangle tool: a rectangle dragged in the Modeler views (RectTool) written as a closed
// curve, or the current preset of the tool's shape library fitted into it, either combined with
// the selected curves or polygons by the boolean buttons.
#pragma once

#include <cstdint>

#include "core/curves/Curs.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "core/tools/RectTool.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwShapeLibrary.h"
#include "hosts/lightwave/classic/AutoBool.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"
#include "standins/lightwave/LwTool.h"

struct st_RectangleData {
    LwElements* elements;
    LwElements* snapElements;
    GObj* gobj;
    Curs* curs;       // the selected curves of the last re-read
    Curs* builtCurs;  // the rectangle or the placed shape
    CSnap* snap;
    RectTool* tool;
    CShapeLibrary* library;
    AutoBool_cur autoBool;
    int test;
    int dirty;
};

// The cut points of the last build.
extern VectorArray<Vec3<double>, double> rect_cuts;
// The freeze error the last polygons boolean was given (-1 before one).
extern double rect_bool_freeze_err;

int Activate_q_RectangleTool(int version, LwGlobalFunc global, void* local, void* serverData);

// A "Rect" option of the options tree (null when the tree lacks it).
Tag* RectOptTag(int position);

// The form (panelRectangle.cpp): its control ids, the builder, the callbacks and the panel.
enum : std::uint32_t {
    kRectSketchColor = 0x8400,
    kRectBoolGeometry = 0x8406,
    kRectBoolMode = 0x8407,
    kRectPolygon = 0x8000,
    kRectPrimitive = 0x8010,
    kRectFreezeErr = 0x8409,
    kRectThumbnail = 0x8510,
    kRectShape = 0x8512,
    kRectLibrary = 0x8520,
    kRectPreviewRows = 0x8530,
    kRectBaseMode = 0x8011,
    kRectCenter = 0x8012,
    kRectWidth = 0x8013,
    kRectHeight = 0x8014,
    kRectShowDim = 0x8017,
};
extern LwXPanel* panelRectangle;
LwXPanel* PanelRectangle(void* inst);
void* GetRectangle(void* inst, std::uint32_t id);
int SetRectangle(void* inst, std::uint32_t id, void* value);
// Done's part of the form: the library callbacks' slots of the record's library and the panel cleared.
void ReleaseRectangleForm(st_RectangleData* d);
