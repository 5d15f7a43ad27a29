// CRail: frames along a rail with their mitres, sizes and turns from handles, and the swept shape with its caps.

#include "core/mesh/CRail.h"

#include "core/curves/NurbsSegment.h"
#include "core/mesh/Polys.h"
#include "core/mesh/geometry_common.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <typeinfo>
#include <utility>

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;

constexpr double kAngleZero = 0.001;
constexpr double kPosZero = 1e-10;

template <class T>
bool Refit(FixArray<T>& a, int n)
{
    ArrayFreeBuffer(a.m_array, a.m_length);
    a.m_array = nullptr;
    a.m_length = 0;
    return n < 1 || a.Alloc(n);
}

V3 Unit(V3 v)
{
    v.Normalize();
    return v;
}

void CopyAxes(CSys<double>& out, const CSys<double>& src)
{
    out.I = src.I;
    out.J = src.J;
    out.K = src.K;
}

bool SamePos(const V3& a, const V3& b)
{
    return std::fabs(a.x - b.x) <= kPosZero && std::fabs(a.y - b.y) <= kPosZero && std::fabs(a.z - b.z) <= kPosZero;
}

// A NURBS segment's points and tangents are a function of its knots and weighted points alone.
const NurbsSegment<double>* AsNurbs(const BaseSegment<double>* s)
{
    return s && typeid(*s) == typeid(NurbsSegment<double>) ? static_cast<const NurbsSegment<double>*>(s) : nullptr;
}

// Inverse of the matrix whose columns are c0, c1, c2; false when it is singular.
bool Invert(V3 (&rows)[3], const V3& c0, const V3& c1, const V3& c2)
{
    const double det = c0.Dot(c1.Cross(c2));
    if (!(std::fabs(det) > 1e-300)) return false;
    rows[0] = c1.Cross(c2) / det;
    rows[1] = c2.Cross(c0) / det;
    rows[2] = c0.Cross(c1) / det;
    return true;
}

// Turns by an angle of cosine c and sine s, about X, Y or Z.
void RotX(V3& v, double c, double s) { v = V3(v.x, v.y * c - v.z * s, v.y * s + v.z * c); }
void RotY(V3& v, double c, double s) { v = V3(v.x * c + v.z * s, v.y, -v.x * s + v.z * c); }
void RotZ(V3& v, double c, double s) { v = V3(v.x * c - v.y * s, v.x * s + v.y * c, v.z); }

}  // namespace

// ---- frame rotations ----

void CRail::rotCOORDSYS(CSys<double>& out, const CSys<double>& prev, const V3& from, const V3& to)
{
    const double a = from.Angle(to);  // -1 for a zero vector
    if (a < kAngleZero) {
        CopyAxes(out, prev);
        return;
    }
    if (a > std::numbers::pi - kAngleZero && a < std::numbers::pi + kAngleZero) {
        out.I = -prev.I;
        out.J = -prev.J;
        out.K = -prev.K;
        return;
    }
    CSys<double> rot;
    rot.K = Unit(from.Cross(to));
    rot.J = Unit(rot.K.Cross(from));
    rot.I = Unit(rot.J.Cross(rot.K));
    rot.origin = V3(0, 0, 0);
    rotCOORDSYS(out, prev, rot, a, nullptr);
}

