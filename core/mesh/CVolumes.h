#pragma once
// The existing geometry of a scene object as separate objects: one cut mesh and one polygon box
// tree per connected group of host faces, with a flag telling whether the group is closed. On it
// rest the point-inside test by ray casting, the ray and axis hits of CRay, and the real-time
// boolean that combines new geometry with the objects while a tool draws.

#include <algorithm>

#include "core/curves/Elements.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/CSys.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/VEC.h"
#include "core/mesh/BBtree.h"
#include "core/mesh/CutEdg.h"
#include "core/mesh/Pol.h"
#include "core/mesh/Polys.h"
#include "core/sort/Compiler.h"

// The mode of the real-time boolean; the labels are those of the tools' "Boolean Mode" choice.
enum e_RTBOOL : int { RTBOOL_OFF = 0, RTBOOL_ADD = 1, RTBOOL_SUB = 2, RTBOOL_INT = 3, RTBOOL_CUT = 4 };
constexpr int kRtBoolCount = 5;
// "off", "add", "sub", "int", "cut"; null outside the range.
const char* RtBoolLabel(int mode);

// Whether mesh's polygons make closed solids by the check the boolean gives its results (points
// welded within tol, every welded edge used as often one way as the other, no shell of negative
// volume, every point finite); volume, when given, gets their signed volume. False short of memory;
// true without a positive tol.
bool IsClosedSolid(const Polys& mesh, double tol, double* volume = nullptr);

class CVolumes {
public:
    DynamicArray<bool> isVolume;  // per object: closed (no open polygon edge); computed on demand
    Container<CutEdg> objs;
    // Per object, the box tree over its polygons: null until Tree or BuildTrees makes it.
    mutable Container<BBtree<Pol>> trees;

    // Empty; with either flag set the host's faces are read (AllocVolumesUV without UVs).
    CVolumes(Elements& elements, bool readA, bool readB);
    CVolumes(const CVolumes&) = delete;
    CVolumes& operator=(const CVolumes&) = delete;
    ~CVolumes();

    // Appends one object per group of host faces connected through shared points. The two last
    // flags have no effect.
    void AllocVolumesUV(Elements& elements, bool readUV, bool, bool);
    // Collects the group of start (depth first over the host's point-to-element lists): visited
    // elements marked, their indices appended to elems, their unmapped points mapped to the next
    // local index and appended to pntsOut.
    static void AddVolPolRecursion(DynamicArray<bool>& visited, DynamicArray<int>& elems, DynamicArray<int>& pntMap,
                                   DynamicArray<int>& pntsOut, const Elements& elements, int start);

    void FreeVolumes();
    // Deletes every object that has cut edges, with its tree (the last object takes its place).
    void FreeVolumesWithCuts();
    // The objects become copies of other's (host element indices -1 with newElems).
    void Copy(const CVolumes& other, bool newElems);
    // Appends a copy of polys (moved from cs to world when given) and its tree; false when memory ran short.
    bool AddObject(const Polys& polys, bool newElems, int step, const CSys<double>* cs);
    // Takes ownership of obj and appends it with a new tree; false (obj deleted) when memory ran short.
    bool MoveObject(CutEdg* obj, int step);

    // Brings isVolume up to date (one flag per object).
    void CalculateVolumes_bool();
    bool IsObjVolume(int j);
    // The first polygon whose host element index is elem: true and its object and polygon; false
    // and -1, -1 otherwise.
    bool LocateElemPol(int& objI, int& polI, int elem) const;
    // Union of the trees' root boxes; an empty box without objects.
    void CalcBox(BBox<double, false>& box) const;
    // Drops the tree of object j: the next use builds it over the object's polygons then.
    void RefreshBB(int j);
    // The tree of object j, built on first use; null without the object or short of memory.
    const BBtree<Pol>* Tree(int j) const;
    // Every object's tree built (the polygons as they are now).
    void BuildTrees() const;
    // The objects with a valid tree box that enter takes, ascending, onto out (emptied first). enter
    // is also asked of boxes that hold those boxes and must take each that holds one it takes (a
    // test of overlap or nearness): it then skips whole groups of objects through an index over the
    // trees' root boxes, made on first use and dropped with any tree.
    template <class Enter>
    void ObjectsNear(DynamicArray<int>& out, const Enter& enter) const;
    // The index lists every valid tree box once, as it is now (true while it is not made).
    bool ObjIndexHolds() const;
    // Every object moved from cs to world (respectively world to cs), its tree rebuilt.
    void TransfCStoWORLD(const CSys<double>& cs);
    void TransfWORLDtoCS(const CSys<double>& cs);
    // Every object turned over (each polygon's winding reversed), its records made again.
    void FlipAll();

    // True when p lies inside object j: an odd number of distinct crossings of the segment from p
    // beyond the far corner of the object's box (none for a point beyond the box of a closed object).
    bool CalcPointInside(int j, const Vec3<double>& p, double tol);

