// The polygon mesh: one shared point list, the polygons that index it, the NURBS surfaces whose
// control points live in it too, the placed shape instances, the polygons' UV maps, and the
// polygon and surface topologies over all of these. A mesh belongs to one host exchange object,
// through which it is read, and its items are removed, selected and written back.
//
// Polygons and surfaces point at the mesh's own point list and the topologies at its members, so
// a mesh is never copied member by member: the copy constructor binds everything to the new
// object, and assignment is not offered.
#pragma once

#include "core/curves/BaseSegment.h"
#include "core/curves/GeomPick.h"
#include "core/foundation/ArrayFunction.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/CSys.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/Points.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/mesh/Pol.h"
#include "core/mesh/PolTopo.h"
#include "core/mesh/ShpInst.h"
#include "core/mesh/SurfTopo.h"
#include "core/mesh/UVMap.h"
#include "core/mesh/surfaces/Surf.h"

// Used here by reference or pointer only; the sources that use them include their headers.
class BMaterial;
class CGroups;
class Curs;
class CornerTable;
class Elements;
template <class T>
class ModifData;
template <class T>
class NurbsCurve;

class Polys;
using PolysUVMap = UVMap<Polys, Pol, double>;
using PolysUVMaps = UVMaps<PolysUVMap, Polys, Pol>;

class Polys {
public:
    using V3 = Vec3<double>;
    using Box = BBox<double, false>;

    Elements* elem = nullptr;  // not owned
    Container<Pol> pols;
    Container<Surf> surfs;
    Container<ShpInst> insts;
    PolysUVMaps uvMaps;
    Points<double> pnts;
    PolTopo<double, Pol> polTopo;
    SurfTopo<double, Surf, BaseSegment<double>> surfTopo;

    // ---- Polys.cpp: construction, reset and copy ------------------------------------------------
    explicit Polys(Elements& e);
    // Reads the host (AddFromElem without UV) when any flag is set.
    Polys(Elements& e, bool withPolys, bool withNurbs, bool withInsts);
    // src's host, then Copy(src, newElems), then TransfCStoWORLD(*cs) when cs is given.
    Polys(const Polys& src, bool newElems, const CSys<double>* cs);
    Polys(const Polys& src) : Polys(src, false, nullptr) {}
    Polys& operator=(const Polys&) = delete;
    virtual ~Polys();

    // Empty points, polygons, surfaces, instances and UV maps, and empty topology tables.
    void Reset();
    // Reset, the polygons kept aside instead of deleted: the polygons made next (AddPol of a
    // chain, NewPol) take them again in their former order, each as a new one would be, so a
    // mesh built again and again neither frees nor allocates its polygons and their chains
    // (those not taken by the next RecyclePols are deleted then, or with the mesh).
    void RecyclePols();
    // A polygon over the chain, not yet in the mesh: a kept one when RecyclePols left any, else
    // one in a slot while room reserved by ReservePols is left.
    Pol* NewPol(const int* chain, int count);
    // Room for the next count polygons of NewPol, AddPol of a chain and AddPolysNurbsUV's copies
    // in blocks of slots the mesh takes as they fill (PolSlots), instead of a heap object each;
    // the room left goes with Reset.
    void ReservePols(int count) { m_slots.Reserve(count); }
    // Points (host indices kept, or -1 each with newElems), copies of src's non-null polygons and
    // clones of its UV maps. Own surfaces and instances stay; src's are not copied.
    void Copy(const Polys& src, bool newElems) { Copy(src, newElems, true); }
    // The same, the polygons' projections cloned only with with2D (without, they have none).
    void Copy(const Polys& src, bool newElems, bool with2D);

