/*
 * Reads the points and polygons of the current mesh edit into flat arrays, numbers each polygon's
 * vertices by their place among the stored points, and computes plane frames and edge crossings
 * for the older routines. allocElements asks editm for the counts, makes the blocks and lets the
 * scan callbacks fill them at pntnum and polnum; with topology, BuildTopology then sorts the point
 * ids and looks up the vertices. The record, the edit and both counters are shared globals, so one
 * reading exists at a time and freeElements has to run before a different one can be made.
 */
#include "hosts/lightwave/classic/legacy/elementsApi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/foundation/ArrayFunction.h"
#include "core/mesh/MeshCheck.h"
#include "hosts/lightwave/classic/legacy/arrays_old.h"
#include "hosts/lightwave/classic/viewportApi.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
using V3 = Vec3<double>;

// A block of a scan callback could not be had: the scan stops and the reading fails.
bool g_scanFailed = false;

bool Selected(int flags) { return (flags & kLwFlagSelected) != 0; }

// Returns 0 even when the block is full, so the scan runs on and droppedPnts ends as the exact
// surplus: room for 10 points and 12 delivered gives 10 stored and 2 dropped.
int StorePoint(const LwPointInfo* info)
{
    if (!info) return 0;
    if (pntnum >= elements.pntCount) {
        ++elements.droppedPnts;
        return 0;
    }
    const int j = pntnum++;
    elements.pntIDs[j] = info->pnt;
    elements.pntPos[j] = V3(info->position[0], info->position[1], info->position[2]);
    elements.pntFlags[j] = info->flags;
    return 0;
}

// The vertex ids are copied into a block of the polygon's own, so the stored row does not depend
// on the host's record once the callback returns. That block is made before polnum goes up: a
// failed allocation leaves no half-filled entry behind.
int StorePolygon(const LwPolygonInfo* info)
{
    if (!info) return 0;
    if (polnum >= elements.polCount) {
        ++elements.droppedPols;
        return 0;
    }
    // A count of 0 or less, or a missing point list, is stored as a polygon without vertices and
    // with a null row, which keeps its place in the numbering.
    const int count = info->numPnts > 0 && info->points ? info->numPnts : 0;
    LwPntID* pnts = nullptr;
    if (count > 0) {
        pnts = LegacyCalloc<LwPntID>(count);
        if (!pnts) {
            g_scanFailed = true;
            return kLwEditFailed;
        }
        std::memcpy(pnts, info->points, std::size_t(count) * sizeof(LwPntID));
    }
    const int j = polnum++;
    elements.polIDs[j] = info->pol;
    elements.polPntCount[j] = count;
    elements.polPnts[j] = pnts;
    elements.polFlags[j] = info->flags;
    elements.polTypes[j] = info->type;
    return 0;
}

// Advances polnum on each match, so the counter has to be 0 when a check scan begins. A scan that
// delivers fewer polygons than are stored raises no error here; polnum then stays below polCount.
int CheckPolygon(const LwPolygonInfo* info)
{
    if (!info) return 0;
    if (polnum >= elements.polCount || !elements.polIDs || elements.polIDs[polnum] != info->pol)
        return kLegacySelectionChanged;
    ++polnum;
    return 0;
}

template <class T>
void FreeRows(T** rows, int n)
{
    if (!rows) return;
    for (int j = 0; j < n; ++j) std::free(rows[j]);
    std::free(rows);
}

// The rows of pntPols and polPntIndex share a block with their row pointers, so one free each
// releases them. polPnts is different: it has a separate block per polygon and goes through
// FreeRows.
void FreeTopology(st_ELEMENTS& e)
{
    std::free(e.pntPolCount);
    std::free(e.pntPols);
    std::free(e.polPntIndex);
    e.pntPolCount = nullptr;
    e.pntPols = nullptr;
    e.polPntIndex = nullptr;
}

