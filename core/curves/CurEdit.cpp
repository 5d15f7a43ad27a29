// Curve sets: trimming, extending, filleting, blending and corner rounding (CornerRound). Every
// operation writes its result into a second set and leaves this set's geometry as it was.
#include <cmath>
#include <limits>
#include <new>

#include "core/cell/values/EnumCells.h"
#include "core/curves/CurBoxes.h"
#include "core/curves/Curs.h"
#include "core/sort/Compiler.h"

namespace {

using V3 = Vec3<double>;
using Seg = BaseSegment<double>;

// How many curves ahead a pass over the whole set asks for a box.
constexpr int kAhead = 8;

// Corners whose legs meet at less than this (radians) are hairpins and are not rounded.
constexpr double kHairpin = 1e-3;

bool NearAll(const V3& a, const V3& b, double tol)
{
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

V3 SegStart(const Seg& s)
{
    V3 p;
    s.CalcPnt(p, s.StartT());
    return p;
}

V3 SegEnd(const Seg& s)
{
    V3 p;
    s.CalcPnt(p, s.EndT());
    return p;
}

V3 FirstPnt(const Cur& c) { return SegStart(*c.segs[0]); }
V3 LastPnt(const Cur& c) { return SegEnd(*c.segs[c.segs.Count() - 1]); }

// The working axis of a plane with normal k: its largest component.
e_PAxis AxisOfNormal(const V3& k)
{
    const double x = std::fabs(k.x), y = std::fabs(k.y), z = std::fabs(k.z);
    return x > y && x > z ? PAXIS_X : (y > z ? PAXIS_Y : PAXIS_Z);
}

// Deletes the cut records of the curve (the slots stay).
void DropCuts(Cur& c)
{
    if (!c.cuts) return;
    Container<CutSegment<double>>& slots = c.cuts.Obj()->cutSegs;
    for (int j = 0; j < slots.Count(); ++j) {
        delete slots.m_array[j];
        slots.m_array[j] = nullptr;
    }
}

// The curve end a fillet or blend uses: the curve's start when the pick is on the first point of
// its first segment, else the curve's end.
bool IsCurStartPick(const CurPick<double>& p) { return p.EdgI() == 0 && p.EdgPntI() == 0; }

// The pick's end of its curve as a ray pointing away from the curve (unit direction).
void EndRay(BRay<double>& ray, const Cur& c, const CurPick<double>& p)
{
    if (IsCurStartPick(p)) {
        const Seg& s = *c.segs[0];
        s.CalcTan(ray, s.StartT());
        ray.origin = SegStart(s);
        ray.direction = ray.direction * -1.0;
    } else {
        const Seg& s = *c.segs[c.segs.Count() - 1];
        s.CalcTan(ray, s.EndT());
        ray.origin = SegEnd(s);
    }
    ray.direction.Normalize();
}

}  // namespace

// ---- trimming ----

void Curs::Trim(Curs& out, const CurPick<double>& pick, e_PAxis axis, double tol)
{
    if (PickSeg(pick) == nullptr) return;
    Cur& cur = *curs[pick.ItemI()];
    const int segI = pick.EdgI();
    const double t = pick.EdgT();
    const Seg& src = *cur.segs[segI];
    const bool onSeg = src.StartT() <= t && t <= src.EndT();
    V3 P(0, 0, 0);
    if (onSeg) src.CalcPnt(P, t);
    for (int j = 0; j < cur.segs.Count(); ++j) cur.segs[j]->id = j;

    Container<Index> links;
    CutCurveCurs(links, cur, tol, axis);

    pnts.IniRemap();
    const int first = out.curs.Count();
    cur.DivideFromCuts(out.curs, out.pnts, true, tol);

    // The pieces that hold the pick: a NURBS piece keeps the parameters of its source segment, a
    // straight piece runs over 0 ... 1 of its own, so there the picked point decides.
    auto holds = [&](const Seg& s) {
        if (!onSeg || s.id != segI) return false;
        if (!s.IsLSEG()) return s.StartT() <= t && t <= s.EndT();
        const V3 a = SegStart(s), d = SegEnd(s) - a;
        const double dd = d.Dot(d);
        if (dd == 0.0) return false;
        const double f = (P - a).Dot(d) / dd;
        return f >= 0.0 && f <= 1.0;
    };
    for (int i = first; i < out.curs.Count(); ++i) {
        Cur* c = out.curs[i];
        if (c == nullptr) continue;
        for (int j = 0; j < c->segs.Count(); ++j) {
            if (!holds(*c->segs[j])) continue;
            delete c;
            out.curs.m_array[i] = nullptr;
            break;
        }
    }
    int w = first;
    for (int i = first; i < out.curs.Count(); ++i)
        if (out.curs.m_array[i] != nullptr) out.curs.m_array[w++] = out.curs.m_array[i];
    out.curs.m_count = w;
    out.Join(tol);
    ResetCuts();
}

// ---- extending ----

bool Curs::Extend(Curs& out, bool modify, const CurPick<double>& pick, const CSys<double>& cs, double tol,
                  const CurBoxes* boxes)
{
    const Seg* s = PickSeg(pick);
    if (s == nullptr) return false;
    Cur& cur = *curs[pick.ItemI()];

    BRay<double> ray;
    const bool atEnd = !IsSegStartPick(pick);
    if (!atEnd) {
        s->CalcTan(ray, s->StartT());
        ray.origin = SegStart(*s);
        ray.direction = ray.direction * -1.0;
    } else if (IsSegEndPick(pick)) {
        s->CalcTan(ray, s->EndT());
        ray.origin = SegEnd(*s);
    } else {
        return false;
    }
    if (!ray.direction.Normalize()) return false;

    // One pass over the set: its box (the extension's length) and the curves whose plane boxes
    // come near the ray's. The extension lies on the ray, so the others cut nothing.
    const e_PAxis axis = AxisOfNormal(cs.K);
    const int x = xpaxis[axis], y = ypaxis[axis];
    constexpr double kInf = std::numeric_limits<double>::infinity();
    BBox<double, false> reach;
    reach.set = true;
    reach.min = reach.max = ray.origin;
    for (const int a : {x, y}) {
        if (ray.direction[a] > 0) reach.max[a] = kInf;
        else if (ray.direction[a] < 0) reach.min[a] = -kInf;
    }
    BBox<double, false> box;
    box.set = true;
    box.SetInverted();
    DynamicArray<int> near;
    const int count = curs.Count();
    if (boxes) {
        KALDO_ASSERT(boxes->Matches(*this), "the boxes of another curve set");
        box = boxes->SetBox();
        // A block whose union lies apart from the ray's box holds only curves that do.
        boxes->ForBlocks(
            [&](const CurBoxes::Block& b) { return b.irregular || !CutCurve<double>::Apart(reach, b.box, x, y, tol); },
            [&](int i, const CurBoxes::Item& it) {
                if (it.segs && !(it.valid && CutCurve<double>::Apart(reach, it.box, x, y, tol)))
                    near.Add(i, near.m_count / 2 + 16);
            });
    } else {
        for (int i = 0; i < count; ++i) {
            // The curves lie apart in memory and the test is short: the box of a curve some
            // places ahead is asked for now.
            if (i + kAhead < count)
                if (const Cur* a = curs[i + kAhead]) {
                    KALDO_PREFETCH(&a->box.min);
                    KALDO_PREFETCH(&a->box.set);
                }
            const Cur* c = curs[i];
            if (c == nullptr) continue;
            const bool valid = c->box.IsValid();
            if (valid) box.AddBox(c->box);
            if (c->segs.Count() > 0 && !(valid && CutCurve<double>::Apart(reach, c->box, x, y, tol)))
                near.Add(i, near.m_count / 2 + 16);
        }
    }
    if (!box.IsValid()) return false;
    const double L = (box.max - box.min).Length();

    Curs line(elements);
    if (line.AddLine(ray.origin, ray.origin + ray.direction * L, cur.colour, 1) < 0) return false;
    // A line box outside the ray's (not finite) skips no curve, as the full cut would.
    const BBox<double, false>& lb = line.curs[0]->box;
    const bool inReach = lb.IsValid() && lb.min[x] >= reach.min[x] && lb.max[x] <= reach.max[x] &&
                         lb.min[y] >= reach.min[y] && lb.max[y] <= reach.max[y];
    Container<Index> links;
    if (inReach) {
        CutCurveCurs(links, *line.curs[0], tol, axis, near);
        ResetCuts(near);
    } else {
        CutCurveCurs(links, *line.curs[0], tol, axis);
        ResetCuts();
    }
    Curs pieces(elements);
    line.DivideCutCurs(pieces, true, true, tol);
    const int n = pieces.curs.Count();
    if (n < 2) return false;

    if (!modify) return out.AddCurEx(*pieces.curs[n - 2], true, 1) >= 0;

    const int k = out.AddCurEx(cur, false, 1);
    if (k < 0) return false;
    Cur& copy = *out.curs[k];
    Seg& endSeg = atEnd ? *copy.segs[copy.segs.Count() - 1] : *copy.segs[0];
    const int p = atEnd ? endSeg[endSeg.Count() - 1] : endSeg[0];
    if (p < 0 || p >= out.pnts.Count()) return false;
    const V3 from = out.pnts.pos.m_array[p];
    for (int j = 0; j + 1 < n; ++j) {
        const Cur* piece = pieces.curs[j];
        if (piece == nullptr || piece->segs.Count() == 0) continue;
        const V3 a = FirstPnt(*piece), b = LastPnt(*piece);
        if (NearAll(a, b, tol) || !NearAll(a, from, tol)) continue;
        out.pnts.pos.m_array[p] = b;
        out.RefreshPwBox();
        return true;
    }
    return false;
}

// ---- fillets and blends ----

bool Curs::Fillet(Curs& out, V3& corner, double& tA, double& tB, CurPick<double>& a, CurPick<double>& b, double radius,
                  const ec_RoundMode& mode)
{
    if (PickSeg(a) == nullptr || PickSeg(b) == nullptr) return false;
    pnts.IniRemap();
    const Cur& ca = *curs[a.ItemI()];
    const Cur& cb = *curs[b.ItemI()];
    BRay<double> ra, rb;
    EndRay(ra, ca, a);
    EndRay(rb, cb, b);
    const double sA = ra.ProjectRayToRay(rb), sB = rb.ProjectRayToRay(ra);
    constexpr double kParallel = std::numeric_limits<double>::max();
    if (sA == kParallel || sB == kParallel || !(sA >= 0.0) || !(sB >= 0.0)) return false;

    const V3 at = ((ra.origin + ra.direction * sA) + (rb.origin + rb.direction * sB)) * 0.5;
    const double theta = (ra.direction * -1.0).Angle(rb.direction * -1.0);
    if (!(theta > 0.0)) return false;
    const bool round = mode.Int() == 0;
    const double d = round ? radius / std::tan(theta / 2) : radius / (2 * std::sin(theta / 2));
    if (!std::isfinite(d)) return false;

    corner = at;
    const V3 TA = at - ra.direction * d, TB = at - rb.direction * d;
    if (round) out.AddArc(TA, at, TB, ca.colour, 1);
    else out.AddLine(TA, TB, ca.colour, 1);
    if (d > 0) {
        if (sA > d) out.AddLine(TA, ra.origin, ca.colour, 1);
        if (sB > d) out.AddLine(TB, rb.origin, cb.colour, 1);
    }
    const double la = ra.direction.Dot(ra.direction), lb = rb.direction.Dot(rb.direction);
    tA = la > 0 ? ra.direction.Dot(TA - ra.origin) / la : 0.0;
    tB = lb > 0 ? rb.direction.Dot(TB - rb.origin) / lb : 0.0;
    return true;
}

bool Curs::Blend(Curs& out, CurPick<double>& a, CurPick<double>& b, const V3& c1, const V3& c2)
{
    const Seg* sa = PickSeg(a);
    const Seg* sb = PickSeg(b);
    if (sa == nullptr || sb == nullptr) return false;
    Pos cps;
    cps.Add(IsCurStartPick(a) ? SegStart(*sa) : SegEnd(*sa), 4);
    cps.Add(c1, 4);
    cps.Add(c2, 4);
    cps.Add(IsCurStartPick(b) ? SegStart(*sb) : SegEnd(*sb), 4);
    DynamicArray<double> w;
    for (int k = 0; k < 4; ++k) w.Add(1.0, 4);
    out.AddNCur2(cps, &w, 3, false, curs[a.ItemI()]->colour, 1);
    return true;
}

// ---- corner rounding ----

namespace {

// One curve's corners: radii, what the straight corners need and where the cuts go.
struct CornerRound {
    Curs& tmp;
    Cur& cur;
    const DynamicArray<double>* radii;
    int mode;
    double tol;
    int grow;

