#pragma once
// A curve set: one point pool shared by an ordered list of curves. Segments hold pool indices,
// so neighbouring segments and curves that meet share one pool point; closedness is decided by
// indices. Builders append curves made from primitives and return the new curve's index (or the
// appended segment's), -1 when they refuse.

#include "core/curves/Cur.h"
#include "core/curves/Elements.h"
#include "core/foundation/ArrayFunction.h"
#include "core/foundation/Container.h"
#include "core/foundation/DynamicArray.h"
#include "core/foundation/DynamicArray2D.h"
#include "core/foundation/Points.h"
#include "core/foundation/Ray.h"
#include "core/foundation/SObject.h"

#include <vector>

template <class T>
class ModifData;
enum OffsetMode : int;

// One end of one segment of a curve set.
struct CurSegPntI {
    int curI;
    int segI;
    int pntI;
};

// An open end of a curve: the ray from it along the tangent into the curve, and its pick
// (curve, segment, control point, parameter).
struct CurEnd {
    BRay<double> ray;
    CurPick<double> pick;
};

class ec_RoundMode;
class CurBoxes;

class Curs {
public:
    using V3 = Vec3<double>;
    using Pos = VectorArray<V3, double>;

    Elements* elements = nullptr;
    Points<double> pnts;
    Container<Cur> curs;

    explicit Curs(Elements* host = nullptr) : elements(host) {}
    Curs(Curs& src);
    Curs(Curs& src, CSys<double>& cs, double tol);
    Curs& operator=(const Curs&) = delete;
    virtual ~Curs();

    void AllocCurs();
    void AddCurs(const Curs& src);
    int AddCurEx(Cur& cur, bool remap, int grow);
    int AddEmptyCur(int colour, int elemI, int grow);
    Cur* AddEmptyCurM(int grow);
    int CloneEmptyCur(int curI, int grow);
    void RemCurs();
    void RemCurs(DynamicArray<int>& sel);
    void ResetCuts();
    // Only the listed curves' cut records.
    void ResetCuts(const DynamicArray<int>& among);

    void SetId(int id);
    void SetUniqueSegID(DynamicArray<int>& segCur);

    int AddLine(const V3& p0, const V3& p1, int colour, int grow);
    int AddLineSeg(int curI, V3 p0, V3 p1, int grow);
    int AddLineSeg(int curI, V3 p, int grow);
    int AddPolyLine(const Pos& pts, bool closed, int colour, int grow);
    int AddPolygon(const Pos& pts, const DynamicArray<int>& sel, bool closed, int colour, int grow);
    int AddArc(const V3& p0, const V3& p1, const V3& p2, int colour, int grow);
    int AddArcSeg(int curI, V3 p0, V3 p1, V3 p2, int grow);
    int AddArc(double r, double angle, int colour, int grow);
    int AddCircle(double r, int colour, int grow);
    int AddEllipse(double rx, double ry, int colour, int grow);
    int AddEllipseSection(double rx, double ry, double a, double b, int colour, int grow);
    int AddSpring(double r0, double r1, double angle, double height, int colour, int grow);
    int AddNCur2(const Pos& cps, DynamicArray<double>* w, int degree, bool closed, int colour, int grow);
    int AddNCur2Seg(int curI, const Pos& cps, const DynamicArray<double>* w, int degree, bool closed, int grow);
    int AddGICur2(Pos& pts, int degree, bool closed, int colour, int grow);
    int AddGICur2Seg(int curI, Pos& pts, int degree, bool closed, int grow);
    int AddCurSeg(int curI, int srcCurI, int srcSegI, int grow);
    int AddCurSeg(int curI, const Curs& src, int srcCurI, int srcSegI, bool reverse, int grow);

    void ExportCutsCurI(DynamicArray<int>& out);
    void ExportUnCutsCurI(DynamicArray<int>& out);
    void ExportCursOnCS(Curs& dst, const CSys<double>& cs, double tol);
    void ExportCutPoints(Pos& out, Container<CurPick<double>>* picks);
    void CalcBox(BBox<double, false>& box) const;
    void TransfPointsCsToWorld(const CSys<double>& cs);
    void TransfPointsWorldToCs(const CSys<double>& cs);
    void TranfsAddCursPoints(const V3& v);
    void RefreshPwBox();
    void RefreshBoxFit();
    void ReAllocLength();
    void RefreshNewPnt(bool closed);

