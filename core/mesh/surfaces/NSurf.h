// The NURBS surface body: one tensor-product surface over the mesh's point pool, seen as a face with
// one loop of four edges (column 0, the last row, the last column, row 0).
#pragma once

#include "core/foundation/GridArray.h"
#include "core/foundation/ItemObj.h"
#include "core/foundation/SObject.h"
#include "core/mesh/BEdge.h"
#include "core/mesh/surfaces/Surf.h"

class NSurf final : public Surf {
public:
    SObject<NurbsSurface<double>> surface;

    explicit NSurf(SurfPoints& p);
    NSurf(SurfPoints& p, const NSurf& src, bool newPnt);
    // Takes the surface over.
    explicit NSurf(NurbsSurface<double>* s) : surface(s) {}

    // Every cell's surface, row by row, into a new body appended to out; the cells are left empty.
    static void MoveNSurfGrid(Container<Surf>& out, GridArray<SObject<NurbsSurface<double>>>& grid);

    // Fills the empty surface from two, three or four boundary edges; false when the edges do not
    // chain, opposite segments cannot be given common knots, or the patch fails.
    bool Patch(Container<BEdge>& bound);
    // Lofts through the sections; false for fewer than two, for sections that cannot be given
    // common knots, or when the loft fails.
    bool Loft(Container<BEdge>& sections, bool closed, double startD, double endD);
    // Splits the surface along the iso lines through picked edge points (each entry: a pool point
    // with its edge pick) into pieces appended to out, row by row, joined and sharing the picked
    // points. The body itself is not changed.
    void IncludePicks(Container<NurbsSurface<double>>& out,
                      const Container<ItemObj<int, ItemObj<int, SurfPick<double>>>>& picks, double tol) const;

    void Copy(const Surf& src, bool newPnt) override;
    Surf* Clone(SurfPoints& p) const override;
    Surf* CloneNewPnt(SurfPoints& p) const override;
    void ReAllocEdgSeg() override;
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
    bool MergeSurfPointsBB(const NurbsSurface<double>& other, double tol) override;
    void FlipSurf() override;
    void AlignSurf(const Vec3<double>& dir) override;
    int RefineEdge(const BaseSegment<double>& seg, const IhPntI& at) override;
    bool FixSingular(bool& empty) override;
    bool FixDegeneratedNorm(bool& bad) override
    {
        bad = false;
        return false;
    }
    bool Extrude(Container<Surf>& out, SurfPoints& p, DynamicArray<int>& map, Container<BaseSegment<double>>& edges,
                 const SurfTopoD& topo, const DynamicArray<bool>& sel, const DynamicArray<BRay<double>>& rays,
                 double dist, int grow) const override;
    void Freeze(Container<Pol>& out, SurfPoints& p, Container<DynamicArray<int>>& edgePnts, const SurfTopoD& topo,
                int div) const override;
    // A freeze's work arrays, kept from one surface to the next by a caller freezing many.
    struct FreezeWork {
        DynamicArray<double> tu, tv;
        DynamicArray<double> bu, bv;  // the basis values at each tu, tv (four each), once its span is found
        DynamicArray<int> su, sv;     // the spans, -1 not found yet
        DynamicArray<int> list;
        GridArray<int> grid;
    };
    // The cells Freeze would make polygons of, as corner lists appended to cells (4 entries each, the
    // last -1 for a triangle), in the same order and with the same points added to the pool.
    void FreezeCells(DynamicArray<int>& cells, SurfPoints& p, Container<DynamicArray<int>>& edgePnts,
                     const SurfTopoD& topo, int div, FreezeWork& work) const;
    bool CalcPnt(Vec3<double>& p, const GeomPick<double>& pick) const override;
    bool CalcPntNorm(BRay<double>& ray, const GeomPick<double>& pick) const override;
    bool CalcNorm(Vec3<double>& n) const override;
    bool CalcCSys(CSys<double>& cs) const override;
    void CalcEdgPnt(Vec3<double>& p, const IhEdgT<double>& at) const override;
    void CalcEdgTan(BRay<double>& ray, const IhEdgT<double>& at) const override;
    bool CalcEdgNorm(Vec3<double>& n, const IhEdgT<double>& at) const override;
    bool CalcEdgPerpOut(BRay<double>& ray, e_Orient orient, const IhEdgT<double>& at) const override;
    void CalcIsoPntNorm(Container<Container<Pair<SurfPntI, BRay<double>>>>& perPnt, int surf) const override;
    bool CalculateOppositeEdgPick(SurfPick<double>& out, const SurfPick<double>& in) const override;
    e_Orient CalcOrient(int) const override { return ORIENT_ACW; }
    void CalcCenter(Vec3<double>& c) const override;
    void ExportPnt(DynamicArray<int>& out, int ih) const override;
    void ExportCP(VectorArray<Vec3<double>, double>& out) const override;
    bool IsValid() const override { return surface.Obj() != nullptr; }
    bool IsNaN() const override;
    bool IsEdgAlloc(int edg) const override;
    bool IsEdgSingular(int ih, int edg) const override;
    bool IsEdgOuterNotSing(int ih, int edg) const override;
    bool IsFSurf() const override { return false; }
    bool IsNSurf() const override { return true; }
    bool IsLinear() const override;
    bool IsFlat(double tol) const override;
    bool IsEqual(const Surf& other) const override;
    const SurfPoints& Points() const override { return *surface->pnts; }  // a body always has its surface
    SurfPoints& PointsM() override { return *surface->pnts; }
    int PickPnt(const GeomPick<double>& pick) const override;
    double PickPntWght(const GeomPick<double>& pick) const override;
    int IhCount() const override { return 1; }
    int EdgCount(int) const override { return 4; }
    const Container<BaseSegment<double>>& operator[](int ih) const override;
    Container<BaseSegment<double>>& operator[](int ih) override;
    const BBox<double, false>& Box() const override { return surface ? surface->box : m_noBox; }
    const BBox<double, false>& BoxDEFER() override;
    const BBubble<double>& Bubble(e_PAxis) const override { return surface ? surface->bubble : m_noBubble; }
    const BBubble<double>& BubbleDEFER(e_PAxis axis) override;
    const BBubble<double>& BubbleDEFER(int ih, int edg, e_PAxis axis) override;

private:
    const BaseSegment<double>* Edge(int e) const;
    // Freeze's grid: points sampled (shared along edges already frozen), each cell of 3 or 4 distinct
    // corners handed to emit(corners, count, cells) in row order; stops when emit answers false.
    template <class Emit>
    void FreezeGrid(SurfPoints& p, Container<DynamicArray<int>>& edgePnts, const SurfTopoD& topo, int div,
                    FreezeWork& work, Emit&& emit) const;
    bool HasNet() const { return surface && surface->pntIdx.nRows > 0 && surface->pntIdx.nCols > 0; }

    Container<BaseSegment<double>> m_none;  // answer without a surface
    BBox<double, false> m_noBox{};
    BBubble<double> m_noBubble{};
};
