#include "core/cell/values/EnumCells.h"

#include "core/cell/values/ContCell.h"
#include "core/cell/values/FlagsCell.h"
#include "core/cell/values/ParamCell.h"
