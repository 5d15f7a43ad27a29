/*
 * Makes rational quadratic arcs from three points (start, tangent corner, end) and builds circles,
 * ellipses and rounded paths on them, beside weighted and fitted curves and sweep frames.
 * AppendArcPiece, CircleCS and Pipe hand their points to AllocArc, and EllipseCS scales the output
 * of CircleCS. The Alloc methods fill the segment they are called on, while builders given a
 * container append new segments that it then owns. Control points lie in pw as (x*w, y*w, z*w, w),
 * and pnt holds a pool index for each, -1 while there is none.
 */
#pragma once
// Segments built from geometry: circular arcs, circles and ellipses as rational quadratic pieces,
// the iso-Bezier, lines, weighted, approximating and interpolating curves, the centre line of a
// pipe, the frames that carry a profile along a rail, the extruded clone, the conversion of any
// segment and the arc test. Members of NurbsSegment<T>; included at the end of NurbsSegment.h.

#include <cmath>
#include <limits>
#include <new>

#include "core/curves/CurveArrays.h"
#include "core/curves/NurbsSegment.h"

namespace nurbs_build {
// The corner of an arc piece of the circle of radius r about the origin, from angle a0 to a1: the
// tangents at its ends meet at r / cos(half the sweep) in the direction of its middle angle.
template <class T>
Vec3<T> ArcCorner(T r, double a0, double a1)
{
    // The half sweep must stay below a quarter turn, where cos(h) reaches 0 and the end tangents
    // become parallel. For r = 1 from 0 to pi/2, d is 1.4142 and the corner (1, 1, 0).
    const double m = (a0 + a1) * 0.5, h = (a1 - a0) * 0.5;
    const double d = double(r) / std::cos(h);
    return Vec3<T>(T(d * std::cos(m)), T(d * std::sin(m)), T(0));
}
template <class T>
Vec3<T> OnCircle(T r, double a)
{
    return Vec3<T>(T(double(r) * std::cos(a)), T(double(r) * std::sin(a)), T(0));
}
// Counter-clockwise angle from a to b in [0, 2pi), in double for both precisions; a zero
// direction counts as angle 0.
inline double AcwAngle(const Vec2<double>& a, const Vec2<double>& b)
{
    // The unsigned angle u is completed by the sign of the cross product: from (1, 0) to (0, -1) u
    // is pi/2, the cross product is -1, and the result is 3pi/2.
    const double u = a.Angle(b);
    if (u < 0) return 0;
    return a.Cross(b) < 0 ? VEC_2PI - u : u;
}
// The unit direction of the XY part; zero when that is shorter than 1e-10.
template <class T>
Vec2<double> PlaneDirection(const Vec3<T>& v)
{
    const Vec2<double> d(double(v.x), double(v.y));
    const double l = d.Length();
    if (!(l >= 1e-10)) return Vec2<double>(0, 0);
    return Vec2<double>(d.x / l, d.y / l);
}
template <class T>
bool Finite(const Vec3<T>& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace nurbs_build

// Legs AC and BC must be equally long for a circular arc. The angle at A between chord and leg is
// then half the sweep, and its cosine is the middle weight: A (1, 0), C (1, 1), B (0, 1) give 45
// degrees and 0.7071.
template <class T>
void NurbsSegment<T>::AllocArc(const V3& A, const V3& C, const V3& B)
{
    if (pnt.m_count != 3) FillIndices(3, -1);
    const T w = T(std::cos(double((B - A).Angle(C - A))));
    pw.m_count = 0;
    pw.Add(V4(A.x, A.y, A.z, T(1)), 3);
    pw.Add(V4(C.x * w, C.y * w, C.z * w, w), 3);
    pw.Add(V4(B.x, B.y, B.z, T(1)), 3);
    knot.AllocDefKnot(2, KNOT_CLAMPED, 3);
    arcs.Reset();
    this->closed = false;
    this->box.Set2Pnt(A, B);
    this->box.AddPnt(C);
}

// The indices are written before the other overload runs, because that one resets them to -1
// unless there are already three.
template <class T>
void NurbsSegment<T>::AllocArc(const Pos& pos, int i0, int i1, int i2)
{
    FillIndices(3, -1);
    if (pnt.m_count != 3) return;
    pnt.m_array[0] = i0;
    pnt.m_array[1] = i1;
    pnt.m_array[2] = i2;
    AllocArc(pos.m_array[i0], pos.m_array[i1], pos.m_array[i2]);
}

template <class T>
void NurbsSegment<T>::AppendArcPiece(Container<Base>& out, T r, double a0, double a1, int grow)
{
    const V3 A = nurbs_build::OnCircle(r, a0), B = nurbs_build::OnCircle(r, a1);
    NurbsSegment* s = new (std::nothrow) NurbsSegment();
    if (s == nullptr) return;
    s->AllocArc(A, nurbs_build::ArcCorner(r, a0, a1), B);
    if (s->pw.m_count != 3) {
        delete s;
        return;
    }
    out.Move(s, grow);
}

template <class T>
void NurbsSegment<T>::ArcCS(Container<Base>& out, T radius, T angle)
{
    if (!(angle != T(0)) || !std::isfinite(angle) || !(radius != T(0)) || !std::isfinite(radius)) return;
    const double a = double(angle);
    // n + 1 equal pieces keep each one below half a turn: pi gives two quarter turns, 2pi three
    // pieces of 120 degrees. A negative angle keeps its sign, so its pieces run clockwise.
    const int n = int(std::floor(std::fabs(a) / VEC_PI));
    for (int k = 0; k <= n; ++k) {
        const double a0 = a * k / (n + 1), a1 = k == n ? a : a * (k + 1) / (n + 1);
        AppendArcPiece(out, radius, a0, a1, n + 1);
    }
}

template <class T>
void NurbsSegment<T>::ArcCS(Container<Base>& out, const V3& start, const V3& end)
{
    const T radius = start.Length();
    if (!(radius > T(0)) || radius > T(2e8) || !nurbs_build::Finite(end)) return;
    const Vec2<double> x(1, 0);
    const Vec2<double> ds = nurbs_build::PlaneDirection(start), de = nurbs_build::PlaneDirection(end);
    const double a0 = nurbs_build::AcwAngle(x, ds);
    double sweep = nurbs_build::AcwAngle(ds, de);
    // Equal directions mean a full turn, not an empty arc: start (2, 0, 0) and end (5, 0, 0) give
    // four quarters.
    if (sweep == 0) sweep = VEC_2PI;
    const int n = int(std::ceil(sweep / (VEC_PI / 2)));
    for (int k = 0; k < n; ++k) {
        const double b0 = a0 + k * sweep / n, b1 = k == n - 1 ? a0 + sweep : a0 + (k + 1) * sweep / n;
        AppendArcPiece(out, radius, b0, b1, n);
    }
}

template <class T>
void NurbsSegment<T>::CircleCS(Container<Base>& out, T r)
{
    if (!(r != T(0)) || !std::isfinite(r)) return;
    const T z = T(0);
    // Even entries lie on the circle, odd ones are corners of the square around it. Quarter k
    // takes entries 2k to 2k + 2, wrapping so that the last one (6, 7, 0) ends where the first
    // began.
    const V3 c[8] = {{z, -r, z}, {r, -r, z}, {r, z, z}, {r, r, z}, {z, r, z}, {-r, r, z}, {-r, z, z}, {-r, -r, z}};
    for (int k = 0; k < 4; ++k) {
        NurbsSegment* s = new (std::nothrow) NurbsSegment();
        if (s == nullptr) return;
        s->AllocArc(c[2 * k], c[2 * k + 1], c[(2 * k + 2) % 8]);
        out.Move(s, 4);
    }
}

template <class T>
void NurbsSegment<T>::EllipseCS(Container<Base>& out, T a, T b)
{
    if (!(a > T(0)) || !(b > T(0)) || !std::isfinite(a) || !std::isfinite(b)) return;
    Container<Base> circle;
    CircleCS(circle, a);
    // Scaling along the axes keeps the weights valid, so the circle's quarters become the
    // ellipse's: a = 2 and b = 1 halve y.
    const V2 s(T(1), b / a);
    for (int k = 0; k < circle.Count(); ++k) {
        circle.m_array[k]->Scale2D(s);
        out.Move(circle.m_array[k], 4);
        // The slot is emptied so that the scratch container does not delete a segment that now
        // belongs to out.
        circle.m_array[k] = nullptr;
    }
}

template <class T>
void NurbsSegment<T>::AllocIsoBezier(const BRay<T>& r0, const V3& P1, const V3& P2, const BRay<T>& r1)
{
    Pos Q;
    Q.Add(r0.origin, 4);
    Q.Add(P1, 4);
    Q.Add(P2, 4);
    Q.Add(r1.origin, 4);
    DynamicArray<T> params;
    arcs.Reset();
    if (Q.m_count != 4 || !GlobalCurveInterp(Q, 3, false, false, knot, pw, params)) {
        Clear();
        return;
    }
    FillIndices(pw.m_count, -1);
    this->closed = false;
    this->FixEndNormals(r0, r1);
    RefreshBox();
}

template <class T>
NurbsSegment<T>* NurbsSegment<T>::CreateTanLine(const V3& P, const V3& D, T s)
{
    return new (std::nothrow) NurbsSegment(P, P + D * s);
}

// Refused input returns before anything is changed, so a fresh segment stays empty, which Curve
// takes as failure.
template <class T>
void NurbsSegment<T>::AllocSeg(const Pos& points, const DynamicArray<T>& weights, int degree, bool closedSeg)
{
    const int n = points.m_count;
    if (n < 2 || weights.m_count < n || degree < 1) return;
    for (int j = 0; j < n; ++j)
        if (!(weights.m_array[j] > T(0)) || !std::isfinite(weights.m_array[j]) ||
            !nurbs_build::Finite(points.m_array[j]))
            return;
    // A closed curve repeats its first p points at the end: four points at degree 3 give the
    // control points 0 1 2 3 0 1 2. With few points the degree drops to n - 1, and with fewer
    // points than the degree asked for the curve stays open.
    const bool closedCurve = closedSeg && n >= degree;
    int p = degree < n - 1 ? degree : n - 1;
    if (p > 3) p = 3;
    const int count = closedCurve ? n + p : n;
    pnt.m_count = pw.m_count = 0;
    for (int j = 0; j < count; ++j) {
        const T w = weights.m_array[j % n];
        const V3& P = points.m_array[j % n];
        pnt.Add(-1, count);
        pw.Add(V4(P.x * w, P.y * w, P.z * w, w), count);
    }
    if (pw.m_count != count || pnt.m_count != count ||
        !knot.AllocDefKnot(p, closedCurve ? KNOT_UNCLAMPED : KNOT_CLAMPED, count)) {
        Clear();
        return;
    }
    arcs.Reset();
    this->closed = closedCurve;
    this->box.Set2Pnt(points.m_array[0], points.m_array[0]);
    for (int j = 1; j < n; ++j) this->box.AddPnt(points.m_array[j]);
}

template <class T>
void NurbsSegment<T>::Curve(Container<Base>& out, const Pos& points, const DynamicArray<T>& weights, int degree,
                            bool closedSeg)
{
    NurbsSegment* s = new (std::nothrow) NurbsSegment();
    if (s == nullptr) return;
    s->AllocSeg(points, weights, degree, closedSeg);
    if (s->pw.m_count == 0) {
        delete s;
        return;
    }
    out.Move(s, 1);
}

template <class T>
void NurbsSegment<T>::AllocAprox(DynamicArray<T>& params, const Pos& points, int degree, int count)
{
    if (points.m_count < 2 || degree < 1 || degree > 3) return;
    pw.m_count = 0;
    if (!GlobalCurveAprox(points, degree, count - 1, knot, pw, params)) {
        Clear();
        return;
    }
    TakeFit(points, false);
}

template <class T>
void NurbsSegment<T>::AllocInterp(DynamicArray<T>& params, Pos& points, int degree, bool closedSeg)
{
    if (points.m_count < 2 || degree < 1 || degree > 3) return;
    pw.m_count = 0;
    if (!GlobalCurveInterp(points, degree, closedSeg, false, knot, pw, params)) {
        Clear();
        return;
    }
    TakeFit(points, closedSeg);
}

// Finishes a fit whose knots and pw are in place. The box spans the data points, of which there
// must be at least one; both callers demand two.
template <class T>
void NurbsSegment<T>::TakeFit(const Pos& points, bool closedSeg)
{
    FillIndices(pw.m_count, -1);
    if (pnt.m_count != pw.m_count) {
        Clear();
        return;
    }
    arcs.Reset();
    this->closed = closedSeg;
    this->box.Set2Pnt(points.m_array[0], points.m_array[0]);
    for (int j = 1; j < points.m_count; ++j) this->box.AddPnt(points.m_array[j]);
}

template <class T>
void NurbsSegment<T>::Pipe(Container<Base>& out, const Pos& points, const DynamicArray<T>& radii, bool closedPath,
                           T tol)
{
    const int n = points.m_count;
    if (n < 2 || radii.m_count < n) return;
    for (int k = 0; k < n; ++k)
        if (!nurbs_build::Finite(points.m_array[k])) return;
    // Trims at the corners; none below 0.001 rad (a path doubling back) or for a radius <= 0.
    DynamicArray<T> trim;
    trim.ReAlloc(n);
    if (trim.m_count != n) return;
    for (int k = 0; k < n; ++k) {
        trim.m_array[k] = T(0);
        if (!closedPath && (k == 0 || k == n - 1)) continue;
        const V3& v = points.m_array[k];
        V3 a = points.m_array[(k + n - 1) % n] - v, b = points.m_array[(k + 1) % n] - v;
        a.Normalize();
        b.Normalize();
        // theta is the angle between the legs seen from the corner, pi on a straight path. The
        // rounding circle touches both legs at r / tan(theta / 2): a right angle with r = 2 trims
        // 2 from each leg.
        const double theta = std::acos(double(V3::AngleCos(a, b)));
        const T r = radii.m_array[k];
        if (theta < 0.001 || !(r > T(0)) || !std::isfinite(r)) continue;
        trim.m_array[k] = T(double(r) / std::tan(theta / 2));
    }
    // The legs' trimmed ends; a leg whose trims meet collapses onto one point.
    const int legs = closedPath ? n : n - 1;
    Pos s0, s1;
    DynamicArray<bool> line;
    s0.ReAlloc(legs);
    s1.ReAlloc(legs);
    line.ReAlloc(legs);
    if (s0.m_count != legs || s1.m_count != legs || line.m_count != legs) return;
    for (int k = 0; k < legs; ++k) {
        const V3 a = points.m_array[k], b = points.m_array[(k + 1) % n];
        const T s = trim.m_array[k], e = trim.m_array[(k + 1) % n];
        const T L = std::sqrt((b - a).Length2());
        // Trims that do not fit share the leg in proportion: 2 and 2 on a leg of length 3 meet 1.5
        // from a. The first condition keeps a zero sum out of the division.
        if (s + e > T(0) && s + e > L - tol) {
            s0.m_array[k] = s1.m_array[k] = a + (b - a) * (s / (s + e));
            line.m_array[k] = false;
        } else {
            const V3 u = L > T(0) ? (b - a) / L : V3(T(0), T(0), T(0));
            s0.m_array[k] = a + u * s;
            s1.m_array[k] = b - u * e;
            line.m_array[k] = true;
        }
    }
    for (int k = 0; k < legs; ++k) {
        if (line.m_array[k]) {
            NurbsSegment* l = new (std::nothrow) NurbsSegment(s0.m_array[k], s1.m_array[k]);
            if (l == nullptr) return;
            out.Move(l, 2 * legs);
        }
        const int v = (k + 1) % n;
        // The arc after leg k leads into leg k + 1, so an open path has none after its last leg.
        if (!(trim.m_array[v] > tol) || (!closedPath && k + 1 >= legs)) continue;
        NurbsSegment* f = new (std::nothrow) NurbsSegment();
        if (f == nullptr) return;
        f->AllocArc(s1.m_array[k], points.m_array[v], s0.m_array[(k + 1) % legs]);
        out.Move(f, 2 * legs);
    }
}

// Appends one frame list per path segment behind those already in frames. The lists are made
// before the first is filled, so list first + k belongs to segment k even when it stays empty.
template <class T>
void NurbsSegment<T>::CreateRail(Container<DynamicArray<CSys<T>>>& frames, const Container<Base>& path,
                                 int subdivisions, const V3* up, bool closedPath, T)
{
    const int first = frames.Count();
    for (int k = 0; k < path.Count(); ++k) {
        DynamicArray<CSys<T>>* list = new (std::nothrow) DynamicArray<CSys<T>>();
        if (list == nullptr) return;
        frames.Move(list, path.Count());
    }
    if (frames.Count() != first + path.Count()) return;
    bool started = false;
    CSys<T> prev;
    for (int k = 0; k < path.Count(); ++k) {
        const Base& seg = *path[k];
        DynamicArray<T> ts;
        seg.CalcIsoT(ts, false);
        if (seg.IsCurve()) ArraySubDivide<DynamicArray<T>, T>(ts, subdivisions);
        DynamicArray<BRay<T>> rays;
        seg.CalcTan(rays, ts);
        DynamicArray<CSys<T>>& list = *frames[first + k];
        for (int i = 0; i < rays.m_count; ++i) {
            const V3 o = rays.m_array[i].origin, K = -rays.m_array[i].direction;
            CSys<T> f;
            if (!started) {
                started = true;
                bool ok = false;
                // The first frame needs a second direction beside K. With up given, that is tried
                // first, then the directions from segment ends to this point; without it, the X, Y
                // and Z axes in turn.
                if (up != nullptr) {
                    ok = f.AllocK(o, K, *up);
                    for (int j = 0; !ok && j < path.Count(); ++j) {
                        V3 e;
                        path[j]->CalcEndCP(e);
                        V3 h = o - e;
                        if (h.Normalize()) ok = f.AllocK(o, K, h);
                    }
                } else {
                    const V3 axes[3] = {V3(T(1), T(0), T(0)), V3(T(0), T(1), T(0)), V3(T(0), T(0), T(1))};
                    for (int j = 0; !ok && j < 3; ++j) ok = f.AllocK(o, K, axes[j]);
                }
            } else {
                // Turning the previous frame onto the new K carries the orientation along, also
                // from one segment to the next, where a frame built afresh could jump about the
                // rail.
                f = prev;
                f.AlignK(K);
                f.origin = o;
            }
            list.Add(f, rays.m_count);
            prev = f;
        }
    }
    // Mitres at the joints, except where the rail turns back on itself.
    const int joints = closedPath ? path.Count() : path.Count() - 1;
    // Three segments have joints 0-1 and 1-2, and 2-0 as well when closed. Both frames at a joint
    // get the same axes; for nearly opposite K the mean would vanish.
    for (int k = 0; k < joints; ++k) {
        DynamicArray<CSys<T>>& a = *frames[first + k];
        DynamicArray<CSys<T>>& b = *frames[first + (k + 1) % path.Count()];
        if (a.m_count == 0 || b.m_count == 0) continue;
        CSys<T>& fa = a.m_array[a.m_count - 1];
        CSys<T>& fb = b.m_array[0];
        if (std::acos(double(V3::AngleCos(fa.K, fb.K))) > VEC_PI - 0.001) continue;
        V3 m;
        m.MeanVecScale(fa.I, fb.I);
        fa.I = fb.I = m;
        m.MeanVecScale(fa.J, fb.J);
        fa.J = fb.J = m;
        m.MeanVecScale(fa.K, fb.K);
        fa.K = fb.K = m;
    }
}

// rays is indexed by pool index, so a control point without an index inside it makes the result
// null. The caller owns the clone.
template <class T>
BaseSegment<T>* NurbsSegment<T>::CloneExtrude(const DynamicArray<BRay<T>>& rays, T d) const
{
    const int n = pw.m_count;
    if (n < 2 || pnt.m_count != n) return nullptr;
    for (int j = 0; j < n; ++j)
        if (pnt.m_array[j] < 0 || pnt.m_array[j] >= rays.m_count) return nullptr;
    NurbsSegment* s = new (std::nothrow) NurbsSegment(*this, true);
    if (s == nullptr) return nullptr;
    if (s->pw.m_count != n) {
        delete s;
        return nullptr;
    }
    // Control point k moves towards its target at its own iso parameter; in a periodic segment
    // that is IsoClosedT(k) (the knots U[p + k] belong to the next control point), control point 0
    // acting there as its wrapped copy N.
    const int nd = this->closed ? n - knot.degree : n;
    DynamicArray<IdxItem<T>> items;
    if (this->closed) {
        knot.CalcIsoIdxT(items, true, false);
        if (items.m_count > 0) items.m_array[0].index = nd;
    } else {
        DynamicArray<T> ts;
        CalcIsoT(ts, false);
        for (int k = 0; k < ts.m_count && k < nd; ++k) items.Add(IdxItem<T>{k, ts.m_array[k]}, nd);
    }
    const int c = items.m_count < nd ? items.m_count : nd;
    auto target = [&](int k) {
        const BRay<T>& r = rays.m_array[pnt.m_array[k]];
        return r.origin + r.direction * d;
    };
    auto move = [&](int k) { return s->ReposCP(target(k), items.m_array[k], nd); };
    // Moving one control point also shifts the curve near its neighbours, so the pass repeats
    // while the sum of the moves shrinks, at most kExtrudeRounds times. A NaN sum ends it too.
    auto rounds = [&](int k0, int k1) {
        T last = std::numeric_limits<T>::max();
        for (int round = 0; round < kExtrudeRounds; ++round) {
            T sum = T(0);
            for (int k = k0; k < k1; ++k) sum += move(k);
            if (!(sum < last)) break;
            last = sum;
        }
    };
    // A periodic segment has no ends, so its points are iterated together; an open one places both
    // ends once and then iterates the inner points.
    if (this->closed) {
        rounds(0, c);
    } else if (c >= 2) {
        move(0);
        move(c - 1);
        if (c >= 3) rounds(1, c - 1);
    }
    s->RefreshClosed();
    s->RefreshBox();
    return s;
}

// The result belongs to the caller and is null when memory is short. A line is rebuilt from its
// end positions, so its pool indices are put back afterwards.
template <class T>
NurbsSegment<T>* NurbsSegment<T>::CloneNSeg(const Base& seg)
{
    NurbsSegment* s = new (std::nothrow) NurbsSegment();
    if (s == nullptr) return nullptr;
    if (seg.IsLine()) {
        V3 a, b;
        seg.CalcStartCP(a);
        seg.CalcEndCP(b);
        DynamicArray<int> idx;
        seg.ExportPnt(idx);
        s->AllocLine(a, b);
        if (idx.m_count == 2 && s->pnt.m_count == 2) {
            s->pnt.m_array[0] = idx.m_array[0];
            s->pnt.m_array[1] = idx.m_array[1];
        }
        if (seg.id >= 0) s->id = seg.id;
        return s;
    }
    s->Copy(seg, false);
    return s;
}

// Tests what AllocArc builds: equal legs, equal end weights, and a weight ratio equal to the
// cosine of the angle at A, 0.7071 for a quarter circle. tol bounds lengths and weights alike.
template <class T>
bool NurbsSegment<T>::IsArc(T tol) const
{
    if (pw.m_count != 3 || knot.degree != 2) return false;
    const V3 A = CartesianCP(0), C = CartesianCP(1), B = CartesianCP(2);
    const T wA = pw.m_array[0].w, wC = pw.m_array[1].w, wB = pw.m_array[2].w;
    const T ac = std::sqrt((A - C).Length2()), bc = std::sqrt((B - C).Length2());
    const T cosA = T(std::cos(double((B - A).Angle(C - A))));
    return std::fabs(ac - bc) <= tol && std::fabs(wA - wB) <= tol && std::fabs(wC / wA - cosA) <= tol;
}
