/*
 * Closes the outlines of a hole: one that is flat within the tolerance is written as a single
 * polygon, others are cut into triangles by ear clipping. Such an outline becomes a circular list
 * with one ear per corner, divided into intervals, runs of neighbouring ears whose joins stay
 * below the maximum angle. The search clips copies of that ring from one start interval after
 * another until the time limit, and keeps the result with the most triangles, then the lowest
 * score. Without a record the ear tests read their points through g_mh, so it must be set before
 * they run. The triangles go out singly or merged into nearly planar polygons.
 */
#include "hosts/lightwave/classic/caphole.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "core/mesh/geometry_common.h"
#include "core/options/Options.h"
#include "hosts/lightwave/classic/legacy/arrays_old.h"
#include "hosts/lightwave/classic/legacy/polygons.h"
#include "hosts/lightwave/classic/q_CapHoleTool.h"

namespace {
using V3 = Vec3<double>;
constexpr double kQuarterPi = 0.78539816339744830962;

double ProcessorSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }
CapClock g_clock = &ProcessorSeconds;

// The options the capping reads (the defaults of the options record without one).
struct CapParams {
    // 2.5307 radians is 145 degrees; the value applies only while no options record exists.
    double maxAngle = 2.530727415391778;
    int maxMode = 0;
};
CapParams Params()
{
    CapParams p;
    if (const OPTIONS* o = options.Obj()) {
        p.maxAngle = o->capMaximumAngle;
        // The comparison gives 0 or 1, so every setting other than 1 keeps the plain
        // smallest-angle choice.
        p.maxMode = o->capPreferredAngle == 1;
    }
    return p;
}

const V3& Pos(const st_MH* mh, int point) { return mh->points[point]; }

// A zero vector stays zero instead of being divided by its length, so a degenerate ear shows up
// later as a zero plane normal.
V3 Unit(const V3& v)
{
    const double l = v.Length();
    return l > 0 ? v / l : V3(0, 0, 0);
}

// The ear's normal and, with one, its angles; in MAX mode the angles across initial sides
// (replaceIn, replaceOut) become their distance from the maximum.
void SetEar(const st_MH* mh, st_TRIANGLE* t, const CapParams& p, bool replaceIn, bool replaceOut)
{
    t->normal = V3(0, 0, 0);
    t->hasNormal = checkPolygonNormal(Pos(mh, t->prevPoint), Pos(mh, t->point), Pos(mh, t->nextPoint), &t->normal);
    // Without a normal the angles keep their former values. That is harmless to the choice of ears
    // because Usable tests hasNormal and belowMax before minAngle is compared.
    if (!t->hasNormal) {
        t->belowMax = 0;
        return;
    }
    t->angleIn = t->normal.Angle(t->normalIn);
    t->angleOut = t->normal.Angle(t->normalOut);
    // The limit is tested on the true angles, so this must come before MAX mode rewrites them
    // below.
    t->belowMax = t->angleIn < p.maxAngle && t->angleOut < p.maxAngle;
    if (p.maxMode) {
        // With a maximum of 145 degrees, an ear at 100 degrees across an initial side scores 45
        // and one at 140 scores 5, so the ear nearer to the maximum wins the smallest-angle
        // choice.
        if (replaceIn) t->angleIn = std::fabs(t->angleIn - p.maxAngle);
        if (replaceOut) t->angleOut = std::fabs(t->angleOut - p.maxAngle);
    }
    t->minAngle = t->angleIn < t->angleOut ? t->angleIn : t->angleOut;
}

// The ear's plane frame: u along A - B, N its normal, V in the plane; the band a tenth of |A - C|.
struct EarFrame {
    V3 u, n, v;
    double band;
};
EarFrame FrameOf(const st_MH* mh, const st_TRIANGLE* t)
{
    const V3& a = Pos(mh, t->prevPoint);
    const V3& b = Pos(mh, t->point);
    const V3& c = Pos(mh, t->nextPoint);
    EarFrame f;
    f.u = Unit(a - b);
    // Three corners in one line, or two in one place, make this zero, and intersectT checks for
    // that through the length of n.
    f.n = Unit((c - b).Cross(f.u));
    f.v = Unit(f.u.Cross(f.n));
    f.band = 0.1 * (a - c).Length();
    return f;
}

st_MH* g_mh = nullptr;  // the buffer of the capHole call running (the ear tests read its points)

// Both ends must lie in the band. For a diagonal of length 2 the band is 0.2, and a side with one
// end farther off than that does not block the ear.
bool Near(const EarFrame& f, double da, double db) { return da <= f.band && db <= f.band; }

// 1 when the outline j fits inside the buffer's arrays.
bool OutlineInside(const st_MH* mh, int j)
{
    // Every corner index is checked here before a chain is built, which is what lets Pos read the
    // points without a check of its own.
    if (!mh->outlineSizes || !mh->outlines || !mh->normals || !mh->points || !mh->pointIds) return false;
    const int n = mh->outlineSizes[j];
    if (n < 0 || n > mh->pointCount || !mh->outlines[j] || !mh->normals[j]) return false;
    for (int k = 0; k < n; ++k)
        if (mh->outlines[j][k] < 0 || mh->outlines[j][k] >= mh->pointCount) return false;
    return true;
}

