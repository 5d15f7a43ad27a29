// Offset polygons: the shared-edge cuts and chunks (ShaEdg), the face factory and the rebuilt flat face (OFlat).

#include "core/mesh/OPol.h"

#include <cmath>
#include <new>

#include "core/curves/CutSegment.h"
#include "core/mesh/ONurb.h"
#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/FSurf.h"

namespace {

using Seg = BaseSegment<double>;
using Piece = OffsetSegCS<double>;
using V3 = Vec3<double>;

// Compares axis by axis, so the region is a cube: points 0.9 tol apart on all three axes count as
// near although their distance is about 1.56 tol. The comparison is strict, so with tol 0 even
// equal points are not near.
bool NearStrict(const V3& a, const V3& b, double tol)
{
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

// The place of t in the segment's parameter range as a fraction; false for an empty range.
bool RangeFraction(double& u, const Seg& s, double t)
{
    const double d = s.EndT() - s.StartT();
    // The negated comparison also rejects a NaN length. For a range of 2 .. 6, t = 3 gives the
    // fraction 0.25; a range that runs downwards works too.
    if (!(std::fabs(d) > 0.0) || !std::isfinite(d)) return false;
    u = (t - s.StartT()) / d;
    return std::isfinite(u);
}

// Inverse of RangeFraction: 0.25 of the range 2 .. 6 is 3.
double AtFraction(const Seg& s, double u) { return s.StartT() + u * (s.EndT() - s.StartT()); }

int FirstIndex(const Seg& s) { return s.Count() > 0 ? s[0] : -1; }
int LastIndex(const Seg& s) { return s.Count() > 0 ? s[s.Count() - 1] : -1; }

// Sense of a loop in the XY plane of cs, from its control points: > 0 anticlockwise.
double LoopArea(const Container<Seg>& segs, const CSys<double>& cs)
{
    VectorArray<V3, double> pts;
    for (int j = 0; j < segs.Count(); ++j)
        if (segs[j] != nullptr) segs[j]->ExportCP(pts, true);
    // Shoelace sum over the control points, which is twice the signed area: an anticlockwise unit
    // square gives 2. The caller uses just the sign, with 0 meaning undecided.
    double a = 0.0;
    for (int k = 0; k < pts.m_count; ++k) {
        V3 p, q;
        cs.CalcPntWorldToCs(p, pts.m_array[k]);
        cs.CalcPntWorldToCs(q, pts.m_array[(k + 1) % pts.m_count]);
        a += p.x * q.y - q.x * p.y;
    }
    return a;
}

void MoveCurveSegs(NurbsCurve<double>& curve, Container<Seg>& segs)
{
    for (int j = 0; j < segs.Count(); ++j) {
        Seg* s = segs.ArrayM()[j];
        // The slot is cleared before the segment moves to the curve, so the Reset below cannot
        // delete what the curve now holds.
        segs.ArrayM()[j] = nullptr;
        curve.MoveSegBB(s, true, true, segs.Count());
    }
    segs.Reset();
}

// A flat surface on pool from the non-empty closed curves of list (taken out of it); null when none
// makes a valid surface.
FSurf* MakeFlatSurf(Points<double>& pool, Container<NurbsCurve<double>>& list)
{
    FSurf* f = new (std::nothrow) FSurf(pool);
    if (f == nullptr) return nullptr;
    for (int j = 0; j < list.Count(); ++j) {
        NurbsCurve<double>* c = list.ArrayM()[j];
        // Skipped curves stay in list and go with its Reset. The accepted ones keep their order,
        // so a caller that wants a certain outer loop must put it first.
        if (c == nullptr || c->segs.Count() == 0 || !c->IsClosed()) continue;
        list.ArrayM()[j] = nullptr;
        f->loops.Move(c, list.Count());
    }
    list.Reset();
    if (f->loops.Count() == 0 || !f->IsValid()) {
        delete f;
        return nullptr;
    }
    return f;
}

}  // namespace

// ---- sources ----

SrcObj* OPolSrcObj::Clone() const { return new (std::nothrow) OPolSrcObj(pnt); }

// Two sources are equal when they name the same corner object; a source of another type is
// unequal.
bool OPolSrcObj::IsEqual(const SrcObj& o) const
{
    const OPolSrcObj* q = dynamic_cast<const OPolSrcObj*>(&o);
    return q != nullptr && q->pnt == pnt;
}

// ---- shared edges ----

ShaEdg::ShaEdg(const SEdg& e) : edg(const_cast<SEdg*>(&e))
{
    // The segment is the edge's own copy and runs from startPnt to endPnt. The end corner walks
    // the edge the other way, so its segment is reversed after cloning. The edge's stored segment
    // is the last resort, and with none of the three the segment stays empty.
    const SPnt* s = e.startPnt.Obj();
    const SPnt* n = e.endPnt.Obj();
    if (e.fwdPol && s != nullptr && s->Seg() != nullptr) {
        segment.SetObj(s->Seg()->Clone());
    } else if (n != nullptr && n->Seg() != nullptr) {
        Seg* c = n->Seg()->Clone();
        if (c != nullptr) c->Reverse();
        segment.SetObj(c);
    } else if (e.segment) {
        segment.SetObj(e.segment->Clone());
    }
}

// Gives 0 when the corner's face walks the edge along the stored segment, 1 when it walks against
// it, and -1 when the corner is not on this edge. The export methods choose their chunk order by
// this value.
int ShaEdg::CheckOrder(const SPnt* corner) const
{
    if (corner == nullptr || edg == nullptr) return -1;
    if (corner == edg->startPnt.Obj()) return 0;
    if (corner == edg->endPnt.Obj()) return 1;
    return -1;
}

// The same answer from the two point indices of a directed edge a to b. With the start corner at
// point 7, the pair (7, 9) gives 0 and (9, 7) gives 1. The end corner is consulted when the start
// corner settles nothing.
int ShaEdg::CheckOrder(int a, int b) const
{
    if (edg == nullptr) return -1;
    const SPnt* s = edg->startPnt.Obj();
    if (s != nullptr) {
        const int p = s->PntI();
        if (p == a) return 0;
        if (p == b) return 1;
    }
    const SPnt* e = edg->endPnt.Obj();
    if (e != nullptr) {
        const int p = e->PntI();
        if (p == a) return 1;
        if (p == b) return 0;
    }
    return -1;
}

// Files a cut given at t on the corner's own segment. The stored value is a fraction along the
// shared segment, so faces on both sides can read it: t = 2.5 on a range 0 .. 10 is stored as
// 0.25, or as 0.75 when the corner runs against the edge. The handle is empty when no cut or
// source was added.
SSlave<UniCut<double>> ShaEdg::AddUniCutT(double t, const SrcObj& src, const SPnt* corner, double tol)
{
    SSlave<UniCut<double>> none;
    const int order = CheckOrder(corner);
    const Seg* own = corner != nullptr ? corner->Seg() : nullptr;
    if (order < 0 || own == nullptr || !segment) return none;
    double u = 0.0;
    if (!RangeFraction(u, *own, t)) return none;
    if (order == 1) u = 1.0 - u;
    V3 P, S, E;
    own->CalcPnt(P, t);
    const Seg& g = *segment;
    g.CalcPnt(S, g.StartT());
    g.CalcPnt(E, g.EndT());
    // A cut at either end would split off a piece of practically no length.
    if (NearStrict(P, S, tol) || NearStrict(P, E, tol)) return none;
    for (int k = 0; k < cuts.Count(); ++k) {
        UniCut<double>* c = cuts[k];
        if (c == nullptr) continue;
        V3 Q;
        g.CalcPnt(Q, AtFraction(g, c->value));
        // A cut within tol of an existing one is merged: the source joins that cut, and the handle
        // refers to it. The existing value stays, so the position is that of whoever came first.
        if (!NearStrict(P, Q, tol)) continue;
        if (c->FindSrcObj(src) != -1) return none;
        SrcObj* copy = src.Clone();
        if (copy == nullptr) return none;
        c->sources.Move(copy, 2);
        SSlave<UniCut<double>> h;
        h = c;
        return h;
    }
    UniCut<double>* c = new (std::nothrow) UniCut<double>(u, src.Clone());
    if (c == nullptr) return none;
    // An unchanged count means the list did not take the cut, so no handle to it is given out.
    const int before = cuts.Count();
    cuts.Move(c, 4);
    if (cuts.Count() == before) return none;
    SSlave<UniCut<double>> h;
    h = c;
    return h;
}

void ShaEdg::SplitToChunkAndRemapPnts(Points<double>& out, Points<double>& src, double tol)
{
    // Ascending positions; the cuts themselves stay where the handles see them.
    UniCut<double>** a = cuts.ArrayM();
    // Insertion sort on the pointers, so the handles still refer to the same cuts. Afterwards cut
    // i is the border between chunk i and chunk i + 1, which the export methods count on.
    for (int j = 1; j < cuts.Count(); ++j)
        for (int k = j; k > 0 && a[k - 1]->value > a[k]->value; --k) {
            UniCut<double>* t = a[k];
            a[k] = a[k - 1];
            a[k - 1] = t;
        }
    chunks.Reset();
    if (!segment) return;
    const Seg& g = *segment;
    CutSegment<double> cut(g);
    for (int j = 0; j < cuts.Count(); ++j) cut.AddCutThresh(AtFraction(g, cuts[j]->value), tol);
    // Without cuts the whole segment becomes the single chunk, so the exports work the same for an
    // undivided edge.
    if (cut.cuts.Count() > 0) {
        g.Divide(chunks, cut.cuts, SEGDIV_EXACT);
    } else {
        Seg* c = g.Clone();
        if (c != nullptr) chunks.Move(c, 1);
    }
    // The table belongs to the source pool and not to this edge, so point assignments carry over
    // from one edge to the next.
    FitRemapTable(src.remap, src.Count());
    for (int j = 0; j < chunks.Count(); ++j) {
        Seg& c = *chunks[j];
        c.RemapPnt(out, src.remap, src);
        // The split point is the previous chunk's end.
        if (j > 0 && c.Count() > 0) c[0] = LastIndex(*chunks[j - 1]);
        c.RefreshNewPnt(out);
    }
}

// Counts cuts in the direction a to b. Of three cuts, number 0 becomes 2 when that direction runs
// against the edge, and number 1 stays 1. An undecided direction leaves i as it is.
int ShaEdg::CalcCutIOriented(int i, int a, int b) const { return CheckOrder(a, b) == 1 ? cuts.Count() - i - 1 : i; }

// The result counts positions along the edge once SplitToChunkAndRemapPnts has sorted the cuts;
// before that it follows the order of filing.
int ShaEdg::FindOrientedCutI(const SrcObj& src, int a, int b) const
{
    for (int j = 0; j < cuts.Count(); ++j)
        if (cuts[j] != nullptr && cuts[j]->FindSrcObj(src) != -1) return CalcCutIOriented(j, a, b);
    return -1;
}

// Finds the cut by exact value, so the index is that of its present place in the sorted list. An
// empty handle gives -1.
int ShaEdg::CutIndex(const SSlave<UniCut<double>>& cut) const
{
    const UniCut<double>* c = cut.Obj();
    if (c == nullptr) return -1;
    for (int j = 0; j < cuts.Count(); ++j)
        if (cuts[j] != nullptr && cuts[j]->value == c->value) return j;
    return -1;
}

// Hands out clones, because the chunks must remain for the face on the other side of the edge. A
// reversed export turns both the sequence and each clone, so that the pieces still join end to
// start. An empty range adds nothing.
void ShaEdg::CopyChunks(Container<Seg>& out, int from, int to, bool reversed) const
{
    // from .. to inclusive, counting down when reversed; ends outside the chunks are clipped.
    const int m = chunks.Count();
    if (!reversed) {
        if (from < 0) from = 0;
        for (int j = from; j <= to && j < m; ++j) {
            Seg* c = chunks[j]->Clone();
            if (c != nullptr) out.Move(c, m);
        }
        return;
    }
    if (from > m - 1) from = m - 1;
    for (int j = from; j >= to && j >= 0; --j) {
        Seg* c = chunks[j]->Clone();
        if (c == nullptr) continue;
        c->Reverse();
        out.Move(c, m);
    }
}

// The part from the corner up to the piece's start cut. With four chunks and the cut at index 0, a
// corner along the edge gets chunk 0; a corner against it gets chunks 3, 2, 1, each reversed.
// Without a start cut nothing is exported.
void ShaEdg::ExportStartPartBaseChunk(Container<Seg>& out, const Piece& piece, const SPnt* corner) const
{
    const int order = CheckOrder(corner);
    const int i = CutIndex(piece.startCut);
    if (order < 0 || i < 0) return;
    if (order == 0) CopyChunks(out, 0, i, false);
    else CopyChunks(out, chunks.Count() - 1, i + 1, true);
}

// The part from the piece's end cut to the far end of the edge. With four chunks and the cut at
// index 2, a corner along the edge gets chunk 3, and one against it gets chunks 2, 1, 0 reversed.
void ShaEdg::ExportEndPartBaseChunk(Container<Seg>& out, const Piece& piece, const SPnt* corner) const
{
    const int order = CheckOrder(corner);
    const int i = CutIndex(piece.endCut);
    if (order < 0 || i < 0) return;
    if (order == 0) CopyChunks(out, i + 1, chunks.Count() - 1, false);
    else CopyChunks(out, i, 0, true);
}

// The part between the two cuts, where a piece without a cut at one end reaches that end of the
// edge. With four chunks and cuts 0 and 2, a corner along the edge gets chunks 1, 2; one against
// it starts at cut 2 and gets chunks 2, 1 reversed.
void ShaEdg::ExportMidPartsBaseChunks(Container<Seg>& out, const Piece& piece, const SPnt* corner) const
{
    const int order = CheckOrder(corner);
    const int m = chunks.Count();
    const bool hasStart = bool(piece.startCut), hasEnd = bool(piece.endCut);
    const int is = hasStart ? CutIndex(piece.startCut) : -1;
    const int ie = hasEnd ? CutIndex(piece.endCut) : -1;
    if (order == 0) {
        const int s = is >= 0 ? is + 1 : 0;
        const int e = hasEnd ? ie : m - 1;
        CopyChunks(out, s, e, false);
    } else if (order == 1) {
        const int a = hasStart ? is : m - 1;
        // Without an end cut this is -1, so the countdown runs to chunk 0.
        const int b = ie;
        CopyChunks(out, a, b + 1, true);
    }
}

// The whole edge in the corner's direction; nothing for a corner that is not on it.
void ShaEdg::ExportAllBaseChunks(Container<Seg>& out, const SPnt* corner) const
{
    const int order = CheckOrder(corner);
    if (order == 0) CopyChunks(out, 0, chunks.Count() - 1, false);
    else if (order == 1) CopyChunks(out, chunks.Count() - 1, 0, true);
}

// Returns a new cut that the caller must take over, with its value in the corner's own parameter.
// A stored 0.25 seen from a corner against the edge, with a range 0 .. 8, becomes 6.
UniCut<double>* ShaEdg::ExportUniCutOrient(int i, const SPnt* corner) const
{
    if (i < 0 || i >= cuts.Count() || cuts[i] == nullptr) return nullptr;
    const Seg* own = corner != nullptr ? corner->Seg() : nullptr;
    if (own == nullptr) return nullptr;
    double u = cuts[i]->value;
    if (CheckOrder(corner) == 1) u = 1.0 - u;
    return new (std::nothrow) UniCut<double>(AtFraction(*own, u), cuts[i]->sources);
}

// ---- the base ----

OPol::OPol(SPol& face) : spol(face)
{
    for (int l = 0; l < face.loopPnts.Count(); ++l) {
        Container<SPnt>* loop = face.loopPnts[l];
        if (loop == nullptr) continue;
        for (int k = 0; k < loop->Count(); ++k) {
            SPnt* c = (*loop)[k];
            SEdg* e = c != nullptr ? c->edg.Obj() : nullptr;
            // An edge is met from each face that uses it. The first face creates the shared edge
            // and the others find it, so their cuts gather in one place.
            if (e == nullptr || e->shaEdg) continue;
            e->shaEdg.SetObj(new (std::nothrow) ShaEdg(*e));
        }
    }
}

// Null for a face without a surface, for a surface that is neither flat nor NURBS, and when memory
// runs out, so callers must test the result.
OPol* OPol::Create(SPol& face, bool, double tol)
{
    if (face.surf == nullptr) return nullptr;
    if (face.surf->IsFSurf()) return new (std::nothrow) OFlat(face, true, tol);
    if (face.surf->IsNSurf()) return new (std::nothrow) ONurb(face, tol);
    return nullptr;
}

// Files the cut on the corner's edge and carries it on through neighbouring four-sided NURBS
// patches, because a cut there runs right across to the opposite side. The walk ends at a flat
// face, an open edge or a patch without four corners. The result is the first non-empty handle
// met.
SSlave<UniCut<double>> OPol::AddShaEdgUCut(double t, const SrcObj& src, SPnt* corner, double tol)
{
    SSlave<UniCut<double>> held;
    if (corner == nullptr || !corner->edg || corner->Seg() == nullptr) return held;
    double u = 0.0;
    if (!RangeFraction(u, *corner->Seg(), t)) return held;
    // Each patch is crossed at most once, so a row that closes on itself (or a strip that does not
    // fit together) ends after as many crossings as there are faces.
    DynamicArray<const SPol*> crossed;
    SPnt* c = corner;
    double tc = t;
    for (;;) {
        ShaEdg* se = c->edg ? c->edg->shaEdg.Obj() : nullptr;
        if (se != nullptr) {
            SSlave<UniCut<double>> r = se->AddUniCutT(tc, src, c, tol);
            if (!held) held = r;
        }
        SPnt* o = c->OtherSPntMP();
        SPol* f = o != nullptr ? o->pol.Obj() : nullptr;
        if (f == nullptr || f->surf == nullptr || f->IsFSurf()) break;
        bool seen = false;
        for (int j = 0; j < crossed.m_count && !seen; ++j) seen = crossed.m_array[j] == f;
        if (seen) break;
        crossed.Add(f, 8);
        if (f->loopPnts.Count() == 0 || f->loopPnts[0] == nullptr || f->loopPnts[0]->Count() != 4) break;
        // The side opposite the entry side: entering at corner 1 leads to corner 3. The entry side
        // runs against c and the opposite side against the entry side, so the fraction u applies
        // unchanged.
        SPnt* n = (*f->loopPnts[0])[(o->pntI.pnt + 2) % 4];
        // Arriving back at the starting corner means that the strip of patches has closed.
        if (n == nullptr || !n->edg || n == corner || n->Seg() == nullptr) break;
        tc = AtFraction(*n->Seg(), u);
        c = n;
    }
    return held;
}

// ---- flat faces ----

OFlat::OFlat(SPol& face, bool, double tol) : OPol(face)
{
    // Without a coordinate system there are no pieces, and the later steps find nothing to do.
    if (face.surf == nullptr || !face.surf->CalcCSys(csys)) return;
    for (int l = 0; l < face.loopPnts.Count(); ++l) {
        Container<OffsetSegCS<double>>* pieces = new (std::nothrow) Container<OffsetSegCS<double>>();
        if (pieces == nullptr) return;
        // The list is added before the loop is examined, so entry l belongs to loop l even when
        // that loop is skipped and its list stays empty.
        loopOSegs.Move(pieces, face.loopPnts.Count());
        Container<SPnt>* corners = face.loopPnts[l];
        const Container<Seg>* segs = l < face.loopSegs.Count() ? face.loopSegs[l] : nullptr;
        if (corners == nullptr || segs == nullptr) continue;
        // The loops run anticlockwise (holes clockwise) about the face's normal: the face lies to
        // the left of each; seen in csys it is the side that keeps that.
        const double area = LoopArea(*segs, csys);
        e_Orient inward = ORIENT_ACW;
        // An outer loop with positive area and a hole with negative area both give anticlockwise.
        // If csys sees the face from behind, both signs flip and both give clockwise.
        if (area != 0.0) inward = (area > 0.0) == (l == 0) ? ORIENT_ACW : ORIENT_CW;
        Container<NOffsetParam<double>> params;
        for (int k = 0; k < corners->Count(); ++k) {
            SPnt* c = (*corners)[k];
            const NOffsetParam<double>* p = c != nullptr ? c->GetParamDEFER() : nullptr;
            // Each corner gets an entry, a default one if it has no parameter, so params stays in
            // step with the segments. Working on a copy leaves the corner's own parameter
            // unchanged.
            NOffsetParam<double>* q =
                new (std::nothrow) NOffsetParam<double>(p != nullptr ? *p : NOffsetParam<double>());
            if (q == nullptr) return;
            SetOffsetParamSurfT(*q, 0.0);
            q->orient = inward;
            params.Move(q, corners->Count());
        }
        Container<Container<OffsetSegCS<double>>> chains;
        OffsetSegCS<double>::OffsetNSegToOSegCS(chains, *segs, params, true, &csys, tol);
        // A loop whose offset gives no single chain keeps its boundary unmoved: the face is rebuilt
        // as it was rather than dropped (its source element is replaced by the output).
        if (chains.Count() != 1 || chains[0] == nullptr || chains[0]->Count() == 0) {
            for (int k = 0; k < segs->Count(); ++k) {
                if ((*segs)[k] == nullptr) continue;
                OffsetSegCS<double>* s = new (std::nothrow) OffsetSegCS<double>(*(*segs)[k]);
                if (s == nullptr) continue;
                s->AllocBaseSegCS(&csys);
                pieces->Move(s, segs->Count());
            }
            continue;
        }
        Container<OffsetSegCS<double>>& chain = *chains[0];
        for (int k = 0; k < chain.Count(); ++k) {
            OffsetSegCS<double>* s = chain.ArrayM()[k];
            // Clearing the slot hands the piece over to loopOSegs before chain is reset.
            chain.ArrayM()[k] = nullptr;
            if (s != nullptr) pieces->Move(s, chain.Count());
        }
        chain.Reset();
    }
}

// Gives 0 for a loop that is out of range or has no list. Callers use the result as a divisor for
// wrapping, so they have to stop at 0.
int OFlat::PieceCount(int loop) const
{
    return loop >= 0 && loop < loopOSegs.Count() && loopOSegs[loop] != nullptr ? loopOSegs[loop]->Count() : 0;
}

const OffsetSegCS<double>* OFlat::Piece(int loop, int i) const
{
    if (i < 0 || i >= PieceCount(loop)) return nullptr;
    return (*loopOSegs[loop])[i];
}

// The id of the base segment serves as the corner's position in the loop. A piece without a base
// segment gives -1.
int OFlat::OSegSPolSPntI(int loop, int i) const
{
    const OffsetSegCS<double>* p = Piece(loop, i);
    return p != nullptr && p->base != nullptr ? p->base->id : -1;
}

SPnt* OFlat::CornerAt(int loop, int pos) const
{
    IhPntI at;
    at.ih = loop;
    at.pnt = pos;
    return spol.Pnt(at);
}

SPnt* OFlat::OSegSPolSPntMP(int loop, int i) const { return CornerAt(loop, OSegSPolSPntI(loop, i)); }

ShaEdg* OFlat::CornerShaEdg(const SPnt* corner)
{
    const SEdg* e = corner != nullptr ? corner->edg.Obj() : nullptr;
    return e != nullptr ? e->shaEdg.Obj() : nullptr;
}

bool OFlat::IsOSegShaEdg(int loop, int i) const { return CornerShaEdg(OSegSPolSPntMP(loop, i)) != nullptr; }

ShaEdg* OFlat::OSegShaEdg(int loop, int i) const { return CornerShaEdg(OSegSPolSPntMP(loop, i)); }

// Runs before the shared edges are split, since the handles kept here later pick the chunks for
// this face and its side faces. The pieces that still lie on their original edge are the ones that
// cut it.
void OFlat::CutSharedEdges(double tol)
{
    for (int l = 0; l < loopOSegs.Count(); ++l) {
        const int m = PieceCount(l);
        for (int i = 0; i < m; ++i) {
            OffsetSegCS<double>& p = *(*loopOSegs[l])[i];
            if (p.kind != kOSegCopy || p.base == nullptr) continue;
            SPnt* corner = OSegSPolSPntMP(l, i);
            const SPnt* prevCorner = OSegSPolSPntMP(l, (i - 1 + m) % m);
            const SPnt* nextCorner = OSegSPolSPntMP(l, (i + 1) % m);
            // Exact comparison is intended: an end that kept its base parameter still reaches the
            // corner and needs no cut. A base range of 0 .. 10 trimmed to 2 .. 10 gets a start cut
            // at 2 and no end cut. The neighbouring piece's corner is recorded as the source.
            if (p.StartT() != p.base->StartT())
                p.startCut = AddShaEdgUCut(p.StartT(), OPolSrcObj(prevCorner), corner, tol);
            if (p.EndT() != p.base->EndT()) p.endCut = AddShaEdgUCut(p.EndT(), OPolSrcObj(nextCorner), corner, tol);
        }
    }
}

void OFlat::Divide(Points<double>& out, double)
{
    for (int l = 0; l < loopOSegs.Count(); ++l) {
        if (PieceCount(l) == 0) continue;
        // The face comes first: it gives the moved pieces their output points, which the side
        // faces then reuse along the common boundary.
        DivideToFSur(out, l);
        DivideToFSurSide(out, l);
    }
}

// The returned index is stored as the segment's id, and LocateFSurSegI uses it to get back to the
// source corner.
int OFlat::AddSegId(OSegType type, int loop, int pos)
{
    OPolFSurSegIdData r;
    r.segType = type;
    r.pntI.ih = loop;
    r.pntI.pnt = pos;
    segIds.Add(r, 16);
    return segIds.m_count - 1;
}

void OFlat::AppendChunks(NurbsCurve<double>& curve, Container<Seg>& chunks, int loop, int pos)
{
    for (int j = 0; j < chunks.Count(); ++j) chunks[j]->id = AddSegId(kOSegCopy, loop, pos);
    MoveCurveSegs(curve, chunks);
}

BaseSegment<double>* OFlat::PieceToWorld(const OffsetSegCS<double>& piece, const Points<double>& out) const
{
    // One index outside the output pool is enough to fall back to converting the piece from csys.
    // Otherwise the shape is refreshed from the output points, so it matches the face that already
    // uses them.
    bool onPoints = piece.Count() > 0;
    for (int k = 0; k < piece.Count() && onPoints; ++k) onPoints = piece[k] >= 0 && piece[k] < out.Count();
    if (!onPoints) return piece.CloneCsToWorld(csys, true);
    Seg* c = piece.Clone();
    if (c == nullptr) return nullptr;
    c->RefreshPw(out.pos);
    c->RefreshBox();
    return c;
}

// Builds the new boundary of the face from the pieces of one loop. Where a piece lies on an
// original edge, the chunks of the shared edge stand in for it, so the neighbouring face meets the
// same points. The other pieces are converted to world space.
void OFlat::DivideToFSur(Points<double>& out, int loop)
{
    NurbsCurve<double>* curve = new (std::nothrow) NurbsCurve<double>(out);
    if (curve == nullptr) return;
    const int m = PieceCount(loop);
    DynamicArray<int> converted;  // per piece its segment in the curve, -1 for chunks
    for (int i = 0; i < m; ++i) {
        const OffsetSegCS<double>& p = *(*loopOSegs[loop])[i];
        const int pos = OSegSPolSPntI(loop, i);
        // Added ahead of the branches that continue, so entry i matches piece i even when the
        // piece yields no segment.
        converted.Add(-1, m);
        if (p.kind == kOSegCopy) {
            ShaEdg* se = OSegShaEdg(loop, i);
            if (se == nullptr) continue;
            Container<Seg> chunks;
            se->ExportMidPartsBaseChunks(chunks, p, OSegSPolSPntMP(loop, i));
            AppendChunks(*curve, chunks, loop, pos);
            continue;
        }
        Seg* w = p.CloneCsToWorld(csys, true);
        if (w == nullptr) continue;
        w->id = AddSegId(p.kind, loop, pos);
        converted.m_array[converted.m_count - 1] = curve->MoveSegBB(w, true, true, m);
    }
    if (!curve->IsValid()) {
        delete curve;
        return;
    }
    // Points are assigned once the curve has proved valid. MergePnts then passes the indices back
    // to the pieces, where PieceToWorld finds them.
    Seg::RefreshNewPnt(out, curve->segs, true);
    for (int i = 0; i < m && i < converted.m_count; ++i) {
        const int k = converted.m_array[i];
        if (k >= 0 && k < curve->segs.Count()) (*loopOSegs[loop])[i]->MergePnts(*curve->segs[k]);
    }
    faceLoops.Move(curve, 2);
}

// Finds each stretch of pieces that left the original boundary and records the copied pieces on
// either side of it. With pieces copy, moved, moved, copy, moved, the runs are (0, 3) and (3, 0).
// A loop with a single copied piece gives a run from that piece to itself.
void OFlat::LocateSidePolBoundaryBaseOsegI(VectorArray<Vec2<int>, int>& runs, int loop) const
{
    const int m = PieceCount(loop);
    auto kind = [&](int i) { return (*loopOSegs[loop])[(i % m + m) % m]->kind; };
    int s = -1;
    for (int i = 0; i < m && s < 0; ++i)
        if (kind(i) == kOSegCopy && kind(i + 1) != kOSegCopy) s = i;
    // Either no piece is a copy or all of them are; DivideToFSurSide tells the two apart.
    if (s < 0) return;
    int a = -1;
    // Goes one step beyond the full circle, so the run that ends at the starting piece is closed
    // as well.
    for (int k = 0; k <= m; ++k) {
        const int i = (s + k) % m;
        if (kind(i) != kOSegCopy) continue;
        if (a >= 0) {
            runs.Add(Vec2<int>(a, i), 4);
            a = -1;
        }
        if (k < m && kind(i + 1) != kOSegCopy) a = i;
    }
}

// Fills the strip between the original boundary and the moved one. Each outline follows the old
// edges forward from copied piece a to copied piece b, then returns along the moved pieces in
// reverse.
void OFlat::DivideToFSurSide(Points<double>& out, int loop)
{
    const int m = PieceCount(loop);
    const Container<SPnt>* corners = loop < spol.loopPnts.Count() ? spol.loopPnts[loop] : nullptr;
    if (m == 0 || corners == nullptr) return;
    const int n = corners->Count();
    VectorArray<Vec2<int>, int> runs;
    LocateSidePolBoundaryBaseOsegI(runs, loop);
    auto cornerChunks = [&](NurbsCurve<double>& curve, int pos) {
        const SPnt* c = (*corners)[pos];
        const ShaEdg* se = CornerShaEdg(c);
        if (se == nullptr) return;
        Container<Seg> chunks;
        se->ExportAllBaseChunks(chunks, c);
        AppendChunks(curve, chunks, loop, pos);
    };
    auto addPiece = [&](NurbsCurve<double>& curve, int i, bool reversed) {
        const OffsetSegCS<double>& p = *(*loopOSegs[loop])[i];
        Seg* w = PieceToWorld(p, out);
        if (w == nullptr) return;
        if (reversed) w->Reverse();
        w->id = AddSegId(p.kind, loop, OSegSPolSPntI(loop, i));
        curve.MoveSegBB(w, true, true, m);
    };

    if (runs.m_count == 0) {
        // Without runs all pieces are of one sort as far as copying goes, so the first one
        // decides. A loop that was merely copied leaves no strip.
        if ((*loopOSegs[loop])[0]->kind != kOSegMoved) return;
        // The whole loop moved: a ring between the old and the moved boundary.
        NurbsCurve<double>* O = new (std::nothrow) NurbsCurve<double>(out);
        NurbsCurve<double>* I = new (std::nothrow) NurbsCurve<double>(out);
        Container<NurbsCurve<double>>* side = new (std::nothrow) Container<NurbsCurve<double>>();
        if (O == nullptr || I == nullptr || side == nullptr) {
            delete O;
            delete I;
            delete side;
            return;
        }
        for (int k = 0; k < n; ++k) cornerChunks(*O, k);
        for (int i = 0; i < m; ++i) addPiece(*I, i, false);
        Seg::RefreshNewPnt(out, I->segs, true);
        // The two boundaries run the same way, so one is flipped to serve as the opposite side of
        // the ring. For the outer loop the old boundary comes first. A hole grows as its boundary
        // moves into the face, so there the moved one comes first.
        I->FlipNorm();
        if (loop == 0) {
            side->Move(O, 2);
            side->Move(I, 2);
        } else {
            side->Move(I, 2);
            side->Move(O, 2);
        }
        sideFaces.Move(side, 2);
        return;
    }

    for (int r = 0; r < runs.m_count; ++r) {
        const int a = runs.m_array[r].x, b = runs.m_array[r].y;
        const int pa = OSegSPolSPntI(loop, a), pb = OSegSPolSPntI(loop, b);
        if (pa < 0 || pb < 0 || pa >= n || pb >= n) continue;
        NurbsCurve<double>* curve = new (std::nothrow) NurbsCurve<double>(out);
        if (curve == nullptr) return;
        if (const ShaEdg* se = OSegShaEdg(loop, a)) {
            Container<Seg> chunks;
            se->ExportEndPartBaseChunk(chunks, *Piece(loop, a), OSegSPolSPntMP(loop, a));
            AppendChunks(*curve, chunks, loop, pa);
        }
        // Whole edges strictly between the two: with n = 4, pa = 0 and pb = 2 this adds edge 1.
        // When pa equals pb it goes round all the other edges, and k bounds the walk.
        for (int c = (pa + 1) % n, k = 0; c != pb && k < n; c = (c + 1) % n, ++k) cornerChunks(*curve, c);
        if (const ShaEdg* se = OSegShaEdg(loop, b)) {
            Container<Seg> chunks;
            se->ExportStartPartBaseChunk(chunks, *Piece(loop, b), OSegSPolSPntMP(loop, b));
            AppendChunks(*curve, chunks, loop, pb);
        }
        // From the piece before b back to the one after a: for the run (0, 3) that is piece 2,
        // then piece 1. Reversing each one keeps the outline continuous.
        for (int i = (b - 1 + m) % m; i != a; i = (i - 1 + m) % m) addPiece(*curve, i, true);
        if (!curve->IsValid()) {
            delete curve;
            continue;
        }
        Seg::RefreshNewPnt(out, curve->segs, true);
        Container<NurbsCurve<double>>* side =
            curve->IsClosed() ? new (std::nothrow) Container<NurbsCurve<double>>() : nullptr;
        // An outline that does not close cannot bound a face and is dropped like an invalid one.
        if (side == nullptr) {
            delete curve;
            continue;
        }
        side->Move(curve, 1);
        sideFaces.Move(side, runs.m_count);
    }
}

// Hands the curves to the output mesh and empties both lists, so RoundCorner and LocateFSurSegI
// have to be used before it. The face loops together form one surface, whose further loops are its
// holes, while each side group gets a surface of its own.
void OFlat::DrawExclude(Polys& out)
{
    const Surf* src = spol.surf;
    const int before = out.surfs.Count();
    if (faceLoops.Count() > 0) {
        FSurf* f = MakeFlatSurf(out.pnts, faceLoops);
        if (f != nullptr) out.surfs.Move(f, 4);
    }
    for (int j = 0; j < sideFaces.Count(); ++j) {
        if (sideFaces[j] == nullptr) continue;
        FSurf* f = MakeFlatSurf(out.pnts, *sideFaces[j]);
        if (f != nullptr) out.surfs.Move(f, 4);
    }
    faceLoops.Reset();
    sideFaces.Reset();
    if (src == nullptr) return;
    V3 n;
    const bool align = src->IsFSurf() && src->CalcNorm(n);
    for (int j = before; j < out.surfs.Count(); ++j) {
        Surf* s = out.surfs[j];
        s->SetElemSketchMat(src->elem, src->sketch, -1);
        if (align) s->AlignSurf(n);
    }
}

// Replaces the two segments that meet at the corner by the rounding segment. The match needs one
// segment starting at the corner and the one before it, with their far ends equal to the ends of
// seg in either direction. It relies on the remap table to turn pnt into an output index.
bool OFlat::RoundCorner(Container<NurbsCurve<double>>&, int pnt, const BaseSegment<double>& seg)
{
    if (spol.surf == nullptr || seg.Count() < 2) return false;
    const Points<double>& srcPnts = spol.surf->Points();
    if (pnt < 0 || pnt >= srcPnts.remap.m_count) return false;
    const int a = srcPnts.remap.m_array[pnt];
    if (a < 0) return false;
    const int s0 = FirstIndex(seg), s1 = LastIndex(seg);
    for (int c = 0; c < faceLoops.Count(); ++c) {
        NurbsCurve<double>* curve = faceLoops[c];
        if (curve == nullptr) continue;
        Container<Seg>& segs = curve->segs;
        const int n = segs.Count();
        // With a single segment, k and p would be the same one, and there would be no pair to
        // replace.
        if (n < 2) continue;
        for (int k = 0; k < n; ++k) {
            const int p = (k - 1 + n) % n;
            const Seg& sk = *segs[k];
            const Seg& sp = *segs[p];
            if (FirstIndex(sk) != a) continue;
            bool reversed = false;
            if (LastIndex(sk) == s1 && FirstIndex(sp) == s0) reversed = false;
            else if (LastIndex(sk) == s0 && FirstIndex(sp) == s1) reversed = true;
            else continue;
            Seg* r = seg.Clone();
            if (r == nullptr) return false;
            if (reversed) r->Reverse();
            // Takes over the source record of the segment that left the corner, so LocateFSurSegI
            // still finds it. This must come before old is deleted, because sk refers to that
            // object.
            r->id = sk.id;
            Seg* old = segs.ArrayM()[k];
            segs.ArrayM()[k] = r;
            delete old;
            // Deleted last, because removing p can shift the position of k.
            segs.Delete(p);
            curve->RefreshBox();
            return true;
        }
    }
    return false;
}

// Returns the curve and segment index of the first match. Chunks of one edge carry the same type
// and corner, so for a divided edge this is the earliest chunk in the curve. A pair of -1 means
// that no segment matches.
Pair<int, int> OFlat::LocateFSurSegI(OSegType type, const IhPntI& id) const
{
    for (int c = 0; c < faceLoops.Count(); ++c) {
        const NurbsCurve<double>* curve = faceLoops[c];
        if (curve == nullptr) continue;
        for (int k = 0; k < curve->segs.Count(); ++k) {
            const int r = curve->segs[k]->id;
            if (r < 0 || r >= segIds.m_count) continue;
            const OPolFSurSegIdData& d = segIds.m_array[r];
            if (d.segType == type && d.pntI.ih == id.ih && d.pntI.pnt == id.pnt) return Pair<int, int>{c, k};
        }
    }
    return Pair<int, int>{-1, -1};
}
