// GxElements and EPolDat: written polygons and curves turned into the preview's triangle and edge
// vertices.
#include "core/mesh/GxElements.h"

#include "core/curves/Cur.h"
#include "core/gx/viewport/BMaterial.h"
#include "core/mesh/Pol.h"
#include "core/mesh/geometry_common.h"

#include <cmath>
#include <new>

namespace {

uint32_t Channel(double v) { return uint32_t(std::trunc(v * 255.0)); }

bool InUnit(double v) { return v >= 0.0 && v <= 1.0; }

// A material's colour; grey when the index names none or a channel is unset (negative), above 1
// or not a number.
uint32_t MaterialColour(const Container<BMaterial>& mats, int i)
{
    const BMaterial* m = i >= 0 && i < mats.Count() ? mats[i] : nullptr;
    if (!m || !InUnit(m->colour.x) || !InUnit(m->colour.y) || !InUnit(m->colour.z)) return kGxMissingColour;
    return 0xFF000000u | Channel(m->colour.x) << 16 | Channel(m->colour.y) << 8 | Channel(m->colour.z);
}

uint32_t EdgeColour(int sketch)
{
    return sketch >= 0 && sketch < kSketchColorCount ? SketchColorARGB(sketch) : kGxMissingColour;
}

s_GxVert_PosCol EdgeVert(const Vec3<double>& p, uint32_t colour)
{
    return s_GxVert_PosCol{float(p.x), float(p.y), float(p.z), colour};
}

}  // namespace

EPolDat::EPolDat(Pol& polygon, const Container<BMaterial>& materials)
    : m_mat(polygon.matI), m_sketch(polygon.sketchColor)
{
    if (!polygon.pnts) return;
    if (!polygon.pol2D) polygon.Alloc2d();
    polygon.SeparateIh(m_loops, false, false);
    const VectorArray<Vec3<double>, double>& pos = polygon.pnts->pos;
    const uint32_t triColour = MaterialColour(materials, m_mat);
    const uint32_t edgeColour = EdgeColour(m_sketch);

    // The shading normal is the outer loop's area normal: the first corner's own normal points the
    // other way at a reflex corner, and is not written at a straight one.
    Vec3<double> n(0, 0, 0);
    const DynamicArray<int>* outer = m_loops.Count() > 0 ? m_loops[0] : nullptr;
    bool inRange = outer && outer->m_count >= 3;
    for (int i = 0; inRange && i < outer->m_count; ++i)
        inRange = outer->m_array[i] >= 0 && outer->m_array[i] < pos.m_count;
    if (inRange) n = CalcNewellSum(pos.m_array, outer->m_array, outer->m_count);
    if (n.Length() > 0) n.Normalize();
    else CalculatePolNormTempl(pos, polygon.chain, n);
    DynamicArray<Vec3<int>> tris;
    polygon.CalcTriple(&tris, nullptr);
    // The projection's frame has Y = X x Z: a loop anticlockwise about the polygon's normal reads
    // clockwise there, and its triangles come in the loop's own turn. Those of a loop that reads
    // anticlockwise are turned, so that every triangle faces the normal.
    const bool acw = polygon.pol2D && polygon.pol2D->acw;
    m_tris.ReAllocMem(3 * tris.m_count);
    for (int t = 0; t < tris.m_count; ++t) {
        const Vec3<int>& tri = tris.m_array[t];
        const int order[3] = {acw ? tri.z : tri.x, tri.y, acw ? tri.x : tri.z};
        for (int i : order) {
            if (i < 0 || i >= pos.m_count) continue;
            const Vec3<double>& p = pos.m_array[i];
            m_tris.Add(
                s_GxVert_PosNormCol{float(p.x), float(p.y), float(p.z), float(n.x), float(n.y), float(n.z), triColour},
                3);
        }
    }
    for (int l = 0; l < m_loops.Count(); ++l) {
        const DynamicArray<int>* loop = m_loops[l];
        const int k = loop ? loop->m_count : 0;
        for (int i = 0; i < k; ++i) {
            const int a = loop->m_array[i], b = loop->m_array[(i + 1) % k];
            if (a < 0 || a >= pos.m_count || b < 0 || b >= pos.m_count) continue;
            m_edges.Add(EdgeVert(pos.m_array[a], edgeColour), 2 * k);
            m_edges.Add(EdgeVert(pos.m_array[b], edgeColour), 2 * k);
        }
    }
}

EPolDat::EPolDat(Cur& curve) : m_sketch(curve.colour)
{
    const uint32_t colour = EdgeColour(m_sketch);
    VectorArray<Vec3<double>, double> pts;
    pts.ReAllocMem(curve.CalculateMaxPntCount());
    for (int j = 0; j < curve.segs.Count(); ++j)
        if (curve.segs[j]) curve.segs[j]->CalcSpanDivPoints(pts, 32, true, 32);
    for (int i = 0; i + 1 < pts.m_count; ++i) {
        m_edges.Add(EdgeVert(pts.m_array[i], colour), 2 * pts.m_count);
        m_edges.Add(EdgeVert(pts.m_array[i + 1], colour), 2 * pts.m_count);
    }
}

void GxElements::ResetIn()
{
    m_elems.Reset();
    Elements::ResetIn();
}

void GxElements::ResetOut()
{
    m_triVerts.m_count = 0;
    m_edgeVerts.m_count = 0;
}

void GxElements::WriteCurs(Container<Cur>& curves, Points<double>&, const char*, DynamicArray<int>*)
{
    for (int i = 0; i < curves.Count(); ++i)
        if (curves[i])
            if (EPolDat* d = new (std::nothrow) EPolDat(*curves[i])) m_elems.Move(d, curves.Count());
}

void GxElements::WritePolys(Container<Pol>& polys, const MeshUVMaps&, const DynamicArray<int>*)
{
    for (int i = 0; i < polys.Count(); ++i)
        if (polys[i])
            if (EPolDat* d = new (std::nothrow) EPolDat(*polys[i], mats)) m_elems.Move(d, polys.Count());
}

namespace {
// Copies every record's array (member of EPolDat) into out; an output with no vertices is kept.
template <class V>
bool Gather(DynamicArray<V>& out, const Container<EPolDat>& elems, DynamicArray<V> EPolDat::*part)
{
    long long total = 0;
    for (int i = 0; i < elems.Count(); ++i)
        if (elems[i]) total += (elems[i]->*part).m_count;
    if (total == 0) return true;
    if (total > 0x7fffffff) return false;
    if (out.m_capacity < total) out.ReAllocMem(int(total));
    if (out.m_capacity < total) return false;
    int at = 0;
    for (int i = 0; i < elems.Count(); ++i) {
        if (!elems[i]) continue;
        const DynamicArray<V>& a = elems[i]->*part;
        for (int k = 0; k < a.m_count; ++k) out.m_array[at++] = a.m_array[k];
    }
    out.m_count = at;
    return true;
}
}  // namespace

bool GxElements::RenderMesh()
{
    const bool tris = Gather(m_triVerts, m_elems, &EPolDat::m_tris);
    const bool edges = Gather(m_edgeVerts, m_elems, &EPolDat::m_edges);
    return tris && edges;
}
