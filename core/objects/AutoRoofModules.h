// The slope graph of the automatic roof: one roof surface per eave edge, the slopes (hips, valleys,
// ridges) between neighbouring surfaces, the points where slopes meet and the links of coplanar
// surfaces. The elimination closes the slopes one event at a time, in the manner of a straight
// skeleton; the export turns each closed surface into a free-form surface of a mesh.
//
// - The four classes are self-mastered and refer to each other only through handles; the driver's
//   three containers own surfaces, slopes and points, and a deletion leaves a null slot.
// - Plan positions are (X·(p - O), Y·(p - O)) in the roof frame; Z is up. Each eave's edge normal
//   t × up points into the outline: seen from up the outline runs clockwise.
// - A slope is listed at its start point, at its end point, in its surfA's rightSlopes and in its
//   surfB's leftSlopes, and nowhere else (CheckRoofGraph).
// - Every walk (forward chains, links, path deletion) stops on meeting itself again, so a graph
//   left in a cycle ends the walk instead of hanging.
#pragma once

#include <cstddef>
#include <new>

#include "core/curves/BaseSegment.h"
#include "core/curves/SegmentGeometry.h"
#include "core/foundation/CSys.h"
#include "core/foundation/Container.h"
#include "core/foundation/Points.h"
#include "core/foundation/Ray.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/SObject.h"

class FSurf;
class Polys;
class RoofSlope;
class RoofPnt;
class RoofSurf;
class RoofConnect;

using RoofSlopeList = Container<SSlave<RoofSlope>>;

// The storage of the graph's surfaces, slopes and points: while AllocRoofLoop builds a roof on this
// thread they are carved from its node arena in the order they are made (given back all at once
// with it, whenever they were deleted), elsewhere from the heap.
struct RoofNodeAlloc {
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, const std::nothrow_t&) noexcept;
};

// A link between two coplanar surfaces that meet at a point: they are one face.
class RoofConnect : public SHandleObj {
    SMaster<RoofConnect> m_self;

public:
    SSlave<RoofSurf> leftSurf;
    SSlave<RoofSurf> rightSurf;

    RoofConnect(SSlave<RoofSurf>& leftSurf, SSlave<RoofSurf>& rightSurf);
    RoofConnect(const RoofConnect&) = delete;
    RoofConnect& operator=(const RoofConnect&) = delete;
    ~RoofConnect() override;

    bool IsThisSM() const override { return true; }
    const SMaster<RoofConnect>* ThisSMC() const override { return &m_self; }
    const SSlave<RoofConnect>* ThisSLC() const override { return &m_self; }
    SMaster<RoofConnect>* ThisSM() override { return &m_self; }
    SSlave<RoofConnect>* ThisSL() override { return &m_self; }
};

// What one ExportSurface call did.
enum e_RoofExport : int {
    ROOF_EXPORT_NONE = 0,       // already exported
    ROOF_EXPORT_ADDED = 1,      // one free-form surface added
    ROOF_EXPORT_OPEN = 2,       // a bordering slope lacks a start or end point: nothing added
    ROOF_EXPORT_UNCHAINED = 3,  // the segments do not make one closed chain, or the chain's walk ended
                                // before this surface: nothing added
    ROOF_EXPORT_FAILED = 4,     // memory ran out: nothing added
};

// One eave edge, its roof plane and the slopes that bound it.
class RoofSurf : public SHandleObj, public RoofNodeAlloc {
    SMaster<RoofSurf> m_self;

public:
    bool isExported = false;
    int index = -1;
    SObject<BaseSegment<double>> seg;  // the eave edge (a clone, owned); null when the clone failed
    BRay<double> plane;                // point on the roof plane and its unit normal (zero when degenerate)
    Vec3<double> norm;                 // unit edge normal t × up, into the outline
    RoofSlopeList leftSlopes;          // slopes whose surfB is this, from the eave's start inward
    RoofSlopeList rightSlopes;         // slopes whose surfA is this, from the eave's end inward
    SSlave<RoofConnect> leftConnect;
    SSlave<RoofConnect> rightConnect;
    mutable DynamicArray<int> watchers;  // indices of open slopes whose last failed event search read this

