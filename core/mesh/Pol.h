// One polygon of a mesh: a chain of indices into the mesh's points (the holes joined to the outer
// loop by pairs of opposite bridge edges), the host attributes, an optional 2D projection and a box.
#pragma once

#include "core/curves/BBubble.h"
#include "core/curves/BaseSegment.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/CSys.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/GridArray.h"
#include "core/foundation/ItemObj.h"
#include "core/foundation/Points.h"
#include "core/foundation/Ray.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/mesh/PolIndex.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/Polygon2D.h"
#include "core/options/SnapOpt.h"

class BEvent;
class Hnd;
class Wrap;
struct IhPntI;
struct PNTEDGPARAMPARAM;

class Pol {
public:
    // What the whole-mesh passes read (the chain, the projection, the host index) comes first, on
    // the first line of a block slot; the box and bubble follow on the others.
    DynamicArray<int> chain;
    SObject<Polygon2D<double>> pol2D;
    int elemI = -1;
    int sketchColor = -1;
    int matI = -1;
    int polGroup = -1;
    Points<double>* pnts = nullptr;  // not owned
    BBox<double, false> box{};
    BBubble<double> bubble{};

    explicit Pol(Points<double>& p) : pnts(&p) {}
    Pol(Points<double>& p, const Pol& src) : Pol(p, src, true) {}
    // A copy of src over p; its projection cloned only with with2D.
    Pol(Points<double>& p, const Pol& src, bool with2D);
    Pol(Points<double>& p, const DynamicArray<int>& idx);
    Pol(Points<double>& p, const int* idx, int count);
    // Outer loop first, then the holes, which are bridged into one chain with tolerance tol (the hole
    // lists may be reversed in place).
    Pol(Points<double>& p, Container<DynamicArray<int>>& loops, double tol);
    // Every position becomes a new point of p, the chain runs through them in order.
    Pol(Points<double>& p, const VectorArray<Vec3<double>, double>& pos);
    Pol(const Pol&) = delete;
    Pol& operator=(const Pol&) = delete;
    virtual ~Pol() = default;

    // False for fewer than 2 entries (nothing changes); repeated consecutive entries collapse.
    bool AllocPol(const int* idx, int count);
    bool AllocPol(const DynamicArray<int>& idx) { return AllocPol(idx.m_array, idx.m_count); }
    // Made again as Pol(p, idx, count) would make it (its chain's room kept).
    void Reuse(Points<double>& p, const int* idx, int count);
    // Appends the positions as new points (host index -1) and allocates their chain; false for fewer
    // than 2 positions (nothing is appended).
    bool AllocPol(const VectorArray<Vec3<double>, double>& pos);
    // Loop 0 is the outer loop, the rest are holes. Result: the holes left out (not bridged, shorter
    // than 3 entries or with indices outside the points); all of them when the outer loop fails.
    int AllocPol(Container<DynamicArray<int>>& loops, double tol);
    // Bridges the holes (projected as holes into the polygon's frame) into the chain; drops the
    // projection and keeps the box. Result: the holes that could not be bridged (left out).
    int AddPolHoles(Container<Polygon2D<double>>& holes, double tol);
    // A fresh projection of the chain as an outer loop (null when it cannot be made).
    void Alloc2d();
    // The same in cs: the chain is first turned so that its normal agrees with cs's Z axis.
    void Alloc2d(const CSys<double>& cs);
    // The orientation of pol2D, or without one that of the projection Alloc2d would make (none
    // is kept).
    bool IsAcw2d() const;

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

    // ---- edges: edge k joins chain entries k and k + 1 (cyclic) ----

    // Parameter of p's foot on edge k, clamped to [0, 1]; 0 for an edge of zero length.
    double CalculateEdg_t(int k, const Vec3<double>& p) const;
    // Unit direction of edge k; the zero vector and false for an edge of zero length.
    bool CalcEdgTan(Vec3<double>& v, int k) const;
    void CalcEdgCent(int k, Vec3<double>& c) const;
    void EdgPnts(Vec3<double>& a, Vec3<double>& b, int k) const;
    // Edges i and j join the same two points, either way round; false for -1 or an edge outside the chain.
    bool IsJumperEdg(int i, int j) const;
    // Another edge of the chain joins the same two points as edge k.
    bool IsJumperEdg(int k) const;
    // Appends, ascending, every edge that joins the same two points as edge k (k included).
    void GetEdgMultiEdg(DynamicArray<int>& out, int k) const;
    // Loop and loop edge (loops as SeparateIh gives them, open or closed) that run like edge k;
    // (-1, -1) for a bridge edge or when no loop edge matches.
    IhPntI CalcEdgIhPntI(const Container<DynamicArray<int>>& loops, int k) const;
    // out becomes the chain's positions; false (out untouched) for fewer than 3 corners.
    bool ExportPolPntChain(VectorArray<Vec3<double>, double>& out) const;
    // Ear clipping in the polygon's projection (built when missing; its orientation cached): triangles
    // as chain entries to tris and as chain positions to edges (either may be null). Result: the
    // corners left over without triangles (0 when the triangles cover the polygon).
    int CalcTriple(DynamicArray<Vec3<int>>* tris, DynamicArray<Vec3<int>>* edges);

