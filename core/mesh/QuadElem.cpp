// QuadElem: the build cycle of quad hosts, polygons written as triangles with UVs (WritePolys), the
// grouping of triangles into quads (AddMeshPlatf_GroupQuads_Step3), the output read back as input.

#include "core/mesh/QuadElem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "core/foundation/SysIO.h"
#include "core/mesh/FetchAhead.h"
#include "core/mesh/MeshCheck.h"
#include "core/mesh/Pol.h"
#include "core/mesh/Polys.h"
#include "core/mesh/Triangulation.h"
#include "core/mesh/geometry_common.h"
#include "core/sort/Compiler.h"

namespace {

QuadElem::WrapMeshHook g_wrapMeshHook = nullptr;

// count copies of v; false when memory is short.
template <class T>
bool Fill(DynamicArray<T>& a, int count, T v)
{
    a.ReAlloc(count);
    if (a.m_count != count) return false;
    for (int i = 0; i < count; ++i) a.m_array[i] = v;
    return true;
}

// Room for need elements: a short buffer grows by half again at least, so that repeated writes
// copy what was written before only a few times.
template <class A>
void Reserve(A& a, int need)
{
    if (need > a.m_capacity) a.ReAllocMem(std::max(need, a.m_capacity + a.m_capacity / 2 + 64));
}

// Ear clipping that stops with corners left leaves a hole in the host mesh: the ring of chain
// positions it did not cut off (every ear's tip is its middle corner) is fanned from its first
// position, running the way the chain runs like the ears. False when memory is short.
bool FanRemainder(DynamicArray<Vec3<int>>& tris, DynamicArray<Vec3<int>>& triPos, const DynamicArray<int>& chain)
{
    const int c = chain.m_count;
    DynamicArray<unsigned char> cut;
    if (!Fill(cut, c, static_cast<unsigned char>(0))) return false;
    for (int t = 0; t < triPos.m_count; ++t)
        if (triPos[t].y >= 0 && triPos[t].y < c) cut[triPos[t].y] = 1;
    DynamicArray<int> ring;
    ring.ReAllocMem(c);
    for (int k = 0; k < c; ++k)
        if (!cut[k]) ring.Add(k, c);
    const int before = triPos.m_count;
    for (int i = 1; i + 1 < ring.m_count; ++i) {
        const Vec3<int> at(ring[0], ring[i], ring[i + 1]);
        triPos.Add(at, ring.m_count);
        tris.Add(Vec3<int>(chain[at.x], chain[at.y], chain[at.z]), ring.m_count);
    }
    const int added = ring.m_count > 2 ? ring.m_count - 2 : 0;
    return triPos.m_count == before + added && tris.m_count == triPos.m_count;
}

// Ear clipping can close a ring with a triangle whose corners lie on one line, its middle corner
// on the long side; read back, that side is a bridge running along the polygon's own sides. Such
// a triangle and the one across its long side are replaced by the two triangles on their quad's
// other diagonal (both turning as before). Triangles as chain positions into pts, tris the chain's
// entries of the same corners.
bool FlipSliversOnce(DynamicArray<Vec3<int>>& tris, DynamicArray<Vec3<int>>& triPos,
                     const VectorArray<Vec2<double>, double>& pts, const DynamicArray<int>& chain)
{
    const auto cross = [&pts](int a, int b, int c) { return (pts[b] - pts[a]).Cross(pts[c] - pts[a]); };
    bool flipped = false;
    for (int t = 0; t < triPos.m_count; ++t) {
        const int ids[3] = {triPos[t].x, triPos[t].y, triPos[t].z};
        double len = -1.0;
        int e = 0;
        for (int k = 0; k < 3; ++k) {
            const Vec2<double> d = pts[ids[(k + 1) % 3]] - pts[ids[k]];
            if (d.x * d.x + d.y * d.y > len) len = d.x * d.x + d.y * d.y, e = k;
        }
        const int a = ids[e], b = ids[(e + 1) % 3], m = ids[(e + 2) % 3];
        const Vec2<double> ab = pts[b] - pts[a], am = pts[m] - pts[a];
        const double along = (ab.x * am.x + ab.y * am.y) / len;
        if (!(len > 0.0) || !(std::fabs(cross(a, b, m)) <= 1e-10 * len) || !(along > 0.0 && along < 1.0)) continue;
        // The triangle across a-b runs b to a.
        for (int u = 0; u < triPos.m_count; ++u) {
            if (u == t) continue;
            const int other[3] = {triPos[u].x, triPos[u].y, triPos[u].z};
            int k = 0;
            while (k < 3 && !(other[k] == b && other[(k + 1) % 3] == a)) ++k;
            if (k == 3) continue;
            const int d = other[(k + 2) % 3];
            const double whole = cross(b, a, d), left = cross(a, d, m), right = cross(d, b, m);
            const double least = 1e-10 * len;
            if (std::fabs(whole) > least && left * whole > 0.0 && right * whole > 0.0 &&
                std::fabs(left) > least * 1e-3 && std::fabs(right) > least * 1e-3) {
                triPos[t] = Vec3<int>(a, d, m);
                triPos[u] = Vec3<int>(d, b, m);
                tris[t] = Vec3<int>(chain[a], chain[d], chain[m]);
                tris[u] = Vec3<int>(chain[d], chain[b], chain[m]);
                flipped = true;
            }
            break;
        }
    }
    return flipped;
}

// Slivers side by side (one's long side another's) go one after the other, outermost first.
void FlipSlivers(DynamicArray<Vec3<int>>& tris, DynamicArray<Vec3<int>>& triPos,
                 const VectorArray<Vec2<double>, double>& pts, const DynamicArray<int>& chain)
{
    for (int pass = 0; pass < 16 && FlipSliversOnce(tris, triPos, pts, chain); ++pass) {}
}

// CalculatePolNormTempl of the corner a, o, b: the same tests, the arccos taken only where the
// cosine lies near the bounds (0.001 from 0 or pi is a cosine of 0.9999995).
// Unit sides (lengths squared above 0.99999) whose dot product lies within 0.9999 have a cosine
// well inside those bounds, so their lengths need no roots; likewise a unit normal is long enough.
// unitA, when given, gets the unit side o-a.
bool CornerNorm(const Vec3<double>& o, const Vec3<double>& a, const Vec3<double>& b, Vec3<double>& n,
                Vec3<double>* unitA = nullptr)
{
    Vec3<double> e1 = a - o;
    Vec3<double> e2 = b - o;
    e1.Normalize();
    e2.Normalize();
    if (unitA) *unitA = e1;
    const double dot = e1.Dot(e2), l1 = e1.Length2(), l2 = e2.Length2();
    if (!(l1 > 0.99999 && l2 > 0.99999 && dot < 0.9999 && dot > -0.9999)) {
        bool zero = false;
        const double c = vec_detail::ClampedCos(dot, l1, l2, zero);
        if (zero) return false;  // angle -1
        if (!(c < 0.999998 && c > -0.999998)) {
            const double angle = std::acos(c);
            if (angle < 0.001 || angle > 3.1405926535897932) return false;
        }
    }
    n = e1.Cross(e2);
    n.Normalize();
    const double ln = n.Length2();
    return ln > 0.25 || !(std::sqrt(ln) < 1e-10);
}

// The chain's first corner (entries 0, 1 and the last), as CalculatePolNormTempl of a chain.
bool ChainNorm(const VectorArray<Vec3<double>, double>& pnts, const DynamicArray<int>& chain, Vec3<double>& n)
{
    const int c = chain.m_count;
    if (c < 3) {
        n = Vec3<double>(0, 0, 0);
        return false;
    }
    const Vec3<double>* p = pnts.m_array;
    return CornerNorm(p[chain.m_array[0]], p[chain.m_array[1]], p[chain.m_array[c - 1]], n);
}

// The cross product of the corner a, o, b when CornerNorm surely answers true for it: lengths far
// from under- and overflow and an angle at least 0.002 from 0 and pi. Its normal then has the
// cross product's direction. False when only CornerNorm can tell.
bool SureCross(const Vec3<double>& o, const Vec3<double>& a, const Vec3<double>& b, Vec3<double>& cr)
{
    const Vec3<double> e1 = a - o, e2 = b - o;
    const double l1 = e1.Length2(), l2 = e2.Length2();
    if (!(l1 > 1e-150 && l1 < 1e150 && l2 > 1e-150 && l2 < 1e150)) return false;
    const double d = e1.Dot(e2);
    // A cosine well inside the bound needs no root.
    if (!(d * d < 0.99999 * (l1 * l2))) {
        const double c = d / std::sqrt(l1 * l2);
        if (!(c < 0.999997 && c > -0.999997)) return false;
    }
    cr = e1.Cross(e2);
    return true;
}

// The way of the chain of n points in range against axis: -1 or 1 where the chain's area vector
// lies far beyond a half turn either way of it, else their cosine (0 when either is about zero).
double ChainWay(const Vec3<double>* p, const int* chain, int n, const Vec3<double>& axis)
{
    Vec3<double> area(0, 0, 0);
    double extent = 0.0;
    for (int k = 1; k + 1 < n; ++k) {
        const Vec3<double> e1 = p[chain[k]] - p[chain[0]];
        const Vec3<double> e2 = p[chain[k + 1]] - p[chain[0]];
        area = area + e1.Cross(e2);
        extent = std::max(extent, double(e1.Length2()));
    }
    const double al2 = area.Length2(), xl2 = axis.Length2(), ad = area.Dot(axis), extent2 = extent * extent;
    if (al2 > 1e-250 && al2 < 1e250 && xl2 > 1e-250 && xl2 < 1e250 && extent2 < 1e250 && al2 > 1.000001e-18 * extent2 &&
        ad * ad > 0.250001 * (al2 * xl2))
        return ad < 0.0 ? -1.0 : 1.0;  // no roots needed, only the sign is read
    const double al = std::sqrt(al2), xl = std::sqrt(xl2);
    return al > 1e-9 * extent && al > 0 && xl > 0 ? ad / (al * xl) : 0.0;
}

// _AlignPolNorm of the chain against the normal of the corner a, o, b (whose CornerNorm is known
// to be true): the chain turns to run the normal's way. The angle between the normals is read
// from the cross products' cosine where its sign decides it, else from the normals as there.
// axis is the corner's SureCross when axisSure, else its CornerNorm.
void AlignChain(const VectorArray<Vec3<double>, double>& pnts, DynamicArray<int>& chain, const Vec3<double>& o,
                const Vec3<double>& a, const Vec3<double>& b, const Vec3<double>& axis, bool axisSure)
{
    const int n = chain.m_count;
    const Vec3<double>* p = pnts.m_array;
    // The first corner found can be reflex (an outline with bridged holes starting at a hole's
    // corner): where the chain's area vector clearly has a way, it decides the turn.
    const double way = ChainWay(p, chain.m_array, n, axis);
    const bool wayClear = way < -0.5 || way > 0.5;
    for (int shift = 0; shift < n; ++shift) {
        Vec3<double> nrm;
        const bool sure = n >= 3 && SureCross(p[chain.m_array[0]], p[chain.m_array[1]], p[chain.m_array[n - 1]], nrm);
        if (sure || ChainNorm(pnts, chain, nrm)) {
            bool flip = way < 0;
            if (!wayClear) {
                double c = 0.0;
                if (sure && axisSure) c = nrm.Dot(axis) / (std::sqrt(nrm.Length2()) * std::sqrt(axis.Length2()));
                flip = c < -1e-6;
                if (!(c < -1e-6 || c > 1e-6)) {  // near a right angle: as _AlignPolNorm, on the unit normals
                    Vec3<double> en = nrm, ea = axis;
                    if (sure) ChainNorm(pnts, chain, en);
                    if (axisSure) CornerNorm(o, a, b, ea);
                    flip = double(en.Angle(ea)) > VEC_PI / 2;
                }
            }
            if (flip) FlipPolNorm(chain);
            return;
        }
        ShiftArray(chain.m_array, n, 1);
    }
}

// A corner a, o, b of an element's faces whose CornerNorm is true, running against its face, for
// AlignChain: the first face's corner at its first point, else that face's other corners, else the
// next faces' (a sliver face's sharp corner has none). False when no face has one. axis gets the
// corner's SureCross (sure true) or else its CornerNorm.
bool ElemCorner(const VectorArray<Vec3<double>, double>& pnts, const DynamicArray<Quad>& quads,
                const DynamicArray<int>& group, int& o, int& a, int& b, Vec3<double>& axis, bool& sure)
{
    for (int g = 0; g < group.m_count; ++g) {
        const Quad& q = quads[group[g]];
        bool inRange = q.Corners() >= 3;
        for (int k = 0; k < 3 && inRange; ++k) inRange = q.pnt[k] >= 0 && q.pnt[k] < pnts.m_count;
        if (!inRange) continue;
        // Of the corners 0, 1, 2: (0, 2, 1), (1, 0, 2), (2, 1, 0) keep the face's turn.
        for (int r = 0; r < 3; ++r) {
            const int io = q.pnt[r], ia = q.pnt[(r + 2) % 3], ib = q.pnt[(r + 1) % 3];
            sure = SureCross(pnts[io], pnts[ia], pnts[ib], axis);
            if (!sure && !CornerNorm(pnts[io], pnts[ia], pnts[ib], axis)) continue;
            o = io, a = ia, b = ib;
            return true;
        }
    }
    return false;
}

// ElemCorner and AlignChain of a face alone whose chain (3 or 4 corners, distinct, in range) is its
// own corners, where they decide at once: the face's first corner sure, the chain's way clear and
// the chain's first corner sure. False, the chain untouched, for every other case.
bool AlignLoneFace(const VectorArray<Vec3<double>, double>& pnts, DynamicArray<int>& chain)
{
    const int n = chain.m_count;
    const Vec3<double>* p = pnts.m_array;
    const int* c = chain.m_array;
    Vec3<double> axis, nrm;
    if (!SureCross(p[c[0]], p[c[2]], p[c[1]], axis)) return false;
    const double way = ChainWay(p, c, n, axis);
    if (!(way < -0.5 || way > 0.5) || !SureCross(p[c[0]], p[c[1]], p[c[n - 1]], nrm)) return false;
    if (way < 0) FlipPolNorm(chain);
    return true;
}

// Faces wind the host's way, against their polygon (as WritePolys writes them): the element runs
// against its faces, so that it reads back as the polygon it was cut from. lone: the element is
// one face, its corners in range, and outline is them.
void AlignElement(const VectorArray<Vec3<double>, double>& pnts, const DynamicArray<Quad>& quads,
                  const DynamicArray<int>& group, DynamicArray<int>& outline, bool lone)
{
    if (lone && AlignLoneFace(pnts, outline)) return;
    Vec3<double> axis;
    bool sure = false;
    if (int o, a, b; ElemCorner(pnts, quads, group, o, a, b, axis, sure))
        AlignChain(pnts, outline, pnts[o], pnts[a], pnts[b], axis, sure);
}

// The outline UnifyPolys merges from two triangles with distinct corners sharing one side, the
// first one's chain turned to start after the side and the second's far corner appended: with x
// the first triangle's corner off the side and (c, d) the side that follows it, d, x, c, y. False
// when the faces are not two such triangles.
bool TwoTriangleOutline(const Quad& f0, const Quad& f1, DynamicArray<int>& out)
{
    if (f0.n != 3 || f1.n != 3) return false;
    const int *p = f0.pnt, *q = f1.pnt;
    if (p[0] == p[1] || p[1] == p[2] || p[0] == p[2] || q[0] == q[1] || q[1] == q[2] || q[0] == q[2]) return false;
    int x = -1, y = -1, offP = 0, offQ = 0;
    for (int k = 0; k < 3; ++k) {
        if (p[k] != q[0] && p[k] != q[1] && p[k] != q[2]) x = k, ++offP;
        if (q[k] != p[0] && q[k] != p[1] && q[k] != p[2]) y = k, ++offQ;
    }
    if (offP != 1 || offQ != 1) return false;
    out.ReAllocMem(4);
    if (out.m_capacity < 4) return false;
    out.m_array[0] = p[x == 0 ? 2 : x - 1];
    out.m_array[1] = p[x];
    out.m_array[2] = p[x == 2 ? 0 : x + 1];
    out.m_array[3] = q[y];
    out.m_count = 4;
    return true;
}

// The frame CSys::AllocPol makes for Pol::Alloc2d's projection of a chain of n points in range,
// at the first corner that yields a normal (CornerNorm's, which is CalculatePolNormTempl's); false
// when an entry is out of range or no corner yields one.
bool SmallFrame(const Points<double>& pnts, const int* c, int n, CSys<double>& cs)
{
    for (int k = 0; k < n; ++k)
        if (c[k] < 0 || c[k] >= pnts.Count()) return false;
    const Vec3<double>* p = pnts.pos.m_array;
    int k = 0;
    for (; k < n; ++k) {
        const int next = k + 1 < n ? k + 1 : 0, prev = k > 0 ? k - 1 : n - 1;
        if (CornerNorm(p[c[k]], p[c[next]], p[c[prev]], cs.K, &cs.I)) break;
    }
    if (k == n) return false;
    cs.origin = p[c[k]];  // cs.I: the unit side to the next corner
    cs.J = cs.I.Cross(cs.K);
    cs.J.Normalize();
    return true;
}

// CalcAcwOrient2D of a ring of n points whose turns all go one way clear of rounding: every edge
// well above the sums' zero length and every turn's sine beyond 2e-6 (the sum's test reads 1e-6).
// False when only the sum can tell.
bool ClearAcw(const Vec2<double>* q, int n, bool& acw)
{
    const double least = 4.0 * GeomZeroLength<double>() * GeomZeroLength<double>();
    int sign = 0;
    for (int j = 0; j < n; ++j) {
        const int j1 = j + 1 < n ? j + 1 : 0, j2 = j1 + 1 < n ? j1 + 1 : 0;
        const Vec2<double> e0 = q[j1] - q[j], e1 = q[j2] - q[j1];
        const double l0 = e0.Length2(), l1 = e1.Length2(), cr = e0.Cross(e1);
        if (!(l0 > least && l1 > least && cr * cr > 4e-12 * l0 * l1)) return false;
        const int s = cr > 0.0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    acw = sign > 0;
    return n >= 3;
}

// A corner a, b, c of the clipping ring that TriplePolygon cuts as an ear (blockers aside): not
// straight (the turn clear of the zero len times the chord P-N), turning the ring's way.
bool ClearEar(const Vec2<double>& a, const Vec2<double>& b, const Vec2<double>& c, double len2, bool acw)
{
    const double turn = (b - a).Cross(c - b);
    const Vec2<double> chord = c - a;
    return turn * turn > 4.0 * len2 * chord.Dot(chord) && (turn > 0.0) == acw;
}

// Room for n more entries; false when memory is short.
template <class A>
bool Room(A& a, int n)
{
    if (a.m_count + n > a.m_capacity) a.ReAllocMem(a.m_count + n + 2);
    return a.m_count + n <= a.m_capacity;
}

SysIO::e_HostBuild HostBuild()
{
    SysIO* io = sys.ObjDefer();
    return io ? io->HostBuild() : SysIO::HostBuild_LightWave;
}

}  // namespace

QuadElem::WrapMeshHook QuadElem::SetWrapMeshWillBeModified(WrapMeshHook hook)
{
    WrapMeshHook prev = g_wrapMeshHook;
    g_wrapMeshHook = hook;
    return prev;
}

namespace {

// TripleClearSmallPolygon's tests on the n (3 or 4) points q of a chain v: the triangles as chain
// positions in pos, their count; 0 when a test is not clear.
int ClearCutSmall(const Vec2<double>* q, const int* v, int n, bool acw, Vec3<int>* pos)
{
    // The zero: 1e-10 of the box diagonal.
    Vec2<double> lo = q[0], hi = q[0];
    for (int k = 0; k < n; ++k) {
        if (!std::isfinite(q[k].x) || !std::isfinite(q[k].y)) return 0;
        lo.x = std::min(lo.x, q[k].x), lo.y = std::min(lo.y, q[k].y);
        hi.x = std::max(hi.x, q[k].x), hi.y = std::max(hi.y, q[k].y);
    }
    const double w = hi.x - lo.x, h = hi.y - lo.y, d2 = w * w + h * h;
    if (!std::isfinite(d2)) return 0;
    const double len2 = 1e-20 * d2;
    if (n == 3) {
        // The first corner is an ear and closes the ring.
        if (!ClearEar(q[2], q[0], q[1], len2, acw)) return 0;
        pos[0] = Vec3<int>(2, 0, 1);
        return 1;
    }
    if (v[0] == v[1] || v[0] == v[2] || v[0] == v[3] || v[1] == v[2] || v[1] == v[3] || v[2] == v[3]) return 0;
    // The ear at corner 0: point 2 lies clear outside it, beyond its side 1-3 by more than the zero,
    // and the corner's angle is clear of 0 and pi.
    if (!ClearEar(q[3], q[0], q[1], len2, acw)) return 0;
    const Vec2<double> diag = q[3] - q[1];
    const double across = diag.Cross(q[2] - q[1]);
    if (!(acw ? across < 0.0 : across > 0.0) || !(across * across > 4.0 * len2 * diag.Dot(diag))) return 0;
    const Vec2<double> u = q[3] - q[0], t = q[1] - q[0];
    const double dot = u.Dot(t);
    if (!(dot * dot < 0.99998 * u.Length2() * t.Length2())) return 0;
    // The ring left, 1, 2, 3, from corner 3: its ear closes it.
    if (!ClearEar(q[2], q[3], q[1], len2, acw)) return 0;
    pos[0] = Vec3<int>(3, 0, 1);
    pos[1] = Vec3<int>(2, 3, 1);
    return 2;
}

// The clear cut of a triangle or quad without a projection, projected as Pol::Alloc2d would (the
// orientation in acw, from CalcAcwOrient2D where the turns are not clear): ClearCutSmall's
// triangle count, 0 for every other polygon. flat is scratch.
int SmallCut(const Pol& pol, VectorArray<Vec2<double>, double>& flat, bool& acw)
{
    acw = false;
    const int c = pol.Count();
    CSys<double> cs;
    if (pol.pol2D || (c != 3 && c != 4) || !SmallFrame(*pol.pnts, pol.chain.m_array, c, cs)) return 0;
    Vec2<double> q[4];
    for (int j = 0; j < c; ++j) cs.CalcPntWorldToCs(q[j], pol.pnts->pos.m_array[pol.chain.m_array[j]]);
    if (!ClearAcw(q, c, acw)) {
        flat.ReAlloc(c);
        if (flat.m_count != c) return 0;
        for (int j = 0; j < c; ++j) flat.m_array[j] = q[j];
        acw = CalcAcwOrient2D(flat);
    }
    Vec3<int> cut[2];
    return ClearCutSmall(q, pol.chain.m_array, c, acw, cut);
}

// A written triangle: its corners as chain positions and the visibility of its sides (those on
// the polygon's chain of c corners).
struct FixedTri {
    int pos[3];
    unsigned char vis[4];
};

constexpr unsigned char OnChain(int a, int b, int c)
{
    return a - b == 1 || b - a == 1 || a - b == c - 1 || b - a == c - 1;
}

constexpr FixedTri Fixed(int a, int b, int c, int corners)
{
    return FixedTri{{a, b, c}, {OnChain(a, b, corners), OnChain(b, c, corners), OnChain(c, a, corners), 0}};
}

// The clear cut's triangles as written, by triangle count - 1 and orientation (clockwise, then
// anticlockwise): ClearCutSmall's, turned over for a clockwise projection.
constexpr FixedTri kClearTris[2][2][2] = {
    {{Fixed(1, 0, 2, 3), Fixed(1, 0, 2, 3)}, {Fixed(2, 0, 1, 3), Fixed(2, 0, 1, 3)}},
    {{Fixed(1, 0, 3, 4), Fixed(1, 3, 2, 4)}, {Fixed(3, 0, 1, 4), Fixed(2, 3, 1, 4)}},
};

// SmallCut's answer for a triangle or quad where the corners alone make it sure, without the
// frame's roots and divisions: 1 or 2 (the clear cut, running clockwise in Alloc2d's frame, acw
// false), 0 when only SmallCut can tell. With m the cross product at corner 0 (the frame's normal),
// the projection's cross products are the corners' dotted with -m / |m| and its lengths at most
// the corners'. Every turn's sine against m above 0.01, with sides and diagonals between 1e-7 and
// 1e15 long and within 1e3 of the longest, passes each of SmallCut's tests (bounds at sines below
// 0.005, at 1e-10 of the box diagonal and at 2e-10 in length) far beyond its rounding.
int SureSmallCut(const Points<double>& pnts, const int* v, int n)
{
    if (n != 3 && n != 4) return 0;
    const int count = pnts.Count();
    for (int k = 0; k < n; ++k)
        if (v[k] < 0 || v[k] >= count) return 0;
    if (n == 4 && (v[0] == v[1] || v[0] == v[2] || v[0] == v[3] || v[1] == v[2] || v[1] == v[3] || v[2] == v[3]))
        return 0;
    const Vec3<double>* p = pnts.pos.m_array;
    const Vec3<double> q[4] = {p[v[0]], p[v[1]], p[v[2]], p[v[n - 1]]};
    // The sides k to k + 1 and their squared lengths; for a quad also those of its diagonals.
    Vec3<double> side[4];
    double len[6];
    for (int k = 0; k < n; ++k) {
        side[k] = q[k + 1 < n ? k + 1 : 0] - q[k];
        len[k] = side[k].Length2();
    }
    const Vec3<double> d13 = q[3] - q[1];
    int lens = n;
    if (n == 4) {
        len[4] = (q[2] - q[0]).Length2();
        len[5] = d13.Length2();
        lens = 6;
    }
    double lo = len[0], hi = len[0];
    for (int k = 0; k < lens; ++k) {
        if (!(len[k] >= 1e-14 && len[k] <= 1e30)) return 0;  // NaN and infinity too
        lo = std::min(lo, len[k]), hi = std::max(hi, len[k]);
    }
    if (!(lo >= 1e-6 * hi)) return 0;
    constexpr double kSine2 = 1e-4;
    const Vec3<double> m = side[0].Cross(q[n - 1] - q[0]);
    const double lm = m.Length2();
    // Every corner turning m's way.
    for (int k = 0; k < n; ++k) {
        const int in = k > 0 ? k - 1 : n - 1;
        const double t = side[in].Cross(side[k]).Dot(m);
        if (!(t > 0.0 && t * t > kSine2 * len[in] * len[k] * lm)) return 0;
    }
    if (n == 3) return 1;
    // Point 2 beyond the diagonal 1-3, and the ring 1, 2, 3 turning m's way at corner 3.
    const double across = -d13.Cross(side[1]).Dot(m), ear = -side[2].Cross(d13).Dot(m);
    if (!(across > 0.0 && across * across > kSine2 * len[5] * len[1] * lm)) return 0;
    if (!(ear > 0.0 && ear * ear > kSine2 * len[2] * len[5] * lm)) return 0;
    return 2;
}

}  // namespace

bool TripleClearSmallPolygon(DynamicArray<Vec3<int>>& tris, DynamicArray<Vec3<int>>& triPos,
                             const VectorArray<Vec2<double>, double>& pts, const DynamicArray<int>& chain, bool acw)
{
    const int n = chain.m_count;
    if ((n != 3 && n != 4) || pts.m_count != n) return false;
    const int* v = chain.m_array;
    Vec3<int> pos[2];
    const int nt = ClearCutSmall(pts.m_array, v, n, acw, pos);
    if (nt == 0 || !Room(tris, nt) || !Room(triPos, nt)) return false;
    for (int t = 0; t < nt; ++t) {
        tris.m_array[tris.m_count++] = Vec3<int>(v[pos[t].x], v[pos[t].y], v[pos[t].z]);
        triPos.m_array[triPos.m_count++] = pos[t];
    }
    return true;
}

// ---- the two sides ----------------------------------------------------------------------------

void QuadElem::ResetOutSide()
{
    groupScanned = -1;
    placedFaces = 0;
    outPnts.ReAlloc(0);
    outQuads.ReAlloc(0);
    outMaps.Reset();
    outBox.set = true;
    outBox.SetInverted();
}

void QuadElem::ResetIn()
{
    pending.waiting = false;
    SetTablesDeferred(false);
    eagerGrouping.reset();
    groupScanned = -1;
    DynamicArray<Vec2<double>>().Swap(uvScratch);
    DynamicArray<int>().Swap(uvTouched);
    inQuads.ReAlloc(0);
    topo.Reset();
    topoPendingFaces = -1;
    inMaps.Reset();
    elemQuads.Reset();
    pntState.ReAlloc(0);
    quadState.ReAlloc(0);
    pntRemap.ReAlloc(0);
    Elements::ResetIn();
}

void QuadElem::ResetOut() { ResetOutSide(); }

void QuadElem::CopyIn(const Elements& src, bool withMats)
{
    CompleteTables();
    groupScanned = -1;
    if (const QuadElem* q = dynamic_cast<const QuadElem*>(&src); q && q != this) {
        q->elemQuads.Complete();
        inQuads = q->inQuads;
        topo.Copy(q->topo);
        topoPendingFaces = q->topoPendingFaces;
        topoPendingPnts = q->topoPendingPnts;
        inMaps = q->inMaps;
        elemQuads.Copy(q->elemQuads);
    }
    Elements::CopyIn(src, withMats);
}

// ---- the build --------------------------------------------------------------------------------

void QuadElem::BuildBegin(Wrap& wrap)
{
    if (g_wrapMeshHook) g_wrapMeshHook(wrap);
    Fill(pntState, inPnts.m_count, MESHELEM_KEEP);
    Fill(quadState, inQuads.m_count, MESHELEM_KEEP);
    ResetOutSide();
    Fill(pntRemap, inPnts.m_count, -1);
}

int QuadElem::PlacePnt(Points<double>& pnts, int pt)
{
    if (pt < 0 || pt >= pnts.pos.m_count || pt >= pnts.elemI.m_count) return -1;
    int& host = pnts.elemI[pt];
    const Vec3<double>& pos = pnts.pos[pt];
    const int inCount = inPnts.m_count;
    if (host >= 0 && host < inCount && host < pntRemap.m_count) {
        if (host < pntState.m_count) pntState[host] = MESHELEM_USED;
        return host;
    }
    // A number beyond the input names a point of this build only when it still stands there;
    // otherwise it is left over from an earlier build.
    if (host >= inCount && host < pntRemap.m_count) {
        const int o = pntRemap[host];
        if (o >= 0 && o < outPnts.m_count && outPnts[o] == pos) return host;
    }
    const int num = pntRemap.m_count;
    if (num < pntRemap.m_capacity && outPnts.m_count < outPnts.m_capacity) {  // the room WritePolys made
        pntRemap.m_array[pntRemap.m_count++] = outPnts.m_count;
        outPnts.m_array[outPnts.m_count++] = pos;
        outBox.AddPnt(pos);
        host = num;
        return num;
    }
    pntRemap.Add(outPnts.m_count, 64 + num / 2);
    if (pntRemap.m_count != num + 1) return -1;
    const int before = outPnts.m_count;
    outPnts.Add(pos, 64 + before / 2);
    if (outPnts.m_count != before + 1) {
        --pntRemap.m_count;
        return -1;
    }
    outBox.AddPnt(pos);
    host = num;
    return num;
}

const Quad* QuadElem::FirstFace(int e) const
{
    const int* row = elemQuads.Row(e);
    if (elemQuads.Count(e) == 0 || row == nullptr) return nullptr;
    const int f = row[0];
    return f >= 0 && f < inQuads.m_count ? &inQuads[f] : nullptr;
}

void QuadElem::PadOutMaps(int count)
{
    for (int j = 0; j < outMaps.Count(); ++j)
        if (QuadMap<double>* m = outMaps[j]; m && m->uvQuads.m_count < count)
            m->AddEmptyQuads(count - m->uvQuads.m_count);
}

// WritePolys step by step: the polygons to write and the room for all of them, the mesh map per
// output map, then each polygon's points, its material and group, and its triangles (the clear
// cut's fixed ones, or its projection clipped) as faces with their UVs. The per-polygon steps
// compile into the loop over the polygons as one function.
class QuadElem::PolyWriter {
public:
    PolyWriter(QuadElem& q, Container<Pol>& pols, const MeshUVMaps& maps, const DynamicArray<int>* list)
        : m_q(q), m_pols(pols), m_maps(maps), m_list(list), m_inCount(q.inPnts.m_count)
    {
    }

