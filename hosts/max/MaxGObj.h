// MaxGObj: the 3ds Max build's host object layer, the base of UcsObj, CloneObj, PickObj and
// KaldoObj in this build: a GObj on given elements or on a MaxElements of its own. MaxElements is
// a plain QuadElem of faces until the host's meshes are read. Header-only: the per-variant classes on it
// live in modules below the adapter.
#pragma once

#include "core/mesh/QuadElem.h"
#include "core/scene/GObj.h"

// Until the host's meshes are read every element is a face.
class MaxElements : public QuadElem {
public:
    int PntCount() const override { return inPnts.m_count; }
    int PolCount() const override { return elemPnts.Rows(); }
    int PolVertCount(int i) const override { return elemPnts.Count(i); }
    bool IsNurbsCurve(int) const override { return false; }
    bool IsNurbsCurve2(int) const override { return false; }
    Cur* AcquireNCurlegacy(Points<double>&, int, DynamicArray<int>&) override { return nullptr; }
    Cur* AcquireNCur2(Points<double>&, int, DynamicArray<int>&) override { return nullptr; }
    bool IsElemSel(int) const override { return false; }
    void WriteShpInst(ShpInst&) override {}
    ShpInst* acquireShpInst(int) override { return nullptr; }
    bool IsFace(int) const override { return true; }
    bool IsNurbsSurface(int) const override { return false; }
    bool IsShpInst(int) const override { return false; }
};

// The elements, made before the GObj part and gone after it.
struct MaxGObjElements {
    MaxElements m_maxElements;
};

class MaxGObj : private MaxGObjElements, public GObj {
public:
    // On the object's own elements.
    MaxGObj() : GObj(m_maxElements) {}
    // The GObj on the given elements; its own stay unused.
    explicit MaxGObj(Elements& elements) : GObj(elements) {}
    MaxElements& MaxElementsM() { return m_maxElements; }
};
