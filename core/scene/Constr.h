// The construction constraint of a tool handle, as the snapping reads it: a chain constraint gives
// a point, the UCS ray and corner constraints a ray and a pivot. The returned point and ray stay
// the constraint's. The constraint kinds of the tool framework derive from it.
#pragma once

#include "core/foundation/CSys.h"
#include "core/foundation/Ray.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/VEC.h"

class Hnd;

class Constr {
public:
    virtual ~Constr() = default;

    // The constraint's ray for the mouse ray (null: none); ctrl is the Control key.
    virtual const BRay<double>* CalcRay(const BRay<double>&, bool, const CSys<double>&) const { return nullptr; }
    // The constraint's point for the mouse ray (null: none).
    virtual const Vec3<double>* CalcPoint(const BRay<double>&, bool, const CSys<double>&) const { return nullptr; }
    virtual bool IsPivot() const { return false; }
    virtual bool IsChain() const { return false; }
    virtual const Vec3<double>& Pivot() const { return m_pivot; }
    virtual SSlave<Hnd> PivotHnd() const { return {}; }
    virtual SSlave<Hnd> Prev() const { return {}; }
    virtual SSlave<Hnd> Next() const { return {}; }

protected:
    Constr() = default;
    Vec3<double> m_pivot{0.0, 0.0, 0.0};
};
