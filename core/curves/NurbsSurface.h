/*
 * Stores a spline surface as a homogeneous net, a parallel table of pool indices and one knot
 * vector per direction, and evaluates, refines, builds, joins and searches it. Point evaluation
 * reads only the net and the knots, so after pool points have moved RefreshPwBox has to carry the
 * positions over; builders that leave indices at -1 rely on RefreshNewPnt for pool points. Knot
 * insertion and degree elevation work into temporaries through the two free functions and swap the
 * result in on success. The cached edge segments exist only after AllocEdgSeg and are dropped when
 * the net changes shape. Searches fill a container with functors that point at the surface, let
 * Iterator narrow them, and read the result from the middle one.
 */
#pragma once
// The tensor-product rational B-spline surface on a shared point pool. Row i of the net runs along
// u (i = 0 .. n), column j along v (j = 0 .. m); every control point is a pool index (-1 = none
// yet) beside its homogeneous point (x·w, y·w, z·w, w), which is what evaluation reads. A
// direction not clamped at both ends is closed: its last p rows (q columns) repeat the first ones.
//
// Corners 0 .. 3 are (umin, vmin), (umax, vmin), (umax, vmax), (umin, vmax); edge 0 is v = vmin
// (u ascending), 1 is u = umax (v ascending), 2 is v = vmax (u descending), 3 is u = umin (v
// descending): edge segments 2 and 3 carry reversed knots. The normal is Sv × Su, normalised: the
// plane (u, v, 0) has the normal (0, 0, -1).

#include <cmath>
#include <new>

#include "core/curves/BBubble.h"
#include "core/curves/BKnot.h"
#include "core/curves/CurveFit.h"
#include "core/curves/DistCut.h"
#include "core/curves/EdgSpot.h"
#include "core/curves/Iterator.h"
#include "core/curves/NurbsSegment.h"
#include "core/curves/Range.h"
#include "core/curves/SurfPick.h"
#include "core/curves/SurfaceInterp.h"
#include "core/curves/SurfacePoint.h"
#include "core/curves/SurfaceSearch.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/CSys.h"
#include "core/foundation/Container.h"
#include "core/foundation/GridArray.h"
#include "core/foundation/IdxItem.h"
#include "core/foundation/Points.h"
#include "core/foundation/Ray.h"

// Result of a search on the whole surface.
template <class T>
struct DistCut2 {
    Vec3<T> point{T(0), T(0), T(0)};
    Vec2<T> uv{T(0), T(0)};
    // Keeps kNoDist until a search writes it. Grid fills point, uv and dist even when its
    // iteration reports failure, so callers must go by the returned bool and not by this value.
    T dist = DistCut<T>::kNoDist;
};

// ---- refinement and elevation of a net (free templates) ----

namespace surf_detail {
// Entry (i, j) goes to (j, i), so a 4 x 3 net becomes 3 x 4. out must be another array than in,
// because it is sized before in is read.
template <class T>
inline void Transpose(GridArray<T>& out, const GridArray<T>& in)
{
    if (!out.Alloc(in.nCols, in.nRows)) return;
    for (int i = 0; i < in.nRows; ++i)
        for (int j = 0; j < in.nCols; ++j) out.rows[j][i] = in.rows[i][j];
}
}  // namespace surf_detail

// Inserts the knots X into U (dir 0, along the rows) or V (dir 1, along the columns). Ubar gets the
// refined vector of that direction, Qw the net and idxBar (when idx is given) the indices: rows
// (columns) the refinement leaves unchanged keep theirs, blended control points get -1.
template <class T>
bool RefineKnotSurface(const BKnot<T>& U, const BKnot<T>& V, const GridArray<Vec4<T>>& Pw, const GridArray<int>* idx,
                       const DynamicArray<T>& X, int dir, BKnot<T>& Ubar, GridArray<Vec4<T>>& Qw,
                       GridArray<int>* idxBar)
{
    const BKnot<T>& K = dir == 0 ? U : V;
    // The net is refined as independent curves: runs counts them and len is the number of control
    // points on each. A 5 x 4 net refined in u with two new knots gives runs = 4, len = 5 and
    // newLen = 7.
    const int runs = dir == 0 ? Pw.nCols : Pw.nRows;
    const int len = dir == 0 ? Pw.nRows : Pw.nCols;
    const int newLen = len + X.m_count;
    VectorArray<Vec4<T>, T> run, out;
    DynamicArray<int> ri, ro;
    run.ReAlloc(len);
    ri.ReAlloc(len);
    // The array sizes are compared with what was asked for, since a failed allocation shows only
    // there. Both outputs are emptied on failure, so a caller does not see a half-sized pair.
    const bool ok = run.m_count == len && ri.m_count == len &&
                    (dir == 0 ? Qw.Alloc(newLen, runs) : Qw.Alloc(runs, newLen)) &&
                    (!idxBar || (dir == 0 ? idxBar->Alloc(newLen, runs) : idxBar->Alloc(runs, newLen)));
    if (!ok) {
        Qw.Reset();
        if (idxBar) idxBar->Reset();
        return false;
    }
    for (int r = 0; r < runs; ++r) {
        for (int k = 0; k < len; ++k) {
            run.m_array[k] = dir == 0 ? Pw.rows[k][r] : Pw.rows[r][k];
            // Without an index table the run carries -1, so the curve routine has an index for
            // each control point in either case.
            ri.m_array[k] = idx ? (dir == 0 ? idx->rows[k][r] : idx->rows[r][k]) : -1;
        }
        // Each run gets the same K and X, so Ubar comes out the same each time and the last one
        // can stand for the whole net. The length test protects the copy below, which writes
        // newLen entries.
        if (!RefineKnotCurvSeg(K, run, ri, X, Ubar, out, ro) || out.m_count != newLen) {
            Qw.Reset();
            if (idxBar) idxBar->Reset();
            return false;
        }
        for (int k = 0; k < newLen; ++k) {
            (dir == 0 ? Qw.rows[k][r] : Qw.rows[r][k]) = out.m_array[k];
            if (idxBar) (dir == 0 ? idxBar->rows[k][r] : idxBar->rows[r][k]) = ro.m_array[k];
        }
    }
    return true;
}

// Raises the degree of direction dir (0 = u, else v) to t, column by column (row by row). The
// other direction's output vector is not touched. False, Qw empty, when a run cannot be raised.
template <class T>
bool DegreeElevateSurface(const BKnot<T>& U, const BKnot<T>& V, const GridArray<Vec4<T>>& Pw, int t, int dir,
                          BKnot<T>& Uh, BKnot<T>& Vh, GridArray<Vec4<T>>& Qw)
{
    // t is the degree to reach, not the number of steps. Only Kh, the vector of the chosen
    // direction, is handed to the curve routine.
    const BKnot<T>& K = dir == 0 ? U : V;
    BKnot<T>& Kh = dir == 0 ? Uh : Vh;
    const int runs = dir == 0 ? Pw.nCols : Pw.nRows;
    const int len = dir == 0 ? Pw.nRows : Pw.nCols;
    VectorArray<Vec4<T>, T> run, out;
    run.ReAlloc(len);
    if (run.m_count != len) return false;
    Qw.Reset();
    for (int r = 0; r < runs; ++r) {
        for (int k = 0; k < len; ++k) run.m_array[k] = dir == 0 ? Pw.rows[k][r] : Pw.rows[r][k];
        if (!DegreeElevateCurve(K, run, t, Kh, out)) {
            Qw.Reset();
            return false;
        }
        // The raised length is known only after the first run, so Qw is sized here: two points of
        // degree 1 raised to degree 2 give three. Later runs share the knot vector and therefore
        // the length.
        if (r == 0 && !(dir == 0 ? Qw.Alloc(out.m_count, runs) : Qw.Alloc(runs, out.m_count))) return false;
        for (int k = 0; k < out.m_count; ++k) (dir == 0 ? Qw.rows[k][r] : Qw.rows[r][k]) = out.m_array[k];
    }
    return true;
}

// Pw and pntIdx have the same size, except that pntIdx may be empty; Elevate and ExtractEdg test
// for that. In each direction the knot count is the number of control points plus the degree plus
// 1, and the fixed basis buffers of four values limit the degree to 3.
template <class T>
class NurbsSurface {
public:
    using V2 = Vec2<T>;
    using V3 = Vec3<T>;
    using V4 = Vec4<T>;
    using Pos = VectorArray<V3, T>;

    // Not owned: the pool has to outlive the surface. Surfaces that share indices must also share
    // the pool.
    Points<T>* pnts;
    GridArray<V4> Pw;
    // Copies of a control point in a closed direction carry the same index, and so do the points
    // of a collapsed edge; CalcPntNorm recognises such an edge by this.
    GridArray<int> pntIdx;
    BKnot<T> knotU;
    BKnot<T> knotV;
    // Enclosing box of the control points. Knot insertion and elevation leave it alone: with
    // positive weights the new control points are blends of the old ones and stay inside it.
    BBox<T, false> box;
    BBubble<T> bubble;
    // Empty until AllocEdgSeg runs; then entry e belongs to edge e and is null where the direction
    // is closed. The segments are copies of the net's border, so changing the net does not change
    // them.
    Container<BaseSegment<T>> edges;

    explicit NurbsSurface(Points<T>& pool) : pnts(&pool) {}
    NurbsSurface(Points<T>& pool, const NurbsSurface& src, bool newPnt) : pnts(&pool) { Copy(src, newPnt); }
    // Copying goes through Copy, Clone or the constructor above, where the caller names the pool
    // and says whether indices are shared.
    NurbsSurface(const NurbsSurface&) = delete;
    NurbsSurface& operator=(const NurbsSurface&) = delete;
    virtual ~NurbsSurface() = default;

    // ---- copy and refresh ----

    void Copy(const NurbsSurface& src, bool newPnt)
    {
        // The weights and positions come over in both modes. The edges are not copied, so
        // AllocEdgSeg has to run on the copy before its edge queries mean anything.
        Pw = src.Pw;
        if (newPnt) {
            // With all indices at -1 the copy has no tie to the source's pool points until
            // RefreshNewPnt gives it some. The other branch shares the points, so moving one in
            // the pool affects both surfaces at their next RefreshPwBox.
            if (pntIdx.Alloc(src.Pw.nRows, src.Pw.nCols)) pntIdx.Set(-1);
        } else {
            pntIdx = src.pntIdx;
        }
        knotU = src.knotU;
        knotV = src.knotV;
        box = src.box;
        bubble.Unset();
    }
    // The caller owns the result, which is null when memory runs out. Clone keeps the source's
    // indices, so pool must be one in which they mean the same points.
    NurbsSurface* Clone(Points<T>& pool) const { return new (std::nothrow) NurbsSurface(pool, *this, false); }
    NurbsSurface* CloneNewPnt(Points<T>& pool) const { return new (std::nothrow) NurbsSurface(pool, *this, true); }

    void RefreshNewPnt()
    {
        // The last two arguments are the widths of the repeated strips, 0 for a clamped direction.
        // A closed cubic direction with 7 rows passes 3: rows 4, 5 and 6 repeat rows 0, 1 and 2.
        pnts->RefreshNewPnt(pntIdx, Pw, IsClosedU() ? knotU.degree : 0, IsClosedV() ? knotV.degree : 0);
    }

