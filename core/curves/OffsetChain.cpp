// The chain connection of the offset pieces, one function per phase (joining neighbours at their
// corners, trimming overlaps, folding links), the side split, and both precisions of the chain
// operations.
#include "core/curves/OffsetChain.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "core/curves/CellKey.h"

namespace {

template <class T>
inline bool NearStrict(const Vec3<T>& a, const Vec3<T>& b, T eps)
{
    return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps;
}

// Does q lie on the line of the ray, seen along Z?
template <class T>
inline bool OnRayLine(const BRay<T>& r, const Vec3<T>& q)
{
    const Vec3<T> w = q - r.origin;
    const T c = r.direction.x * w.y - r.direction.y * w.x;
    return c > T(-1e-10) && c < T(1e-10);
}

template <class T>
inline bool IsClamped(const BaseSegment<T>& s)
{
    BKnot<T> k;
    s.CalcKnot(k);
    const int p = k.degree, m = k.m_count - 1;
    if (m < 2 * p + 1) return true;
    return k.m_array[0] == k.m_array[p] && k.m_array[m - p] == k.m_array[m];
}

// The plane boxes of a chunk's pieces (min x, max x, min y, max y each) on a grid of cells, so
// that the pieces whose boxes may meet a box are found without visiting every piece. A box that
// is not finite, or covers too many cells, is a candidate of every query. Ready() is false when
// the grid could not be allocated; the caller then visits every piece.
template <class T>
class PieceBoxGrid {
public:
    PieceBoxGrid(const T* boxes, int n) : m_boxes(boxes)
    {
        try {
            m_seen.assign(size_t(n), -1);
            m_out.reserve(size_t(n));
            std::vector<double> sizes;
            double lo[2], hi[2];
            for (int b = 0; b < n; ++b)
                if (BoxOf(b, lo, hi)) sizes.push_back(std::max(hi[0] - lo[0], hi[1] - lo[1]));
            m_cell = GridCellSize(sizes, 0.0);
            for (int b = 0; b < n; ++b) {
                if (!BoxOf(b, lo, hi) || GridWide<2>(lo, hi, m_cell, 0.0)) {
                    m_everywhere.push_back(b);
                    continue;
                }
                long long first[2], last[2];
                GridCells<2>(lo, hi, m_cell, 0.0, first, last);
                for (long long x = first[0]; x <= last[0]; ++x)
                    for (long long y = first[1]; y <= last[1]; ++y) m_cells.Add(CellKey{x, y, 0}, b);
            }
            m_cells.Seal();
            m_ready = true;
        } catch (const std::bad_alloc&) {
            m_ready = false;
        }
    }
    bool Ready() const { return m_ready; }

    // The pieces before end whose boxes may meet x0..x1 by y0..y1, in increasing order; null when
    // that box is not finite or too wide for the grid (every piece is then a candidate).
    const std::vector<int>* Candidates(T x0, T x1, T y0, T y1, int end)
    {
        const double lo[2] = {double(x0), double(y0)}, hi[2] = {double(x1), double(y1)};
        if (!Finite(lo, hi) || GridWide<2>(lo, hi, m_cell, 0.0)) return nullptr;
        m_out.clear();
        ++m_stamp;
        auto take = [&](int b) {
            if (b >= end || m_seen[size_t(b)] == m_stamp) return;
            m_seen[size_t(b)] = m_stamp;
            m_out.push_back(b);
        };
        for (int b : m_everywhere) take(b);
        long long first[2], last[2];
        GridCells<2>(lo, hi, m_cell, 0.0, first, last);
        for (long long x = first[0]; x <= last[0]; ++x)
            for (long long y = first[1]; y <= last[1]; ++y)
                for (int b : m_cells.Find(CellKey{x, y, 0})) take(b);
        std::sort(m_out.begin(), m_out.end());
        return &m_out;
    }

private:
    static bool Finite(const double lo[2], const double hi[2])
    {
        for (int a = 0; a < 2; ++a)
            if (!(std::isfinite(lo[a]) && std::isfinite(hi[a]) && lo[a] <= hi[a])) return false;
        return true;
    }
    bool BoxOf(int b, double lo[2], double hi[2]) const
    {
        const T* q = m_boxes + 4 * b;
        lo[0] = double(q[0]), hi[0] = double(q[1]), lo[1] = double(q[2]), hi[1] = double(q[3]);
        return Finite(lo, hi);
    }

