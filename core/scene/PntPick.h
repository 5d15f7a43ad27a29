// Picks of one point of a geometry object: PntPick of its point list, PntCurPick of its curves'
// point list, PntSurfPick of its surfaces' point list; the point index is the item. A point has
// no loop, edge, edge point or parameter: those read -1 and the unset parameter, and setting
// them does nothing.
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

    // The item of another point pick; any other pick changes nothing.
    void Copy(const Base& o) override
    {
        if (o.IsPntPick()) this->m_item = o.ItemI();
    }
    Base* Clone() const override { return new (std::nothrow) PntPick(*this); }
    void SetEdgT(T) override {}
    void SetEdgPntI(int) override {}

    bool IsEdg() const override { return false; }
    bool IsEdgT() const override { return false; }
    bool IsEdgPntI() const override { return false; }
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

template <class T>
class PntCurPick : public PntPick<T> {
public:
    using Base = GeomPick<T>;

    PntCurPick() = default;
    explicit PntCurPick(int item) : PntPick<T>(item) {}

    Base* Clone() const override { return new (std::nothrow) PntCurPick(*this); }
    bool IsPntCurPick() const override { return true; }
    bool IsEqualType(const Base& o) const override { return o.IsPntCurPick(); }
    bool IsEqualItem(const Base& o) const override { return o.IsPntCurPick() && o.ItemI() == this->m_item; }
};

template <class T>
class PntSurfPick : public PntPick<T> {
public:
    using Base = GeomPick<T>;

    PntSurfPick() = default;
    explicit PntSurfPick(int item) : PntPick<T>(item) {}

    Base* Clone() const override { return new (std::nothrow) PntSurfPick(*this); }
    bool IsPntSurfPick() const override { return true; }
    bool IsEqualType(const Base& o) const override { return o.IsPntSurfPick(); }
    bool IsEqualItem(const Base& o) const override { return o.IsPntSurfPick() && o.ItemI() == this->m_item; }
};