    // Orientation 0 (ORIENT_CW) reverses the clone; every other value keeps the edge's direction.
    RoofSurf(int index, const BaseSegment<double>& edge, double angle, e_Orient orient, const Vec3<double>& up);
    RoofSurf(const RoofSurf&) = delete;
    RoofSurf& operator=(const RoofSurf&) = delete;
    ~RoofSurf() override;

    bool IsThisSM() const override { return true; }
    const SMaster<RoofSurf>* ThisSMC() const override { return &m_self; }
    const SSlave<RoofSurf>* ThisSLC() const override { return &m_self; }
    SMaster<RoofSurf>* ThisSM() override { return &m_self; }
    SSlave<RoofSurf>* ThisSL() override { return &m_self; }

    // Same surface, or reached from a through left links or through right links.
    static bool RoofSurfIsEqual(const SSlave<RoofSurf>& a, const SSlave<RoofSurf>& b);
    // The innermost slope of the side when it is open, looked for along the links on that side;
    // empty when there is none (an empty side has none).
    SSlave<RoofSlope> CalcLeftOpenSlope() const;
    SSlave<RoofSlope> CalcRightOpenSlope() const;
    // Adds at most one free-form surface, for the coplanar chain of this surface, to polys. A link
    // joins the chain only while it still joins its two surfaces: both name it and, at its point,
    // no slope lies between them; surfaces that only touch there are faces of their own.
    e_RoofExport ExportSurface(Polys& polys, const Vec3<double>& up);
};

// A line between two roof surfaces: leaves its start point and, once closed, ends at its end point.
class RoofSlope : public SHandleObj, public RoofNodeAlloc {
    SMaster<RoofSlope> m_self;

public:
    enum e_Type : int { TYPE_UNSET = -1, TYPE_RISING = 0, TYPE_FALLING = 1, TYPE_LEVEL = 2 };

    int index = -1;
    int type = TYPE_UNSET;
    SSlave<RoofSurf> surfA;  // lists this slope among its rightSlopes
    SSlave<RoofSurf> surfB;  // lists this slope among its leftSlopes
    DynamicArray<int> intList;
    BRay2<double> ray;  // plan ray from the start point, unit direction (zero when degenerate)
    SSlave<RoofPnt> startPnt;
    SSlave<RoofPnt> endPnt;              // empty while the slope is open
    mutable int atStart = -1;            // its place in the start point's list: a hint, asked again
    mutable int atEnd = -1;              // its place in the end point's list: a hint, asked again
    mutable DynamicArray<int> watchers;  // indices of open slopes whose last failed event search read this

    // The corner slope between surfA's eave end and surfB's eave start; makes the corner point.
    RoofSlope(int index, Container<RoofPnt>& pnts, RoofSurf& surfA, RoofSurf& surfB, const CSys<double>& cs);
    // The slope that leaves an event point between slopeA and slopeB, which arrive there.
    RoofSlope(int index, SSlave<RoofPnt>& pnt, RoofSlope& slopeA, RoofSlope& slopeB, RoofSurf& surfA, RoofSurf& surfB,
              const CSys<double>& cs, double tol);
    RoofSlope(const RoofSlope&) = delete;
    RoofSlope& operator=(const RoofSlope&) = delete;
    ~RoofSlope() override;

    bool IsThisSM() const override { return true; }
    const SMaster<RoofSlope>* ThisSMC() const override { return &m_self; }
    const SSlave<RoofSlope>* ThisSLC() const override { return &m_self; }
    SMaster<RoofSlope>* ThisSM() override { return &m_self; }
    SSlave<RoofSlope>* ThisSL() override { return &m_self; }

