// Step::ExtrudeToPolys (through BodyBuilder): the stair body of the steps, face by face on one shared
// point list, so that neighbouring faces use the same points along their common edges.
#include "core/curves/LineSegment.h"
#include "core/foundation/DynamicArray.h"
#include "core/mesh/Polys.h"
#include "core/mesh/surfaces/FSurf.h"
#include "core/objects/Step.h"
#include "core/objects/StepsOpt.h"

#include <new>
#include <utility>

namespace {

using Seg = BaseSegment<double>;
using V3 = Vec3<double>;
using Chain = Container<Seg>;

int First(const Chain& c) { return (*c[0])[0]; }
int Last(const Chain& c)
{
    const Seg& s = *c[c.Count() - 1];
    return s[s.Count() - 1];
}
void SetFirst(Chain& c, int p, const SurfPoints& pnts)
{
    Seg& s = *c[0];
    s[0] = p;
    s.RefreshPw(pnts.pos, 0);
}
void SetLast(Chain& c, int p, const SurfPoints& pnts)
{
    Seg& s = *c[c.Count() - 1];
    s[s.Count() - 1] = p;
    s.RefreshPw(pnts.pos, s.Count() - 1);
}

// Copies keeping the pool indices; reversed copies run the other way, last piece first.
void CopyChain(Chain& out, const Chain& in)
{
    for (int k = 0; k < in.Count(); ++k)
        if (in[k]) out.Move(in[k]->Clone(), in.Count());
}
void CopyReversed(Chain& out, const Chain& in)
{
    for (int k = in.Count() - 1; k >= 0; --k) {
        if (!in[k]) continue;
        Seg* s = in[k]->Clone();
        if (s) s->Reverse();
        out.Move(s, in.Count());
    }
}
// Copies without pool indices, moved by v (start) and w (end), projected along z between.
void CopyMoved(Chain& out, const Chain& in, const V3& z, double d0, double d1)
{
    for (int k = 0; k < in.Count(); ++k) {
        if (!in[k]) continue;
        Seg* s = d0 == d1 ? in[k]->CloneNewPnt() : in[k]->CloneMove(z, d0, d1);
        if (!s) continue;
        if (d0 == d1) s->Move(z * d0);
        s->ClearPnt();
        out.Move(s, in.Count());
    }
}

class BodyBuilder {
public:
    BodyBuilder(Polys& polys, const V3& z, bool orientSet, bool mirrored, double tol)
        : m_polys(polys), m_pnts(polys.pnts), m_z(z), m_orientSet(orientSet), m_mirrored(mirrored), m_tol(tol)
    {
    }

    Seg* Line(int a, int b) const { return new (std::nothrow) LineSegment<double>(m_pnts.pos, a, b); }

    // Enters the points of a closed ring of chains (empty ones skipped): each start takes the
    // previous end, the last end takes the first start.
    void EnterRing(Chain* chains[4])
    {
        int order[4], n = 0;
        for (int k = 0; k < 4; ++k)
            if (chains[k]->Count() > 0) order[n++] = k;
        for (int j = 0; j < n; ++j) {
            Chain& c = *chains[order[j]];
            if (j > 0) {
                const int p = Last(*chains[order[j - 1]]);
                if (First(c) != p) SetFirst(c, p, m_pnts);
            }
            if (j == n - 1 && n > 1 && Last(c) == -1 && First(*chains[order[0]]) != -1)
                SetLast(c, First(*chains[order[0]]), m_pnts);
            Seg::RefreshNewPnt(m_pnts, c, false);
        }
        if (n > 1 && First(*chains[order[0]]) != Last(*chains[order[n - 1]]))
            SetFirst(*chains[order[0]], Last(*chains[order[n - 1]]), m_pnts);
    }

    // One patch from four chains (bottom, right, top running back, left running down); its
    // surfaces take the flip list by kind: front, side and plate faces by IsFSurf, the solid
    // backs by IsNSurf.
    void Patch(Chain& bottom, Chain& right, Chain& top, Chain& left, bool solidBack)
    {
        Edg4<Chain> sides;
        sides[0].Swap(bottom);
        sides[1].Swap(right);
        sides[2].Swap(top);
        sides[3].Swap(left);
        DynamicArray<int> made;
        Surf::CreatePatch(m_polys.surfs, m_pnts, made, sides, m_tol);
        for (int k = 0; k < made.m_count; ++k) {
            Surf* s = m_polys.surfs[made[k]];
            if (!s) continue;
            s->RefreshNewPnt();
            const bool byRule = (solidBack ? s->IsNSurf() : s->IsFSurf()) == m_orientSet;
            // The rule is made for a right-handed frame; a mirrored one turns every such face.
            if (byRule != m_mirrored) m_flips.Add(made[k], m_flips.m_count + 16);
        }
    }

