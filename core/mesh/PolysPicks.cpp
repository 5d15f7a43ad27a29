// Picks in a mesh: the position and the point of a pick, the picks of every item sharing a picked
// edge, and the edge-point moves of a pick.
#include <cmath>
#include <new>

#include "core/curves/LineSegment.h"
#include "core/foundation/SObject.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/Polys.h"

namespace {

constexpr double kZero = 1e-10;  // an empty parameter range

using Seg = BaseSegment<double>;

// The picked polygon and its edge, or null.
const Pol* PickPol(const Polys& m, const GeomPick<double>& pick)
{
    const int i = pick.ItemI(), k = pick.EdgI();
    if (i < 0 || i >= m.pols.Count() || !m.pols[i]) return nullptr;
    const Pol* p = m.pols[i];
    if (k < 0 || k >= p->chain.m_count) return nullptr;
    return p;
}

// The picked surface edge segment, or null.
const Seg* PickSurfSeg(const Polys& m, const GeomPick<double>& pick)
{
    const int i = pick.ItemI(), ih = pick.Ih(), e = pick.EdgI();
    if (i < 0 || i >= m.surfs.Count() || !m.surfs[i]) return nullptr;
    const Surf& s = *m.surfs[i];
    if (ih < 0 || ih >= s.IhCount() || e < 0 || e >= s.EdgCount(ih)) return nullptr;
    return s[ih][e];
}

// The fraction of t in the segment's parameter range; 0 for an empty range.
double RangeFraction(const Seg& seg, double t)
{
    const double t0 = seg.StartT(), d = seg.EndT() - t0;
    if (!(std::fabs(d) > kZero)) return 0.0;
    return (t - t0) / d;
}

}  // namespace

bool Polys::CalculatePickPos(V3& pos, const GeomPick<double>& pick) const
{
    if (pick.IsPolPick()) {
        const Pol* p = PickPol(*this, pick);
        if (!p) return false;
        double t = pick.EdgT();
        if (t == GeomPick<double>::kNoT) {
            if (pick.EdgPntI() != 0 && pick.EdgPntI() != 1) return false;
            t = pick.EdgPntI();
        }
        p->CalculateEdgPntPos(pos, pick.EdgI(), t);
        return true;
    }
    if (pick.IsSurfPick()) {
        const int i = pick.ItemI();
        if (i < 0 || i >= surfs.Count() || !surfs[i]) return false;
        return surfs[i]->CalcPnt(pos, pick);
    }
    return false;
}

int Polys::PickPnt(const GeomPick<double>& pick) const
{
    if (pick.IsPolPick()) {
        const Pol* p = PickPol(*this, pick);
        if (!p) return -1;
        const int n = p->chain.m_count, k = pick.EdgI();
        if (pick.EdgPntI() == 1) return p->chain.m_array[(k + 1) % n];
        if (pick.EdgPntI() == 0) return p->chain.m_array[k];
        return -1;
    }
    if (pick.IsSurfPick()) {
        const int i = pick.ItemI();
        if (i < 0 || i >= surfs.Count() || !surfs[i]) return -1;
        return surfs[i]->PickPnt(pick);
    }
    return -1;
}

void Polys::CalculateEdgIncidPicks(Container<GeomPick<double>>& out, const GeomPick<double>& pick, bool surfOnly) const
{
    const double kNoT = GeomPick<double>::kNoT;
    const double t = pick.EdgT();
    if (surfOnly || !pick.IsPolPick()) {
        // The picked edge as a segment: a surface edge, or the straight edge of a polygon.
        const Seg* seg = nullptr;
        SObject<Seg> line;
        if (pick.IsPolPick()) {
            const Pol* p = PickPol(*this, pick);
            if (!p) return;
            const int n = p->chain.m_count, k = pick.EdgI();
            const int a = p->chain.m_array[k], b = p->chain.m_array[(k + 1) % n];
            if (a < 0 || a >= pnts.Count() || b < 0 || b >= pnts.Count()) return;
            line.SetObj(new (std::nothrow) LineSegment<double>(pnts.pos, a, b));
            seg = line.Obj();
        } else if (pick.IsSurfPick()) {
            seg = PickSurfSeg(*this, pick);
        }
        if (!seg) return;
        const double h = t == kNoT ? 0.0 : RangeFraction(*seg, t);
        DynamicArray<SurfEdgI> inc;
        surfTopo.EdgPntIncidNurbs(inc, *seg);
        for (int j = 0; j < inc.m_count; ++j) {
            const SurfEdgI& e = inc[j];
            GeomPick<double> at;
            at.m_item = e.surf;
            at.m_ih = e.ih;
            at.m_edg = e.edg;
            const Seg* s = PickSurfSeg(*this, at);
            if (!s) continue;
            double te = kNoT;
            if (t != kNoT) {
                const double f = e.order == ORDER_REV ? 1.0 - h : h;
                te = s->StartT() + f * (s->EndT() - s->StartT());
            }
            SurfPick<double>* q = new (std::nothrow) SurfPick<double>(e.surf, e.edg, te);
            if (!q) return;
            q->m_ih = e.ih;
            out.Move(q, 4);
        }
        return;
    }
    const Pol* p = PickPol(*this, pick);
    if (!p) return;
    const int n = p->chain.m_count, k = pick.EdgI();
    DynamicArray<PolEdgPntI> inc;
    polTopo.TwoPntIncidPolys(p->chain.m_array[k], p->chain.m_array[(k + 1) % n], inc, true);
    for (int j = 0; j < inc.m_count; ++j) {
        const PolEdgPntI& e = inc[j];
        const double te = t == kNoT || e.dir == 0 ? t : 1.0 - t;
        PolPick<double>* q = new (std::nothrow) PolPick<double>(e.pol, e.edg, -1, te);
        if (!q) return;
        out.Move(q, 4);
    }
}

void Polys::FlipEndSegPntI(GeomPick<double>& pick) const
{
    const int i = pick.EdgPntI();
    if (pick.IsPolPick()) {
        if (i == 0) pick.SetEdgPntI(1);
        else if (i == 1) pick.SetEdgPntI(0);
        return;
    }
    if (!pick.IsSurfPick()) return;
    const Seg* s = PickSurfSeg(*this, pick);
    if (!s || s->Count() < 2) return;
    const int last = s->Count() - 1;
    if (i == 0) pick.SetEdgPntI(last);
    else if (i == last) pick.SetEdgPntI(0);
}

void Polys::AlignToEndSegPntI(GeomPick<double>& pick) const
{
    if (!pick.IsSurfPick()) return;
    const Seg* s = PickSurfSeg(*this, pick);
    if (s) s->CalcPickAlignToEnd(pick);
}
