// The host exchange of hosts whose meshes are lists of quads and triangles. The input side holds
// the host faces grouped into elements (the polygons the faces were cut from, rebuilt across their
// hidden sides); the output side the faces a build writes, as triangles over new point numbers,
// plus the host faces that survive it. A build runs BuildBegin, any WritePolys and Remove calls,
// and BuildEnd, after which the host layer turns the output side into its mesh. The host classes
// derive from it and supply the slots left open here (materials, UVs, instances, kind queries).
#pragma once

#include "core/curves/Elements.h"
#include "core/foundation/Bbox.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/mesh/Quad.h"

#include <memory>

// The triangles TriplePolygon cuts from a triangle or a quad (pts one 2D point per chain position,
// acw its orientation) when every test it makes on them falls clear of its zeros: a triangle
// (2, 0, 1), a quad of distinct points (3, 0, 1) and (2, 3, 1), appended as chain entries to tris
// and as chain positions to triPos. False, nothing appended, when a test lies near its bound or
// goes another way (a reflex or straight corner, a corner met twice, a point not finite), so that
// only the clipping itself can tell.
bool TripleClearSmallPolygon(DynamicArray<Vec3<int>>& tris, DynamicArray<Vec3<int>>& triPos,
                             const VectorArray<Vec2<double>, double>& pts, const DynamicArray<int>& chain, bool acw);

// State of an input point or face during a build.
enum e_MeshElem : int { MESHELEM_KEEP = 0, MESHELEM_USED = 1, MESHELEM_REMOVED = 2 };

class QuadElem : public Elements {
public:
    DynamicArray<Quad> inQuads;                 // the host faces
    TriTopo<Quad> topo{inQuads};                // incidences over inQuads (filled as the grouping needs them)
    QMaps<double> inMaps;                       // one UV quad per host face
    ElemRows elemQuads{this};                   // per element, its faces
    DynamicArray<e_MeshElem> pntState;          // per input point
    DynamicArray<e_MeshElem> quadState;         // per input face: kept or removed
    DynamicArray<int> pntRemap;                 // per input point, then per added point: output index, -1 unplaced
    VectorArray<Vec3<double>, double> outPnts;  // output points
    BBox<double, false> outBox;                 // box of outPnts
    DynamicArray<Quad> outQuads;                // output faces
    QMaps<double> outMaps;                      // aligned with outQuads

    // Told, at the start of every build, that the wrap's mesh is about to change (the scene hands
    // it on to its open undo step). Gives the previous hook; null installs none.
    using WrapMeshHook = void (*)(Wrap& wrap);
    static WrapMeshHook SetWrapMeshWillBeModified(WrapMeshHook hook);

    QuadElem() { ResetOutSide(); }
    ~QuadElem() override = default;

    void ResetIn() override;
    void ResetOut() override;
    void CopyIn(const Elements& src, bool withMats) override;
    void BuildBegin(Wrap& wrap) override;
    // Completes the output side; false (and an empty output) when a face names a point that has no
    // output place, e.g. one whose every face was removed.
    bool BuildEnd() override;
    void WriteCurs(Container<Cur>&, Points<double>&, const char*, DynamicArray<int>*) override {}
    // The listed polygons (all when list is null) with more than 2 corners, as triangles that run
    // anticlockwise in their polygon's projection; sides on the polygon's chain are visible, the
    // diagonals hidden. Mesh points without a host point of this build get new numbers, which are
    // stored back as their host index.
    void WritePolys(Container<Pol>& pols, const MeshUVMaps& maps, const DynamicArray<int>* list) override;
    // One UV quad per triangle (by chain positions) appended to every output map, from its mesh map
    // in srcs (the one of the same name, by output map), zero without one or without a chain for
    // the polygon; a map shorter than alignTo first gets zero quads up to it.
    void WritePolTriplesUv(const DynamicArray<const UVMap<Polys, Pol, double>*>& srcs, int polI,
                           const DynamicArray<Vec3<int>>& triPos, int growHint, int alignTo = 0);
    // One UV quad for a four-cornered polygon, appended to every output map: from the mesh map of
    // the same name (mapOf), zero without one or without a chain for the polygon.
    void WritePolQuadUv(const DynamicArray<int>& mapOf, const MeshUVMaps& maps, int polI, int growHint);
    void ReadUv(Polys& mesh) override;
    void ReadMat(DynamicArray<int>& matIs, DynamicArray<int>& groups) override;
    // Marks the element's faces removed, and their points that no written polygon used; -1 and
    // unknown elements are ignored.
    void Remove(int elem) override;
    using Elements::Remove;
    void RemoveAll() override;
    BBox<double, false> OutBox() const override { return outBox; }
    bool IsOutBoxValid() const override { return outBox.IsValid(); }
    int SketchColor(int) const override { return -1; }
    // matI of the element's first face; -1 for an unknown element.
    int MatI(int elem) const override;
    bool IsOutQuadValid() const { return true; }

