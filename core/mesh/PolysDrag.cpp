// Dragging the NURBS and free-form surfaces of a mesh: picked control points, surface edge positions
// and iso positions move by an offset on copies of their surfaces, several positions on one NURBS
// surface scaled together by a small linear solve.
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
    if (iso.row != -1 && iso.col == -1) return 1;
    if (iso.col != -1 && iso.row == -1) return -1;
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

}  // namespace

void Polys::Drag(DynamicArray<int>& dragged, Polys& out, Container<ModifData<double>>& modifs,
                 Container<GeomPick<double>>& picks, const V3& offset, double weight, bool weightMode) const
{
    out.Reset();
    modifs.Reset();

    // Iso picks of the rarer direction go.
    int nU = 0, nV = 0;
    for (int j = 0; j < picks.Count(); ++j) {
        const Surf* s = picks[j] ? PickSurf(surfs, *picks[j]) : nullptr;
        if (!s || !s->IsNSurf()) continue;
        const int k = IsoKind(*picks[j]);
        nU += k == 1;
        nV += k == -1;
    }
    if (nU != nV) {
        const int drop = nU > nV ? -1 : 1;
        for (int j = picks.Count() - 1; j >= 0; --j) {
            const Surf* s = picks[j] ? PickSurf(surfs, *picks[j]) : nullptr;
            if (s && s->IsNSurf() && IsoKind(*picks[j]) == drop) picks.Delete(j);
        }
    }

    // Out's points are this mesh's. While dragging, a host index of -1 marks a point already moved
    // (the repositioning routines skip or refuse such points), so every point starts with a mark of
    // its own; the host indices come back at the end.
    out.pnts.AddPnts(pnts, false);
    const int nPnts = out.pnts.Count();
    if (out.pnts.elemI.m_count != nPnts) return;
    for (int i = 0; i < nPnts; ++i) out.pnts.elemI.m_array[i] = i;

    const int nPicks = picks.Count();
    DynamicArray<int> copyOf, pickCopy, pickPos, srcOf;
    copyOf.ReAlloc(surfs.Count());
    pickCopy.ReAlloc(nPicks);
    pickPos.ReAlloc(nPicks);
    if (copyOf.m_count != surfs.Count() || pickCopy.m_count != nPicks || pickPos.m_count != nPicks) return;
    for (int i = 0; i < copyOf.m_count; ++i) copyOf.m_array[i] = -1;
    for (int j = 0; j < nPicks; ++j) {
        pickCopy.m_array[j] = -1;
        const Surf* S = picks[j] ? PickSurf(surfs, *picks[j]) : nullptr;
        if (!S) continue;
        const int src = picks[j]->ItemI();
        if (copyOf.m_array[src] < 0) {
            Surf* C = nullptr;
            if (S->IsFSurf()) C = new (std::nothrow) FSurf(out.pnts, static_cast<const FSurf&>(*S), false);
            else if (S->IsNSurf()) C = new (std::nothrow) NSurf(out.pnts, static_cast<const NSurf&>(*S), false);
            ModifData<double>* m = C ? new (std::nothrow) ModifData<double>() : nullptr;
            if (!m) {
                delete C;
                continue;
            }
            copyOf.m_array[src] = out.surfs.Count();
            out.surfs.Move(C, 4);
            modifs.Move(m, 4);
            dragged.Add(src, 4);
            srcOf.Add(src, 4);
        }
        const int c = copyOf.m_array[src];
        ModifData<double>& M = *modifs[c];
        pickCopy.m_array[j] = c;
        pickPos.m_array[j] = M.Count();
        M.AddModifPick(j);
        if (M.Count() != pickPos.m_array[j] + 1) pickCopy.m_array[j] = -1;
    }

    DynamicArray<MovedPnt> moved;
    for (int j = 0; j < nPicks; ++j) {
        const int c = pickCopy.m_array[j];
        if (c < 0) continue;
        const GeomPick<double>& pick = *picks[j];
        const Surf& S = *surfs[pick.ItemI()];
        Surf& C = *out.surfs[c];
        ModifData<double>& M = *modifs[c];

        if (pick.IsSurfCP()) {
            const int p = C.PickPnt(pick);
            if (p < 0 || p >= nPnts) continue;
            M.AddModifPnt(j, p);
            if (weightMode) {
                C.SetPntWeight(pick, weight);
            } else {
                out.pnts.pos.m_array[p] = pnts.pos.m_array[p] + offset;
                out.pnts.elemI.m_array[p] = -1;
            }
            continue;
        }

        if (S.IsFSurf()) {
            const int ih = pick.Ih(), e = pick.EdgI();
            if (!pick.IsSurfEdgT() || ih < 0 || ih >= C.IhCount() || e < 0 || e >= C.EdgCount(ih)) continue;
            if (!C.IsEdgOuterNotSing(ih, e)) continue;
            BaseSegment<double>* seg = C[ih][e];
            if (!seg || seg->IsSingularPnt()) continue;
            const double t = pick.EdgT();
            V3 p;
            seg->CalcPnt(p, t);
            V3 target = p + offset;
            if (weightMode) {
                const Pair<int, double> r = seg->ReposFootPntWght(out.pnts, target, p, t);
                if (r.first >= 0) M.AddModifPnt(j, r.first);
            } else {
                const Pair<int, int> r = seg->ReposFootPnt(out.pnts, target, p, t);
                if (r.first >= 0 && r.second >= 0) M.AddModifPnt2(j, r.first, r.second);
            }
            seg->RefreshPw(out.pnts.pos);
            seg->RefreshBox(out.pnts.pos);
            continue;
        }

        if (!S.IsNSurf() || weightMode) continue;
        NSurf& CN = static_cast<NSurf&>(C);
        const NSurf& SN = static_cast<const NSurf&>(S);
        if (!HasNet(CN) || !HasNet(SN)) continue;
        NurbsSurface<double>& cs = *CN.surface;
        const NurbsSurface<double>& ss = *SN.surface;
        V2 uv;
        Vec2<bool> fixed;
        if (!PickUV(uv, fixed, cs, pick)) continue;
        V3 foot;
        cs.CalcPnt(foot, uv.x, uv.y);
        V3 target = foot + offset;
        DynamicArray<int> changed;
        if (!cs.ReposFootPnt(changed, out.pnts, target, foot, uv.x, uv.y, fixed.x, fixed.y)) continue;
        M.AddModifPntN(j, changed);
        CN.RefreshPwBox();
        // How far every position on this surface moved with this pick's points.
        const int n = M.Count();
        for (int k = 0; k < n; ++k) {
            ModifPick<double>* rec = M[k];
            if (!rec || rec->pickI < 0 || rec->pickI >= nPicks || !picks[rec->pickI]) continue;
            V2 uvk;
            Vec2<bool> fk;
            if (!PickUV(uvk, fk, ss, *picks[rec->pickI])) continue;
            if (rec->values.m_count != n) {
                rec->values.ReAlloc(n);
                if (rec->values.m_count != n) continue;
                for (int l = 0; l < n; ++l) rec->values.m_array[l] = 0.0;
            }
            V3 a, b;
            ss.CalcPnt(a, uvk.x, uvk.y);
            cs.CalcPnt(b, uvk.x, uvk.y);
            const double d = (b - a).Length();
            rec->values.m_array[pickPos.m_array[j]] = std::isfinite(d) ? d : 0.0;
        }
        // The points go back until every pick of the surface has been measured.
        for (int k = 0; k < changed.m_count; ++k) {
            const int q = changed.m_array[k];
            if (q < 0 || q >= nPnts) continue;
            bool kept = false;
            for (int x = 0; x < moved.m_count && !kept; ++x)
                kept = moved.m_array[x].pick == j && moved.m_array[x].pnt == q;
            if (!kept) moved.Add(MovedPnt{j, q, out.pnts.pos.m_array[q]}, 16);
            out.pnts.pos.m_array[q] = pnts.pos.m_array[q];
            out.pnts.elemI.m_array[q] = q;
        }
        CN.RefreshPwBox();
    }

    // Each NURBS surface's picks scaled together: x solves A x = g with A[k][k] = 1 and
    // A[k][l] = d[k][l] / g; a pick's points then move by x[k] / d[k][k] of their own move. A zero
    // offset, a pick whose own move did not reach its position, or a singular system leaves the
    // moves unscaled.
    const double g = offset.Length();
    for (int c = 0; c < out.surfs.Count(); ++c) {
        if (!out.surfs[c] || !out.surfs[c]->IsNSurf()) continue;
        const ModifData<double>& M = *modifs[c];
        const int n = M.Count();
        DynamicArray<double> x;
        bool solved = false;
        if (n > 0 && g > kZero) {
            GridArray<double> A;
            DynamicArray<double> b;
            b.ReAlloc(n);
            if (A.Alloc(n, n) && b.m_count == n) {
                for (int k = 0; k < n; ++k) {
                    b.m_array[k] = g;
                    const ModifPick<double>* rk = M[k];
                    const bool sized = rk && rk->values.m_count == n;
                    for (int l = 0; l < n; ++l) A.rows[k][l] = k == l ? 1.0 : (sized ? rk->values.m_array[l] / g : 0.0);
                }
                solved = LinearEquationsSolver(A, b, x) && x.m_count == n;
            }
        }
        for (int x0 = 0; x0 < moved.m_count; ++x0) {
            const MovedPnt& mp = moved.m_array[x0];
            if (pickCopy.m_array[mp.pick] != c) continue;
            const int k = pickPos.m_array[mp.pick];
            const ModifPick<double>* rk = M[k];
            double f = 1.0;
            if (solved && rk && rk->values.m_count == n) {
                const double dkk = rk->values.m_array[k];
                if (dkk > kZero) f = x.m_array[k] / dkk;
            }
            const V3& from = pnts.pos.m_array[mp.pnt];
            const V3 to = from + (mp.pos - from) * f;
            out.pnts.pos.m_array[mp.pnt] =
                std::isfinite(to.x) && std::isfinite(to.y) && std::isfinite(to.z) ? to : mp.pos;
        }
        out.surfs[c]->RefreshPwBox();
        out.surfs[c]->ReAllocEdgSeg();
    }

    for (int c = 0; c < out.surfs.Count(); ++c) {
        Surf* C = out.surfs[c];
        if (!C || !C->IsFSurf()) continue;
        C->RefreshPwBox();
        V3 n;
        if (surfs[srcOf.m_array[c]]->CalcNorm(n)) C->AlignSurf(n);
    }

    for (int i = 0; i < nPnts; ++i) out.pnts.elemI.m_array[i] = pnts.elemI.m_array[i];
}
