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
inline bool NearLoose(const Vec3<T>& a, const Vec3<T>& b, T eps)
{
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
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

// ConnectOSeg and DivideLeftRightOSegCS are in OffsetChain.cpp.
