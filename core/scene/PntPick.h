// A pick of one point of a geometry object's point list: the point index is the item. A point
// has no edge, corner or parameter: those read -1 and the unset parameter, and setting them does
// nothing.
#pragma once

#include "core/curves/GeomPick.h"

#include <new>

template <class T>
class PntPick : public GeomPick<T> {
public:
    using Base = GeomPick<T>;
    using Base::kNoT;

    PntPick() = default;
    explicit PntPick(int item) { this->m_item = item; }
    PntPick(const PntPick&) = default;
    PntPick& operator=(const PntPick&) = default;
    ~PntPick() override = default;

    // Takes over the other pick's item only.
    void Copy(const Base& o) override { this->m_item = o.ItemI(); }
    Base* Clone() const override { return new (std::nothrow) PntPick(*this); }
    void SetEdgT(T) override {}
    void SetEdgPntI(int) override {}

    bool IsEdg() const override { return false; }
    bool IsEdgT() const override { return false; }
    bool IsEdgPntI() const override { return false; }
    bool IsEdgStartPntI() const override { return false; }
    bool IsPntPick() const override { return true; }
    bool IsEqualType(const Base& o) const override { return o.IsPntPick(); }
    bool IsEqualItem(const Base& o) const override { return o.IsPntPick() && o.ItemI() == this->m_item; }
    bool IsEqualItemEdg(const Base&) const override { return false; }

    int ItemI() const override { return this->m_item; }
    int Ih() const override { return -1; }
    int EdgI() const override { return -1; }
    int EdgPntI() const override { return -1; }
    T EdgT() const override { return kNoT; }
};