    // ---- Polys.cpp: adding polygons (true when one was appended) --------------------------------
    bool AddPol(const Pol& pol, int growStep);
    bool AddPol(const DynamicArray<int>& chain, int growStep);
    bool AddPol(const int* chain, int count, int growStep);
    // A fresh point at pos[idx[j]] for every entry, and a polygon over them in that order; false
    // with no point added when memory is short.
    bool AddPol(const VectorArray<V3, double>& pos, const DynamicArray<int>& idx, int growStep);
    // Copies of src's polygons over this mesh's points (the same point list), with their UVs.
    void AddPolysEqualPntsUV(const Polys& src);
    void AddPolysEqualPntsUV(const Polys& src, const DynamicArray<int>& list);
    // The listed ones, src's polygons themselves moved over instead of copied (their slots in src
    // left null); copied when the list is not strictly ascending.
    void MovePolysEqualPntsUV(Polys& src, const DynamicArray<int>& list);
    // Merges src: its points appended, then its polygons (indices shifted by the former point
    // count, with their UVs), surfaces (shifted the same way) and instances as asked. The copies
    // take slots while room reserved by ReservePols is left.
    void AddPolysNurbsUV(const Polys& src, bool withPolys, bool withNurbs, bool withInsts);

    // ---- Polys.cpp: exchange with the host ------------------------------------------------------
    void AddFromElem(bool uv, bool withPolys, bool withNurbs, bool withInsts);
    void ClearElemPol();
    void ClearElem();
    void SetMaterials(DynamicArray<int>& mats, DynamicArray<int>& groups);
    // The materials of the list found or added in the host by name; the polygons of range whose
    // material indexes the list then take the host's index.
    void RemapMat(Interval1D range, const Container<BMaterial>& mats);
    void SetSketchColor(int c);
    void RemPolys();
    void RemPolys(DynamicArray<int>& list);
    void RemNurbs();
    void RemNurbs(DynamicArray<int>& list);
    void RemInst();
    void WriteInsts();
    void selPolys(int select);
    void ExportSelSurfI(DynamicArray<int>& out) const;

    // ---- Polys.cpp: transforms ------------------------------------------------------------------
    void TransfCStoWORLD(const CSys<double>& cs);
    void TransfWORLDtoCS(const CSys<double>& cs);
    void TransfPolysXY(const CSys<double>& cs) { TransfWORLDtoCS(cs); }
    // Also the instances' systems and the surfaces' cached boxes.
    void TransfAuto(const CSys<double>& cs);
    // To world for the host: polygons flipped when cs has the handedness the host build reverses.
    void TransfRightCStoPlatfCS(const CSys<double>& cs);
    // Points nearer than tol to the XY plane of cs moved onto it.
    void FreezeToCS(const CSys<double>& cs, double tol);
    void Move(const V3& v);
    void Mirror(const CSys<double>& cs, const V3& a, const V3& b);

    // ---- Polys.cpp: boxes -----------------------------------------------------------------------
    void CalcBox(Box& box) const;
    void CalcBoxPrecise(Box& box) const;
    void CalcBoxCS(Box& box, const CSys<double>& cs) const;
    void RefreshBB();

    // ---- Polys.cpp: projections, surface edges, indices -----------------------------------------
    void Alloc2d();
    void AllocMissing2D();
    int Reset2D();
    void ReAllocEdgSeg();
    // The chains and control points index src: the points they use are copied in order of first use.
    void RemapPnt(const Points<double>& src);
    bool ShrinkPolNull();
    // No polygon edge is open (IsPolEdgOpen without surfaces: the incidence tables must be current).
    bool IsPolVolumeObj() const;
    // IsPolVolumeObj of a mesh whose polygons are all present triangles, over tris, their chains
    // read once (three entries per polygon, in polygon order) instead of the polygons: the same
    // answer.
    bool IsTriangleVolumeObj(const DynamicArray<int>& tris) const;
    // A new segment (owned by the caller) of a picked polygon or surface edge; null otherwise.
    BaseSegment<double>* ClonePickEdgSeg(const GeomPick<double>& pick) const;

    // ---- Polys.cpp: orientation -----------------------------------------------------------------
    // Reverses polygons keeping their first corner, with their UV chains.
    void FlipPolysUV();
    void FlipPolysUV(const DynamicArray<int>& list);
    void FlipPolygonUV(int p);
    // Every polygon and every surface.
    void Flip();

