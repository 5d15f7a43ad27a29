// Ear clipping of single polygons, the convex merge of their triangles, the split into pieces of
// at most 1024 corners and the whole-mesh passes that use them.
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/foundation/ArrayFunction.h"
#include "core/mesh/Triangulation.h"
#include "core/mesh/geometry_common.h"
#include "hosts/lightwave/classic/legacy/elementsApi.h"
#include "hosts/lightwave/classic/legacy/polygons.h"

namespace {
using V3 = Vec3<double>;
using V2 = Vec2<double>;
// A piece of exactly 1024 corners is kept; only larger ones are split again.
constexpr int kMaxPieceCorners = 1024;

// The sign gives the turn from a to b: (1,0) and (0,1) give 1, anticlockwise. The turn, wedge and
// convexity tests below all read this sign.
double Cross(const V2& a, const V2& b) { return a.x * b.y - a.y * b.x; }

// freemesh leaves the record itself allocated, so a mesh made by allocmesh needs both calls.
void FreeMesh(st_MESH* m)
{
    freemesh(m);
    std::free(m);
}

// Cleans the list, fills the plane coordinates and turns the outline clockwise; the list for the
// triangles and the ring of corners, or null (nothing left allocated).
st_MESH* Prepare(const V3* points, V2* plane, int* idx, int n, st_StackInt** ring, int* count)
{
    if (!points || !plane || !idx || n < 4) return nullptr;
    // Coincident corners must share an index before the crack pass, which gets no ids here and so
    // compares corners by index alone.
    mergePolyPoints(points, idx, n);
    int m = n;
    fixPolygonCracks(nullptr, idx, &m);
    // The cleaning can shrink the list, so the count is tested again. The rotation has to come
    // before the flattening, because the plane frame is taken from the first corner.
    if (m < 4 || !fixDegeneratePoly(idx, points, m)) return nullptr;
    V3* corners = LegacyCalloc<V3>(m);
    if (!corners) return nullptr;
    for (int k = 0; k < m; ++k) corners[k] = points[idx[k]];
    V3* flat = createArrayPos2D(corners, m);
    std::free(corners);
    if (!flat) return nullptr;
    // The entries are stored by point index, not by corner, so the later code can look up any ring
    // value directly. Points dropped by the cleaning keep their old entries.
    for (int k = 0; k < m; ++k) plane[idx[k]] = V2(flat[k].x, flat[k].y);
    std::free(flat);
    // Turn, the blocking test and the convex merge all read their signs for a clockwise outline.
    if (!check_ORIENTAION_POLY_in2D(plane, idx, m)) revArrayInt(idx, m);
    // Every triangle takes at least one corner off the ring and clipping stops at two corners, so
    // m corners give at most m - 2 triangles. As m never exceeds n, the list never has to grow.
    st_MESH* mesh = allocmesh(n - 2);
    *ring = mesh ? createStackInt(idx, m) : nullptr;
    if (!*ring) {
        if (mesh) FreeMesh(mesh);
        return nullptr;
    }
    *count = m;
    return mesh;
}

// The ring's node the ear clipping goes on from after deleting nodes; null when none is left.
struct Ring {
    // The ring is circular, so any of its nodes can stand here. It must be a live node whenever
    // count is above 0.
    st_StackInt* cur;
    int count;
    // Deletes the three nodes after from, answers the node to go on with.
    void DeleteThreeAfter(st_StackInt* from)
    {
        // In a ring of exactly three nodes the first two deletions leave from linked to itself;
        // the third turn then deletes from too and empties the ring.
        for (int i = 0; i < 3 && count > 0; ++i) {
            st_StackInt* d = from->next;
            if (d == from) {  // the last node
                deleteStackInt(d);
                count = 0;
                cur = nullptr;
                return;
            }
            deleteStackInt(d);
            --count;
        }
        cur = from;
    }
    // next must be another node of the ring. The callers pass a neighbour while more than two
    // nodes remain, so it is never the deleted one.
    void Delete(st_StackInt* node, st_StackInt* next)
    {
        deleteStackInt(node);
        --count;
        cur = next;
    }
};

// A growth of 0 is enough because Prepare reserved room for every triangle the clipping can make.
bool AppendTriangle(st_MESH* mesh, int a, int b, int c)
{
    const int tri[3] = {a, b, c};
    return addpolytomesh(mesh, tri, 3, 0, 0) != 0;
}

// Cases 1 and 2: the ring closes over three corners at P or at N. 1 when handled (clipped or
// moved on), 0 when neither holds, -1 on an allocation failure.
int ClosingCase(Ring& r, const V2* plane, st_MESH* mesh)
{
    st_StackInt* c = r.cur;
    st_StackInt* p = c->prev;
    st_StackInt* n = c->next;
    st_StackInt* from = nullptr;
    // A value seen again three nodes later closes a triangle that hangs on one point. With the
    // ring 7 1 2 7 5 6 and the current node at 1, from is the first 7; deleting 1, 2 and the
    // second 7 leaves 7 5 6. In a ring of three, n->next is p itself, so the last triangle is also
    // made here.
    if (p->value == n->next->value) from = p;
    else if (n->value == p->prev->value) from = p->prev;
    if (!from) return 0;
    const int tri[3] = {p->value, c->value, n->value};
    // The current corner's turn has not been tested yet, so the triangle's own direction stands in
    // for it: an anticlockwise one lies outside the outline.
    if (check_ORIENTAION_POLY_in2D(plane, tri, 3) && !triangleIntersectWithRestPolygon(c, plane, r.count)) {
        if (!AppendTriangle(mesh, tri[0], tri[1], tri[2])) return -1;
        r.DeleteThreeAfter(from);
        // 2 means clipped and 1 only moved on; the callers reset their failure count for 2 alone,
        // otherwise a ring that cannot be clipped would loop forever.
        return 2;
    }
    r.cur = n;
    return 1;
}

// The corner's turn in the clockwise plane: -1 reflex, 0 straight or spike, 1 convex.
int Turn(const st_StackInt* c, const V2* plane, bool* spike)
{
    // Both edges point away from the corner. For (0,0), (0,1), (1,1), a clockwise turn, they are
    // (0,-1) and (1,0) and the cross product is 1, so convex. The tolerance applies to this
    // product, not to an angle, so very short edges count as straight.
    const V2 e1 = plane[c->prev->value] - plane[c->value], e2 = plane[c->next->value] - plane[c->value];
    const double cross = Cross(e1, e2);
    if (cross < -kTripleCrossTolerance) return -1;
    // Edges in opposite directions run straight on; edges in the same direction double back as a
    // spike. The negated comparison also makes a NaN angle a spike. spike is written only in this
    // branch, so callers set it beforehand.
    if (cross < kTripleCrossTolerance) {
        *spike = !(e1.Angle(e2) >= VEC_PI / 2);
        return 0;
    }
    return 1;
}

// Takes any node of the ring and returns null, so a caller can release everything and leave in one
// statement.
st_MESH* Fail(st_MESH* mesh, st_StackInt* ring)
{
    freeStackInt(ring);
    FreeMesh(mesh);
    return nullptr;
}
}  // namespace