    // The polygons of three corners or more, their triangles and corners counted; room for every
    // corner as a new point and for every triangle: nothing moves while writing.
    void List()
    {
        const DynamicArray<int>* list = m_list;
        Container<Pol>& pols = m_pols;
        const int n = list ? list->m_count : pols.Count();
        // The polygons lie apart on the heap: each is fetched some steps before it is read.
        for (int i = 0; i < n; ++i) {
            if (i + kAhead < n) {
                const int ahead = list ? (*list)[i + kAhead] : i + kAhead;
                if (ahead >= 0 && ahead < pols.Count()) FetchPolObject(pols[ahead]);
            }
            const int p = list ? (*list)[i] : i;
            if (p < 0 || p >= pols.Count() || !pols[p] || !pols[p]->pnts || pols[p]->Count() < 3) continue;
            m_todo.Add(p, n);
            m_triCount += pols[p]->Count() - 2;
            m_corners += pols[p]->Count();
        }
        QuadElem& q = m_q;
        Reserve(q.outPnts, q.outPnts.m_count + m_corners);
        Reserve(q.pntRemap, q.pntRemap.m_count + m_corners);
        Reserve(q.outQuads, q.outQuads.m_count + m_triCount);
        for (int j = 0; j < q.outMaps.Count(); ++j)
            if (QuadMap<double>* m = q.outMaps[j]) Reserve(m->uvQuads, q.outQuads.m_count + m_triCount);
        m_build = HostBuild();
        m_groupBase = m_build == SysIO::HostBuild_Cinema4D ? q.TopGroup() + 1 : 1;
    }

