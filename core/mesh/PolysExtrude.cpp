// Making polygons from polygons and placing them: offsets, extrusions with walls (ExtrudePolysUV),
// moves of the last items, orientation, triangulation and convex pieces, hole loops (AddPolysHoles).
#include "core/mesh/PolysExtrude.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/foundation/ArrayFunction.h"
#include "core/mesh/CornerTable.h"
#include "core/mesh/FetchAhead.h"
#include "core/mesh/HoleGrid.h"
#include "core/mesh/Polys.h"
#include "core/mesh/Triangulation.h"
#include "core/mesh/geometry_common.h"
#include "core/sort/Compiler.h"

// Gives each grid point its path lengths from the grid's border: x adds up the steps down its
// column from row 0, y the steps along its row from column 0. Points 3 and then 4 apart in a row
// get y = 0, 3, 7. An empty grid or a failed allocation leaves out empty.
template <class T>
void CalculateDistancesFromPntGrid(GridArray<Vec2<T>>& out, const VectorArray<Vec3<T>, T>& points,
                                   const GridArray<int>& grid)
{
    const int R = grid.nRows, C = grid.nCols;
    if (R <= 0 || C <= 0 || !out.Alloc(R, C)) {
        out.Reset();
        return;
    }
    // A grid entry that names no point adds no length, so the sum carries on unchanged across it.
    auto step = [&](int a, int b) -> T {
        if (a < 0 || b < 0 || a >= points.m_count || b >= points.m_count) return T(0);
        return (points.m_array[b] - points.m_array[a]).Length();
    };
    // Going row by row means that the entry above and the entry to the left are finished when a
    // point needs them.
    for (int j = 0; j < R; ++j)
        for (int k = 0; k < C; ++k) {
            const T x = j == 0 ? T(0) : out(j - 1, k).x + step(grid(j - 1, k), grid(j, k));
            const T y = k == 0 ? T(0) : out(j, k - 1).y + step(grid(j, k - 1), grid(j, k));
            out(j, k) = Vec2<T>(x, y);
        }
}

// The template's body is in this source file, so another element type needs an instantiation of
// its own here before other files can link to it.
template void CalculateDistancesFromPntGrid<double>(GridArray<Vec2<double>>&, const VectorArray<Vec3<double>, double>&,
                                                    const GridArray<int>&);

namespace {

using V3 = Vec3<double>;

// The first corner's normal, else the polygon's Newell normal (false: it has no area).
bool PieceNormal(const Polys& m, int p, V3& n)
{
    // The list holds just this polygon, so exactly one normal must come back. The last test also
    // turns down a normal that is not a number, since comparisons with it are false.
    DynamicArray<int> one;
    one.Add(p, 1);
    VectorArray<V3, double> out;
    if (m.CalculatePolysNormals(out, one) != 1) return false;
    n = out[0];
    return n.Length2() > 0;
}

// An empty chain passes, so callers that need corners test the count themselves.
bool ChainValid(const Points<double>& pnts, const DynamicArray<int>& c)
{
    for (int k = 0; k < c.m_count; ++k)
        if (c[k] < 0 || c[k] >= pnts.Count()) return false;
    return true;
}

}  // namespace

// ---- offset and extrusion ----------------------------------------------------------------

void Polys::OffsetPolysUV(DynamicArray<int>* out, const DynamicArray<int>* list, double d,
                          const VectorArray<V3, double>& normals)
{
    // The whole pool is doubled, not just the points of the listed polygons, so the copy of point
    // i is always i + n: with 8 points, corner 3 becomes 11. A point without a normal is copied in
    // place to keep that rule.
    const int n = pnts.Count();
    // This is asked before the pool grows. If the table was current, it is extended for the new
    // points below and can then take the new polygons one by one, without a full rebuild.
    const bool topo = IsTopoCurrent();
    for (int p = 0; p < n; ++p) {
        const V3 dir = p < normals.m_count ? normals[p] : V3(0, 0, 0);
        pnts.AddPoint(pnts.pos[p] + dir * d, -1, n);
    }
    // With a point missing, chains shifted by n could name points that do not exist, so no polygon
    // is made.
    if (pnts.Count() != 2 * n) return;
    if (topo) polTopo.AllocPntPolI(DynamicArray<int>());  // one empty list per new point
    // The count is fixed before the loop. Without a list, the polygons appended below would
    // otherwise be offset in their turn.
    const int count = list ? list->m_count : pols.Count();
    DynamicArray<int> chain;
    for (int i = 0; i < count; ++i) {
        if (list) FetchListedAhead(pols, list->m_array, i, count);
        else FetchPolAhead(i, count, [&](int k) { return pols[k]; });
        const int s = list ? (*list)[i] : i;
        if (s < 0 || s >= pols.Count() || !pols[s]) continue;
        const Pol& src = *pols[s];
        chain.m_count = 0;
        for (int k = 0; k < src.chain.m_count; ++k) chain.Add(src.chain[k] + n, src.chain.m_count);
        if (!AddPol(chain, count)) continue;
        const int q = pols.Count() - 1;
        pols[q]->SetElemSketchMat(src);
        RefreshPolBox(*pols[q]);
        uvMaps.AddUvPol(s, count);
        if (topo) polTopo.AddPolPntPolI(q);
        if (out) out->Add(q, count);
    }
}

