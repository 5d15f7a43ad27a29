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

// What runs over the whole body: the builder, the options and what one step hands the next (the
// previous top and bottom backs, the levels each side's fronts left).
struct BodyRun {
    BodyRun(Polys& polys, const V3& z, bool orientSet, bool mirrored, int type, double h, double thickness, double tol)
        : body(polys, z, orientSet, mirrored, tol),
          pnts(polys.pnts),
          z(z),
          type(type),
          solid(type != StepsOpt::TYPE_STEPS),
          h(h),
          thickness(thickness),
          tol(tol)
    {
    }

    BodyBuilder body;
    SurfPoints& pnts;
    const V3 z;
    const int type;
    const bool solid;
    const double h, thickness, tol;
    SObject<Seg> prevTopBack, prevBottomBack;
    DynamicArray<int> leftLevels, rightLevels;
};

// The faces of one step, in order: the top, the bottom by type, the front, the backs, the two
// sides and the carry-over to the next step.
class StepFaces {
public:
    // Step i of n.
    StepFaces(BodyRun& run, const Step& step, int i, int n)
        : m_run(run), m_step(step), m_i(i), m_n(n), m_last(i == n - 1), m_top((i + 1) * run.h)
    {
    }

    void Build()
    {
        if (!TopFace()) return;
        BottomFace();
        FrontFace();
        BackFaces();
        // The left rows run back to front, the right ones front to back. Without a back edge both
        // sides end on one line: the right rows take the left's back ends.
        m_sidesMeet = m_backRows.Count() == 0 && m_tB.Count() == 0 && m_keepB.Count() == 0;
        for (int side = 0; side < 2; ++side) Side(side == 0);
        CarryOver();
    }

private:
    // 1. Top face: front, right chain, back reversed, left chain reversed, raised; false when the
    // step has no pieces.
    bool TopFace()
    {
        const Step* step = &m_step;
        const V3 up = m_run.z * m_top;
        const Container<Seg>& rightSrc = step->rightExt.Count() ? step->rightExt : step->right;
        const Container<Seg>& leftSrc = step->leftExt.Count() ? step->leftExt : step->left;
        const Seg* backSrc = step->extBack ? step->extBack.Obj() : step->back.Obj();
        if (step->front) m_tF.Move(step->front->CloneNewPnt(), 1);
        for (int k = 0; k < rightSrc.Count(); ++k)
            if (rightSrc[k]) m_tR.Move(rightSrc[k]->CloneNewPnt(), rightSrc.Count());
        if (backSrc) {
            Seg* b = backSrc->CloneNewPnt();
            if (b) b->Reverse();
            m_tB.Move(b, 1);
        }
        for (int k = leftSrc.Count() - 1; k >= 0; --k) {
            if (!leftSrc[k]) continue;
            Seg* l = leftSrc[k]->CloneNewPnt();
            if (l) l->Reverse();
            m_tL.Move(l, leftSrc.Count());
        }
        Chain* topChains[4] = {&m_tF, &m_tR, &m_tB, &m_tL};
        for (Chain* c : topChains)
            for (int k = 0; k < c->Count(); ++k) (*c)[k]->Move(up);
        Chain loop;
        for (Chain* c : topChains) CopyChain(loop, *c);
        if (loop.Count() == 0) return false;
        SurfPoints& pnts = m_run.pnts;
        Seg::RefreshNewPnt(pnts, loop, true);
        // The parts take the loop's points.
        int at = 0;
        for (Chain* c : topChains)
            for (int k = 0; k < c->Count(); ++k, ++at) (*c)[k]->MergePnts(*loop[at]);
        FSurf* face = new (std::nothrow) FSurf(pnts);
        NurbsCurve<double>* curve = face ? face->AddEmptyCurM(1) : nullptr;
        if (curve) {
            for (int k = 0; k < loop.Count(); ++k) curve->MoveSegBB(loop[k]->Clone(), true, false, loop.Count());
            face->AlignSurf(m_run.z);
            m_run.body.m_polys.surfs.Move(face, m_n);
        } else {
            delete face;
        }
        return true;
    }

