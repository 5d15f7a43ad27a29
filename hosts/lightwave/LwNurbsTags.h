// The reading of the NURBS tags, by the polygon types (through their access) and the decoders
// (through the mesh-edit table): the chain-aware texts of 'NURB', 'NKNT' and
// 'NWGT' as chunk-text cursors, with the checks every count, degree, knot and weight taken from
// them passes before it sizes or indexes anything. Tag texts come from any object file.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "core/foundation/ChunkString.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"

// One tag's text and its read position.
class LwChunkCursor {
public:
    // The tag (plain or chained); false when the polygon has neither.
    bool Read(LwPolygonTypeAccess* access, LwPolygonHandle polygon, std::uint32_t tag, std::uint32_t chain)
    {
        DynamicString<char> text;
        if (!LwElements::ReadPolTag(access, polygon, tag, chain, text)) return false;
        m_text.ResetChunk();
        m_text.SetString(text.Text(), text.Length());
        m_text.m_read_pos = 0;
        return true;
    }
    // The tag read through a mesh-edit table: the decoders' way in.
    bool Read(LwMeshEditOp* op, LwPolID polygon, std::uint32_t tag, std::uint32_t chain)
    {
        DynamicString<char> text;
        if (!LwElements::ReadPolyTag(op, polygon, tag, chain, text)) return false;
        m_text.ResetChunk();
        m_text.SetString(text.Text(), text.Length());
        m_text.m_read_pos = 0;
        return true;
    }
    bool Int(int& v) { return m_text.ChunkReadInt(v); }
    // A finite value only.
    bool Double(double& x)
    {
        double v = 0;
        if (!m_text.ChunkReadDouble(v) || !std::isfinite(v)) return false;
        x = v;
        return true;
    }
    // Characters not yet read: every value takes at least one, so no count above this can be read.
    long long Left() const
    {
        const long long n = m_text.Length() - static_cast<long long>(m_text.m_read_pos);
        return n > 0 ? n : 0;
    }

private:
    ChunkString<char> m_text;
};

// The three tags of a NURBS polygon.
struct LwNurbsTags {
    LwChunkCursor nurb, nknt, nwgt;
    bool Read(LwPolygonTypeAccess* access, LwPolygonHandle polygon, bool knots)
    {
        return nurb.Read(access, polygon, kLwTagNURB, kLwChainNURB) &&
               (!knots || nknt.Read(access, polygon, kLwTagNKNT, kLwChainNKNT)) &&
               nwgt.Read(access, polygon, kLwTagNWGT, kLwChainNWGT);
    }
    bool Read(LwMeshEditOp* op, LwPolID polygon, bool knots)
    {
        return nurb.Read(op, polygon, kLwTagNURB, kLwChainNURB) &&
               (!knots || nknt.Read(op, polygon, kLwTagNKNT, kLwChainNKNT)) &&
               nwgt.Read(op, polygon, kLwTagNWGT, kLwChainNWGT);
    }
};

// A weight in the reader's precision (float for the types' drawing, double for the decoders):
// finite and above 0 there.
template <class T>
bool LwReadWeight(LwChunkCursor& c, T& w)
{
    double d = 0;
    if (!c.Double(d) || !(d > 0.0)) return false;
    const T f = static_cast<T>(d);
    if (!(f > T(0)) || !std::isfinite(f)) return false;
    w = f;
    return true;
}

// A degree within the curves layer's range and below the control-point count n.
inline bool LwDegreeFits(int p, int n) { return p >= 1 && p <= 3 && p < n; }

// The knots of one direction: count values, non-decreasing and finite in the knot vector's
// precision, appended to knot. The count is checked against the characters left first.
template <class K>
bool LwReadKnots(LwChunkCursor& c, int count, K& knot)
{
    using T = std::remove_cv_t<std::remove_reference_t<decltype(knot.m_array[0])>>;
    if (count < 1 || count > c.Left()) return false;
    knot.ReAllocMem(count);
    T last = 0;
    for (int i = 0; i < count; ++i) {
        double d = 0;
        if (!c.Double(d)) return false;
        const T f = static_cast<T>(d);
        if (!std::isfinite(f) || (i > 0 && f < last)) return false;
        knot.Add(f, count);
        last = f;
    }
    return true;
}

// A surface direction's degree and knots for n control points, with room to evaluate: the degree
// fits, the knots are sound and the domain has positive length.
template <class K>
bool LwReadDirection(LwChunkCursor& nknt, int n, K& knot)
{
    int p = 0;
    if (!nknt.Int(p) || !LwDegreeFits(p, n)) return false;
    knot.degree = p;
    if (!LwReadKnots(nknt, n + p + 1, knot)) return false;
    return knot.StartT() < knot.EndT();
}

// A polygon point's position, false for an index outside its points.
inline bool LwPointPosition(LwPolygonTypeAccess* access, LwPolygonHandle polygon, long long index, long long count,
                            float xyz[3])
{
    if (index < 0 || index >= count || !access->point || !access->position) return false;
    LwPolygonPoint p = access->point(access->data, polygon, static_cast<int>(index));
    if (!p) return false;
    access->position(access->data, p, xyz);
    return true;
}
