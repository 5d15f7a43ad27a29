// Curve booleans and edits of the geometry object: the 2D boolean between its curves and cutting
// curves (RT_CURS_bool, RT_CURS_boolAxis), trimming, and inserting points into curves and polygon
// edges.
#include "core/curves/DistCut.h"
#include "core/mesh/PolPick.h"
#include "core/scene/GObj.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kNurbsCurveKind = "Nurbs Curve";

bool ValidCurI(const Curs& c, int i) { return i >= 0 && i < c.curs.Count() && c.curs[i] != nullptr; }

void WriteNurbsCurves(Elements& elem, Curs& c)
{
    if (c.curs.Count() > 0) elem.WriteCurs(c.curs, c.pnts, kNurbsCurveKind, nullptr);
}

bool Contains(const DynamicArray<int>& list, int v)
{
    for (int k = 0; k < list.m_count; ++k)
        if (list.m_array[k] == v) return true;
    return false;
}

// Removes the listed host elements and writes the pieces that replace them. The removal deletes
// the points of those elements that no other element uses; a piece's point still tied to one of
// them gets a new point, or the host would refuse (or lose) a curve on a point removed in the
// same edit.
void ReplaceCurves(Elements& elem, const DynamicArray<int>& elems, Curs& pieces)
{
    int top = -1;
    for (int k = 0; k < elems.m_count; ++k) {
        const int* row = elem.elemPnts.Row(elems.m_array[k]);
        for (int j = 0, n = elem.elemPnts.Count(elems.m_array[k]); row && j < n; ++j) top = std::max(top, row[j]);
    }
    DynamicArray<bool> deleted;  // by host point
    deleted.ReAlloc(top + 1);
    for (int i = 0; i < deleted.m_count; ++i) deleted.m_array[i] = false;
    for (int k = 0; k < elems.m_count; ++k) {
        const int* row = elem.elemPnts.Row(elems.m_array[k]);
        for (int j = 0, n = elem.elemPnts.Count(elems.m_array[k]); row && j < n; ++j) {
            const int p = row[j];
            if (p < 0 || p >= deleted.m_count) continue;  // short of memory: the piece keeps the point
            const int* users = elem.pntElems.Row(p);
            bool kept = false;
            for (int u = 0, nu = elem.pntElems.Count(p); users && u < nu && !kept; ++u)
                kept = !Contains(elems, users[u]);
            deleted.m_array[p] = !kept;
        }
    }
    Points<double>& pnts = pieces.pnts;
    for (int k = 0; k < pnts.elemI.m_count; ++k) {
        const int p = pnts.elemI.m_array[k];
        if (p >= 0 && p < deleted.m_count && deleted.m_array[p]) pnts.elemI.m_array[k] = -1;
    }
    for (int k = 0; k < elems.m_count; ++k) elem.Remove(elems.m_array[k]);
    WriteNurbsCurves(elem, pieces);
}

// The host elements of the listed curves.
DynamicArray<int> ElementsOf(const Curs& c, const DynamicArray<int>& curIs)
{
    DynamicArray<int> elems;
    for (int k = 0; k < curIs.m_count; ++k)
        if (ValidCurI(c, curIs.m_array[k])) elems.Add(c.curs[curIs.m_array[k]]->elemI, curIs.m_count);
    return elems;
}

// Deletes the curves whose flag is set, keeping the order of the others.
void DeleteFlagged(Curs& c, const DynamicArray<bool>& drop)
{
    for (int i = c.curs.Count() - 1; i >= 0; --i)
        if (i < drop.m_count && drop.m_array[i]) c.curs.Delete(i);
}

// ---- the region boolean of the bool tool ----

// Whether p lies in the region bounded by loops (odd parity): a short probe through p along dir
// takes the loops' own inside test.
bool InsideLoops(const Vec3<double>& p, const Vec3<double>& dir, Curs& loops, double tol, e_PAxis axis)
{
    Curs probe;
    if (probe.AddLine(p - dir, p + dir, 0, 1) < 0 || !ValidCurI(probe, 0)) return false;
    probe.RefreshPwBox();
    int n = 0;
    for (int k = 0; k < loops.curs.Count(); ++k)
        if (loops.curs[k] != nullptr && probe.curs[0]->IsCurveInsideLoop(*loops.curs[k], tol, axis)) ++n;
    return (n & 1) != 0;
}

