// A polygon mesh that records where it has been cut: the cut points (mesh points and new points),
// the polygons and edges each point lies on, and the cut edges joining them. Two meshes cut against
// each other get every shared segment as the same cut-edge number in both, so that a point of one
// mesh is related to the same place in the other through the edges that end there.
#pragma once

#include "core/foundation/CSys.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/DynamicArray2D.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/mesh/BBtree.h"
#include "core/mesh/PolIntersect.h"
#include "core/mesh/Polys.h"
#include "core/sort/Sort.h"

#include <type_traits>

// One place of a cut point on a polygon.
struct st_POLEDGPARAM {
    int polI = -1;
    int edgI = -1;        // polygon edge holding the point, -1 inside the polygon
    double edg_t = -1.0;  // along edgI in the edge's own direction, -1 inside
};

// One end of a cut edge at a point.
struct EDGPNTI {
    int cutEdgI = -1;
    int isEnd = 0;  // 0: the point is the edge's first point, 1: its second
};

// A candidate while looking for an existing point; lists sort by ascending dist.
template <class T>
struct PntPosT {
    int pntI = -1;
    Vec3<T> dir{0, 0, 0};  // unit direction
    T dist = 0;            // from the point being resolved
};

template <class T>
struct SortOrder<PntPosT<T>> {
    static double Key(const PntPosT<T>& p) { return static_cast<double>(p.dist); }
};

static_assert(std::is_trivially_copyable_v<st_POLEDGPARAM> && std::is_trivially_copyable_v<EDGPNTI> &&
              std::is_trivially_copyable_v<PntPosT<double>>);

// The leaves of a box tree that each polygon's box met within tol, as one pass asked them: a later
// pass asking the same tree about a box equal to one kept here, with the same tol, reuses the
// answer (the tree's answer depends on nothing else).
struct BoxHits {
    const BBtree<Pol>* tree = nullptr;
    double tol = 0.0;
    DynamicArray<BBox<double, false>> boxes;  // per polygon: the box asked about
    DynamicArray<int> first, count;           // per polygon: its answer in items (count -1: none kept)
    DynamicArray<int> items;

    // Readies the table for n polygons, none kept; false when memory ran short.
    bool Reset(const BBtree<Pol>& t, double withTol, int n);
    // Keeps the answer for polygon k (its box b); a failed allocation keeps none.
    void Keep(int k, const BBox<double, false>& b, const DynamicArray<int>& found);
    // The kept answer for polygon k asked about b in tree t within withTol, or nullptr (n is its
    // length).
    const int* Find(int k, const BBtree<Pol>& t, const BBox<double, false>& b, double withTol, int& n) const;
};

// The pieces of a split mesh as runs over it (CutEdg::explodeSplitPieces): piece k's polygons are
// pols[polAt[k] .. polAt[k + 1] - 1] (split numbers, in the order a mesh of the piece holds them),
// its points pnts[pntAt[k] .. pntAt[k + 1] - 1] (split numbers, in order of first use), each with
// the host index it had when the piece was found (elemI).
struct SplitPieces {
    DynamicArray<int> pols, polAt;
    DynamicArray<int> pnts, pntAt, elemI;

    int Count() const { return polAt.m_count > 0 ? polAt.m_count - 1 : 0; }
};

class CutEdg : public Polys {
public:
    using Rec = PNTEDGPARAMPARAM;

    // A copy of the mesh's points (same indices) followed by the new cut points.
    VectorArray<Vec3<double>, double> edgPnts;
    // Per point: the polygons it lies on, with edge and parameter.
    DynamicArray2D<st_POLEDGPARAM, 1, 4> pntPolEdgT;
    // Per point: the cut edges that end at it.
    DynamicArray2D<EDGPNTI, 1, 4> pntEdgPntI;
    // Per cut edge: its first and second point.
    DynamicArray<int> edgPnt0;
    DynamicArray<int> edgPnt1;
    // Per polygon: the cut points on its boundary and inside it.
    DynamicArray2D<int, 1, 16> polEdgPnts;
    DynamicArray2D<int, 1, 16> polInPnts;
    // Per polygon: a cut touches it.
    DynamicArray<bool> polCut;

