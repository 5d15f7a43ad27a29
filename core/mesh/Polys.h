// The polygon mesh: one shared point list, the polygons that index it, the NURBS surfaces whose
// control points live in it too, the placed shape instances, the polygons' UV maps, and the
// polygon and surface topologies over all of these. A mesh belongs to one host exchange object,
// through which it is read, and its items are removed, selected and written back.
//
// Polygons and surfaces point at the mesh's own point list and the topologies at its members, so
// a mesh is never copied member by member: the copy constructor binds everything to the new
// object, and assignment is not offered.
#pragma once

#include "core/curves/BMaterial.h"
#include "core/curves/BaseSegment.h"
#include "core/curves/Elements.h"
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

    // ---- construction, reset and copy ----------------------------------------------------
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
    // Points (host indices kept, or -1 each with newElems), copies of src's non-null polygons and
    // clones of its UV maps. Own surfaces and instances stay; src's are not copied.
    void Copy(const Polys& src, bool newElems);

    // ---- adding polygons: true when one was appended ---------------------------------------
    bool AddPol(const Pol& pol, int growStep);
    bool AddPol(const DynamicArray<int>& chain, int growStep);
    bool AddPol(const int* chain, int count, int growStep);
    // A fresh point at pos[idx[j]] for every entry, and a polygon over them in that order.
    bool AddPol(const VectorArray<V3, double>& pos, const DynamicArray<int>& idx, int growStep);
    // Copies of src's polygons over this mesh's points (the same point list), with their UVs.
    void AddPolysEqualPntsUV(const Polys& src);
    void AddPolysEqualPntsUV(const Polys& src, const DynamicArray<int>& list);
    // Merges src: its points appended, then its polygons (indices shifted by the former point
    // count, with their UVs), surfaces (shifted the same way) and instances as asked.
    void AddPolysNurbsUV(const Polys& src, bool withPolys, bool withNurbs, bool withInsts);

    // ---- exchange with the host ------------------------------------------------------------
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

    // ---- transforms ------------------------------------------------------------------------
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

    // ---- boxes -----------------------------------------------------------------------------
    void CalcBox(Box& box) const;
    void CalcBoxPrecise(Box& box) const;
    void CalcBoxCS(Box& box, const CSys<double>& cs) const;
    void RefreshBB();

    // ---- projections, surface edges, indices ----------------------------------------------
    void Alloc2d();
    void AllocMissing2D();
    int Reset2D();
    void ReAllocEdgSeg();
    // The chains and control points index src: the points they use are copied in order of first use.
    void RemapPnt(const Points<double>& src);
    bool ShrinkPolNull();
    bool IsPolVolumeObj() const;
    // A new segment (owned by the caller) of a picked polygon or surface edge; null otherwise.
    BaseSegment<double>* ClonePickEdgSeg(const GeomPick<double>& pick) const;

    // ---- orientation -----------------------------------------------------------------------
    // Reverses polygons keeping their first corner, with their UV chains.
    void FlipPolysUV();
    void FlipPolysUV(const DynamicArray<int>& list);
    void FlipPolygonUV(int p);
    // Every polygon and every surface.
    void Flip();

    // ---- analysis --------------------------------------------------------------------------
    // Edge e of polygon p (corner e to e + 1) is used by exactly one polygon and, with withSurf, by
    // no surface edge. Needs current topology tables.
    bool IsPolEdgOpen(int p, int e, bool withSurf) const;

    // ---- surface queries over the topologies ---------------------------------------------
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

public:
    // ---- intersection (PolIntersect.cpp) ----
    // Pol::IsCutEdgInsidePolygon of polygon p, tried at every chain position of e0's point in
    // ascending order (once as given when e0 names no point); false for a missing polygon.
    bool IsCutEdgInsidePolygon(int p, const PNTEDGPARAMPARAM& e0, const PNTEDGPARAMPARAM& e1, double tol);
};
