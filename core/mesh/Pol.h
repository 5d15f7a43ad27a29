// One polygon of a mesh: a chain of indices into the mesh's points (the holes joined to the outer
// loop by pairs of opposite bridge edges), the host attributes, an optional 2D projection and a box.
#pragma once

#include "core/curves/BBubble.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/Points.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VEC.h"
#include "core/mesh/Polygon2D.h"

class Pol {
public:
    Points<double>* pnts = nullptr;  // not owned
    int elemI = -1;
    int sketchColor = -1;
    int matI = -1;
    int polGroup = -1;
    DynamicArray<int> chain;
    SObject<Polygon2D<double>> pol2D;
    BBox<double, false> box{};
    BBubble<double> bubble{};

    explicit Pol(Points<double>& p) : pnts(&p) {}
    Pol(Points<double>& p, const Pol& src);
    Pol(Points<double>& p, const DynamicArray<int>& idx);
    Pol(Points<double>& p, const int* idx, int count);
    // Outer loop first, then the holes, which are bridged into one chain with tolerance tol (the hole
    // lists may be reversed in place).
    Pol(Points<double>& p, Container<DynamicArray<int>>& loops, double tol);
    Pol(const Pol&) = delete;
    Pol& operator=(const Pol&) = delete;
    virtual ~Pol() = default;

    // False for fewer than 2 entries (nothing changes); repeated consecutive entries collapse.
    bool AllocPol(const int* idx, int count);
    bool AllocPol(const DynamicArray<int>& idx) { return AllocPol(idx.m_array, idx.m_count); }
    void AllocPol(Container<DynamicArray<int>>& loops, double tol);
    void AddPolHoles(Container<Polygon2D<double>>& holes, double tol);
    // A fresh projection of the chain as an outer loop (null when it cannot be made).
    void Alloc2d();

    // Splits the chain at its bridges: the outer loop, then the holes (running opposite to it), as
    // point indices or chain positions, each closed with its first entry when asked. loops is
    // expected empty. A bridged chain needs its projection (one is made for the call when missing).
    void SeparateIh(Container<DynamicArray<int>>& loops, bool close, bool positions) const;

    // Restarts the chain at the corner whose normal lies nearest the axis line, then reverses it when
    // its normal turns away from axis. False for fewer than 3 corners.
    bool AlignPol(const Vec3<double>& axis);

    void SetElemSketchMat(int elem, int sketch, int mat, int group)
    {
        elemI = elem;
        sketchColor = sketch;
        matI = mat;
        polGroup = group;
    }
    void SetElemSketchMat(const Pol& src) { SetElemSketchMat(src.elemI, src.sketchColor, src.matI, src.polGroup); }

    int Count() const { return chain.m_count; }

private:
    void RefreshBox();
    bool IsChainValid() const;
};
