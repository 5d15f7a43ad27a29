// The curve and curve pick instances of both precisions.
#include "core/curves/NurbsCurve.h"

template class NurbsCurve<float>;
template class NurbsCurve<double>;
template class CurPick<float>;
template class CurPick<double>;