// Which side of a piece the object's region (a) and the cutter's (b) lie on.
struct Sides {
    bool a[2], b[2];
    bool ok;    // judged
    bool tiny;  // within 2 tol across in the plane
};

// The region tests on both sides of the piece's middle, a small step off it in the plane.
Sides SidesOf(const Cur& c, Curs& loops, Curs& cutter, double tol, e_PAxis axis)
{
    Sides s{{false, false}, {false, false}, false, false};
    if (c.segs.Count() == 0 || axis < PAXIS_X || axis > PAXIS_NZ) return s;
    const int x = xpaxis[axis], y = ypaxis[axis];
    const BaseSegment<double>& seg = *c.segs[c.segs.Count() / 2];
    const double tm = 0.5 * (seg.StartT() + seg.EndT());
    Vec3<double> m, t;
    seg.CalcPnt(m, tm);
    seg.CalcTan(t, tm);
    const double tl = std::hypot(t[x], t[y]);
    const double size = std::hypot(c.box.max[x] - c.box.min[x], c.box.max[y] - c.box.min[y]);
    s.tiny = !(size > 2 * tol);
    if (!(tl > 0) || s.tiny) return s;
    // Far enough off the piece to clear the tolerance of the inside tests, close enough to stay
    // clear of other curves.
    const double h = std::max(1e-3 * size, 20 * tol);
    Vec3<double> along(0, 0, 0);
    along[x] = t[x] / tl * 0.25 * h;
    along[y] = t[y] / tl * 0.25 * h;
    for (int k = 0; k < 2; ++k) {
        const double sign = k == 0 ? 1.0 : -1.0;
        Vec3<double> p = m;
        p[x] -= sign * t[y] / tl * h;
        p[y] += sign * t[x] / tl * h;
        s.a[k] = InsideLoops(p, along, loops, tol, axis);
        s.b[k] = InsideLoops(p, along, cutter, tol, axis);
    }
    s.ok = true;
    return s;
}

bool InResult(bool a, bool b, e_RTBOOL mode)
{
    return mode == RTBOOL_ADD ? a || b : mode == RTBOOL_SUB ? a && !b : a && b;
}

// A piece bounds the result where the result lies on one side of it only.
bool Bounds(const Sides& s, e_RTBOOL mode) { return InResult(s.a[0], s.b[0], mode) != InResult(s.a[1], s.b[1], mode); }

// Deletes the pieces of c that do not bound the result. A piece that bounds no region at all (of
// an open curve of the object) is the user's: moved to loose when given, as it is. A piece that
// cannot be judged (seen edge-on) stays unless it is tiny: nothing is lost on a bad plane.
void KeepBounding(Curs& c, Curs* loose, Curs& loops, Curs& cutter, e_RTBOOL mode, double tol, e_PAxis axis)
{
    DynamicArray<bool> drop;
    drop.ReAlloc(c.curs.Count());
    c.pnts.IniRemap();
    for (int i = 0; i < drop.m_count; ++i) {
        drop.m_array[i] = true;
        if (c.curs[i] == nullptr) continue;
        const Sides s = SidesOf(*c.curs[i], loops, cutter, tol, axis);
        if (loose && s.ok && s.a[0] == s.a[1] && s.b[0] == s.b[1]) loose->AddCurEx(*c.curs[i], true, drop.m_count);
        else drop.m_array[i] = s.ok ? !Bounds(s, mode) : s.tiny;
    }
    DeleteFlagged(c, drop);
}

}  // namespace

