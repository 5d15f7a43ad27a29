// Plates of quads and the profiles swept over them.
#include "hosts/lightwave/classic/profiles.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/curves/Cur.h"
#include "core/foundation/PlaneGeometry.h"
#include "core/mesh/MeshCheck.h"
#include "core/mesh/Polys.h"

namespace {
using V3 = Vec3<double>;

// Divides a mesh of quads into rectangular grids, called plates, and sweeps a profile curve over
// such a plate to build new polygons. allocPLATES first links each quad to its neighbours by a
// flood fill that also gives it an orientation, then cuts plates from the linked quads until each
// quad is in one; freePLATES releases the result. During that work a per-thread scratch table
// lends corners, flags and normals to the helpers. extrudePat1DwithPLATE then lays one slice of
// the profile along each line of the plate's point grid and joins neighbouring slices with quads.
const Pol* QuadAt(const Polys& polys, int i)
{
    if (i < 0 || i >= polys.pols.Count()) return nullptr;
    const Pol* p = polys.pols[i];
    return p && p->chain.m_count == 4 ? p : nullptr;
}

// A [u][v] grid in one block: the column pointers, then the cells, each set to init.
template <class T>
T** AllocGrid(int cu, int cv, const T& init)
{
    // A grid without cells is null, the same answer as for failed memory, so callers test one
    // thing.
    if (cu < 1 || cv < 1) return nullptr;
    const std::size_t head = sizeof(T*) * std::size_t(cu);
    // Padding brings the first cell to T's alignment: with 4-byte pointers, cu = 3 and an
    // alignment of 8, head is 12 and pad is 4. A head that is already aligned gets 0.
    const std::size_t pad = (alignof(T) - head % alignof(T)) % alignof(T);
    // Pointers and cells share one block, so a single free of the returned pointer releases the
    // grid.
    void* block = std::malloc(head + pad + sizeof(T) * std::size_t(cu) * std::size_t(cv));
    if (!block) return nullptr;
    T** cols = static_cast<T**>(block);
    T* cells = reinterpret_cast<T*>(static_cast<char*>(block) + head + pad);
    for (int u = 0; u < cu; ++u) {
        // Column u begins at cell u * cv: with cv = 4, column 2 begins at cell 8.
        cols[u] = cells + std::size_t(u) * std::size_t(cv);
        for (int v = 0; v < cv; ++v) cols[u][v] = init;
    }
    return cols;
}

// The four directions of the neighbour search: i's edge (a, b), the candidate's free link, the
// candidate's corners set from a and b, the corners beyond b and beyond a, and i's link.
struct Direction {
    int st_PLATEPOLY::*edgeA;
    int st_PLATEPOLY::*edgeB;
    int st_PLATEPOLY::*freeLink;
    int st_PLATEPOLY::*fromA;
    int st_PLATEPOLY::*fromB;
    int st_PLATEPOLY::*beyondB;
    int st_PLATEPOLY::*beyondA;
    int st_PLATEPOLY::*link;
};

// The right edge of quad i, bottom to top, is the left edge of its neighbour, so i's BR and TR
// become the candidate's BL and TL. The other tables follow the same pattern.
constexpr Direction kRight{&st_PLATEPOLY::cornerBR, &st_PLATEPOLY::cornerTR, &st_PLATEPOLY::left,
                           &st_PLATEPOLY::cornerBL, &st_PLATEPOLY::cornerTL, &st_PLATEPOLY::cornerTR,
                           &st_PLATEPOLY::cornerBR, &st_PLATEPOLY::right};
constexpr Direction kUp{&st_PLATEPOLY::cornerTL, &st_PLATEPOLY::cornerTR, &st_PLATEPOLY::down,
                        &st_PLATEPOLY::cornerBL, &st_PLATEPOLY::cornerBR, &st_PLATEPOLY::cornerTR,
                        &st_PLATEPOLY::cornerTL, &st_PLATEPOLY::up};
// The mirror of kRight: its link is the one kRight treats as the candidate's free link, so a
// search from either side fills the same pair.
constexpr Direction kLeft{&st_PLATEPOLY::cornerBL, &st_PLATEPOLY::cornerTL, &st_PLATEPOLY::right,
                          &st_PLATEPOLY::cornerBR, &st_PLATEPOLY::cornerTR, &st_PLATEPOLY::cornerTL,
                          &st_PLATEPOLY::cornerBL, &st_PLATEPOLY::left};
constexpr Direction kDown{&st_PLATEPOLY::cornerBL, &st_PLATEPOLY::cornerBR, &st_PLATEPOLY::up,
                          &st_PLATEPOLY::cornerTL, &st_PLATEPOLY::cornerTR, &st_PLATEPOLY::cornerBR,
                          &st_PLATEPOLY::cornerBL, &st_PLATEPOLY::down};

// Per-polygon flags (all 0 between plates), unit normals and the quads' corners in one table:
// allocPLATES lends one to the searches and plates it runs, so that a mesh of many small plates
// is not swept once per plate and the corners are read from one block.
struct Scratch {
    // The mesh these tables describe, null when they are empty. Readers compare it with their own
    // mesh before using corners, so a table is never applied to another mesh.
    const Polys* owner;
    int* flags;
    V3* normals;
    // Four entries per polygon, indexed 4 * polygon + position.
    int* corners;
    int size;
    // False when a polygon is no quad of the mesh's points (nothing is kept then); true also when
    // memory is short (the searches then read the polygons themselves).
    bool Alloc(const Polys& polys, int n)
    {
        flags = static_cast<int*>(std::calloc(std::size_t(n), sizeof(int)));
        normals = static_cast<V3*>(std::malloc(sizeof(V3) * std::size_t(n)));
        corners = static_cast<int*>(std::malloc(sizeof(int) * 4 * std::size_t(n)));
        size = n;
        owner = &polys;
        // Running short of memory is no verdict on the mesh: owner is null after Free, so Corners
        // and PolNormal fall back to the polygons, and allocPLATES checks them itself.
        if (!flags || !normals || !corners) {
            Free();
            return true;
        }
        // The corners from the point-to-polygon lists (one pass over one block instead of over
        // every polygon): a quad has its four chain positions filled and no fifth.
        std::memset(corners, 0xff, sizeof(int) * 4 * std::size_t(n));
        const PntPolLists& lists = polys.polTopo.pntPolI;
        for (int pt = 0; pt < lists.Count(); ++pt) {
            const DynamicArray<PolPntI>& l = *lists[pt];
            for (int e = 0; e < l.m_count; ++e) {
                const PolPntI& at = l.m_array[e];
                // A position above 3 means a polygon with five or more corners. The comma
                // expression frees the tables first and then returns false.
                if (at.pol < 0 || at.pol >= n || at.pos < 0 || at.pos > 3) return Free(), false;
                // Position 1 of polygon 2 lands in entry 9.
                corners[4 * at.pol + at.pos] = pt;
            }
        }
        // Entries start at -1, so a triangle is found here by its unfilled fourth position.
        for (int k = 0; k < 4 * n; ++k)
            if (corners[k] < 0) return Free(), false;
        return true;
    }
    // Resets the members to null as well, so a second call does no harm and owner no longer
    // matches any mesh.
    void Free()
    {
        std::free(flags);
        std::free(normals);
        std::free(corners);
        *this = {};
    }
};
// One table per thread, so plates can be built on several threads without sharing flags.
thread_local Scratch t_scratch{};

// Quad j's four corners, or null when j is no quad of the mesh.
const int* Corners(const Polys& polys, int j)
{
    // Valid only while allocPLATES has lent the table for this very mesh; otherwise the polygon's
    // own chain is read, after a check that it has four corners.
    if (t_scratch.owner == &polys && j >= 0 && j < t_scratch.size) return t_scratch.corners + 4 * j;
    const Pol* p = QuadAt(polys, j);
    return p ? p->chain.m_array : nullptr;
}

int CornerOf(const int* ch, int point)
{
    for (int k = 0; k < 4; ++k)
        if (ch[k] == point) return k;
    return -1;
}

// Looks for an unused quad across one edge of quad i, orients it if it has no orientation yet, and
// links both ways. The first candidate that fits wins; without one the link stays -1.
void FindNeighbour(st_PLATEPOLY* quads, const Polys& polys, int i, const Direction& d)
{
    st_PLATEPOLY& q = quads[i];
    q.*d.link = -1;
    const int a = q.*d.edgeA, b = q.*d.edgeB;
    // Corners are -1 until a quad is oriented, so such a quad finds nothing. The list of point a
    // is enough, because a quad on the edge must touch a.
    if (a < 0 || b < 0 || a >= polys.polTopo.pntPolI.Count()) return;
    const DynamicArray<PolPntI>& list = *polys.polTopo.pntPolI[a];
    for (int e = 0; e < list.m_count; ++e) {
        const int j = list.m_array[e].pol;
        if (j == i) continue;
        st_PLATEPOLY& c = quads[j];
        // A candidate already joined on that side is passed over, so two quads are never linked to
        // the same side of a third.
        if (c.*d.freeLink != -1) continue;
        const int* ch = Corners(polys, j);
        if (!ch) continue;
        const int pb = CornerOf(ch, b);
        if (pb < 0 || CornerOf(ch, a) < 0) continue;
        if (!c.oriented) {
            c.*d.fromA = a;
            c.*d.fromB = b;
            // The corner next to b that is not a. With a = 5, b = 6 and the chain 5, 8, 9, 6, pb
            // is 3; the next corner is 5, which is a, so 9 is taken from two places on, and 8,
            // opposite b, lies beyond a. Either winding works.
            c.*d.beyondB = ch[(pb + 1) % 4] == a ? ch[(pb + 3) % 4] : ch[(pb + 1) % 4];
            c.*d.beyondA = ch[(pb + 2) % 4];
        }
        // Holds at once for a quad oriented just above. One oriented earlier from another side may
        // have a different corner here, and is then not linked, as its directions would not agree
        // with those of i.
        if (c.*d.fromA == a) {
            q.*d.link = j;
            // Both links are set together, so the candidate does not have to search this side
            // again.
            c.*d.freeLink = i;
            c.oriented = 1;
            return;
        }
    }
}

// Entering quad i in the flood fill: false when it was visited already.
bool EnterQuad(st_PLATEPOLY* quads, const Polys& polys, int i)
{
    st_PLATEPOLY& q = quads[i];
    if (q.visited) return false;
    // Marked before the searches, so the flood fill cannot enter the quad a second time through
    // one of its neighbours.
    q.visited = 1;
    if (!q.oriented) {
        const int* ch = Corners(polys, i);
        if (!ch) return false;  // no quad: nothing to orient or search from
        // The first quad of a connected piece takes its orientation from its chain order; the rest
        // of the piece inherits theirs across shared edges in FindNeighbour.
        q.cornerBR = ch[0];
        q.cornerBL = ch[1];
        q.cornerTL = ch[2];
        q.cornerTR = ch[3];
        q.oriented = 1;
    }
    // Only missing links are searched for, since a neighbour entered earlier may have filled some
    // already.
    if (q.right == -1) iniPolToRight(quads, polys, i);
    if (q.up == -1) iniPolToUp(quads, polys, i);
    if (q.left == -1) iniPolToLeft(quads, polys, i);
    if (q.down == -1) iniPolToDown(quads, polys, i);
    return true;
}

// The quads walking along link from start (start included), at most limit, ending where a link
// is missing or start comes back; back is set when start came back.
int Run(const st_PLATEPOLY* quads, int start, int st_PLATEPOLY::*link, int limit, bool* back)
{
    int n = 1, q = quads[start].*link;
    *back = false;
    // The limit ends a walk that runs into a loop which does not pass through start.
    while (q >= 0 && n < limit) {
        if (q == start) {
            *back = true;
            return n;
        }
        ++n;
        q = quads[q].*link;
    }
    // Catches a ring exactly as long as the limit: with 0, 1, 2, 0 and limit 3, n reaches 3 and
    // the loop stops before its own test sees start again.
    if (q == start) *back = true;
    return n;
}

// Removes i from its neighbours' links so that later walks cannot enter a quad already taken. The
// links of i itself stay; those are cleared when a neighbour is taken in turn.
void ClearLinksTo(st_PLATEPOLY* quads, int i)
{
    const int around[4] = {quads[i].left, quads[i].right, quads[i].up, quads[i].down};
    for (int n : around) {
        if (n < 0) continue;
        st_PLATEPOLY& o = quads[n];
        if (o.left == i) o.left = -1;
        if (o.right == i) o.right = -1;
        if (o.up == i) o.up = -1;
        if (o.down == i) o.down = -1;
    }
}

// The profile's vertices: each segment's start point, then the last segment's end point.
int ProfileVertices(const Cur& profile, V3* out)
{
    const int segs = profile.segs.Count();
    // With out null this only counts, so it is called once for the size and once to fill. Three
    // segments give four vertices; null segments are skipped.
    int n = 0;
    for (int s = 0; s < segs; ++s) {
        const BaseSegment<double>* seg = profile.segs[s];
        if (!seg) continue;
        if (out) seg->CalcPnt(out[n], seg->StartT());
        ++n;
        if (s == segs - 1) {
            if (out) seg->CalcPnt(out[n], seg->EndT());
            ++n;
        }
    }
    return n;
}

// The unit normal of polygon pl from its last, first and second corner; false without one.
bool PolNormal(const Polys& polys, int pl, const V3* pos, V3* n)
{
    int last, first, second;
    // Uses the lent corner table when it belongs to this mesh; both ways pick the same three
    // corners, so the normal does not depend on which one ran.
    if (t_scratch.owner == &polys && pl >= 0 && pl < t_scratch.size) {
        const int* ch = t_scratch.corners + 4 * pl;
        last = ch[3];
        first = ch[0];
        second = ch[1];
    } else {
        const DynamicArray<int>& ch = polys.pols[pl]->chain;
        if (ch.m_count < 3) return false;
        last = ch.m_array[ch.m_count - 1];
        first = ch.m_array[0];
        second = ch.m_array[1];
    }
    if (!CalculatePolNormTempl<double>(pos[last], pos[first], pos[second], *n)) return false;
    n->Normalize();
    return true;
}

// pntNormOnPoly; with cache, the flagged polygons' unit normals are read from it (one per polygon)
// instead of being computed.
void PointNormal(const Polys& polys, int point, const int* flags, const V3* cache, Vec3<double>* normal)
{
    *normal = V3(0, 0, 0);
    if (point < 0 || point >= polys.polTopo.pntPolI.Count()) return;
    const DynamicArray<PolPntI>& list = *polys.polTopo.pntPolI[point];
    const V3* pos = polys.pnts.pos.m_array;
    V3 sum(0, 0, 0);
    // Below any cosine, so the first normal of the second pass replaces it.
    double best = -2.0;
    int used = 0;
    // Two passes: the sum, then the smallest angle to it.
    for (int pass = 0; pass < 2; ++pass) {
        for (int e = 0; e < list.m_count; ++e) {
            const int pl = list.m_array[e].pol;
            // Only flagged polygons count, which limits the normal to the caller's own set, such
            // as one plate, even where other polygons share the point.
            if (pl < 0 || pl >= polys.pols.Count() || !flags[pl] || (!cache && !polys.pols[pl])) continue;
            V3 nrm(0, 0, 0);
            if (cache) nrm = cache[pl];
            else if (!PolNormal(polys, pl, pos, &nrm)) continue;
            if (pass == 0) {
                sum += nrm;
                ++used;
            } else {
                const double c = sum.Dot(nrm);
                if (c > best) best = c;
            }
        }
        if (pass == 0) {
            // Opposite normals cancel to a zero sum that cannot be normalized; the result then
            // stays zero.
            if (used == 0 || sum.Length() < 1e-10) return;  // none, or normals that cancel
            sum.Normalize();
        }
    }
    // Guards the division below, which lengthens the direction by 1 / best. For faces at right
    // angles the sum is (0.707, 0.707, 0) and best is 0.707, giving (1, 1, 0): moving the point by
    // that moves each face by 1. On flat ground the length is 1.
    if (best < 1e-10) return;
    *normal = sum / best;
}
}  // namespace