int triangleIntersectWithRestPolygon(const st_StackInt* node, const Vec2<double>* plane, int count)
{
    if (!node || !plane || count <= 3) return 0;
    const int ia = node->prev->value, ib = node->value, ic = node->next->value;
    const V2 A = plane[ia], B = plane[ib], C = plane[ic];
    // The cross product of AB and BC: above 0 the triangle runs anticlockwise. The inside test is
    // told the direction instead of assuming it.
    const bool acw = (C.y - B.y) * (B.x - A.x) - (C.x - B.x) * (B.y - A.y) > 0;
    // Starting two nodes on and taking count - 3 steps visits each node except the ear's own
    // three.
    const st_StackInt* w = node->next->next;
    for (int i = 0; i < count - 3; ++i, w = w->next) {
        const int v = w->value;
        // Another node on A or C is the same point as a corner of the ear, so it does not block
        // the ear by itself.
        if (v == ia || v == ic) continue;
        if (v == ib) {
            // The outline touches the ear's corner again: blocked when it leaves into the angle.
            for (const st_StackInt* nb : {w->prev, w->next}) {
                if (nb->value == ia || nb->value == ic) continue;
                const V2 d = plane[nb->value] - B;
                // Both products are above 0 only when d lies strictly between BA and BC, for a
                // convex ear in the clockwise plane. With A (0,0), B (0,1), C (1,1), d = (1,-1)
                // gives 1 and 1 and blocks the ear.
                if (d.y * (A.x - B.x) - d.x * (A.y - B.y) > 0 && (C.y - B.y) * d.x - (C.x - B.x) * d.y > 0) return 1;
            }
            continue;
        }
        if (IsPntInsideTriangle2DTemplate(plane[v], A, B, C, acw)) return 1;
    }
    return 0;
}