    int Count() const { return cur.segs.Count(); }
    bool Closed() const { return cur.IsClosed(); }
    double Radius(int s) const
    {
        if (radii == nullptr || s < 0 || s >= radii->m_count) return 0.0;
        return radii->m_array[s];
    }
    // Is joint s (segment s to the next) one to round?
    bool IsCorner(int s) const
    {
        const int n = Count();
        if (n < 2) return false;
        if (!Closed() && (s < 0 || s >= n - 1)) return false;
        const double r = Radius(((s % n) + n) % n);
        return r >= tol;
    }
    const Seg& SegAt(int s) const
    {
        const int n = Count();
        return *cur.segs[((s % n) + n) % n];
    }
    // The angle between the legs of a straight joint s, -1 when a leg has no direction.
    double StraightAngle(int s) const
    {
        const Seg& A = SegAt(s);
        const Seg& B = SegAt(s + 1);
        V3 uA, uB;
        A.CalcTan(uA, A.EndT());
        B.CalcTan(uB, B.StartT());
        return (uA * -1.0).Angle(uB);
    }
    bool IsStraight(int s) const { return SegAt(s).IsLine() && SegAt(s + 1).IsLine(); }
    // Is joint s rounded, so that a leg ending there is shared with it?
    bool IsRounded(int s) const
    {
        if (!IsCorner(s)) return false;
        return !IsStraight(s) || StraightAngle(s) >= kHairpin;
    }
    void Cut(int s, const V3& p, double t)
    {
        CutSegment<double>* r = cur.cuts.Obj()->CutSegDefer(((s % Count()) + Count()) % Count());
        if (r != nullptr) r->AddCutThresh(DistCut<double>(p, t), tol);
    }
    void AddShape(const V3& a, const V3& x, const V3& b)
    {
        if (mode == 0) {
            tmp.AddArc(a, x, b, cur.colour, grow);
        } else if (mode == 2) {
            VectorArray<V3, double> cps;
            cps.Add(a, 3);
            cps.Add(x, 3);
            cps.Add(b, 3);
            tmp.AddNCur2(cps, nullptr, 2, false, cur.colour, grow);
        } else {
            tmp.AddLine(a, b, cur.colour, grow);
        }
    }

