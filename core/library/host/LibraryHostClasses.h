// The library host module's classes, each named once (X: registered with its factory; N: with a
// factory that makes nothing, their owners building them on their elements).
#pragma once

#include "core/cell/model/Cell.h"

#define KALDO_LIBRARY_HOST_CLASSES(X, N) \
    N(ArrayCloneObj)                     \
    N(CloneObj)                          \
    X(ElementObj)                        \
    X(FenceObj)                          \
    N(LineCloneObj)                      \
    N(PointCloneObj)                     \
    N(RadialCloneObj)                    \
    X(ShinglesObj)                       \
    N(SurfaceCloneObj)                   \
    X(WinDoorObj)

void AddLibraryHostClasses(CellClassList& list);
