// Registration list of the framework's own cell classes (enumeration cells and box cells).
#pragma once

#include "core/cell/Cell.h"

void AddFoundationCellClasses(CellClassList& list);
