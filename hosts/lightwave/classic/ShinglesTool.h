// The Shingles tool: the face polygons of the layer, selected or not, treated as a roof and covered
// with the shingles of the preset library's current preset (its shapes from the shingle shape
// library), rebuilt on every change once the first click has started it.
#pragma once

#include "core/foundation/SObject.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwScene.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"

class AdjustTool;
class CShapeLibrary;
class CSnap;
class ShingleRoof;

struct st_ShinglesData {
    LwElements* out;  // the faces read and the shingles written
    AdjustTool* tool;
    CSnap* snap;
    ShingleRoof* roof;  // the faces as the roof's volumes
    CShapeLibrary* presetLibrary;
    CShapeLibrary* shapeLibrary;
    int test;
    int dirty;
};

// More polygons than this in the roof's volumes build nothing but an error box.
inline constexpr int kShinglesMaxRoofPolygons = 1024;

// The wrap of the Modeler mesh over the roof of the last read (the draw writes the shingles'
// materials through it); empty until then.
extern SObject<LwWrap> roof_node;
// The wrap dropped: the tool's done and the module's shutdown (the wrap names the scene).
void ReleaseShinglesRoofNode();

int Activate_q_ShinglesTool(int version, LwGlobalFunc global, void* local, void* serverData);
