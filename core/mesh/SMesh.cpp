// The edge-surface mesh: edges, corners and faces built from edge picks, and the staged rounding and offsetting.

#include "core/mesh/SMesh.h"

#include "core/curves/CGroups.h"
#include "core/mesh/OPol.h"
#include "core/mesh/Polys.h"
#include "core/mesh/RoundCorn.h"
#include "core/mesh/RoundEdg.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Growth step passed to the appends of edges, faces and surface indices.
constexpr int kGrow = 8;

// Walks along one ring are bounded by the corners of the structure; this caps them on any input.
constexpr int kMaxRingSteps = 1 << 20;

}  // namespace

// ---- SEdg --------------------------------------------------------------------------------------

SEdg::SEdg(BaseSegment<double>* seg, HndParam* p, bool selected) : m_self(this, kOwnMaster), isSelected(selected)
{
    // The edge takes ownership of the segment and the parameter, so the caller must give up its
    // own pointers to them.
    segment.SetObj(seg);
    param.SetObj(p);
}

// For boundary edges that no pick names: there is no parameter to hold.
SEdg::SEdg(BaseSegment<double>* seg) : m_self(this, kOwnMaster) { segment.SetObj(seg); }

SEdg::~SEdg()
{
    // Handles on the edge read null while its members go.
    m_self.DetachObj();
    // The rounding keeps a reference to this edge, so it is released while the edge's other
    // members still exist.
    roundEdg.ResetObj();
    shaEdg.ResetObj();
}

// Spreads outwards from the faces at the segment. Each round collects the outer edges of the front
// faces, gives every surface touching them in an edge or a point its SPol, and makes the new NURBS
// faces the next front. Other faces get an SPol but do not carry the spread further.
void SEdg::CreateIncidSPolys(Container<SPol>& spols, DynamicArray<int>& surfToSPol, Polys& polys,
                             const BaseSegment<double>& seg)
{
    if (seg.Count() < 2) return;
    DynamicArray<SurfEdgI> inc;
    polys.surfTopo.EdgPntIncidNurbs(inc, seg);
    DynamicArray<int> front;
    // The starting faces get no SPol here; they are found in the first round through their own
    // boundary edges.
    for (int i = 0; i < inc.m_count; ++i) front.Add(inc[i].surf, 4);

    while (front.m_count > 0) {
        DynamicArray<const BaseSegment<double>*> bound;
        for (int f = 0; f < front.m_count; ++f) {
            const int s = front[f];
            if (s < 0 || s >= polys.surfs.Count() || !polys.surfs[s]) continue;
            const Surf& sf = *polys.surfs[s];
            for (int ih = 0; ih < sf.IhCount(); ++ih) {
                const Container<BaseSegment<double>>& loop = sf[ih];
                for (int e = 0; e < sf.EdgCount(ih) && e < loop.Count(); ++e)
                    if (loop[e] && sf.IsEdgOuterNotSing(ih, e)) bound.Add(loop[e], 8);
            }
        }
        // Emptied only after all its edges are collected, then refilled with new faces. As a
        // surface enters the front only when its SPol is made, and that happens once, the loop
        // comes to an end.
        front.m_count = 0;
        for (int b = 0; b < bound.m_count; ++b) {
            inc.m_count = 0;
            polys.surfTopo.EdgPntIncidNurbs(inc, *bound[b]);
            for (int i = 0; i < inc.m_count; ++i) {
                const int s = inc[i].surf;
                // Anything but -1 means that the surface already has its SPol, which also filters
                // surfaces reported by several edges.
                if (s < 0 || s >= surfToSPol.m_count || surfToSPol[s] != -1 || !polys.surfs[s]) continue;
                SPol* p = new (std::nothrow) SPol(polys.surfs[s]);
                if (!p) continue;
                const int at = spols.Count();
                // The map is written only after a successful append, so it never points at a face
                // that is not in the list.
                if (!spols.Move(p, kGrow)) continue;  // p is gone
                surfToSPol[s] = at;
                // The corners must exist before IniSPol can link edges to them.
                p->AllocSPolSPnt(*p->ThisSL());
                if (polys.surfs[s]->IsNSurf()) front.Add(s, 4);
            }
        }
    }
}

