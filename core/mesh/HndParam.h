#pragma once
// A tool handle's parameter as the mesh operations take it: an owned pick of a mesh edge and a value
// (the signed offset distance for offsetting, the radius for rounding).

#include "core/curves/GeomPick.h"
#include "core/foundation/SPointer.h"

class HndParam {
public:
    SPointer<GeomPick<double>> pick;
    double value = 0.0;

    HndParam() = default;
    // Takes the pick over (it may be null).
    HndParam(GeomPick<double>* p, double v) : value(v)
    {
        if (p != nullptr) pick.MoveObj(p);
    }
    // A copy holds a clone of the pick.
    HndParam(const HndParam& o) : value(o.value)
    {
        if (o.pick.Obj() != nullptr) {
            GeomPick<double>* c = o.pick.Obj()->Clone();
            if (c != nullptr) pick.MoveObj(c);
        }
    }
    HndParam& operator=(const HndParam& o)
    {
        if (this == &o) return *this;
        value = o.value;
        GeomPick<double>* c = o.pick.Obj() != nullptr ? o.pick.Obj()->Clone() : nullptr;
        if (c != nullptr) pick.MoveObj(c);
        else pick.ReleaseObj();
        return *this;
    }
    virtual ~HndParam() = default;

    const GeomPick<double>* Pick() const { return pick.Obj(); }
};
