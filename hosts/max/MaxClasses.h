// The adapter's cell classes, each named once (X: registered with its factory, N: without one).
#pragma once

#include "core/cell/model/Cell.h"

#define KALDO_MAX_CELL_CLASSES(X, N) N(MaxControl)

void AddMaxClasses(CellClassList& list);
