// The snap candidates one polygon offers to a mouse event: corners, points on edges and the face.
#include "core/foundation/DynamicArray.h"
#include "core/foundation/Ray.h"
#include "core/foundation/VectorArray.h"
#include "core/mesh/Pol.h"
#include "core/mesh/PolPick.h"
#include "core/mesh/geometry_common.h"
#include "core/scene/BEvent.h"
#include "core/scene/EventPick.h"

#include <cmath>
#include <new>

namespace {
// Below this angle to the ray's direction the handed normal is turned round.
constexpr double kFlipAngle = 0.6366197723675814;
// Squared tolerance of the cursor's inside test in the view plane.
constexpr double kInsideTol = 1e-10;

double Dist2(const Vec2<double>& a, const Vec2<double>& b)
{
    const Vec2<double> d = a - b;
    return d.Dot(d);
}

void Offer(BEvent& ev, const SSlave<Hnd>& hnd, const SSlave<Wrap>& wrap, f_PickMask bit, const PolPick<double>& pick,
           const Vec3<double>& pnt, const Vec3<double>& norm)
{
    WrapPick* w = new (std::nothrow) WrapPick(pick, wrap);
    if (!w) return;
    ev.AddSnapPnt(hnd, bit, w, pnt, norm);
}
}  // namespace

void Pol::CalcNearSnap(BEvent& ev, const SSlave<Hnd>& hnd, SSlave<Wrap>& wrap, const CSys<double>& cs, int polI,
                       f_PickMask mask, double radius2) const
{
    const int n = chain.m_count;
    const Viewport* v = ev.viewport.Obj();
    if (!pnts || n == 0 || !(mask & (PICK_PNT | PICK_EDG | PICK_POL))) return;
    const int axis = int(ev.NewPAxis());
    const bool persp = !v || axis == Viewport::kPerspective;
    const Vec3<double>* p = pnts->pos.m_array;

    // World corners and their view-plane points.
    VectorArray<Vec3<double>, double> world;
    VectorArray<Vec2<double>, double> flat;
    world.ReAlloc(n);
    flat.ReAlloc(n);
    if (world.Count() != n || flat.Count() != n) return;
    for (int k = 0; k < n; ++k) {
        cs.CalcPntCsToWorld(world[k], p[chain.m_array[k]]);
        flat[k] = Vec2<double>(0.0, 0.0);
        if (persp) ev.CalcPerspPntVpt(flat[k], world[k]);
        else v->m_view.IntersectOrthoEventCSysCsFast(flat[k], world[k], axis);
    }

    Vec3<double> local(0.0, 0.0, 0.0), norm(0.0, 0.0, 0.0);
    CalculatePolNormTempl(pnts->pos, chain, local);
    cs.CalcVectorCsToWorld(norm, local);
    if (std::acos(Vec3<double>::AngleCos(norm, ev.ray.direction)) < kFlipAngle) norm = norm * -1.0;

    // Corners under the cursor by chain position (ascending); a point the chain visits twice is
    // offered once, under its last listed position.
    DynamicArray<int> corners;
    corners.ReAlloc(n);
    if (corners.Count() != n) return;
    int listed = 0;
    if (mask & PICK_PNT) {
        for (int k = 0; k < n; ++k)
            if (Dist2(flat[k], ev.vptPnt) <= radius2) corners[listed++] = k;
        for (int i = 0; i < listed; ++i) {
            const int k = corners[i];
            bool later = false;
            for (int j = i + 1; j < listed && !later; ++j) later = chain.m_array[corners[j]] == chain.m_array[k];
            if (later) continue;
            Offer(ev, hnd, wrap, PICK_PNT, PolPick<double>(polI, k, 0, GeomPick<double>::kNoT), world[k], norm);
        }
    }
    auto isListed = [&](int k) {
        for (int i = 0; i < listed; ++i)
            if (corners[i] == k) return true;
        return false;
    };

    // Edge points nearest the ray, off the listed corners.
    int edges = 0;
    if (mask & PICK_EDG) {
        for (int k = 0; k < n; ++k) {
            const int k1 = (k + 1) % n;
            const double t = ev.ray.ProjectRayToEdge(world[k], world[k1]);
            if (!(t > 0.0 && t < 1.0)) continue;
            Vec2<double> q(0.0, 0.0);
            ev.CalcPntVpt(q, world[k] + (world[k1] - world[k]) * t);
            if (!(Dist2(q, ev.vptPnt) <= radius2) || isListed(k) || isListed(k1)) continue;
            Vec3<double> e(0.0, 0.0, 0.0), w(0.0, 0.0, 0.0);
            CalculateEdgPntPos(e, k, t);
            cs.CalcPntCsToWorld(w, e);
            Offer(ev, hnd, wrap, PICK_EDG, PolPick<double>(polI, k, -1, t), w, norm);
            ++edges;
        }
    }

    // The face where the ray meets its plane, only when nothing above was listed.
    if (!(mask & PICK_POL) || listed > 0 || edges > 0) return;
    if (flat.IntersectPntInPol(ev.vptPnt, kInsideTol) % 2 == 0) return;
    Vec3<double> hit(0.0, 0.0, 0.0);
    if (!ev.ray.IntersectRayPlane(hit, world[0], norm)) return;
    Offer(ev, hnd, wrap, PICK_POL, PolPick<double>(polI, -1, -1, GeomPick<double>::kNoT, hit), hit, norm);
}
