// The build's generated parameter table (C4dParamTable.cpp, written by tools/parammap_gen): each
// owner's records together, the closing record last.
#pragma once

#include "core/cell/args/ParameterMap.h"

extern const s_ParameterMapRecord g_parameter_item_map[];
// The records, the closing one included.
extern const int g_parameter_item_count;