e_PAxis GObj::CSysPAxis(const CSys<double>& cs)
{
    const double zx = std::fabs(cs.K.x), zy = std::fabs(cs.K.y), zz = std::fabs(cs.K.z);
    if (zx > zy && zx > zz) return PAXIS_X;
    return zy > zz ? PAXIS_Y : PAXIS_Z;
}

void GObj::RT_CURS_bool(Curs& out, DynamicArray<int>* removed, Curs& loops, Curs& cutter, e_RTBOOL mode, double tol,
                        const CSys<double>& cs, VectorArray<Vec3<double>, double>* cutPoints)
{
    RT_CURS_boolAxis(out, removed, loops, cutter, mode, tol, CSysPAxis(cs), cutPoints);
}

void GObj::RT_CURS_boolAxis(Curs& out, DynamicArray<int>* removed, Curs& loops, Curs& cutter, e_RTBOOL mode, double tol,
                            e_PAxis axis, VectorArray<Vec3<double>, double>* cutPoints)
{
    if (cutPoints) cutPoints->m_count = 0;
    if (mode == RTBOOL_INT || mode == RTBOOL_CUT) {
        Container<Index> cuts;
        m_curs.CutCursCurs(cuts, cutter, tol, axis);
        if (cutPoints) cutter.ExportCutPoints(*cutPoints, nullptr);
        if (mode == RTBOOL_INT) cutter.DivideCutCurs(out, false, true, tol);
        else cutter.ResetCuts();
        if (removed) m_curs.ExportCutsCurI(*removed);
        m_curs.DivideCutCurs(out, true, true, tol);
        return;
    }
    if (mode != RTBOOL_ADD && mode != RTBOOL_SUB) return;

    // 1. Cut this object's curves by the cutter.
    Container<Index> cuts;
    m_curs.CutCursCurs(cuts, cutter, tol, axis);
    if (removed) m_curs.ExportCutsCurI(*removed);
    DynamicArray<int> uncut;
    m_curs.ExportUnCutsCurI(uncut);

    // 2. The pieces of both sides.
    Curs own(out.elements);
    m_curs.DivideCutCurs(own, true, true, tol);
    Curs C(out.elements);
    cutter.DivideCutCurs(C, false, true, tol);

    // The inside and end tests below read the pieces' boxes.
    own.RefreshPwBox();
    C.RefreshPwBox();
    loops.RefreshPwBox();
    cutter.RefreshPwBox();

    // 3. Pieces both sides share.
    Curs S(out.elements);
    own.ExludeEqualCurs(S, C, tol);

    // 4. A single closed cutter swallows what lies inside it.
    if (cutter.curs.Count() == 1 && cutter.curs[0] != nullptr && cutter.curs[0]->IsClosed()) {
        Cur& loop = *cutter.curs[0];
        DynamicArray<bool> drop;
        drop.ReAlloc(own.curs.Count());
        for (int i = 0; i < drop.m_count; ++i)
            drop.m_array[i] = own.curs[i] != nullptr && own.curs[i]->IsCurveInsideLoop(loop, tol, axis);
        DeleteFlagged(own, drop);
        if (removed)
            for (int k = 0; k < uncut.m_count; ++k) {
                const int i = uncut.m_array[k];
                if (ValidCurI(m_curs, i) && m_curs.curs[i]->IsCurveInsideLoop(loop, tol, axis) &&
                    !Contains(*removed, i))
                    removed->Add(i, uncut.m_count);
            }
    }

    // 5. Cutter pieces by the parity of the loops around them.
    {
        DynamicArray<int> count;
        C.CalculateInsideLoopCurs(count, loops, tol, axis);
        DynamicArray<bool> drop;
        drop.ReAlloc(C.curs.Count());
        for (int i = 0; i < drop.m_count; ++i) {
            const bool odd = i < count.m_count && (count.m_array[i] & 1) != 0;
            drop.m_array[i] = mode == RTBOOL_ADD ? odd : !odd;
        }
        DeleteFlagged(C, drop);
    }

    // 6. A shared piece tied at both ends to pieces that stay is an inner seam.
    {
        DynamicArray<bool> drop;
        drop.ReAlloc(S.curs.Count());
        for (int i = 0; i < S.curs.Count(); ++i) {
            drop.m_array[i] = false;
            const Cur* s = S.curs[i];
            if (s == nullptr) continue;
            int ends = 0;
            for (int k = 0; k < C.curs.Count() && ends != 3; ++k)
                if (C.curs[k] != nullptr) ends |= s->IsCurEndsConnectBB(*C.curs[k], tol);
            for (int k = i + 1; k < S.curs.Count() && ends != 3; ++k)
                if (S.curs[k] != nullptr) ends |= s->IsCurEndsConnectBB(*S.curs[k], tol);
            drop.m_array[i] = ends == 3;
        }
        DeleteFlagged(S, drop);
    }

    // 7. The object's remaining pieces, the shared ones, then the cutter's.
    out.AddCurs(own);
    out.AddCurs(S);
    out.AddCurs(C);
}