    // ---- Polys.cpp: open edges; surface queries over the topologies (inline) --------------------
    // Edge e of polygon p (corner e to e + 1) is used by exactly one polygon and, with withSurf, by
    // no surface edge. Needs current topology tables (with withSurf the surface one too).
    bool IsPolEdgOpen(int p, int e, bool withSurf) const;
    // Edge e of loop ih of surface s lies on one surface only and, with withPolys, a straight one is
    // no polygon edge either.
    bool IsSurfEdgOpen(int s, int ih, int e, bool withPolys) const;
    bool IsSurfEdgOpen(const GeomPick<double>& pick, bool withPolys) const;
    void CalculateConnectedSurf(DynamicArray<SurfPntI>& out, int s) const { surfTopo.CalculateConnectedSurf(out, s); }
    void CalculateRedundantSurf(DynamicArray<int>& out, int s) const { surfTopo.CalculateRedundantSurf(out, s); }
    bool IsSurfPicksConnected(const GeomPick<double>& a, const GeomPick<double>& b) const
    {
        return surfTopo.IsSurfPicksConnected(a, b);
    }

private:
    bool IsPolEdg(int a, int b) const;
    void TransfPnts(const CSys<double>& cs, bool toWorld);
    void RefreshPolBox(Pol& p) const;
    bool IsTopoCurrent() const;
    // surfTopo has one list of surface edges per point (and, withEdges, of unique edges); like
    // IsTopoCurrent it compares counts only.
    bool IsSurfTopoCurrent(bool withEdges) const;

public:
    // ---- PolysAnalysis.cpp: connectivity, open edges and loops, normals, angles, areas, exports ----
    // Polygons sharing a point with p, one (polygon, corner) incidence each, p itself left out.
    void CalculateConnectedPol(DynamicArray<PolPntI>& out, int p) const;
    // Breadth-first over shared points from start (start first); rest gets every other polygon.
    void CalculateConnected_slow(DynamicArray<int>& conn, DynamicArray<int>* rest, int start) const;
    // CalculateConnected_slow without rest for a mesh whose polygons are all present triangles, over
    // tris as IsTriangleVolumeObj reads them: the same polygons in the same order.
    void CalculateConnectedTriangles(DynamicArray<int>& conn, int start, const DynamicArray<int>& tris) const;
    // The listed polygons split into groups connected through shared points, in discovery order.
    void CalculateConnectedGroups(Container<DynamicArray<int>>& groups, const DynamicArray<int>& list) const;
    // Per group: true when no closed edge of it is shared with a polygon outside it (later groups
    // count as outside). Open edges as IsPolEdgOpen with surfaces finds them: both tables current.
    void CalculateGroupsOpenLoops(DynamicArray<bool>& flags, const Container<DynamicArray<int>>& groups) const;
    // Ends of every open edge (IsPolEdgOpen with surfaces: both tables current), appended; the result
    // is the polygon count.
    int ExportOpenEdges(VectorArray<V3, double>& starts, VectorArray<V3, double>& ends) const;
    // Normal of the object at a polygon pick: the face, the mitre of an edge, or of a corner (t 0 or
    // 1). False, n untouched, for a pick of another kind.
    bool objectNormal(V3& n, const GeomPick<double>& pick) const;
    // The vector that moves both planes (normals a and b) by their lengths; with c, it stays
    // perpendicular to c. Never NaN: a singular constraint is dropped, a degenerate mitre gives a.
    void EdgeNormal(V3& n, const V3& a, const V3& b, const V3* c) const;
    // Mitre vector at point p; 0 for a point that no polygon uses.
    void pointNormal(V3& n, int p) const;
    void CalculatePointsNormals(VectorArray<V3, double>& out) const;
    // Unit normals of the listed polygons (out emptied first): the first corner's, else a Newell
    // normal, else 0. Returns the count.
    int CalculatePolysNormals(VectorArray<V3, double>& out, const DynamicArray<int>& list) const;
    // Angle between polygons a and b across their edges ea and eb, 0 to 2 pi, measured on the back
    // sides: below pi at a convex edge of consistently oriented faces.
    double CalculateTwoPolygonsAngle(int a, int b, int ea, int eb);
    double CalculatePolygonArea(int p) const;
    void CalculateOverlapPolI(DynamicArray<int>& out, const Box& box, double tol) const;
    // Polygons of 3 or more corners whose normal makes an angle with dir strictly between lower and
    // upper, appended; the result is the number appended.
    int ExportOrientedPoly(DynamicArray<int>& out, V3 dir, double upper, double lower) const;
    void ExportElemPolys(DynamicArray<int>& out, const DynamicArray<int>& list) const;
    // out gets this mesh's points (host indices kept), maps named like these and the listed
    // polygons with their UVs.
    void ExportPolysUVslow(Polys& out, const DynamicArray<int>& list) const;

