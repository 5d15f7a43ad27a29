// A reference copy of a host's input points and elements, moved or turned as a whole and written
// back as new host geometry: the copy operations of Elements (Move, Rotate, ArrayClone) are built
// on it.
#pragma once

#include "core/foundation/CSys.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/TopoRows.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"

class Elements;

class Refs {
public:
    // A copy of the points and, per element, its point indices (the element's index is its
    // source). IsValid is false when memory was short.
    Refs(Elements& elem, const VectorArray<Vec3<double>, double>& points, const TopoRows& elements);
    Refs(const Refs&) = delete;
    Refs& operator=(const Refs&) = delete;

    bool IsValid() const { return m_valid; }
    // Moves every copied point by offset.
    void Move(const Vec3<double>& offset);
    // Turns every copied point by angle about cs's Z (anticlockwise seen from +Z).
    void Rotate(const CSys<double>& cs, double angle);
    // One host point per copied point (DrawPnt), one host polygon per element with its source's
    // attributes (DrawElem), then WriteOldPntMaps for them. False (nothing written) when memory is
    // short.
    bool Write();

    VectorArray<Vec3<double>, double> m_pnts;
    TopoRows m_elems;

private:
    Elements& m_elem;
    bool m_valid = false;
};
