#pragma once
// One curve of a curve set: a NURBS curve over the set's point pool, its sketch colour, the host
// element it came from and, while cutting goes on, the cuts found on it. A curve made from
// another takes its colour; it takes its element only when it replaces the source one to one.

#include <cmath>
#include <new>

#include "core/curves/CutCurve.h"
#include "core/curves/NurbsCurve.h"
#include "core/curves/OffsetChain.h"
#include "core/foundation/SObject.h"

struct CurSegPntI;
struct Interval1D;

class Cur : public NurbsCurve<double> {
public:
    using V3 = Vec3<double>;
    using Seg = BaseSegment<double>;

    int colour = -1;
    int elemI = -1;
    SObject<CutCurve<double>> cuts;

    explicit Cur(Points<double>& pool) : NurbsCurve<double>(pool) {}
    Cur(Points<double>& pool, int colourValue, int elem) : NurbsCurve<double>(pool), colour(colourValue), elemI(elem) {}
    ~Cur() override = default;

    Cur* Clone(Points<double>& pool) const;
    Cur* CloneNewPnt(Points<double>& pool) const;

    int AddCurSeg(const DynamicArray<int>& idx, const DynamicArray<double>& w, int degree, bool closedSeg, int grow);
    int AddQICurSeg(DynamicArray<int>& idx, VectorArray<V3, double>& pts, int degree, bool closedSeg, int grow);

    void IniCutCur();
    int CutsCount() const;

    void ExtendCurve(int pntI, bool start, bool end);
    void ExtendCurve(double len, bool start, bool end);
    // Moves an end onto the crossing of its tangent with ray; an end whose tangent runs parallel
    // to the ray stays where it is.
    void ExtendCurve(const BRay<double>& ray, bool start, bool end, e_PAxis axis);

    // Offsets in cs; dists (by segment id; an id outside the list takes dist) overrides dist.
    // Returns the number of curves appended.
    int OffsetCurve(Container<Cur>& out, Points<double>& pnts, double dist, DynamicArray<double>* dists,
                    e_Orient orient, const CSys<double>& cs, double tol, double eps);
    // One curve per run of segments whose distance is not 0 (an id outside the list counts as 0).
    void OffsetCurExplode(Container<Cur>& out, DynamicArray<double>& dists, DynamicArray<int>& ids);

    bool DivideFromCuts(Container<Cur>& out, Points<double>& pnts, bool split, double eps);
    // Every segment in n parts of equal arc length; nothing for n < 1.
    void SubDivide(Container<Cur>& out, Points<double>& pnts, int n);
    void CropSegment(Container<Cur>& out, Points<double>& pnts, int segI, double t0, double t1);
    bool Freeze(Container<Cur>& out, Points<double>& pnts, int div, int grow);
    int ExportCutPoints(VectorArray<V3, double>& pts, int curI, Container<CurPick<double>>* picks);

    // Joins this curve and other at the pool point of at (at2 is not read) into a new curve
    // appended to out; returns its index. The segments are moved: both sources keep null
    // entries and must only be removed afterwards.
    int JoinCurveExclude(Container<Cur>& out, Cur& other, const CurSegPntI& at, const CurSegPntI& at2, int grow);
    // Each run of segments moves into a new curve appended to out; its index goes to curIs.
    void ExcludeSegments(Container<Cur>& out, DynamicArray<int>& curIs, DynamicArray<Interval1D>& runs);

    V3 CalculateCPDrawPosition(int segI, int pntI, double len) const;
    e_Orient CalculateCurveACWOrient(const CSys<double>& cs) const;
    bool IsCurveOnCS(const CSys<double>& cs, double tol) const;
    bool IsCurveInsideLoop(Cur& loop, double tol, e_PAxis axis);
    // Bit 0: this curve's start touches a segment end of other; bit 1: its end does.
    int IsCurEndsConnectBB(const Cur& other, double tol) const;
    bool IsCurSegEndsConnectBB(const Cur& other, double tol) const;
    // The tests those two make: points within tol on every axis; boxes more than tol apart.
    static bool NearLoose(const V3& a, const V3& b, double tol)
    {
        return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
    }
    static bool BoxesApart(const BBox<double, false>& a, const BBox<double, false>& b, double tol)
    {
        for (int k = 0; k < 3; ++k)
            if (b.min[k] - tol > a.max[k] || a.min[k] - tol > b.max[k]) return true;
        return false;
    }

private:
    Cur* Derived(Points<double>& pool, bool sameElem) const
    {
        Cur* c = new (std::nothrow) Cur(pool, colour, sameElem ? elemI : -1);
        if (c == nullptr) NoteAllocFailure();
        return c;
    }
};
