// The library host module's classes, each named once (X: registered with its factory).
#pragma once

#include "core/cell/model/Cell.h"

#define KALDO_LIBRARY_HOST_CLASSES(X, N) \
    X(ElementObj)                        \
    X(FenceObj)                          \
    X(ShinglesObj)                       \
    X(WinDoorObj)

void AddLibraryHostClasses(CellClassList& list);
