// Road markings of the geometry object: road lines along curves and pedestrian crossings.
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

void GObj::buildCrossWalk(int geomType, const Vec3<double>& p1, const Vec3<double>& p2, Vec3<double>& e1,
                          Vec3<double>& e2, int mode, int fitToLength, int alignToSidewalk, double width,
                          double crossLineWidth, double crossLineSpace, double zebraOffset, double sideLineLength,
                          double sideLineWidth, double sideLineSpace, CSys<double>& cs, int sketchColor, double)
{
    const int matI = geomType == 1 ? m_elem.AddMatNameUniq("CrossWalk", V3(1, 1, 1), 4) : -1;
    // A crossing of no length has no direction to build along.
    const double L = (p2 - p1).Length();
    if (L <= kZero) return;
    const V3 d = (p2 - p1) * (1.0 / L);
    const V3 zd = cs.K.Cross(d);

    // 1. The end directions and the frame.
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
    if (s1 < 1e-6 || s2 < 1e-6) return;  // Z along the crossing: no plane to build in
    const double k1 = 1.0 / s1, k2 = 1.0 / s2;
    const double hw = width / 2, w = sideLineWidth;
    const double at[4] = {-hw, -hw + w, hw - w, hw};
    V3 A[4], B[4];
    for (int i = 0; i < 4; ++i) {
        A[i] = p1 + e1 * (at[i] * k1);
        B[i] = p2 + e2 * (at[i] * k2);
    }
    const V3 dL = UnitOrZero(B[0] - A[0]), dR = UnitOrZero(B[3] - A[3]);
    Edge edges[4];
    for (int i = 0; i < 4; ++i) edges[i] = Edge{A[i], i < 2 ? dL : dR, (B[i] - A[i]).Length()};

    std::vector<std::vector<V3>> pieces;
    const auto quad = [&](const V3& a, const V3& b, const V3& c, const V3& e) { pieces.push_back({a, b, c, e}); };
    const auto sideLines = [&] {
        quad(A[0], A[1], B[1], B[0]);
        quad(A[2], A[3], B[3], B[2]);
    };

    // 2. The bars.
    const double u = crossLineWidth + crossLineSpace;
    const int n = u > kZero ? int(std::floor(L / u)) : 0;
    int count = n;
    if (!fitToLength && u > kZero && L > n * u + crossLineWidth + crossLineSpace / 2) ++count;
    // The pattern unit along an edge, and its bar and space parts.
    struct Unit {
        double unit = 0, bar = 0, space = 0;
    };
    const auto unitOf = [&](const Edge& e) {
        Unit r;
        if (u <= kZero) return r;
        if (fitToLength) {
            if (n <= 0) return r;
            r.unit = e.len / n;
        } else {
            r.unit = e.len / (L / u);
        }
        r.bar = r.unit * crossLineWidth / u;
        r.space = r.unit * crossLineSpace / u;
        return r;
    };

    // 3. The pattern.
    switch (mode) {
        case CROSS_SOLID:
            quad(A[0], A[3], B[3], B[0]);
            break;
        case CROSS_STANDARD:
            sideLines();
            break;
        case CROSS_CONTINENTAL: {
            const Unit l = unitOf(edges[0]), r = unitOf(edges[3]);
            for (int j = 0; j < count && l.unit > 0; ++j) {
                const double a0 = l.space / 2 + j * l.unit, b0 = r.space / 2 + j * r.unit;
                quad(edges[0].At(a0), edges[3].At(b0), edges[3].At(b0 + r.bar), edges[0].At(a0 + l.bar));
            }
            break;
        }
        case CROSS_DASHED: {
            const double du = sideLineLength + sideLineSpace;
            if (du <= kZero) break;
            const auto strip = [&](const Edge& a, const Edge& b, double innerLen) {
                const int m = int(std::floor((innerLen + sideLineLength) / du));
                if (m < 1) return;
                const double ua = a.len / m, ub = b.len / m;
                for (int j = 0; j < m; ++j) {
                    const double ta = ua * sideLineSpace / du / 2 + j * ua, tb = ub * sideLineSpace / du / 2 + j * ub;
                    quad(a.At(ta), b.At(tb), b.At(tb + ub * sideLineLength / du), a.At(ta + ua * sideLineLength / du));
                }
            };
            strip(edges[0], edges[1], edges[1].len);
            strip(edges[2], edges[3], edges[2].len);
            break;
        }
        case CROSS_ZEBRA: {
            const Unit a = unitOf(edges[1]), b = unitOf(edges[2]);
            if (a.unit > 0) {
                const int r = int(std::ceil(zebraOffset / u));
                // The bars end at the end lines: every edge runs along d here.
                for (int j = -r; j < count + r; ++j) {
                    const double t0 = j * a.unit, s0 = j * b.unit + zebraOffset;
                    std::vector<V3> bar = {edges[1].At(t0), edges[2].At(s0), edges[2].At(s0 + b.bar),
                                           edges[1].At(t0 + a.bar)};
                    bar = ClipAlong(bar, p1, d, 0.0, L);
                    if (bar.size() < 3) continue;
                    double area = 0;
                    for (size_t k = 1; k + 1 < bar.size(); ++k)
                        area += (bar[k] - bar[0]).Cross(bar[k + 1] - bar[0]).Length();
                    if (area > kZero) pieces.push_back(bar);
                }
            }
            sideLines();
            break;
        }
        case CROSS_LADDER: {
            sideLines();
            const Unit a = unitOf(edges[1]), b = unitOf(edges[2]);
            for (int j = 0; j < count && a.unit > 0; ++j) {
                const double t0 = a.space / 2 + j * a.unit, s0 = b.space / 2 + j * b.unit;
                quad(edges[1].At(t0), edges[2].At(s0), edges[2].At(s0 + b.bar), edges[1].At(t0 + a.bar));
            }
            break;
        }
        default:
            break;
    }
    if (pieces.empty()) return;

    // 4. Output.
    if (geomType == 0) {
        Curs out(&m_elem);
        for (const auto& p : pieces) {
            VectorArray<V3, double> pos;
            for (const V3& q : p) pos.Add(q, 8);
            out.AddPolyLine(pos, true, sketchColor, 16);
        }
        m_elem.WriteCurs(out.curs, out.pnts, "CrossWalk", nullptr);
        return;
    }
    if (geomType != 1) return;
    Polys mesh(m_elem);
    for (const auto& p : pieces) {
        VectorArray<V3, double> pos;
        DynamicArray<int> idx;
        for (size_t k = 0; k < p.size(); ++k) {
            pos.Add(p[k], 8);
            idx.Add(int(k), 8);
        }
        if (!mesh.AddPol(pos, idx, 16)) continue;
        const int pi = mesh.pols.Count() - 1;
        mesh.AlignPolygonUV(pi, cs.K);
        mesh.pols[pi]->SetElemSketchMat(-1, sketchColor, matI, -1);
    }
    if (mesh.pols.Count() > 0) m_elem.WritePolys(mesh.pols, mesh.uvMaps, nullptr);
}