void Polys::ExtrudePolysUV(DynamicArray<int>* caps, DynamicArray<int>* walls, double d, const DynamicArray<int>* list,
                           const VectorArray<V3, double>* normals, bool removeBase, st_UV_OPTIONS* uv, int transposed,
                           const CornerTable* sides)
{
    // Empty slots and indices out of range are dropped here, so OffsetPolysUV has nothing to skip
    // and cap k belongs to work[k]. The wall loop relies on that pairing.
    DynamicArray<int> work;
    if (list) {
        for (int i = 0; i < list->m_count; ++i)
            if ((*list)[i] >= 0 && (*list)[i] < pols.Count() && pols[(*list)[i]]) work.Add((*list)[i], list->m_count);
    } else {
        for (int i = 0; i < pols.Count(); ++i)
            if (pols[i]) work.Add(i, pols.Count());
    }
    if (work.m_count == 0) return;
    // The table must be compared with the pool now, because OffsetPolysUV doubles the points. Its
    // side counts still hold for the base polygons afterwards, as these keep their point numbers.
    const CornerTable* table = sides && sides->Exact() && sides->Points() == pnts.Count() ? sides : nullptr;
    // The open-edge test, the computed normals and the mapped walls read the incidence table; with
    // the table of corners and the normals given nothing else does, and one not current stays so.
    const bool mapped = uv && uv->Active != 0 && uvMaps.Count() > 0;
    if (!IsTopoCurrent() && !(table && normals && !mapped)) {
        polTopo.Reset();
        polTopo.AllocPntPolI();
    }
    VectorArray<V3, double> own;
    if (!normals) {
        CalculatePointsNormals(own);
        normals = &own;
    }
    DynamicArray<int> ownCaps, ownWalls;
    if (!caps) caps = &ownCaps;
    if (!walls) walls = &ownWalls;
    // The caller's lists may already hold entries. These marks separate what this call adds, both
    // for pairing caps with bases and for the flips at the end.
    const int capStart = caps->m_count, wallStart = walls->m_count;

    OffsetPolysUV(caps, &work, d, *normals);
    // One missing cap would pair the later bases with the wrong caps, so no walls are built then.
    if (caps->m_count - capStart != work.m_count) return;

    // The grids of the walls' points serve the UV mapping only.
    Container<GridArray<int>> grids;
    for (int k = 0; k < work.m_count; ++k) {
        FetchListedAhead(pols, work.m_array, k, work.m_count);
        FetchListedAhead(pols, caps->m_array + capStart, k, work.m_count);
        Pol* B = pols[work[k]];
        const Pol* Cp = pols[(*caps)[capStart + k]];
        const int n = B->chain.m_count;
        if (n < 3 || !Cp || Cp->chain.m_count != n) continue;
        // A grid holds a base ring and its cap ring side by side: as two columns, or as two rows
        // when transposed. It is made only for mapped walls; without it the wall loop below runs
        // just the same.
        GridArray<int>* g = nullptr;
        if (mapped) {
            g = new (std::nothrow) GridArray<int>();
            if (!g || !(transposed ? g->Alloc(2, n + 1) : g->Alloc(n + 1, 2))) {
                delete g;
                continue;
            }
        }
        if (!B->pol2D.Obj()) B->Alloc2d();
        const bool acw = B->pol2D.Obj() && B->pol2D.Obj()->acw;
        // Only a side used by a single polygon gets a wall: two squares with a common side,
        // extruded together, get six walls and not eight. A neighbour that is not being extruded
        // counts too, so there is no wall towards it.
        for (int i = 0; i < n; ++i) {
            const int b0 = B->chain[i], b1 = B->chain[(i + 1) % n];
            const int c0 = Cp->chain[i], c1 = Cp->chain[(i + 1) % n];
            // The caps and walls made so far use new points: they leave the bases' sides as they were.
            if (table ? table->SideCount(b0, b1) == 1 : IsPolEdgOpen(work[k], i, false)) {
                // For an anticlockwise base the wall runs b0, b1, c1, c0, and otherwise b1, b0,
                // c0, c1. Walls thus start out with one orientation whichever way the base was
                // drawn, and the flips at the end can treat them alike.
                const int quad[4] = {acw ? b0 : b1, acw ? b1 : b0, acw ? c1 : c0, acw ? c0 : c1};
                if (AddPol(quad, 4, 16)) {
                    const int w = pols.Count() - 1;
                    pols[w]->SetElemSketchMat(*B);
                    RefreshPolBox(*pols[w]);
                    uvMaps.AddEmptyUVPol(4, 16);
                    walls->Add(w, 16);
                    // Entered now so that the wall grids find their quads.
                    if (IsTopoCurrent()) polTopo.AddPolPntPolI(w);
                }
            }
            if (g && transposed) {
                (*g)(0, i) = b0;
                (*g)(1, i) = c0;
            } else if (g) {
                (*g)(i, 0) = b0;
                (*g)(i, 1) = c0;
            }
        }
        if (!g) continue;
        // The ring is closed by repeating its first corner. The wall from the last corner back to
        // the first gets its own cell, and the distance there is the full way round: a square of
        // side 2 measures 0, 2, 4, 6, 8.
        if (transposed) {
            (*g)(0, n) = (*g)(0, 0);
            (*g)(1, n) = (*g)(1, 0);
        } else {
            (*g)(n, 0) = (*g)(0, 0);
            (*g)(n, 1) = (*g)(0, 1);
        }
        grids.Move(g, work.m_count);
    }

    if (mapped) {
        GridArray<Vec2<double>> dist;
        for (int j = 0; j < uvMaps.Count(); ++j) {
            PolysUVMap* map = uvMaps.MapAt(j);
            if (!map) continue;
            uv->StretchMode.SetValue(1);
            for (int g = 0; g < grids.Count(); ++g) {
                CalculateDistancesFromPntGrid(dist, pnts.pos, *grids[g]);
                map->MapQuadGrid(*grids[g], dist, nullptr, *this, *uv);
            }
        }
    }

    // Only the walls of this call are collected; flipping the caller's whole list would turn
    // earlier walls over as well.
    DynamicArray<int> newWalls;
    for (int i = wallStart; i < walls->m_count; ++i) newWalls.Add((*walls)[i], walls->m_count);
    // What gets turned depends on the base. If it goes, the walls are flipped; if it stays and d
    // is positive, base and walls are; for a zero or negative d, only the caps. Flips work on
    // polygon indices, which hold because a removed base leaves an empty slot instead of moving
    // the others up.
    if (removeBase) {
        const bool topo = IsTopoCurrent();
        for (int k = 0; k < work.m_count; ++k) {
            if (topo) polTopo.RemovePol(work[k]);
            uvMaps.SetPolNull(work[k]);
            SetNullInCont(pols.m_array, pols.m_count, work[k]);
        }
        FlipPolysUV(newWalls);
    } else if (d > 0) {
        FlipPolysUV(work);
        FlipPolysUV(newWalls);
    } else {
        DynamicArray<int> newCaps;
        for (int i = capStart; i < caps->m_count; ++i) newCaps.Add((*caps)[i], caps->m_count);
        FlipPolysUV(newCaps);
    }
}