    // The patch between two chains running the same way: the lower one, up at its end, the upper
    // one back, down at its start.
    void Band(const Chain& lower, const Chain& upper, bool solidBack)
    {
        Chain b, r, t, l;
        CopyChain(b, lower);
        r.Move(Line(Last(lower), Last(upper)), 1);
        CopyReversed(t, upper);
        l.Move(Line(First(upper), First(lower)), 1);
        Patch(b, r, t, l, solidBack);
    }

    // A face whose surfaces are turned towards dir.
    void Aligned(Chain* chains[4], const V3& dir)
    {
        DynamicArray<int> made;
        Edg4<Chain> sides;
        for (int k = 0; k < 4; ++k) sides[k].Swap(*chains[k]);
        Surf::CreatePatch(m_polys.surfs, m_pnts, made, sides, m_tol);
        for (int k = 0; k < made.m_count; ++k)
            if (Surf* s = m_polys.surfs[made[k]]) {
                s->RefreshNewPnt();
                s->AlignSurf(dir);
            }
    }

    // A bottom ring (front, right, back, left) whose right (side 1) or left (side 3) chain is the
    // line up a collapsed side, from the front's end to the back's: a fan from the other side's
    // pieces to the line's lower end, facing down, and the flat triangle over the line, facing dir.
    // The line cannot side a patch across from curved pieces (a cell's opposite sides share their
    // degree), and frozen with them it would get points the riser along it does not have.
    void FanAndTriangle(Chain* chains[4], int side, const V3& dir)
    {
        Chain& f = *chains[0];
        Chain& b = *chains[2];
        Chain& line = *chains[side];
        const bool right = side == 1;
        const int low = right ? Last(f) : First(f), outer = right ? Last(b) : First(b);
        Chain fan[4], tri[4];
        fan[0].Swap(f);
        fan[right ? 3 : 1].Swap(*chains[right ? 3 : 1]);
        // The top runs from the right end back to the left one.
        fan[2].Move(right ? Line(low, outer) : Line(outer, low), 1);
        Chain* fanSides[4] = {&fan[0], &fan[1], &fan[2], &fan[3]};
        Aligned(fanSides, -m_z);
        tri[0].Swap(b);
        if (right) {
            tri[1].Move(Line(outer, low), 1);
            tri[2].Swap(line);
        } else {
            tri[1].Swap(line);
            tri[2].Move(Line(low, outer), 1);
        }
        Chain* triSides[4] = {&tri[0], &tri[1], &tri[2], &tri[3]};
        Aligned(triSides, dir);
    }

    void FlipAll()
    {
        for (int k = 0; k < m_flips.m_count; ++k)
            if (Surf* s = m_polys.surfs[m_flips[k]]) s->FlipSurf();
    }

    Polys& m_polys;
    SurfPoints& m_pnts;
    V3 m_z;
    bool m_orientSet;
    bool m_mirrored;
    double m_tol;
    DynamicArray<int> m_flips;
};

// One side of a Box or Slab step: rows from the bottom chain to the top chain, each running from
// its first end (the back on the left, the front on the right) to its other end.
struct SideRows {
    Container<Chain> rows;
    int Start(int r) const { return First(*rows[r]); }
    int End(int r) const { return Last(*rows[r]); }
};

}  // namespace

