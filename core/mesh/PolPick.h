#pragma once
// Picks of mesh polygons: PolPick<T> names a polygon (item), one of its edges, an edge point (0
// the edge's start, 1 its end), a parameter along the edge and a position on the polygon;
// PolObjPick<T> adds an object index. -1 is an unset index, kNoT an unset parameter. A polygon
// has one loop (Ih 0) and knows no edge start or end (IsEdgStartPntI, IsEdgEndPntI false).

#include <new>

#include "core/curves/GeomPick.h"
#include "core/foundation/VEC.h"

template <class T>
class PolPick : public GeomPick<T> {
public:
    using Base = GeomPick<T>;
    using Base::kNoT;

    Vec3<T> pos{T(0), T(0), T(0)};

    PolPick() = default;
    PolPick(int pol, int edg, int edgPnt, T t)
    {
        this->m_item = pol;
        this->m_edg = edg;
        this->m_edgPnt = edgPnt;
        this->m_t = t;
    }
    PolPick(int pol, int edg, int edgPnt, T t, const Vec3<T>& p) : PolPick(pol, edg, edgPnt, t) { pos = p; }
    // Edge edg at parameter t; without a parameter the edge's start point.
    PolPick(int pol, int edg, T t) : PolPick(pol, edg, t == kNoT ? 0 : -1, t) {}
    // A position p on the polygon; no edge.
    PolPick(int pol, const Vec3<T>& p) : PolPick(pol, -1, -1, kNoT, p) {}
    PolPick(const PolPick&) = default;
    PolPick& operator=(const PolPick&) = default;
    ~PolPick() override = default;

    // Polygon, edge, edge point, position and parameter of another polygon pick; any other pick
    // changes nothing.
    void Copy(const Base& o) override
    {
        if (!o.IsPolPick()) return;
        this->m_item = o.ItemI();
        this->m_edg = o.EdgI();
        this->m_edgPnt = o.EdgPntI();
        this->m_t = o.EdgT();
        pos = static_cast<const PolPick&>(o).pos;
    }
    Base* Clone() const override { return new (std::nothrow) PolPick(*this); }
    void SetEdgT(T t) override { this->m_t = t; }
    void SetEdgPntI(int i) override { this->m_edgPnt = i; }
    // No polygon, edge or edge point, no parameter; the position stays.
    virtual void Reset()
    {
        this->m_item = this->m_edg = this->m_edgPnt = -1;
        this->m_t = kNoT;
    }

    bool IsEdg() const override { return this->m_edg != -1; }
    bool IsEdgT() const override { return this->m_edg != -1 && this->m_edgPnt == -1 && this->m_t != kNoT; }
    bool IsEdgPntI() const override { return this->m_edgPnt != -1; }
    bool IsPolPick() const override { return true; }
    bool IsPol() const override { return this->m_item != -1; }
    bool IsPolEdg() const override { return this->m_item != -1 && this->m_edg != -1; }

    bool IsEqualType(const Base& o) const override { return o.IsPolPick(); }
    bool IsEqualItem(const Base& o) const override { return o.IsPol() && o.ItemI() == this->m_item; }
    bool IsEqualItemEdg(const Base& o) const override
    {
        return o.IsPol() && o.ItemI() == this->m_item && o.EdgI() == this->m_edg;
    }

    int ItemI() const override { return this->m_item; }
    int Ih() const override { return 0; }
    int EdgI() const override { return this->m_edg; }
    int EdgPntI() const override { return this->m_edgPnt; }
    T EdgT() const override { return this->m_t; }
};

template <class T>
class PolObjPick : public PolPick<T> {
public:
    using Base = GeomPick<T>;
    using Base::kNoT;

    int obj = -1;

    PolObjPick() = default;
    // Edge edg at parameter t of polygon pol of object o; no edge point.
    PolObjPick(int pol, int edg, T t, int o) : PolPick<T>(pol, edg, -1, t), obj(o) {}
    // A position p on polygon pol of object o.
    PolObjPick(int pol, const Vec3<T>& p, int o) : PolPick<T>(pol, p), obj(o) {}
    PolObjPick(const PolObjPick&) = default;
    PolObjPick& operator=(const PolObjPick&) = default;
    ~PolObjPick() override = default;

    // As a polygon pick, and the object of another object pick.
    void Copy(const Base& o) override
    {
        PolPick<T>::Copy(o);
        if (o.IsPolObjPick()) obj = static_cast<const PolObjPick&>(o).obj;
    }
    Base* Clone() const override { return new (std::nothrow) PolObjPick(*this); }
    void Reset() override
    {
        PolPick<T>::Reset();
        obj = -1;
    }
    bool IsPolObjPick() const override { return true; }
    // True against every pick: no pick answers IsPolObj.
    bool IsEqualType(const Base& o) const override { return !o.IsPolObj(); }
};

extern template class PolPick<double>;
extern template class PolObjPick<double>;