// ---- moving the last items ---------------------------------------------------------------

void Polys::MoveLast(const V3& v, int nPols, int nPnts)
{
    // The start is clamped, so a count larger than the pool moves everything. A translation keeps
    // the size of a box, so box and bubble are shifted without reading the points. The last nPols
    // polygons must therefore be the ones that use the last nPnts points.
    const int n = pnts.Count();
    for (int k = n - nPnts < 0 ? 0 : n - nPnts; k < n; ++k) pnts.pos[k] += v;
    const int m = pols.Count();
    for (int p = m - nPols < 0 ? 0 : m - nPols; p < m; ++p) {
        Pol* pol = pols[p];
        if (!pol) continue;
        pol->box.min += v;
        pol->box.max += v;
        pol->bubble.center += v;
    }
}

void Polys::RotateAcwLast(const CSys<double>& cs, double angle, int nPols, int nPnts)
{
    // A turned box no longer fits the axes, so boxes are computed again from the points. That is
    // done for the last nPols polygons only: an earlier polygon that shares a moved point would
    // keep its old box.
    const int n = pnts.Count();
    for (int k = n - nPnts < 0 ? 0 : n - nPnts; k < n; ++k) cs.RotatePntACW(pnts.pos[k], angle);
    const int m = pols.Count();
    for (int p = m - nPols < 0 ? 0 : m - nPols; p < m; ++p)
        if (pols[p]) RefreshPolBox(*pols[p]);
}