    // The real-time boolean of B with the objects (see CVolumes.cpp). out is an empty mesh bound to
    // the host; removeList (may be null) receives the host polygons to delete. False when an
    // allocation failed: out is then empty, removeList as it was, the objects' points, polygons and
    // UV maps as they were (the cut records of those it had begun to cut emptied, so that none
    // counts as cut), and the log has a line.
    bool BooleanRT_UV(Polys& out, DynamicArray<int>* removeList, const Polys& B, const CSys<double>* cs, e_RTBOOL mode,
                      double tol);

    int Count() const { return objs.Count(); }

    // Where the boolean's time goes (seconds, summed over calls): cutting, splitting and grouping,
    // classifying and assembling. Measured only while a record is set; returns the previous one.
    struct BooleanTimes {
        double cut = 0, split = 0, classify = 0;
    };
    static BooleanTimes* SetBooleanTimes(BooleanTimes* times);

    // Why the last BooleanRT_UV answered false: the reason its log line gives (null after one that
    // did not), and, for a result that would not be a closed solid, the check that refused it
    // ("broken", "open", "contact", "inside out", "crossing", "collapsed").
    const char* RefusalReason() const { return m_refusal; }
    const char* RefusalCheck() const { return m_refusalCheck; }

private:
    const char* m_refusal = nullptr;
    const char* m_refusalCheck = nullptr;

    bool AppendObject(CutEdg* obj, int step);
    // The objects from first on, made of the groups of host faces elems (group g from start[g]):
    // each closed group turned inwards that lies in another's solid joins it as its hollow.
    void NestHollows(Elements& elements, bool readUV, const DynamicArray<int>& elems, const DynamicArray<int>& start,
                     int first, DynamicArray<int>& pntMap);
    void DropVolumeFlags() { isVolume.m_count = 0; }

    // The index over the objects' root boxes: halves by the median of the boxes' centres on the
    // longest axis, down to a few objects per leaf.
    struct ObjLeaf {
        BBox<double, false> box;
        int obj;
    };
    struct ObjNode {
        BBox<double, false> box;  // holds every box below
        int first, count;         // count > 0: m_objLeaves[first, first + count); 0: nodes first, first + 1
    };
    mutable DynamicArray<ObjNode> m_objNodes;  // the root first
    mutable DynamicArray<ObjLeaf> m_objLeaves;
    mutable bool m_objIndexMade = false;
    // Made when needed; false short of memory (the objects are then asked one by one).
    bool ObjIndex() const;
    void DropObjIndex() const { m_objIndexMade = false; }
};

template <class Enter>
void CVolumes::ObjectsNear(DynamicArray<int>& out, const Enter& enter) const
{
    out.m_count = 0;
    if (!ObjIndex()) {
        for (int j = 0; j < objs.Count() && j < trees.Count(); ++j) {
            const BBtree<Pol>* t = Tree(j);
            if (t != nullptr && t->box.IsValid() && enter(t->box)) out.Add(j, 64);
        }
        return;
    }
    // Halving gives at most 32 levels below the root for any int count.
    constexpr int kDepth = 70;
    int stack[kDepth];
    int n = 0;
    if (m_objNodes.m_count > 0) stack[n++] = 0;
    while (n > 0) {
        const ObjNode& node = m_objNodes.m_array[stack[--n]];
        if (!enter(node.box)) continue;
        if (node.count > 0) {
            for (int i = node.first; i < node.first + node.count; ++i)
                if (enter(m_objLeaves.m_array[i].box)) out.Add(m_objLeaves.m_array[i].obj, 64);
        } else if (n + 2 <= kDepth) {
            stack[n++] = node.first + 1;
            stack[n++] = node.first;
        } else {
            KALDO_ASSERT(false, "object index deeper than its halving allows");
        }
    }
    std::sort(out.m_array, out.m_array + out.m_count);
}

// One hit of a ray.
struct RayObjCut {
    int objI = -1;  // object index, -1 for an axis hit
    int polI = -1;  // polygon index within the mesh tested
    int elemI = -1;
    Vec3<double> norm{0.0, 0.0, 0.0};
    double t = 0.0;  // along dir from org
};

class CRay {
public:
    Vec3<double> org;
    Vec3<double> dir;  // not necessarily unit
    DynamicArray<RayObjCut> cuts;

    CRay(const Vec3<double>& origin, const Vec3<double>& direction) : org(origin), dir(direction) {}
    CRay(const CRay&) = delete;
    CRay& operator=(const CRay&) = delete;
    ~CRay() = default;

    // Appends the hits (t > -tol, inside or on the boundary) on mesh's polygons; the total count.
    int CutRay(int objI, Polys& mesh, double tol);
    // The same for every object in order.
    int CutRay(CVolumes& volumes, double tol);
    // Appends the hits of the infinite line (objI -1); the total count.
    int CutAxis(Polys& mesh, double tol);

private:
    void Cut(int objI, Polys& mesh, double tol, bool axis);
};