// A mesh without polygons passes, so callers that need content must check the count themselves.
int isFourPointPolygonONLY(const Polys& polys)
{
    for (int i = 0; i < polys.pols.Count(); ++i)
        if (!polys.pols[i] || polys.pols[i]->chain.m_count != 4) return 0;
    return 1;
}

// Gives the first position of the point in the polygon's chain, or -1 for a missing polygon or a
// point that is not in it.
int polpntTopolpntI(const Polys& polys, int pol, int point)
{
    if (pol < 0 || pol >= polys.pols.Count() || !polys.pols[pol]) return -1;
    const DynamicArray<int>& ch = polys.pols[pol]->chain;
    for (int k = 0; k < ch.m_count; ++k)
        if (ch.m_array[k] == point) return k;
    return -1;
}

void iniPolToRight(st_PLATEPOLY* quads, const Polys& polys, int i) { FindNeighbour(quads, polys, i, kRight); }
void iniPolToUp(st_PLATEPOLY* quads, const Polys& polys, int i) { FindNeighbour(quads, polys, i, kUp); }
void iniPolToLeft(st_PLATEPOLY* quads, const Polys& polys, int i) { FindNeighbour(quads, polys, i, kLeft); }
void iniPolToDown(st_PLATEPOLY* quads, const Polys& polys, int i) { FindNeighbour(quads, polys, i, kDown); }

