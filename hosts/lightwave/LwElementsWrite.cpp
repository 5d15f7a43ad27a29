// LwElements: writing a build's output through the mesh-edit table: points at most once per
// build, faces with their surfaces and sketch colours, UVs per polygon, 'CUR2' curves, 'WSUR'
// surfaces and 'SHP3' instances with their tags, copies of input polygons, removal of the input,
// surface colours and the vertex maps of copies.
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/curves/Cur.h"
#include "core/curves/NurbsSegment.h"
#include "core/foundation/ChunkString.h"
#include "core/foundation/Language.h"
#include "core/foundation/NumberText.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/mesh/FetchAhead.h"
#include "core/mesh/Pol.h"
#include "core/mesh/ShpInst.h"
#include "core/mesh/UVMap.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NSurf.h"
#include "core/sort/Compiler.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/classic/viewportApi.h"
#include "standins/lightwave/LwServices.h"

namespace {
int Grow(int n) { return n > 64 ? n : 64; }

template <class T>
[[gnu::noinline]] bool AppendGrown(DynamicArray<T>& a, const T& v)
{
    const int n = a.m_count;
    a.Add(v, Grow(n));
    return a.m_count == n + 1;
}

// Appends v, a full array growing by Grow of its count; false when memory is short.
template <class T>
bool Append(DynamicArray<T>& a, const T& v)
{
    if (a.m_count >= a.m_capacity) return AppendGrown(a, v);
    a.m_array[a.m_count++] = v;
    return true;
}

// The host id point i was written as in this build, or null.
LwPntID WrittenPnt(const Points<double>& pnts, int i, const DynamicArray<LwPntID>& written)
{
    const int out = i >= 0 && i < pnts.Count() && i < pnts.elemI.m_count ? pnts.elemI.m_array[i] : -1;
    return out >= 0 && out < written.m_count ? written.m_array[out] : nullptr;
}
}  // namespace

// The NURBS tags of one polygon, filled segment by segment.
struct LwElements::NurbsTexts {
    ChunkString<char> nurb, nknt, nwgt;
    BKnot<double> knot;           // a segment's knots, reused
    DynamicArray<double> values;  // a segment's weights, reused
    NurbsTexts() { Reset(); }
    // Emptied for the next polygon, the buffers kept.
    void Reset()
    {
        nurb.ResetChunk();
        nknt.ResetChunk();
        nwgt.ResetChunk();
    }
    // One segment's degree, knots and weights.
    void Segment(const BaseSegment<double>& seg)
    {
        // A NURBS segment's own knots and weights are read in place: no copy, no call per value.
        const NurbsSegment<double>* nurbs = seg.IsNSEG() ? static_cast<const NurbsSegment<double>*>(&seg) : nullptr;
        if (!nurbs) seg.CalcKnot(knot);
        const BKnot<double>& k = nurbs ? nurbs->knot : knot;
        const int n = seg.Count();
        values.ReAlloc(n);
        const bool kept = values.m_count == n;
        for (int j = 0; kept && j < n; ++j) values.m_array[j] = nurbs ? nurbs->pw.m_array[j].w : seg.Weight(j);
        nknt.ChunkWriteInt(seg.Degree());
        nknt.ChunkWriteDoubles(k.m_array, k.Count());
        if (kept) nwgt.ChunkWriteDoubles(values.m_array, n);
        else
            for (int j = 0; j < n; ++j) nwgt.ChunkWriteDouble(seg.Weight(j));
    }
    // Capacity for n more values of at most 12 characters each.
    static void Room(ChunkString<char>& text, int n)
    {
        const long long need = (text.Count() > 0 ? text.Count() : 1) + 12LL * n;
        if (need < (1LL << 30)) text.ReAllocMem(int(need));
    }
    // The polygon is new: it has no tag and no chain to clear, so a text of one piece goes straight
    // in and a longer one straight into its chain's pieces, its length known.
    static bool WriteNew(LwMeshEditOp* op, LwPolID polygon, std::uint32_t tag, std::uint32_t chain,
                         const ChunkString<char>& text)
    {
        const long long n = text.Count() - 1;
        if (n < 0 || n > kMaxChainPieces * kMaxTagPiece || !op || !op->state || !op->polSetTag)
            return LwElements::WritePolTag(op, polygon, tag, chain, text.Text());
        if (n <= kMaxTagPiece) return op->polSetTag(op->state, polygon, tag, text.Text()) != 0;
        const std::uint32_t base = chain & 0xFFFF0000u;
        const char* value = text.Text();
        char piece[kMaxTagPiece + 1];
        bool ok = true;
        for (long long at = 0, k = 0; at < n; at += kMaxTagPiece, ++k) {
            const std::size_t len = std::size_t(n - at < kMaxTagPiece ? n - at : kMaxTagPiece);
            std::memcpy(piece, value + at, len);
            piece[len] = '\0';
            ok = op->polSetTag(op->state, polygon, base | std::uint32_t(k), piece) != 0 && ok;
        }
        return ok;
    }
    bool Write(LwMeshEditOp* op, LwPolID polygon) const
    {
        return WriteNew(op, polygon, kLwTagNURB, kLwChainNURB, nurb) &&
               WriteNew(op, polygon, kLwTagNKNT, kLwChainNKNT, nknt) &&
               WriteNew(op, polygon, kLwTagNWGT, kLwChainNWGT, nwgt);
    }
};