    const T* m_boxes;
    double m_cell = 1;
    int m_stamp = 0;
    bool m_ready = false;
    std::vector<int> m_seen, m_out, m_everywhere;
    CellLists m_cells;
};

// The pieces of one chain on their way into chunks. The phases run in order, each over what the
// one before left: JoinNeighbours takes the pieces out of the list into chunks, TrimOverlaps cuts
// crossing chunks back to their crossing and merges them, FoldLinks removes links that continue
// a neighbour.
template <class T>
class ChainConnector {
public:
    using Piece = OffsetSegCS<T>;
    using Base = BaseSegment<T>;
    using Chunk = typename Piece::Chunk;
    using Chunks = typename Piece::Chunks;
    using Out = typename Piece::Out;
    using V3 = Vec3<T>;

    ChainConnector(Chunks& chunks, Out& pieces, bool closed, const CSys<T>* cs, T eps)
        : m_chunks(chunks), m_pieces(pieces), m_closed(closed), m_cs(cs), m_eps(eps)
    {
    }

    // Phase 1. False when the connection ends here: no chunk could be made, or the chain is one
    // unclamped (periodic) piece, which stays as it is.
    bool JoinNeighbours();
    // Phase 2: chunks that cross are cut back to the crossing; a chunk cut against another
    // takes that one's rest.
    void TrimOverlaps();
    // Phase 3: an end link goes into the piece before it, a start link into the piece after it,
    // where the two meet at less than a quarter turn.
    void FoldLinks();

private:
    // The ends of a corner between the last piece P and the next piece N.
    struct Corner {
        V3 A, B;    // P's end, N's start
        V3 tP, tN;  // the tangents there
        V3 bP, bN;  // the base points under them
        T dP, dN;   // the distances
    };

    Piece* Take(int j)
    {
        Piece* s = m_pieces[j];
        m_pieces.ArrayM()[j] = nullptr;
        return s;
    }
    Chunk* NewChunk()
    {
        Chunk* c = new (std::nothrow) Chunk();
        if (c == nullptr) return nullptr;
        const int before = m_chunks.Count();
        Append(m_chunks, c);
        return m_chunks.Count() > before ? c : nullptr;
    }
    // A straight link from a to b on the record of src.
    static Piece* Link(const Piece& src, int kind, const V3& a, const V3& b)
    {
        Piece* s = new (std::nothrow) Piece(*src.base, src.param);
        if (s == nullptr) return nullptr;
        s->kind = kind;
        s->AllocLine(a, b);
        return s;
    }
    // Appends to a list whose block doubles when full: a long chain's chunk grows in few steps.
    template <class List, class Item>
    static void Append(List& list, Item* item)
    {
        list.Move(item, list.Count() > 4 ? list.Count() : 4);
    }
    static void AddTo(Chunk& c, Piece* s)
    {
        if (s != nullptr) Append(c, s);
    }

    bool JoinCorner(Chunk& last, Piece& P, Piece& N);
    bool JoinConcave(Chunk& last, Piece& P, Piece& N, const Corner& k);
    bool JoinConvex(Chunk& last, Piece& P, Piece& N, const Corner& k);
    // 0 nothing trimmed, 1 chunk j trimmed and merged into chunk i, 2 chunk i trimmed on itself.
    int TrimChunks(Chunk& ci, Chunk& cj, bool self);
    bool TrimPieces(Piece& PA, Piece& PB, bool self, int a, int b, int lastA);