    // A corner of two straight legs; false when it is given up.
    bool Straight(int s)
    {
        const Seg& A = SegAt(s);
        const Seg& B = SegAt(s + 1);
        const double theta = StraightAngle(s);
        if (!(theta >= kHairpin)) return false;
        const double r = Radius(s);
        double d = mode == 0 ? r / std::tan(theta / 2) : (mode == 2 ? r : r / (2 * std::sin(theta / 2)));
        const V3 P = SegStart(B);
        V3 a0, b1;
        A.CalcCP(a0, 0);
        B.CalcCP(b1, 1);
        const double LA = (P - a0).Length(), LB = (b1 - P).Length();
        // The cut stays on each leg, on its half when the leg's other end is rounded as well.
        const double maxA = IsRounded(s - 1) ? LA / 2 : LA, maxB = IsRounded(s + 1) ? LB / 2 : LB;
        if (d > maxA) d = maxA;
        if (d > maxB) d = maxB;
        if (!(d >= tol) || !std::isfinite(d)) return false;
        V3 uA, uB;
        A.CalcTan(uA, A.EndT());
        B.CalcTan(uB, B.StartT());
        uA = uA * -1.0;
        const V3 TA = P + uA * d, TB = P + uB * d;
        const double tA = A.CalcLimitT(A.StartT() + (A.EndT() - A.StartT()) * (LA - d) / LA);
        const double tB = B.CalcLimitT(B.StartT() + (B.EndT() - B.StartT()) * d / LB);
        V3 pa, pb;
        A.CalcPnt(pa, tA);
        B.CalcPnt(pb, tB);
        Cut(s, pa, tA);
        Cut(s + 1, pb, tB);
        AddShape(TA, P, TB);
        return true;
    }

