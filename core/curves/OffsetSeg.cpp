// The offset piece instances of both precisions.
#include "core/curves/OffsetSeg.h"

template struct NOffsetParam<float>;
template struct NOffsetParam<double>;
template class OffsetSegCS<float>;
template class OffsetSegCS<double>;
