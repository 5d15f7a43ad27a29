#pragma once
// Offset polygons: every face of an edge-surface mesh gets one, which cuts the face back along its
// selected edges. The shared-edge record (ShaEdg) of each mesh edge collects the cut points that the
// faces on both sides ask for, splits the edge there once and hands the same chunks, on output
// points, to both faces, so neighbours keep sharing their boundary points. A flat face (OFlat) offsets
// its loops in its own plane and is rebuilt as the trimmed face and the side strips between the old
// and the moved boundary; a NURBS face is cut into sub-patches (ONurb, in ONurb.h).
//
// The stages run over all faces in a fixed order: create every face's offset polygon;
// CutSharedEdges on all; SplitToChunkAndRemapPnts on every shared edge; Divide on all; DrawExclude on
// all. Each stage needs the previous one done for every face, since one face's cuts split the edge
// for both.

#include "core/curves/BaseSegment.h"
#include "core/curves/NurbsCurve.h"
#include "core/curves/OffsetSeg.h"
#include "core/curves/UniCut.h"
#include "core/foundation/CSys.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/Pair.h"
#include "core/foundation/Points.h"
#include "core/foundation/SMasterSlave.h"
#include "core/foundation/SObject.h"
#include "core/foundation/VEC.h"
#include "core/foundation/VectorArray.h"
#include "core/mesh/SMesh.h"

#include <type_traits>

class Polys;

// The kind of an offset piece (OffsetSegCS::kind): 0 moved, 1 an unmoved copy of its base, other
// values the pieces that join the offsets.
using OSegType = int;
inline constexpr OSegType kOSegMoved = OffsetSegCS<double>::KIND_OFFSET;
inline constexpr OSegType kOSegCopy = OffsetSegCS<double>::KIND_COPY;

// What a segment of a rebuilt face came from: its kind (1 for a chunk of one of the face's own
// edges) and the loop and corner position whose edge or offset made it. A segment's id is the index
// of its record.
struct OPolFSurSegIdData {
    OSegType segType = -1;
    IhPntI pntI;
};
static_assert(std::is_trivially_copyable_v<OPolFSurSegIdData>);

// The source of a cut: the corner that asked for it.
class OPolSrcObj final : public SrcObj {
public:
    const SPnt* pnt = nullptr;

    explicit OPolSrcObj(const SPnt* p) : pnt(p) {}
    ~OPolSrcObj() override = default;

    SrcObj* Clone() const override;
    bool IsEqual(const SrcObj& o) const override;
};

// The cut record of one mesh edge, owned by the edge.
class ShaEdg {
public:
    SEdg* edg;
    // The edge's curve, running like its start corner's segment (on source points).
    SObject<BaseSegment<double>> segment;
    // Positions 0..1 along segment, each with the corners that asked for it.
    Container<UniCut<double>> cuts;
    // segment split at the cuts, on output points.
    Container<BaseSegment<double>> chunks;

    explicit ShaEdg(const SEdg& e);
    ShaEdg(const ShaEdg&) = delete;
    ShaEdg& operator=(const ShaEdg&) = delete;
    ~ShaEdg() = default;

    // 0 for the edge's start corner, 1 for its end corner, -1 for any other.
    int CheckOrder(const SPnt* corner) const;
    // The same for the mesh points a, b: 0 when the start corner sits at a, 1 when at b; else 1 when
    // the end corner sits at a, 0 when at b; else -1.
    int CheckOrder(int a, int b) const;

    // A cut at parameter t of the corner's own segment. Nothing (an empty handle) within tol of an
    // edge end or on a cut that already has this source; a cut within tol of another takes the
    // source in.
    SSlave<UniCut<double>> AddUniCutT(double t, const SrcObj& src, const SPnt* corner, double tol);
    // Splits segment at the cuts (sorted first) into chunks on out's points; src is the source point
    // list whose remap table the caller prepared. Neighbouring chunks share their split points.
    void SplitToChunkAndRemapPnts(Points<double>& out, Points<double>& src, double tol);

    // The first cut with this source, counted from the corner at mesh points a, b; -1 when none.
    int FindOrientedCutI(const SrcObj& src, int a, int b) const;
    int CalcCutIOriented(int i, int a, int b) const;