    // ---- joining, connecting, cutting, exploding ----
    int Join(double tol);
    void Join(const DynamicArray<int>& sel, double tol);
    bool FixNumErrCurs(double a, double b);
    void RemoveCurveSegment(int curI, int segI, double tol);
    void Connect2Curs(int c0, int c1, int colour, e_PAxis axis);
    void ConnectCurs(DynamicArray<int>& newCurs, int colour, double tol);
    void CalculateUnconnectedEnds(std::vector<CurEnd>& ends, double tol) const;
    void CutCurs(Container<Index>& cuts, double tol, e_PAxis axis);
    void CutCurveCurs(Container<Index>& cuts, Cur& cur, double tol, e_PAxis axis);
    // Against the listed curves only, in the list's order.
    void CutCurveCurs(Container<Index>& cuts, Cur& cur, double tol, e_PAxis axis, const DynamicArray<int>& among);
    void CutCursCurs(Container<Index>& cuts, Curs& other, double tol, e_PAxis axis);
    void CutCurveCursUCS(Container<Index>& cuts, Cur& cur, CSys<double>& cs, double tol);
    void CutSubdivide(int n, bool selectedOnly);
    int DivideCutCurs(Curs& out, bool cutOnly, bool flag, double tol);
    int ExplodeCurs(bool freshPoints);
    int ExplodeCurve(Curs& out, int curI) const;
    void ExludeEqualCurs(Curs& dst, Curs& other, double tol);
    void DeleteShortCurs(double tol);
    void CalculateInsideLoopCurs(DynamicArray<int>& count, Curs& loops, double tol, e_PAxis axis);
    void CalculateInsideLoopCurs(DynamicArray<int>& count, DynamicArray<int> sel, Curs& loops, double tol,
                                 e_PAxis axis);
    void RemoveUsedPicks(Curs& rest, DynamicArray<int>& touched, Container<GeomPick<double>>& picks);

    // ---- trimming, extending, filleting, blending, corner rounding ----
    // These write into out and leave this set's geometry unchanged. Corner shapes by mode: 0 a
    // circular arc, 1 a straight chamfer, 2 a parabola (a straight line in Fillet).
    // Appends the picked curve without its piece between the crossings around the pick.
    void Trim(Curs& out, const CurPick<double>& pick, e_PAxis axis, double tol);
    // Extends the picked end along its tangent to the first curve it meets (modify), or appends
    // the piece of that tangent ray ending at its farthest crossing; true when out got a result.
    // With boxes (built from this set as it is) the set's box and the near curves come from them.
    bool Extend(Curs& out, bool modify, const CurPick<double>& pick, const CSys<double>& cs, double tol,
                const CurBoxes* boxes = nullptr);
    // Fillet of the given radius between the ends of two curves: corner is where their end
    // tangents meet, tA and tB the fillet's ends along those tangents. False for parallel
    // tangents or tangents meeting behind an end (out unchanged then).
    bool Fillet(Curs& out, Vec3<double>& corner, double& tA, double& tB, CurPick<double>& a, CurPick<double>& b,
                double radius, const ec_RoundMode& mode);
    // A cubic from the end of a's segment (its start at a curve start) over c1, c2 to b's.
    bool Blend(Curs& out, CurPick<double>& a, CurPick<double>& b, const Vec3<double>& c1, const Vec3<double>& c2);
    // Rounds each joint s of curve i by radii[i][s] (below tol: kept); the indices of the
    // curves that had a corner to round go to rounded. Curves without one are copied to out
    // when rounded is null, left out otherwise.
    void RoundCorn(Curs& out, DynamicArray<int>* rounded, Container<DynamicArray<double>>& radii,
                   const ec_RoundMode& mode, double tol);