// n row pointers followed by the rows' ints in one block: row j holds counts[j] of them (null when
// empty), the values left for the caller to write. Null for n <= 0, an overflowing size or a
// failed allocation.
int** MakeRows(const int* counts, int n)
{
    if (n <= 0) return nullptr;
    const std::size_t head = std::size_t(n) * sizeof(int*);
    std::size_t total = 0;
    for (int j = 0; j < n; ++j) total += std::size_t(counts[j]);
    // The limit is divided rather than the total multiplied, so the test itself cannot wrap
    // around.
    if (total > (SIZE_MAX - head) / sizeof(int)) return nullptr;
    int** rows = static_cast<int**>(ArrayAllocate(nullptr, head + total * sizeof(int), false));
    if (!rows) return nullptr;
    // With counts {2, 0, 3} the ints start right after three pointers: row 0 begins at int 0, row
    // 1 is null and row 2 begins at int 2.
    int* at = reinterpret_cast<int*>(rows + n);
    for (int j = 0; j < n; ++j) {
        rows[j] = counts[j] > 0 ? at : nullptr;
        at += counts[j];
    }
    return rows;
}

// Every array released and the counts cleared, whatever withTopology says now.
void ReleaseAll(st_ELEMENTS& e)
{
    FreeTopology(e);
    std::free(e.pntIDs);
    std::free(e.pntPos);
    std::free(e.pntFlags);
    std::free(e.polIDs);
    std::free(e.polPntCount);
    // Needs polCount before the record is cleared below. Rows that were not stored are null from
    // the zeroed allocation, so a partly filled array can be released too.
    FreeRows(e.polPnts, e.polCount);
    std::free(e.polFlags);
    std::free(e.polTypes);
    const int withTopology = e.withTopology;
    const std::uint64_t polType = e.polType;
    e = st_ELEMENTS{};
    e.withTopology = withTopology;
    e.polType = polType;
}

// C++ leaves the order of unrelated pointers unspecified, so ids are compared and subtracted as
// integers.
std::uintptr_t Address(LwPntID id) { return reinterpret_cast<std::uintptr_t>(id); }

// The table in comparePNTPNTID_LEGACY's order: left as it is when the ids came in ascending
// address order (as a host's point records often do), otherwise sorted stably, as qsort does.
void SortById(PNTPNTID* table, int n)
{
    const auto less = [](const PNTPNTID& a, const PNTPNTID& b) { return Address(a.id) < Address(b.id); };
    if (n > 1 && !std::is_sorted(table, table + n, less)) std::stable_sort(table, table + n, less);
}

// The smallest gap between neighbouring addresses of the sorted table (1 when none): the spacing
// of a host's point records.
std::uintptr_t Spacing(const PNTPNTID* table, int n)
{
    // Gaps of 0 from repeated ids are passed over: addresses 1000, 1064 and 1192 give 64. The
    // answer is at least 1 because FindNear divides by it.
    std::uintptr_t gap = 0;
    for (int i = 1; i < n; ++i) {
        const std::uintptr_t d = Address(table[i].id) - Address(table[i - 1].id);
        if (d > 0 && (gap == 0 || d < gap)) gap = d;
    }
    return gap > 0 ? gap : 1;
}

// binstrom's answer over the sorted table, searched from place (the previous vertex's place: a
// polygon's vertices and its neighbours' lie close in the table) moved by the address distance
// over the spacing, then outwards; the id's place then becomes place. -1 when the id is not
// there.
int FindNear(LwPntID id, const PNTPNTID* table, int n, std::uintptr_t spacing, int& place)
{
    if (n <= 0) return -1;
    if (place < 0 || place >= n) place = n / 2;
    const std::uintptr_t key = Address(id);
    std::uintptr_t at = Address(table[place].id);
    if (at == key) return table[place].index;
    // With spacing 64 and place 10 at address 1640, the key 1832 is 192 away, so the guess moves 3
    // places to 13. The steps are compared with the room left before the cast to int, so a far
    // address lands on the first or last entry instead of overflowing.
    const std::uintptr_t steps = (key > at ? key - at : at - key) / spacing;
    if (key > at) place = steps >= std::uintptr_t(n - place) ? n - 1 : place + int(steps);
    else place = steps > std::uintptr_t(place) ? 0 : place - int(steps);
    at = Address(table[place].id);
    if (at == key) return table[place].index;
    int lo, hi;  // the id lies in [lo, hi) if anywhere
    if (key > at) {
        // The step doubles while the probed entry is below the key. From place 10 with the key at
        // 16, entries 11 and 13 are below and 17 is not, so the range becomes [14, 18). Its end is
        // one past the probe because that entry may itself be the key.
        int last = place, step = 1;
        while (last + step < n && Address(table[last + step].id) < key) {
            last += step;
            step *= 2;
        }
        lo = last + 1;
        hi = last + step < n ? last + step + 1 : n;
    } else {
        // The same search downwards: last is known to be above the key and is left out of the
        // range, while the probe that stopped the loop may be the key and becomes lo.
        int last = place, step = 1;
        while (last - step >= 0 && Address(table[last - step].id) > key) {
            last -= step;
            step *= 2;
        }
        lo = last - step >= 0 ? last - step : 0;
        hi = last;
    }
    const PNTPNTID* found = std::lower_bound(table + lo, table + hi, key,
                                             [](const PNTPNTID& a, std::uintptr_t k) { return Address(a.id) < k; });
    // A miss leaves place at the guess, which is inside the table and serves as the start of the
    // next lookup.
    if (found == table + hi || Address(found->id) != key) return -1;
    place = int(found - table);
    return found->index;
}

