// Intersection of polygons with cut segments (intersectPolygonEdge), planes and lines.

#include "core/mesh/PolIntersect.h"

#include <cmath>
#include <utility>

#include "core/mesh/Pol.h"
#include "core/mesh/Polys.h"

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;
using Rec = PNTEDGPARAMPARAM;

// Edges and cuts not longer than this give no crossing.
constexpr double kZeroLength = 1e-10;
// Lines within this angle (radians) of each other are treated by the overlap rules.
constexpr double kParallelAngle = 0.01;
// A direction within this angle of the polygon's plane never pierces it.
constexpr double kPlaneAngle = 0.001;

// No coordinate differs by more than tol.
bool Coincide(const V3& a, const V3& b, double tol)
{
    return IsWithinTol(a.x - b.x, tol) && IsWithinTol(a.y - b.y, tol) && IsWithinTol(a.z - b.z, tol);
}

// Parameter of p's foot on the line a-b (0 at a, 1 at b); 0 when a equals b.
double LineParam(const V3& p, const V3& a, const V3& b)
{
    const V3 d = b - a;
    const double dd = d.Dot(d);
    return dd > 0.0 ? (p - a).Dot(d) / dd : 0.0;
}

// Distance of p from the infinite line through a and b; the distance to a when they coincide.
double LineDist(const V3& p, const V3& a, const V3& b)
{
    const V3 d = b - a;
    const double l = d.Length();
    if (l == 0.0) return (p - a).Length();
    return d.Cross(p - a).Length() / l;
}

V2 Project(const Polygon2D<double>& pr, const V3& p)
{
    V2 q;
    pr.cs.CalcPntWorldToCs(q, p);
    return q;
}

// Unit vector, or zero for a vector not longer than 1e-10.
V2 Unit2(const V2& v)
{
    const double l = v.Length();
    if (l <= kZeroLength) return V2(0.0, 0.0);
    return V2(v.x / l, v.y / l);
}

// Angle from `from` to v in [0, 2pi), turning clockwise when cw, else anticlockwise; -1 for a zero vector.
double TurnAngle(const V2& from, const V2& v, bool cw)
{
    const double t = from.Angle(v);
    if (t < 0.0) return t;
    const double c = from.Cross(v);
    if (cw ? c > 0.0 : c < 0.0) return VEC_2PI - t;
    return t;
}

}  // namespace

void intersectPolygonEdge_template_addCut(const VectorArray<Vec3<double>, double>& pnts, const int* chain, int n,
                                          DynamicArray<PNTEDGPARAMPARAM>& out, int i, const Vec3<double>&,
                                          const Vec3<double>&, double cut_t, double edg_t, double rc, double re)
{
    if (n <= 0 || i < 0 || i >= n) return;
    if (!IsInUnitWithinTol(cut_t, rc) || !IsInUnitWithinTol(edg_t, re)) return;
    int v = -1;
    if (IsWithinTol(edg_t, re)) v = i;
    else if (IsWithinTol(edg_t - 1.0, re)) v = (i + 1) % n;
    Rec r;
    r.edgI = i;
    r.edg_t = edg_t;
    r.cut_t = cut_t;
    if (v >= 0) {
        for (int k = 0; k < out.m_count; ++k)
            if (out.m_array[k].polPntI == v) return;
        r.pntI = chain[v];
        r.polPntI = v;
        r.pnt = pnts.m_array[chain[v]];
    } else {
        const V3& p = pnts.m_array[chain[i]];
        const V3& s = pnts.m_array[chain[(i + 1) % n]];
        r.pnt = p + (s - p) * edg_t;
    }
    out.Add(r, 4);
}

bool intersectLines2D_inside(double& p, double& q, const Vec2<double>& a, const Vec2<double>& b, const Vec2<double>& c,
                             const Vec2<double>& d, double ta, double tb)
{
    const V2 r = b - a, s = d - c, w = c - a;
    const double det = r.Cross(s);
    if (!(std::fabs(det) >= 1e-10)) return false;
    p = w.Cross(s) / det;
    q = w.Cross(r) / det;
    return IsInUnitWithinTol(p, ta) && IsInUnitWithinTol(q, tb);
}

