// NCutSurface: cuts filed on a NURBS surface's edges and its division into the pieces between them
// (Divide).

#include "core/mesh/surfaces/NCutSurface.h"

#include <algorithm>
#include <new>

namespace {

// Starts of the runs of at least n equal knots.
template <class T>
void FindFullChunks(DynamicArray<int>& out, const BKnot<T>& K, int n)
{
    // Clears the list, then walks K run by run, comparing knots exactly. With n = 3, the knots 0 0
    // 0 .5 .5 .5 1 1 1 give 0, 3, 6. A shorter run is passed over, so it starts no piece.
    out.m_count = 0;
    for (int i = 0; i < K.m_count;) {
        int j = i;
        while (j < K.m_count && K[j] == K[i]) ++j;
        if (j - i >= n) out.Add(i, 8);
        i = j;
    }
}

}  // namespace

template <class T>
bool NCutSurface<T>::MoveEdgSegUCutUnique(UniCut<T>* cut, int edge, T tolerance)
{
    if (!cut) return false;
    const NurbsSurface<T>& s = *surface;
    // Even edges run along u and odd ones along v; the parity picks both the knot vector and the
    // list.
    const bool even = edge % 2 == 0;
    if (edge < 0 || edge > 3 || s.Pw.nRows == 0 || s.Pw.nCols == 0) {
        delete cut;
        return false;
    }
    const BKnot<T>& K = even ? s.knotU : s.knotV;
    const T t = cut->value;
    // The range test is negated as a whole so that a NaN value is refused as well.
    if (!(K.StartT() + T(1e-10) <= t && t <= K.EndT() - T(1e-10))) {
        delete cut;
        return false;
    }
    // Both surface parameters come from t while it is still measured along the edge.
    const T u = s.CalcEdgT_tU(edge, t), v = s.CalcEdgT_tV(edge, t);
    Vec3<T> P;
    s.CalcPnt(P, u, v);
    Container<UniCut<T>>& list = even ? const_cast<Container<UniCut<T>>&>(cutsU) : cutsV;
    for (int k = 0; k < list.Count(); ++k) {
        Vec3<T> Q;
        // Filed values are surface parameters, so one replaces its coordinate directly while the
        // other stays on this edge. The distance is thus measured in space along this edge, and a
        // cut filed from the opposite edge counts too.
        if (even) s.CalcPnt(Q, list[k]->value, v);
        else s.CalcPnt(Q, u, list[k]->value);
        if ((Q - P).Length() < tolerance) {
            delete cut;
            return false;
        }
    }
    // Edges 2 and 3 run against the parameter, so the value is mirrored before filing. On a range
    // from 0 to 2, t = 0.5 on edge 2 is filed as 1.5.
    if (edge >= 2) cut->value = K.EndT() - (t - K.StartT());
    list.Move(cut, 4);
    return true;
}

template <class T>
UniCut<T>* NCutSurface<T>::ExportEdgUCut(int edge, int i) const
{
    if (edge < 0 || edge > 3) return nullptr;
    const Container<UniCut<T>>& list = edge % 2 == 0 ? cutsU : cutsV;
    if (i < 0 || i >= list.Count() || !list[i]) return nullptr;
    const BKnot<T>& K = edge % 2 == 0 ? surface->knotU : surface->knotV;
    T v = list[i]->value;
    // The mirror is its own inverse: over 0 to 2, a filed 1.5 comes back as 0.5.
    if (edge >= 2) v = K.EndT() - (v - K.StartT());
    return new (std::nothrow) UniCut<T>(v, list[i]->sources);
}

