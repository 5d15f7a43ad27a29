// Surface builders: extrusion walls, two-segment walls, four-sided patches and rail lofts
// (CreateRailLoft).

#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NSurf.h"

#include <cmath>

#include <new>

// Builds new surfaces over a shared point pool from boundary segments. AddExtrudeWall picks and
// remaps an edge, then CreateExtrude2Seg chooses the surface kind for the wall. CreatePatch tests
// the four chains together for flatness and only then cuts the region into cells, each judged by
// itself. CreateRailLoft places copies of a profile at the rail's frames, lofts through them into
// a grid and passes that grid to NSurf. Finished surfaces are moved into out; a failed allocation
// ends the work and leaves there what was added before.
bool Surf::AddExtrudeWall(Container<Surf>& out, SurfPoints& p, DynamicArray<int>& map, const SurfTopoD& topo,
                          const DynamicArray<bool>& sel, const BaseSegment<double>& e, const BaseSegment<double>& copy,
                          bool reverse) const
{
    DynamicArray<SurfEdgI> inc;
    topo.EdgPntIncidNurbs(inc, e);
    int selected = 0;
    for (int k = 0; k < inc.m_count; ++k)
        if (inc[k].surf >= 0 && inc[k].surf < sel.m_count && sel[inc[k].surf]) ++selected;
    // Two selected surfaces at the edge make it interior to the extruded region, so it gets no
    // wall.
    if (selected != 1) return true;
    SObject<BaseSegment<double>> first(e.Clone()), second(copy.Clone());
    if (!first || !second) return true;
    // Both are turned together, since CreateExtrude2Seg expects them to run the same way.
    if (reverse) {
        first->Reverse();
        second->Reverse();
    }
    // Only the clone of e still indexes this surface's pool; copy is used as it stands, so its
    // indices must already belong to p.
    first->RemapPnt(p, map, Points());
    DynamicArray<int> scratch;
    CreateExtrude2Seg(out, p, scratch, *first, *second);
    return topo.IsOpenEdg(e);
}

void Surf::CreateExtrude2Seg(Container<Surf>& out, SurfPoints& pnts, DynamicArray<int>&, const BaseSegment<double>& a,
                             const BaseSegment<double>& b)
{
    if (a.Count() < 1 || b.Count() < 1) return;
    if (a.IsLine() && b.IsLine()) {
        FSurf* s = new (std::nothrow) FSurf(pnts);
        if (!s) return;
        DynamicArray<int> idx;
        // The corners go around the quad, so the ends come in the opposite order to the starts: a
        // from 3 to 4 and b from 7 to 8 give 3, 7, 8, 4.
        idx.Add(a[0], 4);
        idx.Add(b[0], 4);
        idx.Add(b[b.Count() - 1], 4);
        idx.Add(a[a.Count() - 1], 4);
        s->AllocPolygon(idx);
        out.Move(s, 1);
        return;
    }
    if (a.IsLine() || b.IsLine()) return;
    // The ruled body needs two segments of one structure.
    if (a.Count() != b.Count() || a.Degree() != b.Degree()) return;
    // One knot vector has to serve both segments, so the knots must agree value by value within
    // 1e-10; otherwise no wall is made.
    BKnot<double> ka, kb;
    a.CalcKnot(ka);
    b.CalcKnot(kb);
    if (ka.m_count != kb.m_count) return;
    for (int k = 0; k < ka.m_count; ++k)
        if (std::fabs(ka[k] - kb[k]) > 1e-10) return;
    NSurf* s = new (std::nothrow) NSurf(pnts);
    // The body can exist without its surface; delete accepts null, so one branch covers both
    // failures.
    if (!s || !s->surface) {
        delete s;
        return;
    }
    s->surface->Add2SegU(a, b, true);
    s->surface->AllocEdgSeg();
    out.Move(s, 1);
}