st_MESH* triplePolygon(const Vec3<double>* points, Vec2<double>* plane, int* idx, int n)
{
    st_StackInt* head = nullptr;
    int count = 0;
    st_MESH* mesh = Prepare(points, plane, idx, n, &head, &count);
    if (!mesh) return nullptr;
    Ring r{head, count};
    int fails = 0;
    // fails counts the steps since the last change to the ring. With 5 corners left the loop still
    // runs at fails 5, so every corner has been tried before it gives up.
    while (r.count > 2 && fails <= r.count) {
        ++fails;
        const int closing = ClosingCase(r, plane, mesh);
        if (closing < 0) return Fail(mesh, r.cur);
        if (closing == 2) fails = 0;
        if (closing) continue;
        st_StackInt* c = r.cur;
        bool spike = false;
        const int turn = Turn(c, plane, &spike);
        // A straight corner is passed over, not deleted, so its point can still become a corner of
        // a neighbouring triangle.
        if (turn < 0 || (turn == 0 && !spike)) {
            r.cur = c->next;
        } else if (turn == 0) {
            // Deleting a node changes the angle at its neighbours, so the walk steps back to the
            // previous one and tests it again.
            r.Delete(c, c->prev);
            fails = 0;
        } else if (triangleIntersectWithRestPolygon(c, plane, r.count)) {
            r.cur = c->next;
        } else {
            // The triangle is stored before the node goes, because its three values are read from
            // the node and its neighbours.
            if (!AppendTriangle(mesh, c->prev->value, c->value, c->next->value)) return Fail(mesh, c);
            r.Delete(c, c->prev);
            fails = 0;
        }
    }
    // Frees the nodes left over, two of them or more when the clipping stalled.
    freeStackInt(r.cur);
    return mesh;
}

st_MESH* triplePolygonMaxEdg(const Vec3<double>* points, Vec2<double>* plane, int* idx, int n)
{
    st_StackInt* head = nullptr;
    int count = 0;
    st_MESH* mesh = Prepare(points, plane, idx, n, &head, &count);
    if (!mesh) return nullptr;
    Ring r{head, count};
    int fails = 0;
    double best = DBL_MAX;
    st_StackInt* chosen = nullptr;
    // A round needs one full turn to compare the ears. Steps taken by ClosingCase count too but
    // skip the clipping below, so a second turn is allowed.
    while (r.count > 2 && fails <= 2 * r.count) {
        ++fails;
        const int closing = ClosingCase(r, plane, mesh);
        if (closing < 0) return Fail(mesh, r.cur);
        if (closing == 2) {
            fails = 0;
            // The deletion may have freed the chosen node, and the remaining ears have changed, so
            // the search starts afresh.
            best = DBL_MAX;
            chosen = nullptr;
        }
        if (closing) continue;
        st_StackInt* c = r.cur;
        bool spike = false;
        const int turn = Turn(c, plane, &spike);
        if (turn == 0 && spike) {
            r.Delete(c, c->prev);
            fails = 0;
            best = DBL_MAX;
            chosen = nullptr;
            continue;
        }
        if (turn > 0 && !triangleIntersectWithRestPolygon(c, plane, r.count)) {
            // The diagonal is measured between the 3D positions, while the ear tests use the
            // plane.
            const double len = (points[c->prev->value] - points[c->next->value]).Length();
            // Equality lets the later ear win: lengths 3, 2, 2 choose the third.
            if (len <= best) {
                best = len;
                chosen = c;
            }
        }
        // Clipping waits until as many steps as the ring has corners are done, so with 6 corners
        // the choice falls at the sixth step at the earliest.
        if (fails < r.count || !chosen) {
            r.cur = c->next;
            continue;
        }
        if (!AppendTriangle(mesh, chosen->prev->value, chosen->value, chosen->next->value)) return Fail(mesh, chosen);
        r.Delete(chosen, chosen->next);
        fails = 0;
        best = DBL_MAX;
        chosen = nullptr;
    }
    freeStackInt(r.cur);
    return mesh;
}

