// The geometry object: the root of every parametric object and geometry builder, and the working
// container through which a tool reads the host's geometry, works on it and writes it back. An
// object is bound for its life to one host exchange (Elements) and owns a curve set, a polygon
// mesh, the planar curve groups over the curves and the closed volumes of the mesh.
//
// Tags: 0 "SetSuggest" (made by Choice), 1 "UV" (the UV option cell, a class of the objects layer
// made through the class table by its key). A geometry-only working copy carries no "UV" tag, so
// every access to it goes through UVCell, which answers null then.
#pragma once

#include "core/curves/CGroups.h"
#include "core/curves/Curs.h"
#include "core/curves/Elements.h"
#include "core/curves/Range.h"
#include "core/foundation/CSys.h"
#include "core/foundation/Crc.h"
#include "core/foundation/SMasterSlave.h"
#include "core/mesh/CVolumes.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/Polys.h"
#include "core/options/SnapOpt.h"
#include "core/scene/Choice.h"

class BEvent;
class CVolumes;
class CutEdg;
class Hnd;
template <class T>
class BBtree;
class ObjPanel;
class Scene;
class Viewport;
class Wrap;

// What Alloc reads from the host (bits of one integer).
enum ObjAllocFlag : int {
    OBJ_ALLOC_CURS = 0x01,     // the host's curves into the curve set
    OBJ_ALLOC_GROUPS = 0x02,   // the curve groups (only with the curves)
    OBJ_ALLOC_POLYS = 0x04,    // polygons, NURBS surfaces and shape instances into the mesh
    OBJ_ALLOC_VOLUMES = 0x08,  // the closed volumes
    OBJ_ALLOC_UV = 0x10,       // the UVs with the polygons, and volumes with UV
    OBJ_ALLOC_TOPO = 0x20,     // the topology (only with the polygons)
};
constexpr ObjAllocFlag operator|(ObjAllocFlag a, ObjAllocFlag b) { return ObjAllocFlag(int(a) | int(b)); }

// How a host node's system is brought in step with the object's tool (the tool framework gives the
// modes their meaning).
using e_SyncNodeCSys = int;

class GObj : public Choice {
    KALDO_CELL_KEYS(GObj, Choice)
public:
    enum : int { kUV = 1 };
    // The number of this tag set ("UV").
    static constexpr int kUVItem = 568;
    static constexpr unsigned long long kUVOptKey = Crc64OfName("UVOpt");

    // Binds every container to elem, ini false, no links; then GObj::AllocTags ("UV").
    explicit GObj(Elements& elem);
    // A geometry-only working copy: src's elements and a copy of its mesh (with detach every copied
    // point and polygon gets host index -1); no curves, groups, volumes or "UV" tag.
    GObj(GObj& src, bool detach);
    GObj(const GObj&) = delete;
    GObj& operator=(const GObj&) = delete;
    // Releases the wrap and modifier links, then deletes the geometry containers.
    ~GObj() override;

    // The position of the tag called name (1 "UV", 0 "SetSuggest", else -1); number := 568.
    static int StatTagFind568(const char* name, int& number);
    // Appends the "UV" tag holding a new UV option cell (no cell when its class is not registered).
    void MoveToDataItems568();
    // No tag: "SetSuggest" and "UV"; one tag: "UV"; more: nothing.
    void AllocTags() override;
    // "UV" to its defaults, then "SetSuggest".
    void DefaultTags() override;
    // The plain cell refresh, with the host node's parent link and system kept in step while the
    // object is wrapped (not in the LightWave build).
    void Refresh() override;

