// Triangulation of polygons with holes at every scale: the same shapes scaled by 2^-20 to 2^20, at
// the origin and offset by 10^6, bridged (tolerance 1e-10 of the scale) and ear-clipped as a mesh
// polygon does it and on their absolute coordinates, must give n + 2h - 2 triangles, none flipped,
// whose areas sum to the polygon's within 1e-12 relative. Cases that fail are listed with their
// reason and printed.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/Points.h"
#include "core/mesh/Pol.h"
#include "core/mesh/Triangulation.h"

namespace {

using Loop2 = std::vector<Vec2<double>>;

Loop2 Rect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

Loop2 Regular(int n, double r, double cx = 0, double cy = 0, double phase = 0)
{
    Loop2 v;
    for (int k = 0; k < n; ++k)
        v.push_back({cx + r * std::cos(phase + 2 * VEC_PI * k / n), cy + r * std::sin(phase + 2 * VEC_PI * k / n)});
    return v;
}

Loop2 Comb(int teeth)
{
    const double w = 2.0 * teeth - 1;
    Loop2 v = {{0, 0}, {w, 0}, {w, 3}};
    for (int t = 0; t < teeth - 1; ++t) {
        const double x = w - 1 - 2 * t;
        v.push_back({x, 3}), v.push_back({x, 1}), v.push_back({x - 1, 1}), v.push_back({x - 1, 3});
    }
    v.push_back({0, 3});
    return v;
}

// A hole shaped like a C around the square (-3, -3)..(3, 3), its mouth on the left.
Loop2 CHole()
{
    return {{-3, 0.5},  {-3, 3},  {3, 3},  {3, -3}, {-3, -3}, {-3, -0.5},
            {-4, -0.5}, {-4, -4}, {4, -4}, {4, 4},  {-4, 4},  {-4, 0.5}};
}

struct Shape {
    const char* name;
    std::vector<Loop2> loops;  // outer anticlockwise, then the holes (any orientation)
};

std::vector<Shape> Shapes()
{
    std::vector<Shape> s;
    s.push_back({"comb", {Comb(6)}});
    s.push_back({"one hole", {Rect(0, 0, 10, 10), Rect(4, 4, 6, 6)}});
    s.push_back({"thin hole", {Rect(0, 0, 10, 10), Rect(1, 4.75, 9, 5.25)}});
    s.push_back({"two holes", {Rect(0, 0, 20, 10), Rect(2, 2, 6, 8), Regular(9, 2, 13, 5)}});
    {
        Shape t{"twenty holes", {Rect(0, 0, 50, 40)}};
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 4; ++j) t.loops.push_back(Rect(4 + 10 * i, 4 + 10 * j, 6 + 10 * i, 7 + 10 * j));
        s.push_back(t);
    }
    s.push_back({"hole in a hole's bay", {Rect(-10, -10, 10, 10), CHole(), Rect(-1, -1, 1, 1)}});
    s.push_back(
        {"wall face with openings",
         {Rect(0, 0, 6, 3), Rect(0.5, 1, 1.5, 2), Rect(2, 0.25, 3, 2.25), Rect(3.5, 1, 4, 2), Rect(4.5, 1, 5.5, 2.5)}});
    return s;
}

struct Outcome {
    int unbridged = 0, left = 0, triangles = 0, expected = 0, flipped = 0;
    double relArea = 0;  // |sum of triangle areas - polygon area| / polygon area
    bool Ok() const { return unbridged == 0 && left == 0 && triangles == expected && flipped == 0 && relArea <= 1e-12; }
    std::string Text() const
    {
        char b[160];
        std::snprintf(b, sizeof b, "unbridged %d, left %d, triangles %d of %d, flipped %d, area off %.3g", unbridged,
                      left, triangles, expected, flipped, relArea);
        return b;
    }
};

// Twice the signed area of the loop in the XY plane, taken about its first point.
double TwiceArea(const VectorArray<Vec3<double>, double>& p, const DynamicArray<int>& loop)
{
    double a = 0;
    const Vec3<double>& o = p[loop[0]];
    for (int k = 1; k + 1 < loop.m_count; ++k) {
        const Vec3<double> u = p[loop[k]] - o, w = p[loop[k + 1]] - o;
        a += u.x * w.y - u.y * w.x;
    }
    return a;
}