    // A copy of the mesh (host indices -1 with newElems, moved from cs to the world when given) with
    // reset cut records, all projections, the point and surface incidences and surface edges.
    CutEdg(const Polys& src, bool newElems, const CSys<double>* cs);
    // An empty mesh bound to the host elements; add polygons, then ReAllocEdgesMem.
    explicit CutEdg(Elements& e);
    // The mesh and its cut records.
    CutEdg(const CutEdg& src);
    CutEdg& operator=(const CutEdg&) = delete;
    ~CutEdg() override;

    // Empties every cut record for the mesh as it now is; the per-point and per-polygon rows grow
    // into pooled blocks, which are kept for the next cut.
    void ReAllocEdgesMem();

    int PntCount() const { return pnts.Count(); }
    int EdgCount() const { return edgPnt0.m_count; }
    // p names a point added by cutting.
    bool IsNewPnt(int p) const { return p >= pnts.Count() && p < edgPnts.m_count; }

    // ---- cutting ----

    // Cuts this mesh and B against each other, polygon by polygon through B's box tree. Both
    // meshes are expected reset.
    void CUT_A_B(CutEdg& B, const BBtree<Pol>& treeB, double tol, const BoxHits* hits = nullptr);
    // Moves this mesh's points onto B where they lie within tol of it, so that the cut meets one
    // place instead of deciding near-tol features pair by pair: a polygon whose corners all lie
    // within tol of a face's plane moves onto it whole; any other point onto a vertex coinciding
    // with it, else an edge whose point beside it coincides with it, else the nearest face it lies
    // in within tol. Moves of rounding size onto planes and moves folding a polygon's edge are not
    // made, but for a strip between faces turned the same way that its folds leave on one line
    // (whole, as triangles or cut along): the strip is removed, each folded edge's ends become one
    // point (the other left unused) and a strip point on an edge of a face beside it becomes its
    // corner there. Boxes, projections, incidences and edgPnts follow. Returns the number of
    // points moved, -1 when memory ran short (the points as they were unless a strip had been
    // taken out; the mesh is then to be dropped). With hits, keeps what each polygon's box met in
    // treeB, for CUT_A_B.
    int SnapOnto(const Polys& B, const BBtree<Pol>& treeB, double tol, BoxHits* hits = nullptr);
    // Run on B: cuts the listed polygons of B with polygon a of A (coplanar ones skipped).
    void cutPolysWithPolygon(const DynamicArray<int>& list, CutEdg& A, int a, double tol);
    // Cuts polygon b of B and polygon a of A along the line where their planes meet.
    static void cutBwithAPolygon3D(int b, int a, CutEdg& B, CutEdg& A, double tol);
    // Clips the segment e0-e1 (records of B's polygon b, or free records when b is -1; B is then
    // not touched and may be this mesh) against polygon a of this mesh and adds the cut edges,
    // each paired in B when b is set.
    void cutPolygonWithEdge(int a, CutEdg& B, int b, const Rec& e0, const Rec& e1, double tol);
    // Run on X: replaces rx (on X's polygon x) and then ry (on the boundary of Y's polygon y) by
    // points earlier cuts already made, so that the new edge connects to them; a point along a
    // direction in x's plane is taken only when it lies within tol of ry, and a point is merged
    // into a vertex only within 2 tol of it.
    void solveCutEdgBasePol_FindExisting(int x, CutEdg& Y, int y, Rec& rx, Rec& ry, double tol);
    // Swaps coincident crossings (list sorted by cut_t) at a vertex of non-adjacent edges into the
    // order in which the cut leaves and re-enters polygon pol.
    static void fixEdgeCuts(Pol& pol, DynamicArray<Rec>& list, double tol);
    // The cut from `from` towards `to` enters polygon pol; a record of a cut point of this mesh is
    // placed by its edge, a mesh point tried at each of its chain positions.
    bool EntersPolygon(int pol, const Rec& from, const Rec& to, double tol);

