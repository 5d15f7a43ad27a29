// The module's classes, each named once (X: registered with its factory).
#pragma once

#include "core/cell/model/Cell.h"

#define KALDO_OPTION_COMMAND_CLASSES(X, N) \
    X(ResetOptCmd)                         \
    X(WebForumCmd)                         \
    X(WebSupportCmd)

void AddOptionCommandClasses(CellClassList& list);
