// LwElements: the NURBS decoders over the snapshot, reading their tags through the mesh-edit
// table with the polygon types' cursors and checks in double precision.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "core/curves/Cur.h"
#include "core/curves/NurbsSegment.h"
#include "core/curves/NurbsSurface.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NSurf.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwNurbsTags.h"

namespace {
// Points added to a pool through the caller's map (host index to pool index), taken back whole
// when one cannot be added.
class PoolAdder {
public:
    PoolAdder(Points<double>& pnts, DynamicArray<int>& map, const VectorArray<Vec3<double>, double>& in)
        : m_pnts(pnts), m_map(map), m_in(in), m_before(pnts.Count()), m_beforeElem(pnts.elemI.m_count)
    {
    }
    // The pool index of host point h, -1 when memory is short.
    int At(int h, int step)
    {
        int& m = m_map.m_array[h];
        if (m == -1) {
            // The pool grows at least by its own size: reading many curves stays linear.
            const int grow = std::max(step, m_pnts.Count());
            m = m_pnts.AddPoint(m_in.m_array[h], h, grow);
            if (m >= 0) m_added.Add(h, std::max(step, m_added.m_count));
        }
        return m;
    }
    void Undo()
    {
        for (int k = 0; k < m_added.m_count; ++k) m_map.m_array[m_added.m_array[k]] = -1;
        m_pnts.pos.m_count = m_before;
        m_pnts.elemI.m_count = m_beforeElem;
    }

private:
    Points<double>& m_pnts;
    DynamicArray<int>& m_map;
    const VectorArray<Vec3<double>, double>& m_in;
    const int m_before, m_beforeElem;
    DynamicArray<int> m_added;
};

// One segment of n control points from the tags and the host points from row[base]: null when
// a count, the degree, a knot or a weight is refused. Its indices are host indices.
NurbsSegment<double>* ReadSegment(LwNurbsTags& tags, const int* row, long long base, int n,
                                  const VectorArray<Vec3<double>, double>& in, bool direction)
{
    BKnot<double> knot;
    if (direction) {
        if (!LwReadDirection(tags.nknt, n, knot)) return nullptr;
    } else {
        int p = 0;
        if (!tags.nknt.Int(p) || !LwDegreeFits(p, n)) return nullptr;
        knot.degree = p;
        if (!LwReadKnots(tags.nknt, n + p + 1, knot)) return nullptr;
    }
    if (n > tags.nwgt.Left()) return nullptr;
    VectorArray<Vec4<double>, double> pw;
    DynamicArray<int> hosts;
    pw.ReAllocMem(n);
    hosts.ReAllocMem(n);
    for (int j = 0; j < n; ++j) {
        double w = 0;
        if (!LwReadWeight(tags.nwgt, w)) return nullptr;
        const int h = row[base + j];
        const Vec3<double>& P = in.m_array[h];
        pw.Add(Vec4<double>(P.x * w, P.y * w, P.z * w, w), n);
        hosts.Add(h, n);
    }
    if (pw.m_count != n || hosts.m_count != n) return nullptr;
    // The segment refuses non-finite control points and unsound knots by staying empty.
    auto* seg = new (std::nothrow) NurbsSegment<double>(pw, knot, &hosts);
    if (seg && seg->pw.m_count != n) {
        delete seg;
        return nullptr;
    }
    return seg;
}

// The segment's host indices replaced by pool indices; false when a point cannot be added.
bool ToPool(NurbsSegment<double>& seg, PoolAdder& pool, int step)
{
    for (int j = 0; j < seg.Count(); ++j) {
        const int m = pool.At(seg[j], step);
        if (m < 0) return false;
        seg[j] = m;
    }
    return true;
}
}  // namespace

bool LwElements::DecodableRow(int i, std::uint32_t type, const DynamicArray<int>& map) const
{
    if (InPolType(i) != type) return false;
    const int count = elemPnts.Count(i);
    const int* row = elemPnts.Row(i);
    if (count < 2 || !row) return false;
    for (int k = 0; k < count; ++k)
        if (row[k] < 0 || row[k] >= inPnts.m_count || row[k] >= map.m_count) return false;
    return true;
}