// Memory from here is calloc memory and must go back through std::free, never delete. A count of
// zero gives null, just as a failed allocation does.
template <class T>
T* Zeroed(int n)
{
    return n > 0 ? static_cast<T*>(std::calloc(std::size_t(n), sizeof(T))) : nullptr;
}

// With n = 6, index 5 is followed by 0. CapI uses this to tell whether two neighbours in the ring
// were already neighbours in the outline.
int NextIndex(int k, int n) { return n > 0 ? (k + 1) % n : 0; }
}  // namespace

// Returns the clock in use before, so that a caller can put it back; null selects the processor
// clock again.
CapClock SetCapClock(CapClock source)
{
    CapClock previous = g_clock;
    g_clock = source ? source : &ProcessorSeconds;
    return previous;
}

// ---- chains ----

st_TRIANGLE* allocT(st_CAPHOLETOOLDATA*, st_MH* mh, int* n, int outline)
{
    // A rejected outline leaves *n untouched, while one with fewer than three corners still
    // reports its size. The caller owns the returned ring and frees it with freeT and that size.
    if (!mh || !n || outline < 0 || outline >= mh->outlineCount || !OutlineInside(mh, outline)) return nullptr;
    const int size = mh->outlineSizes[outline];
    *n = size;
    if (size < 3) return nullptr;
    const int* idx = mh->outlines[outline];
    const V3* normals = mh->normals[outline];
    st_TRIANGLE* first = nullptr;
    st_TRIANGLE* last = nullptr;
    for (int k = 0; k < size; ++k) {
        st_TRIANGLE* t = new (std::nothrow) st_TRIANGLE{};
        if (!t) {
            // Exactly k nodes exist at this point, so k is the count that frees them all.
            if (first) {
                last->next = first;
                first->prev = last;
                freeT(first, k);
            }
            return nullptr;
        }
        t->index = k;
        // In an outline of 5, corner 0 has corner 4 before it and corner 1 after it. normals[k]
        // belongs to the side from corner k to k + 1, so the incoming side takes the entry before.
        t->prevPoint = idx[(k + size - 1) % size];
        t->point = idx[k];
        t->nextPoint = idx[(k + 1) % size];
        t->normalIn = normals[(k + size - 1) % size];
        t->normalOut = normals[k];
        t->joinsPrev = t->joinsNext = -1;
        if (!first) first = t;
        else {
            last->next = t;
            t->prev = last;
        }
        last = t;
    }
    last->next = first;
    first->prev = last;
    const CapParams p = Params();
    st_TRIANGLE* t = first;
    // Each of the three passes goes once round and ends at first again. This one must finish
    // before the others, because they read the normals of the ears, and setpodm2 also those of the
    // neighbours.
    for (int k = 0; k < size; ++k, t = t->next) SetEar(mh, t, p, true, true);
    st_MH* held = g_mh;
    // intersectT is called without a record and finds its points through g_mh. The former value is
    // put back afterwards, since capHole may have set it for its own run.
    g_mh = mh;
    for (int k = 0; k < size; ++k, t = t->next) intersectT(nullptr, t, size);
    for (int k = 0; k < size; ++k, t = t->next) setpodm2(mh, t);
    g_mh = held;
    return first;
}

// n must be the size of the ring. The copied links still point into the source ring until they are
// rewritten here; interval numbers and flags carry over unchanged.
st_TRIANGLE* copyT(st_TRIANGLE* node, int n)
{
    if (!node || n <= 0) return nullptr;
    st_TRIANGLE* first = nullptr;
    st_TRIANGLE* last = nullptr;
    for (int k = 0; k < n; ++k, node = node->next) {
        st_TRIANGLE* t = new (std::nothrow) st_TRIANGLE(*node);
        if (!t) {
            if (first) {
                last->next = first;
                first->prev = last;
                freeT(first, k);
            }
            return nullptr;
        }
        if (!first) first = t;
        else {
            last->next = t;
            t->prev = last;
        }
        last = t;
    }
    last->next = first;
    first->prev = last;
    return first;
}

// The count ends the walk, not a null link: the ring is circular, so a count above its size would
// delete nodes twice. A null node is accepted, which the search relies on after CapI has consumed
// a ring.
void freeT(st_TRIANGLE* node, int n)
{
    for (int k = 0; k < n && node; ++k) {
        st_TRIANGLE* next = node->next;
        delete node;
        node = next;
    }
}