// Step 6: the vertices' point indexes through the sorted id table, each polygon appended to the
// lists of its points. Each kind of row lies in one block, counted first. False when a block
// could not be had (the topology then absent).
bool BuildTopology(st_ELEMENTS& e)
{
    const int np = e.pntCount, nq = e.polCount;
    e.pntPolCount = LegacyCalloc<int>(np);
    e.polPntIndex = MakeRows(e.polPntCount, nq);
    PNTPNTID* table = createArray123PNTPNTID(e.pntIDs, np, np);
    // A count of 0 needs no block, so null is accepted there. Polygons read without any stored
    // points still get their rows, filled with -1.
    bool ok = (np == 0 || (e.pntPolCount && table)) && (nq == 0 || e.polPntIndex);
    if (ok && table) SortById(table, np);
    const std::uintptr_t spacing = ok ? Spacing(table, np) : 1;
    int place = 0;
    for (int j = 0; ok && j < nq; ++j) {
        int* row = e.polPntIndex[j];
        const LwPntID* ids = e.polPnts[j];
        for (int k = 0; k < e.polPntCount[j]; ++k) {
            const int i = FindNear(ids[k], table, np, spacing, place);
            KALDO_ASSERT(i == binstrom(ids[k], table, np), "the near search answers as binstrom");
            row[k] = i;
            // This pass only counts, since the lists cannot be laid out in one block before their
            // lengths are known.
            if (i >= 0) ++e.pntPolCount[i];
        }
    }
    std::free(table);
    if (ok) e.pntPols = MakeRows(e.pntPolCount, np);
    ok = ok && (np == 0 || e.pntPols);
    if (ok) {
        // The lists filled in polygon order, the counts counted again.
        if (np > 0) std::memset(e.pntPolCount, 0, std::size_t(np) * sizeof(int));
        // The zeroed counts now serve as write positions: a point used by polygons 2 and 5 gets
        // entry 0 = 2, then entry 1 = 5, and its count is 2 again at the end.
        for (int j = 0; j < nq; ++j) {
            const int* row = e.polPntIndex[j];
            for (int k = 0; k < e.polPntCount[j]; ++k)
                if (const int i = row[k]; i >= 0) e.pntPols[i][e.pntPolCount[i]++] = j;
        }
    }
    if (!ok) FreeTopology(e);
    return ok;
}

// A zero vector comes back unchanged instead of being divided by 0, so a degenerate polygon yields
// zero axes and no NaN.
V3 Unit(const V3& v)
{
    const double length = v.Length();
    return length > 0 ? v / length : v;
}

// The plane frame's U and V of the first, second and last positions.
void PlaneFrame(const V3* p, int n, V3& U, V3& V)
{
    const V3& p0 = p[0];
    const V3& p1 = p[n > 1 ? 1 : 0];
    const V3& pL = p[n - 1];
    U = Unit(pL - p0);
    const V3 W = Unit(p1 - p0);
    const V3 N = Unit(W.Cross(U));
    // V is the part of W at right angles to U. For first (0,0,0), second (1,0,0) and last (0,1,0),
    // U is (0,1,0), N is (0,0,1) and V is (1,0,0). If the three lie on one line, N and V are zero
    // and every second coordinate becomes 0.
    V = Unit(U.Cross(N));
}

