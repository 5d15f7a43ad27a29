// Planar helpers: orientation, distances and angles, crossings, point in polygon, nearest points, crack repair.

#include "core/mesh/geometry_common.h"

#include <cmath>

#include "core/foundation/ArrayFunction.h"
#include "core/foundation/StepRound.h"

namespace {

// A sine rather than a length: SegParams weighs it against both segment lengths, so scaling the
// input does not change which pairs count as parallel.
constexpr double kParallel = 1e-10;
// A share of an edge's length, not a distance: on an edge 10 units long it covers 0.001 units at
// each end.
constexpr double kEnd = 1e-4;

// Parameters t along a-b and s along c-d of the crossing of the two lines; false when parallel
// (the sine of their angle within kParallel, so that the test holds at every scale).
template <class T>
bool SegParams(const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c, const Vec2<T>& d, T& t, T& s)
{
    const Vec2<T> ab = b - a, cd = d - c, w = c - a;
    const T den = ab.Cross(cd);
    // The limit is compared squared, which avoids roots, and in double, because the product of two
    // squared lengths soon leaves the range of float.
    const double dd = double(den), la = double(ab.Dot(ab)), lc = double(cd.Dot(cd));
    // Written as a negated "greater than" so that NaN coordinates are refused too. A zero-length
    // segment gives 0 > 0 and is refused as well, so den is not zero below. t and s stay unwritten
    // on false; callers must not read them then.
    if (!(dd * dd > kParallel * kParallel * la * lc)) return false;
    // From a + t ab = c + s cd, crossing both sides with cd removes s, and with ab removes t. For
    // a = (0,0), b = (2,0), c = (1,-1), d = (1,1): w = (1,-1), den = 4, and both parameters come
    // out as 2 / 4 = 0.5.
    t = w.Cross(cd) / den;
    s = w.Cross(ab) / den;
    return true;
}

// The unit vector, or zero when not longer than the geometric zero of T.
template <class T>
Vec2<T> UnitOrZero(const Vec2<T>& v)
{
    const T l = v.Length();
    if (double(l) <= GeomZeroLength<T>()) return Vec2<T>(T(0), T(0));
    return v / l;
}

// Signed turn at a1 between the directions a0-a1 and a1-a2, positive anticlockwise. Angle carries
// no sign, so the cross product supplies it. A cross of exactly 0 adds nothing, which covers a
// repeated point, a straight corner and an exact reversal alike.
template <class T>
double TurnSum(const Vec2<T>& a0, const Vec2<T>& a1, const Vec2<T>& a2)
{
    const Vec2<T> a = UnitOrZero(a1 - a0), b = UnitOrZero(a2 - a1);
    const T cr = a.Cross(b);
    if (cr < T(0)) return -double(a.Angle(b));
    if (cr > T(0)) return double(a.Angle(b));
    return 0.0;
}

// Axes k and k + 3 read the same two coordinates, so opposite views are not mirrored and an
// orientation has the same sign in both. Axes 0 and 3 give (z, y) and axes 1 and 4 give (x, z),
// where anticlockwise turns about -x and -y; axes 2 and 5 give (x, y), about +z.
Vec2<double> AxisVec(const Vec3<double>& v, int axis) { return Vec2<double>(v[xaxis[axis]], v[yaxis[axis]]); }

// Distance from p to the segment a-b (to b when a = b), in 2D or 3D.
template <class V>
double DistPntSegment(const V& p, const V& a, const V& b)
{
    const V d = b - a;
    const double dd = d.Dot(d);
    if (dd == 0.0) return (p - b).Length();
    // Parameter of the foot of the perpendicular; outside 0 .. 1 the nearer end decides. For a =
    // (0,0), b = (2,0), p = (3,4) it is 6 / 4 = 1.5, so the result is the distance to b, the root
    // of 17.
    const double t = (p - a).Dot(d) / dd;
    if (t <= 0.0) return (p - a).Length();
    if (t >= 1.0) return (p - b).Length();
    return (p - (a + d * t)).Length();
}

// Sum of the signed turns at the inner points of an open polyline given by its 2D points.
template <class F>
double CheckAcw(int count, F&& at)
{
    if (count < 3) return -1.0;
    double sum = 0.0;
    // The polyline is not closed, so count points have count - 2 turns and the step from the last
    // point back to the first plays no part.
    for (int j = 0; j + 2 < count; ++j) {
        const Vec2<double> p0 = at(j), p1 = at(j + 1), p2 = at(j + 2);
        const Vec2<double> a = p1 - p0, b = p2 - p1;
        if (a.Length2() == 0.0 || b.Length2() == 0.0) continue;  // no direction, no turn
        const double ang = a.Angle(b);
        // A cross of exactly 0 takes the minus branch. Straight on, that subtracts an angle of 0,
        // but an exact reversal counts as -pi, where TurnSum would count nothing.
        sum += a.Cross(b) > 0.0 ? ang : -ang;
    }
    return sum > 0.0 ? 1.0 : -1.0;
}

// Counts the crossings of a segment with the edges of a closed ring taken in order, a crossing
// through a corner once: s is the crossing's parameter on edge k of count, within band of an end
// when it is at that corner.
struct RingCrossings {
    int hits = 0;
    // Starts at -2, not -1: for edge 0 the test endHit == k - 1 compares with -1, and a start
    // value of -1 would drop a crossing at the start of edge 0.
    int endHit = -2;         // the last edge that counted a crossing at its end
    bool startHit0 = false;  // edge 0 counted a crossing at its start, the corner the last edge ends at

