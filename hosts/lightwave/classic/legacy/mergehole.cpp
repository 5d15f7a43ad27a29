#include "hosts/lightwave/classic/legacy/mergehole.h"

#include <algorithm>
#include <cfloat>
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

void Copy256(char* to, const char* from)
{
    std::size_t k = 0;
    for (; from && from[k] && k < 255; ++k) to[k] = from[k];
    to[k] = 0;
}

void FreeWork(st_MHWORK* w)
{
    for (int g = 0; w->groups && g < w->groupCount; ++g) std::free(w->groups[g].members);
    for (int i = 0; w->pnts && i < w->pntCount; ++i) std::free(w->pnts[i].pols);
    for (int i = 0; w->pols && i < w->polCount; ++i) {
        std::free(w->pols[i].ids);
        std::free(w->pols[i].pos);
    }
    std::free(w->rim);
    std::free(w->groups);
    std::free(w->pnts);
    std::free(w->pols);
    std::free(w->edges);
    std::free(w->rowPol);
    std::free(w->byId);
    std::free(w->rimById);
    std::free(w->surfaceOrder);
    std::free(w->sameSurface);
    *w = st_MHWORK{};
}

// The rebuilt polygon of element row j, or -1.
int PolOfRow(const st_MHWORK* w, int row) { return row >= 0 && row < elements.polCount ? w->rowPol[row] : -1; }

// The position of a vertex id of a rebuilt polygon: its element's (a group stands at its first
// member, whose id it has until its point is made).
V3 PositionOf(const st_MHWORK* w, LwPntID id)
{
    const int i = binstrom(id, w->byId, elements.pntCount);
    return i >= 0 ? elements.pntPos[i] : V3(0, 0, 0);
}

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
        if (p.count <= 2) continue;
        p.pos = LegacyCalloc<V3>(p.count);
        int* idx = createArray123INT(p.count);
        if (!p.pos || !idx) {
            std::free(idx);
            return false;
        }
        for (int k = 0; k < p.count; ++k) p.pos[k] = PositionOf(w, p.ids[k]);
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
    const auto less = [w](int a, int b) { return std::strncmp(w->pols[a].surface, w->pols[b].surface, 256) < 0; };
    std::sort(w->surfaceOrder, w->surfaceOrder + written, less);
    for (int s = 0; s < written;) {
        int e = s + 1;
        while (e < written && !less(w->surfaceOrder[s], w->surfaceOrder[e])) ++e;
        for (int k = s; k < e; ++k) w->sameSurface[w->surfaceOrder[k]] = e - s;
        s = e;
    }
}

bool MergeHoleOn()
{
    const OPTIONS* o = options.Obj();
    return o && o->capMergeHole != 0;
}
}  // namespace