    // ---- where a pick lies on its curve ----
    bool PickEdgPnt(DynamicArray<int>& out, const CurPick<double>& pick);
    bool PickSegTanStart(V3& tan, const CurPick<double>& pick);
    bool PickSegTanEnd(V3& tan, const CurPick<double>& pick);
    int CalcNearestEndSegPntI(const CurPick<double>& pick) const;
    bool IsSegStartPick(const CurPick<double>& pick) const;
    bool IsSegEndPick(const CurPick<double>& pick) const;
    bool IsOpenSegStartPick(const CurPick<double>& pick) const;
    bool IsOpenSegEndPick(const CurPick<double>& pick) const;
    bool IsOpenCurPick(const CurPick<double>& pick) const;
    bool IsCornPick(const CurPick<double>& pick) const;
    void CalcCornPicks(CurPick<double>& before, CurPick<double>& after, const CurPick<double>& pick) const;

    // ---- reducing, freezing, dragging, fitting, normalising ----
    // Every curve with a merging joint is appended to out reduced (out may be this set); its
    // index goes to reduced.
    void ReduceLines(Curs& out, DynamicArray<int>& reduced, double angleTol);
    // Replaces the reducible curves in place (always with 0.001 rad).
    void ReduceLines(double);
    void FreezeCurs(int div);
    void FreezeCurs(Curs& out, DynamicArray<int>& frozen, int div);
    // Every curve with segments becomes a polyline within tol; straight segments are kept.
    void FreezeCurs(double tol);
    // Appends to curve dstCurI the polyline of a segment over t0 .. t1; flat means a triangle
    // area below areaTol.
    void FreezeCurSeg(int dstCurI, int curI, int segI, double t0, double t1, double areaTol);
    // Copies the picked curves into out and drags them there; mods and sel follow out's curves.
    void Drag(DynamicArray<int>& sel, Curs& out, Container<ModifData<double>>& mods,
              const Container<CurPick<double>>& picks, const V3& delta, double weight, bool setWeight);
    // Maps the curve in cs's XY plane so that it runs from p0 to p1; a curve whose ends
    // coincide stays as it is.
    void FitCurveToLine(const CSys<double>& cs, int curI, const V3& p0, const V3& p1);
    void TransfCurve(const CSys<double>& cs, int curI);
    // Appends the offsets of all curves by dist through planar curve groups (mode, flag, tol and
    // eps as for the mass offset); nothing when |dist| <= 1e-10.
    void OffsetCurs(Curs& out, double dist, double tol, OffsetMode mode, bool flag, e_PAxis axis, double eps);
    // Flattens the single open curve into the plane of axis and scales it to unit size; false
    // with nothing changed for any other set.
    bool NormalizeShape1d(V3& size, int mode, e_PAxis axis);
    // Flattens all curves and scales them into the unit square; false with nothing changed when
    // a closed curve crosses itself.
    bool NormalizeShape2d(V3& size, int, e_PAxis axis);
    // One handle per segment start and per open end; joints gains the handles of inner joints.
    void CalculateCursHndPos(Pos& pos, DynamicArray2D<int, 1, 1>& curHnds, DynamicArray<int>& hndCur,
                             DynamicArray<int>& joints);
    // The view axis across which the curves' stored boxes are thinnest; -1 without curves, 2
    // when no curve has a stored box.
    int CheckAxis() const;

private:
    // The picked segment, null when the pick names none of this set.
    const BaseSegment<double>* PickSeg(const CurPick<double>& pick) const;
    void DeleteCurAt(int curI);
    bool ValidCur(int curI) const { return curI >= 0 && curI < curs.Count() && curs[curI] != nullptr; }
    // The last control-point index of the curve's last segment, -1 when it has none.
    int EndPnt(int curI) const;
};

// How many segment ends lie on a pool point.
enum e_PntCurTopo { e_PntNone = 0, e_PntEnd = 1, e_PntCurJoin = 2, e_PntSegJoin = 3, e_PntLoop = 4, e_PntBranch = 5 };

