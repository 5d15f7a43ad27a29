// The objects' classes on the host object layer, each named once (X: registered with its
// factory; N: registered without one).
#pragma once

#include "core/cell/model/Cell.h"

#define KALDO_OBJECT_HOST_CLASSES(X, N) \
    X(ArcsecObj)                        \
    X(ArcStairObj)                      \
    X(AutoRoofObj)                      \
    N(BoolObj)                          \
    X(BoxObj)                           \
    X(CylObj)                           \
    X(ExtendRoofObj)                    \
    X(FloorObj)                         \
    X(KaldoObj)                         \
    X(LineRoofObj)                      \
    X(LineStairObj)                     \
    X(NGonRoofObj)                      \
    N(PickObj)                          \
    X(PipeObj)                          \
    X(RectRoofObj)                      \
    X(RectStairObj)                     \
    X(SphObj)                           \
    X(SpiralStairObj)                   \
    X(WallObj)

void AddObjectHostClasses(CellClassList& list);
