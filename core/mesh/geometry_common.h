#pragma once
// Planar helpers of the polygon algorithms: axis-plane tables, orientation and normals of index
// chains, segment and crossing tests, point-in-polygon, nearest points, spike (crack) removal and
// index-array utilities. A chain is a closed loop of indices into a point array: edge k runs from
// entry k to entry (k + 1) mod count. Segments a-b (parameter t) and c-d (parameter s) whose cross
// product lies strictly within +-1e-10 are parallel and never cross.

#include <cmath>
#include <limits>

#include "core/foundation/Bbox.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/PlaneGeometry.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/sort/Compiler.h"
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
// (half a step rounds up, RoundToStep). A step RoundToStep refuses (not above 1e-10, not finite, a
// multiple beyond 32 bits) leaves p unchanged.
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
// The edge of the first crossing that IntersectPolygonOpenEdge2D would count, -1 when it counts
// none: a test of whether the segment crosses the loop, without the rest of the loop.
template <class T>
int FirstPolygonOpenEdge2D(const VectorArray<Vec2<T>, T>& pts, const DynamicArray<BBox2D<T, false>>& edgBoxes,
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

// ---- proven crossings (fast exact rejections of the bridge search) ----

// Rounding bounds for points whose coordinates all lie within reach of the origin. The tests below
// answer true only where the floating test they name answers true as well: a crossing well inside
// both segments, decided from four cross products with their rounding bounded; anything close to
// an end, near parallel or within rounding of a bound answers false, left to the floating test.
struct CrossingProof {
    double err = 0.0;  // bound of the rounding error of a cross product of coordinate differences
    double eps = 0.0;  // relative rounding of the coordinates' type
    double tol = 0.0;
    bool usable = false;  // false: no test may be used (coordinates too large or not finite, bad tol)
};

// A crossing that passes these tests also passes a box-and-segment check widened by at least 1e-9.
template <class T>
CrossingProof MakeCrossingProof(double reach, double tol)
{
    CrossingProof b;
    const double eps = double(std::numeric_limits<T>::epsilon());
    b.err = 64.0 * eps * reach * reach;
    b.eps = eps;
    b.tol = tol;
    // Below 1e-6 single-precision squares of coordinate differences could lose their precision.
    b.usable = reach >= 1e-6 && reach < 1e300 && tol >= 0.0 && tol < 1e300 &&
               8.0 * std::numeric_limits<double>::epsilon() * reach < 1e-9;
    return b;
}

namespace crossing_proof {

// The crossing's parameters along P-Q (t) and c-d (s) lie in t = aP / nt .. 1 - aQ / nt and
// s = ac / ns .. 1 - ad / ns; a floating test's own parameters lie within offNum / den of them.
struct Span {
    double aP, aQ, nt, ac, ad, ns, den, offNum;
};

template <class T>
KALDO_ALWAYS_INLINE bool ProvenSpan(const Vec2<T>& P, const Vec2<T>& Q, const Vec2<T>& c, const Vec2<T>& d,
                                    const CrossingProof& b, Span& w)
{
    const double px = double(P.x), py = double(P.y), qx = double(Q.x), qy = double(Q.y);
    const double cx = double(c.x), cy = double(c.y), dx = double(d.x), dy = double(d.y);
    const double ux = dx - cx, uy = dy - cy, vx = qx - px, vy = qy - py;
    const double sP = ux * (py - cy) - uy * (px - cx), sQ = ux * (qy - cy) - uy * (qx - cx);
    w.aP = std::fabs(sP) - b.err;
    w.aQ = std::fabs(sQ) - b.err;
    if (!(w.aP > 0.0) || !(w.aQ > 0.0) || (sP < 0.0) == (sQ < 0.0)) return false;
    const double sc = vx * (cy - py) - vy * (cx - px), sd = vx * (dy - py) - vy * (dx - px);
    w.ac = std::fabs(sc) - b.err;
    w.ad = std::fabs(sd) - b.err;
    if (!(w.ac > 0.0) || !(w.ad > 0.0) || (sc < 0.0) == (sd < 0.0)) return false;
    // The floating determinant is at least den = aP + aQ - err away from zero (beyond the parallel
    // limit); its parameters are off by at most 2 err / den plus the rounding of the divisions (with
    // room for this code's own rounding).
    w.den = w.aP + w.aQ - b.err;
    if (!(w.den > 2e-10)) return false;
    w.offNum = 2.0 * b.err + 8.0 * b.eps * w.den;
    w.nt = w.aP + w.aQ + 4.0 * b.err;
    w.ns = w.ac + w.ad + 4.0 * b.err;
    return true;
}

}  // namespace crossing_proof

// IntersectPolygonOpenEdge2D counts a crossing of a-b on the loop edge c-d (a loop of at least 2
// points with its edge boxes): the crossing lies more than tol from both ends of a-b and inside c-d.
template <class T>
KALDO_ALWAYS_INLINE bool ProvenOpenEdgeCrossing(const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c, const Vec2<T>& d,
                                                const CrossingProof& pr)
{
    crossing_proof::Span w;
    if (!crossing_proof::ProvenSpan(a, b, c, d, pr, w)) return false;
    // s within 0 .. 1: ac / ns >= off and ad / ns >= off.
    const double sOff = w.offNum * w.ns;
    if (!(w.ac * w.den >= sOff) || !(w.ad * w.den >= sOff)) return false;
    // tol / len <= t <= 1 - tol / len: with r = (aP - off nt) den, (r len)^2 >= (tol nt den)^2.
    const double tOff = w.offNum * w.nt;
    const double rP = w.aP * w.den - tOff, rQ = (w.aQ - 4.0 * pr.eps * w.nt) * w.den - tOff;
    if (!(rP > 0.0) || !(rQ > 0.0)) return false;
    const double vx = double(b.x) - double(a.x), vy = double(b.y) - double(a.y);
    const double len2 = (vx * vx + vy * vy) * (1.0 - 16.0 * pr.eps);
    const double tn = pr.tol * (1.0 + 16.0 * pr.eps) * w.nt * w.den;
    const double r = rP < rQ ? rP : rQ;
    return r * r * len2 >= tn * tn;
}

// IntersectOpenEdges(a, b, c, d) answers true: both parameters stay clear of the ends.
template <class T>
KALDO_ALWAYS_INLINE bool ProvenOpenEdgesCross(const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c, const Vec2<T>& d,
                                              const CrossingProof& pr)
{
    crossing_proof::Span w;
    if (!crossing_proof::ProvenSpan(a, b, c, d, pr, w)) return false;
    // Each parameter at least 1e-4 (and a hair) from both ends: x den >= (1e-4 + 1e-9) den + offNum.
    const double lt = (1e-4 + 1e-9) * w.den + w.offNum;
    return w.aP * w.den >= lt * w.nt && w.aQ * w.den >= lt * w.nt && w.ac * w.den >= lt * w.ns &&
           w.ad * w.den >= lt * w.ns;
}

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
template <class E, class T>
int ArrayFindTwoItemsSequenceFwdRevLoop(const E* a, int n, const T& x, const T& y)
{
    if (n < 2) return -1;
    for (int j = 0; j < n; ++j) {
        if (!(a[j] == x)) continue;
        if (a[(j + 1) % n] == y) return j;
        const int p = (j + n - 1) % n;
        if (a[p] == y) return p;
    }
    return -1;
}
template <class A, class T>
int ArrayFindTwoItemsSequenceFwdRevLoop(const A& arr, const T& x, const T& y)
{
    return ArrayFindTwoItemsSequenceFwdRevLoop(arr.m_array, arr.m_count, x, y);
}
