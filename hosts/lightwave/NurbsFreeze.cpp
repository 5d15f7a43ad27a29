// NurbsFreeze: the face and control-net tessellations of the 'WSUR' polygon type, in float.
#include "hosts/lightwave/NurbsFreeze.h"

#include <new>

#include "core/foundation/PlaneGeometry.h"
#include "core/mesh/Polygon2D.h"
#include "core/mesh/Triangulation.h"

namespace {
// Samples of a knot vector's span division: div per span (1 for degree 1), the end sample unless
// the direction wraps.
long long SpanSamples(const BKnot<float>& k, int div, bool closed)
{
    // Spans are the knot intervals left once degree knots are set aside at each end: 8 knots of
    // degree 3 give 8 - 6 - 1 = 1 span. With div 4 that is 5 samples, or 4 when the direction
    // wraps. Too few knots count as no samples instead of a negative number.
    const long long spans = k.m_count - 2LL * k.degree - 1;
    if (spans < 0) return 0;
    return spans * (k.degree < 2 ? 1 : div) + (closed ? 0 : 1);
}
long long IsoSamples(const BKnot<float>& k, int div)
{
    if (k.degree <= 1) return 2;
    const long long n = (long long)div * (k.m_count - 1 - 2LL * k.degree);
    return n > 0 ? n + 1 : 0;
}
// The angle between the face's normal and its first triangle's beyond which the triangles turn.
constexpr double kHalfPi = 1.5707963267948966;
}  // namespace

template <class T>
void NurbsFreeze<T>::Reset()
{
    // polSize goes back to 0 together with polygons, so an emptied mesh still meets CheckFreeze.
    loops.ResetMem();
    isoLines.ResetMem();
    polygons.ReAlloc(0);
    polSize = 0;
    normals.ReAlloc(0);
    points.ReAlloc(0);
}

