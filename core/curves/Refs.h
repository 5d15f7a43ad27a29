// A reference copy of a host's input points and elements, moved or turned as a whole and written
// back as new host geometry: the copy operations of Elements (Move, Rotate, ArrayClone) are built
// on it, and the clone objects keep their scene copies as batches of it (AddRefs), each element
// remembering the input element it repeats.
#pragma once

#include "core/foundation/CSys.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/TopoRows.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"

#include <utility>

class Elements;

class Refs {
public:
    // A copy of the points and, per element, its point indices (the element's index is its
    // source). IsValid is false when memory was short.
    Refs(Elements& elem, const VectorArray<Vec3<double>, double>& points, const TopoRows& elements);
    // No batch yet.
    explicit Refs(Elements& elem) : m_elem(elem), m_valid(true) {}
    Refs(const Refs&) = delete;
    Refs& operator=(const Refs&) = delete;

    bool IsValid() const { return m_valid; }
    // Appends a batch: the points after those held, one element per row of elements (its source
    // the row's index) on its indices shifted by the points held before. The index of the first
    // new element and the number added; (count, 0) and the object invalid when memory was short.
    std::pair<int, int> AddRefs(const VectorArray<Vec3<double>, double>& points, const TopoRows& elements);
    // Every batch emptied.
    void Reset();
    // The input element that element e repeats; -1 for no element.
    int Source(int e) const { return e >= 0 && e < m_src.m_count ? m_src.m_array[e] : -1; }
    // Moves every copied point by offset.
    void Move(const Vec3<double>& offset);
    // Turns every copied point by angle about cs's Z (anticlockwise seen from +Z).
    void Rotate(const CSys<double>& cs, double angle);
    // Every copied point from cs to the world.
    void TransfCStoWORLD(const CSys<double>& cs);
    // One host point per copied point (DrawPnt), one host polygon per element with its source's
    // attributes (DrawElem), then, when an element was written, WriteOldPntMaps for them. False
    // (nothing written) when memory is short. The batches stay, so it may be called again.
    bool Write();

    VectorArray<Vec3<double>, double> m_pnts;
    TopoRows m_elems;
    DynamicArray<int> m_src;  // per element, the input element it repeats

private:
    Elements& m_elem;
    bool m_valid = false;
    // Write's host handles, kept between calls so repeated writes allocate nothing.
    DynamicArray<void*> m_hostPnts, m_hostPols, m_chain;
};