    // 2. Bottom face by type.
    void BottomFace()
    {
        const V3& z = m_run.z;
        const double top = m_top, h = m_run.h;
        if (m_run.type == StepsOpt::TYPE_BOX) {
            if (m_run.prevBottomBack) m_bF.Move(m_run.prevBottomBack->Clone(), 1);
            else CopyMoved(m_bF, m_tF, z, -top, -top);
            CopyMoved(m_bR, m_tR, z, -top, -top);
            CopyMoved(m_bB, m_tB, z, -top, -top);
            CopyMoved(m_bL, m_tL, z, -top, -top);
        } else if (m_run.type == StepsOpt::TYPE_SLAB) {
            double dF = m_i == 0 ? -h : -2 * h, dB = -h;
            if (m_step.platform) dF = dB = -2 * h;
            if (m_run.prevBottomBack) m_bF.Move(m_run.prevBottomBack->Clone(), 1);
            else CopyMoved(m_bF, m_tF, z, dF, dF);
            CopyMoved(m_bR, m_tR, z, dF, dB);
            CopyMoved(m_bB, m_tB, z, dB, dB);
            CopyMoved(m_bL, m_tL, z, dB, dF);
            if (dF != dB && m_tF.Count() && m_tB.Count() && m_bB.Count()) AxisLine(dF, dB);
        } else {
            const double t = m_run.thickness;
            CopyMoved(m_bF, m_tF, z, -t, -t);
            CopyMoved(m_bR, m_tR, z, -t, -t);
            CopyMoved(m_bB, m_tB, z, -t, -t);
            CopyMoved(m_bL, m_tL, z, -t, -t);
        }
        Chain* bottomChains[4] = {&m_bF, &m_bR, &m_bB, &m_bL};
        m_run.body.EnterRing(bottomChains);
        // Kept for the faces below; the patch takes the chains themselves.
        CopyChain(m_keepF, m_bF);
        CopyChain(m_keepR, m_bR);
        CopyChain(m_keepB, m_bB);
        CopyChain(m_keepL, m_bL);
        if (m_axisSide) {
            // Facing along the step, from the front's middle to the back's.
            V3 along = (m_tB[0]->StartCP() + m_tB[m_tB.Count() - 1]->EndCP() - m_tF[0]->StartCP() -
                        m_tF[m_tF.Count() - 1]->EndCP());
            along = along - z * along.Dot(z);
            m_run.body.FanAndTriangle(bottomChains, m_axisSide, along);
        } else {
            m_run.body.Aligned(bottomChains, -z);
        }
    }

    // A slab's side collapsed to a point (a spiral's axis) still climbs from the front's level to
    // the back's: a line there, its upper end the previous tread's back corner at that level.
    void AxisLine(double dF, double dB)
    {
        const V3& z = m_run.z;
        SurfPoints& pnts = m_run.pnts;
        const Seg* prev = m_run.prevTopBack.Obj();
        const double tol = m_run.tol;
        // The previous top back's end at p, when there is one.
        auto corner = [&](int end, const V3& p) {
            if (!prev) return -1;
            const int k = (*prev)[end ? prev->Count() - 1 : 0];
            return k >= 0 && k < pnts.Count() && (pnts.pos.m_array[k] - p).Length() <= tol ? k : -1;
        };
        if (!m_tR.Count() && !m_bR.Count() && m_tL.Count()) {
            const V3 a = m_tF[m_tF.Count() - 1]->EndCP() + z * dF, b = m_tB[0]->StartCP() + z * dB;
            if (Seg* s = new (std::nothrow) LineSegment<double>(a, b, -1)) {
                m_bR.Move(s, 1);
                m_axisSide = 1;
                if (const int k = corner(1, b); k >= 0) SetLast(m_bR, k, pnts);
            }
        }
        if (!m_tL.Count() && !m_bL.Count() && m_tR.Count()) {
            const V3 a = m_tB[m_tB.Count() - 1]->EndCP() + z * dB, b = m_tF[0]->StartCP() + z * dF;
            if (Seg* s = new (std::nothrow) LineSegment<double>(a, b, -1)) {
                m_bL.Move(s, 1);
                m_axisSide = 3;
                if (const int k = corner(0, a); k >= 0) SetLast(m_bB, k, pnts);
            }
        }
    }

    // 3. Front face: from the lower edge up to the tread's front.
    void FrontFace()
    {
        if (!m_tF.Count() || !m_keepF.Count()) return;
        Chain lower;
        if (m_run.solid && m_run.prevTopBack) lower.Move(m_run.prevTopBack->Clone(), 1);
        else CopyChain(lower, m_keepF);
        m_frontLeftLow = First(lower);
        m_frontRightLow = Last(lower);
        m_frontLeftTop = First(m_tF);
        m_frontRightTop = Last(m_tF);
        m_run.body.Band(lower, m_tF, false);
        m_frontMade = true;
    }