void Step::ExtrudeToPolys(Polys& polys, const Container<Step>& steps, StepsOpt& opt, const CSys<double>& cs, double h,
                          e_Orient orient, double tol)
{
    V3 z = cs.K;
    z.Normalize();
    const bool mirrored = cs.I.Cross(cs.J).Dot(cs.K) < 0;
    BodyBuilder body(polys, z, orient != 0, mirrored, tol);
    SurfPoints& pnts = polys.pnts;
    const int type = opt.Type();
    const bool solid = type != StepsOpt::TYPE_STEPS;
    const double thickness = opt.Thickness();

    SObject<Seg> prevTopBack, prevBottomBack;
    DynamicArray<int> leftLevels, rightLevels;
    const int n = steps.Count();
    // Room for the body at once: the lists would otherwise grow a few entries at a time. A box's
    // sides grow with the square of the count.
    {
        const long long faces = (type == StepsOpt::TYPE_BOX ? (long long)n * (n + 3) : 4LL * n) + 16LL * n;
        const long long reserve = faces < (1LL << 26) ? faces : (1LL << 26);
        polys.surfs.ReAllocMem(polys.surfs.Count() + int(reserve));
        pnts.pos.ReAllocMem(pnts.Count() + int(reserve));
        pnts.elemI.ReAllocMem(pnts.Count() + int(reserve));
    }
    for (int i = 0; i < n; ++i) {
        const Step* step = steps[i];
        if (!step) continue;
        const bool last = i == n - 1;
        const double top = (i + 1) * h;
        const V3 up = z * top;

        // 1. Top face: front, right chain, back reversed, left chain reversed, raised.
        Chain tF, tR, tB, tL;
        const Container<Seg>& rightSrc = step->rightExt.Count() ? step->rightExt : step->right;
        const Container<Seg>& leftSrc = step->leftExt.Count() ? step->leftExt : step->left;
        const Seg* backSrc = step->extBack ? step->extBack.Obj() : step->back.Obj();
        if (step->front) tF.Move(step->front->CloneNewPnt(), 1);
        for (int k = 0; k < rightSrc.Count(); ++k)
            if (rightSrc[k]) tR.Move(rightSrc[k]->CloneNewPnt(), rightSrc.Count());
        if (backSrc) {
            Seg* b = backSrc->CloneNewPnt();
            if (b) b->Reverse();
            tB.Move(b, 1);
        }
        for (int k = leftSrc.Count() - 1; k >= 0; --k) {
            if (!leftSrc[k]) continue;
            Seg* l = leftSrc[k]->CloneNewPnt();
            if (l) l->Reverse();
            tL.Move(l, leftSrc.Count());
        }
        Chain* topChains[4] = {&tF, &tR, &tB, &tL};
        for (Chain* c : topChains)
            for (int k = 0; k < c->Count(); ++k) (*c)[k]->Move(up);
        {
            Chain loop;
            for (Chain* c : topChains) CopyChain(loop, *c);
            if (loop.Count() == 0) continue;
            Seg::RefreshNewPnt(pnts, loop, true);
            // The parts take the loop's points.
            int at = 0;
            for (Chain* c : topChains)
                for (int k = 0; k < c->Count(); ++k, ++at) (*c)[k]->MergePnts(*loop[at]);
            FSurf* face = new (std::nothrow) FSurf(pnts);
            NurbsCurve<double>* curve = face ? face->AddEmptyCurM(1) : nullptr;
            if (curve) {
                for (int k = 0; k < loop.Count(); ++k) curve->MoveSegBB(loop[k]->Clone(), true, false, loop.Count());
                face->AlignSurf(z);
                polys.surfs.Move(face, n);
            } else {
                delete face;
            }
        }

        // 2. Bottom face by type.
        Chain bF, bR, bB, bL;
        int axisSide = 0;
        if (type == StepsOpt::TYPE_BOX) {
            if (prevBottomBack) bF.Move(prevBottomBack->Clone(), 1);
            else CopyMoved(bF, tF, z, -top, -top);
            CopyMoved(bR, tR, z, -top, -top);
            CopyMoved(bB, tB, z, -top, -top);
            CopyMoved(bL, tL, z, -top, -top);
        } else if (type == StepsOpt::TYPE_SLAB) {
            double dF = i == 0 ? -h : -2 * h, dB = -h;
            if (step->platform) dF = dB = -2 * h;
            if (prevBottomBack) bF.Move(prevBottomBack->Clone(), 1);
            else CopyMoved(bF, tF, z, dF, dF);
            CopyMoved(bR, tR, z, dF, dB);
            CopyMoved(bB, tB, z, dB, dB);
            CopyMoved(bL, tL, z, dB, dF);
            // A side collapsed to a point (a spiral's axis) still climbs from the front's level to
            // the back's: a line there, its upper end the previous tread's back corner at that level.
            if (dF != dB && tF.Count() && tB.Count() && bB.Count()) {
                const Seg* prev = prevTopBack.Obj();
                // The previous top back's end at p, when there is one.
                auto corner = [&](int end, const V3& p) {
                    if (!prev) return -1;
                    const int k = (*prev)[end ? prev->Count() - 1 : 0];
                    return k >= 0 && k < pnts.Count() && (pnts.pos.m_array[k] - p).Length() <= tol ? k : -1;
                };
                if (!tR.Count() && !bR.Count() && tL.Count()) {
                    const V3 a = tF[tF.Count() - 1]->EndCP() + z * dF, b = tB[0]->StartCP() + z * dB;
                    if (Seg* s = new (std::nothrow) LineSegment<double>(a, b, -1)) {
                        bR.Move(s, 1);
                        axisSide = 1;
                        if (const int k = corner(1, b); k >= 0) SetLast(bR, k, pnts);
                    }
                }
                if (!tL.Count() && !bL.Count() && tR.Count()) {
                    const V3 a = tB[tB.Count() - 1]->EndCP() + z * dB, b = tF[0]->StartCP() + z * dF;
                    if (Seg* s = new (std::nothrow) LineSegment<double>(a, b, -1)) {
                        bL.Move(s, 1);
                        axisSide = 3;
                        if (const int k = corner(0, a); k >= 0) SetLast(bB, k, pnts);
                    }
                }
            }
        } else {
            CopyMoved(bF, tF, z, -thickness, -thickness);
            CopyMoved(bR, tR, z, -thickness, -thickness);
            CopyMoved(bB, tB, z, -thickness, -thickness);
            CopyMoved(bL, tL, z, -thickness, -thickness);
        }
        Chain* bottomChains[4] = {&bF, &bR, &bB, &bL};
        body.EnterRing(bottomChains);
        // Kept for the faces below; the patch takes the chains themselves.
        Chain keepF, keepR, keepB, keepL;
        CopyChain(keepF, bF);
        CopyChain(keepR, bR);
        CopyChain(keepB, bB);
        CopyChain(keepL, bL);
        if (axisSide) {
            // Facing along the step, from the front's middle to the back's.
            V3 along =
                (tB[0]->StartCP() + tB[tB.Count() - 1]->EndCP() - tF[0]->StartCP() - tF[tF.Count() - 1]->EndCP());
            along = along - z * along.Dot(z);
            body.FanAndTriangle(bottomChains, axisSide, along);
        } else {
            body.Aligned(bottomChains, -z);
        }

        // 3. Front face: from the lower edge up to the tread's front.
        bool frontMade = false;
        int frontLeftLow = -1, frontLeftTop = -1, frontRightLow = -1, frontRightTop = -1;
        if (tF.Count() && keepF.Count()) {
            Chain lower;
            if (solid && prevTopBack) lower.Move(prevTopBack->Clone(), 1);
            else CopyChain(lower, keepF);
            frontLeftLow = First(lower);
            frontRightLow = Last(lower);
            frontLeftTop = First(tF);
            frontRightTop = Last(tF);
            body.Band(lower, tF, false);
            frontMade = true;
        }

        // 4. Back faces.
        Container<Chain> backRows;
        if (frontMade && keepB.Count() && tB.Count()) {
            if (solid && (last || (type == StepsOpt::TYPE_SLAB && step->platform))) {
                Chain* row0 = new (std::nothrow) Chain();
                if (row0) CopyReversed(*row0, keepB);
                backRows.Move(row0, 4);
                const int m = leftLevels.m_count;
                if ((type == StepsOpt::TYPE_BOX || !last) && m > 1 && rightLevels.m_count == m) {
                    for (int k = 1; k < m; ++k) {
                        Chain* row = new (std::nothrow) Chain();
                        if (!row) break;
                        CopyMoved(*row, *backRows[0], z, k * h, k * h);
                        if (row->Count() == 0) {
                            delete row;
                            break;
                        }
                        // A side without pieces (a step's side collapsed onto the axis) takes the
                        // levels the fronts left there.
                        if (step->right.Count() == 0 || (!tR.Count() && !step->platform))
                            SetLast(*row, rightLevels[k], pnts);
                        if (step->left.Count() == 0 || (!tL.Count() && !step->platform))
                            SetFirst(*row, leftLevels[k], pnts);
                        Seg::RefreshNewPnt(pnts, *row, false);
                        backRows.Move(row, m + 1);
                    }
                }
                if (last) {
                    Chain* row = new (std::nothrow) Chain();
                    if (row) CopyReversed(*row, tB);
                    backRows.Move(row, 1);
                }
                for (int r = 0; r + 1 < backRows.Count(); ++r) body.Band(*backRows[r], *backRows[r + 1], true);
            } else if (!solid) {
                // Both backs run right to left: up at the left end, back down at the right.
                body.Band(keepB, tB, false);
            }
        }

        // 5 and 6. Side faces. The left rows run back to front, the right ones front to back.
        // Without a back edge both sides end on one line: the right rows take the left's back ends.
        DynamicArray<int> leftBackEnds;
        const bool sidesMeet = backRows.Count() == 0 && tB.Count() == 0 && keepB.Count() == 0;
        for (int side = 0; side < 2; ++side) {
            const bool isLeft = side == 0;
            Chain& topChain = isLeft ? tL : tR;
            Chain& bottomChain = isLeft ? keepL : keepR;
            DynamicArray<int>& levels = isLeft ? leftLevels : rightLevels;
            const int lowPnt = isLeft ? frontLeftLow : frontRightLow;
            const int topPnt = isLeft ? frontLeftTop : frontRightTop;
            if (!solid) {
                if (!topChain.Count() || !bottomChain.Count()) continue;
                // Left: up at the front, back down at the back; right: up at the back.
                body.Band(bottomChain, topChain, false);
                continue;
            }
            if (!topChain.Count() || !bottomChain.Count()) {
                if (topPnt < 0) continue;
                if (type == StepsOpt::TYPE_BOX) {
                    // A collapsed side starts its levels at the base, as a side's rows do.
                    if (levels.m_count == 0 && !step->platform && lowPnt >= 0) levels.Add(lowPnt, 4);
                    levels.Add(topPnt, 4);
                } else {
                    levels.m_count = 0;
                    levels.Add(lowPnt, 2);
                    levels.Add(topPnt, 2);
                }
                continue;
            }
            const int m = levels.m_count;
            SideRows rows;
            auto addRow = [&rows](Chain* c) { rows.rows.Move(c, 4); };
            Chain* row0 = new (std::nothrow) Chain();
            if (!row0) continue;
            CopyChain(*row0, bottomChain);
            addRow(row0);
            for (int r = 1; r < m; ++r) {
                Chain* row = new (std::nothrow) Chain();
                if (!row) break;
                CopyMoved(*row, topChain, z, -(m - r) * h, -(m - r) * h);
                addRow(row);
            }
            Chain* topRow = new (std::nothrow) Chain();
            if (!topRow) continue;
            CopyChain(*topRow, topChain);
            addRow(topRow);
            const int count = rows.rows.Count();
            // The back ends from the back rows, the front ends from the levels.
            for (int r = 0; r < count; ++r) {
                Chain& row = *rows.rows[r];
                if (r < backRows.Count()) {
                    const int p = isLeft ? First(*backRows[r]) : Last(*backRows[r]);
                    if (isLeft) SetFirst(row, p, pnts);
                    else SetLast(row, p, pnts);
                }
                if (r < m) {
                    if (isLeft) SetLast(row, levels[r], pnts);
                    else SetFirst(row, levels[r], pnts);
                }
                if (!isLeft && sidesMeet && leftBackEnds.m_count == count && r > 0 && r + 1 < count)
                    SetLast(row, leftBackEnds[r], pnts);
            }
            const bool triangle = type == StepsOpt::TYPE_SLAB && i > 0 && !step->platform && count > 2;
            if (triangle) {
                Chain& r0 = *rows.rows[0];
                Chain& r1 = *rows.rows[1];
                if (isLeft) SetFirst(r1, First(r0), pnts);
                else SetLast(r1, Last(r0), pnts);
            }
            for (int r = 0; r < count; ++r) Seg::RefreshNewPnt(pnts, *rows.rows[r], false);
            // Back ends are the rows' first points on the left, their last points on the right.
            auto backEnd = [&](int r) { return isLeft ? rows.Start(r) : rows.End(r); };
            // Each band runs up at the rows' ends (the front on the left, the back on the right).
            for (int r = 0; r + 1 < count; ++r) body.Band(*rows.rows[r], *rows.rows[r + 1], false);
            if (isLeft)
                for (int r = 0; r < count; ++r) leftBackEnds.Add(backEnd(r), count);
            levels.m_count = 0;
            if (type == StepsOpt::TYPE_BOX) {
                for (int r = 0; r < count; ++r) levels.Add(backEnd(r), count);
            } else {
                levels.Add(backEnd(count - 2), 2);
                levels.Add(backEnd(count - 1), 2);
            }
        }

        // 7. Carry-over.
        if (tB.Count()) {
            Seg* b = tB[0]->Clone();
            if (b) b->Reverse();
            prevTopBack.SetObj(b);
        } else {
            prevTopBack.ResetObj();
        }
        if (solid && type == StepsOpt::TYPE_SLAB && step->platform) {
            if (backRows.Count() > 0 && backRows[backRows.Count() - 1]->Count() == 1)
                prevBottomBack.SetObj((*backRows[backRows.Count() - 1])[0]->Clone());
            else prevBottomBack.ResetObj();
        } else if (keepB.Count()) {
            Seg* b = keepB[0]->Clone();
            if (b) b->Reverse();
            prevBottomBack.SetObj(b);
        } else {
            prevBottomBack.ResetObj();
        }
    }
    body.FlipAll();
}