    // ---- own virtual operations ----
    virtual void IniObj() { m_ini = true; }
    // Empties all geometry; tags and links stay.
    virtual void ResetGeom();
    // The object's own coordinate system; false: none.
    virtual bool CalcObjCSys(CSys<double>&) { return false; }
    // Build writes this object's own geometry.
    virtual bool IsBuild() const { return true; }
    // The object changes its parent's mesh instead of having geometry of its own.
    virtual bool IsModify() const { return false; }
    // While focused, the object attaches its node under the parent the focus suggests.
    virtual bool IsLinkMe() const { return false; }
    // The object is drawn in a plane: its tool is a construction tool with depth 0.
    virtual bool Is2d() const;
    virtual bool SyncPlatfCSys(const CSys<double>&, e_SyncNodeCSys) { return false; }
    // Writes the object's geometry into its elements during Build.
    virtual void Write() {}
    // Writes the object's effect into its parent's mesh during the parent's Build; false when the
    // effect was refused (the parent's mesh then stays as it was).
    virtual bool WriteModifier(Wrap&, double) { return true; }
    // Who sets the host node's system: 0 the object's tool, 1 the parent, 2 nobody.
    virtual int CSysOwner() const { return 2; }
    // The product mesh object's tags ("Points", "Polys", "UVMaps", "Materials") take their values
    // from its geometry; no other object has such tags.
    virtual void RefreshTagsFromGeom() {}
    // The product mesh object's panel (its tag "Pan") writes its rows into its parameter map;
    // other objects have no such panel.
    virtual void ForceWriteToParamMap() {}

    // ---- state ----
    bool IsIni() const { return m_ini; }
    // No curve, point, polygon, surface, shape instance or volume.
    bool IsEmpty() const;
    // The parent node's system (node systems are world systems), else the node's own, else the
    // ground system (X (1, 0, 0), Y (0, 0, 1), Z (0, 1, 0), origin 0).
    CSys<double> ParentCSys() const;
    // The "UV" cell; null on a working copy or when the class is not registered.
    HCell* UVCell() const;
    // The "UV" cell back to its defaults; nothing without one.
    void UVDefault();
    // The object is wrapped and is its scene's focused choice.
    bool IsFocused() const;
    // The scene of the object's node; null unwrapped.
    Scene* SceneP() const override;

    // ---- reading the host's geometry ----
    bool Alloc(bool curs, bool groups, bool polys, bool uv, bool topo, bool volumes);
    bool Alloc(ObjAllocFlag flags);
    // Alloc(true, false, true, uv, true, false); true.
    bool AllocObjectTopo(bool uv);
    // With curs the host's curves first, then the volumes; true.
    bool AllocVolumesUV(bool uv, bool curs);
    // The mesh's links to host elements and points cleared (-1), then the input side of the
    // elements emptied (the host geometry read).
    void ResetInElem();

    // ---- building and placing (GObjBuild.cpp) ----
    // Writes the object into its elements and applies the modifier children in child order (each
    // onto the output before it, through the output-to-input turn of quad elements); a modifier
    // then writes into its parent when it is the parent's last modifier, else dirties the parent.
    // False when the object is not initialised or has no node, or a write into the host was
    // abandoned (BuildEnd false) or a modifier's write refused (logged, the mesh before it kept); a
    // clean object answers true and changes nothing. Memory short anywhere in it: false (below).
    bool Build();  // the outputs it wrote emptied, the object still dirty, one line logged
    // This object's modification written into target's object (an object wrap): BuildBegin,
    // WriteModifier, BuildEnd, WriteMat on its elements. False for an empty object, another kind
    // of node, a refused write (its output is then the input unchanged) or a write the elements
    // abandoned.
    bool BuildModifier(Wrap& target, double tol);
    // The elements' output box; false (an empty box at the origin) when it is not valid.
    bool CalcOutBoxLocal(BBox<double, false>& box) const;
    // The output box carried from cs into the world; false (an empty box at cs's origin) when
    // not valid.
    bool CalcOutBoxWorld(BBox<double, false>& box, const CSys<double>& cs) const;
    // A box's diagonal / 10000, at least 1e-10; 1e-10 for an invalid or not finite box.
    static double BoxTolerance(const BBox<double, false>& box);
    // The tool's drawing, then a dotted screen line from the node's box centre to its parent's.
    void Draw(Viewport& v, Scene& scene) override;

