// Clone: the sources, the dimension rule, the vector, grid and radial clones with their gaps, and
// the mirror.
#include "core/edit/Clone.h"

#include "core/curves/Curs.h"
#include "core/mesh/Polys.h"
#include "core/scene/Hnd.h"
#include "core/scene/ShapeLibrary.h"
#include "core/scene/Ucs.h"

#include <cmath>

namespace {

using V3 = Vec3<double>;

// cs with its origin moved by d.
CSys<double> MovedBy(const CSys<double>& cs, const V3& d)
{
    CSys<double> out = cs;
    out.origin = cs.origin + d;
    return out;
}

}  // namespace

Clone::Clone(Elements& elem) : GObj(elem) {}

Clone::~Clone()
{
    m_surfTris.ReAllocMem(0);
    m_surfAreas.ReAllocMem(0);
    m_surfTable.last.ReAllocMem(0);
    m_surfPick.ResetObj();
}

void Clone::ResetGeom()
{
    GObj::ResetGeom();
    m_surfPick.ResetObj();
    // -1 matches none of the area kinds, so the next UpdateCloneSurf with one of them can't take
    // the cache for current.
    m_surfArea = -1;
    m_surfTris.m_count = 0;
    m_surfAreas.m_count = 0;
    // Rebuilt from the emptied areas so that the table doesn't keep referring to triangles that
    // are gone.
    m_surfTable.Build(m_surfAreas);
}

// ---- sources ----

bool Clone::IsLibSource() const { return m_library && m_library->CurLibType() != -1; }

bool Clone::IsLibPresetValid() const
{
    ShapeLibrary* lib = m_library;
    if (!lib) return false;
    const int n = lib->PresetCount();
    // Also keeps the modulo below from dividing by zero.
    if (n <= 0) return false;
    // The remainder keeps the sign of the dividend, hence the correction: with 5 presets, 7
    // becomes 2 and -1 becomes 4. The wrapped index is stored in the library, so this const query
    // changes the library's state.
    int cur = lib->CurPreset() % n;
    if (cur < 0) cur += n;
    lib->SetCurPreset(cur);
    return lib->IsPresetValid(cur);
}

void Clone::WriteScenePnts(const VectorArray<V3, double>& pnts)
{
    DynamicArray<Elements::HostPnt> verts;
    DynamicArray<Elements::HostPol> pols;
    verts.ReAllocMem(pnts.m_count);
    // One host point per source point in the same order, so that the point indices in elemPnts can
    // be used on verts directly.
    for (int k = 0; k < pnts.m_count; ++k) verts.Add(m_elem.DrawPnt(pnts.m_array[k]), pnts.m_count);
    const int rows = m_elem.elemPnts.Rows();
    DynamicArray<Elements::HostPnt> chain;
    for (int e = 0; e < rows; ++e) {
        chain.m_count = 0;
        const int* row = m_elem.elemPnts.Row(e);
        const int n = m_elem.elemPnts.Count(e);
        for (int k = 0; k < n; ++k) {
            const int p = row[k];
            // An index outside the points becomes a null entry instead of being dropped, which
            // keeps the chain as long as its row and the later vertices at their places.
            chain.Add(p >= 0 && p < verts.m_count ? verts.m_array[p] : nullptr, n);
        }
        pols.Add(m_elem.DrawElem(e, chain), rows);
    }
    // Comes last, as it takes the complete lists of new points and polygons, both in the order of
    // the source.
    m_elem.WriteOldPntMaps(verts, pols);
}

void Clone::CloneSceneObj(const double* t)
{
    if (!t) return;
    const V3 d(t[0], t[1], t[2]);
    VectorArray<V3, double> pnts;
    pnts.ReAlloc(m_elem.inPnts.m_count);
    // A count that differs means the array didn't get its size; nothing is written then, rather
    // than a partial copy.
    if (pnts.m_count != m_elem.inPnts.m_count) return;
    for (int k = 0; k < pnts.m_count; ++k) pnts.m_array[k] = m_elem.inPnts.m_array[k] + d;
    WriteScenePnts(pnts);
}

