// Read-only questions about a mesh: connectivity through shared points, open edges, normals and
// mitre vectors, angles, areas and exports.
#include <cmath>
#include <new>

#include "core/foundation/ArrayFunction.h"
#include "core/foundation/ItemObj.h"
#include "core/mesh/FetchAhead.h"
#include "core/mesh/Polys.h"
#include "core/mesh/geometry_common.h"

namespace {

using V3 = Vec3<double>;

constexpr double kZero = 1e-10;    // singular determinants, degenerate lengths
constexpr double kMinCos = 1e-6;   // smallest cosine a mitre is divided by
constexpr double kAngle0 = 0.001;  // angles below count as zero

bool Finite(const V3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Normal of the first corner; a polygon whose first corner is degenerate takes its Newell normal,
// a polygon without area the zero vector (false).
bool PolNormal(const Points<double>& pnts, const Pol* p, V3& n)
{
    // Cleared first, so the early returns hand back the zero vector as well as the failure.
    n = V3(0, 0, 0);
    if (!p || p->chain.m_count < 3) return false;
    const int c = p->chain.m_count;
    // The normal routines below index the points through the chain, so one corner out of range
    // rejects the whole polygon.
    for (int k = 0; k < c; ++k)
        if (p->chain[k] < 0 || p->chain[k] >= pnts.Count()) return false;
    if (CalculatePolNormTempl(pnts.pos, p->chain, n)) return true;
    const V3 s = CalcNewellSum(pnts.pos.m_array, p->chain.m_array, c);
    const double l = s.Length();
    // Written as a negated comparison so that a NaN length also counts as no area;
    // CalculatePolNormTempl may have written n by then, hence the second reset.
    if (!(l > kZero)) {
        n = V3(0, 0, 0);
        return false;
    }
    n = s / l;
    return true;
}

// n . a = ra, n . b = rb, n . c = rc by Cramer's rule; false (n untouched) when singular.
bool Solve3(V3& n, const V3& a, const V3& b, const V3& c, double ra, double rb, double rc)
{
    // With a, b, c the three axes and all right sides 1, the cross products are the axes again,
    // det is 1 and n becomes (1, 1, 1): the vector whose projection on each normal is 1.
    const V3 bc = b.Cross(c), ca = c.Cross(a), ab = a.Cross(b);
    const double det = a.Dot(bc);
    // A NaN determinant fails this negated test too. The callers use the false result to switch to
    // a mean direction, so n must not be written before all checks have passed.
    if (!(std::fabs(det) >= kZero)) return false;
    const V3 r = (bc * ra + ca * rb + ab * rc) / det;
    if (!Finite(r)) return false;
    n = r;
    return true;
}

// Normalised mean of the normals divided by the cosine of their mean angle to it; the first normal
// when the mean vanishes or the cosine is too small.
void MeanNormal(V3& n, const VectorArray<V3, double>& nrm, const DynamicArray<int>& use)
{
    // Needs at least one entry in use: use[0] is read unconditionally and the angle sum is divided
    // by the count.
    V3 s(0, 0, 0);
    for (int i = 0; i < use.m_count; ++i) s += nrm[use[i]];
    const V3 first = nrm[use[0]];
    const double l = s.Length();
    if (!(l > kZero)) {
        n = first;
        return;
    }
    s = s / l;
    double m = 0;
    for (int i = 0; i < use.m_count; ++i) m += nrm[use[i]].Angle(s);
    m /= use.m_count;
    // Dividing by the cosine lengthens the mean so that it reaches the planes it was averaged
    // from: normals that each lean 60 degrees from the mean give a cosine of 0.5 and a vector of
    // length 2.
    const double c = std::cos(m);
    n = c < kMinCos ? first : s / c;
    if (!Finite(n)) n = first;
}

// A null polygon holds no point, so callers need no check of their own.
bool ChainHas(const Pol* p, int pt) { return p && ArrayFind(p->chain, pt, 0) >= 0; }

}  // namespace

// ---- connectivity ------------------------------------------------------------------------

void Polys::CalculateConnectedPol(DynamicArray<PolPntI>& out, int p) const
{
    if (p < 0 || p >= pols.Count() || !pols[p]) return;
    const Pol& pol = *pols[p];
    // The polygon is itself incident to its corners, so this loop gathers it along with its
    // neighbours, and it is removed from out afterwards.
    for (int k = 0; k < pol.chain.m_count; ++k) polTopo.PntIncidPolys(pol.chain[k], out);
    PolPntI self;
    self.pol = p;
    DeleteItemOccurCont<DynamicArray<PolPntI>, PolPntI>(out, self);
}

// Breadth-first flood from start across shared points. The part of conn appended here doubles as
// the queue; entries already in conn stay in front and are neither expanded nor marked as seen. If
// rest is given, it takes the unreached indices in ascending order, with no test for empty slots.
void Polys::CalculateConnected_slow(DynamicArray<int>& conn, DynamicArray<int>* rest, int start) const
{
    const int n = pols.Count();
    if (start < 0 || start >= n || !pols[start]) return;
    DynamicArray<bool> seen;
    seen.m_array = AddArrayItemToArray(seen.m_array, seen.m_count, seen.m_capacity, false, n);
    // A count short of n means the marks could not be allocated; conn is still unchanged at this
    // point.
    if (seen.m_count != n) return;
    const int first = conn.m_count;
    conn.Add(start, 16);
    seen[start] = true;
    // Each step appends its polygon's unseen neighbours, ascending.
    for (int q = first; q < conn.m_count; ++q) {
        // conn.m_array is read afresh on each pass because appending neighbours can move the
        // array.
        FetchListedAhead(pols, conn.m_array, q, conn.m_count);
        polTopo.PolIncidPolysUnmarked(conn.m_array[q], conn, seen.m_array, n);
    }
    if (rest)
        for (int i = 0; i < n; ++i)
            if (!seen[i]) rest->Add(i, n);
}

// Same flood as CalculateConnected_slow, but for a mesh of triangles whose corners lie flat in
// tris: polygon p owns entries 3p to 3p + 2. It walks the point lists directly and so avoids going
// through the polygon objects.
void Polys::CalculateConnectedTriangles(DynamicArray<int>& conn, int start, const DynamicArray<int>& tris) const
{
    const int n = pols.Count();
    // Any other length means tris does not describe one triangle per polygon slot, and the general
    // version takes over. The product is formed in 64 bits because 3 * n can exceed an int, for
    // example at 800 million polygons.
    if (int64_t(tris.m_count) != 3 * int64_t(n)) return CalculateConnected_slow(conn, nullptr, start);
    if (start < 0 || start >= n || !pols[start]) return;
    DynamicArray<bool> seen;
    seen.m_array = AddArrayItemToArray(seen.m_array, seen.m_count, seen.m_capacity, false, n);
    if (seen.m_count != n) return;
    const PntPolLists& lists = polTopo.pntPolI;
    const int np = lists.Count();
    // Null both for a point outside the lists and for a point without a list; every use below
    // tests for it.
    const auto list = [&](int pt) { return pt >= 0 && pt < np ? lists[pt] : nullptr; };
    const int first = conn.m_count;
    conn.Add(start, 16);
    seen[start] = true;
    // As PolIncidPolysUnmarked: each step appends its triangle's unseen neighbours, ascending.
    constexpr int kAhead = 8;
    for (int q = first; q < conn.m_count; ++q) {
        // Two stages: the corners of the triangle 16 places ahead are requested first, and 8 steps
        // later those corners are read to request their point lists. With a single stage, the
        // corner read itself would have to wait for memory.
        if (q + 2 * kAhead < conn.m_count) KALDO_PREFETCH(tris.m_array + 3 * conn.m_array[q + 2 * kAhead]);
        if (q + kAhead < conn.m_count)
            for (int j = 0, a = 3 * conn.m_array[q + kAhead]; j < 3; ++j)
                if (const DynamicArray<PolPntI>* l = list(tris.m_array[a + j])) KALDO_PREFETCH(l->m_array);
        const int p = conn.m_array[q];
        const int* e = tris.m_array + 3 * p;
        // Upper bound for what this step can append. It counts the triangle itself once per corner
        // and a neighbour across an edge twice, so it is usually too large, but it lets the inner
        // loop write without checking the capacity.
        int room = 0;
        for (int j = 0; j < 3; ++j)
            if (const DynamicArray<PolPntI>* l = list(e[j])) room += l->m_count;
        if (room == 0) continue;
        if (conn.m_capacity - conn.m_count < room) {
            // Grows by at least half the current count, so that a long flood reallocates rarely:
            // with 100 entries and room 18 the new capacity asked for is 150, with room 80 it is
            // 180.
            conn.ReAllocMem(conn.m_count + (room > conn.m_count / 2 ? room : conn.m_count / 2));
            if (conn.m_capacity - conn.m_count < room) continue;
        }
        const int from = conn.m_count;
        for (int j = 0; j < 3; ++j) {
            const DynamicArray<PolPntI>* l = list(e[j]);
            if (!l) continue;
            for (int i = 0; i < l->m_count; ++i) {
                const int o = l->m_array[i].pol;
                if (o == p || o < 0 || o >= n || seen[o]) continue;
                // Marked when appended, not when expanded; otherwise a neighbour met through two
                // corners would enter the queue twice.
                seen[o] = true;
                conn.m_array[conn.m_count++] = o;
            }
        }
        // The point lists deliver neighbours corner by corner, so the run added in this step is
        // put in order here. Earlier entries must not move, since q is already part way through
        // them.
        if (conn.m_count - from > 1) SortArray<int>(conn.m_array, from, conn.m_count - 1);
    }
}

// Splits the listed polygons into groups connected through shared points, where unlisted polygons
// do not act as bridges: in a strip of quads 0, 1, 2 the list {2, 0} gives the two groups {2} and
// {0}. Groups appear in the order of their first member in the list.
void Polys::CalculateConnectedGroups(Container<DynamicArray<int>>& groups, const DynamicArray<int>& list) const
{
    const int n = pols.Count();
    if (list.m_count == 0 || n == 0) return;
    // 0 not listed (counts as visited), 1 listed, 2 visited.
    DynamicArray<char> state;
    state.m_array = AddArrayItemToArray(state.m_array, state.m_count, state.m_capacity, char(0), n);
    if (state.m_count != n) return;
    // Indices out of range and empty slots keep state 0, so neither the seeds nor the flood will
    // take them.
    for (int i = 0; i < list.m_count; ++i)
        if (list[i] >= 0 && list[i] < n && pols[list[i]]) state[list[i]] = 1;
    DynamicArray<int> near;
    for (int i = 0; i < list.m_count; ++i) {
        const int s = list[i];
        // State 2 also makes repeated list entries harmless: the second occurrence finds its
        // polygon already in a group.
        if (s < 0 || s >= n || state[s] != 1) continue;
        DynamicArray<int>* g = new (std::nothrow) DynamicArray<int>();
        if (!g) return;
        g->Add(s, 16);
        state[s] = 2;
        for (int q = 0; q < g->m_count; ++q) {
            // The buffer is emptied but keeps its memory for the next polygon.
            near.m_count = 0;
            polTopo.PolIncidPolys((*g)[q], near);
            for (int k = 0; k < near.m_count; ++k) {
                const int o = near[k];
                if (o < 0 || o >= n || state[o] != 1) continue;
                state[o] = 2;
                g->Add(o, 16);
            }
        }
        // The finished group is handed over by pointer and is neither used nor freed here
        // afterwards.
        groups.Move(g, 4);
    }
}

// Sets one flag per group: true while no edge of the group is shared with a polygon outside it, so
// that its border consists of open edges alone. Null and empty groups keep the initial true.
void Polys::CalculateGroupsOpenLoops(DynamicArray<bool>& flags, const Container<DynamicArray<int>>& groups) const
{
    const int n = pols.Count();
    flags.m_count = 0;
    flags.m_array = AddArrayItemToArray(flags.m_array, flags.m_count, flags.m_capacity, true, groups.Count());
    if (flags.m_count != groups.Count()) return;
    DynamicArray<int> mark;
    // Holds the number of the group that marked a polygon last, -1 for none. Because the group
    // number is the mark, nothing has to be reset between groups.
    mark.m_array = AddArrayItemToArray(mark.m_array, mark.m_count, mark.m_capacity, -1, n);
    if (mark.m_count != n) return;
    DynamicArray<PolEdgPntI> found;
    for (int g = 0; g < groups.Count(); ++g) {
        const DynamicArray<int>* grp = groups[g];
        if (!grp) continue;
        // The whole group is marked before any edge is tested; otherwise a member further down the
        // list would look like an outsider.
        for (int i = 0; i < grp->m_count; ++i)
            if ((*grp)[i] >= 0 && (*grp)[i] < n) mark[(*grp)[i]] = g;
        bool open = true;
        for (int i = 0; i < grp->m_count && open; ++i) {
            const int p = (*grp)[i];
            if (p < 0 || p >= n || !pols[p]) continue;
            const DynamicArray<int>& c = pols[p]->chain;
            for (int e = 0; e < c.m_count && open; ++e) {
                // An open edge cannot lead out of the group, so the search for its neighbours is
                // skipped.
                if (IsPolEdgOpen(p, e, true)) continue;
                found.m_count = 0;
                polTopo.TwoPntIncidPolys(c[e], c[(e + 1) % c.m_count], found, false);
                for (int k = 0; k < found.m_count; ++k) {
                    const int o = found[k].pol;
                    // One outsider settles the group, and the conditions on open then end the
                    // surrounding loops. A polygon in no group still carries -1 and counts as an
                    // outsider too.
                    if (o >= 0 && o < n && mark[o] != g) open = false;
                }
            }
        }
        flags[g] = open;
    }
}

// ---- edges -------------------------------------------------------------------------------

int Polys::ExportOpenEdges(VectorArray<V3, double>& starts, VectorArray<V3, double>& ends) const
{
    for (int p = 0; p < pols.Count(); ++p) {
        if (!pols[p]) continue;
        const DynamicArray<int>& c = pols[p]->chain;
        for (int e = 0; e < c.m_count; ++e) {
            const int a = c[e], b = c[(e + 1) % c.m_count];
            if (a < 0 || b < 0 || a >= pnts.Count() || b >= pnts.Count()) continue;
            if (!IsPolEdgOpen(p, e, true)) continue;
            // starts and ends grow together, so equal indices describe one edge in the direction
            // of its chain. Earlier contents are kept.
            starts.Add(pnts.pos[a], 16);
            ends.Add(pnts.pos[b], 16);
        }
    }
    return pols.Count();
}

// ---- normals -----------------------------------------------------------------------------

int Polys::CalculatePolysNormals(VectorArray<V3, double>& out, const DynamicArray<int>& list) const
{
    out.m_count = 0;
    for (int i = 0; i < list.m_count; ++i) {
        FetchListedAhead(pols, list.m_array, i, list.m_count);
        const int p = list[i];
        V3 n(0, 0, 0);
        // The result is ignored on purpose of alignment: an invalid or degenerate polygon
        // contributes a zero vector, so out[i] belongs to list[i].
        PolNormal(pnts, p >= 0 && p < pols.Count() ? pols[p] : nullptr, n);
        out.Add(n, list.m_count);
    }
    return out.m_count;
}

// Mitre vector of two face normals. For unit normals (1, 0, 0) and (0, 1, 0) the sum has length
// 1.414, the cosine to b is 0.7071, and n becomes (1, 1, 0), which projects to 1 on both. A given
// c adds the condition that n is perpendicular to it.
void Polys::EdgeNormal(V3& n, const V3& a, const V3& b, const V3* c) const
{
    // Nearly equal normals would make the system below almost singular, and a is already the
    // answer within the tolerance.
    if (a.Angle(b) < kAngle0) {
        n = a;
        return;
    }
    if (c && Solve3(n, a, b, *c, a.Length2(), b.Length2(), 0)) return;
    V3 s = a + b;
    const double l = s.Length();
    // Opposite normals cancel and leave no bisector, so the first one is taken.
    if (!(l > kZero)) {
        n = a;
        return;
    }
    s = s / l;
    const double cs = V3::AngleCos(b, s);
    n = cs < kMinCos ? a : s / cs;
    if (!Finite(n)) n = a;
}

// False means just that the pick is not on a polygon. True does not promise a result: with bad
// indices or degenerate faces n keeps its old value, so callers should set it beforehand, as
// pointNormal does.
bool Polys::objectNormal(V3& n, const GeomPick<double>& pick) const
{
    if (!pick.IsPolPick()) return false;
    const int p = pick.ItemI(), e = pick.EdgI();
    const double t = pick.EdgT();
    const Pol* pol = p >= 0 && p < pols.Count() ? pols[p] : nullptr;
    if (!pol) return true;
    const int cnt = pol->chain.m_count;
    // A parameter of exactly 0 or 1 stands for a corner; any other value is the inside of an edge,
    // or the face itself when the edge is -1.
    if (t != 0 && t != 1) {
        if (e == -1) {
            V3 f;
            if (PolNormal(pnts, pol, f)) n = f;
            return true;
        }
        if (e < 0 || e >= cnt) return true;
        DynamicArray<int> around;
        polTopo.PolEdgIncidPolys(PolEdgI{p, e}, around);
        VectorArray<V3, double> nrm;
        for (int i = 0; i < around.m_count; ++i) {
            V3 f;
            const int q = around[i];
            if (PolNormal(pnts, q >= 0 && q < pols.Count() ? pols[q] : nullptr, f)) nrm.Add(f, 4);
        }
        // Only faces that have a normal are counted. With none, or with more than two on the edge,
        // n is left alone.
        if (nrm.m_count == 2) EdgeNormal(n, nrm[0], nrm[1], nullptr);
        else if (nrm.m_count == 1) n = nrm[0];
        return true;
    }
    if (e < 0 || e >= cnt) return true;
    // The end corner wraps round: in a chain of 4, edge 3 with parameter 1 gives chain[0].
    const int P = pol->chain[t == 0 ? e : (e + 1) % cnt];
    if (P < 0 || P >= pnts.Count()) return true;
    // withNormal runs parallel to nrm and leads from a normal back to its polygon; faces without a
    // normal are left out of both.
    DynamicArray<int> around, withNormal;
    polTopo.PntIncidPolys(P, around);
    VectorArray<V3, double> nrm;
    for (int i = 0; i < around.m_count; ++i) {
        V3 f;
        const int q = around[i];
        if (!PolNormal(pnts, q >= 0 && q < pols.Count() ? pols[q] : nullptr, f)) continue;
        nrm.Add(f, around.m_count);
        withNormal.Add(q, around.m_count);
    }
    DynamicArray<int> use;
    // Exactly three normals are reduced to the differing ones, so a corner with coplanar faces can
    // drop to the two-normal or one-normal case. Other numbers are used in full, and more than
    // three end in the mean.
    if (nrm.m_count == 3) {
        nrm.Find3DifferentNormals(use);
    } else {
        for (int i = 0; i < nrm.m_count; ++i) use.Add(i, nrm.m_count);
    }
    if (use.m_count == 0) return true;
    if (use.m_count == 1) {
        n = nrm[use[0]];
    } else if (use.m_count == 3) {
        const V3 &a = nrm[use[0]], &b = nrm[use[1]], &c = nrm[use[2]];
        // The squared lengths as right sides make n reach all three face planes at once. Normals
        // lying in one plane have no such solution and fall back to the mean.
        if (!Solve3(n, a, b, c, a.Length2(), b.Length2(), c.Length2())) MeanNormal(n, nrm, use);
    } else if (use.m_count == 2) {
        const V3 a = nrm[use[0]], b = nrm[use[1]];
        const Pol* A = pols[withNormal[use[0]]];
        const Pol* B = pols[withNormal[use[1]]];
        DynamicArray<int> next;
        polTopo.PntIncidPnts(P, next);
        // q1 becomes a neighbour of the corner that lies on A alone, q2 one on B alone. The far
        // end of an edge shared by A and B is on both and therefore drops out; if several points
        // qualify, the last one counts.
        int q1 = -1, q2 = -1;
        for (int i = 0; i < next.m_count; ++i) {
            const bool inA = ChainHas(A, next[i]), inB = ChainHas(B, next[i]);
            if (inA && !inB) q1 = next[i];
            if (inB && !inA) q2 = next[i];
        }
        V3 c;
        bool constrained = false;
        if (q1 >= 0 && q2 >= 0 && q1 < pnts.Count() && q2 < pnts.Count()) {
            const V3 e1 = pnts.pos[q1] - pnts.pos[P], e2 = pnts.pos[q2] - pnts.pos[P];
            const double ang = e1.Angle(e2);
            V3 m = e1.Cross(e2);
            // The limit is pi less 0.001: border edges that run nearly straight on span no
            // reliable plane. The lower bound also rejects a NaN angle.
            if (ang >= 0 && ang < 3.1405926535897932 && m.Length() > kZero) {
                m.Normalize();
                // The constraint applies where both faces lean equally against the plane of the
                // two border edges. c is then perpendicular to a and e1, which keeps the mitre
                // vector in the plane they span.
                if (std::fabs(m.Angle(a) - m.Angle(b)) < kAngle0) {
                    c = a.Cross(e1);
                    if (c.Length() > kZero) {
                        c.Normalize();
                        constrained = true;
                    }
                }
            }
        }
        EdgeNormal(n, a, b, constrained ? &c : nullptr);
    } else {
        MeanNormal(n, nrm, use);
    }
    return true;
}

void Polys::pointNormal(V3& n, int p) const
{
    n = V3(0, 0, 0);
    if (p < 0 || p >= polTopo.pntPolI.Count() || !polTopo.pntPolI[p]) return;
    const DynamicArray<PolPntI>& l = *polTopo.pntPolI[p];
    for (int i = 0; i < l.m_count; ++i) {
        const int q = l[i].pol;
        if (q < 0 || q >= pols.Count() || !pols[q]) continue;
        // The first usable polygon is enough, since objectNormal gathers all faces around the
        // corner itself. The corner is passed as the start of an edge, parameter 0.
        objectNormal(n, PolPick<double>(q, l[i].pos, -1, 0.0));
        if (!Finite(n)) n = V3(0, 0, 0);
        return;
    }
}

void Polys::CalculatePointsNormals(VectorArray<V3, double>& out) const
{
    for (int k = 0; k < pnts.Count(); ++k) {
        V3 n;
        pointNormal(n, k);
        // One entry per point, zero vectors included, appended in point order behind whatever out
        // already holds.
        out.Add(n, pnts.Count());
    }
}

// ---- angles and areas --------------------------------------------------------------------

double Polys::CalculateTwoPolygonsAngle(int a, int b, int ea, int eb)
{
    const int idx[2] = {a, b}, edg[2] = {ea, eb};
    V3 nrm[2], w[2];
    for (int s = 0; s < 2; ++s) {
        nrm[s] = w[s] = V3(0, 0, 0);
        const int p = idx[s];
        if (p < 0 || p >= pols.Count() || !pols[p]) return 0;
        Pol& pol = *pols[p];
        const int cnt = pol.chain.m_count;
        if (cnt < 2 || edg[s] < 0 || edg[s] >= cnt) return 0;
        // The projection is created on demand and stays with the polygon, so this query can change
        // the mesh's polygons.
        if (!pol.pol2D.Obj()) pol.Alloc2d();
        const bool acw = pol.pol2D.Obj() && pol.pol2D.Obj()->acw;
        PolNormal(pnts, &pol, nrm[s]);
        const int i0 = pol.chain[edg[s]], i1 = pol.chain[(edg[s] + 1) % cnt];
        if (i0 < 0 || i1 < 0 || i0 >= pnts.Count() || i1 >= pnts.Count()) return 0;
        // A loop anticlockwise about its normal reads clockwise in its projection: such a loop's
        // edge runs forwards, so that w points out of the polygon.
        V3 d = acw ? pnts.pos[i0] - pnts.pos[i1] : pnts.pos[i1] - pnts.pos[i0];
        if (d.Length() > kZero) d.Normalize();
        else d = V3(0, 0, 0);
        // Lies in the polygon's plane at right angles to the edge. A degenerate edge or normal
        // leaves it zero.
        w[s] = d.Cross(nrm[s]);
        if (w[s].Length() > kZero) w[s].Normalize();
        else w[s] = V3(0, 0, 0);
    }
    const double a1 = w[0].Angle(w[1]);
    // a1 alone cannot exceed pi; this test tells the two sides apart. With normal (0, 0, 1) and
    // w[0] = (1, 0, 0), a second face hanging down has w[1] = (0, 0, 1), both cross products are
    // (0, 1, 0) and the result is pi / 2. A face standing up has w[1] = (0, 0, -1), the products
    // oppose and the result is 3 pi / 2.
    const double s = nrm[0].Cross(w[0]).Angle(w[1].Cross(w[0]));
    return s < VEC_PI / 2 ? a1 : 2 * VEC_PI - a1;
}

double Polys::CalculatePolygonArea(int p) const
{
    if (p < 0 || p >= pols.Count() || !pols[p] || pols[p]->chain.m_count < 3) return 0;
    const Pol& src = *pols[p];
    for (int k = 0; k < src.chain.m_count; ++k)
        if (src.chain[k] < 0 || src.chain[k] >= pnts.Count()) return 0;
    // The triangles' areas; a triangulation that leaves corners over gives the vector area of the
    // chain instead (bridges cancel, holes run against the outline).
    Pol tmp(const_cast<Points<double>&>(pnts), src);
    DynamicArray<Vec3<int>> tris;
    // Works on the temporary copy, so the polygon itself keeps its state.
    const int left = tmp.CalcTriple(&tris, nullptr);
    if (left == 0 && tris.m_count > 0) {
        double area = 0;
        for (int i = 0; i < tris.m_count; ++i) {
            const V3& o = pnts.pos[tris[i].x];
            area += 0.5 * (pnts.pos[tris[i].y] - o).Cross(pnts.pos[tris[i].z] - o).Length();
        }
        return area;
    }
    V3 s(0, 0, 0);
    const int c = src.chain.m_count;
    // The sum over a closed chain does not depend on the origin. The unit square (0,0), (1,0),
    // (1,1), (0,1) gives 0 + 1 + 1 + 0 = 2, half of which is its area.
    for (int k = 0; k < c; ++k) s += pnts.pos[src.chain[k]].Cross(pnts.pos[src.chain[(k + 1) % c]]);
    return 0.5 * s.Length();
}

// ---- selections and exports --------------------------------------------------------------

void Polys::CalculateOverlapPolI(DynamicArray<int>& out, const Box& box, double tol) const
{
    // Compares the stored boxes alone, so a reported polygon need not touch the box with its face,
    // and the answer is as current as those boxes.
    for (int p = 0; p < pols.Count(); ++p) {
        if (!pols[p]) continue;
        const Box& b = pols[p]->box;
        bool overlap = true;
        // One axis with a gap larger than tol separates the boxes. A polygon box ending at 1 and a
        // query box starting at 1.05 overlap with tol 0.1, since 0.95 is not above 1.
        for (int k = 0; k < 3 && overlap; ++k)
            if (b.min[k] - tol > box.max[k] || box.min[k] - tol > b.max[k]) overlap = false;
        if (overlap) out.Add(p, 16);
    }
}

int Polys::ExportOrientedPoly(DynamicArray<int>& out, V3 dir, double upper, double lower) const
{
    const int before = out.m_count;
    for (int p = 0; p < pols.Count(); ++p) {
        FetchPolAhead(p, pols.Count(), [&](int k) { return pols[k]; });
        if (!pols[p] || pols[p]->chain.m_count < 3) continue;
        V3 n;
        if (!PolNormal(pnts, pols[p], n)) continue;
        const double a = n.Angle(dir);
        // Both limits are exclusive and in radians: a normal at angle 0 to dir passes only with a
        // negative lower limit.
        if (a > lower && a < upper) out.Add(p, 16);
    }
    return out.m_count - before;
}

void Polys::ExportElemPolys(DynamicArray<int>& out, const DynamicArray<int>& list) const
{
    constexpr int kAhead = 16;
    for (int i = 0; i < list.m_count; ++i) {
        // Only the objects are read, not their chains.
        if (i + kAhead < list.m_count) {
            const int a = list[i + kAhead];
            if (a >= 0 && a < pols.Count()) FetchPolObject(pols[a]);
        }
        const int p = list[i];
        // Invalid entries are skipped without a placeholder, so positions in out can shift against
        // list.
        if (p >= 0 && p < pols.Count() && pols[p]) out.Add(pols[p]->elemI, list.m_count);
    }
}

void Polys::ExportPolysUVslow(Polys& out, const DynamicArray<int>& list) const
{
    // Exporting into itself would append to the very points being read.
    if (&out == this) return;
    // Taken before the points are appended. All points are copied, used or not, so one constant
    // shift renumbers every corner: with 100 points already in out, corner 7 becomes 107.
    const int base = out.pnts.Count();
    for (int k = 0; k < pnts.Count(); ++k) out.pnts.AddPoint(pnts.pos[k], pnts.elemI[k], pnts.Count());
    // The maps are matched while out still has its old polygon count, before the loop appends
    // polygons and their UVs.
    out.uvMaps.Unify(uvMaps, out.pols.Count());
    DynamicArray<int> chain;
    for (int i = 0; i < list.m_count; ++i) {
        const int p = list[i];
        if (p < 0 || p >= pols.Count() || !pols[p]) continue;
        const Pol& src = *pols[p];
        chain.m_count = 0;
        for (int k = 0; k < src.chain.m_count; ++k) chain.Add(src.chain[k] + base, src.chain.m_count);
        // A polygon that was not added must get neither attributes nor UVs; the next line takes
        // the last polygon of out to be the new one.
        if (!out.AddPol(chain, list.m_count)) continue;
        out.pols[out.pols.Count() - 1]->SetElemSketchMat(src);
        out.uvMaps.AddUVPol_pntext(p, list.m_count, uvMaps);
    }
}