template <class T>
void NurbsFreeze<T>::AllocFSurf(Container<NurbsCurve<T>>& curves, int divisions, bool wantNormals, bool triangulate)
{
    const int nc = curves.Count();
    // Without an outline nothing is touched, and curves[0] below can rely on there being one.
    if (nc == 0) return;
    long long total = 0;
    for (int c = 0; c < nc; ++c)
        for (int s = 0; s < curves[c]->segs.Count(); ++s) {
            BKnot<T> k;
            curves[c]->segs[s]->CalcKnot(k);
            total += SpanSamples(k, divisions, true);
        }
    // The limit is tested before the first point is made, so an oversized face leaves the mesh as
    // it was. The sum is 64-bit so that many segments cannot wrap it past the test.
    if (total > kMaxPoints) return;
    for (int c = 0; c < nc; ++c) {
        // All curves share one point array, and s marks where this one starts. An outline of 8
        // samples and a hole of 4 give the loops 0 to 7 and 8 to 11.
        const int s = points.m_count;
        // Closed, joins left out: no segment repeats its end point.
        BaseSegment<T>::CalcSpanDivPoints(points, curves[c]->segs, divisions, true, true);
        DynamicArray<int>* loop = loops.AddEmptyM(nc);
        if (!loop) {
            // A face lacking one of its loops would be wrong, so a failed allocation empties the
            // whole mesh.
            Reset();
            return;
        }
        // The extra place is for the start index that closes the loop further down.
        loop->ReAllocMem(points.m_count - s + 1);
        for (int i = s; i < points.m_count; ++i) loop->Add(i, points.m_count - s + 1);
    }

    Vec3<T> a, b, c, N(T(0), T(0), T(0));
    // (b, c, a) is a cyclic turn of (a, b, c), so the normal keeps the same side. N stays zero
    // when Calc3pnt fails.
    if (curves[0]->Calc3pnt(a, b, c)) CalculatePolNormTempl(b, c, a, N);

    if (loops[0]->m_count < 3) return;  // loops only
    Polygon2D<T> outline(points, *loops[0], true, true, false, nullptr, false);
    Container<Polygon2D<T>> holes;
    for (int h = 1; h < loops.Count(); ++h) {
        // Holes take the outline's coordinate system and turning sense, so that all the loops are
        // compared in one plane.
        auto* hole = new (std::nothrow) Polygon2D<T>(points, *loops[h], false, true, true, &outline.cs, outline.acw);
        if (!hole || !holes.Move(hole, loops.Count())) {
            Reset();
            return;
        }
    }
    DynamicArray<int> merged;
    // Outline and holes become one index list into points. It is made before the loops are closed,
    // because a repeated start index would add an edge of no length.
    AddPolHolesTemplate<T>(merged, outline, holes, T(1e-5));
    // Closed loops draw back to their start.
    for (int l = 0; l < loops.Count(); ++l) {
        DynamicArray<int>& loop = *loops[l];
        if (loop.m_count > 0) loop.Add(loop.m_array[0], 1);
    }

    if (triangulate) {
        VectorArray<Vec2<T>, T> uv;
        uv.ReAllocMem(merged.m_count);
        const CSys<T>& cs = outline.cs;
        for (int i = 0; i < merged.m_count; ++i) {
            // Projected on the outline's plane axes. uv[i] belongs to merged[i], so both must keep
            // the same order and length.
            const Vec3<T> d = points.m_array[merged.m_array[i]] - cs.origin;
            uv.Add(Vec2<T>(d.Dot(cs.I), d.Dot(cs.J)), merged.m_count);
        }
        DynamicArray<Vec3<int>> tris;
        TriplePolygon<T>(&tris, nullptr, uv, merged, outline.acw);
        if (tris.m_count > 0) {
            const Vec3<int>& t0 = tris.m_array[0];
            Vec3<T> N1(T(0), T(0), T(0));
            CalculatePolNormTempl(points.m_array[t0.x], points.m_array[t0.y], points.m_array[t0.z], N1);
            // Only the first triangle is measured, and the result turns them all; this relies on
            // TriplePolygon giving every triangle the same sense.
            const bool flip = double(N.Angle(N1)) > kHalfPi;
            polSize = 3;
            polygons.ReAllocMem(3 * tris.m_count);
            for (int t = 0; t < tris.m_count; ++t) {
                const Vec3<int>& q = tris.m_array[t];
                // Swapping the outer two corners reverses the winding: (4, 5, 6) becomes (6, 5,
                // 4).
                const int order[3] = {flip ? q.z : q.x, q.y, flip ? q.x : q.z};
                for (int k = 0; k < 3; ++k) polygons.Add(order[k], 3 * tris.m_count);
            }
        }
    } else {
        // Untriangulated, the whole merged list is a single polygon, so its size is the list's
        // length.
        polygons = merged;
        polSize = merged.m_count;
    }
    if (wantNormals) {
        // The face is flat, so every point gets the same normal, one per point as CheckFreeze
        // demands.
        normals.ReAllocMem(points.m_count);
        for (int i = 0; i < points.m_count; ++i) normals.Add(N, points.m_count);
    }
}