    // Per output map, the mesh map its UVs come from (null: zeros); false when memory is short.
    bool Sources(const DynamicArray<int>& mapOf)
    {
        m_srcs.ReAlloc(m_q.outMaps.Count());
        if (m_srcs.m_count != m_q.outMaps.Count()) return false;
        for (int j = 0; j < m_srcs.m_count; ++j) {
            const int s = j < mapOf.m_count ? mapOf[j] : -1;
            m_srcs[j] = s >= 0 ? m_maps.MapAt(s) : nullptr;
        }
        return true;
    }

    // Every listed polygon; stops when memory is short.
    KALDO_ALWAYS_INLINE void Write()
    {
        for (int w = 0; w < m_todo.m_count; ++w) {
            if (w + kAhead < m_todo.m_count) FetchPolObject(m_pols[m_todo[w + kAhead]]);
            if (w + kAhead / 2 < m_todo.m_count) KALDO_PREFETCH(m_pols[m_todo[w + kAhead / 2]]->chain.m_array);
            if (!WritePol(w)) return;
        }
    }

private:
    static constexpr int kAhead = 16;

    // PlacePnt, its answer for a point this build placed already taken in line.
    KALDO_ALWAYS_INLINE int PlacedAgain(Points<double>& pnts, int pt)
    {
        if (pt >= 0 && pt < pnts.pos.m_count && pt < pnts.elemI.m_count) {
            const int host = pnts.elemI.m_array[pt];
            if (host >= m_inCount && host < m_q.pntRemap.m_count) {
                const int o = m_q.pntRemap.m_array[host];
                if (o >= 0 && o < m_q.outPnts.m_count && m_q.outPnts.m_array[o] == pnts.pos.m_array[pt]) return host;
            }
        }
        return m_q.PlacePnt(pnts, pt);
    }