    // ---- snapping (GObjSnap.cpp) ----
    // The candidates of this object placed as node is: with PICK_PIVOT the origin of the node's
    // system (always listed in the event's pivots, offered within the snap reach, inclusive),
    // then the mesh's corners, edges and faces. Every polygon candidate names this object as its
    // snap object. Nothing without a node.
    void CalcNearSnap(BEvent& ev, const SSlave<Hnd>& hnd, SSlave<Wrap> node, f_PickMask mask) const;

    // ---- selections and picks (GObjPicks.cpp) ----
    // When some but not all curves are selected in the elements: a curve pick of every segment of
    // every selected curve, in order. Nothing otherwise.
    void CalcSelCurSegPics(Container<GeomPick<double>>& out) const;
    // When not all surfaces are selected: a surface pick (surface, loop, edge) of every topology
    // edge of the selected surfaces, each listed once, under the first surface met. Needs current
    // surface topology.
    void CalcSelSurfEdgPics(Container<GeomPick<double>>& out) const;
    // The segment a curve segment pick or a surface edge pick names; null for other picks and for
    // any index outside the geometry.
    const BaseSegment<double>* PickSeg(const GeomPick<double>& pick) const;
    // The curve point of a curve segment point pick, or the mesh point of a surface control point
    // pick; -1 for other picks and indices outside the geometry.
    int PickPnt(const GeomPick<double>& pick) const;
    // The stored position of a curve segment or control point, or of a surface control or point
    // pick; null for other picks and indices outside the geometry.
    Vec3<double>* PickPntPos(const GeomPick<double>& pick) const;
    // A segment end pick moved to the other end (curve: 0 to the last point, any other to 0).
    void FlipEndSegPntI(GeomPick<double>& pick) const;
    // A segment pick moved onto the end nearer its parameter (the last point from the middle
    // parameter on, else the first).
    void AlignToEndSegPntI(GeomPick<double>& pick) const;
    // The same item and place: curves by segment and point, surfaces by loop, edge and point,
    // polygons by edge; surface edges of different items by their segments, either direction.
    bool IsEqualPick(const GeomPick<double>& a, const GeomPick<double>& b) const;
    // The same curve segment, or surface edges whose segments match in either direction.
    bool IsEqualPickEdg(const GeomPick<double>& a, const GeomPick<double>& b) const;

    // ---- the node's parent link and the parent suggestion ----
    // Attaches the node under the suggested parent (IsLinkMe) while the object is dirty, focused
    // and an undo step is open; false otherwise.
    bool RefreshLinkToParent();
    // With set: "SetSuggest" 0 becomes 1 while the object is focused and no parent is suggested.
    // Without: the tag is marked dirty and a value other than 0 becomes 0.
    void RefreshSetSuggest(bool set);

    // The object's own polygons (with their UV maps) and surfaces written to its elements.
    void WriteOwnGeometry();

    // The "UV Maps" rows of an object panel; nothing on a working copy. Defined by the per-variant
    // scene panel module.
    void AddUvPanel(ObjPanel& panel);

    // ---- closed volumes ----
    // The volumes are built and freed through these functions: by default the mesh layer's
    // CVolumes; a test may put its own in.
    struct VolumesFns {
        CVolumes* (*alloc)(Elements& elem, bool uv) = nullptr;  // new volumes of elem, or null
        void (*free)(CVolumes* volumes) = nullptr;
        int (*count)(const CVolumes& volumes) = nullptr;
        // Carries the volumes from system from into system to (through the world; the mesh layer's
        // turns them over when the two differ in handedness); none: they stay.
        void (*transf)(CVolumes& volumes, const CSys<double>& from, const CSys<double>& to) = nullptr;
    };
    // Gives the previous functions.
    static VolumesFns SetVolumesFns(const VolumesFns& fns);
    // Frees the volumes; none afterwards.
    void FreeVolumes();
    int VolumeCount() const;
    // The volumes carried from system from into system to by the functions' transf (the mesh
    // layer's keeps them outward); nothing without volumes.
    void TransfVolumes(const CSys<double>& from, const CSys<double>& to);

