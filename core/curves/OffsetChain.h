#pragma once
// Chains of offset pieces: the pieces of one chain are joined at their corners (mitres, bevels,
// bridges of parallel ends), trimmed where they overlap, and links that continue a neighbour
// are folded into it. The result is a list of chunks, each one continuous offset curve. All of it
// works in the XY plane of the coordinate system (projection axis Z).

#include <cmath>
#include <limits>
#include <new>

#include "core/curves/CutSegment.h"
#include "core/curves/OffsetSeg.h"
#include "core/curves/SegmentGeometry.h"

namespace offset_chain {

template <class T>
inline bool NearStrict(const Vec3<T>& a, const Vec3<T>& b, T eps)
{
    return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps;
}

template <class T>
inline bool NearLoose(const Vec3<T>& a, const Vec3<T>& b, T eps)
{
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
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

}  // namespace offset_chain

template <class T>
bool OffsetSegCS<T>::IsSameOffsetSide(const OffsetSegCS& other) const
{
    if (kind == KIND_COPY || other.kind == KIND_COPY) return true;
    return param.EffectiveSide() == other.param.EffectiveSide();
}

template <class T>
e_Orient OffsetSegCS<T>::CheckLeftRightOffsetOrient(const OffsetSegCS& a, const OffsetSegCS& b)
{
    const e_Orient sa = a.param.EffectiveSide(), sb = b.param.EffectiveSide();
    if (sa == sb) return sa;
    if (sa == ORIENT_NONE) return sb;
    if (sb == ORIENT_NONE) return sa;
    return ORIENT_NONE;
}

template <class T>
bool OffsetSegCS<T>::IsClosedChunk(const Chunk& chunk, T eps)
{
    const int n = chunk.Count();
    if (n == 0 || chunk[0] == nullptr || chunk[n - 1] == nullptr) return false;
    V3 a, b;
    chunk[0]->CalcPnt(a, chunk[0]->StartT());
    chunk[n - 1]->CalcPnt(b, chunk[n - 1]->EndT());
    return offset_chain::NearLoose(a, b, eps);
}

template <class T>
bool OffsetSegCS<T>::OffsetNSegToOSegCS(Chunks& chunks, const Container<Base>& segs,
                                        const Container<NOffsetParam<T>>& ps, bool closed, const CSys<T>* cs, T eps)
{
    const AllocFailWatch watch;
    const int had = chunks.Count();
    Out pieces;
    const int n = segs.Count();
    for (int j = 0; j < n; ++j) {
        const Base* seg = segs[j];
        if (seg == nullptr) continue;
        const NOffsetParam<T>* p = j < ps.Count() ? ps[j] : nullptr;
        if (p == nullptr || p->dist == T(0)) {
            OffsetSegCS* s = new (std::nothrow) OffsetSegCS(*seg, p != nullptr ? *p : NOffsetParam<T>());
            if (s == nullptr) continue;
            s->AllocBaseSegCS(cs);
            Append(pieces, s, n);
        } else if (seg->IsLine()) {
            OffsetLineSegCS(pieces, *seg, *p, cs, n);
        } else if (seg->IsArc(p->tol)) {
            OffsetArcSegCS(pieces, *seg, *p, cs, n);
        } else {
            OffsetCurSegCS(pieces, *seg, *p, cs, eps, n);
        }
    }
    if (!watch.Failed()) ConnectOSeg(chunks, pieces, closed, cs, eps);  // pieces may be short
    if (!watch.Failed()) return true;
    while (chunks.Count() > had) chunks.DeleteLast();  // a chunk may miss a lost piece: none at all
    return false;
}

template <class T>
bool OffsetSegCS<T>::Offset(Container<Base>& out, const Container<Base>& segs, const NOffsetParam<T>& p, bool closed,
                            const CSys<T>* cs, T eps)
{
    const AllocFailWatch watch;
    const int had = out.Count();
    Container<NOffsetParam<T>> ps;
    for (int j = 0; j < segs.Count(); ++j) ps.Move(new (std::nothrow) NOffsetParam<T>(p), segs.Count());
    if (ps.Count() != segs.Count()) return false;
    Chunks chunks;
    if (!OffsetNSegToOSegCS(chunks, segs, ps, closed, cs, eps)) return false;
    if (chunks.Count() == 0 || chunks[0] == nullptr) return true;
    Chunk& first = *chunks[0];
    for (int j = 0; j < first.Count(); ++j) {
        OffsetSegCS* s = first[j];
        first.ArrayM()[j] = nullptr;
        if (s == nullptr) continue;
        if (cs != nullptr) s->TransfCsToWorld(*cs);
        if (s->base != nullptr && s->base->id >= 0) s->id = s->base->id;
        out.Move(s, first.Count());
    }
    if (!watch.Failed()) return true;
    while (out.Count() > had) out.DeleteLast();
    return false;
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

template <class T>
void OffsetSegCS<T>::ConnectOSeg(Chunks& chunks, Out& pieces, bool closed, const CSys<T>* cs, T eps)
{
    using offset_chain::NearLoose;
    using offset_chain::NearStrict;
    const int n = pieces.Count();
    auto take = [&pieces](int j) {
        OffsetSegCS* s = pieces[j];
        pieces.ArrayM()[j] = nullptr;
        return s;
    };
    auto newChunk = [&chunks]() -> Chunk* {
        Chunk* c = new (std::nothrow) Chunk();
        if (c == nullptr) return nullptr;
        const int before = chunks.Count();
        chunks.Move(c, 4);
        return chunks.Count() > before ? c : nullptr;
    };
    // A straight link from a to b on the record of src.
    auto link = [](const OffsetSegCS& src, int kind, const V3& a, const V3& b) -> OffsetSegCS* {
        OffsetSegCS* s = new (std::nothrow) OffsetSegCS(*src.base, src.param);
        if (s == nullptr) return nullptr;
        s->kind = kind;
        s->AllocLine(a, b);
        return s;
    };
    auto addTo = [](Chunk& c, OffsetSegCS* s) {
        if (s != nullptr) c.Move(s, 4);
    };

    // ---- phase 1: joining consecutive pieces ----
    if (n > 0) {
        const int first = chunks.Count();
        Chunk* c0 = newChunk();
        if (c0 == nullptr) {
            pieces.Reset();
            return;
        }
        c0->Move(take(0), 4);
        const bool single = n == 1 && (*c0)[0] != nullptr && !offset_chain::IsClamped(*(*c0)[0]);
        if (single) {
            pieces.Reset();
            return;
        }
        for (int c = 0; c < n; ++c) {
            const bool wrap = c + 1 >= n;
            if (wrap && !closed) break;
            Chunk& last = *chunks[chunks.Count() - 1];
            if (last.Count() == 0 || chunks[first]->Count() == 0) break;
            OffsetSegCS* N = wrap ? (*chunks[first])[0] : pieces[c + 1];
            OffsetSegCS* P = last[last.Count() - 1];
            if (N == nullptr || P == nullptr) continue;
            V3 A, B, tP, tN;
            P->CalcCP(A, P->Count() - 1);
            N->CalcCP(B, 0);
            P->CalcTan(tP, P->EndT());
            N->CalcTan(tN, N->StartT());
            bool join = false;
            // Where the next piece goes when it is joined: the last chunk, or a chunk of its own
            // headed by a start link.
            if (!P->IsSameOffsetSide(*N)) {
                join = false;
            } else if (P->kind == KIND_COPY && N->kind == KIND_COPY) {
                join = true;
            } else if (NearStrict(A, B, eps) && P != N) {
                join = true;
            } else {
                const T ang = tN.Angle(tP);
                if ((ang > T(3.1405926535897932) && ang < T(3.142592653589793)) ||
                    (ang > T(-0.001) && ang < T(0.001))) {
                    // Parallel ends: a bridge (none where they already meet).
                    if (!NearStrict(A, B, eps)) addTo(last, link(*P, KIND_BRIDGE, A, B));
                    join = true;
                } else {
                    const e_Orient side = CheckLeftRightOffsetOrient(*P, *N);
                    const e_Orient turn = CheckACWpAxis(tP, tN, 2);
                    V3 bP, bN;
                    P->base->CalcPntCS(bP, P->baseT.m_count > 0 ? P->baseT[P->baseT.m_count - 1] : P->base->EndT(), cs);
                    N->base->CalcPntCS(bN, N->baseT.m_count > 0 ? N->baseT[0] : N->base->StartT(), cs);
                    const BRay<T> ray1(A, tP), ray2(B, -tN);
                    const T dP = std::fabs(P->param.dist), dN = std::fabs(N->param.dist);
                    if (turn == side) {
                        // Concave: the piece with the larger distance reaches over to the other.
                        if (dP > dN) {
                            V3 X = bP;
                            CutSegment<T> cut(*N, PAXIS_Z);
                            BRay<T> r = ray1;
                            V3 hit;
                            if (cut.IntersectRay2D(hit, r, N->param.EffectiveSide(), PAXIS_Z, eps)) X = hit;
                            if (!NearLoose(X, A, eps)) addTo(last, link(*P, KIND_END_LINK, A, X));
                        } else if (dP < dN) {
                            V3 X = bN;
                            CutSegment<T> cut(*P, PAXIS_Z);
                            BRay<T> r = ray2;
                            V3 hit;
                            if (cut.IntersectRay2D(hit, r, P->param.EffectiveSide(), PAXIS_Z, eps)) X = hit;
                            if (!NearLoose(X, B, eps)) {
                                Chunk* head = newChunk();
                                if (head != nullptr) {
                                    addTo(*head, link(*N, KIND_START_LINK, X, B));
                                    join = true;
                                }
                            }
                        }
                    } else {
                        T t1 = T(0), t2 = T(0);
                        const bool crossed = BRay<T>::IntersectRayRayAxis(t1, t2, ray1, ray2, 2);
                        V3 X;
                        bool have = false;
                        if (crossed && t1 >= T(0) && t2 >= T(0)) {
                            X = A + tP * t1;
                            // A mitre far out becomes a bevel.
                            const T d = dP > dN ? dP : dN;
                            if ((X - bP).Length() > kMaxMitre * d) {
                                if (!NearStrict(A, B, eps)) addTo(last, link(*P, KIND_END_LINK, A, B));
                                join = true;
                            } else {
                                have = true;
                            }
                        } else if (crossed && t1 < T(0) && t2 > T(0)) {
                            T t, s;
                            if (!offset_chain::OnRayLine(ray2, A) && ray2.IntersectRayEdgAxis(t, s, A, bP, 2)) {
                                X = ray2.origin + ray2.direction * t;
                                have = true;
                            }
                        } else if (crossed && t1 > T(0) && t2 < T(0)) {
                            T t, s;
                            if (!offset_chain::OnRayLine(ray1, B) && ray1.IntersectRayEdgAxis(t, s, B, bN, 2)) {
                                X = A + tP * t;
                                have = true;
                            }
                        }
                        if (have) {
                            const bool ax = NearStrict(A, X, eps), xb = NearStrict(X, B, eps);
                            if (!ax) addTo(last, link(*P, KIND_END_LINK, A, X));
                            if (!xb) addTo(last, link(*N, KIND_START_LINK, X, B));
                            join = !(ax && xb);
                        }
                    }
                }
            }
            if (join) {
                Chunk& to = *chunks[chunks.Count() - 1];
                if (!wrap) {
                    to.Move(take(c + 1), 4);
                } else if (chunks.Count() - first > 1) {
                    Chunk& head = *chunks[first];
                    for (int j = 0; j < head.Count(); ++j) {
                        to.Move(head[j], 4);
                        head.ArrayM()[j] = nullptr;
                    }
                    chunks.Delete(first);
                }
            } else if (!wrap) {
                Chunk* fresh = newChunk();
                if (fresh != nullptr) fresh->Move(take(c + 1), 4);
            }
        }
        pieces.Reset();
    }

    // ---- phase 2: trimming overlaps ----
    for (int i = 0; i < chunks.Count();) {
        bool merged = false;
        Chunk* ci = chunks[i];
        if (ci == nullptr || ci->Count() == 0) {
            ++i;
            continue;
        }
        bool stop = false;
        for (int k = 0; k < chunks.Count() && !stop; ++k) {
            const int count = chunks.Count();
            const int j = (i + 1 + k) % count;
            Chunk* cj = chunks[j];
            if (ci->Count() == 0) break;
            if (cj == nullptr || cj->Count() == 0) continue;
            if (!(*ci)[ci->Count() - 1]->IsSameOffsetSide(*(*cj)[0])) continue;
            bool trimmed = false;
            // The plane boxes of chunk j's pieces, side by side (an invalid box rejects nothing).
            DynamicArray<T> boxes;
            boxes.ReAllocMem(4 * cj->Count());
            for (int b = 0; b < cj->Count(); ++b) {
                const BBox<T, false>& q = (*cj)[b]->box;
                const bool ok = q.IsValid();
                const T big = std::numeric_limits<T>::max();
                boxes.Add(ok ? q.min.x : -big, 4 * cj->Count());
                boxes.Add(ok ? q.max.x : big, 4 * cj->Count());
                boxes.Add(ok ? q.min.y : -big, 4 * cj->Count());
                boxes.Add(ok ? q.max.y : big, 4 * cj->Count());
            }
            if (boxes.m_count != 4 * cj->Count()) continue;
            for (int a = ci->Count() - 1; a >= 0 && !trimmed; --a) {
                OffsetSegCS& PA = *(*ci)[a];
                if (PA.Count() < 2) continue;
                const int bEnd = i == j ? a : cj->Count();
                const bool va = PA.box.IsValid();
                const T x0 = PA.box.min.x - eps, x1 = PA.box.max.x + eps;
                const T y0 = PA.box.min.y - eps, y1 = PA.box.max.y + eps;
                const T* bx = boxes.m_array;
                for (int b = 0; b < bEnd && !trimmed; ++b) {
                    // Boxes farther apart than eps hold nothing that could cross.
                    if (va && (bx[4 * b] > x1 || bx[4 * b + 1] < x0 || bx[4 * b + 2] > y1 || bx[4 * b + 3] < y0))
                        continue;
                    OffsetSegCS& PB = *(*cj)[b];
                    if (PA.kind == KIND_COPY && PB.kind == KIND_COPY) continue;
                    if (i == j && b == 0 && a == ci->Count() - 1 && Base::IsLock(PA, PB, eps)) continue;
                    if (PB.Count() < 2) continue;
                    if (PA.bubble.axis != PAXIS_Z) PA.bubble.SetBox(PA.box, PAXIS_Z);
                    if (PB.bubble.axis != PAXIS_Z) PB.bubble.SetBox(PB.box, PAXIS_Z);
                    if (PA.bubble.CalcDist2D(PB.bubble) > eps) continue;
                    CutSegment<T> CA(PA, PAXIS_Z), CB(PB, PAXIS_Z);
                    Container<Index> links;
                    CA.IntersectSeg2D(links, CB, &PA == &PB, PAXIS_Z, eps);
                    if (CA.cuts.Count() == 0) continue;
                    if (i == j && a == b + 1 && CA.cuts[0]->t == PA.StartT() && CB.cuts.Count() > 0 &&
                        CB.cuts[CB.cuts.Count() - 1]->t == PB.EndT()) {
                        CA.cuts.Delete(0);
                        CB.cuts.Delete(CB.cuts.Count() - 1);
                    }
                    if (!DivideLeftRightOSegCS(CA, CB, eps)) continue;
                    trimmed = true;
                    while (ci->Count() > a + 1) ci->DeleteLast();
                    for (int q = 0; q < b; ++q) cj->Delete(0);
                    if (ci->Count() > 0 && (*ci)[ci->Count() - 1]->Count() == 0) ci->DeleteLast();
                    if (cj->Count() > 0 && (*cj)[0]->Count() == 0) cj->Delete(0);
                    if (j != i) {
                        MoveCont(*ci, *cj);
                        merged = true;
                    } else {
                        stop = true;
                    }
                }
            }
        }
        if (!merged) ++i;
    }
    for (int c = 0; c < chunks.Count(); ++c)
        if (chunks[c] != nullptr && chunks[c]->Count() == 0) SetNullInCont(chunks.ArrayM(), chunks.Count(), c);
    ShrinkContNull(chunks.ArrayM(), chunks.m_count);

    // ---- phase 3: folding links into their neighbours ----
    for (int c = 0; c < chunks.Count(); ++c) {
        Chunk& ch = *chunks[c];
        for (int j = 0; j < ch.Count(); ++j) {
            OffsetSegCS& L = *ch[j];
            const int m = ch.Count();
            if (L.kind == KIND_END_LINK) {
                const int q = j > 0 ? j - 1 : m - 1;
                if (q == j) continue;
                OffsetSegCS& P = *ch[q];
                if (P.kind == KIND_COPY || P.Count() == 0) continue;
                if (!(Base::CalcConnectAngle(P, L) < kQuarterPi)) continue;
                P.pw.m_array[P.pw.m_count - 1] = L.pw.m_array[L.pw.m_count - 1];
                P.RefreshBox();
                P.bubble.Unset();
                ch.Delete(j);
                --j;
            } else if (L.kind == KIND_START_LINK) {
                const int q = j + 1 < m ? j + 1 : 0;
                if (q == j) continue;
                OffsetSegCS& N = *ch[q];
                if (N.kind == KIND_COPY || N.Count() == 0) continue;
                if (!(Base::CalcConnectAngle(L, N) < kQuarterPi)) continue;
                N.pw.m_array[0] = L.pw.m_array[0];
                N.RefreshBox();
                N.bubble.Unset();
                ch.Delete(j);
                --j;
            }
        }
    }
}
