#pragma once
// The five-sample bracketing minimiser of the segment searches and its distance objects: a bracket
// is five samples splitting [t0, t4] into quarters, narrowed around its best sample and dropped
// once its bubble cannot come nearer than the bound the brackets share.

#include <cmath>
#include <new>

#include "core/curves/BBubble.h"
#include "core/curves/BaseSegment.h"
#include "core/foundation/Container.h"
#include "core/foundation/Ray.h"

template <class T>
class IterPosDistFunctor {
public:
    Vec3<T> pos{T(0), T(0), T(0)};
    T dist = T(0);
    T t = T(0);

    virtual ~IterPosDistFunctor() = default;
    virtual void Calculate(T x) = 0;
    // May the bracket from this sample to end still hold the minimum (tightens the shared bound).
    virtual bool IsInRange(const IterPosDistFunctor& end) const = 0;
    virtual bool IsThisBetter(const IterPosDistFunctor& o) const { return o.dist > dist; }

    void Take(const IterPosDistFunctor& o)
    {
        pos = o.pos;
        dist = o.dist;
        t = o.t;
    }

protected:
    // The bubble of the bracket lies between lower and upper from the target.
    static bool Keep(T* bound, T lower, T upper)
    {
        if (*bound > upper) {
            *bound = upper;
            return true;
        }
        return lower <= *bound + T(1e-10);
    }
};

template <class T>
class NSegPntDistF : public IterPosDistFunctor<T> {
public:
    const BaseSegment<T>* seg;
    const Vec3<T>* pnt;
    T* maxDist;

    NSegPntDistF(const BaseSegment<T>* s, const Vec3<T>* p, T* bound) : seg(s), pnt(p), maxDist(bound) {}
    void Calculate(T x) override
    {
        this->t = x;
        seg->CalcPnt(this->pos, x);
        this->dist = std::sqrt((this->pos - *pnt).Length2());
    }
    bool IsInRange(const IterPosDistFunctor<T>& end) const override
    {
        const Vec3<T> c = (this->pos + end.pos) * T(0.5);
        const T r = std::sqrt((this->pos - end.pos).Length2()) * T(0.5);
        const T d = std::sqrt((c - *pnt).Length2());
        return this->Keep(maxDist, d - r, d + r);
    }
};

template <class T>
class NSegPntDistAxisF : public IterPosDistFunctor<T> {
public:
    const BaseSegment<T>* seg;
    const Vec3<T>* pnt;
    e_PAxis axis;
    int ix, iy;
    T* maxDist;

    NSegPntDistAxisF(const BaseSegment<T>* s, const Vec3<T>* p, e_PAxis a, T* bound)
        : seg(s), pnt(p), axis(a), ix(xpaxis[a]), iy(ypaxis[a]), maxDist(bound)
    {
    }
    void Calculate(T x) override
    {
        this->t = x;
        seg->CalcPnt(this->pos, x);
        const T dy = this->pos[iy] - (*pnt)[iy], dx = this->pos[ix] - (*pnt)[ix];
        this->dist = std::sqrt(dy * dy + dx * dx);
    }
    bool IsInRange(const IterPosDistFunctor<T>& end) const override
    {
        BBubble<T> b;
        b.Set2PntAxis(this->pos, end.pos, axis);
        const Pair<T, T> lh = b.CalcDistMinMax2D(*pnt);
        return this->Keep(maxDist, lh.first, lh.second);
    }
};

template <class T>
class NSegRayDistF : public IterPosDistFunctor<T> {
public:
    const BaseSegment<T>* seg;
    const BRay<T>* ray;
    T* maxDist;

    NSegRayDistF(const BaseSegment<T>* s, const BRay<T>* r, T* bound) : seg(s), ray(r), maxDist(bound) {}
    void Calculate(T x) override
    {
        this->t = x;
        seg->CalcPnt(this->pos, x);
        this->dist = ray->Dist3D(this->pos);
    }
    bool IsInRange(const IterPosDistFunctor<T>& end) const override
    {
        const Vec3<T> c = (this->pos + end.pos) * T(0.5);
        const T r = std::sqrt((this->pos - end.pos).Length2()) * T(0.5);
        const T d = ray->Dist3D(c);
        return this->Keep(maxDist, d - r, d + r);
    }
    // Nearer to the ray's origin.
    bool IsThisBetter(const IterPosDistFunctor<T>& o) const override
    {
        return (o.pos - ray->origin).Length2() > (this->pos - ray->origin).Length2();
    }
};