namespace {

// The crossings of the cut a-b with a polygon's edges (Pol::intersectPolygonEdge), edge by edge,
// then those a stretch of the cut along an edge stands for dropped.
class EdgeCrossings {
public:
    EdgeCrossings(const VectorArray<V3, double>& pos, const int* ch, int n, const Polygon2D<double>& pr,
                  DynamicArray<Rec>& out, const V3& a, const V3& b, double tol, double cutLen)
        : m_pos(pos),
          m_ch(ch),
          m_n(n),
          m_pr(pr),
          m_out(out),
          m_a(a),
          m_b(b),
          m_tol(tol),
          m_rc(tol / cutLen),
          m_a2(Project(pr, a)),
          m_b2(Project(pr, b))
    {
        // The cut's box widened by tol above and 11 tol below, edge boxes lowered by 10 tol.
        m_sx0 = std::fmin(m_a2.x, m_b2.x) - 11.0 * tol;
        m_sx1 = std::fmax(m_a2.x, m_b2.x) + tol;
        m_sy0 = std::fmin(m_a2.y, m_b2.y) - 11.0 * tol;
        m_sy1 = std::fmax(m_a2.y, m_b2.y) + tol;
    }

    void Edge(int i);
    void DropMerged();

private:
    // A stretch of the cut (cut parameters lo to hi) that runs within tol of an edge.
    struct Span {
        int edge;
        double lo, hi;
    };
    // Where the cut and edge i run within tol of each other.
    struct Near {
        int i;
        double re, tA, tB, sP, sS;
        bool inA, inB;
    };

    void Add(int i, double ct, double et, double re)
    {
        intersectPolygonEdge_template_addCut(m_pos, m_ch, m_n, m_out, i, m_a, m_b, ct, et, m_rc, re);
    }
    // Both ends of the cut within tol of edge i's line.
    void Along(const Near& e);
    // The end e (cut parameter ct) within tol of edge P-S: at a vertex or on the edge.
    bool EndOn(const Near& e, const V3& end, double d, double t, bool in, double ct, const V3& P, const V3& S);
    // A crossing of an edge whose end vertex the cut passes within tol of.
    bool AtEndOf(const Rec& r) const;