    void RefreshPwBox()
    {
        for (int i = 0; i < Pw.nRows; ++i)
            for (int j = 0; j < Pw.nCols; ++j) {
                // Each index must be valid here, since it is used on the pool without a test; a
                // net that still has -1 entries needs RefreshNewPnt first. The weight is kept: a
                // point (2, 0, 0) with w = 0.5 is stored as (1, 0, 0, 0.5).
                V4& h = Pw.rows[i][j];
                const V3 P = pnts->pos.m_array[pntIdx.rows[i][j]];
                h = V4(P.x * h.w, P.y * h.w, P.z * h.w, h.w);
            }
        // The cached segments still hold the old border, so they go; AllocEdgSeg has to be called
        // again by whoever needs them.
        edges.Reset();
        RefreshBox();
        bubble.Unset();
    }

    // The box of the pool points, or of the Cartesian net while some control point has no pool point.
    void RefreshBox()
    {
        for (int i = 0; i < pntIdx.nRows; ++i)
            for (int j = 0; j < pntIdx.nCols; ++j)
                if (pntIdx.rows[i][j] < 0) {
                    // One missing index is enough to switch the whole box to the net, because a
                    // box from the pool would leave that control point out.
                    box.Set(Pw);
                    return;
                }
        box.Set(pnts->pos, pntIdx);
    }

    void ExportCP(Pos& out) const
    {
        // Points are appended after what out already holds, row by row, and the repeated rows or
        // columns of a closed direction are included. Each index must be valid.
        out.ReAllocMem(out.m_count + Pw.nRows * Pw.nCols);
        for (int i = 0; i < pntIdx.nRows; ++i)
            for (int j = 0; j < pntIdx.nCols; ++j) out.Add(pnts->pos.m_array[pntIdx.rows[i][j]], Pw.nRows * Pw.nCols);
    }

    // Folds the net, row by row, into the checksum; single precision in both instances.
    void WangSumF32(unsigned& sum) const
    {
        // Only Pw enters the sum; a change of knots or pool indices alone does not alter it. The
        // fixed row order matters, since each point is folded into the running value.
        for (int i = 0; i < Pw.nRows; ++i)
            for (int j = 0; j < Pw.nCols; ++j) {
                const V4& h = Pw.rows[i][j];
                Vec4<float>(float(h.x), float(h.y), float(h.z), float(h.w)).WangSumF32(sum);
            }
    }

    // ---- domain ----

    int LastRow() const { return Pw.nRows - 1; }
    int LastCol() const { return Pw.nCols - 1; }
    T UMin() const { return knotU.StartT(); }
    T UMax() const { return knotU.EndT(); }
    T VMin() const { return knotV.StartT(); }
    T VMax() const { return knotV.EndT(); }
    // Read from the knot vector, not from the points: a clamped direction whose first and last
    // rows coincide still counts as open.
    bool IsClosedU() const { return !knotU.IsClamped(); }
    bool IsClosedV() const { return !knotV.IsClamped(); }
    V3 CP(int i, int j) const { return Pw.rows[i][j].Cartesian(); }

    // ---- evaluation ----

    void CalcPnt(V3& S, T u, T v) const { SurfacePoint(LastRow(), knotU, LastCol(), knotV, Pw.rows, u, v, S); }

    // S, Su and Sv at (u, v).
    void CalcDer(V3& S, V3& Su, V3& Sv, T u, T v) const
    {
        // First derivatives need 2 x 2 tables, the first subscript counting u derivatives and the
        // second v derivatives. A and W take the derivatives of the weighted point and of the
        // weight; RatSurfaceDerivs then applies the quotient rule and writes the true derivatives
        // to K.
        V3 A[2][2], K[2][2];
        T W[2][2];
        V3* Ap[2] = {A[0], A[1]};
        T* Wp[2] = {W[0], W[1]};
        V3* Kp[2] = {K[0], K[1]};
        SurfaceDerivsAlg1(LastRow(), knotU, LastCol(), knotV, Pw.rows, u, v, 1, Ap, Wp);
        // A second set of row pointers is needed because C++ does not convert a V3** to a const
        // V3**.
        const V3* Ac[2] = {A[0], A[1]};
        const T* Wc[2] = {W[0], W[1]};
        RatSurfaceDerivs(Ac, Wc, 1, Kp);
        S = K[0][0];
        Su = K[1][0];
        Sv = K[0][1];
    }

    // The middle of the parameter ranges, which need not be the middle of the shape.
    void CalcCenter(V3& c) const { CalcPnt(c, (UMin() + UMax()) / T(2), (VMin() + VMax()) / T(2)); }

    bool CalcNorm(V3& nrm, T u, T v) const
    {
        V3 S, Su, Sv;
        CalcDer(S, Su, Sv, u, v);
        // The cross product vanishes where Su and Sv are parallel or one of them is zero, as on an
        // edge collapsed to a point, and the result is then false. CalcPntNorm finds a limit
        // normal in that case.
        nrm = Sv.Cross(Su);
        nrm.Normalize();
        return std::sqrt(nrm.Length2()) > T(1e-10);
    }
    bool CalcNorm(V3& nrm) const { return CalcNorm(nrm, (UMin() + UMax()) / T(2), (VMin() + VMax()) / T(2)); }

    // Origin S(u, v) and the unit normal; on a collapsed edge (one pool point) the limit normal from
    // the first row (column) next to it that is not collapsed too, and, when its end legs are
    // parallel (a section closed by a repeated column), from the first leg after the first one
    // that is not. False when no direction can be formed (the direction is then zero).
    bool CalcPntNorm(BRay<T>& ray, T u, T v) const
    {
        const int n = LastRow(), m = LastCol();
        int e = -1;
        // The comparisons are exact, so a parameter a little inside the domain takes the ordinary
        // path. The test goes by pool indices rather than positions and does not need the cached
        // edges. At a corner where two collapsed edges meet, the first match in the order 3, 1, 0,
        // 2 decides.
        if (u == UMin() && pntIdx.IsEdgSingular(EDG4_3)) e = 3;
        else if (u == UMax() && pntIdx.IsEdgSingular(EDG4_1)) e = 1;
        else if (v == VMin() && pntIdx.IsEdgSingular(EDG4_0)) e = 0;
        else if (v == VMax() && pntIdx.IsEdgSingular(EDG4_2)) e = 2;
        if (e < 0 || n < 1 || m < 1) {
            V3 Su, Sv;
            CalcDer(ray.origin, Su, Sv, u, v);
            ray.direction = Sv.Cross(Su);
            return ray.direction.Normalize();
        }
        // Point k of line d away from the apex: rows for edges 1 and 3, columns for 0 and 2.
        const bool alongV = e == 1 || e == 3;
        // depth is the number of lines that can be tried behind the collapsed one, and len is the
        // subscript of the last point on a line.
        const int depth = alongV ? n : m, len = alongV ? m : n;
        auto at = [&](int d, int k) {
            switch (e) {
                case 3:
                    return CP(d, k);
                case 1:
                    return CP(n - d, k);
                case 0:
                    return CP(k, d);
                default:
                    return CP(k, m - d);
            }
        };
        const V3 apex = at(0, 0);
        ray.origin = apex;
        ray.direction = V3(T(0), T(0), T(0));
        // The sign keeps the result in line with Sv x Su. At edge 3 the legs a and b point towards
        // growing u, so Su goes with a, Sv with b - a, and (b - a) x a = b x a. At edge 1 the legs
        // point towards falling u, which flips Su and the sign; edges 0 and 2 follow in the same
        // way with u and v exchanged.
        const T sign = (e == 1 || e == 0) ? T(-1) : T(1);
        for (int d = 1; d <= depth; ++d) {
            const V3 a = at(d, 0) - apex;
            // The last point of the line first, then the others in order.
            for (int t = 0; t < len; ++t) {
                // For len = 4 the points are tried in the order 4, 1, 2, 3. The widest pair comes
                // first; if the section closes on itself, point 4 equals point 0, the product is
                // zero and the next point gets its turn.
                const V3 b = at(d, t == 0 ? len : t) - apex;
                const V3 c = b.Cross(a) * sign;
                const T scale = std::sqrt(a.Length2() * b.Length2());
                // The product is compared with the leg lengths, so the test limits the sine of the
                // angle and does not depend on the model's size. A zero leg makes scale 0 and is
                // skipped; that is how a line that is collapsed too passes the search on to the
                // next d.
                if (scale > T(0) && std::sqrt(c.Length2()) > T(1e-10) * scale) {
                    ray.direction = c;
                    return ray.direction.Normalize();
                }
            }
        }
        return false;
    }

    bool CalcPntCSys(CSys<T>& cs, T u, T v) const
    {
        V3 S, Su, Sv;
        CalcDer(S, Su, Sv, u, v);
        CalcPnt(cs.origin, u, v);
        const V3 zero(T(0), T(0), T(0));
        const bool xz = Su == zero, yz = Sv == zero;
        cs.I = Su;
        cs.J = Sv;
        cs.I.Normalize();
        cs.J.Normalize();
        if (!xz && !yz) {
            cs.K = Sv.Cross(Su);
            cs.K.Normalize();
            return true;
        }
        // With both derivatives zero there is nothing to build axes from, so K is set to zero and
        // the caller gets false.
        if (xz && yz) {
            cs.K = zero;
            return false;
        }
        BRay<T> r;
        CalcPntNorm(r, u, v);
        cs.K = r.direction;
        if (xz) cs.I = cs.K.Cross(cs.J);
        else cs.J = cs.I.Cross(cs.K);
        return true;
    }

    // Samples of the iso line u = const along v: div steps per span for degree 2 and 3 (a div
    // below 1 counts as 1), the two ends for degree 1.
    void EvaluateIsoUPoints(Pos& out, T u, int div) const { IsoPoints(out, u, div, true); }
    void EvaluateIsoVPoints(Pos& out, T v, int div) const { IsoPoints(out, v, div, false); }