template <class T>
class Iterator {
public:
    using Samples = Container<IterPosDistFunctor<T>>;

    // One bracket [a, b] of the five samples s; true when it survived, the answer being s2.
    static bool Iterate5PntMin(Samples& s, T a, T b, int maxIter)
    {
        F(s, 0).Calculate(a);
        const T d = (b - a) * T(0.25);
        const T t1 = a + d, t2 = t1 + d, t3 = t2 + d;
        F(s, 1).Calculate(t1);
        F(s, 2).Calculate(t2);
        F(s, 3).Calculate(t3);
        F(s, 4).Calculate(b);
        if (!F(s, 0).IsInRange(F(s, 4))) return false;
        for (int j = 1;; ++j) {
            const T width = Refine(s);
            if (!F(s, 0).IsInRange(F(s, 4))) return false;
            if (j >= maxIter) return true;
            if (!(width > T(0))) return true;
        }
    }

    // Bracket k spans [ts[k], ts[k + 1]] with the five samples brackets[k]; true when exactly one
    // is left, which is then brackets[0], its answer being s2.
    static bool Iterate5PntMin(Container<Samples>& brackets, const DynamicArray<T>& ts, int maxIter, T precision)
    {
        for (int k = brackets.Count() - 1; k >= 0; --k) {
            Samples& s = *brackets[k];
            const T a = ts.m_array[k], b = ts.m_array[k + 1];
            F(s, 0).Calculate(a);
            F(s, 4).Calculate(b);
            if (!F(s, 0).IsInRange(F(s, 4))) {
                brackets.DeleteFast(k);
                continue;
            }
            const T d = (b - a) * T(0.25);
            const T t1 = a + d, t2 = t1 + d, t3 = t2 + d;
            F(s, 1).Calculate(t1);
            F(s, 2).Calculate(t2);
            F(s, 3).Calculate(t3);
        }
        for (int round = 0; round < maxIter; ++round) {
            for (int k = brackets.Count() - 1; k >= 0; --k) {
                Samples& s = *brackets[k];
                if (!(Refine(s) != T(0))) break;
                if (!F(s, 0).IsInRange(F(s, 4))) brackets.DeleteFast(k);
            }
            if (brackets.Count() == 1) {
                const Samples& s = *brackets[0];
                if (std::fabs(F(s, 3).dist - F(s, 1).dist) <= precision) return true;
            }
        }
        while (brackets.Count() >= 2) {
            const int last = brackets.Count() - 1;
            if (F(*brackets[0], 2).IsThisBetter(F(*brackets[last], 2))) brackets.Delete(last);
            else brackets.DeleteFast(0);
        }
        return brackets.Count() == 1;
    }