void Clone::CloneSceneObj(const CSys<double>& target, const CSys<double>& source)
{
    VectorArray<V3, double> pnts;
    pnts.ReAlloc(m_elem.inPnts.m_count);
    if (pnts.m_count != m_elem.inPnts.m_count) return;
    for (int k = 0; k < pnts.m_count; ++k) {
        V3 l;
        // Going through local coordinates applies the move, the turn and the scale of the target
        // at once. A point 2 along source's first axis lands 4 along target's first axis when that
        // axis has length 2.
        source.CalcPntWorldToCs(l, m_elem.inPnts.m_array[k]);
        target.CalcPntCsToWorld(pnts.m_array[k], l);
    }
    WriteScenePnts(pnts);
}

void Clone::_CloneLibObj(const CSys<double>& cs, int turn, const Vec2<double>& offset)
{
    if (!IsLibPresetValid()) return;
    V3 size(0.0, 0.0, 0.0);
    if (!m_library->CurShapeSize(size)) return;
    // 2.
    CSys<double> place = cs;
    if (turn != 0) {
        V3 x = cs.I;
        x.Normalize();
        place.origin = cs.origin + x * size.y;
        place.I = cs.J;
        // A quarter turn about Z: (Y, Z x Y, Z) keeps the handedness of cs.
        place.J = cs.K.Cross(cs.J);
        place.J.Normalize();
    }
    // The size is applied after the turn, so width and depth stay with the shape's own axes and
    // not with those of cs.
    place.I *= size.x;
    place.J *= size.y;
    place.K *= size.z;
    // 3.
    const V3 shift(-offset.x, -offset.y, 0.0);
    const int kind = m_library->CurShapeKind();
    if (kind == 0 || kind == 1) {
        const Curs* src = m_library->CurShapeCurs();
        if (!src || src->curs.Count() == 0) return;
        // The shift and the placement change points in place, so they work on a copy and leave the
        // library's shape as it is. The mesh branch does the same.
        Curs copy(&m_elem);
        copy.AddCurs(*src);
        copy.TranfsAddCursPoints(shift);
        copy.TransfPointsCsToWorld(place);
        m_elem.WriteCurs(copy.curs, copy.pnts, "Nurbs Curve", nullptr);
    } else if (kind == 2) {
        const Polys* src = m_library->CurShapeMesh();
        if (!src ||
            (src->pnts.Count() == 0 && src->pols.Count() == 0 && src->surfs.Count() == 0 && src->insts.Count() == 0))
            return;
        Polys copy(m_elem);
        copy.AddPolysNurbsUV(*src, true, true, false);
        copy.Move(shift);
        copy.TransfRightCStoPlatfCS(place);
        m_elem.WritePolys(copy.pols, copy.uvMaps, nullptr);
    }
}

const V3* Clone::GetObjDimensions(const CSys<double>& cs)
{
    // Callers get a pointer to shared storage, so a result that has to outlive the next call must
    // be copied out, as the grid methods do.
    static V3 s_dim;
    s_dim = V3(0.0, 0.0, 0.0);
    if (IsLibPresetValid()) {
        V3 size;
        if (m_library->CurShapeSize(size)) s_dim = size;
    } else if (m_elem.inPnts.m_count > 0) {
        BBox<double, false> box;
        cs.CalcBoxWorldToCs(box, m_elem.inPnts);
        // The box is taken in cs, so the extents follow its axes and not the world's.
        s_dim = box.max - box.min;
    }
    return &s_dim;
}

double Clone::DimOf(int axis, const CSys<double>& cs)
{
    const V3& d = *GetObjDimensions(cs);
    // CloneVector passes the same selector on as the turn of the library copies. A turned copy has
    // its depth along cs.I, which is why the second component is its length there.
    return axis == 0 ? d.x : d.y;
}

// ---- vector ----