st_MESH* makePolyConvex(int* work, const Vec3<double>* points, const Vec2<double>* plane, st_MESH* triangles)
{
    if (!work || !points || !plane || !triangles) return nullptr;
    const int tc = triangles->count;
    // Compact numbers in order of first use; per number the triangles using the point.
    int used = 0;
    // Only entries of points that a triangle uses are reset, so the rest of work may hold
    // anything. Lists without exactly three corners are left out throughout.
    for (int t = 0; t < tc; ++t)
        for (int k = 0; k < 3 && triangles->sizes[t] == 3; ++k) work[triangles->polys[t][k]] = -1;
    for (int t = 0; t < tc; ++t)
        for (int k = 0; k < 3 && triangles->sizes[t] == 3; ++k) {
            // Triangles (5,2,9) and (2,9,4) number the points 5, 2, 9, 4 as 0, 1, 2, 3, which
            // keeps the tables below as small as the points in use.
            int& w = work[triangles->polys[t][k]];
            if (w < 0) w = used++;
        }
    int** lists = LegacyCalloc<int*>(used);
    int* counts = LegacyCalloc<int>(used);
    int* merged = LegacyCalloc<int>(tc);
    st_MESH* out = allocmesh(tc);
    bool ok = out && (tc == 0 || (lists && counts && merged));
    for (int t = 0; ok && t < tc; ++t)
        for (int k = 0; k < 3 && triangles->sizes[t] == 3 && ok; ++k) {
            const int p = work[triangles->polys[t][k]];
            // A failed append shows only as a count that did not rise by one.
            const int before = counts[p];
            lists[p] = additempint16(lists[p], &counts[p], t);
            ok = counts[p] == before + 1;
        }
    for (int start = 0; ok && start < tc; ++start) {
        if (merged[start] || triangles->sizes[start] != 3) continue;
        st_StackInt* ring = createStackInt(triangles->polys[start], 3);
        if (!ring) {
            ok = false;
            break;
        }
        merged[start] = 1;
        // steps counts the edges passed and limit the ring's edges. An edge once passed is not
        // tried again, even if a later merge changes its surroundings.
        int limit = 3, steps = 0;
        st_StackInt* v = ring;
        while (steps < limit && ok) {
            st_StackInt* w = v->next;
            const int pv = v->value, pw = w->value;
            int x = -1, with = -1;
            // A triangle on the edge pv-pw must use pv, so only that point's triangles are
            // searched.
            const int c = work[pv];
            for (int i = 0; i < counts[c] && x < 0; ++i) {
                const int t = lists[c][i];
                if (merged[t]) continue;
                const int* q = triangles->polys[t];
                // A neighbour with the same winding runs the shared edge backwards, from pw to pv.
                // For the edge 4 to 7, triangle (7,4,9) matches the second line and x is 9.
                if (q[0] == pv && q[2] == pw) x = q[1];
                else if (q[1] == pv && q[0] == pw) x = q[2];
                else if (q[2] == pv && q[1] == pw) x = q[0];
                if (x >= 0) with = t;
            }
            if (x >= 0) {
                const V2 u = plane[v->prev->value], pvv = plane[pv], px = plane[x], pww = plane[pw];
                const V2 z = plane[w->next->value];
                // The merge changes the angles only at pv and pw. Clockwise turns are below 0, and
                // the margin also admits straight ones; x keeps its triangle's own angle and needs
                // no test.
                if (Cross(pvv - u, px - pvv) < 1e-10 && Cross(pww - px, z - pww) < 1e-10) {
                    if (!includeStackInt(w, x)) {
                        ok = false;
                        break;
                    }
                    merged[with] = 1;
                    // The ring has one more edge. v stays where it is, so the edge now leaving pv
                    // is tested next.
                    ++limit;
                    continue;
                }
            }
            v = w;
            ++steps;
        }
        if (ok) ok = addstacktomesh(out, ring, 0, 1) != 0;
        freeStackInt(ring);
        // The merge admits straight corners, which have no normal, so the list is rotated to start
        // at a usable one.
        if (ok) fixDegeneratePoly(out->polys[out->count - 1], points, out->sizes[out->count - 1]);
    }
    for (int i = 0; i < used && lists; ++i) std::free(lists[i]);
    std::free(lists);
    std::free(counts);
    std::free(merged);
    // The input lists go on success and on failure alike; the record is left for the caller to
    // free.
    freemesh(triangles);
    if (!ok) {
        if (out) FreeMesh(out);
        return nullptr;
    }
    return out;
}