    const VectorArray<V3, double>& m_pos;
    const int* m_ch;
    const int m_n;
    const Polygon2D<double>& m_pr;
    DynamicArray<Rec>& m_out;
    const V3 m_a, m_b;
    const double m_tol, m_rc;
    const V2 m_a2, m_b2;
    double m_sx0, m_sx1, m_sy0, m_sy1;
    DynamicArray<Span> m_spans;
};

void EdgeCrossings::Along(const Near& e)
{
    const int before = m_out.m_count;
    const int i = e.i;
    const double re = e.re;
    const V3& P = m_pos.m_array[m_ch[i]];
    const V3& S = m_pos.m_array[m_ch[(i + 1) % m_n]];
    if (e.inA && e.inB) {
        Add(i, 0.0, e.tA, re);
        Add(i, 1.0, e.tB, re);
    } else if (e.inA) {
        if (e.tB < 0.0 && !Coincide(m_a, P, m_tol)) {
            Add(i, 0.0, e.tA, re);
            Add(i, e.sP, 0.0, re);
        }
        if (e.tB > 1.0 && !Coincide(m_a, S, m_tol)) {
            Add(i, 0.0, e.tA, re);
            Add(i, e.sS, 1.0, re);
        }
    } else if (e.inB) {
        if (e.tA < 0.0 && !Coincide(m_b, P, m_tol)) {
            Add(i, 1.0, e.tB, re);
            Add(i, e.sP, 0.0, re);
        }
        if (e.tA > 1.0 && !Coincide(m_b, S, m_tol)) {
            Add(i, 1.0, e.tB, re);
            Add(i, e.sS, 1.0, re);
        }
    } else if ((e.tA < 0.0 && e.tB > 1.0) || (e.tA > 1.0 && e.tB < 0.0)) {
        Add(i, e.sP, 0.0, re);
        Add(i, e.sS, 1.0, re);
    }
    // Where the cut runs within tol of edge i it lies on that edge: its stretch is noted so that
    // the crossings of other edges inside it can be dropped.
    if (m_out.m_count > before || e.inA || e.inB) {
        Span sp{i, e.inA ? 0.0 : e.tA < 0.0 ? e.sP : e.sS, e.inB ? 1.0 : e.tB < 0.0 ? e.sP : e.sS};
        if (sp.lo > sp.hi) std::swap(sp.lo, sp.hi);
        if (sp.hi - sp.lo > m_rc) m_spans.Add(sp, 4);
    }
}

bool EdgeCrossings::EndOn(const Near& e, const V3& end, double d, double t, bool in, double ct, const V3& P,
                          const V3& S)
{
    if (!IsWithinTol(d, m_tol)) return false;
    if (Coincide(end, P, m_tol)) Add(e.i, ct, 0.0, e.re);
    else if (Coincide(end, S, m_tol)) Add(e.i, ct, 1.0, e.re);
    else if (in) Add(e.i, ct, t, e.re);
    else return false;
    return true;
}

void EdgeCrossings::Edge(int i)
{
    const BBox2D<double, false>& eb = m_pr.edgBoxes.m_array[i];
    if (eb.min.x - 10.0 * m_tol > m_sx1 || m_sx0 > eb.max.x || eb.min.y - 10.0 * m_tol > m_sy1 || m_sy0 > eb.max.y)
        return;
    const int i1 = (i + 1) % m_n;
    const V3& P = m_pos.m_array[m_ch[i]];
    const V3& S = m_pos.m_array[m_ch[i1]];
    const double edgLen = (S - P).Length();
    if (!(edgLen > kZeroLength)) return;
    Near e;
    e.i = i;
    e.re = m_tol / edgLen;
    e.tA = LineParam(m_a, P, S);
    e.tB = LineParam(m_b, P, S);
    e.sP = LineParam(P, m_a, m_b);
    e.sS = LineParam(S, m_a, m_b);
    e.inA = IsInUnitWithinTol(e.tA, e.re);
    e.inB = IsInUnitWithinTol(e.tB, e.re);

    const double ang = (S - P).Angle(m_b - m_a);
    double dA, dB;
    if (ang > kParallelAngle && ang < VEC_PI - kParallelAngle) {
        dA = LineDist(m_a, P, S);
        dB = LineDist(m_b, P, S);
    } else if (!e.inA && e.inB) {
        dA = LineDist(e.tA < 0.0 ? P : S, m_a, m_b);
        dB = LineDist(m_b, P, S);
    } else if (!e.inA && !e.inB) {
        dA = LineDist(P, m_a, m_b);
        dB = LineDist(S, m_a, m_b);
    } else if (e.inA && !e.inB) {
        dA = LineDist(m_a, P, S);
        dB = LineDist(e.tB < 0.0 ? P : S, m_a, m_b);
    } else {
        dA = LineDist(m_a, P, S);
        dB = LineDist(m_b, P, S);
    }

    if (IsWithinTol(dA, m_tol) && IsWithinTol(dB, m_tol)) {
        Along(e);
        return;
    }
    if (EndOn(e, m_a, dA, e.tA, e.inA, 0.0, P, S)) return;
    if (EndOn(e, m_b, dB, e.tB, e.inB, 1.0, P, S)) return;
    double p = 0.0, q = 0.0;
    if (intersectLines2D_inside(p, q, m_a2, m_b2, m_pr.m_array[i], m_pr.m_array[i1], m_rc, e.re)) Add(i, p, q, e.re);
}

bool EdgeCrossings::AtEndOf(const Rec& r) const
{
    if (r.edgI < 0 || !(r.cut_t > m_rc && r.cut_t < 1.0 - m_rc)) return false;
    for (int j = 0; j < m_spans.m_count; ++j)
        if (m_spans.m_array[j].edge == r.edgI) return false;
    const int e1 = (r.edgI + 1) % m_n;
    for (int k = 0; k < m_out.m_count; ++k) {
        const int v = m_out.m_array[k].polPntI;
        if (v >= 0 && (v == r.edgI || v == e1)) return true;
    }
    return false;
}

// A crossing inside a stretch where the cut runs on an edge is within tol of that edge: the
// features merge, so the stretch's ends stand for it. Kept, it would be a point off the edge by
// less than tol, and the faces split there a sliver that the weld folds. Likewise a crossing of an
// edge whose end vertex the cut passes within tol of: from that vertex to the crossing the cut
// runs within tol of the edge, so the vertex stands for it. The cut's own ends and crossings on an
// edge the cut runs along are features; they stay.
void EdgeCrossings::DropMerged()
{
    int kept = 0;
    for (int k = 0; k < m_out.m_count; ++k) {
        const Rec& r = m_out.m_array[k];
        bool merged = false;
        if (r.polPntI < 0) {
            for (int j = 0; j < m_spans.m_count && !merged; ++j) {
                const Span& sp = m_spans.m_array[j];
                merged = r.edgI != sp.edge && r.cut_t > sp.lo + m_rc && r.cut_t < sp.hi - m_rc;
            }
            merged = merged || AtEndOf(r);
        }
        if (!merged) m_out.m_array[kept++] = r;
    }
    m_out.m_count = kept;
}

}  // namespace

