#pragma once
// The base of all picks: an item index, three more indices (a curve pick keeps the segment and the
// control point there) and a parameter. -1 is an unset index, the largest value of T an unset
// parameter. The base answers false to every kind and item test.

#include <limits>
#include <new>

template <class T>
class GeomPick {
public:
    static constexpr T kNoT = std::numeric_limits<T>::max();

    int m_item = -1;
    int m_ih = -1;
    int m_edg = -1;
    int m_edgPnt = -1;
    T m_t = kNoT;

    GeomPick() = default;
    GeomPick(const GeomPick&) = default;
    GeomPick& operator=(const GeomPick&) = default;
    virtual ~GeomPick() = default;

    virtual void Copy(const GeomPick& o)
    {
        m_item = o.m_item;
        m_ih = o.m_ih;
        m_edg = o.m_edg;
        m_edgPnt = o.m_edgPnt;
        m_t = o.m_t;
    }
    virtual GeomPick* Clone() const { return new (std::nothrow) GeomPick(*this); }
    virtual void SetEdgT(T t) { m_t = t; }
    virtual void SetEdgPntI(int i) { m_edgPnt = i; }

    virtual bool IsEdg() const { return m_edg != -1; }
    virtual bool IsEdgT() const { return m_t != kNoT; }
    virtual bool IsEdgPntI() const { return m_edgPnt != -1; }
    virtual bool IsEdgStartPntI() const { return m_edgPnt == 0; }
    virtual bool IsEdgEndPntI() const { return false; }

    virtual bool IsPntPick() const { return false; }
    virtual bool IsPntCurPick() const { return false; }
    virtual bool IsPntSurfPick() const { return false; }
    virtual bool IsCurPick() const { return false; }
    virtual bool IsPolPick() const { return false; }
    virtual bool IsPolObjPick() const { return false; }
    virtual bool IsSurfPick() const { return false; }
    virtual bool IsSurfIsoPick() const { return false; }

    virtual bool IsCurI() const { return false; }
    virtual bool IsCurSegI() const { return false; }
    virtual bool IsCurSegT() const { return false; }
    virtual bool IsCurSegPntI() const { return false; }
    virtual bool IsPol() const { return false; }
    virtual bool IsPolEdg() const { return false; }
    virtual bool IsPolObj() const { return false; }
    virtual bool IsSurf() const { return false; }
    virtual bool IsSurfEdgI() const { return false; }
    virtual bool IsSurfEdgT() const { return false; }
    virtual bool IsSurfCP() const { return false; }
    virtual bool IsSurfIso() const { return false; }

    virtual bool IsEqualType(const GeomPick&) const { return false; }
    virtual bool IsEqualItem(const GeomPick& o) const { return m_item == o.m_item; }
    virtual bool IsEqualItemEdg(const GeomPick& o) const { return m_item == o.m_item && m_edg == o.m_edg; }

    virtual int ItemI() const { return m_item; }
    virtual int Ih() const { return m_ih; }
    virtual int EdgI() const { return m_edg; }
    virtual int EdgPntI() const { return m_edgPnt; }
    virtual T EdgT() const { return m_t; }
};

// Made once for float and double, in Instances.cpp; including files do not make them again.
#define KALDO_GEOM_PICK_EXTERN(T) extern template class GeomPick<T>;
KALDO_GEOM_PICK_EXTERN(float)
KALDO_GEOM_PICK_EXTERN(double)
#undef KALDO_GEOM_PICK_EXTERN
