// The cut value instances of both precisions.
#include "core/curves/UniCut.h"

template class Val<float>;
template class Val<double>;
template class UniCut<float>;
template class UniCut<double>;
