#pragma once
// Extrusion helpers of the polygon mesh: the scale modes of Polys::ScaleLast and the node distances
// of a point grid used as wall UVs.

#include "core/foundation/GridArray.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"

// Values of ec_ScaleType as Polys::ScaleLast reads them: along cs's X axis, in cs's XY plane, or
// uniform (local z by |f|).
enum e_ScaleType : int { ScaleAlongAxis = 0, ScaleInPlane = 1, ScaleUniform = 2 };

// out(j, k): x the distance of node (j, k) from the first row along its column, y from the first
// column along its row, summed over the grid lines. A step to a point index outside points adds 0.
// An empty grid gives an empty out.
template <class T>
void CalculateDistancesFromPntGrid(GridArray<Vec2<T>>& out, const VectorArray<Vec3<T>, T>& points,
                                   const GridArray<int>& grid);

extern template void CalculateDistancesFromPntGrid<double>(GridArray<Vec2<double>>&,
                                                           const VectorArray<Vec3<double>, double>&,
                                                           const GridArray<int>&);