void CRail::rotCOORDSYS(CSys<double>& out, const CSys<double>& prev, const CSys<double>& rot, double angle,
                        const double* angles)
{
    V3 inv[3];
    if (!Invert(inv, rot.I, rot.J, rot.K)) {
        CopyAxes(out, prev);
        return;
    }
    const V3 src[3] = {prev.I, prev.J, prev.K};
    // The turns' cosines and sines, once for the three axes: X, Y, Z (Z alone without angles).
    const double a[3] = {angles ? angles[0] : 0, angles ? angles[1] : 0, angles ? angles[2] : angle};
    double c[3] = {1, 1, 1}, s[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        if (a[i] != 0 || (i == 2 && !angles)) {
            c[i] = std::cos(a[i]);
            s[i] = std::sin(a[i]);
        }
    V3 res[3];
    for (int k = 0; k < 3; ++k) {
        V3 v(inv[0].Dot(src[k]), inv[1].Dot(src[k]), inv[2].Dot(src[k]));
        if (!angles) {
            RotZ(v, c[2], s[2]);
        } else {
            if (a[0] != 0) RotX(v, c[0], s[0]);
            if (a[1] != 0) RotY(v, c[1], s[1]);
            if (a[2] != 0) RotZ(v, c[2], s[2]);
        }
        res[k] = Unit(rot.I * v.x + rot.J * v.y + rot.K * v.z);
    }
    out.I = res[0];
    out.J = res[1];
    out.K = res[2];
}

// ---- frames ----

void CRail::AllocCoordSys(Cur& rail, int) { AllocFrames(rail, false); }

void CRail::RefreshCoordSys(Cur& rail) { AllocFrames(rail, true); }

bool CRail::SameSegs(const Cur& rail) const
{
    if (m_segKey.m_count == 0) return false;
    const double* k = m_segKey.m_array;
    const double* end = k + m_segKey.m_count;
    for (int i = 0, n = rail.segs.Count(); i < n; ++i) {
        const NurbsSegment<double>* s = AsNurbs(rail.segs[i]);
        if (!s || end - k < 3) return false;
        const int knots = s->knot.m_count, pw = s->pw.m_count;
        if (k[0] != double(s->knot.degree) || k[1] != double(knots) || k[2] != double(pw)) return false;
        k += 3;
        const std::size_t bytes = sizeof(double) * std::size_t(knots) + sizeof(Vec4<double>) * std::size_t(pw);
        if (std::size_t(end - k) * sizeof(double) < bytes) return false;
        if (knots > 0 && std::memcmp(k, s->knot.m_array, sizeof(double) * std::size_t(knots)) != 0) return false;
        k += knots;
        if (pw > 0 && std::memcmp(k, s->pw.m_array, sizeof(Vec4<double>) * std::size_t(pw)) != 0) return false;
        k += 4 * pw;
    }
    return k == end;
}

void CRail::KeySegs(const Cur& rail)
{
    m_segKey.m_count = 0;
    int count = 0;
    for (int i = 0, n = rail.segs.Count(); i < n; ++i) {
        const NurbsSegment<double>* s = AsNurbs(rail.segs[i]);
        if (!s) return;
        count += 3 + s->knot.m_count + 4 * s->pw.m_count;
    }
    m_segKey.ReAllocMem(count);
    if (m_segKey.m_capacity < count) return;
    double* k = m_segKey.m_array;
    for (int i = 0, n = rail.segs.Count(); i < n; ++i) {
        const NurbsSegment<double>& s = *AsNurbs(rail.segs[i]);
        const int knots = s.knot.m_count, pw = s.pw.m_count;
        *k++ = double(s.knot.degree);
        *k++ = double(knots);
        *k++ = double(pw);
        if (knots > 0) std::memcpy(k, s.knot.m_array, sizeof(double) * std::size_t(knots));
        k += knots;
        if (pw > 0) std::memcpy(k, s.pw.m_array, sizeof(Vec4<double>) * std::size_t(pw));
        k += 4 * pw;
    }
    m_segKey.m_count = count;
}

void CRail::AllocFrames(Cur& rail, bool keep)
{
    const int segCount = rail.segs.Count();
    const bool shut = rail.IsClosed();
    const int n = segCount == 0 ? 0 : (shut ? segCount : segCount + 1);
    // The last frames can stay only for a rail of the same shape and length.
    const bool fits =
        keep && n > 0 && shut == closed && frames.m_length == n && miters.m_length == n && m_samples.m_length == n;
    // Segments bit for bit the last ones give the same samples: their frames stay.
    if (fits && SameSegs(rail)) return;
    m_segKey.m_count = 0;
    // The vertices and raw tangents first: the frames are a function of them alone.
    FixArray<Sample>& smp = m_spare;
    bool ok = smp.m_length == n || Refit(smp, n);
    for (int i = 0; ok && i < segCount; ++i) ok = rail.segs[i] != nullptr;
    for (int i = 0; ok && i < segCount; ++i) {
        const BaseSegment<double>& s = *rail.segs[i];
        Sample& a = smp[i];
        a = Sample{};
        s.CalcPnt(a.at, s.StartT());
        s.CalcTan(a.out, s.StartT());
        if (i > 0 || shut) {
            const BaseSegment<double>& p = *rail.segs[i > 0 ? i - 1 : segCount - 1];
            p.CalcTan(a.in, p.EndT());
        } else {
            a.in = a.out;
        }
    }
    if (ok && n > 0 && !shut) {
        const BaseSegment<double>& s = *rail.segs[segCount - 1];
        Sample& a = smp[n - 1];
        a = Sample{};
        s.CalcPnt(a.at, s.EndT());
        s.CalcTan(a.out, s.EndT());
        a.in = a.out;
    }
    if (fits && ok && std::memcmp(smp.m_array, m_samples.m_array, sizeof(Sample) * std::size_t(n)) == 0) {
        KeySegs(rail);
        return;
    }
    closed = shut;
    // Every field of a frame and miter is written below: a buffer of the right length is kept.
    ok = ok && (frames.m_length == n || Refit(frames, n)) && (miters.m_length == n || Refit(miters, n));
    FixArray<CSys<double>> tmp;
    FixArray<V3> in, out;
    FixArray<unsigned char> back;  // the rail turns straight back at the frame
    ok = ok && Refit(tmp, n) && Refit(in, n) && Refit(out, n) && Refit(back, n);
    if (!ok || n == 0) {
        Refit(frames, 0);
        Refit(miters, 0);
        Refit(m_samples, 0);
        return;
    }

    for (int i = 0; i < n; ++i) {
        frames[i].origin = smp[i].at;
        out[i] = Unit(smp[i].out);
        in[i] = Unit(smp[i].in);
        tmp[i].origin = frames[i].origin;
        tmp[i].K = out[i];
        if (i == segCount) {  // an open rail's end
            frames[i].K = out[i];
            miters[i] = V3(0, 0, 0);
            back[i] = 0;
            continue;
        }
        frames[i].K = Unit(in[i] + out[i]);
        const double theta = out[i].Angle(-in[i]);  // -1 for a zero tangent
        back[i] = theta < kAngleZero;
        const bool straight = theta > std::numbers::pi - kAngleZero && theta < std::numbers::pi + kAngleZero;
        if (straight || back[i]) miters[i] = V3(0, 0, 0);
        else miters[i] = Unit(out[i] - in[i]) / std::sin(theta / 2);
    }
    std::swap(m_samples.m_array, smp.m_array);
    std::swap(m_samples.m_length, smp.m_length);
    if (keep) KeySegs(rail);

    // Seed axes of the first scratch frame. A single frame, and a first joint that turns straight
    // back (no bend plane), are seeded as on a straight rail.
    CSys<double>& t0 = tmp[0];
    const double a01 = n >= 2 ? t0.K.Angle(tmp[1].K) : -1;
    if (a01 < kAngleZero || a01 > std::numbers::pi - kAngleZero) {
        t0.I = (-0.707 < t0.K.x && t0.K.x < 0.707) ? V3(1, 0, 0) : V3(0, 1, 0);
        t0.J = Unit(t0.K.Cross(t0.I));
        t0.I = t0.J.Cross(t0.K);
    } else {
        t0.I = Unit(t0.K.Cross(tmp[1].K));
        t0.J = Unit(t0.K.Cross(t0.I));
    }
    rotCOORDSYS(frames[0], t0, t0.K, frames[0].K);

    for (int i = 1; i < n; ++i) {
        rotCOORDSYS(tmp[i], tmp[i - 1], in[i], out[i]);
        if (back[i]) CopyAxes(frames[i], frames[i - 1]);
        else rotCOORDSYS(frames[i], tmp[i - 1], tmp[i - 1].K, frames[i].K);
    }
    // A closed rail turning back at its first vertex: the axes of the frame that arrives there.
    if (back[0] && n >= 2) CopyAxes(frames[0], frames[n - 1]);
}

// ---- sizes and rotations ----

void CRail::SetDimAll(const V2& dim)
{
    const int n = FrameCount();
    dims.ReAlloc(n);
    angles.ReAlloc(n);
    if (dims.m_count != n || angles.m_count != n) return;
    for (int j = 0; j < n; ++j) {
        dims[j] = dim;
        angles[j] = 0;
    }
}

void CRail::SetDimAngleFromHnd(int mode, const VectorArray<V3, double>& hndPos, const VectorArray<V2, double>& hndDim,
                               const DynamicArray<double>& hndAngle, const int* hndIdx, int hndCount)
{
    if (hndCount <= 0 || !hndIdx) return;
    const int n = FrameCount();
    dims.ReAlloc(n);
    angles.ReAlloc(n);
    if (n == 0 || dims.m_count != n || angles.m_count != n) return;

    auto valid = [&](int h) { return h >= 0 && h < hndPos.m_count && h < hndDim.m_count && h < hndAngle.m_count; };
    DynamicArray<int> used;
    auto use = [&](int h) {
        if (valid(h)) used.Add(h, hndCount);
    };
    if (mode == 1) {
        use(hndIdx[0]);
        if (hndCount > 1 && !closed) use(hndIdx[hndCount - 1]);
    } else if (mode == 0) {
        for (int i = 0; i < hndCount; ++i) use(hndIdx[i]);
    }

    // Frames no handle reaches keep these: the first listed handle's values (or a unit size).
    int fallback = -1;
    for (int i = 0; i < hndCount && fallback < 0; ++i)
        if (valid(hndIdx[i])) fallback = hndIdx[i];
    for (int j = 0; j < n; ++j) {
        dims[j] = fallback >= 0 ? hndDim[fallback] : V2(1, 1);
        angles[j] = fallback >= 0 ? hndAngle[fallback] : 0;
    }
    if (used.m_count == 0) return;
    if (used.m_count == 1) {
        for (int j = 0; j < n; ++j) {
            dims[j] = hndDim[used[0]];
            angles[j] = hndAngle[used[0]];
        }
        return;
    }

    DynamicArray<int> matched;  // frame indices, in order
    for (int j = 0, h = 0; j < n && h < used.m_count; ++j) {
        if (!SamePos(frames[j].origin, hndPos[used[h]])) continue;
        dims[j] = hndDim[used[h]];
        angles[j] = hndAngle[used[h]];
        matched.Add(j, used.m_count);
        ++h;
    }
    const int m = matched.m_count;
    if (m == 0) return;

    // Linear values over the frames strictly between frames a and b (b may lie past the end).
    auto span = [&](int a, int b) {
        const int c = b - a + 1;
        if (c <= 2) return;
        const V2 d0 = dims[a % n], d1 = dims[b % n];
        const double a0 = angles[a % n], a1 = angles[b % n];
        for (int k = 1; k < c - 1; ++k) {
            const double f = double(k) / double(c - 1);
            dims[(a + k) % n] = d0 + (d1 - d0) * f;
            angles[(a + k) % n] = a0 + (a1 - a0) * f;
        }
    };
    for (int i = 0; i + 1 < m; ++i) span(matched[i], matched[i + 1]);
    if (closed) {
        span(matched[m - 1], matched[0] + n);
        return;
    }
    // An open rail: the frames before the first and after the last matched one take those values.
    for (int j = 0; j < matched[0]; ++j) {
        dims[j] = dims[matched[0]];
        angles[j] = angles[matched[0]];
    }
    for (int j = matched[m - 1] + 1; j < n; ++j) {
        dims[j] = dims[matched[m - 1]];
        angles[j] = angles[matched[m - 1]];
    }
}

bool CRail::SizesSet() const { return dims.m_count >= FrameCount() && angles.m_count >= FrameCount(); }

// ---- sweep ----

bool CRail::ExtrudeShapePnts(Polys& out, GridArray<int>& grid, DynamicArray<PlanarUVCS<double>>& caps,
                             const VectorArray<V2, double>& shape, bool closedShape, const V2& pivot, bool makeCaps,
                             bool group8, GridArray<int>* cells)
{
    const int n = FrameCount();
    const int sc = shape.m_count;
    if (n == 0 || sc < 2 || !SizesSet()) return false;
    const int rows = n + (closed ? 1 : 0);
    const int cols = sc + (closedShape ? 1 : 0);
    if (!grid.Alloc(rows, cols)) return false;
    if (cells && !cells->Alloc(rows - 1, cols - 1)) return false;
    for (int r = 0; cells && r + 1 < rows; ++r)
        for (int k = 0; k + 1 < cols; ++k) cells->rows[r][k] = -1;

    const int firstPnt = out.pnts.Count(), firstHost = out.pnts.elemI.m_count;
    for (int j = 0; j < n; ++j) {
        const CSys<double>& f = frames[j];
        const V3& m = miters[j];
        const double m2 = m.Length2();
        const double c = std::cos(angles[j]), s = std::sin(angles[j]);
        for (int k = 0; k < sc; ++k) {
            const double a = (shape[k].x - pivot.x) * dims[j].x;
            const double b = (shape[k].y - pivot.y) * dims[j].y;
            const double ar = a * c - b * s, br = a * s + b * c;
            V3 d = f.I * ar + f.J * br;
            if (m2 > 0) d += m * ((std::sqrt(m2) - 1) * (d.Dot(m) / m2));
            grid.rows[j][k] = out.pnts.AddPoint(f.origin + d, -1, n * sc);
        }
        if (closedShape) grid.rows[j][sc] = grid.rows[j][0];
    }
    // A point that could not be added would leave a hole in the grid: none of them is kept.
    if (out.pnts.Count() != firstPnt + n * sc) {
        out.pnts.pos.m_count = firstPnt;
        out.pnts.elemI.m_count = firstHost;
        return false;
    }
    if (closed)
        for (int k = 0; k < cols; ++k) grid.rows[n][k] = grid.rows[0][k];

    const bool acw = CalcAcwOrient2D(shape);
    const int step = rows * cols + 2;
    const int group = group8 ? 8 : 1;
    // A closed rail of one frame has no second row to join.
    for (int r = 1; r < rows && n > 1; ++r)
        for (int k = 0; k + 1 < cols; ++k) {
            const int* p = grid.rows[r - 1];
            const int* q = grid.rows[r];
            const int quad[4] = {p[k], acw ? p[k + 1] : q[k], q[k + 1], acw ? q[k] : p[k + 1]};
            if (!out.AddPol(quad, 4, step)) continue;
            if (cells) cells->rows[r - 1][k] = out.pols.Count() - 1;
            out.pols[out.pols.Count() - 1]->polGroup = group;
            out.uvMaps.AddEmptyUVPol(out.pols[out.pols.Count() - 1]->Count(), step);
        }

    if (!makeCaps || closed || !closedShape) return true;  // no caps to make
    bool ok = true;
    const int first = caps.m_count;
    caps.Add(PlanarUVCS<double>(), 2);
    caps.Add(PlanarUVCS<double>(), 2);
    if (caps.m_count != first + 2) return false;
    for (int e = 0; e < 2; ++e) {
        const int j = e == 0 ? 0 : n - 1;
        const CSys<double>& f = frames[j];
        if (!out.AddPol(grid.rows[j], sc, 2)) {
            ok = false;
            continue;
        }
        const int p = out.pols.Count() - 1;
        out.pols[p]->polGroup = 1;
        out.uvMaps.AddEmptyUVPol(out.pols[p]->Count(), 2);
        out.AlignPolygonUV(p, e == 0 ? -f.K : f.K);
        const V3 x = Unit(f.I), y = Unit(f.J);
        PlanarUVCS<double>& uv = caps[first + e];
        uv.origin = f.origin - x * (dims[j].x / 2) - y * (dims[j].y / 2);
        uv.uPnt = uv.origin + x * dims[j].x;
        uv.vPnt = uv.origin + y * dims[j].y;
        uv.pol = p;
    }
    return ok;
}