    void Add(int k, int count, double s, double band)
    {
        if (s < band) {
            // The corner was already counted at the end of the previous edge. A segment through
            // the corner between edges 1 and 2 arrives as s = 1 on edge 1 (counted, endHit = 1)
            // and as s = 0 on edge 2 (dropped here). This works only when edges are added in
            // ascending order.
            if (endHit == k - 1) return;
            if (k == 0) startHit0 = true;
            ++hits;
        } else {
            if (s > 1.0 - band) {
                // The last edge ends where edge 0 starts. That corner was met first on edge 0, so
                // endHit cannot catch the repeat and startHit0 does.
                if (k == count - 1 && startHit0) return;
                endHit = k;
            }
            ++hits;
        }
    }
};

}  // namespace

namespace {

// The sign of the turn sum of a ring whose turns all go one way, without their angles: a sum of
// turns that are all negative is not positive; turns that are all positive sum to more than 0
// once one of them crosses well above rounding (its angle is then positive). -1 when the sum is
// needed: mixed or zero turns, points that are not finite, or only tiny positive turns.
template <class T, class At>
int OneWayTurns(int n, At&& at)
{
    // The cross product of unit vectors is the sine of the turn, so the float limit of 1e-2 is a
    // turn of about 0.6 degrees. Float needs the wider limit because its unit vectors carry larger
    // rounding.
    const T clear = T(sizeof(T) == sizeof(float) ? 1e-2 : 1e-6);
    int sign = 0;
    bool large = false;
    // The callable is asked for positions up to n + 1, so it has to wrap round the ring itself.
    for (int j = 0; j < n; ++j) {
        const Vec2<T> a = UnitOrZero(at(j + 1) - at(j)), b = UnitOrZero(at(j + 2) - at(j + 1));
        const T cr = a.Cross(b);
        if (cr < T(0) && sign <= 0) {
            sign = -1;
        } else if (cr > T(0) && sign >= 0) {
            sign = 1;
            large = large || cr > clear;
        } else {
            return -1;
        }
    }
    // 0 stands for a sum that is not positive and 1 for a positive one. An anticlockwise square
    // has four crosses of 1 and gives 1, the same square clockwise gives 0, and an L shape, whose
    // inner corner turns the other way, gives -1.
    if (sign < 0) return 0;
    return large ? 1 : -1;
}

}  // namespace

// Tries the sign test without angles first and adds up the angles only when that is undecided. A
// loop that does not cross itself turns through about 2pi in one direction or the other, far from
// rounding; a figure of eight sums to about 0, so its answer says little.
template <class T>
bool CalcAcwOrient2D(const VectorArray<Vec2<T>, T>& pts)
{
    const int n = pts.m_count;
    if (n < 3) return true;
    const Vec2<T>* p = pts.m_array;
    const int oneWay = OneWayTurns<T>(n, [p, n](int j) { return p[j % n]; });
    if (oneWay >= 0) return oneWay == 1;
    double sum = 0.0;
    for (int j = 0; j < n; ++j) sum += TurnSum(p[j], p[(j + 1) % n], p[(j + 2) % n]);
    return sum > 0.0;
}

