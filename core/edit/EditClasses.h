// The edit module's classes, each named once (X: registered with its factory).
#pragma once

#include "core/cell/model/Cell.h"

// Names the module's classes once and leaves the work to the two macros the caller passes in, so
// one list can serve different expansions. X receives the classes with a working factory, N the
// others; LoftTool is under N because its Create returns null. Each line but the last needs its
// trailing backslash.
#define KALDO_EDIT_CLASSES(X, N) \
    X(RandUVOpt)                 \
    X(VectorTool)                \
    X(ec_TVecMode)               \
    X(AngleTool)                 \
    X(CircTool)                  \
    X(MoveUtil)                  \
    X(JoinUtil)                  \
    X(ExplodeUtil)               \
    X(RotateUtil)                \
    X(ScaleUtil)                 \
    X(MirrorUtil)                \
    N(UVUtil)                    \
    X(RectUVUtil)                \
    X(RandUVUtil)                \
    X(QuadUVUtil)                \
    N(CutUtil)                   \
    X(ArcCutUtil)                \
    X(CircCutUtil)               \
    X(PointCutUtil)              \
    X(KnifeUtil)                 \
    X(LineCutUtil)               \
    X(RectCutUtil)               \
    X(ArrayTool)                 \
    X(AdjustTool)                \
    N(LoftTool)

void AddEditModuleClasses(CellClassList& list);