// Numbers the runs of ears in ring order and returns how many there are. A new run begins where
// either neighbour has its join flag at 0; the undecided value -1 does not split a run.
int setIntervalsInChainT(st_TRIANGLE* first, int n)
{
    if (!first || n <= 0) return 0;
    first->interval = 0;
    int current = 0;
    st_TRIANGLE* t = first->next;
    for (int k = 1; k < n; ++k, t = t->next) {
        if (t->prev->joinsNext == 0 || t->joinsPrev == 0) ++current;
        t->interval = current;
    }
    // Five ears numbered 0 0 1 1 2 whose last one joins the first become 0 0 1 1 0, and the result
    // is 2 intervals instead of 3.
    if (current > 0 && first->joinsPrev != 0) {
        // The run at the end of the ring joins interval 0.
        st_TRIANGLE* w = first->prev;
        for (int k = 1; k < n && w->joinsNext != 0; ++k, w = w->prev) {
            w->interval = 0;
            if (w->joinsPrev == 0) break;
        }
    }
    int highest = 0;
    t = first;
    for (int k = 0; k < n; ++k, t = t->next) highest = t->interval > highest ? t->interval : highest;
    return highest + 1;
}

void clearI(st_INTERVAL_cap* intervals, int m)
{
    for (int k = 0; intervals && k < m; ++k) intervals[k] = st_INTERVAL_cap{};
}

// Rebuilds counts and end nodes from the interval numbers stored in the ring. The intervals then
// point into this ring alone, so the call must be repeated whenever another copy is to be clipped.
void SetIfromChainT(st_TRIANGLE* node, int n, st_INTERVAL_cap* intervals, int m)
{
    if (!node || !intervals) return;
    clearI(intervals, m);
    st_TRIANGLE* t = node;
    for (int k = 0; k < n; ++k, t = t->next) {
        if (t->interval < 0 || t->interval >= m) continue;
        st_INTERVAL_cap& iv = intervals[t->interval];
        ++iv.count;
        if (t->prev->interval != t->interval && !iv.first) iv.first = t;
        if (t->next->interval != t->interval && !iv.last) iv.last = t;
    }
    // A run that is the whole ring.
    for (int k = 0; k < m; ++k)
        if (intervals[k].count > 0 && (!intervals[k].first || !intervals[k].last)) {
            t = node;
            for (int j = 0; j < n && t->interval != k; ++j) t = t->next;
            // The last node is the one just before the first, so count steps from first cover the
            // ring exactly once.
            intervals[k].first = t;
            intervals[k].last = t->prev;
        }
}

// Counts the changes to a number that is neither the first node's nor the last one counted. The
// ring 0 0 1 1 0 gives 2, and 0 1 0 1 also gives 2 because the return to 1 is not counted again.
int checkIcount(st_TRIANGLE* node, int n)
{
    if (!node || n <= 0) return 0;
    int count = 1;
    const int firstI = node->interval;
    int lastDiff = firstI;
    st_TRIANGLE* t = node->next;
    for (int k = 1; k < n; ++k, t = t->next)
        if (t->interval != lastDiff && t->interval != firstI) {
            ++count;
            lastDiff = t->interval;
        }
    return count;
}

// ---- ear tests ----

void intersectT(st_CAPHOLETOOLDATA* record, st_TRIANGLE* node, int n)
{
    // Decides whether the diagonal that clipping this ear would create, from C to A, crosses a
    // remaining side. An ear is free unless a crossing is found, so a triangle or a missing buffer
    // leaves it free.
    if (!node) return;
    node->isFree = 1;
    const st_MH* mh = record && record->hole ? record->hole : g_mh;
    if (n <= 3 || !mh) return;
    const EarFrame f = FrameOf(mh, node);
    const V3& a = Pos(mh, node->prevPoint);
    const V3& c = Pos(mh, node->nextPoint);
    const double na = f.n.Dot(a);
    const double len = f.n.Length();
    // An ear without a plane has no side near it.
    if (!(len > 0)) return;
    auto dist = [&](const V3& q) { return std::fabs(f.n.Dot(q) - na) / len; };
    auto plane = [&](const V3& q) { return Vec2<double>(q.Dot(f.u), q.Dot(f.v)); };
    const Vec2<double> pc = plane(c), pa = plane(a);
    // Positions 1 .. n - 1 from the node: position k's own corner.
    st_TRIANGLE* prev = node->next;
    // The pair starts as the side leaving C and ends as the side arriving at A; the two sides of
    // the ear itself are never tested.
    st_TRIANGLE* cur = prev->next;
    for (int k = 2; k < n; ++k, prev = cur, cur = cur->next) {
        const V3& q0 = Pos(mh, prev->point);
        const V3& q1 = Pos(mh, cur->point);
        // Sides off the ear's plane, or whose compared normal turns more than 45 degrees from the
        // ear's, belong to another part of the surface and cannot block the diagonal.
        if (!Near(f, dist(q0), dist(q1)) || !(cur->normalOut.Angle(node->normal) <= kQuarterPi)) continue;
        if (intersectOpenEdges(pc, pa, plane(q0), plane(q1))) {
            node->isFree = 0;
            return;
        }
    }
}

