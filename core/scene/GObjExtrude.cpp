// The geometry object's extrusions: solids from meshes, walls from curves, the extrude tool's
// build, and the per-axis rescaling with fixed intervals.
#include <cmath>
#include <initializer_list>

#include "core/scene/GObj.h"

#include <cfloat>

#include "core/mesh/BBtree.h"
#include "core/mesh/CVolumes.h"

// Replaces nothing in src: the solid is built from it into this object's own m_polys, so callers
// wanting a separate result call this on a scratch GObj, as Extrude does.
void GObj::ExtrudeUV(Polys* src, const Vec3<double>& vec, int removeBase, double minLen, st_UV_OPTIONS* uv)
{
    m_polys.ExtrudeSolidUV(src, vec, removeBase, minLen, uv);
}

void GObj::extrudeCurs_Polys(Curs& curs, double freezeErr, const Vec3<double>& vec)
{
    m_polys.ExtrudeCursPolys(curs, freezeErr, vec);
}

void GObj::ExtrudeOpenCurs_Nurbs(Curs& curs, const Vec3<double>& vec) { m_polys.ExtrudeCursNurbs(curs, vec); }

namespace {

// With UV mapping on, a mesh lacking the named map (none: "1") gets it, one empty chain per
// polygon, so that its solid's walls are mapped into it.
void AddMissingUvMap(Polys& mesh, const char* name, const st_UV_OPTIONS& uv)
{
    if (uv.Active == 0 || mesh.pols.Count() == 0) return;
    const char* map = name && name[0] ? name : "1";
    // A negative index means the map is absent. An existing map is left as it is, so repeated
    // calls add nothing.
    if (mesh.uvMaps.FindMap(map) < 0) mesh.uvMaps.AddEmptyMap(map, mesh.pols.Count());
}

}  // namespace

// With uv.Active the solids' walls are mapped into the map name ("1" when none), made when missing.
void GObj::Extrude(e_PolysType type, const Vec3<double>& vec, double freezeErr, int, double minLen, int removeBase,
                   const char* name, st_UV_OPTIONS& uv)
{
    // A sweep shorter than minLen is refused before anything is changed; one exactly as long as
    // minLen still goes through.
    if (minLen > vec.Length()) return;
    m_curs.RemCurs();
    m_polys.RemPolys();
    m_polys.RemNurbs();
    const bool nurbs = type == POLYS_TYPE_NURBS;

    // The scratch object works on the same elements as this one, so its curves and walls stay
    // apart from this object's geometry until they are written to m_elem.
    GObj open(m_elem);
    for (int g = 0; g < m_groups.groups.Count(); ++g)
        if (m_groups.groups[g]) open.m_curs.AddCurs(m_groups.groups[g]->opens);
    // Open curves enclose no area, so their walls are written out directly and never become
    // solids.
    if (nurbs) {
        open.ExtrudeOpenCurs_Nurbs(open.m_curs, vec);
        m_elem.DrawSurfaces(open.m_polys.surfs, open.m_polys.pnts);
    } else {
        open.extrudeCurs_Polys(open.m_curs, freezeErr, vec);
        m_elem.WritePolys(open.m_polys.pols, open.m_polys.uvMaps, nullptr);
    }

    GObj faces(m_elem);
    // The surface route needs the loops as curves first, while the polygon route reads the groups
    // directly.
    if (nurbs) {
        Curs loops(&m_elem);
        m_groups.ExportIloops(loops);
        CONVERT_Curs_Nurbs(faces.m_polys, loops, 0);
    } else {
        CONVERT_Groups_Polys(faces.m_polys, m_groups, freezeErr, true, vec, minLen, nullptr);
    }
    // The faces, then this object's own mesh, each into a solid of its own.
    for (Polys* src : {&faces.m_polys, &m_polys}) {
        // The map has to exist before ExtrudeUV runs, because the walls are mapped during the
        // extrusion.
        AddMissingUvMap(*src, name, uv);
        GObj solid(m_elem);
        solid.ExtrudeUV(src, vec, removeBase, minLen, &uv);
        m_elem.WritePolys(solid.m_polys.pols, solid.m_polys.uvMaps, nullptr);
        m_elem.DrawSurfaces(solid.m_polys.surfs, solid.m_polys.pnts);
    }
}

namespace {

struct Piece {
    Range<double> src;
    bool fixed;
};

}  // namespace

// Maps x linearly from the first source interval that contains it to the destination interval of
// the same index. With src [2,10] and dst [2,20], x = 6 gives 2 + 4 * 18 / 8 = 11. A border shared
// by two intervals takes the earlier one, and an x outside them all gives 0.
double GObj::TransfShape3D_DimIntervals_Evaluate(DynamicArray<Range<double>>& src, DynamicArray<Range<double>>& dst,
                                                 double x)
{
    for (int j = 0; j < src.m_count && j < dst.m_count; ++j) {
        const Range<double>& s = src[j];
        if (s.start > x || x > s.end) continue;
        const Range<double>& d = dst[j];
        const double len = s.end - s.start;
        // An interval of no length has no slope, so its start is returned instead of dividing by
        // zero.
        return len == 0 ? d.start : d.start + (x - s.start) * (d.end - d.start) / len;
    }
    return 0;
}

