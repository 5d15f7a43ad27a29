// The objects module's classes, each named once (X: registered with its factory).
#pragma once

#include "core/cell/model/Cell.h"

// Lists the module's cell classes once, for expansion with two macros, so code that needs a row
// per class can draw on a single list. Stair goes through N because its constructor takes an
// Elements and the steps tag, so it can't be made without arguments. A class added at the end
// needs a backslash on the line before it.
#define KALDO_OBJECT_CLASSES(X, N) \
    X(ec_BoolMode)                 \
    X(ec_LibType)                  \
    X(ec_StairBeam)                \
    X(ec_StairPlatf)               \
    X(ec_StairRail)                \
    X(ec_StepsType)                \
    X(ArrayCloneOpt)               \
    X(BoolObjOpt)                  \
    X(CloneCollOpt)                \
    X(CloneRailOpt)                \
    X(CloneRandOpt)                \
    X(CloneSrcOpt)                 \
    X(EdgToStairUtil)              \
    X(FenceObjOpt)                 \
    X(LibOpt)                      \
    X(LibOptContCell)              \
    X(PipeObjOpt)                  \
    X(RadialCloneOpt)              \
    X(StepsOpt)                    \
    N(Stair)                       \
    X(SurfaceCloneOpt)             \
    X(UVOpt)                       \
    X(WinDoorObjOpt)

void AddObjectModuleClasses(CellClassList& list);
