// Clone: the spray over a disc or a picked surface (with its surface cache) and the copies along a
// rail.
#include "core/curves/Cur.h"
#include "core/edit/Clone.h"
#include "core/edit/RandDraw.h"
#include "core/gx/viewport/Viewport.h"
#include "core/mesh/Polys.h"
#include "core/scene/EventPick.h"
#include "core/scene/Ucs.h"

#include <cmath>

namespace {

using V3 = Vec3<double>;

// The viewport's view axes in an axis view, the world axes otherwise (also without a viewport).
CSys<double> ViewAxes(const Viewport* vp)
{
    if (vp && vp->m_viewType >= 0 && vp->m_viewType <= 5) return vp->m_view;
    return CSys<double>::World();
}

// unit(a x b); the zero vector when degenerate.
V3 UnitCross(const V3& a, const V3& b)
{
    V3 c = a.Cross(b);
    c.Normalize();
    return c;
}

}  // namespace

void Clone::UpdateCloneSurf(e_CloneArea area, GObj* surfObj, Ucs& ucs)
{
    // 1.
    if (!ucs.IsPickPol()) return;
    const GeomPick<double>* cur = ucs.m_pick.Obj() ? ucs.m_pick.Obj()->m_pick.Obj() : nullptr;
    // Without a pick the cache stays as the previous call left it.
    if (!cur) return;
    // 2.
    if (m_surfPick.Obj() && m_surfPick.Obj()->IsEqualItem(*cur) && m_surfArea == area) return;
    // 3.
    m_surfTris.m_count = 0;
    m_surfAreas.m_count = 0;
    // The cache is emptied before the early return below, so a build that stops there leaves no
    // old triangles to spray on.
    m_surfTable.Build(m_surfAreas);
    m_surfArea = area;
    // A copy of its own, kept for the comparison on the next call.
    m_surfPick.SetObj(cur->Clone());
    // 4.
    const GeomPick<double>* pick = m_surfPick.Obj();
    if (!pick || !pick->IsPol() || !surfObj) return;
    const int c = pick->ItemI();
    Polys& mesh = surfObj->m_polys;
    // 5.
    DynamicArray<int> list;
    if (area == CLONE_AREA_CONNECTED) mesh.CalculateConnected_slow(list, nullptr, c);
    else if (area == CLONE_AREA_POL && c >= 0 && c < mesh.pols.Count()) list.Add(c, 1);
    // 6.
    DynamicArray<Vec3<int>> tris;
    for (int k = 0; k < list.m_count; ++k) {
        Pol* p = mesh.pols[list.m_array[k]];
        if (!p) continue;
        // The 2D form is made on demand before the polygon is split into triangles.
        if (!p->pol2D) p->Alloc2d();
        tris.m_count = 0;
        p->CalcTriple(&tris, nullptr);
        for (int t = 0; t < tris.m_count; ++t) m_surfTris.Add(tris.m_array[t], 16);
    }
    // 7. Triangles naming no point of the mesh count with area 0.
    const int np = mesh.pnts.Count();
    double sum = 0.0;
    for (int t = 0; t < m_surfTris.m_count; ++t) {
        Vec3<int>& tri = m_surfTris.m_array[t];
        const bool inside = tri.x >= 0 && tri.x < np && tri.y >= 0 && tri.y < np && tri.z >= 0 && tri.z < np;
        if (inside) sum += AreaTriangle(mesh.pnts.pos.m_array, tri);
        // The entries are running sums, one per triangle: areas 1 and 3 are stored as 1 and 4, and
        // the last entry is the total that Spray reads. A triangle that adds nothing repeats the
        // previous sum, which keeps both arrays index for index.
        m_surfAreas.Add(sum, 16);
    }
    m_surfTable.Build(m_surfAreas);
}

