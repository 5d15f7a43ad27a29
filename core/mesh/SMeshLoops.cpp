// Selected-edge loops of the edge-surface mesh (CalculateLoops) and the offset parameters of their
// corners.
#include "core/cell/values/EnumCells.h"
#include "core/curves/CGroups.h"
#include "core/mesh/RoundSurface.h"
#include "core/mesh/SMesh.h"
#include "core/mesh/surfaces/NSurf.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kMaxSteps = 1 << 20;  // caps every walk; the structure's corners bound them anyway

// Null when the corner's surface is not an NSurf or the NSurf holds no surface, so callers test
// the result before using it.
const NurbsSurface<double>* NurbsOf(const SPnt& c)
{
    const NSurf* n = dynamic_cast<const NSurf*>(c.SurfP());
    return n ? n->surface.Obj() : nullptr;
}

void ReverseList(DynamicArray<SPnt*>& l) { std::reverse(l.m_array, l.m_array + l.m_count); }

// Null for a null corner as well as for one without an edge, so two such results compare equal;
// compare edges only where that is acceptable.
const SEdg* EdgeOf(const SPnt* c) { return c ? c->edg.Obj() : nullptr; }

}  // namespace

// ---- walks -------------------------------------------------------------------------------------

SPnt* SPnt::NextLoopSPntMP()
{
    // Steps to the following corner of the same face, which lies at the far end of this segment,
    // then turns clockwise around that vertex until a corner on a selected edge turns up. That
    // corner may belong to another face.
    const SPol* f = pol.Obj();
    SPnt* n = f ? f->NextSPnt(pntI, true) : nullptr;
    // The face loop offers no other corner, so the corner is its own successor.
    if (n == this) return this;
    if (!n) return nullptr;
    SPnt* c = n;
    for (int k = 0; k < kMaxSteps; ++k) {
        const SEdg* e = c->edg.Obj();
        if (!e) return nullptr;
        if (e->isSelected) return c;
        c = c->prevAcw.Obj();
        // Either the ring is open on this side or the turn has come back to its first corner; no
        // selected edge leaves the vertex within reach.
        if (!c || c == n) return nullptr;
    }
    return nullptr;
}

// The inverse of NextLoopSPntMP: it turns anticlockwise around this corner's own vertex and, at
// each ring corner, looks at the preceding corner of that face, whose segment ends at the vertex.
// The first one on a selected edge is the predecessor.
SPnt* SPnt::PrevLoopSPntMP()
{
    SPnt* c = this;
    for (int k = 0; k < kMaxSteps; ++k) {
        const SPol* f = c->pol.Obj();
        SPnt* p = f ? f->PrevSPnt(c->pntI, true) : nullptr;
        if (p == this) return p;
        if (!p || !p->edg) return nullptr;
        if (p->edg->isSelected) return p;
        c = c->nextAcw.Obj();
        if (!c || c == this) return nullptr;  // the end of the ring, or once round it
    }
    return nullptr;
}

// Signed turn of a loop at this corner, where target is the corner before it. The acwAngle values
// from here anticlockwise to target's edge are summed and taken from pi. With corners of pi/2
// each, one gives a turn of pi/2, two give 0 (straight on) and three give -pi/2.
double SPnt::AngleAcwLoop(const SPnt* target) const
{
    const SEdg* te = EdgeOf(target);
    double sum = 0.0;
    const SPnt* c = this;
    for (int k = 0; k < kMaxSteps; ++k) {
        sum += c->acwAngle;
        c = c->nextAcw.Obj();
        // Once round the ring without meeting target's edge, there is no turn to measure.
        if (c == this) return 0.0;
        // An open ring ends the sum early, and the angle gathered so far is used.
        if (!c || c->edg.Obj() == te) return kPi - sum;
    }
    return 0.0;
}

// ---- loops -------------------------------------------------------------------------------------

