// Dragging the NURBS and free-form surfaces of a mesh (SurfaceDrag): picked control points, surface
// edge positions and iso positions move by an offset on copies of their surfaces, several positions
// on one NURBS surface scaled together by a small linear solve.
#include <cmath>
#include <new>
#include <type_traits>

#include "core/curves/Curs.h"
#include "core/curves/LinearSolver.h"
#include "core/curves/SurfPick.h"
#include "core/foundation/GridArray.h"
#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NSurf.h"

namespace {

using V3 = Vec3<double>;
using V2 = Vec2<double>;

constexpr double kZero = 1e-10;  // an offset or distance this short moves nothing

// A point that a NURBS pick moved, where that pick alone put it.
struct MovedPnt {
    int pick;
    int pnt;
    V3 pos;
};
static_assert(std::is_trivially_copyable_v<MovedPnt>);

const Surf* PickSurf(const Container<Surf>& surfs, const GeomPick<double>& pick)
{
    if (!pick.IsSurfPick()) return nullptr;
    const int i = pick.ItemI();
    return i >= 0 && i < surfs.Count() ? surfs[i] : nullptr;
}

// Iso picks that set one iso index only: +1 along u, -1 along v, 0 for any other pick.
int IsoKind(const GeomPick<double>& pick)
{
    if (!pick.IsSurfIsoPick()) return 0;
    const IsoSurfPick<double>& iso = static_cast<const IsoSurfPick<double>&>(pick);
    if (iso.isoU != -1 && iso.isoV == -1) return 1;
    if (iso.isoV != -1 && iso.isoU == -1) return -1;
    return 0;
}

// The pick's surface parameters, with the parameters it keeps fixed: an iso pick with both
// parameters set, or an edge pick with a parameter on one of the four edges. Control point picks
// have none.
bool PickUV(V2& uv, Vec2<bool>& fixed, const NurbsSurface<double>& s, const GeomPick<double>& pick)
{
    if (!pick.IsSurfPick() || pick.IsSurfCP()) return false;
    fixed = Vec2<bool>(false, false);
    if (pick.IsSurfIsoPick()) {
        const IsoSurfPick<double>& iso = static_cast<const IsoSurfPick<double>&>(pick);
        if (iso.u == -1 || iso.v == -1) return false;
    } else if (!pick.IsSurfEdgT() || pick.EdgI() < 0 || pick.EdgI() > 3) {
        return false;
    }
    if (!s.CalcEdg_tUVfix(uv, fixed, static_cast<const SurfPick<double>&>(pick))) return false;
    return std::isfinite(uv.x) && std::isfinite(uv.y);
}

bool HasNet(const NSurf& s)
{
    const NurbsSurface<double>* n = s.surface.Obj();
    return n && n->pntIdx.nRows > 0 && n->pntIdx.nCols > 0 && n->Pw.nRows == n->pntIdx.nRows &&
           n->Pw.nCols == n->pntIdx.nCols;
}

// Iso picks of the rarer direction go.
void DropRarerIsoPicks(const Container<Surf>& surfs, Container<GeomPick<double>>& picks)
{
    int nU = 0, nV = 0;
    for (int j = 0; j < picks.Count(); ++j) {
        const Surf* s = picks[j] ? PickSurf(surfs, *picks[j]) : nullptr;
        if (!s || !s->IsNSurf()) continue;
        const int k = IsoKind(*picks[j]);
        nU += k == 1;
        nV += k == -1;
    }
    if (nU == nV) return;
    const int drop = nU > nV ? -1 : 1;
    for (int j = picks.Count() - 1; j >= 0; --j) {
        const Surf* s = picks[j] ? PickSurf(surfs, *picks[j]) : nullptr;
        if (s && s->IsNSurf() && IsoKind(*picks[j]) == drop) picks.Delete(j);
    }
}

// One drag of a mesh's surfaces into out: the copies of the picked surfaces, each pick's move on
// its copy, then the moves of each NURBS copy scaled together.
class SurfaceDrag {
public:
    SurfaceDrag(const Polys& src, Polys& out, Container<ModifData<double>>& modifs,
                const Container<GeomPick<double>>& picks, const V3& offset, double weight, bool weightMode)
        : m_src(src),
          m_out(out),
          m_modifs(modifs),
          m_picks(picks),
          m_offset(offset),
          m_weight(weight),
          m_weightMode(weightMode)
    {
    }