bool Pol::intersectPolygonEdge(DynamicArray<PNTEDGPARAMPARAM>& out, const Vec3<double>& a, const Vec3<double>& b,
                               double tol)
{
    out.m_count = 0;
    const int n = chain.m_count;
    if (n == 0 || pnts == nullptr) return false;
    const double cutLen = (b - a).Length();
    if (!(cutLen > kZeroLength)) return false;
    if (!pol2D) Alloc2d();
    const Polygon2D<double>* pr = pol2D.Obj();
    if (pr == nullptr || pr->m_count != n || pr->edgBoxes.m_count != n) return false;
    EdgeCrossings cuts(pnts->pos, chain.m_array, n, *pr, out, a, b, tol, cutLen);
    for (int i = 0; i < n; ++i) cuts.Edge(i);
    cuts.DropMerged();
    return out.m_count > 0;
}

bool Pol::intersectPolygonPlanePrecise(DynamicArray<PNTEDGPARAMPARAM>& out, const CSys<double>& cs, double tol)
{
    out.m_count = 0;
    const int n = chain.m_count;
    if (n == 0 || pnts == nullptr) return false;
    const VectorArray<V3, double>& pos = pnts->pos;
    const V3& o = cs.origin;
    const V3& N = cs.K;
    const double nn = N.Dot(N);
    DynamicArray<double> d;
    d.ReAlloc(n);
    if (d.m_count != n) return false;
    for (int k = 0; k < n; ++k) d.m_array[k] = nn > 0.0 ? (pos.m_array[chain.m_array[k]] - o).Dot(N) / nn : 0.0;

    for (int k = 0; k < n; ++k) {
        const int k1 = (k + 1) % n;
        const double dk = d.m_array[k], dk1 = d.m_array[k1];
        Rec r;
        r.edgI = k;
        if (IsWithinTol(dk, tol)) {
            r.pntI = chain.m_array[k];
            r.polPntI = k;
            r.pnt = pos.m_array[r.pntI];
            r.edg_t = 0.0;
        } else if (IsWithinTol(dk1, tol)) {
            continue;
        } else if (dk * dk1 < 0.0) {
            const V3& P = pos.m_array[chain.m_array[k]];
            const V3& S = pos.m_array[chain.m_array[k1]];
            r.edg_t = dk / (dk - dk1);
            r.pnt = P + (S - P) * r.edg_t;
        } else {
            continue;
        }
        out.Add(r, 4);
    }
    if (out.m_count == 0) return false;

    if (!pol2D) Alloc2d();
    const Polygon2D<double>* pr = pol2D.Obj();
    const V3 D = pr != nullptr ? pr->cs.K.Cross(N) : V3(0.0, 0.0, 0.0);
    const double dd = D.Dot(D);
    const V3 first = out.m_array[0].pnt;
    for (int k = 0; k < out.m_count; ++k)
        out.m_array[k].cut_t = dd > 0.0 ? (out.m_array[k].pnt - first).Dot(D) / dd : 0.0;
    return true;
}