    // Polygon w of the list; false when memory is short.
    KALDO_ALWAYS_INLINE bool WritePol(int w)
    {
        const int p = m_todo[w];
        Pol& pol = *m_pols[p];
        const int c = pol.Count();
        // a. points
        m_num.ReAlloc(c);
        if (m_num.m_count != c) return false;
        bool placed = true;
        for (int k = 0; k < c && placed; ++k) placed = (m_num[k] = PlacedAgain(*pol.pnts, pol.chain[k])) >= 0;
        if (!placed) return true;
        // b. material and group
        int mat = 0, group = 0;
        Attributes(pol, w, mat, group);
        // c. triangles, anticlockwise in the projection's frame; a triangle or quad without a
        // projection gets Alloc2d's in a scratch array, and one only when the clipping is needed
        // (the clear cut's triangles go to triPos only: the faces need no more)
        m_tris.m_count = 0;
        m_triPos.m_count = 0;
        bool acw = false;
        int nc = pol.pol2D ? 0 : SureSmallCut(*pol.pnts, pol.chain.m_array, c);
        if (nc == 0) nc = SmallCut(pol, m_flat, acw);
        if (nc > 0) {
            ClearCut(p, c, nc, acw, mat, group);
            return true;
        }
        if (!Clip(pol, acw)) return true;
        if (!acw)
            for (int t = 0; t < m_triPos.m_count; ++t) std::swap(m_triPos[t].x, m_triPos[t].z);
        Faces(p, c, mat, group);
        return true;
    }

