#include "core/cell/values/FlagsCell.h"
