#pragma once
// Planar helpers of the polygon algorithms: axis-plane tables, orientation and normals of index
// chains, segment and crossing tests, point-in-polygon, nearest points, spike (crack) removal and
// index-array utilities. A chain is a closed loop of indices into a point array: edge k runs from
// entry k to entry (k + 1) mod count. Segments a-b (parameter t) and c-d (parameter s) whose cross
// product lies strictly within +-1e-10 are parallel and never cross.

#include <cmath>

#include "core/foundation/Bbox.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/PlaneGeometry.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/sort/Sort.h"

// Axis-plane projection by view axis (e_PAxis 0 .. 5): the coordinate used as 2D x, as 2D y, and the
// normal coordinate. Entry 6 (no axis) is 0 so that a lookup with PAXIS_NONE stays in bounds.
inline constexpr int xaxis[7] = {2, 0, 0, 2, 0, 0, 0};
inline constexpr int yaxis[7] = {1, 2, 1, 1, 2, 1, 0};
inline constexpr int zaxis[7] = {0, 1, 2, 0, 1, 2, 0};

// Length below which a direction counts as the zero vector in the orientation sums.
template <class T>
constexpr double GeomZeroLength()
{
    return sizeof(T) == sizeof(float) ? 1e-5 : 1e-10;
}

// (index, distance) record of the nearest-point sort.
template <class T>
struct PntT {
    int idx;
    T dist;
};
template <class T>
struct SortOrder<PntT<T>> {
    static double Key(const PntT<T>& p) { return double(p.dist); }
};

// ---- orientation and normals ----

// True when the loop runs anticlockwise (sum of the signed turning angles above 0). Fewer than 3
// points give true.
template <class T>
bool CalcAcwOrient2D(const VectorArray<Vec2<T>, T>& pts);
// The same over the points the chain names, in chain order; no small-count shortcut.
template <class T>
bool CalcAcwOrient2D(const VectorArray<Vec2<T>, T>& pts, const DynamicArray<int>& chain);

// Normal of the chain's first corner (entries 0, 1 and the last); fewer than 3 entries give the
// zero vector and false.
template <class T>
bool CalculatePolNormTempl(const VectorArray<Vec3<T>, T>& pnts, const DynamicArray<int>& chain, Vec3<T>& n)
{
    const int c = chain.m_count;
    if (c < 3) {
        n = Vec3<T>(T(0), T(0), T(0));
        return false;
    }
    const Vec3<T>* p = pnts.m_array;
    return CalculatePolNormTempl(p[chain.m_array[0]], p[chain.m_array[1]], p[chain.m_array[c - 1]], n);
}

