#pragma once
// The host geometry a curve set reads its curves from and removes them from. The host owns its
// points and polygons; a curve set only holds a pointer. Later layers add what they need here and
// derive their host geometries from this class.

#include "core/foundation/DynamicArray.h"
#include "core/foundation/Points.h"

class Cur;

class Elements {
public:
    Elements() = default;
    Elements(const Elements&) = delete;
    Elements& operator=(const Elements&) = delete;
    virtual ~Elements() = default;

    virtual int PntCount() const = 0;
    virtual int PolCount() const = 0;
    virtual int PolVertCount(int polI) const = 0;

    // Host polygon i holds a curve of the older kind, respectively a NURBS curve.
    virtual bool IsNurbsCurve(int i) const = 0;
    virtual bool IsNurbsCurve2(int i) const = 0;

    // A new curve (owned by the caller) from host polygon i; its points go into pnts through map
    // (one entry per host point: the pool index, -1 until added; added points carry the host
    // index as id). Null when the polygon holds no readable curve.
    virtual Cur* AcquireNCurlegacy(Points<double>& pnts, int i, DynamicArray<int>& map) = 0;
    virtual Cur* AcquireNCur2(Points<double>& pnts, int i, DynamicArray<int>& map) = 0;

    virtual void Remove(int i) = 0;
    virtual bool IsElemSel(int i) const = 0;
};
