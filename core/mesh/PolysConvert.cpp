// Conversions between a mesh and curves: mesh edges to curves, polylines to polygons, planar curve
// groups to polygons with holes or to flat free-form faces, closed curves to flat faces.
#include <new>

#include "core/curves/CGroups.h"
#include "core/curves/Curs.h"
#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/FSurf.h"

namespace {

using V3 = Vec3<double>;

// The curve's vertices as a polyline: the first control point of every segment and, for an open
// curve, the second control point of its last segment.
void PolyLine(VectorArray<V3, double>& out, const Cur& c)
{
    // An open curve of three segments gives four points; a closed one gives three, because its
    // last segment ends where the first begins. The loop takes start points, so the end of an open
    // curve has to be added after it. A curve without segments leaves out as it was.
    const int m = c.segs.Count();
    V3 p;
    for (int k = 0; k < m; ++k) {
        c.segs[k]->CalcCP(p, 0);
        out.Add(p, m + 1);
    }
    if (m > 0 && !c.IsClosed() && c.segs[m - 1]->Count() > 1) {
        c.segs[m - 1]->CalcCP(p, 1);
        out.Add(p, 1);
    }
}

// The plain curve of a set's curve, on pool.
NurbsCurve<double>* PlainClone(const Cur& c, Points<double>& pool) { return c.NurbsCurve<double>::Clone(pool); }

}  // namespace

// Edge segments of the surfaces and polygons are gathered in one list, each becomes a curve of its
// own in out, and Join then links them. Out may already hold curves: they stay, and Join runs over
// them as well. When memory runs short the export returns early, without the Join.
void Polys::ExportEdgCurs(Curs& out)
{
    ReAllocEdgSeg();
    Container<BaseSegment<double>> segs;
    for (int s = 0; s < surfs.Count(); ++s)
        if (surfs[s]) surfs[s]->ExportEdges(segs, true);
    Alloc2d();
    for (int p = 0; p < pols.Count(); ++p)
        if (pols[p]) pols[p]->ExportEdges(segs, true);
    for (int k = 0; k < segs.Count(); ++k) {
        BaseSegment<double>* seg = segs.m_array[k];
        if (!seg) continue;
        Cur* c = out.AddEmptyCurM(segs.Count());
        if (!c) return;
        // The slot is cleared only once a curve exists to take the segment. On the return above,
        // the segment therefore still belongs to segs; from here on it belongs to this loop until
        // the curve has it.
        segs.m_array[k] = nullptr;
        // With the old indices wiped to -1, an index still negative after RefreshNewPnt shows that
        // its point did not get into out's pool. Old indices left in place would pass for placed
        // ones.
        for (int i = 0; i < seg->Count(); ++i) (*seg)[i] = -1;
        seg->RefreshNewPnt(out.pnts);
        bool placed = true;
        for (int i = 0; i < seg->Count(); ++i) placed = placed && (*seg)[i] >= 0;
        // Short of memory: a point the pool could not take, or a segment the curve could not: the
        // export stops there (no segment naming no point, no empty curve).
        if (!placed) delete seg;
        // The order of the two tests matters: a segment that was not placed has just been deleted
        // and must not reach MoveSegBB. In both cases the curve added above is empty and is taken
        // off again.
        if (!placed || c->MoveSegBB(seg, true, false, 1) < 0) {
            out.curs.DeleteLast();
            return;
        }
    }
    out.Join(1e-10);
}

