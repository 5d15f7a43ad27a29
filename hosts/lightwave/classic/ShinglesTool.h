// The Shingles tool: the face polygons of the layer, selected or not, treated as a roof and covered
// with the shingles of the preset library's current preset (its shapes from the shingle shape
// library), rebuilt on every change once the first click has started it.
#pragma once

#include <cstdint>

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

// The form's controls.
enum : std::uint32_t {
    kShinPreset = 0x8630,
    kShinSavePreset = 0x8631,
    kShinDeletePreset = 0x8632,
    kShinPresetFolder = 0x8633,
    kShinNewFolder = 0x8634,
    kShinDeleteFolder = 0x8635,
    kShinShapeList = 0x8640,
    kShinListAdd = 0x8642,
    kShinListReplace = 0x8645,
    kShinListRemove = 0x8646,
    kShinThumbnail = 0x8510,
    kShinShape = 0x8512,
    kShinShapeFolder = 0x8520,
    kShinPreviewRows = 0x8530,
    kShinScaling = 0x8010,
    kShinOverlayYFix = 0x8011,
    kShinOverlayX = 0x8012,
    kShinDriftX = 0x8013,
    kShinOverhangX = 0x8014,
    kShinOverlayY = 0x8021,
    kShinOverhangY = 0x8022,
    kShinTopOverlay = 0x8030,
    kShinTopOverhang = 0x8031,
    kShinTopOffset = 0x8032,
    kShinSlopeOverlay = 0x8033,
    kShinSlopeOffset = 0x8034,
    kShinBargeOverlay = 0x8035,
    kShinBargeOverhang = 0x8036,
    kShinBargeOffset = 0x8037,
    kShinInnerOffset = 0x8040,
};

int Activate_q_ShinglesTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form (panelShingle.cpp), its get and set. The form points the library forms' record (glv)
// at the record's libraries and roof; ReleaseShinglePanel, called by the tool's done, clears them
// and the form's module globals, so a late button press or thumbnail draw finds nothing.
LwXPanel* PanelShingle(void* inst);
void* GetShinglePanel(void* inst, std::uint32_t id);
int SetShinglePanel(void* inst, std::uint32_t id, void* value);
void ReleaseShinglePanel(st_ShinglesData* record);