    // Chunks for a piece of the corner's edge, oriented like the corner: from the edge start to the
    // piece's start cut, from its end cut to the edge end, between the two, or all of them.
    void ExportStartPartBaseChunk(Container<BaseSegment<double>>& out, const OffsetSegCS<double>& piece,
                                  const SPnt* corner) const;
    void ExportEndPartBaseChunk(Container<BaseSegment<double>>& out, const OffsetSegCS<double>& piece,
                                const SPnt* corner) const;
    void ExportMidPartsBaseChunks(Container<BaseSegment<double>>& out, const OffsetSegCS<double>& piece,
                                  const SPnt* corner) const;
    void ExportAllBaseChunks(Container<BaseSegment<double>>& out, const SPnt* corner) const;
    // A new cut (owned by the caller) at cut i's place on the corner's segment; null for a cut that
    // is not there or a corner without a segment.
    UniCut<double>* ExportUniCutOrient(int i, const SPnt* corner) const;

    // The index of the cut a handle holds (the first at its exact position); -1 when none.
    int CutIndex(const SSlave<UniCut<double>>& cut) const;

private:
    void CopyChunks(Container<BaseSegment<double>>& out, int from, int to, bool reversed) const;
};

// The offset polygon of one face; owned by the face.
class OPol {
public:
    SPol& spol;

    // Gives every edge around the face that has none its shared-edge record.
    explicit OPol(SPol& face);
    OPol(const OPol&) = delete;
    OPol& operator=(const OPol&) = delete;
    virtual ~OPol() = default;

    virtual void CutSharedEdges(double tol) = 0;
    virtual void Divide(Points<double>& out, double tol) = 0;
    virtual bool RoundCorner(Container<NurbsCurve<double>>& curves, int pnt, const BaseSegment<double>& seg) = 0;
    virtual void DrawExclude(Polys& out) = 0;

    // An OFlat for a flat face, an ONurb for a NURBS face, null for a face without a surface; owned
    // by the caller. The flag (offsetting or rounding) does not change the result.
    static OPol* Create(SPol& face, bool offsetting, double tol);

    // Registers a cut at parameter t of the corner's segment on the corner's edge and carries it
    // across every NURBS patch on the other side to the patch's opposite edge, at the same relative
    // position, until a flat face, a face already crossed or the starting corner is reached. The
    // first cut made; an empty handle when none was.
    static SSlave<UniCut<double>> AddShaEdgUCut(double t, const SrcObj& src, SPnt* corner, double tol);
};

// The offset polygon of a flat face.
class OFlat final : public OPol {
public:
    CSys<double> csys;
    // Per face loop, the offset boundary pieces in loop order, in csys coordinates (none when the
    // loop's offset failed).
    Container<Container<OffsetSegCS<double>>> loopOSegs;
    // The trimmed face's closed boundary curves, on output points.
    Container<NurbsCurve<double>> faceLoops;
    // The side strips, each a list of closed boundary curves.
    Container<Container<NurbsCurve<double>>> sideFaces;
    DynamicArray<OPolFSurSegIdData> segIds;

    OFlat(SPol& face, bool offsetting, double tol);
    ~OFlat() override = default;

    void CutSharedEdges(double tol) override;
    void Divide(Points<double>& out, double tol) override;
    // Replaces the two trimmed-face segments that meet at source point pnt by the patch edge seg;
    // the first argument is not used.
    bool RoundCorner(Container<NurbsCurve<double>>& curves, int pnt, const BaseSegment<double>& seg) override;
    void DrawExclude(Polys& out) override;

    void DivideToFSur(Points<double>& out, int loop);
    void DivideToFSurSide(Points<double>& out, int loop);
    // The moved stretches of the loop: per stretch the unmoved piece just before it and the one just
    // after it.
    void LocateSidePolBoundaryBaseOsegI(VectorArray<Vec2<int>, int>& runs, int loop) const;
    // The first trimmed-face segment with this kind, loop and corner: (curve, segment), or (-1, -1).
    Pair<int, int> LocateFSurSegI(OSegType type, const IhPntI& id) const;

    // ---- pieces ----
    int PieceCount(int loop) const;
    const OffsetSegCS<double>* Piece(int loop, int i) const;
    // The position of the piece's base corner, that corner, and its edge's shared-edge record.
    int OSegSPolSPntI(int loop, int i) const;
    SPnt* OSegSPolSPntMP(int loop, int i) const;
    bool IsOSegShaEdg(int loop, int i) const;
    ShaEdg* OSegShaEdg(int loop, int i) const;

private:
    int AddSegId(OSegType type, int loop, int pos);
    // A copy of a piece in world coordinates: from the output points when it has them all.
    BaseSegment<double>* PieceToWorld(const OffsetSegCS<double>& piece, const Points<double>& out) const;
    void AppendChunks(NurbsCurve<double>& curve, Container<BaseSegment<double>>& chunks, int loop, int pos);
    SPnt* CornerAt(int loop, int pos) const;
    static ShaEdg* CornerShaEdg(const SPnt* corner);
};
