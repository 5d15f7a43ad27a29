// FloorObj's section outlines: the general pass (edges cut, divided and grouped, GroupedOutline) and
// the direct outline of one edge-connected face set (FaceOutline), which gives the same loop
// without cutting or grouping.
#include "core/curves/CGroups.h"
#include "core/curves/CurGroup.h"
#include "core/curves/LineSegment.h"
#include "core/objects/host/FloorObj.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

using V3 = Vec3<double>;
using V2 = Vec2<double>;

// Edges or corners closer than this many tol may be cut, merged or grouped differently by the
// general pass; directions at a corner within 2 degrees are ordered by a finer rule there.
constexpr double kMargin = 1000;
const double kMinTurnCos = std::cos(2 * 0.017453292519943295);

struct Edge {
    int a, b;       // corners, a < b
    int uses = 0;   // faces running along it
    int from = -1;  // a face's direction over a boundary edge: from -> the other corner
};

double Orient(const V2& a, const V2& b, const V2& c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

double PointSegDist(const V2& p, const V2& a, const V2& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

// The plane direction the grouping orders ends by: unit, or zero when too short.
V2 PlaneDir(const V3& d, int x, int y)
{
    V2 p(d[x], d[y]);
    const double l = std::sqrt(p.x * p.x + p.y * p.y);
    return l > 1e-10 ? V2(p.x / l, p.y / l) : V2(0, 0);
}

// A run of edge indices.
struct Span {
    const int* b;
    const int* e;
    const int* begin() const { return b; }
    const int* end() const { return e; }
    bool empty() const { return b == e; }
    size_t size() const { return size_t(e - b); }
    int operator[](size_t i) const { return b[i]; }
};

// The direct outline of one face set, step by step: the faces, their edges paired, the corners,
// the sweep for corners near edges and crossing edges, the walk along the boundary and its curves.
// Each step answers false when the set is one to leave to the general pass.
class FaceSet {
public:
    FaceSet(const Polys& faces, e_PAxis axis, double tol)
        : m_faces(faces),
          m_np(faces.pnts.Count()),
          m_pos(faces.pnts.pos.m_array),
          m_X(xpaxis[axis]),
          m_Y(ypaxis[axis]),
          m_margin(kMargin * std::max(tol, 1e-10))
    {
    }

    // Every face: corners in the pool and each once (a corner twice is a bridged hole), turning
    // the same way in the plane as every other (none folded over its neighbours).
    bool CheckFaces()
    {
        const int np = m_np;
        m_mark.assign(size_t(np), -1);
        m_bucketAt.assign(size_t(np) + 1, 0);  // face edges by their lesser corner
        int turn = 0;
        for (int p = 0; p < m_faces.pols.Count(); ++p) {
            const Pol* pol = m_faces.pols[p];
            if (pol == nullptr) continue;
            const int m = pol->chain.m_count;
            const int* c = pol->chain.m_array;
            if (m < 3 || pol->pnts != &m_faces.pnts) return false;
            for (int k = 0; k < m; ++k) {
                if (c[k] < 0 || c[k] >= np || m_mark[size_t(c[k])] == m_nf) return false;
                m_mark[size_t(c[k])] = m_nf;
            }
            double area = 0;
            for (int k = 0; k < m; ++k) {
                const V3 &p0 = m_pos[c[k]], &p1 = m_pos[c[(k + 1) % m]];
                area += p0[m_X] * p1[m_Y] - p1[m_X] * p0[m_Y];
                ++m_bucketAt[size_t(std::min(c[k], c[(k + 1) % m])) + 1];
            }
            if (!(std::fabs(area) > 0) || !std::isfinite(area)) return false;
            if (turn == 0) turn = area > 0 ? 1 : -1;
            if ((area > 0) != (turn > 0)) return false;
            ++m_nf;
            m_sides += m;
        }
        if (m_nf == 0) return false;
        for (int v = 0; v < np; ++v) m_bucketAt[size_t(v) + 1] += m_bucketAt[size_t(v)];
        return true;
    }

    // Edges by corner pair: inner ones run along two faces, opposite ways; the others once. The
    // faces joined over inner edges must be one set.
    bool PairEdges()
    {
        m_edges.reserve(size_t(m_sides));
        std::vector<int> faceOf, bucket(static_cast<size_t>(m_sides));
        std::vector<int> parent(static_cast<size_t>(m_nf));
        m_filled.assign(size_t(m_np), 0);
        faceOf.reserve(size_t(m_sides));
        std::iota(parent.begin(), parent.end(), 0);
        auto root = [&](int f) {
            while (parent[size_t(f)] != f) f = parent[size_t(f)] = parent[size_t(parent[size_t(f)])];
            return f;
        };
        for (int p = 0, f = 0; p < m_faces.pols.Count(); ++p) {
            const Pol* pol = m_faces.pols[p];
            if (pol == nullptr) continue;
            const int m = pol->chain.m_count;
            const int* c = pol->chain.m_array;
            for (int k = 0; k < m; ++k) {
                const int i = c[k], j = c[(k + 1) % m];
                const int a = std::min(i, j), b = std::max(i, j);
                int* list = &bucket[size_t(m_bucketAt[size_t(a)])];
                int& n = m_filled[size_t(a)];
                int found = -1;
                for (int q = 0; q < n && found < 0; ++q)
                    if (m_edges[size_t(list[q])].b == b) found = list[q];
                if (found < 0) {
                    list[n++] = int(m_edges.size());
                    m_edges.push_back(Edge{a, b, 1, i});
                    faceOf.push_back(f);
                    continue;
                }
                Edge& e = m_edges[size_t(found)];
                if (e.uses != 1 || e.from == i) return false;  // a third face, or both the same way
                e.uses = 2;
                parent[size_t(root(f))] = root(faceOf[size_t(found)]);
            }
            ++f;
        }
        for (int f = 0; f < m_nf; ++f)
            if (root(f) != root(0)) return false;
        return true;
    }

    // Every corner: its edges; a boundary corner has exactly two boundary edges, and no two of a
    // corner's edges are shorter than the margin or leave it within 2 degrees of each other.
    bool CheckCorners()
    {
        const int np = m_np;
        m_atStart.assign(size_t(np) + 1, 0);
        m_atList.assign(2 * m_edges.size(), 0);
        for (const Edge& e : m_edges) {
            ++m_atStart[size_t(e.a) + 1];
            ++m_atStart[size_t(e.b) + 1];
        }
        for (int v = 0; v < np; ++v) m_atStart[size_t(v) + 1] += m_atStart[size_t(v)];
        std::fill(m_filled.begin(), m_filled.end(), 0);
        for (size_t e = 0; e < m_edges.size(); ++e)
            for (int v : {m_edges[e].a, m_edges[e].b})
                m_atList[size_t(m_atStart[size_t(v)] + m_filled[size_t(v)]++)] = int(e);
        for (int v = 0; v < np; ++v) {
            const Span l = At(v);
            if (l.empty()) continue;
            int boundary = 0;
            for (int e : l) boundary += m_edges[size_t(e)].uses == 1;
            if (boundary != 0 && boundary != 2) return false;
            for (size_t q = 0; q < l.size(); ++q) {
                const V2 a = P2(v), b = P2(Other(l[q], v));
                const V2 d(b.x - a.x, b.y - a.y);
                const double len = std::sqrt(d.x * d.x + d.y * d.y);
                if (!(len > m_margin) || !std::isfinite(len)) return false;
                for (size_t r = q + 1; r < l.size(); ++r) {
                    const V2 c = P2(Other(l[r], v));
                    const V2 g(c.x - a.x, c.y - a.y);
                    const double lg = std::sqrt(g.x * g.x + g.y * g.y);
                    if (!(lg > 0) || (d.x * g.x + d.y * g.y) / (len * lg) >= kMinTurnCos) return false;
                }
            }
        }
        return true;
    }

    // No corner near an edge it does not end, no two edges crossing: a sweep over the boxes in x.
    bool CheckSweep() const
    {
        const std::vector<Edge>& edges = m_edges;
        const double margin = m_margin;
        std::vector<int> order(edges.size());
        std::iota(order.begin(), order.end(), 0);
        auto lowX = [&](int e) { return std::min(P2(edges[size_t(e)].a).x, P2(edges[size_t(e)].b).x); };
        auto highX = [&](int e) { return std::max(P2(edges[size_t(e)].a).x, P2(edges[size_t(e)].b).x); };
        std::vector<double> lows(edges.size());
        for (size_t e = 0; e < edges.size(); ++e) lows[e] = lowX(int(e));
        std::sort(order.begin(), order.end(), [&](int p, int q) { return lows[size_t(p)] < lows[size_t(q)]; });
        for (size_t q = 0; q < order.size(); ++q) {
            const Edge& e = edges[size_t(order[q])];
            const V2 a = P2(e.a), b = P2(e.b);
            const double top = highX(order[q]) + margin;
            const double ylo = std::min(a.y, b.y) - margin, yhi = std::max(a.y, b.y) + margin;
            for (size_t r = q + 1; r < order.size() && lows[size_t(order[r])] <= top; ++r) {
                const Edge& g = edges[size_t(order[r])];
                const V2 c = P2(g.a), d = P2(g.b);
                if (std::max(c.y, d.y) < ylo || std::min(c.y, d.y) > yhi) continue;
                const bool ca = g.a == e.a || g.a == e.b, da = g.b == e.a || g.b == e.b;
                const bool ac = e.a == g.a || e.a == g.b, bc = e.b == g.a || e.b == g.b;
                if ((!ca && PointSegDist(c, a, b) <= margin) || (!da && PointSegDist(d, a, b) <= margin) ||
                    (!ac && PointSegDist(a, c, d) <= margin) || (!bc && PointSegDist(b, c, d) <= margin))
                    return false;
                if (ca || da) continue;
                const double o1 = Orient(a, b, c), o2 = Orient(a, b, d), o3 = Orient(c, d, a), o4 = Orient(c, d, b);
                if (((o1 < 0) != (o2 < 0)) && ((o3 < 0) != (o4 < 0))) return false;
            }
        }
        return true;
    }

    // The walk starts at the corner farthest along the plane's x (alone there), leaving along the
    // end whose direction turns least anticlockwise from x: a boundary edge of the outline.
    bool Walk()
    {
        int start = -1;
        bool tie = false;
        for (int v = 0; v < m_np; ++v) {
            if (At(v).empty()) continue;
            if (start < 0 || m_pos[v][m_X] > m_pos[start][m_X]) {
                start = v;
                tie = false;
            } else if (m_pos[v][m_X] == m_pos[start][m_X]) {
                tie = true;
            }
        }
        if (start < 0 || tie) return false;
        int first = -1;
        double smallest = VEC_2PI;
        for (int e : At(start)) {
            V3 d = m_pos[Other(e, start)] - m_pos[start];
            d.Normalize();
            const double angle = CurGroup::AngleAcw(V2(1, 0), PlaneDir(d, m_X, m_Y));
            if (angle >= 0 && angle < smallest) {
                smallest = angle;
                first = e;
            }
        }
        if (first < 0 || m_edges[size_t(first)].uses != 1) return false;
        m_loop.assign(1, start);
        int e = first, v = Other(first, start);
        while (v != start) {
            if (m_loop.size() > m_edges.size()) return false;
            m_loop.push_back(v);
            int next = -1;
            for (int g : At(v))
                if (g != e && m_edges[size_t(g)].uses == 1) next = g;
            if (next < 0) return false;
            e = next;
            v = Other(e, v);
        }
        return true;
    }

    // The loop's one-segment curves as the grouping walks them, appended the same way.
    bool Write(Curs& outer) const
    {
        const int n = int(m_loop.size());
        Curs steps(outer.elements);
        for (int k = 0; k < n; ++k) {
            Cur* c = steps.AddEmptyCurM(n);
            LineSegment<double>* s = c ? new (std::nothrow) LineSegment<double>() : nullptr;
            if (s == nullptr) return false;
            s->AllocLine(m_pos[m_loop[size_t(k)]], m_pos[m_loop[size_t((k + 1) % n)]]);
            for (int i = 0; i < s->Count(); ++i) (*s)[i] = -1;
            s->RefreshNewPnt(steps.pnts);
            c->MoveSegBB(s, true, false, 1);
        }
        Curs outline(outer.elements);
        outline.AddEmptyCur(steps.curs[0]->colour, -1, 1);
        for (int k = 0; k < n; ++k)
            if (outline.AddCurSeg(0, steps, k, 0, false, 1) < 0) return false;
        outline.curs[0]->LockCurve();
        outer.AddCurs(outline);
        return true;
    }

private:
    Span At(int v) const
    {
        return Span{m_atList.data() + m_atStart[size_t(v)], m_atList.data() + m_atStart[size_t(v) + 1]};
    }
    int Other(int e, int v) const { return m_edges[size_t(e)].a == v ? m_edges[size_t(e)].b : m_edges[size_t(e)].a; }
    V2 P2(int i) const { return V2(m_pos[i][m_X], m_pos[i][m_Y]); }

    const Polys& m_faces;
    const int m_np;
    const V3* m_pos;
    const int m_X, m_Y;
    const double m_margin;
    int m_nf = 0, m_sides = 0;
    std::vector<int> m_mark, m_bucketAt, m_filled;
    std::vector<Edge> m_edges;
    std::vector<int> m_atStart, m_atList;  // per corner its edges
    std::vector<int> m_loop;
};

}  // namespace

void FloorObj::GroupedOutline(Curs& outer, Curs& section, e_PAxis axis, double tol)
{
    Container<Index> cuts;
    section.CutCurs(cuts, tol, axis);
    Curs pieces(section.elements);
    section.DivideCutCurs(pieces, false, true, tol);
    CGroups groups(pieces, axis, tol);
    groups.ExportOloops(outer);
}

bool FloorObj::FaceOutline(Curs& outer, const Polys& faces, e_PAxis axis, double tol)
{
    if (int(axis) < 0 || int(axis) > 5 || !(tol >= 0) || !std::isfinite(tol)) return false;
    for (int s = 0; s < faces.surfs.Count(); ++s)
        if (faces.surfs[s] != nullptr) return false;
    FaceSet set(faces, axis, tol);
    return set.CheckFaces() && set.PairEdges() && set.CheckCorners() && set.CheckSweep() && set.Walk() &&
           set.Write(outer);
}