void Clone::CloneVector(SObject<Hnd>& first, SObject<Hnd>& second, int axis, int count, int mode,
                        const Vec2<double>& offset, const CSys<double>& cs)
{
    // 1.
    const Hnd* a = first.Obj();
    const Hnd* b = second.Obj();
    if (count <= 0 || !a || !b) return;
    // 2.
    const V3 A = a->m_pos, B = b->m_pos;
    V3 s;
    if (mode == 0) {
        // The handles span one step, not the whole row: three copies stand at A, at B and as far
        // again beyond B.
        s = B - A;
    } else if (mode == 1) {
        s = V3(0.0, 0.0, 0.0);
        if (count > 1) {
            const double L = (B - A).Length();
            V3 u = B - A;
            u.Normalize();
            // The source's own length is taken off first so that the last copy ends at B instead
            // of starting there. For a length of 10, a dimension of 2 and 3 copies the step is 4:
            // starts at 0, 4 and 8, and the last one ends at 10. A single copy keeps the zero step
            // and stands at A.
            s = u * ((L - DimOf(axis, cs)) / double(count - 1));
        }
    } else {
        return;
    }
    // 3. and 4.
    if (IsLibSource()) {
        // MovedBy adds to the origin of cs, so that origin is subtracted here and copy 0 stands
        // exactly on A.
        for (int j = 0; j < count; ++j) _CloneLibObj(MovedBy(cs, A + s * double(j) - cs.origin), axis, offset);
    } else {
        // The scene geometry itself already fills position 0.
        for (int j = 1; j < count; ++j) {
            const V3 t = s * double(j);
            const double v[3] = {t.x, t.y, t.z};
            CloneSceneObj(v);
        }
    }
}

const double* Clone::GetVectorGap(SObject<Hnd>& first, SObject<Hnd>& second, int axis, int count, int mode,
                                  const CSys<double>& cs)
{
    static double s_gap;
    const Hnd* a = first.Obj();
    const Hnd* b = second.Obj();
    if (!a || !b) return nullptr;
    const double d = (b->m_pos - a->m_pos).Length();
    if (mode == 1) {
        if (count < 2) return nullptr;
        // What the copies leave free is shared among the spaces between them: (10 - 3 * 2) / 2 =
        // 2. The result is negative when the copies overlap.
        s_gap = (d - double(count) * DimOf(axis, cs)) / double(count - 1);
    } else if (mode == 0) {
        s_gap = d - DimOf(axis, cs);
    } else {
        return nullptr;
    }
    return &s_gap;
}

const V3* Clone::SetVectorGap(SObject<Hnd>& first, SObject<Hnd>& second, int axis, double gap, int count, int mode,
                              const CSys<double>& cs)
{
    static V3 s_vec;
    const Hnd* a = first.Obj();
    const Hnd* b = second.Obj();
    if (!a || !b) return nullptr;
    V3 u = b->m_pos - a->m_pos;
    // Coinciding handles give no direction to lay the length along.
    if (!u.Normalize()) return nullptr;
    double length = 0.0;
    // The inverse of GetVectorGap: a gap of 2 with 3 copies of dimension 2 gives 2 * 2 + 3 * 2 =
    // 10.
    if (mode == 1) length = double(count - 1) * gap + double(count) * DimOf(axis, cs);
    else if (mode == 0) length = DimOf(axis, cs) + gap;
    else return nullptr;
    s_vec = u * length;
    return &s_vec;
}

// ---- grid ----