void GObj::AddCurs(Curs& loops, Curs& cutter, e_RTBOOL mode, const CSys<double>& cs, double, double tol,
                   VectorArray<Vec3<double>, double>* cutPoints)
{
    if (mode == RTBOOL_OFF) {
        if (cutter.elements) WriteNurbsCurves(*cutter.elements, cutter);
        return;
    }
    Curs out(&m_elem);
    DynamicArray<int> removed;
    RT_CURS_bool(out, &removed, loops, cutter, mode, tol, cs, cutPoints);
    ReplaceCurves(m_elem, ElementsOf(m_curs, removed), out);
}

void GObj::RegionCursBool(Curs& out, DynamicArray<int>& removed, Curs& loops, Curs& cutter, e_RTBOOL mode, double tol,
                          e_PAxis axis)
{
    // 1. The object's curves and the cutter cut by each other, divided into pieces.
    Container<Index> cuts;
    m_curs.CutCursCurs(cuts, cutter, tol, axis);
    m_curs.ExportCutsCurI(removed);
    DynamicArray<int> uncut;
    m_curs.ExportUnCutsCurI(uncut);
    Curs own(out.elements);
    m_curs.DivideCutCurs(own, true, true, tol);
    Curs C(out.elements);
    cutter.DivideCutCurs(C, false, true, tol);
    own.RefreshPwBox();
    C.RefreshPwBox();
    loops.RefreshPwBox();
    cutter.RefreshPwBox();
    m_curs.RefreshPwBox();

    // 2. Pieces both share: one copy, judged like the others by the regions on its two sides.
    Curs S(out.elements);
    own.ExludeEqualCurs(S, C, tol);

    // 3. Every piece kept where it bounds the result; an uncut closed curve that does not goes.
    Curs loose(out.elements);
    KeepBounding(own, &loose, loops, cutter, mode, tol, axis);
    KeepBounding(S, nullptr, loops, cutter, mode, tol, axis);
    KeepBounding(C, nullptr, loops, cutter, mode, tol, axis);
    for (int k = 0; k < uncut.m_count; ++k) {
        const int i = uncut.m_array[k];
        if (!ValidCurI(m_curs, i) || !m_curs.curs[i]->IsClosed()) continue;
        const Sides s = SidesOf(*m_curs.curs[i], loops, cutter, tol, axis);
        if (s.ok && !Bounds(s, mode) && !(s.a[0] == s.a[1] && s.b[0] == s.b[1])) removed.Add(i, uncut.m_count);
    }

    // 4. The pieces joined into outlines; the user's open pieces as they are.
    out.AddCurs(own);
    out.AddCurs(S);
    out.AddCurs(C);
    out.Join(tol);
    out.AddCurs(loose);
}

