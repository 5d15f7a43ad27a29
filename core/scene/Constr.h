// Construction constraints of tool handles: where a dragged handle may go. A chain constraint gives
// a point, the ray and corner constraints a ray from their pivot handle. Angle snapping applies
// when exactly one of the Control key and the option "AngleCtrl" holds.
//
// Constraints are self-mastered cells: handles on them read null once the constraint is deleted,
// and releasing the last handle deletes nothing. They refer to handles and tags without owning
// them. CalcRay and CalcPoint answer one result kept per class, overwritten by the next call of
// the same operation of the same class: callers copy it at once.
#pragma once

#include "core/cell/model/Cell.h"
#include "core/foundation/CSys.h"
#include "core/foundation/Ray.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/VEC.h"

class Hnd;
class ShapeLibrary;
class Tag;
class Ucs;

class Constr : public Cell {
    KALDO_CELL_KEYS(Constr, Cell)
    // First: destroyed last, so handles read null once the teardown has begun.
    SMaster<Constr> m_self;

public:
    Constr(const Constr&) = delete;
    Constr& operator=(const Constr&) = delete;
    ~Constr() override;

    bool IsThisSM() const override { return true; }
    const SMaster<Constr>* ThisSMC() const override { return &m_self; }
    const SSlave<Constr>* ThisSLC() const override { return &m_self; }
    SMaster<Constr>* ThisSM() override { return &m_self; }
    SSlave<Constr>* ThisSL() override { return &m_self; }

    // The constraint's ray for the mouse ray (null: none); ctrl is the Control key.
    virtual const BRay<double>* CalcRay(const BRay<double>&, bool, const CSys<double>&) const { return nullptr; }
    // The constraint's point for the mouse ray (null: none).
    virtual const Vec3<double>* CalcPoint(const BRay<double>&, bool, const CSys<double>&) const { return nullptr; }
    virtual bool IsPivot() const { return false; }
    virtual bool IsChain() const { return false; }
    // The pivot's position; meaningful only while IsPivot holds.
    virtual const Vec3<double>& Pivot() const { return m_pivot; }
    virtual SSlave<Hnd> PivotHnd() const { return {}; }
    virtual SSlave<Hnd> Prev() const { return {}; }
    virtual SSlave<Hnd> Next() const { return {}; }

    // The angle settings of the snapping options ("AngleCtrl" off and a quarter turn without
    // options).
    static bool AngleCtrl();
    static double AngleVal();
    // The common start of CalcRay and CalcPoint: false (no constraint this time) when ctrl equals
    // "AngleCtrl", else p = where the mouse ray meets the UCS plane.
    static bool StartConstrain(Vec3<double>& p, const BRay<double>& mouseRay, bool ctrl, const CSys<double>& ucs);

protected:
    Constr();
    Vec3<double> m_pivot{0.0, 0.0, 0.0};
};

// A constraint bound to a UCS; it constrains nothing.
class UcsConstr : public Constr {
    KALDO_CELL_KEYS(UcsConstr, Constr)
public:
    explicit UcsConstr(const SSlave<Ucs>& ucs);
    ~UcsConstr() override;

    SSlave<Ucs> m_ucs;
};

// A ray from the pivot handle at a multiple of the snap angle.
class RayUcsConstr : public Constr {
    KALDO_CELL_KEYS(RayUcsConstr, Constr)
public:
    explicit RayUcsConstr(const SSlave<Hnd>& hnd);
    ~RayUcsConstr() override;

    const BRay<double>* CalcRay(const BRay<double>& mouseRay, bool ctrl, const CSys<double>& ucs) const override;
    bool IsPivot() const override;
    const Vec3<double>& Pivot() const override;
    SSlave<Hnd> PivotHnd() const override { return m_hnd; }

    SSlave<Hnd> m_hnd;
};

// A diagonal from the corner handle: the current library shape's proportions when the library has
// a valid preset (width and height exchanged while the swap tag holds), else 45 degrees.
class CornUcsConstr : public Constr {
    KALDO_CELL_KEYS(CornUcsConstr, Constr)
public:
    // library: not owned, may be null.
    CornUcsConstr(const SSlave<Hnd>& corner, const SSlave<Tag>& swap, ShapeLibrary* library);
    ~CornUcsConstr() override;

    const BRay<double>* CalcRay(const BRay<double>& mouseRay, bool ctrl, const CSys<double>& ucs) const override;
    bool IsPivot() const override;
    const Vec3<double>& Pivot() const override;
    SSlave<Hnd> PivotHnd() const override { return m_corner; }

    ShapeLibrary* m_library = nullptr;
    SSlave<Tag> m_swap;
    SSlave<Hnd> m_corner;
};

// The crossing of the angle-snapped rays from the previous and the next handle of a chain; the
// plane point under the mouse when they do not cross.
class ChainConstr : public Constr {
    KALDO_CELL_KEYS(ChainConstr, Constr)
public:
    ChainConstr(const SSlave<Hnd>& prev, const SSlave<Hnd>& next);
    ~ChainConstr() override;

    const Vec3<double>* CalcPoint(const BRay<double>& mouseRay, bool ctrl, const CSys<double>& ucs) const override;
    bool IsChain() const override { return true; }
    SSlave<Hnd> Prev() const override { return m_prev; }
    SSlave<Hnd> Next() const override { return m_next; }

    SSlave<Hnd> m_prev;
    SSlave<Hnd> m_next;
    // Left empty.
    SSlave<Ucs> m_ucs;
};
