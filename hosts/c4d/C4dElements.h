// C4dElements: the Cinema 4D build's Elements, a quad element set whose every element is a face.
// Reading and writing the host's polygon objects come later; until then it holds what the core
// puts in. Header-only: the host object layer (C4dGObj) holds one, in modules below the adapter.
#pragma once

#include "core/mesh/QuadElem.h"

class C4dElements : public QuadElem {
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