    // The span grid, div steps per span in a direction of degree 2 or 3 (1 for degree 1), a closed
    // direction without its end sample; point (i, j) at j · nu + i after what pts held. With nrms,
    // one normal per point from the neighbouring samples. Returns (nu, nv).
    Vec2<int> CalcSpanPntDiv(Pos& pts, Pos* nrms, int div) const
    {
        DynamicArray<T> tu, tv;
        // A direction of degree 1 needs no samples between its knots, so div applies only to
        // higher degrees. For a closed direction the end sample is left out because it would
        // repeat the first.
        knotU.CalcSpanDivT(tu, knotU.degree < 2 ? 1 : div, IsClosedU());
        knotV.CalcSpanDivT(tv, knotV.degree < 2 ? 1 : div, IsClosedV());
        const int nu = tu.m_count, nv = tv.m_count;
        const int p = knotU.degree, q = knotV.degree;
        // Basis values per sample, computed once per direction.
        DynamicArray<T> bu, bv;
        DynamicArray<int> su, sv;
        // Four slots per sample hold the p + 1 basis values up to degree 3; sample i starts at 4 *
        // i whatever the degree.
        bu.ReAlloc(4 * nu);
        bv.ReAlloc(4 * nv);
        su.ReAlloc(nu);
        sv.ReAlloc(nv);
        const int base = pts.m_count;
        pts.ReAllocMem(base + nu * nv);
        // A failed allocation returns (0, 0) before pts.m_count has changed, so the caller's list
        // keeps its old length.
        if (bu.m_count != 4 * nu || bv.m_count != 4 * nv || su.m_count != nu || sv.m_count != nv ||
            pts.m_capacity < base + nu * nv)
            return Vec2<int>(0, 0);
        // Spans and basis values depend on one parameter only. For a 17 x 17 grid this takes 34
        // basis evaluations, where evaluating both directions at each point would take 578.
        for (int i = 0; i < nu; ++i) {
            su.m_array[i] = knotU.FindSpan(tu.m_array[i]);
            BasisFuns(su.m_array[i], tu.m_array[i], knotU, bu.m_array + 4 * i);
        }
        for (int j = 0; j < nv; ++j) {
            sv.m_array[j] = knotV.FindSpan(tv.m_array[j]);
            BasisFuns(sv.m_array[j], tv.m_array[j], knotV, bv.m_array + 4 * j);
        }
        // The points are written straight into the reserved memory behind the old end; m_count is
        // raised only after the grid is complete.
        V3* out = pts.m_array + base;
        for (int j = 0; j < nv; ++j) {
            const T* Nv = bv.m_array + 4 * j;
            // Span s is influenced by control points s - q to s, so c0 and r0 are the first column
            // and row of the block that is blended.
            const int c0 = sv.m_array[j] - q;
            for (int i = 0; i < nu; ++i) {
                const T* Nu = bu.m_array + 4 * i;
                const int r0 = su.m_array[i] - p;
                out[j * nu + i] = SurfacePointBlock<T>(Pw.rows, r0, c0, p, q, Nu, Nv);
            }
        }
        pts.m_count = base + nu * nv;
        if (nrms) {
            nrms->ReAllocMem(nrms->m_count + nu * nv);
            const V3* g = pts.m_array + base;
            for (int j = 0; j < nv; ++j)
                for (int i = 0; i < nu; ++i) {
                    V3 c(T(0), T(0), T(0));
                    if (nu > 1 && nv > 1) {
                        // Each sample takes the corner of the grid cell that starts at it, and the
                        // last row and column reuse the cell before them: with nv = 5, j = 4 uses
                        // r = 3. This holds for closed directions too. A grid only one sample wide
                        // has no cells and gets zero vectors.
                        const int r = j < nv - 1 ? j : nv - 2, k = i < nu - 1 ? i : nu - 2;
                        const V3 P = g[r * nu + k];
                        // The step in v comes first and the step in u second, so the normals point
                        // the same way as Sv x Su.
                        c = (g[(r + 1) * nu + k] - P).Cross(g[r * nu + k + 1] - P);
                        c.Normalize();
                    }
                    nrms->Add(c, nu * nv);
                }
        }
        return Vec2<int>(nu, nv);
    }

    // ---- refinement and elevation ----

    bool InsertKnotU(GridArray<V4>& Qw, GridArray<int>& idxBar, BKnot<T>& Ubar, const KnotInsert<T>& ins) const
    {
        // This form leaves the surface as it is and hands the refined net, indices and knots to
        // the caller.
        return Insert(Qw, idxBar, Ubar, ins, 0);
    }
    bool InsertKnotV(GridArray<V4>& Qw, GridArray<int>& idxBar, BKnot<T>& Vbar, const KnotInsert<T>& ins) const
    {
        return Insert(Qw, idxBar, Vbar, ins, 1);
    }
    // This form replaces the surface's own net. On false the surface is unchanged; on true the
    // cached edges are gone and need AllocEdgSeg again.
    bool InsertKnotU(const KnotInsert<T>& ins) { return InsertInPlace(ins, 0); }
    bool InsertKnotV(const KnotInsert<T>& ins) { return InsertInPlace(ins, 1); }

    // t is the target degree: a quadratic direction with t = 3 rises by one, while t = 2 returns
    // false because nothing would change.
    bool DegreeElevateU(int t) { return Elevate(t, 0); }
    bool DegreeElevateV(int t) { return Elevate(t, 1); }

    // The iso line crossing edge e at edge parameter t: 0 for a line at fixed u, 1 at fixed v, -1
    // for another e.
    int CalcIsoSeg(NurbsSegment<T>& seg, int e, T t) const
    {
        // Edges 0 and 2 run along u, so the line that crosses them has a fixed u; for 1 and 3 it
        // is a fixed v. Edge 2 runs backwards: on the domain 0 .. 1, t = 0.2 there means u = 0.8.
        switch (e) {
            case 0:
                CalcIsoSeg_tUfix(seg, t);
                return 0;
            case 1:
                CalcIsoSeg_tVfix(seg, t);
                return 1;
            case 2:
                CalcIsoSeg_tUfix(seg, UMin() + UMax() - t);
                return 0;
            case 3:
                CalcIsoSeg_tVfix(seg, VMin() + VMax() - t);
                return 1;
            default:
                return -1;
        }
    }
    bool CalcIsoSeg_tUfix(NurbsSegment<T>& seg, T u) const { return IsoSeg(seg, u, 0); }
    bool CalcIsoSeg_tVfix(NurbsSegment<T>& seg, T v) const { return IsoSeg(seg, v, 1); }

    // Exchanges u and v: the normal turns over.
    void FlipNormal()
    {
        GridArray<V4> pw;
        GridArray<int> idx;
        // With the net transposed and the knots exchanged, the surface takes the same points with
        // its parameters swapped, so Sv x Su changes sign. The box stays valid because the control
        // points are the same.
        surf_detail::Transpose(pw, Pw);
        surf_detail::Transpose(idx, pntIdx);
        Pw.Swap(pw);
        pntIdx.Swap(idx);
        BKnot<T> k = knotU;
        knotU = knotV;
        knotV = k;
        // The edge numbers change as well: the old edge 0 (v = vmin) now lies at u = umin, which
        // is edge 3.
        edges.Reset();
    }
    static void FlipNormal(GridArray<SObject<NurbsSurface>>& grid)
    {
        for (int i = 0; i < grid.nRows; ++i)
            for (int j = 0; j < grid.nCols; ++j)
                if (grid.rows[i][j]) grid.rows[i][j]->FlipNormal();
    }

    // ---- moving control points ----

    // Moves the control point named by the iso items so that the surface point at their parameters
    // goes onto target; dims are the numbers of distinct rows and columns. The distance before.
    T ReposCP(const V3& target, const IdxItem<T>& isoU, const IdxItem<T>& isoV, const Vec2<int>& dims)
    {
        const T u = isoU.value, v = isoV.value;
        const int p = knotU.degree, q = knotV.degree;
        const int us = knotU.FindSpan(u), vs = knotV.FindSpan(v);
        T Nu[4], Nv[4];
        BasisFuns(us, u, knotU, Nu);
        BasisFuns(vs, v, knotV, Nv);
        // The control point with the largest basis value has the strongest pull at (u, v), so its
        // share is used to work out the step.
        const int a = MaxAt(Nu, p), b = MaxAt(Nv, q);
        V3 S;
        CalcPnt(S, u, v);
        const V3 d = target - S;
        const T dist = std::sqrt(d.Length2());
        // Written as a negated test so that a NaN distance also leaves here, before anything is
        // moved.
        if (!(dist > T(0))) return dist;
        T sum = T(0);
        for (int k = 0; k <= p; ++k)
            for (int l = 0; l <= q; ++l) sum += Nu[k] * Nv[l] * Pw.rows[us - p + k][vs - q + l].w;
        // share is the rational basis value: how far the surface point moves when that control
        // point moves by 1. With share 2/3 and a gap of 0.2 the control point has to move 0.3. A
        // share that is not positive cannot be divided by, so nothing is moved.
        const T share = Nu[a] * Nv[b] * Pw.rows[us - p + a][vs - q + b].w / sum;
        if (!(share > T(0))) return dist;
        const T E = dist / share;
        // The point moved is the one the iso items name. The surface lands on target in a single
        // call when that is also the point with the largest basis values; the modulo folds a
        // repeated row or column onto its first copy.
        const int i = isoU.index % dims.x, j = isoV.index % dims.y;
        V4& h = Pw.rows[i][j];
        const V3 P = h.Cartesian() + d * (E / dist);
        h = V4(P.x * h.w, P.y * h.w, P.z * h.w, h.w);
        // In a closed direction the net has p more rows than distinct ones, and the copies must
        // stay equal or the seam opens. With 4 distinct rows and p = 3, moving row 1 also writes
        // row 5. If both directions are closed, the copy on the diagonal needs the move too.
        if (dims.x != Pw.nRows && i < p) Pw.rows[dims.x + i][j] = h;
        if (dims.y != Pw.nCols && j < q) Pw.rows[i][dims.y + j] = h;
        if (dims.x != Pw.nRows && i < p && dims.y != Pw.nCols && j < q) Pw.rows[dims.x + i][dims.y + j] = h;
        bubble.Unset();
        return dist;
    }

