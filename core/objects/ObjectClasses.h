// The objects module's classes, each named once (X: registered with its factory).
#pragma once

#include "core/cell/model/Cell.h"

#define KALDO_OBJECT_CLASSES(X, N) \
    X(ec_LibType)                  \
    X(LibOpt)

void AddObjectModuleClasses(CellClassList& list);