void createPLATEPOLY(st_PLATEPOLY* quads, const Polys& polys, int i)
{
    // The recursive fill's frames on a stack of their own: a quad is entered once, so the stack
    // never holds more frames than there are polygons.
    struct Frame {
        int quad, step;
    };
    // Enters the start before the stack exists. If the stack cannot be had, the fill stops here,
    // but the quads already linked stay usable.
    if (!EnterQuad(quads, polys, i)) return;
    Frame* stack = static_cast<Frame*>(std::malloc(sizeof(Frame) * std::size_t(polys.pols.Count())));
    if (!stack) return;
    static int st_PLATEPOLY::*const kOrder[4] = {&st_PLATEPOLY::down, &st_PLATEPOLY::left, &st_PLATEPOLY::right,
                                                 &st_PLATEPOLY::up};
    int depth = 0;
    stack[depth++] = {i, 0};
    while (depth > 0) {
        Frame& f = stack[depth - 1];
        // All four directions are done, so the frame is dropped and the quad below it continues
        // with its next one.
        if (f.step == 4) {
            --depth;
            continue;
        }
        // step is advanced before the neighbour is entered, so each direction is followed once
        // when control comes back to this frame.
        const int next = quads[f.quad].*kOrder[f.step++];
        // EnterQuad turns down quads already visited, which keeps the stack within the number of
        // polygons and ends the fill on closed meshes.
        if (next >= 0 && EnterQuad(quads, polys, next)) stack[depth++] = {next, 0};
    }
    std::free(stack);
}

