// FlagsCell: compiles the flag cells' header on its own (no code).
#include "core/cell/values/FlagsCell.h"