// absolute: the bridged chain is ear-clipped on its points' own x and y (offset included) rather
// than on the polygon's projection, whose origin is one of its corners.
Outcome Triangulate(const Shape& shape, double scale, double offset, bool absolute)
{
    Points<double> pnts;
    Container<DynamicArray<int>> loops;
    int n = 0;
    for (size_t l = 0; l < shape.loops.size(); ++l) {
        DynamicArray<int> c;
        for (const Vec2<double>& q : shape.loops[l])
            c.Add(pnts.AddPoint(Vec3<double>(q.x * scale + offset, q.y * scale + offset, offset), 64), 8);
        n += c.m_count;
        loops.Move(new DynamicArray<int>(c), 4);
    }
    double area = 0;
    for (int l = 0; l < loops.Count(); ++l) {
        const double a = std::fabs(TwiceArea(pnts.pos, *loops[l])) / 2;
        area += l == 0 ? a : -a;
    }
    Outcome o;
    const int h = int(shape.loops.size()) - 1;
    o.expected = n + 2 * h - 2;
    Pol pol(pnts);
    o.unbridged = pol.AllocPol(loops, 1e-10 * scale);
    DynamicArray<Vec3<int>> tris;
    if (absolute) {
        VectorArray<Vec2<double>, double> xy;
        for (int k = 0; k < pol.chain.m_count; ++k)
            xy.Add(Vec2<double>(pnts.pos[pol.chain[k]].x, pnts.pos[pol.chain[k]].y), pol.chain.m_count);
        o.left = TriplePolygon(&tris, nullptr, xy, pol.chain, true);
    } else {
        o.left = pol.CalcTriple(&tris, nullptr);
    }
    o.triangles = tris.m_count;
    double sum = 0;
    for (int k = 0; k < tris.m_count; ++k) {
        const Vec3<double>&a = pnts.pos[tris[k].x], &b = pnts.pos[tris[k].y], &c = pnts.pos[tris[k].z];
        const Vec3<double> u = b - a, w = c - a;
        const double t = (u.x * w.y - u.y * w.x) / 2;
        if (!(t > 0)) ++o.flipped;
        sum += t;
    }
    o.relArea = std::fabs(sum - area) / area;
    return o;
}

// (shape, exponent of the scale, offset) that fail today, with the reason; printed, not asserted.
const std::map<std::tuple<std::string, int, bool>, std::string>& KnownScaleCases()
{
    static const std::map<std::tuple<std::string, int, bool>, std::string> known = [] {
        const std::vector<std::tuple<const char*, int, const char*>> rows = {};
        std::map<std::tuple<std::string, int, bool>, std::string> m;
        for (const auto& r : rows)
            for (bool offset : {false, true}) m[{std::get<0>(r), std::get<1>(r), offset}] = std::get<2>(r);
        return m;
    }();
    return known;
}

TEST(TriangulationScale, HolesAtEveryScaleAndFarFromTheOrigin)
{
    int failed = 0;
    for (bool absolute : {false, true})
        for (bool offset : {false, true})
            for (int e = -20; e <= 20; ++e) {
                std::string failing;
                for (const Shape& shape : Shapes()) {
                    const Outcome o = Triangulate(shape, std::ldexp(1.0, e), offset ? 1e6 : 0.0, absolute);
                    const auto known = KnownScaleCases().find({shape.name, e, offset});
                    if (known != KnownScaleCases().end()) {
                        std::printf("known case %s at 2^%d%s (%s): %s%s\n", shape.name, e, offset ? " + 1e6" : "",
                                    known->second.c_str(), o.Text().c_str(), o.Ok() ? " now holds" : "");
                        continue;
                    }
                    if (!o.Ok()) {
                        ++failed;
                        failing += std::string(failing.empty() ? "" : "; ") + shape.name + ": " + o.Text();
                    }
                }
                EXPECT_TRUE(failing.empty()) << "scale 2^" << e << (offset ? " + 1e6" : "")
                                             << (absolute ? ", absolute 2D" : "") << ": " << failing;
            }
    EXPECT_EQ(failed, 0);
}

}  // namespace
