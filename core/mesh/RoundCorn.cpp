// RoundCorn: the corner patch, weld or cap where rounded edges meet at a vertex.

#include "core/mesh/RoundCorn.h"

#include <new>

#include "core/curves/LineSegment.h"
#include "core/curves/NurbsSegment.h"
#include "core/foundation/PlaneGeometry.h"
#include "core/mesh/OPol.h"
#include "core/mesh/Polys.h"
#include "core/mesh/RoundEdg.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NSurf.h"

namespace {

using V3 = Vec3<double>;
using BSeg = BaseSegment<double>;

bool IsRounded(const SEdg* e) { return e != nullptr && e->isSelected && e->shaEdg && e->Value() > 1e-10; }

// Owning copies of cross-sections, deleted together.
struct Copies {
    // The container owns the copies, so an early return in the constructor frees those made so
    // far.
    Container<BSeg> segs;
    BSeg* Add(const BSeg* s, bool reversed)
    {
        BSeg* c = s ? s->Clone() : nullptr;
        if (c == nullptr) return nullptr;
        if (reversed) c->Reverse();
        segs.Move(c, 8);
        return c;
    }
    NurbsSegment<double>* Nurbs(const BSeg& s)
    {
        NurbsSegment<double>* c = NurbsSegment<double>::CloneNSeg(s);
        if (c != nullptr) segs.Move(c, 8);
        return c;
    }
};

// Builds a closed polygon of n straight lines; the modulo sends the last line back to idx[0].
// Indices are checked before anything is allocated. The caller owns the result, and null means a
// bad index or no memory.
NurbsCurve<double>* Outline(Points<double>& points, const int* idx, int n)
{
    for (int k = 0; k < n; ++k)
        if (idx[k] < 0 || idx[k] >= points.pos.m_count) return nullptr;
    NurbsCurve<double>* c = new (std::nothrow) NurbsCurve<double>(points);
    if (c == nullptr) return nullptr;
    for (int k = 0; k < n; ++k) {
        BSeg* l = new (std::nothrow) LineSegment<double>(points.pos, idx[k], idx[(k + 1) % n]);
        if (l == nullptr) {
            delete c;
            return nullptr;
        }
        l->RefreshBox();
        c->MoveSegBB(l, true, true, n);
    }
    c->LockCurve();
    return c;
}

// Both read the index unchecked, so the segment needs at least one control point.
int First(const BSeg& s) { return s[0]; }
int Last(const BSeg& s) { return s[s.Count() - 1]; }

}  // namespace

// The entry before the run must differ, so an array filled with value gives -1 even when n equals
// its length. For {true, false, true}, true and n = 2, index 0 is refused because its cyclic
// predecessor, index 2, is also true; index 2 follows false and continues at index 0, so the
// result is 2.
int ArrayFindItemsSequenceLoop(const DynamicArray<bool>& flags, const bool& value, int n)
{
    const int m = flags.m_count;
    if (m == 0 || m < n || n < 1) return -1;
    for (int s = 0; s < m; ++s) {
        if (flags.m_array[s] != value || flags.m_array[(s - 1 + m) % m] == value) continue;
        bool all = true;
        for (int k = 1; k < n && all; ++k) all = flags.m_array[(s + k) % m] == value;
        if (all) return s;
    }
    return -1;
}

