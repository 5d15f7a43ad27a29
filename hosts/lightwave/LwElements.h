// LwElements: the LightWave build's Elements. Bound to one mesh-edit table at a time, it reads a
// snapshot of the Modeler mesh (points, polygons with their host ids, vertex rows and types, the
// point-to-polygon lists of faces and dimensions), answers the core's queries on it through the
// table, and writes a build's output through it: points at most once per build, faces, curves,
// surfaces and instances with their tags, UVs per polygon, surfaces, removal of the input. The
// polygon types read their tags through ReadPolTag.
//
// The header stays light: the host object layer (LwGObj) holds one in modules below the adapter;
// the bodies live in LwElements.cpp (reading) and LwElementsWrite.cpp (writing) beside it.
#pragma once

#include "core/curves/Elements.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/DynamicArray2D.h"
#include "core/foundation/DynamicString.h"
#include "standins/lightwave/LwMeshEdit.h"
#include "standins/lightwave/LwPolygonType.h"

#include <cstdint>
#include <memory>

#include <new>
#include <string>

struct LwSceneObjectFuncs;

template <class T>
class NurbsSegment;

class LwElements;
class FSurf;
class NSurf;
template <class T>
class NurbsCurve;
enum e_LibType : int;
// The scan callbacks of AddLwMesh, handed to the host's scans with the object as their data.
int readPnt(void* data, const LwPointInfo* info);
int readPolOneType(void* data, const LwPolygonInfo* info);
int readPolAllType(void* data, const LwPolygonInfo* info);

class LwElements : public Elements {
public:
    // Read modes: every element, the selected ones, the unselected ones.
    enum : int { kReadAll = 0, kReadSelected = 1, kReadUnselected = 3 };
    // Layer numbers the layer list may name: 1 to this.
    static constexpr int kMaxLayer = 65536;

    // Every array empty; no table.
    LwElements() = default;
    ~LwElements() override;

    // ---- the table ----
    // Replaces the kept table without reading (the frame binds both sets at the start of every
    // build, so no finished edit's table is used).
    void Bind(LwMeshEditOp* op) { SetMeshEdit(op); }
    void SetMeshEdit(LwMeshEditOp* op)
    {
        m_edit = op;
        m_mapFuncsAsked = false;
    }
    LwMeshEditOp* MeshEdit() const { return m_edit; }

    // ---- reading ----
    // Reads the snapshot: mode kReadAll, kReadSelected or kReadUnselected; type 0 every polygon
    // type, else that one; layer the host's layer choice (kLwLayerAll: the layers the state
    // query's list names, or the zero-based layers layers marks when given). Every polygon gets
    // all its points: vertices the point scan did not deliver are fetched and come after the
    // scanned points.
    void AddLwMesh(int mode, std::uint32_t type, int layer, LwMeshEditOp* op,
                   const DynamicArray<bool>* layers = nullptr);
    // Whether the following reads fill the point-to-polygon lists (on at first). Off leaves one
    // empty list per point, for a reader that neither asks them nor removes through the set.
    void SetPointPolygonLists(bool on) { m_pointPolygonLists = on; }
    // Whether SketchColor reads the host's "COLR" tags (on at first); off answers -1 for every
    // element, for a reader that never draws or writes them back.
    void SetSketchColours(bool on) { m_sketchColours = on; }
    // True when the snapshot must be read again: nothing read, no live table, a host count of the
    // kept choice changed, the layer list changed, or an input element unknown to the host or no
    // longer as read (a point's position or layer, a polygon's type or vertex ids).
    // Between two builds of one tool run the host changes the mesh only by keeping or rolling
    // back the earlier build (Modeler ends a tool's edit before anything else edits the mesh):
    // when no other snapshot was read or checked since this one was found current and the first
    // change the module's element sets wrote in between is seen rolled back, the walk is skipped.
    bool CheckDirty() const;
    // No snapshot is taken as current without its walk from now on (a server activates, a
    // command's edit begins).
    static void ForgetCurrentSnapshots();
    // The validator of the snapshot: parallel arrays of equal length, every polygon's points
    // below the point count and naming its vertices, point-to-polygon lists of faces and
    // dimensions only, each listed once and exactly where it belongs (empty lists when the read
    // left them out). why gets the first fault.
    bool Check(const char** why = nullptr) const;

