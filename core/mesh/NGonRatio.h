#pragma once
// Quality scores of an n-gon: the ngon.length consecutive chain entries from ngon.first (cyclic over
// the chain), whose entries index 2D points. The corner angle (0 .. pi) is taken between the vectors to
// the piece's previous and next corners.

#include "core/foundation/ArrayFunction.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"

// n / sum |angle - (pi - 2pi/n)|: high for pieces close to a regular n-gon; the largest double when
// the sum is 0 or n is not positive.
double NGonRatioUniform(const VectorArray<Vec2<double>, double>& pts, const DynamicArray<int>& chain,
                        const Interval1D& ngon);

// Triangle: 1 / the smallest |angle - pi/2|; quad: 1 / the mean |angle - pi/2|; the largest double when
// that deviation is 0; 0 for any other corner count.
double NGonRatioQUADTRI_90DEG(const VectorArray<Vec2<double>, double>& pts, const DynamicArray<int>& chain,
                              const Interval1D& ngon);