    // ---- records ----

    // A new cut edge of polygon pol (its number is returned); records without a point get a new one.
    int addEdge(int pol, Rec& r0, Rec& r1, double tol);
    // Registers point p on polygon pol at edge e and parameter t (e = -1: inside), and on every
    // polygon sharing that edge.
    void add_pntpoledgt(int pol, int p, int e, double t);
    // Unregisters point p from every polygon.
    void remove_pntpoledgt(int p);
    // New points only: merges p into q (q != -1), or moves it to the place rec (q = -1).
    void modifyExistingEdgPnt(int p, int q, const st_POLEDGPARAM* rec);
    // Point p's place on polygon pol; null when it has none.
    const st_POLEDGPARAM* find_pntpoledgt(int p, int pol) const;
    // The first cut point inside polygon pol coinciding with pos, or -1.
    int findPntInsidePol_threshold(int pol, const Vec3<double>& pos, double tol) const;
    // The first cut point on polygon pol's boundary coinciding with pos, or -1.
    int findConnectionPntOnPolygonEdges(int pol, int unused, const Vec3<double>& pos, double tol) const;
    // A cut edge joins p and q (either way); false when either is -1.
    bool edgeAlreadyExist(int unused, int p, int q) const;
    // This mesh's point at the other end of the pairing of partner's point p: the first cut edge
    // ending at p in partner whose number exists here gives its first or second point; -1 when none.
    int findEquivalentEdgePnt(const CutEdg& partner, int p) const;
    // Point p lies on the boundary of polygon pol.
    bool OnBoundaryOf(int p, int pol) const;
    // Point p lies on the boundary of a polygon other than pol that shares pol's edge e.
    bool OnFaceBeside(int p, int pol, int e) const;

    // ---- splitting and classification (CutEdgSplit.cpp, CutEdgBoolean.cpp) ----

    // Where a piece lies against the other mesh (booleanAB); the bit of value 1 marks a piece on the
    // other mesh's surface.
    static constexpr int BOOL_IN = 2;
    static constexpr int BOOL_ON_SAME = 3;
    static constexpr int BOOL_OUT = 4;
    static constexpr int BOOL_ON_OPPOSITE = 5;

