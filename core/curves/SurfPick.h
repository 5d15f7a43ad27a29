#pragma once
// Picks on surfaces: SurfPick<T> names a surface (item), a loop, an edge, an edge point and an
// edge parameter; IsoSurfPick<T> a point inside a NURBS surface by its (u, v) and, for a control
// point, its row and column in the net.

#include <new>

#include "core/curves/GeomPick.h"

template <class T>
class SurfPick : public GeomPick<T> {
public:
    using Base = GeomPick<T>;

    SurfPick() = default;
    SurfPick(int item, int edg, T t)
    {
        this->m_item = item;
        this->m_edg = edg;
        this->m_t = t;
    }

    Base* Clone() const override { return new (std::nothrow) SurfPick(*this); }
    bool IsSurfPick() const override { return true; }
    bool IsSurf() const override { return this->m_item != -1; }
    bool IsSurfEdgI() const override { return this->m_item != -1 && this->m_edg != -1; }
    bool IsSurfEdgT() const override { return IsSurfEdgI() && this->m_t != Base::kNoT; }
    bool IsSurfCP() const override { return IsSurfEdgI() && this->m_edgPnt != -1; }
    bool IsEqualType(const Base& o) const override { return o.IsSurfPick() && !o.IsSurfIsoPick(); }
};

template <class T>
class IsoSurfPick : public SurfPick<T> {
public:
    using Base = GeomPick<T>;

    T u = T(-1);
    T v = T(-1);
    int row = -1;
    int col = -1;

    IsoSurfPick() = default;
    IsoSurfPick(int item, T pu, T pv, int r, int c) : u(pu), v(pv), row(r), col(c) { this->m_item = item; }

    void Copy(const Base& o) override
    {
        Base::Copy(o);
        if (!o.IsSurfIsoPick()) return;
        const IsoSurfPick& s = static_cast<const IsoSurfPick&>(o);
        u = s.u;
        v = s.v;
        row = s.row;
        col = s.col;
    }
    Base* Clone() const override { return new (std::nothrow) IsoSurfPick(*this); }
    bool IsSurfIsoPick() const override { return true; }
    bool IsSurfIso() const override { return this->m_item != -1; }
    bool IsSurfCP() const override { return row != -1 && col != -1; }
    bool IsEqualType(const Base& o) const override { return o.IsSurfIsoPick(); }
};

// Made once, in NurbsSurface.cpp (double only); including files do not make them again.
extern template class SurfPick<double>;
extern template class IsoSurfPick<double>;
