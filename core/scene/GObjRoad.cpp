// Road markings of the geometry object: road lines along curves and pedestrian crossings
// (CrossWalkShapes).
#include "core/scene/GObj.h"

#include <cmath>
#include <vector>

namespace {

using V3 = Vec3<double>;

constexpr double kZero = 1e-10;

enum RoadLineType : int { ROAD_SOLID = 0, ROAD_DASH = 1, ROAD_DOT = 2, ROAD_DASH_DOT = 3 };
enum CrossWalkMode : int {
    CROSS_SOLID = 0,
    CROSS_STANDARD = 1,
    CROSS_CONTINENTAL = 2,
    CROSS_DASHED = 3,
    CROSS_ZEBRA = 4,
    CROSS_LADDER = 5
};

V3 CurPntAt(const Cur& c, double s)
{
    int seg = 0;
    double t = 0;
    c.CalcTLength(seg, t, s);
    V3 p;
    c.segs[seg]->CalcPnt(p, t);
    return p;
}

// The pieces of one line type along c (length L) into set.
void BuildDashSet(Curs& set, const Cur& c, double L, int type, double width, double length, double dashSpace,
                  double dotSpace, double dashDotSpace)
{
    const int colour = c.colour;
    if (type == ROAD_DASH) {
        const double step = length + dashSpace;
        if (step <= kZero) return;
        for (double a = dashSpace; a < L - length && a + length <= L; a += step)
            set.AddLine(CurPntAt(c, a), CurPntAt(c, a + length), colour, 16);
    } else if (type == ROAD_DOT) {
        const double step = width + dotSpace;
        if (step <= kZero) return;
        for (double a = dotSpace; a < L - width; a += step)
            set.AddLine(CurPntAt(c, a), CurPntAt(c, a + width), colour, 16);
    } else if (type == ROAD_DASH_DOT) {
        const double step = width + length + 2 * dashDotSpace;
        if (step <= kZero) return;
        for (double a = dashDotSpace; a < L - length; a += step) {
            if (a + width <= L) set.AddLine(CurPntAt(c, a), CurPntAt(c, a + width), colour, 16);
            const double b = a + width + dashDotSpace;
            if (b + length < L) {
                VectorArray<V3, double> pts;
                pts.Add(CurPntAt(c, b), 3);
                pts.Add(CurPntAt(c, b + length / 2), 3);
                pts.Add(CurPntAt(c, b + length), 3);
                set.AddGICur2(pts, 2, false, colour, 16);
            }
        }
    }
}

// One line of type t: c itself or its dash set, offset by h to the side orient (h 0: in place).
void AddLine(Curs& lines, Curs& src, int curI, Curs& set, int type, double h, e_Orient orient, const CSys<double>& cs,
             double tol)
{
    Cur& c = *src.curs[curI];
    if (h == 0) {
        if (type == ROAD_SOLID) {
            src.pnts.IniRemap();
            lines.AddCurEx(c, true, 16);
        } else {
            lines.AddCurs(set);
        }
        return;
    }
    if (type == ROAD_SOLID) {
        c.OffsetCurve(lines.curs, lines.pnts, h, nullptr, orient, cs, tol, 0.0);
        return;
    }
    for (int k = 0; k < set.curs.Count(); ++k)
        if (set.curs[k] != nullptr) set.curs[k]->OffsetCurve(lines.curs, lines.pnts, h, nullptr, orient, cs, tol, 0.0);
}

// A point at distance t along an edge: its start plus t times its side's direction.
struct Edge {
    V3 start, dir;
    double len;
    V3 At(double t) const { return start + dir * t; }
};

V3 UnitOrZero(const V3& v)
{
    const double l = v.Length();
    return l > kZero ? v * (1.0 / l) : V3(0, 0, 0);
}

// Keeps the part of a polygon where (p - o)·d lies in [lo, hi].
std::vector<V3> ClipAlong(const std::vector<V3>& poly, const V3& o, const V3& d, double lo, double hi)
{
    auto clip = [&](const std::vector<V3>& in, double sign, double limit) {
        std::vector<V3> out;
        const int n = int(in.size());
        for (int i = 0; i < n; ++i) {
            const V3& a = in[i];
            const V3& b = in[(i + 1) % n];
            const double fa = sign * ((a - o).Dot(d) - limit), fb = sign * ((b - o).Dot(d) - limit);
            if (fa >= 0) out.push_back(a);
            if ((fa >= 0) != (fb >= 0)) out.push_back(a + (b - a) * (fa / (fa - fb)));
        }
        return out;
    };
    return clip(clip(poly, 1.0, lo), -1.0, hi);
}

}  // namespace

