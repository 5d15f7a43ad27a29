// The option cells of the objects as the options tree holds them. Each has the items its readers
// need so far; the rest come with the objects.
#pragma once

#include "core/options/OptionCells.h"

// The pipe: how its chain is read, the profile, the net tool's offset and the marks it draws.
class PipeObjOpt : public OptionCell<PipeObjOpt> {
    KALDO_CELL_KEYS(PipeObjOpt, HCell)
    KALDO_DECLARE_TAGS(12)
public:
    enum : int {
        kMode = kBaseTags,
        kRailDiv,
        kShapeType,
        kSides,
        kWidth,
        kOfsMode,
        kOffset,
        kShowId,
        kShowDist,
        kShowAng,
        kShowWght,
        kShowRad
    };
    static HCell* Create() { return new PipeObjOpt(); }
};

// Windows and doors: the rectangle tool's mode and orientation, the drilling of the wall and
// three layers, each a library view (made by key: the view belongs to the library layer), an
// offset along the wall's normal and its quarter turns.
class WinDoorObjOpt : public OptionCell<WinDoorObjOpt> {
    KALDO_CELL_KEYS(WinDoorObjOpt, HCell)
    KALDO_DECLARE_TAGS(16)
public:
    enum : int {
        kMode = kBaseTags,
        kOrientHV,
        kDrillMode,
        kDrillDepth,
        kEnabled0,
        kView0,
        kOffset0,
        kRot0,
        kEnabled1,
        kView1,
        kOffset1,
        kRot1,
        kEnabled2,
        kView2,
        kOffset2,
        kRot2
    };
    // The positions of a layer's items: Enabled, View, Offset and Rot follow each other.
    static constexpr int kLayerCount = 3;
    static constexpr int EnabledOf(int layer) { return kEnabled0 + 4 * layer; }
    static constexpr int ViewOf(int layer) { return kView0 + 4 * layer; }
    static constexpr int OffsetOf(int layer) { return kOffset0 + 4 * layer; }
    static constexpr int RotOf(int layer) { return kRot0 + 4 * layer; }
    static HCell* Create() { return new WinDoorObjOpt(); }
};

// The fence: step snapping of the net tool (the step values written by the fence), the fence
// panels and the columns, each chosen in a library view on one library type (made by key).
class FenceObjOpt : public OptionCell<FenceObjOpt> {
    KALDO_CELL_KEYS(FenceObjOpt, HCell)
    KALDO_DECLARE_TAGS(9)
public:
    enum : int {
        kFenceStep = kBaseTags,
        kFenceStepDist,
        kFenceStepOffset,
        kEnabledFen,
        kHeightFen,
        kFenView,
        kEnabledCol,
        kHeightCol,
        kColView
    };
    // Library types of the two views, and the positions in a view (the library layer checks them)
    // of its sub-types and of its one library option.
    enum : int { kFenceType = 5, kColumnType = 6 };
    enum : int { kViewSubType = 1, kViewSubType2 = 2, kViewLOpt = 4 };
    static HCell* Create() { return new FenceObjOpt(); }
};

// The source of the clone objects: the scene or the library, the source viewport, the pivot as
// fractions of the source box, a uniform scale, library shapes as instances, and the divisions of
// an area's cutting volume. "Instance" keeps its value through DefaultTags.
class CloneSrcOpt : public OptionCell<CloneSrcOpt> {
    KALDO_CELL_KEYS(CloneSrcOpt, HCell)
    KALDO_DECLARE_TAGS(6)
public:
    enum : int { kType = kBaseTags, kAxis, kPivot, kScale, kInstance, kNurbsDiv };
    static HCell* Create() { return new CloneSrcOpt(); }
};

// Spacing of the copies along a rail: by pivots or by bounds, count or gap first, stretching,
// count, gap and whether distances are measured on the rail or on its copy in the tool plane.
class CloneRailOpt : public OptionCell<CloneRailOpt> {
    KALDO_CELL_KEYS(CloneRailOpt, HCell)
    KALDO_DECLARE_TAGS(6)
public:
    enum : int { kSpacing = kBaseTags, kPriority, kScaling, kCount, kGap, kAlign };
    static HCell* Create() { return new CloneRailOpt(); }
};

// Randomisation of each copy: on or off, largest offsets along the copy's axes, largest turn about
// its Z and largest relative change of its scale. "Pos" keeps its value through DefaultTags.
class CloneRandOpt : public OptionCell<CloneRandOpt> {
    KALDO_CELL_KEYS(CloneRandOpt, HCell)
    KALDO_DECLARE_TAGS(4)
public:
    enum : int { kEnabled = kBaseTags, kPos, kRot, kScale };
    static HCell* Create() { return new CloneRandOpt(); }
};

// Collision tests of shape instances: the volume given to each, its size ratio, and whether a
// copy colliding with this object's copies or with the scene's instances is dropped.
class CloneCollOpt : public OptionCell<CloneCollOpt> {
    KALDO_CELL_KEYS(CloneCollOpt, HCell)
    KALDO_DECLARE_TAGS(5)
public:
    enum : int { kType = kBaseTags, kRatio, kSelf, kScene, kBoolean };
    static HCell* Create() { return new CloneCollOpt(); }
};

// The radial clone: its rail's depth and spiral, the scale of the last copy, and what the angle
// tool shows. "Count" is carried; the rail's own count places the copies.
class RadialCloneOpt : public OptionCell<RadialCloneOpt> {
    KALDO_CELL_KEYS(RadialCloneOpt, HCell)
    KALDO_DECLARE_TAGS(8)
public:
    enum : int { kCount = kBaseTags, kDepthType, kDepth, kSpiral, kRadiusEnd, kScaleEnd, kShowRad, kShowAng };
    static HCell* Create() { return new RadialCloneOpt(); }
};

// The surface clone: the count absolute or per unit of picked area, a random turn about each
// copy's normal and the spread of a random uniform scale. Ranges are applied by the object.
class SurfaceCloneOpt : public OptionCell<SurfaceCloneOpt> {
    KALDO_CELL_KEYS(SurfaceCloneOpt, HCell)
    KALDO_DECLARE_TAGS(4)
public:
    enum : int { kCountMode = kBaseTags, kCount, kRandRot, kRandScale };
    static HCell* Create() { return new SurfaceCloneOpt(); }
};

// The array clone: per axis the count and the gap between bounds, the spacing by pivots or
// bounds, the priority of counts or gaps, stretching, and the drift of rows along X (a fraction
// of the X step). Ranges are applied by the object.
class ArrayCloneOpt : public OptionCell<ArrayCloneOpt> {
    KALDO_CELL_KEYS(ArrayCloneOpt, HCell)
    KALDO_DECLARE_TAGS(12)
public:
    enum : int {
        kSpacing = kBaseTags,
        kPriority,
        kScaling,
        kCountX,
        kCountY,
        kCountZ,
        kGapX,
        kGapY,
        kGapZ,
        kDriftX,
        kZipper,
        kShowDim
    };
    static HCell* Create() { return new ArrayCloneOpt(); }
};