void Clone::Spray(const V3& centre, double R, int density, int count, int randomTurn, int randomScale, double sMin,
                  double sMax, e_CloneArea area, GObj* surfObj, Ucs& ucs)
{
    // 1.
    UpdateCloneSurf(area, surfObj, ucs);
    // 2. In double, so that a large area or density neither overflows nor hangs.
    if (density) {
        // The disc's area is pi R squared: for R = 2 it is about 12.57, so a count of 3 per unit
        // of area gives 37 copies.
        const double covered = area != CLONE_AREA_DISC
                                   ? (m_surfAreas.m_count > 0 ? m_surfAreas.m_array[m_surfAreas.m_count - 1] : 0.0)
                                   : kTwoPi * 0.5 * R * R;
        const double n = std::trunc(double(count) * covered);
        // The negated test turns NaN into 0, and the limit is applied before the cast because
        // converting a double outside the range of int is undefined.
        count = !(n > 0.0) ? 0 : n > double(kMaxSprayCount) ? kMaxSprayCount : int(n);
    }
    // 3.
    const CSys<double>& u = ucs.CSysC();
    const bool lib = IsLibSource();
    // Checked once here, since otherwise each turn of the loop would run through to place nothing.
    if (lib && !IsLibPresetValid()) return;
    CSys<double> source = u;
    if (!lib && m_elem.inPnts.m_count > 0) {
        BBox<double, false> box;
        u.CalcBoxWorldToCs(box, m_elem.inPnts);
        // The source is held at the middle of its footprint and at its lowest height, so that it
        // stands on the target point. For a box from (0, 0, 1) to (4, 2, 5) in the UCS that point
        // is (2, 1, 1).
        u.CalcPntCsToWorld(source.origin, 0.5 * (box.min.x + box.max.x), 0.5 * (box.min.y + box.max.y), box.min.z);
    }
    // 4.
    if (count <= 0) return;
    const Vec2<double> none(0.0, 0.0);
    for (int n = 0; n < count; ++n) {
        CSys<double> target;
        if (area == CLONE_AREA_DISC) {
            V3 p;
            BRand<double>::RandCirclePnt(p, R);
            target = u;
            target.origin = centre + u.I * p.x + u.J * p.y + u.K * p.z;
        } else if (area == CLONE_AREA_POL || area == CLONE_AREA_CONNECTED) {
            const int i = BRand<double>::RandTriIndex(m_surfAreas, m_surfTable);
            // A skipped try isn't repeated, so fewer than count copies may appear; with an empty
            // cache there are none.
            if (i < 0 || i >= m_surfTris.m_count || !surfObj) continue;
            const Points<double>& pts = surfObj->m_polys.pnts;
            Vec3<int>& tri = m_surfTris.m_array[i];
            const int np = pts.Count();
            if (tri.x < 0 || tri.x >= np || tri.y < 0 || tri.y >= np || tri.z < 0 || tri.z >= np) continue;
            V3 p;
            BRand<double>::RandTrianglePnt(p, pts.pos.m_array, tri);
            target.AllocPol(pts.pos.m_array[tri.x], pts.pos.m_array[tri.y], pts.pos.m_array[tri.z]);
            // The triangle gives the directions, and its origin is then replaced by the random
            // point. The order matters, as AllocPol fills the whole frame.
            target.origin = p;
        } else {
            continue;
        }
        // The turn goes about the frame's own third axis, so the copy stays upright on the disc or
        // the triangle.
        if (randomTurn) target._RotateCSys(-kTwoPi * DrawRand().UnitOpen());
        if (randomScale) {
            // Runs linearly from sMin to sMax: for 0.5 and 2 a random value of 0.5 gives 1.25. One
            // factor for all three axes keeps the proportions, and the origin is not touched.
            const double s = sMin + DrawRand().Unit() * (sMax - sMin);
            target.I *= s;
            target.J *= s;
            target.K *= s;
        }
        if (lib) _CloneLibObj(target, 0, none);
        else CloneSceneObj(target, source);
    }
}