    // Out's points and the copies of the picked surfaces (their sources to dragged); false when memory
    // is short.
    bool Start(DynamicArray<int>& dragged)
    {
        // Out's points are this mesh's. While dragging, a host index of -1 marks a point already moved
        // (the repositioning routines skip or refuse such points), so every point starts with a mark of
        // its own; the host indices come back at the end.
        m_out.pnts.AddPnts(m_src.pnts, false);
        m_nPnts = m_out.pnts.Count();
        if (m_out.pnts.elemI.m_count != m_nPnts) return false;
        for (int i = 0; i < m_nPnts; ++i) m_out.pnts.elemI.m_array[i] = i;
        return CopySurfaces(dragged);
    }

    void MovePicks()
    {
        for (int j = 0; j < m_nPicks; ++j) {
            const int c = m_pickCopy.m_array[j];
            if (c < 0) continue;
            const GeomPick<double>& pick = *m_picks[j];
            const Surf& S = *m_src.surfs[pick.ItemI()];
            Surf& C = *m_out.surfs[c];
            ModifData<double>& M = *m_modifs[c];
            if (pick.IsSurfCP()) MoveControlPoint(j, pick, C, M);
            else if (S.IsFSurf()) MoveFreeFormEdge(j, pick, C, M);
            else if (S.IsNSurf() && !m_weightMode) MoveNurbsPosition(j, pick, S, C, M);
        }
    }

    // Each NURBS surface's picks scaled together: x solves A x = g with A[k][k] = 1 and
    // A[k][l] = d[k][l] / g; a pick's points then move by x[k] / d[k][k] of their own move. A zero
    // offset, a pick whose own move did not reach its position, or a singular system leaves the
    // moves unscaled.
    void ScaleNurbsMoves()
    {
        const double g = m_offset.Length();
        for (int c = 0; c < m_out.surfs.Count(); ++c) {
            if (!m_out.surfs[c] || !m_out.surfs[c]->IsNSurf()) continue;
            const ModifData<double>& M = *m_modifs[c];
            const int n = M.Count();
            DynamicArray<double> x;
            const bool solved = n > 0 && g > kZero && SolveScales(x, M, g);
            for (int x0 = 0; x0 < m_moved.m_count; ++x0) {
                const MovedPnt& mp = m_moved.m_array[x0];
                if (m_pickCopy.m_array[mp.pick] != c) continue;
                const int k = m_pickPos.m_array[mp.pick];
                const ModifPick<double>* rk = M[k];
                double f = 1.0;
                if (solved && rk && rk->values.m_count == n) {
                    const double dkk = rk->values.m_array[k];
                    if (dkk > kZero) f = x.m_array[k] / dkk;
                }
                const V3& from = m_src.pnts.pos.m_array[mp.pnt];
                const V3 to = from + (mp.pos - from) * f;
                m_out.pnts.pos.m_array[mp.pnt] =
                    std::isfinite(to.x) && std::isfinite(to.y) && std::isfinite(to.z) ? to : mp.pos;
            }
            m_out.surfs[c]->RefreshPwBox();
            m_out.surfs[c]->ReAllocEdgSeg();
        }
    }

    // The free-form copies face as their sources do; the points get their host indices back.
    void Finish()
    {
        for (int c = 0; c < m_out.surfs.Count(); ++c) {
            Surf* C = m_out.surfs[c];
            if (!C || !C->IsFSurf()) continue;
            C->RefreshPwBox();
            V3 n;
            if (m_src.surfs[m_srcOf.m_array[c]]->CalcNorm(n)) C->AlignSurf(n);
        }
        for (int i = 0; i < m_nPnts; ++i) m_out.pnts.elemI.m_array[i] = m_src.pnts.elemI.m_array[i];
    }

private:
    const Polys& m_src;
    Polys& m_out;
    Container<ModifData<double>>& m_modifs;
    const Container<GeomPick<double>>& m_picks;
    const V3 m_offset;
    const double m_weight;
    const bool m_weightMode;
    int m_nPnts = 0, m_nPicks = 0;
    DynamicArray<int> m_pickCopy;  // per pick: its surface's copy, -1 none
    DynamicArray<int> m_pickPos;   // per pick: its record's position in the copy's ModifData
    DynamicArray<int> m_srcOf;     // per copy: its source surface
    DynamicArray<MovedPnt> m_moved;

