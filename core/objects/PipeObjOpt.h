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

// Windows and doors: the rectangle tool's mode and the drilling of the wall.
class WinDoorObjOpt : public OptionCell<WinDoorObjOpt> {
    KALDO_CELL_KEYS(WinDoorObjOpt, HCell)
    KALDO_DECLARE_TAGS(2)
public:
    enum : int { kMode = kBaseTags, kDrillMode };
    static HCell* Create() { return new WinDoorObjOpt(); }
};

// The source of the clone objects: the scene or the library.
class CloneSrcOpt : public OptionCell<CloneSrcOpt> {
    KALDO_CELL_KEYS(CloneSrcOpt, HCell)
    KALDO_DECLARE_TAGS(1)
public:
    enum : int { kType = kBaseTags };
    static HCell* Create() { return new CloneSrcOpt(); }
};

// The surface clone: how its count is given.
class SurfaceCloneOpt : public OptionCell<SurfaceCloneOpt> {
    KALDO_CELL_KEYS(SurfaceCloneOpt, HCell)
    KALDO_DECLARE_TAGS(1)
public:
    enum : int { kCountMode = kBaseTags };
    static HCell* Create() { return new SurfaceCloneOpt(); }
};

#define KALDO_BARE_OBJECT_OPTION(Name)                \
    class Name : public BareOptionCell {              \
        KALDO_CELL_KEYS(Name, HCell)                  \
    public:                                           \
        static HCell* Create() { return new Name(); } \
    };

KALDO_BARE_OBJECT_OPTION(CloneRailOpt)
KALDO_BARE_OBJECT_OPTION(CloneCollOpt)
KALDO_BARE_OBJECT_OPTION(ArrayCloneOpt)
KALDO_BARE_OBJECT_OPTION(FenceObjOpt)
KALDO_BARE_OBJECT_OPTION(CloneRandOpt)
KALDO_BARE_OBJECT_OPTION(RadialCloneOpt)

#undef KALDO_BARE_OBJECT_OPTION
