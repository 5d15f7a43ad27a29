/*
 * Collects the border edges of the mesh held in the shared elements tables, searches them for
 * closed loops of points, and uses the same border test to take polygons out of a volume. findHole
 * drives the search: AllocEdges fills the shared edges struct, then solvecesta walks from a
 * starting edge and grows a linked list of candidate paths. Step i of a path holds a point and the
 * edge by which it is left. Walks mark edges as given up in that struct, and the marks carry over
 * from one starting edge to the next within a findHole call.
 */
#include "hosts/lightwave/classic/legacy/edges.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/foundation/ArrayFunction.h"
#include "core/mesh/MeshCheck.h"
#include "hosts/lightwave/classic/legacy/arrays_old.h"
#include "hosts/lightwave/classic/legacy/polygons.h"

namespace {
using V3 = Vec3<double>;
// First room of a point's edge list, and the least room of a copied path. PushPointEdge both
// allocates and tests with it, so the two uses must stay equal.
constexpr int kFirstRoom = 4;

// elements can be allocated without polPntIndex, a case checkPolygonsOKforFindHole handles itself,
// so the tables are tested here before edge code indexes them.
bool HaveTopology() { return elements.allocated && elements.pntPols && elements.pntPolCount && elements.polPntIndex; }

// The first corner of polygon a at point p; -1 when it has none.
int CornerOf(int a, int p)
{
    const int* idx = elements.polPntIndex[a];
    for (int k = 0; k < elements.polPntCount[a]; ++k)
        if (idx[k] == p) return k;
    return -1;
}

// The border rules over the current topology.
bool IsBorder(int p, int q)
{
    // Callers pass two neighbouring corners of one polygon. If either point belongs to a single
    // polygon, no second polygon can share the edge, and the corner search is skipped.
    if (elements.pntPolCount[p] == 1 || elements.pntPolCount[q] == 1) return true;
    int counted = 0;
    for (int i = 0; i < elements.pntPolCount[p]; ++i)
        for (int k = 0; k < elements.pntPolCount[q]; ++k) {
            const int a = elements.pntPols[p][i];
            if (a != elements.pntPols[q][k]) continue;
            const int c = CornerOf(a, p);
            if (c < 0) continue;
            const int n = elements.polPntCount[a];
            const int* idx = elements.polPntIndex[a];
            // Sharing both points is not enough, since they may be opposite corners; q must stand
            // next to p in either direction. Adding n before taking 1 keeps the index from going
            // negative: corner 0 of a quad gives (0 + 4 - 1) % 4 = 3.
            if (idx[(c + 1) % n] == q || idx[(c + n - 1) % n] == q) ++counted;
        }
    // Two polygons along the edge make it an inner edge, and three or more do not make it a border
    // either.
    return counted == 1;
}

// Enters edge e in point p's list. The list block is made on first use; false means an allocation
// failed and the count is as before.
bool PushPointEdge(int p, int e)
{
    int& count = edges.pntEdgeCount[p];
    if (!edges.pntEdges[p]) {
        edges.pntEdges[p] = LegacyCalloc<int>(kFirstRoom);
        if (!edges.pntEdges[p]) return false;
    }
    if (count < kFirstRoom) {
        edges.pntEdges[p][count++] = e;
        return true;
    }
    // additempint hands back the old block on failure, so the raised count is the sign of success.
    // A point's fifth edge comes here with count 4 and gets a block of 5.
    const int before = count;
    edges.pntEdges[p] = additempint(edges.pntEdges[p], &count, e);
    return count == before + 1;
}

// Appends edge p-q in state 0 and lists it at both points. On false edgeCount is unchanged, so
// whatever was partly grown is not yet counted as an edge.
bool AddEdge(int p, int q)
{
    const int e = edges.edgeCount;
    if (e == edges.edgeRoom) {
        if (edges.edgeRoom > INT_MAX / 2) return false;
        const int room = edges.edgeRoom ? 2 * edges.edgeRoom : 16;
        int(*pnts)[2] = LegacyRealloc(edges.edgePnts, edges.edgeRoom, room);
        if (!pnts) return false;
        // Stored at once because the resize may have moved the block. edgeRoom is raised after
        // both arrays have grown, so if the second resize fails the recorded room still fits both.
        edges.edgePnts = pnts;
        int* state = LegacyRealloc(edges.edgeState, edges.edgeRoom, room);
        if (!state) return false;
        edges.edgeState = state;
        edges.edgeRoom = room;
    }
    if (!PushPointEdge(p, e)) return false;
    if (!PushPointEdge(q, e)) {
        // Takes e back out of p's list, which would otherwise name an edge that was never added.
        --edges.pntEdgeCount[p];
        return false;
    }
    edges.edgePnts[e][0] = p;
    edges.edgePnts[e][1] = q;
    edges.edgeState[e] = 0;
    ++edges.edgeCount;
    return true;
}
}  // namespace