double splitPolyKey(const Vec2<double>* plane, const int* idx, int n, int j)
{
    // Corners 0, 1 and n - 1 give no diagonal. The remaining range also keeps steps at 2 or more,
    // so the division is never by 0.
    if (!plane || !idx || j < 2 || j > n - 2) return DBL_MAX;
    // With n = 10 and j = 7 the shorter way is 3 steps, so a distance of 6 gives the key 2.
    const int steps = j < n - j ? j : n - j;
    return (plane[idx[j]] - plane[idx[0]]).Length() / steps;
}

int splitPoly(const Vec2<double>* plane, const int* idx, int* n, st_MESH* mesh)
{
    if (!plane || !idx || !n || !mesh || *n < 4) return 0;
    const int m = *n;
    double* keys = LegacyCalloc<double>(m);
    int* order = createArray123INT(m);
    int result = 0;
    if (keys && order) {
        for (int j = 0; j < m; ++j) keys[j] = splitPolyKey(plane, idx, m, j);
        sortPntArrayT(order, keys, m);
        const V2 p0 = plane[idx[0]];
        const V2 e1 = plane[idx[1]] - p0, eL = plane[idx[m - 1]] - p0;
        // Corners 2 to m - 2 are the m - 3 possible diagonals, for example 2, 3 and 4 of a
        // hexagon.
        for (int i = 0; i < m - 3 && !result; ++i) {
            const int c = order[i];
            if (c < 2 || c > m - 2) continue;
            const V2 v = plane[idx[c]] - p0;
            // The diagonal must leave corner 0 strictly between its two edges, on the inner side
            // of a clockwise outline. At a reflex corner only the middle part of the inside
            // passes, which is one reason the callers try other rotations.
            if (!(Cross(e1, v) < 0 && Cross(eL, v) > 0)) continue;
            if (isConectionEdgePoly2D(p0, plane[idx[c]], plane, idx, m)) continue;
            // Both halves keep the diagonal's two ends: with m = 10 and c = 4 they have 5 and 7
            // corners.
            int* second = LegacyCalloc<int>(m - c + 1);
            if (!second) break;
            std::memcpy(second, idx + c, std::size_t(m - c) * sizeof(int));
            second[m - c] = idx[0];
            // Remembered so that a first half already appended can be taken back when the second
            // one fails.
            const int before = mesh->count;
            // Both halves or neither.
            if (addpolytomesh(mesh, idx, c + 1, 0, m) && addpolytomesh(mesh, second, m - c + 1, 0, m)) {
                result = 1;
            } else {
                while (mesh->count > before) std::free(mesh->polys[--mesh->count]);
            }
            std::free(second);
            if (!result) break;
        }
    }
    std::free(keys);
    std::free(order);
    if (result) *n = 0;
    return result;
}

namespace {
// One split of list (m corners) into pieces: m rotations, then m rotations of the reversed list.
// 1 split, 0 none qualifies (the list then as given), -1 an allocation failure.
int SplitRotating(const V2* plane, int* list, int m, st_MESH* pieces)
{
    // splitPoly answers 0 both for no diagonal and for a failed allocation; the watch tells them
    // apart.
    const AllocFailWatch watch;
    for (int turn = 0; turn < 2; ++turn) {
        for (int r = 0; r < m; ++r) {
            int k = m;
            if (splitPoly(plane, list, &k, pieces)) return 1;
            if (watch.Failed()) return -1;
            // Each shift makes another corner the start of the diagonals. After m shifts the list
            // is back in its starting order.
            shiftArrayInt(list, m, 1);
        }
        // An anticlockwise list gets its proper wedge test only once reversed. The second reversal
        // restores the order, which callers rely on when they keep an unsplit list.
        revArrayInt(list, m);
    }
    return 0;
}

// Adds a piece through a buffer had before the first piece was added.
void AddPiece(const LwPntID* ids, const int* piece, int n, const char* surface, LwPntID* buf)
{
    for (int k = 0; k < n; ++k) buf[k] = ids[piece[k]];
    editm->addFace(editm->state, surface, n, buf);
}

bool CanAdd() { return editm && editm->state && editm->addFace; }
}  // namespace

