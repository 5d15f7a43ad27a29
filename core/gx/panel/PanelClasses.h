// The panel module's classes, each named once (X: registered with its factory; N: with a factory
// that makes nothing).
#pragma once

#include "core/gx/panel/ObjPanel.h"
#include "core/gx/panel/ObjPanelSwitchCase.h"

#define KALDO_PANEL_CLASSES(X, N) \
    X(ObjPanel)                   \
    N(ObjPanelControl)            \
    X(ObjPanelSwitch)             \
    X(ObjPanelCase)

void AddPanelClasses(CellClassList& list);