    Chunks& m_chunks;
    Out& m_pieces;
    const bool m_closed;
    const CSys<T>* const m_cs;
    const T m_eps;
};

template <class T>
bool ChainConnector<T>::JoinNeighbours()
{
    const int n = m_pieces.Count();
    if (n == 0) return true;
    const int first = m_chunks.Count();
    Chunk* c0 = NewChunk();
    if (c0 == nullptr) {
        m_pieces.Reset();
        return false;
    }
    Append(*c0, Take(0));
    if (n == 1 && (*c0)[0] != nullptr && !IsClamped(*(*c0)[0])) {
        m_pieces.Reset();
        return false;
    }
    for (int c = 0; c < n; ++c) {
        const bool wrap = c + 1 >= n;
        if (wrap && !m_closed) break;
        Chunk& last = *m_chunks[m_chunks.Count() - 1];
        if (last.Count() == 0 || m_chunks[first]->Count() == 0) break;
        Piece* N = wrap ? (*m_chunks[first])[0] : m_pieces[c + 1];
        Piece* P = last[last.Count() - 1];
        if (N == nullptr || P == nullptr) continue;
        // Where the next piece goes when it is joined: the last chunk, or a chunk of its own
        // headed by a start link.
        const bool join = JoinCorner(last, *P, *N);
        if (join) {
            Chunk& to = *m_chunks[m_chunks.Count() - 1];
            if (!wrap) {
                Append(to, Take(c + 1));
            } else if (m_chunks.Count() - first > 1) {
                Chunk& head = *m_chunks[first];
                for (int j = 0; j < head.Count(); ++j) {
                    Append(to, head[j]);
                    head.ArrayM()[j] = nullptr;
                }
                m_chunks.Delete(first);
            }
        } else if (!wrap) {
            Chunk* fresh = NewChunk();
            if (fresh != nullptr) Append(*fresh, Take(c + 1));
        }
    }
    m_pieces.Reset();
    return true;
}

// Whether N continues the chain of P; the links that close the corner go to last (or to a chunk
// of their own).
template <class T>
bool ChainConnector<T>::JoinCorner(Chunk& last, Piece& P, Piece& N)
{
    Corner k;
    P.CalcCP(k.A, P.Count() - 1);
    N.CalcCP(k.B, 0);
    P.CalcTan(k.tP, P.EndT());
    N.CalcTan(k.tN, N.StartT());
    if (!P.IsSameOffsetSide(N)) return false;
    if (P.kind == Piece::KIND_COPY && N.kind == Piece::KIND_COPY) return true;
    if (NearStrict(k.A, k.B, m_eps) && &P != &N) return true;
    const T ang = k.tN.Angle(k.tP);
    if ((ang > T(3.1405926535897932) && ang < T(3.142592653589793)) || (ang > T(-0.001) && ang < T(0.001))) {
        // Parallel ends: a bridge (none where they already meet).
        if (!NearStrict(k.A, k.B, m_eps)) AddTo(last, Link(P, Piece::KIND_BRIDGE, k.A, k.B));
        return true;
    }
    const e_Orient side = Piece::CheckLeftRightOffsetOrient(P, N);
    const e_Orient turn = CheckACWpAxis(k.tP, k.tN, 2);
    P.base->CalcPntCS(k.bP, P.baseT.m_count > 0 ? P.baseT[P.baseT.m_count - 1] : P.base->EndT(), m_cs);
    N.base->CalcPntCS(k.bN, N.baseT.m_count > 0 ? N.baseT[0] : N.base->StartT(), m_cs);
    k.dP = std::fabs(P.param.dist);
    k.dN = std::fabs(N.param.dist);
    return turn == side ? JoinConcave(last, P, N, k) : JoinConvex(last, P, N, k);
}

// Concave: the piece with the larger distance reaches over to the other.
template <class T>
bool ChainConnector<T>::JoinConcave(Chunk& last, Piece& P, Piece& N, const Corner& k)
{
    const BRay<T> ray1(k.A, k.tP), ray2(k.B, -k.tN);
    if (k.dP > k.dN) {
        V3 X = k.bP;
        CutSegment<T> cut(N, PAXIS_Z);
        BRay<T> r = ray1;
        V3 hit;
        if (cut.IntersectRay2D(hit, r, N.param.EffectiveSide(), PAXIS_Z, m_eps)) X = hit;
        if (!offset_chain::NearLoose(X, k.A, m_eps)) AddTo(last, Link(P, Piece::KIND_END_LINK, k.A, X));
        return false;
    }
    if (k.dP < k.dN) {
        V3 X = k.bN;
        CutSegment<T> cut(P, PAXIS_Z);
        BRay<T> r = ray2;
        V3 hit;
        if (cut.IntersectRay2D(hit, r, P.param.EffectiveSide(), PAXIS_Z, m_eps)) X = hit;
        if (!offset_chain::NearLoose(X, k.B, m_eps)) {
            Chunk* head = NewChunk();
            if (head != nullptr) {
                AddTo(*head, Link(N, Piece::KIND_START_LINK, X, k.B));
                return true;
            }
        }
    }
    return false;
}

// Convex: a mitre where the end rays cross, a bevel where the mitre lies far out.
template <class T>
bool ChainConnector<T>::JoinConvex(Chunk& last, Piece& P, Piece& N, const Corner& k)
{
    const BRay<T> ray1(k.A, k.tP), ray2(k.B, -k.tN);
    T t1 = T(0), t2 = T(0);
    const bool crossed = BRay<T>::IntersectRayRayAxis(t1, t2, ray1, ray2, 2);
    V3 X;
    bool have = false;
    if (crossed && t1 >= T(0) && t2 >= T(0)) {
        X = k.A + k.tP * t1;
        const T d = k.dP > k.dN ? k.dP : k.dN;
        if ((X - k.bP).Length() > Piece::kMaxMitre * d) {
            if (!NearStrict(k.A, k.B, m_eps)) AddTo(last, Link(P, Piece::KIND_END_LINK, k.A, k.B));
            return true;
        }
        have = true;
    } else if (crossed && t1 < T(0) && t2 > T(0)) {
        T t, s;
        if (!OnRayLine(ray2, k.A) && ray2.IntersectRayEdgAxis(t, s, k.A, k.bP, 2)) {
            X = ray2.origin + ray2.direction * t;
            have = true;
        }
    } else if (crossed && t1 > T(0) && t2 < T(0)) {
        T t, s;
        if (!OnRayLine(ray1, k.B) && ray1.IntersectRayEdgAxis(t, s, k.B, k.bN, 2)) {
            X = k.A + k.tP * t;
            have = true;
        }
    }
    if (!have) return false;
    const bool ax = NearStrict(k.A, X, m_eps), xb = NearStrict(X, k.B, m_eps);
    if (!ax) AddTo(last, Link(P, Piece::KIND_END_LINK, k.A, X));
    if (!xb) AddTo(last, Link(N, Piece::KIND_START_LINK, X, k.B));
    return !(ax && xb);
}

template <class T>
void ChainConnector<T>::TrimOverlaps()
{
    for (int i = 0; i < m_chunks.Count();) {
        bool merged = false;
        Chunk* ci = m_chunks[i];
        if (ci == nullptr || ci->Count() == 0) {
            ++i;
            continue;
        }
        bool stop = false;
        for (int k = 0; k < m_chunks.Count() && !stop; ++k) {
            const int j = (i + 1 + k) % m_chunks.Count();
            Chunk* cj = m_chunks[j];
            if (ci->Count() == 0) break;
            if (cj == nullptr || cj->Count() == 0) continue;
            if (!(*ci)[ci->Count() - 1]->IsSameOffsetSide(*(*cj)[0])) continue;
            const int got = TrimChunks(*ci, *cj, i == j);
            if (got == 1) merged = true;
            if (got == 2) stop = true;
        }
        if (!merged) ++i;
    }
    for (int c = 0; c < m_chunks.Count(); ++c)
        if (m_chunks[c] != nullptr && m_chunks[c]->Count() == 0) SetNullInCont(m_chunks.ArrayM(), m_chunks.Count(), c);
    ShrinkContNull(m_chunks.ArrayM(), m_chunks.m_count);
}

// The first crossing, from ci's end backwards, of a piece of ci with a piece of cj (self: the
// pieces before it in the same chunk) that trims both: ci keeps what lies before it, cj what lies
// after it, and cj's rest is appended to ci.
template <class T>
int ChainConnector<T>::TrimChunks(Chunk& ci, Chunk& cj, bool self)
{
    // The plane boxes of cj's pieces, side by side (an invalid box rejects nothing).
    const int nj = cj.Count();
    DynamicArray<T> boxes;
    boxes.ReAllocMem(4 * nj);
    for (int b = 0; b < nj; ++b) {
        const BBox<T, false>& q = cj[b]->box;
        const bool ok = q.IsValid();
        const T big = std::numeric_limits<T>::max();
        boxes.Add(ok ? q.min.x : -big, 4 * nj);
        boxes.Add(ok ? q.max.x : big, 4 * nj);
        boxes.Add(ok ? q.min.y : -big, 4 * nj);
        boxes.Add(ok ? q.max.y : big, 4 * nj);
    }
    if (boxes.m_count != 4 * nj) return 0;
    // Long chunks find the pieces near a piece on a grid; the pieces are tried in the same order
    // as by the full scan.
    constexpr int kGridFrom = 64;
    std::unique_ptr<PieceBoxGrid<T>> grid;
    if (nj >= kGridFrom && ci.Count() >= 2) grid.reset(new (std::nothrow) PieceBoxGrid<T>(boxes.m_array, nj));
    if (grid && !grid->Ready()) grid.reset();
    for (int a = ci.Count() - 1; a >= 0; --a) {
        Piece& PA = *ci[a];
        if (PA.Count() < 2) continue;
        const int bEnd = self ? a : cj.Count();
        const bool va = PA.box.IsValid();
        const T x0 = PA.box.min.x - m_eps, x1 = PA.box.max.x + m_eps;
        const T y0 = PA.box.min.y - m_eps, y1 = PA.box.max.y + m_eps;
        const T* bx = boxes.m_array;
        const std::vector<int>* near = va && grid ? grid->Candidates(x0, x1, y0, y1, bEnd) : nullptr;
        const int tries = near ? int(near->size()) : bEnd;
        for (int t = 0; t < tries; ++t) {
            const int b = near ? (*near)[size_t(t)] : t;
            // Boxes farther apart than eps hold nothing that could cross.
            if (va && (bx[4 * b] > x1 || bx[4 * b + 1] < x0 || bx[4 * b + 2] > y1 || bx[4 * b + 3] < y0)) continue;
            if (!TrimPieces(PA, *cj[b], self, a, b, ci.Count() - 1)) continue;
            while (ci.Count() > a + 1) ci.DeleteLast();
            for (int q = 0; q < b; ++q) cj.Delete(0);
            if (ci.Count() > 0 && ci[ci.Count() - 1]->Count() == 0) ci.DeleteLast();
            if (cj.Count() > 0 && cj[0]->Count() == 0) cj.Delete(0);
            if (self) return 2;
            if (ci.m_capacity < ci.Count() + cj.Count())
                ci.ReAllocMem(std::max(2 * ci.Count(), ci.Count() + cj.Count()));
            MoveCont(ci, cj);
            return 1;
        }
    }
    return 0;
}

// Intersects piece a of one chunk with piece b of the other (or the same) and trims both at a
// crossing that turns to their common side; true when it trimmed.
template <class T>
bool ChainConnector<T>::TrimPieces(Piece& PA, Piece& PB, bool self, int a, int b, int lastA)
{
    if (PA.kind == Piece::KIND_COPY && PB.kind == Piece::KIND_COPY) return false;
    if (self && b == 0 && a == lastA && Base::IsLock(PA, PB, m_eps)) return false;
    if (PB.Count() < 2) return false;
    if (PA.bubble.axis != PAXIS_Z) PA.bubble.SetBox(PA.box, PAXIS_Z);
    if (PB.bubble.axis != PAXIS_Z) PB.bubble.SetBox(PB.box, PAXIS_Z);
    if (PA.bubble.CalcDist2D(PB.bubble) > m_eps) return false;
    CutSegment<T> CA(PA, PAXIS_Z), CB(PB, PAXIS_Z);
    Container<Index> links;
    CA.IntersectSeg2D(links, CB, &PA == &PB, PAXIS_Z, m_eps);
    if (CA.cuts.Count() == 0) return false;
    // Neighbours in one chunk meet at their joint: that is no crossing.
    if (self && a == b + 1 && CA.cuts[0]->t == PA.StartT() && CB.cuts.Count() > 0 &&
        CB.cuts[CB.cuts.Count() - 1]->t == PB.EndT()) {
        CA.cuts.Delete(0);
        CB.cuts.Delete(CB.cuts.Count() - 1);
    }
    return Piece::DivideLeftRightOSegCS(CA, CB, m_eps);
}

template <class T>
void ChainConnector<T>::FoldLinks()
{
    for (int c = 0; c < m_chunks.Count(); ++c) {
        Chunk& ch = *m_chunks[c];
        // One pass that keeps the survivors at the front (w of them): the chunk as it stands is
        // slots[0, w) followed by slots[j, n), a folded link is deleted at once.
        Piece** slots = ch.ArrayM();
        const int n = ch.Count();
        int w = 0;
        for (int j = 0; j < n; ++j) {
            Piece& L = *slots[j];
            const int m = w + n - j;  // the count as it stands
            Piece* fold = nullptr;
            if (L.kind == Piece::KIND_END_LINK || L.kind == Piece::KIND_START_LINK) {
                // The piece before (or after) the link, read cyclically.
                const bool end = L.kind == Piece::KIND_END_LINK;
                Piece* Q = nullptr;
                if (m > 1) {
                    if (end) Q = w > 0 ? slots[w - 1] : slots[n - 1];
                    else Q = j + 1 < n ? slots[j + 1] : slots[0];
                }
                if (Q != nullptr && Q->kind != Piece::KIND_COPY && Q->Count() != 0 &&
                    (end ? Base::CalcConnectAngle(*Q, L) : Base::CalcConnectAngle(L, *Q)) < Piece::kQuarterPi)
                    fold = Q;
            }
            if (fold == nullptr) {
                slots[w++] = &L;
                continue;
            }
            if (L.kind == Piece::KIND_END_LINK) fold->pw.m_array[fold->pw.m_count - 1] = L.pw.m_array[L.pw.m_count - 1];
            else fold->pw.m_array[0] = L.pw.m_array[0];
            fold->RefreshBox();
            fold->bubble.Unset();
            delete &L;
        }
        for (int j = w; j < n; ++j) slots[j] = nullptr;
        ch.m_count = w;
    }
}

}  // namespace