    // The host ids and types of the snapshot (null or 0 outside it).
    LwPntID InPntID(int i) const { return i >= 0 && i < m_inPnts.m_count ? m_inPnts.m_array[i] : nullptr; }
    LwPolID InPolID(int i) const { return i >= 0 && i < m_inPols.m_count ? m_inPols.m_array[i] : nullptr; }
    std::uint32_t InPolType(int i) const { return i >= 0 && i < m_inPolTypes.m_count ? m_inPolTypes.m_array[i] : 0; }
    int ReadMode() const { return m_mode; }
    int LayerChoice() const { return m_layer; }
    // The 'WDIM' polygons the last read's polygon scan met on its layers, selected or not, of
    // whatever type the read took.
    int DimensionsScanned() const { return m_dimensionsScanned; }
    // Whether the zero-based layer is read with layer choice kLwLayerAll.
    bool IsLayerRead(int layer) const;

    // ---- the slots of Elements ----
    void ResetIn() override;
    void ResetOut() override;
    int AddMatRGBunique(const DynamicString<char>& name, const Vec3<double>& colour, int step) override;
    void ReadUv(Polys& mesh) override;
    void ReadMat(DynamicArray<int>& matIs, DynamicArray<int>& groups) override;
    // Input polygon i and those of its points that only removed input polygons use (the host
    // keeps a point another polygon still uses); nothing for an index outside the input.
    void Remove(int i) override;
    // Input polygon i alone: its points stay, for RemovePoints.
    void RemovePolygon(int i);
    // Each point of the listed input polygons that only removed input polygons use and keep (one
    // flag per input point) does not mark, asked once (then marked in keep).
    void RemovePoints(const DynamicArray<int>& list, DynamicArray<bool>& keep);
    void Remove(DynamicArray<int>& list) override;
    // Every input polygon, then every input point.
    void RemoveAll() override;
    // The sketch colour of input polygon i: its 'COLR' text among the 13 names, else -1.
    int SketchColor(int i) const override;
    int MatI(int) const override { return -1; }
    void SetElemSelection(int i, int on) override;
    void MovePnt(int i, Vec3<double>& p) override;
    // A point added to the mesh through the table: its host id, null without a live table.
    HostPnt DrawPnt(const Vec3<double>& point) override;

    // ---- writing (every writer does nothing and answers null or 0 without a table; a finished
    // edit's table is a fault, asserted) ----
    // Both output arrays start as the input's ids; the written marks are cleared.
    void BuildBegin(Wrap&) override;
    bool BuildEnd() override { return true; }
    // The host point of pnts' point i, made once per build (its output index then recorded in
    // pnts.elemI); an output index outside the output makes a new point; null for i outside pnts
    // or a point the host refuses.
    HostPnt DrawPnt(Points<double>& pnts, int i) override;
    // DrawNCur2 of each listed curve (all when list is null) under the surface name.
    void WriteCurs(Container<Cur>& curs, Points<double>& pnts, const char* surface, DynamicArray<int>* list) override;
    // DrawFace of each listed polygon (all when list is null), each followed by its UVs as WriteUv
    // writes them.
    void WritePolys(Container<Pol>& pols, const MeshUVMaps& maps, const DynamicArray<int>* list) override;
    // The UVs of the listed polygons that this build wrote, per polygon, as floats.
    void WriteUv(const Container<Pol>& pols, const MeshUVMaps& maps, const DynamicArray<int>* list) override;
    // The materials' colours into the object's surfaces of their names (made when missing) that
    // have a "BaseColor" of their own (never the host's shared default).
    void WriteMat(Wrap&) override;
    // A polygon of input polygon i's type with it as template, over pts (null below 2 points).
    HostPol DrawElem(int i, const DynamicArray<HostPnt>& pts) override;
    void DrawSurfaces(Container<Surf>& surfs, Points<double>& pnts) override;
    void WriteShpInst(ShpInst& inst) override { WriteShpInstPolygon(inst); }
    // The instance's 'SHP3' polygon over new points, null when the host refuses it (no tags then).
    LwPolID WriteShpInstPolygon(ShpInst& inst);
    // The input's vertex maps onto copies of it: new point k copies input point k mod N in copy
    // k div N, new polygon j + e * M copies input polygon j.
    void WriteOldPntMaps(const DynamicArray<HostPnt>& pnts, const DynamicArray<HostPol>& pols) override;
    // The 'COLR' tag of sketch colour c; any c outside the 13 colours is none.
    void drawSketchColor(HostPol polygon, int c) override;