    // ---- PolysExtrude.cpp: extrusion, offset and placement --------------------------------------
    // Every point copied along normals by d (point i of the copy is n + i), then a copy of every
    // listed polygon (null: all) over the copies, with its UVs; the new indices go to out.
    void OffsetPolysUV(DynamicArray<int>* out, const DynamicArray<int>* list, double d,
                       const VectorArray<V3, double>& normals);
    // Caps (offset copies) and wall quads on the open edges; walls are UV-mapped as grids when uv is
    // active (its stretch mode is set to 1 and stays so). Orientation: removeBase deletes the bases
    // (slots left empty) and flips the walls; else d > 0 flips bases and walls, d <= 0 the caps.
    // sides, when given and exact, is a corner table of this mesh as it stands: the open edges are
    // read from it instead of the incidence table's pairwise search.
    void ExtrudePolysUV(DynamicArray<int>* caps, DynamicArray<int>* walls, double d, const DynamicArray<int>* list,
                        const VectorArray<V3, double>* normals, bool removeBase, st_UV_OPTIONS* uv, int transposed,
                        const CornerTable* sides = nullptr);
    // The last nPnts points and nPols polygons (their cached boxes moved, not recomputed).
    void MoveLast(const V3& v, int nPols, int nPnts);
    void RotateAcwLast(const CSys<double>& cs, double angle, int nPols, int nPnts);
    // type: ScaleAlongAxis, ScaleInPlane or ScaleUniform (PolysExtrude.h).
    void ScaleLast(const CSys<double>& cs, double f, int type, int nPols, int nPnts);
    void Align(const V3& dir);
    void AlignPolygonUV(int p, const V3& dir);
    // Flood fill over shared edges turning neighbours to run like the seeds; needs the polygons'
    // projections and current topology tables.
    void AlignPolysUV(const DynamicArray<int>& seeds);
    // Triangles replace polygon p (4 or more corners); its slot is left empty.
    void TriplePolygonUV(int p, double);
    // Convex pieces of at most maxCorners corners replace polygon p; its slot is left empty.
    void _ConvertPolygonUV(DynamicArray<int>& out, int p, int maxCorners, double, int mode);
    // Bridges every hole loop into the listed polygon that holds it (the outermost one; a hole
    // inside a collected hole stays free); with deleteInside a polygon inside an odd number of
    // holes is removed. Returns the hole loops enclosing area (more than 1e-10 of their box
    // diagonal squared) left out: held by no listed polygon, or not bridged into the one holding
    // them.
    int AddPolysHoles(const DynamicArray<int>& list, Container<DynamicArray<int>>& holes, bool deleteInside,
                      const CSys<double>& cs, double tol);

    // ---- PolysRepair.cpp: joining, merging, repair, duplicates, exploding -----------------------
    // What FixPolysUV did, polygon by polygon, in the order of the tool's report.
    struct st_FIXPOLYS {
        int zeroPointPolys = 0;
        int onePointPolys = 0;
        int twoPointPolys = 0;
        int mergedPointPolys = 0;
        int crackPolys = 0;
        int degenerateFixedPolys = 0;
        int degenerateDeletedPolys = 0;
        int Total() const;
    };
    // The tolerance of the classic polygon-fixing tool.
    static constexpr double kFixPolysTol = 1.5873015873015873e-6;

