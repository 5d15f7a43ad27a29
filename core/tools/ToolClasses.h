// The tools module's classes, each named once (X: registered with its factory).
#pragma once

#include "core/cell/model/Cell.h"

#define KALDO_TOOL_CLASSES(X, N) \
    X(ArcToolSize)               \
    X(BTool)                     \
    X(CsArea)                    \
    X(CsCloned)                  \
    X(CsTool)                    \
    X(DragTool)                  \
    X(EdgZone)                   \
    X(EditTool)                  \
    X(NetPnt)                    \
    X(RectToolSize)              \
    X(RoundObjOpt)               \
    X(SurfTool)                  \
    X(SurfZone)                  \
    X(Zone)

void AddToolModuleClasses(CellClassList& list);