// Cuts one plate out of the unvisited quads around seed and appends it. It finds a start at the
// lower left, measures the grid, fills it, trims it to a full rectangle, takes its quads and
// finally builds the point grid. The seed itself may be trimmed away, so the caller repeats the
// call until it is taken.
void createPLATE(st_PLATE* plates, int* count, st_PLATEPOLY* quads, const Polys& polys, int seed)
{
    st_PLATE& p = plates[*count];
    std::memset(&p, 0, sizeof p);
    // The entry is counted even if memory runs out later, so freePLATES and the caller see a
    // zeroed or partly filled plate.
    ++*count;
    const int limit = polys.pols.Count();
    // Start: left from the seed, then down.
    int s = seed;
    // Stops at a missing link or when the walk comes back round to the seed; the step limit covers
    // loops that never return there.
    for (int k = 0; k < limit && quads[s].left >= 0 && quads[s].left != seed; ++k) s = quads[s].left;
    const int rowStart = s;
    for (int k = 0; k < limit && quads[s].down >= 0 && quads[s].down != rowStart; ++k) s = quads[s].down;
    const int S = s;
    bool back = false;
    // A start that comes back by going right means the plate is a ring in U; the upward walk
    // decides V in the same way.
    Run(quads, S, &st_PLATEPOLY::right, limit + 1, &back);
    p.closedU = back ? 1 : 0;
    Run(quads, S, &st_PLATEPOLY::up, limit + 1, &back);
    p.closedV = back ? 1 : 0;
    p.closed = p.closedU | p.closedV;

    // Size: rows verified against the first row's length, or, closed in V only, columns against
    // the first column's height.
    int cu = 0, cv = 0;
    // A ring in V alone is measured by columns, because trimming a row would break the ring while
    // dropping a column leaves it closed.
    if (p.closedV && !p.closedU) {
        cv = Run(quads, S, &st_PLATEPOLY::up, limit, &back);
        cu = 1;
        for (int c = quads[S].right; c >= 0 && c != S && cu < limit; c = quads[c].right) {
            if (Run(quads, c, &st_PLATEPOLY::up, cv, &back) < cv) break;
            ++cu;
        }
    } else {
        cu = Run(quads, S, &st_PLATEPOLY::right, limit, &back);
        cv = 1;
        for (int r = quads[S].up; r >= 0 && r != S && cv < limit; r = quads[r].up) {
            // A row shorter than the first ends the plate: rows of 5, 5 and 3 quads give cu = 5
            // and cv = 2.
            if (Run(quads, r, &st_PLATEPOLY::right, cu, &back) < cu) break;
            ++cv;
        }
    }

    // Columns up from the first row, each stopping at a missing link or a quad met already; the
    // plate is cut to the shortest before any quad is taken.
    int** grid = AllocGrid<int>(cu, cv, -1);
    if (!grid) {
        quads[S].visited = 1;  // no memory: the start is given up rather than tried again
        ClearLinksTo(quads, S);
        p.closed = p.closedU = p.closedV = 0;
        return;
    }
    // Row by row (the quads of a row usually lie together): a column stops at a missing link or
    // at a quad met already, and keeps its height.
    int* height = static_cast<int*>(std::malloc(sizeof(int) * std::size_t(cu)));
    if (!height) {
        std::free(grid);
        quads[S].visited = 1;
        ClearLinksTo(quads, S);
        p.closed = p.closedU = p.closedV = 0;
        return;
    }
    for (int v = 0; v < cv; ++v)
        for (int u = 0, start = S; u < cu; ++u) {
            int q = -1;
            if (v == 0) {
                q = start;
                start = start >= 0 ? quads[start].right : -1;
                height[u] = 0;
            } else if (height[u] == v) q = quads[grid[u][v - 1]].up;
            if (q < 0 || quads[q].visited) continue;
            grid[u][v] = q;
            // Without this mark a mesh that folds back on itself could put the same quad into two
            // cells of the grid.
            quads[q].visited = 2;  // in this grid
            ++height[u];
        }
    int shortest = cv, fullColumns = 0;
    for (int u = 0; u < cu; ++u) {
        if (height[u] < shortest) shortest = height[u];
        // Counts full columns from the left without a gap: heights 4, 4, 2, 4 with cv = 4 give
        // fullColumns 2 and shortest 2.
        if (height[u] == cv && fullColumns == u) ++fullColumns;
    }
    std::free(height);
    // The marks come off again, because cells outside the trimmed rectangle must stay free for a
    // later plate.
    for (int v = 0; v < cv; ++v)
        for (int u = 0; u < cu; ++u)
            if (grid[u][v] >= 0) quads[grid[u][v]].visited = 0;
    int qu = cu, qv = cv;
    // With the heights above, a ring in V keeps 2 columns of 4 quads; any other plate keeps 4
    // columns of 2.
    if (p.closedV && !p.closedU) qu = fullColumns;
    else qv = shortest;
    if (qu < 1 || qv < 1) {  // only the start is certain: a plate of it alone
        qu = qv = 1;
        grid[0][0] = S;
    }
    // A trimmed direction no longer joins its own start, so its closed flag is dropped before the
    // point counts are derived from it.
    if (qu < cu) p.closedU = 0;
    if (qv < cv) p.closedV = 0;
    p.closed = p.closedU | p.closedV;
    p.quadCountU = qu;
    p.quadCountV = qv;
    p.quads = AllocGrid<int>(qu, qv, -1);
    for (int v = 0; v < qv; ++v)
        for (int u = 0; u < qu; ++u) {
            const int q = grid[u][v];
            if (p.quads) p.quads[u][v] = q;
            // The quads are taken even when p.quads could not be allocated. Otherwise the loop in
            // allocPLATES would return to the same seed.
            quads[q].visited = 1;
            ClearLinksTo(quads, q);
        }
    std::free(grid);
    if (!p.quads) {
        p.quadCountU = p.quadCountV = 0;
        return;
    }

    // Point grid, positions and normals.
    p.pointCountU = qu + (p.closedU ? 0 : 1);
    // In a closed direction the last quad ends on the first points, so 3 quads need 3 points; in
    // an open one they need 4.
    p.pointCountV = qv + (p.closedV ? 0 : 1);
    p.points = AllocGrid<int>(p.pointCountU, p.pointCountV, -1);
    p.positions = AllocGrid<V3>(p.pointCountU, p.pointCountV, V3(0, 0, 0));
    p.normals = AllocGrid<V3>(p.pointCountU, p.pointCountV, V3(0, 0, 0));
    // Per-polygon flags (left zeroed again) and normals: allocPLATES lends its own for all plates.
    Scratch own{}, &scratch = t_scratch.owner == &polys && t_scratch.size == limit ? t_scratch : own;
    // Tables of its own are filled only when none were lent for this mesh.
    if (&scratch == &own) own.Alloc(polys, limit);
    // Without points the plate keeps its quads, and extrudePat1DwithPLATE later passes over it.
    // Only the plate's own tables are freed, never the lent ones.
    if (!p.points || !p.positions || !p.normals || !scratch.flags) {
        own.Free();
        std::free(p.points);
        std::free(p.positions);
        std::free(p.normals);
        p.points = nullptr;
        p.positions = p.normals = nullptr;
        p.pointCountU = p.pointCountV = 0;
        return;
    }
    const V3* pos = polys.pnts.pos.m_array;
    for (int v = 0; v < qv; ++v)
        for (int u = 0; u < qu; ++u) {
            const int pl = p.quads[u][v];
            const st_PLATEPOLY& q = quads[pl];
            // Each point is the lower left corner of its quad; the last row adds the top corners,
            // the last column the right ones, and the far corner comes from TR. In a closed
            // direction those are already in the grid as the first points.
            p.points[u][v] = q.cornerBL;
            if (!p.closedV && v == qv - 1) p.points[u][qv] = q.cornerTL;
            if (!p.closedU && u == qu - 1) {
                p.points[qu][v] = q.cornerBR;
                if (!p.closedV && v == qv - 1) p.points[qu][qv] = q.cornerTR;
            }
            // A polygon without a normal would be passed over: it is left unflagged.
            scratch.flags[pl] = PolNormal(polys, pl, pos, &scratch.normals[pl]) ? 1 : 0;
        }
    // Along the rows: the points of a row usually lie together in the mesh's lists.
    for (int v = 0; v < p.pointCountV; ++v)
        for (int u = 0; u < p.pointCountU; ++u) {
            const int pt = p.points[u][v];
            if (pt < 0 || pt >= polys.pnts.Count()) continue;
            p.positions[u][v] = pos[pt];
            // Needs the flags of the whole plate set, hence a separate loop: a point's normal then
            // averages the plate's own quads and no others.
            PointNormal(polys, pt, scratch.flags, scratch.normals, &p.normals[u][v]);
        }
    // The lent flags must be zero again before the next plate, or its edge normals would take in
    // quads of this one.
    for (int v = 0; v < qv; ++v)
        for (int u = 0; u < qu; ++u) scratch.flags[p.quads[u][v]] = 0;
    own.Free();
}