// Chooses a patch, weld or cap from the number of inner edges at the vertex (n) and how many of
// them are rounded. The RoundEdg objects must already hold their patches or flat faces, since
// their end cross-sections are read here. Combinations without a branch leave both containers
// empty.
RoundCorn::RoundCorn(Points<double>& points, SPnt& at, double, int) : m_self(this, kOwnMaster), corner(&at)
{
    at.roundCorn = m_self;
    const int vertex = at.PntI();
    DynamicArray<SEdg*> e;
    at.ExportInnerEdgsAcw(e);
    const int n = e.m_count;
    DynamicArray<bool> rounded;
    DynamicArray<double> dist;
    RoundEdg* edge[8] = {};
    rounded.ReAlloc(n);
    dist.ReAlloc(n);
    if (rounded.m_count != n || dist.m_count != n) return;
    int nRounded = 0;
    for (int j = 0; j < n; ++j) {
        SEdg* g = e.m_array[j];
        // Other corners at the vertex take this handle only when they have none yet.
        if (SPnt* c = g ? g->SPntM(vertex) : nullptr)
            if (!c->roundCorn) c->roundCorn = m_self;
        rounded.m_array[j] = IsRounded(g) && g->roundEdg;
        dist.m_array[j] = rounded.m_array[j] ? g->Value() : 0.0;
        if (j < 8) edge[j] = rounded.m_array[j] ? g->roundEdg.Obj() : nullptr;
        nRounded += rounded.m_array[j] ? 1 : 0;
    }
    auto nseg = [&](int j) { return edge[j] != nullptr && edge[j]->IsNSeg(at); };
    Copies copies;

    if (n == 2) {
        if (nRounded == 1) {
            const int s = rounded.m_array[0] ? 0 : 1;
            if (nseg(s)) PatchEdgEnd(points, *edge[s], at);
        }
    } else if (n == 3 && nRounded == 3) {
        // The edge with the smallest value becomes a. The strict comparison keeps the lowest index
        // on a tie: 0.3, 0.2, 0.2 gives u = 1.
        int u = 0;
        for (int j = 1; j < 3; ++j)
            if (dist.m_array[j] < dist.m_array[u]) u = j;
        if (!nseg(0) || !nseg(1) || !nseg(2)) return;
        BSeg* a = copies.Add(edge[u]->Seg(at), true);
        BSeg* b = copies.Add(edge[(u + 1) % 3]->Seg(at), true);
        BSeg* c = copies.Add(edge[(u + 2) % 3]->Seg(at), false);
        if (!a || !b || !c) return;
        if (a->IsLine() && b->IsLine() && c->IsLine()) {
            const int idx[3] = {First(*a), Last(*a), First(*b)};
            if (NurbsCurve<double>* f = Outline(points, idx, 3)) flatFaces.Move(f, 1);
            return;
        }
        const int bl = Last(*b);
        if (bl < 0 || bl >= points.pos.m_count) return;
        // Patch takes four sides but only three sections meet here, so a singular copy of a at b's
        // last point serves as the side opposite a.
        BSeg* d = a->CloneSingular(points.pos, bl);
        if (d == nullptr) return;
        copies.segs.Move(d, 8);
        NurbsSegment<double>*na = copies.Nurbs(*a), *nd = copies.Nurbs(*d), *nc = copies.Nurbs(*c),
        *nb = copies.Nurbs(*b);
        if (!na || !nd || !nc || !nb) return;
        NurbsSurface<double>* p = new (std::nothrow) NurbsSurface<double>(points);
        if (p == nullptr) return;
        if (!p->Patch(*na, *nd, *nc, *nb, nullptr)) {
            delete p;
            return;
        }
        p->RefreshNewPnt();
        patches.Move(p, 1);
    } else if (n == 3 && nRounded == 2) {
        // The pair may wrap round: flags {true, false, true} give s = 2, and edges 2 and 0 are
        // joined.
        const int s = ArrayFindItemsSequenceLoop(rounded, true, 2);
        if (s >= 0 && nseg(s) && nseg((s + 1) % 3)) RoundEdg::Join(*edge[s], *edge[(s + 1) % 3], at);
    } else if (n == 3 && nRounded == 1) {
        const int s = ArrayFindItemsSequenceLoop(rounded, true, 1);
        if (s < 0 || !nseg(s)) return;
        const SPnt* rc = e.m_array[s]->SPntM(vertex);
        const SPnt* nc = rc ? rc->nextAcw.Obj() : nullptr;
        if (nc == nullptr) return;
        // The face of the nextAcw corner gets the first chance to take in the section; the cap is
        // made only when that does not succeed.
        SPol* face = nc->pol.Obj();
        const BSeg* cs = edge[s]->Seg(at);
        bool done = false;
        if (face && face->opol && cs) done = face->opol->RoundCorner(flatFaces, vertex, *cs);
        if (!done) PatchEdgEnd(points, *edge[s], at);
    } else if (n == 4 && nRounded == 4) {
        if (!nseg(0) || !nseg(1) || !nseg(2) || !nseg(3)) return;
        BSeg* a = copies.Add(edge[0]->Seg(at), true);
        BSeg* b = copies.Add(edge[1]->Seg(at), true);
        BSeg* c = copies.Add(edge[2]->Seg(at), false);
        BSeg* d = copies.Add(edge[3]->Seg(at), false);
        if (!a || !b || !c || !d) return;
        if (a->IsLine() && b->IsLine() && d->IsLine() && c->IsLine()) {
            // The outline follows a forwards and c backwards, so these two are opposite sides and
            // the lines between them stand for b and d.
            const int idx[4] = {First(*a), Last(*a), Last(*c), First(*c)};
            if (NurbsCurve<double>* f = Outline(points, idx, 4)) flatFaces.Move(f, 1);
            return;
        }
        NurbsSegment<double>*na = copies.Nurbs(*a), *nc = copies.Nurbs(*c), *nd = copies.Nurbs(*d),
        *nb = copies.Nurbs(*b);
        if (!na || !nd || !nc || !nb) return;
        NurbsSurface<double>* p = new (std::nothrow) NurbsSurface<double>(points);
        if (p == nullptr) return;
        if (!p->Patch(*na, *nc, *nd, *nb, nullptr)) {
            delete p;
            return;
        }
        p->RefreshNewPnt();
        patches.Move(p, 1);
    } else if (n == 4 && nRounded == 2) {
        int f = -1, s = -1;
        for (int j = 0; j < 4; ++j)
            if (rounded.m_array[j]) (f < 0 ? f : s) = j;
        if (nseg(f) && nseg(s)) RoundEdg::Join(*edge[f], *edge[s], at);
    }
}

