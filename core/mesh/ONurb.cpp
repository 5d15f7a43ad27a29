// ONurb: the offset polygon of a NURBS face, divided at its edge cuts into joined sub-patches for the output.

#include "core/mesh/ONurb.h"

#include <new>

#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/NSurf.h"

namespace {

using Seg = BaseSegment<double>;
using Sur = NurbsSurface<double>;

int FirstIndex(const Seg& s) { return s.Count() > 0 ? s[0] : -1; }
int LastIndex(const Seg& s) { return s.Count() > 0 ? s[s.Count() - 1] : -1; }

}  // namespace

// The base constructor has already made the shared edges. The offset at corner k becomes a cut
// filed under the next edge, so with four corners the offset of edge 3 is filed under edge 0.
ONurb::ONurb(SPol& face, double tol) : OPol(face)
{
    Sur* s = Surface();
    // cutSurf stays empty here, and CutSharedEdges and Divide then return without doing anything.
    if (s == nullptr) return;
    NCutSurface<double>* cs = new (std::nothrow) NCutSurface<double>(*s);
    if (cs == nullptr) return;
    cutSurf.MoveObj(cs);
    const int n = CornerCount();
    for (int k = 0; k < n; ++k) {
        SPnt* c = Corner(k);
        if (c == nullptr || !c->edg || c->param.Obj() == nullptr) continue;
        UniCut<double>* cut =
            new (std::nothrow) UniCut<double>(OffsetParamSurfT(*c->param.Obj()), new (std::nothrow) OPolSrcObj(c));
        if (cut != nullptr) cs->MoveEdgSegUCutUnique(cut, (k + 1) % n, tol);
    }
}

// Null unless the body is a NURBS surface with a non-empty control net, so callers need this one
// test.
Sur* ONurb::Surface() const
{
    if (spol.surf == nullptr || !spol.surf->IsNSurf()) return nullptr;
    Sur* s = static_cast<NSurf*>(spol.surf)->surface.Obj();
    return s != nullptr && s->Pw.nRows > 0 && s->Pw.nCols > 0 ? s : nullptr;
}

// Counts the corners of the first loop; 0 when the face has no loop.
int ONurb::CornerCount() const
{
    return spol.loopPnts.Count() > 0 && spol.loopPnts[0] != nullptr ? spol.loopPnts[0]->Count() : 0;
}

SPnt* ONurb::Corner(int k) const
{
    IhPntI at;
    at.ih = 0;
    at.pnt = k;
    return spol.Pnt(at);
}

// Passes the patch's own cuts on to the shared edges, where the neighbouring faces pick them up.
// It has to run before the edges are split into chunks and before Divide reads the collected cuts
// back.
void ONurb::CutSharedEdges(double tol)
{
    NCutSurface<double>* cs = cutSurf.Obj();
    if (cs == nullptr) return;
    for (int k = 0; k < CornerCount(); ++k) {
        SPnt* c = Corner(k);
        if (c == nullptr || !c->edg || k > 3) continue;
        // Opposite edges share a parameter direction: edges 0 and 2 take the U cuts, edges 1 and 3
        // the V cuts.
        const Container<UniCut<double>>& list = k % 2 == 0 ? cs->cutsU : cs->cutsV;
        for (int i = 0; i < list.Count(); ++i) {
            UniCut<double>* e = cs->ExportEdgUCut(k, i);
            if (e == nullptr) continue;
            // A cut can stem from several sources. Filing them one at a time lets the shared edge
            // merge them into one cut at that place. The exported cut is a temporary and is
            // deleted afterwards.
            for (int j = 0; j < e->sources.Count(); ++j)
                if (e->sources[j] != nullptr) AddShaEdgUCut(e->value, *e->sources[j], c, tol);
            delete e;
        }
    }
}