st_PLATE* allocPLATES(int* count, const Polys& polys)
{
    *count = 0;
    const int n = polys.pols.Count();
    // The point-to-polygon lists have to be built beforehand, one per point; without them
    // neighbours cannot be found.
    if (n <= 0 || polys.polTopo.pntPolI.Count() != polys.pnts.Count()) return nullptr;
    if (!t_scratch.Alloc(polys, n)) return nullptr;
    // Without the corner table (memory short) the polygons are checked one by one.
    if (!t_scratch.corners) {
        if (!isFourPointPolygonONLY(polys)) return nullptr;
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < 4; ++k) {
                const int pt = polys.pols[i]->chain.m_array[k];
                if (pt < 0 || pt >= polys.pnts.Count()) return nullptr;
            }
    }
    // In the worst case each quad is a plate of its own, so n entries are enough. The caller owns
    // the result and hands it to freePLATES.
    st_PLATE* plates = static_cast<st_PLATE*>(std::calloc(std::size_t(n), sizeof(st_PLATE)));
    st_PLATEPOLY* quads = static_cast<st_PLATEPOLY*>(std::malloc(sizeof(st_PLATEPOLY) * std::size_t(n)));
    if (!plates || !quads) {
        std::free(plates);
        std::free(quads);
        t_scratch.Free();
        return nullptr;
    }
    // -1 stands for "none" in the links and corners; the two zeros are the visited and oriented
    // marks.
    for (int i = 0; i < n; ++i) quads[i] = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0};
    for (int i = 0; i < n; ++i)
        if (!quads[i].visited) createPLATEPOLY(quads, polys, i);
    // The flood fill is done with the marks; from here on visited means taken by a plate.
    for (int i = 0; i < n; ++i) quads[i].visited = 0;
    for (int u = 0; u < n; ++u)
        while (!quads[u].visited && *count < n) createPLATE(plates, count, quads, polys, u);
    t_scratch.Free();
    std::free(quads);
    KALDO_ASSERT_VALID(ValidatePlates, plates, *count, polys);
    return plates;
}

