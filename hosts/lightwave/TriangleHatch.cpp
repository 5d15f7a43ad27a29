// The triangle hatchings drawn through a polygon type's wire draw.
#include "hosts/lightwave/TriangleHatch.h"

#include <cmath>

namespace {
// The style goes with the move that starts a segment; lineTo passes zeros. Coordinates drop to
// float only here, after the cuts are computed in double.
void Emit(const LwPtypeWireDrawAccess* w, const Vec3<double>& p, bool move, int style)
{
    const float xyz[3] = {float(p.x), float(p.y), float(p.z)};
    if (move) w->moveTo(w->data, xyz, style);
    else w->lineTo(w->data, xyz, 0, 0);
}

void Hatch(const LwPtypeWireDrawAccess* w, const Vec3<double> (&v)[3], const BBox<double, false>& box, int count,
           double unit, int style)
{
    if (!w || !w->moveTo || !w->lineTo || !box.IsValid()) return;
    const double spacing = double(count) * unit;
    if (!std::isfinite(spacing) || !(spacing > 0.0)) return;
    // x + y + z grows along every axis, so its extremes over the box are at the min and max
    // corners.
    const double lo = box.min.x + box.min.y + box.min.z, hi = box.max.x + box.max.y + box.max.z;
    if (!std::isfinite(lo) || !std::isfinite(hi) || hi < lo) return;
    // Plane indices, not positions: lo 0.5, hi 3.2 and spacing 1 give planes 1 to 3.
    const double first = std::ceil(lo / spacing), last = std::floor(hi / spacing);
    // Must come before the cast below, since converting a double too large for long long is
    // undefined. Written as a negated less-than, it also turns away NaN.
    if (!(last - first < double(kMaxHatchPlanes))) return;
    // Counted in integers: far from 0 a double plane index stops growing by 1.
    const long long planes = last < first ? 0 : static_cast<long long>(last - first) + 1;
    for (long long k = 0; k < planes; ++k) {
        const double m = (first + double(k)) * spacing;
        double f[3];
        // The sign tells the corner's side of the plane. An edge from -1 to 3 is cut at -1 / (-1 -
        // 3) = 0.25 of its length.
        for (int i = 0; i < 3; ++i) f[i] = v[i].x + v[i].y + v[i].z - m;
        Vec3<double> cut[3];
        int n = 0;
        for (int i = 0; i < 3; ++i) {
            const int j = (i + 1) % 3;
            // Zero counts for both sides, so a corner on the plane is found by both edges that
            // meet there.
            if (!((f[i] <= 0 && f[j] >= 0) || (f[i] >= 0 && f[j] <= 0))) continue;
            // An edge lying in the plane is cut at its start; the next edge gives its end.
            cut[n++] = f[i] == f[j] ? v[i] : v[i] + (v[j] - v[i]) * (f[i] / (f[i] - f[j]));
        }
        // A plane touching one corner gives two equal cuts, a segment of no length. Three cuts
        // arise when it passes through a corner and the opposite edge, holds an edge, or holds the
        // whole triangle, which is then outlined.
        if (n == 2) {
            Emit(w, cut[0], true, style);
            Emit(w, cut[1], false, style);
        } else if (n == 3) {
            Emit(w, cut[0], true, style);
            Emit(w, cut[1], false, style);
            Emit(w, cut[2], false, style);
            Emit(w, cut[0], false, style);
        }
    }
}
}  // namespace

void DRAW_TRIANGLEHATCH_DASH(const LwPtypeWireDrawAccess* access, const Vec3<double>& a, const Vec3<double>& b,
                             const Vec3<double>& c, const BBox<double, false>& box, int count, double unit,
                             std::uint32_t)
{
    const Vec3<double> v[3] = {a, b, c};
    Hatch(access, v, box, count, unit, 1);
}

void DRAW_TRIANGLEHATCH_SOLID(const LwPtypeWireDrawAccess* access, const Vec3<double>& a, const Vec3<double>& b,
                              const Vec3<double>& c, const BBox<double, false>& box, int count, double unit,
                              std::uint32_t)
{
    const Vec3<double> v[3] = {a, b, c};
    Hatch(access, v, box, count, unit, 0);
}