void intersectTtoFirst(st_CAPHOLETOOLDATA* record, st_TRIANGLE* node, st_TRIANGLE* initial, int n)
{
    // The same question asked against the outline as it was before any clipping, since sides
    // already clipped away are no longer in the ring that intersectT walks.
    if (!node) return;
    node->isFree = 1;
    const st_MH* mh = record && record->hole ? record->hole : g_mh;
    if (n < 4 || !mh || !initial) return;
    const EarFrame f = FrameOf(mh, node);
    const V3& b = Pos(mh, node->point);
    auto dist = [&](const V3& q) { return std::fabs(f.n.Dot(q - b)); };
    auto plane = [&](const V3& q) { return Vec2<double>((q - b).Dot(f.u), (q - b).Dot(f.v)); };
    // The initial chain's corners by position.
    int a = -1, c = -1;
    st_TRIANGLE* t = initial;
    for (int k = 0; k < n; ++k, t = t->next) {
        if (a < 0 && t->point == node->prevPoint) a = k;
        if (c < 0 && t->point == node->nextPoint) c = k;
    }
    // A diagonal end that is not in the initial chain leaves the ear free, as does a failed
    // allocation below.
    if (a < 0 || c < 0) return;
    int* pts = Zeroed<int>(n);
    if (!pts) return;
    t = initial;
    for (int k = 0; k < n; ++k, t = t->next) pts[k] = t->point;
    const Vec2<double> pa = plane(Pos(mh, pts[a])), pc = plane(Pos(mh, pts[c]));
    st_TRIANGLE* w = node->next;
    // The sides strictly between positions from and to (from + 1 to to - 1), in order.
    auto crossing = [&](int from, int to) {
        // The sides touching either end of the diagonal are left out: from 2 to 5 in a ring of 8
        // only the side 3 to 4 remains, since 3 - 2 = 1.
        const int sides = (to - from + n) % n - 2;
        for (int k = 0, s = (from + 1) % n; k < sides; ++k, s = (s + 1) % n) {
            const V3& q0 = Pos(mh, pts[s]);
            const V3& q1 = Pos(mh, pts[(s + 1) % n]);
            const V3 normal = w->normalOut;
            w = w->next;
            if (!Near(f, dist(q0), dist(q1)) || !(normal.Angle(node->normal) <= kQuarterPi)) continue;
            if (intersectClosedEdges(pa, pc, plane(q0), plane(q1))) return true;
        }
        return false;
    };
    if (crossing(a, c) || crossing(c, a)) node->isFree = 0;
    std::free(pts);
}

// Predicts what clipping this ear would do to its neighbours. Each neighbour is rebuilt with the
// new diagonal and gets 1 when it would stay below the maximum angle, 0 when not, and -1 when a
// normal is missing.
void setpodm2(st_MH* mh, st_TRIANGLE* node)
{
    if (!node) return;
    node->joinsPrev = node->joinsNext = -1;
    if (!mh || !node->hasNormal) return;
    const double maxAngle = Params().maxAngle;
    const st_TRIANGLE* m = node->next;
    V3 t(0, 0, 0);
    if (m->hasNormal &&
        checkPolygonNormal(Pos(mh, node->prevPoint), Pos(mh, node->nextPoint), Pos(mh, m->nextPoint), &t)) {
        // The larger angle decides: x is the fold across the new diagonal, y the fold across the
        // neighbour's far side.
        const double x = t.Angle(node->normal), y = t.Angle(m->normalOut);
        node->joinsNext = (x > y ? x : y) < maxAngle;
    }
    const st_TRIANGLE* l = node->prev;
    if (l->hasNormal &&
        checkPolygonNormal(Pos(mh, l->prevPoint), Pos(mh, node->prevPoint), Pos(mh, node->nextPoint), &t)) {
        const double x = t.Angle(l->normalIn), y = t.Angle(node->normal);
        node->joinsPrev = (x > y ? x : y) < maxAngle;
    }
}

// Refuses an ear whose diagonal would run back along the next or previous side, because the
// neighbour left behind would have no area. The last triangle is exempt, as nothing remains after
// it.
int checkpodm3(st_MH* mh, st_TRIANGLE* node)
{
    if (!node || node->next->next->next == node) return 1;
    if (!mh) return 0;
    const V3& a = Pos(mh, node->prevPoint);
    const V3& c = Pos(mh, node->nextPoint);
    if ((Pos(mh, node->next->nextPoint) - c).Angle(a - c) == 0) return 0;
    if ((Pos(mh, node->prev->prevPoint) - a).Angle(c - a) == 0) return 0;
    return 1;
}

// ---- the search ----

