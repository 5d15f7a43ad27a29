#pragma once
// A planar curve group: one seed curve of a candidate list and every curve connected to it through
// shared segment ends, analysed in one view. The group's curves are cut into one-segment curves
// whose coinciding ends form the vertices of a planar graph; at every vertex the ends are put in
// anticlockwise order. The outline (walked anticlockwise) takes the sharpest right turn at every
// vertex, the inner loops (each walked anticlockwise) the sharpest left turn. A group that joins
// into one open curve keeps that curve in opens instead.

#include "core/curves/Curs.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/Ray.h"
#include "core/foundation/VEC.h"

// One end of one curve of the group's work set: endI 0 is the curve's start, 1 its end.
struct st_CURPNT {
    int curI;
    int endI;

    friend bool operator==(const st_CURPNT& a, const st_CURPNT& b) { return a.curI == b.curI && a.endI == b.endI; }
};

// The record of one one-segment curve of the work set.
struct st_CGCUR {
    // Walk marks.
    static constexpr int kOutlineOnce = 0x01;
    static constexpr int kOutlineTwice = 0x02;
    static constexpr int kInLoop = 0x04;
    static constexpr int kInLoopFwd = 0x08;
    static constexpr int kInLoopBack = 0x10;
    static constexpr int kPending = 0x20;

    BRay<double> startRay;             // first control point, towards the curve along its first leg
    BRay<double> endRay;               // last control point, towards the curve along its last leg
    Vec3<double> startIso;             // towards a point of the curve near its start
    Vec3<double> endIso;               // towards a point of the curve near its end
    DynamicArray<st_CURPNT> incid[2];  // the ends lying on the start (0) and on the end (1)
    int flags = 0;
};

class CurGroup {
public:
    Curs opens;     // the group's one open curve, when it joins into one
    Curs outlines;  // the outline: one closed curve
    Curs inlines;   // the inner loops, one closed curve each
    int allocated = 0;
    e_PAxis axis = static_cast<e_PAxis>(-1);
    BBox<double, false> box;
    Curs work;                        // the gathered curves, joined and cut into one-segment curves
    Container<st_CGCUR> records;      // one per curve of work
    st_CURPNT start{0, 0};            // where the outline starts
    DynamicArray<st_CURPNT> pending;  // ends loops are started from
    int pendingI = 0;

    explicit CurGroup(Elements* elements);
    // The results only (opens, outlines, inlines, axis, box, allocated); no working data.
    CurGroup(const CurGroup& src);
    CurGroup& operator=(const CurGroup&) = delete;
    ~CurGroup();

    // Gathers one group from the candidates curIs (indices into curs), removes the gathered
    // indices (or a rejected seed's) from curIs and analyses the group in the view axis (0 to 5).
    void Alloc(DynamicArray<int>& curIs, Container<Cur>& curs, e_PAxis viewAxis, double tol);
    void Reset();

    void Gather(DynamicArray<int>& curIs, Container<Cur>& curs, double tol);
    void cgcurSEGInitialize(double tol);
    void setSEGinidenceItself(int i, double tol);
    void setSEGinidence(int i, int l, double tol);
    void sortSEGnormsACW();
    void findStartSegPnt();
    void findOutlineLoop(double tol);
    void findInlineLoops(double tol);

    // The plane direction of an end along its control leg, and towards its curve (unit or zero).
    Vec2<double> EndDir(const st_CURPNT& e) const;
    Vec2<double> EndIsoDir(const st_CURPNT& e) const;
    // The anticlockwise angle from a to b in [0, 2pi); -1 when either is the zero vector.
    static double AngleAcw(const Vec2<double>& a, const Vec2<double>& b);

private:
    Vec2<double> Plane(const Vec3<double>& v) const;
    bool EndsCoincide(int i, int ei, int l, int el, double tol) const;
    Vec3<double> EndPnt(int i, int e) const;
    static void EmptySet(Curs& s);
};