void GObj::buildRoadLines(Curs& curs, int mode, double, double linesSpace, int line1, int line2, double width,
                          double length, double dashSpace, double dotSpace, double dashDotSpace, e_PAxis axis,
                          double tol)
{
    if (axis < PAXIS_X || axis > PAXIS_NZ) return;
    CSys<double> cs;
    cs.AllocPAxisLeft(axis);
    const bool dbl = mode == 1;
    const double h = std::fabs((linesSpace + width) / 2);
    for (int i = 0; i < curs.curs.Count(); ++i) {
        Cur* c = curs.curs[i];
        if (c == nullptr || c->segs.Count() == 0) continue;
        c->ReAllocLength();
        const double L = c->CalcLength();
        Curs sets[4] = {Curs(&m_elem), Curs(&m_elem), Curs(&m_elem), Curs(&m_elem)};
        for (int t = ROAD_DASH; t <= ROAD_DASH_DOT; ++t)
            if (line1 == t || (dbl && line2 == t))
                BuildDashSet(sets[t], *c, L, t, width, length, dashSpace, dotSpace, dashDotSpace);

        Curs lines(&m_elem);
        const auto set = [&](int t) -> Curs& { return sets[t >= ROAD_DASH && t <= ROAD_DASH_DOT ? t : 0]; };
        if (!dbl) {
            if (line1 >= ROAD_SOLID && line1 <= ROAD_DASH_DOT)
                AddLine(lines, curs, i, set(line1), line1, 0, ORIENT_ACW, cs, tol);
        } else if (tol < h) {
            if (line1 >= ROAD_SOLID && line1 <= ROAD_DASH_DOT)
                AddLine(lines, curs, i, set(line1), line1, h, ORIENT_ACW, cs, tol);
            if (line2 >= ROAD_SOLID && line2 <= ROAD_DASH_DOT)
                AddLine(lines, curs, i, set(line2), line2, h, ORIENT_CW, cs, tol);
        }
        if (lines.curs.Count() == 0) continue;

        CGroups groups(lines, axis, tol);
        DynamicArray<double> dists;
        dists.ReAlloc(groups.segCur.m_count);
        for (int k = 0; k < dists.m_count; ++k) dists.m_array[k] = width / 2;
        Curs out(&m_elem);
        groups.MassOffset(out, nullptr, OFFSET_BOTH, true, dists, 0.0, tol);
        if (out.curs.Count() > 0) m_elem.WriteCurs(out.curs, out.pnts, "Road Lines", nullptr);
    }
}

namespace {

// ---- crossings ----

// The four long edges of a crossing, across it at -w/2, -w/2 + the side line width, w/2 - the
// side line width and w/2: A at the p1 end, B at the p2 end.
struct CrossWalkFrame {
    V3 p1, d;  // the start and the unit direction to p2
    double L = 0;
    V3 A[4], B[4];
    Edge edges[4];
};

// Step 1: the end directions (updated in place) and the frame; false when there is nothing to
// build: a crossing of no length, or one whose ends run along Z.
bool FrameCrossWalk(CrossWalkFrame& f, const V3& p1, const V3& p2, V3& e1, V3& e2, int mode, int alignToSidewalk,
                    double width, double sideLineWidth, const CSys<double>& cs)
{
    // A crossing of no length has no direction to build along.
    const double L = (p2 - p1).Length();
    if (L <= kZero) return false;
    const V3 d = (p2 - p1) * (1.0 / L);
    const V3 zd = cs.K.Cross(d);
    if (!alignToSidewalk || mode == CROSS_ZEBRA) {
        e1 = zd;
        e2 = zd;
    } else {
        if (e1.Length() <= kZero) e1 = zd;
        if (e2.Length() <= kZero) e2 = zd;
    }
    // An end running along the crossing has no skew to correct: it is put across it.
    const auto skew = [&](const V3& e) { return e.Length() > kZero ? e.Cross(d).Length() / e.Length() : 0.0; };
    if (skew(e1) < 1e-6) e1 = zd;
    if (skew(e2) < 1e-6) e2 = zd;
    if (e1.Dot(e2) < 0) e2 = e2 * -1.0;
    const double s1 = skew(e1), s2 = skew(e2);
    if (s1 < 1e-6 || s2 < 1e-6) return false;  // Z along the crossing: no plane to build in
    const double k1 = 1.0 / s1, k2 = 1.0 / s2;
    const double hw = width / 2, w = sideLineWidth;
    const double at[4] = {-hw, -hw + w, hw - w, hw};
    for (int i = 0; i < 4; ++i) {
        f.A[i] = p1 + e1 * (at[i] * k1);
        f.B[i] = p2 + e2 * (at[i] * k2);
    }
    const V3 dL = UnitOrZero(f.B[0] - f.A[0]), dR = UnitOrZero(f.B[3] - f.A[3]);
    for (int i = 0; i < 4; ++i) f.edges[i] = Edge{f.A[i], i < 2 ? dL : dR, (f.B[i] - f.A[i]).Length()};
    f.p1 = p1;
    f.d = d;
    f.L = L;
    return true;
}

// The pattern and its sizes.
struct CrossWalkSettings {
    int mode, fitToLength;
    double lineWidth, lineSpace, zebraOffset, sideLineLength, sideLineSpace;
};

// Steps 2 and 3: the bars along the frame's edges and the pattern's shapes, each a polygon.
class CrossWalkShapes {
public:
    std::vector<std::vector<V3>> shapes;