template <class C, class S>
class CurTopo {
public:
    Container<C>* topoCurs = nullptr;
    Container<DynamicArray<CurSegPntI>> pntSegs;
    DynamicArray<e_PntCurTopo> pntFlags;

    CurTopo(Container<C>& c, int nPnts) : topoCurs(&c) { Alloc(nPnts); }
    CurTopo(const CurTopo&) = delete;
    CurTopo& operator=(const CurTopo&) = delete;
    virtual ~CurTopo() = default;

    void Alloc(int nPnts);
    void AddCur(int curI);
    void RemoveCur(int curI, bool refresh);
    void RefreshPntFlag(int p);
    void RefreshCurPntsFlag(int curI);
    int CalculateOppositeSegPnt(CurSegPntI e) const;
    bool CalculatePaths(DynamicArray<Interval1D>& out, int curI);

private:
    bool ValidPnt(int p) const { return p >= 0 && p < pntSegs.Count() && p < pntFlags.m_count; }
};

// What one pick of a drag moved.
template <class T>
class ModifPick {
public:
    int pickI = -1;
    DynamicArray<int> pntIs;
    DynamicArray<T> values;

    ModifPick() = default;
    explicit ModifPick(int pick) : pickI(pick) {}
    ModifPick(const ModifPick&) = default;
    ModifPick& operator=(const ModifPick&) = default;
    ~ModifPick() = default;

    void AddPnt(int p)
    {
        for (int k = 0; k < pntIs.m_count; ++k)
            if (pntIs.m_array[k] == p) return;
        pntIs.Add(p, 4);
    }
};

// The record of one curve touched by a drag.
template <class T>
class ModifData : public Container<ModifPick<T>> {
public:
    void AddModifPick(int pickI) { this->Move(new (std::nothrow) ModifPick<T>(pickI), 1); }
    void AddModifPnt2(int pickI, int p1, int p2)
    {
        ModifPick<T>* m = Find(pickI);
        if (m == nullptr) return;
        m->AddPnt(p1);
        m->AddPnt(p2);
    }
    void AddModifPnt(int pickI, int p)
    {
        ModifPick<T>* m = Find(pickI);
        if (m != nullptr) m->AddPnt(p);
    }
    void AddModifPntN(int pickI, const DynamicArray<int>& pnts)
    {
        ModifPick<T>* m = Find(pickI);
        if (m == nullptr) return;
        for (int k = 0; k < pnts.m_count; ++k) m->AddPnt(pnts.m_array[k]);
    }

private:
    ModifPick<T>* Find(int pickI)
    {
        for (int k = 0; k < this->Count(); ++k)
            if ((*this)[k] != nullptr && (*this)[k]->pickI == pickI) return (*this)[k];
        return nullptr;
    }
};

// ---- CurTopo ----

template <class C, class S>
void CurTopo<C, S>::Alloc(int nPnts)
{
    pntSegs.Reset();
    for (int p = 0; p < nPnts; ++p) {
        DynamicArray<CurSegPntI>* l = new (std::nothrow) DynamicArray<CurSegPntI>();
        if (l == nullptr) NoteAllocFailure();
        pntSegs.Move(l, nPnts);
    }
    for (int i = 0; i < topoCurs->Count(); ++i)
        if ((*topoCurs)[i] != nullptr) AddCur(i);
    const int n = nPnts > 0 ? nPnts : 0;
    pntFlags.ReAlloc(n);
    // Short of memory: no topology at all rather than flags no point list stands behind.
    if (pntSegs.Count() != n || pntFlags.m_count != n) {
        pntSegs.Reset();
        pntFlags.m_count = 0;
        return;
    }
    for (int p = 0; p < pntFlags.m_count; ++p) RefreshPntFlag(p);
}

template <class C, class S>
void CurTopo<C, S>::AddCur(int curI)
{
    C* c = (*topoCurs)[curI];
    if (c == nullptr) return;
    for (int j = 0; j < c->segs.Count(); ++j) {
        const S& s = *c->segs[j];
        const int n = s.Count();
        if (n < 1) continue;
        const int a = s[0], b = s[n - 1];
        if (a >= 0 && a < pntSegs.Count() && pntSegs[a] != nullptr) pntSegs[a]->Add(CurSegPntI{curI, j, 0}, 4);
        if (b >= 0 && b < pntSegs.Count() && pntSegs[b] != nullptr) pntSegs[b]->Add(CurSegPntI{curI, j, n - 1}, 4);
    }
}