    // One bracket [a, b] of the in-plane distance to (px, py), without distance objects: the samples,
    // steps and tests of Iterate5PntMin over NSegPntDistAxisF, on the two plane coordinates that
    // eval(t, x, y) gives. bound is the shared bound. True when the bracket survived; tOut and dOut
    // then hold the parameter and distance of the middle sample.
    template <class Eval>
    static bool Iterate5PntMinAxis(const Eval& eval, T px, T py, T a, T b, int maxIter, T bound, T& tOut, T& dOut)
    {
        struct S {
            T x, y, d, t;
        };
        S s[5];
        auto calc = [&](S& q, T t) {
            q.t = t;
            eval(t, q.x, q.y);
            const T dy = q.y - py, dx = q.x - px;
            q.d = std::sqrt(dy * dy + dx * dx);
        };
        auto inRange = [&]() {
            const T cx = (s[0].x + s[4].x) * T(0.5), cy = (s[0].y + s[4].y) * T(0.5);
            const T ry = s[0].y - s[4].y, rx = s[0].x - s[4].x;
            const T r = T(0.5) * std::sqrt(ry * ry + rx * rx);
            const T dx = cx - px, dy = cy - py;
            const T d = std::sqrt(dx * dx + dy * dy);
            const T lower = d - r, upper = d + r;
            if (bound > upper) {
                bound = upper;
                return true;
            }
            return lower <= bound + T(1e-10);
        };
        calc(s[0], a);
        {
            const T d = (b - a) * T(0.25);
            const T t1 = a + d, t2 = t1 + d, t3 = t2 + d;
            calc(s[1], t1);
            calc(s[2], t2);
            calc(s[3], t3);
        }
        calc(s[4], b);
        if (!inRange()) return false;
        for (int j = 1;; ++j) {
            int m = 0;
            for (int k = 1; k < 5; ++k)
                if (s[k].d < s[m].d) m = k;
            switch (m) {
                case 0:
                    s[4] = s[1];
                    break;
                case 1:
                    s[4] = s[2];
                    s[2] = s[1];
                    break;
                case 2:
                    s[0] = s[1];
                    s[4] = s[3];
                    break;
                case 3:
                    s[0] = s[2];
                    s[2] = s[3];
                    break;
                default:
                    s[0] = s[3];
                    break;
            }
            const T lo = s[0].t, hi = s[4].t;
            const T d = (hi - lo) * T(0.25);
            const T t1 = lo + d, t2 = t1 + d, t3 = t2 + d;
            calc(s[1], t1);
            if (m == 0 || m == 4) calc(s[2], t2);
            calc(s[3], t3);
            if (!inRange()) return false;
            if (j >= maxIter || !(t3 - t1 > T(0))) {
                tOut = s[2].t;
                dOut = s[2].d;
                return true;
            }
        }
    }

