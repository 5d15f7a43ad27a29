#include "core/mesh/PolPick.h"

template class PolPick<double>;
