// RoundEdg: the rails of a rounded edge (AllocRailFlat and the others), its fillet, blend or chamfer
// patches and flat faces, and end welds.

#include "core/mesh/RoundEdg.h"

#include <new>

#include "core/cell/values/EnumCells.h"
#include "core/curves/LineSegment.h"
#include "core/curves/NurbsSegment.h"
#include "core/mesh/ONurb.h"
#include "core/mesh/OPol.h"
#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/mesh/surfaces/NSurf.h"

namespace {

using V3 = Vec3<double>;
using BSeg = BaseSegment<double>;
using Spots = Container<EdgSpot<double>>;

constexpr double kZero = 1e-10;
constexpr double kPi = 3.14159265358979323846;

// The second modulo brings a negative i into 0 to n - 1: Cyc(-1, 4) is (-1 + 4) % 4 = 3. n must
// not be 0.
int Cyc(int i, int n) { return ((i % n) + n) % n; }

bool IsRounded(const SEdg* e) { return e != nullptr && e->isSelected && e->shaEdg && e->Value() > kZero; }

// The cut on edge e's record made from source corner src, oriented by the mesh points a, b.
int CutI(const SEdg* e, const SPnt* src, int a, int b)
{
    if (e == nullptr || !e->shaEdg || src == nullptr) return -1;
    return e->shaEdg->FindOrientedCutI(OPolSrcObj(src), a, b);
}
int CutI(const SEdg* e, const SPnt* src, const BSeg* orient)
{
    if (orient == nullptr || orient->Count() < 1) return -1;
    return CutI(e, src, (*orient)[0], (*orient)[orient->Count() - 1]);
}

// The result counts in lengths of r.direction, which need not be a unit vector: with origin 0,
// direction (2, 0, 0) and p = (3, 1, 0) it is 6 / 4 = 1.5. A zero direction gives 0 instead of a
// division by zero.
double ProjParam(const V3& p, const BRay<double>& r)
{
    const double d2 = r.direction.Dot(r.direction);
    return d2 == 0.0 ? 0.0 : (p - r.origin).Dot(r.direction) / d2;
}

bool Finite(const V3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A copy of seg with every control point at point index idx (position p).
BSeg* Collapsed(const BSeg& seg, int idx, const V3& p)
{
    // Cloning keeps the number of control points, so the collapsed piece still pairs with the full
    // piece on the other rail.
    BSeg* s = seg.Clone();
    if (s == nullptr) return nullptr;
    for (int i = 0; i < s->Count(); ++i) {
        s->SetCp(i, p);
        (*s)[i] = idx;
    }
    s->RefreshBox();
    return s;
}

Spots* SpotCopies(const EdgSpot<double>& spot, int n)
{
    Spots* l = new (std::nothrow) Spots();
    if (l == nullptr) return nullptr;
    for (int k = 0; k < n; ++k) {
        // A spot that cannot be added leaves the list shorter, and PatchEdg then refuses the piece
        // because the counts differ.
        EdgSpot<double>* s = l->AddEmptyM(n);
        if (s != nullptr) *s = spot;
    }
    return l;
}

// The source surface's attributes on a new output surface, material cleared.
void TakeAttributes(Surf& s, const Surf* src) { s.SetElemSketchMat(src ? src->elem : -1, src ? src->sketch : -1, -1); }

}  // namespace

// ---- small helpers ----

int ArrayFind(const Container<BaseSegment<double>>& segs, const BaseSegment<double>& seg, int start)
{
    for (int i = start < 0 ? 0 : start; i < segs.Count(); ++i)
        if (segs[i] != nullptr && segs[i]->IsEqualFwd(seg)) return i;
    return -1;
}

// Reverses the outer list and the inner lists, matching what the segment overload does to the
// rail, so spot k keeps belonging to control point k. The spots' own vectors are not changed.
void ReverseArrayRecursive(Container<Container<EdgSpot<double>>>& spots)
{
    const int n = spots.Count();
    for (int j = 0; j < n / 2; ++j) std::swap(spots.ArrayM()[j], spots.ArrayM()[n - 1 - j]);
    for (int j = 0; j < n; ++j) {
        Spots* l = spots[j];
        if (l == nullptr) continue;
        const int m = l->Count();
        for (int k = 0; k < m / 2; ++k) std::swap(l->ArrayM()[k], l->ArrayM()[m - 1 - k]);
    }
}

// Order and direction both flip, so pieces A to B, B to C become C to B, B to A and the rail stays
// continuous.
void ReverseArrayRecursive(Container<BaseSegment<double>>& segs)
{
    const int n = segs.Count();
    for (int j = 0; j < n / 2; ++j) std::swap(segs.ArrayM()[j], segs.ArrayM()[n - 1 - j]);
    for (int j = 0; j < n; ++j)
        if (segs[j] != nullptr) segs[j]->Reverse();
}

// ---- construction ----

RoundEdg::RoundEdg(SEdg& e, Points<double>& points, const ec_RoundMode& mode, double, int) : edg(e)
{
    // Rails come first, then the padding, which needs both of them, and the surfaces last.
    // AllocRail reverses the second rail, so piece j of one lies across from piece j of the other.
    // It also trims the source faces' loops or grids, so building a RoundEdg changes those faces.
    AllocRail(railFirst, spotsFirst, EDG4_2);
    AllocRail(railSecond, spotsSecond, EDG4_0);
    AllocMissingRail(points.pos);
    const int m = mode.Int();
    // Rails of different length cannot be paired piece by piece, so no surface is made from them.
    if (railFirst.Count() == railSecond.Count()) {
        for (int j = 0; j < railFirst.Count(); ++j) {
            const BSeg* s0 = railSecond[j];
            const BSeg* s2 = railFirst[j];
            if (s0 == nullptr || s2 == nullptr || s0->Count() != s2->Count()) continue;
            // Modes 0 and 2 share the tangent loft of PatchEdg. Mode 1 spans the rails without
            // tangents: a four-line outline when railSecond's piece is a line, a surface between
            // the two pieces otherwise.
            if (m == 0 || m == 2) {
                PatchEdg(points, j, 0);
            } else if (m == 1) {
                if (s0->IsLine()) {
                    AddFlatFace(points, j);
                } else {
                    NurbsSurface<double>* p = new (std::nothrow) NurbsSurface<double>(points);
                    if (p == nullptr) continue;
                    p->Add2SegU(*s0, *s2, false);
                    patches.Move(p, railFirst.Count());
                }
            }
        }
    }
    // IsNSeg and Seg read the patches' edges, so a patch that still has none gets them here, once
    // the welding between neighbouring patches is over.
    for (int k = 0; k < patches.Count(); ++k)
        if (patches[k] != nullptr && patches[k]->edges.Count() == 0) patches[k]->AllocEdgSeg();
}

void RoundEdg::AddFlatFace(Points<double>& points, int j)
{
    const BSeg& s0 = *railSecond[j];
    const BSeg& s2 = *railFirst[j];
    const int idx[4] = {s0[0], s2[0], s2[s2.Count() - 1], s0[s0.Count() - 1]};
    for (int k = 0; k < 4; ++k)
        if (idx[k] < 0 || idx[k] >= points.pos.m_count) return;
    NurbsCurve<double>* c = new (std::nothrow) NurbsCurve<double>(points);
    if (c == nullptr) return;
    for (int k = 0; k < 4; ++k) {
        BSeg* l = new (std::nothrow) LineSegment<double>(points.pos, idx[k], idx[(k + 1) % 4]);
        if (l == nullptr) {
            delete c;
            return;
        }
        l->RefreshBox();
        c->MoveSegBB(l, true, true, 4);
    }
    c->LockCurve();
    flatFaces.Move(c, 4);
}

// ---- rails ----

void RoundEdg::AllocRail(Container<BaseSegment<double>>& rail, Container<Container<EdgSpot<double>>>& spots,
                         e_Edg4 side)
{
    // EDG4_2 works on the start corner's face, EDG4_0 on the end corner's. Two distinct neighbour
    // corners whose edges have records lead to the flat or NURBS cut, a closed edge without cuts
    // leads to AllocRailClosed, and anything else leaves the rail empty.
    SPnt* corner = side == EDG4_2 ? edg.startPnt.Obj() : edg.endPnt.Obj();
    SPol* face = corner ? corner->pol.Obj() : nullptr;
    const BSeg* seg = corner ? corner->Seg() : nullptr;
    if (face == nullptr || seg == nullptr || !face->opol || !edg.shaEdg) return;
    SPnt* prev = face->PrevSPnt(corner->pntI, true);
    SPnt* next = face->NextSPnt(corner->pntI, true);
    const SEdg* ep = prev ? prev->edg.Obj() : nullptr;
    const SEdg* en = next ? next->edg.Obj() : nullptr;
    if (prev && next && prev != next && ep && ep->shaEdg && en && en->shaEdg) {
        // The cuts on the side edges count from this edge outwards (the depths of a NURBS face's
        // grid): on the previous edge from this corner's vertex, on the next from the edge's end.
        const BSeg* ps = prev->Seg();
        const int here = seg->Count() > 0 ? (*seg)[0] : -1;
        const int away = ps != nullptr && ps->Count() > 0 ? (*ps)[0] : -1;
        int cuts[6];
        cuts[0] = CutI(&edg, prev, seg);          // cutPrevOnEdge
        cuts[1] = CutI(&edg, next, seg);          // cutNextOnEdge
        cuts[2] = CutI(ep, corner, here, away);   // cutOnPrev
        cuts[3] = CutI(en, corner, next->Seg());  // cutOnNext
        // The twin cuts lie on the same side edges but are made from the faces across them.
        // Compared with this face's own cuts, they tell how much farther the neighbour's rounding
        // reaches.
        const SPnt* around = corner->nextAcw.Obj();
        const SPol* aroundPol = around ? around->pol.Obj() : nullptr;
        const SPnt* twinP = aroundPol ? aroundPol->PrevSPnt(around->pntI, true) : nullptr;
        cuts[4] = twinP ? CutI(ep, twinP, here, away) : -1;  // cutOnPrevTwin
        const SPnt* twinN = next->prevAcw.Obj();
        cuts[5] = twinN ? CutI(en, twinN, next->Seg()) : -1;  // cutOnNextTwin
        if (face->IsFSurf()) AllocRailFlat(rail, spots, *corner, cuts);
        else AllocRailNurbs(rail, spots, *corner, cuts);
        // FixSpots takes the first spot as the prev side and the last as the next side, so it must
        // run before the reversal below.
        if (spots.Count() > 0) FixSpots(spots, prev, next);
    } else if (seg->IsClosed() && edg.shaEdg->cuts.Count() == 0) {
        AllocRailClosed(rail, spots, *corner);
    }
    if (side == EDG4_0) {
        // The end corner's face walks the edge the other way, so its rail is turned to run along
        // with the first one.
        ReverseArrayRecursive(rail);
        ReverseArrayRecursive(spots);
    }
}

void RoundEdg::AllocRailFlat(Container<BaseSegment<double>>& rail, Container<Container<EdgSpot<double>>>& spots,
                             SPnt& corner, const int cuts[6])
{
    // Finds the moved piece for this corner in the face's loops, lets it absorb neighbouring
    // pieces that the cuts or a step line take away, and stores a copy as the rail's single piece.
    // The loop itself is edited too, so the face's outline ends where the rail does.
    OFlat& of = static_cast<OFlat&>(*corner.pol->opol);
    if (of.faceLoops.Count() == 0) return;
    const Pair<int, int> at = of.LocateFSurSegI(kOSegMoved, corner.pntI);
    if (at.first < 0 || at.second < 0 || of.faceLoops[at.first] == nullptr) return;
    NurbsCurve<double>& curve = *of.faceLoops[at.first];
    Container<BSeg>& segs = curve.segs;
    int n = segs.Count();
    int i = at.second;
    if (n < 2) return;
    auto kind = [&](int k) {
        const BSeg* s = segs[Cyc(k, n)];
        const int r = s ? s->id : -1;
        return r >= 0 && r < of.segIds.m_count ? of.segIds.m_array[r].segType : -1;
    };
    const int cutOnPrev = cuts[2], cutOnNext = cuts[3], prevTwin = cuts[4], nextTwin = cuts[5];
    // Counts the loop pieces between this face's cut and a farther twin cut: own cut 0 and twin
    // cut 2 drop 2 pieces. A missing cut (-1), or a twin that is not farther, drops none.
    int dropBefore = cutOnPrev >= 0 && prevTwin >= 0 && prevTwin - cutOnPrev > 0 ? prevTwin - cutOnPrev : 0;
    int dropAfter = cutOnNext >= 0 && nextTwin >= 0 && nextTwin - cutOnNext > 0 ? nextTwin - cutOnNext : 0;

    // A step line beside the piece belongs to the rail end it lies nearer to.
    const BSeg& es = *corner.Seg();
    const Points<double>& src = corner.pol->surf->Points();
    auto srcPos = [&](int k) { return k >= 0 && k < src.pos.m_count ? src.pos.m_array[k] : V3(0, 0, 0); };
    const V3 vHere = srcPos(es[0]);
    const V3 vOther = srcPos(es[es.Count() - 1]);
    constexpr OSegType kStep = OffsetSegCS<double>::KIND_BRIDGE;
    if (dropBefore == 0 && kind(i - 1) == kStep && kind(i - 2) == kOSegMoved) {
        V3 a, b;
        segs[Cyc(i - 1, n)]->CalcStartCP(a);
        segs[i]->CalcStartCP(b);
        if ((vHere - a).Length() > (vHere - b).Length()) dropBefore = 1;
    }
    if (dropAfter == 0 && kind(i + 1) == kStep) {
        V3 a, b;
        segs[Cyc(i + 1, n)]->CalcEndCP(a);
        segs[i]->CalcEndCP(b);
        if ((vOther - a).Length() > (vOther - b).Length()) dropAfter = 1;
    }
    // The piece itself must survive, and the stretches before and after it must not overlap round
    // the loop; a sum below n ensures both. With n = 4, dropping 2 and 1 leaves just the piece.
    if (dropBefore + dropAfter > 0 && dropBefore + dropAfter < n) {
        BSeg& s = *segs[i];
        if (dropBefore > 0) {
            // f is the farthest piece dropped, so taking over its start point closes the gap left
            // by the whole stretch. The control point and the point index have to change together.
            const BSeg& f = *segs[Cyc(i - dropBefore, n)];
            V3 p;
            f.CalcStartCP(p);
            s.SetCp(0, p);
            s[0] = f[0];
        }
        if (dropAfter > 0) {
            const BSeg& l = *segs[Cyc(i + dropAfter, n)];
            V3 p;
            l.CalcEndCP(p);
            s.SetCp(s.Count() - 1, p);
            s[s.Count() - 1] = l[l.Count() - 1];
        }
        s.RefreshBox();
        // Deleted slots below i shift the piece down once the nulls are squeezed out. With n = 5,
        // i = 1 and dropBefore = 2, slots 0 and 4 go; only slot 0 lies below, so i becomes 0.
        int before = 0;
        for (int k = 1; k <= dropBefore; ++k) {
            const int q = Cyc(i - k, n);
            if (q < i) ++before;
            delete segs.ArrayM()[q];
            segs.ArrayM()[q] = nullptr;
        }
        for (int k = 1; k <= dropAfter; ++k) {
            const int q = Cyc(i + k, n);
            if (q < i) ++before;
            delete segs.ArrayM()[q];
            segs.ArrayM()[q] = nullptr;
        }
        ShrinkContNull(segs.ArrayM(), segs.m_count);
        i -= before;
        n = segs.Count();
    }
    // The drops may leave the piece alone in its loop; with no neighbours to give the end
    // directions, no rail is made.
    if (i >= n || n < 2) return;
    BSeg* c = segs[i]->Clone();
    Spots* l = new (std::nothrow) Spots();
    if (c == nullptr || l == nullptr) {
        delete c;
        delete l;
        return;
    }
    V3 nrm(0, 0, 0);
    corner.pol->surf->CalcNorm(nrm);
    segs[i]->CalcEdgSpots(*l, nrm);
    if (l->Count() > 0) {
        V3 t;
        // Both end directions point towards the piece: the previous segment's tangent where it
        // arrives, and the next segment's starting tangent negated.
        const BSeg& b = *segs[Cyc(i - 1, n)];
        b.CalcTan(t, b.EndT());
        (*l)[0]->hasDir = true;
        (*l)[0]->dir = t;
        const BSeg& a = *segs[Cyc(i + 1, n)];
        a.CalcTan(t, a.StartT());
        (*l)[l->Count() - 1]->hasDir = true;
        (*l)[l->Count() - 1]->dir = -t;
    }
    // The two lists grow together, because entry j of spots describes the control points of piece
    // j of the rail.
    rail.Move(c, 4);
    spots.Move(l, 4);
}

namespace {

// The sub-patch grid of a NURBS face read along side q: the cell at a position along the side and
// a depth away from it.
struct SideGrid {
    // A reference, so clearing or collapsing cells through this view changes the face's own grid.
    GridArray<SObject<NurbsSurface<double>>>& g;
    int q;
    int Length() const { return q == 0 || q == 2 ? g.nRows : g.nCols; }
    int Depth() const { return q == 0 || q == 2 ? g.nCols : g.nRows; }
    // Positions follow the face's loop: side 0 goes up the row numbers at column 0, side 1 along
    // the last row, side 2 back down the row numbers at the last column, side 3 back along row 0.
    // In a 3 by 4 grid with q = 2, Cell(0, 0) is rows[2][3] and Cell(2, 1) is rows[0][2]. Out of
    // range gives null.
    SObject<NurbsSurface<double>>* Cell(int pos, int depth) const
    {
        if (pos < 0 || pos >= Length() || depth < 0 || depth >= Depth()) return nullptr;
        switch (q) {
            case 0:
                return &g.rows[pos][depth];
            case 1:
                return &g.rows[g.nRows - 1 - depth][pos];
            case 2:
                return &g.rows[g.nRows - 1 - pos][g.nCols - 1 - depth];
            default:
                return &g.rows[depth][g.nCols - 1 - pos];
        }
    }
    // Sets side `side` of the cells at pos and depths from to to (inclusive) to one point: the
    // corner `corner` (point index and homogeneous control point) of the cell at depth to.
    void Collapse(int pos, int from, int to, int side, int corner) const
    {
        SObject<NurbsSurface<double>>* src = Cell(pos, to);
        if (src == nullptr || !*src) return;
        const NurbsSurface<double>& s = **src;
        if (s.Pw.nRows == 0 || s.Pw.nCols == 0 || s.pntIdx.nRows != s.Pw.nRows || s.pntIdx.nCols != s.Pw.nCols) return;
        // Taken by value, since the cell at depth to is itself overwritten in the loop.
        const Vec4<double> P = *s.Pw.Corn(e_Corn4(corner));
        const int idx = *s.pntIdx.Corn(e_Corn4(corner));
        for (int d = from; d <= to; ++d) {
            SObject<NurbsSurface<double>>* c = Cell(pos, d);
            if (c == nullptr || !*c) continue;
            NurbsSurface<double>& t = **c;
            if (t.Pw.nRows == 0 || t.Pw.nCols == 0 || t.pntIdx.nRows != t.Pw.nRows || t.pntIdx.nCols != t.Pw.nCols)
                continue;
            const e_Edg4 e = e_Edg4(side);
            for (int k = 0; k < t.Pw.EdgLength(e); ++k) {
                t.Pw.EdgPntM(e, k) = P;
                t.pntIdx.EdgPntM(e, k) = idx;
            }
            // Edge segments made earlier describe the old side, so they are made again; a cell
            // without any is left without.
            if (t.edges.Count() > 0) t.AllocEdgSeg();
            t.RefreshBox();
        }
    }
};

bool AppendSide(Container<BaseSegment<double>>& rail, Container<Container<EdgSpot<double>>>& spots,
                const NurbsSurface<double>& cell, int q, const NurbsSurface<double>* neighbour)
{
    // Both parts are allocated before either list is touched, so when one is missing, rail and
    // spots keep equal lengths.
    NurbsSegment<double>* s = cell.ExtractEdgFromPw(q);
    Spots* l = new (std::nothrow) Spots();
    if (s == nullptr || l == nullptr) {
        delete s;
        delete l;
        return false;
    }
    cell.CalcEdgSpots(*l, q, neighbour);
    rail.Move(s, 4);
    spots.Move(l, 4);
    return true;
}

}  // namespace

// Takes off the strip of cells that the rounding replaces and reads the rail from the cells behind
// it. Depths 0 to P go and side q of depth P + 1 becomes the rail; for P = 0 only the outermost
// strip goes. The cut must have the same index on both side edges, as the rail follows one grid
// line; otherwise the method returns with nothing changed.
void RoundEdg::AllocRailNurbs(Container<BaseSegment<double>>& rail, Container<Container<EdgSpot<double>>>& spots,
                              SPnt& corner, const int cuts[6])
{
    ONurb& on = static_cast<ONurb&>(*corner.pol->opol);
    const int P = cuts[2];
    if (P < 0 || P != cuts[3]) return;
    const int q = Cyc(corner.pntI.pnt, 4);
    SideGrid g{on.divNSur, q};
    // A cut of -1 lets the rail run to that end of the side. With Length() = 4, cuts 0 and 2 give
    // positions 1 to 2, and two cuts of -1 give 0 to 3.
    const int first = cuts[0] + 1;
    const int last = cuts[1] == -1 ? g.Length() - 1 : cuts[1];
    // Where the side edge has no rounding of its own but the neighbour's rounding reaches farther
    // along it, the cells between the two cuts get their outer side collapsed onto the neighbour's
    // cut point.
    if (cuts[0] == -1 && cuts[4] > P) g.Collapse(0, P + 1, cuts[4], Cyc(q + 3, 4), Cyc(q + 3, 4));
    // Both collapses must come before the rail is read below, since they move an end point of side
    // q in the outer cells.
    if (cuts[1] == -1 && cuts[5] > P) g.Collapse(g.Length() - 1, P + 1, cuts[5], Cyc(q + 1, 4), Cyc(q + 2, 4));
    // The strip is cleared over the full length of the side, including positions before first and
    // after last that add nothing to the rail.
    for (int pos = 0; pos < g.Length(); ++pos)
        for (int d = 0; d <= P; ++d)
            if (SObject<NurbsSurface<double>>* c = g.Cell(pos, d)) c->ResetObj();
    for (int pos = first; pos <= last; ++pos) {
        SObject<NurbsSurface<double>>* c = g.Cell(pos, P + 1);
        if (c == nullptr || !*c) continue;
        SObject<NurbsSurface<double>>* nb = g.Cell(pos, P + 2);
        AppendSide(rail, spots, **c, q, nb && *nb ? nb->Obj() : nullptr);
    }
}

// The rail is one closed piece. A flat face gives a copy of its loop, which must consist of a
// single closed segment. A NURBS face gives side q of the cell at depth 1, and no rail when the
// grid is only one cell deep.
void RoundEdg::AllocRailClosed(Container<BaseSegment<double>>& rail, Container<Container<EdgSpot<double>>>& spots,
                               SPnt& corner)
{
    SPol& face = *corner.pol.Obj();
    if (face.IsFSurf()) {
        OFlat& of = static_cast<OFlat&>(*face.opol);
        const Pair<int, int> at = of.LocateFSurSegI(kOSegMoved, corner.pntI);
        if (at.first < 0 || of.faceLoops[at.first] == nullptr) return;
        const NurbsCurve<double>& curve = *of.faceLoops[at.first];
        if (curve.segs.Count() != 1 || !curve.segs[0]->IsClosed()) return;
        BSeg* c = curve.segs[0]->Clone();
        Spots* l = new (std::nothrow) Spots();
        if (c == nullptr || l == nullptr) {
            delete c;
            delete l;
            return;
        }
        V3 nrm(0, 0, 0);
        face.surf->CalcNorm(nrm);
        curve.segs[0]->CalcEdgSpots(*l, nrm);
        rail.Move(c, 1);
        spots.Move(l, 1);
        return;
    }
    ONurb& on = static_cast<ONurb&>(*face.opol);
    SideGrid g{on.divNSur, Cyc(corner.pntI.pnt, 4)};
    if (SObject<NurbsSurface<double>>* c = g.Cell(0, 0)) c->ResetObj();
    if (g.Depth() <= 1) return;
    SObject<NurbsSurface<double>>* c = g.Cell(0, 1);
    if (c != nullptr && *c) AppendSide(rail, spots, **c, g.q, nullptr);
}

void RoundEdg::FixSpots(Container<Container<EdgSpot<double>>>& spots, const SPnt* prev, const SPnt* next) const
{
    const BSeg* s = edg.shaEdg->segment.Obj();
    if (s == nullptr) return;
    BRay<double> start, end;
    s->CalcTan(start, s->StartT());
    s->CalcTan(end, s->EndT());
    // Negated so that this ray points from the end into the edge, as the start ray does.
    end.direction = -end.direction;
    Spots* f = spots[0];
    Spots* l = spots[spots.Count() - 1];
    // An outer spot is pinned only where the side edge is rounded as well; fixedPos then holds its
    // place along the tangent ray, in lengths of the ray's direction.
    if (prev && IsRounded(prev->edg.Obj()) && f && f->Count() > 0) {
        EdgSpot<double>& p = *(*f)[0];
        p.fixed = true;
        p.fixedPos = ProjParam(p.pos, start);
    }
    if (next && IsRounded(next->edg.Obj()) && l && l->Count() > 0) {
        EdgSpot<double>& p = *(*l)[l->Count() - 1];
        p.fixed = true;
        p.fixedPos = ProjParam(p.pos, end);
    }
}

// Evens out the number of pieces, because the constructor pairs the rails one to one. It needs at
// least one piece on each rail, since a filler copies a piece of the longer rail and shrinks it
// onto the end of the shorter. Flat faces are left out.
void RoundEdg::AllocMissingRail(const VectorArray<Vec3<double>, double>& points)
{
    if (railFirst.Count() == 0 || railSecond.Count() == 0) return;
    SPnt* sc = edg.startPnt.Obj();
    SPnt* ec = edg.endPnt.Obj();
    if (sc == nullptr || ec == nullptr || sc->IsFSurf() || ec->IsFSurf() || !edg.shaEdg) return;
    const BSeg* orient = sc->Seg();
    const SPol* fs = sc->pol.Obj();
    const SPol* fe = ec->pol.Obj();
    if (orient == nullptr || fs == nullptr || fe == nullptr) return;
    // All four cuts are read in the direction of the start corner's segment, so their indices
    // count the same way for both faces.
    const int sPrev = CutI(&edg, fs->PrevSPnt(sc->pntI, true), orient);
    const int sNext = CutI(&edg, fs->NextSPnt(sc->pntI, true), orient);
    const int eNext = CutI(&edg, fe->NextSPnt(ec->pntI, true), orient);
    const int ePrev = CutI(&edg, fe->PrevSPnt(ec->pntI, true), orient);
    const int nCuts = edg.shaEdg->cuts.Count();

    // Inserts fillers into short at the start (or the end), copied from the stretches of full and
    // collapsed onto short's end point.
    auto pad = [&](Container<BSeg>& shortRail, Container<Container<EdgSpot<double>>>& shortSpots,
                   const Container<BSeg>& fullRail, const Container<Container<EdgSpot<double>>>& fullSpots, int missing,
                   bool atStart) {
        if (shortRail.Count() == 0 || shortSpots.Count() == 0) return;
        const BSeg& edge = *shortRail[atStart ? 0 : shortRail.Count() - 1];
        const int idx = atStart ? edge[0] : edge[edge.Count() - 1];
        V3 p;
        if (atStart) edge.CalcStartCP(p);
        else edge.CalcEndCP(p);
        // The stored point wins over the evaluated one, so the filler lies exactly where its point
        // index says.
        if (idx >= 0 && idx < points.m_count) p = points.m_array[idx];
        const Spots* sl = shortSpots[atStart ? 0 : shortSpots.Count() - 1];
        if (sl == nullptr || sl->Count() == 0) return;
        const EdgSpot<double> spot = *(*sl)[atStart ? 0 : sl->Count() - 1];
        const int nFull = fullRail.Count();
        for (int j = 0; j < missing; ++j) {
            // The pieces to copy are the first or the last ones of the full rail: with nFull = 5
            // and missing = 2, padding the end copies 3 and 4.
            const int from = atStart ? j : nFull - missing + j;
            if (from < 0 || from >= nFull || fullRail[from] == nullptr || fullSpots[from] == nullptr) return;
            BSeg* s = Collapsed(*fullRail[from], idx, p);
            Spots* l = SpotCopies(spot, fullSpots[from]->Count());
            if (s == nullptr || l == nullptr) {
                delete s;
                delete l;
                return;
            }
            if (atStart) {
                // Inserting at j instead of 0 keeps the fillers in the order of the full rail.
                shortRail.Include(s, j, 4);
                shortSpots.Include(l, j, 4);
            } else {
                shortRail.Move(s, 4);
                shortSpots.Move(l, 4);
            }
        }
    };
    // a and b are the positions where the two rails begin, and no cut (-1) gives 0. For sPrev = -1
    // and eNext = 1, a = 0 and b = 2, so the second rail gets 2 collapsed pieces in front.
    const int a = sPrev + 1, b = eNext + 1;
    if (a < b) pad(railSecond, spotsSecond, railFirst, spotsFirst, b - a, true);
    else if (b < a) pad(railFirst, spotsFirst, railSecond, spotsSecond, a - b, true);
    // At the far end, no cut means that the rail reaches the last of nCuts + 1 pieces. With nCuts
    // = 3, sNext = -1 and ePrev = 2, c = 4 and d = 3, so the second rail gets 1 piece at its end.
    const int c = sNext == -1 ? nCuts + 1 : sNext + 1;
    const int d = ePrev == -1 ? nCuts + 1 : ePrev + 1;
    if (d < c) pad(railSecond, spotsSecond, railFirst, spotsFirst, c - d, false);
    else if (c < d) pad(railFirst, spotsFirst, railSecond, spotsSecond, d - c, false);
}

// ---- patches ----

int RoundEdg::PatchEdg(Points<double>& points, int j, int)
{
    // Lofts from railSecond's piece j to railFirst's, using the end tangents of one arc per pair
    // of control points. A single pair without a usable arc makes the whole patch fail with -1,
    // and nothing is added.
    if (j < 0 || j >= railFirst.Count() || j >= railSecond.Count()) return -1;
    const BSeg* r2 = railFirst[j];
    const BSeg* r0 = railSecond[j];
    const Spots* sp2 = spotsFirst[j];
    const Spots* sp0 = spotsSecond[j];
    if (!r2 || !r0 || !sp2 || !sp0) return -1;
    const int n = r2->Count();
    if (n < 2 || r0->Count() != n || sp2->Count() != n || sp0->Count() != n) return -1;

    VectorArray<V3, double> tanStart, tanEnd;
    tanStart.ReAlloc(n);
    tanEnd.ReAlloc(n);
    if (tanStart.m_count != n || tanEnd.m_count != n) return -1;
    for (int k = 0; k < n; ++k) {
        const EdgSpot<double>& sa = *(*sp0)[k];
        const EdgSpot<double>& sb = *(*sp2)[k];
        V3 outA, outB;
        EdgSpot<double>::CalcProjPoints(outA, outB, sa, sb);
        const V3 A = sa.pos, B = sb.pos, M = (outA + outB) * 0.5;
        double c = sa.side.Dot(sb.side);
        // Rounding can push the product just past 1 or -1, where acos gives NaN.
        c = c < -1.0 ? -1.0 : (c > 1.0 ? 1.0 : c);
        // d lies between -pi and 0. Perpendicular sides give c = 0, d = -pi / 2 and t = tan(-pi /
        // 4) = -1, so r is minus the distance from A to M. Opposite sides give c = -1 and d = 0,
        // which the test below turns away.
        const double d = std::acos(c) - kPi;
        const double t = std::tan(d / 2);
        // Faces that continue each other give no arc.
        if (!(std::fabs(t) > kZero)) return -1;
        const double r = (M - A).Length() / t;
        const ArcBezier<double> arc(A, M, B, r, d);
        // Only the arc's end legs are kept; they tell the loft how to leave one rail and arrive at
        // the other.
        tanStart[k] = arc.P1 - arc.P0;
        tanEnd[k] = arc.P3 - arc.P2;
        if (!Finite(tanStart[k]) || !Finite(tanEnd[k])) return -1;
    }

    Container<NurbsSegment<double>> sections;
    NurbsSegment<double>* s0 = NurbsSegment<double>::CloneNSeg(*r0);
    NurbsSegment<double>* s1 = NurbsSegment<double>::CloneNSeg(*r2);
    const bool in0 = sections.Move(s0, 2), in1 = sections.Move(s1, 2);  // a section not in is gone
    if (!in0 || !in1 || s0 == nullptr || s1 == nullptr || s0->pw.m_count != s1->pw.m_count) return -1;
    // Both sections have to share one knot vector for the loft, which is why their control point
    // counts had to agree first.
    s1->knot = s0->knot;
    NurbsSurface<double>* p = new (std::nothrow) NurbsSurface<double>(points);
    if (p == nullptr) return -1;
    if (!p->_LoftRu(sections, tanStart, tanEnd, s0->IsClosed(), false)) {
        delete p;
        return -1;
    }
    p->RefreshNewPnt();
    // Read before the new patch is added, while the last entry is still the earlier patch. Side 3
    // is the start of a patch and side 1 its end, the same numbers that IsNSeg, Seg and Join use.
    NurbsSurface<double>* prev = patches.Count() > 0 ? patches[patches.Count() - 1] : nullptr;
    patches.Move(p, railFirst.Count());
    if (prev != nullptr) NurbsSurface<double>::ConnectSurfToSurf(*p, EDG4_3, *prev, EDG4_1, true);
    return patches.Count() - 1;
}

// ---- output ----

void RoundEdg::Draw(Polys& out)
{
    const SPnt* sc = edg.startPnt.Obj();
    // The start corner's face supplies the attributes for the whole edge; without one they fall
    // back to -1.
    const Surf* src = sc && sc->pol ? sc->pol->surf : nullptr;
    MoveRoundOutput(out, patches, flatFaces, src);
}

// Hands the contents to out and leaves both containers empty. IsNSeg and Seg then find nothing, so
// the corners have to be built before their edges are drawn.
void MoveRoundOutput(Polys& out, Container<NurbsSurface<double>>& patches, Container<NurbsCurve<double>>& flatFaces,
                     const Surf* src)
{
    for (int k = 0; k < patches.Count(); ++k) {
        NurbsSurface<double>* s = patches.ArrayM()[k];
        if (s == nullptr) continue;
        // The slot is cleared first, so that the Reset below cannot delete a surface that now
        // belongs to the output.
        patches.ArrayM()[k] = nullptr;
        NSurf* b = new (std::nothrow) NSurf(s);
        if (b == nullptr) {
            delete s;
            continue;
        }
        b->ReAllocEdgSeg();
        TakeAttributes(*b, src);
        out.surfs.Move(b, 4);
    }
    patches.Reset();
    for (int k = 0; k < flatFaces.Count(); ++k) {
        NurbsCurve<double>* c = flatFaces.ArrayM()[k];
        if (c == nullptr) continue;
        flatFaces.ArrayM()[k] = nullptr;
        FSurf* f = new (std::nothrow) FSurf(out.pnts);
        if (f == nullptr) {
            delete c;
            continue;
        }
        f->loops.Move(c, 1);
        TakeAttributes(*f, src);
        out.surfs.Move(f, 4);
    }
    flatFaces.Reset();
}

// Welds the end sides of two rounded edges at corner. An edge without patches, such as one made
// only of flat faces, or one that does not touch the corner yields null, and then no weld is made.
void RoundEdg::Join(RoundEdg& a, RoundEdg& b, const SPnt& corner)
{
    auto end = [&](RoundEdg& r, e_Edg4& side) -> NurbsSurface<double>* {
        if (r.patches.Count() == 0) return nullptr;
        if (r.IsStartRound(corner)) {
            side = EDG4_3;
            return r.patches[0];
        }
        if (r.IsEndRound(corner)) {
            side = EDG4_1;
            return r.patches[r.patches.Count() - 1];
        }
        return nullptr;
    };
    e_Edg4 sa = EDG4_0, sb = EDG4_0;
    NurbsSurface<double>* pa = end(a, sa);
    NurbsSurface<double>* pb = pa ? end(b, sb) : nullptr;
    if (pa && pb) NurbsSurface<double>::ConnectSurfToSurf(*pa, sa, *pb, sb, true);
}

// ---- queries ----

bool RoundEdg::IsStartRound(const SPnt& corner) const { return edg.IsStartSPnt(corner.PntI()); }
bool RoundEdg::IsEndRound(const SPnt& corner) const { return edg.IsEndSPnt(corner.PntI()); }

// Tells whether Seg will give a section fit for building a corner. A patch must be clamped in U
// and its end side must not have shrunk to a point; flat faces are looked at only when there are
// no patches.
bool RoundEdg::IsNSeg(const SPnt& corner) const
{
    const bool atStart = IsStartRound(corner);
    const bool atEnd = !atStart && IsEndRound(corner);
    if (!atStart && !atEnd) return false;
    if (patches.Count() > 0) {
        const NurbsSurface<double>* p = patches[atStart ? 0 : patches.Count() - 1];
        const int e = atStart ? 3 : 1;
        if (p == nullptr || !p->knotU.IsClamped()) return false;
        return e < p->edges.Count() && p->edges[e] != nullptr && !p->edges[e]->IsSingularPnt();
    }
    if (flatFaces.Count() > 0) {
        const NurbsCurve<double>* c = flatFaces[atStart ? 0 : flatFaces.Count() - 1];
        return c != nullptr && c->segs.Count() == 4;
    }
    return false;
}

// The segment still belongs to the patch or flat face, so a caller that reverses or keeps it has
// to clone it, as RoundCorn does. Null means that the corner is at neither end or that no surface
// exists there.
const BaseSegment<double>* RoundEdg::Seg(const SPnt& corner) const
{
    const bool atStart = IsStartRound(corner);
    const bool atEnd = !atStart && IsEndRound(corner);
    if (!atStart && !atEnd) return nullptr;
    if (patches.Count() > 0) {
        const NurbsSurface<double>* p = patches[atStart ? 0 : patches.Count() - 1];
        const int e = atStart ? 3 : 1;
        return p != nullptr && e < p->edges.Count() ? p->edges[e] : nullptr;
    }
    if (flatFaces.Count() > 0) {
        const NurbsCurve<double>* c = flatFaces[atStart ? 0 : flatFaces.Count() - 1];
        // These are the positions AddFlatFace gives the start and end cross-sections in its
        // four-line outline.
        const int e = atStart ? 0 : 2;
        return c != nullptr && e < c->segs.Count() ? c->segs[e] : nullptr;
    }
    return nullptr;
}

// The direction points into the edge at either end: for a straight edge from x = 0 to x = 5 it
// runs along +x at the start and, after the negation, along -x at the end. When the result is
// false, ray is unchanged.
bool RoundEdg::CalcAlignTan(BRay<double>& ray, const SPnt& corner) const
{
    const BaseSegment<double>* s = edg.shaEdg ? edg.shaEdg->segment.Obj() : nullptr;
    if (s == nullptr) return false;
    if (IsStartRound(corner)) {
        s->CalcTan(ray, s->StartT());
        return true;
    }
    if (IsEndRound(corner)) {
        s->CalcTan(ray, s->EndT());
        ray.direction = -ray.direction;
        return true;
    }
    return false;
}
