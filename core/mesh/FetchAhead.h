// The polygons of a mesh lie apart on the heap: a pass over them in order fetches each one's
// object, then its chain, some steps before it reads them.
#pragma once

#include "core/sort/Compiler.h"

// at(k): the k-th polygon of the pass (null for none), k < count.
template <class At>
KALDO_ALWAYS_INLINE void FetchPolAhead(int i, int count, At&& at)
{
    constexpr int kAhead = 8;
    if (i + 2 * kAhead < count) KALDO_PREFETCH(at(i + 2 * kAhead));
    if (i + kAhead < count)
        if (const auto* ahead = at(i + kAhead)) KALDO_PREFETCH(ahead->chain.m_array);
}
