// The Box tool: a rectangle dragged in the Modeler views (RectTool) given the tool's depth and
// built as a solid: a box primitive (polygons or NURBS), a 2D preset of the tool's library
// extruded by the depth, or a 3D preset placed into the box, written alone or combined with the
// selected polygons by the polygon boolean buttons.
#pragma once

#include <cstdint>

#include "core/scene/CSnap.h"
#include "core/scene/GObj.h"
#include "core/tools/RectTool.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwShapeLibrary.h"
#include "hosts/lightwave/classic/AutoBool.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"
#include "standins/lightwave/LwTool.h"

struct st_BoxData {
    LwElements* elements;
    LwElements* snapElements;
    GObj* gobj;
    CSnap* snap;
    RectTool* tool;
    CShapeLibrary* library;
    AutoBool_pol autoBool;
    int test;
    int dirty;
};

// What the last build handed the writer: its mode and whether the solid was flat (-1 before).
extern int box_write_mode;
extern int box_write_flat;

int Activate_q_BoxTool(int version, LwGlobalFunc global, void* local, void* serverData);

// A "Box" option of the options tree (null when the tree lacks it).
Tag* BoxOptTag(int position);

// The form (panelBox.cpp): its control ids, the builder, the callbacks and the panel.
enum : std::uint32_t {
    kBoxSketchColor = 0x8400,
    kBoxSurface = 0x8402,
    kBoxGeometry = 0x8404,
    kBoxBoolean = 0x8407,
    kBoxReduce = 0x8408,
    kBoxPrimitive = 0x8010,
    kBoxFreezeErr = 0x8409,
    kBoxThumbnail = 0x8510,
    kBoxShape = 0x8512,
    kBoxLibrary = 0x8520,
    kBoxPreviewRows = 0x8530,
    kBoxBaseMode = 0x8011,
    kBoxCenter = 0x8012,
    kBoxWidth = 0x8013,
    kBoxHeight = 0x8014,
    kBoxDepthType = 0x8015,
    kBoxDepth = 0x8016,
    kBoxMakeUV = 0x8410,
    kBoxRealWorld = 0x8411,
    kBoxSizeU = 0x8412,
    kBoxSizeV = 0x8413,
    kBoxShowDim = 0x8017,
};
extern LwXPanel* panelBox;
LwXPanel* PanelBox(void* inst);
void* GetBox(void* inst, std::uint32_t id);
int SetBox(void* inst, std::uint32_t id, void* value);
// Done's part of the form: the library callbacks' slots of the record's library and the panel cleared.
void ReleaseBoxForm(st_BoxData* d);
