// The profile tool: the current 1D or 2D library shape swept along picked curve segments and
// surface edges (the core's ProfileTool collects them into zones) into polygons or NURBS
// surfaces, sized and turned by the handles along each rail. ProfileTool.cpp holds the
// activation, callbacks and build; panelProfile.cpp the form.
#pragma once

#include <cstdint>

#include "core/scene/CSnap.h"
#include "core/tools/ProfileTool.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwShapeLibrary.h"
#include "standins/lightwave/LwModule.h"
#include "standins/lightwave/LwServices.h"
#include "standins/lightwave/LwTool.h"

class CRail;
class Polys;

struct st_ProfileData {
    LwElements* elements;
    CSnap* snap;  // over elements; the scene's engine
    ProfileTool* tool;
    CShapeLibrary* library;
    std::uint8_t flipH;
    std::uint8_t flipV;
    int test;
    int dirty;
    Polys* swept;             // the last polygon sweep, its polygons taken again by the next one; none before
    Container<CRail>* rails;  // per rail the last polygon sweep's frames, made again only when it moved
    Container<BaseSegment<double>>* railSegs;  // the last polygon sweep's rail segments, refilled by the next
};

// The form's controls.
enum : std::uint32_t {
    kProfSurface = 0x8402,
    kProfMode = 0x8000,
    kProfHandleMode = 0x8001,  // a string list only; no control carries it
    kProfDiameter = 0x8016,
    kProfAngle = 0x8017,
    kProfRot90 = 0x8018,
    kProfGeometry = 0x8404,
    kProfRailDivisions = 0x8006,
    kProfFreezeError = 0x8007,
    kProfKeepCurves = 0x8003,
    kProfPivotX = 0x8004,
    kProfPivotY = 0x8005,
    kProfFlipH = 0x8019,
    kProfFlipV = 0x801A,
    kProfLibType = 0x8008,
    kProfThumbnail = 0x8510,
    kProfShape = 0x8512,
    kProfLibrary = 0x8520,
    kProfPreviewRows = 0x8530,
    kProfUVActive = 0x8410,
    kProfUVRealWorld = 0x8411,
    kProfUVSizeU = 0x8412,
    kProfUVSizeV = 0x8413,
    kProfShowHandles = 0x8021,
    kProfShowDim = 0x8022,
};

// "Rail Divisions" is kept within 1 to this.
inline constexpr int kProfMaxRailDivisions = 1024;

int Activate_q_ProfileTool(int version, LwGlobalFunc global, void* local, void* serverData);

// The form (panelProfile.cpp), its get and set, and its buttons.
LwXPanel* PanelProfile(void* inst);
void* GetProfile(void* inst, std::uint32_t id);
int SetProfile(void* inst, std::uint32_t id, void* value);
// Done's part: the buttons' user data cleared, the form's globals dropped.
void ReleaseProfileForm();
void BtnRot90Profile(LwXPanel* panel, std::uint32_t cid);
void BtnHorizontalFlipProfile(LwXPanel* panel, std::uint32_t cid);
void BtnVerticalFlipProfile(LwXPanel* panel, std::uint32_t cid);

// The pivot cell of the options tree ("Profile" / "Pivot"), null without it.
Tag* ProfilePivotTag();
// The freeze error a view allows at least: 0.1 of the scene event's viewport's pixel size.
double ProfileMinFreezeError();