template <class T>
void NurbsFreeze<T>::AllocNSurf(NurbsSurface<T>& surface, int divisions, bool)
{
    const BKnot<T>& U = surface.knotU;
    const BKnot<T>& V = surface.knotV;
    const bool clampedU = U.IsClamped(), clampedV = V.IsClamped();
    // Every sample counted before anything is made.
    const long long nu = SpanSamples(U, divisions, !clampedU), nv = SpanSamples(V, divisions, !clampedV);
    const int pu = U.degree, pv = V.degree;
    const int cU = clampedU ? 1 : 0, cV = clampedV ? 1 : 0;
    const int tU = clampedU ? pu : 2 * pu, tV = clampedV ? pv : 2 * pv;
    // These counts repeat the bounds of the two iso-line loops at the end; change them together or
    // the limit no longer matches what is built. A U line runs along V, hence V's samples for
    // linesU.
    const long long linesU = U.m_count - cU - tU - 1 - cU, linesV = V.m_count - cV - tV - 1 - cV;
    const long long isoCount =
        (linesU > 0 ? linesU * IsoSamples(V, divisions) : 0) + (linesV > 0 ? linesV * IsoSamples(U, divisions) : 0);
    if (nu * nv + isoCount > kMaxPoints) return;

    VectorArray<Vec3<T>, T> nrms;
    const Vec2<int> n = surface.CalcSpanPntDiv(points, &nrms, divisions);
    normals.ReAllocMem(nrms.m_count);
    for (int i = 0; i < nrms.m_count; ++i) normals.Add(nrms.m_array[i], nrms.m_count);
    const int Nu = n.x, Nv = n.y;
    // No quad fits in fewer than two samples a side; points and normals stay, without quads, loops
    // or iso-lines.
    if (Nu < 2 || Nv < 2) return;

    polSize = 4;
    // With 5 samples a clamped direction has 4 cells. An unclamped one has 5, the last joining
    // sample 4 to sample 0 through the modulo below.
    const int cu = clampedU ? Nu - 1 : Nu, cv = clampedV ? Nv - 1 : Nv;
    polygons.ReAllocMem(4 * cu * cv);
    for (int i = 0; i < cu; ++i)
        for (int k = 0; k < cv; ++k) {
            const int i1 = (i + 1) % Nu, k1 = (k + 1) % Nv;
            // U runs fastest, so sample (i, k) is point i + k * Nu. With Nu = 5 the first quad is
            // 0, 5, 6, 1.
            const int q[4] = {i + k * Nu, i + k1 * Nu, i1 + k1 * Nu, i1 + k * Nu};
            for (int e : q) polygons.Add(e, 4 * cu * cv);
        }

    auto addLoop = [&](int first, int step, int count) {
        DynamicArray<int>* loop = loops.AddEmptyM(4);
        // A loop that cannot be allocated is left out; the others and the quads remain valid.
        if (!loop) return;
        loop->ReAllocMem(count);
        for (int j = 0; j < count; ++j) loop->Add(first + j * step, count);
    };
    // With both directions clamped the four edges follow one another round the net. For Nu = 5, Nv
    // = 3 they are 0 to 4 and 14 down to 10 here, then 4, 9, 14 and 10, 5, 0.
    if (clampedV) {
        addLoop(0, 1, Nu);
        addLoop(Nu * Nv - 1, -1, Nu);
    }
    if (clampedU) {
        addLoop(Nu - 1, Nu, Nv);
        addLoop((Nv - 1) * Nu, -Nu, Nv);
    }

    for (int k = cU; k < U.m_count - cU - tU - 1; ++k) {
        VectorArray<Vec3<T>, T>* line = isoLines.AddEmptyM(8);
        if (line) surface.EvaluateIsoUPoints(*line, U.IsoT(k, !clampedU), divisions);
    }
    for (int k = cV; k < V.m_count - cV - tV - 1; ++k) {
        VectorArray<Vec3<T>, T>* line = isoLines.AddEmptyM(8);
        if (line) surface.EvaluateIsoVPoints(*line, V.IsoT(k, !clampedV), divisions);
    }
}

// The member bodies live in this source, so another T needs its own instantiation here to link.
template class NurbsFreeze<float>;

bool CheckFreeze(const NurbsFreeze<float>& m, const char** why)
{
    auto fail = [why](const char* text) {
        if (why) *why = text;
        return false;
    };
    const int n = m.points.m_count;
    // polSize 0 is ruled out before the remainder is taken, which would otherwise divide by zero.
    if (m.polSize < 0 || (m.polygons.m_count > 0 && (m.polSize == 0 || m.polygons.m_count % m.polSize != 0)))
        return fail("the polygons are not a whole number of polygon sizes");
    for (int i = 0; i < m.polygons.m_count; ++i)
        if (m.polygons.m_array[i] < 0 || m.polygons.m_array[i] >= n) return fail("a polygon index is no point");
    if (m.normals.m_count != 0 && m.normals.m_count != n) return fail("the normals are not one per point");
    for (int l = 0; l < m.loops.Count(); ++l) {
        const DynamicArray<int>& loop = *m.loops[l];
        for (int i = 0; i < loop.m_count; ++i)
            if (loop.m_array[i] < 0 || loop.m_array[i] >= n) return fail("a loop index is no point");
    }
    // Iso-line samples lie outside points but count towards the same limit.
    long long samples = n;
    for (int l = 0; l < m.isoLines.Count(); ++l) samples += m.isoLines[l]->m_count;
    if (samples > NurbsFreeze<float>::kMaxPoints) return fail("more points than a mesh is built with");
    return true;
}