// Offers the edge to every known face at the segment. Faces that share only a point with it are
// reported too; AllocSpolSEdg turns them down by comparing segments.
void SEdg::IniSPol(Container<SPol>& spols, DynamicArray<int>& surfToSPol, Polys& polys, SSlave<SEdg>& self,
                   const BaseSegment<double>& seg)
{
    DynamicArray<SurfEdgI> inc;
    polys.surfTopo.EdgPntIncidNurbs(inc, seg);
    for (int i = 0; i < inc.m_count; ++i) {
        const int s = inc[i].surf;
        if (s < 0 || s >= surfToSPol.m_count) continue;
        const int f = surfToSPol[s];
        if (f < 0 || f >= spols.Count() || !spols[f]) continue;
        SPol* p = spols[f];
        p->AllocSpolSEdg(*p->ThisSL(), self, inc.m_array[i], seg);
    }
}

bool SEdg::IsEdgPnt(const BaseSegment<double>& seg) const
{
    // Two neighbouring faces run along their common edge in opposite directions, so a pick from
    // either side has to match.
    return segment && (segment->IsEqualFwd(seg) || segment->IsEqualRev(seg));
}

// A corner's point is the first point of its own segment. For an edge from point 5 to point 9, the
// start corner's segment runs 5 to 9 and gives 5, while the end corner lies on the other face,
// where the segment runs 9 to 5, and gives 9.
bool SEdg::IsStartSPnt(int pnt) const { return startPnt && startPnt->PntI() == pnt; }
bool SEdg::IsEndSPnt(int pnt) const { return endPnt && endPnt->PntI() == pnt; }
bool SEdg::IsSPnt(int pnt) const { return IsStartSPnt(pnt) || IsEndSPnt(pnt); }

bool SEdg::IsSPnt(e_End end) const
{
    if (end == END_START) return static_cast<bool>(startPnt);
    if (end == END_END) return static_cast<bool>(endPnt);
    return false;
}

bool SEdg::IsSpnt(const SPnt* p) const { return p != nullptr && IsSPnt(p->PntI()); }

// Falls back to the start corner, also for a closed edge whose ends share a point and for a point
// at neither end. Callers that must tell the latter apart need SPntP, which returns null there.
const SPnt* SEdg::SPntC(int pnt) const
{
    if (IsEndSPnt(pnt) && !IsStartSPnt(pnt)) return endPnt.Obj();
    return startPnt.Obj();
}

SPnt* SEdg::SPntM(int pnt)
{
    if (IsEndSPnt(pnt) && !IsStartSPnt(pnt)) return endPnt.Obj();
    return startPnt.Obj();
}

const SPnt* SEdg::SPntP(e_End end) const
{
    if (end == END_START) return startPnt.Obj();
    if (end == END_END) return endPnt.Obj();
    return nullptr;
}

SPnt* SEdg::SPntMP(e_End end)
{
    if (end == END_START) return startPnt.Obj();
    if (end == END_END) return endPnt.Obj();
    return nullptr;
}

// Corners are matched by point index and not by identity, so a corner of any face at that vertex
// finds this edge's own corner there.
const SPnt* SEdg::SPntP(const SPnt* p) const
{
    if (!p) return nullptr;
    const int i = p->PntI();
    if (IsStartSPnt(i)) return startPnt.Obj();
    if (IsEndSPnt(i)) return endPnt.Obj();
    return nullptr;
}

SPnt* SEdg::SPntMP(const SPnt* p)
{
    if (!p) return nullptr;
    const int i = p->PntI();
    if (IsStartSPnt(i)) return startPnt.Obj();
    if (IsEndSPnt(i)) return endPnt.Obj();
    return nullptr;
}

// ---- SPnt --------------------------------------------------------------------------------------

SPnt::SPnt(SSlave<SPol>& p, const IhPntI& at) : m_self(this, kOwnMaster), pntI(at) { pol = p; }

SPnt::~SPnt() { m_self.DetachObj(); }

// The corner stores only its position and looks the segment up in its face on each call. The
// result is null once the face is gone or the position has no segment.
const BaseSegment<double>* SPnt::Seg() const
{
    const SPol* p = pol.Obj();
    return p ? p->Seg(pntI) : nullptr;
}

