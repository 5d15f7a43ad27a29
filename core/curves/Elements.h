#pragma once
// The host geometry exchange: the host's points and elements as read for one operation, its
// materials, and the operations through which the core reads, removes, selects and writes host
// items. Each host derives its own class from it; the base bodies that do nothing are the answers
// of a host without the feature. Later layers hand their own types through the operations below
// (declared here only by name); AcquirePolygon is defined by the mesh layer.

#include "core/curves/BMaterial.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/CSys.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/DynamicString.h"
#include "core/foundation/Points.h"
#include "core/foundation/TopoRows.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"

#include <new>

class Cur;
class Pol;
class PolSlots;
class Polys;
class Surf;
class ShpInst;
class Wrap;
template <class M, class P, class T>
class UVMap;
template <class Map, class M, class P>
class UVMaps;

class Elements;

// An index table of Elements that a host may fill only when it is first used: every access lets
// the owner complete it first (Elements::CompleteTables) while it is marked deferred. Otherwise a
// TopoRows with the same operations; Reset and ResetMem discard it without completing.
class ElemRows {
public:
    explicit ElemRows(Elements* owner) : m_owner(owner) {}
    ElemRows(const ElemRows&) = delete;
    ElemRows& operator=(const ElemRows&) = delete;

    operator const TopoRows&() const { return Ready(); }
    operator TopoRows&() { return Ready(); }
    int Rows() const { return Ready().Rows(); }
    int Count(int r) const { return Ready().Count(r); }
    bool HasRow(int r) const { return Ready().HasRow(r); }
    const int* Row(int r) const { return Ready().Row(r); }
    int* Row(int r) { return Ready().Row(r); }
    bool Holds(int r, int v) const { return Ready().Holds(r, v); }
    int PoolCount() const { return Ready().PoolCount(); }
    bool ReserveRows(int n) { return Ready().ReserveRows(n); }
    bool ReservePool(int n) { return Ready().ReservePool(n); }
    bool SetRows(int n) { return Ready().SetRows(n); }
    int AddRow() { return Ready().AddRow(); }
    int AddRowOf(const int* v, int n) { return Ready().AddRowOf(v, n); }
    bool Reserve(int r, int more) { return Ready().Reserve(r, more); }
    bool ReserveEach(int first, int n, const int* more) { return Ready().ReserveEach(first, n, more); }
    const int* Counts() const { return Ready().Counts(); }
    bool Add(int r, int v) { return Ready().Add(r, v); }
    void Push(int r, int v) { Ready().Push(r, v); }
    void Copy(const TopoRows& src) { Ready().Copy(src); }
    void Reset() { m_rows.Reset(); }
    void ResetMem() { m_rows.ResetMem(); }

    // For the owner: the table as it stands, not completed, and whether it waits to be.
    TopoRows& Stored() { return m_rows; }
    const TopoRows& Stored() const { return m_rows; }
    bool Deferred() const { return m_deferred; }
    // Lets the owner complete the table now.
    void Complete() const { Ready(); }
    void SetDeferred(bool deferred) { m_deferred = deferred; }

private:
    inline TopoRows& Ready() const;

    Elements* m_owner;
    bool m_deferred = false;
    mutable TopoRows m_rows;
};

class Elements {
public:
    // The host's own point and polygon identities, opaque to the core.
    using HostPnt = void*;
    using HostPol = void*;

    VectorArray<Vec3<double>, double> inPnts;  // the host points
    ElemRows elemPnts{this};                   // per host element, its point-index chain
    ElemRows pntElems{this};                   // per host point, the elements that use it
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