void SMesh::CalculateLoops(Container<DynamicArray<SPnt*>>& loops, DynamicArray<e_Bound>& bounds)
{
    // Both corners of each selected edge are seeds, so each side of an edge gets into a loop even
    // if the walk from one side never reaches the other.
    DynamicArray<SPnt*> seeds;
    for (int i = 0; i < sedgs.Count(); ++i) {
        SEdg* e = sedgs[i];
        if (!e || !e->isSelected) continue;
        if (SPnt* s = e->startPnt.Obj()) seeds.Add(s, 8);
        if (SPnt* s = e->endPnt.Obj()) seeds.Add(s, 8);
    }
    // The results are appended, and loopIndex is used to index both arrays, so loops and bounds
    // must have equal counts on entry and grow together.
    const int first = loops.Count();

    for (int s = 0; s < seeds.m_count; ++s) {
        SPnt* c = seeds[s];
        if (c->loopIndex != -1) continue;
        const int L = loops.Count();
        DynamicArray<SPnt*>* list = new (std::nothrow) DynamicArray<SPnt*>();
        if (!list || !loops.Move(list, 8)) return;
        bounds.Add(BOUND_NONE, 8);
        list->Add(c, 8);
        c->loopIndex = L;

        bool closed = false;
        for (int k = 0; k < kMaxSteps; ++k) {
            SPnt* last = (*list)[list->m_count - 1];
            SPnt* n = last->NextLoopSPntMP();
            if (!n) {
                // A lone segment that closes on itself has no successor but still forms a closed
                // loop.
                const BaseSegment<double>* seg = last->Seg();
                closed = seg && seg->IsClosed();
                break;
            }
            if (n->loopIndex == L) {
                closed = true;
                break;
            }
            // A corner of another loop ends the walk: the loop stays open there.
            if (n->loopIndex != -1) break;
            list->Add(n, 8);
            n->loopIndex = L;
        }

        if (!closed) {
            // An open walk may have started in the middle of its chain. Reversing puts the first
            // corner last, so predecessors can be appended; the second reversal restores loop
            // order.
            ReverseList(*list);
            for (int k = 0; k < kMaxSteps; ++k) {
                SPnt* p = (*list)[list->m_count - 1]->PrevLoopSPntMP();
                if (!p || p->loopIndex != -1) break;
                list->Add(p, 8);
                p->loopIndex = L;
            }
            ReverseList(*list);
        }

        // Turn-arounds: a corner on the same edge as the one before it.
        const int cnt = list->m_count;
        int turns[2] = {-1, -1};
        int nTurns = 0;
        // Two selected edges in a chain whose rings are complete give the corners a1, a2, b2, b1,
        // down one side and back up the other. Turns are found at 0 (a1 after b1) and 2 (b2 after
        // a2), so a1, a2 are kept and b2, b1 become a second loop. A list of one corner compares
        // with itself, which the test turns[0] > 0 below keeps from splitting. With more than two
        // turns the loop stays whole.
        for (int i = 0; i < cnt; ++i) {
            if (EdgeOf((*list)[i]) != EdgeOf((*list)[(i - 1 + cnt) % cnt])) continue;
            if (nTurns < 2) turns[nTurns] = i;
            ++nTurns;
        }
        DynamicArray<SPnt*> kept, other;
        if (nTurns == 1 && turns[0] > 0) {
            for (int i = 0; i < turns[0]; ++i) kept.Add((*list)[i], cnt);
            for (int i = turns[0]; i < cnt; ++i) other.Add((*list)[i], cnt);
        } else if (nTurns == 2) {
            const int p0 = turns[0], p1 = turns[1];
            for (int i = p0; i < p1; ++i) kept.Add((*list)[i], cnt);
            for (int i = p1; i < cnt; ++i) other.Add((*list)[i], cnt);
            for (int i = 0; i < p0; ++i) other.Add((*list)[i], cnt);
        }
        if (other.m_count > 0) {
            DynamicArray<SPnt*>* second = new (std::nothrow) DynamicArray<SPnt*>(other);
            if (second) {
                // The kept half stays at index L and the other half is appended.
                list->m_count = 0;
                for (int i = 0; i < kept.m_count; ++i) list->Add(kept[i], kept.m_count);
                bounds[L] = BOUND_0;
                loops.Move(second, 8);
                bounds.Add(BOUND_1, 8);
            }
        }
    }

    // Turning sums: the sign of a closed loop's sum gives its side.
    DynamicArray<double> sums;
    for (int l = first; l < loops.Count(); ++l) {
        const DynamicArray<SPnt*>& list = *loops[l];
        const int cnt = list.m_count;
        double sum = 0.0;
        if (cnt == 1) {
            // One corner has no turn to sum. This also clears the sides given to the halves of a
            // lone edge; the last pass then gives the first half BOUND_0 by its zero sum and the
            // second BOUND_1 by looking across.
            bounds[l] = BOUND_NONE;
        } else if (cnt > 1) {
            const BaseSegment<double>* a = list[0]->Seg();
            const BaseSegment<double>* b = list[cnt - 1]->Seg();
            const bool closed = a && b && a->Count() > 0 && b->Count() > 0 && (*a)[0] == (*b)[b->Count() - 1];
            // In an open loop the first corner has no predecessor, so its turn is left out. Around
            // one square face of a flat grid, the inner loop sums four turns of pi/2 to 2 pi,
            // BOUND_0; the loop outside it sums to -2 pi, BOUND_1.
            for (int i = closed ? 0 : 1; i < cnt; ++i) sum += list[i]->AngleAcwLoop(list[(i - 1 + cnt) % cnt]);
            if (closed && sum < 0) bounds[l] = BOUND_1;
            else if (closed && sum > 0) bounds[l] = BOUND_0;
        }
        sums.Add(sum, 8);
    }

    // Loops still open take the side opposite to the loop across their edges, else their sum's.
    for (int l = first; l < loops.Count(); ++l) {
        // Loops are settled in order, so a later one can rely on the side just given to an earlier
        // one. No loop of this call is left unclassified.
        if (bounds[l] != BOUND_NONE) continue;
        const DynamicArray<SPnt*>& list = *loops[l];
        for (int i = 0; i < list.m_count && bounds[l] == BOUND_NONE; ++i) {
            const SPnt* o = list[i]->OtherSPntMP();
            if (!o || o->loopIndex < 0 || o->loopIndex >= bounds.m_count) continue;
            const e_Bound b = bounds[o->loopIndex];
            if (b != BOUND_NONE) bounds[l] = b == BOUND_0 ? BOUND_1 : BOUND_0;
        }
        if (bounds[l] == BOUND_NONE) bounds[l] = sums[l - first] < 0 ? BOUND_1 : BOUND_0;
    }
}