int SPnt::PntI() const
{
    const BaseSegment<double>* s = Seg();
    return s && s->Count() > 0 ? (*s)[0] : -1;
}

bool SPnt::IsNSegAlloc() const { return Seg() != nullptr; }

bool SPnt::IsFSurf() const
{
    const SPol* p = pol.Obj();
    return p && p->IsFSurf();
}

Surf* SPnt::SurfP() const
{
    const SPol* p = pol.Obj();
    return p ? p->surf : nullptr;
}

// The start corner lies on the face that runs along the edge and the end corner on the one that
// runs against it, so this step also crosses to the neighbouring face. An edge with a face on one
// side only gives null.
SPnt* SPnt::OtherSPntMP() const
{
    SEdg* e = edg.Obj();
    if (!e) return nullptr;
    if (edgEnd == END_START) return e->endPnt.Obj();
    if (edgEnd == END_END) return e->startPnt.Obj();
    return nullptr;
}

bool SPnt::Connect(SPnt& a, SPnt& b)
{
    // Both links are set or neither is, and an existing link is never replaced, so repeated walks
    // cannot damage a finished ring.
    if (a.nextAcw || b.prevAcw) return false;
    a.nextAcw = &b;
    b.prevAcw = &a;
    return true;
}

void SPnt::AllocSEdgACW()
{
    // Forward: across the edge that arrives at the vertex, onto the neighbouring face.
    for (SPnt* c = this; c && !c->nextAcw;) {
        const SPol* f = c->pol.Obj();
        // The previous corner's edge ends at this vertex, so the corner at its other end starts
        // there on the next face. Collapsed sides are skipped because they do not leave the
        // vertex.
        SPnt* p = f ? f->PrevSPnt(c->pntI, true) : nullptr;
        if (!p || !p->edg) break;
        SPnt* o = p->OtherSPntMP();
        if (!o || !Connect(*c, *o)) break;
        c = o;
    }
    // Backward: across the corner's own edge, then one corner on.
    for (SPnt* c = this; c && !c->prevAcw;) {
        SPnt* q = c->OtherSPntMP();
        const SPol* f = q ? q->pol.Obj() : nullptr;
        SPnt* n = f ? f->NextSPnt(q->pntI, true) : nullptr;
        if (!n || !Connect(*n, *c)) break;
        c = n;
    }
}

bool SPnt::IsSPntInner() const
{
    // Starting one step back means that a corner without links does not count as closed. A chain
    // that ends in null has an open border, so the vertex is not surrounded by faces.
    const SPnt* c = prevAcw.Obj();
    for (int k = 0; c && k < kMaxRingSteps; ++k) {
        if (c == this) return true;
        c = c->prevAcw.Obj();
    }
    return false;
}

void SPnt::ExportInnerEdgsAcw(DynamicArray<SEdg*>& out) const
{
    // At an open vertex nothing is added to out.
    if (!IsSPntInner()) return;
    const SPnt* c = this;
    for (int k = 0; c && k < kMaxRingSteps; ++k) {
        if (!c->edg) break;
        out.Add(c->edg.Obj(), 4);
        c = c->nextAcw.Obj();
        // Tested after the step, so that each corner of the ring contributes its edge once.
        if (c == this) break;
    }
}

// ---- SPol --------------------------------------------------------------------------------------

SPol::SPol(Surf* s) : m_self(this, kOwnMaster), surf(s) {}

SPol::~SPol()
{
    m_self.DetachObj();
    // The offset polygon reads the corners, so it goes first.
    opol.ResetObj();
    loopPnts.Reset();
    loopSegs.Reset();
}

SPnt* SPol::Pnt(const IhPntI& at) const
{
    if (at.ih < 0 || at.ih >= loopPnts.Count() || !loopPnts[at.ih]) return nullptr;
    const Container<SPnt>& l = *loopPnts[at.ih];
    if (at.pnt < 0 || at.pnt >= l.Count()) return nullptr;
    return const_cast<SPnt*>(l[at.pnt]);
}

const BaseSegment<double>* SPol::Seg(const IhPntI& at) const
{
    if (at.ih < 0 || at.ih >= loopSegs.Count() || !loopSegs[at.ih]) return nullptr;
    const Container<BaseSegment<double>>& l = *loopSegs[at.ih];
    if (at.pnt < 0 || at.pnt >= l.Count()) return nullptr;
    return l[at.pnt];
}