// The shared edges must already hold their cuts and their chunks: the cuts set the grid here, and
// ConnectDivNSur fits the pieces to the chunks.
void ONurb::Divide(Points<double>& out, double tol)
{
    NCutSurface<double>* cs = cutSurf.Obj();
    if (cs == nullptr || CornerCount() != 4) return;
    // The cuts the shared edges collected: from edge 0, or edge 2 when corner 0 has no edge; likewise
    // edges 1 and 3.
    auto file = [&](int k) {
        SPnt* c = Corner(k);
        const ShaEdg* se = c != nullptr && c->edg ? c->edg->shaEdg.Obj() : nullptr;
        if (se == nullptr) return;
        for (int i = 0; i < se->cuts.Count(); ++i) {
            UniCut<double>* u = se->ExportUniCutOrient(i, c);
            // The shared edge stores fractions of its length; the exported cut is already in the
            // parameter of this corner's own segment.
            if (u != nullptr) cs->MoveEdgSegUCutUnique(u, k, tol);
        }
    };
    for (int k = 0; k < 2; ++k) {
        const SPnt* c = Corner(k);
        file(c != nullptr && c->edg ? k : k + 2);
    }
    cs->Divide(out, divNSur);
    // Each piece enters its corner points in the source pool's table of old to new indices.
    // RoundCorner later looks up the rounded corner there.
    Points<double>& pool = spol.surf->PointsM();
    FitRemapTable(pool.remap, pool.Count());
    for (int i = 0; i < divNSur.nRows; ++i)
        for (int j = 0; j < divNSur.nCols; ++j)
            if (Sur* p = divNSur.rows[i][j].Obj()) pool.RemapOldPnt(p->pntIdx, out);
    ConnectDivNSur();
}

// Fits the outer edges to the shared chunks before the inner joins, so both faces at an edge use
// the same chunk geometry.
void ONurb::ConnectDivNSur()
{
    const int R = divNSur.nRows, C = divNSur.nCols;
    if (R == 0 || C == 0) return;
    for (int k = 0; k < CornerCount() && k < 4; ++k) {
        SPnt* c = Corner(k);
        const ShaEdg* se = c != nullptr && c->edg ? c->edg->shaEdg.Obj() : nullptr;
        if (se == nullptr) continue;
        Container<Seg> chunks;
        se->ExportAllBaseChunks(chunks, c);
        const e_Edg4 e = e_Edg4(k % 4);
        const int along = divNSur.EdgLength(e);
        // Chunks come out in the corner's direction, so chunk i belongs to piece i along edge e.
        // If the counts differ, the surplus on either side is left alone.
        for (int i = 0; i < chunks.Count() && i < along; ++i) {
            Sur* p = divNSur.EdgPntM(e, i).Obj();
            if (p != nullptr) p->ConnectSegToSurf(e, *chunks[i], false);
        }
    }
    // Neighbours in a row meet where edge 0 of item (j, k + 1) touches edge 2 of item (j, k).
    for (int j = 0; j < R; ++j)
        for (int k = 0; k + 1 < C; ++k) {
            Sur* a = divNSur.rows[j][k + 1].Obj();
            Sur* b = divNSur.rows[j][k].Obj();
            if (a != nullptr && b != nullptr) Sur::ConnectSurfToSurf(*a, EDG4_0, *b, EDG4_2, true);
        }
    // Neighbours in a column meet where edge 3 of item (k + 1, j) touches edge 1 of item (k, j).
    for (int j = 0; j < C; ++j)
        for (int k = 0; k + 1 < R; ++k) {
            Sur* a = divNSur.rows[k + 1][j].Obj();
            Sur* b = divNSur.rows[k][j].Obj();
            if (a != nullptr && b != nullptr) Sur::ConnectSurfToSurf(*a, EDG4_3, *b, EDG4_1, true);
        }
}

