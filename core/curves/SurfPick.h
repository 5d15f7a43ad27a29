#pragma once
// Picks on surfaces: SurfPick<T> names a surface (item), one of its boundary loops, an edge of
// that loop, an edge point and a parameter along the edge; IsoSurfPick<T> a place inside a NURBS
// surface on a U or V iso line (isoU, isoV, with the place's u, v) or a control point of its net
// (cpU, cpV).

#include <new>

#include "core/curves/GeomPick.h"

template <class T>
class SurfPick : public GeomPick<T> {
public:
    using Base = GeomPick<T>;
    using Base::kNoT;

    SurfPick() = default;
    // The surface alone.
    explicit SurfPick(int item) { this->m_item = item; }
    // A parameter on edge edg of loop ih; no edge point.
    SurfPick(int item, int ih, int edg, T t)
    {
        this->m_item = item;
        this->m_ih = ih;
        this->m_edg = edg;
        this->m_t = t;
    }
    // A parameter on edge edg of the outer loop 0.
    SurfPick(int item, int edg, T t) : SurfPick(item, 0, edg, t) {}
    SurfPick(const SurfPick&) = default;
    SurfPick& operator=(const SurfPick&) = default;
    ~SurfPick() override = default;

    // Surface, loop, edge, edge point and parameter of another surface pick; any other pick
    // changes nothing.
    void Copy(const Base& o) override
    {
        if (!o.IsSurfPick()) return;
        this->m_item = o.ItemI();
        this->m_ih = o.Ih();
        this->m_edg = o.EdgI();
        this->m_edgPnt = o.EdgPntI();
        this->m_t = o.EdgT();
    }
    Base* Clone() const override { return new (std::nothrow) SurfPick(*this); }
    void SetEdgT(T t) override { this->m_t = t; }
    void SetEdgPntI(int i) override { this->m_edgPnt = i; }
    // No surface, loop, edge or edge point, no parameter.
    virtual void Reset()
    {
        this->m_item = this->m_ih = this->m_edg = this->m_edgPnt = -1;
        this->m_t = kNoT;
    }

    bool IsEdg() const override { return this->m_ih != -1 && this->m_edg != -1; }
    bool IsEdgT() const override { return IsEdg() && this->m_t != kNoT; }
    bool IsEdgPntI() const override { return IsEdg() && this->m_edgPnt != -1; }
    bool IsEdgStartPntI() const override { return this->m_edgPnt == 0; }
    bool IsEdgEndPntI(int count) const override { return count == this->m_edgPnt + 1; }

    bool IsSurfPick() const override { return true; }
    bool IsSurf() const override { return this->m_item != -1; }
    bool IsSurfEdgI() const override { return this->m_item != -1 && this->m_edg != -1; }
    bool IsSurfEdgT() const override { return IsSurfEdgI() && this->m_t != kNoT; }
    bool IsSurfCP() const override { return this->m_edgPnt != -1; }

    bool IsEqualType(const Base& o) const override { return o.IsSurfPick(); }
    bool IsEqualItem(const Base& o) const override { return o.IsSurf() && o.ItemI() == this->m_item; }
    bool IsEqualItemEdg(const Base& o) const override
    {
        return o.IsSurf() && o.ItemI() == this->m_item && o.Ih() == this->m_ih && o.EdgI() == this->m_edg;
    }

    int ItemI() const override { return this->m_item; }
    int Ih() const override { return this->m_ih; }
    int EdgI() const override { return this->m_edg; }
    int EdgPntI() const override { return this->m_edgPnt; }
    T EdgT() const override { return this->m_t; }
};

template <class T>
class IsoSurfPick : public SurfPick<T> {
public:
    using Base = GeomPick<T>;

    int isoU = -1;
    int isoV = -1;
    // -1: no place (a control point pick has none).
    T u = T(-1);
    T v = T(-1);
    int cpU = -1;
    int cpV = -1;

    IsoSurfPick() = default;
    // Surface item at (pu, pv) on iso line iu of U or iv of V (the other -1), or control point
    // (ku, kv) of the net; loop, edge and edge point -1, no parameter.
    IsoSurfPick(int item, int iu, int iv, T pu, T pv, int ku, int kv)
        : isoU(iu), isoV(iv), u(pu), v(pv), cpU(ku), cpV(kv)
    {
        this->m_item = item;
    }
    static IsoSurfPick OnIsoU(int item, int iso, T pu, T pv) { return IsoSurfPick(item, iso, -1, pu, pv, -1, -1); }
    static IsoSurfPick OnIsoV(int item, int iso, T pu, T pv) { return IsoSurfPick(item, -1, iso, pu, pv, -1, -1); }
    static IsoSurfPick OnCP(int item, int ku, int kv) { return IsoSurfPick(item, -1, -1, T(-1), T(-1), ku, kv); }
    IsoSurfPick(const IsoSurfPick&) = default;
    IsoSurfPick& operator=(const IsoSurfPick&) = default;
    ~IsoSurfPick() override = default;

    // The surface fields of any surface pick, the iso fields of an iso pick: a copy of an iso
    // pick is equal to it.
    void Copy(const Base& o) override
    {
        SurfPick<T>::Copy(o);
        if (!o.IsSurfIsoPick()) return;
        const IsoSurfPick& s = static_cast<const IsoSurfPick&>(o);
        isoU = s.isoU;
        isoV = s.isoV;
        u = s.u;
        v = s.v;
        cpU = s.cpU;
        cpV = s.cpV;
    }
    Base* Clone() const override { return new (std::nothrow) IsoSurfPick(*this); }
    // Also no iso line and no control point; u and v stay.
    void Reset() override
    {
        SurfPick<T>::Reset();
        isoU = isoV = cpU = cpV = -1;
    }
    bool IsSurfIsoPick() const override { return true; }
    bool IsSurfCP() const override { return cpU != -1 && cpV != -1; }
    bool IsEqualType(const Base& o) const override { return o.IsSurfIsoPick(); }
};

// Made once, in NurbsSurface.cpp (double only); including files do not make them again.
extern template class SurfPick<double>;
extern template class IsoSurfPick<double>;