    bool m_ini = false;
    // The node that wraps this object; empty for a free-standing working object.
    SSlave<Wrap> m_wrap;
    // The child that last wrote into this object's output through WriteModifier.
    SSlave<GObj> m_modifier;
    // The host geometry input and output, shared by every container.
    Elements& m_elem;
    Curs m_curs;
    Polys m_polys;
    CGroups m_groups;
    CVolumes* m_volumes = nullptr;  // owned through VolumesFns

    // The topology step of Alloc: the lists emptied and rebuilt, surface edges included.
    void AllocTopo();

    // ---- conversions and extrusions (GObjConvert.cpp, GObjExtrude.cpp) ----
    // What Extrude makes: polygons or NURBS surfaces.
    enum e_PolysType : int { POLYS_TYPE_POLYS = 0, POLYS_TYPE_NURBS = 1 };

    // The mesh's polygon and surface edges as curves of out, joined into chains.
    static void CONVERT_Polys_Curs(Curs& out, Polys& mesh);
    // Polylines to cleaned polygons of out (degenerate ones deleted); per vertex the OR of its
    // segments' ids to ids. Result: the curve count.
    static int CONVERT_PolyLines_Polys(Polys& out, Curs& curs, double tol, DynamicArray<int>* ids);
    static void CONVERT_Groups_Polys(Polys& out, CGroups& groups, double freezeErr, bool deleteInside,
                                     const Vec3<double>& dir, double tol, DynamicArray<int>* ids);
    static void CONVERT_Groups_Nurbs(Polys& out, CGroups& groups, bool deleteInside, const Vec3<double>& dir,
                                     double tol);
    // Closed curves to flat faces of out (dist has no effect). Result: the curve count.
    static int CONVERT_Curs_Nurbs(Polys& out, Curs& curs, double dist);
    // Cuts edg's polygons (tree: their box tree) along every curve segment whose ends both lie
    // closer than tol to a polygon's plane; the cuts are recorded in edg. Reads no object state.
    void CUT_Polys_PolyLines(CutEdg& edg, const BBtree<Pol>& tree, Curs& curs, double tol);

    // A solid from src's geometry (null: this object's mesh) swept along vec into this mesh.
    void ExtrudeUV(Polys* src, const Vec3<double>& vec, int removeBase, double minLen, st_UV_OPTIONS* uv);
    // The extrude tool's build: the source geometry removed from the host, open curves swept into
    // walls, closed groups and the mesh into solids, each written through the elements.
    void Extrude(e_PolysType type, const Vec3<double>& vec, double freezeErr, int spare, double minLen, int removeBase,
                 const char* name, st_UV_OPTIONS& uv);
    // Polygon walls of curs (frozen within freezeErr; read, not changed) into this mesh.
    void extrudeCurs_Polys(Curs& curs, double freezeErr, const Vec3<double>& vec);
    // NURBS walls of every curve of curs into this mesh.
    void ExtrudeOpenCurs_Nurbs(Curs& curs, const Vec3<double>& vec);
    // A cutting solid through every volume of target: the profile (polys and curs, either may be
    // null, expected in cs's plane) moved in place by low·Z and swept by (high - low)·Z into this
    // mesh, [low, high] spanning the volumes' bounding spheres along cs's Z (not normalised).
    // Without volumes nothing happens; without uv the moved mesh loses its UV maps.
    void extrudeCursPolysOnUCStoFitVolumes(Polys* polys, Curs* curs, double freezeErr, const CSys<double>& cs,
                                           GObj& target, double minLen, st_UV_OPTIONS* uv);
    // Rescales the mesh and curves per axis: fixed intervals (three lists) by fixedScale, the rest
    // so that the box's extent takes the length of cs's axis; then carries them from cs, its axes
    // normalised, into the world.
    void TransfShape3D_DimIntervals(CSys<double>& cs, Vec3<double>& fixedScale, DynamicArray<Range<double>>* fixed,
                                    BBox<double, false>& box);
    // x mapped from the first source interval holding it onto the target interval of that index; 0
    // for a value in none.
    static double TransfShape3D_DimIntervals_Evaluate(DynamicArray<Range<double>>& src,
                                                      DynamicArray<Range<double>>& dst, double x);