void SMesh::InitializeOffsetDistances(OffsetMode mode, double approx)
{
    Container<DynamicArray<SPnt*>> loops;
    DynamicArray<e_Bound> bounds;
    CalculateLoops(loops, bounds);
    for (int l = 0; l < loops.Count(); ++l) {
        const DynamicArray<SPnt*>& list = *loops[l];
        const e_Bound b = bounds[l];
        for (int i = 0; i < list.m_count; ++i) {
            SPnt* c = list[i];
            const SEdg* e = c->edg.Obj();
            if (!e || !e->isSelected || !e->param || c->HasParam()) continue;
            const double d = e->param->value;
            // In signed mode the sign picks the side that moves: with -2, corners on BOUND_1 get
            // distance 2 and those on BOUND_0 get 0. A still corner gets a record too. In the
            // other modes both sides move by the absolute value.
            const bool still = mode == OFFSET_SIGNED && ((b == BOUND_1 && d > 0) || (b != BOUND_1 && d < 0));
            c->InitializeOffsetParam(still ? 0.0 : std::fabs(d), nullptr, approx);
        }
    }
}

// ---- parameters --------------------------------------------------------------------------------

void SPnt::InitializeOffsetParam(double dist, const double* t, double approx)
{
    NOffsetParam<double>* p = new (std::nothrow) NOffsetParam<double>();
    if (!p) return;
    p->dist = dist;
    if (IsFSurf()) {
        p->tol = approx;
        p->orient = kOffsetKindFlat;
        SetOffsetParamSurfT(*p, 0.0);
    } else if (t) {
        p->orient = kOffsetKindSurf;
        SetOffsetParamSurfT(*p, *t);
    } else {
        // The distance is turned into a parameter along the iso curve that crosses the corner's
        // side at the middle of its segment. The corner's position in its loop serves as the side
        // number, 0 to 3. If no curve can be made, the parameter stays 0.
        p->orient = kOffsetKindSurf;
        double surfT = 0.0;
        const NurbsSurface<double>* ns = NurbsOf(*this);
        const BaseSegment<double>* seg = Seg();
        const int side = pntI.pnt;
        NurbsSegment<double> iso;
        if (ns && seg && side >= 0 && side < 4 && ns->CalcIsoSeg(iso, side, seg->MidT()) != -1) {
            iso.AllocLength(approx);
            if (side == 0 || side == 3) {
                surfT = iso.CalcLengthT(dist);
            } else {
                // On sides 1 and 2 the length is measured back from the curve's end and the
                // parameter mirrored. For an evenly parametrised curve from 0 to 1 with length 10,
                // distance 2 gives t1 = 0.8 and a result of 0.2, the same as sides 0 and 3 get
                // directly.
                const double t1 = iso.CalcLengthT(iso.CalcLength() - dist);
                surfT = iso.EndT() - (t1 - iso.StartT());
            }
        }
        SetOffsetParamSurfT(*p, surfT);
    }
    param.MoveObj(p);
}

// Creates a surface-kind record on first use; null only when the allocation fails.
NOffsetParam<double>* SPnt::GetParamDEFER()
{
    if (!param.Obj()) {
        NOffsetParam<double>* p = new (std::nothrow) NOffsetParam<double>();
        if (!p) return nullptr;
        p->orient = kOffsetKindSurf;
        param.MoveObj(p);
    }
    return param.Obj();
}