    // A face of pol over its points: false (pol unchanged) below 2 points, for a pol this build
    // wrote already, or when the host refuses it; else pol's element index becomes its output
    // index. index is pol's place in its container.
    bool DrawFace(Pol& pol, int index);
    // The 'CUR2' polygon of the curve, null below 2 vertices or when the host refuses it.
    LwPolID DrawNCur2(Points<double>& pnts, Cur& cur, const char* surface);
    // The 'CUR2' polygon of one open segment straight from its control points, each a new point
    // (as DrawNCur2 of a curve of that segment on a fresh pool writes it); null for a closed one.
    LwPolID DrawNSeg2(const NurbsSegment<double>& seg, int colour, const char* surface);
    LwPolID DrawFSurf(Points<double>& pnts, FSurf& surf);
    // Nothing for a surface that is not valid.
    LwPolID DrawNSurf(Points<double>& pnts, NSurf& surf);
    // The surface of output polygon i (an input polygon or one this build wrote) onto polygon;
    // false when i names none.
    bool drawPolElemMaterial(LwPolID polygon, int i);
    // Material m's name as polygon's surface; nothing for m outside the materials.
    void drawPolMaterial(LwPolID polygon, int m);
    // The output arrays (host ids).
    int OutPntCount() const { return m_outPnts.m_count; }
    int OutPolCount() const { return m_outPols.m_count; }
    LwPntID OutPntID(int i) const { return i >= 0 && i < m_outPnts.m_count ? m_outPnts.m_array[i] : nullptr; }
    LwPolID OutPolID(int i) const { return i >= 0 && i < m_outPols.m_count ? m_outPols.m_array[i] : nullptr; }
    // Input polygon i decoded as a 'CUR2' curve (owned by the caller), its points added to pnts
    // through map; null for another type, fewer than 2 vertices, a missing tag or any count,
    // degree, knot or weight the checks refuse (pnts and map then as they were).
    Cur* AcquireNCur2(Points<double>& pnts, int i, DynamicArray<int>& map) override;
    // Input polygon i decoded as a 'WSUR' surface (owned by the caller): kind 1 a face of curves,
    // any other kind a net; null as for AcquireNCur2, and for a 'CHCK' other than the vertex count.
    Surf* AcquireSurf(Points<double>& pnts, int i, DynamicArray<int>& map) override;
    Cur* AcquireNCurlegacy(Points<double>& pnts, int i, DynamicArray<int>& map) override;
    // A new instance (owned by the caller) from input polygon i; one of 3 vertices or fewer keeps
    // the defaults (library type -1). Null for no such polygon or when memory is short.
    ShpInst* acquireShpInst(int i) override;
    bool IsPntSel(int) const override { return true; }
    bool IsElemSel(int i) const override;
    bool IsLWCurve(int i) const override;
    bool IsNurbsCurve(int i) const override;
    bool IsNurbsCurve2(int i) const override;
    bool IsFace(int i) const override;
    bool IsPatch(int i) const override;
    bool IsNurbsSurface(int i) const override;
    bool IsShpInst(int i) const override;
    BBox<double, false> OutBox() const override { return BBox<double, false>(); }
    bool IsOutBoxValid() const override { return false; }
    int PntCount() const override { return inPnts.Count(); }
    int PolCount() const override { return elemPnts.Rows(); }
    int PolVertCount(int polI) const override { return elemPnts.Count(polI); }
    BMaterial* NewMat(const char* name, const Vec3<double>& colour) const override;