void Clone::Array(const V3& size, const Vec2<double>& stagger, int nx, int ny, int nz, int mode, const CSys<double>& cs)
{
    // 1.
    if (nx <= 0 || ny <= 0 || nz <= 0) return;
    // 2.
    V3 st;
    if (mode == 0) {
        st = size;
    } else if (mode == 1) {
        const V3 dim = *GetObjDimensions(cs);
        // With a single copy on an axis the index stays 0, but the step still matters, because the
        // stagger below multiplies it.
        auto fit = [](double s, double d, int n) { return n < 2 ? s - d : (s - d) / double(n - 1); };
        st = V3(fit(size.x, dim.x, nx), fit(size.y, dim.y, ny), fit(size.z, dim.z, nz));
    } else {
        return;
    }
    // 3. and 4.
    const bool lib = IsLibSource();
    const Vec2<double> none(0.0, 0.0);
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j)
            for (int k = 0; k < nz; ++k) {
                double a = double(i) * st.x, b = double(j) * st.y;
                // The stagger is a fraction of the step and adds up from row to row: with 0.5 and
                // a step of 4, row 1 shifts by 2 and row 2 by 4. The rows are sheared, not
                // alternated.
                if (stagger.x != 0.0) a += stagger.x * double(j) * st.x;
                if (stagger.y != 0.0) b += stagger.y * double(i) * st.y;
                const double c = double(k) * st.z;
                const V3 off = cs.I * a + cs.J * b + cs.K * c;
                if (lib) {
                    _CloneLibObj(MovedBy(cs, off), 0, none);
                } else if (i != 0 || j != 0 || k != 0) {
                    const double v[3] = {off.x, off.y, off.z};
                    CloneSceneObj(v);
                }
            }
}

const V3* Clone::GetArrayGap(const V3& size, int nx, int ny, int nz, int mode, const CSys<double>& cs)
{
    static V3 s_gap;
    if (mode != 0 && mode != 1) return nullptr;
    const V3 dim = *GetObjDimensions(cs);
    auto gap = [mode](double s, double d, int n) {
        if (mode == 0) return s - d;
        // A single copy has no neighbour to keep a gap to, and the division would be by zero.
        return n < 2 ? 0.0 : (s - double(n) * d) / double(n - 1);
    };
    s_gap = V3(gap(size.x, dim.x, nx), gap(size.y, dim.y, ny), gap(size.z, dim.z, nz));
    return &s_gap;
}

void Clone::SetArrayGap(V3& size, const V3& gap, int nx, int ny, int nz, int mode, const CSys<double>& cs)
{
    if (mode != 0 && mode != 1) return;
    const V3 dim = *GetObjDimensions(cs);
    // Undoes GetArrayGap. In mode 1 with a count of 1 the gap drops out and the size becomes the
    // dimension itself.
    auto len = [mode](double g, double d, int n) { return mode == 1 ? double(n - 1) * g + double(n) * d : d + g; };
    size = V3(len(gap.x, dim.x, nx), len(gap.y, dim.y, ny), len(gap.z, dim.z, nz));
}

// ---- circle ----

void Clone::RadialClone(double r0, double angle, double rise, bool spiral, double r1, double s1, int count,
                        int angleMode, const Vec2<double>& offset, const CSys<double>& cs)
{
    // 1.
    if (angle == 0.0 || count < 1) return;
    // 2.
    double step = 0.0;
    if (angleMode == 0) step = angle;
    else if (angleMode == 1) step = angle / double(count);
    else return;
    // 3. A last position a whole turn after the first, at the same radius, scale and height, would
    // lie on the first: it is left out.
    int last = count;
    const bool sameEnd = rise == 0.0 && (!spiral || (r1 == r0 && s1 == 1.0));
    // The inner fabs lets a negative angle count as a full turn as well. Six steps over a whole
    // turn end at j = 5, since j = 6 would fall on j = 0.
    if (sameEnd && std::fabs(std::fabs(double(count) * step) - kTwoPi) <= kZeroLen) last = count - 1;
    const bool lib = IsLibSource();
    const bool scene = !lib && m_elem.inPnts.m_count > 0;
    if (!lib && !scene) return;
    CSys<double> source = cs;
    // The source frame stands where position 0 is, with the axes of cs, so each copy keeps its
    // place relative to the circle while it is carried round.
    cs.CalcPntCsToWorld(source.origin, r0, 0.0, 0.0);
    // 4. and 5.
    for (int j = scene ? 1 : 0; j <= last; ++j) {
        CSys<double> pos = cs;
        pos._RotateCSys(double(j) * step);
        if (!spiral) {
            pos.origin = cs.origin + pos.I * r0;
        } else {
            // Radius and scale change evenly over count steps: from r0 = 10 to r1 = 4 in 3 steps
            // the radii are 10, 8, 6 and 4.
            const double r = r0 + double(j) * (r1 - r0) / double(count);
            const double s = 1.0 + double(j) * (s1 - 1.0) / double(count);
            pos.origin = cs.origin + pos.I * r;
            pos.I *= s;
            pos.J *= s;
            pos.K *= s;
        }
        // rise is the total height, reached at position count, not the height of one step.
        if (rise != 0.0) pos.origin = pos.origin + cs.K * (double(j) * rise / double(count));
        if (lib) _CloneLibObj(pos, 0, offset);
        else CloneSceneObj(pos, source);
    }
}