template <class C, class S>
void CurTopo<C, S>::RemoveCur(int curI, bool refresh)
{
    C* c = (*topoCurs)[curI];
    if (c == nullptr) return;
    auto strip = [&](int p) {
        if (p < 0 || p >= pntSegs.Count() || pntSegs[p] == nullptr) return;
        DynamicArray<CurSegPntI>& l = *pntSegs[p];
        for (int k = 0; k < l.m_count;) {
            if (l.m_array[k].curI == curI) {
                l.m_array[k] = l.m_array[l.m_count - 1];
                --l.m_count;
            } else {
                ++k;
            }
        }
        if (refresh) RefreshPntFlag(p);
    };
    for (int j = 0; j < c->segs.Count(); ++j) {
        const S& s = *c->segs[j];
        if (s.Count() < 1) continue;
        strip(s[0]);
        strip(s[s.Count() - 1]);
    }
}

template <class C, class S>
void CurTopo<C, S>::RefreshPntFlag(int p)
{
    if (!ValidPnt(p)) return;
    const DynamicArray<CurSegPntI>* l = pntSegs[p];
    const int n = l != nullptr ? l->m_count : 0;
    e_PntCurTopo f = e_PntNone;
    if (n == 1) f = e_PntEnd;
    else if (n >= 3) f = e_PntBranch;
    else if (n == 2) {
        const CurSegPntI a = l->m_array[0], b = l->m_array[1];
        if (a.curI != b.curI) f = e_PntCurJoin;
        else f = CalculateOppositeSegPnt(a) == CalculateOppositeSegPnt(b) ? e_PntLoop : e_PntSegJoin;
    }
    pntFlags.m_array[p] = f;
}

template <class C, class S>
void CurTopo<C, S>::RefreshCurPntsFlag(int curI)
{
    C* c = (*topoCurs)[curI];
    if (c == nullptr) return;
    for (int j = 0; j < c->segs.Count(); ++j) {
        const S& s = *c->segs[j];
        for (int i = 0; i < s.Count(); ++i) RefreshPntFlag(s[i]);
    }
}

template <class C, class S>
int CurTopo<C, S>::CalculateOppositeSegPnt(CurSegPntI e) const
{
    const C* c = (*topoCurs)[e.curI];
    if (c == nullptr || e.segI < 0 || e.segI >= c->segs.Count()) return -1;
    const S& s = *c->segs[e.segI];
    if (s.Count() < 1) return -1;
    return e.pntI == 0 ? s[s.Count() - 1] : s[0];
}

template <class C, class S>
bool CurTopo<C, S>::CalculatePaths(DynamicArray<Interval1D>& out, int curI)
{
    C* c = (*topoCurs)[curI];
    if (c == nullptr) return false;
    const int n = c->segs.Count();
    if (n < 2) return false;
    DynamicArray<int> splits;
    for (int j = 0; j + 1 < n; ++j) {
        const S& a = *c->segs[j];
        const S& b = *c->segs[j + 1];
        const int e = a[a.Count() - 1];
        bool split = e != b[0];
        if (!split && ValidPnt(e)) split = pntFlags.m_array[e] == e_PntLoop || pntFlags.m_array[e] == e_PntBranch;
        if (split) splits.Add(j + 1, n);
    }
    if (splits.m_count == 0) return false;
    out.Add(Interval1D{0, 0}, splits.m_count + 1);
    for (int k = 0; k < splits.m_count; ++k) out.Add(Interval1D{splits.m_array[k], 0}, splits.m_count + 1);
    for (int k = 0; k + 1 < out.m_count; ++k) out.m_array[k].length = out.m_array[k + 1].first - out.m_array[k].first;
    out.m_array[out.m_count - 1].length = n - out.m_array[out.m_count - 1].first;
    return true;
}