    bool IsOpen() const { return !endPnt; }
    // The surface on the slope's clockwise (anticlockwise) side at p; empty when p is neither end.
    SSlave<RoofSurf> CalcPntSurfCw(const SSlave<RoofPnt>& p) const;
    SSlave<RoofSurf> CalcPntSurfAcw(const SSlave<RoofPnt>& p) const;
    // The last slope of the forward chain from this slope.
    SSlave<RoofSlope> FindLastSlopeFwd() const;
    // s is this slope or lies on the forward chain from this slope's end point.
    bool IsInBranchFwd(const SSlave<RoofSlope>& s) const;
    // p lies on this closed slope's line strictly inside it (tol from either end); never at its ends.
    bool IsPntTouchingInside(const SSlave<RoofPnt>& p, double tol) const;
    // p lies on the line between the start point and end (excluded), p not the start point.
    bool IsPntTouchingInside(const SSlave<RoofPnt>& p, const Vec2<double>& end, double tol) const;
    // The plan rays of this slope (within len) and of the closed slope s (within its length) cross.
    bool IsRayIntersectingInside(double len, const SSlave<RoofSlope>& s, double tol) const;

    // Where the roof planes of s1's surfA, of the surface between the two (s1's surfB, s2's surfA)
    // and of s2's surfB meet; an end point of s1 or s2 that lies on the other two planes is reused
    // when it also coincides with that meeting point within tol (per coordinate): planes nearly
    // parallel to each other stay within tol of a point far along their meeting line.
    static bool CalcIntersectPnt(Vec3<double>& P, Vec2<double>& P2, const SSlave<RoofSlope>& s1,
                                 const SSlave<RoofSlope>& s2, const CSys<double>& cs, double tol);
    // One event: true when one was handled, false when no open slope yields one or memory ran out.
    static bool Eliminate(Container<RoofSlope>& slopes, Container<RoofPnt>& pnts, Points<double>& points,
                          const CSys<double>& cs, double tol);
    // Tries the meeting of sL and sR across sL's surfB (= sR's surfA); on success pnt names the
    // event point (empty when the repair deleted one of the two), both end there, sR after sL.
    static bool EliminateLeftRight(SSlave<RoofPnt>& pnt, SSlave<RoofSlope> sL, SSlave<RoofSlope> sR,
                                   Container<RoofSlope>& slopes, Container<RoofPnt>& pnts, const CSys<double>& cs,
                                   double tol);
};

// An outline corner or a point where slopes meet.
class RoofPnt : public SHandleObj, public RoofNodeAlloc {
    SMaster<RoofPnt> m_self;

public:
    Vec3<double> pos;
    Vec2<double> pos2D;
    int pntI = -1;           // mesh point index, -1 until the driver gives one
    int slot = -1;           // its place in the driver's point container: a hint, asked again
    int hub = -1;            // its place among the slope grid's hubs: a hint, asked again
    RoofSlopeList slopes;    // in angular order
    int fwdCount = 0;        // listed slopes that start here (CheckRoofGraph)
    mutable int fwdAt = -1;  // where the one of them was last seen: a hint, asked again
    // Slopes that may begin a pair of consecutive incoming slopes on different surfaces, each with
    // where it was last seen: every such pair's first slope is among them unless pairsAll.
    struct PairSeed {
        const RoofSlope* slope;
        int at;
    };
    mutable DynamicArray<PairSeed> pairSeeds;
    mutable bool pairsAll = true;
    int holes = 0;                       // handles to deleted slopes in the list
    int holeAt = -1;                     // where the last of them was made: a hint, asked again
    Container<RoofConnect> connects;     // owned
    mutable DynamicArray<int> watchers;  // indices of open slopes whose last failed event search read this

    RoofPnt(const Vec3<double>& pos, const Vec2<double>& pos2D, int pntI, RoofSlope& slope);
    // A point with empty lists (an event point).
    RoofPnt(const Vec3<double>& pos, const Vec2<double>& pos2D, int pntI);
    RoofPnt(const RoofPnt&) = delete;
    RoofPnt& operator=(const RoofPnt&) = delete;
    ~RoofPnt() override;

