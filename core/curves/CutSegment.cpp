// Both precisions of the cut records, the segment pieces and the plane line intersection.
#include "core/curves/CutSegment.h"

// Dropping a CutSegment line here leaves its users with unresolved symbols at link time, since the
// header's extern declarations stop them instantiating it.
template class Bubble2Pnt<float>;
template class Bubble2Pnt<double>;
template class CutSegment<float>;
template class CutSegment<double>;
template bool intersectLinesAxis_roundEnds(float&, float&, const Vec3<float>&, const Vec3<float>&, const Vec3<float>&,
                                           const Vec3<float>&, const Range<float>&, const Range<float>&, float,
                                           e_PAxis);
// T is deduced from this parameter list, so a signature change in the header must be repeated here
// and in its extern macro.
template bool intersectLinesAxis_roundEnds(double&, double&, const Vec3<double>&, const Vec3<double>&,
                                           const Vec3<double>&, const Vec3<double>&, const Range<double>&,
                                           const Range<double>&, double, e_PAxis);