// Unlike the form over all points, a chain of fewer than 3 entries gives false here: two entries
// only reverse direction, which turns by 0, and the sum has to be above 0.
template <class T>
bool CalcAcwOrient2D(const VectorArray<Vec2<T>, T>& pts, const DynamicArray<int>& chain)
{
    const int n = chain.m_count;
    const Vec2<T>* p = pts.m_array;
    const int* c = chain.m_array;
    if (n > 0) {
        const int oneWay = OneWayTurns<T>(n, [p, c, n](int j) { return p[c[j % n]]; });
        if (oneWay >= 0) return oneWay == 1;
    }
    double sum = 0.0;
    for (int j = 0; j < n; ++j) sum += TurnSum(p[c[j]], p[c[(j + 1) % n]], p[c[(j + 2) % n]]);
    return sum > 0.0;
}

template <class T>
bool _AlignPolNorm(int& shift, const VectorArray<Vec3<T>, T>& pnts, DynamicArray<int>& chain, const Vec3<T>& axis)
{
    const int n = chain.m_count;
    for (shift = 0; shift < n; ++shift) {
        Vec3<T> nrm;
        // The normal comes from the corner at entry 0, so a repeated or straight corner there
        // yields none, and the chain is rotated to bring another corner into that place.
        if (CalculatePolNormTempl(pnts, chain, nrm)) {
            if (double(nrm.Angle(axis)) > VEC_PI / 2) {
                // The flip leaves entry 0 where it is and swaps its two neighbours, so the corner
                // just measured now has the opposite normal. A normal at exactly 90 degrees to
                // axis does not cause a flip.
                FlipPolNorm(chain);
                return true;
            }
            return false;
        }
        ShiftArray(chain.m_array, n, 1);
    }
    shift = -1;
    return false;
}

double DistPntEdg(const Vec3<double>& p, const Vec3<double>& a, const Vec3<double>& b)
{
    return DistPntSegment(p, a, b);
}

// The distance is measured in the projection only. An edge running along the normal coordinate
// shrinks to one point there, and the result is the distance to that point.
double DistPntEdgAxis(const Vec3<double>& p, const Vec3<double>& a, const Vec3<double>& b, int axis)
{
    return DistPntSegment(AxisVec(p, axis), AxisVec(a, axis), AxisVec(b, axis));
}

// Not clamped: for a = (0,0), b = (4,0), p = (6,3) the result is 24 / 16 = 1.5, where the edge
// form below gives 1.
double projectionPntToLineParam2D(const Vec2<double>& p, const Vec2<double>& a, const Vec2<double>& b)
{
    const Vec2<double> d = b - a;
    const double dd = d.Dot(d);
    if (dd == 0.0) return 0.0;
    return (p - a).Dot(d) / dd;
}

double projectionPntToEdgeParam2D(const Vec2<double>& p, const Vec2<double>& a, const Vec2<double>& b)
{
    const double t = projectionPntToLineParam2D(p, a, b);
    return t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
}

double angle2VectorAxis(const Vec3<double>& u, const Vec3<double>& v, int axis)
{
    return AxisVec(u, axis).Angle(AxisVec(v, axis));
}

double angle3pnt2D(const Vec2<double>& a, const Vec2<double>& b, const Vec2<double>& c)
{
    return UnitOrZero(a - b).Angle(UnitOrZero(c - b));
}

double angle3pntACWportAxis(const Vec3<double>& a, const Vec3<double>& b, const Vec3<double>& c, int axis)
{
    const Vec2<double> u = UnitOrZero(AxisVec(b, axis) - AxisVec(a, axis));
    const Vec2<double> v = UnitOrZero(AxisVec(c, axis) - AxisVec(b, axis));
    const double ang = u.Angle(v);
    // Angle reports a vector without direction as a negative value; this has to be caught before
    // the cross product is used, or that value would be returned as a turn.
    if (ang < 0.0) return 0.0;
    // A clockwise turn is expressed as the rest of the full circle: from (1,0) to (0,-1) the angle
    // is pi/2 and the cross -1, so the result is 3pi/2.
    return u.Cross(v) < 0.0 ? VEC_2PI - ang : ang;
}

// Ignores z, so it answers as checkACWarrayportAxis does with axis 2 or 5.
double checkACWarray2D(const Vec3<double>* p, int count)
{
    return CheckAcw(count, [p](int j) { return Vec2<double>(p[j].x, p[j].y); });
}