    // ---- snapping (defined with the event, in the scene) ----

    // Offers the corners, edge points and face point under the event's cursor that mask asks for
    // (corners, then edges off the listed corners, the face only when neither gave one). cs places
    // the mesh in the world, polI is this polygon's index in its mesh, radius2 the squared snap
    // radius in view-plane units.
    void CalcNearSnap(BEvent& ev, const SSlave<Hnd>& hnd, SSlave<Wrap>& wrap, const CSys<double>& cs, int polI,
                      f_PickMask mask, double radius2) const;

    // ---- measures and points ----

    // Normal of the first corner that yields one (corner k: entries k, k + 1 and k - 1); false when
    // none does (a degenerate polygon), n and corner untouched.
    bool CalcPolNorm(Vec3<double>& n, int* corner = nullptr) const;
    // Mean of the corner positions (a corner visited twice counts twice); c untouched when empty.
    void CalculatePolCenter(Vec3<double>& c) const;
    // The corner lowest along cs.I + cs.J from cs's origin, the first among equals; false when empty.
    bool CalculatePolCorner(Vec3<double>& p, const CSys<double>& cs) const;
    // Largest distance of a corner from the plane of the polygon's normal corner (the two corners
    // that define that normal are not measured); 0 for 3 corners or fewer and for a degenerate polygon.
    double CalcPlanarDist() const;
    // Chain position of the corner nearest to p, the first among equals; -1 when empty.
    int CalcNearestPntI(const Vec3<double>& p) const;
    // The edge whose segment lies nearest to p (among equal distances any); -1 when empty.
    int calculateNearestEdgIndex(const Vec3<double>& p) const;
    void CalculateEdgPntPos(Vec3<double>& p, int k, double t) const;
    // Ray in the polygon's plane from the point t of edge k, perpendicular to the edge, out of a polygon
    // whose projection is its own. False (ray untouched) without a projection or for an edge of zero length.
    bool CalcEdgPerpOut(BRay<double>& ray, int k, double t) const;
    // Distances of p1 and p2 from the polygon's plane (0 for a degenerate polygon).
    void CalculatePnt2PolDist(double& d1, double& d2, const Vec3<double>& p1, const Vec3<double>& p2) const;

    // ---- tests (tol is a distance) ----

    // Inside the projected loop; false without a projection.
    bool IsPntInsidePolygon(const Vec3<double>& p, double tol) const;
    // Closer than tol to the projection's plane; false without a projection.
    bool IsPntOnPolygonCS(const Vec3<double>& p, double tol) const;
    bool IsPntOnEdgePolygon(const Vec3<double>& p, double tol) const;
    // The first edge closer than tol gives k and the parameter t of p on it; else k = t = -1 and false.
    bool IsPntOnEdgePolygon(const Vec3<double>& p, int& k, double& t, double tol) const;
    // Every corner within tol of cs's XY plane (measured along cs's Z axis).
    bool IsPolOnCS(const CSys<double>& cs, double tol) const;
    // Both corners of edge k closer than tol to the line through a and b (false when a equals b).
    bool IsPolEdgOnLine(int k, const Vec3<double>& a, const Vec3<double>& b, double tol) const;
    // The same entries as a loop, compared from corner a.pos here and corner b.pos there, forwards in
    // both or backwards in other, and normals within 45 degrees; a degenerate polygon is never equal.
    bool IsEqual(const Pol& other, const PolPntI& a, const PolPntI& b) const;

    // ---- changes ----

    // Reverses this polygon (dropping its projection) when its edge i runs the same way as other's
    // edge j, so that the two run alike. False when nothing changes (also for edges that join other
    // points or lie outside a chain).
    bool AlignPolToPol(const Pol& other, int i, int j);
    // Moves every corner's point onto the projection's plane along its Z axis (shared points move for
    // the neighbours too), then drops the projection and refits the box. Nothing without a projection.
    void FlattenPolygon();
    // picks: per new point its edge and an item of its point index and a pick whose parameter places
    // it on that edge. The points go in after their edge's first corner, ascending by parameter;
    // parameters 0, 1, -1 and the unset one, edges outside the chain and points outside the list are
    // skipped. Drops the projection.
    void IncludePicks(const Container<ItemObj<int, ItemObj<int, PolPick<double>>>>& picks);
    // When the box overlaps bx within tol, chain entries whose points lie strictly within tol of a
    // candidate's (per axis) become that candidate, candidates taken in order; true when any changed.
    bool MergePolPointsBB(const BBox<double, false>& bx, const DynamicArray<int>& cand, double tol);
    bool MergePolPointsBB(const BBox<double, false>& bx, const GridArray<int>& cand, double tol);

