#include "core/cell/ParamCell.h"

static_assert(IntParamCell::kBaseShortKey == IntCell::kShortKey);
static_assert(FltParamCell::kBaseShortKey == FloatCell::kShortKey);
static_assert(DblParamCell::kBaseShortKey == DblCell::kShortKey);

void AddParamCellClasses(CellClassList& list)
{
    AddCellClass<IntParamCell>(list);
    AddCellClass<FltParamCell>(list);
    AddCellClass<DblParamCell>(list);
}
