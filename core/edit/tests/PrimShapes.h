// The shapes every generator test runs over: each with its builder and the volume its solid
// encloses (the prism, cone, tube and arc formulas, the sphere's exact polyhedron).
#pragma once

#include "core/edit/PrimObj.h"
#include "core/foundation/VEC.h"
#include "core/options/Options.h"

#include <cmath>
#include <functional>
#include <vector>

namespace prim_test {

using V3 = Vec3<double>;

// One shape of the closure table: how to build it and the volume it must enclose.
struct Shape {
    const char* name;
    std::function<void(_PrimObj&, st_UV_OPTIONS&)> build;
    double volume;
};

// The N-gon prism of radii (a, b): the elliptic ring is an affine image of the regular one.
inline double Prism(double a, double b, int sides, double h)
{
    const int n = 4 * sides;
    return n / 2.0 * a * b * std::sin(2 * M_PI / n) * std::fabs(h);
}

// The unit sphere's polyhedron of n segments per quarter, summed as tetrahedra from the centre
// over its bands: (1/6) det per triangle of each planar trapezoid.
inline double UnitSpherePolyhedron(int n)
{
    const auto p = [&](int i, int j) {
        const double lon = i * 2 * M_PI / (4 * n), lat = j * M_PI / (2 * n) - M_PI / 2;
        return V3(std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat));
    };
    const auto tet = [](const V3& a, const V3& b, const V3& c) { return a.Dot(b.Cross(c)) / 6; };
    double v = 0;
    for (int j = 0; j < 2 * n; ++j) {
        const V3 a = p(0, j), b = p(1, j), c = p(1, j + 1), d = p(0, j + 1);
        v += 4 * n * (tet(a, b, c) + tet(a, c, d));
    }
    return v;
}

inline std::vector<Shape> Shapes()
{
    std::vector<Shape> out;
    const auto add = [&](const char* name, double volume, std::function<void(_PrimObj&, st_UV_OPTIONS&)> f) {
        out.push_back({name, f, volume});
    };
    for (double d : {1.5, -1.5}) {
        for (double w : {2.0, -2.0}) {
            add("box", 2 * 3 * 1.5,
                [=](_PrimObj& o, st_UV_OPTIONS& uv) { o.AllocBox(0, 0, w, 3, d, -1, nullptr, uv); });
            add("pyramid", 2 * 3 * 1.5 / 3,
                [=](_PrimObj& o, st_UV_OPTIONS& uv) { o.AllocBox(0, 1, w, -3, d, -1, nullptr, uv); });
        }
        for (int sides : {1, 2, 4}) {
            const double A = 1, B = 0.5;
            const auto cyl = [=](int prim, int mode, double off) {
                return [=](_PrimObj& o, st_UV_OPTIONS& uv) {
                    o.AllocCylinder(0, prim, mode, A, &B, d, off, sides, -1, nullptr, uv);
                };
            };
            add("cylinder", Prism(A, A, sides, d), cyl(0, 0, 0.2));
            add("cone", Prism(A, A, sides, d) / 3, cyl(1, 1, 0.2));
            add("elliptic cylinder", Prism(A, B, sides, d), cyl(0, 3, 0.2));
            add("elliptic cone", Prism(A, B, sides, d) / 3, cyl(1, 3, 0.2));
            for (double off : {0.2, -0.2}) {
                add("tube", std::fabs(Prism(A, A, sides, d) - Prism(A + off, A + off, sides, d)), cyl(2, 0, off));
                add("elliptic tube", std::fabs(Prism(A, B, sides, d) - Prism(A + off, B + off, sides, d)),
                    cyl(2, 3, off));
            }
            for (double a : {M_PI / 3, -M_PI / 3, 5 * M_PI / 4, -5 * M_PI / 4, 2 * M_PI, -2 * M_PI}) {
                const double r = 1.5, wid = 0.5;
                const int nseg = sides * int(std::ceil(std::fabs(a) / (M_PI / 2) - 1e-12));
                const double s = nseg * std::fabs(std::sin(a / nseg)) / 2 * std::fabs(d);
                add("arc band", s * ((r + wid) * (r + wid) - r * r), [=](_PrimObj& o, st_UV_OPTIONS& uv) {
                    o.AllocArcSection(0, r, a, wid, d, sides, -1, nullptr, uv);
                });
                add("arc band inward", s * (r * r - (r - wid) * (r - wid)), [=](_PrimObj& o, st_UV_OPTIONS& uv) {
                    o.AllocArcSection(0, r, a, -wid, d, sides, -1, nullptr, uv);
                });
                add("pie", s * r * r,
                    [=](_PrimObj& o, st_UV_OPTIONS& uv) { o.AllocArcSection(0, r, a, 0, d, sides, -1, nullptr, uv); });
            }
        }
    }
    for (int n = 1; n <= 4; ++n) {
        const double rz = 0.75;
        add("sphere", UnitSpherePolyhedron(n) * 2 * 2 * rz,
            [=](_PrimObj& o, st_UV_OPTIONS& uv) { o.AllocSphere(0, 0, 2, nullptr, -rz, n, -1, nullptr, uv); });
        add("ellipsoid", UnitSpherePolyhedron(n) * 2 * 1 * 3, [=](_PrimObj& o, st_UV_OPTIONS& uv) {
            const double b = -1;
            o.AllocSphere(0, 3, 2, &b, 3, n, -1, nullptr, uv);
        });
    }
    return out;
}

}  // namespace prim_test