    // ---- export ----

    // One line segment per loop edge, outer loop first, loop by loop (loops of fewer than 3 corners
    // give none); with copyPnts the segments hold copies of the positions, else they refer to the
    // points by index.
    void ExportEdges(Container<BaseSegment<double>>& out, bool copyPnts) const;

private:
    void RefreshBox();
    bool IsChainValid() const;

public:
    // ---- intersection with cuts, planes and lines (PolIntersect.cpp; tol is a distance) ----
    // The members that work in the projection build it when it is missing and fail without one.

    // Crossings, in edge order, of segment ab (lying in the polygon's plane) with the boundary; out
    // is emptied first. An edge or a cut not longer than 1e-10 gives no crossing.
    bool intersectPolygonEdge(DynamicArray<PNTEDGPARAMPARAM>& out, const Vec3<double>& a, const Vec3<double>& b,
                              double tol);
    // Where the boundary meets the plane through cs's origin normal to cs.K, each record's cut_t
    // its position along the line the two planes share; out is emptied first.
    bool intersectPolygonPlanePrecise(DynamicArray<PNTEDGPARAMPARAM>& out, const CSys<double>& cs, double tol);
    // The infinite line through origin along dir pierces the polygon at out.
    bool IntersectPolygonAxis(Vec3<double>& out, const Vec3<double>& origin, const Vec3<double>& dir, double tol);
    // Segment ab pierces the polygon at out: the parameter along ab in (1e-10, 1].
    bool intersectPolygonAbscissa(Vec3<double>& out, const Vec3<double>& a, const Vec3<double>& b, double tol);
    // Boundary crossings of the 2D segment ab with parameter in [r, 1 - r]; a vertex counts once.
    int intersectPolygonOpenEdge2D(const Vec2<double>& a, const Vec2<double>& b, double r, double tol);
    int intersectPolygonOpenEdge(const Vec3<double>& a, const Vec3<double>& b, double tol);
    // The cut from e0 towards e1 (one end on the boundary) enters the polygon's interior.
    bool IsCutEdgInsidePolygon(const PNTEDGPARAMPARAM& e0, const PNTEDGPARAMPARAM& e1, double tol);
    // The edge that joins the two boundary records, or -1.
    int checkPointsEdge(const PNTEDGPARAMPARAM& e0, const PNTEDGPARAMPARAM& e1) const;
    // The chain holds a at pos and b right after it.
    bool checkEdgeDirection(int a, int b, int pos) const;
    // The point after position pos is the point at pos2.
    bool checkEdgeDirection(int pos, int pos2) const;
    // p coincides with a vertex of edge i (first vertex first): its point index and chain position.
    bool roundPntToEdgePoints(int& pntI, int& polPntI, Vec3<double>* unused, const Vec3<double>& p, int i,
                              double tol) const;
    // A run of the chain between two consecutive listed positions whose second or last point is v:
    // next = its second point, previous = its last point.
    bool GetEdgPnt0_PolPnt_next_previous(const DynamicArray<int>& positions, int unused, int v, int& next,
                                         int& previous) const;
};

// Slots for the polygons one mesh makes in large numbers, cut from blocks of about 64 KB taken
// as they are needed, so that making a polygon costs no allocation of its own and freeing the
// mesh frees the blocks at once. A polygon in a slot is deleted as any other (its class's own
// operator delete, reached through the virtual destructor): its slot goes back to its block
// (poisoned under AddressSanitizer, never cut again), and a block is freed once its polygons are
// gone and no mesh cuts from it any more (a polygon moved to another mesh keeps its block). A
// block's polygons are deleted on one thread at a time.
class PolSlots {
public:
    PolSlots() = default;
    PolSlots(const PolSlots&) = delete;
    PolSlots& operator=(const PolSlots&) = delete;
    ~PolSlots() { Release(); }

    // Room for count more polygons (none for count <= 0); replaces the room left.
    void Reserve(int count) { m_room = count > 0 ? count : 0; }
    int Room() const { return m_room; }
    // Slots are being cut from a block (a polygon was made in one since the last Release).
    bool Cutting() const { return m_block != nullptr; }
    // A polygon over the chain (as Pol(p, idx, count) makes it) in a slot; null when no room is
    // left or no block could be had (the caller then makes it on the heap).
    Pol* Make(Points<double>& p, const int* idx, int count);
    // A copy of src (as Pol(p, src, with2D) makes it) in a slot; null as above.
    Pol* Make(Points<double>& p, const Pol& src, bool with2D);
    // No more slots: the block cut from goes once its polygons are gone; no room left.
    void Release();

    struct Block;  // a block of slots (Pol.cpp)

private:
    // A slot's memory for the next polygon (unpoisoned, counted live); null as Make.
    void* Cut();
    Block* m_block = nullptr;
    int m_room = 0;
};