    // Welds coincident corners (per axis, strictly below tol) inside and between polygons and
    // surfaces, repairs cracks and degenerate starts, removes polygons left with 2 corners or fewer
    // and duplicates, and compacts. Result: polygons and surfaces changed or removed. Points are
    // never deleted; the incidence tables are current afterwards.
    unsigned Join(double tol);
    // Corners coinciding (per axis, not above tol) with an earlier one: a neighbour is removed,
    // another takes its point index; then a last corner equal to the first goes. Result: corners
    // removed; reindexed (when given) tells whether a corner took another's point.
    int MergePolyPointsUV(int pol, double tol, bool* reindexed = nullptr);
    // Repeated corners and out-and-back spikes removed; result: corners removed (0 for an empty slot).
    int FixPolygonCracksUV(int pol);
    // The same, also removing corners whose edges fold back within angle.
    int FixPolygonCracksUV_angle(int pol, double angle);
    // Rotates the chain (and its UV chains) until its first corner yields a normal: true when it was
    // rotated. remove: no corner yields one (the caller deletes the polygon).
    bool FixDegeneratePolyUV(int pol, bool& remove);
    // Per polygon: merge, crack and degenerate repair, counted in counters; toDelete gets the polygons
    // to delete, repaired the changed ones (both emptied first). Nothing is removed. Result 0.
    int FixPolysUV(DynamicArray<int>& toDelete, DynamicArray<int>& repaired, st_FIXPOLYS& counters, double tol);
    // The tool's report: "Total result:" with the sum and "problem(s) fixed", a row of 45 full stops,
    // a line per counter (its number followed by a blank) and the row of full stops again; every
    // label translated, every row cut at 511 characters.
    static void FixPolysReport(DynamicString<char>& out, const st_FIXPOLYS& counters);
    // Removes polygons of 2 corners or fewer; when any went, compacts polygons (with UVs) and surfaces.
    void FixPOlygons();
    // Appends the polygons sharing a point with pol that hold the same loop (either direction) with
    // normals within 45 degrees. Needs current incidence tables.
    void CalculateRedundantPol(DynamicArray<int>& out, int pol) const;
    // Copies into out every polygon and surface that shares a point with another, each with points of
    // its own (host index -1), listing them in pols and surfs. This mesh keeps them. Result: items
    // listed.
    int Explode(Polys& out, DynamicArray<int>& pols, DynamicArray<int>& surfs);

private:
    // UV chains cleared, polygon deleted, slot left empty.
    void RemovePolUV(int p);
    // Empties the incidence lists when they are current.
    void DiscardPolTopo();
    bool IsChainValid(int p) const;
    // Join's steps, each flagging in marks what it changed.
    struct JoinMarks;
    void WeldWithinItems(JoinMarks& marks, double tol);
    void WeldBetweenPolys(JoinMarks& marks, double tol);
    void WeldBetweenSurfs(JoinMarks& marks, double tol);
    void RepairWelded(JoinMarks& marks);
    void RemoveDuplicates(JoinMarks& marks);

public:
    // ---- PolysReduce.cpp: coplanar neighbours merged into outlines, straight corners dropped ----
    // Merges neighbouring polygons whose normals agree within angle into outlines (mergePolys) and
    // drops corners where the outline runs straight on (reducePoints), keeping points that host
    // polygons outside the mesh use; compacts.
    void ReducePolysUV(bool reducePoints, bool mergePolys, double angle);
    // The same into out (an empty mesh on this host): out gets this mesh's points and the replacement
    // polygons; removed the polygons they replace. Polygons of fewer than 3 corners are removed here
    // (empty slots) when merging.
    void ReducePolysUV(Polys& out, DynamicArray<int>& removed, bool reducePoints, bool mergePolys, double angle);
    // ReducePolysUV(true, false, angle) with each shortened polygon keeping its own record (moved
    // behind the others, as the replacements come): the same polygons in the same order.
    void DropStraightCornersUV(double angle);
    // SurfToPolys(spanDivs) then ReducePolysUV(true, true, angle), with the same polygons and points;
    // the surfaces stay. The NURBS surfaces' cells are grouped before any becomes a polygon, and a
    // group of cells alone is written as its merged outline in the first place.
    void SurfToReducedPolysUV(int spanDivs, double angle);
    // The outline of members (of one group of the table when given) as a polygon of out, with UVs from
    // the work arrays (one per map, one entry per point; when given), the first member's attributes,
    // facing the first member's normal. False (out unchanged) when there is no outline.
    bool UnifyPolys(Polys& out, DynamicArray<int>& members, DynamicArray<int>* groups,
                    Container<VectorArray<Vec2<double>, double>>* uvWork, const DynamicArray<V3>& normals);

private:
    // ReducePolysUV's steps over its per-polygon tables.
    struct ReduceWork;
    bool StartReduce(ReduceWork& w);
    void GroupCoplanar(ReduceWork& w, double angle);
    void OutlineGroups(Polys& out, DynamicArray<int>& removed, ReduceWork& w);
    bool FixedPoints(DynamicArray<unsigned char>& fixed, const Polys& out, const ReduceWork& w, double angle) const;
    void DropFreeCorners(Polys& out, DynamicArray<int>& removed, const DynamicArray<unsigned char>& fixed,
                         const ReduceWork& w) const;
    void FacePolygonUV(int p, const V3& dir);
    // UnifyPolys on the caller's merge work arrays; with sides (an exact table of the corners of this
    // mesh's chains) the merge reads the chains from it and takes the sides as exact (as for
    // BTopo::UnifyPolys).
    bool UnifyPolys(Polys& out, DynamicArray<int>& members, DynamicArray<int>* groups,
                    Container<VectorArray<Vec2<double>, double>>* uvWork, const DynamicArray<V3>& normals,
                    UnifyScratch& scratch, const CornerTable* sides);
    // The freeze of SurfToReducedPolysUV: the NURBS surfaces' cells as corner lists (4 each, -1
    // padded) with their surfaces; per slot of SurfToPolys' order a polygon (>= 0) or a cell (-1 - k).
    // grids: per NURBS surface whose cells form its whole grid of quads, its first cell, its cell
    // count and its grid's rows and columns (4 entries each).
    struct FrozenCells {
        DynamicArray<int> corners, surf, slots, grids;
    };
    // The freezes' start: edge segments, a surface topology fitting the points, one empty list per
    // edge appended to table.
    void PrepareFreeze(Container<DynamicArray<int>>& table);
    void FreezeToCells(FrozenCells& f, int spanDivs);
    // Polygon of cell k (null when memory is short).
    Pol* CellPol(const FrozenCells& f, int k);
    // The slots made polygons in their order, each cell one (premerged: per slot a polygon to take
    // instead, or null; skip: per slot whether a cell is left out). False when memory is short.
    bool PlaceSlots(const FrozenCells& f, Container<Pol>* premerged, const DynamicArray<unsigned char>* skip);
    // ReducePolysUV with the polygons flagged in premerged taken as merged outlines already, each
    // facing its entry of premergedDir.
    void ReduceMarked(bool reducePoints, bool mergePolys, double angle, const DynamicArray<unsigned char>* premerged,
                      const DynamicArray<V3>* premergedDir);
    void ReduceInto(Polys& out, DynamicArray<int>& removed, bool reducePoints, bool mergePolys, double angle,
                    const DynamicArray<unsigned char>* premerged, const DynamicArray<V3>* premergedDir);

public:
    // ---- PolIntersect.cpp: intersection ---------------------------------------------------------
    // Pol::IsCutEdgInsidePolygon of polygon p, tried at every chain position of e0's point in
    // ascending order (once as given when e0 names no point); false for a missing polygon.
    bool IsCutEdgInsidePolygon(int p, const PNTEDGPARAMPARAM& e0, const PNTEDGPARAMPARAM& e1, double tol);