// Builds three lists per loop: the corners, their segments, and a map from the surface's edge
// index to the corner index. A corner finds its segment by its own index, so corners and segments
// must be appended in step.
void SPol::AllocSPolSPnt(SSlave<SPol>& self)
{
    if (!surf) return;
    for (int k = 0; k < surf->IhCount(); ++k) {
        const int n = surf->EdgCount(k);
        DynamicArray<int>* pos = new (std::nothrow) DynamicArray<int>();
        Container<SPnt>* pnts = new (std::nothrow) Container<SPnt>();
        Container<BaseSegment<double>>* segs = new (std::nothrow) Container<BaseSegment<double>>();
        if (!pos || !pnts || !segs) {
            delete pos;
            delete pnts;
            delete segs;
            return;
        }
        const bool posIn = loopPntPos.Move(pos, 4), pntsIn = loopPnts.Move(pnts, 4), segsIn = loopSegs.Move(segs, 4);
        if (!posIn || !pntsIn || !segsIn) return;  // the loop lists would not line up
        pos->ReAlloc(n);
        // -1 marks an edge without a corner; AllocSpolSEdg refuses such an edge.
        for (int e = 0; e < pos->m_count; ++e) (*pos)[e] = -1;
        const Container<BaseSegment<double>>& loop = (*surf)[k];
        // A flat loop reads clockwise in its own (left-handed) frame and is reversed; a patch's sides
        // run clockwise about its normal Sv x Su already. Either way the corners turn clockwise about
        // the surface's own normal, so faces that all face outside meet on a shared edge one each way.
        const e_Orient o = surf->CalcOrient(k);
        const bool inOrder = k == 0 ? o == ORIENT_ACW : o == ORIENT_CW;
        for (int j = 0; j < n && j < pos->m_count; ++j) {
            // In a reversed loop of four edges, corner 0 comes from edge 3 and corner 3 from edge
            // 0, and the map records the same pairs from the edge's side.
            const int e = inOrder ? j : n - 1 - j;
            const int at = pnts->Count();
            const BaseSegment<double>* src = e < loop.Count() ? loop[e] : nullptr;
            BaseSegment<double>* c = src ? src->Clone() : nullptr;
            if (c) {
                c->id = at;
                // Turning the order round is not enough: each segment must be reversed too, so
                // that it starts at its corner and ends at the next one.
                if (!inOrder) c->Reverse();
            }
            segs->Move(c, n);
            pnts->Move(new (std::nothrow) SPnt(self, IhPntI{k, at}), n);
            (*pos)[e] = at;
        }
    }
    // Comes after all loops are filled, because each angle also needs the segments before and
    // after the corner.
    AllocAcwAngles();
}

void SPol::AllocAcwAngles()
{
    if (!surf) return;
    Vec3<double> nrm(0, 0, 0);
    surf->CalcNorm(nrm);
    for (int k = 0; k < loopPnts.Count() && k < loopSegs.Count(); ++k) {
        Container<SPnt>& pnts = *loopPnts[k];
        const Container<BaseSegment<double>>& segs = *loopSegs[k];
        const int cnt = std::min(pnts.Count(), segs.Count());  // equal unless an append failed
        for (int i = 0; i < cnt; ++i) {
            const BaseSegment<double>* sp = segs[i];
            // Adding cnt before the modulo lets corner 0 wrap to the last segment instead of index
            // -1.
            const BaseSegment<double>* sa = segs[(i - 1 + cnt) % cnt];
            const BaseSegment<double>* sn = segs[(i + 1) % cnt];
            if (!sp || !sa || !sn || !pnts[i]) continue;
            const Vec3<double> p = sp->StartCP();
            // The directions lead to the neighbouring corners in a straight line, so curved sides
            // are measured by their chords.
            Vec3<double> u = sa->StartCP() - p;
            Vec3<double> w = sn->StartCP() - p;
            u.Normalize();
            w.Normalize();
            const double theta = u.Angle(w);
            // Angle alone cannot tell a corner from its reflex counterpart; the side to which the
            // cross product points decides. In a square outer loop running clockwise about nrm,
            // the cross product points along nrm, alpha is 0 and the corner keeps 90 degrees. At a
            // notch it points the other way and the result is 360 - 90 = 270 degrees. For inner
            // loops the test is reversed.
            const double alpha = u.Cross(w).Angle(nrm);
            const bool inside = k == 0 ? alpha <= kPi / 2 : alpha > kPi / 2;
            pnts[i]->acwAngle = inside ? theta : 2 * kPi - theta;
        }
    }
}

