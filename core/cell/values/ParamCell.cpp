// ParamCell: pins the parameter cells' registered bases (the template lives in the header).
#include "core/cell/values/ParamCell.h"

static_assert(IntParamCell::kBaseShortKey == IntCell::kShortKey);
static_assert(FltParamCell::kBaseShortKey == FloatCell::kShortKey);
static_assert(DblParamCell::kBaseShortKey == DblCell::kShortKey);