// Parameters within 1e-4 of an end become that end.
double Snap(double t)
{
    // Exact ends let intersectEdgesPnt2D3D test with ==: 0.99995 becomes 1, while 0.9998 stays as
    // it is.
    if (t > -0.0001 && t < 0.0001) return 0;
    if (t > 0.9999 && t < 1.0001) return 1;
    return t;
}

bool EdgeInside(const int edge[2], int n) { return edge && edge[0] >= 0 && edge[0] < n && edge[1] >= 0 && edge[1] < n; }

bool Fail(const char** why, const char* text)
{
    if (why) *why = text;
    return false;
}

#if defined(__GLIBC__)
// The usable size may exceed what was asked for, so this proves that n entries fit, not that the
// block was made for n.
template <class T>
bool Holds(const T* block, int n)
{
    return n <= 0 || (block && malloc_usable_size(const_cast<T*>(block)) >= std::size_t(n) * sizeof(T));
}
#else
template <class T>
bool Holds(const T* block, int n)
{
    return n <= 0 || block;
}
#endif

// A block of MakeRows: every non-empty row of counts[j] ints after the n row pointers and inside
// the block, the rows in order without overlapping.
bool RowsInside(int* const* rows, const int* counts, int n)
{
    if (n <= 0) return true;
    if (!Holds(rows, n)) return false;
    std::uintptr_t next = reinterpret_cast<std::uintptr_t>(rows + n);
#if defined(__GLIBC__)
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(rows) + malloc_usable_size(const_cast<int**>(rows));
#else
    // The block's size is unknown here, so the highest address stands in for its end and in effect
    // only the order of the rows is tested.
    const std::uintptr_t end = UINTPTR_MAX;
#endif
    for (int j = 0; j < n; ++j) {
        if (counts[j] <= 0) continue;
        const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(rows[j]);
        // A non-empty row that is null, or that overlaps the row before it, starts below next and
        // is refused.
        if (at < next || (end - at) / sizeof(int) < std::size_t(counts[j])) return false;
        next = at + std::size_t(counts[j]) * sizeof(int);
    }
    return true;
}
}  // namespace

int readSelPnt(void*, const LwPointInfo* info) { return info && Selected(info->flags) ? StorePoint(info) : 0; }

int readAllSelPnt(void*, const LwPointInfo* info) { return StorePoint(info); }

int readSelPolAllType(void*, const LwPolygonInfo* info)
{
    return info && Selected(info->flags) ? StorePolygon(info) : 0;
}

int readAllSelPolAllType(void*, const LwPolygonInfo* info) { return StorePolygon(info); }

// The filter reads elements.polType, so allocElements sets that field before it starts the scan.
int readSelPolOneType(void*, const LwPolygonInfo* info)
{
    return info && Selected(info->flags) && info->type == elements.polType ? StorePolygon(info) : 0;
}

int readAllSelPolOneType(void*, const LwPolygonInfo* info)
{
    return info && info->type == elements.polType ? StorePolygon(info) : 0;
}

// Uses the same filter as readSelPolOneType, so the ids are compared in the order in which that
// callback stored them.
int CheckSelPolOneType_legacy(void*, const LwPolygonInfo* info)
{
    return info && Selected(info->flags) && info->type == elements.polType ? CheckPolygon(info) : 0;
}

int CheckSelPolAllType_legacy(void*, const LwPolygonInfo* info)
{
    return info && Selected(info->flags) ? CheckPolygon(info) : 0;
}

int comparePNTPNTID_LEGACY(const void* a, const void* b)
{
    // The addresses are compared rather than subtracted, since their difference may not fit the
    // int that qsort expects.
    const auto x = reinterpret_cast<std::uintptr_t>(static_cast<const PNTPNTID*>(a)->id);
    const auto y = reinterpret_cast<std::uintptr_t>(static_cast<const PNTPNTID*>(b)->id);
    return x < y ? -1 : (x > y ? 1 : 0);
}