void Polys::ScaleLast(const CSys<double>& cs, double f, int type, int nPols, int nPnts)
{
    // There are three ways to scale: along the axis cs.I, uniformly in the system's three
    // directions, or, for any other type, in its x and y with z kept.
    const int n = pnts.Count();
    const V3& o = cs.origin;
    const V3& a = cs.I;
    for (int k = n - nPnts < 0 ? 0 : n - nPnts; k < n; ++k) {
        V3& p = pnts.pos[k];
        if (type == ScaleAlongAxis) {
            // A zero axis gives no direction, and the points stay. The test of l2 below is still
            // needed: an axis that is tiny but not zero can have a squared length that underflows
            // to zero.
            if (a == V3(0, 0, 0)) continue;
            const double l2 = a.Length2();
            // The point is split into its foot on the axis and the rest, and only the foot's
            // distance from the origin is scaled. With the axis along z and f = 2, the point (1,
            // 0, 3) has the foot (0, 0, 3) and goes to (1, 0, 6).
            const V3 foot = l2 == 0 ? o : o + a * ((p - o).Dot(a) / l2);
            p = o + (foot - o) * f + (p - foot);
        } else {
            V3 l;
            cs.CalcPntWorldToCs(l, p);
            // With a negative factor, x and y change sign but z does not: for f = -2, local (1, 1,
            // 1) goes to (-2, -2, 2). Two sign changes amount to a half turn about z, so the shape
            // is not mirrored.
            const double fz = type == ScaleUniform ? std::fabs(f) : 1.0;
            cs.CalcPntCsToWorld(p, l.x * f, l.y * f, l.z * fz);
        }
    }
    const int m = pols.Count();
    for (int p = m - nPols < 0 ? 0 : m - nPols; p < m; ++p)
        if (pols[p]) RefreshPolBox(*pols[p]);
}

// ---- orientation -------------------------------------------------------------------------

void Polys::AlignPolygonUV(int p, const V3& dir)
{
    // _AlignPolNorm works on the chain and reports a shift and a flip. What depends on corner
    // positions then has to follow: incidences, UV chains and the 2D projection. A shift of -1
    // ends the work with none of them touched.
    if (p < 0 || p >= pols.Count() || !pols[p]) return;
    Pol& pol = *pols[p];
    if (!ChainValid(pnts, pol.chain)) return;
    int shift = -1;
    const bool flipped = _AlignPolNorm(shift, pnts.pos, pol.chain, dir);
    if (shift == -1) return;
    if (IsTopoCurrent()) {
        polTopo.RemovePol(p);
        polTopo.AddPolPntPolI(p);
    }
    // The shift goes before the flip, and the order counts: 0, 1, 2, 3 rotated left by one and
    // then reversed gives 0, 3, 2, 1, while reversing first gives 2, 1, 0, 3. UVs in another order
    // than the chain would land on the wrong corners.
    if (shift > 0) uvMaps.ShiftPolygonUV(p, shift);
    if (flipped) uvMaps.FlipPolygonUV(p);
    // The stored projection lists the corners in their old order. It is dropped here and built
    // again by whoever needs it.
    if (shift > 0 || flipped) pol.pol2D.ResetObj();
}

void Polys::Align(const V3& dir)
{
    for (int p = 0; p < pols.Count(); ++p) AlignPolygonUV(p, dir);
    for (int s = 0; s < surfs.Count(); ++s)
        if (surfs[s]) surfs[s]->AlignSurf(dir);
}

// Orientation spreads from the seeds across shared sides, breadth first. A polygon is compared
// with the neighbour that reaches it first and is then settled. Parts of the mesh not connected to
// a seed stay as they are.
void Polys::AlignPolysUV(const DynamicArray<int>& seeds)
{
    KALDO_ASSERT(IsTopoCurrent(), "AlignPolysUV needs current topology tables");
    const int n = pols.Count();
    if (n == 0) return;
    DynamicArray<bool> seen;
    seen.m_array = AddArrayItemToArray(seen.m_array, seen.m_count, seen.m_capacity, false, n);
    if (seen.m_count != n) return;
    DynamicArray<int> queue;
    for (int i = 0; i < seeds.m_count; ++i) {
        queue.Add(seeds[i], seeds.m_count);
        // Seeds are marked at once, so no neighbour turns them: two seeds that disagree keep
        // disagreeing. An index out of range still enters the queue and is passed over when its
        // turn comes.
        if (seeds[i] >= 0 && seeds[i] < n) seen[seeds[i]] = true;
    }
    DynamicArray<PolEdgPntI> found;
    for (int q = 0; q < queue.m_count; ++q) {
        const int p = queue[q];
        if (p < 0 || p >= n || !pols[p] || pols[p]->chain.m_count < 3) continue;
        const Pol& P = *pols[p];
        for (int b = 0; b < P.chain.m_count; ++b) {
            found.m_count = 0;
            polTopo.TwoPntIncidPolys(P.chain[b], P.chain[(b + 1) % P.chain.m_count], found, true);
            for (int i = 0; i < found.m_count; ++i) {
                const int o = found[i].pol;
                if (o < 0 || o >= n || o == p || seen[o] || !pols[o]) continue;
                if (pols[o]->AlignPolToPol(P, found[i].edg, b)) {
                    pols[o]->Alloc2d();
                    uvMaps.FlipPolygonUV(o);
                    // Chain positions changed: the incidences are entered again.
                    if (IsTopoCurrent()) {
                        polTopo.RemovePol(o);
                        polTopo.AddPolPntPolI(o);
                    }
                }
                // The neighbour is queued after it has been turned, because its own neighbours are
                // measured against its final direction. The mark keeps it from being queued again
                // through another side.
                queue.Add(o, 16);
                seen[o] = true;
            }
        }
    }
}