void Clone::Rail(Cur* rail, const V3& ref, const Vec2<double>& offset, const V3& start, bool align, int count,
                 Viewport* viewport)
{
    if (!rail || rail->segs.Count() == 0 || !rail->segs[0]) return;
    // 1. One copy on an open rail stands at its start.
    const int n = count < 1 ? 1 : count;
    const double L = rail->CalcLength();
    // On a closed rail the end is the start, so the length is split into n parts and not n - 1.
    // With length 12 and 4 copies the places are 0, 3, 6 and 9 when closed, and 0, 4, 8 and 12
    // when open.
    const double step = rail->IsClosed() ? L / double(n) : n == 1 ? 0.0 : L / double(n - 1);
    // 2.
    DynamicArray<BRay<double>> rays;
    for (int j = 0; j < n; ++j) {
        int seg = 0;
        double t = 0.0;
        rail->CalcTLength(seg, t, double(j) * step);
        BRay<double> r;
        // A position that finds no segment is left out, so rays can hold fewer than n entries.
        if (seg < 0 || seg >= rail->segs.Count() || !rail->segs[seg]) continue;
        rail->segs[seg]->CalcTan(r, t);
        rays.Add(r, n);
    }
    // 3. Only in an axis view; without a viewport nothing is aligned.
    const CSys<double> view = ViewAxes(viewport);
    const bool axisView = viewport && viewport->m_viewType >= 0 && viewport->m_viewType <= 5;
    const bool turned = align && viewport;
    if (turned && axisView) {
        // View types that differ by 3 share an axis. The tangent loses its component along that
        // axis, so the copies turn only within the view plane.
        const int a = viewport->m_viewType % 3;
        for (int j = 0; j < rays.m_count; ++j) {
            V3& d = rays.m_array[j].direction;
            (a == 0 ? d.x : a == 1 ? d.y : d.z) = 0.0;
        }
    }
    // 4.
    const bool lib = IsLibSource();
    CSys<double> source = view;
    // ref is the point of the source that lands on the rail.
    source.origin = ref;
    // 5.
    V3 p0;
    rail->segs[0]->CalcPnt(p0, rail->segs[0]->StartT());
    // Moves the whole row so that its first place is at start; the rail itself isn't changed.
    const V3 shift = start - p0;
    // 6. and 7.
    const V3 Z = viewport ? viewport->m_view.K : V3(0.0, 0.0, 1.0);
    for (int j = 0; j < rays.m_count; ++j) {
        CSys<double> target;
        target.origin = rays.m_array[j].origin + shift;
        target.K = Z;
        if (turned) {
            target.I = rays.m_array[j].direction;
            // J is square to both the tangent and the view's third axis, so the copy follows the
            // rail while its K stays on that axis.
            target.J = UnitCross(target.I, Z);
        } else {
            target.I = viewport ? viewport->m_view.I : V3(1.0, 0.0, 0.0);
            target.J = viewport ? viewport->m_view.J : V3(0.0, 1.0, 0.0);
        }
        if (lib) {
            // The offset reaches library copies only; the scene source is placed by ref alone.
            _CloneLibObj(target, 0, offset);
        } else {
            m_elem.RemoveAll();
            // Unlike the vector and grid clones, position 0 is written too, because the source is
            // carried onto the rail and doesn't stay where it was.
            CloneSceneObj(target, source);
        }
    }
}

void Clone::RailObjPnts(VectorArray<V3, double>& out, const V3& a, const V3& b, bool align, const Cur& rail,
                        const CurPick<double>&, Viewport* viewport)
{
    const VectorArray<V3, double>& in = m_elem.inPnts;
    if (in.m_count == 0) return;
    // Without a viewport nothing is aligned.
    if (!align || !viewport || rail.segs.Count() == 0 || !rail.segs[0]) {
        // Without alignment the move from a to b is the whole change.
        const V3 d = b - a;
        for (int k = 0; k < in.m_count; ++k) out.Add(in.m_array[k] + d, in.m_count);
        return;
    }
    const CSys<double> src = ViewAxes(viewport);
    V3 D;
    rail.segs[0]->CalcTan(D, rail.segs[0]->StartT());
    const V3 Z = viewport->m_view.K;
    const V3 E = UnitCross(D, Z);
    for (int k = 0; k < in.m_count; ++k) {
        const V3 w = in.m_array[k] - a;
        // The dot products serve as coordinates because the view's axes are taken as unit vectors
        // square to each other. A point at a has all three at 0 and lands on b.
        const double lx = src.I.Dot(w), ly = src.J.Dot(w), lz = src.K.Dot(w);
        // The same coordinates are laid out again on the rail's start tangent, its perpendicular
        // and the view's third axis, which turns the points together with the rail.
        out.Add(b + D * lx + E * ly + Z * lz, in.m_count);
    }
}