RoundCorn::~RoundCorn()
{
    flatFaces.Reset();
    patches.Reset();
    m_self.DetachObj();
}

// The section runs from b to a, and the lines a to V and V to b close it, which makes three
// segments.
int RoundCorn::PatchEdgEnd(Points<double>& points, const RoundEdg& edge, const SPnt& at)
{
    const Surf* surf = at.SurfP();
    const int vertex = at.PntI();
    if (surf == nullptr || vertex < 0) return -1;
    // PntI() counts in the source surface's points; remap turns it into an index in points, where
    // the cap is built. A missing or negative entry means no cap.
    const DynamicArray<int>& remap = surf->Points().remap;
    const int V = vertex < remap.m_count ? remap.m_array[vertex] : -1;
    const BSeg* s = edge.Seg(at);
    if (V < 0 || V >= points.pos.m_count || s == nullptr) return -1;
    const int a = Last(*s), b = First(*s);
    if (a < 0 || a >= points.pos.m_count || b < 0 || b >= points.pos.m_count) return -1;
    NurbsCurve<double>* c = new (std::nothrow) NurbsCurve<double>(points);
    BSeg* copy = s->Clone();
    BSeg* l0 = new (std::nothrow) LineSegment<double>(points.pos, a, V);
    BSeg* l1 = new (std::nothrow) LineSegment<double>(points.pos, V, b);
    // All four pieces are requested before the test, so one branch can free them; deleting a null
    // pointer does nothing.
    if (!c || !copy || !l0 || !l1) {
        delete c;
        delete copy;
        delete l0;
        delete l1;
        return -1;
    }
    l0->RefreshBox();
    l1->RefreshBox();
    c->MoveSegBB(copy, true, false, 3);
    c->MoveSegBB(l0, true, true, 3);
    c->MoveSegBB(l1, true, true, 3);
    c->LockCurve();
    BRay<double> ray;
    V3 p0, p1, p2, nrm;
    // CalcAlignTan gives the direction from this end into the edge, and the cap is flipped when
    // its normal is more than a right angle away. Direction (1, 0, 0) and normal (-1, 0, 0) are pi
    // apart, so that cap flips. Without a direction or normal it stays as built.
    if (edge.CalcAlignTan(ray, at) && c->Calc3pnt(p0, p1, p2) && CalculatePolNormTempl(p1, p2, p0, nrm) &&
        nrm.Angle(ray.direction) > 1.5707963267948966)
        c->FlipNorm();
    flatFaces.Move(c, 2);
    return flatFaces.Count() - 1;
}

// The call empties both containers, so a second Draw adds nothing.
void RoundCorn::Draw(Polys& out)
{
    const Surf* src = corner ? corner->SurfP() : nullptr;
    MoveRoundOutput(out, patches, flatFaces, src);
}
