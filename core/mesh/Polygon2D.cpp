#include "core/mesh/Polygon2D.h"

#include <new>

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
        // The first corner that yields a normal; the ground frame when none does.
        bool ok = false;
        for (int k = 0; k < n && !ok; ++k) ok = cs.AllocPol(p[c[k]], p[c[(k + 1) % n]], p[c[(k + n - 1) % n]]);
        if (!ok) cs.AllocPol(p[c[0]], p[c[1]], p[c[n - 1]]);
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

template <class T>
bool Polygon2D<T>::IsPntInsidePolygon2D(const Vec2<T>& p, double tol) const
{
    const Vec2<T> end(T(double(box.max.x) + 1000.0 * tol), T(double(box.max.y) + 1234.0 * tol));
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