// Newell's area vector of the closed loop through the points (idx null: p[0 .. count)), else
// through p[idx[k]]: normal to a planar loop, anticlockwise about it, twice the area long.
template <class T>
Vec3<T> CalcNewellSum(const Vec3<T>* p, const int* idx, int count)
{
    Vec3<T> s(T(0), T(0), T(0));
    for (int k = 0; k < count; ++k) {
        const Vec3<T>& a = p[idx ? idx[k] : k];
        const int j = k + 1 < count ? k + 1 : 0;
        const Vec3<T>& b = p[idx ? idx[j] : j];
        s += Vec3<T>((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    }
    return s;
}

// Reverses the loop keeping entry 0 in place.
template <class T>
void FlipPolNorm(T* chain, int count)
{
    for (int j = 1; j <= (count - 1) / 2; ++j) {
        T t = chain[j];
        chain[j] = chain[count - j];
        chain[count - j] = t;
    }
}
template <class T>
void FlipPolNorm(DynamicArray<T>& chain)
{
    FlipPolNorm(chain.m_array, chain.m_count);
}

// Rotates the chain one place at a time until a corner yields a normal, then flips the chain when
// that normal points more than 90 degrees away from axis (result true). shift: the rotations made,
// -1 when no corner yields a normal (the chain is then back at its start).
template <class T>
bool _AlignPolNorm(int& shift, const VectorArray<Vec3<T>, T>& pnts, DynamicArray<int>& chain, const Vec3<T>& axis);

// ---- distances, projections, angles ----

double DistPntEdg(const Vec3<double>& p, const Vec3<double>& a, const Vec3<double>& b);
double DistPntEdgAxis(const Vec3<double>& p, const Vec3<double>& a, const Vec3<double>& b, int axis);
// ((p - a).(b - a)) / |b - a|^2; 0 for a zero-length segment. The edge form clamps to [0, 1].
double projectionPntToLineParam2D(const Vec2<double>& p, const Vec2<double>& a, const Vec2<double>& b);
double projectionPntToEdgeParam2D(const Vec2<double>& p, const Vec2<double>& a, const Vec2<double>& b);

// Unsigned angle between the vectors projected into the axis plane; -1 when either projection is zero.
double angle2VectorAxis(const Vec3<double>& u, const Vec3<double>& v, int axis);
// Unsigned angle at b between the unit directions towards a and towards c.
double angle3pnt2D(const Vec2<double>& a, const Vec2<double>& b, const Vec2<double>& c);
// Anticlockwise turn in [0, 2pi) from direction a->b to direction b->c in the axis plane (0 when
// either direction has no length).
double angle3pntACWportAxis(const Vec3<double>& a, const Vec3<double>& b, const Vec3<double>& c, int axis);

// Orientation of an open polyline from the turns at its inner points: +1.0 anticlockwise, -1.0
// otherwise (also for fewer than 3 points). Turns with a zero-length edge are skipped.
double checkACWarray2D(const Vec3<double>* p, int count);
double checkACWarray2DI(const Vec3<double>* p, const int* idx, int count);
double checkACWarrayportAxis(const Vec3<double>* p, int count, int axis);
double checkACWarrayportAxisI(const Vec3<double>* p, const int* idx, int count, int axis);

// Moves p along the ray from origin so that its distance becomes the nearest multiple of step
// (half a step rounds up). A step not above 1e-10 leaves p unchanged.
void quantizePntDist(Vec3<double>& p, const Vec3<double>& origin, double step);
// out's normal coordinate becomes b's; each plane coordinate a's plus 1 when b's is greater, else minus 1.
void quantizeToCross(Vec3<double>& out, const Vec3<double>& a, const Vec3<double>& b, int axis);

// ---- segments and crossings ----

// Closed segments (parameters snapped to the ends within 1e-4): touching at an end counts.
bool intersectClosedEdges(const Vec2<double>& a, const Vec2<double>& b, const Vec2<double>& c, const Vec2<double>& d);
// Open segments: a parameter within 1e-4 of either end is no crossing. The float form computes in
// single precision and compares in double.
template <class T>
bool IntersectOpenEdges(const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c, const Vec2<T>& d);
inline bool intersectOpenEdges(const Vec2<double>& a, const Vec2<double>& b, const Vec2<double>& c,
                               const Vec2<double>& d)
{
    return IntersectOpenEdges<double>(a, b, c, d);
}

// The segment a-b crosses some loop edge inside its own open part (1e-4 .. 0.9999), the edge taken
// with a margin of 1e-4 past both ends.
bool isConectionEdgePoly2D(const Vec2<double>& a, const Vec2<double>& b, const Vec2<double>* pts, const int* idx,
                           int count);
// Crossings of the segment with the closed loop pts[idx[0..count-1]]; a crossing through a corner
// (the one shared by the last edge and edge 0 included) counts once.
int intersectEdgePoly2D(const Vec2<double>& a, const Vec2<double>& b, const Vec2<double>* pts, const int* idx,
                        int count);
// Crossings of the open segment a-b (its ends open by tol) with the closed loop of pts; edges whose
// cached box misses the segment's are skipped without arithmetic. A crossing through a corner counts once.
template <class T>
int IntersectPolygonOpenEdge2D(const VectorArray<Vec2<T>, T>& pts, const DynamicArray<BBox2D<T, false>>& edgBoxes,
                               const Vec2<T>& a, const Vec2<T>& b, double tol);
// The same for long loops: whole runs of kOpenEdgeRun edges are skipped when the box of the run
// (CalcEdgeRunBoxes) misses the segment's. Same count as the form above.
inline constexpr int kOpenEdgeRun = 32;
template <class T>
int IntersectPolygonOpenEdge2D(const VectorArray<Vec2<T>, T>& pts, const DynamicArray<BBox2D<T, false>>& edgBoxes,
                               const DynamicArray<BBox2D<T, false>>& runBoxes, const Vec2<T>& a, const Vec2<T>& b,
                               double tol);
template <class T>
void CalcEdgeRunBoxes(DynamicArray<BBox2D<T, false>>& runs, const DynamicArray<BBox2D<T, false>>& edgBoxes);

// Odd crossing count of a slanted probe; a point equal to a loop point is outside. count >= 1.
bool isPntInsidePoly2D(const Vec2<double>& p, const Vec2<double>* pts, const int* idx, int count);
// 0: A inside B; 1: B inside A; 2: neither (or crossing).
int whichPolyInsidePoly2D(const Vec2<double>* pts, const int* idxA, const int* idxB, int countA, int countB);

// ---- nearest points (non-empty inputs) ----

// Index of the point nearest to p; the first among equals.
template <class T>
int CalculateNearestPnt2D(const VectorArray<Vec2<T>, T>& pts, const Vec2<T>& p);
// Chain position (not point index) whose point is nearest to p; the first among equals.
int CalculateNearestPnt3D(const VectorArray<Vec3<double>, double>& pnts, const DynamicArray<int>& chain,
                          const Vec3<double>& p);
// One (index, distance to centre) per point, ascending by distance (not stable).
template <class T>
void SortNearestPnt2D(DynamicArray<PntT<T>>& out, const VectorArray<Vec2<T>, T>& pts, const Vec2<T>& centre);

// ---- chain repair ----

// Removes spikes: corners whose previous point lies within tol of the line through the corner and
// the next point, folding back (angle below pi/2); the corner and its previous entry go. removed
// receives the chain positions taken out.
template <class I>
void FixPolygonCrack_angle(DynamicArray<int>& removed, const VectorArray<Vec3<double>, double>& pnts,
                           DynamicArray<I>& chain, double tol);
// Removes consecutive repeats and out-and-back spikes (X, A, T, A, Y -> X, A, Y); a chain left with
// 2 or fewer entries is emptied. removed (optional) receives the positions taken out. Result: repeats
// removed plus spikes found.
template <class I>
int FixPolygonCrack(DynamicArray<int>* removed, DynamicArray<I>& chain);

// ---- index-array utilities ----

// Appends src[0 .. n - 1]; a short buffer grows to exactly count + n (step is not used for growth).
template <class T>
T* addArrayToArray(T* buf, int& count, int& cap, const T* src, int n, int step)
{
    (void)step;
    return AddArrayToArray(buf, count, cap, src, n);
}

// A new buffer whose entry j is src[order[j]] (j < n); src is freed, count and capacity become n.
// Unchanged when the new buffer cannot be made or an order entry lies outside src.
template <class T>
T* repositionArray(T* src, int& count, int& cap, const int* order, int n)
{
    if (n <= 0) {
        ArrayFreeBuffer(src, cap);
        count = cap = 0;
        return nullptr;
    }
    for (int j = 0; j < n; ++j)
        if (order[j] < 0 || order[j] >= count) return src;
    T* fresh = ArrayResizeBuffer<T>(nullptr, 0, n);
    if (fresh == nullptr) return src;
    for (int j = 0; j < n; ++j) fresh[j] = src[order[j]];
    ArrayFreeBuffer(src, cap);
    count = cap = n;
    return fresh;
}

// Appends src[first .. last], wrapping (first .. end, then 0 .. last) when last < first.
template <class T>
T* getIntervalFromArray(T* dst, int& count, int& cap, const T* src, const int& srcCount, int first, int last)
{
    if (first < 0 || first >= srcCount || last < 0 || last >= srcCount) return dst;
    if (last >= first) return AddArrayToArray(dst, count, cap, src + first, last - first + 1);
    dst = AddArrayToArray(dst, count, cap, src + first, srcCount - first);
    return AddArrayToArray(dst, count, cap, src, last + 1);
}

// The first position j holding x whose next entry (cyclic) is y; else, at that j, the previous
// position when it holds y; -1 when no pair is found or the array has fewer than 2 entries.
template <class A, class T>
int ArrayFindTwoItemsSequenceFwdRevLoop(const A& arr, const T& x, const T& y)
{
    const int n = arr.m_count;
    if (n < 2) return -1;
    for (int j = 0; j < n; ++j) {
        if (!(arr.m_array[j] == x)) continue;
        if (arr.m_array[(j + 1) % n] == y) return j;
        const int p = (j + n - 1) % n;
        if (arr.m_array[p] == y) return p;
    }
    return -1;
}