namespace {
// 'CHCK': the vertex count, always a plain tag.
void WriteCheck(LwMeshEditOp* op, LwPolID polygon, int count)
{
    ChunkString<char> text;
    text.ResetChunk();
    text.ChunkWriteInt(count);
    if (op->polSetTag) op->polSetTag(op->state, polygon, kLwTagCHCK, text.Text());
}

void SetTag(LwMeshEditOp* op, LwPolID polygon, std::uint32_t tag, const char* text)
{
    if (op->polSetTag) op->polSetTag(op->state, polygon, tag, text ? text : "");
}

// "%lf" in the C locale.
std::string Fixed(double v)
{
    char buf[352];
    return FormatFixed(buf, sizeof buf, v, 6) >= 0 ? std::string(buf) : std::string("0.000000");
}
}  // namespace

bool LwElements::Writable() const
{
    if (!m_edit) return false;
    KALDO_ASSERT(m_edit->state, "a write through the table of a finished edit");
    return m_edit->state != nullptr;
}

bool LwElements::AppendOut(DynamicArray<LwPntID>& ids, LwPntID id) { return Append(ids, id); }

// ---- the build ----

void LwElements::BuildBegin(Wrap&)
{
    ResetOut();
    m_outPnts.ReAllocMem(m_inPnts.m_count);
    m_outPols.ReAllocMem(m_inPols.m_count);
    m_outWriters.ReAllocMem(m_inPols.m_count);
    for (int i = 0; i < m_inPnts.m_count; ++i) AppendOut(m_outPnts, m_inPnts.m_array[i]);
    for (int p = 0; p < m_inPols.m_count; ++p) {
        AppendOut(m_outPols, m_inPols.m_array[p]);
        m_outWriters.Add(nullptr, Grow(p));
    }
    m_removedIn.ReAlloc(m_inPols.m_count);
    for (int p = 0; p < m_removedIn.m_count; ++p) m_removedIn.m_array[p] = 0;
}

void LwElements::ResetOut()
{
    m_outPnts.m_count = 0;
    m_outPols.m_count = 0;
    m_outWriters.m_count = 0;
    m_removedIn.m_count = 0;
}

// ---- points ----

Elements::HostPnt LwElements::DrawPnt(Points<double>& pnts, int i)
{
    if (!Writable() || !m_edit->addPoint || i < 0 || i >= pnts.Count()) return nullptr;
    if (LwPntID id = WrittenPnt(pnts, i, m_outPnts)) return id;
    return DrawNewPnt(pnts, i);
}

LwPntID LwElements::DrawNewPnt(Points<double>& pnts, int i)
{
    const Vec3<double>& p = pnts.pos.m_array[i];
    double xyz[3] = {p.x, p.y, p.z};
    LwPntID id = m_edit->addPoint(m_edit->state, xyz);
    if (!id) return nullptr;
    NoteAdded(id, nullptr);
    const int at = m_outPnts.m_count;
    if (i < pnts.elemI.m_count && Append(m_outPnts, id)) pnts.elemI.m_array[i] = at;
    return id;
}