// Rebuilds edges from the current topology, dropping any earlier build first. Returns 1 on
// success, also when there are no border edges, and 0 with edges emptied when tables are absent or
// memory runs out.
int AllocEdges()
{
    freeEdges();
    if (!HaveTopology()) return 0;
    const int np = elements.pntCount;
    // LegacyCalloc returns null for a zero count, which would look like a failure, so a mesh
    // without points skips the allocation.
    if (np > 0) {
        edges.pntEdgeCount = LegacyCalloc<int>(np);
        edges.pntEdges = LegacyCalloc<int*>(np);
        if (!edges.pntEdgeCount || !edges.pntEdges) {
            freeEdges();
            return 0;
        }
    }
    // Set before any edge is added: freeEdges uses it to find the points' lists, which would leak
    // if a later AddEdge failed.
    edges.pntTotal = np;
    for (int j = 0; j < elements.polCount; ++j) {
        const int n = elements.polPntCount[j];
        const int* idx = elements.polPntIndex[j];
        for (int k = 0; k < n; ++k) {
            const int p = idx[k], q = idx[(k + 1) % n];
            // The modulo closes the polygon, joining its last corner to its first. Negative
            // indices and a corner repeated in a row give no edge.
            if (p < 0 || q < 0 || p == q || !IsBorder(p, q)) continue;
            if (!AddEdge(p, q)) {
                freeEdges();
                return 0;
            }
        }
    }
    KALDO_ASSERT_VALID(ValidateEdges, edges);
    return 1;
}

void freeEdges()
{
    // pntEdges can be null here when AllocEdges could not get its arrays.
    for (int p = 0; edges.pntEdges && p < edges.pntTotal; ++p) std::free(edges.pntEdges[p]);
    std::free(edges.pntEdges);
    std::free(edges.pntEdgeCount);
    std::free(edges.edgePnts);
    std::free(edges.edgeState);
    edges = st_EDGES{};
}

// Checks that edges and point lists agree in both directions, stopping at the first mismatch. why
// may be null; otherwise it receives a fixed text on failure and is left alone on success.
bool ValidateEdges(const st_EDGES& e, const char** why)
{
    auto fail = [&](const char* text) {
        if (why) *why = text;
        return false;
    };
    if (e.edgeCount < 0 || e.edgeCount > e.edgeRoom) return fail("edge count outside its room");
    if (e.edgeCount > 0 && (!e.edgePnts || !e.edgeState || !e.pntEdges || !e.pntEdgeCount))
        return fail("edges without their arrays");
    for (int p = 0; e.pntEdgeCount && p < e.pntTotal; ++p) {
        if (e.pntEdgeCount[p] < 0 || (e.pntEdgeCount[p] > 0 && !e.pntEdges[p])) return fail("a point's list broken");
        for (int i = 0; i < e.pntEdgeCount[p]; ++i) {
            const int x = e.pntEdges[p][i];
            if (x < 0 || x >= e.edgeCount || (e.edgePnts[x][0] != p && e.edgePnts[x][1] != p))
                return fail("a point lists an edge that does not end at it");
        }
    }
    auto listed = [&](int p, int x) {
        for (int i = 0; i < e.pntEdgeCount[p]; ++i)
            if (e.pntEdges[p][i] == x) return true;
        return false;
    };
    for (int x = 0; x < e.edgeCount; ++x) {
        const int p = e.edgePnts[x][0], q = e.edgePnts[x][1];
        // The range test comes before listed, which indexes the point arrays with p and q.
        if (p < 0 || q < 0 || p >= e.pntTotal || q >= e.pntTotal) return fail("an edge point outside the elements");
        if (!listed(p, x) || !listed(q, x)) return fail("an edge missing from its points' lists");
        if (e.edgeState[x] != 0 && e.edgeState[x] != 2) return fail("an edge state other than 0 or 2");
    }
    return true;
}