void freePLATES(st_PLATE* plates, int* count)
{
    if (!plates || *count <= 0) {
        *count = 0;
        return;
    }
    for (int i = 0; i < *count; ++i) {
        // Each grid is one block, pointers and cells together, so one free per grid is enough;
        // null grids of a failed plate are fine too.
        std::free(plates[i].quads);
        std::free(plates[i].points);
        std::free(plates[i].normals);
        std::free(plates[i].positions);
    }
    std::free(plates);
    *count = 0;
}

// Checks the result of allocPLATES: the quads exist, none is used twice or left out, the counts
// agree with the closure and the grid points are corners of nearby quads. The first fault ends the
// checks, and its text goes to why if the caller passed one.
bool ValidatePlates(const st_PLATE* plates, int count, const Polys& polys, const char** why)
{
    const char* fault = nullptr;
    const int n = polys.pols.Count();
    int* seen = static_cast<int*>(std::calloc(std::size_t(n > 0 ? n : 1), sizeof(int)));
    if (!seen) return true;  // nothing to check against
    for (int i = 0; i < count && !fault; ++i) {
        const st_PLATE& p = plates[i];
        if (!p.quads || p.quadCountU < 1 || p.quadCountV < 1) {
            fault = "a plate without quads";
            break;
        }
        if (p.pointCountU != p.quadCountU + (p.closedU ? 0 : 1) ||
            p.pointCountV != p.quadCountV + (p.closedV ? 0 : 1) || p.closed != (p.closedU | p.closedV)) {
            fault = "a plate's point counts do not follow its quads and closure";
            break;
        }
        for (int u = 0; u < p.quadCountU && !fault; ++u)
            for (int v = 0; v < p.quadCountV && !fault; ++v) {
                const int q = p.quads[u][v];
                if (!QuadAt(polys, q)) fault = "a grid cell holds no quad of the mesh";
                else if (seen[q]++) fault = "a quad lies in two plates";
            }
        if (fault || !p.points) break;
        for (int u = 0; u < p.pointCountU && !fault; ++u)
            for (int v = 0; v < p.pointCountV && !fault; ++v) {
                const int pt = p.points[u][v];
                bool corner = false;
                // Point (u, v) touches the quads at u - 1 and u, and at v - 1 and v, and has to be
                // a corner of one of them.
                for (int du = -1; du <= 0 && !corner; ++du)
                    for (int dv = -1; dv <= 0 && !corner; ++dv) {
                        int qu = u + du, qv = v + dv;
                        // In a ring the quad before the first is the last: with 3 quads, -1
                        // becomes 2. In an open direction it is skipped below.
                        if (p.closedU) qu = (qu + p.quadCountU) % p.quadCountU;
                        if (p.closedV) qv = (qv + p.quadCountV) % p.quadCountV;
                        if (qu < 0 || qv < 0 || qu >= p.quadCountU || qv >= p.quadCountV) continue;
                        corner = polpntTopolpntI(polys, p.quads[qu][qv], pt) >= 0;
                    }
                if (!corner) fault = "a grid point is no corner of the quads around it";
            }
    }
    for (int q = 0; q < n && !fault; ++q)
        if (!seen[q]) fault = "a quad lies in no plate";
    std::free(seen);
    if (fault && why) *why = fault;
    return fault == nullptr;
}