// Inlined into its one caller, DrawFace, which runs once a face.
[[gnu::always_inline]] inline bool LwElements::DrawPnts(Points<double>& pnts, const int* indices, int n,
                                                        DynamicArray<LwPntID>& ids)
{
    ids.m_count = 0;
    if (n <= 0) return true;
    if (!Writable() || !m_edit->addPoint || ids.ReAlloc(n) == nullptr || ids.m_count != n) {
        ids.m_count = 0;
        return false;
    }
    // Most corners were written by an earlier face: their ids are looked up here, only new
    // points are added (the checks above hold for all). On a refusal ids holds the corners before it.
    const int count = pnts.Count();
    for (int k = 0; k < n; ++k) {
        const int i = indices[k];
        LwPntID id = WrittenPnt(pnts, i, m_outPnts);
        if (!id && i >= 0 && i < count) id = DrawNewPnt(pnts, i);
        if (!id) {
            ids.m_count = k;
            return false;
        }
        ids.m_array[k] = id;
    }
    return true;
}

// ---- surfaces and colours ----

bool LwElements::drawPolElemMaterial(LwPolID polygon, int i)
{
    if (!Writable() || !m_edit->polyInfo || !m_edit->polSurf) return false;
    const LwPolID source = OutPolID(i);
    const LwPolygonInfo* info = source ? m_edit->polyInfo(m_edit->state, source) : nullptr;
    if (!info) return false;
    // The host's text lives until its next call.
    const std::string name = info->surface ? info->surface : "";
    m_edit->polSurf(m_edit->state, polygon, info->surface ? name.c_str() : nullptr);
    return true;
}

void LwElements::drawPolMaterial(LwPolID polygon, int m)
{
    if (!Writable() || !m_edit->polSurf || m < 0 || m >= mats.Count() || !mats[m]) return;
    m_edit->polSurf(m_edit->state, polygon, mats[m]->Text());
}

const char* LwElements::FaceSurface(int elem, int mat, std::string& source) const
{
    // An input polygon the host removed in this build is not asked for (its record has long left
    // the caches when the faces made from it are written): its material was read with it.
    const bool gone = elem >= 0 && elem < m_removedIn.m_count && (m_removedIn.m_array[elem] & kRemoved);
    const LwPolID from = !gone && elem >= 0 && m_edit->polyInfo ? OutPolID(elem) : nullptr;
    if (const LwPolygonInfo* info = from ? m_edit->polyInfo(m_edit->state, from) : nullptr) {
        // The host's text lives until its next call; "" is no surface.
        source = info->surface ? info->surface : "";
        return source.c_str();
    }
    if (mat >= 0 && mat < mats.Count() && mats[mat]) return mats[mat]->Text();
    return m_current.empty() ? nullptr : m_current.c_str();
}

void LwElements::SetSurface(LwPolID polygon, int elem, int mat)
{
    if (elem >= 0 && drawPolElemMaterial(polygon, elem)) return;
    drawPolMaterial(polygon, mat);
}

void LwElements::drawSketchColor(HostPol polygon, int c)
{
    if (!Writable() || !polygon || c < 0 || c >= kSketchColorCount || !sketchCOLOR[c]) return;
    SetTag(m_edit, polygon, kLwTagCOLR, sketchCOLOR[c]);
}

// ---- faces and UVs ----

bool LwElements::DrawFace(Pol& pol, int)
{
    if (!Writable() || !m_edit->addFace || pol.chain.m_count < 2 || !pol.pnts) return false;
    if (IsWrittenBy(pol.elemI, &pol)) return false;
    DynamicArray<LwPntID>& ids = m_faceIds;
    if (!DrawPnts(*pol.pnts, pol.chain.m_array, pol.chain.m_count, ids)) return false;
    if (!m_haveCurrent) {
        const char* name = get_active_surface_name();
        m_current = name ? name : "";
    }
    // The face is made with the surface it takes, in one host call.
    std::string source;
    LwPolID face = m_edit->addFace(m_edit->state, FaceSurface(pol.elemI, pol.matI, source), ids.m_count, ids.m_array);
    if (!face) return false;
    NoteAdded(nullptr, face);
    // No colour is nothing to write: the call is not made.
    if (pol.sketchColor >= 0) drawSketchColor(face, pol.sketchColor);
    const int at = m_outPols.m_count;
    if (!Append(m_outPols, face)) return false;
    if (!Append(m_outWriters, static_cast<const Pol*>(&pol))) {
        m_outPols.m_count = at;
        return false;
    }
    pol.elemI = at;
    return true;
}

namespace {
// The values a face's UVs are read from lie out of order in a large map: those of the face this
// many writes ahead are fetched.
constexpr int kUvAhead = 8;

void FetchFaceUvs(const Elements::MeshUVMaps& maps, int p)
{
    for (int j = 0; j < maps.Count(); ++j) {
        const UVMap<Polys, Pol, double>* map = maps.MapAt(j);
        if (!map || p < 0 || p >= map->polUV.Count()) continue;
        const UVChainC chain = map->Chain(p);
        for (int c = 0; c < chain.m_count; ++c)
            if (chain[c] >= 0 && chain[c] < map->uv.m_count) KALDO_PREFETCH(map->uv.m_array + chain[c]);
    }
}
}  // namespace