    // A copy of every picked free-form or NURBS surface with a record per pick; false when memory is
    // short.
    bool CopySurfaces(DynamicArray<int>& dragged)
    {
        const Container<Surf>& surfs = m_src.surfs;
        m_nPicks = m_picks.Count();
        DynamicArray<int> copyOf;
        copyOf.ReAlloc(surfs.Count());
        m_pickCopy.ReAlloc(m_nPicks);
        m_pickPos.ReAlloc(m_nPicks);
        if (copyOf.m_count != surfs.Count() || m_pickCopy.m_count != m_nPicks || m_pickPos.m_count != m_nPicks)
            return false;
        for (int i = 0; i < copyOf.m_count; ++i) copyOf.m_array[i] = -1;
        for (int j = 0; j < m_nPicks; ++j) {
            m_pickCopy.m_array[j] = -1;
            const Surf* S = m_picks[j] ? PickSurf(surfs, *m_picks[j]) : nullptr;
            if (!S) continue;
            const int src = m_picks[j]->ItemI();
            if (copyOf.m_array[src] < 0) {
                Surf* C = nullptr;
                if (S->IsFSurf()) C = new (std::nothrow) FSurf(m_out.pnts, static_cast<const FSurf&>(*S), false);
                else if (S->IsNSurf()) C = new (std::nothrow) NSurf(m_out.pnts, static_cast<const NSurf&>(*S), false);
                ModifData<double>* m = C ? new (std::nothrow) ModifData<double>() : nullptr;
                if (!m) {
                    delete C;
                    continue;
                }
                copyOf.m_array[src] = m_out.surfs.Count();
                m_out.surfs.Move(C, 4);
                m_modifs.Move(m, 4);
                dragged.Add(src, 4);
                m_srcOf.Add(src, 4);
            }
            const int c = copyOf.m_array[src];
            ModifData<double>& M = *m_modifs[c];
            m_pickCopy.m_array[j] = c;
            m_pickPos.m_array[j] = M.Count();
            M.AddModifPick(j);
            if (M.Count() != m_pickPos.m_array[j] + 1) m_pickCopy.m_array[j] = -1;
        }
        return true;
    }

    void MoveControlPoint(int j, const GeomPick<double>& pick, Surf& C, ModifData<double>& M)
    {
        const int p = C.PickPnt(pick);
        if (p < 0 || p >= m_nPnts) return;
        M.AddModifPnt(j, p);
        if (m_weightMode) {
            C.SetPntWeight(pick, m_weight);
        } else {
            m_out.pnts.pos.m_array[p] = m_src.pnts.pos.m_array[p] + m_offset;
            m_out.pnts.elemI.m_array[p] = -1;
        }
    }

    void MoveFreeFormEdge(int j, const GeomPick<double>& pick, Surf& C, ModifData<double>& M)
    {
        const int ih = pick.Ih(), e = pick.EdgI();
        if (!pick.IsSurfEdgT() || ih < 0 || ih >= C.IhCount() || e < 0 || e >= C.EdgCount(ih)) return;
        if (!C.IsEdgOuterNotSing(ih, e)) return;
        BaseSegment<double>* seg = C[ih][e];
        if (!seg || seg->IsSingularPnt()) return;
        const double t = pick.EdgT();
        V3 p;
        seg->CalcPnt(p, t);
        V3 target = p + m_offset;
        if (m_weightMode) {
            const Pair<int, double> r = seg->ReposFootPntWght(m_out.pnts, target, p, t);
            if (r.first >= 0) M.AddModifPnt(j, r.first);
        } else {
            const Pair<int, int> r = seg->ReposFootPnt(m_out.pnts, target, p, t);
            if (r.first >= 0 && r.second >= 0) M.AddModifPnt2(j, r.first, r.second);
        }
        seg->RefreshPw(m_out.pnts.pos);
        seg->RefreshBox(m_out.pnts.pos);
    }