double checkACWarray2DI(const Vec3<double>* p, const int* idx, int count)
{
    return CheckAcw(count, [p, idx](int j) { return Vec2<double>(p[idx[j]].x, p[idx[j]].y); });
}

double checkACWarrayportAxis(const Vec3<double>* p, int count, int axis)
{
    return CheckAcw(count, [p, axis](int j) { return AxisVec(p[j], axis); });
}

double checkACWarrayportAxisI(const Vec3<double>* p, const int* idx, int count, int axis)
{
    return CheckAcw(count, [p, idx, axis](int j) { return AxisVec(p[idx[j]], axis); });
}

void quantizePntDist(Vec3<double>& p, const Vec3<double>& origin, double step)
{
    const Vec3<double> d = p - origin;
    const double len = d.Length();
    double snapped = len;
    if (!RoundToStep(snapped, step)) return;
    // The test for 0 avoids 0 / 0 when p lies on origin. With origin (0,0,0), p = (0,3,4) and step
    // 2, the length 5 is 2.5 steps and becomes 6, which scales p by 1.2 to (0, 3.6, 4.8). A
    // distance below half a step puts p on origin.
    p = len == 0.0 ? origin : origin + d * (snapped / len);
}

void quantizeToCross(Vec3<double>& out, const Vec3<double>& a, const Vec3<double>& b, int axis)
{
    out[zaxis[axis]] = b[zaxis[axis]];
    const int xi = xaxis[axis], yi = yaxis[axis];
    // Only the side on which b lies matters, not how far: in the plane a = (5,5) and b = (9,2)
    // give (6,4). Equal coordinates step down by 1.
    out[xi] = b[xi] > a[xi] ? a[xi] + 1.0 : a[xi] - 1.0;
    out[yi] = b[yi] > a[yi] ? a[yi] + 1.0 : a[yi] - 1.0;
}

bool intersectClosedEdges(const Vec2<double>& a, const Vec2<double>& b, const Vec2<double>& c, const Vec2<double>& d)
{
    double t, s;
    // Parallel lines are refused here, so two collinear segments that overlap do not count as
    // touching.
    if (!SegParams(a, b, c, d, t, s)) return false;
    auto snap = [](double& x) {
        if (x > -kEnd && x < kEnd) x = 0.0;
        else if (x > 1.0 - kEnd && x < 1.0 + kEnd) x = 1.0;
    };
    // Snapping before the range test is what lets a touch just beyond an end count: t = -0.00005
    // becomes 0 and passes.
    snap(t);
    snap(s);
    return t >= 0.0 && t <= 1.0 && s >= 0.0 && s <= 1.0;
}

template <class T>
bool IntersectOpenEdges(const Vec2<T>& a, const Vec2<T>& b, const Vec2<T>& c, const Vec2<T>& d)
{
    T tt, ss;
    if (!SegParams(a, b, c, d, tt, ss)) return false;
    const double t = double(tt), s = double(ss);
    auto nearEnd = [](double x) { return (x > -kEnd && x < kEnd) || (x > 1.0 - kEnd && x < 1.0 + kEnd); };
    if (nearEnd(t) || nearEnd(s)) return false;
    // Values near an end are already gone, so this only rejects crossings that lie beyond one of
    // the segments.
    return t >= 0.0 && t <= 1.0 && s >= 0.0 && s <= 1.0;
}

bool isConectionEdgePoly2D(const Vec2<double>& a, const Vec2<double>& b, const Vec2<double>* pts, const int* idx,
                           int count)
{
    for (int k = 0; k < count; ++k) {
        double t, s;
        if (!SegParams(a, b, pts[idx[k]], pts[idx[(k + 1) % count]], t, s)) continue;
        // The two ranges differ on purpose in effect: a segment that merely starts or ends on the
        // loop is not connected to it, while one passing through a loop corner is.
        if (t > kEnd && t < 1.0 - kEnd && s > -kEnd && s < 1.0 + kEnd) return true;
    }
    return false;
}