// Links the edge and the corner to each other if the corner's segment is the same as seg. A match
// in the same direction fills the start place, one in the opposite direction the end place. Each
// place is filled once, so a further face on the same edge gets false and changes nothing.
bool SPol::AllocSpolSEdg(SSlave<SPol>& self, SSlave<SEdg>& edg, SurfEdgI& rec, const BaseSegment<double>& seg)
{
    SEdg* e = edg.Obj();
    if (!e || rec.ih < 0 || rec.ih >= loopPntPos.Count() || !loopPntPos[rec.ih]) return false;
    const DynamicArray<int>& map = *loopPntPos[rec.ih];
    // The record counts edges in the surface's own order, which may be reversed here, so the map
    // has to translate it into a corner index.
    if (rec.edg < 0 || rec.edg >= map.m_count || map[rec.edg] == -1) return false;
    const IhPntI at{rec.ih, map[rec.edg]};
    const BaseSegment<double>* cs = Seg(at);
    SPnt* c = Pnt(at);
    if (!cs || !c) return false;
    if (cs->IsEqualFwd(seg) && !e->fwdPol && !e->startPnt) {
        e->fwdPol = self;
        e->startPnt = c;
        c->edg = edg;
        c->edgEnd = END_START;
        return true;
    }
    if (cs->IsEqualRev(seg) && !e->revPol && !e->endPnt) {
        e->revPol = self;
        e->endPnt = c;
        c->edg = edg;
        c->edgEnd = END_END;
        return true;
    }
    return false;
}

SPnt* SPol::NextSPnt(const IhPntI& at, bool skipSingular) const
{
    if (at.ih < 0 || at.ih >= loopPnts.Count() || !loopPnts[at.ih]) return nullptr;
    const Container<SPnt>& l = *loopPnts[at.ih];
    const int cnt = l.Count();
    if (cnt == 0) return nullptr;
    if (!skipSingular) return const_cast<SPnt*>(l[((at.pnt + 1) % cnt + cnt) % cnt]);
    // Runs up to cnt so that the last try is the starting corner itself, which is the answer when
    // it is the only one with a proper side. Null means that all sides are collapsed or a segment
    // is missing.
    for (int k = 1; k <= cnt; ++k) {
        const int q = ((at.pnt + k) % cnt + cnt) % cnt;
        const BaseSegment<double>* s = Seg(IhPntI{at.ih, q});
        if (!s) return nullptr;
        if (!s->IsSingularPnt()) return const_cast<SPnt*>(l[q]);
    }
    return nullptr;
}

SPnt* SPol::PrevSPnt(const IhPntI& at, bool skipSingular) const
{
    if (at.ih < 0 || at.ih >= loopPnts.Count() || !loopPnts[at.ih]) return nullptr;
    const Container<SPnt>& l = *loopPnts[at.ih];
    const int cnt = l.Count();
    if (cnt == 0) return nullptr;
    // The second modulo is needed because % keeps the sign in C++: for corner 0 of 4, -1 % 4 is
    // -1, and adding 4 gives corner 3.
    if (!skipSingular) return const_cast<SPnt*>(l[((at.pnt - 1) % cnt + cnt) % cnt]);
    for (int k = 1; k <= cnt; ++k) {
        const int q = ((at.pnt - k) % cnt + cnt) % cnt;
        const BaseSegment<double>* s = Seg(IhPntI{at.ih, q});
        if (!s) return nullptr;
        if (!s->IsSingularPnt()) return const_cast<SPnt*>(l[q]);
    }
    return nullptr;
}

