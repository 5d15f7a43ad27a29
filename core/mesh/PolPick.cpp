// PolPick: the instantiation of the polygon pick in double precision.

#include "core/mesh/PolPick.h"

template class PolPick<double>;
