// The plane intersection of two lines and the float/double instances of the curve cut data.
#include "core/curves/CutCurve.h"

bool intersectStraightLinesNormAxis(Vec3<double>& r, const Vec3<double>& p, const Vec3<double>& d,
                                    const Vec3<double>& q, const Vec3<double>& e, e_PAxis axis)
{
    if (axis < PAXIS_X || axis > PAXIS_NZ) return false;
    const int x = xpaxis[axis], y = ypaxis[axis];
    const double det = d[y] * e[x] - d[x] * e[y];
    if (det > -1e-10 && det < 1e-10) return false;
    const Vec3<double> w = q - p;
    const double t = (w[x] * e[y] - w[y] * e[x]) / (d[x] * e[y] - d[y] * e[x]);
    r = p + d * t;
    return true;
}

template class CutCurve<float>;
template class CutCurve<double>;
