// The panel module's classes, each named once (X: registered with its factory; N: with a factory
// that makes nothing).
#pragma once

#include "core/gx/panel/ObjPanel.h"
#include "core/gx/panel/ObjPanelSwitchCase.h"
#include "core/gx/panel/PanDblVec3Control.h"
#include "core/gx/panel/PanEnumControl.h"
#include "core/gx/panel/PanGroupControl.h"
#include "core/gx/panel/PanIntControl.h"

// Names every panel class in one place and hands it to the macro the caller passes as X or N;
// AddPanelClasses expands it to fill a class list. The entries expand back to back with nothing
// between them, so the macros passed must end their own statements.
#define KALDO_PANEL_CLASSES(X, N) \
    X(ObjPanel)                   \
    N(ObjPanelControl)            \
    X(ObjPanelSwitch)             \
    X(ObjPanelCase)               \
    N(PanIntControl)              \
    N(PanDblControl)              \
    N(PanEnumControl)             \
    N(PanComboControl)            \
    N(PanIntVec2Control)          \
    N(PanDblVec3Control)          \
    N(PanDblVec4Control)          \
    N(PanGroupControl)            \
    N(PanHGroupControl)           \
    N(PanStaticTextControl)       \
    N(PanHiddenDataControl)       \
    N(PanBtnControl)              \
    N(PanBoolControl)             \
    N(PanStringControl)           \
    N(PanLibViewControl)          \
    N(PanSeparatorControl)

// The corpus test calls this first and then adds its test classes to the same list.
void AddPanelClasses(CellClassList& list);