// ---- triangles and convex pieces ---------------------------------------------------------

void Polys::TriplePolygonUV(int p, double)
{
    // A triangle or smaller polygon stays. Otherwise the triangles are appended as new polygons
    // and the source slot is emptied, so other indices remain valid and the caller sees a gap at
    // p.
    if (p < 0 || p >= pols.Count() || !pols[p] || pols[p]->chain.m_count < 4) return;
    Pol& src = *pols[p];
    if (!ChainValid(pnts, src.chain)) return;
    V3 nrm(0, 0, 0);
    if (!PieceNormal(*this, p, nrm)) return;
    DynamicArray<Vec3<int>> tris, pos;
    // A triangulation that leaves corners over would lose area: the polygon then stays.
    if (src.CalcTriple(&tris, &pos) != 0 || tris.m_count == 0 || pos.m_count != tris.m_count) return;
    for (int t = 0; t < tris.m_count; ++t) {
        const int c[3] = {tris[t].x, tris[t].y, tris[t].z};
        if (!AddPol(c, 3, tris.m_count)) continue;
        const int q = pols.Count() - 1;
        // While tris names points, pos names corner positions in the source. UVs are taken by
        // position because a point can occur twice in a chain, for example where a hole is
        // bridged, with a different UV at each place.
        const int at[3] = {pos[t].x, pos[t].y, pos[t].z};
        uvMaps.AddUVPol_oldpolpnt(p, at, 3, tris.m_count);
        pols[q]->SetElemSketchMat(*pols[p]);
        RefreshPolBox(*pols[q]);
        // This comes after the UV entry has been added, since aligning may shift or flip that
        // entry along with the chain.
        AlignPolygonUV(q, nrm);
    }
    if (IsTopoCurrent()) polTopo.RemovePol(p);
    uvMaps.SetPolNull(p);
    SetNullInCont(pols.m_array, pols.m_count, p);
}

// The steps are those of TriplePolygonUV, with pieces of up to maxCorners corners asked for and
// the indices of the new polygons appended to out. Nothing is appended when the polygon stays as
// it is.
void Polys::_ConvertPolygonUV(DynamicArray<int>& out, int p, int maxCorners, double, int mode)
{
    if (p < 0 || p >= pols.Count() || !pols[p] || pols[p]->chain.m_count < 4) return;
    Pol& src = *pols[p];
    if (!ChainValid(pnts, src.chain)) return;
    V3 nrm(0, 0, 0);
    if (!PieceNormal(*this, p, nrm)) return;
    if (!src.pol2D.Obj()) src.Alloc2d();
    const Polygon2D<double>* pr = src.pol2D.Obj();
    // Pieces are described by corner positions, so the projection must have exactly one point per
    // corner of the chain; otherwise the polygon is left whole.
    if (!pr || pr->m_count != src.chain.m_count) return;
    Container<DynamicArray<int>> pieces, at;
    _ConvertPolygon2(pieces, at, *pr, src.chain, maxCorners, mode, pr->acw);
    // No pieces (an unknown mode, a failed split): the polygon stays.
    if (pieces.Count() == 0 || at.Count() != pieces.Count()) return;
    // Converting polygon after polygon: the lists grow by half, not by one polygon's pieces.
    const int step = std::max(pieces.Count(), pols.Count() / 2);
    for (int k = 0; k < pieces.Count(); ++k) {
        if (!pieces[k] || !at[k] || !AddPol(*pieces[k], step)) continue;
        const int q = pols.Count() - 1;
        uvMaps.AddUVPol_oldpolpnt(p, at[k]->m_array, at[k]->m_count, step);
        pols[q]->SetElemSketchMat(*pols[p]);
        RefreshPolBox(*pols[q]);
        AlignPolygonUV(q, nrm);
        out.Add(q, pieces.Count());
    }
    if (IsTopoCurrent()) polTopo.RemovePol(p);
    uvMaps.SetPolNull(p);
    SetNullInCont(pols.m_array, pols.m_count, p);
}

// ---- hole loops --------------------------------------------------------------------------

