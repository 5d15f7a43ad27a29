// Hashes of what the curve booleans make of seeded scenes: GObj::RT_CURS_bool in each mode over
// the circle tool benchmark's ring of squares and its circle (Top and XY planes), random circles
// against a circle, random polygons against a polygon and an ellipse; GObj::BoolCurs over random
// squares in a recording host. FNV-1a over the output curves, the removed lists, the cut points
// and what the host was given. A speed-up of the booleans must leave them as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/curves/tests/CursTestUtil.h"
#include "core/scene/Ucs.h"
#include "core/scene/tests/GObjEditHost.h"

using namespace gobj_test;
using curs_test::ExpectTotal;
using curs_test::Hash;
using curs_test::Report;
using curs_test::Uniform;

namespace {

constexpr double kTol = 1e-4;
constexpr double kPi = 3.141592653589793;
using Cases = std::vector<std::pair<std::string, std::uint64_t>>;

const e_RTBOOL kModes[] = {RTBOOL_ADD, RTBOOL_SUB, RTBOOL_INT, RTBOOL_CUT};
const char* const kModeNames[] = {"add", "sub", "int", "cut"};

// cs moved to a point given in its own plane.
CSys<double> At(const CSys<double>& cs, double x, double y)
{
    CSys<double> c = cs;
    c.origin = cs.origin + cs.I * x + cs.J * y;
    return c;
}

// A closed polyline in cs's plane through the given plane points.
void AddPlaneLoop(Curs& c, const CSys<double>& cs, const std::vector<std::pair<double, double>>& pts)
{
    VectorArray<V3, double> p;
    for (const auto& [x, y] : pts) p.Add(cs.origin + cs.I * x + cs.J * y, 8);
    c.AddPolyLine(p, true, 1, 8);
}

void AddPlaneCircle(Curs& c, const CSys<double>& cs, double x, double y, double r)
{
    const int i = c.AddCircle(r, -1, 8);
    if (i >= 0) c.TransfCurve(At(cs, x, y), i);
}

// RT_CURS_bool of the object's curves (its loops the same curves) against cutter, hashed.
std::uint64_t Bool(Curs& own, Curs& cutter, e_RTBOOL mode, const CSys<double>& cs)
{
    RecElements host;
    GObj obj(host);
    obj.m_curs.AddCurs(own);
    Curs loops;
    loops.AddCurs(own);
    Curs out;
    DynamicArray<int> removed;
    VectorArray<V3, double> cuts;
    obj.RT_CURS_bool(out, &removed, loops, cutter, mode, kTol, cs, &cuts);
    Hash h;
    h.Curves(out);
    h.List(removed);
    h.Int(cuts.m_count);
    for (int k = 0; k < cuts.m_count; ++k) h.Point(cuts.m_array[k]);
    return h.h;
}

// The benchmark's scene: n unit squares round a ring, the circle of the ring's radius.
void Ring(Cases& cases, int n, const CSys<double>& cs, const std::string& plane)
{
    const double r = std::max(3.0, n / kPi);
    for (int m = 0; m < 4; ++m) {
        Curs own, cutter;
        for (int k = 0; k < n; ++k) {
            const double a = kPi * (2 * k + 1) / n, x = r * std::cos(a) - 0.5, y = r * std::sin(a) - 0.5;
            AddPlaneLoop(own, cs, {{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}});
        }
        AddPlaneCircle(cutter, cs, 0, 0, r);
        cases.emplace_back("ring " + plane + " " + std::to_string(n) + " " + kModeNames[m],
                           Bool(own, cutter, kModes[m], cs));
    }
}

// A convex polygon of k corners round (x, y), its radii drawn from [r0, r1).
std::vector<std::pair<double, double>> Polygon(std::mt19937_64& g, double x, double y, int k, double r0, double r1)
{
    std::vector<std::pair<double, double>> p;
    const double turn = Uniform(g, 0, 2 * kPi);
    for (int j = 0; j < k; ++j) {
        const double a = turn + 2 * kPi * j / k, r = Uniform(g, r0, r1);
        p.emplace_back(x + r * std::cos(a), y + r * std::sin(a));
    }
    return p;
}

}  // namespace

TEST(GObjCurvesHash, RingOfSquaresAgainstACircleIsUnchanged)
{
    Cases cases;
    for (int n : {6, 10, 40}) {
        Ring(cases, n, Ucs::GroundCSys(), "top");
        Ring(cases, n, PlaneXY(), "xy");
    }
    ExpectTotal(Report(cases), 0x775065508b63091dull);
}

