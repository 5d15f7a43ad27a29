// The curves module's classes, each named once (X: registered with its factory, N: with one that
// makes nothing; a host makes its own materials).
#pragma once

#include "core/cell/model/Cell.h"

#define KALDO_CURVE_CLASSES(X, N) N(BMaterial) X(MaterialsCell)

void AddCurveModuleClasses(CellClassList& list);
