// FaceQuadElem: the host slots of a quad element answered as a plain face host, every element a
// face (the tests' host, and the Cinema 4D and 3ds Max builds' elements until the hosts' meshes are
// read).
#pragma once

#include "core/mesh/QuadElem.h"

class FaceQuadElem : public QuadElem {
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
