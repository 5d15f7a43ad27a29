#pragma once
// The root of all picks: a pick names one point, curve segment, polygon edge, surface edge, iso
// line or control point of a geometry object by indices. The root keeps the storage the families
// share (an item index, a loop, an edge, an edge point and a parameter; -1 an unset index, kNoT an
// unset parameter) but answers nothing of it itself: the family's accessors, copies and
// comparisons are pure here, every other test false. Comparisons and copies read another pick
// only through its accessors and only after testing its family.

#include <limits>

template <class T>
class GeomPick {
public:
    static constexpr T kNoT = std::numeric_limits<T>::max();

    int m_item = -1;
    int m_ih = -1;
    int m_edg = -1;
    int m_edgPnt = -1;
    T m_t = kNoT;

    GeomPick& operator=(const GeomPick&) = default;
    virtual ~GeomPick() = default;

    // Takes over the fields of a pick of the receiver's family; any other pick changes nothing.
    virtual void Copy(const GeomPick& o) = 0;
    // A new pick of the receiver's class (owned by the caller), null when memory is short.
    virtual GeomPick* Clone() const = 0;
    virtual void SetEdgT(T t) = 0;
    virtual void SetEdgPntI(int i) = 0;
    virtual bool IsEdg() const = 0;
    virtual bool IsEdgT() const = 0;
    virtual bool IsEdgPntI() const = 0;
    virtual bool IsEdgStartPntI() const { return false; }
    // count: the number of points of the picked edge.
    virtual bool IsEdgEndPntI(int) const { return false; }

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
    // No pick answers true: kept for the slot order of the family.
    virtual bool IsPolObj() const { return false; }
    virtual bool IsSurf() const { return false; }
    virtual bool IsSurfEdgI() const { return false; }
    virtual bool IsSurfEdgT() const { return false; }
    virtual bool IsSurfCP() const { return false; }
    // No pick answers true: kept for the slot order of the family.
    virtual bool IsSurfIso() const { return false; }

    virtual bool IsEqualType(const GeomPick& o) const = 0;
    virtual bool IsEqualItem(const GeomPick& o) const = 0;
    virtual bool IsEqualItemEdg(const GeomPick& o) const = 0;

    virtual int ItemI() const = 0;
    virtual int Ih() const = 0;
    virtual int EdgI() const = 0;
    virtual int EdgPntI() const = 0;
    virtual T EdgT() const = 0;

protected:
    GeomPick() = default;
    GeomPick(const GeomPick&) = default;
};

// Made once for float and double, in Instances.cpp; including files do not make them again.
#define KALDO_GEOM_PICK_EXTERN(T) extern template class GeomPick<T>;
KALDO_GEOM_PICK_EXTERN(float)
KALDO_GEOM_PICK_EXTERN(double)
#undef KALDO_GEOM_PICK_EXTERN
