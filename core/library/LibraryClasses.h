// The library module's classes, each named once (X: registered with its factory, N: with a
// factory that makes nothing).
#pragma once

#include "core/cell/model/Cell.h"

#define KALDO_LIBRARY_CLASSES(X, N) \
    X(AddLibTool)                   \
    X(AddLibView)                   \
    X(AddToLibUtil)                 \
    X(BShapeLibrary)                \
    X(Lib)                          \
    X(LibDir)                       \
    X(LibFile)                      \
    X(LibItem)                      \
    X(LibTypeView)                  \
    N(LibView)                      \
    X(ShinglesPresetCell)           \
    X(WinDoorView)

void AddLibraryModuleClasses(CellClassList& list);