// Here pnt is an index in the source pool, while seg uses output indices. It therefore depends on
// the remap table filled by Divide, and has to run before DrawExclude empties the grid.
bool ONurb::RoundCorner(Container<NurbsCurve<double>>& curves, int pnt, const BaseSegment<double>& seg)
{
    const Sur* s = Surface();
    if (s == nullptr || divNSur.nRows == 0 || divNSur.nCols == 0 || seg.Count() < 2) return false;
    const Points<double>& pool = spol.surf->Points();
    if (pnt < 0 || pnt >= pool.remap.m_count) return false;
    const int a = pool.remap.m_array[pnt];
    const int b = s->pntIdx.FindCorn(pnt);
    if (a < 0 || b < 0) return false;
    SObject<Sur>& item = *divNSur.CornM(e_Corn4(b));
    Sur* piece = item.Obj();
    // The item is empty when an earlier rounding took the piece, as can happen in a one-piece
    // grid, where all four corners share it.
    if (piece == nullptr || *piece->pntIdx.Corn(e_Corn4(b)) != a) return false;
    const int c = *piece->pntIdx.Corn(e_Corn4((b + 3) % 4));
    const int e = *piece->pntIdx.Corn(e_Corn4((b + 1) % 4));
    const int s0 = FirstIndex(seg), s1 = LastIndex(seg);
    Seg* r = seg.Clone();
    if (r == nullptr) return false;
    NurbsSegment<double>* e1 = nullptr;
    NurbsSegment<double>* e2 = nullptr;
    // For b = 0 the segment runs from corner 3 to corner 1; edge 1 then leads to corner 2 and edge
    // 2 back to corner 3. If the segment runs the other way, both edges are swapped and reversed
    // so that the curve still closes.
    if (s0 == c && s1 == e) {
        e1 = piece->ExtractEdgFromPw((b + 1) % 4);
        e2 = piece->ExtractEdgFromPw((b + 2) % 4);
    } else if (s0 == e && s1 == c) {
        e1 = piece->ExtractEdgFromPw((b + 2) % 4);
        e2 = piece->ExtractEdgFromPw((b + 1) % 4);
        if (e1 != nullptr) e1->Reverse();
        if (e2 != nullptr) e2->Reverse();
    }
    // Also reached when the segment's ends match the piece's corners in neither direction; both
    // edges are then still null.
    if (e1 == nullptr || e2 == nullptr) {
        delete r;
        delete e1;
        delete e2;
        return false;
    }
    NurbsCurve<double>* curve = new (std::nothrow) NurbsCurve<double>(*piece->pnts);
    if (curve == nullptr) {
        delete r;
        delete e1;
        delete e2;
        return false;
    }
    curve->MoveSegBB(r, true, false, 3);
    curve->MoveSegBB(e1, true, false, 3);
    curve->MoveSegBB(e2, true, false, 3);
    curves.Move(curve, 4);
    // Emptying the item makes DrawExclude pass over it, so the corner is not output twice.
    item.ResetObj();
    return true;
}

void ONurb::DrawExclude(Polys& out)
{
    const Surf* src = spol.surf;
    // Marks where this face's bodies begin, so that the element and sketch data below go to them
    // and not to bodies added earlier.
    const int before = out.surfs.Count();
    const int n = divNSur.nRows * divNSur.nCols;
    for (int i = 0; i < divNSur.nRows; ++i)
        for (int j = 0; j < divNSur.nCols; ++j) {
            // The piece now belongs to this loop: it goes to the new body, or is deleted when that
            // body cannot be made.
            Sur* s = divNSur.rows[i][j].ExcludeObj();
            if (s == nullptr) continue;
            NSurf* b = new (std::nothrow) NSurf(s);
            if (b == nullptr) {
                delete s;
                continue;
            }
            b->RefreshNewPnt();
            b->ReAllocEdgSeg();
            out.surfs.Move(b, n);
        }
    if (src == nullptr) return;
    Vec3<double> nrm;
    const bool align = src->CalcNorm(nrm) && src->IsFSurf();
    for (int j = before; j < out.surfs.Count(); ++j) {
        out.surfs[j]->SetElemSketchMat(src->elem, src->sketch, -1);
        if (align) out.surfs[j]->AlignSurf(nrm);
    }
}