    // Drags the surface point at (u, v) from foot to target by moving up to four pool points (the
    // rows and columns chosen by FindRepositionP12bestIndexes_legacy). Refused (false, nothing
    // moved) when a pool point's id is -1 or the chosen points do not act at (u, v). Moved points
    // get the id -1 and their indices go to changed.
    bool ReposFootPnt(DynamicArray<int>& changed, Points<T>& pool, V3& target, V3& foot, T u, T v, bool fixU, bool fixV)
    {
        const int p = knotU.degree, q = knotV.degree;
        const int us = knotU.FindSpan(u), vs = knotV.FindSpan(v);
        T Nu[4], Nv[4];
        BasisFuns(us, u, knotU, Nu);
        BasisFuns(vs, v, knotV, Nv);
        // e1 and f1 count inside the basis arrays and i1 and j1 are the matching net row and
        // column. The next two calls may change these as well as choose the second pair, since
        // they take references.
        int e1 = MaxAt(Nu, p), f1 = MaxAt(Nv, q);
        int i1 = us - p + e1, j1 = vs - q + f1, i2 = 0, e2 = 0, j2 = 0, f2 = 0;
        FindRepositionP12bestIndexes_legacy<T>(i1, e1, i2, e2, Pw.nRows, fixU);
        FindRepositionP12bestIndexes_legacy<T>(j1, f1, j2, f2, Pw.nCols, fixV);
        const int ri[2] = {i1, i2}, ei[2] = {e1, e2}, cj[2] = {j1, j2}, fj[2] = {f1, f2};
        int idx[4];
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 2; ++b) {
                const int k = pntIdx.rows[ri[a]][cj[b]];
                // The four points are tested before any of them is moved, so a refusal leaves the
                // pool as it was. The indices come from this surface, so pool must be the pool
                // they refer to.
                if (k < 0 || pool.elemI.m_array[k] == -1) return false;
                // The slot order (0,0), (1,0), (0,1), (1,1) has to match the order of the shares
                // in s below.
                idx[b * 2 + a] = k;
            }
        const V3 d = target - foot;
        const T dist = std::sqrt(d.Length2());
        const V3 dir = dist > T(0) ? d / dist : V3(T(0), T(0), T(0));
        T sum = T(0);
        for (int k = 0; k <= p; ++k)
            for (int l = 0; l <= q; ++l) sum += Nu[k] * Nv[l] * Pw.rows[us - p + k][vs - q + l].w;
        auto R = [&](int a, int b) {
            const int e = ei[a], f = fj[b];
            // A chosen row or column outside the p + 1 by q + 1 control points that act at (u, v)
            // contributes nothing, and its local index must not be used on Nu or Nv.
            if (e < 0 || e > p || f < 0 || f > q) return T(0);
            return Nu[e] * Nv[f] * Pw.rows[ri[a]][cj[b]].w / sum;
        };
        const T al = (u - knotU[us]) / (knotU[us + 1] - knotU[us]);
        const T be = (v - knotV[vs]) / (knotV[vs + 1] - knotV[vs]);
        // The four shares are bilinear in the position within the knot span and add up to 1. For
        // al = 0.25 and be = 0.5 they are 0.375, 0.125, 0.375 and 0.125.
        const T s[4] = {(T(1) - al) * (T(1) - be), al * (T(1) - be), (T(1) - al) * be, al * be};
        // D is how far the surface point moves when the four points move by their shares, so a
        // factor dist / D closes the gap. With dist = 0.1 and D = 0.25, k is 0.4 and the first
        // point moves 0.15. A tiny D would throw the points far away, hence the refusal.
        const T D = s[0] * R(0, 0) + s[1] * R(1, 0) + s[2] * R(0, 1) + s[3] * R(1, 1);
        if (!(D > T(1e-10))) return false;
        const T k = dist / D;
        for (int c = 0; c < 4; ++c) {
            // Only the pool is changed; Pw follows when RefreshPwBox is called.
            V3& P = pool.pos.m_array[idx[c]];
            P = P + dir * (k * s[c]);
        }
        for (int c = 0; c < 4; ++c) {
            // The id -1 marks the point as moved. The check at the top refuses such points, so a
            // second drag needs the ids to be set again first.
            pool.elemI.m_array[idx[c]] = -1;
            bool listed = false;
            for (int x = 0; x < changed.m_count; ++x) listed = listed || changed.m_array[x] == idx[c];
            if (!listed || c == 0) changed.Add(idx[c], 4);
        }
        return true;
    }

    // ---- sharing pool points ----

    // The surface's control points take the indices of the segment's coinciding ones (moved onto
    // those pool points, weights kept). The number of changes.
    static int Merge(const Points<T>& pool, NurbsSurface& surf, const BaseSegment<T>& seg, T tol)
    {
        int count = 0;
        // The segment is only read. Its missing indices (-1) are passed on as well and ignored by
        // TakeIndex.
        for (int j = 0; j < seg.Count(); ++j) count += surf.TakeIndex(pool, seg[j], tol);
        return count;
    }
    static int Merge(const Points<T>& pool, NurbsSurface& surf, const NurbsSurface& other, T tol)
    {
        int count = 0;
        // The other surface's indices win and it is not changed itself. The two index tables must
        // refer to the same pool.
        for (int i = 0; i < other.pntIdx.nRows; ++i)
            for (int j = 0; j < other.pntIdx.nCols; ++j) count += surf.TakeIndex(pool, other.pntIdx.rows[i][j], tol);
        return count;
    }
    static int Merge(const Points<T>& pool, BaseSegment<T>& seg, const NurbsSurface& surf, T tol)
    {
        int count = 0;
        for (int i = 0; i < surf.pntIdx.nRows; ++i)
            for (int j = 0; j < surf.pntIdx.nCols; ++j) {
                const int k = surf.pntIdx.rows[i][j];
                if (k < 0) continue;
                for (int l = 0; l < seg.Count(); ++l) {
                    const int s = seg[l];
                    // Here it is the segment that changes. Entries without a pool point and
                    // entries that already have the index are left alone, so the count covers real
                    // changes only.
                    if (s < 0 || s == k || !Near(pool.pos.m_array[s], pool.pos.m_array[k], tol)) continue;
                    seg[l] = k;
                    // The index now refers to a slightly different position, so the segment's own
                    // weighted point has to be brought up to date.
                    seg.RefreshPw(pool.pos, l);
                    ++count;
                }
            }
        return count;
    }

    // Edge ea of a and edge eb of b share pool points (b's index wins; two missing ones get a new
    // point at the midpoint). Nothing when the edge lengths differ.
    static void ConnectSurfToSurf(NurbsSurface& a, e_Edg4 ea, NurbsSurface& b, e_Edg4 eb, bool reversed)
    {
        // The new points go into b's pool and their indices into both tables, so a and b must
        // share one pool. Only indices are set here; the nets move onto the common positions with
        // RefreshPwBox.
        const int n = b.pntIdx.EdgLength(eb);
        if (n != a.pntIdx.EdgLength(ea)) return;
        const BKnot<T>& K = (ea == EDG4_0 || ea == EDG4_2) ? a.knotU : a.knotV;
        const int d = K.degree;
        for (int j = 0; j < n; ++j) {
            // j walks along b's edge and h along a's; with reversed set, point 0 of one meets the
            // last point of the other.
            const int h = reversed ? n - 1 - j : j;
            int& ia = a.pntIdx.EdgPntM(ea, h);
            int& ib = b.pntIdx.EdgPntM(eb, j);
            if (ia == -1 && ib == -1) {
                if (j < n - d || K.IsClamped()) {
                    const V3 P = (a.Pw.EdgPnt(ea, h).Cartesian() + b.Pw.EdgPnt(eb, j).Cartesian()) * T(0.5);
                    ia = ib = b.pnts->AddPoint(P, n);
                } else {
                    // On a closed edge the last d points repeat the first d. With n = 7 and d = 3,
                    // j = 4 takes the index of point (4 + 3) % 7 = 0, which an earlier step has
                    // already set, so no second pool point is made for the same place.
                    ia = ib = b.pntIdx.EdgPnt(eb, (j + d) % n);
                }
            } else if (ib == -1) {
                ib = ia;
            } else {
                ia = ib;
            }
        }
    }

    void ConnectSegToSurf(e_Edg4 e, BaseSegment<T>& seg, bool reversed)
    {
        const int n = pntIdx.EdgLength(e);
        // A segment with too few control points changes nothing; in a longer one the points after
        // the first n are ignored.
        if (seg.Count() < n) return;
        for (int j = 0; j < n; ++j) {
            const int h = reversed ? n - 1 - j : j;
            int& s = pntIdx.EdgPntM(e, h);
            // The segment's index wins. Where it has none it takes the surface's, and where both
            // lack one a new pool point is made at the segment's control point.
            if (seg[j] == -1) {
                if (s == -1) {
                    V3 P;
                    seg.CalcCP(P, j);
                    s = pnts->AddPoint(P, n);
                }
                seg[j] = s;
            } else {
                s = seg[j];
            }
        }
    }

    T FindPntWeight(int i) const
    {
        int r = 0, c = 0;
        // The first place that holds the index decides. 0 means that the point does not belong to
        // this net.
        if (!pntIdx.Find(r, c, i)) return T(0);
        return Pw.rows[r][c].w;
    }

    // ---- edges ----

    bool IsEdgOuter(int e) const
    {
        // Edges 0 and 2 bound the v direction and edges 1 and 3 the u direction. A closed
        // direction has a seam instead of a border, so its two edges do not count.
        if (e == 0 || e == 2) return knotV.IsClamped();
        if (e == 1 || e == 3) return knotU.IsClamped();
        return false;
    }
    bool IsEdgSingular(int e) const
    {
        // This asks the cached segment, so before AllocEdgSeg the answer is false. The same holds
        // for IsEdgOuterNotSing, which means that one being false does not make the other true.
        return IsEdgOuter(e) && e < edges.Count() && edges[e] && edges[e]->IsSingularPnt();
    }
    bool IsEdgOuterNotSing(int e) const
    {
        return IsEdgOuter(e) && e < edges.Count() && edges[e] && !edges[e]->IsSingularPnt();
    }

    NurbsSegment<T>* ExtractEdgFromPw0() const { return ExtractEdg(0); }
    NurbsSegment<T>* ExtractEdgFromPw1() const { return ExtractEdg(1); }
    NurbsSegment<T>* ExtractEdgFromPw2() const { return ExtractEdg(2); }
    NurbsSegment<T>* ExtractEdgFromPw3() const { return ExtractEdg(3); }
    // The caller owns the returned segment. It is null for an edge of a closed direction, for
    // another e or when memory runs out.
    NurbsSegment<T>* ExtractEdgFromPw(int e) const { return e >= 0 && e <= 3 ? ExtractEdg(e) : nullptr; }

    // The four edge segments, null where an edge is not outer (earlier ones are dropped first).
    void AllocEdgSeg()
    {
        edges.Reset();
        // Null results are stored too, so that the position in the container stays equal to the
        // edge number. The container takes over the segments.
        for (int e = 0; e < 4; ++e) edges.Move(ExtractEdg(e), 4);
    }

    void SetEdgPw0(const BaseSegment<T>& seg) { SetEdgPw(0, seg); }
    void SetEdgPw1(const BaseSegment<T>& seg) { SetEdgPw(1, seg); }
    void SetEdgPw2(const BaseSegment<T>& seg) { SetEdgPw(2, seg); }
    void SetEdgPw3(const BaseSegment<T>& seg) { SetEdgPw(3, seg); }
    void SetEdgPw(int e, const BaseSegment<T>& seg)
    {
        // seg has to run in the direction of the edge, that is, backwards for edges 2 and 3. Only
        // Pw is written: the pool points keep their positions, and a later RefreshPwBox would
        // bring those back.
        if (!IsEdgOuter(e)) return;
        const int n = Pw.EdgLength(e_Edg4(e));
        for (int j = 0; j < seg.Count() && j < n; ++j) seg.CalcPw(Pw.EdgPntM(e_Edg4(e), j), j);
        bubble.Unset();
    }

    // ---- edge parameters ----

    T CalcEdgT_tU(int e, T t) const
    {
        // Turns an edge parameter into u. On the domain 0 .. 2, t = 0.5 on edge 2 is u = 1.5,
        // because that edge runs from umax to umin; edges 1 and 3 lie at a fixed u whatever t is.
        switch (e) {
            case 0:
                return t;
            case 1:
                return UMax();
            case 2:
                return UMin() + UMax() - t;
            case 3:
                return UMin();
            default:
                return T(-1);
        }
    }
    T CalcEdgT_tV(int e, T t) const
    {
        switch (e) {
            case 0:
                return VMin();
            case 1:
                return t;
            case 2:
                return VMax();
            case 3:
                return VMin() + VMax() - t;
            default:
                return T(-1);
        }
    }
    T CalcSurCutUV_EdgT(int e, const V2& uv) const
    {
        // The inverse of CalcEdgT_tU and CalcEdgT_tV for a point on edge e: it reads the
        // coordinate that varies along the edge and mirrors it for edges 2 and 3.
        switch (e) {
            case 0:
                return uv.x;
            case 1:
                return uv.y;
            case 2:
                return UMin() + UMax() - uv.x;
            case 3:
                return VMin() + VMax() - uv.y;
            default:
                return T(0);
        }
    }
    T CalcOpposEdgT(int e, T t) const
    {
        // Opposite edges run in opposite directions, so an iso line that meets one edge at t meets
        // the other at the mirrored value: on 0 .. 2, 0.5 becomes 1.5.
        if (e == 0 || e == 2) return UMin() + UMax() - t;
        if (e == 1 || e == 3) return VMin() + VMax() - t;
        return T(-1);
    }
    bool CalcEdg_tUVfix(V2& uv, Vec2<bool>& fixed, const SurfPick<T>& pick) const
    {
        if (pick.IsSurfIsoPick()) {
            // The cast depends on IsSurfIsoPick having answered true. An iso index of -1 means
            // that this parameter is free.
            const IsoSurfPick<T>& iso = static_cast<const IsoSurfPick<T>&>(pick);
            uv = V2(iso.u, iso.v);
            fixed = Vec2<bool>(iso.isoU != -1, iso.isoV != -1);
            return true;
        }
        if (!pick.IsSurfPick()) return false;
        const int e = pick.EdgI();
        const T t = pick.EdgT();
        uv = V2(CalcEdgT_tU(e, t), CalcEdgT_tV(e, t));
        // Edges 0 and 2 give subscript 1 (v is fixed), edges 1 and 3 give 0 (u is fixed). The
        // other flag keeps the value it came in with, so fixed should arrive cleared.
        fixed[(e + 1) % 2] = true;
        return true;
    }
    void CalcEdgIsoT(DynamicArray<T>& out, int e) const
    {
        if (e < 0 || e > 3) return;
        const BKnot<T>& K = (e == 0 || e == 2) ? knotU : knotV;
        K.CalcIsoT(out, 0, !K.IsClamped(), false);
    }

    // ---- frames, tangents, spots ----

    void CalcEdgCSys(CSys<T>& cs, int e, T t) const
    {
        if (e < 0 || e > 3) return;
        CalcPntCSys(cs, CalcEdgT_tU(e, t), CalcEdgT_tV(e, t));
        const V3 X = cs.I, Y = cs.J;
        switch (e) {
            case 1:
                cs.I = Y;
                cs.J = -X;
                break;
            case 2:
                cs.I = -X;
                cs.J = -Y;
                break;
            case 3:
                cs.I = -Y;
                cs.J = X;
                break;
            default:
                break;
        }
    }
    bool CalcEdgStartTan(V3& tan, int e) const { return EdgLeg(tan, e, true); }
    bool CalcEdgEndTan(V3& tan, int e) const { return EdgLeg(tan, e, false); }

    void CalcEdgSpots(Container<EdgSpot<T>>& spots, int e, const NurbsSurface* other) const
    {
        DynamicArray<T> ts;
        CalcEdgIsoT(ts, e);
        if (ts.m_count == 0) return;
        // spots may already hold spots of other edges; first marks where this edge's own begin.
        const int first = spots.Count();
        for (int k = 0; k < ts.m_count; ++k) {
            CSys<T> cs;
            CalcEdgCSys(cs, e, ts.m_array[k]);
            EdgSpot<T>* s = spots.AddEmptyM(ts.m_count);
            if (!s) return;
            s->t = ts.m_array[k];
            s->pos = cs.origin;
            s->tan = cs.I;
            s->side = cs.J;
            s->norm = cs.K;
        }
        if (!other) return;
        // The edges form a ring, so edge 0 has 3 before it and 1 after it.
        const int pe = (e + 3) % 4, ne = (e + 1) % 4;
        // A neighbouring edge that is collapsed to a point has no direction of its own, so the
        // same edge of the other surface is used.
        const NurbsSurface* ps = pntIdx.IsEdgSingular(e_Edg4(pe)) ? other : this;
        const NurbsSurface* ns = pntIdx.IsEdgSingular(e_Edg4(ne)) ? other : this;
        EdgSpot<T>* s0 = spots[first];
        s0->hasDir = true;
        // The previous edge ends where this one starts and the next one starts where it ends, so
        // those two tangents give the directions at the first and last spot.
        ps->CalcEdgEndTan(s0->dir, pe);
        EdgSpot<T>* s1 = spots[spots.Count() - 1];
        s1->hasDir = true;
        ns->CalcEdgStartTan(s1->dir, ne);
    }

    // ---- searches ----

    bool IteratePnt(DistCut2<T>& cut, const V3& pnt, const V2& uv0, const V2& uv1, const Range<T>& range) const
    {
        Container<IterPosDistFunctor2<T>> f;
        // The functors receive the addresses of pnt and range. That is sound because they live
        // only in the local container f and are gone before this call returns.
        AddSearchObjects<NSurfPntDistF<T>>(f, 25, &pnt, &range);
        return Grid(cut, f, uv0, uv1);
    }
    bool IterateRay(DistCut2<T>& cut, const BRay<T>& ray, const V2& uv0, const V2& uv1, T maxDist) const
    {
        Container<IterPosDistFunctor2<T>> f;
        AddSearchObjects<NSurfRayDistF<T>>(f, 25, &ray, maxDist);
        return Grid(cut, f, uv0, uv1);
    }

    bool IterateFootPntIsoU(DistCut<T>& cut, const BRay<T>& ray, T t0, T t1, T u, T maxDist) const
    {
        return FootPntIso<true>(cut, ray, t0, t1, u, maxDist);
    }
    bool IterateFootPntIsoV(DistCut<T>& cut, const BRay<T>& ray, T t0, T t1, T v, T maxDist) const
    {
        return FootPntIso<false>(cut, ray, t0, t1, v, maxDist);
    }
    bool IterateFootPntAxisIsoU(DistCut<T>& cut, const V3& pnt, e_PAxis axis, T t0, T t1, T u, T maxDist) const
    {
        return FootPntAxisIso<true>(cut, pnt, axis, t0, t1, u, maxDist);
    }
    bool IterateFootPntAxisIsoV(DistCut<T>& cut, const V3& pnt, e_PAxis axis, T t0, T t1, T v, T maxDist) const
    {
        return FootPntAxisIso<false>(cut, pnt, axis, t0, t1, v, maxDist);
    }

    // ---- construction ----

    // The net through the pool points of grid (weights, or 1); a grid whose first and last rows
    // (columns) hold the same indices is closed in that direction.
    bool AddCP(const GridArray<int>& grid, const GridArray<T>* weights)
    {
        // The last row of a grid closed in u repeats the first, so there are R - 1 distinct rows,
        // and the net needs p repeated ones after them: R - 1 + p. For R = 5 and p = 3 that makes
        // 7 rows, taken from grid rows 0, 1, 2, 3, 0, 1, 2. The indices must be valid, since the
        // pool is read without a test.
        const int R = grid.nRows, C = grid.nCols;
        if (R < 2 || C < 2) return false;
        const bool cu = ClosedRows(grid), cv = ClosedCols(grid);
        const int p = DegreeFor(R), q = DegreeFor(C);
        const int nr = R + (cu ? p - 1 : 0), nc = C + (cv ? q - 1 : 0);
        if (!Pw.Alloc(nr, nc) || !pntIdx.Alloc(nr, nc)) return Fail();
        for (int i = 0; i < nr; ++i)
            for (int j = 0; j < nc; ++j) {
                const int si = cu ? i % (R - 1) : i, sj = cv ? j % (C - 1) : j;
                const int k = grid.rows[si][sj];
                const T w = weights ? weights->rows[si][sj] : T(1);
                const V3 P = pnts->pos.m_array[k];
                pntIdx.rows[i][j] = k;
                Pw.rows[i][j] = V4(P.x * w, P.y * w, P.z * w, w);
            }
        // The knot type has to go with the row layout, because IsClosedU and IsClosedV read
        // closedness back from the knots. If either vector cannot be made, Fail empties the
        // surface.
        if (!knotU.AllocDefKnot(p, cu ? KNOT_UNCLAMPED : KNOT_CLAMPED, nr) ||
            !knotV.AllocDefKnot(q, cv ? KNOT_UNCLAMPED : KNOT_CLAMPED, nc))
            return Fail();
        RefreshBox();
        bubble.Unset();
        return true;
    }

    // The surface through the grid's pool points; false, nothing built, for a grid closed in both
    // directions or an interpolation that cannot be solved.
    bool AddInterp(const GridArray<int>& grid)
    {
        const int R = grid.nRows, C = grid.nCols;
        if (R < 2 || C < 2) return false;
        const bool cu = ClosedRows(grid), cv = ClosedCols(grid);
        if (cu && cv) return false;
        // Working copy of the positions: the repeated row or column is removed from it below and
        // the interpolation may change it.
        GridArray<V3> Q;
        if (!Q.Alloc(R, C)) return false;
        for (int i = 0; i < R; ++i)
            for (int j = 0; j < C; ++j) Q.rows[i][j] = pnts->pos.m_array[grid.rows[i][j]];
        // The closing row only repeats the first one, and the interpolation takes distinct points
        // together with the closed flag. The degree is still chosen from the full count R.
        if (cu) Q.DeleteInMaster(R - 1);
        if (cv) DeleteItemInSlaveArray(Q.rows, Q.nRows, Q.nCols, C - 1);
        if (!GlobalSurfInterp(Q, DegreeFor(R), DegreeFor(C), cu, cv, knotU, knotV, Pw)) return Fail();
        if (!pntIdx.Alloc(Pw.nRows, Pw.nCols)) return Fail();
        pntIdx.Set(-1);
        // A clamped interpolating surface passes through its four corner control points, so these
        // can reuse the grid's pool points. The other control points generally lie off the data
        // points and stay at -1.
        if (!cu && !cv) {
            const int n = LastRow(), m = LastCol();
            pntIdx.rows[0][0] = grid.rows[0][0];
            pntIdx.rows[n][0] = grid.rows[R - 1][0];
            pntIdx.rows[n][m] = grid.rows[R - 1][C - 1];
            pntIdx.rows[0][m] = grid.rows[0][C - 1];
        }
        // The new pool points have to exist before the box is refreshed; with -1 entries left,
        // RefreshBox would fall back to the net.
        RefreshNewPnt();
        RefreshBox();
        bubble.Unset();
        return true;
    }

    // Ruled surface: s1 at v = vmin, s2 at v = vmax, both running in u.
    void Add2SegU(const BaseSegment<T>& s1, const BaseSegment<T>& s2, bool refresh) { Add2Seg(s1, s2, refresh, true); }
    // Ruled surface: s1 at u = umin, s2 at u = umax, both running in v.
    void Add2SegV(const BaseSegment<T>& s1, const BaseSegment<T>& s2, bool refresh) { Add2Seg(s1, s2, refresh, false); }
    // Bilinear patch through the end points of s1 (v = vmin) and s2 (v = vmax).
    void Add2SegUTensor(const BaseSegment<T>& s1, const BaseSegment<T>& s2, bool refresh)
    {
        if (!Pw.Alloc(2, 2) || !pntIdx.Alloc(2, 2)) return;
        // Only the first and last control point of each segment are used, so curved segments give
        // the same patch as straight ones. Each segment must have at least one point.
        const int l1 = s1.Count() - 1, l2 = s2.Count() - 1;
        s1.CalcPw(Pw.rows[0][0], 0);
        s1.CalcPw(Pw.rows[1][0], l1);
        s2.CalcPw(Pw.rows[0][1], 0);
        s2.CalcPw(Pw.rows[1][1], l2);
        pntIdx.rows[0][0] = s1[0];
        pntIdx.rows[1][0] = s1[l1];
        pntIdx.rows[0][1] = s2[0];
        pntIdx.rows[1][1] = s2[l2];
        knotU.AllocDefKnot(1, KNOT_CLAMPED, 2);
        knotV.AllocDefKnot(1, KNOT_CLAMPED, 2);
        if (refresh) {
            RefreshBox();
            bubble.Unset();
        }
    }

    // Bilinearly blended Coons patch of s1 (v = vmin), s2 (v = vmax), s3 (u = umin), s4 (u = umax);
    // with tangents (four lists in edge order: s1, s4, s2, s3) the ruled parts are lofts with end
    // tangents. Boundary control points keep their segments' pool indices, the others get -1.
    bool Patch(const NurbsSegment<T>& s1, const NurbsSegment<T>& s2, const NurbsSegment<T>& s3,
               const NurbsSegment<T>& s4, const Container<VectorArray<V3, T>>* tangents)
    {
        Points<T>& pool = *pnts;
        // A Coons patch is the sum of two ruled surfaces less the bilinear patch through the
        // corners. The three parts are built here and brought to the same degrees, ranges and
        // knots, so that they can be combined point by point.
        NurbsSurface Ru(pool), Rv(pool), Tn(pool);
        const VectorArray<V3, T> none;
        auto list = [&](int k) -> const VectorArray<V3, T>& {
            return tangents && k < tangents->Count() && (*tangents)[k] ? *(*tangents)[k] : none;
        };
        const bool tan = tangents != nullptr;
        if (!tan) {
            Ru.Add2SegU(s1, s2, false);
            Rv.Add2SegV(s3, s4, false);
        } else {
            GridArray<V4> G;
            // s1 and s3 set the sizes and the knots. s2 must have at least as many control points
            // as s1, and s4 as many as s3, and they should share the same knots.
            const int nU = s1.pw.m_count, nV = s3.pw.m_count;
            if (!G.Alloc(nU, 2)) return false;
            for (int i = 0; i < nU; ++i) {
                G.rows[i][0] = s1.pw.m_array[i];
                G.rows[i][1] = s2.pw.m_array[i];
            }
            Ru.knotU = s1.knot;
            // Two sections alone give degree 1 across; each tangent list adds a condition and so
            // one degree, up to 3 with both.
            const int q1 = 1 + (list(0).m_count > 0) + (list(2).m_count > 0);
            if (!LoftInterpRu(G, list(0), list(2), Ru.knotU, Ru.knotV, q1, false, false, Ru.Pw)) return false;
            if (!G.Alloc(2, nV)) return false;
            for (int j = 0; j < nV; ++j) {
                G.rows[0][j] = s3.pw.m_array[j];
                G.rows[1][j] = s4.pw.m_array[j];
            }
            Rv.knotV = s3.knot;
            const int p1 = 1 + (list(1).m_count > 0) + (list(3).m_count > 0);
            // The lists come in edge order, so list 3 belongs to s3 at the start of u and list 1
            // to s4 at its end.
            if (!LoftInterpRv(G, list(3), list(1), Rv.knotU, Rv.knotV, p1, false, false, Rv.Pw)) return false;
            if (!Ru.pntIdx.Alloc(Ru.Pw.nRows, Ru.Pw.nCols) || !Rv.pntIdx.Alloc(Rv.Pw.nRows, Rv.Pw.nCols)) return false;
            Ru.pntIdx.Set(-1);
            Rv.pntIdx.Set(-1);
        }
        // Add2SegU and Add2SegV return nothing, so a failed allocation is noticed here by the
        // size.
        if (Ru.Pw.nRows < 2 || Rv.Pw.nCols < 2) return false;
        // The usual case is one part of degree 3 in u and 1 in v and the other the reverse; both
        // are then raised to 3 by 3.
        const int p = Ru.knotU.degree > Rv.knotU.degree ? Ru.knotU.degree : Rv.knotU.degree;
        const int q = Ru.knotV.degree > Rv.knotV.degree ? Ru.knotV.degree : Rv.knotV.degree;
        if (!Ru.RaiseTo(p, q) || !Rv.RaiseTo(p, q)) return false;
        // The ranges must agree before knots are compared, otherwise knots at the same relative
        // place would look different. Ru keeps its u range and Rv its v range, which are those of
        // the boundary curves.
        Ru.knotV.ScaleParamRange(Rv.VMin(), Rv.VMax());
        Rv.knotU.ScaleParamRange(Ru.UMin(), Ru.UMax());
        // One call works in one direction only, hence the pairs. If Ru has an inner u knot at 0.5
        // and Rv has none, the first call adds nothing and the second gives Rv the 0.5.
        Unify(Ru, Rv, 0);
        Unify(Rv, Ru, 0);
        Unify(Ru, Rv, 1);
        Unify(Rv, Ru, 1);
        knotU = Ru.knotU;
        knotV = Rv.knotV;
        Tn.Add2SegUTensor(s1, s2, false);
        if (!Tn.RaiseTo(p, q)) return false;
        // The surface's own knots have to be set by now: they supply the range and the missing
        // knots for the corner patch.
        Tn.knotU.ScaleParamRange(UMin(), UMax());
        Tn.knotV.ScaleParamRange(VMin(), VMax());
        Tn.UnifyWith(*this, 0);
        Tn.UnifyWith(*this, 1);
        // The sum below runs over the three nets with the same subscripts, so their sizes must
        // match. This also catches a knot insertion that failed, since Unify does not report it.
        if (Ru.Pw.nRows != Rv.Pw.nRows || Ru.Pw.nCols != Rv.Pw.nCols || Tn.Pw.nRows != Ru.Pw.nRows ||
            Tn.Pw.nCols != Ru.Pw.nCols)
            return false;
        if (tan) {
            const int nT = Tn.LastRow(), mT = Tn.LastCol();
            // Puts control point (i, j) of the corner patch at corner (fi, fj) plus d and keeps
            // its weight. This carries the end tangents of the lofts into the part that is
            // subtracted.
            auto move = [&](int i, int j, int fi, int fj, const V3& d) {
                const V3 P = Tn.CP(fi, fj) + d;
                const T w = Tn.Pw.rows[i][j].w;
                Tn.Pw.rows[i][j] = V4(P.x * w, P.y * w, P.z * w, w);
            };
            const VectorArray<V3, T>&l0 = list(0), &l1 = list(1), &l2 = list(2), &l3 = list(3);
            if (l0.m_count > 0) {
                move(0, 1, 0, 0, l0[0]);
                move(nT, 1, nT, 0, l0[l0.m_count - 1]);
            }
            if (l2.m_count > 0) {
                // The tangents point towards growing v. The point moved here lies before the
                // corner at vmax, so the vector is reversed; the same applies to l1 at umax.
                move(0, mT - 1, 0, mT, -l2[0]);
                move(nT, mT - 1, nT, mT, -l2[l2.m_count - 1]);
            }
            if (l3.m_count > 0) {
                move(1, 0, 0, 0, l3[0]);
                move(1, mT, 0, mT, l3[l3.m_count - 1]);
            }
            if (l1.m_count > 0) {
                move(nT - 1, 0, nT, 0, -l1[0]);
                move(nT - 1, mT, nT, mT, -l1[l1.m_count - 1]);
            }
        }
        if (!Pw.Alloc(Tn.Pw.nRows, Tn.Pw.nCols) || !pntIdx.Alloc(Tn.Pw.nRows, Tn.Pw.nCols)) return Fail();
        for (int i = 0; i < Pw.nRows; ++i)
            for (int j = 0; j < Pw.nCols; ++j) {
                // The sum is taken on weighted points. Along v = vmin, without tangents, Rv and Tn
                // cancel and s1 remains; three weights of 1 give 1 + 1 - 1 = 1.
                Pw.rows[i][j] = Ru.Pw.rows[i][j] + Rv.Pw.rows[i][j] - Tn.Pw.rows[i][j];
                const int a = Ru.pntIdx.rows[i][j], b = Rv.pntIdx.rows[i][j];
                pntIdx.rows[i][j] = a != -1 ? a : (b != -1 ? b : Tn.pntIdx.rows[i][j]);
            }
        // Inner control points have no pool point yet, so the box is taken from the net.
        box.Set(Pw);
        bubble.Unset();
        return true;
    }

    // Loft through the sections (rows along u, one column per section) with optional end tangent
    // lists; false for fewer than two sections.
    bool _LoftRu(const Container<NurbsSegment<T>>& sections, const VectorArray<V3, T>& tanStart,
                 const VectorArray<V3, T>& tanEnd, bool closedU, bool closedV)
    {
        const int ns = sections.Count();
        if (ns < 2) return false;
        const NurbsSegment<T>& s0 = *sections[0];
        const NurbsSegment<T>& sl = *sections[ns - 1];
        // Each tangent list counts as one more condition: two sections with both lists give 4 and
        // so degree 3, two without give degree 1.
        const int q = DegreeFor(ns + (tanStart.m_count > 0) + (tanEnd.m_count > 0));
        knotU = s0.knot;
        // In a closed section the last p control points repeat the first ones and must not be
        // interpolated twice: 7 points of degree 3 leave 4. The other sections are read with the
        // same count and only s0's knots are used, so they have to be compatible with s0.
        const int a = s0.pw.m_count - (closedU ? knotU.degree : 0);
        GridArray<V4> G;
        if (a < 1 || !G.Alloc(a, ns)) return Fail();
        for (int j = 0; j < ns; ++j) {
            if (sections[j]->pw.m_count < a) return Fail();
            for (int i = 0; i < a; ++i) G.rows[i][j] = sections[j]->pw.m_array[i];
        }
        if (!LoftInterpRu(G, tanStart, tanEnd, knotU, knotV, q, closedU, closedV, Pw)) return Fail();
        if (!pntIdx.Alloc(Pw.nRows, Pw.nCols)) return Fail();
        pntIdx.Set(-1);
        const int n = LastRow(), m = LastCol();
        if (!closedU && !closedV) {
            // The first and last columns of an open loft are the end sections themselves, so they
            // share those sections' pool points. The columns between are blends and stay at -1.
            for (int i = 0; i <= n && i < s0.pnt.m_count && i < sl.pnt.m_count; ++i) {
                pntIdx.rows[i][0] = s0.pnt.m_array[i];
                pntIdx.rows[i][m] = sl.pnt.m_array[i];
            }
            auto tag = [&](int k) { return k >= 0 && k < pnts->elemI.m_count ? pnts->elemI.m_array[k] : -1; };
            const int f0 = s0.pnt.m_array[0], fl = sl.pnt.m_array[0];
            // When the start points of both end sections carry the same id other than -1, the
            // whole first row gets one pool index. IsEdgSingular on the index table then reports
            // edge 3 as collapsed; the last row is treated in the same way for edge 1.
            if (tag(f0) != -1 && tag(f0) == tag(fl))
                for (int j = 0; j <= m; ++j) pntIdx.rows[0][j] = f0;
            const int e0 = s0.pnt.m_array[s0.pnt.m_count - 1], el = sl.pnt.m_array[sl.pnt.m_count - 1];
            if (tag(e0) != -1 && tag(e0) == tag(el))
                for (int j = 0; j <= m; ++j) pntIdx.rows[n][j] = e0;
        }
        box = s0.box;
        for (int j = 1; j < ns; ++j) box.AddBox(sections[j]->box);
        bubble.Unset();
        return true;
    }

    // Offset copy of src: every iso point moved along the ray of its pool point (rays indexed by
    // pool index) by dist, one control point per iso point, until a pass moves nothing farther than
    // 1e-10 (at most 64 passes); then the end tangents of src's curved outer edges are restored.
    // The number of passes; the caller then calls RefreshNewPnt.
    int AddExtruded(const DynamicArray<BRay<T>>& rays, const NurbsSurface& src, T dist)
    {
        DynamicArray<IdxItem<T>> isoU, isoV;
        // Each item pairs an iso parameter with the index of the row or column that ReposCP moves
        // for it. Pool indices of src are looked up through the same index.
        src.knotU.CalcIsoIdxT(isoU, src.IsClosedU(), true);
        src.knotV.CalcIsoIdxT(isoV, src.IsClosedV(), true);
        const int nu = isoU.m_count, nv = isoV.m_count;
        GridArray<V3> target;
        if (nu < 1 || nv < 1 || !target.Alloc(nu, nv)) return 0;
        for (int j = 0; j < nu; ++j)
            for (int k = 0; k < nv; ++k) {
                const int pi = src.pntIdx.rows[isoU.m_array[j].index][isoV.m_array[k].index];
                // Nothing has been copied so far, so this return leaves the surface as it was.
                if (pi < 0 || pi >= rays.m_count) return 0;  // no ray for that point: nothing built
                const BRay<T>& r = rays.m_array[pi];
                target.rows[j][k] = r.origin + r.direction * dist;
            }
        // The copy starts with src's net and weights and with fresh indices, so moving its control
        // points does not disturb the shared pool.
        Copy(src, true);
        const Vec2<int> dims(nu, nv);
        int passes = 0;
        // Moving one control point also shifts the surface at neighbouring iso points, so the grid
        // is swept repeatedly. worst holds distances measured before each move, so at least one
        // pass runs and the last one mostly confirms. A return of 64 may mean that the limit ended
        // the loop.
        while (passes < 64) {
            ++passes;
            T worst = T(0);
            for (int j = 0; j < nu; ++j)
                for (int k = 0; k < nv; ++k) {
                    const T d = ReposCP(target.rows[j][k], isoU.m_array[j], isoV.m_array[k], dims);
                    if (d > worst) worst = d;
                }
            if (!(worst > T(1e-10))) break;
        }
        for (int e = 0; e < 4; ++e) {
            // This needs src's cached edges; without AllocEdgSeg on src no edge is restored. An
            // edge with two control points is straight and has no end tangents to put right.
            if (!src.IsEdgOuterNotSing(e) || src.edges[e]->Count() <= 2) continue;
            NurbsSegment<T>* edge = ExtractEdg(e);
            if (!edge) continue;
            const BaseSegment<T>& old = *src.edges[e];
            V3 p0, p1, d0, d1;
            edge->CalcPnt(p0, edge->StartT());
            edge->CalcPnt(p1, edge->EndT());
            // The tangent directions come from the source edge and the end points from the moved
            // one, so the copied edge leaves its corners in the old directions.
            old.CalcTan(d0, old.StartT());
            old.CalcTan(d1, old.EndT());
            edge->FixEndNormals(BRay<T>(p0, d0), BRay<T>(p1, d1));
            SetEdgPw(e, *edge);
            delete edge;
        }
        return passes;
    }