int intersectEdgePoly2D(const Vec2<double>& a, const Vec2<double>& b, const Vec2<double>* pts, const int* idx,
                        int count)
{
    RingCrossings crossings;
    for (int k = 0; k < count; ++k) {
        double t, s;
        // An edge parallel to the segment is skipped and leaves endHit alone. A segment running
        // along edge k and past both its corners therefore counts twice, at the end of edge k - 1
        // and at the start of edge k + 1.
        if (!SegParams(a, b, pts[idx[k]], pts[idx[(k + 1) % count]], t, s)) continue;
        // The edge is taken a hair past both ends, so that rounding cannot lose a crossing through a
        // corner on both of its edges.
        if (t < 0.0 || t > 1.0 || s < -kEnd || s > 1.0 + kEnd) continue;
        // The band equals the margin allowed past the ends, so a crossing found only thanks to
        // that margin is always treated as one at the corner.
        crossings.Add(k, count, s, kEnd);
    }
    return crossings.hits;
}

namespace {

// With first set, the edge of the first crossing (or -1) instead of the count: the first crossing
// counted always adds one, so the count is not 0 exactly when there is one.
template <class T>
int OpenEdgeCrossings(const VectorArray<Vec2<T>, T>& pts, const DynamicArray<BBox2D<T, false>>& edgBoxes,
                      const DynamicArray<BBox2D<T, false>>* runBoxes, const Vec2<T>& a, const Vec2<T>& b, double tol,
                      bool first = false)
{
    if (first && (pts.m_count < 2 || edgBoxes.m_count < pts.m_count)) return -1;
    const int n = pts.m_count;
    if (n < 2 || edgBoxes.m_count < n) return 0;
    const double len = double((b - a).Length());
    if (!(len > 0.0)) return first ? -1 : 0;
    // tol is a length, while t is a share of the segment: tol 0.01 on a segment of length 10 gives
    // e = 0.001.
    const double e = tol / len;
    BBox2D<T, false> seg;
    seg.Set2Pnt(a, b);
    const Vec2<T>* p = pts.m_array;
    const BBox2D<T, false>* eb = edgBoxes.m_array;
    // Run boxes are used only when their number fits the loop exactly, for example 3 for 70 edges.
    // CalcEdgeRunBoxes leaves an empty array when it cannot allocate, and the search then falls
    // back to testing edge by edge.
    const bool runs = runBoxes != nullptr && runBoxes->m_count == (n + kOpenEdgeRun - 1) / kOpenEdgeRun;
    RingCrossings crossings;
    for (int k = 0; k < n; ++k) {
        // Skipping edges whose boxes miss the segment's leaves the end-hit bookkeeping as it is.
        if (runs && k % kOpenEdgeRun == 0 && !runBoxes->m_array[k / kOpenEdgeRun].IsBoxOverlap(seg, T(e))) {
            // Together with the loop's own ++k this lands on the first edge of the next run: 32
            // becomes 63, then 64. In a short last run k passes n and the loop ends.
            k += kOpenEdgeRun - 1;
            continue;
        }
        if (!eb[k].IsBoxOverlap(seg, T(e))) continue;
        const Vec2<T>& c = p[k];
        const Vec2<T>& d = p[k + 1 < n ? k + 1 : 0];
        T tt, ss;
        if (!SegParams(a, b, c, d, tt, ss)) continue;
        const double t = double(tt), s = double(ss);
        // The same tolerance as a share of this edge. SegParams has already refused an edge of
        // zero length, so it must stay ahead of this division.
        const double f = tol / double((d - c).Length());
        // The segment is shortened by tol at both ends and the loop edge lengthened by tol at
        // both, so a segment that starts on the loop does not cross it there, but one through a
        // corner is not lost between two edges.
        if (t < e || t > 1.0 - e || s < -f || s > 1.0 + f) continue;
        if (first) return k;
        crossings.Add(k, n, s, f);
    }
    return first ? -1 : crossings.hits;
}

}  // namespace

template <class T>
int IntersectPolygonOpenEdge2D(const VectorArray<Vec2<T>, T>& pts, const DynamicArray<BBox2D<T, false>>& edgBoxes,
                               const Vec2<T>& a, const Vec2<T>& b, double tol)
{
    // The cast is needed because T cannot be deduced from a bare nullptr against this pointer
    // parameter.
    return OpenEdgeCrossings(pts, edgBoxes, static_cast<const DynamicArray<BBox2D<T, false>>*>(nullptr), a, b, tol);
}