    bool IsThisSM() const override { return true; }
    const SMaster<RoofPnt>* ThisSMC() const override { return &m_self; }
    const SSlave<RoofPnt>* ThisSLC() const override { return &m_self; }
    SMaster<RoofPnt>* ThisSM() override { return &m_self; }
    SSlave<RoofPnt>* ThisSL() override { return &m_self; }

    // The attach operations answer whether the slope was listed (a full list that cannot grow, or a
    // reference slope that is not here, lists nothing and changes nothing).
    bool ConnectStartPntSlope(SSlave<RoofSlope>& s);
    bool ConnectEndPntSlope(SSlave<RoofSlope>& s);
    bool ConnectEndPntSlopeAcw(SSlave<RoofSlope>& ref, SSlave<RoofSlope>& s);
    bool ConnectEndPntSlopeCw(SSlave<RoofSlope>& ref, SSlave<RoofSlope>& s);
    bool ConnectStartPntSlopefAcw(RoofSurf& acwSurf, RoofSurf& cwSurf, RoofSlope& s);
    // Links the coplanar surfaces on either side of consecutive incoming slopes.
    void RefreshParallel(double tol);

    int CalcFwdSlopeCount() const;
    SSlave<RoofSlope> FindSlopeFwd() const;
    // The first gap between consecutive incoming slopes: outA the later, outB the earlier.
    bool CalcOpenEdges(SSlave<RoofSlope>& outA, SSlave<RoofSlope>& outB) const;

    // Deletes every slope that leaves p and everything beyond, and p when destroyPoint.
    static void DestroyPathFwd(SSlave<RoofPnt> p, bool destroyPoint, Container<RoofSlope>& slopes,
                               Container<RoofPnt>& pnts);
    // Moves every slope of from to to, keeping the angular order; false (nothing changed) when
    // to's list could not grow.
    static bool MergeTwoPntAcw(SSlave<RoofPnt> from, SSlave<RoofPnt> to, SSlave<RoofSurf>, SSlave<RoofSurf> surf,
                               Container<RoofPnt>&);
};

// The slope graph's invariant: every live slope sits at its position of the slope container
// (its index), in its start point's and end point's lists once each, in its surfA's rightSlopes
// and surfB's leftSlopes once each, and in no other list; no list holds a handle to a deleted
// slope; a point lists only slopes that start or end there.
bool CheckRoofGraph(const Container<RoofSurf>& surfs, const Container<RoofSlope>& slopes,
                    const Container<RoofPnt>& pnts, const char** why);

struct RoofLoopReport {
    int eliminations = 0;       // Eliminate calls that answered true
    bool limitReached = false;  // every one of the maxIter calls answered true
    int openSlopes = 0;         // live slopes without an end point or without a start point
    int facesExported = 0;
    int facesDropped = 0;  // faces left out: bordered by an open slope or not one closed chain
    bool IsClean() const { return !limitReached && openSlopes == 0 && facesDropped == 0; }
};

// The roof of one faceted surface of polys (its loop 0): a surface per edge as CalcOrient(0)
// orders them, the floor turned to face -Z of cs, corner slopes, at most maxIter eliminations,
// new points added to polys' points, every surface exported, the graph deleted. True when the
// roof closed; otherwise what closed is exported, one line is logged and the answer is false.
// The elimination tells points apart at 1e-8 of the outline's plan diagonal, whatever tol is:
// skeleton points closer than a welding tolerance are still distinct, and a finer tolerance (down
// to 0) would leave coinciding events apart by their rounding. Where the outline's typical corner
// is so nearly straight that its planes' meetings round by more (a regular ring of thousands of
// corners), a few times that rounding, at most 1e-6 of the diagonal.
// When an allocation fails, nothing of the roof is added (no face, no point; the floor is
// turned as always), the report is empty, "Roof not built: out of memory, nothing was added." is logged and
// the answer is false.
bool AllocRoofLoop(Polys& polys, FSurf& floor, double slope, int maxIter, const CSys<double>& cs, double tol,
                   RoofLoopReport& report);