void addFace1024(const LwPntID* ids, const Vec3<double>* points, const Vec2<double>* plane, const int* idx, int n,
                 const Vec3<double>& normal, const char* surface)
{
    if (!ids || !points || !plane || !idx || n < 3 || !CanAdd()) return;
    st_MESH* pieces = allocmesh(0);
    int* list = LegacyCalloc<int>(n);
    bool ok = pieces && list;
    if (ok) {
        std::memcpy(list, idx, std::size_t(n) * sizeof(int));
        // The first split is tried whatever the size, so even a quad can be added as two
        // triangles. Only the pieces are measured against the bound.
        const int split = SplitRotating(plane, list, n, pieces);
        ok = split >= 0 && (split == 1 || addpolytomesh(pieces, list, n, 0, 1));
    }
    // Long pieces split until none is left above the bound; a piece that no diagonal splits is
    // flagged and kept as it is.
    bool again = ok;
    while (again && ok) {
        again = false;
        for (int i = 0; i < pieces->count && ok; ++i) {
            if (pieces->sizes[i] <= kMaxPieceCorners || pieces->flags[i]) continue;
            // Appending may move the array of lists, but the block with this piece's indexes stays
            // put, so the pointer passed in remains good during the split.
            const int split = SplitRotating(plane, pieces->polys[i], pieces->sizes[i], pieces);
            if (split < 0) ok = false;
            else if (split == 0) pieces->flags[i] = 1;
            else {
                // The two halves were appended at the end, so the split piece is freed and the
                // last one fills its slot. Stepping i back makes the loop look at the moved piece
                // too.
                std::free(pieces->polys[i]);
                const int last = --pieces->count;
                pieces->polys[i] = pieces->polys[last];
                pieces->sizes[i] = pieces->sizes[last];
                pieces->flags[i] = pieces->flags[last];
                pieces->polys[last] = nullptr;
                again = true;
                --i;
            }
        }
    }
    int most = 0;
    for (int i = 0; ok && i < pieces->count; ++i) most = pieces->sizes[i] > most ? pieces->sizes[i] : most;
    // Room for the largest piece is had before any face is added, so a failure here leaves the
    // mesh untouched.
    LwPntID* buf = ok ? LegacyCalloc<LwPntID>(most) : nullptr;
    if (buf)
        for (int i = 0; i < pieces->count; ++i) {
            int* piece = pieces->polys[i];
            const int size = pieces->sizes[i];
            if (size < 3) continue;
            fixDegeneratePoly(piece, points, size);
            alignPolyToNormal(points, piece, size, normal);
            AddPiece(ids, piece, size, surface, buf);
        }
    std::free(buf);
    std::free(list);
    if (pieces) FreeMesh(pieces);
}

