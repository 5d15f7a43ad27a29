// The adapter's classes, each named once (X: registered with its factory, N: without one).
#pragma once

#include "core/cell/model/Cell.h"

// Keeps the class list as a macro that takes two macros, so a caller decides what each entry
// expands to. C4dControl goes through N because its own Create returns null; G_C4dChoiceTool goes
// through X although its Create makes a plain HCell.
#define KALDO_C4D_CLASSES(X, N) \
    N(C4dControl)               \
    X(C4dBoolControl)           \
    X(C4dBtnControl)            \
    X(C4dComboControl)          \
    X(C4dDblControl)            \
    X(C4dDblVec3Control)        \
    X(C4dDblVec4Control)        \
    X(C4dEnumControl)           \
    X(C4dGroupControl)          \
    X(C4dGxControl)             \
    X(C4dHGroupControl)         \
    X(C4dHiddenDataControl)     \
    X(C4dIntControl)            \
    X(C4dIntVec2Control)        \
    X(C4dLibViewControl)        \
    X(C4dSeparatorControl)      \
    X(C4dStaticTextControl)     \
    X(C4dStringControl)         \
    X(G_C4dChoiceTool_Edit)     \
    X(G_C4dChoiceTool)

void AddC4dClasses(CellClassList& list);