// Each usable curve becomes one polygon with its own entry in the UV maps, and ids receives one
// value per point of its polyline. The result is the number of curves in the set on every path,
// not the number of polygons kept.
int Polys::AddPolyLines(Curs& curs, double tol, DynamicArray<int>* ids)
{
    const int nC = curs.curs.Count();
    VectorArray<V3, double> pos;
    for (int i = 0; i < nC; ++i) {
        const Cur* c = curs.curs[i];
        if (!c || c->segs.Count() < 1) continue;
        pos.m_count = 0;
        PolyLine(pos, *c);
        const int m = pos.m_count;
        // A point collects the id bits of the segments that meet in it. In a closed curve of three
        // segments with ids 1, 2 and 4, the points get 1|4 = 5, 1|2 = 3 and 2|4 = 6; the modulo
        // brings the last segment's end back to point 0. An open curve has one more point than
        // segments, so nothing wraps.
        if (ids) {
            const int first = ids->m_count;
            for (int k = 0; k < m; ++k) ids->Add(0, m);
            if (ids->m_count == first + m)
                for (int k = 0; k < c->segs.Count() && m > 0; ++k) {
                    const int id = c->segs[k]->id;
                    // An id of -1 has every bit set, and OR-ing it in would swamp the ids of the
                    // neighbouring segment.
                    if (id == -1) continue;
                    ids->m_array[first + k % m] |= id;
                    ids->m_array[first + (k + 1) % m] |= id;
                }
        }
        Pol* p = new (std::nothrow) Pol(pnts, pos);
        if (!p) {
            NoteAllocFailure();
            return nC;
        }
        if (p->chain.m_count == 0) {
            delete p;
            continue;
        }
        p->sketchColor = c->colour;
        const int at = pols.Count();
        pols.Move(p, nC);
        // An unchanged count means that the container did not take the polygon. The UV entry is
        // added only after this test, so the maps do not get an entry for a polygon that is not
        // there.
        if (pols.Count() == at) return nC;
        RefreshPolBox(*p);
        uvMaps.AddEmptyUVPol(p->chain.m_count, nC);
        MergePolyPointsUV(at, tol);
        FixPolygonCracksUV(at);
        bool remove = false;
        FixDegeneratePolyUV(at, remove);
        // A polygon without area (too few corners, or all of them on one line) is not kept.
        if (remove || pols[at]->chain.m_count <= 2) {
            for (int j = 0; j < uvMaps.Count(); ++j) {
                PolysUVMap* map = uvMaps.MapAt(j);
                // Only a map that really holds an entry for this polygon loses its last one. In a
                // map that came out shorter, the last entry belongs to an earlier polygon.
                if (map && map->polUV.Count() == at + 1) map->polUV.DeleteLast();
            }
            pols.DeleteLast();
        }
    }
    return nC;
}

// Inlines become polygons of this mesh, while outlines become polygons of a temporary mesh whose
// chains then serve as hole loops. Curves are frozen to freezeErr on copies, so the groups keep
// theirs. The axis of the first group sets the projection for all groups.
void Polys::AddGroupsPolys(CGroups& groups, double freezeErr, bool deleteInside, const V3& dir, double tol,
                           DynamicArray<int>* ids)
{
    if (groups.groups.Count() == 0 || !groups.groups[0] || !elem) return;
    CSys<double> cs;
    cs.AllocPAxisLeft(groups.groups[0]->axis);
    Polys holes(*elem);
    DynamicArray<int> faceIds, holeIds;
    DynamicArray<int>* faceList = ids ? &faceIds : nullptr;
    DynamicArray<int>* holeList = ids ? &holeIds : nullptr;
    for (int g = 0; g < groups.groups.Count(); ++g) {
        CurGroup* grp = groups.groups[g];
        if (!grp) continue;
        if (grp->opens.curs.Count() > 0) {
            Curs w(elem);
            w.AddCurs(grp->opens);
            w.FreezeCurs(freezeErr);
            holes.AddPolyLines(w, tol, faceList);
            continue;
        }
        Curs in(elem);
        in.AddCurs(grp->inlines);
        in.FreezeCurs(freezeErr);
        AddPolyLines(in, tol, faceList);
        Curs outl(elem);
        outl.AddCurs(grp->outlines);
        outl.FreezeCurs(freezeErr);
        holes.AddPolyLines(outl, tol, holeList);
    }
    // The temporary mesh counts its points from zero, so its chains are shifted by the points
    // present before the append. With 10 points here, a hole 0, 1, 2, 3 becomes 10, 11, 12, 13.
    const int n0 = pnts.Count();
    pnts.AddPnts(holes.pnts, false);
    Container<DynamicArray<int>> chains;
    for (int h = 0; h < holes.pols.Count(); ++h) {
        if (!holes.pols[h]) continue;
        DynamicArray<int>* c = new (std::nothrow) DynamicArray<int>(holes.pols[h]->chain);
        if (!c) return;
        for (int k = 0; k < c->m_count; ++k) c->m_array[k] += n0;
        chains.Move(c, holes.pols.Count());
    }
    if (ids) {
        for (int k = 0; k < faceIds.m_count; ++k) ids->Add(faceIds[k], faceIds.m_count + holeIds.m_count);
        for (int k = 0; k < holeIds.m_count; ++k) ids->Add(holeIds[k], holeIds.m_count);
    }
    DynamicArray<int> all;
    // Every polygon of the mesh is offered to the holes, including those it had before this call.
    for (int p = 0; p < pols.Count(); ++p) all.Add(p, pols.Count());
    AddPolysHoles(all, chains, deleteInside, cs, tol);
    ShrinkPolNull();
    ShrinkContNull(surfs.m_array, surfs.m_count);
    for (int p = 0; p < pols.Count(); ++p) {
        MergePolyPointsUV(p, tol);
        bool remove = false;
        FixDegeneratePolyUV(p, remove);
    }
    for (int p = 0; p < pols.Count(); ++p) AlignPolygonUV(p, dir);
}