bool Pol::IntersectPolygonAxis(Vec3<double>& out, const Vec3<double>& origin, const Vec3<double>& dir, double tol)
{
    if (chain.m_count == 0 || pnts == nullptr) return false;
    if (!pol2D) Alloc2d();
    const Polygon2D<double>* pr = pol2D.Obj();
    if (pr == nullptr) return false;
    const V3& nrm = pr->cs.K;
    const double ang = dir.Angle(nrm);
    if (ang < 0.0 || std::fabs(ang - 0.5 * VEC_PI) < kPlaneAngle) return false;
    const double u = dir.Dot(nrm);
    if (u == 0.0) return false;
    const double t = (pnts->pos.m_array[chain.m_array[0]] - origin).Dot(nrm) / u;
    out = origin + dir * t;
    return pr->IsPntInsidePolygon2D(Project(*pr, out), tol);
}

bool Pol::intersectPolygonAbscissa(Vec3<double>& out, const Vec3<double>& a, const Vec3<double>& b, double tol)
{
    if (chain.m_count == 0 || pnts == nullptr) return false;
    if (!pol2D) Alloc2d();
    const Polygon2D<double>* pr = pol2D.Obj();
    if (pr == nullptr) return false;
    const V3& nrm = pr->cs.K;
    const V3 d = b - a;
    const double ang = d.Angle(nrm);
    if (ang < 0.0 || std::fabs(ang - 0.5 * VEC_PI) < kPlaneAngle) return false;
    const double u = d.Dot(nrm);
    if (u == 0.0) return false;
    const double t = (pnts->pos.m_array[chain.m_array[0]] - a).Dot(nrm) / u;
    out = a + d * t;
    if (!(t > 1e-10 && t <= 1.0)) return false;
    return pr->IsPntInsidePolygon2D(Project(*pr, out), tol);
}

int Pol::intersectPolygonOpenEdge2D(const Vec2<double>& a, const Vec2<double>& b, double r, double tol)
{
    const int n = chain.m_count;
    if (n == 0 || pnts == nullptr) return 0;
    if (!pol2D) Alloc2d();
    const Polygon2D<double>* pr = pol2D.Obj();
    if (pr == nullptr || pr->m_count != n || pr->edgBoxes.m_count != n) return 0;
    const double m = 2.0 * tol;
    const double sx0 = std::fmin(a.x, b.x), sx1 = std::fmax(a.x, b.x);
    const double sy0 = std::fmin(a.y, b.y), sy1 = std::fmax(a.y, b.y);
    const V2 ab = b - a;
    int count = 0;
    // A vertex is found by both edges at it: edge v as its start, edge v - 1 as its end.
    bool firstCounted = false;  // vertex 0 counted by edge 0
    int endCounted = -1;        // the end vertex counted by the previous edge
    for (int i = 0; i < n; ++i) {
        const BBox2D<double, false>& eb = pr->edgBoxes.m_array[i];
        if (eb.min.x - m > sx1 || sx0 - m > eb.max.x || eb.min.y - m > sy1 || sy0 - m > eb.max.y) continue;
        const int i1 = (i + 1) % n;
        const double len3 = (pnts->pos.m_array[chain.m_array[i1]] - pnts->pos.m_array[chain.m_array[i]]).Length();
        if (!(len3 > kZeroLength)) continue;
        const V2& P = pr->m_array[i];
        const V2 ps = pr->m_array[i1] - P;
        const double det = ab.Cross(ps);
        if (det >= -1e-10 && det <= 1e-10) continue;
        const V2 w = P - a;
        const double p = w.Cross(ps) / det, q = w.Cross(ab) / det;
        if (!(p >= r && p <= 1.0 - r && q >= 0.0 && q <= 1.0)) continue;
        const double g = tol / len3;
        if (q < g) {
            if (endCounted == i) continue;
            if (i == 0) firstCounted = true;
        } else if (q > 1.0 - g) {
            if (i1 == 0 && firstCounted) continue;
            endCounted = i1;
        }
        ++count;
    }
    return count;
}

