/*
 * Tidies the rim of a hole: near rim points are welded, points close to a rim edge are inserted
 * into it, and the polygons around the hole are rebuilt to match, leaving outlines with edge
 * normals in the hole record. mergehole runs the steps over one shared st_MHWORK, each using the
 * indexes made by the one before, until failed is set. They work on copies; the mesh changes only
 * once they have succeeded, when polygons are removed, welded points made and faces added.
 * elements must stay held with topology throughout and is not read again.
 */
#include "hosts/lightwave/classic/legacy/mergehole.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/foundation/ArrayFunction.h"
#include "core/mesh/geometry_common.h"
#include "core/options/Options.h"
#include "hosts/lightwave/classic/legacy/arrays_old.h"
#include "hosts/lightwave/classic/legacy/edges.h"
#include "hosts/lightwave/classic/legacy/polygons.h"

namespace {
using V3 = Vec3<double>;

// Only sets a flag: the loops of the steps test it and mergehole releases everything in one place,
// so a step can stop halfway without undoing its work.
void Fail(st_MHWORK* w) { w->failed = 1; }

// Appends v to a block of count ints grown by one; false on failure (block and count kept).
bool PushInt(int*& a, int& count, int v)
{
    const int before = count;
    a = additempint(a, &count, v);
    return count == before + 1;
}

bool Contains(const int* a, int n, int v)
{
    for (int i = 0; i < n; ++i)
        if (a[i] == v) return true;
    return false;
}

// Takes at most 255 characters and always ends the string, so the target needs 256 bytes. A null
// source gives an empty name.
void Copy256(char* to, const char* from)
{
    std::size_t k = 0;
    for (; from && from[k] && k < 255; ++k) to[k] = from[k];
    to[k] = 0;
}

// Works on a half-built record: unused entries are zeroed and a block that was not made is null.
// The inner blocks go before the arrays that hold their pointers.
void FreeWork(st_MHWORK* w)
{
    for (int g = 0; w->groups && g < w->groupCount; ++g) std::free(w->groups[g].members);
    for (int i = 0; w->pnts && i < w->pntCount; ++i) std::free(w->pnts[i].pols);
    for (int i = 0; w->pols && i < w->polCount; ++i) {
        std::free(w->pols[i].ids);
        std::free(w->pols[i].idx);
        std::free(w->pols[i].pos);
    }
    std::free(w->rim);
    std::free(w->groups);
    std::free(w->pnts);
    std::free(w->pols);
    std::free(w->edges);
    std::free(w->edgeBoxes);
    std::free(w->rowPol);
    std::free(w->rimById);
    std::free(w->surfaceOrder);
    std::free(w->sameSurface);
    *w = st_MHWORK{};
}

// The rebuilt polygon of element row j, or -1.
int PolOfRow(const st_MHWORK* w, int row) { return row >= 0 && row < elements.polCount ? w->rowPol[row] : -1; }

// The position of a vertex of a rebuilt polygon: its element's (a group stands at its first
// member, whose id it has until its point is made).
V3 PositionOf(int index) { return index >= 0 && index < elements.pntCount ? elements.pntPos[index] : V3(0, 0, 0); }

// The first corner normal of n positions (zero when none has one).
V3 FirstNormal(const V3* p, int n)
{
    V3 out(0, 0, 0);
    for (int k = 0; k < n; ++k)
        if (checkPolygonNormal(p[(k + n - 1) % n], p[k], p[(k + 1) % n], &out)) return out;
    return V3(0, 0, 0);
}

// Newell's normal of an outline over the new points.
V3 OutlineNormal(const st_MHWORK* w, const int* o, int n)
{
    // Summing over every edge makes the result independent of one bad or concave corner. The unit
    // square (0,0), (1,0), (1,1), (0,1) sums to (0,0,2) and gives (0,0,1). An outline without area
    // falls back to (0,0,1).
    V3 s(0, 0, 0);
    for (int k = 0; k < n; ++k) {
        const V3& a = w->pnts[o[k]].pos;
        const V3& b = w->pnts[o[(k + 1) % n]].pos;
        s.x += (a.y - b.y) * (a.z + b.z);
        s.y += (a.z - b.z) * (a.x + b.x);
        s.z += (a.x - b.x) * (a.y + b.y);
    }
    const double l = s.Length();
    return l > 0 ? s / l : V3(0, 0, 1);
}

// The edit the rebuilt faces go through: each face added is selected.
LwMeshEditOp* g_realEdit = nullptr;
// Goes through g_realEdit, not editm: during the rebuild editm is the wrapper whose addFace is
// this function, and calling that would recurse without end.
LwPolID SelectingAddFace(void* state, const char* surf, int numPnt, const LwPntID* pnts)
{
    const LwPolID pol = g_realEdit->addFace(state, surf, numPnt, pnts);
    if (pol && g_realEdit->polSelect) g_realEdit->polSelect(state, pol, 1);
    return pol;
}

// The rebuilt polygons' positions, orientation and normals.
bool PolygonFrames(st_MHWORK* w)
{
    for (int i = 0; i < w->polCount; ++i) {
        st_NPOLBUFFER& p = w->pols[i];
        // A polygon that welding has shrunk to two corners or fewer keeps a null pos, which
        // Written reads as a polygon not to be rebuilt.
        if (p.count <= 2) continue;
        p.pos = LegacyCalloc<V3>(p.count);
        int* idx = createArray123INT(p.count);
        if (!p.pos || !idx) {
            std::free(idx);
            return false;
        }
        for (int k = 0; k < p.count; ++k) p.pos[k] = PositionOf(p.idx[k]);
        p.orientation = check_ORIENTAION_POLY_in3D(p.pos, idx, p.count);
        std::free(idx);
        p.normal = FirstNormal(p.pos, p.count);
    }
    return true;
}

bool Written(const st_NPOLBUFFER& p) { return p.count > 2 && p.pos; }

// Per written polygon the count of written ones with its surface: sorted by surface once rather
// than compared pairwise.
void CountSurfaces(st_MHWORK* w)
{
    int written = 0;
    for (int i = 0; i < w->polCount; ++i)
        if (Written(w->pols[i])) w->surfaceOrder[written++] = i;
    // Only the order of the names is defined here; in a sorted run, equal names are those where
    // neither is less. Surfaces A, B, A sort to A, A, B, so the counts per polygon become 2, 1, 2.
    const auto less = [w](int a, int b) { return std::strncmp(w->pols[a].surface, w->pols[b].surface, 256) < 0; };
    std::sort(w->surfaceOrder, w->surfaceOrder + written, less);
    for (int s = 0; s < written;) {
        int e = s + 1;
        while (e < written && !less(w->surfaceOrder[s], w->surfaceOrder[e])) ++e;
        for (int k = s; k < e; ++k) w->sameSurface[w->surfaceOrder[k]] = e - s;
        s = e;
    }
}

st_EDGEBOX BoxOf(const st_MHWORK* w, int a, int b)
{
    const V3& u = w->pnts[a].pos;
    const V3& v = w->pnts[b].pos;
    return st_EDGEBOX{V3(std::min(u.x, v.x), std::min(u.y, v.y), std::min(u.z, v.z)),
                      V3(std::max(u.x, v.x), std::max(u.y, v.y), std::max(u.z, v.z))};
}

// Whether p lies farther than gap from box x along one axis (a lower bound of its distance to
// the edge inside).
bool Beyond(const V3& p, const st_EDGEBOX& x, double gap)
{
    // Each test measures the distance outside the box on one side. With the box from x 0 to 1 and
    // gap 0.5, a point at x 1.6 is beyond it by 0.6 and its edge need not be measured.
    return x.lo.x - p.x > gap || p.x - x.hi.x > gap || x.lo.y - p.y > gap || p.y - x.hi.y > gap || x.lo.z - p.z > gap ||
           p.z - x.hi.z > gap;
}

// The largest coordinate of the new points (infinite when one is not finite).
double PointScale(const st_MHWORK* w)
{
    double s = 0;
    for (int i = 0; i < w->pntCount; ++i) {
        const V3& p = w->pnts[i].pos;
        // An infinite scale makes the gap in stickPntToEdg infinite, so no edge is passed over by
        // its box. A sum of large coordinates that overflows has the same effect.
        if (!std::isfinite(p.x + p.y + p.z)) return HUGE_VAL;
        s = std::max({s, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    }
    return s;
}

bool MergeHoleOn()
{
    const OPTIONS* o = options.Obj();
    return o && o->capMergeHole != 0;
}
}  // namespace

// Welds greedily around the first free rim point and measures to that point alone, not from member
// to member. With d = 1 and points at x 0, 0.8 and 1.6, the first two form a group and the third
// stays free, although it is 0.8 from the second.
void findMergePnts(st_MHWORK* w, double d)
{
    const int n = w->rimCount;
    const bool axisReject = d > 1e-150;
    for (int i = 0; i + 1 < n && !w->failed; ++i) {
        if (w->rim[i].group != -1) continue;
        const V3& pi = elements.pntPos[w->rim[i].index];
        int g = -1;
        for (int j = i + 1; j < n && !w->failed; ++j) {
            if (w->rim[j].group != -1) continue;
            const V3 dv = elements.pntPos[w->rim[j].index] - pi;
            // A length never rounds below one coordinate's difference (unless the squares underflow).
            if (axisReject && std::fabs(dv.x) >= d) continue;
            // Strictly less, so with d = 0 nothing is welded, not even points at the same place.
            // The negated form also passes over a NaN distance.
            if (!(dv.Length() < d)) continue;
            if (g < 0) {
                // The group is made only when a first neighbour is found, so a group has at least
                // two members. It takes the place of its first point, not an average, and its
                // members are rim positions rather than element indexes.
                g = w->groupCount++;
                w->groups[g].pos = pi;
                if (!PushInt(w->groups[g].members, w->groups[g].count, i)) Fail(w);
                w->rim[i].group = g;
            }
            if (!PushInt(w->groups[g].members, w->groups[g].count, j)) Fail(w);
            w->rim[j].group = g;
        }
    }
}

// Copies each polygon that touches the rim once, still leaving the mesh alone. pols has no growth
// here; it relies on mergehole having counted the distinct polygons beforehand.
void delpoladdnpol(st_MHWORK* w)
{
    for (int i = 0; i < w->rimCount && !w->failed; ++i) {
        const int p = w->rim[i].index;
        for (int k = 0; k < elements.pntPolCount[p] && !w->failed; ++k) {
            const int row = elements.pntPols[p][k];
            // Skips a polygon whose id entry is null and one already copied through another rim
            // point.
            if (!elements.polIDs[row] || PolOfRow(w, row) >= 0) continue;
            // rowPol leads from the element's polygon row to its copy, for the test above and
            // later for PolOfRow.
            w->rowPol[row] = w->polCount;
            st_NPOLBUFFER& q = w->pols[w->polCount];
            q = st_NPOLBUFFER{};
            q.row = row;
            q.outline = -1;
            q.count = elements.polPntCount[row];
            q.room = q.count + 4;  // a few stuck points before the ids grow
            q.ids = LegacyCalloc<LwPntID>(q.room);
            q.idx = LegacyCalloc<int>(q.room);
            if (!q.ids || !q.idx) {
                ++w->polCount;  // its blocks are freed with the others
                Fail(w);
                break;
            }
            std::memcpy(q.ids, elements.polPnts[row], std::size_t(q.count) * sizeof(LwPntID));
            const int* index = elements.polPntIndex[row];
            for (int v = 0; v < q.count; ++v) q.idx[v] = index ? index[v] : -1;
            const LwPolygonInfo* info = editm->polyInfo ? editm->polyInfo(editm->state, elements.polIDs[row]) : nullptr;
            if (info) {
                Copy256(q.surface, info->surface);
                q.selected = (info->flags & kLwFlagSelected) ? 1 : 0;
            }
            ++w->polCount;
        }
    }
}

// Makes one new point per free rim point and one per group, so there are never more than rimCount.
// The first member reached builds the whole group's entry; newIndex then marks the others as done.
void mergpntaddnpnt(st_MHWORK* w)
{
    for (int i = 0; i < w->rimCount && !w->failed; ++i) {
        st_PBUFFER& r = w->rim[i];
        if (r.newIndex >= 0) continue;
        st_NPNTBUFFER& np = w->pnts[w->pntCount];
        np = st_NPNTBUFFER{};
        np.group = r.group;
        const int at = w->pntCount++;
        if (r.group < 0) {
            np.id = elements.pntIDs[r.index];
            np.pos = elements.pntPos[r.index];
            np.index = r.index;
            // These lists hold polygon rows of elements, not positions in pols; PolOfRow
            // translates them later.
            for (int k = 0; k < elements.pntPolCount[r.index] && !w->failed; ++k)
                if (!PushInt(np.pols, np.polCount, elements.pntPols[r.index][k])) Fail(w);
            r.newIndex = at;
            continue;
        }
        const st_MBUFFER& g = w->groups[r.group];
        // Until mergehole creates the welded point, the group goes by the id and index of its
        // first member but already by the group's position.
        np.index = w->rim[g.members[0]].index;
        np.id = elements.pntIDs[np.index];
        np.pos = g.pos;
        for (int m = 0; m < g.count && !w->failed; ++m) {
            st_PBUFFER& member = w->rim[g.members[m]];
            member.newIndex = at;
            for (int k = 0; k < elements.pntPolCount[member.index] && !w->failed; ++k) {
                const int row = elements.pntPols[member.index][k];
                // Two members often share a polygon, so their lists are joined without repeats.
                if (!Contains(np.pols, np.polCount, row) && !PushInt(np.pols, np.polCount, row)) Fail(w);
            }
        }
    }
}

// Must follow mergpntaddnpnt, whose newIndex values it reads: each vertex that was a welded member
// takes the id and index of its group.
void checknpolpntIDafterMerge(st_MHWORK* w)
{
    // The welded members by id.
    w->rimByIdCount = 0;
    for (int r = 0; r < w->rimCount; ++r)
        if (w->rim[r].group >= 0) w->rimById[w->rimByIdCount++] = PNTPNTID{r, elements.pntIDs[w->rim[r].index]};
    // binstrom below searches by halves and needs the table in this order.
    std::qsort(w->rimById, std::size_t(w->rimByIdCount), sizeof(PNTPNTID), &comparePNTPNTID_LEGACY);
    for (int i = 0; i < w->polCount; ++i) {
        st_NPOLBUFFER& q = w->pols[i];
        for (int k = 0; k < q.count; ++k) {
            const int r = binstrom(q.ids[k], w->rimById, w->rimByIdCount);
            if (r < 0) continue;
            q.ids[k] = w->pnts[w->rim[r].newIndex].id;
            q.idx[k] = w->pnts[w->rim[r].newIndex].index;
        }
        // Drops repeats in place, which works because m never passes k: ids A, B, B, C, A become
        // A, B, C, the last A going because it closes onto the first. A polygon may end with two
        // corners or fewer and is then removed without being rebuilt.
        int m = 0;
        for (int k = 0; k < q.count; ++k)
            if (m == 0 || q.ids[m - 1] != q.ids[k]) {
                q.idx[m] = q.idx[k];
                q.ids[m++] = q.ids[k];
            }
        while (m > 1 && q.ids[m - 1] == q.ids[0]) --m;
        q.count = m;
    }
}

// Inserts the point into the first copied polygon that has the side a-b in either direction, then
// stops. The answer is 0 when none has it or memory runs out; only the latter sets failed.
int includeNpntToEdgOfNpol(st_MHWORK* w, int a, int b, int q)
{
    const LwPntID ia = w->pnts[a].id, ib = w->pnts[b].id, iq = w->pnts[q].id;
    for (int i = 0; i < w->polCount; ++i) {
        st_NPOLBUFFER& p = w->pols[i];
        const int n = p.count;
        for (int k = 0; k < n; ++k) {
            const LwPntID u = p.ids[k], v = p.ids[(k + 1) % n];
            if (!((u == ia && v == ib) || (u == ib && v == ia))) continue;
            if (n == p.room) {
                LwPntID* ids = LegacyRealloc(p.ids, n, 2 * n);
                // The first block is stored before the second is tried, so if the second fails
                // FreeWork still holds valid pointers.
                if (ids) p.ids = ids;
                int* idx = ids ? LegacyRealloc(p.idx, n, 2 * n) : nullptr;
                if (!idx) {
                    Fail(w);
                    return 0;
                }
                p.idx = idx;
                p.room = 2 * n;
            }
            // For the closing side, k = n - 1, nothing is moved and the point goes to the end: A,
            // B, C with Q on the side C-A becomes A, B, C, Q.
            std::memmove(p.ids + k + 2, p.ids + k + 1, std::size_t(n - k - 1) * sizeof(LwPntID));
            std::memmove(p.idx + k + 2, p.idx + k + 1, std::size_t(n - k - 1) * sizeof(int));
            p.ids[k + 1] = iq;
            p.idx[k + 1] = w->pnts[q].index;
            ++p.count;
            return 1;
        }
    }
    return 0;
}

// Splits edge k from a to b into a to q and q to b, keeping the boxes in step. The arrays have 2 *
// n + 1 entries for a rim of n, enough because each new point splits at most one edge.
int includeitempNedg(st_MHWORK* w, int k, int q)
{
    // Saved first, since the entry's end is overwritten before the second half is written.
    const int b = w->edges[k].b;
    std::memmove(w->edges + k + 2, w->edges + k + 1, std::size_t(w->edgeCount - k - 1) * sizeof(st_nEdge));
    w->edges[k].b = q;
    w->edges[k + 1] = st_nEdge{q, b};
    if (w->edgeBoxes) {
        st_EDGEBOX* x = w->edgeBoxes;
        std::memmove(static_cast<void*>(x + k + 2), x + k + 1, std::size_t(w->edgeCount - k - 1) * sizeof(st_EDGEBOX));
        x[k] = BoxOf(w, w->edges[k].a, q);
        x[k + 1] = BoxOf(w, q, b);
    }
    ++w->edgeCount;
    return 1;
}

void stickPntToEdg(st_MHWORK* w, st_MH* hole, double d)
{
    hole->outlineCount = 0;
    // With fewer than three points there is no outline, but the polygons around the hole are still
    // rebuilt and need their frames.
    if (w->pntCount < 3) {
        if (!PolygonFrames(w)) Fail(w);
        return;
    }
    int* rim = w->edgeBoxes ? LegacyCalloc<int>(w->rimCount) : nullptr;
    if (!rim) return Fail(w);
    // Welded rim neighbours now repeat one new index. The length is read back after
    // fixPolygonCracks, which gets it by address.
    for (int i = 0; i < w->rimCount; ++i) rim[i] = w->rim[i].newIndex;
    int len = w->rimCount;
    fixPolygonCracks(nullptr, rim, &len);
    w->edgeCount = len;
    for (int k = 0; k < len; ++k) {
        w->edges[k] = st_nEdge{rim[k], rim[(k + 1) % len]};
        w->edgeBoxes[k] = BoxOf(w, rim[k], rim[(k + 1) % len]);
    }
    std::free(rim);
    // An edge whose box lies farther than half the distance cannot be the one a point sticks to;
    // the rounding of the distance stays far below the allowance.
    const double gap = (d + 64 * DBL_EPSILON * PointScale(w)) / 2;
    for (int q = 0; q < w->pntCount && w->edgeCount > 0 && !w->failed; ++q) {
        double best = DBL_MAX;
        int at = -1;
        const V3 p = w->pnts[q].pos;
        const st_EDGEBOX* boxes = w->edgeBoxes;
        for (int k = 0, count = w->edgeCount; k < count; ++k) {
            if (Beyond(p, boxes[k], gap)) continue;
            const st_nEdge& e = w->edges[k];
            // A point that already ends the edge would be at distance 0 and always win.
            if (e.a == q || e.b == q) continue;
            // The doubled distance is compared with d, so a point must lie within half of it: with
            // d = 1 a distance of 0.4 gives 0.8 and sticks, 0.6 gives 1.2 and does not.
            const double t = 2 * DistPntEdg(p, w->pnts[e.a].pos, w->pnts[e.b].pos);
            if (t <= best) {
                best = t;
                at = k;
            }
        }
        if (at < 0 || !(best < d)) continue;
        // The polygon goes first, because splitting the edge overwrites its b, which is read here.
        includeNpntToEdgOfNpol(w, w->edges[at].a, w->edges[at].b, q);
        includeitempNedg(w, at, q);
    }
    if (w->failed) return;
    // The outline and its points.
    int* outline = LegacyCalloc<int>(w->edgeCount);
    LwPntID* ids = LegacyCalloc<LwPntID>(w->pntCount);
    V3* pos = LegacyCalloc<V3>(w->pntCount);
    if ((w->edgeCount > 0 && !outline) || !ids || !pos) {
        std::free(outline);
        std::free(ids);
        std::free(pos);
        return Fail(w);
    }
    for (int i = 0; i < w->pntCount; ++i) {
        ids[i] = w->pnts[i].id;
        pos[i] = w->pnts[i].pos;
    }
    // The blocks belong to hole from here on, so a later failure leaves them to freeMH.
    hole->pointCount = w->pntCount;
    hole->pointIds = ids;
    hole->points = pos;
    int m = w->edgeCount;
    // The start points alone describe the loop, as each edge starts where the one before it ends.
    // A stuck point may occur twice: point 3 on edge 0-1 of 0, 1, 2, 3, 4 gives 0, 3, 1, 2, 3, 4.
    for (int k = 0; k < m; ++k) outline[k] = w->edges[k].a;
    fixPolygonCracks(nullptr, outline, &m);
    st_MESH loops{};
    int split = 0;
    if (m > 2) {
        loops.normal = OutlineNormal(w, outline, m);
        const AllocFailWatch watch;
        split = fixPolygonH_I(ids, outline, pos, m, w->pntCount, &loops);
        // Asked before split is used, so that a failed allocation is not taken for an outline that
        // needed no splitting.
        if (watch.Failed()) {
            freemesh(&loops);
            std::free(outline);
            return Fail(w);
        }
    }
    const int count = split ? loops.count : (m > 2 ? 1 : 0);
    hole->outlineSizes = count ? LegacyCalloc<int>(count) : nullptr;
    hole->outlines = count ? LegacyCalloc<int*>(count) : nullptr;
    hole->normals = count ? LegacyCalloc<V3*>(count) : nullptr;
    bool ok = count == 0 || (hole->outlineSizes && hole->outlines && hole->normals);
    for (int o = 0; ok && o < count; ++o) {
        const int size = split ? loops.sizes[o] : m;
        const int* src = split ? loops.polys[o] : outline;
        hole->outlines[o] = size > 0 ? LegacyCalloc<int>(size) : nullptr;
        hole->normals[o] = size > 0 ? LegacyCalloc<V3>(size) : nullptr;
        ok = size == 0 || (hole->outlines[o] && hole->normals[o]);
        if (ok && size > 0) std::memcpy(hole->outlines[o], src, std::size_t(size) * sizeof(int));
        hole->outlineSizes[o] = ok ? size : 0;
    }
    // Set even after a failure, since freeMH releases this many rows; those not reached are null.
    hole->outlineCount = count;
    freemesh(&loops);
    std::free(outline);
    if (!ok) return Fail(w);

    // Comes after the sticking, as the inserted points have changed the corner counts and pos must
    // match them.
    if (!PolygonFrames(w)) return Fail(w);
    // Each outline edge's polygon across it gives the edge its normal.
    for (int o = 0; o < hole->outlineCount; ++o) {
        const int n = hole->outlineSizes[o];
        int* c = hole->outlines[o];
        int set = 0, clear = 0;
        for (int k = 0; k < n; ++k) {
            const st_NPNTBUFFER& a = w->pnts[c[k]];
            const st_NPNTBUFFER& b = w->pnts[c[(k + 1) % n]];
            // Looks first for a polygon listed at both ends, then for a copied one with this very
            // side, which also finds sides that came about by welding or sticking.
            int found = -1;
            for (int i = 0; i < a.polCount && found < 0; ++i)
                if (Contains(b.pols, b.polCount, a.pols[i])) found = PolOfRow(w, a.pols[i]);
            if (found >= 0 && w->pols[found].count <= 2) found = -1;
            for (int i = 0; i < w->polCount && found < 0; ++i) {
                const st_NPOLBUFFER& p = w->pols[i];
                for (int j = 0; j < p.count && found < 0 && p.count > 2; ++j) {
                    const LwPntID u = p.ids[j], v = p.ids[(j + 1) % p.count];
                    if ((u == a.id && v == b.id) || (u == b.id && v == a.id)) found = i;
                }
            }
            if (found < 0) continue;
            st_NPOLBUFFER& p = w->pols[found];
            // The latest outline to meet the polygon owns it, and the count below takes the
            // polygons owned by the current one.
            p.outline = o;
            hole->normals[o][k] = p.normal;
            // The polygon runs the edge the other way round: b just before a.
            for (int j = 0; j < p.count; ++j)
                if (p.ids[j] == b.id && p.ids[(j + 1) % p.count] == a.id) p.orientation = 0;
        }
        for (int i = 0; i < w->polCount; ++i)
            if (w->pols[i].outline == o) (w->pols[i].orientation ? set : clear) += 1;
        // The outline is turned round only when strictly more of its polygons keep the orientation
        // flag than have lost it; a tie leaves it as it is.
        if (set > clear && n > 1) {
            // Corner k's normal belongs to the edge k -> k + 1: reversed, edge k is the old edge
            // n - 2 - k run backwards.
            V3* nrm = hole->normals[o];
            V3* old = LegacyCalloc<V3>(n);
            if (!old) return Fail(w);
            std::memcpy(static_cast<void*>(old), nrm, std::size_t(n) * sizeof(V3));
            revArrayInt(c, n);
            // For n = 4 the old normals are taken in the order 2, 1, 0, 3. Corners A, B, C, D
            // reversed start with the edge D-C, which was edge 2, and end with A-D, still edge 3.
            // The added n keeps the remainder from going negative.
            for (int k = 0; k < n; ++k) nrm[k] = old[((n - 2 - k) % n + n) % n];
            std::free(old);
        }
    }
}

// Swaps editm for a copy whose addFace also selects, so faces added through editm during the
// rebuild end up selected. Both globals must be put back before returning, because the copy lives
// on this stack frame.
void refresh_fix_Npol(st_MHWORK* w, st_MH* hole)
{
    LwMeshEditOp wrapped = *editm;
    g_realEdit = editm;
    wrapped.addFace = &SelectingAddFace;
    LwMeshEditOp* real = editm;
    editm = &wrapped;
    int bestCount = 0;
    hole->capSurface[0] = 0;
    CountSurfaces(w);
    for (int i = 0; i < w->polCount; ++i) {
        st_NPOLBUFFER& p = w->pols[i];
        if (!Written(p)) continue;
        LwPolygonInfo info{};
        info.surface = p.surface;
        addFaceNonIntersectFix(p.ids, nullptr, p.pos, &info, p.count, p.count, -1, p.normal);
        const int same = w->sameSurface[i];
        // A tie goes to the earlier polygon: surfaces A, B, B choose B, while A, B choose A.
        // Without a rebuilt polygon the name stays empty.
        if (same > bestCount) {
            bestCount = same;
            Copy256(hole->capSurface, p.surface);
        }
    }
    std::memcpy(hole->holeSurface, hole->capSurface, sizeof hole->capSurface);
    editm = real;
    g_realEdit = nullptr;
}

// Outlines left from an earlier call have to be released with freeMH first, as their pointers are
// replaced here. A result of 0 can mean failure or an outline with as many corners as the rim.
int mergehole(st_MH* hole, double)
{
    if (!hole) return 0;
    hole->outlineCount = 0;
    const int n = hole->holeCount;
    if (!editm || !editm->state || !editm->addFace || !editm->remPoly || !elements.allocated || !elements.pntPols ||
        n < 1 || !hole->holePnts)
        return 0;
    for (int i = 0; i < n; ++i)
        if (hole->holePnts[i] < 0 || hole->holePnts[i] >= elements.pntCount) return 0;
    // A distance of 0 switches off welding and sticking, but the polygons around the hole are
    // still removed and rebuilt.
    const double d = MergeHoleOn() ? hole->mergeDistance : 0;
    hole->longestEdge = findLongestEdge(hole->holePnts, n);

    // Every buffer before the first change.
    st_MHWORK w{};
    w.rimCount = n;
    w.rowPol = elements.polCount > 0 ? LegacyCalloc<int>(elements.polCount) : nullptr;
    for (int j = 0; w.rowPol && j < elements.polCount; ++j) w.rowPol[j] = -1;
    // The polygons around the hole, each counted once (marked in rowPol meanwhile).
    int polRoom = 0;
    // The first pass marks each row with 0 and counts it, the second sets the marks back to -1.
    // delpoladdnpol takes any value of 0 or more as already copied, so a mark left behind would
    // lose that polygon.
    for (int pass = 0; w.rowPol && pass < 2; ++pass)
        for (int i = 0; i < n; ++i) {
            const int p = hole->holePnts[i];
            for (int k = 0; k < elements.pntPolCount[p]; ++k) {
                const int row = elements.pntPols[p][k];
                if (row < 0 || row >= elements.polCount) continue;
                if (pass == 1) w.rowPol[row] = -1;
                else if (w.rowPol[row] < 0) {
                    w.rowPol[row] = 0;
                    ++polRoom;
                }
            }
        }
    w.rim = LegacyCalloc<st_PBUFFER>(n);
    w.groups = LegacyCalloc<st_MBUFFER>(n);
    w.pnts = LegacyCalloc<st_NPNTBUFFER>(n);
    w.pols = polRoom > 0 ? LegacyCalloc<st_NPOLBUFFER>(polRoom) : nullptr;
    w.edges = LegacyCalloc<st_nEdge>(2 * n + 1);
    w.edgeBoxes = LegacyCalloc<st_EDGEBOX>(2 * n + 1);
    w.rimById = LegacyCalloc<PNTPNTID>(n);
    w.surfaceOrder = polRoom > 0 ? LegacyCalloc<int>(polRoom) : nullptr;
    w.sameSurface = polRoom > 0 ? LegacyCalloc<int>(polRoom) : nullptr;
    w.failed = !w.rim || !w.groups || !w.pnts || (polRoom > 0 && !w.pols) || !w.edges || !w.edgeBoxes || !w.rimById ||
               (elements.polCount > 0 && !w.rowPol) || (polRoom > 0 && (!w.surfaceOrder || !w.sameSurface));
    for (int i = 0; !w.failed && i < n; ++i) w.rim[i] = st_PBUFFER{hole->holePnts[i], -1, -1};
    if (!w.failed) findMergePnts(&w, d);
    if (!w.failed) delpoladdnpol(&w);
    if (!w.failed) mergpntaddnpnt(&w);
    if (!w.failed) checknpolpntIDafterMerge(&w);
    if (!w.failed) stickPntToEdg(&w, hole, d);
    // Nothing in the mesh has been touched yet, so releasing the buffers is enough to back out.
    if (w.failed) {
        FreeWork(&w);
        freeMH(hole);
        return 0;
    }

    // The changes: the polygons around the hole go, each group gets its point, the members go.
    for (int i = 0; i < w.polCount; ++i) {
        // Removes every copied polygon, including those too small to be rebuilt. elements keeps
        // their ids and only the flag entry of the row changes.
        editm->remPoly(editm->state, elements.polIDs[w.pols[i].row]);
        if (elements.polFlags) elements.polFlags[w.pols[i].row] = 2;
    }
    for (int i = 0; i < w.pntCount; ++i) {
        st_NPNTBUFFER& np = w.pnts[i];
        if (np.group < 0 || !editm->addPoint) continue;
        double xyz[3] = {np.pos.x, np.pos.y, np.pos.z};
        const LwPntID made = editm->addPoint(editm->state, xyz);
        if (!made) continue;  // the group keeps its first member's point
        // Kept because the copied polygons still name the group by its first member's id, which
        // has to be found and replaced.
        const LwPntID was = np.id;
        np.id = made;
        if (hole->pointIds && i < hole->pointCount) hole->pointIds[i] = made;
        for (int j = 0; j < w.polCount; ++j)
            for (int k = 0; k < w.pols[j].count; ++k)
                if (w.pols[j].ids[k] == was) w.pols[j].ids[k] = made;
        const st_MBUFFER& g = w.groups[np.group];
        // The members go last, after the polygons that used them were removed and the new point
        // exists. Members are rim positions, so the id is reached through rim.
        for (int m = 0; m < g.count && editm->remPoint; ++m)
            editm->remPoint(editm->state, elements.pntIDs[w.rim[g.members[m]].index]);
    }
    refresh_fix_Npol(&w, hole);
    int total = 0;
    for (int o = 0; o < hole->outlineCount; ++o) total += hole->outlineSizes[o];
    // A rim of 6 with two neighbours welded leaves 5 corners and gives 1. Stuck points add
    // corners, so the value can be negative: a rim of 5 with one point stuck gives -1.
    hole->remaining = n - total;
    FreeWork(&w);
    return hole->remaining;
}

// Frees what mergehole made and can be called again, since pointers and counts are cleared.
// holePnts is not released and stays with the caller, as do the surface names. The answer is the
// number of outlines that were held.
int freeMH(st_MH* hole)
{
    if (!hole) return 0;
    const int had = hole->outlineCount;
    for (int o = 0; o < hole->outlineCount; ++o) {
        if (hole->outlines) std::free(hole->outlines[o]);
        if (hole->normals) std::free(hole->normals[o]);
    }
    std::free(hole->outlines);
    std::free(hole->normals);
    std::free(hole->outlineSizes);
    std::free(hole->pointIds);
    std::free(hole->points);
    hole->outlines = nullptr;
    hole->normals = nullptr;
    hole->outlineSizes = nullptr;
    hole->pointIds = nullptr;
    hole->points = nullptr;
    hole->remaining = 0;
    hole->pointCount = 0;
    hole->outlineCount = 0;
    return had;
}