void pntNormOnPoly(const Polys& polys, int point, const int* flags, Vec3<double>* normal)
{
    PointNormal(polys, point, flags, nullptr, normal);
}

// Lays the profile along one line of points: x is the fraction of the line's length, y the share
// of height along the normals. Inner vertices become new points in out, while the ends reuse the
// line's own points. On an early return the slice stays zeroed.
void allocSLICE1D(Polys& out, const Polys* /*other*/, st_SLICE1D* slice, const Cur& profile, const int* linePoints,
                  const Vec3<double>* linePositions, double height, const Vec3<double>* lineNormals, int n)
{
    std::memset(slice, 0, sizeof *slice);
    const int pc = ProfileVertices(profile, nullptr);
    if (pc < 2 || n < 2) return;
    slice->profile = static_cast<V3*>(std::malloc(sizeof(V3) * std::size_t(pc)));
    slice->newPositions = static_cast<V3*>(std::malloc(sizeof(V3) * std::size_t(pc)));
    slice->slicePoints = static_cast<int*>(std::malloc(sizeof(int) * std::size_t(pc)));
    slice->linePoints = static_cast<int*>(std::malloc(sizeof(int) * std::size_t(n)));
    double* len = static_cast<double*>(std::malloc(sizeof(double) * std::size_t(n)));
    if (!slice->profile || !slice->newPositions || !slice->slicePoints || !slice->linePoints || !len) {
        std::free(len);
        freeSLICE1D(slice);
        return;
    }
    ProfileVertices(profile, slice->profile);
    slice->profileCount = pc;
    // A copy is needed, since extrudePat1DwithPLATE refills the same buffer for its next slice.
    std::memcpy(slice->linePoints, linePoints, sizeof(int) * std::size_t(n));
    slice->lineCount = n;
    len[0] = 0;
    // Running length up to each point, so a profile fraction can be compared with len[k] / total.
    for (int k = 1; k < n; ++k) len[k] = len[k - 1] + (linePositions[k] - linePositions[k - 1]).Length();
    const double total = len[n - 1];
    const int grow = n > 1 ? n : 1;
    int k = 0;
    for (int j = 0; j < pc;) {
        const double x = slice->profile[j].x;
        double D = 0, C = 1;
        // A line of no length has no fractions; the defaults avoid the division.
        if (total >= 1e-10) {
            D = len[k] / total;
            C = len[k + 1] / total;
            // k is the line segment that contains x and carries over from vertex to vertex,
            // stepping back when a profile turns back and forward when it advances. The bounds
            // keep k + 1 inside the line, so an x outside 0..1 stays with an end segment.
            if (k > 0 && D > x) {
                --k;
                continue;
            }
            if (k < n - 2 && x > C) {
                ++k;
                continue;
            }
        }
        if (j == 0) {
            // The ends use the mesh's own points instead of new ones, so the swept surface joins
            // the mesh and slices of neighbouring plates can meet there. Their y is not used.
            slice->slicePoints[j] = linePoints[0];
            slice->newPositions[j] = linePositions[0];
        } else if (j == pc - 1) {
            slice->slicePoints[j] = linePoints[n - 1];
            slice->newPositions[j] = linePositions[n - 1];
        } else {
            V3 at = linePositions[0];  // a line of no length: every inner vertex on its first point
            if (total >= 1e-10) {
                const V3& A = linePositions[k];
                const V3& B = linePositions[k + 1];
                const V3 tipA = A + lineNormals[k], tipB = B + lineNormals[k + 1];
                // A segment too short to divide places the vertex on its start.
                const double t = len[k + 1] - len[k] < 1e-10 ? 0.0 : (x - D) / (C - D);
                // With points at lengths 0, 2 and 10 and x = 0.5, k is 1, D is 0.2 and C is 1, so
                // t is 0.375 and the base lies at length 5.
                const V3 base = A + (B - A) * t;
                const V3 tip = tipA + (tipB - tipA) * t;
                // The height is measured between the base line and the line of normal tips, so the
                // direction turns smoothly from one end's normal to the other's.
                at = base + (tip - base) * (slice->profile[j].y * height);
            }
            slice->slicePoints[j] = out.pnts.AddPoint(at, -1, grow);
            slice->newPositions[j] = at;
        }
        ++j;
    }
    std::free(len);
}

