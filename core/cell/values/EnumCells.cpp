// EnumCells: compiles the enumeration cells with the container, flag and parameter cells (no code).
#include "core/cell/values/EnumCells.h"

#include "core/cell/values/ContCell.h"
#include "core/cell/values/FlagsCell.h"
#include "core/cell/values/ParamCell.h"