namespace {

// Boxes that touch count as meeting, and so do boxes up to tol apart: with tol = 0.1, one that
// ends at 1 meets one that starts at 1.05. A coordinate that is not a number makes its comparisons
// false and so does not rule out a meeting.
bool BoxOverlap(const BBox2D<double, false>& a, const BBox2D<double, false>& b, double tol)
{
    return !(a.min.x - tol > b.max.x || b.min.x - tol > a.max.x || a.min.y - tol > b.max.y || b.min.y - tol > a.max.y);
}

bool BoxEqual(const BBox2D<double, false>& a, const BBox2D<double, false>& b)
{
    return a.min.x == b.min.x && a.min.y == b.min.y && a.max.x == b.max.x && a.max.y == b.max.y;
}

// A loop encloses area when it covers more than 1e-10 of its box diagonal squared, the
// triangulation's empty remainder; a loop folded onto itself is no hole and dropping it loses
// nothing.
bool EnclosesArea(const Polygon2D<double>& h)
{
    // This is twice the signed area; a unit square gives 2. Coordinates are taken from the first
    // corner, so a small loop far from the origin does not lose its area in the difference of
    // large products.
    double a = 0;
    for (int k = 0; k < h.m_count; ++k) {
        const Vec2<double>&u = h[k], &v = h[(k + 1) % h.m_count];
        a += (u.x - h[0].x) * (v.y - h[0].y) - (u.y - h[0].y) * (v.x - h[0].x);
    }
    const double dx = h.box.max.x - h.box.min.x, dy = h.box.max.y - h.box.min.y;
    return std::fabs(0.5 * a) > 1e-10 * (dx * dx + dy * dy);
}

// From this many holes on, the holes a polygon may take are looked up in a grid of their boxes.
constexpr int kHoleGridFrom = 16;

// Two of the loops (those valid) have boxes that meet within tol; also true when a box is not finite
// or memory is short. The boxes by their low x, each paired only with those that start before its
// high x plus tol: the later ones are farther still.
template <class V>
bool AnyBoxesMeet(const Container<Polygon2D<double>>& loops, int n, V&& valid, double tol)
{
    DynamicArray<int> by;
    int count = 0;
    for (int k = 0; k < n; ++k) {
        if (!valid(k)) continue;
        ++count;
        const BBox2D<double, false>& b = loops[k]->box;
        // True is the cautious answer, as it only makes the caller run the full nesting tests. The
        // check also protects the sort, whose comparison would be inconsistent with values that
        // are not numbers.
        if (!std::isfinite(b.min.x) || !std::isfinite(b.max.x) || !std::isfinite(b.min.y) || !std::isfinite(b.max.y))
            return true;
        by.Add(k, n);
    }
    if (by.m_count != count) return true;
    if (count < 2) return false;
    std::sort(by.m_array, by.m_array + by.m_count,
              [&](int a, int b) { return loops[a]->box.min.x < loops[b]->box.min.x; });
    for (int i = 0; i < by.m_count; ++i) {
        const BBox2D<double, false>& a = loops[by[i]]->box;
        for (int j = i + 1; j < by.m_count; ++j) {
            const BBox2D<double, false>& b = loops[by[j]]->box;
            if (b.min.x - tol > a.max.x) break;
            if (BoxOverlap(a, b, tol)) return true;
        }
    }
    return false;
}

// For each hole taken, whether its first point is in the chain (found[t]): the chain's points
// sorted once instead of a search of the chain per hole.
void FirstPointsInChain(const DynamicArray<int>& chain, const Container<DynamicArray<int>>& holes,
                        const DynamicArray<int>& taken, DynamicArray<bool>& found)
{
    found.ReAlloc(taken.m_count);
    DynamicArray<int> sorted;
    // A copy is sorted because the order of the chain is the polygon itself. If the copy comes out
    // short, each lookup searches the chain directly and gives the same answer more slowly.
    sorted.m_array = AddArrayToArray(sorted.m_array, sorted.m_count, sorted.m_capacity, chain.m_array, chain.m_count);
    const bool fast = sorted.m_count == chain.m_count;
    if (fast) std::sort(sorted.m_array, sorted.m_array + sorted.m_count);
    for (int t = 0; t < taken.m_count && t < found.m_count; ++t) {
        const int first = (*holes[taken[t]])[0];
        found[t] = fast ? std::binary_search(sorted.m_array, sorted.m_array + sorted.m_count, first)
                        : ArrayFind(chain, first, 0) >= 0;
    }
}

}  // namespace