    // ---- PolysPicks.cpp: picks ------------------------------------------------------------------
    // The position of a polygon-edge pick (at its parameter, or at its edge point without one) or of
    // a surface pick; false for any other pick or an index outside the mesh.
    bool CalculatePickPos(V3& pos, const GeomPick<double>& pick) const;
    // The point a polygon pick's edge point (0 start, 1 end) or a surface pick stands on; -1 otherwise.
    int PickPnt(const GeomPick<double>& pick) const;
    // Appends a pick (edge point -1) of every item whose edge uses the picked edge's points, the
    // parameter mirrored on edges that run the other way. A surface-edge pick (or any pick with
    // surfOnly) reaches the surface edges through the surface topology, a polygon-edge pick the
    // polygons through the incidence tables; the one it reads must be current.
    void CalculateEdgIncidPicks(Container<GeomPick<double>>& out, const GeomPick<double>& pick, bool surfOnly) const;
    // A pick of an edge's start becomes one of its end and back; other edge points are kept.
    void FlipEndSegPntI(GeomPick<double>& pick) const;
    // A surface-edge pick moves onto the end of its segment nearer its parameter (the start without one).
    void AlignToEndSegPntI(GeomPick<double>& pick) const;
    // Inserts a point at every picked edge position (one point for positions within tol) into the
    // polygons and surfaces that own the edges, a picked NURBS surface edge carrying the insertion on
    // across the opposite edges of neighbouring patches. out gets the new points and copies of the
    // changed items; outPols and outSurfs list the items of this mesh they replace. Needs current
    // surface topology (for the neighbours of picked NURBS edges).
    void IncludePicks(Polys& out, DynamicArray<int>& outPols, DynamicArray<int>& outSurfs,
                      const Container<GeomPick<double>>& picks, double tol);