    // used: one entry per host material, 0 unless an output face uses it, else its position in
    // list, which gets the used materials ascending. True when some output face has no material.
    bool CalcReducedMat(DynamicArray<int>& used, DynamicArray<int>& list) const;
    // The output of the last build becomes the input (grouped into elements); the output is emptied.
    void QuadElemOutToIn();
    // Registers the new input faces firstQuad .. firstQuad + quadCount - 1 over the new points
    // firstPnt .. firstPnt + pntCount - 1 and groups them into elements. Faces wind the host's way
    // (as WritePolys writes them): each element runs against its first face.
    // The element tables (elemPnts, pntElems, elemQuads) and the faces' elemI are filled when first
    // read, from the input as it stood at this call; a face of a call whose faces show every side
    // has its elemI (its own index) at once.
    void AddMeshPlatf_GroupQuads_Step3(int firstQuad, int quadCount, int firstPnt, int pntCount);
    // The grouping left to be done, as its call would have done it.
    void CompleteTables() override;
    // A grouping completed when read equals the one its call would have made (checked after each
    // completion in the sanitizer build).
    static bool CheckDeferredGrouping(const QuadElem& q, const char** why);

private:
    class PolyWriter;  // WritePolys' steps
    void ResetOutSide();
    // The output number of mesh point pt for this build (a new one when needed); -1 when short of memory.
    int PlacePnt(Points<double>& pnts, int pt);
    // The face of element e that gives a host polygon its attributes, or null.
    const Quad* FirstFace(int e) const;
    void PadOutMaps(int count);
    // WritePolTriplesUv over count triangles at triPos.
    void WriteTriplesUv(const DynamicArray<const UVMap<Polys, Pol, double>*>& srcs, int polI, const Vec3<int>* triPos,
                        int count, int growHint, int alignTo);
    // The highest polygon group of the input faces and the output faces (0 at least), kept from
    // call to call: the output faces are scanned from groupScanned on; -1 rescans everything.
    // Faces are only appended between resets, so the stored value stays the highest.
    int TopGroup();
    int groupTop = 0;
    int groupScanned = -1;
    // A first grouping whose faces show every side: each face its own element, no incidences
    // needed (topo stays empty until a later grouping asks, see SyncTopo). False, nothing done,
    // for any other call.
    bool GroupShownFaces(int firstQuad, int quadCount, int firstPnt, int pntCount);
    // GroupShownFaces takes the call.
    bool ShowsEverySide(int firstQuad, int quadCount, int firstPnt, int pntCount);
    // The grouping of AddMeshPlatf_GroupQuads_Step3, done now.
    void GroupQuads(int firstQuad, int quadCount, int firstPnt, int pntCount);
    // The call whose grouping waits (waiting), with the face and point counts it met.
    struct Deferred {
        bool waiting = false;
        bool shown = false;  // ShowsEverySide: the faces' elemI are set
        int firstQuad = 0, quadCount = 0, firstPnt = 0, pntCount = 0;
        int quads = 0, pnts = 0;
    } pending;
    void SetTablesDeferred(bool waiting);
    // In the sanitizer build: the deferred call's grouping as made at the call, for the check.
    std::unique_ptr<QuadElem> eagerGrouping;
    // Registers in topo the faces that GroupShownFaces left out, as its call would have.
    void SyncTopo();
    int topoPendingFaces = -1;  // faces left out of topo, -1 none
    int topoPendingPnts = 0;    // the points of their call
    // The leading output faces that WritePolys wrote, every corner a number PlacePnt handed out.
    int placedFaces = 0;
    // ReadUv's per host point UVs (all zero between calls) and the entries a call set.
    DynamicArray<Vec2<double>> uvScratch;
    DynamicArray<int> uvTouched;
};