template <class T>
int IntersectPolygonOpenEdge2D(const VectorArray<Vec2<T>, T>& pts, const DynamicArray<BBox2D<T, false>>& edgBoxes,
                               const DynamicArray<BBox2D<T, false>>& runBoxes, const Vec2<T>& a, const Vec2<T>& b,
                               double tol)
{
    return OpenEdgeCrossings(pts, edgBoxes, &runBoxes, a, b, tol);
}

template <class T>
int FirstPolygonOpenEdge2D(const VectorArray<Vec2<T>, T>& pts, const DynamicArray<BBox2D<T, false>>& edgBoxes,
                           const Vec2<T>& a, const Vec2<T>& b, double tol)
{
    return OpenEdgeCrossings(pts, edgBoxes, static_cast<const DynamicArray<BBox2D<T, false>>*>(nullptr), a, b, tol,
                             true);
}

template <class T>
void CalcEdgeRunBoxes(DynamicArray<BBox2D<T, false>>& runs, const DynamicArray<BBox2D<T, false>>& edgBoxes)
{
    // Rounded up so that a short last run has a box too: 70 edges give runs 0 .. 31, 32 .. 63 and
    // 64 .. 69. OpenEdgeCrossings computes the same number, and both must change together.
    const int n = edgBoxes.m_count, r = (n + kOpenEdgeRun - 1) / kOpenEdgeRun;
    runs.ReAlloc(r);
    if (runs.m_count != r) {
        runs.ReAlloc(0);
        return;
    }
    for (int j = 0; j < r; ++j) {
        BBox2D<T, false>& box = runs.m_array[j];
        // Starts from the run's first edge box rather than an empty one, then grows by both
        // corners of each further box, which makes it the union of them.
        box = edgBoxes.m_array[j * kOpenEdgeRun];
        for (int k = j * kOpenEdgeRun + 1; k < n && k < (j + 1) * kOpenEdgeRun; ++k) {
            box.AddPnt(edgBoxes.m_array[k].min);
            box.AddPnt(edgBoxes.m_array[k].max);
        }
    }
}

bool isPntInsidePoly2D(const Vec2<double>& p, const Vec2<double>* pts, const int* idx, int count)
{
    if (count < 1) return false;
    double m = pts[idx[0]].x;
    for (int k = 1; k < count; ++k)
        if (pts[idx[k]].x > m) m = pts[idx[k]].x;
    // Using |m| puts the probe's end to the right of the whole ring for either sign: m = 10 gives
    // x = 20 and m = -10 gives x = 0. That end is surely outside, which is what makes an odd
    // number of crossings mean that p is inside. For p = (2,3) and m = 10 the end is (20, 3 +
    // 10/pi).
    const double am = std::fabs(m);
    // With m = 0 the probe would be horizontal and could run along an edge.
    const Vec2<double> end = m == 0.0 ? Vec2<double>(1.0, p.y + 1.0 / VEC_PI) : Vec2<double>(m + am, p.y + am / VEC_PI);
    if ((intersectEdgePoly2D(p, end, pts, idx, count) & 1) == 0) return false;
    // The comparison is exact, so a point a hair away from a corner keeps the answer of the
    // crossing count.
    for (int k = 0; k < count; ++k)
        if (pts[idx[k]] == p) return false;
    return true;
}

int whichPolyInsidePoly2D(const Vec2<double>* pts, const int* idxA, const int* idxB, int countA, int countB)
{
    if (countA < 1 || countB < 1) return 2;
    // The first corner of A picks which nesting is still possible, and every remaining corner then
    // has to agree. Only corners are tested, not edges. A corner equal to one of the other loop
    // counts as outside, so two identical loops give 2.
    if (isPntInsidePoly2D(pts[idxA[0]], pts, idxB, countB)) {
        for (int k = 1; k < countA; ++k)
            if (!isPntInsidePoly2D(pts[idxA[k]], pts, idxB, countB)) return 2;
        return 0;
    }
    for (int k = 0; k < countB; ++k)
        if (!isPntInsidePoly2D(pts[idxB[k]], pts, idxA, countA)) return 2;
    return 1;
}