int allocElements(int layer, int polMode, int pntMode, int withTopology, std::uint64_t polType)
{
    st_ELEMENTS& e = elements;
    e.withTopology = withTopology;
    e.polType = polType;
    // With arrays held, the layer and the count modes are not looked at again. If the missing
    // topology cannot be built, the held arrays are released as well, which keeps the rule that 0
    // means nothing is held.
    if (e.allocated) {
        if (withTopology && !e.pntPols && !BuildTopology(e)) {
            ReleaseAll(e);
            return 0;
        }
        KALDO_ASSERT_VALID(ValidateElements, e);
        return 1;
    }
    if (!editm || !editm->pointCount || !editm->polyCount || !editm->pointScan || !editm->polyScan) return 0;

    const int np = editm->pointCount(editm->state, layer, pntMode);
    const int nq = editm->polyCount(editm->state, layer, polMode);
    e.pntCount = np > 0 ? np : 0;
    e.polCount = nq > 0 ? nq : 0;
    e.droppedPnts = e.droppedPols = 0;
    e.pntIDs = LegacyCalloc<LwPntID>(e.pntCount);
    e.pntPos = LegacyCalloc<V3>(e.pntCount);
    e.pntFlags = LegacyCalloc<int>(e.pntCount);
    e.polIDs = LegacyCalloc<LwPolID>(e.polCount);
    e.polPntCount = LegacyCalloc<int>(e.polCount);
    e.polPnts = LegacyCalloc<LwPntID*>(e.polCount);
    e.polFlags = LegacyCalloc<int>(e.polCount);
    e.polTypes = LegacyCalloc<std::uint64_t>(e.polCount);
    const bool pointsHeld = e.pntCount == 0 || (e.pntIDs && e.pntPos && e.pntFlags);
    const bool polygonsHeld = e.polCount == 0 || (e.polIDs && e.polPntCount && e.polPnts && e.polFlags && e.polTypes);
    if (!pointsHeld || !polygonsHeld) {
        ReleaseAll(e);
        return 0;
    }

    // The callbacks write at these counters, so each is set to 0 right before its scan.
    pntnum = 0;
    editm->pointScan(editm->state, pntMode == kLwCountSelected ? &readSelPnt : &readAllSelPnt, nullptr, layer);
    // The count follows what was stored: a host that counted 10 points and delivered 8 leaves 8,
    // with the block simply longer than needed.
    e.pntCount = pntnum;

    polnum = 0;
    g_scanFailed = false;
    LwPolyScanFunc scan;
    if (polType != 0) scan = polMode == kLwCountSelected ? &readSelPolOneType : &readAllSelPolOneType;
    else scan = polMode == kLwCountSelected ? &readSelPolAllType : &readAllSelPolAllType;
    editm->polyScan(editm->state, scan, nullptr, layer);
    // Set before the failure test, because ReleaseAll frees as many vertex rows as polCount says
    // and exactly polnum of them were stored.
    e.polCount = polnum;
    if (g_scanFailed || (withTopology && !BuildTopology(e))) {
        ReleaseAll(e);
        return 0;
    }
    // Set last: freeElements does nothing while it is clear, so the failures above release the
    // arrays themselves.
    e.allocated = 1;
    KALDO_ASSERT_VALID(ValidateElements, e);
    return 1;
}

void freeElements()
{
    if (!elements.allocated) return;
    ReleaseAll(elements);
}

bool isPrimaryLyrOnlySelcted_LEGACY() { return isPrimaryLyrOnlySelcted(); }

Vec3<double>* createArrayPolPntPos3D(const LwPntID* ids, int n)
{
    V3* pos = LegacyCalloc<V3>(n);
    // Without ids or an edit the zeroed block is still returned, so null stands for an empty
    // request or a failed allocation.
    if (!pos || !ids || !editm || !editm->pointInfo) return pos;
    for (int j = 0; j < n; ++j)
        if (const LwPointInfo* info = editm->pointInfo(editm->state, ids[j]))
            pos[j] = V3(info->position[0], info->position[1], info->position[2]);
    return pos;
}

