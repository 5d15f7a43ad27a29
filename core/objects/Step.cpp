// Step: the steps of one flight, platform merging, the outline as curves.
#include "core/objects/Step.h"

#include "core/curves/Cur.h"
#include "core/curves/Curs.h"
#include "core/curves/NurbsSegment.h"
#include "core/objects/StepsOpt.h"

#include <cmath>
#include <new>

namespace {

using Seg = BaseSegment<double>;
using V3 = Vec3<double>;

// Null comes back both for an empty list and for a null last entry; the LastCP methods treat the
// two alike and fall back to the front edge.
const Seg* LastOf(const Container<Seg>& pieces) { return pieces.Count() > 0 ? pieces[pieces.Count() - 1] : nullptr; }

// A copy of templ moved onto a and b, blended towards a copy of blend moved there too.
Seg* MovedBack(const Seg& templ, const Seg* blend, const V3& a, const V3& b, const V3& up, double t)
{
    Seg* back = templ.Clone();
    if (!back) return nullptr;
    back->Teleport2Pnt(a, b, up);
    if (blend) {
        // The blend copy is only a helper and is freed with this scope. If it cannot be made, the
        // unblended copy is returned.
        SObject<Seg> other(blend->Clone());
        if (other) {
            other->Teleport2Pnt(a, b, up);
            // The weights sum to 1: in a flight of 4 steps the first back has t = 0.25, so it
            // takes 0.75 of templ and 0.25 of blend.
            Seg::AverageCP(*back, *other, 1 - t, t);
        }
    }
    return back;
}

// The side piece of tread k over the side: from k d to (k + 1) d + o, lengthened along its end
// tangent when the side ends before.
Seg* Extension(const Seg& side, int k, double d, double o, double tol)
{
    const double t0 = side.CalcLengthT(k * d), t1 = side.CalcLengthT((k + 1) * d + o);
    Seg* piece = side.Crop(t0, t1);
    if (!piece) return nullptr;
    piece->AllocLength(tol);
    // The full length is d + o whatever k is. With d = 1 and o = 0.2, a last piece cropped to
    // length 1 misses 0.2 and gets it as an extension.
    const double missing = (d + o) - piece->CalcLength();
    if (missing > tol) piece->Extend(missing, ORDER_FWD);
    return piece;
}

// Moves every entry of from to the end of to (null entries too); from is left empty.
void MoveAll(Container<Seg>& to, Container<Seg>& from)
{
    for (int k = 0; k < from.Count(); ++k) {
        Seg* s = from.ArrayM()[k];
        // The slot is emptied first, so the Reset below does not delete a segment that now belongs
        // to the other list.
        from.ArrayM()[k] = nullptr;
        to.Move(s, from.Count());
    }
    from.Reset();
}

}  // namespace

Step::Step(bool platformPiece, Seg* leftPiece, Seg* rightPiece) : platform(platformPiece)
{
    left.Move(leftPiece, 1);
    right.Move(rightPiece, 1);
}

Step::V3 Step::LeftLastCP() const
{
    if (const Seg* s = LastOf(left)) return s->EndCP();
    return front ? front->StartCP() : V3(0, 0, 0);
}

Step::V3 Step::RightLastCP() const
{
    if (const Seg* s = LastOf(right)) return s->EndCP();
    return front ? front->EndCP() : V3(0, 0, 0);
}

Step::V3 Step::LeftExtLastCP() const
{
    if (const Seg* s = LastOf(leftExt)) return s->EndCP();
    return front ? front->StartCP() : V3(0, 0, 0);
}

Step::V3 Step::RightExtLastCP() const
{
    if (const Seg* s = LastOf(rightExt)) return s->EndCP();
    return front ? front->EndCP() : V3(0, 0, 0);
}