namespace {

using NSeg = NurbsSegment<double>;

int FirstPnt(const BaseSegment<double>& s) { return s[0]; }
int LastPnt(const BaseSegment<double>& s) { return s[s.Count() - 1]; }

// Knots are not compared, which is why CreatePatch copies them across once this holds.
bool SameStructure(const NSeg& a, const NSeg& b) { return a.Degree() == b.Degree() && a.Count() == b.Count(); }

// A segment collapsed to pool point i with the knots of like.
NSeg* Singular(const SurfPoints& pnts, int i, const NSeg& like)
{
    if (i < 0 || i >= pnts.Count()) return nullptr;
    NSeg* s = new (std::nothrow) NSeg();
    if (s) s->AllocSingular(pnts.pos, i, like.knot);
    // A segment still without points after the allocation counts as failed and is not handed out.
    if (s && s->Count() == 0) {
        delete s;
        return nullptr;
    }
    return s;
}

// Makes one planar surface from up to four bounds in loop order. Null and collapsed bounds are
// left out, so a cell with one such side has three edges. The bounds are cloned and stay with the
// caller.
void MakeFlatCell(Container<Surf>& out, SurfPoints& pnts, DynamicArray<int>& made, const NSeg* const* bounds,
                  double tol, int grow)
{
    FSurf* f = new (std::nothrow) FSurf(pnts);
    if (!f) return;
    NurbsCurve<double>* l = f->AddEmptyCurM(1);
    for (int k = 0; l && k < 4; ++k)
        if (bounds[k] && !bounds[k]->IsSingularP(tol)) l->MoveSegBB(bounds[k]->Clone(), false, false, 4);
    if (l) l->RefreshPwBox();
    out.Move(f, grow);
    made.Add(out.Count() - 1, grow);
}

}  // namespace

// The sides must run head to tail around the region: one long chain is walked forward and the
// opposite one from its end.
void Surf::CreatePatch(Container<Surf>& out, SurfPoints& pnts, DynamicArray<int>& made,
                       const Edg4<Container<BaseSegment<double>>>& sides, double tol)
{
    VectorArray<Vec3<double>, double> all;
    for (int k = 0; k < 4; ++k)
        if (sides[k].Count() > 0) BaseSegment<double>::ExportCP(all, sides[k], false);
    if (all.IsFlatness(tol) == 0) {
        FSurf* f = new (std::nothrow) FSurf(pnts);
        if (!f) return;
        NurbsCurve<double>* l = f->AddEmptyCurM(1);
        for (int k = 0; l && k < 4; ++k)
            for (int j = 0; j < sides[k].Count(); ++j) {
                const BaseSegment<double>* s = sides[k][j];
                if (s && !s->IsSingularP(tol)) l->MoveSegBB(s->Clone(), false, false, 4);
            }
        if (l) l->RefreshPwBox();
        out.Move(f, 1);
        made.Add(out.Count() - 1, 1);
        return;
    }
    const Container<BaseSegment<double>>*P = nullptr, *Q = nullptr;
    const BaseSegment<double>*A = nullptr, *B = nullptr;
    // A and B close the strip's two ends, P and Q run along it. Sides 3 and 1 are tried first, so
    // with one segment on every side the strip runs along sides 0 and 2.
    if (sides[3].Count() == 1 && sides[1].Count() == 1) {
        A = sides[3][0], B = sides[1][0], P = &sides[0], Q = &sides[2];
    } else if (sides[0].Count() == 1 && sides[2].Count() == 1) {
        A = sides[0][0], B = sides[2][0], P = &sides[1], Q = &sides[3];
    } else {
        return;
    }
    // One chain may be empty, standing for a single point; otherwise both need n segments. Counts
    // 3 and 3 or 3 and 0 pass, 3 and 2 do not.
    const int n = P->Count() > Q->Count() ? P->Count() : Q->Count();
    if (n <= 0 || (P->Count() != 0 && P->Count() != n) || (Q->Count() != 0 && Q->Count() != n) || !A || !B) return;
    SObject<NSeg> left(NSeg::CloneNSeg(*A));
    if (!left) return;
    for (int i = 0; i < n; ++i) {
        // Q runs back along the strip: with n = 3, P[0] pairs with Q[2] and P[2] with Q[0].
        const int j = n - 1 - i;
        SObject<NSeg> first(P->Count() ? NSeg::CloneNSeg(*(*P)[i]) : nullptr);
        SObject<NSeg> third(Q->Count() ? NSeg::CloneNSeg(*(*Q)[j]) : nullptr);
        if ((P->Count() && !first) || (Q->Count() && !third) || !left) return;
        SObject<NSeg> cross;
        // The last cell ends on the given side B; the cells before it get a new straight line as
        // their far side.
        if (j == 0) {
            cross.SetObj(NSeg::CloneNSeg(*B));
        } else {
            // Where a chain is empty, its end of the line stays on the same corner of left for
            // every cell, so the cells fan out from that point.
            const int s = first ? LastPnt(*first) : LastPnt(*left);
            const int e = third ? FirstPnt(*third) : FirstPnt(*left);
            if (s < 0 || e < 0 || s >= pnts.Count() || e >= pnts.Count()) return;
            cross.SetObj(new (std::nothrow) NSeg(pnts.pos, s, e));
        }
        if (!cross) return;
        // Each cell's loop runs the same way round, so the next cell meets this cross side
        // reversed, as its left side.
        SObject<NSeg> nextLeft(new (std::nothrow) NSeg(*cross, false));
        if (!nextLeft) return;
        nextLeft->Reverse();

        VectorArray<Vec3<double>, double> cp;
        for (const NSeg* b : {first.Obj(), cross.Obj(), third.Obj(), left.Obj()})
            if (b) b->ExportCP(cp, true);
        // 0 makes a planar cell and 1 a NURBS cell; with any other answer the cell is left out and
        // the strip goes on.
        const int flat = cp.IsFlatness(tol);
        if (flat == 0) {
            const NSeg* bounds[4] = {first.Obj(), cross.Obj(), third.Obj(), left.Obj()};
            MakeFlatCell(out, pnts, made, bounds, tol, n);
        } else if (flat == 1) {
            // Turned out of loop order so that opposite sides run alike: first and third from left
            // to cross, left and cross from first to third.
            if (third) third->Reverse();
            left->Reverse();
            // With left reversed, its last point is the corner on third's side and its first point
            // the corner on first's. A missing side collapses to that corner and takes the knots
            // of the side opposite.
            if (!third) third.SetObj(Singular(pnts, LastPnt(*left), first ? *first : *cross));
            if (!first) first.SetObj(Singular(pnts, FirstPnt(*left), *third));
            // Opposite boundaries must agree in degree and count; such a cell is left out.
            if (first && third && SameStructure(*first, *third) && SameStructure(*left, *cross)) {
                first->knot = third->knot;
                left->knot = cross->knot;
                NSurf* ns = new (std::nothrow) NSurf(pnts);
                if (ns && ns->surface && ns->surface->Patch(*first, *third, *left, *cross, nullptr)) {
                    ns->surface->RefreshNewPnt();
                    ns->surface->AllocEdgSeg();
                    ns->surface->RefreshBox();
                    out.Move(ns, n);
                    made.Add(out.Count() - 1, n);
                } else {
                    delete ns;
                }
            }
        }
        // Passed on even when this cell was left out, so the next one still has its left side.
        left.SetObj(nextLeft.ExcludeObj());
    }
}

