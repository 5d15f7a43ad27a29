// The tools module's classes, each named once (X: registered with its factory; N: registered
// making nothing, an abstract base).
#pragma once

#include "core/cell/model/Cell.h"

// Holds the module's class list as one macro that applies X or N to each name, so whoever expands
// it decides what happens per class. AddToolModuleClasses passes the registering macros and fills
// a CellClassList from it. A new class needs one line here, with a backslash on every line but the
// last, or the macro ends early.
#define KALDO_TOOL_CLASSES(X, N)    \
    X(ArcTool)                      \
    X(ArcToolSize)                  \
    X(BTool)                        \
    X(ChainHPick)                   \
    X(ContNetPnt)                   \
    X(CsArea)                       \
    X(CsCloned)                     \
    X(CsTool)                       \
    X(DragTool)                     \
    X(EdgZone)                      \
    X(EditTool)                     \
    X(HCellVerTestUtil)             \
    X(HCellVerTestUtil_ExecuteTest) \
    X(HPick)                        \
    X(KaldoOptUtil)                 \
    X(NetPnt)                       \
    X(NetTool)                      \
    X(PatchTool)                    \
    X(PatchZone)                    \
    X(PointCsTool)                  \
    X(PointTool)                    \
    X(PosHPick)                     \
    X(ProfileHPick)                 \
    X(ProfileTool)                  \
    X(ProfileZone)                  \
    X(QuadTool)                     \
    X(RectCorn)                     \
    X(RectTool)                     \
    X(RectToolSize)                 \
    X(RoundObjOpt)                  \
    X(RoundTool)                    \
    X(RoundZone)                    \
    X(SegTool)                      \
    X(SegValZone)                   \
    X(SegZone)                      \
    X(SurfTool)                     \
    X(SurfZone)                     \
    N(Util)                         \
    X(Zone)

// Callers need only this declaration; the table is expanded in the one source file that includes
// the class headers.
void AddToolModuleClasses(CellClassList& list);