namespace {
// The cheap flags come first; the geometric check runs only for ears that pass them.
bool Usable(st_MH* mh, st_TRIANGLE* t) { return t->hasNormal && t->belowMax && t->isFree && checkpodm3(mh, t); }

// Moves node t into interval i; the flags of an end interval it leaves empty.
int MoveInto(st_TRIANGLE* t, int i, st_INTERVAL_cap* intervals, int intervalCount, const int* ends, bool leftwards)
{
    // Bit 2 reports that the left end interval ran empty, bit 1 the right one. SearchOutline takes
    // a nonzero result as progress worth continuing from.
    int flags = 0;
    const int old = t->interval;
    if (old >= 0 && old < intervalCount) {
        st_INTERVAL_cap& o = intervals[old];
        --o.count;
        if (leftwards && o.last == t) o.last = t->prev;
        if (!leftwards && o.first == t) o.first = t->next;
        if (o.count <= 0) {
            // An empty interval names no node (its nodes may be clipped later).
            o.first = o.last = nullptr;
            if (ends && old == ends[0]) flags |= 2;
            if (ends && old == ends[1]) flags |= 1;
        }
    }
    t->interval = i;
    ++intervals[i].count;
    return flags;
}
}  // namespace

int CapI(st_CAPHOLETOOLDATA* record, st_TRIANGLE* initial, st_TRIANGLE** head, st_MH* mh, st_faceT* faces,
         int* faceCount, st_INTERVAL_cap* intervals, int intervalCount, const int* ends, int i, int* remaining, int n)
{
    // Clips ears inside interval i until none is usable or the ring is used up. It alters the
    // caller's ring, face list, intervals and remaining count together; when the last triangle is
    // written the ring is freed and *head becomes null.
    if (!head || !*head || !mh || !faces || !faceCount || !intervals || !remaining || i < 0 || i >= intervalCount)
        return 0;
    const CapParams p = Params();
    int flags = 0;
    st_INTERVAL_cap& iv = intervals[i];
    while (*remaining > 0) {
        if (iv.count <= 0 || !iv.first) return flags;
        st_TRIANGLE* best = nullptr;
        st_TRIANGLE* t = iv.first;
        // The choice is greedy on minAngle, and among equal ears the first in ring order wins
        // because the comparison is strict.
        for (int k = 0; k < iv.count; ++k, t = t->next)
            if (Usable(mh, t) && (!best || t->minAngle < best->minAngle)) best = t;
        if (!best) return flags;
        // The face arrays hold n entries, while a complete cap of n corners needs n - 2.
        if (*faceCount >= n) return flags;
        faces[(*faceCount)++] = st_faceT{best->prevPoint, best->point, best->nextPoint, best->minAngle};
        --*remaining;
        st_TRIANGLE* pp = best->prev;
        st_TRIANGLE* m = best->next;
        pp->next = m;
        m->prev = pp;
        pp->nextPoint = best->nextPoint;
        m->prevPoint = best->prevPoint;
        // The diagonal is now a side of both neighbours, and the face just cut lies behind it, so
        // its normal is what they are measured against.
        pp->normalOut = best->normal;
        m->normalIn = best->normal;
        // MAX mode applies only to initial sides. The side before pp is one if the two indices
        // follow each other in the outline; the new diagonal never is, hence the fixed false.
        SetEar(mh, pp, p, pp->index == NextIndex(pp->prev->index, n), false);
        SetEar(mh, m, p, false, m->next->index == NextIndex(m->index, n));
        // The remaining ring is tested first, and the initial outline only if the ear is still
        // free. Both calls set isFree anew, so running the second regardless would erase a
        // crossing found by the first.
        intersectT(record, pp, *remaining);
        if (pp->isFree) intersectTtoFirst(record, pp, initial, n);
        intersectT(record, m, *remaining);
        if (m->isFree) intersectTtoFirst(record, m, initial, n);
        // Join flags depend on the ears on both sides, so the two outer neighbours must be
        // refreshed as well as the two changed ears.
        setpodm2(mh, pp->prev);
        setpodm2(mh, pp);
        setpodm2(mh, m);
        setpodm2(mh, m->next);
        --iv.count;
        // Clipping the first ear of the interval may have made the ear before it fit. The interval
        // then grows backwards over the neighbouring run for as long as the join flags are not 0;
        // an undecided -1 counts as joining.
        if (best == iv.first) {
            st_TRIANGLE* moved = nullptr;
            st_TRIANGLE* w = pp;
            if (*remaining > 0 && w->joinsNext && w->belowMax && w->interval != i) {
                do {
                    flags |= MoveInto(w, i, intervals, intervalCount, ends, true);
                    moved = w;
                    w = w->prev;
                } while (w != m && moved->joinsPrev && w->joinsNext && w->interval != i);
            }
            iv.first = moved ? moved : m;
        }
        if (best == iv.last) {
            st_TRIANGLE* moved = nullptr;
            st_TRIANGLE* w = m;
            if (*remaining > 0 && w->joinsPrev && w->belowMax && w->interval != i) {
                do {
                    flags |= MoveInto(w, i, intervals, intervalCount, ends, false);
                    moved = w;
                    w = w->next;
                } while (w != pp && moved->joinsNext && w->joinsPrev && w->interval != i);
            }
            iv.last = moved ? moved : pp;
        }
        // The head must move on before the node is deleted, or the caller would be left with a
        // pointer to freed memory.
        if (*head == best) *head = *remaining > 0 ? m : nullptr;
        delete best;
        // The node the last ear is read from; an empty interval then names no node.
        st_TRIANGLE* first = iv.first;
        // With a count of 0 the ends could be nodes of a neighbouring interval, which CapI would
        // otherwise treat as its own; the copy in first still serves the closing triangle.
        if (iv.count <= 0) iv.first = iv.last = nullptr;
        if (*remaining < 4) {
            flags |= 1;
            // Three ears left are one triangle, written without a further clip. If it is too steep
            // the ring stays alive with 3 nodes and the caller has to free it.
            if (*remaining == 3 && first && first->belowMax && *faceCount < n) {
                st_TRIANGLE* f = first;
                faces[(*faceCount)++] = st_faceT{f->prevPoint, f->point, f->nextPoint, f->minAngle};
                freeT(*head, 3);
                *head = nullptr;
                *remaining = 0;
                // The intervals would otherwise still name nodes of the ring just freed.
                clearI(intervals, intervalCount);
            }
            return flags;
        }
    }
    return flags;
}

