#pragma once
// The host geometry exchange: the host's points and elements as read for one operation, its
// materials, and the operations through which the core reads, removes, selects and writes host
// items. Each host derives its own class from it; the base bodies that do nothing are the answers
// of a host without the feature. Later layers hand their own types through the operations below
// (declared here only by name); AcquirePolygon is defined by the mesh layer.

#include "core/curves/BMaterial.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/Points.h"
#include "core/foundation/TopoRows.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"

#include <cstring>
#include <new>

class Cur;
class Pol;
class Polys;
class Surf;
class ShpInst;
class Wrap;
template <class M, class P, class T>
class UVMap;
template <class Map, class M, class P>
class UVMaps;

class Elements {
public:
    VectorArray<Vec3<double>, double> inPnts;  // the host points
    TopoRows elemPnts;                         // per host element, its point-index chain
    TopoRows pntElems;                         // per host point, the elements that use it
    Container<BMaterial> mats;                 // the host materials

    Elements() = default;
    Elements(const Elements&) = delete;
    Elements& operator=(const Elements&) = delete;
    // Materials first, then both index lists, then the points.
    virtual ~Elements()
    {
        mats.ResetMem();
        elemPnts.ResetMem();
        pntElems.ResetMem();
        inPnts.ReAlloc(0);
    }

    virtual int PntCount() const = 0;
    virtual int PolCount() const = 0;
    virtual int PolVertCount(int polI) const = 0;

    // Host polygon i holds a curve of the older kind, respectively a NURBS curve.
    virtual bool IsNurbsCurve(int i) const = 0;
    virtual bool IsNurbsCurve2(int i) const = 0;

    // A new curve (owned by the caller) from host polygon i; its points go into pnts through map
    // (one entry per host point: the pool index, -1 until added; added points carry the host
    // index as id). Null when the polygon holds no readable curve.
    virtual Cur* AcquireNCurlegacy(Points<double>& pnts, int i, DynamicArray<int>& map) = 0;
    virtual Cur* AcquireNCur2(Points<double>& pnts, int i, DynamicArray<int>& map) = 0;

    // Deletes host element i; -1 is ignored.
    virtual void Remove(int i) = 0;
    virtual bool IsElemSel(int i) const = 0;

    // ---- input and output ------------------------------------------------------------------
    // Empties the points and both index lists.
    virtual void ResetIn()
    {
        inPnts.ReAlloc(0);
        elemPnts.Reset();
        pntElems.Reset();
    }
    virtual void ResetOut() {}
    // The input of src, and its materials (cloned) when mats is set.
    virtual void CopyIn(const Elements& src, bool withMats)
    {
        inPnts = src.inPnts;
        elemPnts.Copy(src.elemPnts);
        pntElems.Copy(src.pntElems);
        if (withMats) mats = src.mats;
    }
    virtual int AddMatRGBunique(const DynamicString<char>& name, const Vec3<double>& colour, int step)
    {
        return AddMatRGB(name, colour, step);
    }
    // ---- writing output geometry into a host node ---------------------------------------
    using MeshUVMaps = UVMaps<UVMap<Polys, Pol, double>, Polys, Pol>;
    // Opens one write of output geometry into the wrap's node.
    virtual void BuildBegin(Wrap&) {}
    // Closes the write; false when it could not be completed (the output is then empty).
    virtual bool BuildEnd() { return true; }
    // The listed curves (all when list is null) under the kind text, e.g. "Nurbs Curve".
    virtual void WriteCurs(Container<Cur>&, Points<double>&, const char*, DynamicArray<int>*) {}
    // The listed polygons (all when list is null) with their UVs.
    virtual void WritePolys(Container<Pol>&, const MeshUVMaps&, const DynamicArray<int>*) {}
    // The materials into the node.
    virtual void WriteMat(Wrap&) {}
    virtual void WriteUv(const Container<Pol>&, const MeshUVMaps&, const DynamicArray<int>*) {}
    // Per element, its material and group; both emptied in a host without them.
    virtual void ReadMat(DynamicArray<int>& matIs, DynamicArray<int>& groups)
    {
        matIs.m_count = 0;
        groups.m_count = 0;
    }
    // Remove(int) of every element, in order.
    virtual void RemoveAll()
    {
        for (int k = 0; k < elemPnts.Rows(); ++k) Remove(k);
    }
    // Box of the written output points; a host without one answers an unset box.
    virtual BBox<double, false> OutBox() const { return BBox<double, false>(); }
    virtual bool IsOutBoxValid() const { return OutBox().IsValid(); }
    // Fills the mesh's UV maps from the host.
    virtual void ReadUv(Polys& mesh) = 0;
    // Remove(int) of every listed element, in order.
    virtual void Remove(DynamicArray<int>& list)
    {
        for (int k = 0; k < list.m_count; ++k) Remove(list.m_array[k]);
    }
    // Sketch colour index of element i (-1 none), its material index (-1 none).
    virtual int SketchColor(int i) const = 0;
    virtual int MatI(int i) const = 0;
    virtual void SetElemSelection(int, int) {}
    virtual void MovePnt(int, Vec3<double>&) {}
    virtual void DrawPnt(const Vec3<double>&) {}
    virtual void DrawSurfaces(Container<Surf>&, Points<double>&) {}
    // A new surface (owned by the caller) read from host element i, or null.
    virtual Surf* AcquireSurf(Points<double>&, int, DynamicArray<int>&) { return nullptr; }
    virtual void WriteShpInst(ShpInst& inst) = 0;
    // A new shape instance (owned by the caller) read from host element i, or null.
    virtual ShpInst* acquireShpInst(int i) = 0;
    // The element's kind: a polygon face, a NURBS surface, a shape instance.
    virtual bool IsFace(int i) const = 0;
    virtual bool IsNurbsSurface(int i) const = 0;
    virtual bool IsShpInst(int i) const = 0;

    // ResetIn, ResetOut, then the materials when mats is set.
    void Reset(bool withMats)
    {
        ResetIn();
        ResetOut();
        if (withMats) mats.Reset();
    }

    // A new polygon (owned by the caller) of host element j, null below 2 points: each host point
    // that map does not hold yet (-1) is appended to pnts with its host index and entered in map;
    // the polygon takes element j's index, sketch colour and material, group -1, box and bubble.
    Pol* AcquirePolygon(Points<double>& pnts, int j, DynamicArray<int>& map);

    // Index of the first material named name (exact); else a new material of that name and colour
    // is appended (the list growing by step) and its index returned; -1 when memory is short.
    int AddMatRGB(const DynamicString<char>& name, const Vec3<double>& colour, int step)
    {
        return AddMatNameUniq(name.Text(), colour, step);
    }
    int AddMatNameUniq(const char* name, const Vec3<double>& colour, int step)
    {
        const char* key = name ? name : "";
        for (int k = 0; k < mats.Count(); ++k)
            if (mats[k] && std::strcmp(mats[k]->Text(), key) == 0) return k;
        BMaterial* m = new (std::nothrow) BMaterial(name, colour);
        if (!m) return -1;
        const int before = mats.Count();
        mats.Move(m, step);
        return mats.Count() > before ? mats.Count() - 1 : -1;
    }
};