bool Step::AllocSteps(Container<Step>& steps, const Edg4<const Seg*>& flight, bool platformPiece, const StepsOpt& opt,
                      const V3& up, double tol)
{
    const Seg* start = flight[0];
    const Seg* rightSide = flight[1];
    const Seg* end = flight[2];
    const Seg* leftSide = flight[3];
    const int present = (start != nullptr) + (rightSide != nullptr) + (end != nullptr) + (leftSide != nullptr);
    if (present < 3) return false;
    const double L = leftSide ? leftSide->CalcLength() : 0.0;
    const double R = rightSide ? rightSide->CalcLength() : 0.0;
    if (L == 0 && R == 0) return false;
    // A missing side counts as length 0. With one side 6 long and no other, A is 3, and a step
    // depth of 0.3 gives 10 steps.
    const double A = 0.5 * (L + R);
    const double o = opt.Type() == StepsOpt::TYPE_STEPS ? opt.StepOffset() : 0.0;
    // In double: a tiny stored depth must not overflow the count.
    const double count = std::trunc(A / opt.StepDepth() + 0.5);
    // Written as a negated comparison so that NaN is refused too, as is the infinity from a depth
    // of 0. This must come before the cast to int.
    if (!(count <= double(kMaxStepsPerFlight))) return false;
    const int n = count < 1 ? 1 : int(count);

    Container<Seg> lefts, rights;
    if (leftSide) leftSide->SubDivide(lefts, n, SEGDIV_BEZIER);
    if (rightSide) rightSide->SubDivide(rights, n, SEGDIV_BEZIER);
    // A missing side leaves its list empty, which is allowed; otherwise the loop below needs
    // exactly n entries, as it indexes them by k.
    if ((lefts.Count() != 0 && lefts.Count() != n) || (rights.Count() != 0 && rights.Count() != n)) return false;

    // The steps are built in a local list, so a failure while dividing or creating them leaves the
    // caller's list untouched.
    Container<Step> made;
    for (int k = 0; k < n; ++k) {
        Seg* l = lefts.Count() ? lefts.ArrayM()[k] : nullptr;
        Seg* r = rights.Count() ? rights.ArrayM()[k] : nullptr;
        // The Step takes the piece over, so the slot must not keep a second owner.
        if (lefts.Count()) lefts.ArrayM()[k] = nullptr;
        if (rights.Count()) rights.ArrayM()[k] = nullptr;
        Step* s = new (std::nothrow) Step(platformPiece, l, r);
        if (!s || !made.Move(s, n)) return false;
    }

    if (o != 0) {
        const double dL = L / n, dR = R / n;
        for (int k = 0; k < n; ++k) {
            Step& s = *made[k];
            Seg* le = leftSide ? Extension(*leftSide, k, dL, o, tol) : nullptr;
            Seg* re = rightSide ? Extension(*rightSide, k, dR, o, tol) : nullptr;
            // Without a left side the treads meet in one point, the start of the start edge. The
            // extension there is a line of length o along the right side's end tangent, the same
            // for each step.
            if (!le && rightSide && start && o > 0) {
                V3 d;
                rightSide->CalcTan(d, rightSide->EndT());
                le = NurbsSegment<double>::CreateTanLine(start->StartCP(), d, o);
            }
            if (!re && leftSide && start && o > 0) {
                V3 d;
                leftSide->CalcTan(d, leftSide->EndT());
                re = NurbsSegment<double>::CreateTanLine(start->EndCP(), d, o);
            }
            if (le) s.leftExt.Move(le, 1);
            if (re) s.rightExt.Move(re, 1);
        }
    }

    // At least three of the four edges exist, so start and end cannot both be null and templ is
    // set.
    const Seg* templ = start ? start : end;
    const Seg* blend = (start && end && !start->IsLine()) ? end : nullptr;
    // The front must be set before the back: where a side has no piece, LeftLastCP and RightLastCP
    // take the corner from the front. Each front copies the previous back, so the steps must also
    // be done in order.
    for (int k = 0; k < n; ++k) {
        Step& s = *made[k];
        const double t = double(k + 1) / n;
        if (k == 0) s.front.SetObj(start ? start->Clone() : nullptr);
        else s.front.SetObj(made[k - 1]->back ? made[k - 1]->back->Clone() : nullptr);
        // Only inner backs are constructed; the last one is a copy of the end edge itself, so the
        // flight closes exactly on it.
        if (k < n - 1) s.back.SetObj(MovedBack(*templ, blend, s.LeftLastCP(), s.RightLastCP(), up, t));
        else s.back.SetObj(end ? end->Clone() : nullptr);
        if (s.leftExt.Count() && s.rightExt.Count())
            s.extBack.SetObj(MovedBack(*templ, blend, s.LeftExtLastCP(), s.RightExtLastCP(), up, t));
    }

    for (int k = 0; k < n; ++k) {
        Step* s = made.ArrayM()[k];
        made.ArrayM()[k] = nullptr;
        if (!steps.Move(s, n)) return false;
    }
    return true;
}

void Step::ReducePlatformSteps(Container<Step>& steps, double)
{
    // k does not advance after a merge, so the next piece is compared with the same prev. Three
    // platform pieces at 0, 1 and 2 are merged in two passes at k = 1.
    for (int k = 1; k < steps.Count();) {
        Step* prev = steps[k - 1];
        Step* cur = steps[k];
        if (!prev || !cur || !prev->platform || !cur->platform) {
            ++k;
            continue;
        }
        // The merged step keeps the front of its first piece and takes over the back of the latest
        // one, even when that is null.
        prev->back.SetObj(cur->back.ExcludeObj());
        prev->extBack.SetObj(cur->extBack.ExcludeObj());
        MoveAll(prev->left, cur->left);
        if (prev->leftExt.Count()) {
            prev->leftExt.Reset();
            MoveAll(prev->leftExt, prev->left);
        }
        MoveAll(prev->leftExt, cur->leftExt);
        MoveAll(prev->right, cur->right);
        if (prev->rightExt.Count()) {
            prev->rightExt.Reset();
            MoveAll(prev->rightExt, prev->right);
        }
        MoveAll(prev->rightExt, cur->rightExt);
        steps.Delete(k);
    }
}

void Step::ExportCurs2D(Curs& curs) const
{
    auto add = [&curs](const Seg* s) {
        if (!s) return;
        // The copy is made before the curve is added, so a failed copy leaves no empty curve in
        // curs.
        Seg* copy = s->CloneNewPnt();
        if (!copy) return;
        Cur* c = curs.AddEmptyCurM(1);
        if (!c) {
            // No curve has taken the copy yet, so it must be freed here.
            delete copy;
            return;
        }
        c->MoveSegBB(copy, true, false, 1);
        // The points are entered once the curve holds the segment, so its indices refer to the
        // point list of curs.
        Seg::RefreshNewPnt(curs.pnts, c->segs, false);
    };
    // Each edge becomes a curve of its own. Exporting neighbouring steps yields their common edge
    // twice, as the back of one and the front of the next.
    add(front.Obj());
    add(back.Obj());
    for (int k = 0; k < left.Count(); ++k) add(left[k]);
    for (int k = 0; k < right.Count(); ++k) add(right[k]);
}
