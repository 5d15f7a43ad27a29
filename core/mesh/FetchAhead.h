// The polygons of a mesh lie apart on the heap: a pass over them in order fetches each one's
// object, then its chain, some steps before it reads them.
#pragma once

#include "core/sort/Compiler.h"

// A polygon's head (its first 64 bytes: the chain's header, the projection, the host indices) is
// fetched: a slot's first line, or the two lines a heap object starting mid-line spans. Nothing
// for null.
KALDO_ALWAYS_INLINE void FetchPolObject(const void* pol)
{
    if (!pol) return;
    KALDO_PREFETCH(pol);
    KALDO_PREFETCH(static_cast<const char*>(pol) + 63);
}

// at(k): the k-th polygon of the pass (null for none), k < count.
template <int kAhead = 8, class At>
KALDO_ALWAYS_INLINE void FetchPolAhead(int i, int count, At&& at)
{
    if (i + 2 * kAhead < count) FetchPolObject(at(i + 2 * kAhead));
    if (i + kAhead < count)
        if (const auto* ahead = at(i + kAhead)) KALDO_PREFETCH(ahead->chain.m_array);
}

// The same over the polygons a list names (indices into pols, any out of range passed by).
template <class Pols>
KALDO_ALWAYS_INLINE void FetchListedAhead(const Pols& pols, const int* list, int i, int count)
{
    FetchPolAhead(i, count, [&](int k) {
        const int p = list[k];
        return p >= 0 && p < pols.Count() ? pols[p] : nullptr;
    });
}