    // ---- curves and dimensions ----
    // The points added in order, then one curve through them with no surface and flags 0: the
    // host's id of the curve; null without a live table or when memory is short.
    LwPolID DrawLWCur(const VectorArray<Vec3<double>, double>& points);
    // Input polygon i (a LightWave curve) sampled with steps points a span: its two points for a
    // two-point polygon, nothing below two, else (n - 1) * steps + 1 points, appended to out.
    void CalculateLWCurvePoints(VectorArray<Vec3<double>, double>& out, int i, int steps) const;
    // The Hermite segment from q[1] to q[2] with chord-weighted tangents at t; a tangent whose
    // chord sum is below 1e-12 is zero.
    static void CalculateLWCurvePnt(Vec3<double>& out, const Vec3<double> q[4], double t);
    // The summed lengths of the selected two-point dimension polygons.
    double CalculateTotalDistance() const;
    // Whether a dimension polygon carrying the tag (op's tag query; null op: the kept table)
    // is attached to the input polygons listed: every one of its points used by one of them.
    bool isDimensionAssignedOnPolygons(DynamicArray<int>& polys, LwMeshEditOp* op, std::uint32_t tag) const;

    // A polygon's tag text: the plain tag when present; otherwise the chain's pieces (its low 16
    // bits 0, 1, 2, ...) joined up to the first missing one. False without either, or when the
    // joined text is longer than a string holds (then text is empty: no truncated value is read).
    static bool ReadPolTag(LwPolygonTypeAccess* access, LwPolygonHandle polygon, std::uint32_t tag, std::uint32_t chain,
                           DynamicString<char>& text)
    {
        text.SetString("");
        if (!access || !access->tag) return false;
        if (const char* plain = access->tag(access->data, polygon, tag)) {
            text.SetString(plain);
            return true;
        }
        return ReadPolTagChain(access, polygon, chain, text);
    }

    // The chain alone: piece 0 must exist, the pieces follow in order up to the first gap.
    static bool ReadPolTagChain(LwPolygonTypeAccess* access, LwPolygonHandle polygon, std::uint32_t chain,
                                DynamicString<char>& text)
    {
        if (!access || !access->tag) return false;
        return ReadChain([&](std::uint32_t id) { return access->tag(access->data, polygon, id); }, chain, text);
    }

    // ---- tags through the mesh-edit table ----
    // The same readers over the table's tag query.
    static bool ReadPolyTag(LwMeshEditOp* op, LwPolID polygon, std::uint32_t tag, std::uint32_t chain,
                            DynamicString<char>& text);
    static bool ReadPolyTagChain(LwMeshEditOp* op, LwPolID polygon, std::uint32_t chain, DynamicString<char>& text);
    // A text of up to kMaxTagPiece characters goes under the tag (the chain's pieces removed);
    // a longer one as the chain (the tag removed). False when the table refused a write or the
    // text needs more than kMaxChainPieces pieces (then nothing is written and the log says so).
    static bool WritePolTag(LwMeshEditOp* op, LwPolID polygon, std::uint32_t tag, std::uint32_t chain,
                            const char* text);
    // Pieces 0, 1, ... of kMaxTagPiece characters, the last the rest; pieces a longer chain left
    // beyond the new last one stay (readers read a determined number of chunks).
    static bool WritePolTagChain(LwMeshEditOp* op, LwPolID polygon, std::uint32_t chain, const char* text);
    // Removes the pieces from 0 up to the first missing one.
    static void ClearPolTagChain(LwMeshEditOp* op, LwPolID polygon, std::uint32_t chain);

    // The corner angles of input polygon i's 'SCOR' (four finite numbers, else zeros, fresh at
    // every call), its library type from 'SLIB', and its collision type and value from 'SCOT'.
    const Vec4<double>* acquireShpInstCornAngles(int i);
    e_LibType acquireShpInstLibType(int i) const;
    void acquireShpCollType(ShpInst& inst, int i) const;