void connectSLICE1DwithPoly(Polys& out, const st_SLICE1D* slices, int count, int closed, int closeEnds, int flip)
{
    if (count < 2) return;
    // Four slices give three strips, or four when closed, where the modulo joins the last slice to
    // the first.
    for (int j = 0; j <= count - 2 + (closed ? 1 : 0); ++j) {
        const st_SLICE1D& s = slices[j];
        const st_SLICE1D& t = slices[(j + 1) % count];
        // A slice that was left empty has profileCount 0, which makes steps -1 and skips the
        // strip.
        const int steps = (s.profileCount < t.profileCount ? s.profileCount : t.profileCount) - 1;
        for (int k = 0; k < steps; ++k) {
            const int* a = s.slicePoints;
            const int* b = t.slicePoints;
            const int quad[4] = {a[k + 1], a[k], b[k], b[k + 1]};
            // The same four corners walked the other way round, which turns the polygon's face
            // over.
            const int flipped[4] = {a[k + 1], b[k + 1], b[k], a[k]};
            out.AddPol(flip ? flipped : quad, 4, 1024);
        }
    }
    if (closed || !closeEnds) return;
    for (int end = 0; end < 2; ++end) {
        const st_SLICE1D& s = slices[end == 0 ? 0 : count - 1];
        const st_SLICE1D& other = slices[end == 0 ? 1 : count - 2];
        // An end face needs at least one vertex off the line, and index 1 of both slices is read
        // further down.
        if (s.profileCount < 3 || other.profileCount < 3 || s.lineCount < 1) continue;  // no inner vertex
        // Outline of the end face: the inner profile vertices forward, then the line's points
        // backward. The line's ends double as the profile's ends, so 5 vertices over 4 points give
        // 3 + 4 = 7 corners.
        const int n = s.profileCount - 2 + s.lineCount;
        int* chain = static_cast<int*>(std::malloc(sizeof(int) * std::size_t(n)));
        if (!chain) continue;
        int c = 0;
        for (int k = 1; k <= s.profileCount - 2; ++k) chain[c++] = s.slicePoints[k];
        for (int k = s.lineCount - 1; k >= 0; --k) chain[c++] = s.linePoints[k];
        const int before = out.pols.Count();
        // Checks that the count grew, so that the last index below really is the new polygon.
        if (out.AddPol(chain, c, 1024) && out.pols.Count() > before) {
            const int pi = out.pols.Count() - 1;
            // Points the end face away from the sweep: the direction runs from the neighbouring
            // slice to this one.
            out.pols[pi]->AlignPol(s.newPositions[1] - other.newPositions[1]);
            if (end == 0) {
                bool remove = false;
                out.FixPolygonCracksUV(pi);
                out.FixDegeneratePolyUV(pi, remove);
            }
        }
        std::free(chain);
    }
}

// Works on a zeroed slice as well and leaves it zeroed, so it may be called again.
void freeSLICE1D(st_SLICE1D* slice)
{
    std::free(slice->profile);
    std::free(slice->newPositions);
    std::free(slice->slicePoints);
    std::free(slice->linePoints);
    std::memset(slice, 0, sizeof *slice);
}

void extrudePat1DwithPLATE(Polys& out, const Polys& src, const st_PLATE& plate, const Cur& profile, double height,
                           int alongV, int closeEnds)
{
    const int shift = out.pnts.Count();
    // All source points go in, before the test below, so out receives them even if the plate has
    // no grid.
    out.pnts.AddPntPos(src.pnts.pos, src.pnts.elemI);
    if (!plate.points || !plate.positions || !plate.normals || plate.pointCountU < 1 || plate.pointCountV < 1) return;
    const int slicesN = alongV ? plate.pointCountU : plate.pointCountV;
    // A closed line repeats its first point at the end so that the profile covers the whole ring:
    // 6 points make a line of 7, and k = 6 wraps to 0.
    const int lineN = alongV ? plate.pointCountV + plate.closedV : plate.pointCountU + plate.closedU;
    const int along = alongV ? plate.pointCountV : plate.pointCountU;
    st_SLICE1D* slices = static_cast<st_SLICE1D*>(std::calloc(std::size_t(slicesN), sizeof(st_SLICE1D)));
    int* pts = static_cast<int*>(std::malloc(sizeof(int) * std::size_t(lineN)));
    V3* pos = static_cast<V3*>(std::malloc(sizeof(V3) * std::size_t(lineN)));
    V3* nrm = static_cast<V3*>(std::malloc(sizeof(V3) * std::size_t(lineN)));
    if (slices && pts && pos && nrm) {
        for (int i = 0; i < slicesN; ++i) {
            for (int k = 0; k < lineN; ++k) {
                const int u = alongV ? i : k % along, v = alongV ? k % along : i;
                // Plate indices refer to src and move by the number of points out already had:
                // with 100 there, point 7 becomes 107.
                pts[k] = plate.points[u][v] + shift;
                pos[k] = plate.positions[u][v];
                nrm[k] = plate.normals[u][v];
            }
            allocSLICE1D(out, &src, &slices[i], profile, pts, pos, height, nrm, lineN);
        }
        // The closure passed on is that of the direction across the lines; the one along them was
        // handled by the repeated point. Running along V swaps the two grid directions and so
        // reverses the winding, which flip corrects.
        connectSLICE1DwithPoly(out, slices, slicesN, alongV ? plate.closedU : plate.closedV, closeEnds, alongV ? 1 : 0);
        for (int i = 0; i < slicesN; ++i) freeSLICE1D(&slices[i]);
    }
    std::free(slices);
    std::free(pts);
    std::free(pos);
    std::free(nrm);
}

// Derives a height from the shorter of the plate's two outer lines in the chosen direction, shared
// among n. Lengths 6 and 4 with factor 0.5 and n = 4 give 0.5; a plate without positions or n
// below 1 gives 0.
double countFixedShapeHeightOnPlate(const st_PLATE& plate, int alongV, double factor, int n)
{
    if (n < 1 || !plate.positions || plate.pointCountU < 1 || plate.pointCountV < 1) return 0.0;
    double lengths[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
        if (alongV) {
            const int u = side == 0 ? 0 : plate.pointCountU - 1;
            // Runs over quads rather than points, so a closed line also counts the stretch from
            // its last point back to the first.
            for (int k = 0; k < plate.quadCountV; ++k)
                lengths[side] += (plate.positions[u][(k + 1) % plate.pointCountV] - plate.positions[u][k]).Length();
        } else {
            const int v = side == 0 ? 0 : plate.pointCountV - 1;
            for (int k = 0; k < plate.quadCountU; ++k)
                lengths[side] += (plate.positions[(k + 1) % plate.pointCountU][v] - plate.positions[k][v]).Length();
        }
    }
    return (lengths[0] < lengths[1] ? lengths[0] : lengths[1]) * factor / n;
}