    // Pick j's own move of its position on the NURBS copy, then how far it moves every position of
    // the surface's picks; its points go back until every pick of the surface has been measured.
    void MoveNurbsPosition(int j, const GeomPick<double>& pick, const Surf& S, Surf& C, ModifData<double>& M)
    {
        NSurf& CN = static_cast<NSurf&>(C);
        const NSurf& SN = static_cast<const NSurf&>(S);
        if (!HasNet(CN) || !HasNet(SN)) return;
        NurbsSurface<double>& cs = *CN.surface;
        const NurbsSurface<double>& ss = *SN.surface;
        V2 uv;
        Vec2<bool> fixed;
        if (!PickUV(uv, fixed, cs, pick)) return;
        V3 foot;
        cs.CalcPnt(foot, uv.x, uv.y);
        V3 target = foot + m_offset;
        DynamicArray<int> changed;
        if (!cs.ReposFootPnt(changed, m_out.pnts, target, foot, uv.x, uv.y, fixed.x, fixed.y)) return;
        M.AddModifPntN(j, changed);
        CN.RefreshPwBox();
        MeasureMoves(j, M, ss, cs);
        for (int k = 0; k < changed.m_count; ++k) {
            const int q = changed.m_array[k];
            if (q < 0 || q >= m_nPnts) continue;
            bool kept = false;
            for (int x = 0; x < m_moved.m_count && !kept; ++x)
                kept = m_moved.m_array[x].pick == j && m_moved.m_array[x].pnt == q;
            if (!kept) m_moved.Add(MovedPnt{j, q, m_out.pnts.pos.m_array[q]}, 16);
            m_out.pnts.pos.m_array[q] = m_src.pnts.pos.m_array[q];
            m_out.pnts.elemI.m_array[q] = q;
        }
        CN.RefreshPwBox();
    }

    // How far every position on the surface moved with pick j's points: entry j's position of each
    // record's values.
    void MeasureMoves(int j, ModifData<double>& M, const NurbsSurface<double>& ss, const NurbsSurface<double>& cs)
    {
        const int n = M.Count();
        for (int k = 0; k < n; ++k) {
            ModifPick<double>* rec = M[k];
            if (!rec || rec->pickI < 0 || rec->pickI >= m_nPicks || !m_picks[rec->pickI]) continue;
            V2 uvk;
            Vec2<bool> fk;
            if (!PickUV(uvk, fk, ss, *m_picks[rec->pickI])) continue;
            if (rec->values.m_count != n) {
                rec->values.ReAlloc(n);
                if (rec->values.m_count != n) continue;
                for (int l = 0; l < n; ++l) rec->values.m_array[l] = 0.0;
            }
            V3 a, b;
            ss.CalcPnt(a, uvk.x, uvk.y);
            cs.CalcPnt(b, uvk.x, uvk.y);
            const double d = (b - a).Length();
            rec->values.m_array[m_pickPos.m_array[j]] = std::isfinite(d) ? d : 0.0;
        }
    }

    // x of the scaling system of one copy's records; false when it cannot be had.
    static bool SolveScales(DynamicArray<double>& x, const ModifData<double>& M, double g)
    {
        const int n = M.Count();
        GridArray<double> A;
        DynamicArray<double> b;
        b.ReAlloc(n);
        if (!A.Alloc(n, n) || b.m_count != n) return false;
        for (int k = 0; k < n; ++k) {
            b.m_array[k] = g;
            const ModifPick<double>* rk = M[k];
            const bool sized = rk && rk->values.m_count == n;
            for (int l = 0; l < n; ++l) A.rows[k][l] = k == l ? 1.0 : (sized ? rk->values.m_array[l] / g : 0.0);
        }
        return LinearEquationsSolver(A, b, x) && x.m_count == n;
    }
};

}  // namespace

void Polys::Drag(DynamicArray<int>& dragged, Polys& out, Container<ModifData<double>>& modifs,
                 Container<GeomPick<double>>& picks, const V3& offset, double weight, bool weightMode) const
{
    out.Reset();
    modifs.Reset();
    DropRarerIsoPicks(surfs, picks);
    SurfaceDrag drag(*this, out, modifs, picks, offset, weight, weightMode);
    if (!drag.Start(dragged)) return;
    drag.MovePicks();
    drag.ScaleNurbsMoves();
    drag.Finish();
}