private:
    static bool Near(const V3& a, const V3& b, T tol)
    {
        // The tolerance applies to each axis separately and is strict. With tol = 0.01, a point
        // off by 0.009 on each axis still matches although it is about 0.0156 away; tol = 0
        // matches nothing.
        return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
    }
    static int MaxAt(const T* N, int p)
    {
        // On a tie the lower subscript wins. The values 1/6, 2/3, 1/6, 0 give 1.
        int a = 0;
        for (int k = 1; k <= p; ++k)
            if (N[k] > N[a]) a = k;
        return a;
    }
    // The highest degree k points allow, up to 3: 2 points give 1, 3 give 2 and 4 or more give 3.
    // Callers rule out fewer than 2.
    static int DegreeFor(int k) { return k == 2 ? 1 : (k == 3 ? 2 : 3); }
    static bool ClosedRows(const GridArray<int>& g)
    {
        for (int j = 0; j < g.nCols; ++j)
            if (g.rows[0][j] != g.rows[g.nRows - 1][j]) return false;
        return true;
    }
    static bool ClosedCols(const GridArray<int>& g)
    {
        for (int i = 0; i < g.nRows; ++i)
            if (g.rows[i][0] != g.rows[i][g.nCols - 1]) return false;
        return true;
    }
    bool Fail()
    {
        // Leaves an empty surface instead of a partly built one. It returns false so that builders
        // can end with return Fail().
        Pw.Reset();
        pntIdx.Reset();
        knotU.m_count = knotV.m_count = 0;
        return false;
    }

    // Gives every control point that coincides with pool point k (and has another index) index k.
    int TakeIndex(const Points<T>& pool, int k, T tol)
    {
        if (k < 0) return 0;
        const V3 P = pool.pos.m_array[k];
        int count = 0;
        for (int i = 0; i < pntIdx.nRows; ++i)
            for (int j = 0; j < pntIdx.nCols; ++j) {
                int& s = pntIdx.rows[i][j];
                // More than one control point can match, for instance the copies along a seam, so
                // the scan goes on after a hit.
                if (s == k || s < 0 || !Near(pool.pos.m_array[s], P, tol)) continue;
                s = k;
                V4& h = Pw.rows[i][j];
                h = V4(P.x * h.w, P.y * h.w, P.z * h.w, h.w);
                ++count;
            }
        return count;
    }

    void IsoPoints(Pos& out, T s, int div, bool fixU) const
    {
        const BKnot<T>& K = fixU ? knotV : knotU;
        const int q = K.degree;
        const T lo = K.StartT(), hi = K.EndT();
        int N = 1;
        // The knot count less 1 less twice the degree is the number of spans when the inner knots
        // are simple: a cubic with 7 control points has 11 knots and 4 spans, so div = 5 gives 20
        // steps and 21 points.
        if (q > 1) N = (div < 1 ? 1 : div) * (K.Count() - 1 - 2 * q);
        if (N <= 0) return;
        const T step = (hi - lo) / T(N);
        out.ReAllocMem(out.m_count + N + 1);
        for (int j = 0; j <= N; ++j) {
            V3 P;
            // The samples are evenly spaced over the whole domain, so they fall on the knots only
            // when those are evenly spaced too. Each parameter is computed from j, which keeps
            // rounding errors from adding up.
            const T t = lo + T(j) * step;
            if (fixU) CalcPnt(P, s, t);
            else CalcPnt(P, t, s);
            out.Add(P, N + 1);
        }
    }

    bool Insert(GridArray<V4>& Qw, GridArray<int>& idxBar, BKnot<T>& Kbar, const KnotInsert<T>& ins, int dir) const
    {
        if (ins.m_count == 0) return false;
        if (!RefineKnotSurface(knotU, knotV, Pw, &pntIdx, ins, dir, Kbar, Qw, &idxBar)) return false;
        // With both clamp flags or neither, the refined net is already the result. With just one,
        // the control points and knots beyond that end are no longer needed.
        if (ins.clampStart == ins.clampEnd) return true;
        // One clamp flag: the refined net's p rows (columns) beyond that end are dropped.
        const int p = Kbar.degree;
        const int len = dir == 0 ? Qw.nRows : Qw.nCols;
        // p entries are dropped from the front for clampStart and from the back otherwise. Net,
        // indices and knots must lose them at the same end: 10 rows with 14 knots at p = 3 become
        // 7 rows with 11 knots, which still fits rows + p + 1.
        const int first = ins.clampStart ? p : 0;
        if (len - p < 1) return false;
        GridArray<V4> q2;
        GridArray<int> i2;
        if (dir == 0) {
            if (!q2.AddToMasterArray(Qw, first, len - p) || !i2.AddToMasterArray(idxBar, first, len - p)) return false;
        } else {
            if (!q2.AddToSlaveArray(Qw, first, len - p) || !i2.AddToSlaveArray(idxBar, first, len - p)) return false;
        }
        Qw.Swap(q2);
        idxBar.Swap(i2);
        BKnot<T> k;
        k.degree = p;
        k.ReAlloc(Kbar.m_count - p);
        if (k.m_count != Kbar.m_count - p) return false;
        for (int j = 0; j < k.m_count; ++j) k.m_array[j] = Kbar.m_array[j + first];
        Kbar = k;
        return true;
    }

    bool InsertInPlace(const KnotInsert<T>& ins, int dir)
    {
        // The results go into locals first, so that a failure halfway does not touch the surface.
        GridArray<V4> Qw;
        GridArray<int> idx;
        BKnot<T> K;
        if (!Insert(Qw, idx, K, ins, dir)) return false;
        Pw.Swap(Qw);
        pntIdx.Swap(idx);
        (dir == 0 ? knotU : knotV) = K;
        edges.Reset();
        bubble.Unset();
        return true;
    }

    // Refused for a closed direction: elevation needs clamped ends.
    bool Elevate(int t, int dir)
    {
        BKnot<T>& K = dir == 0 ? knotU : knotV;
        if (K.degree >= t || !K.IsClamped()) return false;
        BKnot<T> Uh, Vh;
        GridArray<V4> Qw;
        if (!DegreeElevateSurface(knotU, knotV, Pw, t, dir, Uh, Vh, Qw)) return false;
        GridArray<int> idx;
        if (pntIdx.nRows > 0) {
            if (!idx.Alloc(Qw.nRows, Qw.nCols)) return false;
            idx.Set(-1);
            // Raising the degree of a clamped direction keeps its two end rows (columns) where
            // they are, so they keep their pool points. Those between are new positions and get
            // -1.
            if (dir == 0) {
                for (int j = 0; j < Qw.nCols; ++j) {
                    idx.rows[0][j] = pntIdx.rows[0][j];
                    idx.rows[Qw.nRows - 1][j] = pntIdx.rows[pntIdx.nRows - 1][j];
                }
            } else {
                for (int i = 0; i < Qw.nRows; ++i) {
                    idx.rows[i][0] = pntIdx.rows[i][0];
                    idx.rows[i][Qw.nCols - 1] = pntIdx.rows[i][pntIdx.nCols - 1];
                }
            }
        }
        Pw.Swap(Qw);
        pntIdx.Swap(idx);
        K = dir == 0 ? Uh : Vh;
        edges.Reset();
        bubble.Unset();
        return true;
    }

    bool RaiseTo(int p, int q)
    {
        // A direction that already has the degree or a higher one counts as done; this helper does
        // not lower anything.
        if (knotU.degree < p && !DegreeElevateU(p)) return false;
        if (knotV.degree < q && !DegreeElevateV(q)) return false;
        return true;
    }
    // Inserts into a the knots of b missing in a, in direction dir.
    static void Unify(NurbsSurface& a, const NurbsSurface& b, int dir)
    {
        // Both surfaces must already use the same parameter range in this direction, since the
        // knots are compared by value.
        KnotInsert<T> ins;
        if (dir == 0) ins.AddKnot(a.knotU, b.knotU);
        else ins.AddKnot(a.knotV, b.knotV);
        if (ins.m_count > 0) a.InsertInPlace(ins, dir);
    }
    void UnifyWith(const NurbsSurface& o, int dir) { Unify(*this, o, dir); }

    bool IsoSeg(NurbsSegment<T>& seg, T s, int dir) const
    {
        const BKnot<T>& K = dir == 0 ? knotU : knotV;
        // A parameter outside the domain is moved to the nearer end, so the caller gets the border
        // line instead of a failure.
        if (s < K.StartT()) s = K.StartT();
        if (s > K.EndT()) s = K.EndT();
        seg.knot.m_count = 0;
        const BKnot<T>& O = dir == 0 ? knotV : knotU;
        const int len = dir == 0 ? Pw.nCols : Pw.nRows;
        VectorArray<V4, T> run;
        run.ReAlloc(len);
        if (run.m_count != len) return false;
        // At a clamped end the boundary row (column) is the iso line itself.
        int at = -1;
        GridArray<V4> Qw;
        const GridArray<V4>* net = &Pw;
        if (s <= K.StartT() && K.IsClampedStart()) {
            at = 0;
        } else if (s >= K.EndT() && K.IsClampedEnd()) {
            at = (dir == 0 ? Pw.nRows : Pw.nCols) - 1;
        } else {
            DynamicArray<T> X;
            // A knot that occurs at least degree times pulls a control row onto the surface
            // itself, and that row is the control polygon of the iso line. Inserting s degree
            // times ensures this even when s was not a knot before.
            for (int k = 0; k < K.degree; ++k) X.Add(s, K.degree);
            BKnot<T> Kbar;
            if (!RefineKnotSurface(knotU, knotV, Pw, static_cast<const GridArray<int>*>(nullptr), X, dir, Kbar, Qw,
                                   static_cast<GridArray<int>*>(nullptr)))
                return false;
            // The span is looked up in the old vector, and its number is the row that now lies on
            // the line. For one cubic span with 4 rows and s = 0.5 the span is 3; the refined net
            // has 7 rows, and row 3 is the shared middle one.
            at = K.FindSpan(s);
            net = &Qw;
        }
        for (int k = 0; k < len; ++k) run.m_array[k] = dir == 0 ? net->rows[at][k] : net->rows[k][at];
        for (int k = 0; k < O.m_count; ++k) seg.knot.Add(O.m_array[k], O.m_count);
        seg.knot.degree = O.degree;
        seg.pw = run;
        seg.pnt.m_count = 0;
        // The line is a computed curve with no pool points of its own, so each index is -1.
        for (int k = 0; k < len; ++k) seg.pnt.Add(-1, len);
        seg.RefreshClosed();
        seg.RefreshBox();
        return true;
    }

    NurbsSegment<T>* ExtractEdg(int e) const
    {
        if (!IsEdgOuter(e)) return nullptr;
        const int n = Pw.EdgLength(e_Edg4(e));
        VectorArray<V4, T> pts;
        DynamicArray<int> idx;
        pts.ReAlloc(n);
        idx.ReAlloc(n);
        if (pts.m_count != n || idx.m_count != n) return nullptr;
        for (int j = 0; j < n; ++j) {
            // EdgPnt counts along the edge's own direction, so for edges 2 and 3 the points come
            // out in falling u or v. The knots are reversed below to match.
            pts.m_array[j] = Pw.EdgPnt(e_Edg4(e), j);
            idx.m_array[j] = pntIdx.nRows > 0 ? pntIdx.EdgPnt(e_Edg4(e), j) : -1;
        }
        BKnot<T> K = (e == 0 || e == 2) ? knotU : knotV;
        if (e >= 2) K.Reverse();
        NurbsSegment<T>* seg = new (std::nothrow) NurbsSegment<T>(pts, K, &idx);
        // A segment without control points means that its construction failed; the caller gets
        // null instead.
        if (seg && seg->Count() == 0) {
            delete seg;
            return nullptr;
        }
        return seg;
    }

    bool EdgLeg(V3& tan, int e, bool start) const
    {
        const int n = LastRow(), m = LastCol();
        V3 a, b;
        // Takes the first or last leg of the control polygon along the edge, in its running
        // direction; at a clamped end this leg is tangent to the curve. Edge 2, for example,
        // starts with the leg from (n, m) to (n - 1, m). The result is false when the two control
        // points coincide.
        switch (e) {
            case 0:
                a = start ? CP(0, 0) : CP(n - 1, 0);
                b = start ? CP(1, 0) : CP(n, 0);
                break;
            case 1:
                a = start ? CP(n, 0) : CP(n, m - 1);
                b = start ? CP(n, 1) : CP(n, m);
                break;
            case 2:
                a = start ? CP(n, m) : CP(1, m);
                b = start ? CP(n - 1, m) : CP(0, m);
                break;
            default:
                a = start ? CP(0, m) : CP(0, 1);
                b = start ? CP(0, m - 1) : CP(0, 0);
                break;
        }
        tan = b - a;
        return tan.Normalize();
    }

    // n search objects F(this, args...) into f.
    template <class F, class B, class... A>
    void AddSearchObjects(Container<B>& f, int n, A... args) const
    {
        // The arguments are passed by value, so larger objects come in as pointers and the
        // functors refer to the caller's copies. A failed allocation leaves a null entry, which
        // Grid and Iso look for before they start.
        for (int k = 0; k < n; ++k) f.Move(new (std::nothrow) F(this, args...), n);
    }
    // The iso-line searches on u = const (isoU) or v = const; a straight direction is solved directly.
    template <bool isoU>
    bool FootPntIso(DistCut<T>& cut, const BRay<T>& ray, T t0, T t1, T iso, T maxDist) const
    {
        // A line at fixed u runs along v, so the number of columns tells whether it is straight.
        // With two control points one projection is enough and no iteration is needed.
        if ((isoU ? Pw.nCols : Pw.nRows) == 2) return StraightRay(cut, ray, t0, t1, iso, isoU, maxDist);
        Container<IterPosDistFunctor<T>> f;
        AddSearchObjects<NSurfIsoRayDist<T, isoU>>(f, 5, &ray, iso, maxDist);
        return Iso(cut, f, t0, t1);
    }
    template <bool isoU>
    bool FootPntAxisIso(DistCut<T>& cut, const V3& pnt, e_PAxis axis, T t0, T t1, T iso, T maxDist) const
    {
        // ix and iy are the two coordinates in which the distance is measured; the third one is
        // ignored.
        const int ix = xpaxis[axis], iy = ypaxis[axis];
        if ((isoU ? Pw.nCols : Pw.nRows) == 2) return StraightAxis(cut, pnt, ix, iy, t0, t1, iso, isoU, maxDist);
        Container<IterPosDistFunctor<T>> f;
        AddSearchObjects<NSurfIsoPntDistAxis<T, isoU>>(f, 5, &pnt, axis, ix, iy, iso, maxDist);
        return Iso(cut, f, t0, t1);
    }
    // The ruled surface of Add2SegU (inU) and Add2SegV: the segments run along that direction, the
    // other is linear.
    void Add2Seg(const BaseSegment<T>& s1, const BaseSegment<T>& s2, bool refresh, bool inU)
    {
        // s1 sets the number of control points and supplies the knots, so s2 needs at least as
        // many points and the same parametrisation.
        const int n = s1.Count();
        const int nr = inU ? n : 2, nc = inU ? 2 : n;
        if (!Pw.Alloc(nr, nc) || !pntIdx.Alloc(nr, nc)) return;
        for (int i = 0; i < n; ++i) {
            s1.CalcPw(inU ? Pw.rows[i][0] : Pw.rows[0][i], i);
            s2.CalcPw(inU ? Pw.rows[i][1] : Pw.rows[1][i], i);
            (inU ? pntIdx.rows[i][0] : pntIdx.rows[0][i]) = s1[i];
            (inU ? pntIdx.rows[i][1] : pntIdx.rows[1][i]) = s2[i];
        }
        BKnot<T>& along = inU ? knotU : knotV;
        along.m_count = 0;
        s1.CalcKnot(along);
        (inU ? knotV : knotU).AllocDefKnot(1, KNOT_CLAMPED, 2);
        // Without refresh the box and bubble keep their old state. Patch uses this for its
        // temporary surfaces, whose boxes are not read.
        if (refresh) {
            RefreshBox();
            bubble.Unset();
        }
    }
    bool Grid(DistCut2<T>& cut, Container<IterPosDistFunctor2<T>>& f, const V2& uv0, const V2& uv1) const
    {
        // The grid search works on a full 5 x 5 set, so a missing functor ends the search before
        // cut is touched.
        if (f.Count() != 25) return false;
        for (int k = 0; k < 25; ++k)
            if (!f[k]) return false;
        const bool ok = Iterator<T>::IterateGrid25PntMin(f, uv0, uv1, 128);
        // Subscript 12 is the centre of the 5 x 5 grid, and the result is read from it.
        const IterPosDistFunctor2<T>& c = *f[12];
        cut.point = c.pos;
        cut.uv = V2(c.u, c.v);
        cut.dist = c.dist;
        return ok;
    }

    static bool Iso(DistCut<T>& cut, Container<IterPosDistFunctor<T>>& f, T t0, T t1)
    {
        if (f.Count() != 5) return false;
        for (int k = 0; k < 5; ++k)
            if (!f[k]) return false;
        // Unlike Grid, this leaves cut unchanged when the iteration fails. The result is in the
        // middle one of the five functors.
        if (!Iterator<T>::Iterate5PntMin(f, t0, t1, 128)) return false;
        const IterPosDistFunctor<T>& s = *f[2];
        cut.Set(s.pos, s.t, s.dist);
        return true;
    }

    // The nearest point of a straight iso line (u = s with fixU, else v = s) from t0 to t1: proj gives
    // the chord parameter of its ends, dist the distance of a point.
    template <class Proj, class Dist>
    bool Straight(DistCut<T>& cut, T t0, T t1, T s, bool fixU, T maxDist, Proj proj, Dist dist) const
    {
        V3 P0, P1;
        if (fixU) {
            CalcPnt(P0, s, t0);
            CalcPnt(P1, s, t1);
        } else {
            CalcPnt(P0, t0, s);
            CalcPnt(P1, t1, s);
        }
        T l = proj(P0, P1);
        // The foot is held between the two ends, so a projection beyond the segment gives the end
        // point itself.
        l = l < T(0) ? T(0) : (l > T(1) ? T(1) : l);
        const V3 P = P0 + (P1 - P0) * l;
        const T d = dist(P);
        // The chord parameter is carried over linearly: t0 = 0, t1 = 2 and l = 0.25 give t = 0.5.
        // cut is written even when the point is farther than maxDist; the returned bool makes that
        // distinction.
        cut.Set(P, t0 + l * (t1 - t0), d);
        return d <= maxDist;
    }
    bool StraightRay(DistCut<T>& cut, const BRay<T>& ray, T t0, T t1, T s, bool fixU, T maxDist) const
    {
        return Straight(
            cut, t0, t1, s, fixU, maxDist,
            [&](const V3& P0, const V3& P1) -> T { return ray.ProjectRayToEdge(P0, P1); },
            [&](const V3& P) -> T { return ray.Dist3D(P); });
    }
    bool StraightAxis(DistCut<T>& cut, const V3& pnt, int ix, int iy, T t0, T t1, T s, bool fixU, T maxDist) const
    {
        return Straight(
            cut, t0, t1, s, fixU, maxDist,
            [&](const V3& P0, const V3& P1) -> T { return ProjectionPntToLine2PntORTHO(pnt, P0, P1, ix, iy); },
            [&](const V3& P) -> T { return surf_detail::PlaneDist(pnt, P, ix, iy); });
    }
};

