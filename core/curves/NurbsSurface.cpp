// The surfaces in double, and the evaluation the single-precision polygon types use in float.
#include "core/curves/NurbsSurface.h"

template struct DistCut2<double>;
// Explicit instantiation of the class compiles each ordinary member for double, whether or not it
// is used, so a new member must compile with T = double. Member templates such as FootPntIso are
// not covered by this; they are made where a member calls them.
template class NurbsSurface<double>;
template class SurfPick<double>;
template class IsoSurfPick<double>;
template class IterPosDistFunctor2<double>;
template class NSurfPntDistF<double>;
template class NSurfRayDistF<double>;
// The bool picks the fixed parameter: true searches along v on a line u = const, false along u on
// a line v = const. FootPntIso and FootPntAxisIso pass their own isoU through, so both values are
// needed.
template class NSurfIsoRayDist<double, true>;
template class NSurfIsoRayDist<double, false>;
template class NSurfIsoPntDistAxis<double, true>;
template class NSurfIsoPntDistAxis<double, false>;
template bool Iterator<double>::IterateGrid25PntMin(Container<IterPosDistFunctor2<double>>&, const Vec2<double>&,
                                                    const Vec2<double>&, int);
template double ProjectionPntToLine2PntORTHO(const Vec3<double>&, const Vec3<double>&, const Vec3<double>&, int, int);
template void FindRepositionP12bestIndexes_legacy<double>(int&, int&, int&, int&, int, bool);
// The header declares this function and DegreeElevateSurface as extern template, so an including
// file relies on the definitions made here; without them such a file compiles and can then fail to
// link.
template bool RefineKnotSurface(const BKnot<double>&, const BKnot<double>&, const GridArray<Vec4<double>>&,
                                const GridArray<int>*, const DynamicArray<double>&, int, BKnot<double>&,
                                GridArray<Vec4<double>>&, GridArray<int>*);
template bool DegreeElevateSurface(const BKnot<double>&, const BKnot<double>&, const GridArray<Vec4<double>>&, int, int,
                                   BKnot<double>&, BKnot<double>&, GridArray<Vec4<double>>&);
// The points come in by non-const reference, so AddInterp hands over a grid of its own instead of
// pool data.
template bool GlobalSurfInterp(GridArray<Vec3<double>>&, int, int, bool, bool, BKnot<double>&, BKnot<double>&,
                               GridArray<Vec4<double>>&);
template bool InterpolateRu(GridArray<Vec4<double>>&, const DynamicArray<double>&, const BKnot<double>&, int,
                            const GridArray<Vec3<double>>&);
template bool InterpolatePwFromRu(GridArray<Vec4<double>>&, DynamicArray<double>&, const BKnot<double>&,
                                  const BKnot<double>&, int, int, const GridArray<Vec4<double>>&,
                                  const VectorArray<Vec3<double>, double>&, const VectorArray<Vec3<double>, double>&);
template bool InterpolatePwFromRv(GridArray<Vec4<double>>&, const DynamicArray<double>&, const BKnot<double>&,
                                  const BKnot<double>&, int, int, const GridArray<Vec4<double>>&,
                                  const VectorArray<Vec3<double>, double>&, const VectorArray<Vec3<double>, double>&);
template bool LoftInterpRu(const GridArray<Vec4<double>>&, const VectorArray<Vec3<double>, double>&,
                           const VectorArray<Vec3<double>, double>&, const BKnot<double>&, BKnot<double>&, int, bool,
                           bool, GridArray<Vec4<double>>&);
template bool LoftInterpRv(const GridArray<Vec4<double>>&, const VectorArray<Vec3<double>, double>&,
                           const VectorArray<Vec3<double>, double>&, BKnot<double>&, const BKnot<double>&, int, bool,
                           bool, GridArray<Vec4<double>>&);

// Single precision: evaluation only.
template NurbsSurface<float>::NurbsSurface(Points<float>&);
// The list names what is built here for float. Another float member still works where it is
// called, because its body is in the header and is then instantiated in the calling file.
template void NurbsSurface<float>::Copy(const NurbsSurface<float>&, bool);
template void NurbsSurface<float>::CalcPnt(Vec3<float>&, float, float) const;
template void NurbsSurface<float>::CalcDer(Vec3<float>&, Vec3<float>&, Vec3<float>&, float, float) const;
template bool NurbsSurface<float>::CalcNorm(Vec3<float>&, float, float) const;
template bool NurbsSurface<float>::CalcPntNorm(BRay<float>&, float, float) const;
template void NurbsSurface<float>::EvaluateIsoUPoints(VectorArray<Vec3<float>, float>&, float, int) const;
template void NurbsSurface<float>::EvaluateIsoVPoints(VectorArray<Vec3<float>, float>&, float, int) const;
template Vec2<int> NurbsSurface<float>::CalcSpanPntDiv(VectorArray<Vec3<float>, float>&,
                                                       VectorArray<Vec3<float>, float>*, int) const;
// Each coordinate is cast to float before it is folded in, so a float surface and a double one
// whose values round to the same floats give the same sum.
template void NurbsSurface<float>::WangSumF32(unsigned&) const;