int Pol::intersectPolygonOpenEdge(const Vec3<double>& a, const Vec3<double>& b, double tol)
{
    const double len = (b - a).Length();
    if (!(len > kZeroLength) || chain.m_count == 0 || pnts == nullptr) return 0;
    if (!pol2D) Alloc2d();
    const Polygon2D<double>* pr = pol2D.Obj();
    if (pr == nullptr) return 0;
    return intersectPolygonOpenEdge2D(Project(*pr, a), Project(*pr, b), tol / len, tol);
}

bool Pol::IsCutEdgInsidePolygon(const PNTEDGPARAMPARAM& e0, const PNTEDGPARAMPARAM& e1, double tol)
{
    const int n = chain.m_count;
    if (n == 0 || pnts == nullptr) return false;
    const auto hasPnt = [this, n](int pt) {
        if (pt < 0) return false;
        for (int k = 0; k < n; ++k)
            if (chain.m_array[k] == pt) return true;
        return false;
    };
    const bool foreign0 = e0.polPntI == -1 && e0.edgI == -1 && !hasPnt(e0.pntI);
    const bool foreign1 = e1.polPntI == -1 && e1.edgI == -1 && !hasPnt(e1.pntI);
    if (foreign0 || foreign1) {
        if (e0.edgI != -1 && IsJumperEdg(e0.edgI)) return true;
        if (e1.edgI != -1 && IsJumperEdg(e1.edgI)) return true;
    }
    if (foreign0 && foreign1) return false;
    const Rec& base = foreign0 ? e1 : e0;
    const Rec& other = foreign0 ? e0 : e1;

    if (!pol2D) Alloc2d();
    const Polygon2D<double>* pr = pol2D.Obj();
    if (pr == nullptr || pr->m_count != n) return false;

    // The base's vertex: its chain position, else the first position of its point.
    int k = base.polPntI >= 0 && base.polPntI < n ? base.polPntI : -1;
    if (k < 0 && base.edgI == -1)
        for (int j = 0; j < n && k < 0; ++j)
            if (chain.m_array[j] == base.pntI) k = j;
    V2 pa, s, r;
    if (k >= 0) {
        const int prev = (k - 1 + n) % n, next = (k + 1) % n;
        if (chain.m_array[prev] == chain.m_array[next]) return true;
        pa = pr->m_array[k];
        s = pr->m_array[prev];
        r = pr->m_array[next];
    } else if (base.edgI >= 0 && base.edgI < n) {
        pa = Project(*pr, base.pnt);
        s = pr->m_array[base.edgI];
        r = pr->m_array[(base.edgI + 1) % n];
    } else {
        return false;
    }
    const V2 f = other.polPntI >= 0 && other.polPntI < n ? pr->m_array[other.polPntI] : Project(*pr, other.pnt);

    const auto same2 = [tol](const V2& u, const V2& v) {
        return IsWithinTol(u.x - v.x, tol) && IsWithinTol(u.y - v.y, tol);
    };
    const V2 back = Unit2(same2(pa, s) ? s - r : s - pa);
    const V2 fwd = Unit2(same2(pa, r) ? r - s : r - pa);
    const V2 cut = Unit2(f - pa);
    const bool cw = pr->acw;
    double angCut = TurnAngle(back, cut, cw);
    const double angFwd = TurnAngle(back, fwd, cw);
    if (angCut > VEC_2PI - 1e-10) angCut = 0.0;
    return -1e-10 < angCut && angCut < angFwd + 1e-10;
}