bool SPol::CalculatePlane(BRay<double>& plane) const
{
    if (!surf || surf->IhCount() < 1) return false;
    const Container<BaseSegment<double>>& loop = (*surf)[0];
    if (loop.Count() < 1 || !loop[0]) return false;
    if (!surf->CalcNorm(plane.direction)) return false;
    // Any point of the outer boundary would serve as origin for a planar face; the first segment's
    // start is at hand.
    plane.origin = loop[0]->StartCP();
    return true;
}

// ---- SMesh -------------------------------------------------------------------------------------

SMesh::~SMesh()
{
    // The edges, and with them their roundings, go while the faces and corners they refer to still
    // exist.
    sedgs.Reset();
    spols.Reset();
}

// Works in stages that build on each other: the picked edges with the faces around them, then the
// remaining boundary edges of those faces, then the corner rings, and last the list of surfaces
// that got a face.
void SMesh::AllocFromEdges(DynamicArray<int>& usedSurfs, Container<HndParam>& params)
{
    DynamicArray<int> surfToSPol;
    surfToSPol.ReAlloc(polys.surfs.Count());
    for (int s = 0; s < surfToSPol.m_count; ++s) surfToSPol[s] = -1;

    for (int i = 0; i < params.Count(); ++i) {
        HndParam* h = params[i];
        const GeomPick<double>* pick = h ? h->Pick() : nullptr;
        if (!pick || pick->IsCurPick()) continue;
        if (!(pick->IsSurfPick() && pick->IsSurfEdgI()) && !(pick->IsPolPick() && pick->IsPolEdg())) continue;
        // This clone is owned locally and serves the checks; a pick that is refused releases it
        // without further care.
        SObject<BaseSegment<double>> first(polys.ClonePickEdgSeg(*pick));
        if (!first || first->IsSingularPnt()) continue;
        bool taken = false;
        // The same edge may be picked twice or from both of its faces. Only the first pick makes
        // an edge, and the parameter of a later one stays in params.
        for (int k = 0; k < sedgs.Count() && !taken; ++k) taken = sedgs[k] && sedgs[k]->IsEdgPnt(*first);
        if (taken) continue;
        BaseSegment<double>* copy = first->Clone();
        if (!copy) continue;
        SEdg* e = new (std::nothrow) SEdg(copy, h, true);
        if (!e) {
            delete copy;
            continue;
        }
        // The edge owns the parameter now, so the slot is cleared to keep params from deleting it
        // a second time. This comes before the append, as a failed append deletes the edge
        // together with the parameter.
        params.ArrayM()[i] = nullptr;         // moved into the edge
        if (!sedgs.Move(e, kGrow)) continue;  // e is gone
        // The faces have to be made first, because IniSPol only links faces that already have an
        // entry in surfToSPol.
        e->CreateIncidSPolys(spols, surfToSPol, polys, *e->segment);
        e->IniSPol(spols, surfToSPol, polys, *e->ThisSL(), *e->segment);
    }

    // The remaining boundary edges: one per corner not yet linked, which links both its faces.
    for (int f = 0; f < spols.Count(); ++f) {
        SPol* p = spols[f];
        if (!p) continue;
        for (int k = 0; k < p->loopPnts.Count(); ++k) {
            const Container<SPnt>& l = *p->loopPnts[k];
            for (int j = 0; j < l.Count(); ++j) {
                const SPnt* c = l[j];
                // Linking an edge also marks the matching corner on the neighbouring face, so that
                // corner is passed over when its own face is reached.
                if (!c || !c->IsNSegAlloc() || c->edg) continue;
                BaseSegment<double>* copy = c->Seg()->Clone();
                if (!copy) continue;
                SEdg* e = new (std::nothrow) SEdg(copy);
                if (!e) {
                    delete copy;
                    continue;
                }
                if (!sedgs.Move(e, kGrow)) continue;  // e, and its copy, are gone
                // A collapsed side gets an edge in the list but no links, so its corner stays
                // without an edge.
                if (!copy->IsSingularPnt()) e->IniSPol(spols, surfToSPol, polys, *e->ThisSL(), *copy);
            }
        }
    }

    // Has to wait until all edges are linked, since the walk moves from face to face through them
    // and would take a missing link for an open border.
    for (int i = 0; i < sedgs.Count(); ++i) {
        SEdg* e = sedgs[i];
        if (!e) continue;
        if (SPnt* s = e->startPnt.Obj()) s->AllocSEdgACW();
        if (SPnt* s = e->endPnt.Obj()) s->AllocSEdgACW();
    }

    // Going through the map lists each surface once and in rising order.
    for (int s = 0; s < surfToSPol.m_count; ++s)
        if (surfToSPol[s] != -1) usedSurfs.Add(s, kGrow);
}