    // ---- PolysDrag.cpp: dragging surfaces -------------------------------------------------------
    // Moves the picked control points (or sets their weight in weightMode) and the picked surface
    // edge and iso positions by offset, on copies of the picked surfaces in out (which also gets
    // this mesh's points and host indices). dragged gains the source index of every copy, modifs
    // one record per copy (both in copy order) of the points each pick moved. Several positions on
    // one NURBS surface are scaled together so that each travels the offset's length. Iso picks of
    // the rarer direction are deleted from picks first. This mesh is not changed.
    void Drag(DynamicArray<int>& dragged, Polys& out, Container<ModifData<double>>& modifs,
              Container<GeomPick<double>>& picks, const V3& offset, double weight, bool weightMode) const;

    // ---- core/scene/PolysSnap.cpp: snapping (defined with the event, in the scene) --------------
    // Offers the event the near snaps (corners, edges, faces as mask asks) of every polygon whose
    // bounding sphere, placed in the world by cs, comes within the snap radius of the cursor: in an
    // orthographic view its square on the view plane meets the pick box, in perspective the sphere
    // meets the pick ray. Nothing without one of the three bits or without polygons.
    void CalcNearSnap(BEvent& ev, const SSlave<Hnd>& hnd, SSlave<Wrap>& wrap, CSys<double> cs, f_PickMask mask) const;

    // ---- PolysNurbs.cpp: NURBS and free-form surfaces in meshes ---------------------------------
    // What ExtrudeNurbs adds besides the walls: 0 caps, 1 caps whatever the walls gave, 2 nothing.
    enum e_ThicknessMode : int { THICKNESS_CAPS = 0, THICKNESS_CAPS_ALWAYS = 1, THICKNESS_WALLS = 2 };