Surf* LwElements::AcquireSurf(Points<double>& pnts, int i, DynamicArray<int>& map)
{
    if (!DecodableRow(i, kLwTypeWSUR, map)) return nullptr;
    const int count = elemPnts.Count(i);
    const int* row = elemPnts.Row(i);
    LwNurbsTags tags;
    if (!tags.Read(m_edit, InPolID(i), true)) return nullptr;
    // 'CHCK', a plain tag, must name the vertex count when present.
    if (m_edit->polyTag(m_edit->state, InPolID(i), kLwTagCHCK)) {
        LwChunkCursor check;
        int n = 0;
        if (!check.Read(m_edit, InPolID(i), kLwTagCHCK, kLwTagCHCK) || !check.Int(n) || n != count) return nullptr;
    }
    int kind = 0;
    if (!tags.nurb.Int(kind)) return nullptr;
    PoolAdder pool(pnts, map, inPnts);
    if (kind == 1) {
        int C = 0;
        if (!tags.nurb.Int(C) || C < 1 || C > tags.nurb.Left()) return nullptr;
        // Every curve decoded before a point is added.
        Container<Container<NurbsSegment<double>>> curves;
        long long base = 0;
        for (int c = 0; c < C; ++c) {
            int S = 0;
            if (!tags.nurb.Int(S) || S < 1 || S > tags.nurb.Left()) return nullptr;
            auto* segs = new (std::nothrow) Container<NurbsSegment<double>>();
            if (!segs || !curves.Move(segs, C)) return nullptr;
            for (int s = 0; s < S; ++s) {
                int n = 0;
                if (!tags.nurb.Int(n) || n < 1 || base + n > count) return nullptr;
                NurbsSegment<double>* seg = ReadSegment(tags, row, base, n, inPnts, true);
                if (!seg || !segs->Move(seg, S)) return nullptr;
                base += n;
            }
        }
        std::unique_ptr<FSurf> face(new (std::nothrow) FSurf(pnts));
        if (!face) return nullptr;
        for (int c = 0; c < curves.Count(); ++c) {
            NurbsCurve<double>* loop = face->AddEmptyCurM(curves.Count());
            if (!loop) {
                pool.Undo();
                return nullptr;
            }
            Container<NurbsSegment<double>>& segs = *curves[c];
            for (int s = 0; s < segs.Count(); ++s) {
                if (!ToPool(*segs[s], pool, count)) {
                    pool.Undo();
                    return nullptr;
                }
                loop->MoveSegBB(segs.m_array[s], true, false, segs.Count());
                segs.m_array[s] = nullptr;
            }
        }
        face->elem = i;
        face->sketch = SketchColor(i);
        return face.release();
    }
    int R = 0, K = 0;
    if (!tags.nurb.Int(R) || !tags.nurb.Int(K) || R < 1 || K < 1) return nullptr;
    const long long points = static_cast<long long>(R) * K;
    if (points > count || points > tags.nwgt.Left()) return nullptr;
    std::unique_ptr<NSurf> net(new (std::nothrow) NSurf(pnts));
    if (!net || !net->surface) return nullptr;
    NurbsSurface<double>& surface = *net->surface;
    if (!LwReadDirection(tags.nknt, R, surface.knotU) || !LwReadDirection(tags.nknt, K, surface.knotV)) return nullptr;
    if (!surface.Pw.Alloc(R, K) || !surface.pntIdx.Alloc(R, K)) return nullptr;
    surface.pntIdx.Set(-1);
    for (int r = 0; r < R; ++r)
        for (int k = 0; k < K; ++k) {
            double w = 0;
            if (!LwReadWeight(tags.nwgt, w)) return nullptr;
            const Vec3<double>& P = inPnts.m_array[row[static_cast<long long>(r) * K + k]];
            if (!std::isfinite(P.x) || !std::isfinite(P.y) || !std::isfinite(P.z)) return nullptr;
            surface.Pw.rows[r][k] = Vec4<double>(P.x * w, P.y * w, P.z * w, w);
        }
    for (int r = 0; r < R; ++r)
        for (int k = 0; k < K; ++k) {
            const int m = pool.At(row[static_cast<long long>(r) * K + k], int(points));
            if (m < 0) {
                pool.Undo();
                return nullptr;
            }
            surface.pntIdx.rows[r][k] = m;
        }
    net->RefreshPwBox();
    net->elem = i;
    net->sketch = SketchColor(i);
    return net.release();
}

Cur* LwElements::AcquireNCur2(Points<double>& pnts, int i, DynamicArray<int>& map)
{
    if (!DecodableRow(i, kLwTypeCUR2, map)) return nullptr;
    const int count = elemPnts.Count(i);
    const int* row = elemPnts.Row(i);
    LwNurbsTags tags;
    if (!tags.Read(m_edit, InPolID(i), true)) return nullptr;
    int S = 0;
    // Every segment needs its count in 'NURB': no larger S can be read.
    if (!tags.nurb.Int(S) || S <= 0 || S > tags.nurb.Left()) return nullptr;

    // Every segment is decoded before a point is added, so a refused polygon changes nothing.
    Container<NurbsSegment<double>> segs;
    long long base = 0;
    for (int k = 0; k < S; ++k) {
        int n = 0;
        if (!tags.nurb.Int(n) || n < 1 || base + n > count) return nullptr;
        NurbsSegment<double>* seg = ReadSegment(tags, row, base, n, inPnts, false);
        if (!seg || !segs.Move(seg, S)) return nullptr;  // a refused move deletes the segment
        base += n;
    }
    std::unique_ptr<Cur> cur(new (std::nothrow) Cur(pnts, SketchColor(i), i));
    if (!cur) return nullptr;
    PoolAdder pool(pnts, map, inPnts);
    for (int k = 0; k < segs.Count(); ++k)
        if (!ToPool(*segs[k], pool, count)) {
            pool.Undo();
            return nullptr;
        }
    for (int k = 0; k < segs.Count(); ++k) {
        cur->MoveSegBB(segs.m_array[k], true, false, segs.Count());
        segs.m_array[k] = nullptr;
    }
    return cur.release();
}
