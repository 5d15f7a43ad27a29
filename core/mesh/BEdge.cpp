// BEdge: the cross-boundary derivatives of a boundary edge for patching and lofting.

#include "core/mesh/BEdge.h"

void BEdge::CalculateD(VectorArray<Vec3<double>, double>& d, const BaseSegment<double>& sec,
                       const BaseSegment<double>& opposite, double len) const
{
    d.m_count = 0;
    const int n = sec.Count();
    if (n <= 0) return;
    const BaseSegment<double>& e = EdgSeg();
    // sec runs against the edge when its ends are the edge's ends swapped (exact coordinates).
    const bool against = sec.StartCP() == e.EndCP() && sec.EndCP() == e.StartCP();
    DynamicArray<double> ts, dist;
    ts.ReAlloc(n);
    dist.ReAlloc(n);
    d.ReAlloc(n);
    if (ts.m_count != n || dist.m_count != n || d.m_count != n) {
        d.m_count = 0;
        return;
    }
    const double s0 = sec.StartT(), s1 = sec.EndT();
    const double e0 = e.StartT(), e1 = e.EndT();
    const double o0 = opposite.StartT(), o1 = opposite.EndT();
    for (int j = 0; j < n; ++j) {
        const double tj = sec.CalcIsoT(j);
        const double u = s1 != s0 ? (tj - s0) / (s1 - s0) : 0.0;
        const double v = against ? 1.0 - u : u;
        BRay<double> r;
        CalculateEdgOutRay(r, e0 + v * (e1 - e0));
        Vec3<double> q;
        opposite.CalcPnt(q, o0 + u * (o1 - o0));
        ts[j] = tj;
        dist[j] = (r.origin - q).Length();
        d[j] = r.direction;
    }
    double k = 1.0;
    const double tm = sec.MidT();
    for (int j = 0; j + 1 < n; ++j) {
        if (ts[j] <= tm && tm < ts[j + 1]) {
            const double w = (tm - ts[j]) / (ts[j + 1] - ts[j]);
            const double dm = (1.0 - w) * dist[j] + w * dist[j + 1];
            if (dm != 0.0) k = len / dm;
            break;
        }
    }
    for (int j = 0; j < n; ++j) d[j] = d[j] * (dist[j] * k);
}
