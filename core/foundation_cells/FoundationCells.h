// Registration list of the framework's own cell classes (enumeration cells and box cells).
#pragma once

#include "core/cell/model/Cell.h"

// The module's classes, each named once (X: registered with its factory).
#define KALDO_FOUNDATION_CELL_CLASSES(X, N) \
    X(ec_DistUnits)                         \
    X(ec_LRC)                               \
    X(ec_DUC)                               \
    X(ec_HV)                                \
    X(ec_2D3D)                              \
    X(ec_SegFull)                           \
    X(ec_SingleAll)                         \
    X(ec_ScaleType)                         \
    X(ec_Corn4)                             \
    X(ec_Edg4)                              \
    X(ec_UVStretchMode)                     \
    X(ec_Cage9)                             \
    X(ec_LayHV)                             \
    X(IntBox)                               \
    X(DblBox)                               \
    X(FltBox)                               \
    X(IntBox2)                              \
    X(DblBox2)                              \
    X(FltBox2)                              \
    X(UnitsData)

void AddFoundationCellClasses(CellClassList& list);