template <class T>
void NCutSurface<T>::Divide(Points<T>& points, GridArray<SObject<NurbsSurface<T>>>& grid) const
{
    grid.Reset();
    const NurbsSurface<T>& s = *surface;
    if (s.Pw.nRows == 0 || s.Pw.nCols == 0) return;
    // Cuts lie in the order they were filed, so the values are sorted ascending before they become
    // knots.
    auto values = [](DynamicArray<T>& out, const Container<UniCut<T>>& cuts) {
        for (int k = 0; k < cuts.Count(); ++k)
            if (cuts[k]) out.Add(cuts[k]->value, cuts.Count());
        std::sort(out.m_array, out.m_array + out.m_count);
    };
    DynamicArray<T> cu, cv;
    values(cu, cutsU);
    values(cv, cutsV);
    KnotInsert<T> insU, insV;
    if (cu.m_count > 0) insU.AddKinks(s.knotU, cu);
    if (cv.m_count > 0) insV.AddKinks(s.knotV, cv);

    // Rows: the pieces along u.
    Container<NurbsSurface<T>> rows;
    // With no knot to insert along u, the whole surface serves as the single row.
    if (insU.m_count == 0) {
        NurbsSurface<T>* c = new (std::nothrow) NurbsSurface<T>(points, s, false);
        if (!c) return;
        rows.Move(c, 1);
    } else {
        GridArray<Vec4<T>> Qw;
        GridArray<int> idx;
        BKnot<T> Ubar;
        if (!s.InsertKnotU(Qw, idx, Ubar, insU)) return;
        const int p = Ubar.degree;
        DynamicArray<int> starts;
        // A run of p + 1 equal knots ends one piece and begins the next, so neighbouring starts
        // bound the control rows of a piece.
        FindFullChunks(starts, Ubar, p + 1);
        for (int j = 0; j + 1 < starts.m_count; ++j) {
            const int a = starts[j], b = starts[j + 1];
            if (b - a <= 0 || b > Qw.nRows) break;
            NurbsSurface<T>* piece = new (std::nothrow) NurbsSurface<T>(points);
            if (!piece || !rows.Move(piece, starts.m_count)) return;
            if (!piece->Pw.AddToMasterArray(Qw, a, b - a) || !piece->pntIdx.AddToMasterArray(idx, a, b - a)) return;
            piece->knotU.m_count = 0;
            // A piece of b - a control rows needs b - a + p + 1 knots. With p = 2, a = 3 and b = 6
            // these are knots 3 to 8, six in number.
            for (int k = a; k <= b + p && k < Ubar.m_count; ++k) piece->knotU.Add(Ubar[k], b - a + p + 1);
            piece->knotU.degree = p;
            piece->knotV = s.knotV;
            piece->box.Set(piece->Pw);  // its indices still name the body's pool
        }
    }
    if (rows.Count() == 0) return;
    // Columns: each row's pieces along v.
    Container<Container<NurbsSurface<T>>> cells;
    // Without v cuts the cell lists stay empty, yet each row still needs one column.
    int cols = 1;
    for (int r = 0; r < rows.Count(); ++r) {
        Container<NurbsSurface<T>>* line = new (std::nothrow) Container<NurbsSurface<T>>();
        if (!line) return;
        cells.Move(line, rows.Count());
        const NurbsSurface<T>& row = *rows[r];
        if (insV.m_count == 0) continue;
        GridArray<Vec4<T>> Qw;
        GridArray<int> idx;
        BKnot<T> Vbar;
        // A failed refinement leaves this row's list empty, and its grid items stay empty with it.
        if (!row.InsertKnotV(Qw, idx, Vbar, insV)) continue;
        const int q = Vbar.degree;
        DynamicArray<int> starts;
        FindFullChunks(starts, Vbar, q + 1);
        for (int k = 0; k + 1 < starts.m_count; ++k) {
            const int a = starts[k], b = starts[k + 1];
            if (b - a <= 0 || b > Qw.nCols) break;
            NurbsSurface<T>* piece = new (std::nothrow) NurbsSurface<T>(points);
            if (!piece) return;
            line->Move(piece, starts.m_count);
            if (!piece->Pw.AddToSlaveArray(Qw, a, b - a) || !piece->pntIdx.AddToSlaveArray(idx, a, b - a)) return;
            piece->knotU = row.knotU;
            piece->knotV.m_count = 0;
            for (int m = a; m <= b + q && m < Vbar.m_count; ++m) piece->knotV.Add(Vbar[m], b - a + q + 1);
            piece->knotV.degree = q;
            piece->box.Set(piece->Pw);  // its indices still name the body's pool
        }
        if (line->Count() > cols) cols = line->Count();
    }
    if (!grid.Alloc(rows.Count(), cols)) return;
    for (int r = 0; r < rows.Count(); ++r) {
        Container<NurbsSurface<T>>& line = *cells[r];
        if (insV.m_count == 0) {
            grid.rows[r][0].SetObj(rows[r]);
            // The grid holds the piece now; clearing the slot keeps rows from destroying it as
            // well.
            rows.ArrayM()[r] = nullptr;
            continue;
        }
        for (int k = 0; k < line.Count(); ++k) {
            grid.rows[r][k].SetObj(line[k]);
            line.ArrayM()[k] = nullptr;
        }
    }
}

template class NCutSurface<float>;
template class NCutSurface<double>;
