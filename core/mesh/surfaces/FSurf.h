// The planar surface: an outer loop and any number of hole loops, each a closed chain of segments
// over the mesh's point pool.
#pragma once

#include "core/curves/NurbsCurve.h"
#include "core/foundation/ItemObj.h"
#include "core/mesh/surfaces/Surf.h"

// Sum of the signed turning angles of consecutive point triples, without wrap-around (0 for fewer
// than 3 points); a zero cross product counts as a right turn.
template <class T>
T CalculateArrayACWvalue(const VectorArray<Vec2<T>, T>& p);

class FSurf final : public Surf {
public:
    SurfPoints* pnts;  // not owned
    Container<NurbsCurve<double>> loops;

    explicit FSurf(SurfPoints& p) : pnts(&p) {}
    FSurf(SurfPoints& p, const FSurf& src, bool newPnt);
    FSurf(SurfPoints& p, const Container<BaseSegment<double>>& segs);

    NurbsCurve<double>* AddEmptyCurM(int grow);
    void AllocPolygon(DynamicArray<int>& idx);
    void AllocPolygon(Container<DynamicArray<int>>& lists);
    // Loops from a mesh polygon; edges the topology holds are taken over with their geometry.
    void AllocPolygon(const Pol& pol, const SurfTopoD& topo);
    // One loop from a chain of segments, closed when open; false for nothing or one straight segment.
    bool AllocPatchRemap(const Container<BaseSegment<double>>& segs, SurfPoints& src, bool remap);

    void Copy(const Surf& src, bool newPnt) override;
    Surf* Clone(SurfPoints& p) const override;
    Surf* CloneNewPnt(SurfPoints& p) const override;
    void ReAllocEdgSeg() override {}
    void RefreshNewPnt() override;
    void RefreshPwBox() override;
    void RemapPnt(DynamicArray<int>& map, const SurfPoints& src) override;
    void RemapOldPnt(SurfPoints& old) override;
    void RemapElmPntToPnt(const SurfPoints& p) override;
    void SetPntWeight(const GeomPick<double>& pick, double w) override;
    void SetEdgPnts(const BaseSegment<double>& seg, const SurfEdgI& edg) override;
    void ArithmeticAddPnt(int n) override;
    bool MergeSurfPoints(double tol) override;
    bool MergeSurfPointsBB(const Surf& other, double tol) override;
    bool MergeSurfPointsBB(const BBox<double, false>& box, const DynamicArray<int>& list, double tol) override;
    bool MergeSurfPointsBB(const BaseSegment<double>& seg, double tol) override;
    bool MergeSurfPointsBB(const NurbsSurface<double>& surf, double tol) override;
    void FlipSurf() override;
    void AlignSurf(const Vec3<double>& dir) override;
    int RefineEdge(const BaseSegment<double>& seg, const IhPntI& at) override;
    bool FixSingular(bool& empty) override;
    bool FixDegeneratedNorm(bool& bad) override;
    bool Extrude(Container<Surf>& out, SurfPoints& p, DynamicArray<int>& map, Container<BaseSegment<double>>& edges,
                 const SurfTopoD& topo, const DynamicArray<bool>& sel, const DynamicArray<BRay<double>>& rays,
                 double dist, int grow) const override;
    void Freeze(Container<Pol>& out, SurfPoints& p, Container<DynamicArray<int>>& edgePnts, const SurfTopoD& topo,
                int div) const override;
    bool CalcPnt(Vec3<double>& p, const GeomPick<double>& pick) const override;
    bool CalcPntNorm(BRay<double>& ray, const GeomPick<double>& pick) const override;
    bool CalcNorm(Vec3<double>& n) const override;
    // The same, the loop's points sampled into work (kept by a caller asking many surfaces).
    bool CalcNorm(Vec3<double>& n, VectorArray<Vec3<double>, double>& work) const;
    bool CalcCSys(CSys<double>& cs) const override;
    void CalcEdgPnt(Vec3<double>& p, const IhEdgT<double>& at) const override;
    void CalcEdgTan(BRay<double>& ray, const IhEdgT<double>& at) const override;
    bool CalcEdgNorm(Vec3<double>& n, const IhEdgT<double>& at) const override;
    bool CalcEdgPerpOut(BRay<double>& ray, e_Orient orient, const IhEdgT<double>& at) const override;
    void CalcIsoPntNorm(Container<Container<Pair<SurfPntI, BRay<double>>>>& perPnt, int surf) const override;
    bool CalculateOppositeEdgPick(SurfPick<double>&, const SurfPick<double>&) const override { return false; }
    e_Orient CalcOrient(int ih) const override;
    void CalcCenter(Vec3<double>& c) const override;
    void ExportPnt(DynamicArray<int>& out, int ih) const override;
    void ExportCP(VectorArray<Vec3<double>, double>& out) const override;
    bool IsValid() const override;
    bool IsNaN() const override;
    bool IsEdgAlloc(int) const override { return true; }
    bool IsEdgSingular(int ih, int edg) const override;
    bool IsEdgOuterNotSing(int ih, int edg) const override;
    bool IsFSurf() const override { return true; }
    bool IsNSurf() const override { return false; }
    bool IsLinear() const override;
    bool IsFlat(double) const override { return false; }
    bool IsEqual(const Surf& other) const override;
    const SurfPoints& Points() const override { return *pnts; }
    SurfPoints& PointsM() override { return *pnts; }
    int PickPnt(const GeomPick<double>& pick) const override;
    double PickPntWght(const GeomPick<double>& pick) const override;
    int IhCount() const override { return loops.Count(); }
    int EdgCount(int ih) const override;
    const Container<BaseSegment<double>>& operator[](int ih) const override;
    Container<BaseSegment<double>>& operator[](int ih) override;
    const BBox<double, false>& Box() const override;
    const BBox<double, false>& BoxDEFER() override;
    const BBubble<double>& Bubble(e_PAxis axis) const override;
    const BBubble<double>& BubbleDEFER(e_PAxis axis) override;
    const BBubble<double>& BubbleDEFER(int ih, int edg, e_PAxis axis) override;

    // One list of boundary point indices per loop.
    void ExportPnt(Container<DynamicArray<int>>& out) const;

    // Splits the loops' segments at picked edge points: one list per loop, each entry an edge index
    // with a pool point and its pick, ordered by edge. Picks at a segment's ends are ignored.
    void IncludePicks(const Container<Container<ItemObj<int, ItemObj<int, SurfPick<double>>>>>& picks);
    // Is p inside the outer loop and outside every hole, seen along axis?
    bool IsPntInsideFSurf(const Vec3<double>& p, e_PAxis axis, double tol) const;

private:
    template <class F>
    bool MergeLoopPoints(const BBox<double, false>& box, double tol, F merge);
    const BaseSegment<double>* Seg(int ih, int edg) const;
    BaseSegment<double>* SegM(int ih, int edg);

    Container<BaseSegment<double>> m_none;  // answer for a loop that is not there
    BBox<double, false> m_noBox{};
    BBubble<double> m_noBubble{};
};