    static IterPosDistFunctor<T>& F(const Samples& s, int i) { return *s.m_array[i]; }

private:
    // Narrows the bracket around its best sample; returns the new t3 - t1.
    static T Refine(Samples& s)
    {
        int m = 0;
        for (int k = 1; k < 5; ++k)
            if (F(s, k).dist < F(s, m).dist) m = k;
        switch (m) {
            case 0:
                F(s, 4).Take(F(s, 1));
                break;
            case 1:
                F(s, 4).Take(F(s, 2));
                F(s, 2).Take(F(s, 1));
                break;
            case 2:
                F(s, 0).Take(F(s, 1));
                F(s, 4).Take(F(s, 3));
                break;
            case 3:
                F(s, 0).Take(F(s, 2));
                F(s, 2).Take(F(s, 3));
                break;
            default:
                F(s, 0).Take(F(s, 3));
                break;
        }
        const T lo = F(s, 0).t, hi = F(s, 4).t;
        const T d = (hi - lo) * T(0.25);
        const T t1 = lo + d, t2 = t1 + d, t3 = t2 + d;
        F(s, 1).Calculate(t1);
        if (m == 0 || m == 4) F(s, 2).Calculate(t2);
        F(s, 3).Calculate(t3);
        return t3 - t1;
    }

public:
    // Zooming 5 × 5 grid over [uv0, uv1] of the surface distance objects f (sample k at column
    // k mod 5 along u, row k div 5 along v): each round keeps the neighbourhood of the nearer end
    // of the grid edge nearest to the target. True when the grid shrank to nothing or maxIter
    // rounds passed, the answer being f[12]; false when no edge could be measured or the corner
    // cell fell out of range.
    template <class G>
    static bool IterateGrid25PntMin(Container<G>& f, const Vec2<T>& uv0, const Vec2<T>& uv1, int maxIter)
    {
        T us[5], vs[5];
        auto spread = [](T* a, T lo, T hi) {
            const T q = (hi - lo) * T(0.25);
            a[0] = lo;
            a[1] = lo + q;
            a[2] = lo + q * T(2);
            a[3] = lo + q * T(3);
            a[4] = hi;
        };
        auto evalAll = [&]() {
            for (int i = 0; i < 25; ++i) f.m_array[i]->Calculate(us[i % 5], vs[i / 5]);
        };
        spread(us, uv0.x, uv1.x);
        spread(vs, uv0.y, uv1.y);
        evalAll();
        for (int iter = 0;;) {
            // The nearest grid edge: along u first, then along v; an edge that cannot be measured
            // (NaN) never counts, a later one only when strictly nearer.
            T best = T(0);
            int a = -1, b = -1;
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 5; ++r) {
                    const T d = f.m_array[r * 5 + c]->CalculateEdgDist(*f.m_array[r * 5 + c + 1]);
                    if (a < 0 ? d == d : d < best) {
                        best = d;
                        a = r * 5 + c;
                        b = a + 1;
                    }
                }
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 5; ++c) {
                    const T d = f.m_array[r * 5 + c]->CalculateEdgDist(*f.m_array[(r + 1) * 5 + c]);
                    if (a < 0 ? d == d : d < best) {
                        best = d;
                        a = r * 5 + c;
                        b = a + 5;
                    }
                }
            if (a < 0) return false;
            const int k = f.m_array[b]->dist > f.m_array[a]->dist ? a : b;
            const int col = k % 5, row = k / 5;
            spread(us, us[col > 0 ? col - 1 : 0], us[col < 4 ? col + 1 : 4]);
            spread(vs, vs[row > 0 ? row - 1 : 0], vs[row < 4 ? row + 1 : 4]);
            evalAll();
            if (!f.m_array[0]->IsInRange(*f.m_array[4], *f.m_array[20], *f.m_array[24])) return false;
            ++iter;
            if (iter >= maxIter) return true;
            if (!(us[3] - us[1] > T(0)) && !(vs[3] - vs[1] > T(0))) return true;
        }
    }

    // Bracketing bisection on one parameter over the value objects f (IterValFunctor or one of its
    // kinds): f[0] is evaluated at lo, f[2] at hi, f[1] between them, and the bracket end whose
    // value lies on the same side of target as the middle one moves to the middle. A value object
    // is close when it is valid and its value within tolerance of target. True when one came
    // close, the answer being f[1]; false when the target is not bracketed, a bracket end cannot
    // be measured, or maxIter halvings passed without coming close. A NaN value counts as invalid.
    template <class F>
    static bool IterateValue(Container<F>& f, T lo, T hi, T target, T tolerance, int maxIter)
    {
        if (f.Count() != 3 || !f.m_array[0] || !f.m_array[1] || !f.m_array[2]) return false;
        F& a = *f.m_array[0];
        F& m = *f.m_array[1];
        F& h = *f.m_array[2];
        auto ok = [](const F& g) { return g.valid && g.value == g.value; };
        auto close = [&](const F& g) { return ok(g) && std::fabs(g.value - target) < tolerance; };
        a.Calculate(lo);
        if (close(a)) {
            m.Copy(a);
            return true;
        }
        h.Calculate(hi);
        if (close(h)) {
            m.Copy(h);
            return true;
        }
        m.Calculate((lo + hi) / T(2));
        for (int iter = 0;; ++iter) {
            if (ok(m)) {
                if (iter >= maxIter) return close(m);
                if (close(m)) return true;
            } else if (iter >= maxIter) {
                return false;
            }
            if (!ok(a)) {
                if (!ok(m) || !ok(h)) return false;
                a.Copy(m);
            } else if (!ok(m)) {
                return false;
            } else if (!ok(h)) {
                h.Copy(m);
            } else {
                const T L = a.value, M = m.value, H = h.value;
                if (target > L) {
                    if (!(target <= H)) return false;
                    if (target > M) a.Copy(m);
                    else h.Copy(m);
                } else {
                    if (!(target > H)) return false;
                    if (target > M) h.Copy(m);
                    else a.Copy(m);
                }
            }
            m.Calculate((a.x + h.x) / T(2));
        }
    }
};

// Made once for float and double, in Instances.cpp (the member templates of Iterator where they are
// used); including files do not make them again.
#define KALDO_ITERATOR_EXTERN(T)               \
    extern template class NSegPntDistF<T>;     \
    extern template class NSegPntDistAxisF<T>; \
    extern template class NSegRayDistF<T>;     \
    extern template class Iterator<T>;
KALDO_ITERATOR_EXTERN(float)
KALDO_ITERATOR_EXTERN(double)
#undef KALDO_ITERATOR_EXTERN
