#pragma once
// Pick of a mesh polygon: the polygon (item), a corner or edge (edge index), the edge point (0 the
// edge's start, 1 its end), the parameter along the edge and the picked position. -1 is an unset
// index, the largest value of T an unset parameter.

#include <new>

#include "core/curves/GeomPick.h"
#include "core/foundation/VEC.h"

template <class T>
class PolPick : public GeomPick<T> {
public:
    using Base = GeomPick<T>;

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

    // Item, edge, edge point and parameter from any pick; the position from a polygon pick.
    void Copy(const Base& o) override
    {
        this->m_item = o.ItemI();
        this->m_edg = o.EdgI();
        this->m_edgPnt = o.EdgPntI();
        this->m_t = o.EdgT();
        if (o.IsPolPick()) pos = static_cast<const PolPick&>(o).pos;
    }
    Base* Clone() const override { return new (std::nothrow) PolPick(*this); }

    bool IsEdg() const override { return this->m_edg != -1; }
    bool IsEdgT() const override { return this->m_edg != -1 && this->m_edgPnt == -1 && this->m_t != Base::kNoT; }
    bool IsEdgPntI() const override { return this->m_edgPnt != -1; }
    bool IsEdgEndPntI() const override { return this->m_edgPnt == 1; }
    bool IsPolPick() const override { return true; }
    bool IsPol() const override { return this->m_item != -1; }
    bool IsPolEdg() const override { return this->m_item != -1 && this->m_edg != -1; }
    bool IsEqualType(const Base& o) const override { return o.IsPolPick(); }

    // No polygon, edge or edge point, no parameter.
    void Reset()
    {
        this->m_item = this->m_edg = this->m_edgPnt = -1;
        this->m_t = Base::kNoT;
    }
};

extern template class PolPick<double>;
