// PolPick, PolObjPick: the instantiations of the polygon picks in double precision.

#include "core/mesh/PolPick.h"

template class PolPick<double>;
template class PolObjPick<double>;
