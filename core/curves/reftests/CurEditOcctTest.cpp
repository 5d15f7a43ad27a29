// Corner rounding against OpenCASCADE's circles tangent to two lines, or to a line and a circle,
// of a given radius: our fillet arc must start and end on the tangency points of one of them.
#include <gtest/gtest.h>
#include <GccAna_Circ2d2TanRad.hxx>
#include <GccEnt.hxx>
#include <GccEnt_QualifiedCirc.hxx>
#include <GccEnt_QualifiedLin.hxx>
#include <gp_Circ2d.hxx>
#include <gp_Dir2d.hxx>
#include <gp_Lin2d.hxx>

#include <cmath>
#include <limits>

#include "core/cell/values/EnumCells.h"
#include "core/curves/Curs.h"

namespace {

using V3 = Vec3<double>;
using Seg = BaseSegment<double>;

V3 At(const Seg& s, double t)
{
    V3 p;
    s.CalcPnt(p, t);
    return p;
}

// The fillet of a curve rounded at its one corner: the middle of its three segments.
const Seg* FilletOf(const Curs& out)
{
    if (out.curs.Count() != 1 || out.curs[0]->segs.Count() != 3) return nullptr;
    const Seg* s = out.curs[0]->segs[1];
    return s->IsLine() ? nullptr : s;
}

// The largest distance of the arc's ends from the tangency points of the closest solution.
double Deviation(const GccAna_Circ2d2TanRad& sol, const Seg& arc)
{
    const V3 a = At(arc, arc.StartT()), b = At(arc, arc.EndT());
    double best = std::numeric_limits<double>::max();
    for (int i = 1; i <= sol.NbSolutions(); ++i) {
        double u, v;
        gp_Pnt2d p1, p2;
        sol.Tangency1(i, u, v, p1);
        sol.Tangency2(i, u, v, p2);
        auto d = [](const V3& x, const gp_Pnt2d& p) { return std::hypot(x.x - p.X(), x.y - p.Y()); };
        const double fwd = std::fmax(d(a, p1), d(b, p2)), rev = std::fmax(d(a, p2), d(b, p1));
        best = std::fmin(best, std::fmin(fwd, rev));
    }
    return best;
}

TEST(CurEditOcct, StraightCornersMatchTangentCircles)
{
    struct Case {
        double angle;  // the turn at the corner, degrees
        double radius;
    };
    const Case cases[] = {{30, 1}, {90, 1}, {120, 0.5}, {170, 0.2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.angle);
        const double a = k.angle * M_PI / 180;
        const V3 p0(-4, 0, 0), p1(0, 0, 0), p2(4 * std::cos(a), 4 * std::sin(a), 0);
        Curs set;
        VectorArray<V3, double> pts;
        pts.Add(p0, 3);
        pts.Add(p1, 3);
        pts.Add(p2, 3);
        set.AddPolyLine(pts, false, 1, 1);
        Container<DynamicArray<double>> radii;
        DynamicArray<double>* r = new DynamicArray<double>();
        r->Add(k.radius, 2);
        r->Add(0.0, 2);
        radii.Move(r, 1);
        Curs out;
        set.RoundCorn(out, nullptr, radii, ec_RoundMode(0), 1e-9);
        const Seg* arc = FilletOf(out);
        ASSERT_NE(arc, nullptr);
        const gp_Lin2d l1(gp_Pnt2d(p0.x, p0.y), gp_Dir2d(1, 0));
        const gp_Lin2d l2(gp_Pnt2d(0, 0), gp_Dir2d(std::cos(a), std::sin(a)));
        const GccAna_Circ2d2TanRad sol(GccEnt::Unqualified(l1), GccEnt::Unqualified(l2), k.radius, 1e-12);
        ASSERT_TRUE(sol.IsDone());
        EXPECT_LT(Deviation(sol, *arc), 1e-9);
    }
}

TEST(CurEditOcct, LineIntoArcMatchesTangentCircle)
{
    for (double radius : {0.5, 1.0, 2.0}) {
        SCOPED_TRACE(radius);
        // A line along x into a quarter circle about (4, 0) leaving the joint straight up.
        Curs set;
        const int c = set.AddEmptyCur(1, -1, 1);
        set.AddLineSeg(c, V3(-4, 0, 0), V3(0, 0, 0), 1);
        set.AddArcSeg(c, V3(0, 0, 0), V3(0, 4, 0), V3(4, 4, 0), 1);
        Container<DynamicArray<double>> radii;
        DynamicArray<double>* r = new DynamicArray<double>();
        r->Add(radius, 2);
        r->Add(0.0, 2);
        radii.Move(r, 1);
        Curs out;
        set.RoundCorn(out, nullptr, radii, ec_RoundMode(0), 1e-9);
        const Seg* arc = FilletOf(out);
        ASSERT_NE(arc, nullptr);
        const gp_Lin2d line(gp_Pnt2d(-4, 0), gp_Dir2d(1, 0));
        const gp_Circ2d circle(gp_Ax2d(gp_Pnt2d(4, 0), gp_Dir2d(1, 0)), 4);
        const GccAna_Circ2d2TanRad sol(GccEnt::Unqualified(circle), GccEnt::Unqualified(line), radius, 1e-12);
        ASSERT_TRUE(sol.IsDone());
        EXPECT_LT(Deviation(sol, *arc), 1e-7);
    }
}

}  // namespace