void SMesh::CutFaces(Polys& out, bool offsetting, double tol)
{
    // The stages run one after another over the whole mesh, not face by face: every face has its
    // offset polygon before any shared edge is cut, and all shared edges are split before a face
    // is divided.
    polys.pnts.IniRemap();
    for (int f = 0; f < spols.Count(); ++f)
        if (SPol* p = spols[f]) p->opol.SetObj(OPol::Create(*p, offsetting, tol));
    for (int f = 0; f < spols.Count(); ++f)
        if (spols[f] && spols[f]->opol) spols[f]->opol->CutSharedEdges(tol);
    for (int i = 0; i < sedgs.Count(); ++i)
        if (sedgs[i] && sedgs[i]->shaEdg) sedgs[i]->shaEdg->SplitToChunkAndRemapPnts(out.pnts, polys.pnts, tol);
    for (int f = 0; f < spols.Count(); ++f)
        if (spols[f] && spols[f]->opol) spols[f]->opol->Divide(out.pnts, tol);
}

void SMesh::DrawFaces(Polys& out)
{
    for (int f = 0; f < spols.Count(); ++f)
        if (spols[f] && spols[f]->opol) spols[f]->opol->DrawExclude(out);
}

void SMesh::Offset(Polys& out, OffsetMode mode, double approx, double tol)
{
    // The distances must be set before CutFaces, which builds the offset polygons.
    InitializeOffsetDistances(mode, approx);
    CutFaces(out, true, tol);
    DrawFaces(out);
}

void SMesh::Round(Polys& out, const ec_RoundMode& mode, Container<NurbsSegment<double>>& segs, double tol)
{
    // Nothing is added to segs afterwards, so the caller gets it back empty.
    segs.Reset();
    for (int i = 0; i < sedgs.Count(); ++i)
        if (sedgs[i] && sedgs[i]->isSelected) sedgs[i]->InitializeOffsetParams(mode, tol);
    // The input's point count, taken before the cutting starts.
    const int nOld = polys.pnts.pos.m_count;
    CutFaces(out, false, tol);
    // Rounding rails and corner patches.
    auto rounded = [](const SEdg* e) { return e && e->isSelected && e->shaEdg && e->Value() > 1e-10; };
    for (int i = 0; i < sedgs.Count(); ++i)
        if (rounded(sedgs[i]))
            sedgs[i]->roundEdg.SetObj(new (std::nothrow) RoundEdg(*sedgs[i], out.pnts, mode, tol, nOld));
    // Only the trimmed flat faces stay; rails and corner patches fill the strips.
    for (int f = 0; f < spols.Count(); ++f) {
        SPol* p = spols[f];
        // The cast to OFlat relies on the IsFSurf test before it.
        if (p && p->IsFSurf() && p->opol) static_cast<OFlat*>(p->opol.Obj())->sideFaces.Reset();
    }
    // The corner patches belong to this local list, so they must be drawn before the function
    // returns.
    Container<RoundCorn> corners;
    for (int i = 0; i < sedgs.Count(); ++i) {
        if (!rounded(sedgs[i]) || !sedgs[i]->roundEdg) continue;
        // Several rounded edges can meet at one vertex; a corner that already carries a patch is
        // not given a second one.
        for (SPnt* c : {sedgs[i]->startPnt.Obj(), sedgs[i]->endPnt.Obj()})
            if (c && !c->roundCorn) corners.Move(new (std::nothrow) RoundCorn(out.pnts, *c, tol, nOld), 8);
    }
    // Drawn only now, after the side faces were dropped above, so that those do not reach the
    // output.
    DrawFaces(out);
    for (int i = 0; i < sedgs.Count(); ++i)
        if (sedgs[i] && sedgs[i]->roundEdg) sedgs[i]->roundEdg->Draw(out);
    for (int i = 0; i < corners.Count(); ++i)
        if (corners[i]) corners[i]->Draw(out);
}