    // b. The material and group of the host face the polygon came from, else its own by the
    // host build's rule.
    KALDO_ALWAYS_INLINE void Attributes(const Pol& pol, int w, int& mat, int& group) const
    {
        if (const Quad* face = pol.elemI >= 0 ? m_q.FirstFace(pol.elemI) : nullptr) {
            mat = face->matI;
            group = face->polGroup;
        } else {
            mat = pol.matI == -1 ? 0 : pol.matI;
            if (m_build == SysIO::HostBuild_Max) group = pol.polGroup == -1 ? 0 : pol.polGroup;
            else if (m_build == SysIO::HostBuild_Cinema4D) group = pol.polGroup != -1 ? m_groupBase + w : 0;
        }
    }

    // d, e. The clear cut's nc fixed triangles of polygon p (c corners): their faces and UVs.
    KALDO_ALWAYS_INLINE void ClearCut(int p, int c, int nc, bool acw, int mat, int group)
    {
        QuadElem& q = m_q;
        const FixedTri* fixed = kClearTris[nc - 1][acw ? 1 : 0];
        const int before = q.outQuads.m_count;
        for (int t = 0; t < nc; ++t) {
            const FixedTri& f = fixed[t];
            Quad face;
            face.n = 3;
            for (int k = 0; k < 3; ++k) face.pnt[k] = m_num.m_array[f.pos[k]];
            std::memcpy(face.edgVis, f.vis, sizeof face.edgVis);
            face.matI = mat;
            face.polGroup = group;
            if (q.outQuads.m_count < q.outQuads.m_capacity) q.outQuads.m_array[q.outQuads.m_count++] = face;
            else q.outQuads.Add(face, 64 + m_triCount);
        }
        // As WritePolTriplesUv: every map aligned first, each corner's UV read once (zero
        // without one), the triangles' taken from them.
        for (int j = 0; j < q.outMaps.Count() && q.outQuads.m_count > before; ++j) {
            QuadMap<double>* m = q.outMaps[j];
            if (!m) continue;
            if (m->uvQuads.m_count < before) m->AddEmptyQuads(before - m->uvQuads.m_count);
            const PolysUVMap* src = j < m_srcs.m_count ? m_srcs[j] : nullptr;
            const UVChainC chain = src ? src->Chain(p) : UVChainC();
            const int nuv = src ? src->uv.m_count : 0;
            Vec2<double> at[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
            for (int k = 0; k < c && k < chain.m_count; ++k)
                if (const int idx = chain[k]; idx >= 0 && idx < nuv) at[k] = src->uv.m_array[idx];
            DynamicArray<UvQuad<double>>& out = m->uvQuads;
            for (int t = 0; t < nc; ++t) {
                UvQuad<double> u;
                for (int k = 0; k < 3; ++k) u.uv[k] = at[fixed[t].pos[k]];
                if (out.m_count < out.m_capacity) out.m_array[out.m_count++] = u;
                else out.Add(u, 64 + m_triCount);
            }
        }
    }

    // Every other polygon: its projection and the clipping, a remainder fanned and the slivers
    // flipped; false when the polygon gets no triangles.
    bool Clip(Pol& pol, bool& acw)
    {
        const int c = pol.Count();
        if (!pol.pol2D) pol.Alloc2d();
        if (!pol.pol2D || pol.pol2D->m_count != c) return false;
        const VectorArray<Vec2<double>, double>& pts = *pol.pol2D;
        acw = pol.pol2D->acw;
        m_tris.m_count = 0;
        m_triPos.m_count = 0;
        const bool clear = TripleClearSmallPolygon(m_tris, m_triPos, pts, pol.chain, acw);
        const int left = clear ? 0 : TriplePolygon(&m_tris, &m_triPos, pts, pol.chain, acw);
        if (m_tris.m_count != m_triPos.m_count) return false;
        if (left > 0 && !FanRemainder(m_tris, m_triPos, pol.chain)) return false;
        // The clear answers hold no sliver on their diagonal: each triangle's area is well
        // above the flipping's bound wherever the diagonal is its longest side.
        if (m_tris.m_count > 1 && !clear) FlipSlivers(m_tris, m_triPos, pts, pol.chain);
        return true;
    }

    // d, e. The clipping's triangles of polygon p (c corners) as faces, sides on the chain
    // visible, and their UVs, every output map aligned with the faces before this polygon's.
    KALDO_ALWAYS_INLINE void Faces(int p, int c, int mat, int group)
    {
        QuadElem& q = m_q;
        const int before = q.outQuads.m_count;
        for (int t = 0; t < m_triPos.m_count; ++t) {
            Quad face;
            face.n = 3;
            for (int k = 0; k < 3; ++k) {
                const int a = m_triPos[t][k], b = m_triPos[t][(k + 1) % 3];
                face.pnt[k] = m_num[a];
                const int d = a > b ? a - b : b - a;
                face.edgVis[k] = d == 1 || d == c - 1 ? 1 : 0;
            }
            face.matI = mat;
            face.polGroup = group;
            if (q.outQuads.m_count < q.outQuads.m_capacity) q.outQuads.m_array[q.outQuads.m_count++] = face;
            else q.outQuads.Add(face, 64 + m_triCount);
        }
        if (q.outQuads.m_count > before) q.WritePolTriplesUv(m_srcs, p, m_triPos, m_triCount, before);
    }

    QuadElem& m_q;
    Container<Pol>& m_pols;
    const MeshUVMaps& m_maps;
    const DynamicArray<int>* m_list;
    const int m_inCount;
    DynamicArray<int> m_todo;
    int m_triCount = 0, m_corners = 0;
    SysIO::e_HostBuild m_build = SysIO::HostBuild_LightWave;
    int m_groupBase = 1;
    DynamicArray<const PolysUVMap*> m_srcs;
    DynamicArray<int> m_num;
    DynamicArray<Vec3<int>> m_tris, m_triPos;
    VectorArray<Vec2<double>, double> m_flat;
};

void QuadElem::WritePolys(Container<Pol>& pols, const MeshUVMaps& maps, const DynamicArray<int>* list)
{
    // Every face written here has placed corners: the run of such faces grows with them, on any
    // way out.
    struct Placed {
        QuadElem& elem;
        bool run;
        ~Placed()
        {
            if (run) elem.placedFaces = elem.outQuads.m_count;
        }
    } placedRun{*this, placedFaces == outQuads.m_count};
    DynamicArray<int> mapOf;
    for (int j = 0; j < maps.Count(); ++j)
        if (maps[j]) outMaps.Unify(mapOf, maps[j]->name, j, maps.Count());
    PolyWriter writer(*this, pols, maps, list);
    writer.List();
    if (writer.Sources(mapOf)) writer.Write();
}

int QuadElem::TopGroup()
{
    if (groupScanned < 0 || groupScanned > outQuads.m_count) {
        groupTop = 0;
        for (int f = 0; f < inQuads.m_count; ++f) groupTop = std::max(groupTop, inQuads[f].polGroup);
        groupScanned = 0;
    }
    for (; groupScanned < outQuads.m_count; ++groupScanned)
        groupTop = std::max(groupTop, outQuads[groupScanned].polGroup);
    return groupTop;
}

void QuadElem::WritePolTriplesUv(const DynamicArray<const UVMap<Polys, Pol, double>*>& srcs, int polI,
                                 const DynamicArray<Vec3<int>>& triPos, int growHint, int alignTo)
{
    WriteTriplesUv(srcs, polI, triPos.m_array, triPos.m_count, growHint, alignTo);
}

void QuadElem::WriteTriplesUv(const DynamicArray<const UVMap<Polys, Pol, double>*>& srcs, int polI,
                              const Vec3<int>* triPos, int count, int growHint, int alignTo)
{
    for (int j = 0; j < outMaps.Count(); ++j) {
        QuadMap<double>* m = outMaps[j];
        if (!m) continue;
        if (m->uvQuads.m_count < alignTo) m->AddEmptyQuads(alignTo - m->uvQuads.m_count);
        const PolysUVMap* src = j < srcs.m_count ? srcs[j] : nullptr;
        const UVChainC chain = src ? src->Chain(polI) : UVChainC();
        const Vec2<double>* uv = src ? src->uv.m_array : nullptr;
        const int nuv = src ? src->uv.m_count : 0;
        DynamicArray<UvQuad<double>>& out = m->uvQuads;
        for (int t = 0; t < count; ++t) {
            UvQuad<double> u;  // every pair 0, the fourth of a triangle included
            for (int k = 0; k < 3 && chain.m_count > 0; ++k) {
                const int pos = triPos[t][k];
                const int idx = pos >= 0 && pos < chain.m_count ? chain[pos] : -1;
                if (idx >= 0 && idx < nuv) u.uv[k] = uv[idx];
            }
            if (out.m_count < out.m_capacity) out.m_array[out.m_count++] = u;
            else out.Add(u, 64 + growHint);
        }
    }
}

void QuadElem::WritePolQuadUv(const DynamicArray<int>& mapOf, const MeshUVMaps& maps, int polI, int growHint)
{
    for (int j = 0; j < outMaps.Count(); ++j) {
        QuadMap<double>* m = outMaps[j];
        if (!m) continue;
        const int s = j < mapOf.m_count ? mapOf[j] : -1;
        const PolysUVMap* src = s >= 0 ? maps.MapAt(s) : nullptr;
        const UVChainC chain = src ? src->Chain(polI) : UVChainC();
        UvQuad<double> u;
        for (int k = 0; k < 4 && chain; ++k) {
            const int idx = k < chain.m_count ? chain[k] : -1;
            if (idx >= 0 && idx < src->uv.m_count) u.uv[k] = src->uv[idx];
        }
        m->uvQuads.Add(u, 64 + growHint);
    }
}

void QuadElem::Remove(int elem)
{
    if (!elemQuads.HasRow(elem)) return;
    const int* faces = elemQuads.Row(elem);
    for (int i = 0, nf = elemQuads.Count(elem); i < nf; ++i) {
        const int f = faces[i];
        if (f < 0 || f >= inQuads.m_count || f >= quadState.m_count) continue;
        quadState[f] = MESHELEM_REMOVED;
        const Quad& q = inQuads[f];
        for (int k = 0; k < q.Corners(); ++k) {
            const int pt = q.pnt[k];
            if (pt >= 0 && pt < pntState.m_count && pntState[pt] == MESHELEM_KEEP) pntState[pt] = MESHELEM_REMOVED;
        }
    }
}

void QuadElem::RemoveAll()
{
    for (int e = 0; e < elemQuads.Rows(); ++e) Remove(e);
}

bool QuadElem::BuildEnd()
{
    // The surviving faces carry their elements.
    if (pending.waiting && !pending.shown) CompleteTables();
    const int nIn = inPnts.m_count, nq = inQuads.m_count;
    const bool inBuild = pntState.m_count == nIn && quadState.m_count == nq && pntRemap.m_count >= nIn;
    auto abandon = [this] {
        ResetOut();
        return false;
    };
    if (!inBuild) return abandon();
    // 1. Points of surviving faces stay (already so while every face and point is kept).
    int removed = 0;
    for (int f = 0; f < nq; ++f) removed += quadState[f] == MESHELEM_REMOVED ? 1 : 0;
    bool allKept = removed == 0;
    for (int pt = 0; pt < nIn && allKept; ++pt) allKept = pntState[pt] == MESHELEM_KEEP;
    for (int f = 0; f < nq && !allKept; ++f) {
        if (quadState[f] == MESHELEM_REMOVED) continue;
        for (int k = 0; k < inQuads[f].Corners(); ++k) {
            const int pt = inQuads[f].pnt[k];
            if (pt >= 0 && pt < nIn) pntState[pt] = MESHELEM_KEEP;
        }
    }
    const int kept = nq - removed;
    // 2. The input points kept, after the added ones.
    outPnts.ReAllocMem(outPnts.m_count + nIn);
    outQuads.ReAllocMem(outQuads.m_count + kept);
    if (outPnts.m_capacity < outPnts.m_count + nIn || outQuads.m_capacity < outQuads.m_count + kept) return abandon();
    for (int pt = 0; pt < nIn; ++pt) {
        if (pntState[pt] == MESHELEM_REMOVED) continue;
        pntRemap[pt] = outPnts.m_count;
        outPnts.m_array[outPnts.m_count++] = inPnts[pt];
        outBox.AddPnt(inPnts[pt]);
    }
    // 3. The written faces in output numbers. Without input points the number PlacePnt gives a
    // point is its output index: faces over placed corners keep theirs.
    const int written = outQuads.m_count;
    bool renumber = nIn > 0 || placedFaces != written || pntRemap.m_count != outPnts.m_count;
    for (int v = 0; v < pntRemap.m_count && !renumber; ++v) renumber = pntRemap.m_array[v] != v;
    for (int f = 0; f < written && renumber; ++f) {
        Quad& q = outQuads[f];
        for (int k = 0; k < q.Corners(); ++k) {
            const int v = q.pnt[k];
            if (v < 0 || v >= pntRemap.m_count || pntRemap[v] < 0) return abandon();
            q.pnt[k] = pntRemap[v];
        }
    }
    // 4. The surviving host faces; copied lists them when some were removed.
    DynamicArray<int> copied;
    if (removed > 0) copied.ReAllocMem(kept);
    if (copied.m_capacity < (removed > 0 ? kept : 0)) return abandon();
    for (int f = 0; f < nq; ++f) {
        if (quadState[f] == MESHELEM_REMOVED) continue;
        Quad q = inQuads[f];
        for (int k = 0; k < q.Corners(); ++k) {
            const int v = q.pnt[k];
            const int r = v >= 0 && v < nIn ? pntRemap[v] : -1;
            if (r < 0 || r >= outPnts.m_count) return abandon();
            q.pnt[k] = r;
        }
        outQuads.m_array[outQuads.m_count++] = q;
        if (removed > 0) copied.m_array[copied.m_count++] = f;
    }
    // 5. Their UVs, every map first aligned with the written faces.
    PadOutMaps(written);
    DynamicArray<int> srcOf;
    for (int j = 0; j < inMaps.Count(); ++j)
        if (inMaps[j]) outMaps.Unify(srcOf, *inMaps[j], j, inMaps.Count());
    for (int j = 0; j < outMaps.Count() && j < srcOf.m_count; ++j) {
        QuadMap<double>* m = outMaps[j];
        const QuadMap<double>* src = inMaps.MapAt(srcOf[j]);
        if (!m || !src) continue;
        if (src->uvQuads.m_count == 0) {
            m->AddEmptyQuads(kept);
            continue;
        }
        DynamicArray<UvQuad<double>>& dst = m->uvQuads;
        dst.ReAllocMem(dst.m_count + kept);
        if (dst.m_capacity < dst.m_count + kept) return abandon();
        UvQuad<double>* to = dst.m_array + dst.m_count;
        const UvQuad<double>* from = src->uvQuads.m_array;
        if (removed == 0 && src->uvQuads.m_count >= nq) {
            std::copy_n(from, kept, to);
        } else {
            for (int i = 0; i < kept; ++i) {
                const int f = removed > 0 ? copied[i] : i;
                to[i] = f < src->uvQuads.m_count ? from[f] : UvQuad<double>();
            }
        }
        dst.m_count += kept;
    }
    // 6. Every map as long as the faces.
    PadOutMaps(outQuads.m_count);
    for (int j = 0; j < outMaps.Count(); ++j)
        if (outMaps[j] && outMaps[j]->uvQuads.m_count != outQuads.m_count) return abandon();
    return true;
}

// ---- reading ----------------------------------------------------------------------------------

void QuadElem::ReadUv(Polys& mesh)
{
    const int np = mesh.pols.Count();
    if (np == 0) return;
    const int nIn = inPnts.m_count;
    // Per host point the UV last read there, zero between calls: only the entries a call set are
    // cleared again, so that reading one part of a large mesh costs the part's size.
    DynamicArray<Vec2<double>>& scratch = uvScratch;
    DynamicArray<int>& touched = uvTouched;
    bool lost = false;  // a set entry not listed (memory short): refilled on the next call
    auto clear = [&] {
        for (int i = 0; i < touched.m_count; ++i) scratch.m_array[touched.m_array[i]] = Vec2<double>(0, 0);
        touched.m_count = 0;
        if (lost) scratch.m_count = 0;
        lost = false;
    };
    for (int j = 0; j < inMaps.Count(); ++j) {
        const QuadMap<double>* src = inMaps[j];
        PolysUVMap* map = mesh.uvMaps.MapAt(mesh.uvMaps.AddEmptyMap(src ? src->Text() : "", np));
        if (!map || !src) continue;
        if (scratch.m_count != nIn && !Fill(scratch, nIn, Vec2<double>(0, 0))) continue;
        for (int p = 0; p < np; ++p) {
            const Pol* pol = mesh.pols[p];
            if (!pol || !map->Chain(p) || !elemQuads.HasRow(pol->elemI)) continue;
            const int* faces = elemQuads.Row(pol->elemI);
            for (int i = 0, nf = elemQuads.Count(pol->elemI); i < nf; ++i) {
                const int f = faces[i];
                if (f < 0 || f >= inQuads.m_count || f >= src->uvQuads.m_count) continue;
                for (int k = 0; k < inQuads[f].Corners(); ++k) {
                    const int pt = inQuads[f].pnt[k];
                    if (pt < 0 || pt >= nIn) continue;
                    scratch[pt] = src->uvQuads[f].uv[k];
                    const int listed = touched.m_count;
                    touched.Add(pt, 64 + listed / 2);
                    lost = lost || touched.m_count == listed;
                }
            }
            // One new UV per corner, taken at the corner's host point.
            UVChain chain = map->polUV.Refill(p, pol->Count(), -1);
            if (!chain) chain = map->polUV.Refill(p, 0, -1);
            for (int k = 0; k < chain.m_count; ++k) {
                const int pt = pol->chain[k];
                const int host = pt >= 0 && pt < mesh.pnts.elemI.m_count ? mesh.pnts.elemI[pt] : -1;
                chain[k] = map->AddUV(host >= 0 && host < nIn ? scratch[host] : Vec2<double>(0, 0));
            }
        }
        clear();
    }
}

void QuadElem::ReadMat(DynamicArray<int>& matIs, DynamicArray<int>& groups)
{
    matIs.m_count = 0;
    groups.m_count = 0;
    for (int e = 0; e < elemQuads.Rows(); ++e) {
        const Quad* f = FirstFace(e);
        matIs.Add(f ? f->matI : -1, elemQuads.Rows());
        groups.Add(f ? f->polGroup : -1, elemQuads.Rows());
    }
}

int QuadElem::MatI(int elem) const
{
    const Quad* f = FirstFace(elem);
    return f ? f->matI : -1;
}

bool QuadElem::CalcReducedMat(DynamicArray<int>& used, DynamicArray<int>& list) const
{
    list.m_count = 0;
    const int nm = mats.Count();
    if (!Fill(used, nm, 0)) return false;
    bool noMat = false;
    for (int f = 0; f < outQuads.m_count; ++f) {
        const int m = outQuads[f].matI;
        if (m == -1) noMat = true;
        else if (m >= 0 && m < nm) used[m] = 1;
    }
    for (int m = 0; m < nm; ++m) {
        if (!used[m]) continue;
        used[m] = list.m_count;
        list.Add(m, 8);
    }
    return noMat;
}

// ---- the output as the next input ------------------------------------------------------------

void QuadElem::QuadElemOutToIn()
{
    ResetIn();
    outPnts.Swap(inPnts);
    outQuads.Swap(inQuads);
    outMaps.Swap(inMaps);
    if (inQuads.m_count > 0 && inPnts.m_count > 0) AddMeshPlatf_GroupQuads_Step3(0, inQuads.m_count, 0, inPnts.m_count);
    ResetOut();
}

void QuadElem::SyncTopo()
{
    if (topoPendingFaces < 0) return;
    const int faces = topoPendingFaces;
    topoPendingFaces = -1;
    topo.RefreshPntTri(0, topoPendingPnts, false, faces);
}

bool QuadElem::ShowsEverySide(int firstQuad, int quadCount, int firstPnt, int pntCount)
{
    const int nq = inQuads.m_count;
    if (firstQuad != 0 || firstPnt != 0 || quadCount < nq || nq == 0 || pntCount <= 0 || pntCount > inPnts.m_count ||
        topoPendingFaces >= 0 || !topo.IsEmpty() || elemPnts.Rows() != 0 || elemQuads.Rows() != 0 ||
        pntElems.Rows() != 0)
        return false;
    // Every side shown, corners distinct and among this call's points (each face's tests combined
    // without branches: one unsigned compare covers 0 <= p < pntCount).
    const unsigned span = static_cast<unsigned>(pntCount);
    for (int f = 0; f < nq; ++f) {
        const Quad& q = inQuads.m_array[f];
        const int* p = q.pnt;
        const unsigned char* v = q.edgVis;
        const bool tri = (v[0] != 0) & (v[1] != 0) & (v[2] != 0) & (static_cast<unsigned>(p[0]) < span) &
                         (static_cast<unsigned>(p[1]) < span) & (static_cast<unsigned>(p[2]) < span) & (p[0] != p[1]) &
                         (p[0] != p[2]) & (p[1] != p[2]);
        if (q.n == 3) {
            if (!tri) return false;
        } else if (q.n == 4) {
            if (!(tri & (v[3] != 0) & (static_cast<unsigned>(p[3]) < span) & (p[3] != p[0]) & (p[3] != p[1]) &
                  (p[3] != p[2])))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

bool QuadElem::GroupShownFaces(int firstQuad, int quadCount, int firstPnt, int pntCount)
{
    if (!ShowsEverySide(firstQuad, quadCount, firstPnt, pntCount)) return false;
    const int nq = inQuads.m_count;
    int corners = 0;
    for (int f = 0; f < nq; ++f) corners += inQuads.m_array[f].n;
    DynamicArray<int> faces;  // per point, its faces
    if (!Fill(faces, pntCount, 0)) return false;
    for (int f = 0; f < nq; ++f)
        for (int k = 0; k < inQuads.m_array[f].n; ++k) ++faces.m_array[inQuads.m_array[f].pnt[k]];
    // From here on as the general grouping: the incidences it would list wait for a later call.
    topoPendingFaces = nq;
    topoPendingPnts = pntCount;
    elemPnts.ReserveRows(nq);
    elemPnts.ReservePool(corners);
    elemQuads.ReserveRows(nq);
    elemQuads.ReservePool(nq);
    DynamicArray<int> group, outline;
    group.ReAllocMem(1);
    outline.ReAllocMem(4);
    if (group.m_capacity < 1 || outline.m_capacity < 4) return true;
    group.m_count = 1;
    for (int f = 0; f < nq; ++f) {
        const Quad& q = inQuads.m_array[f];
        group.m_array[0] = f;
        outline.m_count = q.n;
        for (int k = 0; k < q.n; ++k) outline.m_array[k] = q.pnt[k];
        AlignElement(inPnts, inQuads, group, outline, true);
        if (elemPnts.AddRowOf(outline.m_array, outline.m_count) != f || elemQuads.AddRowOf(&f, 1) != f) return true;
        inQuads.m_array[f].elemI = f;
    }
    // Per point, the elements of its faces: a face is its element, listed once on each corner.
    if (!pntElems.SetRows(pntCount) || !pntElems.ReservePool(pntElems.PoolCount() + corners)) return true;
    const bool roomed = pntElems.ReserveEach(0, pntCount, faces.m_array);
    for (int f = 0; f < nq; ++f)
        for (int k = 0; k < inQuads.m_array[f].n; ++k) {
            const int p = inQuads.m_array[f].pnt[k];
            if (roomed) pntElems.Push(p, f);
            else pntElems.Add(p, f);
        }
    return true;
}

namespace {

// A concrete quad element for the sanitizer build's check of a deferred grouping.
class EagerQuadElem final : public QuadElem {
public:
    void WriteShpInst(ShpInst&) override {}
    ShpInst* acquireShpInst(int) override { return nullptr; }
    bool IsElemSel(int) const override { return false; }
    bool IsNurbsCurve(int) const override { return false; }
    bool IsNurbsCurve2(int) const override { return false; }
    bool IsFace(int) const override { return true; }
    bool IsNurbsSurface(int) const override { return false; }
    bool IsShpInst(int) const override { return false; }
    int PntCount() const override { return inPnts.m_count; }
    int PolCount() const override { return elemPnts.Rows(); }
    int PolVertCount(int i) const override { return elemPnts.Count(i); }
};

bool SameRows(const TopoRows& a, const TopoRows& b)
{
    if (a.Rows() != b.Rows()) return false;
    for (int r = 0; r < a.Rows(); ++r) {
        const int n = a.Count(r);
        if (n != b.Count(r)) return false;
        if (n > 0 && !std::equal(a.Row(r), a.Row(r) + n, b.Row(r))) return false;
    }
    return true;
}

}  // namespace

void QuadElem::SetTablesDeferred(bool waiting)
{
    elemPnts.SetDeferred(waiting);
    pntElems.SetDeferred(waiting);
    elemQuads.SetDeferred(waiting);
}

void QuadElem::AddMeshPlatf_GroupQuads_Step3(int firstQuad, int quadCount, int firstPnt, int pntCount)
{
    groupScanned = -1;
    if (firstQuad < 0 || quadCount < 0 || firstPnt < 0 || pntCount < 0) return;
    CompleteTables();  // an earlier call's first
    const bool shown = ShowsEverySide(firstQuad, quadCount, firstPnt, pntCount);
#if defined(KALDO_ASSERTS)
    eagerGrouping.reset(new (std::nothrow) EagerQuadElem());
    if (eagerGrouping) {
        eagerGrouping->CopyIn(*this, false);
        eagerGrouping->GroupQuads(firstQuad, quadCount, firstPnt, pntCount);
    }
#endif
    // A face that shows every side is its own element.
    for (int f = 0; shown && f < inQuads.m_count; ++f) inQuads.m_array[f].elemI = f;
    pending.waiting = true;
    pending.shown = shown;
    pending.firstQuad = firstQuad, pending.quadCount = quadCount;
    pending.firstPnt = firstPnt, pending.pntCount = pntCount;
    pending.quads = inQuads.m_count, pending.pnts = inPnts.m_count;
    SetTablesDeferred(true);
}

void QuadElem::CompleteTables()
{
    if (!pending.waiting) return;
    pending.waiting = false;
    SetTablesDeferred(false);
    // The faces and points appended since stay out of sight, as they were at the call.
    const int nq = inQuads.m_count, np = inPnts.m_count;
    inQuads.m_count = std::min(nq, pending.quads);
    inPnts.m_count = std::min(np, pending.pnts);
    GroupQuads(pending.firstQuad, pending.quadCount, pending.firstPnt, pending.pntCount);
    inQuads.m_count = nq;
    inPnts.m_count = np;
    KALDO_ASSERT_VALID(CheckDeferredGrouping, *this);
    eagerGrouping.reset();
}

bool QuadElem::CheckDeferredGrouping(const QuadElem& q, const char** why)
{
    auto fail = [why](const char* text) {
        if (why) *why = text;
        return false;
    };
    const QuadElem* e = q.eagerGrouping.get();
    if (!e || q.pending.waiting) return true;
    if (!SameRows(q.elemPnts.Stored(), e->elemPnts.Stored())) return fail("the elements' chains differ");
    if (!SameRows(q.pntElems.Stored(), e->pntElems.Stored())) return fail("the points' elements differ");
    if (!SameRows(q.elemQuads.Stored(), e->elemQuads.Stored())) return fail("the elements' faces differ");
    if (q.topoPendingFaces != e->topoPendingFaces || q.topo.IsEmpty() != e->topo.IsEmpty() ||
        !SameRows(q.topo.pntQuads, e->topo.pntQuads) || !SameRows(q.topo.edgQuads, e->topo.edgQuads))
        return fail("the incidences differ");
    for (int f = 0; f < e->inQuads.m_count && f < q.inQuads.m_count; ++f)
        if (q.inQuads[f].elemI != e->inQuads[f].elemI) return fail("a face's element differs");
    return true;
}

void QuadElem::GroupQuads(int firstQuad, int quadCount, int firstPnt, int pntCount)
{
    if (GroupShownFaces(firstQuad, quadCount, firstPnt, pntCount)) return;
    SyncTopo();
    // The sides are numbered only when a later call needs them: the walk below reads fresh tables'
    // point lists instead.
    const bool fresh = topo.RefreshPntTri(firstQuad, pntCount, false);
    const int end = std::min(firstQuad + quadCount, inQuads.m_count);
    DynamicArray<unsigned char> seen;
    if (end > firstQuad && !Fill(seen, end - firstQuad, static_cast<unsigned char>(0))) return;
    DynamicArray<PolEdgPntI> inc;
    DynamicArray<int> group, outline;
    // A group grows geometrically: one element can hold every face of a long hidden strip.
    const auto grow = [&group] { return group.m_count > 8 ? group.m_count : 8; };
    UnifyScratch unify;
    // Room for an element per face and a chain entry per corner, so that the rows never move.
    // With distinct corners on every new face, a side's edge row lists (after the faces of earlier
    // calls) exactly the new faces having that side, ascending, as TwoPntIncidPolys finds them.
    // Without edge numbers (a first call) both point lists of a side ascend and hold each face
    // once, so the faces having the side are read off the shorter list in the same order.
    int corners = 0;
    bool exact = fresh;
    if (const auto& scan = topo.LastScan(); scan.first == firstQuad && scan.end == end) {
        corners = scan.sides;  // the refresh looked at these faces already
        exact = fresh && !scan.repeats;
    } else
        for (int f = firstQuad; f < end; ++f) {
            const Quad& q = inQuads[f];
            const int n = q.Corners();
            corners += n;
            for (int a = 0; a < n && exact; ++a)
                for (int b = a + 1; b < n && exact; ++b) exact = q.pnt[a] != q.pnt[b];
        }
    const bool lists = exact && topo.EdgesDeferred();
    const bool rows = exact && !lists && topo.quadEdgs.m_count >= end;
    elemPnts.ReserveRows(elemPnts.Rows() + end - firstQuad);
    elemPnts.ReservePool(elemPnts.PoolCount() + corners);
    elemQuads.ReserveRows(elemQuads.Rows() + end - firstQuad);
    elemQuads.ReservePool(elemQuads.PoolCount() + end - firstQuad);
    for (int f0 = firstQuad; f0 < end; ++f0) {
        if (seen[f0 - firstQuad]) continue;
        // The faces reached across hidden sides, breadth first.
        group.m_count = 0;
        group.Add(f0, 8);
        seen[f0 - firstQuad] = 1;
        for (int g = 0; g < group.m_count; ++g) {
            const Quad& q = inQuads[group[g]];
            const int n = q.Corners();
            for (int k = 0; k < n; ++k) {
                if (q.edgVis[k]) continue;
                const int a = q.pnt[k], b = q.pnt[(k + 1) % n];
                // A side shown by either of its faces is an edge of the mesh: only faces that hide
                // it too join, so that flags that disagree never merge faces across a shown edge.
                const auto hidesSide = [&](int f) {
                    const Quad& o = inQuads[f];
                    const int s = TriTopo<Quad>::FindNeighbour(o.pnt, o.Corners(), a, b);
                    return s >= 0 && !o.edgVis[s];
                };
                // The faces of this build in a row that hold side a-b join the group.
                const auto take = [&](const int* row, int m) {
                    for (int i = 0; i < m; ++i) {
                        const int f = row[i];
                        if (f < firstQuad || f >= end || seen[f - firstQuad]) continue;
                        if (!hidesSide(f)) continue;
                        seen[f - firstQuad] = 1;
                        group.Add(f, grow());
                    }
                };
                if (lists) {
                    const bool shortA = topo.pntQuads.Count(a) <= topo.pntQuads.Count(b);
                    const int u = shortA ? a : b;
                    if (topo.pntQuads.HasRow(a) && topo.pntQuads.HasRow(b))
                        take(topo.pntQuads.Row(u), topo.pntQuads.Count(u));
                    continue;
                }
                if (const int e = rows ? topo.quadEdgs[group[g]][k] : -1; e >= 0) {
                    take(topo.edgQuads.Row(e), topo.edgQuads.Count(e));
                    continue;
                }
                topo.TwoPntIncidPolys(a, b, inc, false);
                for (int i = 0; i < inc.m_count; ++i) {
                    const int f = inc[i].pol;
                    if (f < firstQuad || f >= end || seen[f - firstQuad] || !hidesSide(f)) continue;
                    seen[f - firstQuad] = 1;
                    group.Add(f, grow());
                }
            }
        }
        outline.m_count = 0;
        const Quad& first = inQuads[f0];
        if (group.m_count == 1) {
            // A face alone is its own outline.
            const int n = first.Corners();
            outline.ReAllocMem(4);
            for (int k = 0; k < n && outline.m_capacity >= 4; ++k) outline.m_array[outline.m_count++] = first.pnt[k];
        } else if (group.m_count != 2 || !TwoTriangleOutline(first, inQuads[group[1]], outline)) {
            topo.UnifyPolys(outline, group, nullptr, unify, exact);
        }
        bool lone = group.m_count == 1 && outline.m_count >= 3;
        for (int k = 0; k < outline.m_count && lone; ++k) lone = outline[k] >= 0 && outline[k] < inPnts.m_count;
        AlignElement(inPnts, inQuads, group, outline, lone);
        const int e = elemPnts.Rows();
        if (elemPnts.AddRowOf(outline.m_array, outline.m_count) != e ||
            elemQuads.AddRowOf(group.m_array, group.m_count) != e)
            return;
        for (int i = 0; i < group.m_count; ++i) inQuads[group[i]].elemI = e;
    }
    // Per new point, the elements of its faces.
    if (!pntElems.SetRows(firstPnt + pntCount) || !pntElems.ReservePool(pntElems.PoolCount() + corners)) return;
    const bool roomed = pntCount > 0 && topo.pntQuads.Rows() >= firstPnt + pntCount &&
                        pntElems.ReserveEach(firstPnt, pntCount, topo.pntQuads.Counts() + firstPnt);
    for (int pt = firstPnt; pt < firstPnt + pntCount; ++pt) {
        const int* fl = topo.pntQuads.Row(pt);
        const int nf = topo.pntQuads.Count(pt);
        if (!fl || nf == 0) continue;
        if (!roomed && !pntElems.Reserve(pt, nf)) continue;
        for (int i = 0; i < nf; ++i) {
            const int f = fl[i];
            const int e = f >= 0 && f < inQuads.m_count ? inQuads[f].elemI : -1;
            if (e >= 0 && !pntElems.Holds(pt, e)) pntElems.Push(pt, e);  // room for nf reserved
        }
    }
}