// ---- paths ----

namespace {
// Makes an unlinked, empty path with room for at least one step, which Reset relies on when it
// writes step 0 without a check.
st_Cesta* NewCesta(int room)
{
    st_Cesta* c = LegacyCalloc<st_Cesta>(1);
    if (!c) return nullptr;
    c->room = room < 1 ? 1 : room;
    c->cestaPnts = LegacyCalloc<int>(c->room);
    c->cestaEdges = LegacyCalloc<int>(c->room);
    if (!c->cestaPnts || !c->cestaEdges) {
        freecesta(c);
        return nullptr;
    }
    return c;
}

// Adds a step, doubling both arrays when full. room changes after both resizes succeed, so on
// failure the existing steps and the count still hold.
bool Append(st_Cesta* c, int pnt, int edge)
{
    if (c->count == c->room) {
        if (c->room > INT_MAX / 2) return false;
        const int room = 2 * c->room;
        int* p = LegacyRealloc(c->cestaPnts, c->room, room);
        if (!p) return false;
        c->cestaPnts = p;
        int* e = LegacyRealloc(c->cestaEdges, c->room, room);
        if (!e) return false;
        c->cestaEdges = e;
        c->room = room;
    }
    c->cestaPnts[c->count] = pnt;
    c->cestaEdges[c->count] = edge;
    ++c->count;
    return true;
}

// Restarts a path as a single step in its existing arrays; its place in the linked list is kept.
void Reset(st_Cesta* c, int pnt, int edge)
{
    c->count = 1;
    c->cestaPnts[0] = pnt;
    c->cestaEdges[0] = edge;
    c->status = 0;
    c->loopStart = 0;
}

int OtherEnd(int e, int from) { return edges.edgePnts[e][0] == from ? edges.edgePnts[e][1] : edges.edgePnts[e][0]; }

// State 2 marks an edge given up by a walk. f must be a real edge index, not the -1 a branch point
// holds for a moment.
bool Usable(int f) { return edges.edgeState[f] != 2; }

// kDone: the path has its final status. kBranch: the last step is a branch point whose edge is
// still -1. kReseed: a dangling end was met again after turning back. kFailed: no memory.
enum Walked { kDone, kBranch, kReseed, kFailed };

// One search's walk along path c until it ends, or until it needs the searches a branch point
// or a dangling end start.
Walked Walk(st_Cesta* c, const int* counter)
{
    if (*counter > kCestaPathBound) {
        c->status = 3;
        return kDone;
    }
    bool dangled = false;
    for (;;) {
        const int e = c->cestaEdges[c->count - 1];
        const int n = OtherEnd(e, c->cestaPnts[c->count - 1]);
        if (n == c->cestaPnts[0]) {
            c->status = 1;
            return kDone;
        }
        // Meeting an earlier point closes a loop with a lead-in. With points 5, 6, 7, 8 and next
        // point 6, k is 1, so loopStart is 1 and the loop is 6, 7, 8.
        for (int k = c->count - 1; k >= 1; --k)
            if (c->cestaPnts[k] == n) {
                c->status = 2;
                c->loopStart = k;
                return kDone;
            }
        // live counts e itself while it is usable; ways below leaves e out. The two differ when e
        // was given up, and that tells a plain pass-through from a branch.
        int live = 0;
        for (int i = 0; i < edges.pntEdgeCount[n]; ++i) live += Usable(edges.pntEdges[n][i]) ? 1 : 0;
        // Two usable edges besides the one walked in (it was given up) make a branch point:
        // one path through both would hold a step that leads nowhere.
        int ways = 0, way = -1;
        for (int i = 0; i < edges.pntEdgeCount[n]; ++i) {
            const int f = edges.pntEdges[n][i];
            if (f == e || !Usable(f)) continue;
            if (ways++ == 0) way = f;
        }
        // Exactly one way on: take it without a new search. Each such step adds a point not yet on
        // the path, so the walk must end.
        if (live == 2 && ways == 1) {
            if (!Append(c, n, way)) return kFailed;
            continue;
        }
        if (live == 2 && ways == 0) {
            c->status = 3;
            return kDone;
        }
        if (live == 1) {
            // At the first dead end the path restarts there and goes back along e, which is given
            // up so that later walks avoid it. A second one stops the walk and leaves the rest to
            // NextReseed.
            if (!dangled) {
                dangled = true;
                Reset(c, n, e);
                edges.edgeState[e] = 2;
                continue;
            }
            edges.edgeState[c->cestaEdges[c->count - 1]] = 2;
            return kReseed;
        }
        // The branch point is added with -1 in place of its edge; NextBranch writes the real edge
        // before the path is walked again.
        if (!Append(c, n, -1)) return kFailed;
        return kBranch;
    }
}

// A pending search: the branches of a branch point or the re-seeds of a dangling end.
struct Frame {
    Walked kind;
    st_Cesta* templ;  // branch: the path up to the branch point
    st_Cesta* last;   // the path the previous search returned
    int point, edge;  // branch: the point and the edge it was entered by
    int next;         // the next list position (branch) or edge (re-seed) to try
};

// Pending searches kept on the heap instead of by recursion. The destructor frees the frame array
// but not the paths, so solvecesta must free a frame's templ before dropping it.
struct Stack {
    Frame* frames = nullptr;
    int count = 0, room = 0;
    bool Push(const Frame& f)
    {
        if (count == room) {
            if (room > INT_MAX / 2) return false;
            const int r = room ? 2 * room : 16;
            Frame* grown = LegacyRealloc(frames, room, r);
            if (!grown) return false;
            // Growing may move the frames, so a reference to a frame must be taken after Push, not
            // held across it.
            frames = grown;
            room = r;
        }
        frames[count++] = f;
        return true;
    }
    ~Stack() { std::free(frames); }
};

// The next branch of frame f: the path to search with its edge written into the last step, or
// null when none is left. The first branch uses first itself.
st_Cesta* NextBranch(Frame& f, st_Cesta* first, int* counter, bool* failed)
{
    const int* list = edges.pntEdges[f.point];
    while (f.next < edges.pntEdgeCount[f.point]) {
        const int g = list[f.next++];
        if (g == f.edge || !Usable(g)) continue;
        st_Cesta* c = first;
        if (!c) {
            // Later branches start from a fresh copy of the template, since the first path has
            // been walked on and changed. The copy is linked right after the last returned path,
            // and counter goes up with it.
            c = copycesta(f.templ, f.last);
            if (!c) {
                *failed = true;
                return nullptr;
            }
            ++*counter;
        }
        c->cestaEdges[c->count - 1] = g;
        return c;
    }
    return nullptr;
}

// The next re-seed of frame f, over the path the previous search returned; a closed path keeps
// its loop and the search goes on in a new path after it. Null when none is left.
st_Cesta* NextReseed(Frame& f, int* counter, bool* failed)
{
    while (f.next < edges.edgeCount) {
        const int j = f.next++;
        if (edges.edgeState[j] != 0) continue;
        if (*counter > kCestaPathBound) return nullptr;
        ++*counter;
        // A path that found no loop is reused, while one with status 1 or 2 is kept as a result
        // and a new path is linked in behind it.
        st_Cesta* c = f.last;
        if (c->status == 1 || c->status == 2) {
            c = NewCesta(kFirstRoom);
            if (!c) {
                *failed = true;
                return nullptr;
            }
            c->next = f.last->next;
            f.last->next = c;
        }
        Reset(c, edges.edgePnts[j][0], j);
        return c;
    }
    return nullptr;
}
}  // namespace

