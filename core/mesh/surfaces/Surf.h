// The common interface of the surfaces a mesh holds: the planar free-form surface and the NURBS
// surface body. All surfaces of a mesh share its point pool; control points are pool indices, so
// neighbouring surfaces share their boundary points.
#pragma once

#include "core/curves/BBubble.h"
#include "core/curves/BaseSegment.h"
#include "core/curves/GeomPick.h"
#include "core/curves/NurbsSegment.h"
#include "core/curves/NurbsSurface.h"
#include "core/curves/SegmentGeometry.h"
#include "core/curves/SurfPick.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/CSys.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/Pair.h"
#include "core/foundation/Points.h"
#include "core/foundation/Ray.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/mesh/Pol.h"
#include "core/mesh/SurfTopo.h"

#include <type_traits>

// A place on a surface edge: loop, edge of the loop and the parameter on its segment.
template <class T>
struct IhEdgT {
    int ih = -1;
    int edg = -1;
    T t = T(0);
};

// A loop point: loop and point of the loop (point i starts edge i, so it names edge i too).
struct IhPntI {
    int ih = -1;
    int pnt = -1;
};

static_assert(std::is_trivially_copyable_v<IhEdgT<double>> && std::is_trivially_copyable_v<IhPntI>);

// Four values, the sides 0 to 3 of a four-sided region in loop order (side k from corner k to corner
// k + 1).
template <class T>
struct Edg4 {
    T side[4];
    T& operator[](int k) { return side[k]; }
    const T& operator[](int k) const { return side[k]; }
};

class Surf;
using SurfPoints = Points<double>;

// Makes a remap table (source index to own index, -1 = not copied yet) cover n source points.
inline void FitRemapTable(DynamicArray<int>& map, int n)
{
    const int before = map.m_count;
    if (before >= n) return;
    map.ReAlloc(n);
    for (int k = before; k < map.m_count; ++k) map[k] = -1;
}
using SurfTopoD = SurfTopo<double, Surf, BaseSegment<double>>;

class Surf {
public:
    int elem = -1;
    int sketch = -1;
    int mat = -1;

    Surf() = default;
    Surf(const Surf&) = delete;
    Surf& operator=(const Surf&) = delete;
    virtual ~Surf() = default;

    virtual void Copy(const Surf& src, bool newPnt) = 0;
    virtual Surf* Clone(SurfPoints& pnts) const = 0;
    virtual Surf* CloneNewPnt(SurfPoints& pnts) const = 0;
    virtual void ReAllocEdgSeg() = 0;
    virtual void RefreshNewPnt() = 0;
    virtual void RefreshPwBox() = 0;
    virtual void RemapPnt(DynamicArray<int>& map, const SurfPoints& src) = 0;
    virtual void RemapOldPnt(SurfPoints& old) = 0;
    virtual void RemapElmPntToPnt(const SurfPoints& pnts) = 0;
    virtual void SetPntWeight(const GeomPick<double>& pick, double w) = 0;
    // Gives the edge named by the record the segment's pool indices when the counts agree.
    virtual void SetEdgPnts(const BaseSegment<double>& seg, const SurfEdgI& edg) = 0;
    virtual void ArithmeticAddPnt(int n) = 0;
    virtual bool MergeSurfPoints(double tol) = 0;
    virtual bool MergeSurfPointsBB(const Surf& other, double tol) = 0;
    virtual bool MergeSurfPointsBB(const BBox<double, false>& box, const DynamicArray<int>& pnts, double tol) = 0;
    virtual bool MergeSurfPointsBB(const BaseSegment<double>& seg, double tol) = 0;
    virtual bool MergeSurfPointsBB(const NurbsSurface<double>& surf, double tol) = 0;
    virtual void FlipSurf() = 0;
    virtual void AlignSurf(const Vec3<double>& dir) = 0;
    virtual int RefineEdge(const BaseSegment<double>& seg, const IhPntI& at) = 0;
    virtual bool FixSingular(bool& empty) = 0;
    virtual bool FixDegeneratedNorm(bool& bad) = 0;
    virtual bool Extrude(Container<Surf>& out, SurfPoints& pnts, DynamicArray<int>& map,
                         Container<BaseSegment<double>>& edges, const SurfTopoD& topo, const DynamicArray<bool>& sel,
                         const DynamicArray<BRay<double>>& rays, double dist, int grow) const = 0;
    // Neither kind subdivides: nothing changes.
    virtual bool SubDivide(Container<Surf>&, SurfPoints&, Container<Container<NurbsSegment<double>>>&, const SurfTopoD&,
                           int, double, int)
    {
        return false;
    }
    virtual void Freeze(Container<Pol>& out, SurfPoints& pnts, Container<DynamicArray<int>>& edgePnts,
                        const SurfTopoD& topo, int div) const = 0;
    virtual bool CalcPnt(Vec3<double>& p, const GeomPick<double>& pick) const = 0;
    virtual bool CalcPntNorm(BRay<double>& ray, const GeomPick<double>& pick) const = 0;
    virtual bool CalcNorm(Vec3<double>& n) const = 0;
    virtual bool CalcCSys(CSys<double>& cs) const = 0;
    virtual void CalcEdgPnt(Vec3<double>& p, const IhEdgT<double>& at) const = 0;
    virtual void CalcEdgTan(BRay<double>& ray, const IhEdgT<double>& at) const = 0;
    virtual bool CalcEdgNorm(Vec3<double>& n, const IhEdgT<double>& at) const = 0;
    virtual bool CalcEdgPerpOut(BRay<double>& ray, e_Orient orient, const IhEdgT<double>& at) const = 0;
    virtual void CalcIsoPntNorm(Container<Container<Pair<SurfPntI, BRay<double>>>>& perPnt, int surf) const = 0;
    virtual bool CalculateOppositeEdgPick(SurfPick<double>& out, const SurfPick<double>& in) const = 0;
    virtual e_Orient CalcOrient(int ih) const = 0;
    virtual void CalcCenter(Vec3<double>& c) const = 0;
    virtual void ExportPnt(DynamicArray<int>& out, int ih) const = 0;
    virtual void ExportCP(VectorArray<Vec3<double>, double>& out) const = 0;
    virtual bool IsValid() const = 0;
    virtual bool IsNaN() const = 0;
    virtual bool IsEdgAlloc(int edg) const = 0;
    virtual bool IsEdgSingular(int ih, int edg) const = 0;
    virtual bool IsEdgOuterNotSing(int ih, int edg) const = 0;
    virtual bool IsFSurf() const = 0;
    virtual bool IsNSurf() const = 0;
    virtual bool IsLinear() const = 0;
    virtual bool IsFlat(double tol) const = 0;
    virtual bool IsEqual(const Surf& other) const = 0;
    virtual const SurfPoints& Points() const = 0;
    virtual SurfPoints& PointsM() = 0;
    virtual int PickPnt(const GeomPick<double>& pick) const = 0;
    virtual double PickPntWght(const GeomPick<double>& pick) const = 0;
    virtual int IhCount() const = 0;
    virtual int EdgCount(int ih) const = 0;
    virtual const Container<BaseSegment<double>>& operator[](int ih) const = 0;
    virtual Container<BaseSegment<double>>& operator[](int ih) = 0;
    virtual const BBox<double, false>& Box() const = 0;
    virtual const BBox<double, false>& BoxDEFER() = 0;
    virtual const BBubble<double>& Bubble(e_PAxis axis) const = 0;
    virtual const BBubble<double>& BubbleDEFER(e_PAxis axis) = 0;
    virtual const BBubble<double>& BubbleDEFER(int ih, int edg, e_PAxis axis) = 0;