Vec3<double>* createArrayPos2D(const Vec3<double>* v, int n)
{
    if (!v) return nullptr;
    V3* out = LegacyCalloc<V3>(n);
    if (!out) return nullptr;
    V3 U, V;
    // An n of 0 or less has already left with null, so PlaneFrame can read the first and last
    // positions.
    PlaneFrame(v, n, U, V);
    for (int j = 0; j < n; ++j) out[j] = V3(v[j].Dot(U), v[j].Dot(V), 0);
    return out;
}

Vec3<double>* createArrayPolPntPos2D(const LwPntID* ids, int n)
{
    V3* pos = createArrayPolPntPos3D(ids, n);
    if (!pos) return nullptr;
    V3 U, V;
    PlaneFrame(pos, n, U, V);
    for (int j = 0; j < n; ++j) {
        // Copied first, since both dot products need all three old coordinates and the entry is
        // overwritten in place.
        const V3 p = pos[j];
        pos[j] = V3(p.Dot(U), p.Dot(V), p.z);
    }
    return pos;
}

int intersectEdgesPnt2D3D(Vec3<double>** pos2D, Vec3<double>** pos3D, LwPntID** ids, int* n, const int edgeA[2],
                          const int edgeB[2])
{
    if (!pos2D || !pos3D || !ids || !n || !*pos2D || !*pos3D || !*ids) return -1;
    if (!EdgeInside(edgeA, *n) || !EdgeInside(edgeB, *n)) return -1;
    const V3* p = *pos2D;
    const V3 A0 = p[edgeA[0]], B0 = p[edgeB[0]];
    const V3 dA = p[edgeA[1]] - A0, dB = p[edgeB[1]] - B0;
    // The crossing solves A0 + dA * s = B0 + dB * t. For A from (0,0) to (4,0) and B from (1,-1)
    // to (1,3), den is -16, t is -4 / -16 = 0.25 and s is 0.25 as well, which is the point (1,0).
    const double den = dA.y * dB.x - dA.x * dB.y;
    if (den > -1e-10 && den < 1e-10) return -1;
    const double t = Snap((dA.x * (B0.y - A0.y) - dA.y * (B0.x - A0.x)) / den);
    // Written as a negated range so that a NaN is refused too.
    if (!(t >= 0 && t <= 1)) return -1;
    const double s = Snap((dB.y * (A0.x - B0.x) - dB.x * (A0.y - B0.y)) / den);
    if (!(s >= 0 && s <= 1)) return -1;
    // An end that touches the other edge is reused and no point is made. The ends of A are tested
    // first, so where both edges meet at their ends the answer is A's index.
    if (s == 0) return edgeA[0];
    if (s == 1) return edgeA[1];
    if (t == 0) return edgeB[0];
    if (t == 1) return edgeB[1];

    const int old = *n;
    if (old == INT_MAX || !editm || !editm->addPoint) return -1;
    const V3* q = *pos3D;
    // In the plane the two results agree up to rounding and snapping, but in space the edges may
    // pass at a distance, so the midpoint is taken: heights 0 and 2 give 1.
    const V3 plane = ((A0 + dA * s) + (B0 + dB * t)) * 0.5;
    const V3 space =
        ((q[edgeA[0]] + (q[edgeA[1]] - q[edgeA[0]]) * s) + (q[edgeB[0]] + (q[edgeB[1]] - q[edgeB[0]]) * t)) * 0.5;
    // Every block first, so that a failure leaves the three arrays and the mesh as they were.
    V3* p2 = LegacyCalloc<V3>(old + 1);
    V3* p3 = LegacyCalloc<V3>(old + 1);
    LwPntID* id = LegacyCalloc<LwPntID>(old + 1);
    double xyz[3] = {space.x, space.y, space.z};
    // Adding the point is the last step that can fail, and it is tried only when all three blocks
    // exist.
    LwPntID made = p2 && p3 && id ? editm->addPoint(editm->state, xyz) : nullptr;
    if (!made) {
        std::free(p2);
        std::free(p3);
        std::free(id);
        return -1;
    }
    std::memcpy(static_cast<void*>(p2), *pos2D, std::size_t(old) * sizeof(V3));
    std::memcpy(static_cast<void*>(p3), *pos3D, std::size_t(old) * sizeof(V3));
    std::memcpy(id, *ids, std::size_t(old) * sizeof(LwPntID));
    p2[old] = V3(plane.x, plane.y, 0);
    p3[old] = space;
    id[old] = made;
    // The old blocks end here, so a caller must not go on using copies of the three pointers after
    // a new index is returned.
    std::free(*pos2D);
    std::free(*pos3D);
    std::free(*ids);
    *pos2D = p2;
    *pos3D = p3;
    *ids = id;
    *n = old + 1;
    return old;
}