template <class T>
void OffsetSegCS<T>::ConnectOSeg(Chunks& chunks, Out& pieces, bool closed, const CSys<T>* cs, T eps)
{
    ChainConnector<T> connector(chunks, pieces, closed, cs, eps);
    if (!connector.JoinNeighbours()) return;
    connector.TrimOverlaps();
    connector.FoldLinks();
}

template <class T>
bool OffsetSegCS<T>::DivideLeftRightOSegCS(CutSegment<T>& ca, CutSegment<T>& cb, T eps)
{
    // The records are made on pieces the chunks own.
    OffsetSegCS& A = *const_cast<OffsetSegCS*>(static_cast<const OffsetSegCS*>(ca.seg));
    OffsetSegCS& B = *const_cast<OffsetSegCS*>(static_cast<const OffsetSegCS*>(cb.seg));
    const e_Orient sa = A.param.EffectiveSide(), sb = B.param.EffectiveSide();
    if (sa != ORIENT_NONE && sb != ORIENT_NONE && sa != sb) return false;
    if (ca.cuts.Count() == 0) return false;
    const e_Orient common = CheckLeftRightOffsetOrient(A, B);
    for (int i = ca.cuts.Count() - 1; i >= 0; --i) {
        const DistCut<T>& c = *ca.cuts[i];
        if (c.link.Obj() == nullptr) continue;
        for (int k = 0; k < cb.cuts.Count(); ++k) {
            const DistCut<T>& d = *cb.cuts[k];
            if (d.link.Obj() != c.link.Obj()) continue;
            V3 tA, tB;
            A.CalcTan(tA, c.t);
            B.CalcTan(tB, d.t);
            if (CheckACWpAxis(tA, tB, 2) != common) continue;
            // A keeps what lies before its cut, B what lies after its cut.
            CutSegment<T> ra(A), rb(B);
            const int ja = ra.AddCutThresh(c, eps);
            const int jb = rb.AddCutThresh(d, eps);
            if (ja < 0 || jb < 0) return false;
            const T ta = ra.cuts[ja]->t, tb = rb.cuts[jb]->t;
            if (ta == A.StartT()) {
                A.Reset();
            } else if (ta != A.EndT()) {
                Container<Base> parts;
                A.Divide(parts, ra.cuts, SEGDIV_EXACT);
                A.Reset();
                if (parts.Count() > 0 && parts[0] != nullptr) A.Nurbs::Copy(*parts[0], false);
            }
            if (tb == B.EndT()) {
                B.Reset();
            } else if (tb != B.StartT()) {
                Container<Base> parts;
                B.Divide(parts, rb.cuts, SEGDIV_EXACT);
                B.Reset();
                if (parts.Count() > 1 && parts[1] != nullptr) B.Nurbs::Copy(*parts[1], false);
            }
            return true;
        }
    }
    return false;
}