void Surf::CreateRailLoft(Container<Surf>& out, SurfPoints& pnts, const Container<DynamicArray<CSys<double>>>& rail,
                          const VectorArray<Vec2<double>, double>& shape, bool closedRail,
                          const Container<BaseSegment<double>>& profile, bool closedProfile, double aspect,
                          const Vec2<double>& pivot)
{
    const int np = profile.Count();
    if (np == 0) return;
    // Pieces that can be swept: two frames at least, and a shape entry when a shape is given.
    DynamicArray<int> pieces;
    for (int r = 0; r < rail.Count(); ++r)
        if (rail[r] && rail[r]->m_count >= 2 && (shape.m_count == 0 || r < shape.m_count)) pieces.Add(r, 4);
    if (pieces.m_count == 0) return;
    Container<Container<BaseSegment<double>>> copies;
    // Adds one copy of the profile placed at a frame. A segment that cannot be cloned drops the
    // whole copy, which keeps index j of every copy matched to profile segment j.
    auto addCopy = [&](const CSys<double>& frame, bool shaped, double sc, double an) {
        Container<BaseSegment<double>>* c = new (std::nothrow) Container<BaseSegment<double>>();
        if (!c) return false;
        for (int j = 0; j < np; ++j) {
            BaseSegment<double>* s = profile[j] ? profile[j]->Clone() : nullptr;
            if (!s) {
                delete c;
                return false;
            }
            if (shaped) {
                // Moving the pivot to the origin first makes the scaling and turning act about it.
                // It is not moved back, and aspect stretches only the y scale.
                s->Move2D(Vec2<double>(-pivot.x, -pivot.y));
                s->Scale2D(Vec2<double>(sc, sc * aspect));
                s->RotateAcw2D(an);
            }
            c->Move(s, np);
        }
        BaseSegment<double>::TransfCsToWorld(*c, frame);
        BaseSegment<double>::RefreshNewPnt(pnts, *c, closedProfile);
        copies.Move(c, 8);
        return true;
    };
    DynamicArray<int> firstCopy;
    for (int pi = 0; pi < pieces.m_count; ++pi) {
        const int r = pieces[pi];
        const DynamicArray<CSys<double>>& frames = *rail[r];
        const int m = frames.m_count;
        const bool shaped = shape.m_count > 0;
        const Vec2<double> a = shaped ? shape[r] : Vec2<double>(1, 0);
        // The piece ends with the shape of the next entry, wrapping from the last entry to entry
        // 0.
        const Vec2<double> b = shaped ? shape[(r + 1) % shape.m_count] : Vec2<double>(1, 0);
        firstCopy.Add(copies.Count(), 4);
        // A piece leaves its last frame to the first copy of the next piece; only the final piece
        // of an open rail places its own. Pieces of 3 and 4 frames give 2 + 4 = 6 copies when open
        // and 2 + 3 = 5 when closed, the second piece starting at copy 2.
        const int last = (!closedRail && pi == pieces.m_count - 1) ? m - 1 : m - 2;
        for (int k = 0; k <= last; ++k) {
            // Scale and angle change linearly over the piece: from scale 1 to 2 over m = 5 frames,
            // k = 1 gives 1.25. The filter on pieces keeps m at 2 or more, so the divisor is not
            // zero.
            const double sc = a.x + k * (b.x - a.x) / (m - 1), an = a.y + k * (b.y - a.y) / (m - 1);
            if (!addCopy(frames[k], shaped, sc, an)) return;
        }
    }
    const int nc = copies.Count();
    GridArray<SObject<NurbsSurface<double>>> grid;
    if (nc < 2 || !grid.Alloc(np, pieces.m_count)) return;
    for (int pi = 0; pi < pieces.m_count; ++pi) {
        const int m = rail[pieces[pi]]->m_count;
        for (int p = 0; p < np; ++p) {
            Container<NSeg> sections;
            for (int k = 0; k < m; ++k) {
                // The wrap brings the last piece of a closed rail back to copy 0: with 5 copies, a
                // start at 2 and m = 4, the sections are 2, 3, 4, 0.
                const Container<BaseSegment<double>>& c = *copies[(firstCopy[pi] + k) % nc];
                NSeg* s = c[p] ? NSeg::CloneNSeg(*c[p]) : nullptr;
                if (s) sections.Move(s, m);
            }
            NurbsSurface<double>* s = new (std::nothrow) NurbsSurface<double>(pnts);
            if (!s) return;
            const VectorArray<Vec3<double>, double> none;
            // A missing section leaves the grid cell empty instead of lofting through fewer
            // frames.
            if (sections.Count() == m && s->_LoftRu(sections, none, none, false, false)) grid.rows[p][pi].SetObj(s);
            else delete s;
        }
        // A closed profile also joins its last strip to the first; a single strip is not joined to
        // itself.
        const int joins = closedProfile ? np : np - 1;
        for (int p = 0; p < joins && np > 1; ++p) {
            NurbsSurface<double>* a = grid.rows[p][pi].Obj();
            NurbsSurface<double>* b = grid.rows[(p + 1) % np][pi].Obj();
            if (!a || !b) continue;
            NurbsSurface<double>::ConnectSurfToSurf(*a, EDG4_1, *b, EDG4_3, true);
            // Going in order of p, each strip hands its knotV on to the next; an empty cell ends
            // that run.
            b->knotV = a->knotV;
        }
        for (int p = 0; p < np; ++p)
            if (grid.rows[p][pi].Obj()) grid.rows[p][pi]->RefreshNewPnt();
    }
    VectorArray<Vec3<double>, double> own;
    BaseSegment<double>::ExportCP(own, profile, false);
    // The profile's turning sense in its own plane decides whether the normals are flipped. This
    // comes before the edge segments and boxes are made, so they are built from the final
    // surfaces.
    if (CSys<double>::CalcOrient2D(own) == 1) NurbsSurface<double>::FlipNormal(grid);
    for (int i = 0; i < grid.nRows; ++i)
        for (int j = 0; j < grid.nCols; ++j)
            if (grid.rows[i][j].Obj()) {
                grid.rows[i][j]->AllocEdgSeg();
                grid.rows[i][j]->RefreshBox();
            }
    NSurf::MoveNSurfGrid(out, grid);
    if (closedRail || !closedProfile) return;
    const DynamicArray<CSys<double>>& f0 = *rail[pieces[0]];
    const DynamicArray<CSys<double>>& fl = *rail[pieces[pieces.m_count - 1]];
    // The caps reuse the first and last placed copies, the same ones the end strips were lofted
    // through, so they follow the ends of the walls.
    FSurf* c0 = new (std::nothrow) FSurf(pnts, *copies[0]);
    FSurf* c1 = new (std::nothrow) FSurf(pnts, *copies[nc - 1]);
    if (c0) {
        c0->AlignSurf(f0[0].K);
        out.Move(c0, 2);
    }
    if (c1) {
        // The caps look opposite ways along the rail: the first along its frame's K, this one
        // against it.
        c1->AlignSurf(-fl[fl.m_count - 1].K);
        out.Move(c1, 2);
    }
}