    // A longer joined chain is refused: 65,536 full pieces stay well below it.
    static constexpr long long kMaxTagText = 1LL << 26;
    static constexpr int kMaxTagPiece = 255;
    static constexpr long long kMaxChainPieces = 65536;

private:
    // The chain's pieces through piece(id) (null for a missing one), measured first, so the text
    // is sized once however many pieces there are; false without piece 0 or for a text of
    // kMaxTagText characters or more (text then empty).
    template <class Piece>
    static bool ReadChain(Piece piece, std::uint32_t chain, DynamicString<char>& text)
    {
        text.SetString("");
        const std::uint32_t base = chain & 0xFFFF0000u;
        std::uint32_t pieces = 0;
        long long total = 0;
        while (pieces <= 0xFFFFu) {
            const char* at = piece(base | pieces);
            if (!at) break;
            total += static_cast<long long>(std::char_traits<char>::length(at));
            ++pieces;
        }
        if (pieces == 0 || total >= kMaxTagText) return false;
        DynamicString<char> joined;
        joined.ReAllocMem(static_cast<int>(total) + 2);
        for (std::uint32_t k = 0; k < pieces; ++k) joined.AddString(piece(base | k));
        if (joined.Length() != total) return false;
        text = static_cast<DynamicString<char>&&>(joined);
        return true;
    }

    friend int readPnt(void* data, const LwPointInfo* info);
    friend int readPolOneType(void* data, const LwPolygonInfo* info);
    friend int readPolAllType(void* data, const LwPolygonInfo* info);

    // A table with a state: the host can be asked.
    bool Live() const { return m_edit && m_edit->state; }
    // A table to write through: false without one; a finished edit's table is asserted.
    bool Writable() const;
    // Output point entry i with its host id appended; false when memory is short.
    bool AppendOut(DynamicArray<LwPntID>& ids, LwPntID id);
    // The host ids of pool points (through DrawPnt), false when one is refused.
    bool DrawPnts(Points<double>& pnts, const int* indices, int n, DynamicArray<LwPntID>& ids);
    // DrawPnt of pool point i (in range, not written, the table writable with its addPoint).
    LwPntID DrawNewPnt(Points<double>& pnts, int i);
    // The polygon's surface from its element index, else its material index, else as it is.
    void SetSurface(LwPolID polygon, int elem, int mat);
    // The surface name a new face is made with: its element index's, else its material's, else
    // the current one (source holds a copied host text; "" is no surface, null the default).
    const char* FaceSurface(int elem, int mat, std::string& source) const;
    struct NurbsTexts;
    // The segment count, then per segment its count, degree, knots and weights into texts and
    // its points' host ids onto ids; false when a point is refused.
    bool DrawCurveSegments(Points<double>& pnts, const NurbsCurve<double>& curve, NurbsTexts& texts,
                           DynamicArray<LwPntID>& ids);
    LwPolID DrawSurfacePolygon(const DynamicArray<LwPntID>& ids, const NurbsTexts& texts, const Surf& surf);
    // DrawNCur2 over texts and ids of the caller's (emptied first, their buffers kept).
    LwPolID DrawNCur2(Points<double>& pnts, Cur& cur, const char* surface, NurbsTexts& texts,
                      DynamicArray<LwPntID>& ids);
    void RemoveIn(int i, bool withPoints);
    // Whether an input face or dimension other than except, not removed, uses input point pt.
    bool UsedByOthers(int pt, int except) const;
    bool IsWrittenBy(int out, const Pol* pol) const
    {
        return out >= 0 && out < m_outWriters.m_count && m_outWriters.m_array[out] == pol;
    }
    // The values of map on the face this build wrote from pol (the p-th polygon), if it did.
    void WriteFaceUv(const Pol& pol, int p, const UVMap<Polys, Pol, double>* map);
    bool AppendPoint(LwPntID id, int layer, const double xyz[3]);
    bool AppendPolygon(const LwPolygonInfo& info);
    bool ResolvePolygons();
    bool FillPointPolygons();
    void ReadLayerTable(DynamicArray<bool>& table) const;
    // Whether input polygon i is of the type with 2 vertices or more, each a point of the snapshot
    // and of the map.
    bool DecodableRow(int i, std::uint32_t type, const DynamicArray<int>& map) const;
    void FailRead();
    // The snapshot equals the host's mesh now: the write ledger starts again for this set.
    void MarkCurrent() const;
    // Whether the ledger lets this set skip its walk (see CheckDirty).
    bool StillCurrent() const;
    // The ledger keeps the first change of the mesh written since the last MarkCurrent.
    static void NoteAdded(LwPntID point, LwPolID polygon);
    static void NoteRemoved(LwPolID polygon);
    static void NoteMoved(LwPntID point, const double from[3], const double to[3]);