void LwElements::WritePolys(Container<Pol>& pols, const MeshUVMaps& maps, const DynamicArray<int>* list)
{
    if (!Writable()) return;
    const char* name = get_active_surface_name();
    m_current = name ? name : "";
    m_haveCurrent = true;
    const int n = list ? list->m_count : pols.Count();
    // Whether any map has values to write: most writes carry none.
    bool uv = false;
    for (int j = 0; j < maps.Count() && m_edit->pntVPMap; ++j)
        uv = uv || (maps.MapAt(j) && maps.MapAt(j)->uv.m_count > 0);
    for (int k = 0; k < n; ++k) {
        // The polygons lie apart on the heap: each is fetched some steps ahead.
        if (list) FetchListedAhead(pols, list->m_array, k, n);
        else FetchPolAhead(k, n, [&](int j) { return pols[j]; });
        const int p = list ? list->m_array[k] : k;
        if (uv && k + kUvAhead < n) FetchFaceUvs(maps, list ? list->m_array[k + kUvAhead] : k + kUvAhead);
        if (p < 0 || p >= pols.Count() || !pols[p]) continue;
        DrawFace(*pols[p], p);
        // Its UVs while its corners are at hand: each face's values go in map order as WriteUv
        // writes them, and no face's depend on another's.
        if (uv)
            for (int j = 0; j < maps.Count(); ++j) WriteFaceUv(*pols[p], p, maps.MapAt(j));
    }
    m_haveCurrent = false;
}

void LwElements::WriteFaceUv(const Pol& pol, int p, const UVMap<Polys, Pol, double>* map)
{
    if (!map || map->uv.m_count == 0) return;
    // Only a face this build wrote from this polygon: a refused one has none.
    if (!pol.pnts || !IsWrittenBy(pol.elemI, &pol)) return;
    const char* name = map->name.Text();
    const LwPolID face = m_outPols.m_array[pol.elemI];
    const UVChainC chain = map->Chain(p);
    const int corners = chain.m_count < pol.chain.m_count ? chain.m_count : pol.chain.m_count;
    for (int c = 0; c < corners; ++c) {
        const int uv = chain[c];
        if (uv < 0 || uv >= map->uv.m_count) continue;
        const int pt = pol.chain.m_array[c];
        const int out = pt >= 0 && pt < pol.pnts->elemI.m_count ? pol.pnts->elemI.m_array[pt] : -1;
        const LwPntID id = OutPntID(out);
        if (!id) continue;
        const float value[2] = {float(map->uv.m_array[uv].x), float(map->uv.m_array[uv].y)};
        m_edit->pntVPMap(m_edit->state, id, face, kLwMapTXUV, name, 2, value);
    }
}

void LwElements::WriteUv(const Container<Pol>& pols, const MeshUVMaps& maps, const DynamicArray<int>* list)
{
    if (!Writable() || !m_edit->pntVPMap) return;
    const int n = list ? list->m_count : pols.Count();
    for (int j = 0; j < maps.Count(); ++j) {
        const auto* map = maps.MapAt(j);
        if (!map || map->uv.m_count == 0) continue;
        for (int k = 0; k < n; ++k) {
            if (list) FetchListedAhead(pols, list->m_array, k, n);
            else FetchPolAhead(k, n, [&](int i) { return pols[i]; });
            const int p = list ? list->m_array[k] : k;
            const Pol* pol = p >= 0 && p < pols.Count() ? pols[p] : nullptr;
            if (pol) WriteFaceUv(*pol, p, map);
        }
    }
}

Elements::HostPol LwElements::DrawElem(int i, const DynamicArray<HostPnt>& pts)
{
    if (!Writable() || !m_edit->addPoly || pts.m_count < 2 || !InPolID(i)) return nullptr;
    LwPolID polygon = m_edit->addPoly(m_edit->state, InPolType(i), InPolID(i), nullptr, pts.m_count, pts.m_array);
    NoteAdded(nullptr, polygon);
    return polygon;
}

// ---- curves and surfaces ----