    CrossWalkShapes(const CrossWalkFrame& f, const CrossWalkSettings& p) : m_f(f), m_p(p)
    {
        m_u = p.lineWidth + p.lineSpace;
        m_n = m_u > kZero ? int(std::floor(f.L / m_u)) : 0;
        m_count = m_n;
        if (!p.fitToLength && m_u > kZero && f.L > m_n * m_u + p.lineWidth + p.lineSpace / 2) ++m_count;
    }

    void Build()
    {
        switch (m_p.mode) {
            case CROSS_SOLID:
                Quad(m_f.A[0], m_f.A[3], m_f.B[3], m_f.B[0]);
                break;
            case CROSS_STANDARD:
                SideLines();
                break;
            case CROSS_CONTINENTAL:
                Bars(m_f.edges[0], m_f.edges[3]);
                break;
            case CROSS_DASHED:
                Dashes();
                break;
            case CROSS_ZEBRA:
                ZebraBars();
                SideLines();
                break;
            case CROSS_LADDER:
                SideLines();
                Bars(m_f.edges[1], m_f.edges[2]);
                break;
            default:
                break;
        }
    }

private:
    // The pattern unit along an edge, and its bar and space parts.
    struct Unit {
        double unit = 0, bar = 0, space = 0;
    };

    Unit UnitOf(const Edge& e) const
    {
        Unit r;
        if (m_u <= kZero) return r;
        if (m_p.fitToLength) {
            if (m_n <= 0) return r;
            r.unit = e.len / m_n;
        } else {
            r.unit = e.len / (m_f.L / m_u);
        }
        r.bar = r.unit * m_p.lineWidth / m_u;
        r.space = r.unit * m_p.lineSpace / m_u;
        return r;
    }

    void Quad(const V3& a, const V3& b, const V3& c, const V3& e) { shapes.push_back({a, b, c, e}); }

    void SideLines()
    {
        Quad(m_f.A[0], m_f.A[1], m_f.B[1], m_f.B[0]);
        Quad(m_f.A[2], m_f.A[3], m_f.B[3], m_f.B[2]);
    }

    // Bars from edge a across to edge b, half a space in from the ends.
    void Bars(const Edge& a, const Edge& b)
    {
        const Unit l = UnitOf(a), r = UnitOf(b);
        for (int j = 0; j < m_count && l.unit > 0; ++j) {
            const double a0 = l.space / 2 + j * l.unit, b0 = r.space / 2 + j * r.unit;
            Quad(a.At(a0), b.At(b0), b.At(b0 + r.bar), a.At(a0 + l.bar));
        }
    }

    // Dashes along each side line.
    void Dashes()
    {
        const double len = m_p.sideLineLength, space = m_p.sideLineSpace;
        const double du = len + space;
        if (du <= kZero) return;
        const auto strip = [&](const Edge& a, const Edge& b, double innerLen) {
            const int m = int(std::floor((innerLen + len) / du));
            if (m < 1) return;
            const double ua = a.len / m, ub = b.len / m;
            for (int j = 0; j < m; ++j) {
                const double ta = ua * space / du / 2 + j * ua, tb = ub * space / du / 2 + j * ub;
                Quad(a.At(ta), b.At(tb), b.At(tb + ub * len / du), a.At(ta + ua * len / du));
            }
        };
        strip(m_f.edges[0], m_f.edges[1], m_f.edges[1].len);
        strip(m_f.edges[2], m_f.edges[3], m_f.edges[2].len);
    }