template <class T>
int CalculateNearestPnt2D(const VectorArray<Vec2<T>, T>& pts, const Vec2<T>& p)
{
    const int n = pts.m_count;
    if (n < 1) return -1;
    int best = 0;
    T bestD = (pts.m_array[0] - p).Length2();
    for (int k = 1; k < n; ++k) {
        // Squared distances order the points as the distances do, without a root for each point.
        // The strict comparison below keeps the first of equal points.
        const T d = (pts.m_array[k] - p).Length2();
        if (d < bestD) {
            bestD = d;
            best = k;
        }
    }
    return best;
}

int CalculateNearestPnt3D(const VectorArray<Vec3<double>, double>& pnts, const DynamicArray<int>& chain,
                          const Vec3<double>& p)
{
    const int n = chain.m_count;
    if (n < 1) return -1;
    int best = 0;
    double bestD = (pnts.m_array[chain.m_array[0]] - p).Length();
    for (int k = 1; k < n; ++k) {
        const double d = (pnts.m_array[chain.m_array[k]] - p).Length();
        if (d < bestD) {
            bestD = d;
            best = k;
        }
    }
    return best;
}

template <class T>
void SortNearestPnt2D(DynamicArray<PntT<T>>& out, const VectorArray<Vec2<T>, T>& pts, const Vec2<T>& centre)
{
    const int n = pts.m_count;
    out.ReAlloc(n);
    // A count other than n means that the buffer could not be made; the caller then gets an empty
    // result instead of a partly filled one.
    if (out.m_count != n) {
        out.ReAlloc(0);
        return;
    }
    for (int k = 0; k < n; ++k) out.m_array[k] = PntT<T>{k, (pts.m_array[k] - centre).Length()};
    if (n > 1) SortArray<PntT<T>>(out.m_array, 0, n - 1);
}

template <class I>
void FixPolygonCrack_angle(DynamicArray<int>& removed, const VectorArray<Vec3<double>, double>& pnts,
                           DynamicArray<I>& chain, double tol)
{
    if (chain.m_count < 3) return;
    const Vec3<double>* p = pnts.m_array;
    int i = 0;
    while (i < chain.m_count && chain.m_count > 2) {
        const int c = chain.m_count;
        const Vec3<double>& P = p[chain.m_array[(i + c - 1) % c]];
        const Vec3<double>& C = p[chain.m_array[i]];
        const Vec3<double>& N = p[chain.m_array[(i + 1) % c]];
        // A repeated point has no direction: it is a repeat, not a spike, and stays for FixPolygonCrack.
        const double ang = (P - C).Angle(N - C);
        // Both tests are needed: a corner on a straight run also has its previous point on the
        // line, but at an angle near pi, while a spike folds back at an angle near 0. The test
        // against 0 drops the negative value that stands for no direction.
        if (P.DistLine(C, N) < tol && ang >= 0.0 && ang < VEC_PI / 2) {
            chain.m_array = DeleteItemInArray(chain.m_array, chain.m_count, i);
            // Positions refer to the chain as it stands at the moment of each removal, so they
            // must be replayed in the recorded order.
            removed.Add(i, 8);
            // After the removal the previous entry sits at i - 1, or at the end of the shortened
            // chain when i was 0. The loop condition leaves more than 2 entries before a pair is
            // removed, so these remainders never divide by 0.
            i = (i + chain.m_count - 1) % chain.m_count;
            chain.m_array = DeleteItemInArray(chain.m_array, chain.m_count, i);
            removed.Add(i, 8);
            i = (i + chain.m_count - 1) % chain.m_count;
        }
        ++i;
    }
}