// The last three faces are left out of the sum: with 6 faces only the scores of the first 3 count.
// The order of clipping therefore affects the score.
double sumFACETaray(const st_faceT* faces, int count)
{
    double sum = 0;
    for (int k = 0; faces && k < count - 3; ++k) sum += faces[k].score;
    return sum;
}

void copyFACET(st_faceT* dst, const st_faceT* src, int count)
{
    if (dst && src && count > 0) std::memcpy(dst, src, sizeof(st_faceT) * std::size_t(count));
}

// More faces beat any score, and the lower score decides only between equal counts. The faces are
// copied, since the current array is reused for the next start.
void solvebestFACET(st_CHAINS* chains)
{
    if (!chains || chains->currentCount < chains->bestCount) return;
    const double score = sumFACETaray(chains->currentFaces, chains->currentCount);
    chains->currentScore = score;
    if (chains->currentCount > chains->bestCount || score < chains->bestScore) {
        copyFACET(chains->bestFaces, chains->currentFaces, chains->currentCount);
        chains->bestCount = chains->currentCount;
        chains->bestScore = score;
    }
}

// ---- output ----

void faceTtoPoly(st_MH* mh, const st_faceT* faces, int* count)
{
    if (!mh || !faces || !count) return;
    for (int k = 0; k < *count; ++k) {
        const int idx[3] = {faces[k].a, faces[k].b, faces[k].c};
        addFace(mh->pointIds, idx, mh->capSurface, 3);
    }
}

int joinFaceNpol(int* poly, int* size, int a, int b, int c, int at)
{
    // Merges triangle a, b, c into the polygon at position at, which must hold a. Shared edges run
    // in opposite directions, so c is looked for after a and b before it. Returns 0 when no edge
    // is shared; the array needs room for one more corner.
    if (!poly || !size || *size < 1) return 0;
    const int d = *size;
    // The double modulo keeps positions before the start valid: with 5 corners, -1 reads corner 4.
    auto P = [&](int k) { return poly[((k % d) + d) % d]; };
    if (P(at) != a) return 0;
    int f = 0, h = 0;
    if (P(at + 1) == c) {
        f = 1;
        if (P(at + 2) == b) {
            f = 2;
            if (P(at + 3) == a) f = 3;
        }
    }
    if (P(at - 1) == b) {
        h = 1;
        if (P(at - 2) == c) {
            h = 2;
            if (P(at - 3) == a) h = 3;
        }
    }
    const int g = 1 + f + h;
    auto insertAt = [&](int pos, int value) {
        for (int k = *size; k > pos; --k) poly[k] = poly[k - 1];
        poly[pos] = value;
        ++*size;
    };
    auto removeAt = [&](int pos) { *size = remitempint(poly, *size, pos); };
    const int pos = ((at % d) + d) % d;
    switch (g) {
        case 1:
            return 0;
        case 2:
            // One shared edge adds a corner: 1 2 3 4 with triangle 1 5 2 at position 0 becomes 1 5
            // 2 3 4.
            if (f == 1) insertAt(pos + 1, b);
            else insertAt(pos, c);
            return 1;
        case 3:
            // Two shared edges enclose a corner that is now inside the merged area, so it goes:
            // the middle one of the three corners matched in a row.
            if (f == 2) removeAt((pos + 1) % d);
            else if (h == 2) removeAt((pos - 1 + d) % d);
            else removeAt(pos);
            return 1;
        case 4: {
            const int k = ((((at - h) % d) + d) % d + 1) % d;
            removeAt(k);
            // The following corner has moved down into the same index; the modulo wraps to 0 when
            // the first removal was at the end of the array.
            if (*size > 0) removeAt(k % *size);
            return 1;
        }
        default:
            return 1;
    }
}

