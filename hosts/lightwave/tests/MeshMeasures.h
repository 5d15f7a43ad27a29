// Measures of written faces in the stand-in's mesh: the signed volume (fans from each face's first
// corner) and whether every edge is run once each way by point position (closed, one orientation).
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "standins/lightwave/LwHost.h"

namespace mesh_measures {

inline const double* Xyz(LwPntID id) { return static_cast<const LwCorePoint*>(id)->xyz; }

inline double Volume(const std::vector<const LwCorePolygon*>& faces)
{
    double v = 0.0;
    for (const LwCorePolygon* f : faces)
        for (std::size_t k = 1; k + 1 < f->ids.size(); ++k) {
            const double* a = Xyz(f->ids[0]);
            const double* b = Xyz(f->ids[k]);
            const double* c = Xyz(f->ids[k + 1]);
            v += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                 a[2] * (b[0] * c[1] - b[1] * c[0]);
        }
    return v / 6.0;
}

inline bool Closed(const std::vector<const LwCorePolygon*>& faces, double tol = 1e-9)
{
    struct E {
        const double *a, *b;
    };
    std::vector<E> edges;
    for (const LwCorePolygon* f : faces)
        for (std::size_t k = 0; k < f->ids.size(); ++k)
            edges.push_back({Xyz(f->ids[k]), Xyz(f->ids[(k + 1) % f->ids.size()])});
    const auto same = [tol](const double* p, const double* q) {
        return std::fabs(p[0] - q[0]) < tol && std::fabs(p[1] - q[1]) < tol && std::fabs(p[2] - q[2]) < tol;
    };
    for (const E& e : edges) {
        int back = 0, forth = 0;
        for (const E& o : edges) {
            back += same(o.a, e.b) && same(o.b, e.a);
            forth += same(o.a, e.a) && same(o.b, e.b);
        }
        if (back != 1 || forth != 1) return false;
    }
    return !edges.empty();
}

}  // namespace mesh_measures
