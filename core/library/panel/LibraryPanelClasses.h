// The library panel module's classes, each named once (X: registered with its factory; N: with a
// factory that makes nothing).
#pragma once

#include "core/cell/model/Cell.h"

#define KALDO_LIBRARY_PANEL_CLASSES(X, N) N(PanGxControl)

void AddLibraryPanelClasses(CellClassList& list);