// Runs every search that path leads to and returns the path the last one ended with. The others
// are reached through next from the path passed in, which the caller still owns and frees as a
// list.
st_Cesta* solvecesta(st_Cesta* path, int* counter)
{
    if (!path || !counter || path->count < 1 || !edges.edgeState) return path;
    Stack stack;
    bool failed = false;
    st_Cesta* cur = path;
    st_Cesta* ret = nullptr;
    for (;;) {
        if (cur) {
            const Walked w = failed ? kFailed : Walk(cur, counter);
            if (w == kDone || w == kFailed) {
                if (w == kFailed) {
                    cur->status = 3;
                    failed = true;
                }
                ret = cur;
                cur = nullptr;
                continue;
            }
            Frame f{w, nullptr, cur, cur->cestaPnts[cur->count - 1], 0, 0};
            if (w == kBranch) {
                // The last step is the branch point itself, so the edge that led to it is one step
                // earlier.
                f.edge = cur->cestaEdges[cur->count - 2];
                f.templ = copycesta(cur, nullptr);
            }
            if ((w == kBranch && !f.templ) || !stack.Push(f)) {
                freecesta(f.templ);
                cur->status = 3;
                failed = true;
                ret = cur;
                cur = nullptr;
                continue;
            }
            Frame& top = stack.frames[stack.count - 1];
            if (w == kBranch) {
                st_Cesta* first = NextBranch(top, cur, counter, &failed);
                if (!first) {
                    --cur->count;  // no branch: the path comes back as it was
                    freecesta(top.templ);
                    --stack.count;
                    ret = cur;
                }
                cur = first;
            } else {
                top.point = 0;
                cur = NextReseed(top, counter, &failed);
                if (!cur) {
                    if (top.last->status == 0) top.last->status = 3;
                    ret = top.last;
                    --stack.count;
                }
            }
            continue;
        }
        if (stack.count == 0) return ret;
        Frame& top = stack.frames[stack.count - 1];
        // The finished search's path becomes the place after which this frame links its next one,
        // or the path a re-seed may reuse.
        top.last = ret;
        // After a failed allocation no new search starts; the frames are popped one by one so that
        // their templates are freed.
        cur = failed ? nullptr
                     : (top.kind == kBranch ? NextBranch(top, nullptr, counter, &failed)
                                            : NextReseed(top, counter, &failed));
        if (!cur) {
            if (top.kind == kBranch) freecesta(top.templ);
            else if (top.last->status == 0) top.last->status = 3;
            --stack.count;
        }
    }
}