bool LwElements::DrawCurveSegments(Points<double>& pnts, const NurbsCurve<double>& curve, NurbsTexts& texts,
                                   DynamicArray<LwPntID>& ids)
{
    NurbsTexts::Room(texts.nurb, 1 + curve.segs.Count());
    texts.nurb.ChunkWriteInt(curve.segs.Count());
    for (int s = 0; s < curve.segs.Count(); ++s) {
        const BaseSegment<double>* seg = curve.segs[s];
        if (!seg) return false;
        texts.nurb.ChunkWriteInt(seg->Count());
        texts.Segment(*seg);
        for (int j = 0; j < seg->Count(); ++j) {
            LwPntID id = DrawPnt(pnts, (*seg)[j]);
            if (!id || !AppendOut(ids, id)) return false;
        }
    }
    return true;
}

LwPolID LwElements::DrawNCur2(Points<double>& pnts, Cur& cur, const char* surface)
{
    if (!m_curveTexts) m_curveTexts.reset(new (std::nothrow) NurbsTexts());
    if (!m_curveTexts) {
        DynamicArray<LwPntID> ids;
        NurbsTexts texts;
        return DrawNCur2(pnts, cur, surface, texts, ids);
    }
    return DrawNCur2(pnts, cur, surface, *m_curveTexts, m_curveIds);
}

LwPolID LwElements::DrawNCur2(Points<double>& pnts, Cur& cur, const char* surface, NurbsTexts& texts,
                              DynamicArray<LwPntID>& ids)
{
    if (!Writable() || !m_edit->addPoly) return nullptr;
    texts.Reset();
    ids.m_count = 0;
    if (!DrawCurveSegments(pnts, cur, texts, ids)) return nullptr;
    if (ids.m_count < 2) return nullptr;
    LwPolID polygon = m_edit->addPoly(m_edit->state, kLwTypeCUR2, nullptr, surface, ids.m_count, ids.m_array);
    if (!polygon) return nullptr;
    NoteAdded(nullptr, polygon);
    texts.Write(m_edit, polygon);
    drawSketchColor(polygon, cur.colour);
    return polygon;
}

LwPolID LwElements::DrawNSeg2(const NurbsSegment<double>& seg, int colour, const char* surface)
{
    if (!Writable() || !m_edit->addPoly || !m_edit->addPoint || seg.closed) return nullptr;
    if (!m_curveTexts) m_curveTexts.reset(new (std::nothrow) NurbsTexts());
    if (!m_curveTexts) return nullptr;
    NurbsTexts& texts = *m_curveTexts;
    DynamicArray<LwPntID>& ids = m_curveIds;
    texts.Reset();
    ids.m_count = 0;
    const int n = seg.pw.m_count;
    NurbsTexts::Room(texts.nurb, 2);
    texts.nurb.ChunkWriteInt(1);
    texts.nurb.ChunkWriteInt(n);
    texts.Segment(seg);
    ids.ReAllocMem(n);
    if (ids.m_capacity < n) return nullptr;
    for (int j = 0; j < n; ++j) {
        // A weight of 1 divides nothing: the point is the first three values as they are.
        const Vec4<double>& h = seg.pw.m_array[j];
        double xyz[3] = {h.x, h.y, h.z};
        if (h.w != 1.0) {
            const Vec3<double> p = h.Cartesian();
            xyz[0] = p.x;
            xyz[1] = p.y;
            xyz[2] = p.z;
        }
        LwPntID id = m_edit->addPoint(m_edit->state, xyz);
        if (!id) return nullptr;
        // The ledger keeps the first change only.
        if (j == 0) NoteAdded(id, nullptr);
        ids.m_array[ids.m_count++] = id;
    }
    if (n < 2) return nullptr;
    LwPolID polygon = m_edit->addPoly(m_edit->state, kLwTypeCUR2, nullptr, surface, n, ids.m_array);
    if (!polygon) return nullptr;
    NoteAdded(nullptr, polygon);
    texts.Write(m_edit, polygon);
    drawSketchColor(polygon, colour);
    return polygon;
}

void LwElements::WriteCurs(Container<Cur>& curs, Points<double>& pnts, const char* surface, DynamicArray<int>* list)
{
    if (!Writable()) return;
    const int n = list ? list->m_count : curs.Count();
    // One set of texts and ids for all the curves (and the calls before and after).
    for (int k = 0; k < n; ++k) {
        const int c = list ? list->m_array[k] : k;
        if (c >= 0 && c < curs.Count() && curs[c]) DrawNCur2(pnts, *curs[c], surface);
    }
}

