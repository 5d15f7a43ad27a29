// LwElements: the NURBS decoders over the snapshot, reading their tags through the mesh-edit
// table with the polygon types' cursors and checks in double precision.
#include <memory>
#include <new>

#include "core/curves/Cur.h"
#include "core/curves/NurbsSegment.h"
#include "hosts/lightwave/LwCodes.h"
#include "hosts/lightwave/LwElements.h"
#include "hosts/lightwave/LwNurbsTags.h"

Cur* LwElements::AcquireNCur2(Points<double>& pnts, int i, DynamicArray<int>& map)
{
    if (!IsNurbsCurve2(i)) return nullptr;
    const int count = elemPnts.Count(i);
    const int* row = elemPnts.Row(i);
    if (count < 2 || !row) return nullptr;
    for (int k = 0; k < count; ++k)
        if (row[k] < 0 || row[k] >= inPnts.m_count || row[k] >= map.m_count) return nullptr;
    LwNurbsTags tags;
    if (!tags.Read(m_edit, InPolID(i), true)) return nullptr;
    int S = 0;
    // Every segment needs its count in 'NURB': no larger S can be read.
    if (!tags.nurb.Int(S) || S <= 0 || S > tags.nurb.Left()) return nullptr;

    // Every segment is decoded before a point is added, so a refused polygon changes nothing.
    Container<NurbsSegment<double>> segs;
    long long base = 0;
    for (int k = 0; k < S; ++k) {
        int n = 0, p = 0;
        if (!tags.nurb.Int(n) || !tags.nknt.Int(p) || n < 1 || !LwDegreeFits(p, n) || base + n > count) return nullptr;
        BKnot<double> knot;
        knot.degree = p;
        if (!LwReadKnots(tags.nknt, n + p + 1, knot) || n > tags.nwgt.Left()) return nullptr;
        VectorArray<Vec4<double>, double> pw;
        DynamicArray<int> hosts;
        pw.ReAllocMem(n);
        hosts.ReAllocMem(n);
        for (int j = 0; j < n; ++j) {
            double w = 0;
            if (!LwReadWeight(tags.nwgt, w)) return nullptr;
            const int h = row[base + j];
            const Vec3<double>& P = inPnts.m_array[h];
            pw.Add(Vec4<double>(P.x * w, P.y * w, P.z * w, w), n);
            hosts.Add(h, n);
        }
        // The segment refuses non-finite control points and unsound knots by staying empty.
        if (pw.m_count != n || hosts.m_count != n) return nullptr;
        auto* seg = new (std::nothrow) NurbsSegment<double>(pw, knot, &hosts);
        if (!seg) return nullptr;
        if (seg->pw.m_count != n) {
            delete seg;
            return nullptr;
        }
        if (!segs.Move(seg, S)) return nullptr;  // the container deleted it
        base += n;
    }
    std::unique_ptr<Cur> cur(new (std::nothrow) Cur(pnts, SketchColor(i), i));
    if (!cur) return nullptr;
    const int before = pnts.Count(), beforeElem = pnts.elemI.m_count;
    for (int k = 0; k < segs.Count(); ++k) {
        NurbsSegment<double>& seg = *segs[k];
        for (int j = 0; j < seg.Count(); ++j) {
            const int h = seg[j];
            int& m = map.m_array[h];
            if (m == -1) m = pnts.AddPoint(inPnts.m_array[h], h, count);
            if (m < 0) {
                for (int r = 0; r < count; ++r)
                    if (map.m_array[row[r]] >= before) map.m_array[row[r]] = -1;
                pnts.pos.m_count = before;
                pnts.elemI.m_count = beforeElem;
                return nullptr;
            }
            seg[j] = m;
        }
    }
    for (int k = 0; k < segs.Count(); ++k) {
        cur->MoveSegBB(segs.m_array[k], true, false, segs.Count());
        segs.m_array[k] = nullptr;
    }
    return cur.release();
}