// Copies the steps alone: status and loopStart start at zero. With prev the copy is linked in just
// after it; without prev it stands alone, as a branch template must, because freecesta frees
// everything linked behind a path.
st_Cesta* copycesta(const st_Cesta* path, st_Cesta* prev)
{
    if (!path) return nullptr;
    st_Cesta* c = NewCesta(path->count > kFirstRoom ? path->count : kFirstRoom);
    if (!c) return nullptr;
    if (path->count > 0) {
        std::memcpy(c->cestaPnts, path->cestaPnts, std::size_t(path->count) * sizeof(int));
        std::memcpy(c->cestaEdges, path->cestaEdges, std::size_t(path->count) * sizeof(int));
    }
    c->count = path->count;
    if (prev) {
        c->next = prev->next;
        prev->next = c;
    }
    return c;
}

void freecesta(st_Cesta* path)
{
    while (path) {
        st_Cesta* next = path->next;
        std::free(path->cestaPnts);
        std::free(path->cestaEdges);
        std::free(path);
        path = next;
    }
}

// Returns the points of the first loop found, in walking order, in a block the caller frees, with
// their count in n. Null with n at 0 means no loop or no memory; a null n is refused.
int* findHole(int* n)
{
    if (!n) return nullptr;
    *n = 0;
    if (!AllocEdges()) return nullptr;
    for (int j = 0; j < edges.edgeCount; ++j) {
        st_Cesta* path = NewCesta(kFirstRoom);
        if (!path) return nullptr;
        Reset(path, edges.edgePnts[j][0], j);
        int counter = 1;
        solvecesta(path, &counter);
        const st_Cesta* best = nullptr;
        // Among the closed paths from this starting edge the one with the fewest steps wins, and
        // the earlier one on a tie.
        for (const st_Cesta* c = path; c; c = c->next)
            if ((c->status == 1 || c->status == 2) && (!best || c->count < best->count)) best = c;
        if (best) {
            // Drops the lead-in of a status 2 path: count 4 with loopStart 1 copies 3 points,
            // starting at step 1.
            const int from = best->status == 1 ? 0 : best->loopStart;
            const int m = best->count - from;
            int* out = LegacyCalloc<int>(m + 1);
            if (out) {
                std::memcpy(out, best->cestaPnts + from, std::size_t(m) * sizeof(int));
                *n = m;
            }
            freecesta(path);
            return out;
        }
        freecesta(path);
    }
    return nullptr;
}