    // 4. Back faces.
    void BackFaces()
    {
        if (!m_frontMade || !m_keepB.Count() || !m_tB.Count()) return;
        const int type = m_run.type;
        if (m_run.solid && (m_last || (type == StepsOpt::TYPE_SLAB && m_step.platform))) {
            Chain* row0 = new (std::nothrow) Chain();
            if (row0) CopyReversed(*row0, m_keepB);
            m_backRows.Move(row0, 4);
            const int m = m_run.leftLevels.m_count;
            if ((type == StepsOpt::TYPE_BOX || !m_last) && m > 1 && m_run.rightLevels.m_count == m) LevelRows(m);
            if (m_last) {
                Chain* row = new (std::nothrow) Chain();
                if (row) CopyReversed(*row, m_tB);
                m_backRows.Move(row, 1);
            }
            for (int r = 0; r + 1 < m_backRows.Count(); ++r) m_run.body.Band(*m_backRows[r], *m_backRows[r + 1], true);
        } else if (!m_run.solid) {
            // Both backs run right to left: up at the left end, back down at the right.
            m_run.body.Band(m_keepB, m_tB, false);
        }
    }

    // The back rows at the m levels the fronts left, above the bottom row.
    void LevelRows(int m)
    {
        SurfPoints& pnts = m_run.pnts;
        for (int k = 1; k < m; ++k) {
            Chain* row = new (std::nothrow) Chain();
            if (!row) break;
            CopyMoved(*row, *m_backRows[0], m_run.z, k * m_run.h, k * m_run.h);
            if (row->Count() == 0) {
                delete row;
                break;
            }
            // A side without pieces (a step's side collapsed onto the axis) takes the levels the
            // fronts left there.
            if (m_step.right.Count() == 0 || (!m_tR.Count() && !m_step.platform))
                SetLast(*row, m_run.rightLevels[k], pnts);
            if (m_step.left.Count() == 0 || (!m_tL.Count() && !m_step.platform))
                SetFirst(*row, m_run.leftLevels[k], pnts);
            Seg::RefreshNewPnt(pnts, *row, false);
            m_backRows.Move(row, m + 1);
        }
    }

    // 5 and 6. One side face.
    void Side(bool isLeft)
    {
        Chain& topChain = isLeft ? m_tL : m_tR;
        Chain& bottomChain = isLeft ? m_keepL : m_keepR;
        DynamicArray<int>& levels = isLeft ? m_run.leftLevels : m_run.rightLevels;
        const int lowPnt = isLeft ? m_frontLeftLow : m_frontRightLow;
        const int topPnt = isLeft ? m_frontLeftTop : m_frontRightTop;
        if (!m_run.solid) {
            if (!topChain.Count() || !bottomChain.Count()) return;
            // Left: up at the front, back down at the back; right: up at the back.
            m_run.body.Band(bottomChain, topChain, false);
            return;
        }
        if (!topChain.Count() || !bottomChain.Count()) {
            if (topPnt < 0) return;
            if (m_run.type == StepsOpt::TYPE_BOX) {
                // A collapsed side starts its levels at the base, as a side's rows do.
                if (levels.m_count == 0 && !m_step.platform && lowPnt >= 0) levels.Add(lowPnt, 4);
                levels.Add(topPnt, 4);
            } else {
                levels.m_count = 0;
                levels.Add(lowPnt, 2);
                levels.Add(topPnt, 2);
            }
            return;
        }
        SideRows rows;
        if (!SideRowsOf(rows, topChain, bottomChain, levels.m_count)) return;
        SideFaces(rows, isLeft, levels);
    }

    // The side's rows from the bottom chain up through the levels to the top chain; false when
    // memory is short for the first or the top row.
    bool SideRowsOf(SideRows& rows, const Chain& topChain, const Chain& bottomChain, int m) const
    {
        auto addRow = [&rows](Chain* c) { rows.rows.Move(c, 4); };
        Chain* row0 = new (std::nothrow) Chain();
        if (!row0) return false;
        CopyChain(*row0, bottomChain);
        addRow(row0);
        for (int r = 1; r < m; ++r) {
            Chain* row = new (std::nothrow) Chain();
            if (!row) break;
            CopyMoved(*row, topChain, m_run.z, -(m - r) * m_run.h, -(m - r) * m_run.h);
            addRow(row);
        }
        Chain* topRow = new (std::nothrow) Chain();
        if (!topRow) return false;
        CopyChain(*topRow, topChain);
        addRow(topRow);
        return true;
    }

