// Both precisions of the NURBS numerics and the segments, instantiated once so that an error in either fails the
// build. Their headers declare each of them extern, so that including files do not make them again.
#include "core/curves/BKnot.h"
#include "core/curves/CurveFit.h"
#include "core/curves/LineSegment.h"
#include "core/curves/LinearSolver.h"
#include "core/curves/NurbsSegment.h"
#include "core/curves/SurfacePoint.h"

// Turns one list of templates into explicit instantiations for whichever number type is passed as
// T, and the uses below the list run it for each precision. A class entry instantiates the
// ordinary members of that class but not its member templates, which is why the BKnot knot
// calculations have entries of their own for Vec3 and Vec4 points, while Iterator's member
// templates are still made where they are used. Function entries are matched by signature, so a
// changed parameter in a header must be changed here too. Dropping an entry that a header declares
// extern can leave its callers without a definition at link time.
#define KALDO_CURVES_INSTANCES(T)                                                                                      \
    template class BKnot<T>;                                                                                           \
    template class KnotInsert<T>;                                                                                      \
    template class GridArray<T>;                                                                                       \
    template bool BKnot<T>::CalculateUkEq95(DynamicArray<T>&, DynamicArray<T>&, const VectorArray<Vec3<T>, T>&, int,   \
                                            bool);                                                                     \
    template bool BKnot<T>::CalculateUkEq95(DynamicArray<T>&, DynamicArray<T>&, const VectorArray<Vec4<T>, T>&, int,   \
                                            bool);                                                                     \
    template bool BKnot<T>::CalculateAveragedUKnot(DynamicArray<T>&, int, bool, int, int, const GridArray<Vec3<T>>&);  \
    template bool BKnot<T>::CalculateAveragedUKnot(DynamicArray<T>&, int, bool, int, int, const GridArray<Vec4<T>>&);  \
    template bool BKnot<T>::CalculateAveragedVKnot(DynamicArray<T>&, int, bool, int, int, const GridArray<Vec3<T>>&);  \
    template bool BKnot<T>::CalculateAveragedVKnot(DynamicArray<T>&, int, bool, int, int, const GridArray<Vec4<T>>&);  \
    template void BasisFuns(int, T, const BKnot<T>&, T*);                                                              \
    template void DersBasisFuns(int, T, int, const BKnot<T>&, T(&)[4][4]);                                             \
    template void DersBasisFuns(int, T, int, const BKnot<T>&, GridArray<T>&);                                          \
    template void CurvePoint(const VectorArray<Vec4<T>, T>&, const BKnot<T>&, T, Vec3<T>&);                            \
    template void CurvePoint2d(const VectorArray<Vec3<T>, T>&, const BKnot<T>&, T, Vec2<T>&);                          \
    template void CurveDerivsAlg1(const BKnot<T>&, const Vec4<T>*, T, int, Vec3<T>*, T*);                              \
    template void RatCurveDerivs(const Vec3<T>*, const T*, int, Vec3<T>*);                                             \
    template bool RefineKnotCurvSeg(const BKnot<T>&, const VectorArray<Vec4<T>, T>&, const DynamicArray<int>&,         \
                                    const DynamicArray<T>&, BKnot<T>&, VectorArray<Vec4<T>, T>&, DynamicArray<int>&);  \
    template void SurfacePoint(int, const BKnot<T>&, int, const BKnot<T>&, const Vec4<T>* const*, T, T, Vec3<T>&);     \
    template void SurfaceDerivsAlg1(int, const BKnot<T>&, int, const BKnot<T>&, const Vec4<T>* const*, T, T, int,      \
                                    Vec3<T>* const*, T* const*);                                                       \
    template void RatSurfaceDerivs(const Vec3<T>* const*, const T* const*, int, Vec3<T>* const*);                      \
    template bool CalculateLUDecomposition(GridArray<T>&, GridArray<T>&, GridArray<T>*, DynamicArray<T>*);             \
    template bool ForwardSolver(const GridArray<T>&, DynamicArray<T>&, const DynamicArray<T>&);                        \
    template bool BackwardSolver(const GridArray<T>&, DynamicArray<T>&, const DynamicArray<T>&);                       \
    template bool LinearEquationsSolver(GridArray<T>&, DynamicArray<T>&, DynamicArray<T>&);                            \
    template bool LinearEquationsSolverPw4(GridArray<T>&, GridArray<T>&, VectorArray<Vec4<T>, T>&);                    \
    template bool GlobalCurveInterp(VectorArray<Vec3<T>, T>&, int, bool, bool, BKnot<T>&, VectorArray<Vec4<T>, T>&,    \
                                    DynamicArray<T>&);                                                                 \
    template bool GlobalCurveAprox(const VectorArray<Vec3<T>, T>&, int, int, BKnot<T>&, VectorArray<Vec4<T>, T>&,      \
                                   DynamicArray<T>&);                                                                  \
    template bool GlobalCurveAproxVn(const VectorArray<Vec3<T>, T>&, const DynamicArray<IdxItem<T>>&, const BKnot<T>&, \
                                     const DynamicArray<T>&, const VectorArray<Vec4<T>, T>&, VectorArray<Vec4<T>, T>&, \
                                     bool*);                                                                           \
    template bool DegreeElevateCurve(const BKnot<T>&, const VectorArray<Vec4<T>, T>&, int, BKnot<T>&,                  \
                                     VectorArray<Vec4<T>, T>&);                                                        \
    template int ArrayFindNeighbourRedundantCount(const DynamicArray<T>&, int);                                        \
    template bool ArraySubDivide<DynamicArray<T>, T>(DynamicArray<T>&, int);                                           \
    template class BBubble<T>;                                                                                         \
    template class DistCut<T>;                                                                                         \
    template class GeomPick<T>;                                                                                        \
    template struct EdgSpot<T>;                                                                                        \
    template class NurbsSegArc<T>;                                                                                     \
    template T Arc3PntLength(const Vec3<T>&, const Vec3<T>&, const Vec3<T>&);                                          \
    template void FindRepositionP12bestIndexes(DynamicArray<int>&, DynamicArray<int>&, const DynamicArray<T>&, int,    \
                                               int);                                                                   \
    template e_Orient CheckACWpAxis(const Vec3<T>&, const Vec3<T>&, int);                                              \
    template class BaseSegment2<T>;                                                                                    \
    template class LineSegment2D<T>;                                                                                   \
    template class NurbsSegment2D<T>;                                                                                  \
    template class BaseSegment<T>;                                                                                     \
    template class LineSegment<T>;                                                                                     \
    template class NurbsSegment<T>;                                                                                    \
    template class NSegPntDistF<T>;                                                                                    \
    template class NSegPntDistAxisF<T>;                                                                                \
    template class NSegRayDistF<T>;                                                                                    \
    template class Iterator<T>;

// T is replaced as a token throughout the list, so with float the ForwardSolver entry takes
// GridArray<float> and DynamicArray<float>, and the template argument is deduced from those types.
// No semicolon follows the call because the last entry in the list brings its own. Each type may
// be passed only once, as a program may hold just one explicit instantiation definition of a given
// specialization. For the same reason intersectStraightLinesAxis stands outside the list: its
// signature names double rather than T, so both expansions would define the same function. The
// calls must stay below the includes, where the template definitions are visible, and above the
// #undef.
KALDO_CURVES_INSTANCES(float)
KALDO_CURVES_INSTANCES(double)

template bool intersectStraightLinesAxis<void>(Vec3<double>&, const Vec3<double>&, const Vec3<double>&,
                                               const Vec3<double>&, const Vec3<double>&, int);

#undef KALDO_CURVES_INSTANCES