    // ---- the host slots, in the order of every host's table ----
    // Empties the points and both index lists.
    virtual void ResetIn()
    {
        inPnts.ReAlloc(0);
        elemPnts.Reset();
        pntElems.Reset();
    }
    virtual void ResetOut() {}
    // The input of src, and its materials (cloned) when withMats is set.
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
    // Fills the mesh's UV maps from the host.
    virtual void ReadUv(Polys& mesh) = 0;
    // Per element, its material and group; both emptied in a host without them.
    virtual void ReadMat(DynamicArray<int>& matIs, DynamicArray<int>& groups)
    {
        matIs.m_count = 0;
        groups.m_count = 0;
    }
    // Deletes host element i; -1 is ignored.
    virtual void Remove(int i) = 0;
    // Remove(int) of every listed element, in order.
    virtual void Remove(DynamicArray<int>& list)
    {
        for (int k = 0; k < list.m_count; ++k) Remove(list.m_array[k]);
    }
    // Remove(int) of every element, in order.
    virtual void RemoveAll()
    {
        for (int k = 0; k < elemPnts.Rows(); ++k) Remove(k);
    }
    // Box of the written output points; a host without one answers an unset box.
    virtual BBox<double, false> OutBox() const { return BBox<double, false>(); }
    // Sketch colour index of element i (-1 none), its material index (-1 none).
    virtual int SketchColor(int i) const = 0;
    virtual int MatI(int i) const = 0;
    virtual void SetElemSelection(int, int) {}
    // Moves host point i to p; a host without editing keeps its points.
    virtual void MovePnt(int, Vec3<double>&) {}
    // A new host point at p (or at point i of pnts); null from a host that makes none.
    virtual HostPnt DrawPnt(const Vec3<double>&) { return nullptr; }
    virtual HostPnt DrawPnt(Points<double>&, int) { return nullptr; }
    // A new host polygon over pnts with the attributes of input element source; null from a host
    // that makes none.
    virtual HostPol DrawElem(int, const DynamicArray<HostPnt>&) { return nullptr; }
    virtual void DrawSurfaces(Container<Surf>&, Points<double>&) {}
    // A new surface (owned by the caller) read from host element i, or null.
    virtual Surf* AcquireSurf(Points<double>&, int, DynamicArray<int>&) { return nullptr; }
    // A new curve (owned by the caller) from host element i, a NURBS curve respectively one of the
    // older kind; its points go into pnts through map (one entry per host point: the pool index, -1
    // until added; added points carry the host index as id). Null when the element holds no
    // readable curve, and from a host without curves.
    virtual Cur* AcquireNCur2(Points<double>&, int, DynamicArray<int>&) { return nullptr; }
    virtual Cur* AcquireNCurlegacy(Points<double>&, int, DynamicArray<int>&) { return nullptr; }
    virtual void WriteShpInst(ShpInst& inst) = 0;
    // A new shape instance (owned by the caller) read from host element i, or null.
    virtual ShpInst* acquireShpInst(int i) = 0;
    // Copies the point maps of the input points onto the new points (one per input point, in input
    // order, as the copy operations make them) and of the new polygons' sources onto them; a host
    // without point maps does nothing.
    virtual void WriteOldPntMaps(const DynamicArray<HostPnt>&, const DynamicArray<HostPol>&) {}
    // Gives the host polygon the sketch colour; a host without sketch colours does nothing.
    virtual void drawSketchColor(HostPol, int) {}
    // Queries on input element (or point) i.
    virtual bool IsPntSel(int) const { return false; }
    virtual bool IsElemSel(int i) const = 0;
    // A LightWave curve; a host without them has none.
    virtual bool IsLWCurve(int) const { return false; }
    // A NURBS curve of the older kind, respectively of the newer.
    virtual bool IsNurbsCurve(int i) const = 0;
    virtual bool IsNurbsCurve2(int i) const = 0;
    // A polygon face; a subdivision patch (none in a host without them); a NURBS surface; a shape
    // instance.
    virtual bool IsFace(int i) const = 0;
    virtual bool IsPatch(int) const { return false; }
    virtual bool IsNurbsSurface(int i) const = 0;
    virtual bool IsShpInst(int i) const = 0;
    virtual bool IsOutBoxValid() const { return OutBox().IsValid(); }

    // ---- beyond the table ----
    virtual int PntCount() const = 0;
    virtual int PolCount() const = 0;
    virtual int PolVertCount(int polI) const = 0;
    // A new material of the host's own class (owned by the caller), named name ("" for null) with
    // the colour; null when memory is short. The lists make every new material through it.
    virtual BMaterial* NewMat(const char* name, const Vec3<double>& colour) const
    {
        return new (std::nothrow) BMaterial(name, colour);
    }

    // Fills the tables left deferred (ElemRows) as the host's reading would have filled them;
    // the base defers none.
    virtual void CompleteTables() {}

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
    // With slots, the polygon is made in one of them while room is left (on the heap otherwise).
    Pol* AcquirePolygon(Points<double>& pnts, int j, DynamicArray<int>& map, PolSlots* slots = nullptr);

    // Index of the first material named name (exact); else a new material of that name and colour
    // is appended (the list growing by step) and its index returned; -1 when memory is short. A
    // found material keeps its colour.
    int AddMatRGB(const DynamicString<char>& name, const Vec3<double>& colour, int step)
    {
        return AddMatNameUniq(name.Text(), colour, step);
    }
    int AddMatNameUniq(const char* name, const Vec3<double>& colour, int step);
    // Index of the first material IsEqual to m (name and colour); else a clone of m is appended and
    // its index returned; -1 when memory is short.
    int AddMatUniq(const BMaterial& m, int step);
    // Index of the first material IsEqual to m, or -1.
    int FindMat(const BMaterial& m) const;
    // map gets one entry per material of other: the index of an equal material here, else of a
    // clone appended here (-1 for an empty slot of other, or when memory is short).
    void UnifyMaterials(DynamicArray<int>& map, const Elements& other);
    // The box of the input points expressed in cs; an unset box without points.
    BBox<double, false> CalcPntsBoxCS(const CSys<double>& cs) const;

    // ---- copies of the input as new host geometry (ec_SegFull mode 1: the values are the total
    // over all copies; any other mode: the step between copies) ----
    // count copies moved by 1, 2, .. count steps; count 0 moves the input points in place; a zero
    // offset does nothing. False when memory was short (copies written before stay).
    bool Move(const Vec3<double>& offset, int count, int mode);
    // Copy j (1 .. count) turned by j steps of angle about cs's Z and, when height is not 0, moved
    // j steps of height along it; count 0 turns the input points in place (height ignored).
    bool Rotate(const CSys<double>& cs, double angle, double height, int count, int mode);
    // A copy for every (i, j, k) in 0..counts (bounds included) but (0, 0, 0), moved by i, j and k
    // steps along cs's axes. In total mode a component is divided by its count only when that count
    // is above 0, so zero counts keep finite copies.
    bool ArrayClone(const CSys<double>& cs, const Vec3<double>& spacing, const Vec3<int>& counts, int mode);
};

inline TopoRows& ElemRows::Ready() const
{
    if (m_deferred) m_owner->CompleteTables();
    return m_rows;
}
