// The adapter's cell classes, each named once (X: registered with its factory, N: without one).
#pragma once

#include "core/cell/model/Cell.h"

// Holds the adapter's cell classes as a table with two macro parameters, so that the caller
// decides what each entry becomes. MaxControl goes through N, as its Create returns null. The
// table is only text until expanded, so a new entry's header must be included where AddMaxClasses
// is defined.
#define KALDO_MAX_CELL_CLASSES(X, N) \
    N(MaxControl)                    \
    X(MaxDblControl)                 \
    X(MaxIntControl)                 \
    X(MaxBoolControl)                \
    X(MaxStringControl)              \
    X(MaxComboControl)               \
    X(MaxEnumControl)                \
    X(MaxIntVec2Control)             \
    X(MaxDblVec3Control)             \
    X(MaxDblVec4Control)             \
    X(MaxHiddenDataControl)          \
    X(MaxGroupControl)               \
    X(MaxHGroupControl)              \
    X(MaxSeparatorControl)           \
    X(MaxStaticTextControl)          \
    X(MaxBtnControl)                 \
    X(MaxGxControl)                  \
    X(MaxLibViewControl)             \
    X(MaxNumPanel)

void AddMaxClasses(CellClassList& list);