bool ValidateElements(const st_ELEMENTS& e, const char** why)
{
    if (!e.allocated) return true;
    if (e.pntCount < 0 || e.polCount < 0) return Fail(why, "negative count");
    if (!Holds(e.pntIDs, e.pntCount) || !Holds(e.pntPos, e.pntCount) || !Holds(e.pntFlags, e.pntCount))
        return Fail(why, "a point array shorter than pntCount");
    if (!Holds(e.polIDs, e.polCount) || !Holds(e.polPntCount, e.polCount) || !Holds(e.polPnts, e.polCount) ||
        !Holds(e.polFlags, e.polCount) || !Holds(e.polTypes, e.polCount))
        return Fail(why, "a polygon array shorter than polCount");
    for (int j = 0; j < e.polCount; ++j) {
        if (e.polPntCount[j] < 0 || !Holds(e.polPnts[j], e.polPntCount[j]))
            return Fail(why, "a polygon's vertex array shorter than its count");
    }
    // One topology array present demands the others, except those whose count is 0.
    const bool some = e.pntPolCount || e.pntPols || e.polPntIndex;
    if (!some) return true;
    if ((e.pntCount > 0 && (!e.pntPolCount || !e.pntPols)) || (e.polCount > 0 && !e.polPntIndex))
        return Fail(why, "a topology array missing");
    if (!Holds(e.pntPolCount, e.pntCount) || !Holds(e.pntPols, e.pntCount) || !Holds(e.polPntIndex, e.polCount))
        return Fail(why, "a topology array shorter than its count");
    if (!RowsInside(e.polPntIndex, e.polPntCount, e.polCount)) return Fail(why, "a polPntIndex row outside its block");
    for (int i = 0; i < e.pntCount; ++i)
        if (e.pntPolCount[i] < 0) return Fail(why, "a negative pntPols count");
    if (!RowsInside(e.pntPols, e.pntPolCount, e.pntCount)) return Fail(why, "a pntPols list outside its block");
    long uses = 0;
    for (int j = 0; j < e.polCount; ++j) {
        const int count = e.polPntCount[j];
        for (int k = 0; k < count; ++k) {
            const int i = e.polPntIndex[j][k];
            if (i < -1 || i >= e.pntCount) return Fail(why, "a polPntIndex entry outside the points");
            if (i >= 0 && e.pntIDs[i] != e.polPnts[j][k]) return Fail(why, "a polPntIndex entry naming another point");
            if (i >= 0) ++uses;
        }
    }
    long listed = 0;
    for (int i = 0; i < e.pntCount; ++i) {
        const int count = e.pntPolCount[i];
        listed += count;
        for (int m = 0; m < count; ++m) {
            const int j = e.pntPols[i][m];
            if (j < 0 || j >= e.polCount) return Fail(why, "a pntPols entry outside the polygons");
            // Equal neighbours are allowed: a polygon that uses the point twice is listed twice.
            if (m > 0 && j < e.pntPols[i][m - 1]) return Fail(why, "a pntPols list out of polygon order");
            bool holds = false;
            for (int k = 0; !holds && k < e.polPntCount[j]; ++k) holds = e.polPntIndex[j][k] == i;
            if (!holds) return Fail(why, "a pntPols entry naming a polygon without the point");
        }
    }
    // The loop above shows that every listed polygon holds its point; comparing the totals also
    // catches uses that are missing from the lists.
    if (listed != uses) return Fail(why, "pntPols and polPntIndex disagree on the uses");
    return true;
}