// A 'WSUR' polygon over the ids with its tags; the surface's own one, else the host's default.
LwPolID LwElements::DrawSurfacePolygon(const DynamicArray<LwPntID>& ids, const NurbsTexts& texts, const Surf& surf)
{
    LwPolID polygon = m_edit->addPoly(m_edit->state, kLwTypeWSUR, nullptr, nullptr, ids.m_count, ids.m_array);
    if (!polygon) return nullptr;
    NoteAdded(nullptr, polygon);
    texts.Write(m_edit, polygon);
    WriteCheck(m_edit, polygon, ids.m_count);
    SetSurface(polygon, surf.elem, surf.mat);
    drawSketchColor(polygon, surf.sketch);
    return polygon;
}

LwPolID LwElements::DrawFSurf(Points<double>& pnts, FSurf& surf)
{
    if (!Writable() || !m_edit->addPoly) return nullptr;
    DynamicArray<LwPntID> ids;
    NurbsTexts texts;
    texts.nurb.ChunkWriteInt(1);
    texts.nurb.ChunkWriteInt(surf.loops.Count());
    for (int c = 0; c < surf.loops.Count(); ++c) {
        const NurbsCurve<double>* loop = surf.loops[c];
        if (!loop || !DrawCurveSegments(pnts, *loop, texts, ids)) return nullptr;
    }
    if (ids.m_count <= 2) return nullptr;
    return DrawSurfacePolygon(ids, texts, surf);
}

LwPolID LwElements::DrawNSurf(Points<double>& pnts, NSurf& surf)
{
    if (!Writable() || !m_edit->addPoly || !surf.IsValid()) return nullptr;
    const NurbsSurface<double>& s = *surf.surface;
    const int R = s.Pw.nRows, K = s.Pw.nCols;
    const long long count = static_cast<long long>(R) * K;
    if (R < 1 || K < 1 || count <= 2 || count > (1 << 26)) return nullptr;
    const bool indexed = s.pntIdx.nRows == R && s.pntIdx.nCols == K;
    DynamicArray<LwPntID> ids;
    ids.ReAllocMem(int(count));
    NurbsTexts texts;
    texts.nurb.ChunkWriteInt(0);
    texts.nurb.ChunkWriteInt(R);
    texts.nurb.ChunkWriteInt(K);
    const BKnot<double>* knots[2] = {&s.knotU, &s.knotV};
    // Room for every value at once: a net's weights would grow the text many times over.
    NurbsTexts::Room(texts.nknt, 2 + s.knotU.Count() + s.knotV.Count());
    NurbsTexts::Room(texts.nwgt, int(count));
    for (const BKnot<double>* knot : knots) {
        texts.nknt.ChunkWriteInt(knot->degree);
        texts.nknt.ChunkWriteDoubles(knot->m_array, knot->Count());
    }
    // A row's weights go in at once, from the texts' weight buffer (one by one without it).
    texts.values.ReAlloc(K);
    const bool buffered = texts.values.m_count == K;
    for (int r = 0; r < R; ++r) {
        const Vec4<double>* row = s.Pw.rows[r];
        if (buffered) {
            for (int k = 0; k < K; ++k) texts.values.m_array[k] = row[k].w;
            texts.nwgt.ChunkWriteDoubles(texts.values.m_array, K);
        } else {
            for (int k = 0; k < K; ++k) texts.nwgt.ChunkWriteDouble(row[k].w);
        }
        for (int k = 0; k < K; ++k) {
            const Vec4<double>& h = row[k];
            const int at = indexed ? s.pntIdx.rows[r][k] : -1;
            // A net point outside the pool is made from its homogeneous point.
            LwPntID id = at >= 0 ? DrawPnt(pnts, at)
                                 : (h.w != 0 ? DrawPnt(Vec3<double>(h.x / h.w, h.y / h.w, h.z / h.w)) : nullptr);
            if (!id || !AppendOut(ids, id)) return nullptr;
        }
    }
    return DrawSurfacePolygon(ids, texts, surf);
}

void LwElements::DrawSurfaces(Container<Surf>& surfs, Points<double>& pnts)
{
    if (!Writable()) return;
    for (int k = 0; k < surfs.Count(); ++k) {
        Surf* s = surfs[k];
        if (!s) continue;
        if (s->IsFSurf()) DrawFSurf(pnts, *static_cast<FSurf*>(s));
        else if (s->IsNSurf()) DrawNSurf(pnts, *static_cast<NSurf*>(s));
    }
}

// ---- instances ----