// ---- measures and checks ----

double findLongestEdge(const int* pnts, int n)
{
    if (!pnts || n < 2 || !elements.pntPos) return 0;
    double most = 0;
    for (int k = 0; k < n; ++k) {
        const int a = pnts[k], b = pnts[(k + 1) % n];
        if (a < 0 || b < 0 || a >= elements.pntCount || b >= elements.pntCount) continue;
        const double l = (elements.pntPos[a] - elements.pntPos[b]).Length();
        if (l > most) most = l;
    }
    return most;
}

// Returns 1 when each polygon has at least three corners and checkPolygonNormal accepts its last,
// first and second corner; the first polygon to miss this gives 0.
int checkPolygonsOKforFindHole()
{
    if (!elements.allocated) return 0;
    for (int j = 0; j < elements.polCount; ++j) {
        const int n = elements.polPntCount[j];
        if (n < 3) return 0;
        V3 p[3];
        const int corners[3] = {n - 1, 0, 1};
        if (elements.polPntIndex) {
            for (int k = 0; k < 3; ++k) {
                const int i = elements.polPntIndex[j][corners[k]];
                if (i < 0) return 0;
                p[k] = elements.pntPos[i];
            }
        } else {
            V3* pos = createArrayPolPntPos3D(elements.polPnts[j], n);
            if (!pos) return 0;
            for (int k = 0; k < 3; ++k) p[k] = pos[corners[k]];
            std::free(pos);
        }
        V3 normal;
        if (!checkPolygonNormal(p[0], p[1], p[2], &normal)) return 0;
    }
    return 1;
}

// Appends the ids of polygons with a border edge to out and returns the new count. Each one is
// also taken out of the topology, so a later neighbour that shared an edge with it is then tested
// as lying on the border.
int clearNotVolumePoly(LwPolID*& out, int n)
{
    if (!HaveTopology() || n < 0) return n;
    for (int j = 0; j < elements.polCount; ++j) {
        // A null id marks a polygon already taken out, so it is not added twice.
        if (!elements.polIDs[j]) continue;
        const int cnt = elements.polPntCount[j];
        int* idx = elements.polPntIndex[j];
        bool border = false;
        for (int k = 0; k < cnt && !border; ++k) {
            const int p = idx[k], q = idx[(k + 1) % cnt];
            border = p >= 0 && q >= 0 && p != q && IsBorder(p, q);
        }
        if (!border) continue;
        // The append returns the old block on failure, so the watch, set up beforehand, tells the
        // outcome. On failure this polygon stays in place, and those already moved remain counted
        // in n.
        const AllocFailWatch watch;
        LwPolID* grown = additempLWPolID(out, n, elements.polIDs[j]);
        if (watch.Failed()) return n;
        out = grown;
        ++n;
        elements.polIDs[j] = nullptr;
        for (int k = 0; k < cnt; ++k) {
            const int p = idx[k];
            if (p < 0) continue;
            int& count = elements.pntPolCount[p];
            int* list = elements.pntPols[p];
            for (int i = 0; i < count; ++i)
                if (list[i] == j) {
                    // The last entry fills the gap, so the order of a point's polygon list is not
                    // kept. IsBorder compares all pairs and does not depend on it.
                    list[i] = list[count - 1];
                    --count;
                    break;
                }
        }
    }
    return n;
}
