// NurbsFreeze: the single-precision tessellation of a NURBS surface for the 'WSUR' polygon type:
// points, one normal per point, shaded polygons of one size, boundary loops (point indices) and
// iso-parameter lines. A face is bounded by closed curves (an outline and holes) and triangulated
// in its plane; a control net is sampled span by span into quads.
#pragma once

#include "core/curves/NurbsCurve.h"
#include "core/curves/NurbsSurface.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/VectorArray.h"

template <class T>
class NurbsFreeze {
public:
    // A mesh with more points (iso-line samples included) is not built: only a hostile tag or
    // options file asks for one.
    static constexpr long long kMaxPoints = 1LL << 20;

    Container<DynamicArray<int>> loops;
    Container<VectorArray<Vec3<T>, T>> isoLines;
    DynamicArray<int> polygons;
    int polSize = 0;
    DynamicArray<Vec3<T>> normals;
    VectorArray<Vec3<T>, T> points;

    // Empties every array.
    void Reset();
    bool IsEmpty() const { return points.m_count == 0 && loops.Count() == 0 && isoLines.Count() == 0; }

    // The face bounded by the curves: curve 0 the outline, the others holes. Each curve's span
    // samples become points and a loop; the outline's plane and turning sense orient the holes and
    // the triangles, which face the normal of the outline's three characteristic points.
    void AllocFSurf(Container<NurbsCurve<T>>& curves, int divisions, bool normals, bool triangulate);
    // The net sampled span by span with a normal per sample: quads (wrapping in an unclamped
    // direction), the boundary loops of the clamped directions and the interior iso-lines.
    void AllocNSurf(NurbsSurface<T>& surface, int divisions, bool normals);
};

extern template class NurbsFreeze<float>;

// The mesh's invariants: polygons a whole number of polSize indices (none when polSize is 0),
// every polygon and loop index one of its points, one normal per point or none, at most kMaxPoints
// points with the iso-lines' samples. False with a text in why when one does not hold.
bool CheckFreeze(const NurbsFreeze<float>& mesh, const char** why);