// Made once, in NurbsSurface.cpp: the surfaces in double, and in float the ten members the
// evaluation uses; including files do not make them again.
extern template struct DistCut2<double>;
extern template class NurbsSurface<double>;
extern template bool RefineKnotSurface(const BKnot<double>&, const BKnot<double>&, const GridArray<Vec4<double>>&,
                                       const GridArray<int>*, const DynamicArray<double>&, int, BKnot<double>&,
                                       GridArray<Vec4<double>>&, GridArray<int>*);
extern template bool DegreeElevateSurface(const BKnot<double>&, const BKnot<double>&, const GridArray<Vec4<double>>&,
                                          int, int, BKnot<double>&, BKnot<double>&, GridArray<Vec4<double>>&);
// These signatures have to agree with the definitions in NurbsSurface.cpp. A member declared here
// but not defined there can leave its users without a body at link time.
extern template NurbsSurface<float>::NurbsSurface(Points<float>&);
extern template void NurbsSurface<float>::Copy(const NurbsSurface<float>&, bool);
extern template void NurbsSurface<float>::CalcPnt(Vec3<float>&, float, float) const;
extern template void NurbsSurface<float>::CalcDer(Vec3<float>&, Vec3<float>&, Vec3<float>&, float, float) const;
extern template bool NurbsSurface<float>::CalcNorm(Vec3<float>&, float, float) const;
extern template bool NurbsSurface<float>::CalcPntNorm(BRay<float>&, float, float) const;
extern template void NurbsSurface<float>::EvaluateIsoUPoints(VectorArray<Vec3<float>, float>&, float, int) const;
extern template void NurbsSurface<float>::EvaluateIsoVPoints(VectorArray<Vec3<float>, float>&, float, int) const;
extern template Vec2<int> NurbsSurface<float>::CalcSpanPntDiv(VectorArray<Vec3<float>, float>&,
                                                              VectorArray<Vec3<float>, float>*, int) const;
extern template void NurbsSurface<float>::WangSumF32(unsigned&) const;