void faceToPlanarPoly(st_MH* mh, const st_faceT* faces, int* count, double tolerance)
{
    if (!mh || !faces || !count || *count <= 0) return;
    const int m = *count;
    V3* normals = Zeroed<V3>(m);
    int* used = Zeroed<int>(m);
    int* group = Zeroed<int>(m);
    // A polygon starts with 3 corners and gains at most one for each of the other m - 1 faces, so
    // m + 2 is the most it can hold.
    int* poly = Zeroed<int>(m + 3);
    if (!normals || !used || !group || !poly) {
        std::free(normals);
        std::free(used);
        std::free(group);
        std::free(poly);
        return;
    }
    for (int k = 0; k < m; ++k)
        checkPolygonNormal(Pos(mh, faces[k].a), Pos(mh, faces[k].b), Pos(mh, faces[k].c), &normals[k]);
    for (int s = 0; s < m; ++s) {
        if (used[s]) continue;
        used[s] = 1;
        int size = 3;
        poly[0] = faces[s].a;
        poly[1] = faces[s].b;
        poly[2] = faces[s].c;
        int groupCount = 0;
        // Faces are compared with the seed's normal and not with each other, so slow bending
        // cannot add up across a polygon. Earlier faces need no look, since each was a seed or
        // already used.
        for (int k = s + 1; k < m; ++k)
            if (!used[k] && normals[k].Angle(normals[s]) <= tolerance) group[groupCount++] = k;
        int p = 0;
        while (p < size) {
            bool joined = false;
            for (int g = 0; g < groupCount && !joined; ++g) {
                const st_faceT& t = faces[group[g]];
                if (used[group[g]] || size + 1 > m + 2) continue;
                const int x = poly[p];
                int a = t.a, b = t.b, c = t.c;
                // The triangle is rotated so that the corner shared with the polygon comes first,
                // as joinFaceNpol expects; rotating keeps its winding.
                if (x == t.c) a = t.c, b = t.a, c = t.b;
                else if (x == t.b) a = t.b, b = t.c, c = t.a;
                else if (x != t.a) continue;
                if (joinFaceNpol(poly, &size, a, b, c, p)) {
                    used[group[g]] = 1;
                    joined = true;
                }
            }
            p = joined ? 1 : p + 1;
        }
        fixPolygonCracks(mh->pointIds, poly, &size);
        if (size >= 3 && fixDegeneratePoly(poly, mh->points, size)) {
            // Removing corners can change which normal the first corners suggest, so the winding
            // is set from the seed face before the polygon is written.
            alignPolyToNormal(mh->points, poly, size, normals[s]);
            addFace(mh->pointIds, poly, mh->capSurface, size);
        }
    }
    std::free(normals);
    std::free(used);
    std::free(group);
    std::free(poly);
}

// ---- capping ----