TEST(GObjCurvesHash, SeededCirclesAndPolygonsAreUnchanged)
{
    Cases cases;
    for (int n : {2, 5, 12})
        for (unsigned seed = 1; seed <= 3; ++seed)
            for (int m = 0; m < 4; ++m) {
                const std::string tag = std::to_string(n) + " s" + std::to_string(seed) + " " + kModeNames[m];
                const CSys<double> cs = PlaneXY();
                {
                    std::mt19937_64 g(seed * 1000 + n);
                    Curs own, cutter;
                    for (int k = 0; k < n; ++k)
                        AddPlaneCircle(own, cs, Uniform(g, -4, 4), Uniform(g, -4, 4), Uniform(g, 0.5, 2));
                    AddPlaneCircle(cutter, cs, Uniform(g, -2, 2), Uniform(g, -2, 2), Uniform(g, 1.5, 4));
                    cases.emplace_back("circles " + tag, Bool(own, cutter, kModes[m], cs));
                }
                {
                    std::mt19937_64 g(seed * 2000 + n);
                    Curs own, cutter;
                    for (int k = 0; k < n; ++k)
                        AddPlaneLoop(own, cs,
                                     Polygon(g, Uniform(g, -4, 4), Uniform(g, -4, 4), 3 + int(g() % 5), 0.5, 2));
                    AddPlaneLoop(cutter, cs, Polygon(g, Uniform(g, -1, 1), Uniform(g, -1, 1), 7, 2, 4));
                    cases.emplace_back("polygons " + tag, Bool(own, cutter, kModes[m], cs));
                }
                {
                    std::mt19937_64 g(seed * 3000 + n);
                    Curs own, cutter;
                    for (int k = 0; k < n; ++k)
                        AddPlaneLoop(own, cs, Polygon(g, Uniform(g, -4, 4), Uniform(g, -4, 4), 4, 0.8, 1.6));
                    const int e = cutter.AddEllipse(Uniform(g, 2, 4), Uniform(g, 1, 2), -1, 8);
                    CSys<double> turned = At(cs, Uniform(g, -1, 1), Uniform(g, -1, 1));
                    const double a = Uniform(g, 0, kPi);
                    turned.I = V3(std::cos(a), std::sin(a), 0);
                    turned.J = V3(-std::sin(a), std::cos(a), 0);
                    if (e >= 0) cutter.TransfCurve(turned, e);
                    cases.emplace_back("ellipse " + tag, Bool(own, cutter, kModes[m], cs));
                }
            }
    ExpectTotal(Report(cases), 0x4822009fa3dc7c11ull);
}

// The region boolean of the bool tool: a picked square with the others, in a recording host.
TEST(GObjCurvesHash, RegionBooleanOfSeededSquaresIsUnchanged)
{
    Cases cases;
    for (int n : {3, 8, 16})
        for (unsigned seed = 1; seed <= 3; ++seed)
            for (int m = 0; m < 3; ++m) {
                std::mt19937_64 g(seed * 4000 + n);
                RecElements host;
                for (int k = 0; k < n; ++k) {
                    const double x = Uniform(g, -3, 3), y = Uniform(g, -3, 3);
                    AddHostLoop(host, Square(x, y, x + Uniform(g, 0.5, 2.5), y + Uniform(g, 0.5, 2.5)));
                }
                GObj obj(host);
                obj.Alloc(OBJ_ALLOC_CURS);
                const bool done =
                    obj.BoolCurs(CurPick<double>(int(g() % n), 0, -1, 0.5), kModes[m], kTol, PlaneXY(), PAXIS_NONE);
                Hash h;
                h.Int(done);
                for (int e : host.Removed()) h.Int(e);
                h.Int(long(host.curves.size()));
                for (const std::vector<WSeg>& c : host.curves) {
                    h.Int(long(c.size()));
                    for (const WSeg& s : c) {
                        h.Point(s.a);
                        h.Point(s.mid);
                        h.Point(s.b);
                    }
                }
                cases.emplace_back("region " + std::to_string(n) + " s" + std::to_string(seed) + " " + kModeNames[m],
                                   h.h);
            }
    ExpectTotal(Report(cases), 0xf5a9ae1f22f39165ull);
}