// ---- mirror ----

void Clone::Mirror(const V3& A, const V3& B, const Ucs& ucs)
{
    // 1.
    const V3 n = (B - A).Cross(ucs.CSysC().K);
    // Written as a negation so that a NaN length is rejected too. n keeps its length, which is why
    // h below is its square.
    if (!(n.Length() > kZeroLen)) return;
    const double h = n.Dot(n);
    // 2.
    const int np = m_elem.inPnts.m_count;
    Points<double> images;
    DynamicArray<Elements::HostPnt> verts;
    verts.ReAllocMem(np);
    for (int k = 0; k < np; ++k) {
        const V3& P = m_elem.inPnts.m_array[k];
        // F is the foot of the perpendicular from P on the plane. With A = (1, 0, 0), n = (2, 0,
        // 0) and P = (3, 5, 0) the factor is -4 / 4 = -1, F is (1, 5, 0) and the image is (-1, 5,
        // 0).
        const V3 F = P + n * ((A - P).Dot(n) / h);
        const V3 image = F * 2.0 - P;
        images.AddPoint(image, k, np);
        verts.Add(m_elem.DrawPnt(image), np);
    }
    // 3.
    DynamicArray<Elements::HostPol> pols;
    DynamicArray<Elements::HostPnt> chain;
    const int rows = m_elem.elemPnts.Rows();
    for (int e = 0; e < rows; ++e) {
        // These are mirrored in step 4 from m_polys.surfs, so drawing them here as well would give
        // them twice.
        if (m_elem.IsNurbsSurface(e)) continue;
        chain.m_count = 0;
        const int* row = m_elem.elemPnts.Row(e);
        const int c = m_elem.elemPnts.Count(e);
        for (int k = 0; k < c; ++k) chain.Add(row[k] >= 0 && row[k] < np ? verts.m_array[row[k]] : nullptr, c);
        // A mirror image turns the winding round; reversing everything after the first vertex
        // restores it, so 0 1 2 3 becomes 0 3 2 1. Other elements keep their order.
        if (m_elem.IsFace(e) || m_elem.IsPatch(e))
            for (int lo = 1, hi = chain.m_count - 1; lo < hi; ++lo, --hi) {
                Elements::HostPnt t = chain.m_array[lo];
                chain.m_array[lo] = chain.m_array[hi];
                chain.m_array[hi] = t;
            }
        pols.Add(m_elem.DrawElem(e, chain), rows);
    }
    // 4.
    if (m_polys.surfs.Count() > 0) {
        Container<Surf> flipped;
        for (int s = 0; s < m_polys.surfs.Count(); ++s) {
            const Surf* src = m_polys.surfs[s];
            if (!src) continue;
            // Cloned over the mirrored points, which were added in the order of the source points.
            Surf* copy = src->Clone(images);
            if (!copy) continue;
            copy->RemapElmPntToPnt(m_polys.pnts);
            copy->FlipSurf();
            flipped.Move(copy, m_polys.surfs.Count());
        }
        if (flipped.Count() > 0) m_elem.DrawSurfaces(flipped, images);
    }
    // 5.
    m_elem.WriteOldPntMaps(verts, pols);
}