    // ---- curve booleans, edits and road markings ----
    // AddCurs, BoolCurs, TrimCurve and AddPoint remove the host curves they replace, then write
    // the new pieces; a piece's point on a host point that removal deletes gets a new point.
    // The plane of a 2D test in cs: the axis of the largest |Z| component, X before Y before Z.
    static e_PAxis CSysPAxis(const CSys<double>& cs);
    // The 2D boolean of this object's curves with cutter in the plane of cs: result curves to
    // out, indices of this object's curves it replaces to removed, cut positions (modes 3 and 4)
    // to cutPoints. loops are the closed loops that decide "add" and "sub".
    void RT_CURS_bool(Curs& out, DynamicArray<int>* removed, Curs& loops, Curs& cutter, e_RTBOOL mode, double tol,
                      const CSys<double>& cs, VectorArray<Vec3<double>, double>* cutPoints);
    // RT_CURS_bool written into the host (mode 0: the cutter as it is).
    void AddCurs(Curs& loops, Curs& cutter, e_RTBOOL mode, const CSys<double>& cs, double spare, double tol,
                 VectorArray<Vec3<double>, double>* cutPoints);
    // The picked curve combined with the other curves on cs; axis 6 takes the plane from cs. A
    // closed picked curve combines regions: the result's outlines, joined; false with nothing
    // changed for a curve off cs.
    bool BoolCurs(const CurPick<double>& pick, e_RTBOOL mode, double tol, const CSys<double>& cs, e_PAxis axis);
    // The picked piece of the picked curve cut away between its crossings.
    bool TrimCurve(const CurPick<double>& pick, const CSys<double>& cs, double tol);
    // pos inserted into the picked curves and polygon or surface edges; a free point without picks.
    void AddPoint(const Vec3<double>& pos, const Container<GeomPick<double>>& picks, double tol);
    // Road lines ("solid", "dash", "dot", "dash-dot"; "single" or "double") of every curve of curs,
    // given their width and written as "Road Lines" curves.
    void buildRoadLines(Curs& curs, int mode, double spare, double linesSpace, int line1, int line2, double width,
                        double length, double dashSpace, double dotSpace, double dashDotSpace, e_PAxis axis,
                        double tol);
    // A pedestrian crossing from p1 to p2 in one of six patterns, written as "CrossWalk" curves
    // (geomType 0) or polygons (1); e1 and e2, the end directions, are updated in place.
    void buildCrossWalk(int geomType, const Vec3<double>& p1, const Vec3<double>& p2, Vec3<double>& e1,
                        Vec3<double>& e2, int mode, int fitToLength, int alignToSidewalk, double width,
                        double crossLineWidth, double crossLineSpace, double zebraOffset, double sideLineLength,
                        double sideLineWidth, double sideLineSpace, CSys<double>& cs, int sketchColor, double tol);
    // ---- point deformations (host points moved one by one) ----
    // kind 0 along the line a->b, 1 in the plane of cs, 2 in space (height by |factor|).
    void Scale(const Vec3<double>& a, const Vec3<double>& b, int kind, double factor, const CSys<double>& cs);
    // Random moves of the host points (target 0) or of the volumes (1) from the seeded generator;
    // with fixed the maxima without drawing. centres gets the volumes' new pivots.
    void Jitter(int target, int fixed, Vec3<double>& moveMax, Vec3<double>& moveMin, Vec3<double>& rotMax,
                Vec3<double>& rotMin, double scaleMax, double scaleMin, int pivot, int oneAxis, int scaleAxis, int seed,
                const CSys<double>& cs, VectorArray<Vec3<double>, double>& centres);
    // Points nearer than dist to the plane of cs onto it; moved gets their new positions.
    void Magnet(VectorArray<Vec3<double>, double>& moved, double dist, const CSys<double>& cs);
    // Points nearer than dist to the plane through a->b along Z of cs onto it; moved gets their
    // positions before the move.
    void Magnet(VectorArray<Vec3<double>, double>& moved, const Vec3<double>& a, const Vec3<double>& b, double dist,
                const CSys<double>& cs);
    // ---- booleans and slices through the closed volumes ----
    // Volume vol against the other volumes; with "sub" and keepTool the tool is written again.
    void BoolVolumes(int vol, e_RTBOOL mode, int keepTool, double tol);
    // Every volume that the tool's box meets is cut by the tool and written split.
    void SliceWithPolygons(Polys& tool, double tol);
    // Every volume that the curves' box meets is cut along them (frozen to polylines within
    // freezeErr) and written: mode 0 nothing, 1 the split mesh whole, other values every part.
    void SlicePolyLine(Curs& curs, int mode, double freezeErr, double tol);
    // The knife from p1 to p2: the curves cut ("cut" against loops), every volume cut by a wall
    // through the line along Z of cs.
    void Knife(const Vec3<double>& p1, const Vec3<double>& p2, Curs& loops, double tol, const CSys<double>& cs);
    // The picked piece of the picked polygon's region, cut by the rest of the mesh, removed.
    void TrimPolygon(Wrap& wrap, const PolPick<double>& pick, double tol);
    // ---- writing ----
    // The angle (radians) under which WriteLegacy's reduction merges coplanar polygons.
    static constexpr double kWriteMergeAngle = 0.1;
    // Mode 0: this object's geometry added anew into its own elements. Otherwise its boolean with
    // target's volumes (built before) written into target's elements, reduced when reduce is not 0;
    // no target, or one without volumes, writes and removes nothing. With extrude the cutting
    // solids are swept from copies of the curves and polygons ("add" with polyLine slices target
    // along the curves, "add" without it slices target with the swept solids; the slices write
    // themselves and the empty result is written after them). freezeErr is the curves' freeze
    // tolerance. False when the boolean refused or memory ran short: nothing was written or removed.
    bool WriteLegacy(e_RTBOOL mode, bool extrude, double freezeErr, int reduce, GObj* target, const CSys<double>& cs,
                     bool polyLine, double tol, st_UV_OPTIONS* uv)
    {
        return WriteMerged(mode, extrude, freezeErr, reduce, target, cs, polyLine, tol, uv, kWriteMergeAngle);
    }
    // WriteLegacy with the reduction's merge angle given.
    bool WriteMerged(e_RTBOOL mode, bool extrude, double freezeErr, int reduce, GObj* target, const CSys<double>& cs,
                     bool polyLine, double tol, st_UV_OPTIONS* uv, double mergeAngle);

private:
    void RT_CURS_boolAxis(Curs& out, DynamicArray<int>* removed, Curs& loops, Curs& cutter, e_RTBOOL mode, double tol,
                          e_PAxis axis, VectorArray<Vec3<double>, double>* cutPoints);
    // The boolean of the regions of loops (this object's curves) and of the one closed cutter:
    // every piece that bounds the result, joined, to out; the curves it replaces to removed.
    void RegionCursBool(Curs& out, DynamicArray<int>& removed, Curs& loops, Curs& cutter, e_RTBOOL mode, double tol,
                        e_PAxis axis);
};