namespace {
// The row's surface name and LightWave's normal, read before the polygon is removed.
struct RowFacts {
    // A copy of the name, since the host's string is not relied on after the polygon is removed.
    std::string surface;
    // Keeps a missing name apart from an empty one, so Surface can pass null on.
    bool haveSurface = false;
    LwPolygonInfo info{};
    V3 normal{0, 0, 0};
    explicit RowFacts(int row)
    {
        polygonNormalLW(elements.polIDs[row], &normal);
        if (!editm->polyInfo) return;
        const LwPolygonInfo* i = editm->polyInfo(editm->state, elements.polIDs[row]);
        if (!i) return;
        info = *i;
        // The copied record outlives the polygon here, so it must not keep a pointer to the host's
        // point list.
        info.points = nullptr;
        if (i->surface) {
            surface = i->surface;
            haveSurface = true;
        }
    }
    const char* Surface() const { return haveSurface ? surface.c_str() : nullptr; }
};

bool CanPass() { return elements.allocated && CanAdd() && editm->remPoly; }

// Removes the row's polygon and adds the pieces over its point ids, each facing LightWave's
// normal of the polygon; the blocks are had first.
bool Replace(int row, st_MESH* pieces)
{
    int most = 0;
    for (int i = 0; i < pieces->count; ++i) most = pieces->sizes[i] > most ? pieces->sizes[i] : most;
    LwPntID* buf = LegacyCalloc<LwPntID>(most);
    if (!buf) return false;
    // Must be built before remPoly, because it queries the polygon by its id.
    const RowFacts facts(row);
    pieces->normal = facts.normal;
    // facts is local, so this pointer is cleared again before the function returns.
    pieces->info = &facts.info;
    // The pieces hold corner numbers of this row, 0 to n - 1, which index both ids and pos. ids is
    // still read after remPoly, so the removal must leave this row's table in place.
    const LwPntID* ids = elements.polPnts[row];
    V3* pos = createArrayPolPntPos3D(ids, elements.polPntCount[row]);
    if (!pos) {
        std::free(buf);
        return false;
    }
    // Everything that can fail with false lies above this line; from here on the old polygon is
    // gone.
    remPoly(row);
    for (int i = 0; i < pieces->count; ++i) {
        if (pieces->sizes[i] < 3) continue;
        alignPolyToNormal(pos, pieces->polys[i], pieces->sizes[i], facts.normal);
        AddPiece(ids, pieces->polys[i], pieces->sizes[i], facts.Surface(), buf);
    }
    pieces->info = nullptr;
    std::free(pos);
    std::free(buf);
    return true;
}
}  // namespace

int tripleNonplanar(double)
{
    if (!CanPass()) return 0;
    int count = 0;
    for (int row = 0; row < elements.polCount; ++row) {
        const int n = elements.polPntCount[row];
        // Three points always lie in one plane.
        if (n < 4) continue;
        V3* pos = createArrayPolPntPos3D(elements.polPnts[row], n);
        // Made new for each row because the triangulation reorders and shortens it.
        int* idx = createArray123INT(n);
        V2* plane = LegacyCalloc<V2>(n);
        if (pos && idx && plane && !isplanar(pos, idx, n, kTripleNonplanarTolerance)) {
            st_MESH* tris = triplePolygon(pos, plane, idx, n);
            // The triangles face the polygon's normal: a polygon whose first corner is reflex is
            // turned by the triangulation.
            if (tris && tris->count > 0 && Replace(row, tris)) ++count;
            if (tris) FreeMesh(tris);
        }
        std::free(pos);
        std::free(idx);
        std::free(plane);
    }
    return count;
}

int makeConvex()
{
    if (!CanPass()) return 0;
    int count = 0;
    for (int row = 0; row < elements.polCount; ++row) {
        const int n = elements.polPntCount[row];
        if (n <= 3) continue;
        V3* pos = createArrayPolPntPos3D(elements.polPnts[row], n);
        int* idx = createArray123INT(n);
        V2* plane = LegacyCalloc<V2>(n);
        // One entry per corner is enough, as the triangles' indexes are this row's corner numbers.
        int* work = LegacyCalloc<int>(n);
        st_MESH* tris = pos && idx && plane && work ? triplePolygonMaxEdg(pos, plane, idx, n) : nullptr;
        // A polygon that cannot be triangulated is kept.
        st_MESH* pieces = tris ? makePolyConvex(work, pos, plane, tris) : nullptr;
        // One piece with all n corners means the polygon was already convex, so it stays. One
        // piece with fewer, say 5 of 6, means the cleaning dropped a corner, and the polygon is
        // replaced.
        const bool same = pieces && pieces->count == 1 && pieces->sizes[0] >= n;
        if (pieces && pieces->count > 0 && !same && Replace(row, pieces)) ++count;
        if (pieces) FreeMesh(pieces);
        // makePolyConvex has already released the lists, so only the record is left to free.
        if (tris) std::free(tris);
        std::free(pos);
        std::free(idx);
        std::free(plane);
        std::free(work);
    }
    return count;
}