    // Replaces every cut polygon (of 3 corners or more) by the faces its cut edges divide it into:
    // split (expected empty) gets this mesh's points with their host indices, then the new cut points
    // (the numbering of edgPnts), this mesh's UV maps and the faces with their UVs; list gets the
    // polygons split. With fixUV the faces lose cracks (tol) and are aligned to their polygon's
    // normal. This mesh is not changed. False when an allocation failed, or when a hole loop
    // enclosing area is held by no face or cannot be bridged into the face holding it (its area
    // would be left open): list is then as it was and split emptied.
    bool splitPolysUV(DynamicArray<int>& list, Polys& split, bool fixUV, double tol);
    // Groups the split mesh's polygons into pieces connected through edges that are no cut edges:
    // per piece its polygons over copies of the split points they use (in order of first use, each
    // with its split number in the piece's pnts.remap), the points where a piece edge starts that end
    // no cut edge (row of freePnts, split numbers) and the cut edges that bound it. The points of
    // every cut edge met lose their host index in split once the piece holding them is built.
    void explodeSplitPolys(Container<Polys>& pieces, DynamicArray2D<int, 1, 1>& freePnts,
                           Container<DynamicArray<int>>& edges, Polys& split);
    // The same pieces as runs over split (its host indices dropped the same way), no mesh made per
    // piece.
    void explodeSplitPieces(SplitPieces& pieces, DynamicArray2D<int, 1, 1>& freePnts,
                            Container<DynamicArray<int>>& edges, Polys& split);
    // True when no later piece (numbered as explodeSplitPolys makes them) has polygons at both points
    // of an earlier piece's reference cut edge (-1: none).
    bool isExplodedPolys_SinglePiece(const Container<Polys>& pieces, const DynamicArray<int>& refEdges) const;
    // BOOL_IN, BOOL_ON_SAME, BOOL_OUT or BOOL_ON_OPPOSITE for a piece of X (with its cut edges) against
    // the split mesh of Y, decided at the first cut edge that splitY has polygons at; BOOL_OUT when
    // none decides. Cut edge k of X and of Y are the same segment. The piece's points carry their
    // split numbers in pnts.remap, as explodeSplitPolys leaves them (without that table they are
    // numbered like X's split mesh). splitY's incidence table is built when it is not current; the
    // piece's is used when current (else its polygons are searched). A side direction within 0.001 rad
    // of the other face's side lies on it (same or opposite by the normals); any other is in or out by
    // the angles around the edge. With a positive tol, a side along the other face whose polygon
    // leaves that face's plane by more than 2 tol (faces crossing at a small angle) does not decide
    // while a later edge does.
    static int booleanAB(Polys& piece, Polys& splitY, const DynamicArray<int>& edges, const CutEdg& X, const CutEdg& Y,
                         double tol = 0.0);
    // The same for piece k of splitX's pieces.
    static int booleanAB(const SplitPieces& pieces, int k, Polys& splitX, Polys& splitY, const DynamicArray<int>& edges,
                         const CutEdg& X, const CutEdg& Y, double tol = 0.0);
    // Appends the polygons not marked in polCut that use one of the points, then those connected to
    // them through shared points, marking each.
    void ExportConnectedPolys_cumulative(DynamicArray<int>& list, const int* points, int n);
    // Run on B: P's points (numbered like A's split mesh) become this mesh's, those at A's cut-edge
    // ends through the pairing, the rest appended here; P's chains are rewritten.
    void UnifyPointsAobj_withBobj(const CutEdg& A, Polys& P);
    // dst (numbered like X's points) takes src's values (numbered like Y's) at the ends of every cut
    // edge, when X and Y have the same non-zero number of cut edges.
    static void copySharedPntID(const CutEdg& X, DynamicArray<int>& dst, const CutEdg& Y, const DynamicArray<int>& src);

private:
    // The work lists of solveCutEdgBasePol_FindExisting, their buffers kept from call to call.
    struct FindLists {
        DynamicArray<PntPosT<double>> cand;
        DynamicArray<int> edges, adj;
        DynamicArray<Vec3<double>> dirs, adjN;
        DynamicArray<PolEdgPntI> beside;
    };
    FindLists m_find;
    struct FindExistingRun;  // the search itself (CutEdg.cpp)
    // The crossing lists of cutPolygonWithEdge (crossings and their twins) and of
    // cutBwithAPolygon3D run on this mesh, their buffers kept from call to call.
    struct CutLists {
        DynamicArray<PNTEDGPARAMPARAM> edge, twins, plane;
    };
    CutLists m_cuts;
    struct EdgeCutRun;  // cutPolygonWithEdge's steps (CutEdg.cpp)

    // While CUT_A_B runs (the mesh's points, chains and incidences stay as they are) each polygon's
    // normal and its neighbours with their normals are found once: per polygon whether the normal
    // is known and where its neighbours lie in the shared lists (-1: not yet).
    struct FaceCache {
        bool on = false;
        DynamicArray<char> normalKnown;
        DynamicArray<Vec3<double>> normal;
        DynamicArray<int> adjAt, adjLen;
        DynamicArray<int> adjPols;
        DynamicArray<Vec3<double>> adjNormals;
    };
    FaceCache m_faces;

    // Starts (on) or ends the cut's face cache; it stays off when memory ran short.
    void CacheFaces(bool on);
    // Polygon p's unit normal (zero for a degenerate or missing polygon).
    Vec3<double> FaceNormal(int p);
    // The polygons beside p, as PolIncidPolys lists them, and their unit normals.
    void FaceNeighbours(int p, DynamicArray<int>& adj, DynamicArray<Vec3<double>>& adjN);
};