bool GObj::BoolCurs(const CurPick<double>& pick, e_RTBOOL mode, double tol, const CSys<double>& cs, e_PAxis axis)
{
    const int curI = pick.ItemI();
    if (!pick.IsCurI() || !ValidCurI(m_curs, curI)) return false;
    // A curve off the plane has no region in it.
    if (!m_curs.curs[curI]->IsCurveOnCS(cs, tol)) return false;
    if (axis == PAXIS_NONE) axis = CSysPAxis(cs);
    const bool closed = m_curs.curs[curI]->IsClosed();

    Curs picked(&m_elem);
    m_curs.pnts.IniRemap();
    picked.AddCurEx(*m_curs.curs[curI], true, 1);
    DynamicArray<int> gone;
    gone.Add(m_curs.curs[curI]->elemI, 1);
    m_curs.curs.Delete(curI);

    GObj work(m_elem);
    m_curs.ExportCursOnCS(work.m_curs, cs, tol);
    work.m_groups.Alloc(axis, tol);
    Curs loops(&m_elem);
    work.m_groups.ExportIloops(loops);

    Curs out(&m_elem);
    DynamicArray<int> removed;
    if (closed && (mode == RTBOOL_ADD || mode == RTBOOL_SUB || mode == RTBOOL_INT))
        work.RegionCursBool(out, removed, loops, picked, mode, tol, axis);
    else work.RT_CURS_boolAxis(out, &removed, loops, picked, mode, tol, axis, nullptr);
    const DynamicArray<int> cut = ElementsOf(work.m_curs, removed);
    for (int k = 0; k < cut.m_count; ++k) gone.Add(cut.m_array[k], cut.m_count);
    ReplaceCurves(m_elem, gone, out);
    return true;
}

bool GObj::TrimCurve(const CurPick<double>& pick, const CSys<double>& cs, double tol)
{
    const int curI = pick.ItemI();
    if (!pick.IsCurI() || !ValidCurI(m_curs, curI)) return false;
    Curs out(&m_elem);
    m_curs.Trim(out, pick, CSysPAxis(cs), tol);
    DynamicArray<int> gone;
    if (m_curs.curs[curI]->elemI != -1) gone.Add(m_curs.curs[curI]->elemI, 1);
    ReplaceCurves(m_elem, gone, out);
    return true;
}

void GObj::AddPoint(const Vec3<double>& pos, const Container<GeomPick<double>>& picks, double tol)
{
    if (picks.Count() == 0) {
        m_elem.DrawPnt(pos);
        return;
    }
    bool meshPicks = false;
    for (int k = 0; k < picks.Count(); ++k) {
        const GeomPick<double>* p = picks[k];
        if (p == nullptr) continue;
        if (!p->IsCurPick()) {
            meshPicks = meshPicks || p->IsPolPick() || p->IsSurfPick();
            continue;
        }
        const int curI = p->ItemI(), segI = p->EdgI();
        if (!p->IsCurI() || !ValidCurI(m_curs, curI) || !p->IsEdgT()) continue;
        Cur& src = *m_curs.curs[curI];
        if (segI < 0 || segI >= src.segs.Count()) continue;
        Curs one(&m_elem);
        m_curs.pnts.IniRemap();
        const int c = one.AddCurEx(src, true, 1);
        if (!ValidCurI(one, c)) continue;
        Cur& copy = *one.curs[c];
        copy.IniCutCur();
        if (!copy.cuts) continue;
        copy.cuts.Obj()->AddCutThreshold(DistCut<double>(pos, p->EdgT()), segI, tol);
        Curs pieces(&m_elem);
        // Each piece a curve of its own: the point divides the curve in two.
        one.DivideCutCurs(pieces, false, true, tol);
        DynamicArray<int> gone;
        gone.Add(src.elemI, 1);
        ReplaceCurves(m_elem, gone, pieces);
    }
    if (!meshPicks) return;
    Polys out(m_elem);
    DynamicArray<int> pols, surfs;
    m_polys.IncludePicks(out, pols, surfs, picks, tol);
    if (pols.m_count > 0) m_polys.RemPolys(pols);
    if (surfs.m_count > 0) m_polys.RemNurbs(surfs);
    if (out.pols.Count() > 0) m_elem.WritePolys(out.pols, out.uvMaps, nullptr);
    if (out.surfs.Count() > 0) m_elem.DrawSurfaces(out.surfs, out.pnts);
}