LwPolID LwElements::WriteShpInstPolygon(ShpInst& inst)
{
    if (!Writable() || !m_edit->addPoly) return nullptr;
    const Vec3<double> axes[3] = {inst.cs.I, inst.cs.J, inst.cs.K};
    DynamicArray<LwPntID> ids;
    const int n = 4 + inst.pivots.m_count;
    ids.ReAllocMem(n);
    if (!AppendOut(ids, DrawPnt(inst.cs.origin)) || !ids.m_array[0]) return nullptr;
    for (int a = 0; a < 3; ++a) {
        // A size of 0 keeps the axis at its own length.
        const Vec3<double> end = inst.cs.origin + (inst.size[a] != 0 ? axes[a] * inst.size[a] : axes[a]);
        LwPntID id = DrawPnt(end);
        if (!id || !AppendOut(ids, id)) return nullptr;
    }
    for (int k = 0; k < inst.pivots.m_count; ++k) {
        LwPntID id = DrawPnt(inst.pivots.m_array[k]);
        if (!id || !AppendOut(ids, id)) return nullptr;
    }
    // "" is no surface at all (null would give the host's default).
    LwPolID polygon = m_edit->addPoly(m_edit->state, kLwTypeSHP3, nullptr, "", ids.m_count, ids.m_array);
    if (!polygon) return nullptr;
    NoteAdded(nullptr, polygon);
    SetTag(m_edit, polygon, kLwTagSDIR, inst.folder.Text());
    SetTag(m_edit, polygon, kLwTagPART, inst.name.Text());
    SetTag(m_edit, polygon, kLwTagSLIB, std::to_string(int(inst.type)).c_str());
    if (inst.type == LIB_WINDOW || inst.type == LIB_DOOR) {
        const Vec4<double>& c = inst.cornerAngles;
        const std::string text = Fixed(c.x) + " " + Fixed(c.y) + " " + Fixed(c.z) + " " + Fixed(c.w);
        SetTag(m_edit, polygon, kLwTagSCOR, text.c_str());
    }
    if (inst.collType.Int() != 0) {
        const std::string text = std::to_string(inst.collType.Int()) + " " + Fixed(inst.collFactor);
        SetTag(m_edit, polygon, kLwTagSCOT, text.c_str());
    }
    return polygon;
}

// ---- removal ----

void LwElements::Remove(int i) { RemoveIn(i, true); }

void LwElements::RemovePolygon(int i) { RemoveIn(i, false); }

void LwElements::RemoveIn(int i, bool withPoints)
{
    if (i < 0 || i >= m_inPols.m_count || !Writable() || !m_edit->remPoly) return;
    if (i < m_removedIn.m_count) {
        if (m_removedIn.m_array[i]) return;
        m_removedIn.m_array[i] = kRemoveAsked;
    }
    // A point goes only when every face and dimension of the read that uses it goes.
    const int* row = elemPnts.Row(i);
    const LwPntID* ids = m_inPolVerts.Row(i);
    for (int k = 0, n = m_inPolVerts.Count(i); k < n && withPoints && m_edit->remPoint; ++k)
        if (!UsedByOthers(row ? row[k] : -1, i)) m_edit->remPoint(m_edit->state, ids[k]);
    if (!m_edit->remPoly(m_edit->state, m_inPols.m_array[i])) return;
    if (i < m_removedIn.m_count) m_removedIn.m_array[i] |= kRemoved;
    NoteRemoved(m_inPols.m_array[i]);
}

bool LwElements::UsedByOthers(int pt, int except) const
{
    if (pt < 0 || pt >= pntElems.Rows()) return false;
    const int* users = pntElems.Row(pt);
    for (int u = 0, nu = pntElems.Count(pt); u < nu; ++u) {
        const int q = users[u];
        if (q != except && !(q >= 0 && q < m_removedIn.m_count && m_removedIn.m_array[q])) return true;
    }
    return false;
}

void LwElements::RemovePoints(const DynamicArray<int>& list, DynamicArray<bool>& keep)
{
    if (!Writable() || !m_edit->remPoint) return;
    for (int k = 0; k < list.m_count; ++k) {
        const int i = list.m_array[k];
        if (i < 0 || i >= m_inPols.m_count) continue;
        const int* row = elemPnts.Row(i);
        const LwPntID* ids = m_inPolVerts.Row(i);
        for (int c = 0, n = m_inPolVerts.Count(i); c < n; ++c) {
            const int pt = row ? row[c] : -1;
            const bool marked = pt >= 0 && pt < keep.m_count;
            if ((marked && keep.m_array[pt]) || UsedByOthers(pt, -1)) continue;
            if (marked) keep.m_array[pt] = true;
            m_edit->remPoint(m_edit->state, ids[c]);
        }
    }
}