// The curves keep their exact form here: each inline becomes a face with one loop, and each
// outline a hole for AddFSurfsHoles. A group with open curves is skipped whole.
void Polys::AddGroupsNurbs(CGroups& groups, bool deleteInside, const V3& dir, double tol)
{
    if (groups.groups.Count() == 0) return;
    DynamicArray<int> faces;
    Container<NurbsCurve<double>> holes;
    for (int g = 0; g < groups.groups.Count(); ++g) {
        CurGroup* grp = groups.groups[g];
        if (!grp || grp->opens.curs.Count() > 0) continue;
        const int n0 = pnts.Count();
        pnts.AddPnts(grp->inlines.pnts, false);
        for (int i = 0; i < grp->inlines.curs.Count(); ++i) {
            const Cur* c = grp->inlines.curs[i];
            if (!c || c->segs.Count() == 0) continue;
            NurbsCurve<double>* loop = PlainClone(*c, pnts);
            FSurf* f = loop ? new (std::nothrow) FSurf(pnts) : nullptr;
            if (!f) {
                DeleteOutOfLine(loop);
                return;
            }
            // The clone still counts points as its group does. The group's points were appended at
            // n0, so the indices move by that much before the box is computed from them.
            if (n0 != 0) loop->ArithmeticAddPnt(n0);
            loop->RefreshPwBox();
            f->loops.Move(loop, 1);
            f->sketch = c->colour;
            const int at = surfs.Count();
            surfs.Move(f, grp->inlines.curs.Count());
            if (surfs.Count() == at) return;
            // Only the faces made in this call are listed for the holes; surfaces that were there
            // before are left out.
            faces.Add(at, 4);
        }
        const int n1 = pnts.Count();
        pnts.AddPnts(grp->outlines.pnts, false);
        for (int i = 0; i < grp->outlines.curs.Count(); ++i) {
            const Cur* c = grp->outlines.curs[i];
            if (!c || c->segs.Count() == 0) continue;
            NurbsCurve<double>* h = PlainClone(*c, pnts);
            if (!h) return;
            if (n1 != 0) h->ArithmeticAddPnt(n1);
            h->FlipNorm();
            h->RefreshPwBox();
            holes.Move(h, 4);
        }
    }
    AddFSurfsHoles(faces, holes, deleteInside, tol);
    for (int s = 0; s < surfs.Count(); ++s)
        if (surfs[s]) surfs[s]->RefreshPwBox();
    for (int s = 0; s < surfs.Count(); ++s)
        if (surfs[s]) surfs[s]->AlignSurf(dir);
}

// Each closed curve becomes a flat face with one loop; open ones are passed over but still count
// in the result. A remap table of the right length is used as it stands, entries from an earlier
// call included.
int Polys::AddCursNurbs(Curs& curs)
{
    if (curs.pnts.remap.m_count != curs.pnts.Count()) curs.pnts.IniRemap();
    const int nC = curs.curs.Count();
    for (int i = 0; i < nC; ++i) {
        const Cur* c = curs.curs[i];
        if (!c || c->segs.Count() < 1 || !c->IsClosed()) continue;
        NurbsCurve<double>* loop = PlainClone(*c, pnts);
        FSurf* f = loop ? new (std::nothrow) FSurf(pnts) : nullptr;
        if (!f) {
            DeleteOutOfLine(loop);
            return nC;
        }
        // Until this line the loop's indices refer to the pool of curs, so the box can only be
        // refreshed afterwards.
        loop->RemapPnt(curs.pnts.remap, curs.pnts);
        loop->RefreshBox();
        f->loops.Move(loop, 1);
        f->SetElemSketchMat(-1, c->colour, -1);
        surfs.Move(f, nC);
    }
    return nC;
}