    LwMeshEditOp* m_edit = nullptr;  // not owned
    // One curve's texts and ids for DrawNCur2 over many calls (scratch, made at the first).
    std::shared_ptr<NurbsTexts> m_curveTexts;
    DynamicArray<LwPntID> m_curveIds;
    // The host's scene-object services as the copies' map writes found them, asked once per table.
    const LwSceneObjectFuncs* m_mapFuncs = nullptr;
    bool m_mapFuncsAsked = false;
    DynamicArray<LwPntID> m_inPnts;   // host id of core point i
    DynamicArray<int> m_inPntLayers;  // zero-based layer of point i as read
    DynamicArray<LwPolID> m_inPols;   // host id of core polygon i
    // Rows of host ids in one pool: row i's ids from m_starts[i] to m_starts[i + 1].
    struct IdRows {
        DynamicArray<LwPntID> m_ids;
        DynamicArray<int> m_starts;
        int Rows() const { return m_starts.m_count > 0 ? m_starts.m_count - 1 : 0; }
        int Count(int i) const { return m_starts.m_array[i + 1] - m_starts.m_array[i]; }
        const LwPntID* Row(int i) const { return m_ids.m_array + m_starts.m_array[i]; }
        void Reserve(int rows, int ids)
        {
            m_starts.ReAllocMem(rows + 1);
            m_ids.ReAllocMem(ids);
        }
        // False, the rows as they were, when memory runs out.
        bool AddRow(const LwPntID* ids, int n);
        // AddRow when the pools must grow first.
        bool AddRowGrown(const LwPntID* ids, int n);
        void Clear()
        {
            m_ids.m_count = 0;
            m_starts.m_count = 0;
        }
    };
    IdRows m_inPolVerts;                       // polygon i's vertices as the host listed them
    DynamicArray<std::uint32_t> m_inPolTypes;  // polygon i's type
    DynamicArray<LwPntID> m_outPnts;           // filled by the writers
    DynamicArray<LwPolID> m_outPols;
    DynamicArray<const Pol*> m_outWriters;  // per output polygon, the Pol this build wrote it from
    // Per input polygon: kRemoveAsked once this build asked the host to remove it, with kRemoved
    // when the host did.
    DynamicArray<unsigned char> m_removedIn;
    static constexpr unsigned char kRemoveAsked = 1, kRemoved = 2;
    DynamicArray<LwPntID> m_faceIds;  // a face's host points, reused
    std::string m_current;            // the current surface, asked once per WritePolys
    bool m_haveCurrent = false;
    int m_mode = kReadAll;
    std::uint32_t m_type = 0;
    int m_layer = 0;
    DynamicArray<bool> m_layerTable;  // by zero-based layer; layer choice kLwLayerAll only
    bool m_layersGiven = false;       // the table came with the read, not from the state query
    int m_readPntCount = -1;          // the host's counts when read, as the scans delivered them
    int m_readPolCount = -1;
    int m_dimensionsScanned = 0;
    bool m_failed = false;
    bool m_pointPolygonLists = true;          // the reads fill pntElems
    bool m_sketchColours = true;              // SketchColor reads the tags
    mutable std::uint64_t m_currentAt = 0;    // the ledger's round when last found current, 0 none
    Vec4<double> m_cornerAngles{0, 0, 0, 0};  // acquireShpInstCornAngles' answer
};