template <class I>
int FixPolygonCrack(DynamicArray<int>* removed, DynamicArray<I>& chain)
{
    if (chain.m_count < 3) return 0;
    auto record = [removed](int pos) {
        if (removed) removed->Add(pos, 8);
    };
    int repairs = 0;
    // Runs backwards so that a removal does not shift the entries still to be looked at. The last
    // entry is compared with entry 0: [4,4,7,4] loses position 3, then position 0, and becomes
    // [4,7], which the end of the function empties.
    for (int i = chain.m_count - 1; i >= 0 && chain.m_count > 1; --i) {
        if (i >= chain.m_count) continue;
        if (chain.m_array[i] == chain.m_array[(i + 1) % chain.m_count]) {
            chain.m_array = DeleteItemInArray(chain.m_array, chain.m_count, i);
            record(i);
            ++repairs;
        }
    }
    DynamicArray<unsigned char> drop;
    // Removing a spike can expose another, so passes repeat until one finds none. In X A B C B D B
    // A Y the first pass takes out the tips C and D and leaves X A B A Y; the second takes out B
    // and leaves X A Y, three spikes in all.
    while (chain.m_count >= 4) {
        const int n = chain.m_count;
        drop.ReAlloc(n);
        if (drop.m_count != n) break;
        for (int j = 0; j < n; ++j) drop.m_array[j] = 0;
        const I* c = chain.m_array;
        int found = 0;
        for (int t = 0; t < n;) {
            if (!(c[(t + n - 1) % n] == c[(t + 1) % n])) {
                ++t;
                continue;
            }
            int w = 0;
            while (3 + 2 * (w + 1) <= n && c[((t - 2 - w) % n + n) % n] == c[(t + 2 + w) % n]) ++w;
            // w counts the further pairs that match outwards from the tip. In X B A T A B Y it is
            // 1, so B A T A goes and the second B stays to join X and Y. The double remainder is
            // needed because j can be negative when a spike spans the start of the chain.
            for (int j = t - 1 - w; j <= t + w; ++j) drop.m_array[(j % n + n) % n] = 1;
            ++found;
            t += w + 2;
        }
        if (found == 0) break;
        repairs += found;
        // From the back, so that the marks still ahead keep naming the right entries while the
        // chain shrinks.
        for (int j = n - 1; j >= 0; --j) {
            if (!drop.m_array[j]) continue;
            chain.m_array = DeleteItemInArray(chain.m_array, chain.m_count, j);
            record(j);
        }
    }
    if (chain.m_count <= 2) {
        // Recorded as position 0 each time, as if the entries were taken off the front one by one,
        // which keeps the list replayable. These removals do not add to repairs.
        for (int j = 0; j < chain.m_count; ++j) record(0);
        chain.m_count = 0;
    }
    return repairs;
}

// The templates are defined in this source file, so other sources can link only against the types
// instantiated here. A new template over T needs its line in this list.
#define KALDO_GEOMETRY_COMMON_INSTANCES(T)                                                                            \
    template bool CalcAcwOrient2D<T>(const VectorArray<Vec2<T>, T>&);                                                 \
    template bool CalcAcwOrient2D<T>(const VectorArray<Vec2<T>, T>&, const DynamicArray<int>&);                       \
    template bool _AlignPolNorm<T>(int&, const VectorArray<Vec3<T>, T>&, DynamicArray<int>&, const Vec3<T>&);         \
    template bool IntersectOpenEdges<T>(const Vec2<T>&, const Vec2<T>&, const Vec2<T>&, const Vec2<T>&);              \
    template int IntersectPolygonOpenEdge2D<T>(const VectorArray<Vec2<T>, T>&, const DynamicArray<BBox2D<T, false>>&, \
                                               const Vec2<T>&, const Vec2<T>&, double);                               \
    template int IntersectPolygonOpenEdge2D<T>(const VectorArray<Vec2<T>, T>&, const DynamicArray<BBox2D<T, false>>&, \
                                               const DynamicArray<BBox2D<T, false>>&, const Vec2<T>&, const Vec2<T>&, \
                                               double);                                                               \
    template int FirstPolygonOpenEdge2D<T>(const VectorArray<Vec2<T>, T>&, const DynamicArray<BBox2D<T, false>>&,     \
                                           const Vec2<T>&, const Vec2<T>&, double);                                   \
    template void CalcEdgeRunBoxes<T>(DynamicArray<BBox2D<T, false>>&, const DynamicArray<BBox2D<T, false>>&);        \
    template int CalculateNearestPnt2D<T>(const VectorArray<Vec2<T>, T>&, const Vec2<T>&);                            \
    template void SortNearestPnt2D<T>(DynamicArray<PntT<T>>&, const VectorArray<Vec2<T>, T>&, const Vec2<T>&);

KALDO_GEOMETRY_COMMON_INSTANCES(float)
KALDO_GEOMETRY_COMMON_INSTANCES(double)
#undef KALDO_GEOMETRY_COMMON_INSTANCES

template void FixPolygonCrack_angle<int>(DynamicArray<int>&, const VectorArray<Vec3<double>, double>&,
                                         DynamicArray<int>&, double);
// Chains of int are the only ones instantiated for the two crack repairs; another index type needs
// its own lines here.
template int FixPolygonCrack<int>(DynamicArray<int>*, DynamicArray<int>&);