    // A free-form surface per polygon of 3 or more corners (the polygons stay), each entered in the
    // surface topology at once so that neighbours share edges; the new indices go to newSurfs.
    void PolysToFSurf(DynamicArray<int>* newSurfs);
    // Every surface frozen into polygons appended to the mesh (the surfaces stay), curved edges in
    // spanDivs points per span; neighbours share the points of their common edges.
    void SurfToPolys(int spanDivs);
    // Every free-form surface of straight edges becomes one polygon (its holes bridged) with an
    // empty UV chain in every map; the surface is deleted. True when any was converted.
    bool FSurfToPolys();
    // Flat, clamped NURBS patches become free-form surfaces, moved to the end of the list.
    void NSurfToFSurf(double tol);
    // Groups of selected coplanar edge-connected surfaces merged into free-form surfaces of out;
    // used gets the surfaces they replace. Needs current surface topology with its unique edges.
    void ReduceNurbs(Polys& out, DynamicArray<int>& used, const DynamicArray<int>& sel, const DynamicArray<bool>&,
                     bool grow, bool reduceLines, double angleTol, double flatTol) const;
    // Neither kind of surface subdivides: divided stays empty and out gets no surface.
    void SubDivideNurbs(Polys& out, DynamicArray<int>& divided, int n, double tol);
    // Thickens the listed surfaces (all when the list is empty) into out; pntMap maps this mesh's
    // points to out's. Needs current surface topology with its unique edges.
    void ExtrudeNurbs(Polys& out, DynamicArray<int>& pntMap, DynamicArray<int>& list, e_ThicknessMode mode,
                      double thickness) const;
    // The tables ExtrudeNurbs indexes by the mesh's points, surfaces and unique edges. Made to the
    // mesh's counts on first use and handed back reset, each call clearing only the entries its
    // surfaces reached: calls over parts of one mesh cost what the parts hold, not the mesh.
    struct ExtrudeWork {
        Container<Container<Pair<SurfPntI, BRay<double>>>> perPnt;
        DynamicArray<BRay<double>> rays;
        DynamicArray<bool> sel;
        Container<BaseSegment<double>> sides;
        DynamicArray<int> reached;  // the listed surfaces' points during a call
    };
    // As above, with tables kept in work between calls; gives what the call without it gives.
    void ExtrudeNurbs(Polys& out, DynamicArray<int>& pntMap, DynamicArray<int>& list, e_ThicknessMode mode,
                      double thickness, ExtrudeWork& work) const;
    // Punches the closed curves into the listed free-form surfaces as hole loops (taken curves leave
    // null slots in holes); with dropInside a surface inside an odd number of curves is deleted.
    void AddFSurfsHoles(DynamicArray<int>& list, Container<NurbsCurve<double>>& holes, bool dropInside, double tol);
    // Copies into out (expected empty) the polygons and surfaces lying within tol of cs's XY plane.
    void ExportSurfOnCS(Polys& out, const CSys<double>& cs, double tol) const;

    // ---- PolysConvert.cpp: edges to curves, curves and curve groups to polygons and faces -------
    // Every polygon and surface edge as a curve of out, then joined into chains.
    void ExportEdgCurs(Curs& out);
    // Each curve read as a polyline becomes a cleaned polygon (fewer than 3 corners or no area:
    // deleted); per vertex the OR of the ids of its segments goes to ids. Result: the curve count.
    int AddPolyLines(Curs& curs, double tol, DynamicArray<int>* ids);
    // Curve groups to polygons with holes facing dir.
    void AddGroupsPolys(CGroups& groups, double freezeErr, bool deleteInside, const V3& dir, double tol,
                        DynamicArray<int>* ids);
    // Curve groups to flat free-form faces with holes facing dir; groups of open curves are skipped.
    void AddGroupsNurbs(CGroups& groups, bool deleteInside, const V3& dir, double tol);
    // Closed curves to flat free-form faces. Result: the curve count.
    int AddCursNurbs(Curs& curs);

    // ---- PolysExtrudeSolid.cpp: solid extrusions ------------------------------------------------
    // The mesh (with src: src's polygons, surfaces and UVs added first) swept along vec into solids:
    // bases face -vec, caps (base i + the former count) face vec, walls on the open edges. Nothing
    // when minLen exceeds |vec|. With removeBase the bases go and the slots are compacted.
    void ExtrudeSolidUV(const Polys* src, const V3& vec, int removeBase, double minLen, st_UV_OPTIONS* uv);
    // Polygon walls along vec of the curves frozen within freezeErr; closed curves get two caps.
    void ExtrudeCursPolys(Curs& curs, double freezeErr, const V3& vec);
    // NURBS walls along vec of every curve.
    void ExtrudeCursNurbs(Curs& curs, const V3& vec);

private:
    Container<Pol> m_spare;  // the polygons RecyclePols kept, from m_spareNext on not yet taken
    int m_spareNext = 0;
    PolSlots m_slots;
};