    void CopyAttributes(const Surf& src) { SetElemSketchMat(src.elem, src.sketch, src.mat); }
    void SetElemSketchMat(int e, int s, int m)
    {
        elem = e;
        sketch = s;
        mat = m;
    }
    // Edges over all loops; 0 without loops.
    int CalcEdgCount() const;
    // Copies of the real, non-collapsed boundary edges (indices -1 with newPnt).
    void ExportEdges(Container<BaseSegment<double>>& out, bool newPnt) const;

    // The wall between two segments running the same way: a free-form quadrilateral for two straight
    // ones, a ruled NURBS body for two curved ones, nothing for a mixed pair. pntList is not used.
    static void CreateExtrude2Seg(Container<Surf>& out, SurfPoints& pnts, DynamicArray<int>& pntList,
                                  const BaseSegment<double>& a, const BaseSegment<double>& b);
    // The extrusion wall between edge e of this surface and its offset copy (both reversed first when
    // asked), made when exactly one selected surface uses e; e's points are remapped into p. False
    // when the wall was made along an edge that is not open.
    bool AddExtrudeWall(Container<Surf>& out, SurfPoints& p, DynamicArray<int>& map, const SurfTopoD& topo,
                        const DynamicArray<bool>& sel, const BaseSegment<double>& e, const BaseSegment<double>& copy,
                        bool reverse) const;
    // Fills a region bounded by four chains: one free-form surface when it is flat, else a strip of
    // cells between two opposite chains (the other two sides single segments). The index in out of
    // every surface made is appended to made.
    static void CreatePatch(Container<Surf>& out, SurfPoints& pnts, DynamicArray<int>& made,
                            const Edg4<Container<BaseSegment<double>>>& sides, double tol);
    // Sweeps profile (in its own XY plane) along the rail's pieces of frames: one NURBS body per
    // profile segment and piece, and end caps for an open rail with a closed profile. shape holds one
    // (scale, angle) pair per piece start.
    static void CreateRailLoft(Container<Surf>& out, SurfPoints& pnts,
                               const Container<DynamicArray<CSys<double>>>& rail,
                               const VectorArray<Vec2<double>, double>& shape, bool closedRail,
                               const Container<BaseSegment<double>>& profile, bool closedProfile, double aspect,
                               const Vec2<double>& pivot);
};