#define KALDO_OFFSET_CHAIN_INSTANCES(T)                                                                           \
    template bool OffsetSegCS<T>::Offset(Container<BaseSegment<T>>&, const Container<BaseSegment<T>>&,            \
                                         const NOffsetParam<T>&, bool, const CSys<T>*, T);                        \
    template bool OffsetSegCS<T>::OffsetNSegToOSegCS(Chunks&, const Container<BaseSegment<T>>&,                   \
                                                     const Container<NOffsetParam<T>>&, bool, const CSys<T>*, T); \
    template void OffsetSegCS<T>::ConnectOSeg(Chunks&, Out&, bool, const CSys<T>*, T);                            \
    template bool OffsetSegCS<T>::DivideLeftRightOSegCS(CutSegment<T>&, CutSegment<T>&, T);                       \
    template bool OffsetSegCS<T>::IsClosedChunk(const Chunk&, T);                                                 \
    template e_Orient OffsetSegCS<T>::CheckLeftRightOffsetOrient(const OffsetSegCS<T>&, const OffsetSegCS<T>&);   \
    template bool OffsetSegCS<T>::IsSameOffsetSide(const OffsetSegCS<T>&) const;

KALDO_OFFSET_CHAIN_INSTANCES(float)
KALDO_OFFSET_CHAIN_INSTANCES(double)