    // A corner with a curved leg: the fillet's centre is the joint of the two legs' offset
    // towards the inside of the turn.
    bool Curved(Curs& src, int curI, int s)
    {
        const int n = Count();
        const int sa = ((s % n) + n) % n, sb = (sa + 1) % n;
        const Seg& A = *cur.segs[sa];
        const Seg& B = *cur.segs[sb];
        V3 o, next, prev;
        A.CalcCP(o, A.Count() - 1);
        B.CalcCP(next, 1);
        A.CalcCP(prev, A.Count() - 2);
        CSys<double> cs;
        if (!cs.AllocPol(o, next, prev)) return false;
        const e_PAxis axis = AxisOfNormal(cs.K);
        V3 ta, tb;
        A.CalcTan(ta, A.EndT());
        B.CalcTan(tb, B.StartT());
        const int turn = cs.CalcAcwWorld(ta, tb);
        if (turn < 0) return false;

        Curs two(src.elements);
        const int k = two.AddEmptyCur(cur.colour, -1, 1);
        if (k < 0 || two.AddCurSeg(k, src, curI, sa, false, 2) < 0 || two.AddCurSeg(k, src, curI, sb, false, 2) < 0)
            return false;
        Container<Cur> offs;
        two.curs[k]->OffsetCurve(offs, two.pnts, Radius(sa), nullptr, static_cast<e_Orient>(turn), cs, tol, tol);
        if (offs.Count() != 1 || offs[0] == nullptr || offs[0]->segs.Count() != 2) return false;
        const V3 centre = SegEnd(*offs[0]->segs[0]);

        // The search stops on a distance change below its precision, which leaves the foot about
        // the root of it off along the leg: the feet must be tangent points, so it is tight.
        constexpr double kFar = std::numeric_limits<double>::max(), kFoot = 1e-14;
        DistCut<double> fa, fb;
        if (!A.IteratePnt(fa, centre, kFar, kFoot) || !B.IteratePnt(fb, centre, kFar, kFoot)) return false;
        V3 FA, FB;
        A.CalcPnt(FA, fa.t);
        B.CalcPnt(FB, fb.t);
        V3 da, db, X;
        A.CalcTan(da, fa.t);
        B.CalcTan(db, fb.t);
        if (!intersectStraightLinesNormAxis(X, FA, da, FB, db, axis)) return false;
        Cut(sa, FA, fa.t);
        Cut(sb, FB, fb.t);
        AddShape(FA, X, FB);
        return true;
    }
};

}  // namespace

void Curs::RoundCorn(Curs& out, DynamicArray<int>* rounded, Container<DynamicArray<double>>& radii,
                     const ec_RoundMode& mode, double tol)
{
    int total = 0;
    for (int i = 0; i < curs.Count(); ++i)
        if (curs[i] != nullptr) total += curs[i]->segs.Count();
    const int grow = 2 * total > 0 ? 2 * total : 1;
    // Marks of the rounded corner points of the curve at hand.
    DynamicArray<bool> marks;
    if (pnts.Count() > 0) {
        marks.ReAlloc(pnts.Count());
        if (marks.m_count != pnts.Count()) return;
        for (int p = 0; p < marks.m_count; ++p) marks.m_array[p] = false;
    }

    for (int i = 0; i < curs.Count(); ++i) {
        Cur* c = curs[i];
        if (c == nullptr) continue;
        if (c->cuts && c->cuts.Obj()->cutSegs.Count() != c->segs.Count())
            c->cuts.SetObj(new (std::nothrow) CutCurve<double>(*c));
        c->IniCutCur();
        if (!c->cuts) continue;
        Curs tmp(elements);
        pnts.IniRemap();
        const DynamicArray<double>* r = i < radii.Count() ? radii[i] : nullptr;
        CornerRound corners{tmp, *c, r, mode.Int(), tol, grow};
        const int n = c->segs.Count();
        DynamicArray<int> marked;
        bool attempted = false;
        for (int s = 0; s < n; ++s) {
            if (!corners.IsCorner(s)) continue;
            attempted = true;
            const bool done = corners.IsStraight(s) ? corners.Straight(s) : corners.Curved(*this, i, s);
            const Seg& A = *c->segs[s];
            const int p = A[A.Count() - 1];
            // Only a corner that was cut marks its point: the piece round a given-up corner stays.
            if (done && p >= 0 && p < marks.m_count) {
                marks.m_array[p] = true;
                marked.Add(p, n);
            }
        }
        if (!attempted) {
            DropCuts(*c);
            if (rounded == nullptr) out.AddCurEx(*c, true, curs.Count());
            continue;
        }
        if (rounded != nullptr) rounded->Add(i, curs.Count());

        Container<NurbsCurve<double>> parts;
        c->cuts.Obj()->Divide(tmp.pnts, parts, true, tol);
        DropCuts(*c);
        for (int k = 0; k < parts.Count(); ++k) {
            NurbsCurve<double>& part = *parts[k];
            if (part.segs.Count() == 2) {
                const Seg& first = *part.segs[0];
                const int joint = first[first.Count() - 1];
                if (joint >= 0 && joint < marks.m_count && marks.m_array[joint]) continue;
            }
            part.RemapPnt(pnts.remap, pnts);
            Seg::RefreshNewPnt(tmp.pnts, part.segs, false);
            Cur* piece = new (std::nothrow) Cur(tmp.pnts, c->colour, -1);
            if (piece == nullptr) continue;
            piece->Copy(part, false);
            tmp.curs.Move(piece, grow);
        }
        for (int k = 0; k < marked.m_count; ++k) marks.m_array[marked.m_array[k]] = false;
        tmp.Join(tol);
        out.AddCurs(tmp);
    }
}
