// The scene module's classes, each named once (X: registered with its factory).
#pragma once

#include "core/cell/model/Cell.h"

// Applies X or N to the scene classes in the order written; DocObj and GObj go through N. No
// separator stands between entries, so each macro must expand to something complete.
#define KALDO_SCENE_CLASSES(X, N) \
    X(AutoUcsCmd)                 \
    X(BetaTestCmd)                \
    X(ChainConstr)                \
    X(Choice)                     \
    N(DocObj)                     \
    X(FixUcsCmd)                  \
    N(GObj)                       \
    X(GridCmd)                    \
    X(CleanupCmd)                 \
    X(CollapseCmd)                \
    X(ConvertCmd)                 \
    X(Constr)                     \
    X(CornUcsConstr)              \
    X(RayUcsConstr)               \
    X(Scene)                      \
    X(UcsConstr)                  \
    X(Ucs)                        \
    X(ValType)

// Defined out of line, so callers need none of the class headers.
void AddSceneModuleClasses(CellClassList& list);