    // The rows' ends joined to the back rows and the levels, the bands between them, and the
    // levels the next step's side starts from.
    void SideFaces(SideRows& rows, bool isLeft, DynamicArray<int>& levels)
    {
        SurfPoints& pnts = m_run.pnts;
        const int m = levels.m_count;
        const int count = rows.rows.Count();
        // The back ends from the back rows, the front ends from the levels.
        for (int r = 0; r < count; ++r) {
            Chain& row = *rows.rows[r];
            if (r < m_backRows.Count()) {
                const int p = isLeft ? First(*m_backRows[r]) : Last(*m_backRows[r]);
                if (isLeft) SetFirst(row, p, pnts);
                else SetLast(row, p, pnts);
            }
            if (r < m) {
                if (isLeft) SetLast(row, levels[r], pnts);
                else SetFirst(row, levels[r], pnts);
            }
            if (!isLeft && m_sidesMeet && m_leftBackEnds.m_count == count && r > 0 && r + 1 < count)
                SetLast(row, m_leftBackEnds[r], pnts);
        }
        const bool triangle = m_run.type == StepsOpt::TYPE_SLAB && m_i > 0 && !m_step.platform && count > 2;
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
        for (int r = 0; r + 1 < count; ++r) m_run.body.Band(*rows.rows[r], *rows.rows[r + 1], false);
        if (isLeft)
            for (int r = 0; r < count; ++r) m_leftBackEnds.Add(backEnd(r), count);
        levels.m_count = 0;
        if (m_run.type == StepsOpt::TYPE_BOX) {
            for (int r = 0; r < count; ++r) levels.Add(backEnd(r), count);
        } else {
            levels.Add(backEnd(count - 2), 2);
            levels.Add(backEnd(count - 1), 2);
        }
    }

    // 7. Carry-over.
    void CarryOver()
    {
        if (m_tB.Count()) {
            Seg* b = m_tB[0]->Clone();
            if (b) b->Reverse();
            m_run.prevTopBack.SetObj(b);
        } else {
            m_run.prevTopBack.ResetObj();
        }
        if (m_run.solid && m_run.type == StepsOpt::TYPE_SLAB && m_step.platform) {
            if (m_backRows.Count() > 0 && m_backRows[m_backRows.Count() - 1]->Count() == 1)
                m_run.prevBottomBack.SetObj((*m_backRows[m_backRows.Count() - 1])[0]->Clone());
            else m_run.prevBottomBack.ResetObj();
        } else if (m_keepB.Count()) {
            Seg* b = m_keepB[0]->Clone();
            if (b) b->Reverse();
            m_run.prevBottomBack.SetObj(b);
        } else {
            m_run.prevBottomBack.ResetObj();
        }
    }

    BodyRun& m_run;
    const Step& m_step;
    const int m_i, m_n;
    const bool m_last;
    const double m_top;
    Chain m_tF, m_tR, m_tB, m_tL;
    Chain m_bF, m_bR, m_bB, m_bL;
    Chain m_keepF, m_keepR, m_keepB, m_keepL;
    int m_axisSide = 0;
    bool m_frontMade = false;
    int m_frontLeftLow = -1, m_frontLeftTop = -1, m_frontRightLow = -1, m_frontRightTop = -1;
    Container<Chain> m_backRows;
    DynamicArray<int> m_leftBackEnds;
    bool m_sidesMeet = false;
};

}  // namespace

void Step::ExtrudeToPolys(Polys& polys, const Container<Step>& steps, StepsOpt& opt, const CSys<double>& cs, double h,
                          e_Orient orient, double tol)
{
    V3 z = cs.K;
    z.Normalize();
    const bool mirrored = cs.I.Cross(cs.J).Dot(cs.K) < 0;
    const int type = opt.Type();
    BodyRun run(polys, z, orient != 0, mirrored, type, h, opt.Thickness(), tol);
    SurfPoints& pnts = polys.pnts;
    const int n = steps.Count();
    // Room for the body at once: the lists would otherwise grow a few entries at a time. A box's
    // sides grow with the square of the count; a face enters some three points of its own.
    {
        const long long faces = (type == StepsOpt::TYPE_BOX ? (long long)n * (n + 3) : 4LL * n) + 16LL * n;
        const long long reserve = faces < (1LL << 24) ? faces : (1LL << 24);
        polys.surfs.ReAllocMem(polys.surfs.Count() + int(reserve));
        pnts.pos.ReAllocMem(pnts.Count() + 4 * int(reserve));
        pnts.elemI.ReAllocMem(pnts.Count() + 4 * int(reserve));
    }
    for (int i = 0; i < n; ++i) {
        const Step* step = steps[i];
        if (!step) continue;
        StepFaces(run, *step, i, n).Build();
    }
    run.body.FlipAll();
    // A turned curved face drops its edge pieces; without them the topology the freeze reads
    // would miss its edges, and neighbours would freeze them onto points of their own.
    polys.ReAllocEdgSeg();
}