// Rescales the points axis by axis in local coordinates, then places them with cs. Fixed intervals
// scale by fixedScale and the rest absorbs the difference, so the total still follows the axis
// length. The box must enclose the points, since the evaluation gives 0 outside it. On return the
// axes of cs are normalized.
void GObj::TransfShape3D_DimIntervals(CSys<double>& cs, Vec3<double>& fixedScale, DynamicArray<Range<double>>* fixed,
                                      BBox<double, false>& box)
{
    const Vec3<double>* axes[3] = {&cs.I, &cs.J, &cs.K};
    for (int i = 0; i < 3; ++i) {
        const double lo = box.min[i], hi = box.max[i];
        DynamicArray<Range<double>> src, dst;
        DynamicArray<bool> isFixed;
        double cursor = lo;
        const DynamicArray<Range<double>>* f = fixed ? &fixed[i] : nullptr;
        // The fixed intervals must come in ascending order without overlap: cursor remembers just
        // the end of the last one, and a free piece is added where the next starts beyond it.
        for (int k = 0; f && k < f->m_count; ++k) {
            const Range<double>& r = (*f)[k];
            if (r.end < lo || r.start > hi) continue;
            const double a = r.start < lo ? lo : r.start, b = r.end > hi ? hi : r.end;
            if (a > cursor) {
                src.Add(Range<double>{cursor, a}, 4);
                isFixed.Add(false, 4);
            }
            src.Add(Range<double>{a, b}, 4);
            isFixed.Add(true, 4);
            cursor = b;
        }
        // Closes the range up to hi. Without any fixed piece it adds the whole range, even one of
        // zero length, so src[0] below exists.
        if (src.m_count == 0 || cursor < hi) {
            src.Add(Range<double>{cursor, hi}, 4);
            isFixed.Add(false, 4);
        }
        const double u = axes[i]->Length(), v = fixedScale[i];
        double F = 0, L = 0;
        for (int k = 0; k < src.m_count; ++k) (isFixed[k] ? F : L) += src[k].end - src[k].start;
        const double T = hi - lo;
        // The free scale makes the pieces add up to T * u. For a box from 0 to 10 with u = 2 and
        // [0,2] fixed at v = 1, F = 2 and L = 8, so w = (20 - 2) / 8 = 2.25 and the pieces become
        // [0,2] and [2,20].
        const double w = L == 0 ? 0 : (T * u - F * v) / L;
        double at = src[0].start * u;
        for (int k = 0; k < src.m_count; ++k) {
            const double next = at + (src[k].end - src[k].start) * (isFixed[k] ? v : w);
            dst.Add(Range<double>{at, next}, src.m_count);
            at = next;
        }
        // With no free length the total cannot follow u, so the result is shifted to keep local 0
        // in place. For [-5,5] fully fixed with u = 2 and v = 1, dst is [-10,0], 0 maps to -5, and
        // subtracting that gives [-5,5].
        const double shift = L == 0 ? TransfShape3D_DimIntervals_Evaluate(src, dst, 0) : 0;
        for (int p = 0; p < m_polys.pnts.Count(); ++p) {
            double& c = m_polys.pnts.pos[p][i];
            c = TransfShape3D_DimIntervals_Evaluate(src, dst, c) - shift;
        }
        for (int p = 0; p < m_curs.pnts.Count(); ++p) {
            double& c = m_curs.pnts.pos[p][i];
            c = TransfShape3D_DimIntervals_Evaluate(src, dst, c) - shift;
        }
        m_curs.RefreshPwBox();
    }
    // The axis lengths are already in the coordinates through u, so they must be taken out of cs
    // or the scale would apply twice.
    for (Vec3<double>* a : {&cs.I, &cs.J, &cs.K})
        if (!a->Normalize()) *a = Vec3<double>(0, 0, 0);
    m_polys.TransfRightCStoPlatfCS(cs);
    m_curs.TransfPointsCsToWorld(cs);
}

// Moves the input along cs.K to the lowest extent of the target's volumes and sweeps it to the
// highest. The caller's polys and curs are moved in place. cs.K must have unit length, because low
// and high are used as distances along it.
void GObj::extrudeCursPolysOnUCStoFitVolumes(Polys* polys, Curs* curs, double freezeErr, const CSys<double>& cs,
                                             GObj& target, double minLen, st_UV_OPTIONS* uv)
{
    const CVolumes* vols = target.m_volumes;
    if (vols == nullptr) return;
    const Vec3<double> z = cs.K;
    double low = DBL_MAX, high = -DBL_MAX;
    for (int j = 0; j < vols->trees.Count(); ++j) {
        const BBtree<Pol>* t = vols->Tree(j);
        if (t == nullptr || !t->box.IsValid()) continue;
        const Vec3<double> c = (t->box.min + t->box.max) * 0.5;
        // Half the box diagonal is the radius of a sphere around the box, which covers it whatever
        // the direction of z. A centre at height 10 with r = 2 spans 8 to 12, giving a move of 8
        // and a sweep of 4.
        const double r = (c - t->box.min).Length();
        const double h = std::fabs(ProjectionPntToLineNorm(c, cs.origin, z)) * cs.CheckPlaneSide(c);
        low = std::min(low, h - r);
        high = std::max(high, h + r);
    }
    // The limits are still crossed when no tree had a valid box, and then there is nothing to fit
    // to.
    if (low > high) return;
    const Vec3<double> move = z * low, sweep = z * (high - low);
    if (polys != nullptr) {
        polys->Move(move);
        if (uv == nullptr) polys->uvMaps.Reset();
        ExtrudeUV(polys, sweep, 0, minLen, uv);
    }
    if (curs != nullptr) {
        curs->TranfsAddCursPoints(move);
        extrudeCurs_Polys(*curs, freezeErr, sweep);
    }
}
