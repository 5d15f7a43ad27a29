// Polygons with holes for the triangulation benchmark and the output hashes: wavy rings with holes,
// walls with rows of openings, seeded polygons with random holes; and the bridged chain and the
// triangles our code makes of one.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/mesh/Triangulation.h"

namespace tri_shapes {

constexpr double kPi = 3.141592653589793;

struct Shape {
    std::vector<std::vector<Vec2<double>>> loops;  // loop 0 the outer loop
    int corners = 0;
};

inline void CountCorners(Shape& s)
{
    s.corners = 0;
    for (const auto& l : s.loops) s.corners += int(l.size());
}

// A wavy ring (concave from 16 corners on) with holes: up to 8 small squares on a circle, or a grid.
inline Shape MakeShape(int n, int holes)
{
    Shape s;
    std::vector<Vec2<double>> outer;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * kPi * k / n;
        const double r = n >= 16 ? 10 * (1 + 0.15 * std::sin(7 * a)) : 10;
        outer.push_back({r * std::cos(a), r * std::sin(a)});
    }
    s.loops.push_back(outer);
    auto square = [&](double cx, double cy, double h, double rot) {
        std::vector<Vec2<double>> q;
        for (int k = 0; k < 4; ++k) {
            const double a = rot + kPi / 2 * k;
            q.push_back({cx + h * std::cos(a), cy + h * std::sin(a)});
        }
        s.loops.push_back(q);
    };
    if (holes <= 8) {
        for (int j = 0; j < holes; ++j) {
            const double a = 2 * kPi * j / holes + 0.2;
            square(4.5 * std::cos(a), 4.5 * std::sin(a), 0.8, 0.3 * j);
        }
    } else {
        // A grid of small squares inside the ring's smallest radius (8.5), as windows in a floor.
        const int cols = int(std::ceil(std::sqrt(double(holes))));
        const double span = 11.0, step = span / cols;
        for (int j = 0; j < holes; ++j) {
            const int r = j / cols, c = j % cols;
            square(-span / 2 + step * (c + 0.5), -span / 2 + step * (r + 0.5), step * 0.3, 0.1);
        }
    }
    CountCorners(s);
    return s;
}

// A wall face with n openings of 0.7 x 0.9 on a 1.5 grid, about three times as many rows as
// columns, in a rectangle; most openings join an opening next to them.
inline Shape MakeWall(int n)
{
    const int cols = int(std::ceil(std::sqrt(n / 3.0))), rows = (n + cols - 1) / cols;
    Shape s;
    const double L = 1.5 * cols + 1, H = 1.5 * rows + 1;
    s.loops.push_back({{0, 0}, {L, 0}, {L, H}, {0, H}});
    for (int k = 0; k < n; ++k) {
        const double x = 0.6 + 1.5 * (k % cols), y = 0.6 + 1.5 * (k / cols);
        s.loops.push_back({{x, y}, {x + 0.7, y}, {x + 0.7, y + 0.9}, {x, y + 0.9}});
    }
    CountCorners(s);
    return s;
}

// n circles of radius 1 as regular polygons of the given corners, 3 apart, 10 a row, in the
// rectangle around them: the curve fill's circle grid.
inline Shape MakeCircles(int n, int corners)
{
    const int rows = (n + 9) / 10;
    Shape s;
    s.loops.push_back({{0, 0}, {31, 0}, {31, 3.0 * rows + 1}, {0, 3.0 * rows + 1}});
    for (int i = 0; i < n; ++i) {
        const double cx = 2.0 + 3.0 * (i % 10), cy = 2.0 + 3.0 * (i / 10);
        std::vector<Vec2<double>> c;
        for (int k = 0; k < corners; ++k)
            c.push_back({cx + std::cos(2 * kPi * k / corners), cy + std::sin(2 * kPi * k / corners)});
        s.loops.push_back(c);
    }
    CountCorners(s);
    return s;
}

// A seeded star-shaped outer loop of 8 to 199 corners with up to 63 holes (triangles to hexagons,
// turned and sized at random) in the cells of a grid inside its smallest radius, some cells empty.
inline Shape SeededShape(std::uint64_t seed)
{
    std::uint64_t x = seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull;
    auto next = [&x]() {
        x ^= x >> 12, x ^= x << 25, x ^= x >> 27;
        return double((x * 0x2545F4914F6CDD1Dull) >> 11) / 9007199254740992.0;  // [0, 1)
    };
    Shape s;
    const int n = 8 + int(next() * 192);
    std::vector<Vec2<double>> outer;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * kPi * (k + 0.4 * next()) / n, r = 10 + 4 * next();
        outer.push_back({r * std::cos(a), r * std::sin(a)});
    }
    s.loops.push_back(outer);
    const int cols = 1 + int(next() * 8);
    const double span = 12.0, step = span / cols;
    for (int r = 0; r < cols; ++r)
        for (int c = 0; c < cols; ++c) {
            if (next() < 0.25) continue;
            const double cx = -span / 2 + step * (c + 0.25 + 0.5 * next());
            const double cy = -span / 2 + step * (r + 0.25 + 0.5 * next());
            const double h = step * (0.1 + 0.15 * next()), rot = 2 * kPi * next();
            const int m = 3 + int(next() * 4);
            std::vector<Vec2<double>> hole;
            for (int k = 0; k < m; ++k)  // clockwise, as a hole runs
                hole.push_back({cx + h * std::cos(rot - 2 * kPi * k / m), cy + h * std::sin(rot - 2 * kPi * k / m)});
            s.loops.push_back(hole);
        }
    CountCorners(s);
    return s;
}

// The shape as a mesh polygon holds it: 3D points, one chain per loop, the projections built once.
struct OurInput {
    VectorArray<Vec3<double>, double> pnts;
    std::vector<std::unique_ptr<DynamicArray<int>>> chains;
    std::unique_ptr<Polygon2D<double>> outer;
    Container<Polygon2D<double>> holes;

    explicit OurInput(const Shape& s)
    {
        for (const auto& l : s.loops) {
            auto c = std::make_unique<DynamicArray<int>>();
            for (const Vec2<double>& p : l) {
                c->Add(pnts.m_count, 64);
                pnts.Add(Vec3<double>(p.x, p.y, 0), 1024);
            }
            chains.push_back(std::move(c));
        }
        outer = std::make_unique<Polygon2D<double>>(pnts, *chains[0], true, true, false, nullptr, false);
        for (size_t h = 1; h < chains.size(); ++h)
            holes.Move(new Polygon2D<double>(pnts, *chains[h], false, true, false, &outer->cs, outer->acw), 16);
    }

    // Bridged chain, its 2D points by chain position, triangles; the triangle count (-1 on leftovers).
    int Run(DynamicArray<int>& chain, VectorArray<Vec2<double>, double>& pts, DynamicArray<Vec3<int>>& tris,
            double tol = 1e-10)
    {
        chain.m_count = 0;
        tris.m_count = 0;
        if (AddPolHolesTemplate(chain, *outer, holes, tol) != 0) return -1;
        pts.ReAlloc(chain.m_count);
        for (int k = 0; k < chain.m_count; ++k)
            outer->cs.CalcPntWorldToCs(pts.m_array[k], pnts.m_array[chain.m_array[k]]);
        if (TriplePolygon(&tris, nullptr, pts, chain, outer->acw) != 0) return -1;
        return tris.m_count;
    }
};

}  // namespace tri_shapes