void SEdg::InitializeOffsetParams(const ec_RoundMode& mode, double tol)
{
    using RS = RoundSurface<double>;
    const double R = Value();
    SPnt* s = startPnt.Obj();
    SPnt* e = endPnt.Obj();
    // The corners keep whatever records they had when the value is below the tolerance, a corner
    // is gone or the mode is not 0 (fillet), 1 (chamfer) or 2 (blend).
    if (tol > R || !s || !e) return;
    const int m = mode.Int();
    if (m < 0 || m > 2) return;
    const bool flatS = s->IsFSurf(), flatE = e->IsFSurf();

    if (flatS && flatE) {
        Vec3<double> nA(0, 0, 0), nB(0, 0, 0);
        s->SurfP()->CalcNorm(nA);
        e->SurfP()->CalcNorm(nB);
        double d = R;
        if (m == 0) {
            d = RS::CalculateFilletFlat(nA, nB, R);
        } else if (m == 1) {
            const double a = nA.Angle(nB);
            // The value is the width of the chamfer, not the setback. For perpendicular faces a is
            // pi/2, so a value of 2 gives 1 / sin(pi/4) = 1.414 on each face, and the cut between
            // the two lines is 2 wide. Nearly parallel normals give 0.
            d = a < 0.001 ? 0.0 : (R / 2) / std::sin(kPi / 2 - a / 2);
        }
        s->InitializeOffsetParam(d, nullptr, 0);
        e->InitializeOffsetParam(d, nullptr, 0);
        return;
    }

    if (flatS != flatE) {
        // The two corners take different record kinds: the flat one a distance, the NURBS one a
        // surface parameter.
        SPnt* f = flatS ? s : e;
        SPnt* n = flatS ? e : s;
        const NurbsSurface<double>* ns = NurbsOf(*n);
        const BaseSegment<double>* fseg = f->Seg();
        const SPol* fpol = f->pol.Obj();
        if (!ns || !fseg || !fpol) return;
        const int side = n->pntI.pnt;
        double t = 0.0, dFlat = 0.0;
        if (m == 2) {
            t = RS::CalculateBlend(*ns, side, R);
            dFlat = R;
        } else {
            BRay<double> plane;
            fpol->CalculatePlane(plane);
            Vec2<double> uv(0, 0);
            Vec3<double> centre(0, 0, 0);
            const bool ok = m == 0 ? RS::CalculateFilletIsoFlat(centre, uv, dFlat, *ns, side, plane, *fseg, R, tol)
                                   : RS::CalculateChamferIsoFlat(uv, dFlat, *ns, side, plane, *fseg, R, tol);
            // The cut point is converted to a parameter on the neighbouring side, with side 3
            // wrapping to 0.
            if (ok) t = ns->CalcSurCutUV_EdgT((side + 1) % 4, uv);
        }
        n->InitializeOffsetParam(0, &t, 0);
        f->InitializeOffsetParam(dFlat, nullptr, 0);
        return;
    }

    const NurbsSurface<double>* a = NurbsOf(*s);
    const NurbsSurface<double>* b = NurbsOf(*e);
    if (!a || !b) return;
    const int sideA = s->pntI.pnt, sideB = e->pntI.pnt;
    double tA = 0.0, tB = 0.0;
    if (m == 2) {
        tA = RS::CalculateBlend(*a, sideA, R);
        tB = RS::CalculateBlend(*b, sideB, R);
    } else {
        Vec2<double> uvA(0, 0), uvB(0, 0);
        bool ok = false;
        if (m == 0) {
            // Each fillet call yields the cut on its first surface only, so it runs twice with the
            // surfaces swapped; p is not used afterwards. The chamfer solver fills both cuts at
            // once.
            Vec3<double> p(0, 0, 0);
            ok = RS::CalculateFilletIsoNurbs(p, uvA, *a, sideA, *b, R, tol) &&
                 RS::CalculateFilletIsoNurbs(p, uvB, *b, sideB, *a, R, tol);
        } else {
            ok = RS::CalculateChamferIsoNurbs(uvA, uvB, *a, *b, sideA, sideB, R, tol);
        }
        // Records are stored only when both cuts are known, so the edge never gets just one of
        // them here.
        if (!ok) return;
        tA = a->CalcSurCutUV_EdgT((sideA + 1) % 4, uvA);
        tB = b->CalcSurCutUV_EdgT((sideB + 1) % 4, uvB);
    }
    s->InitializeOffsetParam(0, &tA, 0);
    e->InitializeOffsetParam(0, &tB, 0);
}