    // Bars shifted by the zebra offset, clipped to the end lines.
    void ZebraBars()
    {
        const Edge& e1 = m_f.edges[1];
        const Edge& e2 = m_f.edges[2];
        const Unit a = UnitOf(e1), b = UnitOf(e2);
        if (!(a.unit > 0)) return;
        const double offset = m_p.zebraOffset;
        const int r = int(std::ceil(offset / m_u));
        // The bars end at the end lines: every edge runs along d here.
        for (int j = -r; j < m_count + r; ++j) {
            const double t0 = j * a.unit, s0 = j * b.unit + offset;
            std::vector<V3> bar = {e1.At(t0), e2.At(s0), e2.At(s0 + b.bar), e1.At(t0 + a.bar)};
            bar = ClipAlong(bar, m_f.p1, m_f.d, 0.0, m_f.L);
            if (bar.size() < 3) continue;
            double area = 0;
            for (size_t k = 1; k + 1 < bar.size(); ++k) area += (bar[k] - bar[0]).Cross(bar[k + 1] - bar[0]).Length();
            if (area > kZero) shapes.push_back(bar);
        }
    }

    const CrossWalkFrame& m_f;
    const CrossWalkSettings& m_p;
    double m_u = 0;   // the bar and its space
    int m_n = 0;      // whole units in the length
    int m_count = 0;  // bars drawn
};

// Step 4, curves: one closed polyline per shape.
void WriteCrossWalkCurves(Elements& elem, const std::vector<std::vector<V3>>& shapes, int sketchColor)
{
    Curs out(&elem);
    for (const auto& p : shapes) {
        VectorArray<V3, double> pos;
        for (const V3& q : p) pos.Add(q, 8);
        out.AddPolyLine(pos, true, sketchColor, 16);
    }
    elem.WriteCurs(out.curs, out.pnts, "CrossWalk", nullptr);
}

// Step 4, polygons: one per shape, its UVs aligned with normal, of the crossing's material.
void WriteCrossWalkPolygons(Elements& elem, const std::vector<std::vector<V3>>& shapes, const V3& normal,
                            int sketchColor, int matI)
{
    Polys mesh(elem);
    for (const auto& p : shapes) {
        VectorArray<V3, double> pos;
        DynamicArray<int> idx;
        for (size_t k = 0; k < p.size(); ++k) {
            pos.Add(p[k], 8);
            idx.Add(int(k), 8);
        }
        if (!mesh.AddPol(pos, idx, 16)) continue;
        const int pi = mesh.pols.Count() - 1;
        mesh.AlignPolygonUV(pi, normal);
        mesh.pols[pi]->SetElemSketchMat(-1, sketchColor, matI, -1);
    }
    if (mesh.pols.Count() > 0) elem.WritePolys(mesh.pols, mesh.uvMaps, nullptr);
}

}  // namespace

void GObj::buildCrossWalk(int geomType, const Vec3<double>& p1, const Vec3<double>& p2, Vec3<double>& e1,
                          Vec3<double>& e2, int mode, int fitToLength, int alignToSidewalk, double width,
                          double crossLineWidth, double crossLineSpace, double zebraOffset, double sideLineLength,
                          double sideLineWidth, double sideLineSpace, CSys<double>& cs, int sketchColor, double)
{
    const int matI = geomType == 1 ? m_elem.AddMatNameUniq("CrossWalk", V3(1, 1, 1), 4) : -1;
    CrossWalkFrame frame;
    if (!FrameCrossWalk(frame, p1, p2, e1, e2, mode, alignToSidewalk, width, sideLineWidth, cs)) return;
    const CrossWalkSettings settings{mode,        fitToLength,    crossLineWidth, crossLineSpace,
                                     zebraOffset, sideLineLength, sideLineSpace};
    CrossWalkShapes walk(frame, settings);
    walk.Build();
    if (walk.shapes.empty()) return;
    if (geomType == 0) WriteCrossWalkCurves(m_elem, walk.shapes, sketchColor);
    else if (geomType == 1) WriteCrossWalkPolygons(m_elem, walk.shapes, cs.K, sketchColor, matI);
}