// Each hole goes to the first listed polygon that can take it and is bridged into that polygon's
// chain. The result is the number of holes enclosing area that ended up in no chain, or the number
// of all holes when the working lists could not be built.
int Polys::AddPolysHoles(const DynamicArray<int>& list, Container<DynamicArray<int>>& holes, bool deleteInside,
                         const CSys<double>& cs, double tol)
{
    const int nh = holes.Count();
    // The polygons are projected into the same system as the hole loops below; their boxes and
    // points could not be compared otherwise.
    for (int i = 0; i < list.m_count; ++i) {
        const int p = list[i];
        if (p >= 0 && p < pols.Count() && pols[p]) pols[p]->Alloc2d(cs);
    }
    // 2D loops in cs, in nesting order (enclosing holes first).
    Container<Polygon2D<double>> loops;
    DynamicArray<int> order;
    // An unusable hole still gets an empty slot, so one index k fits holes, loops and used alike.
    for (int k = 0; k < nh; ++k) {
        Polygon2D<double>* h = nullptr;
        if (holes[k] && holes[k]->m_count >= 3 && ChainValid(pnts, *holes[k]))
            h = new (std::nothrow) Polygon2D<double>(pnts.pos, *holes[k], true, true, false, &cs, false);
        if (h == nullptr && holes[k] && holes[k]->m_count >= 3 && ChainValid(pnts, *holes[k])) NoteAllocFailure();
        loops.Move(h, nh);
        order.Add(k, nh);
    }
    if (loops.Count() != nh || order.m_count != nh) return nh;
    auto valid = [&](int k) { return loops[k] && loops[k]->m_count > 0; };
    // Where no two boxes meet, no loop lies in another: the order stays and no hole taken holds
    // another.
    const bool nested = AnyBoxesMeet(loops, nh, valid, tol);
    for (int i = 0; i < nh && nested; ++i)
        for (int k = i + 1; k < nh; ++k) {
            // Both entries are read again on each pass, since a swap changes order[i]. If loop 1
            // encloses loop 0, the order 0, 1 becomes 1, 0, and the enclosing loop is looked at
            // first.
            const int hi = order[i], hk = order[k];
            if (!valid(hi) || !valid(hk)) continue;
            if (BoxOverlap(loops[hi]->box, loops[hk]->box, tol) &&
                loops[hk]->IsPntInsidePolygon2D((*loops[hi])[0], tol)) {
                order[i] = hk;
                order[k] = hi;
            }
        }
    // The hole's first point seen from the polygon's projection.
    auto first2D = [&](const Polygon2D<double>& frame, int k) {
        Vec2<double> v;
        frame.cs.CalcPntWorldToCs(v, pnts.pos[(*holes[k])[0]]);
        return v;
    };
    DynamicArray<bool> used;
    used.m_array = AddArrayItemToArray(used.m_array, used.m_count, used.m_capacity, false, nh);
    if (used.m_count != nh) return nh;
    // Many holes: a grid over their boxes gives each polygon the holes whose boxes may meet its
    // own (those of fewer than two points always), taken in the nesting order.
    HoleGrid<double> grid;
    DynamicArray<int> rank, few, near;
    const double margin = 2 * tol;
    if (nh >= kHoleGridFrom && std::isfinite(margin) && margin >= 0) {
        rank.ReAlloc(nh);
        if (rank.m_count == nh) {
            // Rank is the inverse of order: for the order 2, 0, 1, hole 2 has rank 0, hole 0 rank
            // 1 and hole 1 rank 2. The grid returns hole numbers in its own sequence, and sorting
            // their ranks brings back the nesting order.
            for (int j = 0; j < nh; ++j) rank[order[j]] = j;
            for (int k = 0; k < nh; ++k)
                if (valid(k) && loops[k]->m_count < 2) few.Add(k, 16);
            grid.Build(loops, margin);
        }
    }
    int left = 0;
    for (int i = 0; i < list.m_count; ++i) {
        const int p = list[i];
        if (p < 0 || p >= pols.Count() || !pols[p]) continue;
        Pol& pol = *pols[p];
        const Polygon2D<double>* pr = pol.pol2D.Obj();
        if (!pr || pr->m_count == 0) continue;
        // Cheap box tests come before the costly point tests. A loop whose box equals the
        // polygon's exactly is refused, so an outline passed in as a hole does not cut away its
        // own polygon.
        auto holds = [&](int k) {
            return valid(k) && BoxOverlap(loops[k]->box, pr->box, tol) && !BoxEqual(loops[k]->box, pr->box);
        };
        if (deleteInside) {
            // Nesting is counted by parity: a polygon starting inside one hole is removed, one
            // inside two is an island within the inner hole and stays. Holes already used by other
            // polygons count here too.
            int count = 0;
            for (int k = 0; k < nh; ++k)
                if (holds(k) && loops[k]->IsPntInsidePolygon2D((*pr)[0], tol)) ++count;
            if (count % 2 == 1) {
                if (IsTopoCurrent()) polTopo.RemovePol(p);
                uvMaps.SetPolNull(p);
                SetNullInCont(pols.m_array, pols.m_count, p);
                continue;
            }
        }
        Container<Polygon2D<double>> collected;
        DynamicArray<int> taken;
        // The places in the nesting order to look at: every one, or those the grid gives.
        int looks = nh;
        bool gridded = false;
        const BBox2D<double, false>& pb = pr->box;
        if (grid.Ready() && std::isfinite(pb.min.x) && std::isfinite(pb.min.y) && std::isfinite(pb.max.x) &&
            std::isfinite(pb.max.y)) {
            // The search box grows by a share of its coordinates as well, because a fixed margin
            // can vanish in rounding: at 1e6 the extra is 1e-6. Too many candidates do no harm, as
            // each still goes through the full tests below.
            const double grow = margin + 1e-12 * std::max({std::fabs(pb.min.x), std::fabs(pb.min.y),
                                                           std::fabs(pb.max.x), std::fabs(pb.max.y)});
            const double lo[2] = {pb.min.x - grow, pb.min.y - grow}, hi[2] = {pb.max.x + grow, pb.max.y + grow};
            near.m_count = 0;
            grid.Near(lo, hi, [&](int k) { near.Add(rank[k], nh); });
            for (int f = 0; f < few.m_count; ++f) near.Add(rank[few[f]], nh);
            std::sort(near.m_array, near.m_array + near.m_count);
            looks = near.m_count;
            gridded = true;
        }
        for (int at = 0; at < looks; ++at) {
            const int k = order[gridded ? near[at] : at];
            if (used[k] || !holds(k) || !pr->IsPntInsidePolygon2D(first2D(*pr, k), tol)) continue;
            // A hole inside one already taken is passed over for this polygon. It is not marked as
            // used, so a later polygon, such as an island within the outer hole, can still take
            // it. This relies on enclosing holes coming first.
            bool inner = false;
            for (int t = 0; t < taken.m_count && !inner && nested; ++t)
                inner = BoxOverlap(loops[taken[t]]->box, loops[k]->box, tol) &&
                        loops[taken[t]]->IsPntInsidePolygon2D((*loops[k])[0], tol);
            if (inner) continue;
            Polygon2D<double>* h =
                new (std::nothrow) Polygon2D<double>(pnts.pos, *holes[k], true, true, false, &pr->cs, false);
            if (!h) NoteAllocFailure();
            if (!h || h->m_count == 0) {
                delete h;
                continue;
            }
            // A hole has to run opposite to the polygon for the bridged chain to stay one
            // consistent loop. The caller's own chain is reversed, and the projection is made
            // again from it so that the two agree.
            if (h->acw == pr->acw) {
                ReverseArray(holes[k]->m_array, holes[k]->m_count);
                delete h;
                h = new (std::nothrow) Polygon2D<double>(pnts.pos, *holes[k], true, true, false, &pr->cs, false);
                if (!h) continue;
            }
            collected.Move(h, collected.Count() + 4);
            taken.Add(k, taken.m_count + 4);
            used[k] = true;
        }
        if (collected.Count() == 0) continue;
        DynamicArray<int> before;
        // AddPolHoles rewrites the chain, and the UV step below needs the old one to tell which
        // corner had which UV.
        before.m_array =
            AddArrayToArray(before.m_array, before.m_count, before.m_capacity, pol.chain.m_array, pol.chain.m_count);
        const bool topo = IsTopoCurrent();
        // The polygon leaves the incidence table while its chain is still the one entered there,
        // and is entered again with its new corners after the bridging.
        if (topo) polTopo.RemovePol(p);
        pol.AddPolHoles(collected, tol);
        // A hole is bridged when its first point is in the chain now.
        DynamicArray<bool> found;
        FirstPointsInChain(pol.chain, holes, taken, found);
        // A hole that was taken but could not be bridged is counted here; the last loop counts
        // those never taken, so no hole is counted twice.
        for (int t = 0; t < taken.m_count; ++t)
            left += EnclosesArea(*loops[taken[t]]) &&
                    (found.m_count == taken.m_count ? !found[t] : ArrayFind(pol.chain, (*holes[taken[t]])[0], 0) < 0);
        if (topo) polTopo.AddPolPntPolI(p);
        // The UV chains follow: each corner takes the UV its point had in the old chain, hole
        // corners none.
        for (int j = 0; j < uvMaps.Count(); ++j) {
            PolysUVMap* m = uvMaps.MapAt(j);
            const UVChainC c = m ? m->Chain(p) : UVChainC();
            // A map whose chain did not match the old corner count is left alone, as its UVs
            // cannot be matched to corners.
            if (c.m_count == 0 || c.m_count != before.m_count) continue;
            DynamicArray<int> fresh;
            for (int k = 0; k < pol.chain.m_count; ++k) {
                // Take an old chain 5, 6, 7 with UVs 0, 1, 2 and a new chain 5, 9, 10, 11, 9, 5,
                // 6, 7: the UVs become 0, -1, -1, -1, -1, 0, 1, 2. The repeated bridge corner 5
                // gets the same UV both times.
                const int at = ArrayFind(before, pol.chain[k], 0);
                fresh.Add(at >= 0 ? c[at] : -1, pol.chain.m_count);
            }
            if (fresh.m_count == pol.chain.m_count) m->polUV.Assign(p, fresh.m_array, fresh.m_count);
        }
    }
    for (int k = 0; k < nh; ++k) left += valid(k) && !used[k] && EnclosesArea(*loops[k]);
    return left;
}
