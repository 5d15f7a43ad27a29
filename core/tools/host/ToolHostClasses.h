// The tools' host-object classes, each named once (N: registered without a factory).
#pragma once

#include "core/cell/model/Cell.h"

#define KALDO_TOOL_HOST_CLASSES(X, N) N(UcsObj)

void AddToolHostClasses(CellClassList& list);