void LwElements::Remove(DynamicArray<int>& list)
{
    for (int k = 0; k < list.m_count; ++k) Remove(list.m_array[k]);
}

void LwElements::RemoveAll()
{
    if (!Writable() || !m_edit->remPoly) return;
    for (int p = 0; p < m_inPols.m_count; ++p) RemoveIn(p, false);
    for (int k = 0; k < m_inPnts.m_count && m_edit->remPoint; ++k) m_edit->remPoint(m_edit->state, m_inPnts.m_array[k]);
}

// ---- surfaces' colours ----

void LwElements::WriteMat(Wrap&)
{
    if (!Writable()) return;
    const auto* sf = static_cast<const LwSurfaceFuncs*>(globalm(kLwSurfaceFuncsName, 0));
    const auto* sq = static_cast<const LwStateQueryFuncs*>(globalm(kLwStateQueryName, 0));
    if (!sf || !sf->byName || !sf->getFlt) return;
    const std::string object = sq && sq->object && sq->object() ? sq->object() : "";
    const double* shared = sf->getFlt(nullptr, "BaseColor");
    for (int m = 0; m < mats.Count(); ++m) {
        const BMaterial* mat = mats[m];
        // A colour not set (-1) is no colour to write.
        if (!mat || !(mat->colour.x >= 0 && mat->colour.y >= 0 && mat->colour.z >= 0)) continue;
        const char* objName = object.empty() ? nullptr : object.c_str();
        void* surface = sf->byName(mat->Text(), objName);
        if (!surface && sf->create) surface = sf->create(objName, mat->Text());
        double* c = surface ? sf->getFlt(surface, "BaseColor") : nullptr;
        if (!c || c == shared) continue;
        c[0] = mat->colour.x;
        c[1] = mat->colour.y;
        c[2] = mat->colour.z;
    }
}

// ---- vertex maps of copies ----

void LwElements::WriteOldPntMaps(const DynamicArray<HostPnt>& pnts, const DynamicArray<HostPol>& pols)
{
    const int N = m_inPnts.m_count, M = m_inPols.m_count;
    if (N == 0 || M == 0 || !Writable()) return;
    if (!m_edit->pointVSet || !m_edit->pointVPGet || !m_edit->pntVMap || !m_edit->pntVPMap) return;
    // Asked once per table: an array clone writes its maps once per copy.
    if (!m_mapFuncsAsked) {
        m_mapFuncs = static_cast<const LwSceneObjectFuncs*>(globalm(kLwSceneObjectsName, 0));
        m_mapFuncsAsked = true;
    }
    const LwSceneObjectFuncs* so = m_mapFuncs;
    if (!so || !so->vmapCount || !so->vmapName || !so->vmapDim || !so->vmapType) return;
    void* state = m_edit->state;
    const int maps = so->vmapCount(0);
    for (int j = 0; j < maps; ++j) {
        const std::uint32_t type = so->vmapType(j);
        const char* at = so->vmapName(0, j);
        const int dim = so->vmapDim(0, j);
        // Values are read into four floats: a map of more is not copied.
        if (!at || dim < 1 || dim > 4) continue;
        const std::string name = at;
        if (!m_edit->pointVSet(state, nullptr, type, name.c_str())) continue;
        float v[4] = {0, 0, 0, 0};
        for (int k = 0; k < pnts.m_count; ++k) {
            const LwPntID target = pnts.m_array[k];
            const int src = k % N, copy = k / N;
            const LwPntID source = m_inPnts.m_array[src];
            if (!target) continue;
            const int* users = pntElems.Row(src);
            const int nu = src < pntElems.Rows() ? pntElems.Count(src) : 0;
            bool continuous = nu == 0;
            for (int u = 0; u < nu; ++u) {
                const long long t = users[u] + static_cast<long long>(copy) * M;
                if (m_edit->pointVPGet(state, source, m_inPols.m_array[users[u]], v)) {
                    if (t < pols.m_count && pols.m_array[t])
                        m_edit->pntVPMap(state, target, pols.m_array[t], type, name.c_str(), dim, v);
                } else {
                    continuous = true;
                }
            }
            if (continuous && m_edit->pointVPGet(state, source, nullptr, v))
                m_edit->pntVMap(state, target, type, name.c_str(), dim, v);
        }
    }
}