void findMergePnts(st_MHWORK* w, double d)
{
    const int n = w->rimCount;
    for (int i = 0; i + 1 < n && !w->failed; ++i) {
        if (w->rim[i].group != -1) continue;
        const V3& pi = elements.pntPos[w->rim[i].index];
        int g = -1;
        for (int j = i + 1; j < n && !w->failed; ++j) {
            if (w->rim[j].group != -1) continue;
            if (!((elements.pntPos[w->rim[j].index] - pi).Length() < d)) continue;
            if (g < 0) {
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

void delpoladdnpol(st_MHWORK* w)
{
    for (int i = 0; i < w->rimCount && !w->failed; ++i) {
        const int p = w->rim[i].index;
        for (int k = 0; k < elements.pntPolCount[p] && !w->failed; ++k) {
            const int row = elements.pntPols[p][k];
            if (!elements.polIDs[row] || PolOfRow(w, row) >= 0) continue;
            w->rowPol[row] = w->polCount;
            st_NPOLBUFFER& q = w->pols[w->polCount];
            q = st_NPOLBUFFER{};
            q.row = row;
            q.outline = -1;
            q.count = elements.polPntCount[row];
            q.ids = LegacyCalloc<LwPntID>(q.count + w->rimCount);  // room for stuck points
            if (!q.ids) {
                Fail(w);
                break;
            }
            std::memcpy(q.ids, elements.polPnts[row], std::size_t(q.count) * sizeof(LwPntID));
            const LwPolygonInfo* info = editm->polyInfo ? editm->polyInfo(editm->state, elements.polIDs[row]) : nullptr;
            if (info) {
                Copy256(q.surface, info->surface);
                q.selected = (info->flags & kLwFlagSelected) ? 1 : 0;
            }
            ++w->polCount;
        }
    }
}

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
            for (int k = 0; k < elements.pntPolCount[r.index] && !w->failed; ++k)
                if (!PushInt(np.pols, np.polCount, elements.pntPols[r.index][k])) Fail(w);
            r.newIndex = at;
            continue;
        }
        const st_MBUFFER& g = w->groups[r.group];
        np.id = elements.pntIDs[w->rim[g.members[0]].index];
        np.pos = g.pos;
        for (int m = 0; m < g.count && !w->failed; ++m) {
            st_PBUFFER& member = w->rim[g.members[m]];
            member.newIndex = at;
            for (int k = 0; k < elements.pntPolCount[member.index] && !w->failed; ++k) {
                const int row = elements.pntPols[member.index][k];
                if (!Contains(np.pols, np.polCount, row) && !PushInt(np.pols, np.polCount, row)) Fail(w);
            }
        }
    }
}

void checknpolpntIDafterMerge(st_MHWORK* w)
{
    // The welded members by id.
    w->rimByIdCount = 0;
    for (int r = 0; r < w->rimCount; ++r)
        if (w->rim[r].group >= 0) w->rimById[w->rimByIdCount++] = PNTPNTID{r, elements.pntIDs[w->rim[r].index]};
    std::qsort(w->rimById, std::size_t(w->rimByIdCount), sizeof(PNTPNTID), &comparePNTPNTID_LEGACY);
    for (int i = 0; i < w->polCount; ++i) {
        st_NPOLBUFFER& q = w->pols[i];
        for (int k = 0; k < q.count; ++k) {
            const int r = binstrom(q.ids[k], w->rimById, w->rimByIdCount);
            if (r >= 0) q.ids[k] = w->pnts[w->rim[r].newIndex].id;
        }
        int m = 0;
        for (int k = 0; k < q.count; ++k)
            if (m == 0 || q.ids[m - 1] != q.ids[k]) q.ids[m++] = q.ids[k];
        while (m > 1 && q.ids[m - 1] == q.ids[0]) --m;
        q.count = m;
    }
}

int includeNpntToEdgOfNpol(st_MHWORK* w, int a, int b, int q)
{
    const LwPntID ia = w->pnts[a].id, ib = w->pnts[b].id, iq = w->pnts[q].id;
    for (int i = 0; i < w->polCount; ++i) {
        st_NPOLBUFFER& p = w->pols[i];
        const int n = p.count;
        for (int k = 0; k < n; ++k) {
            const LwPntID u = p.ids[k], v = p.ids[(k + 1) % n];
            if (!((u == ia && v == ib) || (u == ib && v == ia))) continue;
            // Room for the rim's points was had with the polygon's ids.
            std::memmove(p.ids + k + 2, p.ids + k + 1, std::size_t(n - k - 1) * sizeof(LwPntID));
            p.ids[k + 1] = iq;
            ++p.count;
            return 1;
        }
    }
    return 0;
}

int includeitempNedg(st_MHWORK* w, int k, int q)
{
    const int b = w->edges[k].b;
    std::memmove(w->edges + k + 2, w->edges + k + 1, std::size_t(w->edgeCount - k - 1) * sizeof(st_nEdge));
    w->edges[k].b = q;
    w->edges[k + 1] = st_nEdge{q, b};
    ++w->edgeCount;
    return 1;
}

void stickPntToEdg(st_MHWORK* w, st_MH* hole, double d)
{
    hole->outlineCount = 0;
    if (w->pntCount < 3) {
        if (!PolygonFrames(w)) Fail(w);
        return;
    }
    int* rim = LegacyCalloc<int>(w->rimCount);
    if (!rim) return Fail(w);
    for (int i = 0; i < w->rimCount; ++i) rim[i] = w->rim[i].newIndex;
    int len = w->rimCount;
    fixPolygonCracks(nullptr, rim, &len);
    w->edgeCount = len;
    for (int k = 0; k < len; ++k) w->edges[k] = st_nEdge{rim[k], rim[(k + 1) % len]};
    std::free(rim);
    for (int q = 0; q < w->pntCount && w->edgeCount > 0; ++q) {
        double best = DBL_MAX;
        int at = -1;
        for (int k = 0; k < w->edgeCount; ++k) {
            const st_nEdge& e = w->edges[k];
            if (e.a == q || e.b == q) continue;
            const double t = 2 * DistPntEdg(w->pnts[q].pos, w->pnts[e.a].pos, w->pnts[e.b].pos);
            if (t <= best) {
                best = t;
                at = k;
            }
        }
        if (at < 0 || !(best < d)) continue;
        includeNpntToEdgOfNpol(w, w->edges[at].a, w->edges[at].b, q);
        includeitempNedg(w, at, q);
    }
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
    hole->pointCount = w->pntCount;
    hole->pointIds = ids;
    hole->points = pos;
    int m = w->edgeCount;
    for (int k = 0; k < m; ++k) outline[k] = w->edges[k].a;
    fixPolygonCracks(nullptr, outline, &m);
    st_MESH loops{};
    int split = 0;
    if (m > 2) {
        loops.normal = OutlineNormal(w, outline, m);
        const AllocFailWatch watch;
        split = fixPolygonH_I(ids, outline, pos, m, w->pntCount, &loops);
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
    hole->outlineCount = count;
    freemesh(&loops);
    std::free(outline);
    if (!ok) return Fail(w);

    if (!PolygonFrames(w)) return Fail(w);
    // Each outline edge's polygon across it gives the edge its normal.
    for (int o = 0; o < hole->outlineCount; ++o) {
        const int n = hole->outlineSizes[o];
        int* c = hole->outlines[o];
        int set = 0, clear = 0;
        for (int k = 0; k < n; ++k) {
            const st_NPNTBUFFER& a = w->pnts[c[k]];
            const st_NPNTBUFFER& b = w->pnts[c[(k + 1) % n]];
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
            p.outline = o;
            hole->normals[o][k] = p.normal;
            // The polygon runs the edge the other way round: b just before a.
            for (int j = 0; j < p.count; ++j)
                if (p.ids[j] == b.id && p.ids[(j + 1) % p.count] == a.id) p.orientation = 0;
        }
        for (int i = 0; i < w->polCount; ++i)
            if (w->pols[i].outline == o) (w->pols[i].orientation ? set : clear) += 1;
        if (set > clear && n > 1) {
            // Corner k's normal belongs to the edge k -> k + 1: reversed, edge k is the old edge
            // n - 2 - k run backwards.
            V3* nrm = hole->normals[o];
            V3* old = LegacyCalloc<V3>(n);
            if (!old) return Fail(w);
            std::memcpy(static_cast<void*>(old), nrm, std::size_t(n) * sizeof(V3));
            revArrayInt(c, n);
            for (int k = 0; k < n; ++k) nrm[k] = old[((n - 2 - k) % n + n) % n];
            std::free(old);
        }
    }
}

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
        if (same > bestCount) {
            bestCount = same;
            Copy256(hole->capSurface, p.surface);
        }
    }
    std::memcpy(hole->holeSurface, hole->capSurface, sizeof hole->capSurface);
    editm = real;
    g_realEdit = nullptr;
}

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
    const double d = MergeHoleOn() ? hole->mergeDistance : 0;
    hole->longestEdge = findLongestEdge(hole->holePnts, n);

    // Every buffer before the first change.
    st_MHWORK w{};
    w.rimCount = n;
    int polRoom = 0;
    for (int i = 0; i < n; ++i) polRoom += elements.pntPolCount[hole->holePnts[i]];
    w.rim = LegacyCalloc<st_PBUFFER>(n);
    w.groups = LegacyCalloc<st_MBUFFER>(n);
    w.pnts = LegacyCalloc<st_NPNTBUFFER>(n);
    w.pols = polRoom > 0 ? LegacyCalloc<st_NPOLBUFFER>(polRoom) : nullptr;
    w.edges = LegacyCalloc<st_nEdge>(2 * n + 1);
    w.rowPol = elements.polCount > 0 ? LegacyCalloc<int>(elements.polCount) : nullptr;
    w.byId = createArray123PNTPNTID(elements.pntIDs, elements.pntCount, elements.pntCount);
    w.rimById = LegacyCalloc<PNTPNTID>(n);
    w.surfaceOrder = polRoom > 0 ? LegacyCalloc<int>(polRoom) : nullptr;
    w.sameSurface = polRoom > 0 ? LegacyCalloc<int>(polRoom) : nullptr;
    w.failed = !w.rim || !w.groups || !w.pnts || (polRoom > 0 && !w.pols) || !w.edges || !w.byId || !w.rimById ||
               (elements.polCount > 0 && !w.rowPol) || (polRoom > 0 && (!w.surfaceOrder || !w.sameSurface));
    for (int j = 0; !w.failed && j < elements.polCount; ++j) w.rowPol[j] = -1;
    if (!w.failed) std::qsort(w.byId, std::size_t(elements.pntCount), sizeof(PNTPNTID), &comparePNTPNTID_LEGACY);
    for (int i = 0; !w.failed && i < n; ++i) w.rim[i] = st_PBUFFER{hole->holePnts[i], -1, -1};
    if (!w.failed) findMergePnts(&w, d);
    if (!w.failed) delpoladdnpol(&w);
    if (!w.failed) mergpntaddnpnt(&w);
    if (!w.failed) checknpolpntIDafterMerge(&w);
    if (!w.failed) stickPntToEdg(&w, hole, d);
    if (w.failed) {
        FreeWork(&w);
        freeMH(hole);
        return 0;
    }

    // The changes: the polygons around the hole go, each group gets its point, the members go.
    for (int i = 0; i < w.polCount; ++i) {
        editm->remPoly(editm->state, elements.polIDs[w.pols[i].row]);
        if (elements.polFlags) elements.polFlags[w.pols[i].row] = 2;
    }
    for (int i = 0; i < w.pntCount; ++i) {
        st_NPNTBUFFER& np = w.pnts[i];
        if (np.group < 0 || !editm->addPoint) continue;
        double xyz[3] = {np.pos.x, np.pos.y, np.pos.z};
        const LwPntID made = editm->addPoint(editm->state, xyz);
        if (!made) continue;  // the group keeps its first member's point
        const LwPntID was = np.id;
        np.id = made;
        if (hole->pointIds && i < hole->pointCount) hole->pointIds[i] = made;
        for (int j = 0; j < w.polCount; ++j)
            for (int k = 0; k < w.pols[j].count; ++k)
                if (w.pols[j].ids[k] == was) w.pols[j].ids[k] = made;
        const st_MBUFFER& g = w.groups[np.group];
        for (int m = 0; m < g.count && editm->remPoint; ++m)
            editm->remPoint(editm->state, elements.pntIDs[w.rim[g.members[m]].index]);
    }
    refresh_fix_Npol(&w, hole);
    int total = 0;
    for (int o = 0; o < hole->outlineCount; ++o) total += hole->outlineSizes[o];
    hole->remaining = n - total;
    FreeWork(&w);
    return hole->remaining;
}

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