int Pol::checkPointsEdge(const PNTEDGPARAMPARAM& e0, const PNTEDGPARAMPARAM& e1) const
{
    const int n = chain.m_count;
    if (n == 0) return -1;
    if (e0.polPntI != -1) {
        const int v = e0.polPntI;
        if (e1.polPntI == (v + 1) % n) return v;
        if (e1.polPntI == (v - 1 + n) % n) return e1.polPntI;
        if (e1.edgI != -1 && (e1.edgI == v || e1.edgI == (v - 1 + n) % n)) return e1.edgI;
    }
    if (e0.edgI == -1) return -1;
    const int w = e1.polPntI;
    if (w != -1 && (w == e0.edgI || e0.edgI == (w - 1 + n) % n)) return e0.edgI;
    if (e1.edgI == e0.edgI) return e0.edgI;
    return -1;
}

bool Pol::checkEdgeDirection(int a, int b, int pos) const
{
    const int n = chain.m_count;
    if (pos < 0 || pos >= n) return false;
    return chain.m_array[pos] == a && chain.m_array[(pos + 1) % n] == b;
}

bool Pol::checkEdgeDirection(int pos, int pos2) const
{
    const int n = chain.m_count;
    if (pos < 0 || pos >= n || pos2 < 0 || pos2 >= n) return false;
    return chain.m_array[(pos + 1) % n] == chain.m_array[pos2];
}

bool Pol::roundPntToEdgePoints(int& pntI, int& polPntI, Vec3<double>*, const Vec3<double>& p, int i, double tol) const
{
    const int n = chain.m_count;
    if (i < 0 || i >= n || pnts == nullptr) return false;
    for (const int v : {i, (i + 1) % n}) {
        if (Coincide(p, pnts->pos.m_array[chain.m_array[v]], tol)) {
            pntI = chain.m_array[v];
            polPntI = v;
            return true;
        }
    }
    return false;
}

bool Pol::GetEdgPnt0_PolPnt_next_previous(const DynamicArray<int>& positions, int, int v, int& next,
                                          int& previous) const
{
    const int n = chain.m_count;
    const int m = positions.m_count;
    if (m < 2 || n == 0) return false;
    DynamicArray<int> run;
    for (int j = 0; j < m; ++j) {
        const int p = positions.m_array[j], p2 = positions.m_array[(j + 1) % m];
        if (p < 0) continue;
        run.m_count = 0;
        int at = p % n;
        do {
            run.Add(chain.m_array[at], n);
            at = (at + 1) % n;
        } while (at != p2 && run.m_count < n);
        if (run.m_count < 2) continue;
        if (v == run.m_array[1] || v == run.m_array[run.m_count - 1]) {
            next = run.m_array[1];
            previous = run.m_array[run.m_count - 1];
            return true;
        }
    }
    return false;
}

bool Polys::IsCutEdgInsidePolygon(int p, const PNTEDGPARAMPARAM& e0, const PNTEDGPARAMPARAM& e1, double tol)
{
    if (p < 0 || p >= pols.Count() || pols[p] == nullptr) return false;
    Pol& pol = *pols[p];
    if (e0.pntI == -1 && e0.polPntI == -1) return pol.IsCutEdgInsidePolygon(e0, e1, tol);
    const int n = pol.chain.m_count;
    int pt = e0.pntI;
    if (pt == -1 && e0.polPntI >= 0 && e0.polPntI < n) pt = pol.chain.m_array[e0.polPntI];
    // The chain's positions of the point, ascending (a bridged polygon may hold it more than once).
    for (int k = 0; k < n; ++k) {
        if (pol.chain.m_array[k] != pt) continue;
        PNTEDGPARAMPARAM e = e0;
        e.polPntI = k;
        if (pol.IsCutEdgInsidePolygon(e, e1, tol)) return true;
    }
    return false;
}
