// Polygon2D: a chain projected into its plane, the point-inside test and the inner angles.

#include "core/mesh/Polygon2D.h"

#include <cmath>
#include <new>

#include "core/mesh/geometry_common.h"

namespace {

// The frame of a loop none of whose corners yields a normal: K the Newell normal, I along the first
// edge of some length, J = I x K as a corner's frame has it. False when the loop's area is below
// 1e-10 of its perimeter squared.
template <class T>
bool AllocNewellFrame(CSys<T>& cs, const Vec3<T>* p, const int* c, int n)
{
    Vec3<T> k = CalcNewellSum(p, c, n);
    double perim = 0.0;
    int first = -1;
    for (int e = 0; e < n; ++e) {
        const double len = double((p[c[(e + 1) % n]] - p[c[e]]).Length());
        if (first < 0 && len > 0.0) first = e;
        perim += len;
    }
    const double twice = double(k.Length());
    if (first < 0 || !(twice > 1e-10 * perim * perim) || !std::isfinite(twice)) return false;
    k.Normalize();
    Vec3<T> i = p[c[(first + 1) % n]] - p[c[first]];
    i = i - k * i.Dot(k);
    if (!(double(i.Length()) > 0.0)) return false;
    i.Normalize();
    cs.origin = p[c[0]];
    cs.K = k;
    cs.I = i;
    cs.J = i.Cross(k);
    cs.J.Normalize();
    return true;
}

}  // namespace

template <class T>
Polygon2D<T>::Polygon2D(const VectorArray<Vec3<T>, T>& pnts, DynamicArray<int>& chain, bool outer, bool orient,
                        bool alignToCs, const CSys<T>* frame, bool reverseIfAcw)
{
    const int n = chain.m_count;
    if (n < 2 || (n == 2 && frame == nullptr)) return;
    const Vec3<T>* p = pnts.m_array;
    const int* c = chain.m_array;
    if (frame != nullptr) {
        cs = *frame;
    } else {
        // The first corner that yields a normal; else the loop's Newell normal (a fine ring, every
        // corner nearly straight); the ground frame when the loop encloses no area either.
        bool ok = false;
        for (int k = 0; k < n && !ok; ++k) ok = cs.AllocPol(p[c[k]], p[c[(k + 1) % n]], p[c[(k + n - 1) % n]]);
        if (!ok && !AllocNewellFrame(cs, p, c, n)) cs.AllocPol(p[c[0]], p[c[1]], p[c[n - 1]]);
    }
    if (outer && alignToCs && frame != nullptr) {
        int shift;
        _AlignPolNorm(shift, pnts, chain, cs.K);
    }
    this->ReAlloc(n);
    edgBoxes.ReAlloc(n);
    if (this->m_count != n || edgBoxes.m_count != n) {
        this->ReAlloc(0);
        edgBoxes.ReAlloc(0);
        return;
    }
    c = chain.m_array;
    Vec2<T>* q = this->m_array;
    for (int k = 0; k < n; ++k) cs.CalcPntWorldToCs(q[k], p[c[k]]);
    if (orient) {
        if (outer) {
            acw = CalcAcwOrient2D(*this);
            acwKnown = true;
        } else if (CalcAcwOrient2D(*this) == reverseIfAcw) {
            ReverseArray(chain.m_array, n);
            ReverseArray(q, n);
        }
    }
    box.SetPntArray(q, n);
    for (int k = 0; k < n; ++k) edgBoxes.m_array[k].Set2Pnt(q[k], q[k + 1 < n ? k + 1 : 0]);
    srcChain = &chain;
}

template <class T>
Polygon2D<T>::Polygon2D(const Polygon2D& src)
    : VectorArray<Vec2<T>, T>(src),
      cs(src.cs),
      acwKnown(src.acwKnown),
      acw(src.acw),
      box(src.box),
      edgBoxes(src.edgBoxes),
      srcChain(nullptr)
{
}

template <class T>
Polygon2D<T>* Polygon2D<T>::Clone() const
{
    return new (std::nothrow) Polygon2D(*this);
}

namespace {

// True when some point lies within tol of the segment from a to b.
template <class T>
bool PassesNearPoint(const VectorArray<Vec2<T>, T>& pts, const Vec2<T>& a, const Vec2<T>& b, double tol)
{
    const double dx = double(b.x) - double(a.x), dy = double(b.y) - double(a.y);
    const double len2 = dx * dx + dy * dy;
    for (int k = 0; k < pts.m_count; ++k) {
        const double px = double(pts.m_array[k].x) - double(a.x), py = double(pts.m_array[k].y) - double(a.y);
        double t = len2 > 0 ? (px * dx + py * dy) / len2 : 0;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        const double ex = px - t * dx, ey = py - t * dy;
        if (ex * ex + ey * ey <= tol * tol) return true;
    }
    return false;
}

}  // namespace

template <class T>
bool Polygon2D<T>::IsPntInsidePolygon2D(const Vec2<T>& p, double tol) const
{
    // The probe runs past the box's maximum corner; a probe through a corner would count a corner it
    // only touches, so another end past the box is taken while the probe passes near a corner.
    const double w = double(box.max.x) - double(box.min.x), h = double(box.max.y) - double(box.min.y);
    const double reach = w + h + 1.0;
    const double ends[][2] = {{double(box.max.x) + 1000.0 * tol, double(box.max.y) + 1234.0 * tol},
                              {double(box.max.x) + reach, double(p.y) + 0.3183098861837907 * reach},
                              {double(box.max.x) + reach, double(p.y) - 0.2718281828459045 * reach},
                              {double(box.min.x) - reach, double(p.y) + 0.1414213562373095 * reach},
                              {double(p.x) + 0.1732050807568877 * reach, double(box.max.y) + reach}};
    Vec2<T> end{T(ends[0][0]), T(ends[0][1])};
    for (const auto& e : ends) {
        const Vec2<T> cand{T(e[0]), T(e[1])};
        if (!PassesNearPoint(*this, p, cand, tol)) {
            end = cand;
            break;
        }
    }
    if ((IntersectPolygonOpenEdge2D(*this, edgBoxes, p, end, tol) & 1) == 0) return false;
    for (int k = 0; k < this->m_count; ++k)
        if (this->m_array[k] == p) return false;
    return true;
}

template <class T>
double Polygon2D<T>::CalculateInnerAngle(int i) const
{
    const int n = this->m_count;
    const Vec2<T>* q = this->m_array;
    const Vec2<T>& prev = q[(i + n - 1) % n];
    const Vec2<T>& cur = q[i];
    const Vec2<T>& next = q[(i + 1) % n];
    const double ang = double((prev - cur).Angle(next - cur));
    const bool turnAcw = (cur - prev).Cross(next - cur) > T(0);
    return turnAcw != acw ? VEC_2PI - ang : ang;
}

template <class T>
void Polygon2D<T>::CalculateInnerAngles(DynamicArray<double>& out) const
{
    const int n = this->m_count;
    out.ReAlloc(n);
    if (out.m_count != n) return;
    for (int k = 0; k < n; ++k) out.m_array[k] = CalculateInnerAngle(k);
}

template class Polygon2D<float>;
template class Polygon2D<double>;
