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
    const int np = faces.pnts.Count();
    const V3* pos = faces.pnts.pos.m_array;
    const int X = xpaxis[axis], Y = ypaxis[axis];

    // Every face: corners in the pool and each once (a corner twice is a bridged hole), turning
    // the same way in the plane as every other (none folded over its neighbours).
    std::vector<int> mark(size_t(np), -1);
    std::vector<int> bucketAt(size_t(np) + 1, 0);  // face edges by their lesser corner
    int nf = 0, turn = 0, sides = 0;
    for (int p = 0; p < faces.pols.Count(); ++p) {
        const Pol* pol = faces.pols[p];
        if (pol == nullptr) continue;
        const int m = pol->chain.m_count;
        const int* c = pol->chain.m_array;
        if (m < 3 || pol->pnts != &faces.pnts) return false;
        for (int k = 0; k < m; ++k) {
            if (c[k] < 0 || c[k] >= np || mark[size_t(c[k])] == nf) return false;
            mark[size_t(c[k])] = nf;
        }
        double area = 0;
        for (int k = 0; k < m; ++k) {
            const V3 &p0 = pos[c[k]], &p1 = pos[c[(k + 1) % m]];
            area += p0[X] * p1[Y] - p1[X] * p0[Y];
            ++bucketAt[size_t(std::min(c[k], c[(k + 1) % m])) + 1];
        }
        if (!(std::fabs(area) > 0) || !std::isfinite(area)) return false;
        if (turn == 0) turn = area > 0 ? 1 : -1;
        if ((area > 0) != (turn > 0)) return false;
        ++nf;
        sides += m;
    }
    if (nf == 0) return false;
    for (int v = 0; v < np; ++v) bucketAt[size_t(v) + 1] += bucketAt[size_t(v)];

    // Edges by corner pair: inner ones run along two faces, opposite ways; the others once. The
    // faces joined over inner edges must be one set.
    std::vector<Edge> edges;
    edges.reserve(size_t(sides));
    std::vector<int> faceOf, bucket(static_cast<size_t>(sides)), filled(size_t(np), 0);
    std::vector<int> parent(static_cast<size_t>(nf));
    faceOf.reserve(size_t(sides));
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&](int f) {
        while (parent[size_t(f)] != f) f = parent[size_t(f)] = parent[size_t(parent[size_t(f)])];
        return f;
    };
    for (int p = 0, f = 0; p < faces.pols.Count(); ++p) {
        const Pol* pol = faces.pols[p];
        if (pol == nullptr) continue;
        const int m = pol->chain.m_count;
        const int* c = pol->chain.m_array;
        for (int k = 0; k < m; ++k) {
            const int i = c[k], j = c[(k + 1) % m];
            const int a = std::min(i, j), b = std::max(i, j);
            int* list = &bucket[size_t(bucketAt[size_t(a)])];
            int& n = filled[size_t(a)];
            int found = -1;
            for (int q = 0; q < n && found < 0; ++q)
                if (edges[size_t(list[q])].b == b) found = list[q];
            if (found < 0) {
                list[n++] = int(edges.size());
                edges.push_back(Edge{a, b, 1, i});
                faceOf.push_back(f);
                continue;
            }
            Edge& e = edges[size_t(found)];
            if (e.uses != 1 || e.from == i) return false;  // a third face, or both the same way
            e.uses = 2;
            parent[size_t(root(f))] = root(faceOf[size_t(found)]);
        }
        ++f;
    }
    for (int f = 0; f < nf; ++f)
        if (root(f) != root(0)) return false;

    // Every corner: its edges; a boundary corner has exactly two boundary edges.
    std::vector<int> atStart(size_t(np) + 1, 0), atList(2 * edges.size());
    for (const Edge& e : edges) {
        ++atStart[size_t(e.a) + 1];
        ++atStart[size_t(e.b) + 1];
    }
    for (int v = 0; v < np; ++v) atStart[size_t(v) + 1] += atStart[size_t(v)];
    std::fill(filled.begin(), filled.end(), 0);
    for (size_t e = 0; e < edges.size(); ++e)
        for (int v : {edges[e].a, edges[e].b}) atList[size_t(atStart[size_t(v)] + filled[size_t(v)]++)] = int(e);
    struct Span {
        const int* b;
        const int* e;
        const int* begin() const { return b; }
        const int* end() const { return e; }
        bool empty() const { return b == e; }
        size_t size() const { return size_t(e - b); }
        int operator[](size_t i) const { return b[i]; }
    };
    auto at = [&](int v) { return Span{atList.data() + atStart[size_t(v)], atList.data() + atStart[size_t(v) + 1]}; };
    auto other = [&](int e, int v) { return edges[size_t(e)].a == v ? edges[size_t(e)].b : edges[size_t(e)].a; };
    auto P2 = [&](int i) { return V2(pos[i][X], pos[i][Y]); };
    const double margin = kMargin * std::max(tol, 1e-10);
    for (int v = 0; v < np; ++v) {
        const Span l = at(v);
        if (l.empty()) continue;
        int boundary = 0;
        for (int e : l) boundary += edges[size_t(e)].uses == 1;
        if (boundary != 0 && boundary != 2) return false;
        for (size_t q = 0; q < l.size(); ++q) {
            const V2 a = P2(v), b = P2(other(l[q], v));
            const V2 d(b.x - a.x, b.y - a.y);
            const double len = std::sqrt(d.x * d.x + d.y * d.y);
            if (!(len > margin) || !std::isfinite(len)) return false;
            for (size_t r = q + 1; r < l.size(); ++r) {
                const V2 c = P2(other(l[r], v));
                const V2 g(c.x - a.x, c.y - a.y);
                const double lg = std::sqrt(g.x * g.x + g.y * g.y);
                if (!(lg > 0) || (d.x * g.x + d.y * g.y) / (len * lg) >= kMinTurnCos) return false;
            }
        }
    }

    // No corner near an edge it does not end, no two edges crossing: a sweep over the boxes in x.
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

    // The walk starts at the corner farthest along the plane's x (alone there), leaving along the
    // end whose direction turns least anticlockwise from x: a boundary edge of the outline.
    int start = -1;
    bool tie = false;
    for (int v = 0; v < np; ++v) {
        if (at(v).empty()) continue;
        if (start < 0 || pos[v][X] > pos[start][X]) {
            start = v;
            tie = false;
        } else if (pos[v][X] == pos[start][X]) {
            tie = true;
        }
    }
    if (start < 0 || tie) return false;
    int first = -1;
    double smallest = VEC_2PI;
    for (int e : at(start)) {
        V3 d = pos[other(e, start)] - pos[start];
        d.Normalize();
        const double angle = CurGroup::AngleAcw(V2(1, 0), PlaneDir(d, X, Y));
        if (angle >= 0 && angle < smallest) {
            smallest = angle;
            first = e;
        }
    }
    if (first < 0 || edges[size_t(first)].uses != 1) return false;

    std::vector<int> loop{start};
    int e = first, v = other(first, start);
    while (v != start) {
        if (loop.size() > edges.size()) return false;
        loop.push_back(v);
        int next = -1;
        for (int g : at(v))
            if (g != e && edges[size_t(g)].uses == 1) next = g;
        if (next < 0) return false;
        e = next;
        v = other(e, v);
    }

    // The loop's one-segment curves as the grouping walks them, appended the same way.
    const int n = int(loop.size());
    Curs steps(outer.elements);
    for (int k = 0; k < n; ++k) {
        Cur* c = steps.AddEmptyCurM(n);
        LineSegment<double>* s = c ? new (std::nothrow) LineSegment<double>() : nullptr;
        if (s == nullptr) return false;
        s->AllocLine(pos[loop[size_t(k)]], pos[loop[size_t((k + 1) % n)]]);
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