namespace {
struct Search {
    st_CHAINS chains{};
    st_TRIANGLE* initial = nullptr;
    int n = 0;
};

// The nearest non-empty intervals before and after interval s.
void EndsFor(const st_INTERVAL_cap* intervals, int s, int* ends)
{
    const st_INTERVAL_cap& iv = intervals[s];
    // An interval without end nodes leaves the given value as it was, so the caller's last known
    // neighbour stays in use.
    if (iv.first) ends[0] = iv.first->prev->interval;
    if (iv.last) ends[1] = iv.last->next->interval;
}

// The triangles of one non-planar outline in the best clipping order found; bestCount of them.
void SearchOutline(st_CAPHOLETOOLDATA* record, st_MH* mh, int j, double start, bool& rightSide)
{
    const OPTIONS* o = options.Obj();
    const double limit = o ? o->capTimeLimit : 5.0;
    int n = 0;
    st_TRIANGLE* initial = allocT(record, mh, &n, j);
    if (!initial) return;
    st_CHAINS ch{};
    const int count = setIntervalsInChainT(initial, n);
    ch.intervalCount = count;
    ch.intervals = Zeroed<st_INTERVAL_cap>(count);
    ch.bestFaces = Zeroed<st_faceT>(n);
    ch.currentFaces = Zeroed<st_faceT>(n);
    ch.trialFaces = Zeroed<st_faceT>(n);
    ch.bestScore = DBL_MAX;
    if (ch.intervals && ch.bestFaces && ch.currentFaces && ch.trialFaces) {
        for (int s = 0; s < count; ++s) {
            // Every start clips its own copy, because the initial ring is needed unchanged for
            // later starts and for intersectTtoFirst.
            st_TRIANGLE* work = copyT(initial, n);
            if (!work) break;
            int remaining = n;
            SetIfromChainT(work, n, ch.intervals, count);
            ch.currentCount = 0;
            int ends[2] = {s, s};
            if (ch.intervals[s].count <= 0) {
                freeT(work, remaining);
                continue;
            }
            if (count > 1) EndsFor(ch.intervals, s, ends);
            ch.leftEnd = ends[0];
            ch.rightEnd = ends[1];
            CapI(record, initial, &work, mh, ch.currentFaces, &ch.currentCount, ch.intervals, count, ends, s,
                 &remaining, n);
            // CapI has already freed the ring here, so there is nothing left to release.
            if (remaining == 0) {
                solvebestFACET(&ch);
                continue;
            }
            if (ch.currentCount == 0) {
                freeT(work, remaining);
                continue;
            }
            EndsFor(ch.intervals, s, ends);
            st_TRIANGLE* trial = copyT(work, remaining);
            int trialRemaining = remaining;
            int trialCount = ch.currentCount;
            copyFACET(ch.trialFaces, ch.currentFaces, ch.currentCount);
            const int steps = trial ? checkIcount(trial, trialRemaining) : 0;
            // The intervals named nodes of work until now. They must be moved over to trial before
            // CapI clips there, or it would cut nodes of the wrong ring.
            if (trial) SetIfromChainT(trial, trialRemaining, ch.intervals, count);
            for (int g = 0; steps >= 2 && trial && g < steps; ++g) {
                // The sides alternate, and the flag is shared by all starts and outlines of one
                // capHole call, so a start does not always begin on the same side.
                rightSide = !rightSide;
                const int side = rightSide ? 1 : 0;
                const st_INTERVAL_cap& e = ch.intervals[ends[side]];
                if (side == 0 && e.first) ends[0] = e.first->prev->interval;
                if (side == 1 && e.last) ends[1] = e.last->next->interval;
                if (ends[0] == ends[1]) break;
                const int r = CapI(record, initial, &trial, mh, ch.trialFaces, &trialCount, ch.intervals, count, ends,
                                   ends[side], &trialRemaining, n);
                // A nonzero result keeps the partly clipped trial and goes on from its new ends;
                // once nothing remains, its faces become this start's result.
                if (r != 0) {
                    if (trialRemaining > 0) {
                        EndsFor(ch.intervals, s, ends);
                        continue;
                    }
                    copyFACET(ch.currentFaces, ch.trialFaces, trialCount);
                    ch.currentCount = trialCount;
                    break;
                }
                // No progress: the trial is thrown away and the next side begins again from the
                // state left by the start interval.
                freeT(trial, trialRemaining);
                trialRemaining = remaining;
                trial = copyT(work, remaining);
                trialCount = ch.currentCount;
                copyFACET(ch.trialFaces, ch.currentFaces, ch.currentCount);
                if (trial) SetIfromChainT(trial, trialRemaining, ch.intervals, count);
            }
            freeT(trial, trialRemaining);
            freeT(work, remaining);
            solvebestFACET(&ch);
            // The time runs from the beginning of capHole, so all outlines share one limit. It is
            // checked after a start is finished, never in the middle of one.
            if (g_clock() - start > limit) break;
        }
        // A closed outline of n corners takes n - 2 triangles, 6 for 8 corners. With fewer the cap
        // would have gaps, so nothing is written.
        if (ch.bestCount >= n - 2 && ch.bestCount > 0) {
            int faces = ch.bestCount;
            if (o && o->capPolygonsType == 0) faceTtoPoly(mh, ch.bestFaces, &faces);
            else faceToPlanarPoly(mh, ch.bestFaces, &faces, o ? o->capMaxNonPlanarity : 0.08726646259971647);
        }
    }
    std::free(ch.intervals);
    std::free(ch.bestFaces);
    std::free(ch.currentFaces);
    std::free(ch.trialFaces);
    freeT(initial, n);
}
}  // namespace

void capHole(st_CAPHOLETOOLDATA* record)
{
    const double start = g_clock();
    st_MH* mh = record ? record->hole : nullptr;
    const OPTIONS* o = options.Obj();
    if (!mh || !o) return;
    if (o->capAutoSurface) {
        std::memmove(mh->capSurface, mh->holeSurface, sizeof mh->capSurface - 1);
        mh->capSurface[sizeof mh->capSurface - 1] = '\0';
    }
    // The name is ended here as well for the case that the automatic surface is off and the
    // buffer's own name is used.
    mh->capSurface[sizeof mh->capSurface - 1] = '\0';
    if (!o->capCapHole || mh->outlineCount <= 0) return;
    // The previous buffer is restored at the end, so g_mh does not keep pointing at this one after
    // the call.
    st_MH* held = g_mh;
    g_mh = mh;
    bool rightSide = true;
    for (int j = 0; j < mh->outlineCount; ++j) {
        if (!OutlineInside(mh, j)) continue;
        const int n = mh->outlineSizes[j];
        const int* idx = mh->outlines[j];
        if (isplanar(mh->points, idx, n, o->capMaxNonPlanarity)) {
            // fixDegeneratePoly is given a copy, so the outline stored in the buffer keeps its
            // corners.
            int* copy = Zeroed<int>(n);
            if (!copy) continue;
            std::memcpy(copy, idx, sizeof(int) * std::size_t(n));
            // The outline already runs the way its cap faces out. Its own corner frame would turn
            // it over whenever the first corner is reflex, so it is written as it is.
            if (fixDegeneratePoly(copy, mh->points, n)) addFace(mh->pointIds, copy, mh->capSurface, n);
            std::free(copy);
        } else if (n > 2) {
            SearchOutline(record, mh, j, start, rightSide);
        }
    }
    g_mh = held;
}
