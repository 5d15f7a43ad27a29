#include "core/cell/ParamCell.h"

static_assert(IntParamCell::kBaseShortKey == IntCell::kShortKey);

void AddParamCellClasses(CellClassList& list) { AddCellClass<IntParamCell>(list); }
