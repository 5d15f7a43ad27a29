// The adapter's classes, each named once (X: registered with its factory, N: without one).
#pragma once

#include "core/cell/model/Cell.h"

#define KALDO_LIGHTWAVE_CLASSES(X, N) \
    N(LwControl)                      \
    X(LwScene)

void AddLightWaveClasses(CellClassList& list);
